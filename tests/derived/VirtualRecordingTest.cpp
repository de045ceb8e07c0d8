// The virtual-channel table behind a real recording: the recorder hands it
// the raw counts of every kept sample, the table's files end up with the
// formulas of the converted recorded samples and the live headers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DerivedTestSupport.h"
#include "acquisition/CSampleRecorder.h"
#include "acquisition/RecorderTestSupport.h"
#include "derived/CVirtualTable.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"

namespace {

using rectest::ModelGuard;
using rectest::ScriptedSink;
using rectest::SimBench;

// Eight ramps on slot 0, each with its own amplitude, frequency and offset, so that a formula
// reading the wrong channel gives wrong numbers.
CSimBusConfig RampBus() {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    for (int c = 0; c < 8; ++c) {
        SimSignal s;
        s.kind = SimSignalKind::Ramp;
        s.amplitude = 3000.0 + 17.0 * c;
        s.frequency = 0.41 + 0.013 * c;
        s.offset = 11.0 * c - 200.0;
        config.channels[c] = s;
    }
    return config;
}

// Virtual channels are numbered from 128, above the global numbers 0 to 127: index 1 becomes
// channel 129.
VirtualChannelRecord Formula(int v, const char* text) {
    VirtualChannelRecord r;
    r.channel = 128 + v;
    r.SetFormula(text);
    r.enabled = 1;
    return r;
}

TEST(VirtualRecording, FilesHoldTheFormulasOfTheConvertedRecord) {
    ModelGuard guard;
    dertest::ScratchDir dir;
    ScriptedSink sink;
    SimBench bench(RampBus());
    rectest::UseSlots({0});
    dertest::SetLinearChannel(0, 0.5f);
    dertest::SetLinearChannel(1, 0.25f, 2.0f, 1.0f, 1.0f, -4.0f);
    dertest::SetLinearChannel(2, 1.0f, 1.0f, 0.0f, 0.5f, 0.0f);

    CVirtualTable table;
    table.SetCount(2);
    table.SetRecord(0, Formula(0, "Ch01 + Ch02 * 2.000000 "));
    table.SetRecord(1, Formula(1, "( Ch03 - Ch01 ) / 4.000000 "));
    // Needs the records and the channel setup above. The recorder then feeds the table during Run,
    // through the pointer passed to its constructor.
    ASSERT_TRUE(table.PrepareRealtime(g_channelCount, 1024));

    SampleRunSettings s;
    s.projectName = "run";
    s.projectDir = JoinPath(dir.Path(), "run");
    s.projectFile = JoinPath(s.projectDir, "run.v2p");
    s.sampleFrequency = 200.0f;
    s.measureTime = true;
    // 7.5025 seconds at 200 Hz. The extra half sample keeps rounding in the product from dropping
    // the count below 1500.
    s.measureTimeSeconds = 1500.5f / 200.0f;
    s.project.m_fSampleFrequency = 200.0f;
    s.project.TakeActiveChannels();
    CSampleRecorder rec(bench.instrument, s, nullptr, nullptr, &table);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    table.FreeBuffers(g_channelCount);
    ASSERT_EQ(rec.TotalDataCount(), 1500);

    std::vector<int16_t> tim[3];
    for (int k = 0; k < 3; ++k) {
        // The recorded files hold raw integer counts; the conversions are applied again below to
        // get the expected values.
        tim[k] = dertest::DataFileValues<int16_t>(rec.DataFilePath(k));
        ASSERT_EQ(tim[k].size(), 1500u);
        ASSERT_NE(tim[k][10], tim[k][700]) << "the signals must move";
    }
    const std::vector<float> v0 = dertest::DataFileValues<float>(rec.VirtualFilePath(0));
    const std::vector<float> v1 = dertest::DataFileValues<float>(rec.VirtualFilePath(1));
    ASSERT_EQ(v0.size(), 1500u);
    ASSERT_EQ(v1.size(), 1500u);
    // The arithmetic repeats the settings made with SetLinearChannel. With a raw count of 8 on all
    // three, a = 4, b = (4 + 1) - 4 = 1 and c = 4, so the formulas give 6 and 0.
    for (size_t j = 0; j < 1500; ++j) {
        const float a = tim[0][j] * 0.5f;
        const float b = (tim[1][j] * 0.25f * 2.0f + 1.0f) - 4.0f;
        const float c = tim[2][j] * 0.5f;
        ASSERT_FLOAT_EQ(v0[j], a + b * 2.0f) << j;
        ASSERT_FLOAT_EQ(v1[j], (c - a) / 4.0f) << j;
    }
    for (int v = 0; v < 2; ++v) {
        const std::string bytes = vqtest::ReadBytes(rec.VirtualFilePath(v));
        // Header fields by byte offset: the tag at 0, the channel number at 16 and the sample
        // count at 28.
        EXPECT_EQ(dertest::Int32At(bytes, 0), 21590);
        EXPECT_EQ(dertest::Int32At(bytes, 16), 128 + v);
        EXPECT_EQ(dertest::Int32At(bytes, 28), 1500);
    }
    EXPECT_EQ(rec.VirtualFilePath(1), GetVirtualDataFilePath(s.projectDir, "run", 1));
    EXPECT_TRUE(sink.boxes.empty());
}

}  // namespace
