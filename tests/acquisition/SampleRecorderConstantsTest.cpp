// Values entered while a recording runs: the samples after the hand-over
// carry the new channel constant (those before keep the old one), and a
// torsion test judges its pulses by the new threshold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/CSampleRecorder.h"
#include "acquisition/RecorderTestSupport.h"
#include "model/DataFileHeader.h"
#include "platform/Files.h"
#include "support/DataFileSamples.h"
#include "support/ScratchDir.h"

namespace {

using rectest::ModelGuard;
using rectest::RecordingHost;
using rectest::ScriptedSink;
using rectest::SimBench;
using testsupport::Samples;

class SampleRecorderConstantsTest : public ::testing::Test {
protected:
    ModelGuard guard;
    ScratchDir dir;
    ScriptedSink sink;
};

TEST_F(SampleRecorderConstantsTest, ConstantsEnteredWhileRecordingApplyFromTheNextSample) {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    for (int c = 0; c < 8; ++c) {
        SimSignal s;
        s.kind = SimSignalKind::Ramp;
        s.amplitude = 3000.0 + 11.0 * c;
        s.frequency = 0.41;
        config.channels[c] = s;
    }
    SimBench bench(config);
    rectest::UseSlots({0});
    g_ChannelTable[3].strainPerCount = 0.5f;
    SampleRunSettings s;
    s.projectName = "run1";
    s.projectDir = JoinPath(dir.Path(), "run1");
    s.projectFile = JoinPath(s.projectDir, "run1.v2p");
    s.sampleFrequency = 50.0f;
    s.measureTime = true;
    s.measureTimeSeconds = (600.0f + 0.5f) / 50.0f;
    s.header.SampleMode = 1;
    s.header.TriggerMode = 2;
    s.project.m_fSampleFrequency = 50.0f;
    s.project.TakeActiveChannels();
    s.channelConstant[3] = 5.0f;  // 10 counts from the start

    int position = -1;
    for (int k = 0; k < g_channelCount; ++k)
        if (g_channelList[k] == 3) position = k;
    ASSERT_GE(position, 0);

    RecordingHost host;
    CSampleRecorder rec(bench.instrument, s, &host);
    // After sample 299 the dialog confirms 20 (40 counts) for the channel.
    host.onKept = [&](const KeptFrame& f) {
        if (f.written && f.totalDataCount == 300) {
            float constants[kMaxChannels] = {};
            constants[position] = 20.0f;
            rec.SetChannelConstants(constants, g_channelCount);
        }
    };
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 600);

    // The run without constants gives the plain signal of each sample.
    const std::vector<int16_t> got = Samples(rec.DataFilePath(position));
    ASSERT_EQ(got.size(), 600u);
    for (int j = 0; j < 600; ++j) {
        const int plain = bench.Bus().Instrument(0)->Value(3, 4 * j + 3);
        ASSERT_EQ(got[static_cast<size_t>(j)], plain + (j < 300 ? 10 : 40)) << "sample " << j;
    }
}

TEST_F(SampleRecorderConstantsTest, PulseThresholdSetWhileRecordingCountsFromTheNextFrame) {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    SimSignal ramp;
    ramp.kind = SimSignalKind::Ramp;
    ramp.amplitude = 4000.0;
    ramp.frequency = 0.37;
    config.channels[0] = ramp;
    SimSignal pulse;
    pulse.kind = SimSignalKind::Square;
    pulse.amplitude = 1000.0;
    pulse.offset = 1000.0;
    pulse.frequency = 10.0;  // 10 frames at 2000, 10 at 0: a rise every 20 frames
    config.channels[2] = pulse;
    SimBench bench(config);
    rectest::UseSlots({0});
    g_ChannelTable[2].voltsPerCount = 1.0f;
    SampleRunSettings s;
    s.projectName = "run1";
    s.projectDir = JoinPath(dir.Path(), "run1");
    s.projectFile = JoinPath(s.projectDir, "run1.v2p");
    s.sampleFrequency = 200.0f;
    s.measureTime = true;
    s.measureTimeSeconds = (100.0f + 0.5f) / 200.0f;
    s.header.SampleMode = 1;
    s.header.TriggerMode = 2;
    s.project.m_fSampleFrequency = 200.0f;
    s.project.TakeActiveChannels();
    s.measureMode = 1;
    s.pulseChannel = 2;
    s.directionChannel = 3;
    s.judgePulseData = 5.0f;  // 5000 counts: no rise of 2000 counts reaches it

    RecordingHost host;
    CSampleRecorder rec(bench.instrument, s, &host);
    int frames = 0;
    host.onKept = [&](const KeptFrame&) {
        if (++frames == 2000) rec.SetJudgePulseData(0.5f);  // 500 counts from frame 2000
        if (frames == 20000) g_bSampling = false;  // the threshold never came: end the run
    };
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 100);
    EXPECT_EQ(host.pulses, 100);
    // The first sample is the frame of the first rise after the hand-over.
    const std::vector<int16_t> other = Samples(rec.DataFilePath(0));
    ASSERT_EQ(other.size(), 100u);
    for (int j = 0; j < 100; ++j)
        ASSERT_EQ(other[static_cast<size_t>(j)], bench.Bus().Instrument(0)->Value(0, 2000 + 20 * j)) << j;
}

}  // namespace
