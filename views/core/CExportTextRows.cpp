#include "views/core/CExportTextRows.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include "views/core/CExportTimeColumn.h"
#include "views/core/CRawValueConverter.h"

namespace {
constexpr ptrdiff_t kColumnWidth = 20;
// The longest texts a number can give: a double's 309 integer digits with
// the time's 7 decimals, a float's 39 with 20 decimals, sign and point.
constexpr size_t kMaxTimeText = 330;
constexpr size_t kMaxValueText = 64;
// Rows converted at a time: the float values stay in the first-level cache.
constexpr size_t kConvertRows = 1024;
// Below this many numbers a thread costs more than it saves.
constexpr size_t kMinNumbersPerPart = 32768;
constexpr size_t kPartBytes = size_t(1) << 20;

using u128 = unsigned __int128;

constexpr u128 Pow10(int n) { return n == 0 ? u128(1) : u128(10) * Pow10(n - 1); }
constexpr u128 kPow10[21] = {Pow10(0),  Pow10(1),  Pow10(2),  Pow10(3),  Pow10(4),  Pow10(5),  Pow10(6),
                             Pow10(7),  Pow10(8),  Pow10(9),  Pow10(10), Pow10(11), Pow10(12), Pow10(13),
                             Pow10(14), Pow10(15), Pow10(16), Pow10(17), Pow10(18), Pow10(19), Pow10(20)};

// "%.<decimals>f" of v. A finite v below 2^52 (every value a row holds in
// practice) is m x 2^-k exactly, so v x 10^decimals is the integer
// m x 10^decimals shifted right by k; rounding that shift half to even on its
// exact remainder gives the digits printf gives, and std::to_chars writes
// them. Anything else is std::to_chars of the double itself.
inline char* PutFixed(char* p, double v, int decimals, size_t room) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t m = biased ? fraction | (uint64_t(1) << 52) : fraction;
    const int k = biased ? 1075 - biased : 1074;  // v = m x 2^-k
    if (biased == 0x7FF || k <= 0) return std::to_chars(p, p + room, v, std::chars_format::fixed, decimals).ptr;
    const u128 scaled = u128(m) * kPow10[decimals];  // below 2^53 x 10^20 < 2^120
    u128 n = 0;
    if (k < 121) {  // from 121 on, scaled is below half of 2^k: it rounds to 0
        n = scaled >> k;
        const u128 rest = scaled - (n << k);
        const u128 half = u128(1) << (k - 1);
        if (rest > half || (rest == half && (n & 1))) ++n;
    }
    if (n >> 64) return std::to_chars(p, p + room, v, std::chars_format::fixed, decimals).ptr;
    if (bits >> 63) *p++ = '-';  // printf keeps the sign of a negative value that rounds to 0
    // The digits of n with the point before its last `decimals`, leading
    // zeros where n has fewer (n is below 10^20: no 64-bit value has more
    // than 20 digits).
    char digits[24];
    const size_t len = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(n)).ptr - digits);
    const size_t d = static_cast<size_t>(decimals);
    if (d == 0) {
        std::memcpy(p, digits, len);
        return p + len;
    }
    if (len <= d) {
        *p++ = '0';
        *p++ = '.';
        std::memset(p, '0', d - len);
        std::memcpy(p + (d - len), digits, len);
        return p + d;
    }
    const size_t whole = len - d;
    std::memcpy(p, digits, whole);
    p[whole] = '.';
    std::memcpy(p + whole + 1, digits + whole, d);
    return p + len + 1;
}

// The number as "%.<decimals>f", then blanks up to the column width.
inline char* PutPadded(char* p, double v, int decimals, size_t room) {
    // The blanks first, the number over them: no length to count.
    std::memcpy(p, "                    ", static_cast<size_t>(kColumnWidth));
    char* e = PutFixed(p, v, decimals, room);
    return e - p < kColumnWidth ? p + kColumnWidth : e;
}
}  // namespace

struct CExportTextRows::Part {
    std::unique_ptr<char[]> text;
    size_t size = 0;
    size_t capacity = 0;
    std::vector<float> converted;
    std::exception_ptr error;

