#include "derived/FormulaToken.h"

#include <charconv>

namespace {

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

}  // namespace

std::string FormulaToken::GetText() const
{
    switch (kind) {
    case kChannel:
        // Tens and units written separately: channel 5 reads "Ch05", and
        // 128 reads "Ch128" (12 then 8).
        return "Ch" + std::to_string(channel / 10) + std::to_string(channel % 10);
    case kConstant: {
        // Six decimals as printf's "%f" writes them, but never with the
        // user's decimal comma.
        char buf[400];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(constant),
                                 std::chars_format::fixed, 6);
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
