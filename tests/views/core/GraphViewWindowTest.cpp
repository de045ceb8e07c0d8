// The shown window of a graph view: horizontal and vertical zoom, steps and
// block moves through the record, the window normalised to the record, the
// zoom history with undo and redo, the rubber-band zoom, the default window,
// the command states, and the cursor arithmetic of the mouse and the keys.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandIds.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

using V = CGraphViewState;

// These tests put a view on a chosen part of a recorded project, call a step, zoom, undo or cursor
// method and check the window that results. NowStartData is the absolute sample at which the
// buffers start, and ScreenDataLeft to ScreenDataRight is the inclusive part of them that is
// shown. Since each sample's value is its own index, the first buffered value tells which part was
// really loaded. SetWindow changes fields only, so tests that need matching samples reload after
// it. The sampling and playback flags are global, so loops clear them before building the next
// view.
class GraphViewWindow : public GraphViewTest {
protected:
    // The base's recorded view, with no cursor.
    std::unique_ptr<V> RecordedView(int samples) {
        // The base class is named explicitly because this function hides the one it calls; without
        // the name it would call itself without end.
        auto v = GraphViewTest::RecordedView(samples);
        v->CursorNumber = 0;
        return v;
    }
    static void SetWindow(V* v, int start, int right) {
        v->NowStartData = start;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = right;
        // The right end is inclusive, so a right of 1023 means 1024 samples.
        v->m_nWindowWidth = v->m_nPoints = right + 1;
        // The zoom factor comes last because ZoomXForWindow takes no arguments and works from the
        // fields set above.
        v->ZoomX = v->ZoomXForWindow();
    }
    // The first shown sample's value equals its absolute index.
    static int FirstShownSample(const V& v) { return v.m_pRawData[0][v.ScreenDataLeft]; }
};

// A big step moves by the window's 1024 samples and a small one by a quarter, 256. The last full
// window starts at 5000 - 1024 = 3976. From 3072 the target 4096 is pulled back to 3976, while
// from 3975 the target 4999 is refused and the start stays.
TEST_F(GraphViewWindow, StepsThroughAFiveThousandSampleRecord) {
    const struct {
        const char* name;
        int start;
        bool later, big;
        int result, newStart;
    } cases[] = {
        {"big later from 0", 0, true, true, V::kWindowMoved, 1024},
        {"big later asks for 4096: the last full window", 3072, true, true, V::kWindowMoved, 3976},
        {"big later from 3975 asks for 4999: beep", 3975, true, true, V::kWindowBeep, 3975},
        {"small later by a quarter", 1000, true, false, V::kWindowMoved, 1256},
        {"small earlier from 100 stops at 0", 100, false, false, V::kWindowMoved, 0},
        {"big earlier from 2048", 2048, false, true, V::kWindowMoved, 1024},
        {"earlier at 0: beep", 0, false, true, V::kWindowBeep, 0},
    };
    for (const auto& c : cases) {
        auto v = RecordedView(5000);
        SetWindow(v.get(), c.start, 1023);
        const int r = c.later ? v->StepLater(c.big) : v->StepEarlier(c.big);
        EXPECT_EQ(r, c.result) << c.name;
        if (r == V::kWindowMoved) {
            // The step is followed by a reload, which brings in the samples of the new start; the
            // start is compared after both.
            EXPECT_EQ(v->ReloadFromStart(), 1) << c.name;
        }
        EXPECT_EQ(v->NowStartData, c.newStart) << c.name;
        EXPECT_EQ(v->ScreenDataRight, 1023) << c.name;
        // After a beep nothing was reloaded. The buffers still hold the samples loaded at
        // construction, so the block and the first sample say nothing about the start set by
        // SetWindow.
        if (r != V::kWindowMoved) continue;
        EXPECT_EQ(v->CurrentBlock, c.newStart / 1024) << c.name;
        EXPECT_EQ(FirstShownSample(*v), c.newStart) << c.name;
    }
}

// With 5000 samples, 3976 is the last start of a full window, so later steps are off there and
// still on at 3975.
TEST_F(GraphViewWindow, StepCommandStatesFollowTheRecordEnds) {
    const struct {
        int start;
        bool later, earlier;
    } cases[] = {{3976, false, true}, {3975, true, true}, {0, true, false}};
    for (const auto& c : cases) {
        auto v = RecordedView(5000);
        SetWindow(v.get(), c.start, 1023);
        for (int id : {ID_BIG_STEP_LATER, ID_SMALL_STEP_LATER})
            EXPECT_EQ(v->GetWindowCommandState(id, 1, false).enabled, c.later) << c.start;
        for (int id : {ID_BIG_STEP_EARLIER, ID_SMALL_STEP_EARLIER})
            EXPECT_EQ(v->GetWindowCommandState(id, 1, false).enabled, c.earlier) << c.start;
        // Playback and the full record view each disable the step commands; at start 3975 both
        // directions would otherwise be on.
        g_bPlayback = true;
        EXPECT_FALSE(v->GetWindowCommandState(ID_BIG_STEP_LATER, 1, false).enabled);
        g_bPlayback = false;
        v->m_bFullRecord = 1;
        EXPECT_FALSE(v->GetWindowCommandState(ID_BIG_STEP_EARLIER, 1, false).enabled);
    }
}

