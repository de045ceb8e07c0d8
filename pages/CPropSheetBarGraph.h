#pragma once
// The bar views' property sheet "图形属性": one page, CPropPageBarColor. On
// open the page is active, unmodified and the sheet centred; OK applies the
// page (before closing), Cancel leaves the view's colours as they were.
//
// Owns its page. User-interface thread only.
#include "pages/CPropertySheet.h"

class CBarIndicatorView;
class CPropPageBarColor;

class CPropSheetBarGraph : public CPropertySheet {
    Q_OBJECT
public:
    CPropSheetBarGraph(CBarIndicatorView* view, QWidget* parent = nullptr);

    void OnInitDialog();

    CPropPageBarColor* m_pPage = nullptr;
protected:
    void accept() override;
    void OnApplyButton() override;
};
