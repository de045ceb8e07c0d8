#pragma once
// Numbers in texts and files follow C rules whatever the user's locale: '.' is
// the decimal point and printf formats mean what they mean in C.
//
// Every function uses its own "C" locale object, so it is right even while the
// process locale is the user's (the Qt application sets it). Thread-safe.
#include <string>

// printf into a std::string, in the C locale.
std::string StrFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// atof: leading blanks, the longest number prefix, 0 when there is none.
double CAtof(const std::string& text);
// atoi: leading blanks, optional sign, leading digits, 0 when there are none;
// saturates instead of overflowing.
int CAtoi(const std::string& text);
// Whole text is a decimal number in C syntax (blanks around allowed); the
// value goes to *value.
bool ParseWholeNumber(const std::string& text, double* value);

// Makes LC_NUMERIC "C" for the whole process (called after the GUI sets the
// user's locale).
void UseCNumericLocale();