// The arrow keys move by 1024 samples and are held at the ends: 3500 + 1024 = 4524 becomes 3976,
// and 1000 - 1024 becomes 0. A move that would change nothing reports kWindowKept, not a beep.
TEST_F(GraphViewWindow, BlockMovesOfTheArrowKeys) {
    const struct {
        int start;
        bool later;
        int result, newStart;
    } cases[] = {
        {3500, true, V::kWindowMoved, 3976},  // not past the last full block
        {1000, false, V::kWindowMoved, 0},
        {2048, false, V::kWindowMoved, 1024},
        {0, false, V::kWindowKept, 0},
        {3976, true, V::kWindowKept, 3976},
    };
    for (const auto& c : cases) {
        auto v = RecordedView(5000);
        SetWindow(v.get(), c.start, 1023);
        EXPECT_EQ(v->StepBlock(c.later), c.result) << c.start;
        EXPECT_EQ(v->NowStartData, c.newStart) << c.start;
    }
}

// Zooming scales the cursor indexes with the window. Halving cuts the odd index 901 to 450, and
// doubling gives 900, so a zoom in and out can lose one sample.
TEST_F(GraphViewWindow, HorizontalZoomHalvesAndDoublesTheWindow) {
    auto v = RecordedView(5000);
    v->CursorNumber = 2;
    v->CursorDataPosX1 = 100;
    v->CursorDataPosX2 = 901;
    // The flag starts at 1, so the method has to write 0 itself for the check to pass.
    BOOL beeped = 1;
    ASSERT_TRUE(v->StepZoomX(0, &beeped));
    EXPECT_FALSE(beeped);
    EXPECT_EQ(v->ScreenDataRight, 511);
    EXPECT_EQ(v->m_nWindowWidth, 512);
    EXPECT_EQ(v->m_nPoints, 512);
    // The factor divides 1024 by the distance from the first to the last shown sample, 511, not by
    // the 512 samples.
    EXPECT_FLOAT_EQ(v->ZoomX, 1024.0f / 511.0f);
    EXPECT_EQ(v->CursorDataPosX1, 50);
    EXPECT_EQ(v->CursorDataPosX2, 450);
    EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(50));

    ASSERT_TRUE(v->StepZoomX(1, &beeped));
    EXPECT_FALSE(beeped);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->CursorDataPosX1, 100);
    EXPECT_EQ(v->CursorDataPosX2, 900);
    EXPECT_EQ(v->m_bDataValid, 1);
}

TEST_F(GraphViewWindow, ZoomOutNearTheEndCutsTheWindowAndKeepsTheCursors) {
    auto v = RecordedView(5000);
    SetWindow(v.get(), 3000, 1023);
    // SetWindow loads nothing, so the buffers are brought in line with start 3000 before the zoom.
    ASSERT_EQ(v->ReloadScreenData(), 1);
    v->CursorNumber = 1;
    v->CursorDataPosX1 = 300;
    BOOL beeped = 0;
    ASSERT_TRUE(v->StepZoomX(1, &beeped));
    EXPECT_TRUE(beeped);
    // Doubling asks for 2048 samples, but only 5000 - 3000 = 2000 remain. The window is cut to
    // 0..1999, and cursor 1 stays at 300 and is not doubled to 600.
    EXPECT_EQ(v->ScreenDataRight, 1999);
    EXPECT_EQ(v->m_nWindowWidth, 2000);
    EXPECT_EQ(v->CursorDataPosX1, 300);
    EXPECT_EQ(v->m_pRawData[0][1999], 4999);
}

// Zooming in must never leave a window of one sample (the zoom factor would
// divide by zero), and a start beyond a shortened record must come back.
TEST_F(GraphViewWindow, ZoomKeepsTwoSamplesAndStaysInsideTheRecord) {
    // Halving three samples leaves two, and two stay two. A start of 4000 in a record of 3000
    // comes back to 2998, so that samples 2998 and 2999 still form a window.
    const struct {
        const char* name;
        int samples, start, right;
        BOOL out;
        int newStart, newRight;
    } cases[] = {
        {"two samples zoomed in", 5000, 0, 1, 0, 0, 1},
        {"three samples zoomed in", 5000, 10, 2, 0, 10, 1},
        {"start past the record end", 3000, 4000, 511, 1, 2998, 1},
    };
    for (const auto& c : cases) {
        auto v = RecordedView(c.samples);
        SetWindow(v.get(), c.start, c.right);
        ASSERT_TRUE(v->StepZoomX(c.out)) << c.name;
        EXPECT_EQ(v->NowStartData, c.newStart) << c.name;
        EXPECT_EQ(v->ScreenDataRight, c.newRight) << c.name;
        EXPECT_GT(v->ScreenDataRight, v->ScreenDataLeft) << c.name;
        EXPECT_TRUE(std::isfinite(v->ZoomX)) << c.name;
        // The sum is taken in 64 bits so that a wrong, very large start could not wrap round and
        // pass the check.
        EXPECT_LT(int64_t{v->NowStartData} + v->ScreenDataRight, c.samples) << c.name;
    }
}

