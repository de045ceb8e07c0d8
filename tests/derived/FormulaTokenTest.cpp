/*
 * Tests the tokens of a formula: the text each kind shows, the classes the editor and the syntax
 * check go by, and the way back from text to tokens. Constants are written with GetText and read
 * with FromWord, and must return with identical bits whatever their size. SplitWords is checked
 * separately on whole formula texts, mainly for the different roles of '-'.
 */
#include "derived/FormulaToken.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

FormulaToken Token(char kind, int channel = 0, float constant = 0.0f)
{
    FormulaToken t;
    t.kind = kind;
    t.channel = channel;
    t.constant = constant;
    return t;
}

struct TextCase {
    FormulaToken token;
    const char* text;
    int editClass;
    int syntaxClass;
};

TEST(FormulaToken, TextAndClasses)
{
    // Channel numbers are padded to two digits but not cut, hence "Ch05" and "Ch128". Step results
    // and unknown kinds have no text and class -1. The two brackets share an edit class but differ
    // in syntax class.
    const TextCase cases[] = {
        {Token('c', 5), "Ch05", 3, 1},
        {Token('c', 1), "Ch01", 3, 1},
        {Token('c', 12), "Ch12", 3, 1},
        {Token('c', 128), "Ch128", 3, 1},
        {Token('f', 0, 2.5f), "2.5", 2, 1},
        {Token('f', 0, -0.25f), "-0.25", 2, 1},
        {Token('f', 0, 1e10f), "1e+10", 2, 1},
        {Token('f', 0, 0.0000004f), "4e-07", 2, 1},
        {Token('f', 0, 0.0000001f), "1e-07", 2, 1},
        {Token('f', 0, 0.1f), "0.1", 2, 1},
        {Token('f', 0, 1.0f / 3.0f), "0.33333334", 2, 1},
        {Token('f', 0, 2500.0f), "2500", 2, 1},
        {Token('f', 0, 123456789.0f), "123456792", 2, 1},  // the float's own value
        {Token('f', 0, -0.0f), "-0", 2, 1},
        {Token('f', 0, 3.4028235e38f), "3.4028235e+38", 2, 1},
        {Token('+'), "+", 0, 0},
        {Token('-'), "-", 0, 0},
        {Token('*'), "*", 0, 0},
        {Token('/'), "/", 0, 0},
        {Token('('), "(", 1, 2},
        {Token(')'), ")", 1, 3},
        {Token(FormulaToken::kStepResult, 129), "", -1, -1},
        {Token(0), "", -1, -1},
        {Token('x'), "", -1, -1},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.token.GetText(), c.text) << c.text;
        EXPECT_EQ(c.token.GetEditClass(), c.editClass) << c.text;
        EXPECT_EQ(c.token.GetSyntaxClass(), c.syntaxClass) << c.text;
    }
}

TEST(FormulaToken, ConstantTextIgnoresTheUserLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string the pointer refers to.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    std::string text = Token('f', 0, 2.5f).GetText();
    // Restored before the check, so that later tests run under the old locale whatever the
    // outcome.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.5");
}

// Compares by bit pattern because 0.0f == -0.0f is true for floats and would hide a lost sign.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Every constant the editor writes reads back as the very same float: the
// ends of the range, subnormals, both zeros, values that "%f" would write as
// 0.000000, and a sweep over the float bit patterns.
TEST(FormulaToken, ConstantTextReadsBackAsTheSameFloat)
{
    std::vector<float> values = {0.0f, -0.0f, 1e-07f, -1e-07f, 0.1f, 0.3f, 1.0f / 3.0f, 2.5f,
                                 16777217.0f, 123456789.0f, 1e-38f, 1e38f,
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::nextafter(1.0f, 2.0f), std::nextafter(0.5f, 0.0f)};
    // The step works out to 648055, which visits about 6600 patterns across the whole range. The
    // counter is 64 bits wide because a 32-bit one could never reach the bound of 2 to the 32nd.
    for (uint64_t u = 1; u < 0x100000000ull; u += 2654435761ull % 0x100000000ull / 4096) {
        float f;
        const uint32_t bits = static_cast<uint32_t>(u);
        std::memcpy(&f, &bits, 4);
        // Patterns with all exponent bits set are infinities and NaNs, which are left out; they
        // are about one in 128.
        if (std::isfinite(f))
            values.push_back(f);
    }
    ASSERT_GT(values.size(), 4000u);
    for (float v : values) {
        const std::string text = Token('f', 0, v).GetText();
        const FormulaToken back = FormulaToken::FromWord(text);
        ASSERT_EQ(back.kind, FormulaToken::kConstant) << text;
        ASSERT_EQ(Bits(back.constant), Bits(v)) << text;
    }
}

// How a formula text splits into words: a '-' where an operand is due and
// directly before a digit or '.' is the number's sign; an exponent keeps its
// sign; every other '-' is the operator.
TEST(FormulaToken, WordsOfAFormulaText)
{
    // The word before decides, not the spacing: after "Ch01" or ")" the '-' in " -2" is an
    // operator. In ".5e-3-1" the first '-' belongs to the exponent and the second subtracts.
    // "Che-2" and "e-2" don't start as numbers, so their 'e' opens no exponent.
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"Ch01 * -2.5 ", {"Ch01", "*", "-2.5"}},
        {"Ch01 - 2 ", {"Ch01", "-", "2"}},
        {"Ch01-2", {"Ch01", "-", "2"}},
        {"Ch01 -2 ", {"Ch01", "-", "2"}},
        {"-2.5 * Ch01 ", {"-2.5", "*", "Ch01"}},
        {"( -.5 ) ", {"(", "-.5", ")"}},
        {"Ch01 - -2 ", {"Ch01", "-", "-2"}},
        {"2-3", {"2", "-", "3"}},
        {"-2-3", {"-2", "-", "3"}},
        {") -2 ", {")", "-", "2"}},
        {"- 2 ", {"-", "2"}},
        {"- Ch01 ", {"-", "Ch01"}},
        {"1e-07 ", {"1e-07"}},
        {"-1e-07 * Ch02 ", {"-1e-07", "*", "Ch02"}},
        {"2.5E+3 + Ch01 ", {"2.5E+3", "+", "Ch01"}},
        {"Ch01 * 3.4028235e+38 ", {"Ch01", "*", "3.4028235e+38"}},
        {".5e-3-1", {".5e-3", "-", "1"}},
        {"1e5-2", {"1e5", "-", "2"}},
        {"Che-2", {"Che", "-", "2"}},
        {"e-2", {"e", "-", "2"}},
        {"Ch01+Ch02", {"Ch01", "+", "Ch02"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormulaToken::SplitWords(c.text), c.words) << c.text;
}

}  // namespace
