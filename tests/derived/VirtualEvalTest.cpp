/*
 * Checks the formula evaluator from text to numbers: SetFormula parses, SetChannelList ties global
 * channel numbers to positions in an array of block pointers, SetBlockLength prepares the buffers,
 * and Evaluate or EvaluateSample computes. That order matters, because a new formula drops the
 * list and the buffers. The large table compares both evaluation paths with plain C++ lambdas;
 * later tests cover tokens, locale, length limits, missing data and cut counts. The last two call
 * VectorOp directly. The replaced global operator new lets one test compare allocation counts, and
 * it affects the entire test program.
 */
#include "derived/CVirtualEval.h"
#include "derived/VectorOp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

// Counts heap allocations so that a test can prove the evaluation loop makes
// none.
namespace {
// Constant initialised, so it already counts correctly when static objects elsewhere allocate
// before main. Relaxed order is enough, since only the number is compared and no other data is
// published through it.
std::atomic<long> g_allocations{0};
}
// Vector and string storage comes here directly and new[] by default forwarding; over-aligned
// allocations use other overloads and are not counted.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined, the compiler would pair free() with new.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kLength = 21;  // not a multiple of the vector chunk on purpose

// The fixture project has four channels: global 0, 1, 2 and 4 (Ch01, Ch02,
// Ch03 and Ch05 in formulas).
const int32_t kChannels[] = {0, 1, 2, 4};

// Position, not channel number, is the index: ptrs[3] is the data of global channel 4, written
// Ch05. A copy of this struct would still point into the vectors of the object it was copied from,
// so pass it by reference.
struct Blocks {
    std::vector<float> ch[4];
    const float* ptrs[4];
    Blocks()
    {
        for (int k = 0; k < 4; ++k)
            ch[k].resize(kLength);
        // The values are multiples of 0.25 and exact in float. At i = 4 the four channels hold 5,
        // -1, 1 and 14.
        for (int i = 0; i < kLength; ++i) {
            ch[0][i] = static_cast<float>(i + 1);
            ch[1][i] = 0.5f * static_cast<float>(i) - 3.0f;  // 0 at i = 6
            ch[2][i] = 2.0f - 0.25f * static_cast<float>(i); // 0 at i = 8
            ch[3][i] = 10.0f + static_cast<float>(i);
        }
        for (int k = 0; k < 4; ++k)
            ptrs[k] = ch[k].data();
    }
};

// Reference for the evaluator's division. A divisor of magnitude below 1e-15 becomes +1e-15 and
// loses its sign, so Div(3, -1e-16) is 3e15, not -3e16.
float Div(float a, float b) { return a / (std::fabs(b) < 1e-15f ? 1e-15f : b); }

using Expect = std::function<float(float a, float b, float c, float e)>;

// expect gets Ch01, Ch02, Ch03 and Ch05 at one index. It is also checked when parses is false,
// because a refused formula still has a defined output.
struct EvalCase {
    const char* formula;
    bool parses;
    Expect expect;
};

std::vector<float> EvalBlock(CVirtualEval& eval, const Blocks& blocks)
{
    std::vector<float> out(kLength, -777.0f);
    eval.Evaluate(blocks.ptrs, out.data(), kLength);
    return out;
}

// Has to return void, as the gtest ASSERT macros return from the enclosing function. A failed
// assertion ends only this helper: the caller continues, without list or block length. Both are
// set for refused formulas too, whose output the table checks.
void Prepare(CVirtualEval& eval, const char* formula, bool parses)
{
    ASSERT_EQ(eval.SetFormula(formula), parses) << formula;
    eval.SetChannelList(kChannels, 4);
    eval.SetBlockLength(kLength);
}

