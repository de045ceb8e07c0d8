/*
 * Checks that the maxima in g_channelStats are rebuilt from a project's data files and then saved
 * in its channel file. The tests write small data files into a scratch directory, set conversion
 * factors in g_ChannelTable, call RecomputeChannelMaxima and look at the stats, the message boxes
 * and the written file. The channels are worked through in list order, and the channel file is
 * written once all of them have succeeded. A last test reads the sample and block counts back from
 * the first data file.
 */
#include "acquisition/RecomputeMaximum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/RecorderTestSupport.h"
#include "model/ChannelFileTestSupport.h"
#include "model/ChannelParamFile.h"
#include "model/DataFileHeader.h"
#include "platform/Files.h"

namespace {

using vqtest::ReadBytes;
using vqtest::ScratchDir;

// The header area is left as zeros, so the sample count has to come from the caller or from the
// length of the file. The samples follow it as raw 16-bit values.
void WriteDataFile(const std::string& path, const std::vector<int16_t>& samples) {
    std::string bytes(kDataFileHeaderArea, '\0');
    bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
}

class RecomputeMaximumTest : public ::testing::Test {
protected:
    rectest::ModelGuard guard;
    rectest::ScriptedSink sink;
    ScratchDir dir;
    ChannelStats savedStats[kMaxChannels];
    void SetUp() override {
        // ModelGuard does not cover g_channelStats, so the fixture saves it itself. The zeros set
        // below let a test see that a channel was not reached.
        std::memcpy(savedStats, g_channelStats, sizeof savedStats);
        rectest::UseSlots({0});
        std::memset(g_channelStats, 0, sizeof g_channelStats);
    }
    void TearDown() override { std::memcpy(g_channelStats, savedStats, sizeof savedStats); }
    std::string Data(int c) const { return GetChannelDataFilePath(dir.Path(), "p", c); }
};

TEST_F(RecomputeMaximumTest, LargestMagnitudeOfTheRecordIntoTheChannelFile) {
    for (int c = 0; c < 8; ++c) {
        std::vector<int16_t> s(1500, static_cast<int16_t>(c));
        // Index 1400 lies after the one whole block of 1024, so the maximum is found just when the
        // remaining 476 samples are read too. Being negative, it also needs the magnitude: channel
        // 0 gives 100.
        s[1400] = static_cast<int16_t>(-100 - c);  // in the part block
        WriteDataFile(Data(c), s);
    }
    // Beyond the record: not counted.
    std::vector<int16_t> longer(1500, 1);
    // Sample 1501 of a record of 1500. If it were read, channel 2 would report 8000 and not 1.
    longer.push_back(8000);
    WriteDataFile(Data(2), longer);
    // The factors apply in this order: -101 * 0.5 * 2 = -101, then * 3 + 1 = -302.
    g_ChannelTable[1].voltsPerCount = 0.5f;
    g_ChannelTable[1].quadB = 2.0f;
    g_ChannelTable[1].correctionScale = 3.0f;
    g_ChannelTable[1].correctionOffset = 1.0f;
    // With the polynomial enabled, channel 3 converts as 10 + 2 * x, so -103 becomes -196.
    g_ChannelTable[3].polyEnabled = 1;
    g_ChannelTable[3].polyOrder = 1;
    g_ChannelTable[3].polyCoef[0] = 10.0f;
    g_ChannelTable[3].polyCoef[1] = 2.0f;
    const std::string chn = dir.File("p.chn");
    std::vector<std::string> status;
    ASSERT_TRUE(RecomputeChannelMaxima(dir.Path(), "p", 1500, chn,
                                       [&](const std::string& t) { status.push_back(t); }));
    EXPECT_EQ(g_channelStats[0].max, 100.0f);
    // Samples 1 and -101: 4 and -302.
    EXPECT_EQ(g_channelStats[1].max, 302.0f);
    EXPECT_EQ(g_channelStats[2].max, 1.0f);
    // Samples 3 and -103: 16 and -196.
    EXPECT_EQ(g_channelStats[3].max, 196.0f);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(status, (std::vector<std::string>{kRecomputeMaximumStatus, ""}));

    // The project's channel file holds the current table, maxima included.
    const std::string expected = dir.File("expected.chn");
    ASSERT_EQ(WriteChannelParamFile(expected), 1);
    // Comparing bytes with a file written from the current table shows that the maxima were stored
    // before the channel file was written.
    EXPECT_EQ(ReadBytes(chn), ReadBytes(expected));
}

// The maximum is the largest magnitude of the converted samples: with an
// offset, a falling slope, a parabola or a correction offset it lies at
// another sample than the largest |raw| (values worked out by hand).
TEST_F(RecomputeMaximumTest, LargestMagnitudeOfTheConvertedSamples) {
    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        float quadA, quadB, quadC, correctionScale, correctionOffset;
        float expected;
    };
    // The numbers after the samples are quadA, quadB, quadC, scale, offset and the expected
    // maximum. For the parabola, 3 gives 3 * 3 - 100 = -91 and beats -5 with 25 - 100 = -75.
    const Case cases[] = {
        {"offset", {-60, 40}, 0, 1, 50, 1, 0, 90},           // -10, 90
        {"falling slope", {-10, 30}, 0, -2, 0, 1, 0, 60},    // 20, -60
        {"parabola", {-5, 3}, 1, 0, -100, 1, 0, 91},         // -75, -91
        {"correction offset", {15, -12}, 0, 1, 0, 1, -20, 32},  // -5, -32
        {"negative correction", {-7, 4}, 0, 1, 0, -3, 2, 23},   // 23, -10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each channel its default record again, so no factor carries over from the case
        // before.
        rectest::UseSlots({0});
        // The other seven channels need a file too, since a missing one would stop the run. Four
        // samples are enough, although the record is said to have 2000.
        for (int ch = 0; ch < 8; ++ch) WriteDataFile(Data(ch), std::vector<int16_t>(4, 0));
        std::vector<int16_t> s(2000, c.samples[0]);
        s[1500] = c.samples[1];
        WriteDataFile(Data(5), s);
        ChannelRecord& r = g_ChannelTable[5];
        r.voltsPerCount = 1.0f;
        r.quadA = c.quadA;
        r.quadB = c.quadB;
        r.quadC = c.quadC;
        r.correctionScale = c.correctionScale;
        r.correctionOffset = c.correctionOffset;
        ASSERT_TRUE(RecomputeChannelMaxima(dir.Path(), "p", 2000, dir.File("p.chn")));
        // An exact comparison works because these results are small whole numbers, which a float
        // holds exactly.
        EXPECT_EQ(g_channelStats[5].max, c.expected);
    }
}

