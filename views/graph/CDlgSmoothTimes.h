#pragma once
// Dialog 201 "平滑次数设置": how many five-point smoothing passes the
// smoothing command runs. The caller sets the count shown (SetTimes), runs
// DoModal and reads GetTimes after IDOK.
//
// Owns its controls. User-interface thread only.
#include "panels/CModalDialog.h"

class QLineEdit;
class QPushButton;

class CDlgSmoothTimes : public CModalDialog {
    Q_OBJECT
public:
    explicit CDlgSmoothTimes(QWidget* parent = nullptr);

    void OnInitDialog();
    // A count above 0 closes with IDOK; anything else is refused with a
    // warning and the dialog stays.
    void OnOK();
    void OnCancel();
    int Result() const { return m_nResult; }
    void SetTimes(int times) { m_nTimes = times; }
    int GetTimes() const { return m_nTimes; }

    int m_nTimes = 1;
    QLineEdit* m_editTimes;  // 1187
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;

protected:
    void InitModal() override { OnInitDialog(); }
    int ModalResult(int) const override { return m_nResult == IDOK ? IDOK : IDCANCEL; }
    void reject() override { OnCancel(); }

private:
    int m_nResult = 0;
};
