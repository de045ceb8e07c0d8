#pragma once
// The channel constants of a recording, free of any display: the table the
// constants dialog edits (one text per project channel, by position), the
// check of a typed value, and what a confirmation puts in force: the value
// each row shows. The table opens with the texts of the constants in force,
// so a confirmation without a change changes no constant.
//
// Owns its copy of the texts. User-interface
// thread; the main frame's arrays it fills are read by the recording, which
// gets them handed over (CSampleRecorder::SetChannelConstants).
#include <string>
#include <vector>

class CConstantSetCore {
public:
    static constexpr double kLimit = 1e12;
    // The grid's format string.
    static const char* GridFormat() { return "^通道号   |^常数设置    "; }

    // The table from the main frame's texts (count project channels, at
    // most 128).
    void Load(const std::string* texts, int count);
    int Count() const { return static_cast<int>(m_texts.size()); }
    const std::string& Text(int row) const { return m_texts[static_cast<size_t>(row)]; }
    // A typed text: an empty one changes nothing (false); otherwise it goes
    // into every row (allRows) or into one row. True when a cell changed.
    bool Enter(const std::string& text, bool allRows, int row);
    // Whether a typed value lies within -1e12..1e12.
    static bool InRange(double value) { return value >= -kLimit && value <= kLimit; }
    // The first row whose text is out of range, -1 when none.
    int FirstOutOfRange() const;
    // The confirmation: texts, their values and the constants in force (the
    // same values) into the main frame's arrays.
    void Store(std::string* texts, float* inputs, float* constants) const;

private:
    std::vector<std::string> m_texts;
};
