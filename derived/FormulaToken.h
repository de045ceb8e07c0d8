#pragma once
// One token of a virtual-channel formula, as the evaluator and the formula
// editor keep it.
//
// A plain value type: no ownership, any thread may use its own copies.
#include <cstdint>
#include <string>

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

    // The token as the formula text writes it: "Ch05", "Ch128", "2.500000",
    // "+", "(", ...; empty for step results and unknown kinds.
    std::string GetText() const;
    // 0 operator, 1 bracket, 2 constant, 3 channel, -1 otherwise (the
    // editor's calculator keys refuse two tokens of one class in a row).
    int GetEditClass() const;
    // 0 operator, 1 operand (channel or constant), 2 '(', 3 ')', -1 otherwise
    // (the editor's formula check).
    int GetSyntaxClass() const;
};
