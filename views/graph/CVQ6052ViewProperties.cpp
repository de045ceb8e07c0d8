// The properties command of the graph view (and, by inheritance, of the
// overview view): the graph property sheet over this view's state. Apply and
// OK put the pages' values into the view under g_csData, because the sampling
// and playback threads draw it.
#include <QFontMetrics>
#include <mutex>

#include "command/CommandIds.h"
#include "model/RunState.h"
#include "pages/CPropSheetGraph.h"
#include "panels/CDialogTemplate.h"
#include "views/graph/CVQ6052View.h"
#include "widgets/draw/CGraphDC.h"

void CVQ6052View::RegisterPropertyCommands() {
    OnCommand(ID_GRAPH_PROPERTIES, [this] { OnGraphProperties(); });
}

void CVQ6052View::OnGraphProperties() {
    CPropSheetGraph sheet(this, PropertySheetApply(), window());
    // Set before the sheet is shown: the coordinate page has already taken
    // the view's range, so the view keeps it also when the sheet is cancelled.
    m_bPropertiesApplied = 1;
    if (sheet.DoModal() != IDOK) return;
    ApplyPropertyValues(sheet.Values());
}

std::function<void(const GraphPropertyValues&)> CVQ6052View::PropertySheetApply() {
    return [this](const GraphPropertyValues& values) { ApplyPropertyValues(values); };
}

void CVQ6052View::ApplyPropertyValues(const GraphPropertyValues& values) {
    // The statistics box, when statistics come on, is two lines of the
    // view's present statistics font high.
    const int statHeight = QFontMetrics(MakeGdiFont(*Font(5))).height();
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ApplyGraphProperties(values, statHeight);
        SaveGraphSettings();
        Rescale();
    }
    RenderScreen();
}
