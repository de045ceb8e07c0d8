#pragma once
// The program's editable table: a grid (one fixed title row, the header)
// whose columns have edit kinds (free text, list, integer, real, read-only).
// A click in an editable cell that lies wholly in view opens an in-place edit
// box (CGridEdit) or drop-down list (CGridCombo) over it; what it gives back
// is written into the cell, and for list columns CellChanged tells the owner
// which cell changed. The owner sets up the columns and m_nEditableRows and
// reads the cells back when it needs them.
//
// Rows here are the grid's own: row 0 the title row, rows 1.. the data rows
// (table row r - 1); columns are the table's columns.
//
// Owns its column tables and the one editor open at a time. User-interface
// thread only.
#include <QPointer>
#include <QTableWidget>
#include <string>
#include <vector>

#include "panels/core/CMsExternGridCore.h"

class CGridCombo;
class CGridEdit;

class CMsExternGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kFixedRows = 1;

    explicit CMsExternGrid(QWidget* parent = nullptr);
    ~CMsExternGrid() override;

    void SetColumnCount(int n);
    void SetColumnKind(int column, int kind);
    void SetColumnItems(int column, const std::vector<std::string>& texts);

    // The cell text: row 0 the column title.
    std::string TextMatrix(int row, int column) const;
    void SetTextMatrix(int row, int column, const std::string& text);

    // Finishes an open editor (its text is written unless it was cancelled)
    // and removes it.
    void DestroyEditors();
    CGridEdit* OpenEdit() const { return m_pEdit; }
    CGridCombo* OpenList() const { return m_pCombo; }

    int m_nEditableRows = 0;

signals:
    // A list column's cell was written (grid row, column).
    void CellChanged(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FreeColumnTables();
    void OnEditDone();
    void OnListDone();
    void HideEditors();
    // Writes a finished editor's text: row 0 into every data row.
    void WriteBack(int row, int column, const std::string& text);
    bool CellWhollyInView(const QRect& rect) const;

    CMsExternGridCore m_core;
    QPointer<CGridEdit> m_pEdit;
    QPointer<CGridCombo> m_pCombo;
    bool m_bEditReported = false;
    bool m_bListReported = false;
};
