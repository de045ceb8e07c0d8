// Statistics of the shown window, the peak and valley search and the
// extremes behind the automatic range.
#include <cmath>
#include <memory>

#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

// These tests fill a view with known samples and check the statistics, the peak and valley search
// and the extremes computed from them. Exact engineering values go in through FillVirtual; raw
// counts go in through FillMeasured and are converted with the channel's record, so tests change
// g_ChannelTable before filling. Results for each line land in the m_fLine arrays, and those of
// the active line in m_fStatValue, in the order maximum, minimum, mean, effective value and span.
class GraphViewStatistics : public GraphViewTest {
protected:
    // One measured line of channel 0 with raw counts.
    static void FillMeasured(CGraphViewState* v, const std::vector<int16_t>& raw) {
        SetActiveChannels({0});
        v->LineType = 1;
        v->LineCount = 1;
        v->LineData[0] = 0;
        v->m_nPoints = v->m_nWindowWidth = static_cast<int>(raw.size());
        v->ScreenDataLeft = 0;
        // The right end is inclusive, so n samples occupy 0 to n - 1.
        v->ScreenDataRight = v->m_nPoints - 1;
        v->InitLineScales();
        ASSERT_EQ(v->AllocLineBuffers(), 1);
        // Samples are copied in only after AllocLineBuffers has provided the buffers, and the
        // valid flag is set last, since the statistics are zeros without it.
        for (size_t k = 0; k < raw.size(); ++k) v->m_pRawData[0][k] = raw[k];
        v->m_bDataValid = 1;
    }
};

// The cursor indexes x1 and x2 matter only with cursorNumber 2; the other cases use the whole
// window, even when both are 0.
struct StatCase {
    const char* name;
    std::vector<float> values;
    int cursorNumber, x1, x2;
    float max, min, mean, rms;
};

TEST_F(GraphViewStatistics, BoxValuesOverTheWindowOrBetweenTheCursors) {
    const StatCase cases[] = {
        // The effective value is the root of the mean square: sqrt(30 / 4)
        // for 1..4.
        {"window", {1, 2, 3, 4}, 1, 0, 0, 4, 1, 2.5f, 2.7386128f},
        {"dual, cursors reversed", {1, 2, 3, 4}, 2, 3, 1, 4, 2, 3, 3.1091263f},  // sqrt(29 / 3)
        {"dual, one sample", {1, 2, 3, 4}, 2, 2, 2, 3, 3, 3, 3},
        {"a steady value is its own effective value", {10, 10, 10}, 0, 0, 0, 10, 10, 10, 10},
        {"negative", {-3, -1, -2}, 0, 0, 0, -1, -3, -2, 2.1602469f},  // sqrt(14 / 3)
        {"a square wave about zero", {-5, 5, -5, 5}, 0, 0, 0, 5, -5, 0, 5},
    };
    for (const StatCase& c : cases) {
        auto v = SizedView();
        FillVirtual(v.get(), {c.values});
        v->CursorNumber = c.cursorNumber;
        v->CursorDataPosX1 = c.x1;
        v->CursorDataPosX2 = c.x2;
        ASSERT_EQ(v->ComputeStatistics(), 1);
        EXPECT_FLOAT_EQ(v->m_fStatValue[0], c.max) << c.name;
        EXPECT_FLOAT_EQ(v->m_fStatValue[1], c.min) << c.name;
        EXPECT_FLOAT_EQ(v->m_fStatValue[2], c.mean) << c.name;
        EXPECT_NEAR(v->m_fStatValue[3], c.rms, 1e-6) << c.name;
        // The fifth box value is the span from minimum to maximum, for example 5 - (-5) = 10 for
        // the square wave.
        EXPECT_FLOAT_EQ(v->m_fStatValue[4], c.max - c.min) << c.name;
    }
}

