// Speed of the recorded-data exports that run on the user-interface thread:
// the text file of 8 and of 16 channels with their time column, beside
// numpy.savetxt writing the same bytes (alone, and with the flush to the
// disk the export makes before it replaces its file: x_savetxt_fsync), and
// the cut of 8 channels into a new project, against the bytes it writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchPeer.h"
#include "BenchProject.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "views/core/CDataCutCore.h"
#include "views/core/CExportTimeColumn.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/CGraphViewState.h"

namespace {

constexpr int kChannels = 8;
using benchproject::Project;

// The one-file export of every channel with its time column, beside
// numpy.savetxt of the same matrix (the times and values the export writes)
// in the same formats, each run in turn so both see the same machine.
void BM_TextExportOneFile(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    Project p(samples, channels);
    CGraphViewState view;
    view.LineCount = std::min(channels, CGraphViewState::kMaxLines);
    for (int c = 0; c < view.LineCount; ++c) view.LineData[c] = c;
    view.m_nTotalPoints = samples;
    SaveDataChoices choices;
    choices.m_nDataRange = 1;
    choices.m_nSaveMode = 2;
    choices.m_bSaveTime = 1;
    choices.m_nChannelRange = 2;  // all channels, whatever the view shows
    for (int c = 0; c < channels; ++c) choices.m_bChannelSelected[c] = 1;

    // The matrix the file shows, row by row: time, then each channel.
    const CExportTimeColumn time = CExportTimeColumn::FromHost(p.host);
    std::vector<double> matrix(static_cast<size_t>(samples) * (channels + 1));
    for (int r = 0; r < samples; ++r) {
        double* row = matrix.data() + static_cast<size_t>(r) * (channels + 1);
        row[0] = time.Value(r);
        for (int c = 0; c < channels; ++c) row[c + 1] = ConvertRawToValue(p.raw[static_cast<size_t>(r)], c);
    }
    const std::string matrixPath = p.dir + "/matrix.bin";
    benchpeer::WriteDoubles(matrixPath, matrix);
    const std::string peerPath = p.dir + "/peer.txt";
    const std::vector<std::string> peerArgs = {matrixPath, std::to_string(samples), std::to_string(channels + 1),
                                               peerPath, std::to_string(time.Decimals() + 3),
                                               std::to_string(view.DigitsY)};

    std::vector<double> ours, peer, peerFlushed;
    std::string why;
    int64_t bytes = 0;
    for (auto _ : state) {
        const benchpeer::PeerRun run = benchpeer::RunPeer("savetxt_peer.py", peerArgs);
        if (run.ok) {
            peer.push_back(run.figures.at("savetxt"));
            peerFlushed.push_back(run.figures.at("savetxt_fsync"));
        } else {
            why = run.why;
        }
        const auto start = std::chrono::steady_clock::now();
        CGraphDataExport e(view, {&view}, choices);
        e.MarkChannels(CGraphDataExport::kText);
        e.ComputeSampleRange();
        e.WriteText({p.dir, "out", "txt"});
        const double s = benchpeer::Seconds(std::chrono::steady_clock::now() - start);
        ours.push_back(s);
        state.SetIterationTime(s);
        bytes += GetFileSize(p.dir + "/out.txt");
    }
    state.SetBytesProcessed(bytes);
    benchpeer::ReportPeer(state, "savetxt", ours, peer, why);
    if (!peerFlushed.empty()) {
        // The export syncs its file before it replaces the old one.
        const double flushed = benchpeer::Median(peerFlushed);
        state.counters["savetxt_fsync_ms"] = flushed * 1e3;
        state.counters["x_savetxt_fsync"] = flushed / benchpeer::Median(ours);
    }
    if (!peer.empty()) {
        // Both write the same bytes: the figures compare like with like.
        std::string a, b;
        ReadWholeFile(p.dir + "/out.txt", &a);
        ReadWholeFile(peerPath, &b);
        state.counters["same_bytes"] = a == b ? 1 : 0;
    }
}
BENCHMARK(BM_TextExportOneFile)
    ->Args({1 << 17, 8})
    ->Args({200000, 16})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DataCut(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    Project p(blocks * 1024, kChannels);
    DataCutSource src{p.dir, "b", p.dir + "/b.v2p", p.dir + "/b.chn", ""};
    int run = 0;
    for (auto _ : state) {
        const std::string folder = p.dir + "/cut" + std::to_string(run++);
        CDataCutCore::CutProject(src, folder, "c", 0, blocks);
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kChannels * blocks * 2048);
}
BENCHMARK(BM_DataCut)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
