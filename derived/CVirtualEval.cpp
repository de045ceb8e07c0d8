/*
 * Compiles a formula text into arithmetic steps and computes them over blocks of float samples or
 * for one sample. SetFormula tokenises the text, has m_parser order the operations and keeps its
 * steps; Compile then binds each operand to a constant, an input block or an earlier step's
 * buffer. SetFormula drops the channel list and the buffers, so SetChannelList and SetBlockLength
 * must follow it, in either order, before Evaluate or EvaluateSample. Both of these write the
 * shared step buffers.
 */
#include "derived/CVirtualEval.h"

#include "derived/VectorOp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int VectorOpOf(char op)
{
    switch (op) {
    case '*':
        return kVectorMultiply;
    case '-':
        return kVectorSubtract;
    case '/':
        return kVectorDivide;
    default:
        return kVectorAdd;
    }
}

}  // namespace

// The block length goes to 0 as well, which makes Evaluate and EvaluateSample return without
// writing until SetBlockLength is called again.
void CVirtualEval::Clear()
{
    m_channels.clear();
    m_tokens.clear();
    m_formulaTokens = 0;
    m_steps.clear();
    m_compiled.clear();
    m_singleOperandToken = -1;
    m_single = Operand{};
    m_blockLength = 0;
    m_stride = 0;
    m_stepBuffers.clear();
    m_stepBuffers.shrink_to_fit();
}

bool CVirtualEval::SetFormula(std::string_view text)
{
    Clear();
    // The text ends at its first NUL, as the record's text field does.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    if (!Tokenise(text)) {
        m_tokens.clear();
        m_formulaTokens = 0;
        return false;
    }
    bool parsed = ParseFormula();
    if (parsed) {
        // The parser counts operands from 1 and m_tokens from 0: for "( Ch3 )" the result operand
        // is 2, which is m_tokens[1].
        m_singleOperandToken = m_steps.empty() ? m_parser.GetResultOperand() - 1 : -1;
    } else {
        m_steps.clear();
        m_tokens.resize(static_cast<size_t>(m_formulaTokens));
        // A formula that did not parse still shows its first channel.
        if (m_formulaTokens > 0 && m_tokens[0].kind == FormulaToken::kChannel)
            m_singleOperandToken = 0;
    }
    // Constants are bound now. Channels cannot be, since Clear emptied the channel list;
    // SetChannelList compiles again for them.
    Compile();
    return parsed;
}

// On false, the tokens read so far are still in m_tokens; SetFormula removes them.
bool CVirtualEval::Tokenise(std::string_view text)
{
    if (text.size() > static_cast<size_t>(kMaxFormulaLength))
        return false;
    // The editor ends every text with a blank, but a typed or imported one
    // may not: the last word counts all the same.
    for (const std::string& word : FormulaToken::SplitWords(text)) {
        if (word.size() > static_cast<size_t>(kMaxWordLength))
            return false;
        const FormulaToken token = FormulaToken::FromWord(word);
        if (token.kind == FormulaToken::kChannel && token.channel > kMaxChannelNumber)
            return false;
        if (m_tokens.size() >= static_cast<size_t>(kMaxTokens))
            return false;
        m_tokens.push_back(token);
    }
    m_formulaTokens = static_cast<int>(m_tokens.size());
    return true;
}

// Writes exactly one symbol per token, so a symbol's position between the marks is also its
// token's 1-based number. "( Ch1 + 2.5 ) * Ch2" gives "#(i+i)*i#".
std::string CVirtualEval::BuildPattern() const
{
    std::string pattern;
    pattern.reserve(static_cast<size_t>(m_formulaTokens) + 2);
    pattern.push_back('#');
    for (int i = 0; i < m_formulaTokens; ++i) {
        char kind = m_tokens[static_cast<size_t>(i)].kind;
        pattern.push_back(kind == FormulaToken::kChannel || kind == FormulaToken::kConstant ? 'i'
                                                                                          : kind);
    }
    pattern.push_back('#');
    return pattern;
}