TEST(VirtualEval, FormulaTable)
{
    // Several rows tell groupings apart by their values. At i = 0, Ch01 - Ch02 - Ch03 is (1 + 3) -
    // 2 = 2, while grouping from the right would give 1 - (-3 - 2) = 6. At i = 8, Ch05 / Ch01 /
    // Ch03 divides 18 / 9 = 2 by zero and must give 2e15. In rows that do not parse, the lambda
    // states the fallback output.
    const EvalCase cases[] = {
        {"Ch01 + Ch02 ", true, [](float a, float b, float, float) { return a + b; }},
        {"Ch01 * 2.000000 ", true, [](float a, float, float, float) { return a * 2.0f; }},
        {"2.000000 - Ch01 ", true, [](float a, float, float, float) { return 2.0f - a; }},
        {"Ch01 + Ch02 * Ch03 ", true, [](float a, float b, float c, float) { return a + b * c; }},
        {"Ch01 * Ch02 - Ch03 / Ch05 ", true,
         [](float a, float b, float c, float e) { return a * b - c / e; }},
        {"( Ch01 + Ch02 ) * Ch03 ", true,
         [](float a, float b, float c, float) { return (a + b) * c; }},
        {"Ch01 - Ch02 - Ch03 ", true, [](float a, float b, float c, float) { return (a - b) - c; }},
        {"Ch01 - Ch02 + Ch03 ", true, [](float a, float b, float c, float) { return (a - b) + c; }},
        {"Ch05 / Ch01 / Ch03 ", true,
         [](float a, float, float c, float e) { return Div(e / a, c); }},
        {"Ch05 / Ch01 * Ch02 ", true, [](float a, float b, float, float e) { return e / a * b; }},
        {"Ch05 * ( Ch01 - ( Ch02 + 1.500000 ) ) / 4.000000 ", true,
         [](float a, float b, float, float e) { return e * (a - (b + 1.5f)) / 4.0f; }},
        {"Ch01 * Ch01 ", true, [](float a, float, float, float) { return a * a; }},
        {"2 * 3 + Ch01 ", true, [](float a, float, float, float) { return 6.0f + a; }},
        // Global channel numbers, not positions in the project's list.
        {"Ch05 - Ch03 ", true, [](float, float, float c, float e) { return e - c; }},
        {"Ch1 + Ch2 ", true, [](float a, float b, float, float) { return a + b; }},
        // Single operands give themselves.
        {"Ch05 ", true, [](float, float, float, float e) { return e; }},
        {"5.000000 ", true, [](float, float, float, float) { return 5.0f; }},
        {"( Ch01 ) ", true, [](float a, float, float, float) { return a; }},
        {"( ( 2.500000 ) ) ", true, [](float, float, float, float) { return 2.5f; }},
        // Words without blanks, and a last word without a trailing blank.
        {"Ch01", true, [](float a, float, float, float) { return a; }},
        {"Ch01+Ch02", true, [](float a, float b, float, float) { return a + b; }},
        {"Ch01*Ch02-Ch05", true, [](float a, float b, float, float e) { return a * b - e; }},
        {"(Ch01+2)*Ch03", true, [](float a, float, float c, float) { return (a + 2.0f) * c; }},
        // Words that are neither channels nor numbers count as 0.
        {"abc + Ch01 ", true, [](float a, float, float, float) { return a; }},
        {"Ch0 * Ch01 + 1.000000 ", true, [](float, float, float, float) { return 1.0f; }},
        {"ch01 + 1.000000 ", true, [](float, float, float, float) { return 1.0f; }},
        {"CH001 + Ch02 ", true, [](float, float b, float, float) { return b; }},
        {"1e2 * Ch01 ", true, [](float a, float, float, float) { return 100.0f * a; }},
        // A '-' where an operand is due, directly before a digit or '.', is
        // the number's sign; an exponent keeps its sign.
        {"Ch01 * -2.5 ", true, [](float a, float, float, float) { return a * -2.5f; }},
        {"Ch01 - 2 ", true, [](float a, float, float, float) { return a - 2.0f; }},
        {"Ch01-2", true, [](float a, float, float, float) { return a - 2.0f; }},
        {"Ch01 -2 ", true, [](float a, float, float, float) { return a - 2.0f; }},
        {"-2.5 * Ch01 ", true, [](float a, float, float, float) { return -2.5f * a; }},
        {"Ch01 - -2 ", true, [](float a, float, float, float) { return a + 2.0f; }},
        {"( -.5 ) * Ch05 ", true, [](float, float, float, float e) { return -0.5f * e; }},
        {"Ch03 / -0.5 ", true, [](float, float, float c, float) { return c / -0.5f; }},
        {"1e-07 * Ch05 ", true, [](float, float, float, float e) { return 1e-07f * e; }},
        {"Ch05 * -1e-07 ", true, [](float, float, float, float e) { return e * -1e-07f; }},
        {"2.5E+3 + Ch01 ", true, [](float a, float, float, float) { return 2500.0f + a; }},
        {"Ch01 - 1e-2 ", true, [](float a, float, float, float) { return a - 0.01f; }},
        {"-2-3+Ch01", true, [](float a, float, float, float) { return -5.0f + a; }},
        {"-1.5 ", true, [](float, float, float, float) { return -1.5f; }},
        // No sign on a channel, nor a '-' standing apart.
        {"- Ch01 ", false, [](float, float, float, float) { return 0.0f; }},
        {"Ch01 * - 2 ", false, [](float a, float, float, float) { return a; }},
        // Division floor.
        {"Ch01 / Ch02 ", true, [](float a, float b, float, float) { return Div(a, b); }},
        {"3.000000 / 0.000000 ", true, [](float, float, float, float) { return 3.0f / 1e-15f; }},
        {"Ch01 / 0.000000 ", true, [](float a, float, float, float) { return a / 1e-15f; }},
        {"Ch01 / ( Ch02 - Ch02 ) ", true, [](float a, float, float, float) { return a / 1e-15f; }},
        // Formulas that do not parse show their first channel, or zeros.
        {"Ch01 + ", false, [](float a, float, float, float) { return a; }},
        {"Ch01 Ch02 ", false, [](float a, float, float, float) { return a; }},
        {"( Ch03 ", false, [](float, float, float, float) { return 0.0f; }},
        {"Ch03 ) ", false, [](float, float, float c, float) { return c; }},
        {"+ Ch01 ", false, [](float, float, float, float) { return 0.0f; }},
        {"2.000000 + ", false, [](float, float, float, float) { return 0.0f; }},
        {"- 2.000000 ", false, [](float, float, float, float) { return 0.0f; }},
        {"", false, [](float, float, float, float) { return 0.0f; }},
        {"     ", false, [](float, float, float, float) { return 0.0f; }},
        // Refused: step results cannot be named and channels stop at 128.
        {"Ch01 * 2.000000 + Ch129 ", false, [](float, float, float, float) { return 0.0f; }},
        {"Ch129 ", false, [](float, float, float, float) { return 0.0f; }},
        {"Ch99999999999 + Ch01 ", false, [](float, float, float, float) { return 0.0f; }},
    };
    Blocks blocks;
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.formula);
        CVirtualEval eval;
        Prepare(eval, c.formula, c.parses);
        std::vector<float> out = EvalBlock(eval, blocks);
        for (int i = 0; i < kLength; ++i) {
            float want = c.expect(blocks.ch[0][i], blocks.ch[1][i], blocks.ch[2][i],
                                  blocks.ch[3][i]);
            ASSERT_FLOAT_EQ(out[i], want) << "element " << i;
        }
        // The one-sample path gives the same values.
        std::vector<float> one(kLength, -777.0f);
        for (int i = 0; i < kLength; ++i)
            eval.EvaluateSample(blocks.ptrs, one.data(), i);
        EXPECT_EQ(one, out);
    }
}

