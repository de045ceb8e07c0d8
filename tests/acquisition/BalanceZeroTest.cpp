/*
 * Runs balancing, zero acquisition, acceptance and channel set-up against a simulated bus, then
 * checks the frames sent, the channel table, the zero file, the status texts and the message
 * boxes. Expected frames are built with CCommandSetEx and most expected values follow from the
 * signals of ConstantBus. Answers to questions are queued in the fixture's sink before the call.
 * The channel table and the measured zeros are globals, so each test selects its slots and sets
 * the values it relies on first.
 */
#include "acquisition/BalanceZero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/CCommandSetEx.h"
#include "acquisition/RecorderTestSupport.h"
#include "model/ChannelFileTestSupport.h"
#include "model/ZeroFile.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace {

using rectest::ModelGuard;
using rectest::ScriptedSink;
using rectest::SimBench;
using vqtest::ReadBytes;
using vqtest::ScratchDir;

std::string Hex(const uint8_t* b, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + StrFormat("%02X", b[i]);
    return s;
}

std::string BalanceFrame(int channel, int flag) {
    CCommandSetEx set;
    // Building comes first because it fills the buffer that Hex then reads; n is the frame's
    // length in bytes.
    const int n = set.BuildOp75Frame(channel, flag);
    return Hex(set.FrameBuffer(), n);
}

int32_t ZeroInFile(const std::string& bytes, int channel) {
    int32_t v = 0;
    // Values are 4 bytes each, so channel 3 starts 12 bytes after the offset. memcpy avoids
    // reading an int32_t through a pointer that may not be aligned.
    std::memcpy(&v, bytes.data() + kZeroFileValuesOffset + 4 * channel, 4);
    return v;
}

CSimBusConfig ConstantBus(const std::vector<int>& slots) {
    CSimBusConfig config;
    config.occupiedSlots = slots;
    for (int c = 0; c < kMaxChannels; ++c) {
        config.channels[c] = SimSignal();
        // Every channel gets its own constant, so a mixed-up channel shows in the result: channel
        // 0 reads 100, channel 2 reads 106 and channel 15 reads 145. The tests below use these
        // numbers.
        config.channels[c].offset = 100 + 3 * c;
    }
    return config;
}

// The start-up detection, which leaves the instruments' node address in the
// instrument object: the later one-request operations write to it.
void Detect(SimBench& bench) {
    ASSERT_EQ(bench.instrument.Open(0), 0);
    bench.instrument.Close();
    // Drops the frames of the detection, so that Commands() later holds just those of the
    // operation under test.
    bench.Bus().ClearLog();
}

class BalanceZeroTest : public ::testing::Test {
protected:
    ModelGuard guard;
    ScratchDir dir;
    ScriptedSink sink;
    std::vector<std::string> status;
    ZeroBalanceContext Context(int mode = 0, int direction = 5) {
        ZeroBalanceContext c;
        c.measureMode = mode;
        c.directionChannel = direction;
        c.sampleFrequency = 100.0f;
        // The callback captures the fixture and appends to its status list, so a context must not
        // outlive the test. A test that loops has to clear the list itself.
        c.status = [this](const std::string& t) { status.push_back(t); };
        return c;
    }
};

