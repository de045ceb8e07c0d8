#include "platform/Text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Converts with iconv; an unconvertible or incomplete sequence gives '?' and
// the conversion goes on after it.
std::string Convert(const std::string& in, const char* to, const char* from, size_t skipBad) {
    if (in.empty()) return std::string();
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return in;
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    while (srcLeft > 0) {
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != (size_t)-1) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            // EILSEQ or EINVAL: replace the bad unit and go on.
            if (out.size() - used < 1) out.resize(out.size() * 2);
            out[used++] = '?';
            size_t skip = skipBad;
            if (skip == 0) {
                // UTF-8 source: skip one whole (possibly broken) character.
                unsigned char c = static_cast<unsigned char>(*src);
                skip = 1;
                if (c >= 0xC0) {
                    while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
                        ++skip;
                }
            }
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    out.resize(used);
    return out;
}

}  // namespace

std::string GbkToUtf8(const std::string& gbk) {
    // A GBK lead byte with a bad trail counts as one bad byte.
    return Convert(gbk, "UTF-8", "GBK", 1);
}

std::string Utf8ToGbk(const std::string& utf8) { return Convert(utf8, "GBK", "UTF-8", 0); }

size_t GbkLength(const std::string& utf8) {
    // ASCII is the same in both encodings: the labels and readouts drawn at
    // every live picture are mostly numbers.
    const auto ascii = [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; };
    if (std::all_of(utf8.begin(), utf8.end(), ascii)) return utf8.size();
    return Utf8ToGbk(utf8).size();
}

std::string TruncateToGbkBytes(const std::string& utf8, size_t maxGbkBytes) {
    std::string gbk = Utf8ToGbk(utf8);
    if (gbk.size() <= maxGbkBytes) return utf8;
    // Walk GBK characters: a byte >= 0x81 leads a two-byte character.
    size_t pos = 0;
    while (pos < gbk.size()) {
        size_t len = (static_cast<unsigned char>(gbk[pos]) >= 0x81 && pos + 1 < gbk.size()) ? 2 : 1;
        if (pos + len > maxGbkBytes) break;
        pos += len;
    }
    return GbkToUtf8(gbk.substr(0, pos));
}

void SetFixedText(char* field, size_t size, const std::string& utf8) {
    if (size == 0) return;
    std::memset(field, 0, size);
    std::string gbk = Utf8ToGbk(TruncateToGbkBytes(utf8, size - 1));
    std::memcpy(field, gbk.data(), gbk.size() < size ? gbk.size() : size - 1);
}

std::string GetFixedText(const char* field, size_t size) {
    size_t len = 0;
    while (len < size && field[len] != '\0') ++len;
    return GbkToUtf8(std::string(field, len));
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string ToLowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string TrimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}
