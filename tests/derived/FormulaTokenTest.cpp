#include "derived/FormulaToken.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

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
    const TextCase cases[] = {
        {Token('c', 5), "Ch05", 3, 1},
        {Token('c', 1), "Ch01", 3, 1},
        {Token('c', 12), "Ch12", 3, 1},
        {Token('c', 128), "Ch128", 3, 1},
        {Token('f', 0, 2.5f), "2.500000", 2, 1},
        {Token('f', 0, -0.25f), "-0.250000", 2, 1},
        {Token('f', 0, 1e10f), "10000000000.000000", 2, 1},
        {Token('f', 0, 0.0000004f), "0.000000", 2, 1},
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
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    std::string text = Token('f', 0, 2.5f).GetText();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "2.500000");
}

}  // namespace
