#pragma once
// Dialog 161 "工程单位": the engineering-unit list of VQ6052.nut (CUnitList),
// a grid of numbers and unit texts with an in-place edit box over the clicked
// cell, "添加(&A)" (appends "UNIT<n>"), "删除(&D)" (removes the current
// row's unit; the units below move up) and "确定(&C)", which writes the
// list. Esc and the close box store nothing.
//
// The edit box keeps a non-empty text when it loses the focus or Enter is
// pressed in it; an empty text leaves the cell as it was, and a scroll of the
// grid drops what was typed. OK stores the text of an edit box still open.
// A list that can't be written is reported and the dialog stays open.
//
// Owns its controls; made on the stack by the frame's command.
// User-interface thread only.
#include "panels/CModalDialog.h"
#include <string>

class QLineEdit;
class QPushButton;
class QTableWidget;

class CDlgEngineerUnits : public CModalDialog {
    Q_OBJECT
public:
    // `unitsFile`: the application's VQ6052.nut (empty: none).
    CDlgEngineerUnits(const std::string& unitsFile, QWidget* parent);

    void OnInitDialog();
    void LoadUnits(const std::string& path);
    void OnAdd();
    void OnDelete();
    void OnGridClick(int row, int column);
    void OnGridScroll();
    void OnEditKillFocus();
    void OnOK();

    // Text of data row `row` (0-based), column 0 number or 1 unit.
    std::string CellText(int row, int column) const;

    std::string m_strUnitsFile;
    int m_nCount = 0;
    int m_nRow = 0, m_nCol = 0;        // the edited cell
    int m_nRowSel = 0, m_nColSel = 0;  // the selection's end

    QTableWidget* m_grid = nullptr;  // 1212
    QLineEdit* m_edit = nullptr;     // 1187
    QPushButton* m_add = nullptr;    // 1089
    QPushButton* m_delete = nullptr; // 1090
    QPushButton* m_ok = nullptr;     // 1

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override { OnOK(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCell(int row, int column, const std::string& text);
    void PlaceEdit();
    const std::string m_strAppUnitsFile;
    bool m_bInitDone = false;
};
