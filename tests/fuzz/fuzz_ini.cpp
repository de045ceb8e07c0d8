// The INI document against a plain model of the private-profile rules that
// scans its lines from the top for every lookup: after the parse and after
// every write and delete the two must give the same text, the same names and
// the same value for every name either holds. A document written out and
// parsed again gives the same text.
//
// Input: the file's bytes (GBK, as read from disk) up to the first zero byte;
// after it, one byte per change (what to do, which section, key and value).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// The plain model: the document's lines in file order.
class PlainIni {
public:
    // A line ends at '\n' and loses one '\r' before it, so "a\r\r\n" keeps a '\r'. A newline at
    // the very end starts no further line: "a\nb\n" gives two lines, "a\n\nb" three, the middle
    // one empty.
    void Parse(const std::string& text) {
        m_lines.clear();
        size_t pos = 0;
        while (pos < text.size()) {
            size_t nl = text.find('\n', pos);
            std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_lines.push_back(Make(line));
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
    }
    // Each line gets CR LF whatever it ended with in the input, so a last line without a newline
    // comes out with one.
    std::string ToText() const {
        std::string out;
        for (const Line& l : m_lines) out += l.text + "\r\n";
        return out;
    }
    // On a miss *value is left untouched. The value starts after the first '=', so "k=a=b" gives
    // "a=b". Blanks go first, then one pair of matching quotes, so blanks inside the quotes
    // survive. The size test keeps a lone quote from counting as both ends of a pair.
    bool Find(const std::string& section, const std::string& key, std::string* value) const {
        const int k = FindKey(section, key);
        if (k < 0) return false;
        const std::string& t = m_lines[size_t(k)].text;
        std::string v = TrimBlanks(t.substr(t.find('=') + 1));
        if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
            v = v.substr(1, v.size() - 2);
        *value = v;
        return true;
    }
    bool HasSection(const std::string& section) const { return FindSection(section) >= 0; }
    std::vector<std::string> SectionNames() const {
        std::vector<std::string> out;
        for (const Line& l : m_lines)
            if (l.isSection) out.push_back(l.name);
        return out;
    }
    // Covers the first section of that name: keys under a later header of the same name are not
    // listed. A key that occurs twice is listed twice.
    std::vector<std::string> KeyNames(const std::string& section) const {
        std::vector<std::string> out;
        int s = FindSection(section);
        if (s < 0) return out;
        for (size_t i = size_t(s) + 1; i < m_lines.size() && !m_lines[i].isSection; ++i)
            if (m_lines[i].isKey) out.push_back(m_lines[i].name);
        return out;
    }
    void Write(const std::string& section, const std::string& key, const std::string& written) {
        // Stored so that a read gives it back: in quotes when it begins or
        // ends with a blank or a quote.
        std::string value = written;
        // These are the characters Find may strip from the ends. It removes one pair of quotes,
        // the added one, so "q" with its own quotes is stored as ""q"" and comes back with them.
        auto changed = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
        if (!value.empty() && (changed(value.front()) || changed(value.back()))) value = '"' + value + '"';
        const std::string text = key + "=" + value;
        int k = FindKey(section, key);
        if (k >= 0) {
            // The file's spelling of the key wins over the caller's: "  View0 = 1" written as
            // VIEW0 with 2 becomes "View0=2". The line's name and flags stay valid, so it need not
            // go through Make again.
            m_lines[size_t(k)].text = m_lines[size_t(k)].name + "=" + value;
            return;
        }
        int s = FindSection(section);
        if (s < 0) {
            if (!m_lines.empty() && !TrimBlanks(m_lines.back().text).empty()) m_lines.push_back(Line{});
            // Make takes the name from the finished text, so it can differ from the one asked for:
            // section "[y]" gives "[[y]]", whose name is "[y". A second write to "[y]" does not
            // find it and appends another section.
            m_lines.push_back(Make("[" + section + "]"));
            m_lines.push_back(Make(text));
            return;
        }
        // The new key goes after the section's last line that is not blank, so blank lines before
        // the next header stay below it: in "[A]", "k=1", "", "[B]" it is inserted at index 2.
        // Comment lines count as not blank.
        size_t insert = size_t(s) + 1;
        for (size_t i = insert; i < m_lines.size() && !m_lines[i].isSection; ++i)
            if (!TrimBlanks(m_lines[i].text).empty()) insert = i + 1;
        m_lines.insert(m_lines.begin() + long(insert), Make(text));
    }
    // Removes the first match only; a duplicate further down in the section is then the one that
    // lookups find.
    void DeleteKey(const std::string& section, const std::string& key) {
        int k = FindKey(section, key);
        if (k >= 0) m_lines.erase(m_lines.begin() + k);
    }
    // Comments and blank lines up to the next header go with the section. A later section of the
    // same name then comes into view.
    void DeleteSection(const std::string& section) {
        int s = FindSection(section);
        if (s < 0) return;
        size_t e = size_t(s) + 1;
        while (e < m_lines.size() && !m_lines[e].isSection) ++e;
        m_lines.erase(m_lines.begin() + s, m_lines.begin() + long(e));
    }

private:
    struct Line {
        std::string text, name;
        bool isSection = false, isKey = false;
    };
    // A blank line, a comment or a line without '=' gets neither flag: lookups pass over it, yet
    // ToText still writes it back.
    static Line Make(const std::string& text) {
        Line l;
        l.text = text;
        std::string t = TrimBlanks(text);
        if (!t.empty() && t[0] == '[') {
            // Without a closing bracket the rest of the line is the name, so "[A" names A; text
            // after the first ']' is ignored.
            size_t close = t.find(']');
            l.isSection = true;
            l.name = TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            return l;
        }
        if (t.empty() || t[0] == ';') return l;
        size_t eq = t.find('=');
        if (eq == std::string::npos) return l;
        l.isKey = true;
        l.name = TrimBlanks(t.substr(0, eq));
        return l;
    }
    // The first match wins, ignoring case. Results are line indexes, which an insert or erase
    // makes stale, so callers look them up anew for each change.
    int FindSection(const std::string& section) const {
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].isSection && EqualsNoCase(m_lines[i].name, section)) return int(i);
        return -1;
    }
    int FindKey(const std::string& section, const std::string& key) const {
        int s = FindSection(section);
        if (s < 0) return -1;
        for (size_t i = size_t(s) + 1; i < m_lines.size() && !m_lines[i].isSection; ++i)
            if (m_lines[i].isKey && EqualsNoCase(m_lines[i].name, key)) return int(i);
        return -1;
    }
    std::vector<Line> m_lines;
};

