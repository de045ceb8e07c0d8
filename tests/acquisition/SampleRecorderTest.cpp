#include "acquisition/CSampleRecorder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <stdexcept>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/CLevelGate.h"
#include "acquisition/RecorderTestSupport.h"
#include "model/CBookmarkFile.h"
#include "model/CProjectFile.h"
#include "model/DataFileHeader.h"
#include "platform/Files.h"
#include "support/DataFileSamples.h"
#include "support/RampBus.h"
#include "support/ScratchDir.h"

namespace {

using rectest::ModelGuard;
using rectest::RecordingHost;
using rectest::ScriptedSink;
using rectest::SimBench;
using testsupport::Floats;
using testsupport::ReadBytes;
using testsupport::Samples;

int SignalValue(SimBench& bench, int channel, int64_t frame) {
    return bench.Bus().Instrument(channel / 8)->Value(channel % 8, frame);
}

SampleRunSettings MakeSettings(const std::string& root, float frequency, int samples) {
    SampleRunSettings s;
    s.projectName = "run1";
    s.projectDir = JoinPath(root, "run1");
    s.projectFile = JoinPath(s.projectDir, "run1.v2p");
    s.sampleFrequency = frequency;
    s.measureTime = true;
    // Half a sample more, so that trunc(f x T) is the count whatever the rounding.
    s.measureTimeSeconds = (static_cast<float>(samples) + 0.5f) / frequency;
    s.header.SampleMode = 1;
    s.header.TriggerMode = 2;
    s.header.DelayDepth = 3;
    s.project.m_fSampleFrequency = frequency;
    s.project.TakeActiveChannels();
    return s;
}

// A virtual-channel table stand-in: v0 = position 0 + position 1, v1 = 2 x position 0.
class SumChannels : public CVirtualChannelSource {
public:
    int Count() const override { return 2; }
    void ComputeSample(const float* const* eu, int, int index, float* const* vres) override {
        ++calls;
        vres[0][index] = eu[0][index] + eu[1][index];
        vres[1][index] = 2.0f * eu[0][index];
    }
    void WriteHeaders(const std::string&, const std::string&, int total) override {
        headerTotal = total;
    }
    int calls = 0;
    int headerTotal = -1;
};

class SampleRecorderTest : public ::testing::Test {
protected:
    ModelGuard guard;
    ScratchDir dir;
    ScriptedSink sink;
};

TEST_F(SampleRecorderTest, ShortRecordingOfKnownSignalsReadsBackExactly) {
    SimBench bench(RampBus({0, 1}));
    rectest::UseSlots({0, 1});
    g_ChannelTable[10].zeroValue = 25;  // subtracted from every sample of channel 10
    g_zeroMean[11] = 40.0f;             // measured but never accepted: not taken off
    g_ChannelTable[3].strainPerCount = 0.5f;
    g_ChannelTable[3].zeroValue = 17;
    SetChannelUnit(g_ChannelTable[3], "με");
    SampleRunSettings settings = MakeSettings(dir.Path(), 50.0f, 1500);
    settings.channelConstant[3] = 5.0f;  // 5 / 0.5 = 10 counts added

    RecordingHost host;
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    ASSERT_TRUE(g_bSampling);
    rec.Run();

    EXPECT_FALSE(g_bSampling);
    EXPECT_EQ(rec.TotalDataCount(), 1500);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"started", "block 1", "end", "stopped"}));
    EXPECT_EQ(bench.Bus().OpenHandleCount(), 0);

    // Every channel: 1500 samples, each the last of four frames (M = 4).
    for (int k = 0; k < g_channelCount; ++k) {
        const int c = g_channelList[k];
        const std::string path = rec.DataFilePath(k);
        ASSERT_EQ(GetFileSize(path), kDataFileHeaderArea + 2 * 1500) << path;
        const std::vector<int16_t> got = Samples(path);
        int mismatches = 0;
        for (int j = 0; j < 1500; ++j) {
            int expected = SignalValue(bench, c, 4 * j + 3);
            if (c == 10) expected -= 25;
            if (c == 3) expected += 10 - 17;
            if (got[static_cast<size_t>(j)] != expected && mismatches++ < 3)
                ADD_FAILURE() << "channel " << c << " sample " << j << ": " << got[j]
                              << " != " << expected;
        }
        EXPECT_EQ(mismatches, 0) << "channel " << c;

        // The header is the record's with the final counts, byte for byte.
        DataFileHeader h, built;
        CoefficientBlock b, builtBlock;
        ASSERT_EQ(ReadDataFileHeader(path, &h, &b), 1);
        DataFileSampling sampling = settings.header;
        sampling.SampleFrequency = 50.0f;
        sampling.TotalDataCount = 1500;
        sampling.DataBlockCount = 1;
        ASSERT_EQ(BuildDataFileHeader(&built, &builtBlock, c, sampling), 1);
        EXPECT_EQ(std::memcmp(&h, &built, sizeof h), 0) << "channel " << c;
        EXPECT_EQ(std::memcmp(&b, &builtBlock, sizeof b), 0) << "channel " << c;
        const std::string bytes = ReadBytes(path);
        EXPECT_EQ(bytes.substr(kDataFileHeaderBytes, kDataFileHeaderArea - kDataFileHeaderBytes),
                  std::string(kDataFileHeaderArea - kDataFileHeaderBytes, '\0'));
    }

    // The recorded project reopens with its counts and channels.
    ProjectReadContext context;
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(settings.projectFile, context, &data), CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, 1500);
    EXPECT_EQ(data.m_nDataBlockCount, 1);
    EXPECT_EQ(data.m_nChannelCount, 16);
    ChannelRecord before = g_ChannelTable[3];
    std::memset(&g_ChannelTable[3], 0, sizeof(ChannelRecord));
    ASSERT_EQ(LoadChannelHeaderFromFile(settings.projectDir, "run1", 3), 1);
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[3]), "με");
    EXPECT_EQ(g_ChannelTable[3].zeroValue, before.zeroValue);

    // The bookmark file of a run without bookmarks: complete and empty.
    const std::string marks = ReadBytes(CBookmarkFile::PathFor(settings.projectDir, "run1"));
    ASSERT_EQ(marks.size(), 20u);
    int32_t magic = 0;
    std::memcpy(&magic, marks.data(), 4);
    EXPECT_EQ(magic, CBookmarkFile::kMagic);

    // The instruments were started once (no alarm channel: 0x81) and stopped once.
    const std::vector<std::string> cmds = bench.Commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds[cmds.size() - 2].substr(0, 17), "76 06 7C 00 00 81");
    EXPECT_EQ(cmds.back(), "7D");
}

