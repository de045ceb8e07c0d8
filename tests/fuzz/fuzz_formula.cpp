// Formulas of virtual channels: any text, as a set file may hold it, gives an
// evaluator that computes without touching memory it does not own, and the
// one-sample path of a live recording computes what the block path computes,
// sample by sample.
//
// Input: the channel list's length in the first byte, the formula after it.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "derived/CVirtualEval.h"

namespace {

constexpr int kBlock = 64;

bool SameFloat(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Up to eight project channels: Ch01, Ch02, Ch05, Ch09, Ch10, Ch64, Ch127, Ch128.
    const int32_t all[] = {0, 1, 4, 8, 9, 63, 126, 127};
    const int channels = data[0] % 9;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Inputs with zeros (division), negatives, huge values and a NaN, one
    // entry missing when there are several channels.
    std::vector<std::vector<float>> blocks(static_cast<size_t>(channels), std::vector<float>(kBlock));
    const float kValues[] = {0.0f, 1.0f, -2.5f, 3e38f, -3e38f, 1e-30f, 7.0f, NAN};
    for (int k = 0; k < channels; ++k)
        for (int i = 0; i < kBlock; ++i) blocks[size_t(k)][size_t(i)] = kValues[(i * (k + 3) + k) % 8];
    std::vector<const float*> inputs(size_t(channels) + 1, nullptr);
    for (int k = 0; k < channels; ++k) inputs[size_t(k)] = k == 3 ? nullptr : blocks[size_t(k)].data();

    CVirtualEval block, single;
    const bool parsed = block.SetFormula(text);
    FUZZ_CHECK(single.SetFormula(text) == parsed, "parse differs");
    for (CVirtualEval* e : {&block, &single}) {
        e->SetChannelList(all, channels);
        e->SetBlockLength(kBlock);
    }
    std::vector<float> whole(kBlock + 1, 42.0f), one(kBlock + 1, 42.0f);
    block.Evaluate(inputs.data(), whole.data(), kBlock);
    for (int i = 0; i < kBlock; ++i) single.EvaluateSample(inputs.data(), one.data(), i);
    FUZZ_CHECK(whole[kBlock] == 42.0f && one[kBlock] == 42.0f, "written beyond the block");
    for (int i = 0; i < kBlock; ++i)
        FUZZ_CHECK(SameFloat(whole[size_t(i)], one[size_t(i)]),
                   "sample " + std::to_string(i) + ": " + std::to_string(whole[size_t(i)]) + " / " +
                       std::to_string(one[size_t(i)]));
    // Without any input array: nothing to read, nothing to crash on.
    block.Evaluate(nullptr, whole.data(), kBlock);
    single.EvaluateSample(nullptr, one.data(), 0);
    return 0;
}
