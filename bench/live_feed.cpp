// Cost of the live display side per kept frame at 128 channels: the overview
// point, the envelope and the graph views fed (eight views of eight lines),
// and the statistics and peak search of one shown block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "acquisition/CLiveMonitor.h"
#include "model/ChannelModel.h"
#include "views/core/CGraphViewState.h"

namespace {

// Channel number, list index and stream position all coincide, so a frame can be filled by channel
// number directly. These are globals, which is why each benchmark sets them before it builds its
// views.
void UseAllChannels() {
    for (int c = 0; c < kMaxChannels; ++c) {
        SetDefaultChannelParam(c);
        g_channelList[c] = c;
        g_streamIndex[c] = c;
    }
    g_channelCount = kMaxChannels;
}

std::vector<std::unique_ptr<CGraphViewState>> Views(int count) {
    std::vector<std::unique_ptr<CGraphViewState>> views;
    for (int w = 0; w < count; ++w) {
        auto v = std::make_unique<CGraphViewState>();
        v->OnSize(RECT{0, 0, 800, 600});
        v->LineType = 1;
        v->LineCount = 8;
        // Deals out consecutive channels, wrapping at kMaxChannels: view 3 gets 24 to 31.
        for (int i = 0; i < 8; ++i) v->LineData[i] = (w * 8 + i) % kMaxChannels;
        // BM_StatisticsAndPeakOfABlock writes into m_pRawData as soon as it has its view, so the
        // buffers must exist before the view is handed out.
        v->AllocLineBuffers();
        views.push_back(std::move(v));
    }
    return views;
}

void BM_LiveFrame(benchmark::State& state) {
    UseAllChannels();
    LiveMonitorSettings s;
    s.sampleFrequency = 200.0f;
    s.measureTime = true;
    // 120000 samples, ten minutes at 200 Hz.
    s.measureSamples = 200 * 600;
    s.recordLength = 200 * 600;
    CLiveMonitor monitor;
    monitor.Begin(s, kMaxChannels);
    auto owned = Views(static_cast<int>(state.range(0)));
    // Borrowed pointers: owned must outlive the loop. With Arg(0) the list is empty, which leaves
    // the cost of a frame without views.
    std::vector<CGraphViewSink*> views;
    for (auto& v : owned) views.push_back(v.get());
    std::vector<int16_t> frame(kMaxChannels);
    int n = 0;
    for (auto _ : state) {
        for (int k = 0; k < kMaxChannels; ++k) frame[static_cast<size_t>(k)] = static_cast<int16_t>((n + k) % 8000);
        monitor.AdvanceColumn(n);
        monitor.AccumulateOverviewPoint(frame.data());
        monitor.FeedLiveViews(views.data(), static_cast<int>(views.size()), frame.data(), n, n + 1,
                              nullptr, 0);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames");
}
BENCHMARK(BM_LiveFrame)->Arg(0)->Arg(8);

void BM_StatisticsAndPeakOfABlock(benchmark::State& state) {
    UseAllChannels();
    auto owned = Views(1);
    CGraphViewState& v = *owned[0];
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < v.m_nBufferLength; ++k) v.m_pRawData[i][k] = static_cast<int16_t>((k * 37 + i) % 8000);
    v.m_bDataValid = 1;
    v.ScreenDataLeft = 0;
    v.ScreenDataRight = 1023;
    v.m_nPoints = 1024;
    for (auto _ : state) {
        v.ComputeStatistics();
        benchmark::DoNotOptimize(v.FindPeakIndex(0, 1024));
    }
    // An item here is one sample of one line, 8192 per iteration, not a frame as in BM_LiveFrame.
    state.SetItemsProcessed(state.iterations() * 8 * 1024);
}
BENCHMARK(BM_StatisticsAndPeakOfABlock);

}  // namespace
