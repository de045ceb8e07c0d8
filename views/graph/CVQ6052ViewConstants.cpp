// The graph view's tools on data the main frame keeps: the channel constants
// of a running recording, the pulse judgement of torsion tests and the
// maximum statistics of every channel, with their update handlers.
#include <algorithm>
#include <mutex>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/Numbers.h"
#include "views/graph/CDlgConstantSet.h"
#include "views/graph/CDlgMaxStat.h"
#include "views/graph/CDlgPulseJudge.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

void CVQ6052View::RegisterConstantsCommands() {
    OnCommand(ID_CONSTANTS, [this] { OnConstants(); });
    OnCommand(ID_PULSE_JUDGE, [this] { OnPulseJudge(); });
    OnCommand(ID_MAX_STATISTICS, [this] { OnMaxStatistics(); });
    OnUpdate(ID_CONSTANTS, [this](CCmdUI* ui) { OnUpdateConstants(ui); });
    OnUpdate(ID_PULSE_JUDGE, [this](CCmdUI* ui) { OnUpdatePulseJudge(ui); });
    OnUpdate(ID_MAX_STATISTICS, [this](CCmdUI* ui) { OnUpdateReviewCommand(ui); });
}

void CVQ6052View::OnConstants() {
    CGraphFrameHost* frame = GetGraphFrameHost();
    if (!frame) return;
    std::string texts[kMaxChannels];
    float inputs[kMaxChannels];
    float constants[kMaxChannels];
    frame->GetChannelConstants(texts, inputs, constants);
    CDlgConstantSet dlg(this);
    dlg.Load(texts);
    if (dlg.DoModal() != IDOK) return;
    dlg.Store(texts, inputs, constants);
    frame->SetChannelConstants(texts, inputs, constants);
}

void CVQ6052View::OnUpdateConstants(CCmdUI* cmdUI) {
    cmdUI->Enable(g_bSampling && !g_bPlayback && !m_bFullRecord);
}

void CVQ6052View::OnPulseJudge() {
    CGraphFrameHost* frame = GetGraphFrameHost();
    if (!frame) return;
    std::string threshold, rate;
    frame->GetPulseJudgement(&threshold, &rate);
    CDlgPulseJudge dlg(this);
    dlg.SetTexts(threshold, rate);
    if (dlg.DoModal() != IDOK) return;
    frame->SetPulseJudgement(dlg.m_strJudgePulseData, dlg.m_strSetRate);
    // The X values of a torsion display follow the rate factor.
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (CVQ6052View* v = g_pViews[i]) v->update();
}

void CVQ6052View::OnUpdatePulseJudge(CCmdUI* cmdUI) {
    const CGraphFrameHost* frame = GetGraphFrameHost();
    cmdUI->Enable(frame && frame->GetMeasureMode() == 1);
}

void CVQ6052View::OnMaxStatistics() {
    CDlgMaxStat dlg(this);
    dlg.DoModal();
}
