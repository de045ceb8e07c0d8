#pragma once
// Dialog 148 "显示信号选择": the lines of a graph or overview view. Up to 8
// measured channels, virtual channels or rosette groups for a Y-t display,
// or up to 4 pairs of measured channels (X channel, Y channel) for an X-Y
// display, optionally all pairs sharing one X channel (that mode comes only
// from a view that has it already). Lists 1151 (available), 1152 (chosen;
// the X channels in X-Y mode) and 1153 (the Y channels); radio buttons 1079
// "普通绘图方式", 1077 "X-Y记录方式" and the hidden 1178 "同一X轴记录方式".
// OK checks the choice (a message keeps the dialog open) and builds the
// result, which the opening view takes over.
//
// Owns its controls; made on the stack by the view's command. User-interface
// thread only.
#include "panels/CModalDialog.h"
#include <string>

class CGraphViewState;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class CDlgSignalSelect : public CModalDialog {
    Q_OBJECT
public:
    // view: the view whose lines the dialog starts from (the active one);
    // nullptr initialises nothing more than the empty lists.
    explicit CDlgSignalSelect(QWidget* parent = nullptr, const CGraphViewState* view = nullptr);
    ~CDlgSignalSelect() override;

    // The view's lines into the lists, every offered signal into list 1151.
    // 0 without a view.
    int OnInitDialog();
    void OnOK();
    void OnNormalMode();  // 1079
    void OnXYMode();      // 1077
    void OnDblClkAvailable(QListWidgetItem* item);  // 1151: add
    void OnDblClkChosen(QListWidgetItem* item);     // 1152: remove
    void OnDblClkY(QListWidgetItem* item);          // 1153: remove
    void OnAddX();     // 1164
    void OnRemoveX();  // 1165
    void OnAddY();     // 1192
    void OnRemoveY();  // 1193

    // The line kind of an item text: 3 a defined rosette group, 2 a virtual
    // channel, 1 a measured channel.
    int KindOf(const std::string& text) const;

    // The result (the view's LineType, DrawMode, LineCount, LineData and
    // XYIsSameX).
    int m_nKind = 0;
    int m_nXYMode = 0;
    int m_nLineCount = 0;
    int m_nChannels[8] = {};
    int m_nSelected[128] = {};
    int m_nSameX = 0;
    // Rosette groups are offered (the main frame shows rosettes).
    bool m_bShowRosettes = false;

    QListWidget* m_listAvailable = nullptr;  // 1151
    QListWidget* m_listX = nullptr;          // 1152
    QListWidget* m_listY = nullptr;          // 1153
    QRadioButton* m_radioNormal = nullptr;   // 1079
    QRadioButton* m_radioXY = nullptr;       // 1077
    QRadioButton* m_radioSameX = nullptr;    // 1178
    QPushButton* m_btnAddX = nullptr;        // 1164
    QPushButton* m_btnRemoveX = nullptr;     // 1165
    QPushButton* m_btnAddY = nullptr;        // 1192
    QPushButton* m_btnRemoveY = nullptr;     // 1193
    QLabel* m_labelY = nullptr;              // 1186
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

protected:
    int ModalResult(int loopResult) const override { return loopResult; }
    void accept() override { OnOK(); }

private:
    // The kind check of a signal about to be chosen: false (with the
    // message) when it differs from the chosen ones' kind; a derived signal
    // switches the display to the normal one.
    bool TakeKind(const QString& text);
    void UpdateYControls();
    void ReduceSameXList();
    void RemoveXRow(int row);
    static void RemoveText(QListWidget* list, const QString& text);
    bool Inform(const char* text);

    const CGraphViewState* m_pView;
};
