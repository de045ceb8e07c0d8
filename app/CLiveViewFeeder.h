#pragma once
// The live display of a recording on the main frame's side: for every kept
// frame the envelope and overview point (CLiveMonitor) and the copy of the
// frame into every open graph view's buffers and of every new overview point
// into the overview windows; after every read the painting of the windows
// whose data changed, coalesced: a window paints at most once per
// kMinRedrawMs (about 50 pictures a second), every sample still reaches its
// buffers at once, a window whose data did not change is not painted again,
// and a window held back by the pacing is painted at the next read after its
// interval (or by a flush posted to the user-interface thread), so the last
// picture shows the last data. A graph window paints only what its new
// samples changed where it can (CVQ6052View::RenderLive), and so does an
// overview between two copies of its series.
//
// The overview series goes into every registered overview window (its
// buffers; LastOverviewFeed keeps the last). An overview's picture changes
// when the series is copied, at every new point of virtual lines (their
// current block) and, in the full-record display, at every completed
// envelope column; only then is it marked for painting. The bar-indicator
// windows get every kept frame's values (FeedBarViews) and paint every
// quarter second of kept frames.
//
// A window's wait is timed from the moment its new data are handed to it
// (its mark) to the moment its picture takes them: PictureWatch lets a
// benchmark or a test see both, WorstWaitMs keeps the longest.
//
// Ownership: one per main frame, its CLiveMonitor re-begun for every run.
// Owns no view. Threads: Begin, FeedFrame and Redraw on the sampling thread
// (they take g_csData themselves and never call the user-interface thread;
// a make-up flush is only posted, not waited for); Flush on any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "acquisition/CLiveMonitor.h"

struct KeptFrame;
class CVQ6052View;

class CLiveViewFeeder {
public:
    static constexpr int kMinRedrawMs = 20;

    // post: queues a make-up flush on the user-interface thread (without
    // waiting); it is given the delay in milliseconds. columnCount, when
    // given, gets the envelope columns completed so far at every frame,
    // before any view is painted (the main frame's m_nColumnCount).
    explicit CLiveViewFeeder(std::function<void(int delayMs)> post = nullptr,
                             std::atomic<int>* columnCount = nullptr);

    // A new run over g_channelCount positions. False without memory (the
    // views are then fed without envelope and overview).
    bool Begin(const LiveMonitorSettings& settings);
    bool Begun() const { return m_bBegun; }
    void End() { m_bBegun = false; }
    // The record started again from its first sample: the envelope and the
    // overview series start again, and every overview's window and offset go
    // back to the start (its picture is painted again). Sampling thread.
    void Restart();

    // One kept frame: envelope, overview point, the graph views' buffers
    // and virtual lines, the overview series and virtual lines (newPoint)
    // and the bar views. The last frame of a
    // block paints the whole block at once (not paced); the first frame of
    // the next one moves the views' record start to currentBlock x 1024
    // (the blocks completed so far).
    void FeedFrame(const KeptFrame& frame, int currentBlock);
    // After a read that took frames: every graph and overview window whose
    // data changed paints, unless it painted less than kMinRedrawMs ago (it
    // then waits for the next read or the flush).
    void Redraw(int taken);
    // Paints every window whose data changed since its last picture now.
    // Returns how many painted.
    int Flush();

    // How many pictures the windows painted, and how many paints were held
    // back by the pacing.
    int64_t PaintCount() const { return m_nPaints; }
    int64_t DeferredCount() const { return m_nDeferred; }
    // Windows whose newest data is not painted yet.
    int PendingCount() const;
    // The longest wait so far of a window's picture for its newest data, in
    // milliseconds of the clock (from the hand-over to the picture).
    int64_t WorstWaitMs() const { return m_nWorstWaitMs; }

    // Called where the feeding and painting run (under g_csData), with the
    // clock's milliseconds: fed when a window whose picture showed all its
    // data is handed new data, painted when its picture takes them (fedMs:
    // when the oldest of them were handed over). Set before a run.
    struct PictureWatch {
        std::function<void(const CVQ6052View* view, int64_t ms)> fed;
        std::function<void(const CVQ6052View* view, int64_t fedMs, int64_t ms)> painted;
        // After the picture was drawn, under g_csData: what it shows.
        std::function<void(CVQ6052View* view)> drawn;
    };
    void SetPictureWatch(PictureWatch watch) { m_watch = std::move(watch); }

    const CLiveMonitor& Monitor() const { return m_monitor; }
    const OverviewFeed& LastOverviewFeed() const { return m_lastOverview; }
    int OverviewFeeds() const { return m_nOverviewFeeds; }
    // Kept frames between two paints of the bars, and the bar paints so far.
    int BarInterval() const { return m_nBarInterval; }
    int64_t BarPaintCount() const { return m_nBarPaints; }

private:
    // The bar-indicator windows' share of a frame: their values, extremes
    // and alarm marks; every m_nBarInterval-th frame they paint.
    void FeedBarViews(const KeptFrame& frame);
    // The overview windows' share of a new point: the compressed series (or
    // the virtual channels' current block) into their buffers; they are
    // painted with the graph windows.
    void FeedOverviewViews(const KeptFrame& frame, int64_t now);

    // One pacing slot per registered window, graph or overview.
    struct Slot {
        CVQ6052View* view = nullptr;
        int64_t lastPaintMs = 0;
        bool painted = false;
        bool dirty = false;  // data came that its picture does not show yet
        int64_t fedMs = 0;   // when the oldest of them came
    };
    Slot& SlotOf(CVQ6052View* view);
    // The window was handed data its picture does not show (at `now`).
    void MarkFed(CVQ6052View* view, int64_t now);
    bool IsRegistered(const CVQ6052View* view) const;
    // The window's picture of its live data now (g_csData held).
    void Paint(Slot& slot, int64_t now);

    std::function<void(int)> m_post;
    std::atomic<int>* m_pColumnCount = nullptr;
    CLiveMonitor m_monitor;
    bool m_bBegun = false;
    Slot m_slots[16];
    std::atomic<bool> m_bFlushPosted{false};
    std::atomic<int64_t> m_nPaints{0};
    std::atomic<int64_t> m_nDeferred{0};
    std::atomic<int64_t> m_nWorstWaitMs{0};
    PictureWatch m_watch;
    OverviewFeed m_lastOverview;
    int m_nOverviewFeeds = 0;
    int m_nBarInterval = 1;
    int m_nBarFrames = 0;
    std::atomic<int64_t> m_nBarPaints{0};
};
