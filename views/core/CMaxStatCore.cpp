/*
 * Builds the table of channel maxima and turns it into display texts or a saved file. BuildRows
 * takes a snapshot of the channel model; the formatting and saving methods work on the rows passed
 * to them and do not read the model again.
 */
#include "views/core/CMaxStatCore.h"

#include <algorithm>
#include <cctype>

#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/CReplacingOutputFile.h"

std::vector<MaxStatRow> CMaxStatCore::BuildRows() {
    std::vector<MaxStatRow> rows;
    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    for (int i = 0; i < count; ++i) {
        const int c = g_channelList[i];
        // Entries outside the channel table are skipped, so a row's index can differ from its
        // position in the project list.
        if (c < 0 || c >= kMaxChannels) continue;
        const ChannelRecord& r = g_ChannelTable[c];
        MaxStatRow row;
        row.label = GetChannelLabel(c);
        row.strain = g_channelStats[c].max;
        row.stress = row.strain * r.elasticModulus;
        // A strain of 100 with modulus 0.2 and factor 3 gives stress 20 and force 60.
        row.force = row.strain * r.correctionFactor * r.elasticModulus;
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> CMaxStatCore::ValueTexts(const MaxStatRow& row) {
    return {StrFormat("%.2f", row.strain), StrFormat("%.2f", row.stress),
            StrFormat("%.2f", row.force)};
}

std::string CMaxStatCore::TextFilePath(const std::string& chosen) {
    std::string tail = chosen.size() >= 4 ? chosen.substr(chosen.size() - 4) : std::string();
    // The cast keeps bytes above 127 from reaching toupper as negative values. "run.TXT" stays as
    // it is, while "run.csv" becomes "run.csv.txt".
    for (char& ch : tail) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return tail == ".TXT" ? chosen : chosen + ".txt";
}

std::string CMaxStatCore::FormatText(const std::vector<MaxStatRow>& rows) {
    // The widths count the file's GBK bytes, as the columns line up in it.
    auto cell = [](const std::string& utf8) { return StrFormat("%-20s", Utf8ToGbk(utf8).c_str()); };
    // The width is a minimum: a longer text is not cut and pushes the later columns right.
    std::string out = cell("通道号") + cell("最大应变") + cell("最大应力") + cell("最大力") + "\r\n";
    out += "\r\n\r\n";
    for (const MaxStatRow& r : rows) {
        out += cell(r.label);
        out += StrFormat("%-20.2f", r.strain);
        out += StrFormat("%-20.2f", r.stress);
        out += StrFormat("%-20.2f", r.force);
        out += "\r\n";
    }
    return out;
}

bool CMaxStatCore::Save(const std::string& path, const std::vector<MaxStatRow>& rows) {
    CReplacingOutputFile file;
    if (!file.Open(path)) return false;
    if (!file.Write(FormatText(rows))) return false;
    // Reached only after a successful write, as the file already at path is replaced by this step.
    return file.Commit();
}