// Both cursor samples count and their order does not matter: 700 - 200 + 1 = 501 samples, with
// mean (200 + 700) / 2 = 450.
TEST_F(GraphViewStatistics, DualCursorsAt700And200Take501Samples) {
    std::vector<float> ramp(1024);
    for (int k = 0; k < 1024; ++k) ramp[static_cast<size_t>(k)] = static_cast<float>(k);
    auto v = SizedView();
    FillVirtual(v.get(), {ramp});
    v->CursorNumber = 2;
    v->CursorDataPosX1 = 700;
    v->CursorDataPosX2 = 200;
    v->ComputeStatistics();
    EXPECT_FLOAT_EQ(v->m_fStatValue[0], 700);
    EXPECT_FLOAT_EQ(v->m_fStatValue[1], 200);
    EXPECT_FLOAT_EQ(v->m_fStatValue[2], 450);
    // The squares of 200..700: (sum of k^2 to 700 - sum to 199) / 501.
    const double squares = 700.0 * 701 * 1401 / 6 - 199.0 * 200 * 399 / 6;
    // The sum of squares is 114578450 - 2646700 = 111931750; divided by 501, its root is about
    // 472.67.
    EXPECT_NEAR(v->m_fStatValue[3], std::sqrt(squares / 501), 1e-3);
}

TEST_F(GraphViewStatistics, ActiveLineChoosesTheBoxValuesAndEveryLineKeepsItsOwn) {
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 2, 3}, {-10, 0, 40}});
    v->m_nActiveLine = 1;
    v->ComputeStatistics();
    EXPECT_FLOAT_EQ(v->m_fLineMax[0], 3);
    EXPECT_FLOAT_EQ(v->m_fLineMean[0], 2);
    EXPECT_FLOAT_EQ(v->m_fStatValue[0], 40);
    EXPECT_FLOAT_EQ(v->m_fStatValue[1], -10);
    EXPECT_FLOAT_EQ(v->m_fStatValue[2], 10);
    EXPECT_FLOAT_EQ(v->m_fStatValue[4], 50);
}

// Each count becomes raw x 2 + 1, so 0, 10 and 20 give 1, 21 and 41.
TEST_F(GraphViewStatistics, MeasuredLinesAreCorrectedSampleBySample) {
    g_ChannelTable[0].correctionScale = 2.0f;
    g_ChannelTable[0].correctionOffset = 1.0f;
    auto v = SizedView();
    FillMeasured(v.get(), {0, 10, 20});
    v->ComputeStatistics();
    EXPECT_FLOAT_EQ(v->m_fStatValue[0], 41);
    EXPECT_FLOAT_EQ(v->m_fStatValue[1], 1);
    EXPECT_FLOAT_EQ(v->m_fStatValue[2], 21);
}

TEST_F(GraphViewStatistics, InvalidBuffersShowFiveZeros) {
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 2, 3}});
    // This first call leaves non-zero values behind, so the zeros after the second call show that
    // old results are cleared and not merely never set.
    v->ComputeStatistics();
    v->m_bDataValid = 0;
    v->ComputeStatistics();
    for (float s : v->m_fStatValue) EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v->m_fLineMax[0], 0.0f);
}

TEST_F(GraphViewStatistics, NothingIsComputedWhileSamplingInSamplingMode2) {
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 2, 3}});
    // The value 99 is a marker: it must survive the call made while sampling, and give way to the
    // real maximum 3 once sampling stops.
    v->m_fStatValue[0] = 99.0f;
    host.m_nSampleMode = 2;
    g_bSampling = true;
    v->ComputeStatistics();
    EXPECT_EQ(v->m_fStatValue[0], 99.0f);
    g_bSampling = false;
    v->ComputeStatistics();
    EXPECT_EQ(v->m_fStatValue[0], 3.0f);
}

// Expected positions are indexes into the buffer, not offsets from start. In the range case, start
// 1 and count 3 cover 1, 50 and 2, so the peak is index 2 and the 100s outside do not count.
struct SearchCase {
    const char* name;
    std::vector<float> values;
    int start, count;
    int peak, valley;
};

