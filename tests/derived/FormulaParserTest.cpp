/*
 * Tests the parser that turns a formula of 'i' operands, operators and brackets between two '#'
 * marks into a flat list of steps. Operands are named by their 1-based position among the symbols,
 * and step results take the numbers after the last symbol, so later steps can refer to earlier
 * ones. Tables pin the steps of chosen formulas and the accepted and refused texts. A sweep over
 * short symbol strings then compares the parser with a small recursive evaluator, with RunSteps
 * carrying out the steps on the same values.
 */
#include "derived/CFormulaParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Stays outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup and
// prints readable steps when a comparison fails.
void PrintTo(const FormulaStep& s, std::ostream* os)
{
    *os << "{'" << s.op << "', " << s.result << ", " << s.left << ", " << s.right << "}";
}

namespace {

std::vector<FormulaStep> StepsOf(const CFormulaParser& parser)
{
    // Null stands for a refused text as well as for a formula without operators; both become an
    // empty vector.
    const FormulaStep* steps = parser.GetSteps();
    if (!steps)
        return {};
    return std::vector<FormulaStep>(steps, steps + parser.GetStepCount());
}

struct StepCase {
    const char* input;
    std::vector<FormulaStep> steps;
};

class FormulaParserSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FormulaParserSteps, BuildsPostOrderSteps)
{
    const StepCase& c = GetParam();
    CFormulaParser parser;
    ASSERT_TRUE(parser.Parse(c.input));
    EXPECT_EQ(parser.CountOperators(), static_cast<int>(c.steps.size()));
    EXPECT_EQ(StepsOf(parser), c.steps);
}

// In "#i+i*i#" the operands sit at 1, 3 and 5 of five symbols, so the results start at 6: the
// product of 3 and 5 is 6, then 1 plus 6 is 7. Brackets count as positions too, which is why
// "#((i))*i#" names its left operand 3 and its first result 8.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormulaParserSteps,
    ::testing::Values(
        StepCase{"#i+i*i#", {{'*', 6, 3, 5}, {'+', 7, 1, 6}}},
        StepCase{"#(i+i)*i#", {{'+', 8, 2, 4}, {'*', 9, 8, 7}}},
        StepCase{"#i-i-i#", {{'-', 6, 1, 3}, {'-', 7, 6, 5}}},
        StepCase{"#i*(i-i)/i#", {{'-', 10, 4, 6}, {'*', 11, 1, 10}, {'/', 12, 11, 9}}},
        StepCase{"#i/i/i#", {{'/', 6, 1, 3}, {'/', 7, 6, 5}}},
        StepCase{"#i*i+i#", {{'*', 6, 1, 3}, {'+', 7, 6, 5}}},
        StepCase{"#i-i+i#", {{'-', 6, 1, 3}, {'+', 7, 6, 5}}},
        StepCase{"#i-(i+i)#", {{'+', 8, 4, 6}, {'-', 9, 1, 8}}},
        StepCase{"#((i))*i#", {{'*', 8, 3, 7}}}));

struct AcceptCase {
    const char* input;
    bool accepted;
};