TEST_F(GraphViewWindow, LiveZoomChangesOnlyTheRightEndWithinItsLimits) {
    // While sampling, the right end stays within 31 to 1023. 127 halves to 63; 40 would fall below
    // 31 and is held there; 255 doubles to 511; 600 would pass 1023 and is held there.
    const struct {
        int right;
        BOOL out;
        int newRight;
    } cases[] = {{63, 0, 31}, {127, 0, 63}, {31, 0, 31}, {40, 0, 31}, {1023, 1, 1023}, {600, 1, 1023},
                 {255, 1, 511}};
    for (const auto& c : cases) {
        auto v = RecordedView(5000);
        SetWindow(v.get(), 7, c.right);
        g_bSampling = true;
        ASSERT_TRUE(v->StepZoomX(c.out));
        // The flag is cleared at once, before the next pass constructs its view.
        g_bSampling = false;
        EXPECT_EQ(v->ScreenDataRight, c.newRight) << c.right;
        EXPECT_EQ(v->m_nWindowWidth, c.newRight + 1) << c.right;
        EXPECT_FLOAT_EQ(v->ZoomX, 1024.0f / c.newRight) << c.right;
        EXPECT_EQ(v->NowStartData, 7) << c.right;
        EXPECT_EQ(v->m_nPoints, c.right + 1) << c.right;  // the threads' buffers stay
    }
}

// References 0, 1 and 2 stand for the maximum, the minimum and both. The first two halve or double
// their own end of the range and set ZoomY to 1; the third leaves the range alone and changes
// ZoomY by a factor of two, from 1/8 up to 64. Without a reference nothing changes.
TEST_F(GraphViewWindow, VerticalZoomByTheReference) {
    const struct {
        const char* name;
        int reference;  // -1: none
        BOOL in;
        float zoomY, newZoomY, newMax, newMin;
        int result;
    } cases[] = {
        {"max in", 0, 1, 4.0f, 1.0f, 2500.0f, -5000.0f, V::kWindowMoved},
        {"max out", 0, 0, 1.0f, 1.0f, 10000.0f, -5000.0f, V::kWindowMoved},
        {"min in", 1, 1, 1.0f, 1.0f, 5000.0f, -2500.0f, V::kWindowMoved},
        {"and in", 2, 1, 2.0f, 4.0f, 5000.0f, -5000.0f, V::kWindowMoved},
        {"and in at 64", 2, 1, 64.0f, 64.0f, 5000.0f, -5000.0f, V::kWindowKept},
        {"and out at 1/8", 2, 0, 0.125f, 0.125f, 5000.0f, -5000.0f, V::kWindowKept},
        {"none in", -1, 1, 2.0f, 2.0f, 5000.0f, -5000.0f, V::kWindowKept},
        {"none out", -1, 0, 2.0f, 2.0f, 5000.0f, -5000.0f, V::kWindowKept},
    };
    for (const auto& c : cases) {
        auto v = RecordedView(2048);
        v->m_fYMax = 5000.0f;
        v->m_fYMin = -5000.0f;
        v->ZoomY = c.zoomY;
        v->SetZoomReference(c.reference);
        // At most one of the three flags is set, so their sum is 1 with a reference and 0 without.
        EXPECT_EQ(v->ZOOMMAX + v->ZOOMMIN + v->ZOOMAND, c.reference < 0 ? 0 : 1) << c.name;
        EXPECT_EQ(v->StepZoomY(c.in), c.result) << c.name;
        EXPECT_FLOAT_EQ(v->ZoomY, c.newZoomY) << c.name;
        EXPECT_FLOAT_EQ(v->m_fYMax, c.newMax) << c.name;
        EXPECT_FLOAT_EQ(v->m_fYMin, c.newMin) << c.name;
    }
}

// The first zoom stores two entries, the window it leaves and the window it makes, so that undo
// has somewhere to return to. Undo and redo then only move the index between stored entries and
// load the window found there.
TEST_F(GraphViewWindow, RubberBandZoomRecordsAndUndoWalksBack) {
    auto v = RecordedView(5000);
    SetWindow(v.get(), 1000, 1023);
    ASSERT_EQ(v->ReloadScreenData(), 1);
    const int x1 = v->IndexToPixel(200), x2 = v->IndexToPixel(400);
    // About two samples share one pixel here, so the indexes are read back from the pixels; they
    // need not be exactly 200 and 400.
    const int a = v->PixelToWindowIndex(x1), b = v->PixelToWindowIndex(x2);
    EXPECT_EQ(v->ZoomToPixels(x2, x1), V::kWindowMoved);  // either direction
    EXPECT_EQ(v->NowStartData, 1000 + a);
    EXPECT_EQ(v->ScreenDataRight, b - a);
    EXPECT_EQ(v->m_nZoomHistoryIndex, 1);
    EXPECT_EQ(v->m_nZoomHistoryCount, 2);
    // An entry holds absolute first and last sample, then the window's left and right: 1000 + 1023
    // = 2023.
    EXPECT_EQ(v->m_zoomHistory[0], (ZoomHistoryEntry{1000, 2023, 0, 1023}));
    EXPECT_EQ(v->m_zoomHistory[1], (ZoomHistoryEntry{1000 + a, 1000 + b, 0, b - a}));
    EXPECT_EQ(FirstShownSample(*v), 1000 + a);
    EXPECT_TRUE(v->GetWindowCommandState(ID_EDIT_UNDO, 1, false).enabled);
    EXPECT_FALSE(v->GetWindowCommandState(ID_EDIT_REDO, 1, false).enabled);

    EXPECT_EQ(v->StepZoomHistory(true), V::kWindowMoved);
    EXPECT_EQ(v->NowStartData, 1000);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(FirstShownSample(*v), 1000);
    // At index 0 there is no earlier window, so a second undo changes nothing.
    EXPECT_EQ(v->StepZoomHistory(true), V::kWindowKept);
    EXPECT_TRUE(v->GetWindowCommandState(ID_EDIT_REDO, 1, false).enabled);
    EXPECT_EQ(v->StepZoomHistory(false), V::kWindowMoved);
    EXPECT_EQ(v->NowStartData, 1000 + a);
    EXPECT_EQ(v->m_nZoomHistoryCount, 2);  // walking does not change it
}

