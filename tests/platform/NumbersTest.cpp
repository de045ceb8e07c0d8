// Numbers keep C formatting and parsing while the process runs under a
// comma-decimal locale, as it does once the GUI has set the user's locale.
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs each test under a German locale, where the C library writes 1.5 as "1,5", and puts the old
// locale back afterwards.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The returned pointer refers to storage that later setlocale calls may overwrite, so the
        // name is copied into a std::string before the locale changes.
        m_old = std::setlocale(LC_ALL, nullptr);
        // Systems spell the codeset differently, so both forms are tried before the test is
        // skipped.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/deps generates it)";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        // Proves that the locale took effect; otherwise the tests below could pass without
        // exercising anything.
        ASSERT_STREQ(buf, "1,5") << "the locale should give a decimal comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_old.c_str()); }

    std::string m_old;
};

TEST_F(CommaLocaleTest, FormattingUsesThePoint) {
    EXPECT_EQ(StrFormat("%.3f", 1.25), "1.250");
    EXPECT_EQ(StrFormat("%g", 0.5), "0.5");
    EXPECT_EQ(StrFormat("%e", 1500.0), "1.500000e+03");
    EXPECT_EQ(StrFormat("%5d|%-4s|%03d", 42, "ab", 7), "   42|ab  |007");
    // The ' flag asks printf for the locale's digit grouping, which the C locale doesn't have.
    EXPECT_EQ(StrFormat("%'d", 1234567), "1234567");  // no thousands grouping either
    // Longer than any fixed first buffer.
    std::string big = StrFormat("%s%.1f", std::string(1000, 'x').c_str(), 2.5);
    // 1000 letters plus the three characters of "2.5".
    EXPECT_EQ(big.size(), 1003u);
    EXPECT_EQ(big.substr(1000), "2.5");
}

// "1,5" must give 1.0: the comma ends the number, although the process locale would take it as the
// decimal sign. Text without a leading number gives 0.
TEST_F(CommaLocaleTest, AtofReadsThePointAndTheLongestPrefix) {
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},    {"  -2.5e1x", -25.0}, {"1,5", 1.0}, {"abc", 0.0}, {"", 0.0},
        {".25", 0.25},   {"+3.", 3.0},         {"\t7.125 mV", 7.125},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CAtof(c.text), c.value) << c.text;
}

// Values out of range stop at the limits of int instead of wrapping. A blank between sign and
// digit ends the number, so "- 5" is 0.
TEST_F(CommaLocaleTest, AtoiTakesSignAndLeadingDigits) {
    struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},   {"  -17abc", -17}, {"+8", 8},     {"abc", 0},
        {"", 0},      {"3.9", 3},        {"- 5", 0},    {"0012", 12},
        {"99999999999", 2147483647},     {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CAtoi(c.text), c.value) << c.text;
}

// Unlike CAtof, the whole text has to be a number, with only blanks allowed around it. Hex, "inf"
// and "nan" are refused although strtod would accept them.
TEST_F(CommaLocaleTest, WholeNumbersOnlyInCSyntax) {
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},   {" -2e3 ", true, -2000.0}, {".5", true, 0.5}, {"5.", true, 5.0},
        {"1,5", false, 0},    {"", false, 0},            {" ", false, 0},   {".", false, 0},
        {"1e", false, 0},     {"0x10", false, 0},        {"inf", false, 0}, {"nan", false, 0},
        {"1.5x", false, 0},   {"+", false, 0},
    };
    for (const auto& c : cases) {
        double v = -99.0;
        EXPECT_EQ(ParseWholeNumber(c.text, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// Unlike the tests above, this one changes the process locale itself, so plain snprintf and strtod
// are used to see the effect.
TEST_F(CommaLocaleTest, UseCNumericLocaleResetsTheProcessLocale) {
    UseCNumericLocale();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1.5");
    EXPECT_DOUBLE_EQ(std::strtod("2.5", nullptr), 2.5);
}

}  // namespace
