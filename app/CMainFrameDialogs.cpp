// The settings dialogs' commands: sampling parameters, channel triggers,
// engineering units, the playback interval and the pulse-counter window, and
// the hand-over of the worker threads' pulses to that window.
//
// The worker threads never reach the window: they add their pulses to
// m_nPendingPulses (and a run's start raises m_bPendingCounterReset) and
// queue one hand-over to the user-interface thread, which finds the window
// through its QPointer, so a window closed meanwhile is simply skipped.
#include <QPoint>
#include <QScreen>
#include <algorithm>
#include <atomic>

#include "acquisition/CSampleRecorder.h"
#include "app/CGuiDispatcher.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "panels/CDialogTemplate.h"
#include "panels/CDlgChannelTrigger.h"
#include "panels/CDlgEngineerUnits.h"
#include "panels/CDlgPlayInterval.h"
#include "panels/CDlgPulseCounter.h"
#include "panels/CDlgSampleParam.h"

namespace {
// Set by a run's start, taken by the next hand-over before its pulses.
std::atomic<bool> g_bPendingCounterReset{false};
}  // namespace

void CMainFrame::RegisterDialogCommands() {
    OnCommand(ID_SAMPLING_PARAMETERS, [this] { OnSamplingParameters(); });
    OnUpdate(ID_SAMPLING_PARAMETERS, [](CCmdUI* ui) { ui->Enable(true); });
    OnCommand(ID_PULSE_COUNTER_WINDOW, [this] { OnPulseCounterWindow(); });
    OnCommand(ID_TRIGGER_SETTINGS, [this] { OnTriggerSettings(); });
    OnCommand(ID_ENGINEERING_UNITS, [this] { OnEngineeringUnits(); });
    OnUpdate(ID_ENGINEERING_UNITS, [](CCmdUI* ui) { ui->Enable(true); });
}

void CMainFrame::OnSamplingParameters() {
    SampleParamValues values;
    values.m_pFrequencyTexts = m_pFrequencyTexts;
    values.m_nFrequencyLevelCount = m_nFrequencyLevelCount;
    values.m_bNoProject = m_bNoProject;
    values.m_bProjectOpen = m_bProjectOpen;
    values.m_bRecordedThisRun = m_bRecordedThisRun;
    values.m_nFrequencyIndex = m_nFrequencyIndex;
    values.m_fSampleFrequency = m_fSampleFrequency;
    values.m_strSampleFrequency = m_strSampleFrequency;
    values.m_fMsPerSample = m_fMsPerSample;
    values.m_fSamplesPerMs = m_fSamplesPerMs;
    values.m_fBreakInterval = m_fBreakInterval;
    CDlgSampleParam dlg(values, this);
    dlg.SetTestParams(m_nMeasureMode, m_bMeasureTime, m_strMeasureTime);
    dlg.SetAlarmParams(m_bAlarmSet, m_nAlarmChannel, m_fAlarmUpperLimit, m_fAlarmLowerLimit, m_nDirectionChannel,
                       m_fAlarmDelayTime);
    const int result = dlg.DoModal();
    // The dialog writes the frequency on OK, also on one that stays open
    // for bad alarm limits, and an unlisted glitch interval at once.
    m_nFrequencyIndex = values.m_nFrequencyIndex;
    m_fSampleFrequency = values.m_fSampleFrequency;
    m_strSampleFrequency = values.m_strSampleFrequency;
    m_fMsPerSample = values.m_fMsPerSample;
    m_fSamplesPerMs = values.m_fSamplesPerMs;
    m_fBreakInterval = values.m_fBreakInterval;
    if (result != IDOK) return;
    dlg.GetTestParams(&m_nMeasureMode, &m_bMeasureTime, &m_strMeasureTime);
    dlg.GetAlarmParams(&m_bAlarmSet, &m_nAlarmChannel, &m_fAlarmUpperLimit, &m_fAlarmLowerLimit,
                       &m_nDirectionChannel, &m_fAlarmDelayTime);
    ApplySamplingParameters();
    // What the user chose is what the next project records: a new project
    // reads the system settings from the profile again.
    SaveSystemSettings(std::string());
    // A tension/compression test counts no pulses (not while sampling: the
    // test mode waits for the next start).
    if (!g_bSampling && m_nMeasureMode == 0) ClosePulseCounterWindow();
}

