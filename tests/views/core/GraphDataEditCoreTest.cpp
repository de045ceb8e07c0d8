// The editing computations on channel data files: the inverse conversion of a
// typed value, one sample replaced, samples zeroed, deleted and smoothed, and
// the linear and quadratic corrections with their checks and texts.
#include <cmath>
#include <limits>

#include "views/core/CGraphDataEditCore.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

using Core = CGraphDataEditCore;

class GraphDataEditCore : public GraphViewTest {
protected:
    void TearDown() override {
        // The corrections would win over the headers in the next tests.
        for (int c = 0; c < kMaxChannels; ++c) {
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
            g_PendingCorrection[c] = {1.0f, 1.0f, 0.0f, 0};
        }
        GraphViewTest::TearDown();
    }
    std::vector<int16_t> ReadSamples(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, &bytes));
        std::vector<int16_t> v;
        if (bytes.size() < static_cast<size_t>(kDataFileHeaderArea)) return v;
        v.resize((bytes.size() - kDataFileHeaderArea) / 2);
        std::memcpy(v.data(), bytes.data() + kDataFileHeaderArea, v.size() * 2);
        return v;
    }
    static std::string Bytes(const std::string& path) {
        std::string bytes;
        ReadWholeFile(path, &bytes);
        return bytes;
    }
    static void SetQuadratic(int channel, int kind, float a, float b, float c, float factor) {
        ChannelRecord& r = g_ChannelTable[channel];
        r.kind = kind;
        r.quadA = a;
        r.quadB = b;
        r.quadC = c;
        r.voltsPerCount = kind == kKindStrain ? 1.0f : factor;
        r.strainPerCount = kind == kKindStrain ? factor : 1.0f;
        r.correctionScale = 1.0f;
        r.correctionOffset = 0.0f;
    }
};

TEST_F(GraphDataEditCore, ValueToRawInvertsTheQuadraticOfTheKind) {
    struct Case {
        int kind;
        float a, b, c, factor, value;
        short neighbour;
        int expected;
    } cases[] = {
        {kKindVoltage, 0, 2, 1, 0.5f, 5.0f, 0, 4},        // (5 - 1) / 2 / 0.5
        {kKindVoltage, 0, 1, 0, 0.5f, -3.0f, 0, -6},
        {kKindVoltage, 0, 1, 0, 0.5f, 1.9f, 0, 3},        // 3.8 truncated
        {kKindVoltage, 0, 1, 0, 0.5f, -1.9f, 0, -3},      // toward zero
        {kKindStrain, 0, 1, 0, 0.25f, 10.0f, 0, 40},      // strain per count
        {kKindPulse, 0, 1, 0, 0.5f, 7.9f, 0, 7},          // pulses: factor 1
        {kKindVoltage, 1, 0, 0, 1.0f, 9.0f, 2, 3},        // roots +3 and -3
        {kKindVoltage, 1, 0, 0, 1.0f, 9.0f, -2, -3},
        {kKindVoltage, 1, 0, 0, 1.0f, 9.0f, 0, 3},        // tie: the first root
        {kKindVoltage, 1, 2, 1, 1.0f, 16.0f, -10, -5},    // (x + 1)^2 = 16: 3 or -5
        {kKindVoltage, 0, 1, 0, 0.001f, 1000.0f, 0, 32767},   // beyond int16: the end
        {kKindVoltage, 0, 1, 0, 0.001f, -1000.0f, 0, -32768},
    };
    for (const Case& t : cases) {
        SetQuadratic(3, t.kind, t.a, t.b, t.c, t.factor);
        int16_t raw = 0;
        EXPECT_TRUE(Core::ValueToRaw(t.value, t.neighbour, 3, &raw)) << t.value;
        EXPECT_EQ(raw, t.expected) << "value " << t.value << " kind " << t.kind;
        EXPECT_EQ(EUToRaw(t.value, t.neighbour, 3), t.expected);
    }
}