struct ThinningCase {
    float frequency;
    int m;
    int samples;
};

TEST_F(SampleRecorderTest, ThinningKeepsTheLastFrameOfEveryM) {
    EXPECT_EQ(CSampleRecorder::DecimationFactor(0.0f), 0);
    EXPECT_EQ(CSampleRecorder::DecimationFactor(-5.0f), 0);
    EXPECT_EQ(CSampleRecorder::DecimationFactor(std::nanf("")), 0);
    const std::vector<ThinningCase> cases = {
        {200.0f, 1, 300}, {100.0f, 2, 300}, {50.0f, 4, 200}, {33.0f, 6, 100},
        {1.0f, 200, 4},   {0.5f, 200, 3},   {300.0f, 1, 100}, {66.67f, 2, 100},
    };
    for (const ThinningCase& tc : cases) {
        EXPECT_EQ(CSampleRecorder::DecimationFactor(tc.frequency), tc.m) << tc.frequency;
        ModelGuard local;
        ScratchDir root;
        SimBench bench(RampBus({0}));
        rectest::UseSlots({0});
        SampleRunSettings settings = MakeSettings(root.Path(), tc.frequency, tc.samples);
        CSampleRecorder rec(bench.instrument, settings);
        ASSERT_TRUE(rec.Begin());
        rec.Run();
        ASSERT_EQ(rec.TotalDataCount(), tc.samples) << tc.frequency;
        for (int k : {0, 5}) {
            const std::vector<int16_t> got = Samples(rec.DataFilePath(k));
            ASSERT_EQ(got.size(), static_cast<size_t>(tc.samples));
            for (int j = 0; j < tc.samples; ++j)
                ASSERT_EQ(got[static_cast<size_t>(j)], SignalValue(bench, k, int64_t(tc.m) * (j + 1) - 1))
                    << "f " << tc.frequency << " channel " << k << " sample " << j;
        }
    }
}

