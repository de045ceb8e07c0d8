// Samples per second of the virtual-channel evaluator for typical formulas,
// over whole 1024-sample blocks and one newest sample at a time, beside the
// same formulas in muparser (when built with it).
#include "derived/CVirtualEval.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

#ifdef VQ_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// Each formula sees eight channels of 1024 samples. ChainOurs writes a channel number behind a
// fixed "Ch0", so kChannels above 9 would produce names such as "Ch010" that MuSetup doesn't
// define.
constexpr int kBlock = 1024;
constexpr int kChannels = 8;

struct Formula {
    std::string name;
    std::string ours;  // the editor's form: blank after every token
    std::string mu;
};

// Every third operand is a constant, the others are channels. The text begins "Ch01 + Ch02 * Ch03
// - 1.500000 / Ch05 ", and the modulo takes the channel number back to 1 at k = 7.
std::string ChainOurs()
{
    // 20 operations cycling through the four operators and eight channels.
    std::string text = "Ch01 ";
    const char ops[] = {'+', '*', '-', '/'};
    for (int k = 0; k < 20; ++k) {
        text += std::string(1, ops[k % 4]) + " ";
        text += (k % 3 == 2) ? std::string("1.500000 ")
                             : "Ch0" + std::to_string(1 + (k + 1) % kChannels) + " ";
    }
    return text;
}

// Removing the blanks is the whole conversion: "Ch01 + Ch02 " becomes "Ch01+Ch02". The channel
// names pass through unchanged, so they have to match the ones MuSetup defines.
std::string ToMu(const std::string& ours)
{
    std::string mu;
    for (char c : ours)
        if (c != ' ')
            mu.push_back(c);
    return mu;
}

std::vector<Formula> Formulas()
{
    std::vector<Formula> list = {
        {"sum", "Ch01 + Ch02 ", ""},
        {"scale_offset", "Ch01 * 2.500000 + Ch02 ", ""},
        {"bracket_ratio", "( Ch01 - Ch02 ) / ( Ch03 + 1.000000 ) ", ""},
        {"chain20", ChainOurs(), ""},
    };
    // The muparser text is derived from ours rather than typed a second time, so the two sides
    // can't drift apart when a formula is edited.
    for (Formula& f : list)
        f.mu = ToMu(f.ours);
    return list;
}

struct Data {
    std::vector<std::vector<float>> blocks;
    std::vector<const float*> ptrs;
    std::vector<int32_t> channels;
    Data() : blocks(kChannels, std::vector<float>(kBlock))
    {
        for (int k = 0; k < kChannels; ++k) {
            for (int i = 0; i < kBlock; ++i)
                blocks[k][i] = 1.0f + 0.5f * std::sin(0.01f * static_cast<float>(i * (k + 1)));
            // Points into the inner vector, so blocks must not be resized afterwards, and a copy
            // of Data would still point at the original's samples.
            ptrs.push_back(blocks[k].data());
            channels.push_back(k);
        }
    }
};

const Data& TheData()
{
    // Built on the first call and then shared read-only, so every benchmark works on identical
    // samples.
    static Data data;
    return data;
}

