/*
 * Lays out the tabs above the three buttons and turns clicks into calls of virtual functions that
 * a derived sheet can override. A derived sheet adds its pages with AddPage first and calls
 * FitAndCentre afterwards, so that the size takes the pages into account.
 */
#include "pages/CPropertySheet.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

CPropertySheet::CPropertySheet(QWidget* parent) : CModalDialog(parent) {
    setWindowTitle(QStringLiteral("图形属性"));
    m_tabs = new QTabWidget;
    m_btnOk = new QPushButton(QStringLiteral("确定"));
    m_btnCancel = new QPushButton(QStringLiteral("取消"));
    m_btnApply = new QPushButton(QStringLiteral("应用(&A)"));
    m_btnOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnApply);
    auto* all = new QVBoxLayout(this);
    all->addWidget(m_tabs);
    all->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnApply, &QPushButton::clicked, this, [this] { OnApplyButton(); });
}

void CPropertySheet::AddPage(QWidget* page, const char* title) {
    m_tabs->addTab(page, QString::fromUtf8(title));
}

void CPropertySheet::FitAndCentre() {
    adjustSize();
    if (QWidget* p = parentWidget()) {
        // move places the top-left corner, so the sheet's own centre is subtracted: a parent
        // centre at (800, 500) and a 400 x 300 sheet give (601, 351).
        const QPoint c = p->mapToGlobal(p->rect().center());
        move(c - rect().center());
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        move(s->availableGeometry().center() - rect().center());
    }
}