bool CVirtualEval::ParseFormula()
{
    std::string pattern = BuildPattern();
    if (pattern == "##")
        return false;
    if (!m_parser.Parse(pattern))
        return false;
    int stepCount = m_parser.CountOperators();
    // Each step adds a result token below, so the limit has to hold for both together.
    if (stepCount != m_parser.GetStepCount() || m_formulaTokens + stepCount > kMaxTokens)
        return false;
    const FormulaStep* steps = m_parser.GetSteps();
    // The steps belong to the parser and last only until its next Parse, so they are copied.
    // Without operators the pointer is null and is not touched.
    if (stepCount > 0)
        m_steps.assign(steps, steps + stepCount);
    // The result tokens go behind the formula's own, so the parser's operand numbers index
    // m_tokens directly. "Ch1 + Ch2 * Ch3" has 5 tokens; the product of operands 3 and 5 is
    // operand 6, and the sum of operands 1 and 6 is operand 7. Channel numbers above
    // kMaxChannelNumber carry the step, which ResolveToken subtracts back.
    for (int k = 1; k <= stepCount; ++k) {
        FormulaToken token;
        token.kind = FormulaToken::kStepResult;
        token.channel = kMaxChannelNumber + k;
        m_tokens.push_back(token);
    }
    return true;
}

void CVirtualEval::SetChannelList(const int32_t* list, int count)
{
    if (list && count > 0)
        m_channels.assign(list, list + count);
    else
        m_channels.clear();
    // Compiled inputs are positions in this list, so a new list makes the old ones invalid. The
    // same positions index the inputs array given to Evaluate.
    Compile();
}

void CVirtualEval::SetBlockLength(int n)
{
    m_blockLength = std::max(n, 0);
    // Buffers a whole number of pages apart would all fall into the same
    // cache set and evict each other on every sample; one cache line more
    // spreads them.
    constexpr size_t kLineFloats = 16;
    // Rounds up to whole lines and adds one: 1024 samples give a stride of 1040, and 1025 give
    // 1056.
    m_stride = (static_cast<size_t>(m_blockLength) + kLineFloats - 1) / kLineFloats * kLineFloats +
               kLineFloats;
    // Sized from the current steps and filled with zeros, so a step that has not yet run reads as
    // 0.
    m_stepBuffers.assign(m_steps.size() * m_stride, 0.0f);
}

int CVirtualEval::FindChannel(int32_t m) const
{
    // The list holds channel numbers from 0 and formulas count from 1, so Ch5 looks for 4. With
    // duplicates the first position wins.
    auto it = std::find(m_channels.begin(), m_channels.end(), m - 1);
    return it == m_channels.end() ? -1 : static_cast<int>(it - m_channels.begin());
}

CVirtualEval::Operand CVirtualEval::ResolveToken(int32_t operandNumber, int stepIndex) const
{
    Operand operand;
    if (operandNumber < 1 || operandNumber > static_cast<int32_t>(m_tokens.size()))
        return operand;
    const FormulaToken& token = m_tokens[static_cast<size_t>(operandNumber - 1)];
    switch (token.kind) {
    case FormulaToken::kConstant:
        operand.kind = Operand::kScalar;
        operand.value = token.constant;
        break;
    case FormulaToken::kChannel: {
        int index = FindChannel(token.channel);
        if (index >= 0) {
            operand.kind = Operand::kInput;
            operand.index = index;
        }
        break;
    }
    case FormulaToken::kStepResult: {
        // Only results of earlier steps exist when this step runs.
        int step = token.channel - kMaxChannelNumber - 1;
        // With stepIndex 0, as for the single operand, no step result is accepted.
        if (step >= 0 && step < stepIndex) {
            operand.kind = Operand::kStep;
            operand.index = step;
        }
        break;
    }
    default:
        break;
    }
    return operand;
}

void CVirtualEval::Compile()
{
    m_compiled.resize(m_steps.size());
    for (size_t k = 0; k < m_steps.size(); ++k) {
        const FormulaStep& step = m_steps[k];
        CompiledStep& compiled = m_compiled[k];
        compiled.left = ResolveToken(step.left, static_cast<int>(k));
        compiled.right = ResolveToken(step.right, static_cast<int>(k));
        compiled.op = VectorOpOf(step.op);
        // Marks an operand that is the result of the step directly before, which EvaluateSample
        // can take from a local variable instead of the buffer.
        for (Operand* side : {&compiled.left, &compiled.right})
            side->previous = side->kind == Operand::kStep && side->index + 1 == static_cast<int>(k);
    }
    m_single = m_singleOperandToken >= 0 ? ResolveToken(m_singleOperandToken + 1, 0) : Operand{};
}

const float* CVirtualEval::OperandBlock(const Operand& operand, const float* const* inputs,
                                        int first) const
{
    switch (operand.kind) {
    case Operand::kScalar:
        // Points to one float inside the operand, not to a block, and first is not added. Callers
        // must treat this side as a scalar and not read further.
        return &operand.value;
    case Operand::kInput: {
        const float* block = inputs ? inputs[operand.index] : nullptr;
        return block ? block + first : nullptr;
    }
    case Operand::kStep:
        return m_stepBuffers.data() + static_cast<size_t>(operand.index) * m_stride + first;
    default:
        return nullptr;
    }
}

