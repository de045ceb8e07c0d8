#pragma once
// The peer figures the export benchmarks print beside their own: a Python
// script of bench/peers/ run by Debian's python3 (with python3-numpy and
// python3-scipy) on a matrix the benchmark wrote, timing only the peer's own
// call. When python3 or its modules are missing the figure is absent and the
// reason is printed instead, so a run without them still says so.
//
// Benchmark code only; one thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace benchpeer {

constexpr const char kPython[] = "/usr/bin/python3";

// "name value" lines of the script's output; "unavailable <why>" when it
// could not run.
struct PeerRun {
    bool ok = false;
    std::map<std::string, double> figures;
    std::string why;
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline PeerRun RunPeer(const std::string& script, const std::vector<std::string>& args) {
    PeerRun run;
    if (::access(kPython, X_OK) != 0) {
        run.why = std::string(kPython) + " is not installed";
        return run;
    }
    std::string cmd = std::string(kPython) + " " + Quote(std::string(VQ_BENCH_DIR) + "/peers/" + script);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        run.why = "python3 could not be started";
        return run;
    }
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = ::pclose(p);
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "unavailable") {
            std::getline(words, run.why);
            return run;
        }
        double value;
        if (words >> value) run.figures[name] = value;
    }
    run.ok = status == 0 && !run.figures.empty();
    if (!run.ok && run.why.empty()) run.why = "the peer script failed: " + out;
    return run;
}

inline double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Writes doubles as they are in memory (the scripts read them with numpy).
inline bool WriteDoubles(const std::string& path, const std::vector<double>& v) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(double)));
    return static_cast<bool>(f);
}

// Puts the peer's median beside ours in the benchmark's counters and says
// once, on the label, why there is none.
inline void ReportPeer(benchmark::State& state, const char* name, const std::vector<double>& ours,
                       const std::vector<double>& peer, const std::string& why) {
    const double o = Median(ours);
    state.counters["ours_ms"] = o * 1e3;
    if (peer.empty()) {
        state.SetLabel(std::string("no ") + name + " figure: " + why);
        return;
    }
    const double p = Median(peer);
    state.counters[std::string(name) + "_ms"] = p * 1e3;
    state.counters[std::string("x_") + name] = o > 0 ? p / o : 0.0;  // how many times as fast as the peer
}

}  // namespace benchpeer
