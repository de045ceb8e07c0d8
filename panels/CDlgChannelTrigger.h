#pragma once
// Dialog 195 "通道触发采样设置": the main frame's channel-trigger table, one
// grid row per active channel: its label, whether it takes part ("是"/"否"),
// its trigger value (engineering units, "%.0f" of full scale x level) and its
// level (1% .. 100% of full scale). A drop-down list over a participation or
// level cell chooses for that row; over the column's title it chooses for
// every row. The value follows the level only.
//
// Opening fills the value texts that are empty straight into the frame (they
// stay when the dialog is cancelled); OK copies the grid back into the
// frame's table, each value computed as level x full scale (its text is that
// value rounded), and turns the channel-trigger mode on when any channel
// takes part. Positions beyond the active set keep their values.
//
// Owns its controls; made on the stack by the frame's command, which runs it
// only while neither a recording nor a playback reads the table.
// User-interface thread only.
#include "panels/CModalDialog.h"
#include <string>

#include "model/ChannelModel.h"

class CTriggerTable;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CDlgChannelTrigger : public CModalDialog {
    Q_OBJECT
public:
    // `table` is the main frame's; OK writes the new settings into it.
    CDlgChannelTrigger(CTriggerTable& table, QWidget* parent);

    void OnInitDialog();
    // A click on the title of `column` (the whole column is edited).
    void OnTitleClick(int column);
    // The current cell moved to data row `row` (0-based active position).
    void OnGridRowColChange(int row, int column);
    void OnListSelChange(int index);
    void OnOK();

    // The grid's cell text (row 0 is the first active position).
    std::string CellText(int row, int column) const;

    bool m_bWholeColumn = false;
    int m_nTargetColumn = 0;
    std::string m_strLabel;
    int m_nEditedChannel = 0;
    int m_bOn[kMaxChannels] = {};
    std::string m_strValue[kMaxChannels];
    float m_fValue[kMaxChannels];
    float m_fLevel[kMaxChannels];

    QTableWidget* m_grid = nullptr;  // 1191
    QComboBox* m_list = nullptr;     // 1035
    QLineEdit* m_edit = nullptr;     // 1187, never shown
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override { OnOK(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();
    void FillList(int column);
    void PlaceList(int row, int column);
    void SetCell(int row, int column, const std::string& text);
    CTriggerTable& m_table;
    bool m_bInitDone = false;
    int m_nRow = -1;  // the row a one-row choice writes
};
