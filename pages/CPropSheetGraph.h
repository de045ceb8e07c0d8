#pragma once
// The graph property sheet "图形属性" of the graph and overview views: pages
// 颜色, 字体, 线形, 选项 and 坐标 over the display-free state of the view the
// properties command runs on. The pages hold copies of the state's values;
// Apply (and OK, after the pages' own OK) hands them to the caller's apply
// function, which puts them into the view and the profile. The coordinate
// page changes the state's zoom as soon as the sheet is made (see
// CPropPageCoord).
//
// Owns its pages; the state and the apply function belong to the caller.
// User-interface thread; the apply function locks what the sampling and
// playback threads draw.
#include <functional>

#include "pages/CPropertySheet.h"
#include "views/core/GraphPropertyValues.h"

class CGraphViewState;
class CPropPageColor;
class CPropPageCoord;
class CPropPageFont;
class CPropPageLineType;
class CPropPageOption;

class CPropSheetGraph : public CPropertySheet {
    Q_OBJECT
public:
    using ApplyFunction = std::function<void(const GraphPropertyValues& values)>;

    // view: what the pages show and the coordinate page edits (may be
    // nullptr: the pages' defaults). apply: what Apply does with the pages'
    // values (empty: nothing). pixelsPerInch: for the font page (0: the
    // primary screen's).
    CPropSheetGraph(CGraphViewState* view, ApplyFunction apply, QWidget* parent = nullptr,
                    int pixelsPerInch = 0);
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
    ApplyFunction m_apply;
};
