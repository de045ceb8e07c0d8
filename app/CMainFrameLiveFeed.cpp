// The live display of a recording: the sampling thread hands every kept frame
// and every finished read to the frame, which feeds and paints the open views
// through its CLiveViewFeeder (under g_csData, taken there) and never waits
// for the user-interface thread: a redraw skipped for pacing is made up by a
// flush posted to that thread.
#include <QPointer>
#include <QTimer>

#include "acquisition/CSampleRecorder.h"
#include "app/CGuiDispatcher.h"
#include "app/CLiveViewFeeder.h"
#include "app/CMainFrame.h"

namespace {
CLiveViewFeeder* MakeFeeder(CMainFrame* frame) {
    QPointer<CMainFrame> self(frame);
    return new CLiveViewFeeder([self](int delayMs) {
        CGuiDispatcher* d = CGuiDispatcher::Instance();
        if (!d) return;
        d->Post([self, delayMs] {
            if (!self) return;
            QTimer::singleShot(delayMs, self.data(), [self] {
                if (self) self->FlushLiveRedraws();
            });
        });
    });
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
}

void CMainFrame::FeedLiveViews(const KeptFrame& frame) {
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
