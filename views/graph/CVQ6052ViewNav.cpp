// The window commands of the graph view: zoom, steps, zoom history, moving
// all views, automatic scale, the default and full-record windows and the
// active curve, with their update handlers and the common update handlers the
// overview shares. The arithmetic is the state's (CGraphViewZoom.cpp); here
// are the locks, the beeps, the repaint and the main frame's status panes.
#include <QApplication>
#include <QEvent>
#include <exception>
#include <mutex>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {
// WM_USER+20: repaint without erasing.
constexpr int kRepaintMessage = QEvent::User + 20;

// Open views of the view's own kind (graph views or overviews).
int PeerCount(const CVQ6052View* view) {
    // Only the returned count is used; the array is scratch room that GetPeerViews needs to fill.
    CVQ6052View* peers[kMaxGraphViews];
    return GetPeerViews(view, peers);
}

// Without a main frame the answer is false, so the update handlers can still ask for a command's
// state.
bool MainFrameMeasureTime() {
    const CGraphFrameHost* frame = GetGraphFrameHost();
    return frame && frame->IsMeasureTime();
}

constexpr int kCurveIds[CGraphViewState::kMaxLines] = {ID_CURVE_1, ID_CURVE_2, ID_CURVE_3,
                                                       ID_CURVE_4, ID_CURVE_5, ID_CURVE_6,
                                                       ID_CURVE_7, ID_CURVE_8};
}  // namespace

void CVQ6052View::RegisterNavCommands() {
    OnCommand(ID_ZOOM_IN_X, [this] { OnZoomInX(); });
    OnCommand(ID_ZOOM_OUT_X, [this] { OnZoomOutX(); });
    OnCommand(ID_ZOOM_IN_Y, [this] { OnZoomInY(); });
    OnCommand(ID_ZOOM_OUT_Y, [this] { OnZoomOutY(); });
    OnCommand(ID_ZOOM_REF_MAX, [this] { OnZoomRefMax(); });
    OnCommand(ID_ZOOM_REF_MIN, [this] { OnZoomRefMin(); });
    OnCommand(ID_ZOOM_REF_BOTH, [this] { OnZoomRefBoth(); });
    OnCommand(ID_BIG_STEP_LATER, [this] { OnBigStepLater(); });
    OnCommand(ID_SMALL_STEP_LATER, [this] { OnSmallStepLater(); });
    OnCommand(ID_BIG_STEP_EARLIER, [this] { OnBigStepEarlier(); });
    OnCommand(ID_SMALL_STEP_EARLIER, [this] { OnSmallStepEarlier(); });
    OnCommand(ID_MOVE_ALL, [this] { OnMoveAll(); });
    OnCommand(ID_EDIT_UNDO, [this] { OnUndo(); });
    OnCommand(ID_EDIT_REDO, [this] { OnRedo(); });
    OnCommand(ID_AUTO_SCALE, [this] { OnAutoScale(); });
    OnCommand(ID_RESTORE_DEFAULT, [this] { OnRestoreDefault(); });
    // k is captured by value because the handler runs long after the loop has ended; a reference
    // would refer to a variable that no longer exists.
    for (int k = 0; k < kMaxLines; ++k) OnCommand(kCurveIds[k], [this, k] { OnCurve(k); });
    OnCommand(ID_FULL_RECORD, [this] { OnFullRecord(); });
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });

    OnUpdate(ID_ZOOM_IN_X, [this](CCmdUI* ui) { OnUpdateZoomInX(ui); });
    OnUpdate(ID_ZOOM_OUT_X, [this](CCmdUI* ui) { OnUpdateZoomOutX(ui); });
    OnUpdate(ID_ZOOM_IN_Y, [this](CCmdUI* ui) { OnUpdateZoomInY(ui); });
    OnUpdate(ID_ZOOM_OUT_Y, [this](CCmdUI* ui) { OnUpdateZoomOutY(ui); });
    OnUpdate(ID_ZOOM_REF_MAX, [](CCmdUI* ui) { OnUpdateNoChange(ui); });
    // Big and small steps share one update handler, so both sizes are enabled and disabled
    // together.
    for (int id : {ID_BIG_STEP_LATER, ID_SMALL_STEP_LATER})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateStepLater(ui); });
    for (int id : {ID_BIG_STEP_EARLIER, ID_SMALL_STEP_EARLIER})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateStepEarlier(ui); });
    OnUpdate(ID_MOVE_ALL, [this](CCmdUI* ui) { OnUpdateMoveAll(ui); });
    OnUpdate(ID_EDIT_UNDO, [this](CCmdUI* ui) { OnUpdateUndo(ui); });
    OnUpdate(ID_EDIT_REDO, [this](CCmdUI* ui) { OnUpdateRedo(ui); });
    OnUpdate(ID_AUTO_SCALE, [this](CCmdUI* ui) { OnUpdateAutoScale(ui); });
    OnUpdate(ID_RESTORE_DEFAULT, [this](CCmdUI* ui) { OnUpdateRestoreDefault(ui); });
    // One handler serves all the curve items and tells them apart by the id in the CCmdUI it is
    // given.
    for (int id : kCurveIds) OnUpdate(id, [this](CCmdUI* ui) { OnUpdateCurve(ui); });
    OnUpdate(ID_FULL_RECORD, [this](CCmdUI* ui) { OnUpdateFullRecord(ui); });
    for (int id : {ID_EDIT_BOOKMARK, ID_INTEGRATE, ID_DIFFERENTIATE, ID_RECOMPUTE_MAXIMUM})
        OnUpdate(id, [](CCmdUI* ui) { OnUpdateDisabled(ui); });
    // New and open keep the main frame's stricter states (not during a
    // playback or the stop delay either): the view comes first in the route.
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
        OnUpdate(id, [](CCmdUI* ui) { OnUpdateNotWhileSampling(ui); });
}

