// Graph window drawing: loading and drawing one window of 8 lines from a long
// record (10 million samples per channel), drawing it again, the full-record
// display of that record (its first draw, and the redraws and zoom steps after it), and
// redrawing 8 views of 8 lines of 1024 points each. BM_ReadRecordBytes reads
// the 8 files once from the page cache: the floor of the first full-record
// draw.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/CFile.h"
#include "platform/CProfile.h"
#include "platform/Files.h"
#include "views/core/CEnvelopeCache.h"
#include "views/core/CGraphViewHostValues.h"
#include "views/graph/CVQ6052View.h"

namespace {

constexpr int kLines = 8;
constexpr int kRecord = 10'000'000;

QApplication* App() {
    static int argc = 1;
    static char name[] = "bench_graph_render";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

// A project folder with 8 channel files of kRecord samples, made once.
struct LongRecord {
    std::string dir;
    CGraphViewHostValues host;
    LongRecord() {
        App();
        dir = (std::filesystem::temp_directory_path() / "vqbench_graph").string();
        std::filesystem::create_directories(dir);
        CProfile::Instance().SetPath(JoinPath(dir, "profile.ini"));
        ResetChannelSets();
        g_channelCount = kLines;
        for (int c = 0; c < kLines; ++c) {
            SetDefaultChannelParam(c);
            g_channelList[c] = c;
        }
        std::vector<int16_t> block(1 << 16);
        for (int c = 0; c < kLines; ++c) {
            const std::string path = GetChannelDataFilePath(dir, "bench", c);
            if (!FileExists(path) || GetFileSize(path) != kDataFileHeaderArea + int64_t{kRecord} * 2) {
                CFile f;
                f.Open(path, CFile::modeCreate | CFile::modeWrite);
                std::vector<char> header(kDataFileHeaderArea, 0);
                f.Write(header.data(), header.size());
                for (int done = 0; done < kRecord; done += static_cast<int>(block.size())) {
                    const int n = std::min<int>(static_cast<int>(block.size()), kRecord - done);
                    for (int i = 0; i < n; ++i)
                        block[i] = static_cast<int16_t>(3000 * std::sin((done + i) * 1e-4 * (c + 1)) + (i % 7) * 40);
                    f.Write(block.data(), static_cast<size_t>(n) * 2);
                }
                f.Close();
            }
            DataFileHeader h;
            CoefficientBlock b;
            DataFileSampling s;
            s.TotalDataCount = kRecord;
            s.DataBlockCount = kRecord / 1024;
            BuildDataFileHeader(&h, &b, c, s);
            WriteDataFileHeader(path, h, b);
        }
        host.m_strProjectDir = dir;
        host.m_strProjectName = "bench";
        host.m_bProjectOpen = true;
        host.m_nTotalDataCount = kRecord;
        host.m_nDataBlockCount = kRecord / 1024;
        SetGraphViewHost(&host);
    }
};

LongRecord& Record() {
    static LongRecord r;
    return r;
}

std::unique_ptr<CVQ6052View> EightLineView() {
    Record();
    std::unique_ptr<CVQ6052View> v(CVQ6052View::CreateObject());
    v->resize(1100, 600);
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    v->OnSize(RECT{0, 0, 1100, 600});
    v->LineCount = kLines;
    for (int i = 0; i < kLines; ++i) v->LineData[i] = i;
    v->InitLineScales();
    return v;
}

void LoadWindow(CVQ6052View* v, int start, int width, bool fullRecord) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    v->m_bFullRecord = fullRecord;
    v->NowStartData = start;
    v->ScreenDataLeft = 0;
    v->ScreenDataRight = width - 1;
    v->NormalizeWindow(true);
    v->BuildDataFilePaths();
    v->AllocLineBuffers();
    v->m_bDataValid = v->LoadScreenData() != 0;
    v->ComputeYRange();
    v->ComputePixelFactors();
}

void BM_LoadAndRenderWindowOf8Lines(benchmark::State& state) {
    auto v = EightLineView();
    const int width = static_cast<int>(state.range(0));
    int start = 0;
    for (auto _ : state) {
        LoadWindow(v.get(), start, width, false);
        v->RenderScreen();
        start = (start + 7'777'777) % (kRecord - width);
    }
    state.SetItemsProcessed(state.iterations() * kLines * width);
}
BENCHMARK(BM_LoadAndRenderWindowOf8Lines)->Arg(1024)->Arg(262144)->Unit(benchmark::kMillisecond);

// The same window drawn again without loading it (a repaint, a vertical zoom
// step of a window zoomed out): the curves reduced from the buffers.
void BM_RedrawWindowOf8Lines(benchmark::State& state) {
    auto v = EightLineView();
    const int width = static_cast<int>(state.range(0));
    LoadWindow(v.get(), 1'234'567, width, false);
    v->RenderScreen();
    for (auto _ : state) v->RenderScreen();
    state.SetItemsProcessed(state.iterations() * kLines * width);
}
BENCHMARK(BM_RedrawWindowOf8Lines)->Arg(262144)->Unit(benchmark::kMillisecond);

// The first full-record draw: every envelope is read from the files.
void BM_FullRecordEnvelopeOf8Lines(benchmark::State& state) {
    auto v = EightLineView();
    for (auto _ : state) {
        CEnvelopeCache::Instance().Clear();
        LoadWindow(v.get(), 0, 1024, true);
        v->RenderScreen();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kLines} * kRecord);
}
BENCHMARK(BM_FullRecordEnvelopeOf8Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

// What reading every sample of the record costs: the 8 files read in large
// pieces into one buffer, one file after the other.
void BM_ReadRecordBytes(benchmark::State& state) {
    Record();
    std::vector<char> buffer(4 << 20);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (int c = 0; c < kLines; ++c) {
            const int fd = ::open(GetChannelDataFilePath(Record().dir, "bench", c).c_str(), O_RDONLY);
            if (fd < 0) continue;
            ssize_t got;
            while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) bytes += got;
            ::close(fd);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadRecordBytes)->Unit(benchmark::kMillisecond);

// Later redraws of the full-record display: the window drawn again as it is,
// the envelope taken again by a reload (as the window commands do), and a
// vertical zoom step.
void BM_FullRecordRedraw(benchmark::State& state) {
    auto v = EightLineView();
    LoadWindow(v.get(), 0, 1024, true);
    v->RenderScreen();
    for (auto _ : state) v->RenderScreen();
}
BENCHMARK(BM_FullRecordRedraw)->Unit(benchmark::kMillisecond);

void BM_FullRecordReloadAndRedraw(benchmark::State& state) {
    auto v = EightLineView();
    LoadWindow(v.get(), 0, 1024, true);
    v->RenderScreen();
    for (auto _ : state) {
        LoadWindow(v.get(), 0, 1024, true);
        v->RenderScreen();
    }
}
BENCHMARK(BM_FullRecordReloadAndRedraw)->Unit(benchmark::kMillisecond);

void BM_FullRecordZoomStep(benchmark::State& state) {
    auto v = EightLineView();
    LoadWindow(v.get(), 0, 1024, true);
    v->RenderScreen();
    bool in = true;
    for (auto _ : state) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            if (v->StepZoomY(in) == CGraphViewState::kWindowKept) in = !in;
        }
        v->RenderScreen();
    }
}
BENCHMARK(BM_FullRecordZoomStep)->Unit(benchmark::kMillisecond);

void BM_Redraw8ViewsOf8Lines(benchmark::State& state) {
    std::vector<std::unique_ptr<CVQ6052View>> views;
    for (int k = 0; k < 8; ++k) {
        views.push_back(EightLineView());
        LoadWindow(views.back().get(), k * 100'000, 1024, false);
    }
    for (auto _ : state) {
        for (auto& v : views) v->RenderScreen();
    }
    state.SetItemsProcessed(state.iterations() * 8 * kLines * 1024);
}
BENCHMARK(BM_Redraw8ViewsOf8Lines)->Unit(benchmark::kMillisecond);

}  // namespace
