#pragma once
// One token of a virtual-channel formula, as the evaluator and the formula
// editor keep it.
//
// A plain value type: no ownership, any thread may use its own copies.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FormulaToken {
    // Kinds beside the operator and bracket characters themselves.
    static constexpr char kChannel = 'c';
    static constexpr char kConstant = 'f';
    // A step result inside the evaluator. It has a kind of its own so that no
    // formula text can name one: a channel word is always a channel.
    static constexpr char kStepResult = 'r';

    // Channel token: the number written after "Ch", the global channel number
    // plus one (1-128). Step result: 128 plus the step number. 0 otherwise.
    int32_t channel = 0;
    int32_t reserved = 0;
    // Constant token: its value.
    float constant = 0.0f;
    // kChannel, kConstant, kStepResult or one of + - * / ( ).
    char kind = 0;

    // The token as the formula text writes it: "Ch05", "Ch128", "+", "(",
    // ...; a constant as the shortest text that reads back as the same float
    // ("2.5", "1e-07", "0.1", "2500"); empty for step results and unknown
    // kinds.
    std::string GetText() const;
    // 0 operator, 1 bracket, 2 constant, 3 channel, -1 otherwise (the
    // editor's calculator keys refuse two tokens of one class in a row).
    int GetEditClass() const;
    // 0 operator, 1 operand (channel or constant), 2 '(', 3 ')', -1 otherwise
    // (the editor's formula check).
    int GetSyntaxClass() const;

    // The words of a formula text, as every reader splits it. A blank ends a
    // word; + - * / ( ) are words of their own, except that a '-' directly
    // before a digit or '.' is the sign of a number where the word before it
    // is an operator, an opening bracket or nothing ("Ch01 * -2.5"), and a
    // sign after the 'e' or 'E' of a number belongs to its exponent ("1e-07",
    // "2.5E+3"). "Ch01 - 2" and "Ch01-2" subtract. A word still open at the
    // end of the text counts.
    static std::vector<std::string> SplitWords(std::string_view text);
    // The token of one word: an operator or bracket; a channel for "Ch" and a
    // number n of 1 or more (channel n, saturated, not checked against 128);
    // any other word a constant of its value (0 when it is no number).
    static FormulaToken FromWord(const std::string& word);
};