TEST_F(SampleRecorderTest, PauseDropsWholeFramesOnlyWithThreeInstruments) {
    SimBench bench(RampBus({0, 1, 2}), /*chunking=*/true);
    rectest::UseSlots({0, 1, 2});
    // Reads that cut through the 48-byte frames.
    bench.Chunker().chunks = {4096, 1000, 37, 4096, 2501, 11};
    size_t pausedFrom = 0, pausedTo = 0;
    bench.Chunker().onRead = [&](int read, size_t delivered) {
        if (read == 7) {
            g_bPaused = true;
            pausedFrom = delivered;
        }
        if (read == 15) {
            g_bPaused = false;
            pausedTo = delivered;
        }
    };
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 2000);
    RecordingHost host;
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 2000);

    const int64_t frameBytes = 48;
    const int64_t dropFrom = static_cast<int64_t>(pausedFrom) / frameBytes;
    const int64_t dropTo = static_cast<int64_t>(pausedTo) / frameBytes;
    ASSERT_GT(dropTo, dropFrom);
    EXPECT_EQ(rec.FramesDropped(), dropTo - dropFrom);
    std::vector<int64_t> frames;
    for (int64_t f = 0; frames.size() < 2000; ++f)
        if (f < dropFrom || f >= dropTo) frames.push_back(f);
    for (int k = 0; k < 24; ++k) {
        const std::vector<int16_t> got = Samples(rec.DataFilePath(k));
        ASSERT_EQ(got.size(), 2000u);
        for (size_t j = 0; j < frames.size(); ++j)
            ASSERT_EQ(got[j], SignalValue(bench, g_channelList[k], frames[j]))
                << "channel " << k << " sample " << j;
    }
}

