#include "app/CLiveViewFeeder.h"

#include <algorithm>
#include <mutex>

#include "acquisition/CSampleRecorder.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/Clock.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

static_assert(kMaxGraphViews + kMaxCompressViews == 16, "one pacing slot per registered window");

CLiveViewFeeder::CLiveViewFeeder(std::function<void(int)> post, std::atomic<int>* columnCount)
    : m_post(std::move(post)), m_pColumnCount(columnCount) {}

bool CLiveViewFeeder::Begin(const LiveMonitorSettings& settings) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (Slot& s : m_slots) s = Slot{};
    m_nWorstWaitMs = 0;
    m_lastOverview = OverviewFeed{};
    m_nOverviewFeeds = 0;
    m_bBegun = m_monitor.Begin(settings, std::clamp(static_cast<int>(g_channelCount), 0, kMaxChannels));
    if (m_pColumnCount) *m_pColumnCount = 0;
    // The bars draw about four times a second of kept frames; every run
    // starts their extremes again from its first value.
    m_nBarInterval = std::max(1, static_cast<int>(0.25f * settings.sampleFrequency));
    m_nBarFrames = 0;
    for (int i = 0; i < g_nBarViewCount && i < kMaxBarViews; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->m_bFirstValue = 1;
    return m_bBegun;
}

bool CLiveViewFeeder::IsRegistered(const CVQ6052View* view) const {
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (g_pViews[i] == view) return true;
    for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
        if (g_pCompressViews[i] == view) return true;
    return false;
}

CLiveViewFeeder::Slot& CLiveViewFeeder::SlotOf(CVQ6052View* view) {
    Slot* free = nullptr;
    for (Slot& s : m_slots) {
        if (s.view == view) return s;
        if (!free && !s.view) free = &s;
    }
    // A window that is no longer registered gives its slot up.
    if (!free) {
        for (Slot& s : m_slots) {
            if (!IsRegistered(s.view)) {
                free = &s;
                break;
            }
        }
    }
    if (!free) free = &m_slots[0];
    *free = Slot{};
    free->view = view;
    return *free;
}

void CLiveViewFeeder::Restart() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    if (!m_bBegun) return;
    // What the series and the envelope held belongs to the discarded record.
    m_bBegun = m_monitor.Restart();
    m_lastOverview = OverviewFeed{};
    if (m_pColumnCount) *m_pColumnCount = 0;
    for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i) {
        CVQ6052COMPRESSView* v = g_pCompressViews[i];
        if (!v) continue;
        v->NowStartData = 0;
        v->CurrentBlock = 0;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = v->DrawMode == 1 ? std::max(0, v->m_nCompressPoints - 1) : 0;
        v->m_nWindowWidth = v->m_nPoints = v->ScreenDataRight + 1;
        v->m_nCompressOffset = 0;
        if (v->CursorNumber > 0) v->CursorScreenToData();
        v->RenderScreen();
    }
}

void CLiveViewFeeder::MarkFed(CVQ6052View* view, int64_t now) {
    Slot& s = SlotOf(view);
    if (s.dirty) return;  // its wait runs from older data
    s.dirty = true;
    s.fedMs = now;
    if (m_watch.fed) m_watch.fed(view, now);
}

void CLiveViewFeeder::Paint(Slot& s, int64_t now) {
    CVQ6052View* v = s.view;
    if (s.dirty) {
        const int64_t wait = now - s.fedMs;
        if (wait > m_nWorstWaitMs) m_nWorstWaitMs = wait;
        if (m_watch.painted) m_watch.painted(v, s.fedMs, now);
    }
    const bool overview = IsOverviewView(v);
    const BOOL valid = v->m_bDataValid;
    if (v->DrawMode == 1 && g_bSampling && !overview) {
        // An X-Y trace only grows by the samples that came; the picture
        // under it stays.
        v->DrawXYIncrement();
    } else {
        // A graph window draws its live buffers, valid whatever its record
        // is; an overview's buffers are valid once fed.
        if (!overview) v->m_bDataValid = 1;
        v->RenderLive();
    }
    if (m_watch.drawn) m_watch.drawn(v);
    if (!overview) v->m_bDataValid = valid;
    s.painted = true;
    s.dirty = false;
    s.lastPaintMs = now;
    ++m_nPaints;
}