TEST_F(BalanceZeroTest, BalanceSendsOneFramePerChannelAndClearsTheZeros) {
    // Both measure modes run with direction channel 5; only in mode 1 does that channel get a
    // different flag.
    for (int mode : {0, 1}) {
        SimBench bench(ConstantBus({0, 1}));
        Detect(bench);
        rectest::UseSlots({0, 1});
        // A value other than 0, so the check for cleared zeros cannot pass on channels that were
        // never written.
        for (ChannelRecord& r : g_ChannelTable) r.zeroValue = 42;
        status.clear();
        const std::string zeroFile = dir.File(StrFormat("zero%d.zer", mode));
        ASSERT_TRUE(BalanceAll(bench.instrument, Context(mode, 5), zeroFile));

        std::vector<std::string> expected;
        for (int c = 0; c < 16; ++c) expected.push_back(BalanceFrame(c, mode == 1 && c == 5 ? 0 : 1));
        EXPECT_EQ(bench.Commands(), expected) << "mode " << mode;
        // The instruments see the flag as E = 0: set for every channel but the
        // torsion direction channel.
        EXPECT_EQ(bench.Bus().Instrument(0)->LastBalanceFlag(5), mode != 1) << mode;
        EXPECT_TRUE(bench.Bus().Instrument(0)->LastBalanceFlag(4));
        EXPECT_EQ(bench.Bus().Instrument(1)->BalanceCount(7), 1);
        EXPECT_EQ(bench.Bus().OpenHandleCount(), 0);
        ASSERT_GE(status.size(), 3u);
        EXPECT_EQ(status.front(), "正在平衡通道，请等待...");
        EXPECT_EQ(status[1], "正在平衡通道，请等待...1-1");
        // Index 0 holds the general text, so channel c is at index c + 1. Channel 15 is the eighth
        // of the second instrument, hence 2-8 at index 16.
        EXPECT_EQ(status[16], "正在平衡通道，请等待...2-8");
        EXPECT_EQ(status.back(), "");
        for (const ChannelRecord& r : g_ChannelTable) ASSERT_EQ(r.zeroValue, 0);
        const std::string bytes = ReadBytes(zeroFile);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(kZeroFileBytes));
        EXPECT_EQ(ZeroInFile(bytes, 3), 0);
    }
}

TEST_F(BalanceZeroTest, ZeroAcquisitionMeasuresTwoHundredFramesOfTheDevice) {
    CSimBusConfig config = ConstantBus({0, 1});
    SimSignal noise;
    noise.kind = SimSignalKind::Noise;
    noise.amplitude = 40.0;
    noise.offset = -700.0;
    noise.seed = 9;
    config.channels[9] = noise;
    SimBench bench(config, /*chunking=*/true);
    bench.Chunker().chunks = {4096, 45, 333};  // reads that cut through frames
    rectest::UseSlots({0, 1});
    // The alarm watch is switched on with a channel chosen, so the checks below can tell that the
    // start frame leaves it out and that the setting is back afterwards.
    g_bAlarmSet = 1;
    g_nAlarmChannel = 3;
    const std::vector<int> list = {0, 9, 15};
    ASSERT_TRUE(AcquireZero(bench.instrument, list.data(), 3, Context()));

    EXPECT_EQ(g_zeroMean[0], 100.0f);
    // The signal is constant, so minimum and maximum are both 100 + 3 * 15 = 145.
    EXPECT_EQ(g_zeroMin[15], 145.0f);
    EXPECT_EQ(g_zeroMax[15], 145.0f);
    int lo = 1 << 30, hi = -(1 << 30);
    long long sum = 0;
    for (int k = 0; k < 200; ++k) {
        // Channel 9 is channel 1 of the second instrument (9 - 8). The expected figures are taken
        // from the simulator's own first 200 values, which makes the test fail if a frame is lost
        // or counted twice at a chunk border.
        const int v = bench.Bus().Instrument(1)->Value(1, k);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_EQ(g_zeroMin[9], static_cast<float>(lo));
    EXPECT_EQ(g_zeroMax[9], static_cast<float>(hi));
    // The mean is cut towards zero before it becomes a float: a sum of -140150 times 0.005 is
    // -700.75 and gives -700.
    EXPECT_EQ(g_zeroMean[9], static_cast<float>(static_cast<long long>(sum * 0.005)));
    EXPECT_EQ(g_zeroMean[1], 0.0f);  // not listed

    // The start frame names no alarm channel; the alarm watch is back on after.
    const std::vector<std::string> cmds = bench.Commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].substr(0, 2), "15");  // the address frame of the open
    // Seventeen characters are the first six bytes, 12 digits and 5 blanks; the rest of the frame
    // is not compared.
    EXPECT_EQ(cmds[1].substr(0, 17), "76 06 7C 00 00 81");
    EXPECT_EQ(cmds[2], "7D");
    EXPECT_EQ(g_bAlarmSet, 1);
    EXPECT_FALSE(g_bSampling);
    EXPECT_EQ(bench.Bus().OpenHandleCount(), 0);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(status.front(), "正在清除零点，请等待...");
    EXPECT_EQ(status.back(), "");
}

