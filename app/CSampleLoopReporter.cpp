#include "app/CSampleLoopReporter.h"

#include <mutex>

#include "app/CGuiDispatcher.h"
#include "app/CLiveViewFeeder.h"
#include "app/CMainFrame.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

bool CSampleLoopReporter::PrepareLiveViews() {
    bool ok = true;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
            CVQ6052View* view = g_pViews[i];
            if (!view) continue;
            view->m_bDataValid = 0;
            if (!view->AllocLineBuffers()) {
                ok = false;
                break;
            }
            view->m_nXYNewest = 0;
            view->m_nXYLastDrawn = 0;
            if (!m_frame.m_bMeasureTime) view->m_bFullRecord = 0;
        }
        // The overviews after the graph views; their series starts again.
        for (int i = 0; ok && i < g_nCompressViewCount && i < kMaxCompressViews; ++i) {
            CVQ6052COMPRESSView* view = g_pCompressViews[i];
            if (!view) continue;
            view->m_bDataValid = 0;
            view->m_nCompressOffset = 0;
            if (!view->AllocLineBuffers()) ok = false;
        }
    }
    // The box only once the lock is left: the user-interface thread shows it.
    if (!ok) ShowMessage(kViewMemoryText, GetDefaultMessageCaption(), MsgIcon::Information);
    return ok;
}

void CSampleLoopReporter::OnSamplingStarted() {
    // The counter starts the run from 0; its display waits for the first pulse.
    m_frame.QueueCounterReset();
    m_frame.SendMessage(UM_SAMPLING);
}

void CSampleLoopReporter::OnPulse() { m_frame.QueueCounterPulses(1); }

void CSampleLoopReporter::OnKeptFrame(const KeptFrame& frame) { m_frame.FeedLiveViews(frame); }

void CSampleLoopReporter::OnReadDone(int taken) { m_frame.RedrawLiveViews(taken); }

void CSampleLoopReporter::OnBlockEnd(int currentBlock) {
    // Written before the call: the handler reads it while this thread waits.
    m_frame.m_nCurrentBlock = currentBlock;
    m_frame.SendMessage(UM_BLOCK_COUNT);
}

void CSampleLoopReporter::OnRestart() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
        CVQ6052View* view = g_pViews[i];
        if (!view) continue;
        view->NowStartData = 0;
        view->ScreenDataLeft = 0;
        view->ScreenDataRight = 1023;
        view->m_nXYNewest = 0;
        view->m_nXYLastDrawn = 0;
        view->RenderScreen();
    }
    // The count, the overviews and the full-record envelope start with the
    // record.
    m_frame.m_nTotalDataCount = 0;
    if (m_frame.m_pLiveFeeder) m_frame.m_pLiveFeeder->Restart();
}

void CSampleLoopReporter::ShowMessage(const std::string& text, const std::string& caption,
                                      MsgIcon icon) {
    // The box belongs to the user-interface thread; this thread waits until
    // it is closed, as the run's messages always made it wait.
    auto show = [text, caption, icon] { VQMessageBox(text, MsgButtons::Ok, icon, caption); };
    CGuiDispatcher* d = CGuiDispatcher::Instance();
    if (d)
        d->Send(show);
    else
        show();
}

void CSampleLoopReporter::OnSampleEnd() {
    const int total = m_frame.m_pRecorder ? m_frame.m_pRecorder->TotalDataCount() : 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
            CVQ6052View* view = g_pViews[i];
            if (!view) continue;
            view->FreeLineBuffers();
            view->NowStartData = 0;
            view->ScreenDataLeft = 0;
            view->ScreenDataRight = total <= 1024 ? total - 1 : 1023;
            if (view->ScreenDataRight < 0) view->ScreenDataRight = 0;
            view->m_nWindowWidth = view->ScreenDataRight - view->ScreenDataLeft + 1;
            view->m_nPoints = view->m_nWindowWidth;
        }
    }
    m_frame.SendMessage(UM_SAMPLE_END);
}

void CSampleLoopReporter::OnSampleStopped() { m_frame.SendMessage(UM_SAMPLE_STOPPED); }
