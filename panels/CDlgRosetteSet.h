#pragma once
// Dialog 192 "应变花设置": the project's strain-rosette groups, one grid row
// per two project channels, each with its type and the channels of its
// gauges. A click in a type or gauge cell shows the drop-down list over the
// cell; a chosen type empties and greys the gauge cells it does not use.
// "处理" writes the rows into the table it was given and closes with IDOK (the
// caller marks the rosettes shown, writes the project file and computes);
// "退出" and Esc leave the table unchanged.
//
// What the cells hold and what a click offers are CRosetteSetModel's. Owns
// its controls; the table belongs to the caller. User-interface thread only.
#include "panels/CModalDialog.h"

#include "derived/CRosetteSetModel.h"

class QComboBox;
class QPushButton;
class QTableWidget;

class CDlgRosetteSet : public CModalDialog {
    Q_OBJECT
public:
    // table: the main frame's group table; channelList/channelCount: the
    // project's active channels.
    CDlgRosetteSet(RosetteGroupTable* table, const int* channelList, int channelCount,
                   QWidget* parent = nullptr);

    void OnInitDialog();
    // A click in grid row `row` (0 the title row), column `column`.
    void OnGridClick(int row, int column);
    void OnListSelChange(int index);
    void HideList();
    void OnOK();
    void OnCancel();
    // Esc and the close box.
    void reject() override { OnCancel(); }

    const CRosetteSetModel& Model() const { return m_model; }
    // The cell the list was shown for (row, column), -1 when hidden.
    int ListRow() const { return m_nListRow; }
    int ListColumn() const { return m_nListColumn; }

    QTableWidget* m_grid;   // 1205
    QComboBox* m_list;      // 1166
    QPushButton* m_buttonOk;    // 1 "处理"
    QPushButton* m_buttonExit;  // 2 "退出"

protected:
    void InitModal() override { OnInitDialog(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRow(int row);

    RosetteGroupTable* m_pTable;
    const int* m_pChannelList;
    int m_nChannelCount;
    CRosetteSetModel m_model;
    int m_nListRow = -1;
    int m_nListColumn = -1;
    bool m_bFilling = false;
};
