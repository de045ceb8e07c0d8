// X-Y record mode of a graph view, without a display: the ring indices the
// live trace passes through (increments across the ring's wrap, the whole
// ring of a full repaint), the pairs a view of four lines forms, and the
// record-amount steps with their command states.
#include <memory>
#include <vector>

#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

using V = CGraphViewState;
// LiveView checks that the allocated buffers have this length, because its fill loop and the wrap
// cases index up to kRing - 1, which is 20479.
constexpr int kRing = 20480;

// Expected traces are built with the view's own XYPoint, so the tests settle which ring indices a
// trace visits and in which order, not how a sample is scaled to pixels.
class GraphViewXY : public GraphViewTest {
protected:
    // A live X-Y view of four lines while recording: line 0 holds its ring
    // index, line 1 minus half of it (lines 2 and 3 the same, shifted), and
    // pixel factors that give every index its own point.
    std::unique_ptr<V> LiveView() {
        // This flag is global and not part of the view, so it applies to every view a test makes
        // after this call.
        g_bSampling = true;
        auto v = std::make_unique<V>();
        v->DrawMode = 1;
        v->LineType = 1;
        v->LineCount = 4;
        for (int i = 0; i < 4; ++i) v->LineData[i] = i;
        v->m_nWindowWidth = v->m_nPoints = 1024;
        // Checked with EXPECT because gtest's ASSERT macros return without a value, which a
        // function returning a pointer cannot do.
        EXPECT_EQ(v->AllocLineBuffers(), 1);
        EXPECT_EQ(v->m_nBufferLength, kRing);
        for (int k = 0; k < kRing; ++k) {
            v->m_pRawData[0][k] = static_cast<int16_t>(k);
            v->m_pRawData[1][k] = static_cast<int16_t>(-k / 2);
            v->m_pRawData[2][k] = static_cast<int16_t>(k / 3);
            v->m_pRawData[3][k] = static_cast<int16_t>(k / 4);
        }
        v->m_fPixelX = 4000.0f;
        v->m_fPixelY = 4000.0f;
        v->m_nOriginX = 50;
        v->m_nOriginY = 300;
        return v;
    }
    // Builds the expected trace for the given indices. A point equal to the one just before it is
    // dropped, as the builders are expected to do; a point that comes back later in the trace is
    // kept.
    static std::vector<POINT> PointsAt(const V& v, int line, const std::vector<int>& indices) {
        std::vector<POINT> out;
        for (int k : indices) {
            const POINT p = v.XYPoint(line, k);
            if (!out.empty() && out.back() == p) continue;
            out.push_back(p);
        }
        return out;
    }
    // Both ends are included, so Range(0, 100) holds 101 indices; it is empty when from is greater
    // than to.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int k = from; k <= to; ++k) r.push_back(k);
        return r;
    }
};

// An increment starts with the sample drawn last, not the one after it, so that the new piece
// joins the trace already on screen. From 5 to 9 that makes five indices. When the newest index is
// smaller than the last drawn one, the path runs to the ring's end and goes on at 0. Equal indices
// mean no new sample and give an empty list, not a single point.
TEST_F(GraphViewXY, IncrementRunsFromTheLastDrawnSampleThroughTheWrap) {
    const struct {
        const char* name;
        int lastDrawn, newest;
        std::vector<int> indices;
    } cases[] = {
        {"within the ring", 5, 9, {5, 6, 7, 8, 9}},
        {"through the wrap, the ring's last entry included", kRing - 2, 2,
         {kRing - 2, kRing - 1, 0, 1, 2}},
        {"from the last entry into the start", kRing - 1, 0, {kRing - 1, 0}},
        {"nothing new", 7, 7, {}},
    };
    auto v = LiveView();
    // With the right end at the ring's last index the whole ring counts as filled, which the
    // wrapping cases need.
    v->ScreenDataRight = kRing - 1;
    for (const auto& c : cases) {
        v->m_nXYLastDrawn = c.lastDrawn;
        v->m_nXYNewest = c.newest;
        std::vector<POINT> got;
        v->BuildXYIncrement(0, &got);
        EXPECT_EQ(got, PointsAt(*v, 0, c.indices)) << c.name;
    }
}

TEST_F(GraphViewXY, FullRingRunsFromTheOldestToTheNewestSample) {
    auto v = LiveView();
    std::vector<POINT> got;
    // Not wrapped yet: sample n lies at index n.
    v->ScreenDataRight = 9;
    v->m_nXYNewest = 9;
    v->BuildXYRingCurve(0, &got);
    EXPECT_EQ(got, PointsAt(*v, 0, Range(0, 9)));
    // Wrapped: the oldest sample follows the newest.
    v->ScreenDataRight = kRing - 1;
    v->m_nXYNewest = 3;
    v->BuildXYRingCurve(0, &got);
    // With the newest sample at 3, the oldest is at 4: the curve takes 4 to 20479 and then 0 to 3,
    // each index once. Starting at 0 instead would join samples 3 and 4, the newest and the
    // oldest, in mid-curve.
    std::vector<int> order = Range(4, kRing - 1);
    for (int k = 0; k <= 3; ++k) order.push_back(k);
    EXPECT_EQ(got, PointsAt(*v, 0, order));
    // An ASSERT, because front() and back() must not be called on an empty vector.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), v->XYPoint(0, 4));
    EXPECT_EQ(got.back(), v->XYPoint(0, 3));
}

