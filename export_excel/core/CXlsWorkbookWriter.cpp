/*
 * Produces the record stream of an Excel 97-2003 workbook and passes it to CCompoundFileWriter as
 * it arises. Open() writes the global records with zeros for the sheet positions; NextSheet()
 * fills in the position of its sheet and writes a placeholder for the used range, which EndSheet()
 * patches once the cells are known. Callers therefore announce the sheet names up front, go
 * through the sheets in order and finish with Close(). Cell writes pass through CheckCell(), which
 * also gathers the used range. The size functions repeat the record layouts as arithmetic, so a
 * changed record must be changed there as well.
 */
#include "export_excel/core/CXlsWorkbookWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Record ids of the workbook stream.
enum : uint16_t {
    kEof = 0x000A,
    kPrecision = 0x000E,
    kProtect = 0x0012,
    kPassword = 0x0013,
    kWindowProtect = 0x0019,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kContinue = 0x003C,
    kWindow1 = 0x003D,
    kBackup = 0x0040,
    kCodePage = 0x0042,
    kWriteAccess = 0x005C,
    kBoundSheet = 0x0085,
    kCountry = 0x008C,
    kHideObj = 0x008D,
    kFnGroupCount = 0x009C,
    kMms = 0x00C1,
    kBookBool = 0x00DA,
    kXf = 0x00E0,
    kInterfaceHdr = 0x00E1,
    kInterfaceEnd = 0x00E2,
    kSst = 0x00FC,
    kExtSst = 0x00FF,
    kTabId = 0x013D,
    kDsf = 0x0161,
    kProt4Rev = 0x01AF,
    kRefreshAll = 0x01B7,
    kProt4RevPass = 0x01BC,
    kDimensions = 0x0200,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kWindow2 = 0x023E,
    kStyle = 0x0293,
    kBof = 0x0809,
};

constexpr size_t kMaxRecordData = 8224;
constexpr uint16_t kCellXf = 15;  // the default cell format, after the 15 style formats
constexpr uint16_t kUtf16CodePage = 1200;
constexpr int kFontCount = 5;     // the format expects at least five
constexpr int kXfCount = 16;
// Counted in UTF-16 units, not in UTF-8 bytes.
constexpr size_t kMaxSheetName = 31;

// Builds a record body in memory, low byte first as the format stores numbers. The wider integer
// writers are made of the narrower ones, and bits beyond the named width are dropped.
class Bytes {
public:
    Bytes& u8(unsigned v) { m_b.push_back(static_cast<unsigned char>(v)); return *this; }
    Bytes& u16(unsigned v) { u8(v & 0xFF); return u8((v >> 8) & 0xFF); }
    Bytes& u32(uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
    Bytes& f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(static_cast<uint32_t>(bits));
        return u32(static_cast<uint32_t>(bits >> 32));
    }
    // A text with its length (8 or 16 bits), option flags and characters,
    // 8-bit characters when every unit fits in one byte.
    Bytes& text(const std::u16string& s, int lengthBytes) {
        // The length counts UTF-16 units, not bytes. A one-byte length ends at 255, which sheet
        // names, cut to 31 units, cannot reach.
        if (lengthBytes == 1) u8(static_cast<unsigned>(s.size()));
        else u16(static_cast<unsigned>(s.size()));
        // One unit above 0xFF makes the whole text 16-bit: "é" takes one byte, "é中" takes four.
        // GlobalsBytes() and TextCellBytes() repeat this test and must agree with it.
        bool wide = std::any_of(s.begin(), s.end(), [](char16_t c) { return c > 0xFF; });
        u8(wide ? 1 : 0);
        for (char16_t c : s) {
            if (wide) u16(c);
            else u8(c);
        }
        return *this;
    }
    const unsigned char* data() const { return m_b.data(); }
    size_t size() const { return m_b.size(); }

private:
    std::vector<unsigned char> m_b;
};

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string ToUtf16(const std::string& s) {
    // Smallest code point allowed for 0 to 3 continuation bytes. C0 80 decodes to 0, which is
    // below 0x80, so this overlong form becomes U+FFFD.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    out.reserve(s.size());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= extra; ++j) {
            if (i + j >= n || (static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) break;
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
        }
        // The byte that broke the sequence is not skipped: for E4 BD 41, j is 2 here, so the
        // result is U+FFFD followed by "A".
        if (j <= extra) {  // cut short: skip what was read of it
            out.push_back(u'\xFFFD');
            i += j;
            continue;
        }
        i += extra + 1;
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\xFFFD');
        } else if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Cuts to at most `units`, never between the halves of a surrogate pair.
