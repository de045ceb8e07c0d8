// Creation and registration of the overview window.
#include "views/overview/CVQ6052COMPRESSView.h"

#include <exception>
#include <mutex>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/ViewRegistry.h"

CVQ6052COMPRESSView::CVQ6052COMPRESSView(QWidget* parent) : COverviewState<CVQ6052View>(parent) {
    // The overview offers no Excel export (the other exports are the graph
    // view's).
    RemoveHandlers(ID_SAVE_AS_EXCEL);
    // Its own states of the horizontal zoom.
    RemoveHandlers(ID_ZOOM_IN_X);
    OnCommand(ID_ZOOM_IN_X, [this] { OnZoomInX(); });
    OnUpdate(ID_ZOOM_IN_X, [this](CCmdUI* ui) { ui->Enable(OverviewRules::ZoomInXEnabled(*this)); });
    RemoveHandlers(ID_ZOOM_OUT_X);
    OnCommand(ID_ZOOM_OUT_X, [this] { OnZoomOutX(); });
    OnUpdate(ID_ZOOM_OUT_X, [this](CCmdUI* ui) { ui->Enable(OverviewRules::ZoomOutXEnabled(*this)); });
    // Smoothing works on the shown samples only, once, without a dialog.
    RemoveHandlers(ID_SMOOTH);
    OnCommand(ID_SMOOTH, [this] { OnSmoothShown(); });
    OnUpdate(ID_SMOOTH, [this](CCmdUI* ui) { OnUpdateSmooth(ui); });
    RegisterOverviewEditCommands();
}

void CVQ6052COMPRESSView::OnSmoothShown() {
    int smoothed;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        smoothed = OverviewRules::SmoothShownSamples(*this);
    }
    if (smoothed) RenderScreen();
}

CVQ6052COMPRESSView* CVQ6052COMPRESSView::CreateObject(QWidget* parent) {
    auto* view = new CVQ6052COMPRESSView(parent);
    int ok;
    {
        // Buffers are made while the sampling thread may walk the registries.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ok = view->Construct(nullptr, g_nCompressViewCount);
    }
    if (!ok) {
        delete view;
        return nullptr;
    }
    return view;
}

CVQ6052COMPRESSView::~CVQ6052COMPRESSView() {
    // Normally the frame has removed the view already; a view destroyed
    // without its frame's close must not stay in the registry.
    RemoveFromRegistry(this);
}

int CVQ6052COMPRESSView::OnCreate() {
    if (g_nCompressViewCount >= kMaxCompressViews) return 0;
    try {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        g_pCompressViews[g_nCompressViewCount] = this;
        ++g_nCompressViewCount;
        CGraphViewHost& host = GetGraphViewHost();
        const int points = host.GetOverviewPoints();
        const int samples = host.GetRecordLength();
        m_nCompressPoints = points > 1 ? points : 1024;
        m_nCompressSamples = samples > 0 ? samples : 1024;
    } catch (const std::exception&) {
        VQMessageBox("系统资源不足，无法继续建立新窗口", MsgButtons::Ok, MsgIcon::Error);
        return -1;
    }
    return 0;
}

int CVQ6052COMPRESSView::GetRegisteredPeers(CVQ6052View** out) const {
    return CopyRegistryEntries(g_pCompressViews, g_nCompressViewCount, kMaxCompressViews, out);
}

bool CVQ6052COMPRESSView::RemoveFromRegistry(QWidget* widget) {
    auto* view = dynamic_cast<CVQ6052COMPRESSView*>(widget);
    if (!view) return false;
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
        if (g_pCompressViews[i] == view)
            return RemoveRegistryEntry(g_pCompressViews, &g_nCompressViewCount, i);
    return false;
}

CChildFrame* CVQ6052COMPRESSView::OpenOverviewWindow(QMdiArea* area,
                                                     const std::string& documentPath) {
    CChildFrame::s_removeOtherView = [](QWidget* view) { RemoveFromRegistry(view); };
    // The overview takes its appearance from the profile, never from the
    // active graph view.
    return CChildFrame::OpenViewWindow(
        area, documentPath, [](const CGraphViewState*) -> CVQ6052View* { return CreateObject(); },
        [](CVQ6052View* view) { return static_cast<CVQ6052COMPRESSView*>(view)->OnCreate(); });
}