TEST_F(GraphViewWindow, NarrowBandDoesNotZoom) {
    auto v = RecordedView(5000);
    const int x1 = v->IndexToPixel(100);
    // Six samples wide in window indexes and 5 or fewer: not a zoom.
    int x2 = x1;
    while (v->PixelToWindowIndex(x2 + 1) - v->PixelToWindowIndex(x1) <= 5) ++x2;
    // This is the widest band whose index difference is still 5 or less; it leaves both the window
    // and the history alone.
    EXPECT_EQ(v->ZoomToPixels(x1, x2), V::kWindowKept);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->m_nZoomHistoryIndex, 0);
    // One pixel more gives a difference of 6, which is the first to zoom and becomes the new right
    // end.
    EXPECT_EQ(v->ZoomToPixels(x1, x2 + 1), V::kWindowMoved);
    EXPECT_EQ(v->ScreenDataRight, 6);
}

TEST_F(GraphViewWindow, HistoryFullStillZoomsButRecordsNothingPastItsEnd) {
    auto v = RecordedView(100000);
    v->OnSize(RECT{0, 0, 2000, 400});
    // Five more zooms than the array has places: each must still move the window, while index and
    // count stop at the array's end.
    for (int i = 0; i < V::kZoomHistorySize + 5; ++i) {
        // The window is opened to 1024 samples again before each zoom, so every pass has a band
        // wide enough to zoom.
        SetWindow(v.get(), v->NowStartData, 1023);
        const int before = v->NowStartData;
        ASSERT_EQ(v->ZoomToPixels(v->IndexToPixel(10), v->IndexToPixel(1000)), V::kWindowMoved) << i;
        EXPECT_EQ(v->NowStartData, before + v->PixelToWindowIndex(v->IndexToPixel(10))) << i;
    }
    EXPECT_EQ(v->m_nZoomHistoryIndex, V::kZoomHistorySize - 1);
    EXPECT_EQ(v->m_nZoomHistoryCount, V::kZoomHistorySize);
    EXPECT_FALSE(v->GetWindowCommandState(ID_EDIT_REDO, 1, false).enabled);

    // Counters damaged from outside never take the walk past the array.
    v->m_nZoomHistoryCount = 500;
    // Both counters now lie past the array. Redo must refuse and bring the index back to the last
    // place, from which the undo steps down by one.
    v->m_nZoomHistoryIndex = 400;
    EXPECT_FALSE(v->GetWindowCommandState(ID_EDIT_REDO, 1, false).enabled);
    EXPECT_EQ(v->StepZoomHistory(false), V::kWindowKept);
    EXPECT_EQ(v->m_nZoomHistoryIndex, V::kZoomHistorySize - 1);
    EXPECT_EQ(v->StepZoomHistory(true), V::kWindowMoved);
    EXPECT_EQ(v->m_nZoomHistoryIndex, V::kZoomHistorySize - 2);
}

TEST_F(GraphViewWindow, TenZoomsThreeUndosAndAStepForgetTheHistory) {
    auto v = RecordedView(100000);
    for (int i = 0; i < 10; ++i) {
        SetWindow(v.get(), v->NowStartData, 1023);
        v->ZoomToPixels(v->IndexToPixel(100), v->IndexToPixel(900));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v->StepZoomHistory(true), V::kWindowMoved);
    // Ten zooms take the index to 10 and three undos bring it to 7, which leaves entries for redo.
    EXPECT_EQ(v->m_nZoomHistoryIndex, 7);
    EXPECT_TRUE(v->GetWindowCommandState(ID_EDIT_REDO, 1, false).enabled);
    // Moving along the record and reloading starts the history afresh: the current window becomes
    // its single entry, and neither undo nor redo has anywhere to go.
    ASSERT_EQ(v->StepLater(true), V::kWindowMoved);
    ASSERT_EQ(v->ReloadFromStart(), 1);
    EXPECT_EQ(v->m_nZoomHistoryCount, 1);
    EXPECT_EQ(v->m_nZoomHistoryIndex, 0);
    EXPECT_FALSE(v->GetWindowCommandState(ID_EDIT_REDO, 1, false).enabled);
    EXPECT_FALSE(v->GetWindowCommandState(ID_EDIT_UNDO, 1, false).enabled);
    EXPECT_EQ(v->m_zoomHistory[0].start, v->NowStartData);
    EXPECT_EQ(v->m_zoomHistory[0].right, v->ScreenDataRight);
}

// A zoom band that reaches past a shortened record ends at its last sample.
TEST_F(GraphViewWindow, RubberBandWindowEndsInsideTheRecord) {
    auto v = RecordedView(5000);
    SetWindow(v.get(), 3976, 1023);
    ASSERT_EQ(v->ReloadScreenData(), 1);
    v->m_nTotalPoints = 4500;  // the record was cut meanwhile
    EXPECT_EQ(v->ZoomToPixels(v->IndexToPixel(100), v->m_nGraphRight), V::kWindowMoved);
    // The band runs to the graph's right edge, old sample 4999, but the last sample is now 4499.
    // The sum of start and right must stay below 4500.
    EXPECT_LT(int64_t{v->NowStartData} + v->ScreenDataRight, 4500);
    EXPECT_GT(v->ScreenDataRight, 0);
}

