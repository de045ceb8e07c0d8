// Cost of the live virtual channels per kept sample at 128 project channels:
// the table converting the newest sample and evaluating it for every virtual
// channel (what the recorder calls), beside recomputing the whole 1024-sample
// block after every sample.
#include "derived/CVirtualTable.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "platform/Numbers.h"

namespace {

constexpr int kBlock = 1024;
constexpr int kProjectChannels = 128;

// rawRows and resRows point into raw and res, one row of kBlock floats per channel. Resizing
// either vector after construction would leave the row pointers dangling, and a copied Live would
// still point into the source's buffers.
struct Live {
    CVirtualTable table;
    std::vector<float> raw, res;
    std::vector<const float*> rawRows;
    std::vector<float*> resRows;

    explicit Live(int virtuals) {
        for (int c = 0; c < kProjectChannels; ++c) {
            SetDefaultChannelParam(c);
            g_ChannelTable[c].voltsPerCount = 0.001f;
            g_channelList[c] = c;
        }
        g_channelCount = kProjectChannels;
        table.SetCount(virtuals);
        for (int v = 0; v < virtuals; ++v) {
            VirtualChannelRecord r;
            r.channel = 128 + v;
            // One-based channel numbers for the formula: v = 0 gives 1 and 4, v = 127 gives 128
            // and 125.
            const int a = 1 + v % kProjectChannels, b = 1 + (v * 7 + 3) % kProjectChannels;
            // Splitting off the last digit pads to two digits without limiting larger numbers: 4
            // becomes Ch04, and 128 becomes 12 and 8, so Ch128.
            r.SetFormula(StrFormat("( Ch%d%d + Ch%d%d ) * 2.500000 - Ch%d%d ", a / 10, a % 10, b / 10,
                                   b % 10, b / 10, b % 10));
            table.SetRecord(v, r);
        }
        table.PrepareRealtime(kProjectChannels, kBlock);
        raw.assign(size_t(kProjectChannels) * kBlock, 0.0f);
        // The remainder is taken unsigned and cast to int before the subtraction, so the values
        // can go below zero: they run from -8000 (i = 0) to at most 7999.
        for (size_t i = 0; i < raw.size(); ++i) raw[i] = float(int(i * 37 % 16000) - 8000);
        res.assign(size_t(virtuals) * kBlock, 0.0f);
        for (int k = 0; k < kProjectChannels; ++k) rawRows.push_back(raw.data() + size_t(k) * kBlock);
        for (int v = 0; v < virtuals; ++v) resRows.push_back(res.data() + size_t(v) * kBlock);
    }
};

void BM_NewestSample(benchmark::State& state) {
    Live live(static_cast<int>(state.range(0)));
    int index = 0;
    for (auto _ : state) {
        live.table.ComputeSample(live.rawRows.data(), kProjectChannels, index, live.resRows.data());
        // Wraps from 1023 to 0, so the index stays inside each row however many iterations run.
        index = (index + 1) % kBlock;
        benchmark::DoNotOptimize(live.res.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewestSample)->Arg(8)->Arg(32)->Arg(128);

void BM_WholeBlockPerSample(benchmark::State& state) {
    Live live(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        live.table.ComputeBlock(live.rawRows.data(), live.resRows.data(), kProjectChannels, kBlock);
        benchmark::DoNotOptimize(live.res.data());
    }
    // One item per iteration, although 1024 samples are computed, so the rate compares directly
    // with BM_NewestSample at the same argument.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeBlockPerSample)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
