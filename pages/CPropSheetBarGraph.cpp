/*
 * Builds a one-page sheet and passes Apply and OK on to that page; OK runs the page's OnOK before
 * the dialog closes, and opening clears the page's modified flag.
 */
#include "pages/CPropSheetBarGraph.h"

#include <QTabWidget>
#include <utility>

CPropSheetBarGraph::CPropSheetBarGraph(const CPropPageBarColor::Colors& colors,
                                       CPropPageBarColor::ApplyFunction apply, QWidget* parent)
    : CPropertySheet(parent) {
    m_pPage = new CPropPageBarColor(colors, std::move(apply));
    AddPage(m_pPage, "颜色");
    OnInitDialog();
}

void CPropSheetBarGraph::OnInitDialog() {
    m_tabs->setCurrentWidget(m_pPage);
    m_pPage->SetModified(false);
    FitAndCentre();
}

void CPropSheetBarGraph::OnApplyButton() { m_pPage->OnApply(); }

void CPropSheetBarGraph::accept() {
    m_pPage->OnOK();
    QDialog::accept();
}
