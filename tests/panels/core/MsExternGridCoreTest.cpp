// The editable grid's rules: column kinds, which clicks open an editor on
// which row, and the texts the editors write back.
#include "panels/core/CMsExternGridCore.h"

#include <gtest/gtest.h>

namespace {

using Editor = CMsExternGridCore::Editor;

TEST(MsExternGridCore, NothingIsEditableBeforeTheColumnsAreSetAndEachColumnStartsReadOnly) {
    CMsExternGridCore g;
    // Ten editable rows keep the row limit out of the way, so None for row 1 comes from the
    // columns.
    g.m_nEditableRows = 10;
    EXPECT_EQ(g.DecideEditor(1, 0, 1, 0, 1, 5).editor, Editor::None);
    g.SetColumnCount(3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g.ColumnKind(c), kGridReadOnly);
        EXPECT_EQ(g.DecideEditor(1, c, 1, c, 1, 5).editor, Editor::None) << c;
    }
    g.SetColumnKind(1, kGridList);
    g.SetColumnKind(2, kGridReal);
    EXPECT_EQ(g.DecideEditor(1, 1, 1, 1, 1, 5).editor, Editor::List);
    EXPECT_EQ(g.DecideEditor(1, 2, 1, 2, 1, 5).editor, Editor::Edit);
    // Setting the count resets the kinds even when the number stays 3, so SetColumnKind has to
    // follow SetColumnCount and be repeated after each new count.
    g.SetColumnCount(3);
    EXPECT_EQ(g.ColumnKind(1), kGridReadOnly) << "a new count starts over";
}

TEST(MsExternGridCore, EditorsOpenOnlyInTheEditableRowsAndOneColumn) {
    CMsExternGridCore g;
    g.SetColumnCount(2);
    g.SetColumnKind(0, kGridText);
    g.m_nEditableRows = 3;
    // With three editable rows, rows 1 to 3 open an editor; row 4 is past the limit and row 0 lies
    // above the first data row. A selection from column 0 to column 1 opens none, and column 1
    // alone is still read-only.
    struct Case {
        int row, col, rowSel, colSel;
        Editor editor;
        int editorRow;
    } cases[] = {
        {1, 0, 1, 0, Editor::Edit, 1}, {3, 0, 3, 0, Editor::Edit, 3}, {4, 0, 4, 0, Editor::None, -1},
        {0, 0, 0, 0, Editor::None, -1}, {1, 0, 1, 1, Editor::None, -1}, {1, 1, 1, 1, Editor::None, -1},
        // The selection's end on the last data row puts the editor a row up.
        {3, 0, 9, 0, Editor::Edit, 2},
    };
    for (const Case& c : cases) {
        // The last argument, 10, makes row 9 the last one. That is why a click on row 3 with the
        // selection ending at 9 gives editor row 2, while the same click ending at 3 gives 3.
        const auto d = g.DecideEditor(c.row, c.col, c.rowSel, c.colSel, 1, 10);
        EXPECT_EQ(d.editor, c.editor) << c.row << "/" << c.col;
        EXPECT_EQ(d.row, c.editorRow) << c.row << "/" << c.col;
    }
}

TEST(MsExternGridCore, WriteBackTextFollowsTheColumnKind) {
    CMsExternGridCore g;
    g.SetColumnCount(4);
    g.SetColumnKind(0, kGridText);
    g.SetColumnKind(1, kGridInteger);
    g.SetColumnKind(2, kGridReal);
    g.SetColumnKind(3, kGridList);
    // Integer columns cut the fraction instead of rounding, so "12.7" gives "12", and text without
    // a number gives "0". Real columns write two decimals, also from exponent form: "1.005e1" is
    // 10.05. Text keeps its outer spaces.
    struct Case {
        int col;
        const char* in;
        const char* out;
    } cases[] = {
        {0, " a b ", " a b "}, {1, "12.7", "12"}, {1, "x", "0"}, {1, "-3", "-3"},
        {2, "3", "3.00"},      {2, "1.005e1", "10.05"}, {3, "Ch01", "Ch01"},
    };
    for (const Case& c : cases) EXPECT_EQ(g.WriteBackText(c.col, c.in), c.out) << c.col << " " << c.in;
}

TEST(MsExternGridCore, ListItemsAreCopiesAndFoundByText) {
    CMsExternGridCore g;
    g.SetColumnCount(2);
    std::vector<std::string> items = {"+", "-", "*"};
    g.SetColumnItems(1, items);
    // Changing the caller's vector after the call shows that the grid holds its own strings.
    items[0] = "changed";
    EXPECT_EQ(g.ColumnItems(1), (std::vector<std::string>{"+", "-", "*"}));
    EXPECT_EQ(g.ItemIndex(1, "*"), 2);
    EXPECT_EQ(g.ItemIndex(1, "/"), -1);
    EXPECT_TRUE(g.ColumnItems(0).empty());
    // Column 7 is beyond the count of 2, and asking for it gives an empty list just like a column
    // without items.
    EXPECT_TRUE(g.ColumnItems(7).empty());
}

}  // namespace
