#include "platform/IniFile.h"

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <fstream>
#include <sstream>

bool CIniFile::Load(const std::string& path) {
    m_path = path;
    m_lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    Parse(GbkToUtf8(ss.str()));
    return true;
}

void CIniFile::Parse(const std::string& text) {
    m_lines.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_lines.push_back(MakeLine(line));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
}

CIniFile::Line CIniFile::MakeLine(const std::string& text) {
    Line l;
    l.text = text;
    std::string t = TrimBlanks(text);
    if (!t.empty() && t[0] == '[') {
        size_t close = t.find(']');
        l.isSection = true;
        l.section = TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return l;
    }
    if (t.empty() || t[0] == ';') return l;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return l;
    l.isKey = true;
    l.key = TrimBlanks(t.substr(0, eq));
    return l;
}

std::string CIniFile::ToText() const {
    std::string out;
    for (const Line& l : m_lines) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

bool CIniFile::Save(const std::string& path) const {
    const std::string& target = path.empty() ? m_path : path;
    if (target.empty()) return false;
    return WriteFileReplacing(target, Utf8ToGbk(ToText()));
}

int CIniFile::FindSection(const std::string& section) const {
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isSection && EqualsNoCase(m_lines[i].section, section))
            return static_cast<int>(i);
    return -1;
}

int CIniFile::FindKey(const std::string& section, const std::string& key) const {
    int s = FindSection(section);
    if (s < 0) return -1;
    for (size_t i = static_cast<size_t>(s) + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].isSection) break;
        if (m_lines[i].isKey && EqualsNoCase(m_lines[i].key, key)) return static_cast<int>(i);
    }
    return -1;
}

std::string CIniFile::RawValue(int index) const {
    const std::string& t = m_lines[static_cast<size_t>(index)].text;
    std::string v = TrimBlanks(t.substr(t.find('=') + 1));
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') ||
                          (v.front() == '\'' && v.back() == '\'')))
        v = v.substr(1, v.size() - 2);
    return v;
}

std::string CIniFile::GetString(const std::string& section, const std::string& key,
                                const std::string& def, int bufferSize) const {
    int i = FindKey(section, key);
    std::string v = i < 0 ? def : RawValue(i);
    if (bufferSize <= 0) return std::string();
    return TruncateToGbkBytes(v, static_cast<size_t>(bufferSize - 1));
}

int CIniFile::GetInt(const std::string& section, const std::string& key, int def) const {
    int i = FindKey(section, key);
    if (i < 0) return def;
    return CAtoi(RawValue(i));
}

bool CIniFile::HasKey(const std::string& section, const std::string& key) const {
    return FindKey(section, key) >= 0;
}

bool CIniFile::HasSection(const std::string& section) const { return FindSection(section) >= 0; }

std::vector<std::string> CIniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& l : m_lines)
        if (l.isSection) names.push_back(l.section);
    return names;
}

std::vector<std::string> CIniFile::KeyNames(const std::string& section) const {
    std::vector<std::string> keys;
    int s = FindSection(section);
    if (s < 0) return keys;
    for (size_t i = static_cast<size_t>(s) + 1; i < m_lines.size() && !m_lines[i].isSection; ++i)
        if (m_lines[i].isKey) keys.push_back(m_lines[i].key);
    return keys;
}

void CIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    std::string text = key + "=" + value;
    int k = FindKey(section, key);
    if (k >= 0) {
        // Keep the key's spelling as the file has it.
        m_lines[static_cast<size_t>(k)].text = m_lines[static_cast<size_t>(k)].key + "=" + value;
        return;
    }
    int s = FindSection(section);
    if (s < 0) {
        if (!m_lines.empty() && !TrimBlanks(m_lines.back().text).empty()) m_lines.push_back(Line{});
        m_lines.push_back(MakeLine("[" + section + "]"));
        m_lines.push_back(MakeLine(text));
        return;
    }
    // After the last non-blank line of the section.
    size_t insert = static_cast<size_t>(s) + 1;
    for (size_t i = insert; i < m_lines.size() && !m_lines[i].isSection; ++i)
        if (!TrimBlanks(m_lines[i].text).empty()) insert = i + 1;
    m_lines.insert(m_lines.begin() + static_cast<long>(insert), MakeLine(text));
}

void CIniFile::WriteInt(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, StrFormat("%d", value));
}

void CIniFile::DeleteKey(const std::string& section, const std::string& key) {
    int k = FindKey(section, key);
    if (k >= 0) m_lines.erase(m_lines.begin() + k);
}

void CIniFile::DeleteSection(const std::string& section) {
    int s = FindSection(section);
    if (s < 0) return;
    size_t e = static_cast<size_t>(s) + 1;
    while (e < m_lines.size() && !m_lines[e].isSection) ++e;
    m_lines.erase(m_lines.begin() + s, m_lines.begin() + static_cast<long>(e));
}