class FormulaParserAccept : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(FormulaParserAccept, AcceptsExactlyTheGrammar)
{
    const AcceptCase& c = GetParam();
    CFormulaParser parser;
    EXPECT_EQ(parser.Parse(c.input), c.accepted) << c.input;
    // A refused text must leave neither steps nor a result operand, so a caller can't evaluate
    // half a formula.
    if (!c.accepted) {
        EXPECT_EQ(parser.GetSteps(), nullptr);
        EXPECT_EQ(parser.GetResultOperand(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormulaParserAccept,
    ::testing::Values(
        AcceptCase{"#i#", true}, AcceptCase{"#(i)#", true}, AcceptCase{"#((i))#", true},
        AcceptCase{"#i+i#", true}, AcceptCase{"#(i+i)*(i-i)/i#", true},
        AcceptCase{"#+i#", false}, AcceptCase{"#i+#", false}, AcceptCase{"#ii#", false},
        AcceptCase{"#i(i)#", false}, AcceptCase{"##", false}, AcceptCase{"#(i#", false},
        AcceptCase{"#i+(i#", false}, AcceptCase{"#i)#", false}, AcceptCase{"#(i))#", false},
        AcceptCase{"#()#", false}, AcceptCase{"#i*-i#", false}, AcceptCase{"#(i)(i)#", false},
        AcceptCase{"#i)+(i#", false}, AcceptCase{"#((i)#", false},
        // Malformed texts are refused before any parsing.
        AcceptCase{"i+i", false}, AcceptCase{"#i+i", false}, AcceptCase{"i+i#", false},
        AcceptCase{"#i+x#", false}, AcceptCase{"#i##", false}, AcceptCase{"#E#", false},
        AcceptCase{"#", false}, AcceptCase{"", false}, AcceptCase{"#i i#", false}));

TEST(FormulaParser, OperandOnlyFormulasHaveNoSteps)
{
    CFormulaParser parser;
    for (const char* text : {"#i#", "#(i)#", "#((i))#"}) {
        ASSERT_TRUE(parser.Parse(text)) << text;
        EXPECT_EQ(parser.CountOperators(), 0);
        EXPECT_EQ(parser.GetSteps(), nullptr);
    }
    ASSERT_TRUE(parser.Parse("#((i))#"));
    // With no step to hold the result, the operand itself is it: 'i' is the third symbol of
    // "((i))". With a step it is that step's number, so "i-i" gives 3 + 1 = 4.
    EXPECT_EQ(parser.GetResultOperand(), 3);
    ASSERT_TRUE(parser.Parse("#i-i#"));
    EXPECT_EQ(parser.GetResultOperand(), 4);
}

TEST(FormulaParser, NewParseReplacesOldSteps)
{
    CFormulaParser parser;
    ASSERT_TRUE(parser.Parse("#i*(i-i)/i#"));
    ASSERT_TRUE(parser.Parse("#i+i#"));
    EXPECT_EQ(StepsOf(parser), (std::vector<FormulaStep>{{'+', 4, 1, 3}}));
    EXPECT_FALSE(parser.Parse("#i+#"));
    EXPECT_EQ(parser.GetSteps(), nullptr);
    EXPECT_EQ(parser.CountOperators(), 1);
    ASSERT_TRUE(parser.Parse("#i-i*i#"));
    EXPECT_EQ(parser.GetStepCount(), 2);
}

// A reference recogniser and evaluator written straight from the grammar, to
// hold the table-driven parser against on every short symbol string.
class Reference {
public:
    // Only references are kept, so both arguments must outlive the object, and there must be a
    // value for each symbol position.
    Reference(const std::string& symbols, const std::vector<double>& values)
        : m_s(symbols), m_v(values)
    {
    }
    std::optional<double> Run()
    {
        auto e = Expr();
        // Leftover symbols mean refusal: in "i)" Expr succeeds after one symbol, but the position
        // is 1 and the length 2.
        if (!e || m_pos != m_s.size())
            return std::nullopt;
        return e;
    }

private:
    std::optional<double> Expr()
    {
        auto left = Term();
        while (left && m_pos < m_s.size() && (m_s[m_pos] == '+' || m_s[m_pos] == '-')) {
            char op = m_s[m_pos++];
            auto right = Term();
            if (!right)
                return std::nullopt;
            // Folding into the left side makes equal operators group from the left: 8 - 3 - 2
            // gives 3, not 7.
            left = op == '+' ? *left + *right : *left - *right;
        }
        return left;
    }
    std::optional<double> Term()
    {
        // Expr calls Term for each of its operands, so products are complete before a sum uses
        // them; that alone gives '*' and '/' their precedence.
        auto left = Factor();
        while (left && m_pos < m_s.size() && (m_s[m_pos] == '*' || m_s[m_pos] == '/')) {
            char op = m_s[m_pos++];
            auto right = Factor();
            if (!right)
                return std::nullopt;
            left = op == '*' ? *left * *right : *left / *right;
        }
        return left;
    }
    std::optional<double> Factor()
    {
        if (m_pos >= m_s.size())
            return std::nullopt;
        if (m_s[m_pos] == 'i')
            return m_v[m_pos++];
        if (m_s[m_pos] == '(') {
            ++m_pos;
            auto e = Expr();
            if (!e || m_pos >= m_s.size() || m_s[m_pos] != ')')
                return std::nullopt;
            ++m_pos;
            return e;
        }
        return std::nullopt;
    }
    const std::string& m_s;
    const std::vector<double>& m_v;
    size_t m_pos = 0;
};

// Runs the steps on values given per operand position.
std::optional<double> RunSteps(const CFormulaParser& parser, size_t n,
                               const std::vector<double>& values, const std::string& symbols)
{
    std::vector<double> slots(values);
    const FormulaStep* steps = parser.GetSteps();
    for (int k = 0; k < parser.GetStepCount(); ++k) {
        const FormulaStep& s = steps[k];
        // Results must be numbered without gaps, because push_back below puts result m at index m
        // - 1. With n = 5 the first step has to be 6.
        if (s.result != static_cast<int>(n) + k + 1)
            return std::nullopt;
        // An operand number must point at an 'i' or at a result already computed; a position
        // holding an operator or bracket fails the formula.
        auto valid = [&](int m) {
            if (m >= 1 && m <= static_cast<int>(n))
                return symbols[static_cast<size_t>(m - 1)] == 'i';
            return m > static_cast<int>(n) && m < s.result;  // only earlier results
        };
        if (!valid(s.left) || !valid(s.right))
            return std::nullopt;
        double a = slots[static_cast<size_t>(s.left - 1)];
        double b = slots[static_cast<size_t>(s.right - 1)];
        double r = s.op == '+' ? a + b : s.op == '-' ? a - b : s.op == '*' ? a * b : a / b;
        slots.push_back(r);
    }
    if (parser.GetStepCount() == 0) {
        int m = parser.GetResultOperand();
        if (m < 1 || m > static_cast<int>(n) || symbols[static_cast<size_t>(m - 1)] != 'i')
            return std::nullopt;
        return slots[static_cast<size_t>(m - 1)];
    }
    return slots.back();
}

TEST(FormulaParser, AgreesWithTheGrammarOnAllShortInputs)
{
    const std::string alphabet = "i+-*/()";
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> dist(0.5, 9.5);
    CFormulaParser parser;
    int accepted = 0;
    for (size_t length = 0; length <= 7; ++length) {
        std::vector<size_t> digits(length, 0);
        // Counts through all strings of this length with digits as a base-7 number, lowest digit
        // first. Length 0 runs once, with the text "##".
        for (;;) {
            std::string symbols;
            for (size_t d : digits)
                symbols.push_back(alphabet[d]);
            std::vector<double> values(length);
            for (double& v : values)
                v = dist(rng);
            auto expected = Reference(symbols, values).Run();
            bool ok = parser.Parse("#" + symbols + "#");
            ASSERT_EQ(ok, expected.has_value()) << symbols;
            if (ok) {
                ++accepted;
                auto got = RunSteps(parser, length, values, symbols);
                ASSERT_TRUE(got.has_value()) << symbols;
                // Exact equality is meant: both sides do the same operations on the same doubles
                // in the same order, so a different grouping would show up as a rounding
                // difference at least.
                ASSERT_EQ(*got, *expected) << symbols;
            }
            size_t i = 0;
            // A digit that reaches 7 returns to 0 and carries into the next: {6, 0}, the string
            // ")i", is followed by {0, 1}, "i+". A carry out of the last digit ends the length.
            while (i < length && ++digits[i] == alphabet.size())
                digits[i++] = 0;
            if (i == length)
                break;
        }
    }
    // Guards against a sweep in which both sides refuse nearly everything and so agree without
    // testing any steps.
    EXPECT_GT(accepted, 100);
}

TEST(FormulaParser, LongChainsParseWithoutDeepRecursion)
{
    // Builds i*(i-i*(i-i... with 2500 nested brackets and 5000 operators. That is 15001 symbols,
    // so by the numbering rule the last step's result is 20001.
    std::string text = "#i";
    for (int k = 0; k < 5000; ++k)
        text += (k % 2 ? "-i" : "*(i");
    text += std::string(2500, ')') + "#";
    CFormulaParser parser;
    ASSERT_TRUE(parser.Parse(text));
    EXPECT_EQ(parser.GetStepCount(), 5000);
    const FormulaStep* steps = parser.GetSteps();
    EXPECT_EQ(steps[parser.GetStepCount() - 1].result, parser.GetResultOperand());
}

}  // namespace