// ------------------------------------------------------------ common endings

void CVQ6052View::FinishWindowChange() {
    // Shared ending of the commands that change the shown window: the picture and the panes are
    // both derived from it, so they are refreshed together. Callers release their own g_csData
    // guard first and hold it just for the change of state.
    RenderScreen();
    UpdateStatusPanes();
}

// Counts the beep as well as sounding it, so m_nBeeps tells how often this view has signalled one.
void CVQ6052View::MessageBeep() {
    ++m_nBeeps;
    QApplication::beep();
}

// Fills the three panes from two sources: during sampling the main frame's current block and
// m_nXYNewest, otherwise this view's record and window. Returns FALSE when there is no main frame
// or when a pane could not be set.
BOOL CVQ6052View::UpdateStatusPanes() {
    CGraphFrameHost* frame = GetGraphFrameHost();
    if (!frame) return FALSE;
    const bool sampling = g_bSampling;
    // A record's last block may be partial: it is counted, so that a window
    // inside it never reads as a block past the record's last.
    const int spanned = static_cast<int>((std::max<int64_t>(0, m_nTotalPoints) + 1023) / 1024);
    // The larger count wins. With 2500 points, spanned is (2500 + 1023) / 1024 = 3, so an
    // m_nBlockCount of 2 still shows 3. A negative point total is taken as 0 and spans no block.
    const int blocks = sampling ? frame->GetCurrentBlock() : std::max(m_nBlockCount, spanned);
    // Both ends of the window belong to it, hence the + 1: a window from 0 to 1023 shows 1024
    // points.
    const int width = sampling ? m_nXYNewest : ScreenDataRight - ScreenDataLeft + 1;
    // Block numbers count from 0 inside the program and from 1 in the pane, so block 0 reads as 1.
    const int current = (sampling ? frame->GetCurrentBlock() : CurrentBlock) + 1;
    bool ok = frame->SetPaneText(ID_INDICATOR_BLOCKS, StrFormat("%d", blocks));
    // The call stands before "&& ok" so that this pane is still written when an earlier one
    // failed; the other way round, the short circuit would skip it.
    ok = frame->SetPaneText(ID_INDICATOR_SHOWN_DATA, StrFormat("%d", width)) && ok;
    ok = frame->SetPaneText(ID_INDICATOR_CURRENT_BLOCK, StrFormat("%d", current)) && ok;
    return ok ? TRUE : FALSE;
}

// Works in two phases: the cursors are brought into line under g_csData, which also collects the
// views that changed, and those views are repainted after this guard is released. Does nothing
// when CursorSync is off or CursorNumber is 3.
void CVQ6052View::SyncCursorsToViews() {
    if (!CursorSync || CursorNumber == 3) return;
    std::vector<CGraphViewState*> changed;
    CVQ6052View* peers[kMaxGraphViews];
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // Slots past the registered views stay null, because the full array length is passed on
        // below.
        CGraphViewState* views[kMaxGraphViews] = {};
        const int n = GetPeerViews(this, peers);
        for (int i = 0; i < n; ++i) views[i] = peers[i];
        SyncCursorsAllViews(views, kMaxGraphViews, &changed);
    }
    // The list is fetched again because the lock was released in between. A changed state is
    // repainted only if it still matches a registered view, so a pointer from the first phase is
    // compared but not dereferenced here.
    const int n = GetPeerViews(this, peers);
    for (CGraphViewState* s : changed)
        for (int i = 0; i < n; ++i)
            if (peers[i] && static_cast<CGraphViewState*>(peers[i]) == s) peers[i]->RenderScreen();
}