std::u16string CutUnits(std::u16string s, size_t units) {
    if (s.size() <= units) return s;
    // With 31 units allowed and a high surrogate at index 30, the text is cut to 30 units, so the
    // whole pair goes.
    if (units > 0 && s[units - 1] >= 0xD800 && s[units - 1] <= 0xDBFF) --units;
    s.resize(units);
    return s;
}

// Used by both WriteGlobals() and GlobalsBytes(), so that the estimate sees the same shortened
// name as the record.
std::u16string SheetName(const std::string& utf8) {
    return CutUnits(ToUtf16(utf8), kMaxSheetName);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CXlsWorkbookWriter::CXlsWorkbookWriter(uint64_t maxStreamSize) : m_file(maxStreamSize) {}

// An object dropped without a successful Close() leaves the target file as it was.
CXlsWorkbookWriter::~CXlsWorkbookWriter() { Abandon(); }

// Writes id, length and body, both numbers low byte first. The loop runs once even for size 0,
// which gives EOF its bare 4-byte head; 9,000 bytes become one record of 8,224 and a CONTINUE
// record of 776.
bool CXlsWorkbookWriter::Record(uint16_t id, const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Data beyond the record limit goes on in CONTINUE records.
    do {
        size_t n = std::min(size, kMaxRecordData);
        unsigned char head[4] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                 static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8)};
        if (!m_file.Write(head, 4) || (n > 0 && !m_file.Write(p, n))) return false;
        p += n;
        size -= n;
        id = kContinue;
    } while (size > 0);
    return true;
}

