/*
 * Copies the view's display switches into check boxes and gathers the user's choice back into
 * members for the sheet to read. Clicks keep the three switches current at once, but the five item
 * boxes are read only in CheckStatItems, so that must run before the item members are used. The
 * view is only read, and without one the members keep their zero defaults.
 */
#include "pages/CPropPageOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "views/core/CGraphViewState.h"
#include "views/core/GraphPropertyRules.h"

CPropPageOption::CPropPageOption(const CGraphViewState* view, QWidget* parent)
    : QWidget(parent), m_pView(view) {
    m_checkGrid = new QCheckBox(QStringLiteral("网格线"));
    m_checkStat = new QCheckBox(QStringLiteral("统计信息"));
    m_checkLegend = new QCheckBox(QStringLiteral("图例"));
    const char* items[5] = {"最大值", "最小值", "平均值", "有效值", "峰峰值"};
    auto* itemBox = new QGroupBox(QStringLiteral("统计条目"));
    auto* itemLayout = new QGridLayout(itemBox);
    for (int i = 0; i < 5; ++i) {
        m_checkItem[i] = new QCheckBox(QString::fromUtf8(items[i]));
        itemLayout->addWidget(m_checkItem[i], i / 3, i % 3);
    }
    auto* all = new QVBoxLayout(this);
    all->addWidget(m_checkGrid);
    all->addWidget(m_checkLegend);
    all->addWidget(m_checkStat);
    all->addWidget(itemBox);
    all->addStretch();
    // clicked is raised by the user and not by setChecked, so filling the boxes in OnInitDialog
    // leaves the page unmodified.
    connect(m_checkGrid, &QCheckBox::clicked, this, [this](bool on) {
        m_bGrid = on;
        m_bModified = true;
    });
    connect(m_checkLegend, &QCheckBox::clicked, this, [this](bool on) {
        m_bLegend = on;
        m_bModified = true;
    });
    connect(m_checkStat, &QCheckBox::clicked, this, [this](bool on) {
        m_bStat = on;
        EnableItems();
        m_bModified = true;
    });
    for (QCheckBox* c : m_checkItem)
        connect(c, &QCheckBox::clicked, this, [this] { m_bModified = true; });
}

void CPropPageOption::OnInitDialog() {
    if (m_pView) {
        m_bGrid = m_pView->Grid;
        m_bStat = m_pView->Stat;
        m_bLegend = m_pView->Legend;
        m_nStatItemCount = m_pView->m_nStatItemCount;
        for (int i = 0; i < 5; ++i) m_bStatItem[i] = m_pView->StatItem[i];
    }
    for (int i = 0; i < 5; ++i) m_checkItem[i]->setChecked(m_bStatItem[i] != 0);
    // Statistics that are on with no item counted are shown as off. This must come before the box
    // is set, because EnableItems goes by the box and not by m_bStat.
    if (m_bStat && m_nStatItemCount < 1) {
        m_bStat = 0;
        m_nStatItemCount = 0;
    }
    m_checkGrid->setChecked(m_bGrid != 0);
    m_checkStat->setChecked(m_bStat != 0);
    m_checkLegend->setChecked(m_bLegend != 0);
    EnableItems();
}

void CPropPageOption::EnableItems() {
    for (QCheckBox* c : m_checkItem) c->setEnabled(m_checkStat->isChecked());
}

void CPropPageOption::CheckStatItems() {
    m_bGrid = m_checkGrid->isChecked();
    m_bStat = m_checkStat->isChecked();
    m_bLegend = m_checkLegend->isChecked();
    // With statistics off, the item flags and their count keep the values they had.
    if (!m_bStat) return;
    int items[5];
    for (int i = 0; i < 5; ++i) items[i] = m_checkItem[i]->isChecked() ? 1 : 0;
    bool statOff = false;
    m_nStatItemCount = GraphPropertyRules::CountChosenStatItems(true, items, &statOff);
    for (int i = 0; i < 5; ++i) m_bStatItem[i] = items[i];
    if (statOff) {
        VQMessageBox("您没有选择任何统计条目，将不显示统计信息", MsgButtons::Ok);
        m_bStat = 0;
        // setChecked does not raise clicked, so the items have to be disabled by a call of their
        // own.
        m_checkStat->setChecked(false);
        EnableItems();
    }
}
