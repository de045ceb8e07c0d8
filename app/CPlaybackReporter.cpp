#include "app/CPlaybackReporter.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "app/CGuiDispatcher.h"
#include "app/CMainFrame.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {
QMdiSubWindow* ChildWindowOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}
}  // namespace

CPlaybackReporter::CPlaybackReporter(CMainFrame& frame) : m_frame(frame) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
        CVQ6052View* view = g_pViews[i];
        if (!view) continue;
        m_views.push_back(view);
        QMdiSubWindow* sub = ChildWindowOf(view);
        m_frames.push_back(sub);
        if (!sub) continue;
        sub->installEventFilter(this);
        connect(sub, &QObject::destroyed, this, [this](QObject* gone) { Forget(gone); });
    }
    // The bars' extremes start again with the playback's first sample.
    for (int i = 0; i < g_nBarViewCount && i < kMaxBarViews; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->m_bFirstValue = 1;
}

CPlaybackReporter::~CPlaybackReporter() {
    for (QMdiSubWindow* sub : m_frames)
        if (sub) sub->removeEventFilter(this);
}

bool CPlaybackReporter::eventFilter(QObject* watched, QEvent* event) {
    // Before the window's own close handling takes its view out of the
    // registry and the document deletes it.
    if (event->type() == QEvent::Close) Forget(watched);
    return QObject::eventFilter(watched, event);
}

void CPlaybackReporter::Forget(QObject* window) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i] == window) {
            m_views[i] = nullptr;
            m_frames[i] = nullptr;
        }
}

int CPlaybackReporter::PlaybackInterval() {
    // The interval dialog may change it while the playback runs.
    return std::atomic_ref<int>(m_frame.m_nPlaybackInterval).load();
}

void CPlaybackReporter::OnSampling() { m_frame.SendMessage(UM_SAMPLING); }

void CPlaybackReporter::OnBlockCount(int blocks) {
    // Written before the call: the handler reads it while this thread waits.
    std::atomic_ref<int>(m_frame.m_nCurrentBlock).store(blocks);
    m_frame.SendMessage(UM_BLOCK_COUNT);
}

// The pulse-counter window gets them queued; this thread does not wait.
void CPlaybackReporter::OnPulseCounterReset() { m_frame.QueueCounterReset(); }

void CPlaybackReporter::OnPulses(int count) {
    // The reader reports them with g_csData released.
    m_frame.QueueCounterPulses(count);
}

void CPlaybackReporter::FeedBarBlock(const int16_t* const* blocks, const int* means, int channels,
                                     int samples) {
    // g_csData is held by the reader; the registry is walked as it is now,
    // so a bar window closed meanwhile is not reached.
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    const int count = std::clamp(g_nBarViewCount, 0, kMaxBarViews);
    for (int i = 0; i < count; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->m_bValuesComplete = 0;
    for (int i = 0; i < count; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->FeedBlock(blocks, means, channels, samples);
    for (int i = 0; i < count; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->DrawBars();
}

void CPlaybackReporter::PaintViews() {
    // g_csData is held by the reader; every view paints its own image and
    // only queues its repaint.
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (CGraphViewSink* state : m_views)
        if (auto* view = dynamic_cast<CVQ6052View*>(state)) view->RenderScreen();
}

void CPlaybackReporter::ShowMessage(const std::string& text, MsgIcon icon) {
    auto show = [text, icon] { VQMessageBox(text, MsgButtons::Ok, icon); };
    CGuiDispatcher* d = CGuiDispatcher::Instance();
    if (d)
        d->Send(show);
    else
        show();
}

void CPlaybackReporter::OnPlaybackEnd() { m_frame.SendMessage(UM_PLAYBACK_END); }