    // Room for `more` bytes after the text.
    char* Reserve(size_t more) {
        if (capacity - size < more) {
            const size_t want = std::max(capacity * 2, size + more);
            std::unique_ptr<char[]> bigger(new char[want]);
            if (size) std::memcpy(bigger.get(), text.get(), size);
            text = std::move(bigger);
            capacity = want;
        }
        return text.get() + size;
    }
};

CExportTextRows::CExportTextRows(const CExportTimeColumn* time, int digits, int maxThreads)
    : m_pTime(time),
      m_nTimeDecimals(time ? time->Decimals() + 3 : 0),
      m_nDigits(std::clamp(digits, 0, 20)),
      m_nMaxThreads(std::max(maxThreads, 1)) {}

CExportTextRows::~CExportTextRows() = default;

int CExportTextRows::DefaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 8u));
}

size_t CExportTextRows::ChunkRows(size_t columns) const {
    const size_t rowBytes = (m_pTime ? 21 : 0) + columns * 21 + 2;
    const size_t rows = static_cast<size_t>(m_nMaxThreads) * kPartBytes / rowBytes;
    return std::clamp<size_t>(rows, kConvertRows, size_t(1) << 17);
}

void CExportTextRows::FormatPart(Part& part, int64_t first, size_t begin, size_t end,
                                 const std::vector<Source>& sources) const {
    const size_t columns = sources.size();
    const size_t maxRow = (m_pTime ? kMaxTimeText : 0) + columns * (kMaxValueText + 1) + 2;
    part.size = 0;
    part.converted.resize(columns * kConvertRows);
    std::vector<const float*> values(columns);
    // The usual row is far shorter than the longest one.
    part.Reserve((end - begin) * ((m_pTime ? 21 : 0) + columns * 21 + 2) + maxRow);
    for (size_t block = begin; block < end; block += kConvertRows) {
        const size_t n = std::min(kConvertRows, end - block);
        for (size_t c = 0; c < columns; ++c) {
            const Source& s = sources[c];
            if (s.converter) {
                float* out = part.converted.data() + c * kConvertRows;
                s.converter->Convert(s.raw + block, n, out);
                values[c] = out;
            } else {
                values[c] = s.values + block;
            }
        }
        for (size_t r = 0; r < n; ++r) {
            char* p = part.Reserve(maxRow);
            if (m_pTime)
                p = PutPadded(p, m_pTime->Value(first + static_cast<int64_t>(block + r)), m_nTimeDecimals,
                              kMaxTimeText);
            for (size_t c = 0; c < columns; ++c) {
                p = PutPadded(p, static_cast<double>(values[c][r]), m_nDigits, kMaxValueText);
                *p++ = '\t';
            }
            *p++ = '\r';
            *p++ = '\n';
            part.size = static_cast<size_t>(p - part.text.get());
        }
    }
}

const std::vector<std::string_view>& CExportTextRows::Format(int64_t first, size_t rows,
                                                             const std::vector<Source>& sources) {
    const size_t numbers = rows * (sources.size() + (m_pTime ? 1 : 0));
    size_t parts = std::min<size_t>(static_cast<size_t>(m_nMaxThreads), numbers / kMinNumbersPerPart);
    parts = std::clamp<size_t>(parts, 1, std::max<size_t>(rows, 1));
    while (m_parts.size() < parts) m_parts.push_back(std::make_unique<Part>());

    auto run = [&](size_t i) {
        Part& part = *m_parts[i];
        part.error = nullptr;
        try {
            FormatPart(part, first, rows * i / parts, rows * (i + 1) / parts, sources);
        } catch (...) {
            part.error = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    std::vector<size_t> inline_parts = {0};
    for (size_t i = 1; i < parts; ++i) {
        try {
            workers.emplace_back(run, i);
        } catch (const std::system_error&) {
            inline_parts.push_back(i);  // no thread to be had: this one does it
        }
    }
    for (size_t i : inline_parts) run(i);
    for (std::thread& t : workers) t.join();

    m_pieces.clear();
    for (size_t i = 0; i < parts; ++i) {
        if (m_parts[i]->error) std::rethrow_exception(m_parts[i]->error);
        m_pieces.emplace_back(m_parts[i]->text.get(), m_parts[i]->size);
    }
    return m_pieces;
}