// The recording and playback threads feed the buffers: the arrow keys' block
// moves and the band zoom (which no update handler holds back) must not
// reallocate them.
TEST_F(GraphViewWindow, BlockMovesAndBandZoomWaitWhileAThreadFeedsTheBuffers) {
    for (bool playback : {false, true}) {
        auto v = RecordedView(5000);
        SetWindow(v.get(), 1000, 1023);
        ASSERT_EQ(v->ReloadScreenData(), 1);
        // The address is kept to show that the buffer was not allocated anew.
        int16_t* buffer = v->m_pRawData[0];
        (playback ? g_bPlayback : g_bSampling) = true;
        // From 1000 there is room in both directions and the band is far wider than the limit, so
        // the refusals can only come from the running flag.
        EXPECT_EQ(v->StepBlock(true), V::kWindowKept) << playback;
        EXPECT_EQ(v->StepBlock(false), V::kWindowKept) << playback;
        EXPECT_EQ(v->ZoomToPixels(v->IndexToPixel(100), v->IndexToPixel(600)), V::kWindowKept)
            << playback;
        // Both flags are cleared, whichever was set, before the next pass builds its view.
        g_bPlayback = g_bSampling = false;
        EXPECT_EQ(v->NowStartData, 1000) << playback;
        EXPECT_EQ(v->ScreenDataRight, 1023) << playback;
        EXPECT_EQ(v->m_pRawData[0], buffer) << playback;
        EXPECT_EQ(v->m_nZoomHistoryIndex, 0) << playback;
    }
}

// Undo to a window recorded before the record was shortened.
TEST_F(GraphViewWindow, UndoKeepsTheWindowInsideAShortenedRecord) {
    auto v = RecordedView(5000);
    SetWindow(v.get(), 3976, 1023);
    ASSERT_EQ(v->ReloadScreenData(), 1);
    ASSERT_EQ(v->ZoomToPixels(v->IndexToPixel(100), v->IndexToPixel(600)), V::kWindowMoved);
    v->m_nTotalPoints = 4500;
    EXPECT_EQ(v->StepZoomHistory(true), V::kWindowMoved);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    // The stored window 3976..4999 no longer fits. It keeps its 1024 samples and moves back to
    // start at 3476, instead of being cut short.
    EXPECT_EQ(v->NowStartData, 4500 - 1024);
}

// After a cut every view shows the first 1024 samples of the shortened
// record again, unzoomed, whatever window and zoom it had.
TEST_F(GraphViewWindow, ResetRangePutsEveryViewAtTheStart) {
    std::vector<std::unique_ptr<V>> views;
    for (int i = 0; i < 3; ++i) {
        // The views are not constructed from a record; resetting the range works on the fields
        // alone.
        views.push_back(std::make_unique<V>());
        V& v = *views.back();
        v.ScreenDataLeft = 100 * i;
        v.ScreenDataRight = 5000;
        v.m_nWindowWidth = 4901;
        v.ZoomX = 0.25f;
        v.ZoomY = 4.0f;
        v.m_fPixelX = 3.0f;
    }
    for (auto& v : views) {
        // The block count and the sample count are passed separately, because 6 blocks cover 6144
        // samples and the record has 6500.
        v->ResetRangeToRecord(6, 6500);
        EXPECT_EQ(v->m_nBlockCount, 6);
        EXPECT_EQ(v->m_nTotalPoints, 6500);
        EXPECT_EQ(v->ScreenDataLeft, 0);
        EXPECT_EQ(v->ScreenDataRight, 1023);
        EXPECT_EQ(v->m_nWindowWidth, 1024);
        EXPECT_EQ(v->m_nPoints, 1024);
        EXPECT_FLOAT_EQ(v->m_fPixelX, 1.0f);
        EXPECT_FLOAT_EQ(v->ZoomX, 1.0f);
        EXPECT_FLOAT_EQ(v->ZoomY, 1.0f);
    }
}

// The properties command's own range survives a rescale while a Y-zoom
// reference is set and the scale is not automatic.
TEST_F(GraphViewWindow, RescaleKeepsTheRangeOfTheSheetOnlyWithAReference) {
    // Three conditions must hold together for the range to be kept: a reference is set, the sheet
    // was applied, and the scale is not automatic. Each of the last three cases breaks one of
    // them.
    const struct {
        const char* name;
        int reference, scaleType;
        BOOL applied;
        bool kept;
    } cases[] = {
        {"max reference after the sheet", 0, 0, 1, true},
        {"and reference after the sheet", 2, 0, 1, true},
        {"sheet never opened", 2, 0, 0, false},
        {"no reference", -1, 0, 1, false},
        {"automatic scale", 2, 1, 1, false},
    };
    for (const auto& c : cases) {
        auto v = RecordedView(5000);
        v->SetZoomReference(c.reference);
        v->ScaleType = c.scaleType;
        v->m_bPropertiesApplied = c.applied;
        // 1234 is a marker: if Rescale computes the range anew, the value is gone.
        v->m_fYMax = 1234.0f;
        v->Rescale();
        EXPECT_EQ(v->m_fYMax == 1234.0f, c.kept) << c.name;
    }
}

