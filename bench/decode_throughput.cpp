// Samples per second of the instrument's Decode: raw 14-bit frames as the
// simulated instruments stream them, turned into channel-major values minus
// the zero values. One read of the sampling thread is at most 4096 bytes; the
// larger cases show the cost per sample without the per-call overhead.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "acquisition/CFireWireInstrument.h"
#include "platform/CSimBusConfig.h"
#include "platform/CSimInstrument.h"

namespace {

// frames of `channels` channels from the default signals, with the overflow
// marker in one channel now and then.
std::vector<uint8_t> MakeFrames(int channels, int frames) {
    CSimBusConfig config;
    config.channels[2].overflowEvery = 50;
    std::vector<CSimInstrument> instruments;
    for (int slot = 0; slot < channels / 8; ++slot)
        instruments.emplace_back(slot, &config.channels[slot * 8], config.frameRate);
    std::vector<uint8_t> raw(static_cast<size_t>(channels) * 2 * static_cast<size_t>(frames));
    for (int k = 0; k < frames; ++k)
        for (size_t i = 0; i < instruments.size(); ++i)
            instruments[i].EncodeFrame(k, raw.data() + static_cast<size_t>(k) * channels * 2 + 16 * i);
    return raw;
}

void BM_Decode(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const std::vector<uint8_t> raw = MakeFrames(channels, frames);
    std::vector<float> zero(static_cast<size_t>(channels), 12.0f);
    std::vector<float> out(static_cast<size_t>(channels) * static_cast<size_t>(frames));
    CFireWireInstrument instrument;
    for (auto _ : state) {
        instrument.Decode(channels, frames, zero.data(), raw.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(channels) * frames);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(raw.size()));
}

// (channels, frames): one full 4096-byte read for 16 and 128 channels, and
// 1024-frame blocks.
BENCHMARK(BM_Decode)
    ->ArgNames({"channels", "frames"})
    ->Args({16, 128})
    ->Args({128, 16})
    ->Args({16, 1024})
    ->Args({128, 1024});

}  // namespace