TEST_F(SampleRecorderTest, RestartAndBookmarksOverAnOlderLongerRecord) {
    SimBench bench(RampBus({0}), /*chunking=*/true);
    bench.Chunker().chunks = {160};  // ten frames a read
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 1000);
    settings.measureTime = false;  // the stop command ends this run
    ASSERT_TRUE(MakeDirs(settings.projectDir));
    CSampleRecorder rec(bench.instrument, settings, nullptr);
    // An older recording of the same project, much longer than the new one.
    ASSERT_TRUE(WriteFileReplacing(rec.DataFilePath(0), std::string(100000, '\x55')));

    RecordingHost host;
    bool restarted = false, firstMark = false, secondMark = false;
    CSampleRecorder* recorder = nullptr;
    host.onKept = [&](const KeptFrame& f) {
        if (!firstMark && f.totalDataCount == 100) {
            g_bBookmarkRequest = true;
            firstMark = true;
        }
        if (!restarted && f.totalDataCount == 1200) {
            recorder->RequestRestart();
            restarted = true;
        }
        if (restarted && !secondMark && f.totalDataCount == 900) {
            g_bBookmarkRequest = true;
            secondMark = true;
        }
        if (restarted && f.totalDataCount == 1000) g_bSampling = false;
    };
    SumChannels virtuals;
    CSampleRecorder run(bench.instrument, settings, &host, nullptr, &virtuals);
    recorder = &run;
    ASSERT_TRUE(run.Begin());
    run.Run();

    // The stop is seen at the next read: the rest of this one is still recorded.
    const int total = run.TotalDataCount();
    ASSERT_GE(total, 1000);
    ASSERT_LE(total, 1010);
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), "restart"), host.events.end());
    // The frame after the request is sample 0 of the new record; nothing of
    // the longer first record nor of the older file is left behind.
    for (int k : {0, 7}) {
        const std::vector<int16_t> got = Samples(run.DataFilePath(k));
        ASSERT_EQ(got.size(), static_cast<size_t>(total)) << k;
        for (int j = 0; j < total; ++j)
            ASSERT_EQ(got[static_cast<size_t>(j)], SignalValue(bench, k, 1200 + j)) << j;
    }
    // The virtual-channel files went back with the data files.
    const std::vector<float> v0 = Floats(run.VirtualFilePath(0));
    ASSERT_EQ(v0.size(), static_cast<size_t>(total));
    for (int j = 0; j < total; ++j)
        ASSERT_EQ(v0[static_cast<size_t>(j)],
                  static_cast<float>(SignalValue(bench, 0, 1200 + j) + SignalValue(bench, 1, 1200 + j)))
            << j;
    int32_t marks[64];
    ASSERT_EQ(CBookmarkFile::Read(CBookmarkFile::PathFor(settings.projectDir, "run1"), total, marks),
              2);
    EXPECT_EQ(marks[0], 100);
    EXPECT_EQ(marks[1], 900);
    EXPECT_FALSE(g_bBookmarkRequest);
}

TEST_F(SampleRecorderTest, DeviceFailureLosesNothing) {
    CSimBusConfig config = RampBus({0});
    config.failing = {"OPEN"};
    SimBench bench(config);
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 50.0f, 100);
    ASSERT_TRUE(MakeDirs(settings.projectDir));
    CSampleRecorder rec(bench.instrument, settings);
    const std::string oldData(5000, '\x11'), oldProject("[SystemParam]\r\nTotalDataCount=999\r\n");
    ASSERT_TRUE(WriteFileReplacing(rec.DataFilePath(0), oldData));
    ASSERT_TRUE(WriteFileReplacing(settings.projectFile, oldProject));

    EXPECT_FALSE(rec.Begin());
    EXPECT_FALSE(g_bSampling);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "打开设备错误");
    EXPECT_EQ(ReadBytes(rec.DataFilePath(0)), oldData);
    EXPECT_EQ(ReadBytes(settings.projectFile), oldProject);
    EXPECT_FALSE(FileExists(rec.DataFilePath(1)));
}

TEST_F(SampleRecorderTest, FrequencyOfZeroIsRefusedBeforeAnythingHappens) {
    for (float f : {0.0f, -1.0f}) {
        SimBench bench(RampBus({0}));
        rectest::UseSlots({0});
        SampleRunSettings settings = MakeSettings(dir.Path(), 50.0f, 100);
        settings.sampleFrequency = f;
        CSampleRecorder rec(bench.instrument, settings);
        EXPECT_FALSE(rec.Begin());
        EXPECT_FALSE(DirExists(settings.projectDir));
        EXPECT_TRUE(bench.Bus().LogLines().empty());
    }
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0].text, CSampleRecorder::kBadFrequencyText);
}

TEST_F(SampleRecorderTest, DataFileThatCannotBeCreatedClosesTheDevice) {
    SimBench bench(RampBus({0}));
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 50.0f, 100);
    CSampleRecorder rec(bench.instrument, settings);
    ASSERT_TRUE(MakeDirs(rec.DataFilePath(2)));  // a folder where the file should go
    EXPECT_FALSE(rec.Begin());
    EXPECT_FALSE(g_bSampling);
    EXPECT_EQ(bench.Bus().OpenHandleCount(), 0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_NE(sink.boxes[0].text.find(rec.DataFilePath(2)), std::string::npos);
}