// Serves for sections and keys alike. It holds pairs that differ in case, and names that do not
// read back as written: key ";c" makes a comment, and key "k=v" with value 1 reads as k holding
// "v=1".
const char* const kNames[] = {"A", "a", "K", "k", "View0", "VIEW0", " x ", "", "[y]", ";c", "k=v",
                              "中文", "Layout", "ViewCount", "a b", "="};
const char* const kValues[] = {"", "1", "-7", "\"q\"", " spaced ", "a=b", "中文", "99999999999", "x"};

// After a change: the text, the section list and the names the change used.
void CompareAfter(const CIniFile& ini, const PlainIni& plain, const std::string& section,
                  const std::string& key, const std::string& when) {
    FUZZ_CHECK(ini.ToText() == plain.ToText(), when);
    FUZZ_CHECK(ini.SectionNames() == plain.SectionNames(), when);
    FUZZ_CHECK(ini.KeyNames(section) == plain.KeyNames(section), when);
    std::string v;
    const bool found = plain.Find(section, key, &v);
    // Checked apart from the value, because a key that holds "-" would look the same as the
    // default for a missing one.
    FUZZ_CHECK(ini.HasKey(section, key) == found, when + " [" + section + "] " + key);
    FUZZ_CHECK(ini.GetString(section, key, "-", 4096) == (found ? TruncateToGbkBytes(v, 4095) : "-"),
               when + " " + key);
}