TEST_F(GraphDataEditCore, ValueToRawRefusesWhatNoCountGives) {
    struct Case {
        float a, b, c, factor, value;
    } cases[] = {
        {0, 0, 1, 0.5f, 5.0f},   // constant conversion
        {1, 0, 10, 1.0f, 0.0f},  // below the parabola's vertex
        {0, 1, 0, 0.0f, 5.0f},   // no counts factor
        {0, 1, 0, 1.0f, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& t : cases) {
        SetQuadratic(3, kKindVoltage, t.a, t.b, t.c, t.factor);
        int16_t raw = 77;
        EXPECT_FALSE(Core::ValueToRaw(t.value, 12, 3, &raw));
        EXPECT_EQ(raw, 77);
        EXPECT_EQ(EUToRaw(t.value, 12, 3), 12);  // the neighbour stays
    }
    int16_t raw = 0;
    EXPECT_FALSE(Core::ValueToRaw(1.0f, 0, 128, &raw));
    EXPECT_FALSE(Core::ValueToRaw(1.0f, 0, -1, &raw));
}

TEST_F(GraphDataEditCore, EditedValueUndoesTheDataCorrectionFirst) {
    SetQuadratic(2, kKindVoltage, 0, 2, 1, 0.5f);
    g_ChannelTable[2].correctionScale = 2.0f;
    g_ChannelTable[2].correctionOffset = 1.0f;
    int16_t raw = 0;
    ASSERT_TRUE(Core::EditedValueToRaw(11.0f, 0, 2, &raw));  // (11 - 1) / 2 = 5
    EXPECT_EQ(raw, 4);
    g_ChannelTable[2].correctionScale = 0.0f;
    EXPECT_FALSE(Core::EditedValueToRaw(11.0f, 0, 2, &raw));
}

TEST_F(GraphDataEditCore, EditedValueOfAPolynomialChannelIsTheNearestCount) {
    ChannelRecord& r = g_ChannelTable[6];
    r.polyEnabled = 1;
    r.voltsPerCount = 0.5f;
    r.quadC = 0.0f;
    struct Case {
        int order;
        float coef[3];
        float value;
        short neighbour;
        int expected;
    } cases[] = {
        {1, {0, 2, 0}, 123.0f, 0, 123},    // y = 2 (0.5 r)
        {1, {0, 2, 0}, 123.4f, 0, 123},    // the nearest count
        {2, {0, 0, 1}, 25.0f, 8, 10},      // y = (0.5 r)^2: r = 10 or -10
        {2, {0, 0, 1}, 25.0f, -8, -10},
        {1, {1, 1, 0}, 40000.0f, 0, 32767},  // beyond the counts: the end
    };
    for (const Case& t : cases) {
        r.polyOrder = t.order;
        for (int j = 0; j < 20; ++j) r.polyCoef[j] = j < 3 ? t.coef[j] : 0.0f;
        int16_t raw = 0;
        ASSERT_TRUE(Core::EditedValueToRaw(t.value, t.neighbour, 6, &raw)) << t.value;
        EXPECT_EQ(raw, t.expected) << t.value;
    }
    // With a correction the typed value is what the view shows: k x + d.
    r.polyOrder = 1;
    r.polyCoef[0] = 0.0f;
    r.polyCoef[1] = 2.0f;
    r.polyCoef[2] = 0.0f;
    r.correctionScale = 2.0f;
    r.correctionOffset = 1.0f;
    int16_t raw = 0;
    ASSERT_TRUE(Core::EditedValueToRaw(21.0f, 0, 6, &raw));
    EXPECT_EQ(raw, 10);
}

TEST_F(GraphDataEditCore, OneSampleIsReplacedAndNothingElse) {
    const std::vector<int16_t> before = Ramp(3000, 5);
    const std::string path = WriteChannelFile(1, before);
    const std::string header = Bytes(path).substr(0, kDataFileHeaderArea);
    ASSERT_EQ(Core::WriteSample(path, 2047, -1234), Core::kDone);
    std::vector<int16_t> expected = before;
    expected[2047] = -1234;
    EXPECT_EQ(ReadSamples(path), expected);
    EXPECT_EQ(Bytes(path).substr(0, kDataFileHeaderArea), header);

    for (int64_t bad : {int64_t{-1}, int64_t{3000}}) {
        EXPECT_EQ(Core::WriteSample(path, bad, 9), Core::kOutOfRange);
        EXPECT_EQ(ReadSamples(path), expected);
    }
    EXPECT_EQ(Core::WriteSample(m_dir.File("none.tim"), 0, 1), Core::kMissingFile);
}

TEST_F(GraphDataEditCore, ZeroingCoversExactlyTheRangeAndNeverLengthensTheFile) {
    struct Case {
        int64_t first, count;
        int expectedResult;
        int zeroFrom, zeroTo;  // samples expected zero, [from, to)
    } cases[] = {
        {100, 100, Core::kDone, 100, 200},
        {0, 1, Core::kDone, 0, 1},
        {1990, 50, Core::kDone, 1990, 2000},  // cut at the file's end
        {-5, 10, Core::kDone, 0, 5},
        {2000, 10, Core::kOutOfRange, 0, 0},
        {10, 0, Core::kNothing, 0, 0},
    };
    for (const Case& t : cases) {
        const std::vector<int16_t> before = Ramp(2000, 1);  // no zero sample inside
        const std::string path = WriteChannelFile(0, before);
        EXPECT_EQ(Core::ZeroSamples(path, t.first, t.count), t.expectedResult) << t.first;
        std::vector<int16_t> expected = before;
        for (int i = t.zeroFrom; i < t.zeroTo; ++i) expected[static_cast<size_t>(i)] = 0;
        EXPECT_EQ(ReadSamples(path), expected) << t.first;
    }
}

TEST_F(GraphDataEditCore, CountsAfterDeleteKeepWholeBlocks) {
    struct Case {
        int blocks, samples, count, newBlocks, newSamples;
    } cases[] = {
        {5, 5120, 100, 4, 4096},   // 5020 < 5 blocks: cut back to 4 whole blocks
        {5, 5500, 100, 5, 5400},   // still 5 blocks
        {5, 5120, 1024, 4, 4096},
        {5, 5120, 2100, 2, 2048},  // 3 blocks left, but 3020 fill only 2
        {5, 6000, 2100, 3, 3900},  // blocks - 2; 3900 fill 3
        {1, 1024, 2048, 0, 0},     // never below 0
        {0, 500, 100, 0, 400},
    };
    for (const Case& t : cases) {
        int b = -1, s = -1;
        Core::CountsAfterDelete(t.blocks, t.samples, t.count, &b, &s);
        EXPECT_EQ(b, t.newBlocks) << t.samples << " - " << t.count;
        EXPECT_EQ(s, t.newSamples) << t.samples << " - " << t.count;
    }
}

TEST_F(GraphDataEditCore, DeleteMovesTheLaterSamplesDownInEveryFile) {
    const std::vector<int16_t> a = Ramp(5120, 1), b = Ramp(5120, 3001);
    const std::vector<std::string> paths = {WriteChannelFile(0, a), WriteChannelFile(6, b)};
    int blocks = 0, samples = 0;
    Core::CountsAfterDelete(5, 5120, 100, &blocks, &samples);
    ASSERT_EQ(Core::DeleteSamples(paths, 100, 100, samples, blocks), Core::kDone);
    for (size_t f = 0; f < paths.size(); ++f) {
        const std::vector<int16_t>& old = f == 0 ? a : b;
        const std::vector<int16_t> now = ReadSamples(paths[f]);
        // 100 kept, 4920 moved, the last moved piece filled with 200 zeros.
        ASSERT_EQ(now.size(), 5220u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(now[i], old[i]);
        EXPECT_EQ(now[100], old[200]);
        for (int i = 100; i < 5020; ++i) ASSERT_EQ(now[i], old[i + 100]) << i;
        for (int i = 5020; i < 5220; ++i) ASSERT_EQ(now[i], 0) << i;
        DataFileHeader h;
        CoefficientBlock block;
        ASSERT_EQ(ReadDataFileHeader(paths[f], &h, &block), 1);
        EXPECT_EQ(h.channel, f == 0 ? 0 : 6);
        EXPECT_EQ(h.TotalDataCount, 4096);
        EXPECT_EQ(h.DataBlockCount, 4);
    }
}

TEST_F(GraphDataEditCore, DeleteOfAWholeTailLeavesNoFill) {
    const std::vector<int16_t> a = Ramp(3072, 1);
    const std::string path = WriteChannelFile(0, a);
    ASSERT_EQ(Core::DeleteSamples({path}, 1024, 1024, 2048, 2), Core::kDone);
    const std::vector<int16_t> now = ReadSamples(path);
    ASSERT_EQ(now.size(), 2048u);  // 1024 moved: a whole piece
    EXPECT_EQ(now[1024], a[2048]);
    EXPECT_EQ(now[2047], a[3071]);
}

TEST_F(GraphDataEditCore, DeleteChangesNoFileWhenOneCannotBeDone) {
    const std::vector<int16_t> a = Ramp(2048, 1), b = Ramp(1500, 9);
    const std::string first = WriteChannelFile(0, a);
    const std::string shortFile = WriteChannelFile(1, b);
    const std::string before = Bytes(first), beforeShort = Bytes(shortFile);
    std::string failed;
    // The second channel's file is missing: the first keeps its samples.
    EXPECT_EQ(Core::DeleteSamples({first, m_dir.File("testCH003.tim")}, 10, 20, 1024, 1, &failed),
              Core::kMissingFile);
    EXPECT_EQ(failed, m_dir.File("testCH003.tim"));
    EXPECT_EQ(Bytes(first), before);
    // A range beyond a shorter file.
    EXPECT_EQ(Core::DeleteSamples({first, shortFile}, 1400, 200, 1024, 1, &failed), Core::kOutOfRange);
    EXPECT_EQ(failed, shortFile);
    EXPECT_EQ(Bytes(first), before);
    EXPECT_EQ(Bytes(shortFile), beforeShort);
    EXPECT_EQ(Core::DeleteSamples({first}, 10, 0, 1024, 1), Core::kNothing);
    EXPECT_EQ(Bytes(first), before);
    EXPECT_TRUE(ListFiles(m_dir.Path()).size() == 2u) << "no temporary file is left";
}

TEST_F(GraphDataEditCore, SmoothingRunsTheChosenPassesOverTheWindowOnly) {
    struct Case {
        int times;
        std::vector<int16_t> window;
    } cases[] = {
        {1, {-6, 24, 34, 24, -16, 4}},
        {2, {-5, 23, 34, 15, -10, 2}},  // the second pass smooths the first's result
    };
    for (const Case& t : cases) {
        const std::vector<int16_t> before = {9, 9, 0, 0, 70, 0, 0, 0, 9, 9};
        const std::string path = WriteChannelFile(0, before);
        std::vector<int16_t> smoothed;
        ASSERT_EQ(Core::SmoothSamples(path, 2, 6, t.times, &smoothed), Core::kDone);
        EXPECT_EQ(smoothed, t.window);
        std::vector<int16_t> expected = before;
        std::copy(t.window.begin(), t.window.end(), expected.begin() + 2);
        EXPECT_EQ(ReadSamples(path), expected) << t.times;
    }
}

TEST_F(GraphDataEditCore, SmoothingStopsAtTheFileEndAndRefusesNoPasses) {
    const std::vector<int16_t> before = {0, 0, 70, 0, 0, 0};
    const std::string path = WriteChannelFile(0, before);
    std::vector<int16_t> smoothed;
    EXPECT_EQ(Core::SmoothSamples(path, 0, 1024, 0, &smoothed), Core::kNothing);
    EXPECT_EQ(ReadSamples(path), before);
    EXPECT_EQ(Core::SmoothSamples(path, 6, 10, 1, &smoothed), Core::kOutOfRange);
    ASSERT_EQ(Core::SmoothSamples(path, 0, 1024, 1, &smoothed), Core::kDone);
    EXPECT_EQ(smoothed, (std::vector<int16_t>{-6, 24, 34, 24, -16, 4}));
    EXPECT_EQ(ReadSamples(path).size(), 6u);
    EXPECT_EQ(Core::SmoothSamples(m_dir.File("none.tim"), 0, 10, 1, &smoothed), Core::kMissingFile);
}

TEST_F(GraphDataEditCore, SmoothingCountText) {
    struct Case {
        const char* text;
        bool ok;
        int times;
    } cases[] = {{"3", true, 3}, {" 12x", true, 12}, {"0", false, 0}, {"-2", false, 0},
                 {"abc", false, 0}, {"", false, 0}};
    for (const Case& t : cases) {
        int times = -7;
        EXPECT_EQ(Core::ParseSmoothTimes(t.text, &times), t.ok) << t.text;
        if (t.ok) EXPECT_EQ(times, t.times);
        else EXPECT_EQ(times, -7);
    }
}

TEST_F(GraphDataEditCore, LinearCoefficientLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float a, b;
        int expected;
    } cases[] = {{1, 0, 0},         {0.00005f, 0, 1}, {0, 0, 1},       {0.0001f, 0, 0},
                 {10000, 0, 1},     {-9999, 0, 0},    {1, 20000000, 2}, {1, -9999999, 0},
                 {1, -10000000, 2}, {nan, 0, 1},      {1, inf, 2},      {0.00005f, 20000000, 1}};
    for (const Case& t : cases) EXPECT_EQ(Core::CheckLinearCoefficients(t.a, t.b), t.expected) << t.a << " " << t.b;
}

TEST_F(GraphDataEditCore, LinearCorrectionsAccumulateAndWaitForTheHeaders) {
    g_PendingCorrection[4] = {2.0f, 3.0f, 4.0f, 1};
    ASSERT_TRUE(Core::ApplyLinearCorrection(4, 2.0f, 1.0f));
    ASSERT_TRUE(Core::ApplyLinearCorrection(4, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionScale, 6.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionOffset, 1.0f);
    EXPECT_FLOAT_EQ(g_CorrectionCopy[4].scale, 6.0f);
    EXPECT_FLOAT_EQ(g_CorrectionCopy[4].offset, 1.0f);
    EXPECT_EQ(g_CorrectionDirty[4], 1);
    EXPECT_EQ(g_PendingCorrection[4].pending, 0);
    EXPECT_EQ(Core::LinearCorrectionText(4), "Y = 6.000000X + 1.000000");

    g_ChannelTable[5].correctionScale = 0.0f;  // a scale of 0 takes a as it is
    ASSERT_TRUE(Core::ApplyLinearCorrection(5, 2.5f, -1.0f));
    EXPECT_FLOAT_EQ(g_ChannelTable[5].correctionScale, 2.5f);
    EXPECT_FLOAT_EQ(g_ChannelTable[5].correctionOffset, -1.0f);
    EXPECT_EQ(g_CorrectionDirty[6], 0);

    EXPECT_FALSE(Core::ApplyLinearCorrection(128, 2.0f, 1.0f));
    EXPECT_FALSE(Core::ApplyLinearCorrection(-1, 2.0f, 1.0f));
    EXPECT_EQ(Core::LinearCorrectionText(128), "");
}

TEST_F(GraphDataEditCore, QuadraticCorrectionIsKeptPending) {
    ASSERT_TRUE(Core::SetQuadraticCorrection(7, 0.5f, 2.0f, -3.0f));
    EXPECT_FLOAT_EQ(g_PendingCorrection[7].a, 0.5f);
    EXPECT_FLOAT_EQ(g_PendingCorrection[7].b, 2.0f);
    EXPECT_FLOAT_EQ(g_PendingCorrection[7].c, -3.0f);
    EXPECT_EQ(g_PendingCorrection[7].pending, 1);
    EXPECT_EQ(g_CorrectionDirty[7], 1);
    EXPECT_FLOAT_EQ(g_ChannelTable[7].correctionScale, 1.0f);  // the record is not touched
    EXPECT_EQ(Core::QuadraticCorrectionText(7), "Y = 0.500000X^2 + 2.000000X + -3.000000");
    EXPECT_FALSE(Core::SetQuadraticCorrection(128, 1, 1, 1));
}

}  // namespace
}  // namespace vqtest
