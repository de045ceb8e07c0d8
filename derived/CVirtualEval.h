#pragma once
// CVirtualEval: computes one virtual channel from its formula over blocks of
// engineering-unit samples.
//
// The formula text is blank-separated tokens as the editor writes them:
// channel words "Ch" + the one-based global channel number (Ch05, Ch128),
// constants ("2.5", "-1e-07"; older sets "2.500000"), + - * / and brackets.
// It is split into FormulaToken entries (FormulaToken::SplitWords: a '-'
// where an operand is due is a number's sign), parsed into steps, and each step is one VectorOp pass
// over the block into its own step buffer; the last buffer is the result.
//
// Input blocks: Evaluate gets an array of block pointers, entry k being the
// samples of channel-list entry k (the project's k-th channel). The caller
// owns the input and output blocks; the evaluator owns its channel list,
// tokens, steps and step buffers.
//
// Calling order: SetFormula, SetChannelList, SetBlockLength, then Evaluate
// once per block (or EvaluateSample once per new sample). Evaluate and
// EvaluateSample never allocate.
//
// Threads: one thread at a time (the sampling thread for a live recording,
// the user-interface thread for the editor's computation); no locking.
#include "derived/CFormulaParser.h"
#include "derived/FormulaToken.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CVirtualEval {
public:
    // The formula field of a virtual-channel record holds at most this many
    // characters; a longer text is refused, never cut.
    static constexpr int kMaxFormulaLength = 1023;
    static constexpr int kMaxWordLength = 255;
    // Formula tokens plus one result token per step.
    static constexpr int kMaxTokens = 2000;
    static constexpr int kMaxChannelNumber = 128;

    CVirtualEval() = default;
    virtual ~CVirtualEval() = default;
    CVirtualEval(const CVirtualEval&) = delete;
    CVirtualEval& operator=(const CVirtualEval&) = delete;

    // Clears the channel list and step buffers, then tokenises and parses.
    // False when the formula does not parse or is refused (longer than
    // kMaxFormulaLength, a word longer than kMaxWordLength, a channel number
    // above 128, too many tokens). The evaluator stays usable: a formula that
    // did not parse gives its first token's channel when that is listed, else
    // zeros; a refused one gives zeros.
    bool SetFormula(std::string_view text);
    // Copies the global channel numbers (0-127) of the input blocks.
    void SetChannelList(const int32_t* list, int count);
    // Frees the step buffers and makes one zero-filled buffer of n floats per
    // step.
    void SetBlockLength(int n);

    // Computes elements [0, n) into out; n is cut to the block length.
    // inputs holds one pointer per channel-list entry; a null array or entry
    // counts as a channel without data.
    void Evaluate(const float* const* inputs, float* out, int n);
    // Computes element index only and writes out[index] alone (the live path:
    // one new sample at a time). The step buffers stay consistent with
    // Evaluate, so both may be mixed.
    void EvaluateSample(const float* const* inputs, float* out, int index);

    int GetTokenCount() const { return m_formulaTokens; }
    // The formula's tokens, followed by one step-result token per step.
    const FormulaToken* GetTokens() const { return m_tokens.data(); }
    int GetStepCount() const { return static_cast<int>(m_steps.size()); }
    const FormulaStep* GetSteps() const { return m_steps.empty() ? nullptr : m_steps.data(); }
    int GetBlockLength() const { return m_blockLength; }

private:
    // A step side resolved once against the channel list, so that evaluation
    // does no lookups.
    struct Operand {
        enum Kind : int8_t { kNone, kScalar, kInput, kStep } kind = kNone;
        int32_t index = 0;  // input block or step buffer
        float value = 0.0f;
        // The step just before reads this one: the one-sample path takes it
        // from a register instead of its buffer.
        bool previous = false;
    };
    struct CompiledStep {
        Operand left;
        Operand right;
        int32_t op = kAddOp;
    };
    static constexpr int32_t kAddOp = 1;

    bool Tokenise(std::string_view text);
    bool ParseFormula();
    std::string BuildPattern() const;
    // Input block index of channel word m (the number after "Ch"), -1 when
    // the channel is not in the list.
    int FindChannel(int32_t m) const;
    Operand ResolveToken(int32_t operandNumber, int stepIndex) const;
    void Compile();
    const float* OperandBlock(const Operand& operand, const float* const* inputs, int first) const;
    void RunSteps(const float* const* inputs, int first, int count);
    void Clear();

    std::vector<int32_t> m_channels;
    std::vector<FormulaToken> m_tokens;
    int m_formulaTokens = 0;
    CFormulaParser m_parser;
    std::vector<FormulaStep> m_steps;
    std::vector<CompiledStep> m_compiled;
    // What a formula without steps gives: its one operand, or for a formula
    // that did not parse, its first token when that is a channel.
    int32_t m_singleOperandToken = -1;  // token index, -1 none
    Operand m_single;
    int m_blockLength = 0;
    // Step k's buffer starts at k * m_stride (at least the block length).
    size_t m_stride = 0;
    std::vector<float> m_stepBuffers;
};