// One acceptance decision: the measured figures, the queued answer, the question text expected
// after the channel name, and the zero that must result. An expected zero of 11 means the old
// value was kept.
struct AcceptCase {
    const char* name;
    int mode;
    float max, min, mean;
    int answer;  // 0: no question expected
    const char* question;
    int32_t zero;
};

TEST_F(BalanceZeroTest, AcceptanceAsksAboutLargeOrUnsteadyZeros) {
    const int c = 5;  // also the direction channel
    // The limits are tested on both sides: 1100 - 76 = 1024 passes and 1101 - 76 = 1025 asks. With
    // 0 and -4097 the spread is too wide as well, yet only the too-large question appears, so size
    // is judged before spread. The mean 4050.7 is stored as 4050. In the last row both limits are
    // broken, but the direction channel gets 0 unasked.
    const std::vector<AcceptCase> cases = {
        {"steady: the minimum", 0, 300, 290, 295, 0, nullptr, 290},
        {"spread of 1024 accepted silently", 0, 1100, 76, 500, 0, nullptr, 76},
        {"spread of 1025 asks, Yes takes the minimum", 0, 1101, 76, 500, IDYES,
         kZeroUnsteadyText, 76},
        {"unsteady, No keeps the old value", 0, 1101, 76, 500, IDNO, kZeroUnsteadyText, 11},
        {"maximum 4097 asks, Yes takes the mean", 0, 4097, 4000, 4050.7f, IDYES,
         kZeroTooLargeText, 4050},
        {"minimum -4097 asks, No keeps", 0, 0, -4097, -3000, IDNO, kZeroTooLargeText, 11},
        {"torsion direction channel: 0 without a question", 1, 4097, -4097, 9, 0, nullptr, 0},
    };
    for (const AcceptCase& tc : cases) {
        rectest::UseSlots({0});
        g_ChannelTable[c].zeroValue = 11;
        g_zeroMax[c] = tc.max;
        g_zeroMin[c] = tc.min;
        g_zeroMean[c] = tc.mean;
        sink.boxes.clear();
        sink.answers.clear();
        if (tc.answer) sink.answers.push_back(tc.answer);
        const int list[] = {c};
        AcceptZeroValues(list, 1, Context(tc.mode, c));
        EXPECT_EQ(g_ChannelTable[c].zeroValue, tc.zero) << tc.name;
        if (tc.question) {
            ASSERT_EQ(sink.boxes.size(), 1u) << tc.name;
            // Channel names count from 1 with three digits, so index 5 reads CH006.
            EXPECT_EQ(sink.boxes[0].text, std::string("CH006") + tc.question) << tc.name;
            // Enter answers No: a zero that is not sound is never taken by accident.
            EXPECT_EQ(sink.boxes[0].defaultAnswer, IDNO) << tc.name;
        } else {
            EXPECT_TRUE(sink.boxes.empty()) << tc.name;
        }
    }
}

