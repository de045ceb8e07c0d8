/*
 * Converts formula text to tokens and tokens back to text. SplitWords cuts the text into words,
 * and FromWord then makes one token of a word without seeing its neighbours, so whether a '-' is a
 * sign or a subtraction has to be settled during the split. GetText leads back to text, and the
 * two class methods sort a token's kind into small numbers for the editor. Nothing is kept between
 * calls.
 */
#include "derived/FormulaToken.h"

#include <charconv>

#include "platform/Numbers.h"

namespace {

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

bool IsSingleCharToken(char c) { return IsOperator(c) || c == '(' || c == ')'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number's mantissa followed by its exponent letter: "1e", "-2.5E", ".5e".
bool IsMantissaWithExponentLetter(const std::string& word) {
    if (word.size() < 2 || (word.back() != 'e' && word.back() != 'E')) return false;
    size_t i = word[0] == '-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i + 1 < word.size(); ++i) {
        if (IsDigit(word[i]))
            digit = true;
        else if (word[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // Without a digit, as in "-e" or ".e", there is no number for an exponent, and the sign that
    // follows is not pulled into the word.
    return digit;
}

}  // namespace

std::string FormulaToken::GetText() const
{
    switch (kind) {
    case kChannel:
        // Tens and units written separately: channel 5 reads "Ch05", and
        // 128 reads "Ch128" (12 then 8).
        return "Ch" + std::to_string(channel / 10) + std::to_string(channel % 10);
    case kConstant: {
        // The shortest text that reads back as this very float ("%.9g" would
        // do as well, but writes 0.1 as 0.100000001), so 0.1 stays "0.1" and
        // 1e-07 "1e-07"; never with the user's decimal comma.
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, constant);
        // to_chars writes no terminating zero, so res.ptr marks where the text ends. A float's
        // shortest form fits well within the 64 bytes.
        return std::string(buf, res.ptr);
    }
    case '+':
    case '-':
    case '*':
    case '/':
    case '(':
    case ')':
        return std::string(1, kind);
    default:
        return std::string();
    }
}

int FormulaToken::GetEditClass() const
{
    if (IsOperator(kind))
        return 0;
    if (kind == '(' || kind == ')')
        return 1;
    if (kind == kConstant)
        return 2;
    if (kind == kChannel)
        return 3;
    return -1;
}

int FormulaToken::GetSyntaxClass() const
{
    if (IsOperator(kind))
        return 0;
    if (kind == kChannel || kind == kConstant)
        return 1;
    if (kind == '(')
        return 2;
    if (kind == ')')
        return 3;
    return -1;
}

std::vector<std::string> FormulaToken::SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    auto finish = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    // The word before the current one opens an operand: nothing, an operator
    // or '('.
    auto operandExpected = [&] {
        if (words.empty())
            return true;
        const std::string& last = words.back();
        // The length test keeps a constant such as "-2" from passing as an operator because of its
        // first character.
        return last.size() == 1 && (IsOperator(last[0]) || last[0] == '(');
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            finish();
        } else if ((c == '-' || c == '+') && IsMantissaWithExponentLetter(word)) {
            // This test has to come before the operator test: in "1e-07" the '-' arrives while the
            // word is "1e", and would otherwise split it into "1e", "-" and "07".
            word.push_back(c);
        } else if (c == '-' && word.empty() && i + 1 < text.size() &&
                   (IsDigit(text[i + 1]) || text[i + 1] == '.') && operandExpected()) {
            // In "Ch01*-2.5" the last finished word is "*", so the '-' starts "-2.5".
            word.push_back(c);
        } else if (IsSingleCharToken(c)) {
            finish();
            words.emplace_back(1, c);
        } else {
            word.push_back(c);
        }
    }
    finish();
    return words;
}

FormulaToken FormulaToken::FromWord(const std::string& word)
{
    FormulaToken token;
    if (word.size() == 1 && IsSingleCharToken(word[0])) {
        token.kind = word[0];
        return token;
    }
    // 0 means "no channel" here: "Ch00" fails the test below and becomes a constant.
    const int number = word.size() >= 2 && word[0] == 'C' && word[1] == 'h' ? CAtoi(word.substr(2)) : 0;
    if (number >= 1) {
        token.kind = kChannel;
        token.channel = number;
    } else {
        token.kind = kConstant;
        token.constant = static_cast<float>(CAtof(word));
    }
    return token;
}
