// The whole MAT export command after its dialogs, one file of every channel:
// the marks and the range, reading the data files, converting the counts to
// values and writing the MAT file through the library's writer, beside
// scipy.io.savemat of the same matrix with the same four variables (alone and
// with the flush to the disk the library makes), run in turn in every
// iteration so both see the same machine. matrix_ms is the command up to the
// library (the matrix read and converted, nothing written); x_savemat_fsync
// compares with savemat followed by the flush the library makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchPeer.h"
#include "BenchProject.h"
#include "export_mat/CMatFileWriter.h"
#include "model/ChannelModel.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/CGraphViewState.h"

namespace {

// What the command's writer does with the library's CreateMatFileEx.
class CBenchMatWriter : public CExportMatrixWriter {
public:
    int Write(const std::string& path, const ExportMatrix& m) override {
        CMatFileWriter w;
        return w.Write(path.c_str(), m.sampleFrequency, m.data.data(), m.rows, m.columns, true) ? kWritten
                                                                                               : kNotWritten;
    }
};

// The command up to the library: the matrix read and converted, nothing written.
class CNoMatWriter : public CExportMatrixWriter {
public:
    int Write(const std::string&, const ExportMatrix& m) override {
        benchmark::DoNotOptimize(m.data.data());
        return kWritten;
    }
};

void BM_MatExportCommand(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    benchproject::Project p(samples, channels);
    CGraphViewState view;
    view.LineCount = 1;
    view.LineData[0] = 0;
    view.m_nTotalPoints = samples;
    SaveDataChoices choices;
    choices.m_nDataRange = 1;
    choices.m_nSaveMode = 2;
    choices.m_nChannelRange = 2;
    for (int c = 0; c < channels; ++c) choices.m_bChannelSelected[c] = 1;

    std::vector<double> matrix(static_cast<size_t>(samples) * channels);
    for (int c = 0; c < channels; ++c)
        for (int r = 0; r < samples; ++r)
            matrix[static_cast<size_t>(c) * samples + r] = ConvertRawToValue(p.raw[static_cast<size_t>(r)], c);
    const std::string matrixPath = p.dir + "/matrix.bin";
    benchpeer::WriteDoubles(matrixPath, matrix);
    const std::vector<std::string> peerArgs = {matrixPath, std::to_string(samples), std::to_string(channels),
                                               p.dir + "/peer.mat",
                                               std::to_string(p.host.GetSampleFrequency())};

    std::vector<double> ours, peer, peerFlushed, matrixOnly;
    std::string why;
    int64_t bytes = 0;
    for (auto _ : state) {
        const benchpeer::PeerRun run = benchpeer::RunPeer("savemat_peer.py", peerArgs);
        if (run.ok) {
            peer.push_back(run.figures.at("savemat"));
            peerFlushed.push_back(run.figures.at("savemat_fsync"));
        } else {
            why = run.why;
        }
        const auto start = std::chrono::steady_clock::now();
        CGraphDataExport e(view, {&view}, choices);
        e.MarkChannels(CGraphDataExport::kMat);
        e.ComputeSampleRange();
        CBenchMatWriter writer;
        e.WriteMatrices({p.dir, "out", "mat"}, CGraphDataExport::kMat, &writer);
        const double s = benchpeer::Seconds(std::chrono::steady_clock::now() - start);
        ours.push_back(s);
        state.SetIterationTime(s);
        bytes += GetFileSize(p.dir + "/out.mat");
        const auto matrixStart = std::chrono::steady_clock::now();
        CGraphDataExport m(view, {&view}, choices);
        m.MarkChannels(CGraphDataExport::kMat);
        m.ComputeSampleRange();
        CNoMatWriter none;
        m.WriteMatrices({p.dir, "none", "mat"}, CGraphDataExport::kMat, &none);
        matrixOnly.push_back(benchpeer::Seconds(std::chrono::steady_clock::now() - matrixStart));
    }
    state.SetBytesProcessed(bytes);
    benchpeer::ReportPeer(state, "savemat", ours, peer, why);
    state.counters["matrix_ms"] = benchpeer::Median(matrixOnly) * 1e3;
    if (!peerFlushed.empty()) {
        const double flushed = benchpeer::Median(peerFlushed);
        state.counters["savemat_fsync_ms"] = flushed * 1e3;
        state.counters["x_savemat_fsync"] = flushed / benchpeer::Median(ours);
    }
}
BENCHMARK(BM_MatExportCommand)->Args({200000, 16})->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
