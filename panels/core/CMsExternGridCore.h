#pragma once
// The editable grid's rules without its window: the edit kind and item list
// of every column, how many data rows take an editor, which click opens which
// editor on which row, and the text an editor writes back.
//
// Column kinds: 0 free text (edit, written as typed), 1 list (drop-down, the
// chosen item), 2 integer (edit, "%d" of atoi), 3 real (edit, "%.2f" of atof),
// 4 read-only (no editor; every column's kind until it is set).
//
// Owned by CMsExternGrid. User-interface thread only.
#include <string>
#include <vector>

enum GridColumnKind : int { kGridText = 0, kGridList = 1, kGridInteger = 2, kGridReal = 3, kGridReadOnly = 4 };

class CMsExternGridCore {
public:
    enum class Editor { None, Edit, List };
    struct Decision {
        Editor editor = Editor::None;
        int row = -1;  // grid row of the editor
    };

    // Column tables of n columns, all read-only and without items.
    void SetColumnCount(int n);
    void SetColumnKind(int column, int kind);
    void SetColumnItems(int column, const std::vector<std::string>& texts);
    void FreeColumnTables();

    bool HasColumnTables() const { return !m_kinds.empty(); }
    int ColumnCount() const { return static_cast<int>(m_kinds.size()); }
    // The column's kind; read-only outside the tables.
    int ColumnKind(int column) const;
    const std::vector<std::string>& ColumnItems(int column) const;

    // A click, in the grid's own rows (the fixed rows first) and columns:
    // the current cell, the selection's other end, the fixed row count and
    // the total row count. Nothing opens without column tables, in a
    // read-only column, with several columns selected, or outside the first
    // m_nEditableRows data rows.
    Decision DecideEditor(int row, int col, int rowSel, int colSel, int fixedRows, int rows) const;
    // The text a finished editor writes into a cell of `column`.
    std::string WriteBackText(int column, const std::string& text) const;
    // The list item equal to the cell's text, or -1.
    int ItemIndex(int column, const std::string& cellText) const;

    int m_nEditableRows = 0;

private:
    std::vector<int> m_kinds;
    std::vector<std::vector<std::string>> m_items;
};