// Everything: every section either document has, every key of it and the
// fixed names.
void Compare(const CIniFile& ini, const PlainIni& plain, const std::string& when) {
    FUZZ_CHECK(ini.ToText() == plain.ToText(), when);
    const std::vector<std::string> sections = plain.SectionNames();
    FUZZ_CHECK(ini.SectionNames() == sections, when);
    std::vector<std::string> probes(sections);
    // The fixed names are probed even where the document lacks them, so the answers for missing
    // sections and keys are compared too.
    for (const char* n : kNames) probes.push_back(n);
    for (const std::string& s : probes) {
        FUZZ_CHECK(ini.HasSection(s) == plain.HasSection(s), when + " [" + s + "]");
        std::vector<std::string> keys = plain.KeyNames(s);
        FUZZ_CHECK(ini.KeyNames(s) == keys, when + " [" + s + "]");
        for (const char* n : kNames) keys.push_back(n);
        for (const std::string& k : keys) {
            std::string v;
            const bool found = plain.Find(s, k, &v);
            FUZZ_CHECK(ini.HasKey(s, k) == found, when + " [" + s + "] " + k);
            // Without a size argument GetString is held to 255 GBK bytes, whereas CompareAfter
            // passes 4096 and expects up to 4095.
            const std::string expected = found ? TruncateToGbkBytes(v, 255) : "-";
            FUZZ_CHECK(ini.GetString(s, k, "-") == expected, when + " [" + s + "] " + k);
            FUZZ_CHECK(ini.GetInt(s, k, -12345) == (found ? CAtoi(v) : -12345), when + " " + k);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    // With no zero byte the whole input is text, and the loop below starts past its end and makes
    // no change.
    const size_t textBytes = zero ? size_t(zero - data) : size;
    const std::string text = GbkToUtf8(std::string(reinterpret_cast<const char*>(data), textBytes));

    CIniFile ini;
    ini.Parse(text);
    PlainIni plain;
    plain.Parse(text);
    Compare(ini, plain, "parsed");

    const size_t names = sizeof kNames / sizeof kNames[0];
    const size_t values = sizeof kValues / sizeof kValues[0];
    // At most 256 changes: enough for every order of writes and deletes.
    const size_t end = std::min(size, textBytes + 1 + 256);
    for (size_t i = textBytes + 1; i < end; ++i) {
        const uint8_t op = data[i];
        // Names are fetched again for each change, since the one before may have added or removed
        // some. The bits of op are shared between choices: 0x30 takes section 1 and key 6, each
        // modulo its list's length, and writes value 48 % 9 = 3, the quoted q.
        const std::vector<std::string> sections = plain.SectionNames();
        // Half of the names come from the document itself.
        const std::string section = (op & 0x10) && !sections.empty()
                                        ? sections[(op >> 5) % sections.size()]
                                        : kNames[(op >> 2) % names];
        std::vector<std::string> keys = plain.KeyNames(section);
        const std::string key = (op & 0x20) && !keys.empty() ? keys[(op >> 3) % keys.size()]
                                                            : kNames[(op >> 4) % names];
        // Two of the four codes write, so writes can outnumber deletes and the document does not
        // keep running empty.
        switch (op & 3) {
            case 0:
            case 1: {
                const std::string value = kValues[op % values];
                ini.WriteString(section, key, value);
                plain.Write(section, key, value);
                // Names that read as themselves give the value back.
                const bool plainNames = TrimBlanks(key) == key && !key.empty() &&
                                        key.find('=') == std::string::npos && key[0] != ';' &&
                                        key[0] != '[' && TrimBlanks(section) == section &&
                                        section.find(']') == std::string::npos;
                // This check does without the model, so it also catches a mistake that both
                // documents share. A key such as "[y]" is left out because its line becomes a
                // section header.
                if (plainNames)
                    FUZZ_CHECK(ini.GetString(section, key, "-", 4096) == value,
                               "[" + section + "] " + key + " read back otherwise");
                break;
            }
            case 2:
                ini.DeleteKey(section, key);
                plain.DeleteKey(section, key);
                break;
            default:
                ini.DeleteSection(section);
                plain.DeleteSection(section);
                break;
        }
        CompareAfter(ini, plain, section, key, "change " + std::to_string(i - textBytes));
    }
    // CompareAfter looks up just the names a change used; this full pass finds damage done to
    // other entries.
    Compare(ini, plain, "changed");

    // Written out and read again: the same document.
    CIniFile again;
    again.Parse(ini.ToText());
    FUZZ_CHECK(again.ToText() == ini.ToText(), "reparsed");
    return 0;
}