// Wraps the state's reload with the lock and the repaint. When the state returns 0, neither the
// picture nor the panes are touched and 0 is passed on.
int CVQ6052View::ReloadFromStart() {
    int ok;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // The qualified name is needed: a plain ReloadFromStart() would call this method again
        // without end.
        ok = CGraphViewState::ReloadFromStart();
    }
    if (!ok) return 0;
    FinishWindowChange();
    return 1;
}

// Hands the states of all peer views, this one included, to the state's own routine. Refuses with
// FALSE while this view has no valid data.
BOOL CVQ6052View::MoveAllViews() {
    if (!m_bDataValid) return FALSE;
    CGraphViewState* views[kMaxGraphViews] = {};
    CVQ6052View* peers[kMaxGraphViews];
    const int n = GetPeerViews(this, peers);
    for (int i = 0; i < n; ++i) views[i] = peers[i];
    // Each view's own ReloadFromStart repaints it.
    return CGraphViewState::MoveAllViews(views, kMaxGraphViews) ? TRUE : FALSE;
}

// ------------------------------------------------------------ zoom

void CVQ6052View::OnZoomInX() {
    // In draw mode 1 the zoom is just a scale factor: it is doubled here and halved in OnZoomOutX,
    // so one undoes the other. The window stays the same, so no cursors are synchronised and no
    // panes rewritten.
    if (DrawMode == 1) {
        ZoomX *= 2.0f;
        RenderScreen();
        return;
    }
    BOOL beeped = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        StepZoomX(FALSE, &beeped);
    }
    // A step that beeped leaves the other views' cursors alone, but this view's picture and panes
    // are refreshed in both cases.
    if (beeped) MessageBeep();
    else SyncCursorsToViews();
    FinishWindowChange();
}

void CVQ6052View::OnZoomOutX() {
    if (DrawMode == 1) {
        ZoomX *= 0.5f;
        RenderScreen();
        return;
    }
    BOOL beeped = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        StepZoomX(TRUE, &beeped);
    }
    if (beeped) MessageBeep();
    else SyncCursorsToViews();
    FinishWindowChange();
}

void CVQ6052View::OnZoomInY() {
    // The flag runs opposite to the one of StepZoomX: TRUE zooms in here, while FALSE zooms in on
    // the X axis.
    StepZoomY(TRUE);
    RenderScreen();
}

void CVQ6052View::OnZoomOutY() {
    StepZoomY(FALSE);
    RenderScreen();
}

void CVQ6052View::OnZoomRefMax() { SetZoomReference(0); }
void CVQ6052View::OnZoomRefMin() { SetZoomReference(1); }
void CVQ6052View::OnZoomRefBoth() { SetZoomReference(2); }

// ------------------------------------------------------------ steps

namespace {
// Common course of the four step commands. The step itself only reports a result: a beep ends the
// command, a moved window is reloaded and repainted, and any other result leaves everything as it
// is.
template <typename Step>
void RunStep(CVQ6052View* v, Step step) {
    const int r = step();
    if (r == CGraphViewState::kWindowBeep) {
        v->MessageBeep();
        return;
    }
    if (r != CGraphViewState::kWindowMoved) return;
    // With MoveAll on, the move goes through the state's MoveAllViews for all peers; otherwise
    // only this view reloads.
    if (v->MoveAll)
        v->MoveAllViews();
    else
        v->ReloadFromStart();
}
}  // namespace

void CVQ6052View::OnBigStepLater() { RunStep(this, [this] { return StepLater(true); }); }
void CVQ6052View::OnSmallStepLater() { RunStep(this, [this] { return StepLater(false); }); }
void CVQ6052View::OnBigStepEarlier() { RunStep(this, [this] { return StepEarlier(true); }); }
void CVQ6052View::OnSmallStepEarlier() { RunStep(this, [this] { return StepEarlier(false); }); }

void CVQ6052View::OnMoveAll() { MoveAll = !MoveAll; }

// ------------------------------------------------------------ history

void CVQ6052View::OnUndo() {
    int r;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        r = StepZoomHistory(true);
    }
    if (r == kWindowMoved) FinishWindowChange();
}

void CVQ6052View::OnRedo() {
    int r;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        r = StepZoomHistory(false);
    }
    if (r == kWindowMoved) FinishWindowChange();
}

// ------------------------------------------------------------ scale, default, curves

void CVQ6052View::OnAutoScale() {
    ToggleAutoScale();
    RenderScreen();
}

