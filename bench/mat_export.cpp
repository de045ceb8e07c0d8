// The MAT-file writer (MAT 5, uncompressed, the caller's array written
// without a copy) beside a plain write of the same bytes from the same array
// with the same final flush to the disk, run in turn in every iteration so
// both see the same disk and the same load. x_plain is the writer's speed as
// a fraction of the plain write's (1 is as fast).
#include "export_mat/CMatFileWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchPeer.h"

namespace {

std::string ScratchFile(const char* name) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/" + name;
}

// The file's bytes as one would write them by hand: everything before the
// data, then the array itself, in large writes, then the flush.
bool PlainWrite(const std::string& path, const std::vector<char>& head, const double* data, size_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, head.data(), head.size()) == ssize_t(head.size());
    const char* p = reinterpret_cast<const char*>(data);
    for (size_t done = 0; ok && done < bytes;) {
        const ssize_t n = ::write(fd, p + done, std::min<size_t>(bytes - done, size_t(1) << 26));
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

void BM_MatWriter(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    std::vector<double> data(size_t(rows) * columns);
    for (size_t j = 0; j < data.size(); ++j) data[j] = double(j) / 3.0;
    const std::string path = ScratchFile("bench_export.mat");
    const std::string plainPath = ScratchFile("bench_disk.bin");
    const size_t dataBytes = data.size() * sizeof(double);
    CMatFileWriter writer;
    std::vector<double> ours, plain;
    int64_t bytes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(writer.Write(path.c_str(), 1000, data.data(), rows, columns, true));
        const double s = benchpeer::Seconds(std::chrono::steady_clock::now() - start);
        ours.push_back(s);
        state.SetIterationTime(s);
        struct stat st;
        const size_t fileBytes = ::stat(path.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
        bytes += int64_t(fileBytes);
        const std::vector<char> head(fileBytes > dataBytes ? fileBytes - dataBytes : 0, 0);
        start = std::chrono::steady_clock::now();
        PlainWrite(plainPath, head, data.data(), dataBytes);
        plain.push_back(benchpeer::Seconds(std::chrono::steady_clock::now() - start));
    }
    ::unlink(path.c_str());
    ::unlink(plainPath.c_str());
    state.SetBytesProcessed(bytes);
    benchpeer::ReportPeer(state, "plain", ours, plain, "");
}
BENCHMARK(BM_MatWriter)
    ->Args({1 << 20, 8})
    ->Args({1 << 18, 128})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
