/*
 * Keeps a kind and an item list for every column in two parallel vectors, and works out from them
 * which editor a click opens and what text goes back into the cell. SetColumnCount has to come
 * first: the setters drop a column outside the tables, and calling it again discards all kinds and
 * items set before.
 */
#include "panels/core/CMsExternGridCore.h"

#include "platform/Numbers.h"

namespace {
const std::vector<std::string> kNoItems;
}

void CMsExternGridCore::SetColumnCount(int n) {
    FreeColumnTables();
    if (n <= 0) return;
    m_kinds.assign(n, kGridReadOnly);
    m_items.assign(n, {});
}

void CMsExternGridCore::FreeColumnTables() {
    m_kinds.clear();
    m_items.clear();
}

void CMsExternGridCore::SetColumnKind(int column, int kind) {
    if (column < 0 || column >= ColumnCount()) return;
    // A kind outside 0 to 4 is stored as read-only, so a bad value closes the column rather than
    // opening an editor.
    m_kinds[column] = kind >= kGridText && kind <= kGridReadOnly ? kind : kGridReadOnly;
}

void CMsExternGridCore::SetColumnItems(int column, const std::vector<std::string>& texts) {
    if (column < 0 || column >= ColumnCount()) return;
    m_items[column] = texts;
}

int CMsExternGridCore::ColumnKind(int column) const {
    return column >= 0 && column < ColumnCount() ? m_kinds[column] : kGridReadOnly;
}

const std::vector<std::string>& CMsExternGridCore::ColumnItems(int column) const {
    // The shared empty list lets a reference be returned for a column outside the tables too.
    return column >= 0 && column < ColumnCount() ? m_items[column] : kNoItems;
}

CMsExternGridCore::Decision CMsExternGridCore::DecideEditor(int row, int col, int rowSel, int colSel,
                                                            int fixedRows, int rows) const {
    Decision d;
    if (!HasColumnTables() || ColumnKind(col) == kGridReadOnly || colSel != col) return d;
    const int dataRows = rows - fixedRows;
    int editorRow = row;
    if (rowSel == dataRows && row != rowSel) editorRow = row - 1;
    const int n = editorRow - fixedRows + 1;
    // With one fixed row, grid row 1 gives n = 1, the first data row. A fixed row gives n < 1 and
    // opens nothing, as does every row while m_nEditableRows is 0.
    if (n < 1 || n > m_nEditableRows) return d;
    d.row = editorRow;
    d.editor = ColumnKind(col) == kGridList ? Editor::List : Editor::Edit;
    return d;
}

std::string CMsExternGridCore::WriteBackText(int column, const std::string& text) const {
    switch (ColumnKind(column)) {
        case kGridInteger: return StrFormat("%d", CAtoi(text));
        case kGridReal: return StrFormat("%.2f", CAtof(text));
        default: return text;
    }
}

int CMsExternGridCore::ItemIndex(int column, const std::string& cellText) const {
    const std::vector<std::string>& items = ColumnItems(column);
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i] == cellText) return i;
    return -1;
}
