/*
 * Formats and parses numbers under one "C" locale object built on first use. The parsers pass it
 * to the _l functions; StrFormat calls plain vsnprintf, so it switches the calling thread's locale
 * until it returns. Only UseCNumericLocale touches the process locale.
 */
#include "platform/Numbers.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Switches the calling thread to the C locale for one call.
class CLocaleScope {
public:
    CLocaleScope() : m_old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }

private:
    locale_t m_old;
};

}  // namespace

std::string StrFormat(const char* fmt, ...) {
    CLocaleScope scope;
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    // The first vsnprintf used up the argument list, so it is started again. n leaves out the
    // terminator: 511 characters still fit buf, 512 need a vector of 513.
    va_start(ap, fmt);
    std::vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    return std::string(big.data(), static_cast<size_t>(n));
}

double CAtof(const std::string& text) { return strtod_l(text.c_str(), nullptr, CLocale()); }

int CAtoi(const std::string& text) {
    errno = 0;
    // The wider type leaves room to compare with the int limits: "3000000000" gives INT_MAX. Text
    // beyond long long comes back as its limit and is clamped as well.
    long long v = strtoll_l(text.c_str(), nullptr, 10, CLocale());
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool ParseWholeNumber(const std::string& text, double* value) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t') ++s;
    if (*s == '\0') return false;
    // Only decimal forms: no hex, inf or nan.
    const char* p = s;
    if (*p == '+' || *p == '-') ++p;
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "-" fail. On
    // failure *value stays untouched.
    bool digits = false;
    while (*p >= '0' && *p <= '9') { ++p; digits = true; }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') { ++p; digits = true; }
    }
    if (!digits) return false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (!(*q >= '0' && *q <= '9')) return false;
        while (*q >= '0' && *q <= '9') ++q;
        p = q;
    }
    const char* end = p;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    double v = strtod_l(s, nullptr, CLocale());
    if (value) *value = v;
    return true;
}

void UseCNumericLocale() { setlocale(LC_NUMERIC, "C"); }
