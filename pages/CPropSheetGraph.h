#pragma once
// The graph property sheet "图形属性" of the graph and overview views: pages
// 颜色, 字体, 线形, 选项 and 坐标 over the view the properties command runs
// on. The pages hold copies of the view's values; Apply (and OK, after the
// pages' own OK) pushes them into the view and the profile. The coordinate
// page changes the view's zoom as soon as the sheet is made (see
// CPropPageCoord).
//
// Owns its pages; the view belongs to the caller. User-interface thread; the
// apply holds g_csData while the view's settings and scales change, because
// the sampling and playback threads draw the views.
#include "pages/CPropertySheet.h"
#include "views/core/GraphPropertyValues.h"

class CVQ6052View;
class CPropPageColor;
class CPropPageCoord;
class CPropPageFont;
class CPropPageLineType;
class CPropPageOption;

class CPropSheetGraph : public CPropertySheet {
    Q_OBJECT
public:
    // pixelsPerInch: for the font page (0: the primary screen's).
    explicit CPropSheetGraph(CVQ6052View* view, QWidget* parent = nullptr, int pixelsPerInch = 0);
    ~CPropSheetGraph() override;

    void OnInitDialog();
    // Apply (12321): false when the coordinate page refused its values (the
    // sheet stays, nothing is applied).
    bool OnApplyNow();
    // The pages' values as the view's ApplyGraphProperties takes them.
    GraphPropertyValues Values() const;

    CPropPageColor* m_pageColor = nullptr;
    CPropPageFont* m_pageFont = nullptr;
    CPropPageLineType* m_pageLineType = nullptr;
    CPropPageOption* m_pageOption = nullptr;
    CPropPageCoord* m_pageCoord = nullptr;
protected:
    void accept() override;
    void OnApplyButton() override { OnApplyNow(); }

private:
    CVQ6052View* m_pView;
};