void CMainFrame::OnTriggerSettings() {
    // The sampling thread reads the table while it records; the command may
    // arrive before the idle update has disabled it.
    if (g_bSampling || g_bPlayback || IsWorkerAlive()) return;
    CDlgChannelTrigger dlg(*this, this);
    dlg.DoModal();
}

void CMainFrame::OnEngineeringUnits() {
    CDlgEngineerUnits dlg(m_pApp ? m_pApp->m_strUnitsFile : std::string(), this);
    dlg.DoModal();
}

void CMainFrame::OnPlaybackInterval() {
    CDlgPlayInterval dlg(m_nPlaybackInterval, this);
    dlg.DoModal();
}

void CMainFrame::OnPulseCounterWindow() {
    // An open counter may lie behind the main window (it has no parent):
    // the command brings it to the front instead of closing it unseen. Its
    // close box and Esc close it.
    if (m_bPulseWindowOpen && m_pPulseDialog) {
        CDlgPulseCounter* dlg = m_pPulseDialog;
        if (dlg->isMinimized()) dlg->showNormal();
        dlg->show();
        dlg->raise();
        dlg->activateWindow();
        return;
    }
    // A window closed by its close box or Esc may still wait for its
    // deletion; the new one comes at once.
    ClosePulseCounterWindow();
    auto* dlg = new CDlgPulseCounter(this, this);
    dlg->show();
    dlg->move(dlg->pos() + QPoint(800, 560));
    // On a small screen that place is outside it: the window stays reachable.
    if (QScreen* screen = dlg->screen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = dlg->frameGeometry();
        if (!area.contains(frame))
            dlg->move(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())),
                      std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    }
    m_pPulseDialog = dlg;
    m_bPulseWindowOpen = true;
}

void CMainFrame::ClosePulseCounterWindow() {
    m_bPulseWindowOpen = false;
    if (CDlgPulseCounter* dlg = m_pPulseDialog) {
        m_pPulseDialog = nullptr;
        delete dlg;
    }
}

int CMainFrame::GetCountedPulseChannel() const { return m_nPulseChannel; }

void CMainFrame::OnPulseCounterReset() {
    // Pulses not handed over yet belong to the record being discarded.
    m_nPendingPulses = 0;
    // The sampling thread starts the record again at its next read.
    if (g_bSampling && m_pRecorder) m_pRecorder->RequestRestart();
}

void CMainFrame::OnPulseCounterClosed() { m_bPulseWindowOpen = false; }

void CMainFrame::OnCounterPulses(int count) {
    CDlgPulseCounter* dlg = m_pPulseDialog;
    if (!dlg || !m_bPulseWindowOpen) return;
    if (count < 0)
        dlg->ResetCountSilently();
    else if (count > 0)
        dlg->OnPulse(count);
}

namespace {
void PostCounterHandOver(CMainFrame* frame) {
    QPointer<CMainFrame> guard(frame);
    CGuiDispatcher* d = CGuiDispatcher::Instance();
    if (!d) return;
    d->Post([guard] {
        if (!guard) return;
        // The reset first: pulses counted after it belong to the new run.
        if (g_bPendingCounterReset.exchange(false)) guard->OnCounterPulses(-1);
        const int n = guard->m_nPendingPulses.exchange(0);
        if (n > 0) guard->OnCounterPulses(n);
    });
}
}  // namespace

void CMainFrame::QueueCounterPulses(int count) {
    if (!m_bPulseWindowOpen || count <= 0) return;
    // One hand-over at a time carries everything counted until it runs.
    if (m_nPendingPulses.fetch_add(count) == 0) PostCounterHandOver(this);
}

void CMainFrame::QueueCounterReset() {
    if (!m_bPulseWindowOpen) return;
    g_bPendingCounterReset = true;
    m_nPendingPulses = 0;
    PostCounterHandOver(this);
}
