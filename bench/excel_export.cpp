// Cells per second of the workbook export (number texts typed into cells,
// streamed into the compound file), beside the time the disk takes to write
// the same bytes in 1 MiB pieces with the same final flush.
#include "export_excel/core/CExcelExport.h"
#include "export_excel/core/CExcelExportProgress.h"
#include "export_excel/core/CXlsWorkbookWriter.h"
#include "platform/MessageBox.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CNoProgress : public CExcelExportProgress {
public:
    void SetRange(int) override {}
    void SetProgress(int) override {}
    bool ContinueExport() override { return true; }
};

std::string ScratchFile(const char* name) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/" + name;
}

off_t FileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// rows x channels values with the time column and the header, as the program exports them.
void BM_ExcelExport(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    std::vector<double> times(rows);
    std::vector<double> data(size_t(rows) * channels);
    std::vector<short> ids(channels);
    for (int i = 0; i < rows; ++i) times[i] = 0.001 * i;
    for (size_t j = 0; j < data.size(); ++j) data[j] = 1.2345678 * double(j % 10007) - 5000;
    for (int k = 0; k < channels; ++k) ids[k] = short(k);
    CExcelExport::Request r;
    r.timeTitle = "时间(s)";
    r.withTime = true;
    r.times = times.data();
    r.withHeader = true;
    r.channelIds = ids.data();
    r.data = data.data();
    r.rows = rows;
    r.channels = channels;
    r.path = ScratchFile("bench_export.xls");
    CNoProgress progress;
    for (auto _ : state) benchmark::DoNotOptimize(CExcelExport::Run(r, progress));
    const off_t bytes = FileSize(r.path);
    ::unlink(r.path.c_str());
    state.SetItemsProcessed(state.iterations() * int64_t(rows) * (channels + 1));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
    state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ExcelExport)->Args({100000, 8})->Args({65536 * 2, 16})->Unit(benchmark::kMillisecond);

// The disk alone: the bytes of the workbook above, written and flushed.
void BM_DiskWriteSameBytes(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    // Number cells dominate: their bytes, plus the header and the container.
    const uint64_t bytes = uint64_t(rows) * (channels + 1) * CXlsWorkbookWriter::kNumberCellBytes;
    const std::string path = ScratchFile("bench_disk.bin");
    std::vector<char> chunk(1 << 20, 'x');
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (uint64_t done = 0; done < bytes;) {
            size_t n = size_t(std::min<uint64_t>(chunk.size(), bytes - done));
            if (::write(fd, chunk.data(), n) != ssize_t(n)) break;
            done += n;
        }
        ::fsync(fd);
        ::close(fd);
    }
    ::unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * int64_t(rows) * (channels + 1));
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_DiskWriteSameBytes)->Args({100000, 8})->Args({65536 * 2, 16})->Unit(benchmark::kMillisecond);

}  // namespace
