#pragma once
// The maximum-statistics table, free of any display: per project channel its
// running maximum (the strain), the stress (times the elastic modulus) and
// the force (times the correction factor as well), the grid's texts, and the
// text file the table is saved as.
//
// Reads the channel model (g_channelList, g_channelCount, g_channelStats,
// g_ChannelTable); owns nothing. User-interface thread: the values are
// 32-bit floats that the sampling thread may be updating.
#include <string>
#include <vector>

struct MaxStatRow {
    std::string label;  // "CH001"
    float strain = 0.0f;
    float stress = 0.0f;
    float force = 0.0f;
};

class CMaxStatCore {
public:
    static constexpr int kColumns = 4;
    // The grid's format string (centred headings).
    static const char* GridFormat() { return "^ 通道号 |^ 最大应变 |^ 最大应力 |^ 最大力 "; }
    // One row per project channel, in the project's order (none for a count
    // below 1).
    static std::vector<MaxStatRow> BuildRows();
    // The three value cells of a row, "%.2f" each.
    static std::vector<std::string> ValueTexts(const MaxStatRow& row);
    // The path with ".txt" put on unless it ends in ".TXT" in any case.
    static std::string TextFilePath(const std::string& chosen);
    // The file's bytes (GBK, CR LF): the headings, two empty lines, a line per
    // row, every column 20 characters wide with two decimals.
    static std::string FormatText(const std::vector<MaxStatRow>& rows);
    // Writes FormatText to path, replacing a file there (read-only cleared)
    // only once the whole table is written. False on any file error.
    static bool Save(const std::string& path, const std::vector<MaxStatRow>& rows);
};