// Only the numerator decides the sign once the floor applies. 2 / -1e-20 gives 2 / 1e-15 = 2e15,
// and -3 / -0 gives -3e15. The last pair, 4 / -2, is above the floor in magnitude and keeps its
// negative divisor.
TEST(VirtualEval, TinyDivisorsBecomePositiveFloor)
{
    float num[4] = {2.0f, 2.0f, -3.0f, 4.0f};
    float den[4] = {0.0f, -1e-20f, -0.0f, -2.0f};
    const float* blocks[2] = {num, den};
    const int32_t channels[2] = {0, 1};
    CVirtualEval eval;
    ASSERT_TRUE(eval.SetFormula("Ch01 / Ch02 "));
    eval.SetChannelList(channels, 2);
    eval.SetBlockLength(4);
    float out[4];
    eval.Evaluate(blocks, out, 4);
    EXPECT_FLOAT_EQ(out[0], 2e15f);
    EXPECT_FLOAT_EQ(out[1], 2e15f);
    EXPECT_FLOAT_EQ(out[2], -3e15f);
    EXPECT_FLOAT_EQ(out[3], -2.0f);
    for (float v : out)
        EXPECT_TRUE(std::isfinite(v));
}

// Tokens of the formula come first, then one 'r' token for each step: seven tokens and two steps
// fill nine entries. Step results take the channel numbers 129 and 130, directly above the highest
// channel 128, which is why a formula naming Ch129 has to be refused. Parentheses are tokens but
// add no step.
TEST(VirtualEval, TokensOfAFormula)
{
    CVirtualEval eval;
    ASSERT_TRUE(eval.SetFormula("Ch05 * 2.500000 + ( Ch128 ) "));
    ASSERT_EQ(eval.GetTokenCount(), 7);
    ASSERT_EQ(eval.GetStepCount(), 2);
    const FormulaToken* t = eval.GetTokens();
    const char kinds[] = {'c', '*', 'f', '+', '(', 'c', ')', 'r', 'r'};
    const int channels[] = {5, 0, 0, 0, 0, 128, 0, 129, 130};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(t[i].kind, kinds[i]) << i;
        EXPECT_EQ(t[i].channel, channels[i]) << i;
    }
    EXPECT_FLOAT_EQ(t[2].constant, 2.5f);
    // The text the editor writes from the tokens reads back the same.
    std::string text;
    for (int i = 0; i < eval.GetTokenCount(); ++i)
        text += t[i].GetText() + " ";
    EXPECT_EQ(text, "Ch05 * 2.5 + ( Ch128 ) ");
}