void CLiveViewFeeder::FeedFrame(const KeptFrame& frame, int currentBlock) {
    if (!frame.cur) return;
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    const int64_t now = GetClock().NowMs();
    if (frame.showNew && frame.taken > 0 && frame.taken % CLiveMonitor::kBlock == 0) {
        // A new block begins: the time axis goes on from the blocks shown.
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (CVQ6052View* v = g_pViews[i]) v->NowStartData = currentBlock * CLiveMonitor::kBlock;
    }
    if (m_bBegun) {
        const int columns = m_monitor.ColumnCount();
        m_monitor.AdvanceColumn(frame.totalDataCount - (frame.written ? 1 : 0));
        m_monitor.AccumulateOverviewPoint(frame.cur);
        if (m_monitor.ColumnCount() != columns) {
            // A completed column is in every overview before any picture
            // counts it (the series comes only with a new point); the
            // full-record display draws it.
            for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
                if (CVQ6052COMPRESSView* v = g_pCompressViews[i]) {
                    v->TakeOverviewEnvelope(m_monitor);
                    if (v->m_bFullRecord && v->DrawMode != 1) MarkFed(v, now);
                }
        }
        // The full-record drawing of this frame's paints reads it.
        if (m_pColumnCount) *m_pColumnCount = m_monitor.ColumnCount();
    }
    if (frame.showNew) {
        CGraphViewSink* views[kMaxGraphViews] = {};
        const int count = std::clamp(g_nViewCount, 0, kMaxGraphViews);
        for (int i = 0; i < count; ++i) {
            views[i] = g_pViews[i];
            if (g_pViews[i]) MarkFed(g_pViews[i], now);
        }
        m_monitor.FeedLiveViews(views, count, frame.cur, frame.taken, frame.totalDataCount,
                                frame.vres, frame.vres ? frame.virtualCount : 0);
        if ((frame.taken + 1) % CLiveMonitor::kBlock == 0) {
            // The whole block is on the screen once, whatever the pacing.
            for (int i = 0; i < count; ++i) {
                CVQ6052View* v = g_pViews[i];
                if (!v || v->DrawMode == 1 || v->LineType == 2) continue;
                Paint(SlotOf(v), now);
            }
        }
    }
    if (m_bBegun && m_monitor.NewPoint()) {
        // Kept for the overview windows, which take it once they exist.
        m_lastOverview = m_monitor.TakeOverviewFeed();
        ++m_nOverviewFeeds;
        FeedOverviewViews(frame, now);
    }
    FeedBarViews(frame);
}

void CLiveViewFeeder::FeedOverviewViews(const KeptFrame& frame, int64_t now) {
    // Every new point reaches the buffers; what it changed is painted with
    // the graph windows after the read: a copied series, and the virtual
    // lines' block, which comes with every point.
    OverviewVirtualBlock block;
    if (frame.vres && frame.totalDataCount > 0) {
        block.rows = frame.vres;
        block.count = frame.virtualCount;
        block.filled = (frame.totalDataCount - 1) % CLiveMonitor::kBlock + 1;
        block.first = frame.totalDataCount - block.filled;
    }
    for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i) {
        CVQ6052COMPRESSView* v = g_pCompressViews[i];
        if (!v) continue;
        const bool taken = v->TakeOverviewFeed(m_lastOverview, m_monitor, block) != 0;
        if (taken && (m_lastOverview.copySeries || v->LineType == 2)) MarkFed(v, now);
    }
}

void CLiveViewFeeder::FeedBarViews(const KeptFrame& frame) {
    // g_csData is held by FeedFrame.
    const int count = std::clamp(g_nBarViewCount, 0, kMaxBarViews);
    for (int i = 0; i < count; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->m_bValuesComplete = 0;
    for (int i = 0; i < count; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->FeedFrame(frame.cur, frame.channels);
    if (++m_nBarFrames < m_nBarInterval) return;
    m_nBarFrames = 0;
    for (int i = 0; i < count; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) {
            b->DrawBars();
            ++m_nBarPaints;
        }
}

void CLiveViewFeeder::Redraw(int taken) {
    if (taken <= 0) return;
    bool deferred = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        const int64_t now = GetClock().NowMs();
        CVQ6052View* windows[kMaxGraphViews + kMaxCompressViews] = {};
        int count = 0;
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) windows[count++] = g_pViews[i];
        for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
            windows[count++] = g_pCompressViews[i];
        for (int i = 0; i < count; ++i) {
            if (!windows[i]) continue;
            Slot& s = SlotOf(windows[i]);
            if (!s.dirty) continue;  // its picture shows all it has
            if (s.painted && now - s.lastPaintMs < kMinRedrawMs) {
                deferred = true;
                ++m_nDeferred;
                continue;
            }
            Paint(s, now);
        }
    }
    // Posted, never waited for, and once until the flush has run.
    if (deferred && m_post && !m_bFlushPosted.exchange(true)) m_post(kMinRedrawMs);
}

int CLiveViewFeeder::Flush() {
    m_bFlushPosted = false;
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    const int64_t now = GetClock().NowMs();
    int painted = 0;
    for (Slot& s : m_slots) {
        if (!s.view || !s.dirty) continue;
        if (!IsRegistered(s.view)) {
            s = Slot{};
            continue;
        }
        // After the end of the run the windows hold the review's data (their
        // live buffers are gone) and are painted by the review.
        if (!g_bSampling) {
            s.dirty = false;
            continue;
        }
        Paint(s, now);
        ++painted;
    }
    return painted;
}

int CLiveViewFeeder::PendingCount() const {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    int n = 0;
    for (const Slot& s : m_slots)
        if (s.view && s.dirty && IsRegistered(s.view)) ++n;
    return n;
}
