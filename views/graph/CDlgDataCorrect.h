#pragma once
// Dialog 187 "数据修正": a correction of one channel of the opening view,
// linear (Y = aX + b on top of the channel's correction) or, in the hidden
// quadratic mode, Y = aX^2 + bX + c kept pending. The caller runs DoModal and
// reads m_nChannel, m_nMode, m_fA, m_fB and m_fC after IDOK.
//
// Owns its controls; reads the opening view's CalibrationType and lines when
// it is made and opens, and the channel's correction for its text (the
// graph view and the overview view open it alike). User-interface thread only.
#include "panels/CModalDialog.h"

class CGraphViewState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgDataCorrect : public CModalDialog {
    Q_OBJECT
public:
    // view: the view that opens the dialog (nullptr: linear, no channels).
    explicit CDlgDataCorrect(const CGraphViewState* view, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnSelChangeChannel();
    void OnLinear();
    void OnQuadratic();
    // Takes the coefficients; in linear mode out-of-range coefficients are
    // refused with a warning and the dialog stays.
    void OnOK();
    void OnCancel();
    int Result() const { return m_nResult; }

    float m_fB = 0.0f;
    float m_fA = 1.0f;
    float m_fC = 0.0f;
    int m_nChannel = -1;  // -1: the view shows no channel
    int m_nMode = 1;      // 1 linear, 0 quadratic

    QComboBox* m_comboChannel;      // 1166
    QLineEdit* m_editA;             // 1182
    QLineEdit* m_editB;             // 1183
    QLineEdit* m_editC;             // 1180, hidden
    QLabel* m_textCurrent;          // 1181, hidden
    QRadioButton* m_radioLinear;    // 1178
    QRadioButton* m_radioQuadratic; // 1201, hidden
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;

protected:
    void InitModal() override { OnInitDialog(); }
    int ModalResult(int) const override { return m_nResult == IDOK ? IDOK : IDCANCEL; }
    void reject() override { OnCancel(); }

private:
    void ShowCoefficients();
    const CGraphViewState* m_pView;
    int m_nResult = 0;
};
