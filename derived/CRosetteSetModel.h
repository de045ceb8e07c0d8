#pragma once
// CRosetteSetModel: what the rosette settings dialog shows and edits, without
// the grid control: one row per possible group of the project (one group per
// two project channels), each with its type and four gauge channel labels,
// the cells the row's type does not use greyed, and the choices a click in a
// cell offers. The dialog draws the cells and places its drop-down list; the
// model decides what they hold.
//
// Owns its rows. User-interface thread only.
#include <string>
#include <vector>

#include "derived/RosetteTypes.h"
#include "model/RosetteGroupTable.h"

class CRosetteSetModel {
public:
    static constexpr int kColumns = 6;  // group number, type, gauges 1-4
    static constexpr int kTypeColumn = 1;
    static constexpr int kFirstGaugeColumn = 2;
    static constexpr const char* kColumnTitles =
        "^组号|^应变花类型 |^通道1    |^通道2    |^通道3    |^通道4    ";

    // What a click in a cell does with the drop-down list.
    struct ListRequest {
        enum Action { kNothing, kHide, kShow } action = kNothing;
        std::vector<std::string> items;  // kShow: the list's items
        int selected = -1;               // kShow: the item selected first
    };

    // Rows from the table and the project's active channels (g_channelList,
    // channelCount of them, held to 0..128): the table's groups when it has
    // defined ones, else every row undefined.
    void Init(const RosetteGroupTable& table, const int* channelList, int channelCount);

    int GroupCount() const { return static_cast<int>(m_rows.size()); }
    // Grid rows, the title row included.
    int RowCount() const { return GroupCount() + 1; }
    // Row 0 is the title row (the column titles); rows 1 to GroupCount the
    // groups. "" outside the grid.
    std::string Cell(int row, int column) const;
    bool IsGrey(int row, int column) const;

    ListRequest Click(int row, int column) const;
    // The item chosen in the list for the clicked cell. A type resets the
    // row's gauge cells and empties and greys those the new type does not use.
    // Ignored outside the group rows, in column 0, and for a gauge cell the
    // row's type does not use.
    void Choose(int row, int column, const std::string& item);

    // "处理": the rows into the table (types and labels of groups 0 to
    // GroupCount - 1, YBHCount and RealYBHCount). The caller sets YBHShow to 1.
    void Apply(RosetteGroupTable& table) const;

private:
    struct Row {
        std::string cells[kColumns];
        bool grey[kColumns] = {};
    };
    static bool GaugeCellUsed(const Row& row, int column);
    static void GreyUnused(Row& row);
    bool IsGroupRow(int row) const { return row >= 1 && row <= GroupCount(); }

    std::vector<Row> m_rows;
    std::vector<std::string> m_channelLabels;
};