// The results of the single writes are dropped here: the file writer keeps its first failure, and
// Open() asks Failed() afterwards. Adding, removing or resizing a record also changes the sum in
// GlobalsBytes().
void CXlsWorkbookWriter::WriteGlobals() {
    auto rec = [this](uint16_t id, const Bytes& b) { Record(id, b.data(), b.size()); };
    auto rec16 = [&](uint16_t id, unsigned v) { rec(id, Bytes().u16(v)); };

    rec(kBof, Bytes().u16(0x0600).u16(0x0005).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
    rec16(kInterfaceHdr, kUtf16CodePage);
    rec16(kMms, 0);
    rec(kInterfaceEnd, Bytes());
    {
        // Two length bytes, one flag byte and six characters make 9 bytes; spaces fill the rest of
        // the fixed 112, which GlobalsBytes() counts as 116 with the head.
        Bytes b;
        b.u16(6).u8(0);
        for (char c : std::string("VQ6052")) b.u8(static_cast<unsigned char>(c));
        while (b.size() < 112) b.u8(' ');
        rec(kWriteAccess, b);
    }
    rec16(kCodePage, kUtf16CodePage);
    rec16(kDsf, 0);
    {
        Bytes b;
        for (size_t i = 0; i < m_sheetNames.size(); ++i) b.u16(static_cast<unsigned>(i + 1));
        rec(kTabId, b);
    }
    rec16(kFnGroupCount, 0x000E);
    rec16(kWindowProtect, 0);
    rec16(kProtect, 0);
    rec16(kPassword, 0);
    rec16(kProt4Rev, 0);
    rec16(kProt4RevPass, 0);
    // Window position and size in twips, scroll bars and sheet tabs shown,
    // first sheet active and selected, tab bar 60% of the width.
    rec(kWindow1, Bytes().u16(0x0168).u16(0x001E).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0)
                      .u16(1).u16(0x0258));
    rec16(kBackup, 0);
    rec16(kHideObj, 0);
    rec16(kDateMode, 0);
    rec16(kPrecision, 1);
    rec16(kRefreshAll, 0);
    rec16(kBookBool, 0);
    for (int i = 0; i < kFontCount; ++i) {
        // 10 pt Arial, automatic colour, normal weight.
        rec(kFont, Bytes().u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0)
                       .text(u"Arial", 1));
    }
    // Cells name their format by its position in this list, so the 15 style formats must come
    // first for kCellXf to meet the cell format at index 15.
    for (int i = 0; i < kXfCount; ++i) {
        Bytes b;
        b.u16(0).u16(0);  // font 0, number format "General"
        if (i < kCellXf) {
            // Style formats; the first is the "Normal" style with all its attributes valid.
            b.u16(0xFFF5).u8(0x20).u8(0).u8(0).u8(i == 0 ? 0x00 : 0xF4);
        } else {
            // Cell format taking everything from the "Normal" style.
            b.u16(0x0001).u8(0x20).u8(0).u8(0).u8(0x00);
        }
        b.u32(0).u32(0).u16(0x20C0);  // no borders, automatic pattern colours
        rec(kXf, b);
    }
    rec(kStyle, Bytes().u16(0x8000).u8(0x00).u8(0xFF));  // built-in "Normal" on format 0
    m_sheetPosField.clear();
    for (const std::string& name : m_sheetNames) {
        Bytes b;
        b.u32(0).u8(0).u8(0).text(SheetName(name), 1);  // position patched when the sheet starts
        // The position is the first field of the body, 4 bytes of head beyond the present end of
        // the stream. It has to be noted before the record is written.
        m_sheetPosField.push_back(m_file.StreamSize() + 4);
        rec(kBoundSheet, b);
    }
    rec(kCountry, Bytes().u16(86).u16(86));
    // The shared string table stays empty because text cells are LABEL records, which carry their
    // own characters.
    rec(kSst, Bytes().u32(0).u32(0));
    rec16(kExtSst, 8);
    rec(kEof, Bytes());
}

// Must agree with what WriteGlobals() writes. The fixed part is 805 bytes; a single "Sheet1" adds
// 2 + 4 for its tab id and 4 + 8 + 6 for its list entry, 829 in total.
uint64_t CXlsWorkbookWriter::GlobalsBytes(const std::vector<std::string>& sheetNames) {
    // Everything but the sheet list and its tab ids has a fixed size.
    uint64_t bytes = 20 + 6 + 6 + 4 + 116 + 6 + 6 + 6 * 6 + 22 + 6 * 6 + kFontCount * (4 + 14 + 7) +
                     kXfCount * 24 + 8 + 8 + 12 + 6 + 4;
    uint64_t tabIds = 2 * sheetNames.size();
    // One 4-byte head per started 8,224 bytes, as Record() splits them: at 2 bytes an id, the
    // 4,113th sheet brings a second head. An empty list still costs one head.
    bytes += tabIds + 4 * std::max<uint64_t>(1, (tabIds + kMaxRecordData - 1) / kMaxRecordData);
    for (const std::string& name : sheetNames) {
        std::u16string n = SheetName(name);
        bool wide = std::any_of(n.begin(), n.end(), [](char16_t c) { return c > 0xFF; });
        bytes += 4 + 8 + n.size() * (wide ? 2 : 1);
    }
    return bytes;
}

// BOF, DIMENSIONS, WINDOW2 and EOF with their heads, 64 bytes together; cells come on top.
uint64_t CXlsWorkbookWriter::EmptySheetBytes() { return 20 + 18 + 22 + 4; }