TEST_F(SampleRecorderTest, SilentInstrumentEndsTheRunWithCompleteEmptyFiles) {
    CSimBusConfig config = RampBus({0});
    config.silentFromMs = 0;
    config.silentMs = -1;
    SimBench bench(config);
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 50.0f, 100);
    settings.measureTime = false;
    RecordingHost host;
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    const auto before = bench.clock.Slept();
    rec.Run();
    // Five seconds of empty reads are waited out, a poll interval apart;
    // then the run ends (besides the fixed waits of the start and the end,
    // 600 ms in all).
    EXPECT_GE(bench.clock.Slept() - before, std::chrono::milliseconds(5000 + 600));
    EXPECT_LE(bench.clock.Slept() - before,
              std::chrono::milliseconds(5000 + CSampleRecorder::kPollMs + 600));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CSampleRecorder::kNoDataText);
    EXPECT_EQ(host.messages[0].caption, CSampleRecorder::kNoDataCaption);
    EXPECT_EQ(host.events.back(), "stopped");
    EXPECT_EQ(host.events[host.events.size() - 2], "end");
    EXPECT_FALSE(g_bSampling);
    EXPECT_EQ(bench.Bus().OpenHandleCount(), 0);
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(ReadDataFileHeader(rec.DataFilePath(0), &h, &b), 1);
    EXPECT_EQ(h.TotalDataCount, 0);
    EXPECT_EQ(GetFileSize(rec.DataFilePath(0)), kDataFileHeaderArea);
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(settings.projectFile, ProjectReadContext(), &data),
              CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, 0);
}

// A silence in the middle of a run: under five seconds it is waited out and
// the run reaches its fixed length; longer, it ends the run with the message
// and the files keep what came before it.
TEST_F(SampleRecorderTest, SilenceUnderTheLimitIsWaitedOutLongerEndsTheRun) {
    struct Case {
        int64_t silentMs;
        bool ends;
    };
    for (const Case c : {Case{1000, false}, Case{4800, false}, Case{5400, true}}) {
        SCOPED_TRACE(c.silentMs);
        CSimBusConfig config = RampBus({0});
        config.silentFromMs = 2000;
        config.silentMs = c.silentMs;
        SimBench bench(config);
        rectest::UseSlots({0});
        ScratchDir runDir;
        SampleRunSettings settings = MakeSettings(runDir.Path(), 50.0f, 400);  // 8 s of samples
        RecordingHost host;
        CSampleRecorder rec(bench.instrument, settings, &host);
        ASSERT_TRUE(rec.Begin());
        rec.Run();
        EXPECT_FALSE(g_bSampling);
        if (c.ends) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, CSampleRecorder::kNoDataText);
            // About two seconds at 50 Hz came before the silence.
            EXPECT_GE(rec.TotalDataCount(), 90);
            EXPECT_LE(rec.TotalDataCount(), 100);
        } else {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(rec.TotalDataCount(), 400);
        }
        EXPECT_EQ(static_cast<int>(Samples(rec.DataFilePath(0)).size()), rec.TotalDataCount());
    }
}

