#pragma once
// An INI file held as a document: read once, queried and changed in memory,
// saved once.
//
// Semantics are those the program's files rely on (the Windows private-profile
// rules): section and key names compare case-insensitively and the first match
// wins; a value is everything after the first '=', blanks trimmed, one pair of
// surrounding quotes removed; a text read is cut to the caller's buffer size
// less one (counted in file bytes, on a character boundary); a missing key gives
// the default; integer reads follow atoi. A write keeps every other line as it
// was, changes the first matching key in place, appends a new key after the
// last line of its section and creates a missing section at the end. The file
// is GBK with CR LF line ends; the document works in UTF-8.
//
// Threads: a document is not locked; one thread uses it at a time.
#include <string>
#include <vector>

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(const std::string& path) { Load(path); }

    // Reads the file. Returns false when it can't be read (the document is then
    // empty, which reads as all defaults).
    bool Load(const std::string& path);
    // Parses text already in memory (UTF-8).
    void Parse(const std::string& utf8Text);
    // Writes the document to `path` (or the loaded path) through a temporary
    // file; the old file stays whole when the write fails.
    bool Save(const std::string& path = std::string()) const;
    std::string ToText() const;  // UTF-8, CR LF

    const std::string& Path() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }

    static constexpr int kDefaultBuffer = 256;

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def = std::string(),
                          int bufferSize = kDefaultBuffer) const;
    int GetInt(const std::string& section, const std::string& key, int def) const;
    bool HasKey(const std::string& section, const std::string& key) const;
    bool HasSection(const std::string& section) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(const std::string& section) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInt(const std::string& section, const std::string& key, int value);
    void DeleteKey(const std::string& section, const std::string& key);
    void DeleteSection(const std::string& section);
    void Clear() { m_lines.clear(); }

private:
    struct Line {
        std::string text;     // the line as in the file, UTF-8, without line end
        std::string section;  // section header name, when the line is one
        std::string key;      // key name (trimmed), when the line is "key=value"
        bool isSection = false;
        bool isKey = false;
    };
    static Line MakeLine(const std::string& text);
    // Index of the first section header named `section`, or -1.
    int FindSection(const std::string& section) const;
    // Index of the first key line in the first matching section, or -1.
    int FindKey(const std::string& section, const std::string& key) const;
    std::string RawValue(int lineIndex) const;

    std::vector<Line> m_lines;
    std::string m_path;
};
