// The graph view's tools on data the main frame keeps: the channel constants
// of a running recording, the pulse judgement of torsion tests and the
// maximum statistics of every channel, with their update handlers.
#include <algorithm>
#include <mutex>

#include "acquisition/CSampleRecorder.h"
#include "app/CMainFrame.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "platform/Numbers.h"
#include "views/graph/CDlgConstantSet.h"
#include "views/graph/CDlgMaxStat.h"
#include "views/graph/CDlgPulseJudge.h"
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
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    CDlgConstantSet dlg(this);
    dlg.Load(frame->m_strChannelConstant);
    if (dlg.DoModal() != IDOK) return;
    dlg.Store(frame->m_strChannelConstant, frame->m_fChannelConstantInput,
              frame->m_fChannelConstant);
    // The running recording takes the new constants at its next sample.
    if (g_bSampling && frame->m_pRecorder)
        frame->m_pRecorder->SetChannelConstants(frame->m_fChannelConstant,
                                                std::clamp<int>(g_channelCount, 0, kMaxChannels));
}

void CVQ6052View::OnUpdateConstants(CCmdUI* cmdUI) {
    cmdUI->Enable(g_bSampling && !g_bPlayback && !m_bFullRecord);
}

void CVQ6052View::OnPulseJudge() {
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    CDlgPulseJudge dlg(this);
    dlg.SetTexts(frame->m_strJudgePulseData, frame->m_strSetRate);
    if (dlg.DoModal() != IDOK) return;
    frame->m_strJudgePulseData = dlg.m_strJudgePulseData;
    frame->m_strSetRate = dlg.m_strSetRate;
    frame->m_fJudgePulseData = static_cast<float>(CAtof(dlg.m_strJudgePulseData));
    frame->m_fSetRate = static_cast<float>(CAtof(dlg.m_strSetRate));
    // A running recording judges its pulses by the new threshold at once,
    // and its project file keeps the values in force at its end.
    if (g_bSampling && frame->m_pRecorder)
        frame->m_pRecorder->SetPulseJudgement(frame->m_strJudgePulseData, frame->m_strSetRate);
    // The X values of a torsion display follow the rate factor.
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (CVQ6052View* v = g_pViews[i]) v->update();
}

void CVQ6052View::OnUpdatePulseJudge(CCmdUI* cmdUI) {
    const CMainFrame* frame = GetMainFrame();
    cmdUI->Enable(frame && frame->m_nMeasureMode == 1);
}

void CVQ6052View::OnMaxStatistics() {
    CDlgMaxStat dlg(this);
    dlg.DoModal();
}