// A head of 4 bytes, then 9 for row, column, format, length and flag, then the characters after
// the same cut as in WriteText(): "1_1" takes 16 bytes. Text that WriteCellText() would store as a
// number is still measured as text.
uint64_t CXlsWorkbookWriter::TextCellBytes(const std::string& utf8) {
    std::u16string s = CutUnits(ToUtf16(utf8), kMaxTextUnits);
    bool wide = std::any_of(s.begin(), s.end(), [](char16_t c) { return c > 0xFF; });
    return 4 + 9 + s.size() * (wide ? 2 : 1);
}

// Drops an unfinished workbook first, so an object can be used again. An empty list becomes one
// "Sheet1", since a workbook needs a sheet. No sheet is begun yet: m_sheet is -1 until the first
// NextSheet().
bool CXlsWorkbookWriter::Open(const std::string& path, const std::vector<std::string>& sheetNames) {
    Abandon();
    m_error.clear();
    m_sheetNames = sheetNames.empty() ? std::vector<std::string>{"Sheet1"} : sheetNames;
    m_sheet = -1;
    m_inSheet = false;
    if (!m_file.Open(path, "Workbook")) return false;
    WriteGlobals();
    return !Failed();
}

bool CXlsWorkbookWriter::NextSheet() {
    if (!m_file.IsOpen()) {
        m_error = "workbook not open";
        return false;
    }
    // The previous sheet must get its EOF before the next BOF is written.
    if (m_inSheet && !EndSheet()) return false;
    if (m_sheet + 1 >= static_cast<int>(m_sheetNames.size())) {
        m_error = "no further sheet announced";
        return false;
    }
    ++m_sheet;
    // Taken before BOF is written, because the sheet list points at that record. The stream limit
    // of 0x80000000 keeps it within 32 bits.
    uint32_t pos = static_cast<uint32_t>(m_file.StreamSize());
    unsigned char p[4] = {static_cast<unsigned char>(pos), static_cast<unsigned char>(pos >> 8),
                          static_cast<unsigned char>(pos >> 16), static_cast<unsigned char>(pos >> 24)};
    m_file.Patch(m_sheetPosField[m_sheet], p, 4);
    Bytes bof;
    bof.u16(0x0600).u16(0x0010).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    Record(kBof, bof.data(), bof.size());
    m_dimensionsOffset = m_file.StreamSize() + 4;
    Bytes dim;
    dim.u32(0).u32(0).u16(0).u16(0).u16(0);  // patched when the sheet ends
    Record(kDimensions, dim.data(), dim.size());
    m_firstRow = m_firstCol = 0;
    // -1 marks a sheet without cells; CheckCell() and EndSheet() test m_lastRow for it.
    m_lastRow = m_lastCol = -1;
    m_inSheet = true;
    return !Failed();
}

bool CXlsWorkbookWriter::EndSheet() {
    m_inSheet = false;
    // Grid lines, headers, zeros and outline symbols shown; the first sheet is
    // the selected and active one.
    Bytes w2;
    w2.u16(m_sheet == 0 ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0);
    Record(kWindow2, w2.data(), w2.size());
    Record(kEof, nullptr, 0);
    // The ends are one past the last cell: cells in rows 0 to 9 and columns 0 to 2 give 0, 10, 0,
    // 3. The patch has the placeholder's 14 bytes, so the records behind it stay untouched.
    Bytes dim;
    if (m_lastRow >= 0)
        dim.u32(m_firstRow).u32(m_lastRow + 1).u16(m_firstCol).u16(m_lastCol + 1).u16(0);
    else
        dim.u32(0).u32(0).u16(0).u16(0).u16(0);
    m_file.Patch(m_dimensionsOffset, dim.data(), dim.size());
    return !Failed();
}

// Besides checking, this widens the used range that EndSheet() writes, so it must run once the
// cell is certain to be written. An error text already set is kept, so the first cause is the one
// reported.
bool CXlsWorkbookWriter::CheckCell(int row, int col) {
    if (!m_inSheet || !m_file.IsOpen()) {
        if (m_error.empty()) m_error = "no sheet begun";
        return false;
    }
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns) {
        if (m_error.empty()) m_error = "cell outside the sheet";
        return false;
    }
    if (m_lastRow < 0) {
        m_firstRow = m_lastRow = row;
        m_firstCol = m_lastCol = col;
    } else {
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstCol = std::min(m_firstCol, col);
        m_lastCol = std::max(m_lastCol, col);
    }
    return true;
}