TEST_F(SampleRecorderTest, LevelGateDrivesTheOutputStateAndEndsAtNormal) {
    CSimBusConfig config = RampBus({0});
    SimSignal sq;
    sq.kind = SimSignalKind::Square;
    sq.amplitude = 3000.0;
    sq.frequency = 1.0;  // 100 frames high, 100 low
    config.channels[0] = sq;
    SimBench bench(config);
    rectest::UseSlots({0});
    g_bAlarmSet = 1;
    g_nAlarmChannel = 0;
    g_fAlarmUpperLimit = 1000.0f;  // voltsPerCount 1: the limits are counts
    g_fAlarmLowerLimit = -1000.0f;
    CLevelGate gate(&bench.clock);
    gate.SetLimits(g_fAlarmUpperLimit, g_fAlarmLowerLimit, 0.0f);
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 350);
    CSampleRecorder rec(bench.instrument, settings, nullptr, &gate);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    EXPECT_EQ(gate.GetState(), 0);

    std::vector<std::string> cmds = bench.Commands();
    size_t start = 0;
    while (start < cmds.size() && cmds[start].rfind("76 06 7C", 0) != 0) ++start;
    ASSERT_LT(start, cmds.size());
    // Alarm channel 0, upper band (8191, 1000), lower band (-1000, -8191).
    EXPECT_EQ(cmds[start].substr(0, 68),
              "76 06 7C 00 00 00 FF 1F E8 03 FF 1F E8 03 18 FC 01 E0 18 FC 01 E0 7F");
    const std::vector<std::string> after(cmds.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                                         cmds.end());
    EXPECT_EQ(after, (std::vector<std::string>{"7E 02", "7E 01", "7E 02", "7E 01", "7E 00", "7D"}));

    // While a stop delay runs the gate leaves the output alone.
    ScratchDir second;
    g_bStopPending = true;
    bench.Bus().ClearLog();
    SampleRunSettings again = MakeSettings(second.Path(), 200.0f, 350);
    CSampleRecorder quiet(bench.instrument, again, nullptr, &gate);
    ASSERT_TRUE(quiet.Begin());
    quiet.Run();
    for (const std::string& c : bench.Commands()) EXPECT_NE(c.substr(0, 2), "7E") << c;
    g_bStopPending = false;
}

TEST_F(SampleRecorderTest, VirtualBlocksAreWrittenOncePerBlockAndTheLastPartBlockAtTheEnd) {
    SimBench bench(RampBus({0}));
    rectest::UseSlots({0});
    SumChannels virtuals;
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 1500);
    CSampleRecorder rec(bench.instrument, settings, nullptr, nullptr, &virtuals);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 1500);
    EXPECT_EQ(virtuals.calls, 1500);
    EXPECT_EQ(virtuals.headerTotal, 1500);
    const std::vector<float> v0 = Floats(rec.VirtualFilePath(0));
    const std::vector<float> v1 = Floats(rec.VirtualFilePath(1));
    ASSERT_EQ(v0.size(), 1500u);
    ASSERT_EQ(v1.size(), 1500u);
    for (int j = 0; j < 1500; ++j) {
        ASSERT_EQ(v0[static_cast<size_t>(j)],
                  static_cast<float>(SignalValue(bench, 0, j) + SignalValue(bench, 1, j)))
            << j;
        ASSERT_EQ(v1[static_cast<size_t>(j)], 2.0f * SignalValue(bench, 0, j)) << j;
    }
    EXPECT_EQ(ReadBytes(rec.VirtualFilePath(0)).substr(0, 268), std::string(268, '\0'));
}

TEST_F(SampleRecorderTest, TorsionTestTakesOneFramePerPulseAndRecordsTheCount) {
    CSimBusConfig config = RampBus({0});
    SimSignal pulse;
    pulse.kind = SimSignalKind::Square;
    pulse.amplitude = 1000.0;
    pulse.offset = 1000.0;
    pulse.frequency = 10.0;  // 10 frames at 2000, 10 at 0
    config.channels[2] = pulse;
    SimSignal down;
    down.kind = SimSignalKind::Constant;
    down.offset = 3000.0;  // 2000 or more counts the pulses down
    config.channels[3] = down;
    SimBench bench(config);
    rectest::UseSlots({0});
    SumChannels virtuals;
    RecordingHost host;
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 1100);
    settings.measureMode = 1;
    settings.pulseChannel = 2;
    settings.directionChannel = 3;
    settings.judgePulseData = 0.5f;  // 500 counts at 1 volt per count
    CSampleRecorder rec(bench.instrument, settings, &host, nullptr, &virtuals);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 1100);
    EXPECT_EQ(virtuals.calls, 1100);
    EXPECT_EQ(host.pulses, 1100);
    EXPECT_GT(host.keptFrames, 20000);
    EXPECT_EQ(GetFileSize(rec.VirtualFilePath(0)), kDataFileHeaderArea + 4 * 1100);
    const std::vector<int16_t> counts = Samples(rec.DataFilePath(2));
    const std::vector<int16_t> other = Samples(rec.DataFilePath(0));
    ASSERT_EQ(counts.size(), 1100u);
    for (int j = 0; j < 1100; ++j) {
        ASSERT_EQ(counts[static_cast<size_t>(j)], -(j + 1)) << j;
        // Pulse j rises at frame 20 j (the first frame of each high half).
        ASSERT_EQ(other[static_cast<size_t>(j)], SignalValue(bench, 0, 20 * j)) << j;
    }
}

}  // namespace