// With a decimal comma in force, a locale-dependent conversion such as strtof would stop at the
// '.' and read 2.500000 as 2.
TEST(VirtualEval, ConstantsReadWithDecimalPointInAnyLocale)
{
    // Copied into a string, since a later setlocale call may overwrite the buffer it returned.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    CVirtualEval eval;
    bool ok = eval.SetFormula("2.500000 ");
    // Restored before any assertion can return, as the locale belongs to the process and would
    // carry over into the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(eval.GetTokens()[0].constant, 2.5f);
}

// The limits are 1023 characters for a formula and 255 for a word. Text beyond either is refused
// instead of shortened, because a shortened formula could still parse and compute something else.
TEST(VirtualEval, LengthLimitsRefuseRatherThanCut)
{
    Blocks blocks;
    // Longest accepted text: a sum of Ch01 padded to exactly 1023 characters.
    std::string text = "Ch01";
    int terms = 1;
    // Starts at 4 characters and adds 7 each time: 145 additions reach 1019, with 146 terms. The
    // blanks added after the loop fill the last 4 places without changing the sum, which is 146 *
    // 4 = 584 at index 3.
    while (text.size() + 7 <= 1023) {
        text += " + Ch01";
        ++terms;
    }
    text.resize(1023, ' ');
    CVirtualEval eval;
    Prepare(eval, text.c_str(), true);
    std::vector<float> out = EvalBlock(eval, blocks);
    float want = 0.0f;
    for (int k = 0; k < terms; ++k)
        want += blocks.ch[0][3];
    EXPECT_FLOAT_EQ(out[3], want);

    text += " ";
    EXPECT_FALSE(eval.SetFormula(text));
    EXPECT_EQ(eval.GetTokenCount(), 0);
    eval.SetChannelList(kChannels, 4);
    eval.SetBlockLength(kLength);
    out = EvalBlock(eval, blocks);
    // A formula refused for its length leaves no tokens, hence zeros and not the first channel, as
    // a failed parse such as "Ch01 + " would show.
    EXPECT_EQ(out, std::vector<float>(kLength, 0.0f));

    // A word of 255 characters is a word; one more and the formula is refused.
    std::string word = "1." + std::string(253, '0');
    EXPECT_TRUE(eval.SetFormula(word + " * Ch01 "));
    EXPECT_FLOAT_EQ(eval.GetTokens()[0].constant, 1.0f);
    EXPECT_FALSE(eval.SetFormula(word + "0 * Ch01 "));
    EXPECT_FALSE(eval.SetFormula(word + "0"));
}