// Switching the automatic scale on resets the Y zoom; switching it off leaves the zoom alone, as
// the value 2 shows. RescaleIfAuto reports 1 in the first state and 0 in the second.
TEST_F(GraphViewWindow, AutoScaleToggleResetsTheYZoomAndRescales) {
    auto v = RecordedView(5000);
    v->ZoomY = 4.0f;
    v->ToggleAutoScale();
    EXPECT_EQ(v->ScaleType, 1);
    EXPECT_FLOAT_EQ(v->ZoomY, 1.0f);
    // The ramp 0..1023 of the window gives the automatic range.
    EXPECT_GE(v->m_fYMax, v->LineValue(0, 1023));
    // The range comes from the window's samples, at most 1023 counts, so it must lie below the
    // channel's full scale.
    EXPECT_LT(v->m_fYMax, v->m_fFullScale[0]);
    EXPECT_EQ(v->RescaleIfAuto(), 1);
    v->ZoomY = 2.0f;
    v->ToggleAutoScale();
    EXPECT_EQ(v->ScaleType, 0);
    EXPECT_FLOAT_EQ(v->ZoomY, 2.0f);
    EXPECT_EQ(v->RescaleIfAuto(), 0);
}

TEST_F(GraphViewWindow, FullRecordToggleBuildsTheEnvelopeOfARecordOfBlocks) {
    auto v = RecordedView(5000);
    // 5000 samples hold four whole blocks of 1024, enough for an envelope. The 600 samples further
    // down hold none, so the switch stays off there.
    v->ToggleFullRecord();
    EXPECT_EQ(v->m_bFullRecord, 1);
    EXPECT_GT(v->FullRecordColumns(), 0);
    v->ToggleFullRecord();
    EXPECT_EQ(v->m_bFullRecord, 0);
    // A record of less than a block has no envelope to show.
    auto shortView = RecordedView(600);
    shortView->ToggleFullRecord();
    EXPECT_EQ(shortView->m_bFullRecord, 0);
}

// The default window starts at 0 and shows 1024 samples, or the whole record if it is shorter: 600
// samples give 0..599. The Y zoom and the X-Y factor return to 1.
TEST_F(GraphViewWindow, DefaultWindowOfShortAndLongRecords) {
    const struct {
        int samples, right;
    } cases[] = {{600, 599}, {5000, 1023}};
    for (const auto& c : cases) {
        auto v = RecordedView(c.samples);
        // The long record starts elsewhere, so the return to 0 is a real move; the short one has
        // no sample 2000 and stays at 0.
        SetWindow(v.get(), c.samples > 1024 ? 2000 : 0, 99);
        v->ZoomY = 8.0f;
        v->DataMultiple_XY = 3.0f;
        // The count of 3 is a marker; restoring the default window leaves the zoom history as it
        // was.
        v->m_nZoomHistoryCount = 3;
        EXPECT_EQ(v->RestoreDefaultWindow(), V::kWindowMoved);
        EXPECT_EQ(v->NowStartData, 0);
        EXPECT_EQ(v->ScreenDataRight, c.right);
        EXPECT_EQ(v->m_nPoints, c.right + 1);
        EXPECT_FLOAT_EQ(v->ZoomY, 1.0f);
        EXPECT_FLOAT_EQ(v->DataMultiple_XY, 1.0f);
        EXPECT_EQ(v->m_nZoomHistoryCount, 3);
        EXPECT_EQ(FirstShownSample(*v), 0);
    }
}

// After the default view the cursors' lines stay where they were and their
// indexes name the samples of the restored window under them.
TEST_F(GraphViewWindow, DefaultWindowMapsTheCursorsToTheRestoredWindow) {
    auto v = RecordedView(5000);
    SetWindow(v.get(), 2000, 255);  // zoomed: 256 samples from 2000
    v->CursorNumber = 2;
    v->CursorDataPosX1 = 64;
    v->CursorDataPosX2 = 192;
    // Writing the indexes does not move the lines, so the pixel positions are computed from them
    // here, before they are remembered.
    v->CursorDataToScreen();
    const int x1 = v->CursorPosX1, x2 = v->CursorPosX2;
    const int left = v->m_nGraphLeft, width = v->m_nGraphWidth;
    // The checks below allow a pixel of error, which says little on a very narrow graph.
    ASSERT_GT(width, 100);
    // A quarter and three quarters of the graph.
    EXPECT_NEAR(x1, left + width / 4, 1);
    EXPECT_NEAR(x2, left + 3 * width / 4, 1);
    ASSERT_EQ(v->RestoreDefaultWindow(), V::kWindowMoved);
    EXPECT_EQ(v->CursorPosX1, x1);
    EXPECT_EQ(v->CursorPosX2, x2);
    // A quarter of 0..1023 is about 256, three quarters about 767.
    EXPECT_NEAR(v->CursorDataPosX1, 1023 / 4.0, 4.5);
    EXPECT_NEAR(v->CursorDataPosX2, 3 * 1023 / 4.0, 4.5);
    EXPECT_NEAR(v->IndexToPixel(v->CursorDataPosX1), x1, 1);
    EXPECT_NEAR(v->IndexToPixel(v->CursorDataPosX2), x2, 1);
    // The readout takes the samples under the lines.
    v->ComputeCursorValues();
    EXPECT_FLOAT_EQ(v->m_fCursorY1[0], v->LineValue(0, v->CursorDataPosX1));
    EXPECT_EQ(v->m_pRawData[0][v->CursorDataPosX1], Ramp(5000)[static_cast<size_t>(v->CursorDataPosX1)]);

    // A peak cursor finds the restored window's largest sample.
    SetWindow(v.get(), 2000, 255);
    // In mode 3 the cursor seeks the peak itself, so the index 10 set below must be replaced and
    // not mapped.
    v->CursorNumber = 3;
    v->CursorDataPosX1 = 10;
    ASSERT_EQ(v->RestoreDefaultWindow(), V::kWindowMoved);
    EXPECT_EQ(v->CursorDataPosX1, 1023);  // the ramp rises through 0..1023
}