namespace {

TEST_F(SampleRecorderTest, ChannelTriggerHoldsBackWritingUntilItFiresAndNeverRearms) {
    CSimBusConfig config = RampBus({0});
    SimSignal step;
    step.kind = SimSignalKind::Square;
    step.amplitude = 1000.0;
    step.offset = 1000.0;
    step.frequency = 1.0;
    step.phase = 180.0;  // 100 frames at 0, then 100 at 2000, and so on
    config.channels[1] = step;
    SimBench bench(config);
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 300);
    settings.channelTrigger = true;
    settings.triggerOn[1] = true;
    settings.triggerValue[1] = 1500.0f;  // |EU| must be strictly above
    RecordingHost host;
    int unwrittenFrames = 0;
    host.onKept = [&](const KeptFrame& f) {
        if (!f.written) ++unwrittenFrames;
        // A bookmark made while the trigger waits marks sample 0.
        if (f.taken == 10) g_bBookmarkRequest = true;
    };
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 300);
    EXPECT_EQ(unwrittenFrames, 100);  // the live side still saw them
    const std::vector<int16_t> got = Samples(rec.DataFilePath(1));
    ASSERT_EQ(got.size(), 300u);
    for (int j = 0; j < 300; ++j) ASSERT_EQ(got[static_cast<size_t>(j)], SignalValue(bench, 1, 100 + j));
    EXPECT_EQ(got[150], 0);  // written on after the signal fell again
    int32_t marks[64];
    ASSERT_EQ(CBookmarkFile::Read(CBookmarkFile::PathFor(settings.projectDir, "run1"), 300, marks), 1);
    EXPECT_EQ(marks[0], 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SampleRecorderTest, BookmarksStopAtSixtyFourAndLaterRequestsStayPending) {
    SimBench bench(RampBus({0}));
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 1000);
    RecordingHost host;
    host.onKept = [&](const KeptFrame& f) {
        if (f.totalDataCount % 10 == 0) g_bBookmarkRequest = true;
    };
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    EXPECT_EQ(rec.BookmarkCount(), 64);
    EXPECT_TRUE(g_bBookmarkRequest);
    int32_t marks[64];
    ASSERT_EQ(CBookmarkFile::Read(CBookmarkFile::PathFor(settings.projectDir, "run1"), 1000, marks),
              64);
    EXPECT_EQ(marks[0], 10);
    EXPECT_EQ(marks[63], 640);
}

TEST_F(SampleRecorderTest, ExceptionInTheLoopStillCompletesTheRecord) {
    SimBench bench(RampBus({0}));
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 5000);
    RecordingHost host;
    host.onKept = [&](const KeptFrame& f) {
        if (f.totalDataCount == 1500) throw std::runtime_error("view failed");
    };
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CSampleRecorder::kExceptionText);
    EXPECT_EQ(host.events.back(), "stopped");
    EXPECT_EQ(host.events[host.events.size() - 2], "end");
    EXPECT_FALSE(g_bSampling);
    EXPECT_EQ(bench.Bus().OpenHandleCount(), 0);
    EXPECT_EQ(bench.Commands().back(), "7D");
    ASSERT_EQ(rec.TotalDataCount(), 1500);
    const std::vector<int16_t> got = Samples(rec.DataFilePath(4));
    ASSERT_EQ(got.size(), 1500u);
    EXPECT_EQ(got[1499], SignalValue(bench, 4, 1499));
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(ReadDataFileHeader(rec.DataFilePath(4), &h, &b), 1);
    EXPECT_EQ(h.TotalDataCount, 1500);
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(settings.projectFile, ProjectReadContext(), &data),
              CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, 1500);
}