TEST_F(RecomputeMaximumTest, MissingDataFileStopsThereAndWritesNoChannelFile) {
    WriteDataFile(Data(0), std::vector<int16_t>(10, -77));
    WriteDataFile(Data(2), std::vector<int16_t>(10, 55));
    const std::string chn = dir.File("p.chn");
    ASSERT_TRUE(WriteFileReplacing(chn, "old"));
    EXPECT_FALSE(RecomputeChannelMaxima(dir.Path(), "p", 10, chn));
    // Channel 0 was finished before the gap at channel 1 and keeps its new maximum in memory;
    // nothing is rolled back. Channel 2 has a file but is not reached and stays at 0.
    EXPECT_EQ(g_channelStats[0].max, 77.0f);
    EXPECT_EQ(g_channelStats[2].max, 0.0f);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "数据文件 " + Data(1) + " 不存在，无法继续完成该操作");
    EXPECT_EQ(ReadBytes(chn), "old");
}

TEST_F(RecomputeMaximumTest, CountsFromTheFirstDataFile) {
    int total = -1, blocks = -1;
    EXPECT_FALSE(CountsFromFirstDataFile(dir.Path(), "p", &total, &blocks));
    WriteDataFile(Data(0), {});
    EXPECT_FALSE(CountsFromFirstDataFile(dir.Path(), "p", &total, &blocks));
    // Neither the missing file nor the one without samples may touch the output.
    EXPECT_EQ(total, -1);
    WriteDataFile(Data(0), std::vector<int16_t>(1500));
    ASSERT_TRUE(CountsFromFirstDataFile(dir.Path(), "p", &total, &blocks));
    EXPECT_EQ(total, 1500);
    // 1500 / 1024 counts whole blocks; the 476 samples left over are not a block.
    EXPECT_EQ(blocks, 1);
}

}  // namespace
