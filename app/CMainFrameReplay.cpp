// Playback of a recorded project: the playback commands with their update
// handlers, the playback thread and the end message that gives the views back
// their normal review window. The reading, feeding and painting of the blocks
// is CPlaybackReader's; the frame decides when a playback may start, starts
// and stops it, and turns the thread's reports into panes and boxes.
#include <QMdiSubWindow>
#include <QStatusBar>
#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/CPlaybackReader.h"
#include "app/CGuiDispatcher.h"
#include "app/CMainFrame.h"
#include "app/CPlaybackReporter.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {
constexpr int kMaxErrorText = 255;
}  // namespace

void CMainFrame::RegisterPlaybackCommands() {
    // The start command's state is decided here alone, a finishing recording
    // included.
    RemoveHandlers(ID_START_PLAYBACK);
    OnCommand(ID_START_PLAYBACK, [this] { OnStartPlayback(); });
    OnUpdate(ID_START_PLAYBACK, [this](CCmdUI* ui) { OnUpdateStartPlayback(ui); });
    OnCommand(ID_STOP_PLAYBACK, [this] { OnStopPlayback(); });
    OnUpdate(ID_STOP_PLAYBACK, [this](CCmdUI* ui) { OnUpdateStopPlayback(ui); });
    OnCommand(ID_PLAYBACK_INTERVAL, [this] { OnPlaybackInterval(); });
    OnUpdate(ID_PLAYBACK_INTERVAL, [](CCmdUI* ui) { ui->Enable(true); });
    OnCommand(ID_MANUAL_TRIGGER, [this] { OnManualTrigger(); });
    OnUpdate(ID_MANUAL_TRIGGER, [this](CCmdUI* ui) { OnUpdateManualTrigger(ui); });
    SetMessageHandler(UM_PLAYBACK_END, [this](uintptr_t, intptr_t) {
        OnPlaybackEnd();
        return intptr_t(0);
    });
}

bool CMainFrame::IsPlaybackBusy() const { return m_pPlayback && m_pPlayback->Running(); }

void CMainFrame::OnUpdateStartPlayback(CCmdUI* cmdUI) {
    bool viewOk = false;
    if (QMdiSubWindow* child = ActiveChild()) {
        if (auto* v = qobject_cast<CVQ6052View*>(child->widget()))
            viewOk = !v->m_bFullRecord;
        else if (qobject_cast<CBarIndicatorView*>(child->widget()))
            viewOk = true;
    }
    cmdUI->Enable(m_bProjectOpen && !g_bPlayback && !IsPlaybackBusy() && !g_bSampling &&
                  !IsWorkerBusy() && m_nYBHShow != 1 && m_nDataBlockCount > 0 && viewOk);
}

void CMainFrame::OnUpdateStopPlayback(CCmdUI* cmdUI) { cmdUI->Enable(g_bPlayback); }

void CMainFrame::OnUpdateManualTrigger(CCmdUI* cmdUI) {
    cmdUI->Enable(g_bPlayback && m_nSampleMode == 1 && m_nTriggerMode == 1);
}

// A request only: neither loop consults it yet.
void CMainFrame::OnManualTrigger() { m_bManualTrigger = 1; }

// The interval dialog and the pulse counter: CMainFrameDialogs.cpp.