void CVirtualEval::RunSteps(const float* const* inputs, int first, int count)
{
    float* buffer = m_stepBuffers.data() + first;
    for (const CompiledStep& step : m_compiled) {
        const float* left = OperandBlock(step.left, inputs, first);
        const float* right = OperandBlock(step.right, inputs, first);
        // A side without data stops here: this and the later buffers keep
        // what they held.
        if (!left || !right)
            return;
        bool leftScalar = step.left.kind == Operand::kScalar;
        bool rightScalar = step.right.kind == Operand::kScalar;
        int form = leftScalar ? (rightScalar ? kScalarScalar : kScalarBlock)
                              : (rightScalar ? kBlockScalar : kBlockBlock);
        // Step k writes the buffer k strides on. Its operands come from earlier steps only, so
        // running in list order is enough.
        VectorOp(left, right, buffer, count, step.op, form);
        buffer += m_stride;
    }
}

void CVirtualEval::Evaluate(const float* const* inputs, float* out, int n)
{
    // A larger n is cut to the block length, and the rest of out stays untouched.
    n = std::min(n, m_blockLength);
    if (!out || n <= 0)
        return;
    if (!m_compiled.empty()) {
        RunSteps(inputs, 0, n);
        // When RunSteps stopped early, this buffer still holds its earlier contents: zeros after
        // SetBlockLength, or the previous block's result.
        const float* last = m_stepBuffers.data() + (m_compiled.size() - 1) * m_stride;
        std::copy(last, last + n, out);
        return;
    }
    const float* block = OperandBlock(m_single, inputs, 0);
    // A scalar has to be filled in, since copying n floats from its block would read past the
    // single value.
    if (m_single.kind == Operand::kScalar)
        std::fill(out, out + n, m_single.value);
    else if (block)
        std::copy(block, block + n, out);
    else
        std::fill(out, out + n, 0.0f);
}

void CVirtualEval::EvaluateSample(const float* const* inputs, float* out, int index)
{
    // Clear sets the block length to 0, so passing this test means SetBlockLength has run since
    // the last SetFormula and the buffers match the steps.
    if (!out || index < 0 || index >= m_blockLength)
        return;
    const size_t stride = m_stride;
    // A formula of one operand has no step buffers to point into.
    float* const buffers = m_stepBuffers.empty() ? nullptr : m_stepBuffers.data() + index;
    // On false v is not set, so callers must not read it.
    auto value = [&](const Operand& operand, float& v) {
        switch (operand.kind) {
        case Operand::kScalar:
            v = operand.value;
            return true;
        case Operand::kInput: {
            const float* block = inputs ? inputs[operand.index] : nullptr;
            if (!block)
                return false;
            v = block[index];
            return true;
        }
        case Operand::kStep:
            v = buffers[static_cast<size_t>(operand.index) * stride];
            return true;
        default:
            return false;
        }
    };
    if (m_compiled.empty()) {
        float v = 0.0f;
        out[index] = value(m_single, v) ? v : 0.0f;
        return;
    }
    // One element per step: the same arithmetic as VectorOp without its
    // per-call set-up, which would dominate at this size.
    float* buffer = buffers;
    // The starting value is not used: previous can be set from the second step on, when last
    // already holds a result.
    float last = 0.0f;
    for (const CompiledStep& step : m_compiled) {
        float a, b;
        if (step.left.previous)
            a = last;
        else if (!value(step.left, a))
            break;
        if (step.right.previous)
            b = last;
        else if (!value(step.right, b))
            break;
        float r;
        switch (step.op) {
        case kVectorSubtract:
            r = a - b;
            break;
        case kVectorMultiply:
            r = a * b;
            break;
        case kVectorDivide:
            // The test is on the magnitude, so a tiny negative divisor is also replaced by
            // kDivisorFloor itself.
            r = a / (std::fabs(b) < kDivisorFloor ? kDivisorFloor : b);
            break;
        default:
            r = a + b;
            break;
        }
        *buffer = r;
        last = r;
        buffer += stride;
    }
    // Read from the buffer rather than from last: after a break, last belongs to an earlier step,
    // while the buffer keeps this index's former result, as in Evaluate.
    out[index] = buffers[(m_compiled.size() - 1) * stride];
}