TEST_F(GraphViewWindow, MoveAllGivesEveryViewThisStart) {
    auto a = RecordedView(5000);
    auto b = std::make_unique<V>();
    // The second view reads the same open project and the same active channel set as the first.
    ASSERT_EQ(b->Construct(nullptr, 0), 1);
    SetWindow(a.get(), 2000, 1023);
    // The places not named are null, and MoveAllViews has to pass over them.
    V* views[8] = {a.get(), b.get(), nullptr};
    EXPECT_EQ(a->MoveAllViews(views, 8), 1);
    EXPECT_EQ(b->NowStartData, 2000);
    EXPECT_EQ(FirstShownSample(*b), 2000);
    a->m_bDataValid = 0;
    // The start is changed to 100 so that a move would be visible. A view without valid data moves
    // nothing, and the other view stays at 2000.
    a->NowStartData = 100;
    EXPECT_EQ(a->MoveAllViews(views, 8), 0);
    EXPECT_EQ(b->NowStartData, 2000);
}

// At a zoom limit, 64 or 1/256, only the direction beyond it is disabled. While sampling both are
// off in the Y-t display but stay on in X-Y, which is DrawMode 1.
TEST_F(GraphViewWindow, ZoomCommandStates) {
    auto v = RecordedView(5000);
    const struct {
        const char* name;
        float zoomX;
        bool sampling, xy;
        bool in, out;
    } cases[] = {
        {"normal", 1.0f, false, false, true, true},
        {"at the zoom-in limit", 64.0f, false, false, false, true},
        {"at the zoom-out limit", 1.0f / 256.0f, false, false, true, false},
        {"sampling Y-t", 1.0f, true, false, false, false},
        {"sampling X-Y", 1.0f, true, true, true, true},
    };
    for (const auto& c : cases) {
        v->ZoomX = c.zoomX;
        v->DrawMode = c.xy ? 1 : 0;
        g_bSampling = c.sampling;
        EXPECT_EQ(v->GetWindowCommandState(ID_ZOOM_IN_X, 1, false).enabled, c.in) << c.name;
        EXPECT_EQ(v->GetWindowCommandState(ID_ZOOM_OUT_X, 1, false).enabled, c.out) << c.name;
        g_bSampling = false;
    }
    v->DrawMode = 0;
    v->ScaleType = 1;
    // The automatic scale takes over the Y range, so the Y zoom command is off while it is
    // checked.
    EXPECT_FALSE(v->GetWindowCommandState(ID_ZOOM_IN_Y, 1, false).enabled);
    EXPECT_TRUE(v->GetWindowCommandState(ID_AUTO_SCALE, 1, false).checked);
    EXPECT_FALSE(v->GetWindowCommandState(ID_AUTO_SCALE, 0, false).enabled);
    g_bSampling = true;
    EXPECT_FALSE(v->GetWindowCommandState(ID_FULL_RECORD, 1, false).enabled);
    // While sampling, full record is off unless the third argument is true.
    EXPECT_TRUE(v->GetWindowCommandState(ID_FULL_RECORD, 1, true).enabled);
    g_bSampling = false;
    v->LineCount = 3;
    v->m_nActiveLine = 2;
    EXPECT_TRUE(v->GetWindowCommandState(ID_CURVE_3, 1, false).checked);
    EXPECT_TRUE(v->GetWindowCommandState(ID_CURVE_3, 1, false).enabled);
    EXPECT_FALSE(v->GetWindowCommandState(ID_CURVE_4, 1, false).enabled);
}

// The press goes to the cursor at the smaller distance. Half way, at 200 from the left edge, both
// are 100 away and the second is taken.
TEST_F(GraphViewWindow, PressPicksTheNearerCursorAndTheSecondOnATie) {
    auto v = RecordedView(5000);
    v->CursorNumber = 2;
    const int p1 = v->m_nGraphLeft + 100, p2 = v->m_nGraphLeft + 300;
    const struct {
        const char* name;
        int x;
        bool first;
    } cases[] = {
        {"near cursor 1", p1 + 2, true},
        {"near cursor 2", p2 - 2, false},
        {"half way", (p1 + p2) / 2, false},
        {"left of both", p1 - 50, true},
    };
    for (const auto& c : cases) {
        // Each press moves one of the lines, so both are put back before the next case.
        v->CursorPosX1 = p1;
        v->CursorPosX2 = p2;
        EXPECT_EQ(v->PressCursorAt(c.x), 1) << c.name;
        EXPECT_EQ(v->m_bCursor1Selected != 0, c.first) << c.name;
        EXPECT_EQ(v->m_bCursor2Selected != 0, !c.first) << c.name;
        const int moved = c.first ? v->CursorDataPosX1 : v->CursorDataPosX2;
        EXPECT_EQ(moved, v->PixelToIndex(c.x)) << c.name;
        // The chosen cursor takes the sample under the mouse, and its line then goes to that
        // sample's own pixel, which need not be the pixel pressed.
        EXPECT_EQ(c.first ? v->CursorPosX1 : v->CursorPosX2, v->IndexToPixel(moved)) << c.name;
    }
    // Outside the window no cursor moves.
    EXPECT_EQ(v->PressCursorAt(v->m_nGraphLeft - 30), 0);
}

