#pragma once
// The channel-parameter bar without its window: the text grid it shows (row 0
// the titles, column 0 the empty fixed column, row r >= 1 one channel), the
// current tab, the selected rows, the repeat-for-remaining mode, which in-place
// editor is open with what text or items, and every edit rule: which cells
// take which editor, how a committed value changes g_ChannelTable, what is
// refused, and what the main frame is asked to do afterwards (through
// CChannelParamHost). An edit of several rows changes all of them or, when
// one row refuses it (with a message saying why), none.
//
// Owns the grid texts and the editor state; the records belong to the channel
// model. The Qt bar (CChannelParamBar) shows the grid and the editors and
// forwards the user's clicks, keys and editor results here.
//
// User-interface thread only. No editor opens and nothing is committed while a
// recording or a playback runs (g_bSampling, g_bPlayback), so the records are
// never changed under the worker threads.
#include <string>
#include <vector>

#include "panels/core/ChannelParamRules.h"

class CChannelParamHost;

class CChannelParamBarCore {
public:
    enum class Editor { None, Edit, List };

    explicit CChannelParamBarCore(CChannelParamHost& host);

    // ---- the grid -------------------------------------------------------------
    int Rows() const { return static_cast<int>(m_cells.size()); }
    int Cols() const { return m_nCols; }
    const std::string& TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);
    // The column kind of a grid column (1-based); 0 for column 0 or outside.
    int ColData(int col) const;
    // Grid column of a column kind, or -1.
    int FindColumnByKind(int kind) const;
    // Counts every grid change, so that a view redraws only when it changed.
    unsigned Revision() const { return m_revision; }

    // ---- refresh and tabs -------------------------------------------------------
    void Refresh();
    void SetupColumns(int tab);
    void FillRows(int tab);
    void OnTabSelChange(int tab);
    int CurrentTab() const { return m_nCurTab; }

    // ---- selection and editors ----------------------------------------------------
    // A click: row and column of the anchor cell and of the selection's other
    // end, grid coordinates.
    void OnGridClick(int row, int col, int rowSel, int colSel);
    void OnGridDblClick(int row, int col, int rowSel, int colSel);
    void ShowCellEditor();
    void OnGridScroll();
    // Closes the editors, dropping whatever the edit held.
    void HideEditors();
    // The edit box was left holding `text` (an empty text cancels).
    void OnEditKillFocus(const std::string& text);
    // The list's choice; -1 for none.
    void OnListSelChange(int index);
    // Up and Down while an editor is open: the editor moves one row (an open
    // edit is committed first, with `editText`). False when no editor is open
    // (the key then goes to the grid).
    bool OnKeyUp(const std::string& editText);
    bool OnKeyDown(const std::string& editText);
    void OnRepeatForRemaining() { m_bRepeatRemaining = !m_bRepeatRemaining; }
    bool RepeatForRemaining() const { return m_bRepeatRemaining; }

    Editor OpenEditor() const { return m_editor; }
    const std::string& EditText() const { return m_strEditText; }
    const std::vector<std::string>& ListItems() const { return m_listItems; }
    int ListSelection() const { return m_nListSel; }

    int CurrentColumn() const { return m_nCurCol; }
    int AnchorRow() const { return m_nAnchorRow; }
    int FirstSelectedRow() const { return m_nFirstRow; }
    int LastSelectedRow() const { return m_nLastRow; }
    int AnchorChannel() const { return m_nAnchorChannel; }
    const std::string& UnitsFilePath() const { return m_strUnitsFile; }

    // ---- operations the frame and the views call by name ---------------------------------------
    int ChannelOfRow(int row) const;
    static int CountChannelsOfKind(int kind);
    void CommitCell(int index, const std::string& text);
    void UpdateTriggerValue(int position, int channel);
    bool ToggleAlarmFlag();

private:
    bool Reviewing() const;
    static bool WorkerRuns();
    void FillKindList();
    void FillUnitList();
    void FillRangeList();
    void FillBridgeList();
    void SetEditValue(double value);
    void ShowList(std::vector<std::string> items, int selected);
    // One selected row of a commit: its record as the commit would leave it.
    struct StagedRow {
        int row;
        int channel;
        ChannelRecord rec;
        bool skipped = false;       // the commit leaves this row as it is
        bool rangeApplied = false;  // the full scale was worked out again
    };
    std::vector<StagedRow> StageRows() const;
    // The edit's text as the column's number; a refused text gets the
    // message that says what the column accepts.
    bool TakeNumber(const std::string& text, double* value) const;
    // The range value of item `index` of the anchor channel's range list.
    bool ChosenRangeValue(int index, double* value) const;
    // False, after the message, when a row would get a full scale of zero or
    // beyond the numbers.
    bool CheckFullScales(const std::vector<StagedRow>& rows) const;
    void StoreRows(const std::vector<StagedRow>& rows, bool sendRange);
    static int PositionOfChannel(int channel);
    void CommitParameterCell(int index, const std::string& text);
    void CommitStrainCell(int index, const std::string& text);
    void CommitAlarmCell(int index, const std::string& text);
    // The end of a commit that ran through: grid, wait cursor, file, views.
    void FinishCommit();
    void AbortCommit();
    int LastCommitRow() const;
    std::string CellText(int tab, int kind, int channel);
    void MoveEditorTo(int row);

    CChannelParamHost& m_host;
    std::string m_strUnitsFile;
    int m_nCurTab = kParamTab;
    int m_nCurCol = 1;
    int m_nAnchorRow = 0;
    int m_nFirstRow = 0;
    int m_nLastRow = 0;
    int m_nAnchorChannel = 0;
    std::string m_strOpeningText;
    bool m_bRepeatRemaining = false;

    std::vector<std::vector<std::string>> m_cells;
    std::vector<int> m_colData;
    int m_nCols = 0;
    unsigned m_revision = 0;

    Editor m_editor = Editor::None;
    std::string m_strEditText;
    std::vector<std::string> m_listItems;
    int m_nListSel = -1;
};