// A step with an operand that has no data is skipped and its result buffer stays as it was. The
// output is therefore the last complete result, or zeros if there has been none.
TEST(VirtualEval, StepWithoutDataKeepsThePreviousBlock)
{
    Blocks blocks;
    CVirtualEval eval;
    ASSERT_TRUE(eval.SetFormula("Ch01 * 2.000000 + Ch09 "));
    const int32_t without9[] = {0, 1, 2, 4};
    const int32_t with9[] = {0, 1, 2, 8};
    eval.SetChannelList(without9, 4);
    eval.SetBlockLength(kLength);
    EXPECT_EQ(EvalBlock(eval, blocks), std::vector<float>(kLength, 0.0f));

    eval.SetChannelList(with9, 4);  // Ch09 now reads the fourth block
    std::vector<float> first = EvalBlock(eval, blocks);
    EXPECT_FLOAT_EQ(first[2], 3.0f * 2.0f + 12.0f);

    eval.SetChannelList(without9, 4);
    // New input for Ch01, so that a recomputed result would differ from the kept one. Assigning
    // the same length reuses the vector's storage, and blocks.ptrs[0] stays valid.
    blocks.ch[0].assign(kLength, 100.0f);
    EXPECT_EQ(EvalBlock(eval, blocks), first);

    // A missing block pointer fails the step the same way.
    eval.SetChannelList(with9, 4);
    blocks.ptrs[3] = nullptr;
    EXPECT_EQ(EvalBlock(eval, blocks), first);
}

TEST(VirtualEval, ChannelListAndBufferRules)
{
    Blocks blocks;
    CVirtualEval eval;
    ASSERT_TRUE(eval.SetFormula("Ch02 - 1.000000 "));
    // No channel list yet: nothing to read.
    eval.SetBlockLength(kLength);
    EXPECT_EQ(EvalBlock(eval, blocks), std::vector<float>(kLength, 0.0f));

    // The first matching entry of the list is taken.
    const int32_t doubled[] = {1, 1};
    // Both positions claim Ch02. Position 0 gives 5 - 1 = 4 at index 4; taking position 1 would
    // give 14 - 1 = 13.
    const float* two[2] = {blocks.ptrs[0], blocks.ptrs[3]};
    eval.SetChannelList(doubled, 2);
    std::vector<float> out(kLength);
    eval.Evaluate(two, out.data(), kLength);
    EXPECT_FLOAT_EQ(out[4], blocks.ch[0][4] - 1.0f);

    // A new formula drops the channel list and the buffers.
    ASSERT_TRUE(eval.SetFormula("Ch02 "));
    EXPECT_EQ(eval.GetBlockLength(), 0);
    std::vector<float> untouched(kLength, -5.0f);
    // The block length is 0 again, so nothing is written at all, unlike the case above where a
    // length without a list gave zeros.
    eval.Evaluate(two, untouched.data(), kLength);
    EXPECT_EQ(untouched, std::vector<float>(kLength, -5.0f));
}

TEST(VirtualEval, CountsAreCutToTheBlock)
{
    Blocks blocks;
    CVirtualEval eval;
    Prepare(eval, "Ch01 + 1.000000 ", true);
    std::vector<float> out(kLength + 8, -9.0f);
    // The input vectors also hold just kLength values, so an uncut count would read past them as
    // well as write too much.
    eval.Evaluate(blocks.ptrs, out.data(), kLength + 8);
    EXPECT_FLOAT_EQ(out[kLength - 1], blocks.ch[0][kLength - 1] + 1.0f);
    for (int i = kLength; i < kLength + 8; ++i)
        EXPECT_EQ(out[i], -9.0f);

    // Part of a block, and one sample: nothing outside is written.
    std::vector<float> part(kLength, -9.0f);
    eval.Evaluate(blocks.ptrs, part.data(), 5);
    EXPECT_FLOAT_EQ(part[4], 6.0f);
    EXPECT_EQ(part[5], -9.0f);
    std::vector<float> one(kLength, -9.0f);
    eval.EvaluateSample(blocks.ptrs, one.data(), 7);
    eval.EvaluateSample(blocks.ptrs, one.data(), kLength);
    eval.EvaluateSample(blocks.ptrs, one.data(), -1);
    for (int i = 0; i < kLength; ++i)
        EXPECT_EQ(one[i], i == 7 ? 9.0f : -9.0f) << i;
}

