/*
 * Splits INI text into sections of lines and joins them again, with maps from folded names to
 * positions for lookups. Load converts the file's bytes and hands them to Parse, which files each
 * line under the latest header and then builds the maps. Reads go through FindSection and FindKey
 * to a line and take the value from its text, the same text ToText writes out. As the maps hold
 * positions, a change that moves lines or sections must bring them up to date before the next
 * lookup.
 */
#include "platform/IniFile.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

bool CIniFile::Load(const std::string& path) { return Load(path, kMaxFileBytes) == FileReadResult::kOk; }

FileReadResult CIniFile::Load(const std::string& path, int64_t maxBytes) {
    // Kept even when the read fails, so a later Save without a path can create the file there.
    m_path = path;
    Clear();
    std::string bytes;
    const FileReadResult r = ReadFileUpTo(path, maxBytes, &bytes);
    if (r == FileReadResult::kOk) Parse(GbkToUtf8(bytes));
    return r;
}

void CIniFile::Clear() {
    // Section 0, the one without a header, must exist at all times: Parse and WriteString call
    // back() on the list without checking it.
    m_sections.assign(1, Section{});
    m_sectionIndex.clear();
}

bool CIniFile::IsBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t') return false;
    return true;
}

bool CIniFile::IsHeader(const std::string& text, std::string* name) {
    size_t b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\t')) ++b;
    if (b >= text.size() || text[b] != '[') return false;
    // Text after the first ']' is ignored and a missing ']' is accepted: "[ Main ] x" and "[Main"
    // both give "Main".
    const std::string t = TrimBlanks(text.substr(b));
    const size_t close = t.find(']');
    *name = TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

CIniFile::Line CIniFile::MakeLine(const std::string& text) {
    Line l;
    l.text = text;
    std::string t = TrimBlanks(text);
    // Blank lines, comments and lines without '=' keep isKey false; lookups pass over them, but
    // their text is still written back. " Width = 10" becomes the key "Width" with its text
    // unchanged.
    if (t.empty() || t[0] == ';') return l;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return l;
    l.isKey = true;
    l.key = TrimBlanks(t.substr(0, eq));
    return l;
}

void CIniFile::IndexKeys(Section& s) {
    s.keys.clear();
    for (size_t i = 0; i < s.lines.size(); ++i)
        if (s.lines[i].isKey) s.keys.emplace(ToLowerAscii(s.lines[i].key), i);  // first one stays
}

void CIniFile::IndexSections() {
    m_sectionIndex.clear();
    // Starts at 1, so no name reaches the headerless section, not even the empty name of a "[]"
    // line.
    for (size_t i = 1; i < m_sections.size(); ++i)
        m_sectionIndex.emplace(ToLowerAscii(m_sections[i].name), i);
}

void CIniFile::Parse(const std::string& text) {
    Clear();
    size_t pos = 0;
    // A final line end adds no empty line, as `pos` then equals the size: "a\nb\n" and "a\nb" both
    // give two lines.
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string name;
        if (IsHeader(line, &name)) {
            Section s;
            s.hasHeader = true;
            s.header = std::move(line);
            s.name = std::move(name);
            m_sections.push_back(std::move(s));
        } else {
            m_sections.back().lines.push_back(MakeLine(line));
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    for (Section& s : m_sections) IndexKeys(s);
    IndexSections();
}

std::string CIniFile::ToText() const {
    std::string out;
    for (const Section& s : m_sections) {
        if (s.hasHeader) {
            out += s.header;
            // Every line gets CR LF, including one that was read with a bare LF and a last line
            // that had no line end.
            out += "\r\n";
        }
        for (const Line& l : s.lines) {
            out += l.text;
            out += "\r\n";
        }
    }
    return out;
}

bool CIniFile::Save(const std::string& path) const {
    const std::string& target = path.empty() ? m_path : path;
    if (target.empty()) return false;
    return WriteFileReplacing(target, Utf8ToGbk(ToText()));
}

// The pointer leads into m_sections and holds only until sections are added, erased or parsed
// again.
const CIniFile::Section* CIniFile::FindSection(const std::string& section) const {
    auto it = m_sectionIndex.find(ToLowerAscii(section));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

CIniFile::Section* CIniFile::FindSection(const std::string& section) {
    auto it = m_sectionIndex.find(ToLowerAscii(section));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

const CIniFile::Line* CIniFile::FindKey(const std::string& section, const std::string& key) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    auto it = s->keys.find(ToLowerAscii(key));
    return it == s->keys.end() ? nullptr : &s->lines[it->second];
}

std::string CIniFile::RawValue(const Line& line) {
    const std::string& t = line.text;
    // Cut at the first '=', so a value may hold more of them: k="a=b" gives a=b. The size test
    // below keeps a lone quote from counting as a pair.
    std::string v = TrimBlanks(t.substr(t.find('=') + 1));
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') ||
                          (v.front() == '\'' && v.back() == '\'')))
        v = v.substr(1, v.size() - 2);
    return v;
}

std::string CIniFile::GetString(const std::string& section, const std::string& key,
                                const std::string& def, int bufferSize) const {
    const Line* l = FindKey(section, key);
    std::string v = l ? RawValue(*l) : def;
    // A buffer without room for the terminating zero reads as empty, even when there is a default.
    // The default is cut like a stored value: a size of 4 leaves 3 GBK bytes, so of two
    // double-byte characters only the first stays.
    if (bufferSize <= 0) return std::string();
    return TruncateToGbkBytes(v, static_cast<size_t>(bufferSize - 1));
}

int CIniFile::GetInt(const std::string& section, const std::string& key, int def) const {
    const Line* l = FindKey(section, key);
    if (!l) return def;
    // The default stands for a missing key only; a key with an empty value is converted like any
    // other text.
    return CAtoi(RawValue(*l));
}

bool CIniFile::HasKey(const std::string& section, const std::string& key) const {
    return FindKey(section, key) != nullptr;
}

bool CIniFile::HasSection(const std::string& section) const { return FindSection(section) != nullptr; }

std::vector<std::string> CIniFile::SectionNames() const {
    std::vector<std::string> names;
    for (size_t i = 1; i < m_sections.size(); ++i) names.push_back(m_sections[i].name);
    return names;
}

std::vector<std::string> CIniFile::KeyNames(const std::string& section) const {
    std::vector<std::string> keys;
    const Section* s = FindSection(section);
    if (!s) return keys;
    // Names come in file order and as spelled; a repeated key is listed each time, although
    // lookups reach only its first line.
    for (const Line& l : s->lines)
        if (l.isKey) keys.push_back(l.key);
    return keys;
}

std::string CIniFile::StoredValue(const std::string& value) {
    // front() and back() need at least one character. An empty value is stored as "key=" and reads
    // back empty.
    if (value.empty()) return value;
    auto changedOnRead = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    // A single quote character is stored as three, and the read strips the outer two. Quotes
    // inside a value, as in a"b, need nothing.
    if (changedOnRead(value.front()) || changedOnRead(value.back())) return '"' + value + '"';
    return value;
}

void CIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& written) {
    const std::string value = StoredValue(written);
    std::string text = key + "=" + value;
    // A key that begins with '[' writes a line that reads back as a section
    // header; the document is then parsed again from its text, as it would
    // read from the file.
    std::string name;
    Section* s = FindSection(section);
    if (s) {
        auto it = s->keys.find(ToLowerAscii(key));
        if (it != s->keys.end()) {
            // Keep the key's spelling as the file has it.
            Line& l = s->lines[it->second];
            // Only the text changes; key and position stay, so the index remains right. Blanks
            // around the '=' are lost: " Width = 10" becomes "Width=12".
            l.text = l.key + "=" + value;
            return;
        }
        // After the last non-blank line of the section. Only blank lines
        // follow it, so no key line moves and the index stays as it is.
        size_t insert = s->lines.size();
        while (insert > 0 && IsBlank(s->lines[insert - 1].text)) --insert;
        Line l = MakeLine(text);
        // These are taken before the line is moved into the list, after which l.key can't be
        // relied on. For the lines A=1, B=2 and two blank ones, `insert` is 2, and the new line
        // goes in front of the blanks.
        const bool isKey = l.isKey;
        const std::string folded = ToLowerAscii(l.key);
        s->lines.insert(s->lines.begin() + static_cast<long>(insert), std::move(l));
        // A key that reads back under another name ("a " is read as "a", ";a"
        // as a comment) may name a line that stands earlier: the first stays.
        if (isKey) s->keys.emplace(folded, insert);
        // Parse replaces all sections, so `s` must not be used after this.
        if (IsHeader(text, &name)) Parse(ToText());
        return;
    }
    // A new section at the end, after a blank line.
    const Section& last = m_sections.back();
    // A section without lines ends with its own header, so a blank line is put after that too.
    const std::string& lastText = !last.lines.empty() ? last.lines.back().text : last.header;
    const bool documentEmpty = m_sections.size() == 1 && last.lines.empty();
    if (!documentEmpty && !IsBlank(lastText)) m_sections.back().lines.push_back(Line{});
    std::string headerText = "[" + section + "]";
    Section fresh;
    fresh.hasHeader = true;
    // Takes the name from the header as Parse would, so " A " is known as "A" at once and not only
    // after saving and loading.
    IsHeader(headerText, &fresh.name);
    fresh.header = std::move(headerText);
    fresh.lines.push_back(MakeLine(text));
    IndexKeys(fresh);
    m_sections.push_back(std::move(fresh));
    m_sectionIndex.emplace(ToLowerAscii(m_sections.back().name), m_sections.size() - 1);
    if (IsHeader(text, &name)) Parse(ToText());
}

void CIniFile::WriteInt(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, StrFormat("%d", value));
}

void CIniFile::DeleteKey(const std::string& section, const std::string& key) {
    Section* s = FindSection(section);
    if (!s) return;
    auto it = s->keys.find(ToLowerAscii(key));
    if (it == s->keys.end()) return;
    s->lines.erase(s->lines.begin() + static_cast<long>(it->second));
    // The lines behind the erased one moved up by one, so the positions are counted anew. A later
    // line with the same key now becomes the one that lookups find.
    IndexKeys(*s);
}

void CIniFile::DeleteSection(const std::string& section) {
    auto it = m_sectionIndex.find(ToLowerAscii(section));
    if (it == m_sectionIndex.end()) return;
    // The index never holds 0, so the headerless section can't be erased here. Later sections move
    // down, and a second section of the same name becomes visible once the index is rebuilt.
    m_sections.erase(m_sections.begin() + static_cast<long>(it->second));
    IndexSections();
}
