// The recording cost of the sampling thread: one second of the instruments'
// stream (200 frames) at 128 channels through decoding, thinning and the
// data-file writes, without the device. The program clock moves one second
// per second of stream, so the record on disk is brought up to date (headers,
// project file, bookmarks) as often as in a real run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/CFireWireInstrument.h"
#include "acquisition/CSampleRecorder.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/Clock.h"
#include "platform/CSimBusConfig.h"
#include "platform/CSimInstrument.h"

namespace {

constexpr int kFramesPerSecond = 200;

struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "vqbench.XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) path = buf.data();
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// One second of the stream of `instruments` instruments, as the bus delivers it.
std::vector<uint8_t> OneSecondOfStream(int instruments) {
    std::vector<uint8_t> bytes;
    std::vector<CSimInstrument> sims;
    for (int s = 0; s < instruments; ++s) {
        SimSignal signals[8];
        for (int i = 0; i < 8; ++i) signals[i] = CSimBusConfig::DefaultSignal(s * 8 + i);
        sims.emplace_back(s, signals, double(kFramesPerSecond));
    }
    uint8_t frame[CSimInstrument::kFrameBytes];
    for (int k = 0; k < kFramesPerSecond; ++k)
        for (const CSimInstrument& sim : sims) {
            sim.EncodeFrame(k, frame);
            bytes.insert(bytes.end(), frame, frame + sizeof frame);
        }
    return bytes;
}

void RecordOneSecond(benchmark::State& state) {
    const int instruments = static_cast<int>(state.range(0));
    const float frequency = static_cast<float>(state.range(1));
    const bool save = state.range(2) != 0;
    for (int c = 0; c < kMaxChannels; ++c) SetDefaultChannelParam(c);
    g_channelCount = instruments * kChannelsPerInstrument;
    for (int k = 0; k < g_channelCount; ++k) {
        g_channelList[k] = k;
        g_streamIndex[k] = k;
    }
    ScratchFolder folder;
    SampleRunSettings settings;
    settings.projectDir = folder.path;
    settings.projectName = "bench";
    settings.projectFile = folder.path + "/bench.v2p";
    settings.sampleFrequency = frequency;
    settings.saveToFile = save;
    CManualClock clock;
    CClock* previousClock = SetClock(&clock);
    CFireWireInstrument instrument;
    CSampleRecorder recorder(instrument, settings);
    if (!recorder.WriteProjectFile() || !recorder.OpenFiles()) {
        SetClock(previousClock);
        state.SkipWithError("data files cannot be created");
        return;
    }
    recorder.PrepareFeed();
    g_bSampling = true;
    g_bPaused = false;
    const std::vector<uint8_t> second = OneSecondOfStream(instruments);
    for (auto _ : state) {
        for (size_t at = 0; at < second.size(); at += 4096) {
            const size_t n = std::min<size_t>(4096, second.size() - at);
            recorder.Feed(second.data() + at, static_cast<int>(n));
        }
        clock.Advance(std::chrono::seconds(1));
        // Keep the files small: the record starts again every so often.
        if (recorder.TotalDataCount() >= 64 * 1024) recorder.RequestRestart();
    }
    state.SetItemsProcessed(state.iterations() * kFramesPerSecond);
    state.SetLabel("time per iteration = CPU per second of recording");
    state.counters["updates"] = recorder.CheckpointCount();
    recorder.FinishFeed();
    g_bSampling = false;
    SetClock(previousClock);
}

}  // namespace

// Arguments: instruments, sample frequency (Hz), save to file.
BENCHMARK(RecordOneSecond)
    ->Args({16, 200, 1})
    ->Args({16, 50, 1})
    ->Args({16, 200, 0})
    ->Args({2, 200, 1})
    ->Unit(benchmark::kMicrosecond);