// Files may not grow beyond `bytes` while it lives (as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(SampleRecorderTest, FailedWritesShortenTheRecordInsteadOfClaimingMissingSamples) {
    SimBench bench(RampBus({0}));
    rectest::UseSlots({0});
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 3000);
    RecordingHost host;
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    {
        // Room for two whole blocks of samples per data file.
        FileSizeLimit limit(kDataFileHeaderArea + 2 * 2048);
        rec.Run();
    }
    EXPECT_TRUE(rec.FileError());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, CSampleRecorder::kFileErrorText);
    EXPECT_EQ(host.events.back(), "stopped");
    EXPECT_FALSE(g_bSampling);
    const int total = rec.TotalDataCount();
    EXPECT_EQ(total, 2048);
    for (int k : {0, 7}) {
        DataFileHeader h;
        CoefficientBlock b;
        ASSERT_EQ(ReadDataFileHeader(rec.DataFilePath(k), &h, &b), 1);
        EXPECT_EQ(h.TotalDataCount, total);
        EXPECT_EQ(h.DataBlockCount, 2);
        const std::vector<int16_t> got = Samples(rec.DataFilePath(k));
        ASSERT_EQ(got.size(), static_cast<size_t>(total));
        EXPECT_EQ(got[2047], SignalValue(bench, k, 2047));
    }
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(settings.projectFile, ProjectReadContext(), &data),
              CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, total);
}

}  // namespace

namespace {

TEST_F(SampleRecorderTest, ChannelAlarmsAndStatisticsFollowTheRecord) {
    CSimBusConfig config = RampBus({0});
    SimSignal burst;
    burst.kind = SimSignalKind::Square;
    burst.amplitude = 500.0;
    burst.offset = 500.0;
    burst.frequency = 2.0;  // 50 frames at 1000, 50 at 0
    config.channels[6] = burst;
    SimBench bench(config);
    rectest::UseSlots({0});
    ChannelStats saved[kMaxChannels];
    std::memcpy(saved, g_channelStats, sizeof saved);
    std::memset(g_channelStats, 0, sizeof g_channelStats);
    g_alarmFlags[5] = 1;  // left from an earlier run: cleared at the start
    g_ChannelTable[6].alarmEnabled = 1;
    g_ChannelTable[6].alarmUpperLimit = 900.0f;
    g_ChannelTable[6].jumpIncrement = 5000.0f;
    g_ChannelTable[5].alarmEnabled = 1;
    g_ChannelTable[5].alarmUpperLimit = 1e6f;
    g_ChannelTable[5].jumpIncrement = 1e6f;
    SampleRunSettings settings = MakeSettings(dir.Path(), 200.0f, 400);
    settings.breakInterval = 0.2f;  // 40 frames
    CSampleRecorder rec(bench.instrument, settings);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    EXPECT_EQ(g_limitAlarmFlags[6], 1);
    EXPECT_EQ(g_alarmFlags[6], 1);
    EXPECT_EQ(g_mutationAlarmFlags[6], 0);
    EXPECT_EQ(g_alarmFlags[5], 0);
    EXPECT_EQ(g_channelStats[6].max, 1000.0f);
    int largest = 0;
    for (int k = 0; k < 400; ++k) largest = std::max(largest, std::abs(SignalValue(bench, 0, k)));
    EXPECT_EQ(g_channelStats[0].max, static_cast<float>(largest));
    std::memcpy(g_channelStats, saved, sizeof saved);
}

}  // namespace