void CMainFrame::OnStartPlayback() {
    // The command may arrive before the idle update has disabled it.
    if (g_bPlayback || IsPlaybackBusy() || g_bSampling || IsWorkerBusy() || !m_bProjectOpen ||
        m_nDataBlockCount <= 0 || !m_pApp)
        return;
    // The previous playback's thread has ended (IsPlaybackBusy is false).
    JoinPlaybackThread(false);
    m_pPlayback.reset();
    m_pPlaybackHost.reset();

    PlaybackSettings s;
    s.projectDir = m_pApp->m_strProjectDir;
    s.projectName = m_pApp->m_strProjectName;
    s.totalDataCount = m_nTotalDataCount;
    s.dataBlockCount = m_nDataBlockCount;
    // Every virtual channel of the project's set has its data file beside the
    // channels' (the recording or the editor wrote it).
    if (CVirtualTable* virtuals = m_pVirtualTable)
        s.virtualCount = std::max(0, virtuals->GetCount());
    s.pulseChannel = m_nPulseChannel;
    s.judgePulseData = m_fJudgePulseData;

    m_pPlaybackHost = std::make_unique<CPlaybackReporter>(*this);
    m_pPlayback = std::make_unique<CPlaybackReader>(s, m_pPlaybackHost.get());
    m_nCurrentBlock = 0;
    m_bManualTrigger = 0;
    // The views show one block from the record's start; playback runs from here.
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_pPlayback->PrepareViews(m_pPlaybackHost->Views());
    }
    for (CGraphViewSink* state : m_pPlaybackHost->Views())
        if (auto* v = dynamic_cast<CVQ6052View*>(state)) v->RenderScreen();
    SetPaneText(ID_INDICATOR_BLOCKS, "0");
    RepaintBars();
    UpdateCommands();
    try {
        m_pPlaybackThread = std::make_unique<std::thread>([this] { PlaybackLoop(); });
    } catch (const std::exception&) {
        // No thread: the views go back to their review window at once.
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            g_bPlayback = false;
        }
        m_pPlayback.reset();
        OnPlaybackEnd();
    }
}

void CMainFrame::PlaybackLoop() {
    CPlaybackReader* reader = m_pPlayback.get();
    CPlaybackReporter* host = m_pPlaybackHost.get();
    if (reader && host) reader->Run(host->Views());
}

void CMainFrame::OnStopPlayback() {
    // The thread sees it before its next block; start stays disabled until
    // it has ended (IsPlaybackBusy).
    g_bPlayback = false;
    SetPaneText(0, "");
    RepaintBars();
    UpdateCommands();
}

void CMainFrame::JoinPlaybackThread(bool serve) {
    if (!m_pPlaybackThread) return;
    if (m_pPlayback && m_pPlayback->Running()) {
        if (!serve) return;
        g_bPlayback = false;
        CGuiDispatcher* d = CGuiDispatcher::Instance();
        if (d && d->IsGuiThread())
            d->WaitServing([this] { return !m_pPlayback->Running(); });
        else
            while (m_pPlayback->Running()) std::this_thread::yield();
    }
    if (m_pPlaybackThread->joinable()) m_pPlaybackThread->join();
    m_pPlaybackThread.reset();
}

void CMainFrame::OnPlaybackEnd() {
    std::string blocks;
    std::vector<CVQ6052View*> reloaded;
    try {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        std::vector<CGraphViewSink*> views;
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (CVQ6052View* v = g_pViews[i]) {
                // The short last pass narrowed the window to its own samples;
                // the review window is the one-block window again, within
                // the record.
                if (v->DrawMode != 1 && v->m_nPoints < 1024) {
                    v->ScreenDataLeft = 0;
                    v->ScreenDataRight = 1023;
                    v->m_nWindowWidth = v->m_nPoints = 1024;
                    v->NormalizeWindow(true);
                }
                views.push_back(v);
            }
        blocks = CPlaybackReader::ReloadViews(views, RecordBlocksReached(m_nTotalDataCount, m_nDataBlockCount));
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (CVQ6052View* v = g_pViews[i]; v && v->m_bDataValid) reloaded.push_back(v);
    } catch (const std::exception& e) {
        std::string text = e.what();
        if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
        VQMessageBox(text, MsgButtons::Ok, MsgIcon::Warning);
    }
    // The views draw on this thread, the lock taken by each.
    for (CVQ6052View* v : reloaded) v->RenderScreen();
    if (blocks.empty())
        blocks = CPlaybackReader::BlockCountText(RecordBlocksReached(m_nTotalDataCount, m_nDataBlockCount));
    SetPaneText(ID_INDICATOR_BLOCKS, blocks);
    SetPaneText(0, "");
    RepaintBars();
    UpdateCommands();
}
