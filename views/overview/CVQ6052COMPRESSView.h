#pragma once
// The real-time overview window "实时数据全貌": the graph view's widget,
// drawing and commands over the overview's state (COverviewState), which
// shows the whole live record compressed to m_nCompressPoints points per
// curve. What differs from the graph view lives in COverviewState; here only
// the window's creation and its own registry (g_pCompressViews).
//
// Owns what the graph view owns. Threads: as CVQ6052View; the sampling thread
// writes the compressed series (TakeOverviewFeed) and calls RenderScreen while
// holding g_csData. The registry is changed under g_csData.
#include <string>

#include "views/core/COverviewState.h"
#include "views/graph/CVQ6052View.h"

class CChildFrame;
class QMdiArea;

class CVQ6052COMPRESSView : public COverviewState<CVQ6052View> {
    Q_OBJECT
public:
    // Constructs the view (first line from the overviews registered now,
    // appearance from the profile, data of an open recorded project, live
    // buffers while sampling). nullptr when it is made while sampling and its
    // live buffers could not be had.
    static CVQ6052COMPRESSView* CreateObject(QWidget* parent = nullptr);
    ~CVQ6052COMPRESSView() override;

    // Window creation: enters the view in g_pCompressViews under g_csData and
    // takes the main frame's compression. 0, also when 8 overviews are
    // registered already (then it is not entered); -1 when registering failed.
    int OnCreate();
    // The overviews: an overview's peers are the overviews, never the graph
    // views.
    int GetRegisteredPeers(CVQ6052View** out) const override;
    bool IsOverview() const override { return true; }

    // The overview's document template: a child frame with a document and
    // this view (nullptr when refused). Also sets the child frames' removal
    // of overviews from their registry.
    static CChildFrame* OpenOverviewWindow(QMdiArea* area, const std::string& documentPath);
    // Takes view out of g_pCompressViews (under g_csData); false when it is
    // not an overview or not registered.
    static bool RemoveFromRegistry(QWidget* view);

    // Command 32966: one five-point smoothing of the shown samples of the
    // active line in the buffer (the data files are not changed), repainted.
    void OnSmoothShown();
    // Command 32970: the dialog's a and b replace the chosen channel's
    // correction (under g_csData); every overview repaints.
    void OnDataCorrectReplace();

    // Registers the overview's own editing and cursor-readout handlers
    // (CVQ6052COMPRESSViewEdit.cpp).
    void RegisterOverviewEditCommands();

protected:
    explicit CVQ6052COMPRESSView(QWidget* parent);
    // The overview has no key-up handling: no live cursor waits for a key.
    void keyReleaseEvent(QKeyEvent* event) override { QWidget::keyReleaseEvent(event); }
};