TEST_F(GraphViewWindow, ArrowKeysMoveTheChosenCursor) {
    // A single cursor moves without being selected, while with two cursors the selected one moves
    // and without a selection nothing does. Peak mode ignores the keys even with a cursor
    // selected. At index 0 and 1023 the cursor stays where it is.
    const struct {
        const char* name;
        int mode;
        bool sel1, sel2, right;
        int pos1, pos2, result, new1, new2;
    } cases[] = {
        {"single right", 1, false, false, true, 10, 0, V::kWindowMoved, 11, 0},
        {"single left at 0", 1, false, false, false, 0, 0, V::kWindowKept, 0, 0},
        {"single right at the end", 1, false, false, true, 1023, 0, V::kWindowKept, 1023, 0},
        {"dual, cursor 2 chosen", 2, false, true, false, 10, 500, V::kWindowMoved, 10, 499},
        {"dual, none chosen", 2, false, false, true, 10, 500, V::kWindowKept, 10, 500},
        {"peak mode", 3, true, false, true, 10, 0, V::kWindowKept, 10, 0},
    };
    for (const auto& c : cases) {
        auto v = RecordedView(5000);
        v->CursorNumber = c.mode;
        v->m_bCursor1Selected = c.sel1;
        v->m_bCursor2Selected = c.sel2;
        v->CursorDataPosX1 = c.pos1;
        v->CursorDataPosX2 = c.pos2;
        EXPECT_EQ(v->MoveCursorByKey(c.right), c.result) << c.name;
        EXPECT_EQ(v->CursorDataPosX1, c.new1) << c.name;
        EXPECT_EQ(v->CursorDataPosX2, c.new2) << c.name;
        // The pixel is compared only after a move, since writing the indexes above does not place
        // the lines. Cursor 1 must be in place even when cursor 2 was the one that moved.
        if (c.result == V::kWindowMoved) {
            EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(c.new1)) << c.name;
        }
    }
}

// The X-Y display has its own index, limited to 0 and m_nPoints - 1. At either end it answers with
// a beep, where the Y-t cursors report kWindowKept.
TEST_F(GraphViewWindow, XYCursorKeysBeepAtTheEnds) {
    auto v = RecordedView(5000);
    v->DrawMode = 1;
    v->CursorData_XY = 0;
    EXPECT_EQ(v->MoveCursorByKey(false), V::kWindowBeep);
    EXPECT_EQ(v->MoveCursorByKey(true), V::kWindowMoved);
    EXPECT_EQ(v->CursorData_XY, 1);
    v->CursorData_XY = v->m_nPoints - 1;
    EXPECT_EQ(v->MoveCursorByKey(true), V::kWindowBeep);
}

TEST_F(GraphViewWindow, KeypadChoosesCursorOrLine) {
    // Key n chooses line n - 1 in modes 0, 3 and 4, provided that line exists: key 4 with three
    // lines is refused. With two cursors key 2 selects the second cursor and key 3 does nothing;
    // with a single cursor key 3 is ignored too.
    const struct {
        int mode, key, lines;
        int result, activeLine;
        bool sel2;
    } cases[] = {
        {0, 3, 3, V::kWindowMoved, 2, false}, {3, 3, 3, V::kWindowMoved, 2, false},
        {4, 3, 3, V::kWindowMoved, 2, false}, {1, 3, 3, V::kWindowKept, 0, false},
        {2, 3, 3, V::kWindowKept, 0, false},  {2, 2, 3, V::kWindowMoved, 0, true},
        {0, 4, 3, V::kWindowKept, 0, false},
    };
    for (const auto& c : cases) {
        V v;
        v.CursorNumber = c.mode;
        v.LineCount = c.lines;
        EXPECT_EQ(v.OnKeypad(c.key), c.result) << c.mode << " " << c.key;
        EXPECT_EQ(v.m_nActiveLine, c.activeLine) << c.mode << " " << c.key;
        EXPECT_EQ(v.m_bCursor2Selected != 0, c.sel2) << c.mode << " " << c.key;
    }
}

TEST_F(GraphViewWindow, LegendSquaresChooseTheirLine) {
    V v;
    // The legend is located from the graph's right and top edges, so the view needs a size before
    // its squares can be hit.
    v.OnSize(RECT{0, 0, 600, 400});
    v.LineCount = 3;
    const int x = v.m_nGraphRight + 10, top = v.m_nGraphTop;
    EXPECT_EQ(v.LegendLineAt(POINT{x, top + 2}), 0);
    // The squares repeat every 18 pixels: 18 x 2 + 13 lies 13 pixels into the third square, while
    // an offset of 15 already falls into the gap.
    EXPECT_EQ(v.LegendLineAt(POINT{x, top + 18 * 2 + 13}), 2);
    EXPECT_EQ(v.LegendLineAt(POINT{x, top + 18 * 3 + 2}), -1);  // no fourth line
    EXPECT_EQ(v.LegendLineAt(POINT{x, top + 15}), -1);          // between squares
    EXPECT_EQ(v.LegendLineAt(POINT{v.m_nGraphRight + 2, top + 2}), -1);
}

}  // namespace
}  // namespace vqtest
