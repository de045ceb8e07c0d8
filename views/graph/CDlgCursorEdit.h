#pragma once
// Dialog 179 "光标编辑": with a single cursor, the new value of the active
// line's sample under the cursor; with dual cursors, whether the samples
// between them are zeroed (in the active channel or in all) or deleted (in
// all channels). The caller fills m_fX, m_fOldY and m_fNewY, runs DoModal and
// reads the members after IDOK.
//
// Owns its controls; reads the cursor mode of the view it was made for when
// it opens. User-interface thread only.
#include "panels/CModalDialog.h"

class CGraphViewState;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgCursorEdit : public CModalDialog {
    Q_OBJECT
public:
    // view: the view that opens the dialog (its CursorNumber decides which
    // controls may be used); nullptr leaves every control enabled.
    explicit CDlgCursorEdit(const CGraphViewState* view, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnZeroRadio();
    void OnDeleteRadio();
    // Takes the values, the operation and the channel range; closes with IDOK.
    void OnOK();
    void OnCancel();
    int Result() const { return m_nResult; }

    float m_fOldY = 0.0f;
    float m_fNewY = 0.0f;
    float m_fX = 0.0f;
    int m_nChannelRange = 0;  // 0 the active channel, 1 all channels
    int m_nOperation = 0;     // 0 zero, 1 delete

    QLineEdit* m_editX;              // 1168
    QLineEdit* m_editOldY;           // 1169
    QLineEdit* m_editNewY;           // 1171
    QRadioButton* m_radioActive;     // 1173
    QRadioButton* m_radioAll;        // 1174
    QRadioButton* m_radioZero;       // 1176
    QRadioButton* m_radioDelete;     // 1177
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
