#pragma once
// Text encodings: the program works in UTF-8, files keep their text in GBK.
//
// Conversions go through iconv. A byte sequence that does not convert becomes
// '?', so a damaged file never stops a read. Fixed-size text fields of binary
// records hold GBK bytes, cut on a character boundary and always terminated.
// All functions are thread-safe (each call uses its own conversion state).
#include <cstddef>
#include <string>

std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);

// Number of bytes `utf8` takes once converted to GBK.
size_t GbkLength(const std::string& utf8);

// The longest prefix of `utf8` whose GBK form has at most maxGbkBytes bytes,
// cut between characters.
std::string TruncateToGbkBytes(const std::string& utf8, size_t maxGbkBytes);

// Writes `utf8` as GBK into a fixed field of `size` bytes: cut on a character
// boundary to at most size-1 bytes, zero-terminated, the rest zero-filled.
void SetFixedText(char* field, size_t size, const std::string& utf8);
// Reads a fixed GBK field up to its first zero byte or its size.
std::string GetFixedText(const char* field, size_t size);

template <size_t N>
void SetFixedText(char (&field)[N], const std::string& utf8) {
    SetFixedText(field, N, utf8);
}
template <size_t N>
std::string GetFixedText(const char (&field)[N]) {
    return GetFixedText(field, N);
}

// Case-insensitive comparison of ASCII letters (other bytes compare as they are),
// as the file and key names of the program are compared.
bool EqualsNoCase(const std::string& a, const std::string& b);
std::string ToLowerAscii(std::string s);
std::string TrimBlanks(const std::string& s);