TEST_F(GraphViewStatistics, PeakAndValleyCompareExactValuesAndKeepTheFirstTie) {
    const SearchCase cases[] = {
        {"first of two peaks", {3, 7, 7, 2}, 0, 4, 1, 3},
        {"first of two valleys", {5, 1, 1, 9}, 0, 4, 3, 1},
        // Truncated to integers these would tie at 7 and at 0.
        {"fractions of one integer", {7.2f, 7.9f, 7.5f}, 0, 3, 1, 0},
        {"small negatives", {-0.5f, -0.9f, -0.2f}, 0, 3, 2, 1},
        {"inside a range", {100, 1, 50, 2, 100}, 1, 3, 2, 1},
        {"count 0 gives start", {1, 2, 3}, 2, 0, 2, 2},
    };
    for (const SearchCase& c : cases) {
        auto v = SizedView();
        FillVirtual(v.get(), {c.values});
        EXPECT_EQ(v->FindPeakIndex(c.start, c.count), c.peak) << c.name;
        EXPECT_EQ(v->FindValleyIndex(c.start, c.count), c.valley) << c.name;
    }
}

TEST_F(GraphViewStatistics, SearchStopsAtTheEndOfTheBuffers) {
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 2, 3}});
    v->m_pVirtualData[0][v->m_nBufferLength - 1] = 1000.0f;
    // The count is the largest 32-bit int, so start + count does not fit in an int. The search has
    // to end at the buffer length and still reach the last element.
    EXPECT_EQ(v->FindPeakIndex(1, 2147483647), v->m_nBufferLength - 1);
    // A start past the buffer comes back unchanged, as with a count of 0.
    EXPECT_EQ(v->FindPeakIndex(v->m_nBufferLength + 5, 10), v->m_nBufferLength + 5);
}

TEST_F(GraphViewStatistics, ValleyOfAMeasuredLineIsItsTrueMinimum) {
    // 0.1 per count: 1.5, 1.2, 1.8 -- the smallest is 1.2 although it does
    // not lie below the whole number 1.
    g_ChannelTable[0].quadB = 0.1f;
    auto v = SizedView();
    // Cut to whole numbers, all three values would be 1 and the first index, 0, would win the tie;
    // index 1 requires comparing the fractions.
    FillMeasured(v.get(), {15, 12, 18});
    EXPECT_EQ(v->FindValleyIndex(0, 3), 1);
    EXPECT_EQ(v->FindPeakIndex(0, 3), 2);
}

TEST_F(GraphViewStatistics, SearchesFollowTheActiveLine) {
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 5, 3}, {9, 0, 4}});
    v->m_nActiveLine = 1;
    EXPECT_EQ(v->FindPeakIndex(0, 3), 0);
    EXPECT_EQ(v->FindValleyIndex(0, 3), 1);
}

TEST_F(GraphViewStatistics, ExtremesOfANegativeCorrectionScaleKeepTheirOrder) {
    // value = -2 x raw + 10: the raw maximum becomes the smallest value.
    g_ChannelTable[0].correctionScale = -2.0f;
    g_ChannelTable[0].correctionOffset = 10.0f;
    auto v = SizedView();
    FillMeasured(v.get(), {-5, 0, 20});
    ASSERT_EQ(v->ComputeExtremes(0, 3), 1);
    // The raw counts -5, 0 and 20 become 20, 10 and -30. The maximum therefore comes from the
    // smallest count, and the two ends have to be exchanged.
    EXPECT_FLOAT_EQ(v->m_fLineMax[0], 20);
    EXPECT_FLOAT_EQ(v->m_fLineMin[0], -30);
    // The automatic range is built from them: -30 x 1.2 and 20 x 1.2.
    v->ScaleType = 1;
    v->ComputeYRange();
    // The widened limits 24 and -36 are rounded outwards to 30 and -40.
    EXPECT_FLOAT_EQ(v->m_fYMax, 30);
    EXPECT_FLOAT_EQ(v->m_fYMin, -40);
    // The range spans zero, so the zero line lies inside the graph; pixel rows grow downwards,
    // which makes the top the smaller number.
    EXPECT_GT(v->m_nOriginY, v->m_nGraphTop);
    EXPECT_LT(v->m_nOriginY, v->m_nGraphBottom);
}

}  // namespace
}  // namespace vqtest
