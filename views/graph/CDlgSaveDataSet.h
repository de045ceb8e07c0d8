#pragma once
// Dialog 174 "另存数据设置": which channels, which samples, how the output is
// split into files, and the options of a data export. Every export of a view
// shows it before its file dialog; the caller reads the members (or Choices())
// after DoModal returned IDOK. The rules behind OK are CSaveDataSetCore's.
//
// Owns its controls. Reads the view it was made for, the registered graph
// views, the active channel list and the host's rosette groups and sampling
// values; writes nothing outside itself. User-interface thread only.
#include "panels/CModalDialog.h"
#include <string>
#include <vector>

#include "views/core/SaveDataChoices.h"

class CGraphViewState;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CDlgSaveDataSet : public CModalDialog {
    Q_OBJECT
public:
    // view: the view that runs the export (nullptr: none, the lists stay empty).
    explicit CDlgSaveDataSet(const CGraphViewState* view, QWidget* parent = nullptr);

    void OnInitDialog();
    // OK: takes the edits with their range checks, the save mode from the
    // radios, then the core's rules; closes with IDOK unless a message keeps
    // the dialog open.
    void OnOK();
    void OnCancel();
    // The radios' handlers (1141, 1142, 1143, 1145, 1146, 1147).
    void OnChannelRange(int range);
    void OnDataRange(int range);
    // ">>" (1164) and "<<" (1165); double-click of list 1151 or 1152.
    void OnAddSelected();
    void OnRemoveSelected();
    void OnMoveCurrent(QListWidget* from);

    // The choices as the exports take them.
    SaveDataChoices Choices() const;
    // The texts of a list in its (sorted) order.
    static std::vector<std::string> ItemTexts(const QListWidget* list);
    int Result() const { return m_nResult; }

    // In the time column's units (seconds, or pulses x SetRate in torsion
    // tests), kept in double so a late start names its sample exactly.
    double m_fStartSeconds = 0.0;
    int m_nLengthK = 1;
    BOOL m_bSaveLabels = 0;
    BOOL m_bCreateFolder = 0;
    BOOL m_bSaveTime = 0;
    int m_nChannelSuffix = -1;
    int m_nWindowSuffix = -1;
    int m_nChannelRange = 0;
    int m_nDataRange = 0;
    int m_nSaveMode = 0;
    int m_nStartSample = 0;
    int m_nSampleCount = 0;
    int m_bChannelSelected[SaveDataChoices::kFlagCount] = {};
    BOOL m_bEnableLabels = 1;
    BOOL m_bEnableTime = 1;
    BOOL m_bEnableFolder = 1;

    // The controls (tests drive them directly).
    QLineEdit* m_editStart;        // 1160
    QLineEdit* m_editLength;       // 1161
    QCheckBox* m_checkLabels;      // 1156
    QCheckBox* m_checkFolder;      // 1157
    QCheckBox* m_checkTime;        // 1155
    QComboBox* m_comboChannelSuffix;  // 1153
    QComboBox* m_comboWindowSuffix;   // 1154
    QRadioButton* m_radioCurrentWindow;  // 1141
    QRadioButton* m_radioAllWindows;     // 1142
    QRadioButton* m_radioSelected;       // 1143
    QRadioButton* m_radioShownData;      // 1145
    QRadioButton* m_radioAllData;        // 1146
    QRadioButton* m_radioSelectedData;   // 1147
    QRadioButton* m_radioPerChannel;     // 1149
    QRadioButton* m_radioPerWindow;      // 1148
    QRadioButton* m_radioOneFile;        // 1150
    QListWidget* m_listAvailable;  // 1151
    QListWidget* m_listSelected;   // 1152
    QPushButton* m_buttonAdd;      // 1164
    QPushButton* m_buttonRemove;   // 1165
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;

protected:
    void InitModal() override { OnInitDialog(); }
    int ModalResult(int) const override { return m_nResult == IDOK ? IDOK : IDCANCEL; }
    void reject() override { OnCancel(); }

private:
    static void MoveSelected(QListWidget* from, QListWidget* to);
    bool ViewShowsRosettes() const;
    const CGraphViewState* m_pView;
    int m_nResult = 0;
};
