#pragma once
// Dialog 200 "脉冲条件判断": the pulse threshold voltage of torsion tests
// and, hidden, the rate factor of their X values. The caller sets both texts
// (SetTexts), runs DoModal and on IDOK takes the texts back (the values are
// their atof). OK refuses a threshold that is no number above 0 with
// kBadThresholdText and stays open.
//
// Owns its controls. User-interface thread only.
#include "panels/CModalDialog.h"
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class CDlgPulseJudge : public CModalDialog {
    Q_OBJECT
public:
    static constexpr const char* kBadThresholdText = "脉冲判断值设置错误，请输入大于0的电压值。";

    explicit CDlgPulseJudge(QWidget* parent = nullptr);

    void SetTexts(const std::string& judge, const std::string& rate);
    void OnInitDialog();
    void OnOK();
    void OnClose();
    int Result() const { return m_nResult; }

    std::string m_strJudgePulseData;
    std::string m_strSetRate;
    QLineEdit* m_editJudge;  // 1187
    QLineEdit* m_editRate;   // 1196, hidden
    QLabel* m_labelRate;     // "系数:", hidden
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;

protected:
    void InitModal() override { OnInitDialog(); }
    int ModalResult(int) const override { return m_nResult == IDOK ? IDOK : IDCANCEL; }
    void reject() override { OnClose(); }

private:
    int m_nResult = 0;
};
