#pragma once
// Dialog 197 "常数设置": the constant of every project channel that a
// recording adds to its live values. A grid of the channels with their typed
// constants; a click on a constant cell opens the in-place edit for that row,
// a click on the column's heading opens it for all rows at once. Enter ends
// an edit, Esc is swallowed. On OK the values the rows show are put in force
// (CConstantSetCore).
//
// The caller loads the main frame's arrays (Load), runs DoModal and on IDOK
// stores the new ones (Store). Owns its controls. User-interface thread only.
#include "panels/CModalDialog.h"
#include <functional>
#include <string>

#include "views/core/CConstantSetCore.h"
#include "views/core/GraphTypes.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CDlgConstantSet : public CModalDialog {
    Q_OBJECT
public:
    explicit CDlgConstantSet(QWidget* parent = nullptr);

    // texts and constants by position in the project's channel list
    // (g_channelList, g_channelCount gives the labels).
    void Load(const std::string* texts);
    void Store(std::string* texts, float* inputs, float* constants) const;

    void OnInitDialog();
    void FillGrid();
    // The heading of the constants column: the edit for every row.
    void OnGridClick(int column);
    // A cell: the edit for its row when it is a constant cell.
    void OnGridRowColChange(int row, int column);
    void OnGridScroll();
    // The edit's text into the grid (EN_KILLFOCUS of 1187).
    void OnKillFocusEdit();
    BOOL PlaceEdit();
    // Refuses a constant outside -1e12..1e12 (the dialog stays on its row).
    void OnOK();
    void OnCancel();
    int Result() const { return m_nResult; }
    const CConstantSetCore& Table() const { return m_core; }

    BOOL m_bAllRows = 0;
    int m_nEditCol = 0;
    int m_nEditChannel = -1;
    int m_nEditRow = -1;
    QTableWidget* m_grid;     // 1194
    QLineEdit* m_editValue;   // 1187
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;

protected:
    void InitModal() override { OnInitDialog(); }
    int ModalResult(int) const override { return m_nResult == IDOK ? IDOK : IDCANCEL; }
    void reject() override { OnCancel(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowCellTexts();
    CConstantSetCore m_core;
    int m_nResult = 0;
    bool m_bClosingEdit = false;
};
