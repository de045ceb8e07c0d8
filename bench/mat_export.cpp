// MB per second of the MAT-file writer (MAT 5, uncompressed, the caller's
// array written without a copy), beside the disk writing the same bytes in
// 1 MiB pieces with the same final flush.
#include "export_mat/CMatFileWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ScratchFile(const char* name) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/" + name;
}

void BM_MatWriter(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    std::vector<double> data(size_t(rows) * columns);
    for (size_t j = 0; j < data.size(); ++j) data[j] = double(j) / 3.0;
    const std::string path = ScratchFile("bench_export.mat");
    CMatFileWriter writer;
    for (auto _ : state) benchmark::DoNotOptimize(writer.Write(path.c_str(), 1000, data.data(), rows, columns, true));
    struct stat st;
    const off_t bytes = ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
    ::unlink(path.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_MatWriter)->Args({1 << 20, 8})->Args({1 << 18, 128})->Unit(benchmark::kMillisecond);

void BM_DiskWriteSameBytes(benchmark::State& state) {
    const uint64_t bytes = uint64_t(state.range(0)) * uint64_t(state.range(1)) * 8;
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
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_DiskWriteSameBytes)->Args({1 << 20, 8})->Args({1 << 18, 128})->Unit(benchmark::kMillisecond);

}  // namespace
