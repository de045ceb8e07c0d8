// The live display of a recording: the sampling thread hands every kept frame
// and every finished read to the frame, which counts the written samples,
// feeds and paints the open views through its CLiveViewFeeder (under
// g_csData, taken there) and never waits for the user-interface thread: a
// redraw skipped for pacing is made up by a flush posted to that thread. At
// the end of the recording the overviews turn to the recorded files.
#include <QPointer>
#include <QTimer>
#include <mutex>

#include "acquisition/CSampleRecorder.h"
#include "app/CGuiDispatcher.h"
#include "app/CLiveViewFeeder.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace {
CLiveViewFeeder* MakeFeeder(CMainFrame* frame) {
    QPointer<CMainFrame> self(frame);
    auto post = [self](int delayMs) {
        CGuiDispatcher* d = CGuiDispatcher::Instance();
        if (!d) return;
        d->Post([self, delayMs] {
            if (!self) return;
            QTimer::singleShot(delayMs, self.data(), [self] {
                if (self) self->FlushLiveRedraws();
            });
        });
    };
    return new CLiveViewFeeder(post, &frame->m_nColumnCount);
}
}  // namespace

void CMainFrame::BeginLiveFeed() {
    // Made on the user-interface thread with the frame, or here at the
    // first run when the frame did not make it.
    if (!m_pLiveFeeder) m_pLiveFeeder.reset(MakeFeeder(this));
    LiveMonitorSettings s;
    s.sampleFrequency = m_fSampleFrequency;
    s.measureMode = m_nMeasureMode;
    s.measureTime = m_bMeasureTime != 0;
    s.measureSamples = m_nMeasureSamples;
    s.recordLength = m_nRecordLength;
    s.overviewPoints = m_nOverviewPoints;
    s.maxADBase = m_nMaxADBase > 0 ? m_nMaxADBase : 8192;
    s.run = m_pRecorder ? m_pRecorder->RunNumber() : 0;
    m_pLiveFeeder->Begin(s);
    m_nSamplesPerColumn = m_pLiveFeeder->Monitor().SamplesPerColumn();
}

void CMainFrame::FeedLiveViews(const KeptFrame& frame) {
    // Live for every reader: the views made now and the status take it.
    m_nTotalDataCount = frame.totalDataCount;
    // The start of every run begins the display side; a frame of a run it
    // was not begun for begins it here.
    if (!m_pLiveFeeder || !m_pLiveFeeder->Begun() || m_pLiveFeeder->Monitor().Run() != frame.run ||
        m_pLiveFeeder->Monitor().Channels() != frame.channels)
        BeginLiveFeed();
    const int blocks = m_pRecorder ? m_pRecorder->CurrentBlock() : frame.taken / 1024;
    m_pLiveFeeder->FeedFrame(frame, blocks);
}

void CMainFrame::RedrawLiveViews(int taken) {
    if (m_pLiveFeeder) m_pLiveFeeder->Redraw(taken);
}

void CMainFrame::FlushLiveRedraws() {
    if (m_pLiveFeeder) m_pLiveFeeder->Flush();
}

void CMainFrame::TakeRecordIntoOverviews() {
    const bool recorded = m_bProjectOpen && m_bProjectHasData;
    std::vector<CVQ6052COMPRESSView*> views;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
            if (CVQ6052COMPRESSView* v = g_pCompressViews[i]) {
                v->TakeRecord(m_nTotalDataCount, m_nDataBlockCount, recorded);
                views.push_back(v);
            }
    }
    for (CVQ6052COMPRESSView* v : views) {
        v->UpdateTitle();
        v->RenderScreen();
    }
}
