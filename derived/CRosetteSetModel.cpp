/*
 * Keeps an editable copy of the rosette groups as grid texts and writes it back on request. Init
 * fills the rows from the table and the channel list, Click says which list a cell offers, Choose
 * stores the picked item, and Apply copies the rows into the table. Until Init has run there are
 * no group rows to click or change. Grid rows count from 1 below the titles in row 0, while m_rows
 * counts from 0.
 */
#include "derived/CRosetteSetModel.h"

#include <algorithm>

#include "model/ChannelModel.h"
#include "platform/Numbers.h"

namespace {
// The piece after the last bar is added behind the loop, so n bars give n + 1 pieces: the five
// bars of kColumnTitles give the six texts that Cell indexes by column.
std::vector<std::string> SplitTitles(const char* titles) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = titles; *p; ++p) {
        if (*p == '|') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    out.push_back(cur);
    return out;
}
}  // namespace

void CRosetteSetModel::Init(const RosetteGroupTable& table, const int* channelList,
                            int channelCount) {
    channelCount = std::clamp(channelCount, 0, kMaxChannels);
    if (!channelList) channelCount = 0;
    m_channelLabels.clear();
    for (int k = 0; k < channelCount; ++k) m_channelLabels.push_back(GetChannelLabel(channelList[k]));

    // Integer division leaves an odd channel without a group: 7 channels make 3 rows, yet all 7
    // labels are offered for the gauges.
    const int groups = std::min(channelCount / 2, kMaxRosetteGroups);
    m_rows.assign(static_cast<size_t>(groups), Row{});
    for (int i = 0; i < groups; ++i) {
        Row& row = m_rows[static_cast<size_t>(i)];
        row.cells[0] = StrFormat("%d", i + 1);
        if (table.RealYBHCount != 0) {
            row.cells[1] = table.YBHType[i];
            row.cells[2] = table.Str1[i];
            row.cells[3] = table.Str2[i];
            row.cells[4] = table.Str3[i];
            row.cells[5] = table.Str4[i];
        } else {
            row.cells[1] = kRosetteUndefined;
        }
        // Only the grey marks: the labels read from the project stay as they are.
        for (int c = kFirstGaugeColumn; c < kColumns; ++c) row.grey[c] = !GaugeCellUsed(row, c);
    }
}

std::string CRosetteSetModel::Cell(int row, int column) const {
    if (column < 0 || column >= kColumns) return std::string();
    if (row == 0) return SplitTitles(kColumnTitles)[static_cast<size_t>(column)];
    if (!IsGroupRow(row)) return std::string();
    return m_rows[static_cast<size_t>(row - 1)].cells[column];
}

bool CRosetteSetModel::IsGrey(int row, int column) const {
    if (!IsGroupRow(row) || column < 0 || column >= kColumns) return false;
    return m_rows[static_cast<size_t>(row - 1)].grey[column];
}

// Works from the row's present type text, so a new type must be stored before this is asked.
// Column 2 asks for gauge 0, column 5 for gauge 3.
bool CRosetteSetModel::GaugeCellUsed(const Row& row, int column) {
    // A type text that is none of the six uses no gauge, as an undefined one.
    return RosetteUsesGauge(RosetteTypeFromText(row.cells[kTypeColumn]), column - kFirstGaugeColumn);
}

void CRosetteSetModel::GreyUnused(Row& row) {
    // Unlike Init, this also empties the unused cells. A cell the new type uses loses its grey
    // mark and keeps its text.
    for (int c = kFirstGaugeColumn; c < kColumns; ++c) {
        row.grey[c] = false;
        if (!GaugeCellUsed(row, c)) {
            row.grey[c] = true;
            row.cells[c].clear();
        }
    }
}

CRosetteSetModel::ListRequest CRosetteSetModel::Click(int row, int column) const {
    ListRequest request;
    if (row == 0) {
        request.action = ListRequest::kHide;
        return request;
    }
    if (!IsGroupRow(row) || column <= 0 || column >= kColumns) return request;
    if (column == kTypeColumn) {
        request.items.assign(std::begin(kRosetteTypeTexts), std::end(kRosetteTypeTexts));
    } else {
        if (!GaugeCellUsed(m_rows[static_cast<size_t>(row - 1)], column)) return request;
        request.items = m_channelLabels;
    }
    request.action = ListRequest::kShow;
    // The first item is preselected whatever text the cell holds now.
    request.selected = request.items.empty() ? -1 : 0;
    return request;
}

void CRosetteSetModel::Choose(int row, int column, const std::string& item) {
    if (!IsGroupRow(row) || column <= 0 || column >= kColumns) return;
    Row& r = m_rows[static_cast<size_t>(row - 1)];
    if (column == kTypeColumn) {
        r.cells[kTypeColumn] = item;
        GreyUnused(r);
    } else if (GaugeCellUsed(r, column)) {
        r.cells[column] = item;
    }
}

void CRosetteSetModel::Apply(RosetteGroupTable& table) const {
    int defined = 0;
    for (int i = 0; i < GroupCount(); ++i) {
        const Row& row = m_rows[static_cast<size_t>(i)];
        table.YBHType[i] = row.cells[1];
        table.Str1[i] = row.cells[2];
        table.Str2[i] = row.cells[3];
        table.Str3[i] = row.cells[4];
        table.Str4[i] = row.cells[5];
        // Init tests this count: when it is 0, the next Init starts from undefined rows. With 4
        // rows, one of them undefined, RealYBHCount becomes 3 and YBHCount 4.
        if (row.cells[1] != kRosetteUndefined) ++defined;
    }
    table.RealYBHCount = defined;
    table.YBHCount = GroupCount();
}
