#pragma once
// Dialog 206 "虚拟通道设置": the virtual-channel editor. The user builds a
// formula on the calculator pad from the project's channels, constants,
// operators and brackets, keeps the list of virtual channels (formula,
// enabled mark, label), computes them over the open recorded project ("应用",
// with the progress bar), and exports or imports the list as a set file.
// "退出" (and Esc, and the close box) writes the list back through the host;
// Enter closes without writing it back.
//
// The rules are CVirtualChannelEditCore's; this class shows them in its two
// grids and the formula edit. Owns its controls and the records it was given;
// the host (the main frame) outlives it. User-interface thread only.
#include "panels/CModalDialog.h"
#include <vector>

#include "derived/CVirtualChannelEditCore.h"
#include "derived/VirtualChannelRecord.h"

class CVirtualChannelHost;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class CDlgVirtualChannel : public CModalDialog {
    Q_OBJECT
public:
    explicit CDlgVirtualChannel(CVirtualChannelHost* host, QWidget* parent = nullptr);

    // Set by the main frame before the dialog runs.
    void SetChannelRange(int first, int last);
    void SetCount(int n);
    void SetRecord(const VirtualChannelRecord& record, int i);
    // Read by the main frame's ApplyVirtualChannels.
    int GetCount() const { return m_nCount; }
    const VirtualChannelRecord& GetRecord(int i) const;

    void OnInitDialog();

    // The calculator keys and the grids' double clicks.
    void EditToken(CVirtualChannelEditCore::EditAction action, const FormulaToken& token = FormulaToken());
    void OnChannelGridDblClick(int row);
    void OnVirtualGridDblClick(int row);
    void SelectRow(int row);
    // The buttons.
    void OnAdd();
    void OnDelete();
    void OnModify();
    void OnApply();
    void OnExport();
    void OnImport();
    void OnOK();
    void OnCancel();
    // Esc and the close box.
    void reject() override { OnCancel(); }

    void FillGrids();
    void CopyGridToRecords();

    const CVirtualChannelEditCore& Core() const { return m_core; }
    int FirstChannel() const { return m_nFirst; }
    int LastChannel() const { return m_nLast; }

    // Controls, by their ids.
    QPlainTextEdit* m_editFormula;   // 1227
    QTableWidget* m_gridChannels;    // 1228
    QTableWidget* m_gridVirtual;     // 1214
    QLineEdit* m_editConstant;       // 1229
    QLineEdit* m_editLabel;          // 1230
    QPushButton* m_buttonPlus;       // 1218
    QPushButton* m_buttonMinus;      // 1219
    QPushButton* m_buttonTimes;      // 1220
    QPushButton* m_buttonDivide;     // 1221
    QPushButton* m_buttonConstant;   // 1222
    QPushButton* m_buttonOpen;       // 1223
    QPushButton* m_buttonClose;      // 1224
    QPushButton* m_buttonBack;       // 1225
    QPushButton* m_buttonClear;      // 1226
    QPushButton* m_buttonAdd;        // 1215
    QPushButton* m_buttonDelete;     // 1216
    QPushButton* m_buttonModify;     // 1217
    QPushButton* m_buttonApply;      // 1232
    QPushButton* m_buttonExit;       // 2
    QProgressBar* m_progress;        // 1233
    QPushButton* m_buttonExport;     // 1234
    QPushButton* m_buttonImport;     // 1235

protected:
    void InitModal() override { OnInitDialog(); }
    int ModalResult(int loopResult) const override { return loopResult; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The constant edit as a number; false (after the message) when it is not.
    bool ReadFields();
    void ShowFormula();
    void FillVirtualRow(int row);
    void PaintSelection(int previous);
    void ResizeVirtualGrid();
    QPushButton* Key(const char* text, char kind);

    CVirtualChannelHost* m_pHost;
    CVirtualChannelEditCore m_core;
    float m_fConstant = 0.0f;
    int m_nFirst = 0;
    int m_nLast = 127;
    int m_nCount = 0;
    std::vector<VirtualChannelRecord> m_records;
    bool m_bFilling = false;
};