void CVQ6052View::OnRestoreDefault() {
    // If the restore throws, the lock guard releases g_csData while the stack unwinds, before the
    // handler below is reached.
    try {
        int r;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            r = RestoreDefaultWindow();
        }
        if (r == kWindowMoved) FinishWindowChange();
    } catch (const std::exception&) {
        // The window stays as it was drawn last.
    }
}

void CVQ6052View::OnCurve(int line) {
    // An index outside 0 to kMaxLines - 1 is ignored and the active line stays as it was.
    if (line < 0 || line >= kMaxLines) return;
    m_nActiveLine = line;
    RenderScreen();
}

void CVQ6052View::OnFullRecord() {
    ToggleFullRecord();
    RenderScreen();
}

void CVQ6052View::OnFileSave() {
    if (CGraphFrameHost* frame = GetGraphFrameHost()) frame->SaveProject();
}

void CVQ6052View::OnFileSaveAs() {
    if (CGraphFrameHost* frame = GetGraphFrameHost()) frame->SaveProjectAs();
}

// update() only queues a paint event, and Qt merges several requests into one, so a burst of
// repaint messages does not draw once for each.
void CVQ6052View::OnRepaintMessage() { update(); }

bool CVQ6052View::event(QEvent* event) {
    if (event->type() == static_cast<QEvent::Type>(kRepaintMessage)) {
        OnRepaintMessage();
        return true;
    }
    // Everything else must reach QWidget, which dispatches painting, mouse and key events from
    // here.
    return QWidget::event(event);
}

// ------------------------------------------------------------ update handlers

namespace {
// Carries a command state over to the menu or toolbar item. The check mark is touched only when
// check is true, which the handlers of toggles and curves pass; plain commands leave it alone.
void Apply(CCmdUI* ui, const CGraphViewState::CommandState& s, bool check) {
    ui->Enable(s.enabled);
    if (check) ui->SetCheck(s.checked ? 1 : 0);
}
}  // namespace

void CVQ6052View::OnUpdateZoomInX(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_ZOOM_IN_X, PeerCount(this), MainFrameMeasureTime()), false);
}
void CVQ6052View::OnUpdateZoomOutX(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_ZOOM_OUT_X, PeerCount(this), MainFrameMeasureTime()), false);
}
void CVQ6052View::OnUpdateZoomInY(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_ZOOM_IN_Y, PeerCount(this), MainFrameMeasureTime()), false);
}
void CVQ6052View::OnUpdateZoomOutY(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_ZOOM_OUT_Y, PeerCount(this), MainFrameMeasureTime()), false);
}
void CVQ6052View::OnUpdateStepLater(CCmdUI* ui) {
    // Asks with the big step's id for the small step too, since the handler is registered for
    // both.
    Apply(ui, GetWindowCommandState(ID_BIG_STEP_LATER, PeerCount(this), MainFrameMeasureTime()), false);
}
void CVQ6052View::OnUpdateStepEarlier(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_BIG_STEP_EARLIER, PeerCount(this), MainFrameMeasureTime()),
          false);
}
void CVQ6052View::OnUpdateMoveAll(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_MOVE_ALL, PeerCount(this), MainFrameMeasureTime()), true);
}
void CVQ6052View::OnUpdateUndo(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_EDIT_UNDO, PeerCount(this), MainFrameMeasureTime()), false);
}
void CVQ6052View::OnUpdateRedo(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_EDIT_REDO, PeerCount(this), MainFrameMeasureTime()), false);
}
void CVQ6052View::OnUpdateAutoScale(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_AUTO_SCALE, PeerCount(this), MainFrameMeasureTime()), true);
}
void CVQ6052View::OnUpdateRestoreDefault(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_RESTORE_DEFAULT, PeerCount(this), MainFrameMeasureTime()),
          false);
}
void CVQ6052View::OnUpdateCurve(CCmdUI* ui) {
    // Uses the item's own id, so each curve item gets its own enabled and checked state.
    Apply(ui, GetWindowCommandState(ui->m_nID, PeerCount(this), MainFrameMeasureTime()), true);
}
void CVQ6052View::OnUpdateFullRecord(CCmdUI* ui) {
    Apply(ui, GetWindowCommandState(ID_FULL_RECORD, PeerCount(this), MainFrameMeasureTime()), true);
}

void CVQ6052View::OnUpdateDisabled(CCmdUI* ui) { ui->Enable(false); }
// Deliberately empty: the item keeps the state it already has.
void CVQ6052View::OnUpdateNoChange(CCmdUI*) {}
void CVQ6052View::OnUpdateNotWhileSampling(CCmdUI* ui) { ui->Enable(!g_bSampling); }