bool CXlsWorkbookWriter::WriteNumber(int row, int col, double value) {
    if (!std::isfinite(value)) {
        // The format has no such numbers; the cell shows what the value reads as.
        return WriteText(row, col, std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf");
    }
    if (!CheckCell(row, col)) return false;
    // A 4-byte head and a 14-byte body: row, column, format and the eight bytes of the value.
    unsigned char r[18];
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    r[0] = kNumber & 0xFF;
    r[1] = kNumber >> 8;
    r[2] = 14;
    r[3] = 0;
    r[4] = static_cast<unsigned char>(row);
    r[5] = static_cast<unsigned char>(row >> 8);
    r[6] = static_cast<unsigned char>(col);
    // The high byte is 0 because CheckCell() keeps the column within the format's 256.
    r[7] = 0;
    r[8] = kCellXf;
    r[9] = 0;
    for (int i = 0; i < 8; ++i) r[10 + i] = static_cast<unsigned char>(bits >> (8 * i));
    return m_file.Write(r, sizeof r);
}

bool CXlsWorkbookWriter::WriteText(int row, int col, const std::string& utf8) {
    if (!CheckCell(row, col)) return false;
    Bytes b;
    b.u16(static_cast<unsigned>(row)).u16(static_cast<unsigned>(col)).u16(kCellXf)
        .text(CutUnits(ToUtf16(utf8), kMaxTextUnits), 2);
    return Record(kLabel, b.data(), b.size());
}

// Checks the whole text against a plain decimal form before converting it. from_chars alone would
// take "inf" and "nan", or stop after the 1 of a label like "1_1"; here these are refused and stay
// text. "5." and ".5" pass, "." and "1e" do not. *value is set only on success.
bool CXlsWorkbookWriter::ParseDecimalNumber(const char* s, size_t n, double* value) {
    size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < n && IsDigit(s[j])) ++j, ++expDigits;
        if (expDigits == 0) return false;
        i = j;
    }
    if (i != n) return false;
    // from_chars accepts a leading minus but no plus.
    const char* first = s[0] == '+' ? s + 1 : s;
    double v = 0;
    auto res = std::from_chars(first, s + n, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != s + n) return false;  // out of range stays text
    *value = v == 0 ? 0.0 : v;  // a typed "-0" is a plain zero
    return true;
}

// Empty text writes no record and does not widen the used range. Otherwise the number stored is
// the one the text shows: "1.235" becomes 1.235, whatever digits were rounded away before.
bool CXlsWorkbookWriter::WriteCellText(int row, int col, const char* text, size_t length) {
    if (length == 0) return true;
    double v;
    if (ParseDecimalNumber(text, length, &v)) return WriteNumber(row, col, v);
    return WriteText(row, col, std::string(text, length));
}

bool CXlsWorkbookWriter::Close() {
    if (!m_file.IsOpen()) {
        if (m_error.empty()) m_error = "workbook not open";
        return false;
    }
    if (m_inSheet) EndSheet();
    // Sheets announced but never begun are already in the sheet list, so they are written empty
    // here to give their entries a real position.
    while (!Failed() && m_sheet + 1 < static_cast<int>(m_sheetNames.size())) {
        NextSheet();
        EndSheet();
    }
    if (Failed()) {
        // The text is taken before the file is abandoned and then kept in m_error, so it does not
        // depend on the state of m_file afterwards.
        std::string err = Error();
        m_file.Abandon();
        m_error = err;
        return false;
    }
    // The target file is replaced only by this step, after the last sheet is complete.
    if (!m_file.Finish()) return false;
    return true;
}

void CXlsWorkbookWriter::Abandon() { m_file.Abandon(); }
