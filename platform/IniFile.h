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
// last line of its section and creates a missing section at the end; a value
// the read would trim or unquote is written quoted, so it reads back. The file
// is GBK with CR LF line ends; the document works in UTF-8.
//
// The document keeps its lines in file order, grouped by section, and indexes
// them once when parsed: the first section of every case-folded name, and in
// each section the first key line of every case-folded key. Lookups are
// constant time, so a reader that asks for thousands of keys of a large file
// costs no more than reading the file. Writes keep the index current.
//
// Threads: a document is not locked; one thread uses it at a time.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(const std::string& path) { Load(path); }

    // No INI file of the program comes near this; a reader with a format of
    // its own passes that format's bound instead.
    static constexpr int64_t kMaxFileBytes = 64ll << 20;

    // Reads the file. Returns false when it can't be read or is larger than
    // kMaxFileBytes (the document is then empty, which reads as all defaults).
    bool Load(const std::string& path);
    // The same with the caller's bound; tells a missing file from one that
    // can't be read or is too large.
    FileReadResult Load(const std::string& path, int64_t maxBytes);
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

    // A value that a read would change (blanks or a quote at either end) is
    // stored inside one more pair of quotes, so that it reads back as written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInt(const std::string& section, const std::string& key, int value);
    void DeleteKey(const std::string& section, const std::string& key);
    void DeleteSection(const std::string& section);
    void Clear();

private:
    struct Line {
        std::string text;  // the line as in the file, UTF-8, without line end
        std::string key;   // key name (trimmed, as spelled), when the line is "key=value"
        bool isKey = false;
    };
    // A section header and the lines up to the next one. The document's first
    // section has no header: the lines before the first header, which no
    // lookup reaches.
    struct Section {
        bool hasHeader = false;
        std::string header;  // the header line as in the file
        std::string name;    // its name, trimmed
        std::vector<Line> lines;
        std::unordered_map<std::string, size_t> keys;  // folded key -> first line
    };

    static Line MakeLine(const std::string& text);
    static bool IsHeader(const std::string& text, std::string* name);
    static bool IsBlank(const std::string& text);  // empty or blanks and tabs only
    static void IndexKeys(Section& s);
    void IndexSections();
    // The first section named `section`, or null.
    const Section* FindSection(const std::string& section) const;
    Section* FindSection(const std::string& section);
    // The first key line `key` of that section, or null.
    const Line* FindKey(const std::string& section, const std::string& key) const;
    static std::string RawValue(const Line& line);
    static std::string StoredValue(const std::string& value);

    std::vector<Section> m_sections{Section{}};
    std::unordered_map<std::string, size_t> m_sectionIndex;  // folded name -> first section
    std::string m_path;
};
