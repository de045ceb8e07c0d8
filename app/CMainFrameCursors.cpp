// The cursor commands of the graph views as the frame routes them: the active
// graph view's cursor mode, readout and coupling, and the readout button's
// drop-down. The modes themselves (readout box, start positions, peak and
// valley search, command states) are the view state's; here they are only
// called for the active view, which then paints again. A view that enters
// these commands in its own map takes them first (the route asks the active
// view before the frame).
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenu>

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "views/graph/CVQ6052View.h"

namespace {
constexpr int kCursorModeIds[] = {ID_CURSOR_SINGLE, ID_CURSOR_DUAL, ID_CURSOR_PEAK, ID_CURSOR_VALLEY};

CVQ6052View* ActiveGraphView(const CMainFrame& frame) {
    QMdiSubWindow* child = frame.ActiveChild();
    return child ? qobject_cast<CVQ6052View*>(child->widget()) : nullptr;
}

// The text height of the view's cursor font (the readout box is sized by it).
int CursorFontHeight(const CVQ6052View& view) {
    return QFontMetrics(view.m_font[4]).height();
}
}  // namespace

void CMainFrame::RegisterCursorCommands() {
    for (int id : kCursorModeIds) OnCommand(id, [this, id] { OnViewCursorCommand(id); });
    for (int id : {ID_CURSOR_READOUT, ID_CURSOR_SYNC})
        OnCommand(id, [this, id] { OnViewCursorCommand(id); });
    for (int id : {ID_CURSOR_SINGLE, ID_CURSOR_DUAL, ID_CURSOR_PEAK, ID_CURSOR_VALLEY, ID_CURSOR_READOUT,
                   ID_CURSOR_SYNC})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateViewCursorCommand(ui); });
}

void CMainFrame::OnViewCursorCommand(int id) {
    CVQ6052View* v = ActiveGraphView(*this);
    if (!v) return;
    if (!v->GetCursorCommandState(id).enabled) return;
    if (id == ID_CURSOR_SYNC) {
        // Coupling changes nothing on the screen.
        v->OnCursorSync();
        return;
    }
    const int repaint = id == ID_CURSOR_READOUT ? v->OnCursorReadout(CursorFontHeight(*v))
                                                : v->OnCursorMode(id, CursorFontHeight(*v));
    if (repaint) v->RenderScreen();
}

void CMainFrame::OnUpdateViewCursorCommand(CCmdUI* cmdUI) {
    // The drop-down of the readout button (made with the menus, after the
    // command map): the four modes, then the coupling, as the commands
    // themselves, so they reach the active view and show its states when the
    // menu opens.
    if (m_pCursorDropDown && m_pCursorDropDown->isEmpty()) {
        m_pCursorDropDown->setObjectName(QStringLiteral("CursorMenu"));
        for (int id : kCursorModeIds) m_pCursorDropDown->addAction(m_pCommands->Action(id));
        m_pCursorDropDown->addSeparator();
        m_pCursorDropDown->addAction(m_pCommands->Action(ID_CURSOR_SYNC));
        m_pCommands->WatchMenu(m_pCursorDropDown);
    }
    CVQ6052View* v = ActiveGraphView(*this);
    if (!v) {
        cmdUI->Enable(false);
        cmdUI->SetCheck(0);
        return;
    }
    const CGraphViewState::CommandState s = v->GetCursorCommandState(cmdUI->m_nID);
    cmdUI->Enable(s.enabled);
    cmdUI->SetCheck(s.checked ? 1 : 0);
}