TEST_F(BalanceZeroTest, ClearZeroWritesTheAcceptedValues) {
    CSimBusConfig config = ConstantBus({0});
    // The signal is constant, so its mean is 5000 too, and Yes stores exactly that. The other
    // channels lie between 103 and 121 and raise no question, which is why a single box is
    // expected.
    config.channels[0].offset = 5000;  // too large: asked, Yes
    SimBench bench(config);
    rectest::UseSlots({0});
    sink.answers = {IDYES};
    const std::string zeroFile = dir.File("ZeroValue.zer");
    ASSERT_TRUE(ClearZero(bench.instrument, Context(1, 5), zeroFile));
    EXPECT_EQ(g_ChannelTable[0].zeroValue, 5000);
    EXPECT_EQ(g_ChannelTable[2].zeroValue, 106);
    EXPECT_EQ(g_ChannelTable[5].zeroValue, 0);  // torsion direction channel
    const std::string bytes = ReadBytes(zeroFile);
    EXPECT_EQ(ZeroInFile(bytes, 0), 5000);
    EXPECT_EQ(ZeroInFile(bytes, 2), 106);
    EXPECT_EQ(sink.boxes.size(), 1u);
}

struct FailureCase {
    const char* name;
    bool openFails;
    const char* message;
};

TEST_F(BalanceZeroTest, FailedAcquisitionChangesNoZeroAndLeavesTheFile) {
    const std::vector<FailureCase> cases = {
        {"device delivers nothing", false, kZeroFailedText},
        {"device cannot be opened", true, "打开设备错误"},
    };
    for (const FailureCase& tc : cases) {
        CSimBusConfig config = ConstantBus({0});
        if (tc.openFails) config.failing = {"OPEN"};
        config.silentFromMs = 0;
        config.silentMs = -1;
        SimBench bench(config);
        rectest::UseSlots({0});
        // Recognisable values in the table, the means and the file make any write by the failing
        // run visible: channel 3 must still hold 13 and its mean 33.
        for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = 10 + c;
        g_zeroMean[3] = 33.0f;
        const std::string zeroFile = dir.File("ZeroValue.zer");
        ASSERT_EQ(WriteZeroFile(zeroFile), 1);
        const std::string before = ReadBytes(zeroFile);
        sink.boxes.clear();
        // Taken just before the call, so the limits below measure only the time slept inside
        // ClearZero.
        const auto slept = bench.clock.Slept();

        EXPECT_FALSE(ClearZero(bench.instrument, Context(), zeroFile)) << tc.name;
        ASSERT_EQ(sink.boxes.size(), 1u) << tc.name;
        EXPECT_EQ(sink.boxes[0].text, tc.message) << tc.name;
        EXPECT_EQ(ReadBytes(zeroFile), before) << tc.name;
        // One occupied slot gives eight channels, so the check stops at 8.
        for (int c = 0; c < 8; ++c) EXPECT_EQ(g_ChannelTable[c].zeroValue, 10 + c) << tc.name;
        EXPECT_EQ(g_zeroMean[3], 33.0f) << tc.name;
        EXPECT_FALSE(g_bSampling) << tc.name;
        EXPECT_EQ(bench.Bus().OpenHandleCount(), 0) << tc.name;
        if (!tc.openFails) {
            // Ten empty reads 50 ms apart: about half a second.
            EXPECT_GE(bench.clock.Slept() - slept, std::chrono::milliseconds(500));
            EXPECT_LT(bench.clock.Slept() - slept, std::chrono::milliseconds(1500));
        }
    }
}

TEST_F(BalanceZeroTest, InitHardwareSendsEveryChannelsFrame) {
    SimBench bench(ConstantBus({0, 1}));
    Detect(bench);
    rectest::UseSlots({0, 1});
    InitHardware(bench.instrument, Context());
    std::vector<std::string> expected;
    CCommandSetEx set;
    for (int c = 0; c < 16; ++c) expected.push_back(Hex(set.FrameBuffer(), set.BuildChannelFrame(c)));
    EXPECT_EQ(bench.Commands(), expected);
    EXPECT_EQ(bench.Bus().Instrument(1)->GainWord(1), 0);
    // Sixteen channel texts and the closing empty one. Unlike balancing there is no general text
    // first, so channel c is at index c.
    EXPECT_EQ(status.size(), 17u);
    EXPECT_EQ(status[0], "正在设置通道参数1-1...");
    EXPECT_EQ(status[15], "正在设置通道参数2-8...");
    EXPECT_EQ(status.back(), "");
}

}  // namespace