TEST_F(GraphViewXY, FourLinesMakeTwoPairs) {
    auto v = LiveView();
    v->m_nXYLastDrawn = 0;
    v->m_nXYNewest = 100;
    v->ScreenDataRight = 100;
    std::vector<POINT> first, second, none;
    // The line passed in gives X and the line after it gives Y, so 0 and 2 start the two pairs.
    v->BuildXYIncrement(0, &first);
    v->BuildXYIncrement(2, &second);
    v->BuildXYIncrement(3, &none);  // line 3 has no Y line after it
    EXPECT_EQ(first, PointsAt(*v, 0, Range(0, 100)));
    EXPECT_EQ(second, PointsAt(*v, 2, Range(0, 100)));
    // Both expected traces come from XYPoint, so this makes sure that the line argument really
    // changes the result.
    EXPECT_NE(first, second);
    EXPECT_TRUE(none.empty());
    // A Y-t view has no X-Y trace.
    v->LineType = 2;
    // The vector still holds the 101-index trace from above, so an empty result also shows that
    // the builder clears its output when there is nothing to draw.
    v->BuildXYIncrement(0, &first);
    EXPECT_TRUE(first.empty());
}

// The window spans 1024 samples times the multiple, so 2 ends at 2047 and 0.0625 at 63. Multiples
// stay between 0.0625 and 1024. With 3000 samples and a start of 1000, only 2000 remain, so
// doubling takes the multiple to 2 but the right end stops at 1999. With 2000 samples only 1000
// remain, fewer than the window already spans, and the step is refused.
TEST_F(GraphViewXY, RecordAmountDoublesAndHalves) {
    const struct {
        const char* name;
        bool more;
        float multiple;
        int total, start;
        int result;
        float newMultiple;
        int right;
    } cases[] = {
        {"more from 1", true, 1.0f, 100000, 0, V::kWindowMoved, 2.0f, 2047},
        {"less from 1", false, 1.0f, 100000, 0, V::kWindowMoved, 0.5f, 511},
        {"less to the smallest amount", false, 0.125f, 100000, 0, V::kWindowMoved, 0.0625f, 63},
        {"less at the smallest amount", false, 0.0625f, 100000, 0, V::kWindowKept, 0.0625f, 1023},
        {"below the smallest amount: lifted, then kept", false, 0.01f, 100000, 0, V::kWindowKept,
         0.0625f, 1023},
        {"more at the largest amount", true, 1024.0f, 1 << 30, 0, V::kWindowKept, 1024.0f, 1023},
        {"more cut at the record's end", true, 1.0f, 3000, 1000, V::kWindowMoved, 2.0f, 1999},
        {"more refused: the record ends within the window", true, 1.0f, 2000, 1000, V::kWindowKept,
         1.0f, 1023},
    };
    for (const auto& c : cases) {
        V v;
        v.DrawMode = 1;
        v.DataMultiple_XY = c.multiple;
        v.m_nTotalPoints = c.total;
        v.NowStartData = c.start;
        v.ScreenDataLeft = 0;
        // The right end of a window at multiple 1. Refused steps must leave it as it is, even
        // where the multiple itself was lifted from 0.01 to 0.0625.
        v.ScreenDataRight = 1023;
        EXPECT_EQ(v.StepDataMultipleXY(c.more), c.result) << c.name;
        EXPECT_FLOAT_EQ(v.DataMultiple_XY, c.newMultiple) << c.name;
        EXPECT_EQ(v.ScreenDataRight, c.right) << c.name;
        // The case does not set these members beforehand, so they have a known value only after
        // the window has moved.
        if (c.result == V::kWindowMoved) {
            EXPECT_EQ(v.m_nWindowWidth, c.right + 1) << c.name;
            EXPECT_EQ(v.m_nPoints, c.right + 1) << c.name;
            // Integer division: a start of 1000 still lies in block 0.
            EXPECT_EQ(v.CurrentBlock, c.start / 1024) << c.name;
        }
    }
    // Outside X-Y mode a step does nothing; the multiple is not set here, so 1 is the value a new
    // view starts with.
    V yt;
    yt.DrawMode = 0;
    EXPECT_EQ(yt.StepDataMultipleXY(true), V::kWindowKept);
    EXPECT_FLOAT_EQ(yt.DataMultiple_XY, 1.0f);
}

// Both commands need valid buffers, X-Y mode and neither recording nor playback. Beyond that each
// has its own limit: "more" also needs samples past the window, so a record of 1024 at multiple 1
// disables it while "less" stays enabled.
TEST_F(GraphViewXY, RecordAmountCommandStates) {
    const struct {
        const char* name;
        bool sampling, playback, valid;
        int mode;
        float multiple;
        int total;
        bool more, less;
    } cases[] = {
        {"review at 1", false, false, true, 1, 1.0f, 100000, true, true},
        {"at the smallest amount", false, false, true, 1, 0.0625f, 100000, true, false},
        {"at the largest amount", false, false, true, 1, 1024.0f, 1 << 30, false, true},
        {"record no longer than the window", false, false, true, 1, 1.0f, 1024, false, true},
        {"while recording", true, false, true, 1, 1.0f, 100000, false, false},
        {"during playback", false, true, true, 1, 1.0f, 100000, false, false},
        {"without buffers", false, false, false, 1, 1.0f, 100000, false, false},
        {"Y-t display", false, false, true, 0, 1.0f, 100000, false, false},
    };
    for (const auto& c : cases) {
        V v;
        // Both globals are written for every case, so no state carries over from the case before.
        g_bSampling = c.sampling;
        g_bPlayback = c.playback;
        v.m_bDataValid = c.valid;
        v.DrawMode = c.mode;
        v.DataMultiple_XY = c.multiple;
        v.m_nTotalPoints = c.total;
        v.NowStartData = 0;
        EXPECT_EQ(v.GetXYCommandState(true).enabled, c.more) << c.name;
        EXPECT_EQ(v.GetXYCommandState(false).enabled, c.less) << c.name;
    }
}

}  // namespace
}  // namespace vqtest