// Times whole-block evaluation. The formula, channel list and block length are set once before the
// loop, so parsing is not part of the figure.
void OursBlock(benchmark::State& state, const Formula& f)
{
    const Data& d = TheData();
    CVirtualEval eval;
    if (!eval.SetFormula(f.ours)) {
        state.SkipWithError("formula does not parse");
        return;
    }
    eval.SetChannelList(d.channels.data(), kChannels);
    eval.SetBlockLength(kBlock);
    std::vector<float> out(kBlock);
    for (auto _ : state) {
        eval.Evaluate(d.ptrs.data(), out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// Runs the same 1024 samples as OursBlock but with one call per sample. One iteration still counts
// kBlock items, which makes the two rates directly comparable.
void OursNewestSample(benchmark::State& state, const Formula& f)
{
    const Data& d = TheData();
    CVirtualEval eval;
    eval.SetFormula(f.ours);
    eval.SetChannelList(d.channels.data(), kChannels);
    eval.SetBlockLength(kBlock);
    std::vector<float> out(kBlock);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i)
            eval.EvaluateSample(d.ptrs.data(), out.data(), i);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

#ifdef VQ_HAVE_MUPARSER
// muparser's bulk mode may run on several OpenMP threads; hold it to one so
// that both sides use one core.
void SingleThreadMuparser()
{
    using SetThreads = void (*)(int);
    // Looked up at run time so that the benchmark needs no OpenMP at link time; without an OpenMP
    // runtime in the process the lookup gives null and nothing is done.
    if (auto fn = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        fn(1);
}

// Binds the channel names to memory. The parser keeps the addresses it is given, so arrays and
// scalars must keep their storage for as long as it evaluates.
struct MuSetup {
    mu::Parser parser;
    std::vector<std::vector<double>> arrays;  // bulk: one array per channel
    std::vector<double> scalars;              // one sample at a time
    MuSetup(const Formula& f, bool bulk)
        : arrays(kChannels, std::vector<double>(kBlock)), scalars(kChannels)
    {
        const Data& d = TheData();
        for (int k = 0; k < kChannels; ++k) {
            for (int i = 0; i < kBlock; ++i)
                arrays[k][i] = d.blocks[k][i];
            char name[8];
            std::snprintf(name, sizeof name, "Ch%02d", k + 1);
            // In bulk mode the variable is the start of an array that the parser steps through;
            // otherwise it is a single double that the caller refills before each Eval.
            parser.DefineVar(name, bulk ? arrays[k].data() : &scalars[k]);
        }
        parser.SetExpr(f.mu);
    }
};

void MuBulk(benchmark::State& state, const Formula& f)
{
    SingleThreadMuparser();
    MuSetup mu(f, true);
    std::vector<double> out(kBlock);
    try {
        // muparser parses on the first evaluation, so this call brings out syntax errors here and
        // keeps the parsing out of the timed loop.
        mu.parser.Eval(out.data(), kBlock);
    } catch (const mu::Parser::exception_type& e) {
        state.SkipWithError(e.GetMsg().c_str());
        return;
    }
    // Both sides must compute the same thing.
    CVirtualEval eval;
    eval.SetFormula(f.ours);
    eval.SetChannelList(TheData().channels.data(), kChannels);
    eval.SetBlockLength(kBlock);
    std::vector<float> ours(kBlock);
    eval.Evaluate(TheData().ptrs.data(), ours.data(), kBlock);
    // Compares 11 samples (0, 97, ... 970). The tolerance is absolute near zero and relative for
    // large values, as ours are floats and muparser's doubles: a result of 2 may differ by 0.003.
    for (int i = 0; i < kBlock; i += 97) {
        if (std::fabs(out[i] - ours[i]) > 1e-3 * (1.0 + std::fabs(out[i]))) {
            state.SkipWithError("muparser and the evaluator disagree");
            return;
        }
    }
    for (auto _ : state) {
        mu.parser.Eval(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void MuNewestSample(benchmark::State& state, const Formula& f)
{
    MuSetup mu(f, false);
    std::vector<double> out(kBlock);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) {
            // Refilling the eight scalars is part of the timed work, whether or not the formula
            // uses all of them.
            for (int k = 0; k < kChannels; ++k)
                mu.scalars[k] = mu.arrays[k][i];
            out[i] = mu.parser.Eval();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
#endif

// The initializer runs before main, so the benchmarks are registered by the time the library looks
// for them. Names such as "block/ours/sum" let a filter pick one mode, side or formula.
const bool g_registered = [] {
    static const std::vector<Formula> formulas = Formulas();
    for (const Formula& f : formulas) {
        benchmark::RegisterBenchmark(("block/ours/" + f.name).c_str(), OursBlock, f);
#ifdef VQ_HAVE_MUPARSER
        benchmark::RegisterBenchmark(("block/muparser/" + f.name).c_str(), MuBulk, f);
#endif
        benchmark::RegisterBenchmark(("sample/ours/" + f.name).c_str(), OursNewestSample, f);
#ifdef VQ_HAVE_MUPARSER
        benchmark::RegisterBenchmark(("sample/muparser/" + f.name).c_str(), MuNewestSample, f);
#endif
    }
    return true;
}();

}  // namespace
