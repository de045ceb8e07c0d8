#pragma once
// Dialog 164 "数据截取": the section of the open project that the data cut
// copies, as a start in milliseconds and a number of 1024-sample blocks. The
// proposal and the check are CDataCutCore's; the caller reads m_nCutBlocks and
// m_nCutStartSample after DoModal returned IDOK.
//
// Owns its controls; reads the view it was made for (under g_csData, as a
// playback may move its window) and the host's sampling values.
// User-interface thread only.
#include "panels/CModalDialog.h"

class CGraphViewState;
class QLineEdit;
class QPushButton;

class CDlgDataCut : public CModalDialog {
    Q_OBJECT
public:
    // view: the active view (nullptr: the constructor values stay).
    explicit CDlgDataCut(const CGraphViewState* view, QWidget* parent = nullptr);

    void OnInitDialog();
    // Takes the edits with their range checks and the section check; closes
    // with IDOK, or stays open after the message.
    void OnOK();
    void OnCancel();
    int Result() const { return m_nResult; }

    int m_nCutBlocks = 1;
    double m_fCutStartMs = 0.0;  // in double: a late start names its sample exactly
    int m_nCutStartSample = 0;

    QLineEdit* m_editBlocks;   // 1119
    QLineEdit* m_editStartMs;  // 1118
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;

protected:
    void InitModal() override { OnInitDialog(); }
    int ModalResult(int) const override { return m_nResult == IDOK ? IDOK : IDCANCEL; }
    void reject() override { OnCancel(); }

private:
    const CGraphViewState* m_pView;
    int m_nResult = 0;
};
