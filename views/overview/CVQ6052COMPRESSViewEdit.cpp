// The overview's own data correction and its cursor-readout command state.
#include <algorithm>
#include <mutex>
#include <vector>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/graph/CDlgDataCorrect.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

void CVQ6052COMPRESSView::RegisterOverviewEditCommands() {
    RemoveHandlers(ID_DATA_CORRECT);
    OnCommand(ID_DATA_CORRECT, [this] { OnDataCorrectReplace(); });
    OnUpdate(ID_DATA_CORRECT, [this](CCmdUI* ui) { OnUpdateDataCorrect(ui); });
    // The readout box of an overview follows its cursor mode only; the
    // command shows the mode's check mark but cannot be chosen.
    OnCommand(ID_CURSOR_READOUT, [] {});
    OnUpdate(ID_CURSOR_READOUT, [this](CCmdUI* ui) {
        const CommandState s = OverviewRules::CursorReadoutState(*this);
        ui->Enable(s.enabled);
        ui->SetCheck(s.checked ? 1 : 0);
    });
}

void CVQ6052COMPRESSView::OnDataCorrectReplace() {
    CDlgDataCorrect dlg(this, this);
    if (dlg.DoModal() != IDOK) return;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        if (!OverviewRules::ReplaceLinearCorrection(dlg.m_nChannel, dlg.m_fA, dlg.m_fB)) return;
        ComputeYRange();
        ComputePixelFactors();
    }
    CVQ6052View* peers[kMaxGraphViews] = {};
    int count;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        count = GetPeerViews(this, peers);
    }
    std::vector<CVQ6052View*> views(peers, peers + count);
    if (std::find(views.begin(), views.end(), this) == views.end()) views.push_back(this);
    // The views draw into their own images: invalidating one is drawing it anew.
    for (CVQ6052View* view : views) view->RenderScreen();
}