TEST(VirtualEval, EvaluationDoesNotAllocate)
{
    constexpr int kBlock = 1024;
    std::vector<std::vector<float>> data(4, std::vector<float>(kBlock, 1.5f));
    const float* ptrs[4] = {data[0].data(), data[1].data(), data[2].data(), data[3].data()};
    std::vector<float> out(kBlock);
    CVirtualEval eval;
    ASSERT_TRUE(eval.SetFormula("( Ch01 - Ch02 ) / ( Ch03 + 1.000000 ) * Ch05 "));
    eval.SetChannelList(kChannels, 4);
    eval.SetBlockLength(kBlock);
    // Read after all setup, since vectors, parsing and SetBlockLength may allocate. No gtest macro
    // stands between the two readings because its own allocations would be counted.
    long before = g_allocations.load();
    for (int b = 0; b < 3; ++b) {
        eval.Evaluate(ptrs, out.data(), kBlock);
        for (int i = 0; i < kBlock; ++i)
            eval.EvaluateSample(ptrs, out.data(), i);
    }
    long after = g_allocations.load();
    EXPECT_EQ(after, before);
}

// VectorOp over every operation and form, on a length that leaves a tail
// after the vector chunks.
TEST(VectorOp, OperationsAndForms)
{
    constexpr int n = 19;
    float a[n], b[n];
    for (int i = 0; i < n; ++i) {
        a[i] = static_cast<float>(i) - 4.0f;
        b[i] = (i % 5 == 0) ? 0.0f : 0.75f * static_cast<float>(i) - 6.0f;
    }
    const float ls = -2.5f, rs = 4.0f;
    for (int op = 1; op <= 4; ++op) {
        for (int form = 0; form <= 3; ++form) {
            float out[n];
            // A scalar side is a pointer to a single float: form 1 makes the left one scalar, form
            // 2 the right, form 3 both. Stepping that pointer along would read outside the
            // variable.
            const float* left = (form == 1 || form == 3) ? &ls : a;
            const float* right = (form == 2 || form == 3) ? &rs : b;
            VectorOp(left, right, out, n, op, form);
            for (int i = 0; i < n; ++i) {
                float x = (form == 1 || form == 3) ? ls : a[i];
                float y = (form == 2 || form == 3) ? rs : b[i];
                float want = op == 1 ? x + y : op == 2 ? x - y : op == 3 ? x * y : Div(x, y);
                ASSERT_FLOAT_EQ(out[i], want) << "op " << op << " form " << form << " i " << i;
            }
        }
    }
}

TEST(VectorOp, RefusesBadArgumentsAndWorksInPlace)
{
    float a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    float out[10];
    std::fill(out, out + 10, -1.0f);
    // Each of these calls has one bad argument: a null operand, a length of 0 or less, an
    // operation outside 1 to 4, or a form outside 0 to 3. An accepted call would write positive
    // numbers over the -1.
    VectorOp(nullptr, a, out, 10, 1, 0);
    VectorOp(a, nullptr, out, 10, 1, 0);
    VectorOp(a, a, out, 0, 1, 0);
    VectorOp(a, a, out, -3, 1, 0);
    VectorOp(a, a, out, 10, 0, 0);
    VectorOp(a, a, out, 10, 5, 0);
    VectorOp(a, a, out, 10, 1, 4);
    VectorOp(a, a, out, 10, 1, -1);
    for (float v : out)
        EXPECT_EQ(v, -1.0f);
    VectorOp(a, a, nullptr, 10, 1, 0);  // no crash

    // Both operands and the output are one array, so each element must be read before its place is
    // written: 10 becomes 100.
    VectorOp(a, a, a, 10, kVectorMultiply, kBlockBlock);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a[i], static_cast<float>((i + 1) * (i + 1)));

    float tiny = -1e-16f, three = 3.0f;
    VectorOp(&three, &tiny, out, 10, kVectorDivide, kScalarScalar);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 3e15f);
}

}  // namespace
