#pragma once
// The bar views' property sheet "图形属性": one page, CPropPageBarColor. On
// open the page is active, unmodified and the sheet centred; OK applies the
// page (before closing), Cancel leaves the view's colours as they were.
//
// Owns its page; the apply function is the caller's. User-interface thread
// only.
#include "pages/CPropPageBarColor.h"
#include "pages/CPropertySheet.h"

class CPropSheetBarGraph : public CPropertySheet {
    Q_OBJECT
public:
    // colors and apply: the page's (CPropPageBarColor).
    CPropSheetBarGraph(const CPropPageBarColor::Colors& colors, CPropPageBarColor::ApplyFunction apply,
                       QWidget* parent = nullptr);

    void OnInitDialog();

    CPropPageBarColor* m_pPage = nullptr;
protected:
    void accept() override;
    void OnApplyButton() override;
};
