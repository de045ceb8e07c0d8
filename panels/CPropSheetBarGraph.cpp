/*
 * Builds the bar views' colour sheet in code and connects its three buttons: OK and Apply pass
 * through the colour page, while Cancel just rejects the dialog.
 */
#include "panels/CPropSheetBarGraph.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "panels/CPropPageBarColor.h"

CPropSheetBarGraph::CPropSheetBarGraph(CBarIndicatorView* view, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("图形属性"));
    m_tabs = new QTabWidget;
    m_pPage = new CPropPageBarColor(view);
    m_tabs->addTab(m_pPage, QStringLiteral("颜色"));
    m_btnOk = new QPushButton(QStringLiteral("确定"));
    m_btnCancel = new QPushButton(QStringLiteral("取消"));
    m_btnApply = new QPushButton(QStringLiteral("应用(&A)"));
    m_btnOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnApply);
    // The widgets were created without a parent; installing this layout on the dialog makes them
    // its children, so they are deleted with it.
    auto* all = new QVBoxLayout(this);
    all->addWidget(m_tabs);
    all->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, &CPropSheetBarGraph::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnApply, &QPushButton::clicked, this, [this] { m_pPage->OnApply(); });
    // Needs the tabs and the page, so it runs last.
    OnInitDialog();
}

void CPropSheetBarGraph::OnInitDialog() {
    m_tabs->setCurrentWidget(m_pPage);
    m_pPage->SetModified(false);
    adjustSize();
    if (QWidget* p = parentWidget()) {
        const QPoint c = p->mapToGlobal(p->rect().center());
        // move takes the top-left corner, so half the sheet's size comes off the wanted centre;
        // adjustSize must already have settled that size.
        move(c - rect().center());
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        move(s->availableGeometry().center() - rect().center());
    }
}

void CPropSheetBarGraph::accept() {
    m_pPage->OnOK();
    QDialog::accept();
}
