#pragma once
// Dialog 186 "信号选择" of a bar-indicator view: the active channels not
// shown (list 1151 "可选信号") and those shown (list 1152 "已选信号"), both
// sorted and with multiple selection; ">>" (1164) and "<<" (1165) and a
// double click move items between them. OK takes at most 32 channels into
// m_nChosen (flags by global channel number) and closes; more keep the dialog
// open with "一个棒图窗口内至多可以显示32个通道的信号".
//
// Owns its controls; made on the stack by the view's command. User-interface
// thread only.
#include "panels/CModalDialog.h"

class CBarIndicatorState;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CDlgBarSignalSelect : public CModalDialog {
    Q_OBJECT
public:
    static constexpr const char* kTooManyText = "一个棒图窗口内至多可以显示32个通道的信号";

    // view: the view whose channels the dialog starts from.
    CDlgBarSignalSelect(const CBarIndicatorState* view, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnAdd();
    void OnRemove();
    void OnOK();

    int m_nChosen[128] = {};

    QListWidget* m_listAvailable = nullptr;  // 1151
    QListWidget* m_listChosen = nullptr;     // 1152
    QPushButton* m_btnAdd = nullptr;         // 1164
    QPushButton* m_btnRemove = nullptr;      // 1165
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

protected:
    void accept() override { OnOK(); }

private:
    // Moves the selected items of `from` into `to` (no text twice in `to`).
    static void MoveSelected(QListWidget* from, QListWidget* to);
    static void MoveItem(QListWidget* from, QListWidget* to, QListWidgetItem* item);

    const CBarIndicatorState* m_pView;
};
