// Speed of the recorded-data exports that run on the user-interface thread:
// the text file of 8 channels (all three columns kinds: time, values) and the
// cut of 8 channels into a new project, against the bytes they write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "views/core/CDataCutCore.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/CGraphViewHostValues.h"
#include "views/core/CGraphViewState.h"

namespace {

constexpr int kChannels = 8;

struct Project {
    explicit Project(int samples) {
        char templ[] = "/tmp/vqbench.XXXXXX";
        dir = ::mkdtemp(templ);
        host.m_strProjectDir = dir;
        host.m_strProjectName = "b";
        host.m_nTotalDataCount = samples;
        SetGraphViewHost(&host);
        g_channelCount = kChannels;
        std::vector<int16_t> raw(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i) raw[static_cast<size_t>(i)] = static_cast<int16_t>(i % 8000 - 4000);
        for (int c = 0; c < kChannels; ++c) {
            SetDefaultChannelParam(c);
            g_channelList[c] = c;
            const std::string path = GetChannelDataFilePath(dir, "b", c);
            CFile f;
            f.Open(path, CFile::modeCreate | CFile::modeWrite);
            std::vector<char> area(kDataFileHeaderArea, 0);
            f.Write(area.data(), area.size());
            f.Write(raw.data(), raw.size() * 2);
            f.Close();
            DataFileHeader h;
            CoefficientBlock b;
            DataFileSampling s;
            s.TotalDataCount = samples;
            BuildDataFileHeader(&h, &b, c, s);
            WriteDataFileHeader(path, h, b);
        }
        WriteFileReplacing(dir + "/b.v2p", "[SystemParam]\r\nTotalDataCount=0\r\n");
        WriteFileReplacing(dir + "/b.chn", "chn");
    }
    ~Project() {
        SetGraphViewHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    CGraphViewHostValues host;
};

void BM_TextExportOneFile(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    Project p(samples);
    CGraphViewState view;
    view.LineCount = kChannels;
    for (int c = 0; c < kChannels; ++c) view.LineData[c] = c;
    view.m_nTotalPoints = samples;
    SaveDataChoices choices;
    choices.m_nDataRange = 1;
    choices.m_nSaveMode = 2;
    choices.m_bSaveTime = 1;
    int64_t bytes = 0;
    for (auto _ : state) {
        CGraphDataExport e(view, {&view}, choices);
        e.MarkChannels(CGraphDataExport::kText);
        e.ComputeSampleRange();
        e.WriteText({p.dir, "out", "txt"});
        bytes += GetFileSize(p.dir + "/out.txt");
    }
    state.SetBytesProcessed(bytes);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(samples) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextExportOneFile)->Arg(1 << 17)->Unit(benchmark::kMillisecond);

void BM_DataCut(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    Project p(blocks * 1024);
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
