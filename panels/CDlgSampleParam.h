#pragma once
// Dialog 190 "采样参数": sample frequency and glitch interval (written into
// the main frame by the dialog itself, on OK — and the glitch interval at
// once when the frame's value has no item), test mode and the fixed
// test-time flag with the compression time, and the alarm settings (alarm on,
// alarm channel, upper and lower limit, duration, direction-judging channel),
// which the calling command hands in before and takes back after OK.
//
// The dialog is initialised when it is first shown (OnInitDialog), after the
// Set... calls. OK with the alarm on and the lower limit above the upper
// shows "报警值设置不正确，请重新设置！" and stays open.
//
// Owns its controls; made on the stack by the frame's command.
// User-interface thread only.
#include "panels/CModalDialog.h"
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The main frame's sampling values the dialog shows and writes itself (the
// frame's names). The frame copies them in before the dialog runs and the
// written ones back after it closes, whatever the result.
struct SampleParamValues {
    // Read: the hardware's frequency list and the project state.
    std::vector<std::string> m_pFrequencyTexts;
    int m_nFrequencyLevelCount = 0;
    bool m_bNoProject = true;
    bool m_bProjectOpen = false;
    bool m_bRecordedThisRun = false;
    // Read and written.
    int m_nFrequencyIndex = 0;
    float m_fSampleFrequency = 0.0f;
    std::string m_strSampleFrequency;
    float m_fMsPerSample = 0.0f;
    float m_fSamplesPerMs = 0.0f;
    float m_fBreakInterval = 0.0f;
};

class CDlgSampleParam : public CModalDialog {
    Q_OBJECT
public:
    CDlgSampleParam(SampleParamValues& values, QWidget* parent);

    void SetTestParams(int testMode, int testTimeFlag, const std::string& compressTimeText);
    void SetAlarmParams(int alarmOn, int alarmChannel, float upperLimit, float lowerLimit,
                        int directionChannel, float alarmDuration);
    void GetTestParams(int* testMode, int* testTimeFlag, std::string* compressTimeText) const;
    void GetAlarmParams(int* alarmOn, int* alarmChannel, float* upperLimit, float* lowerLimit,
                        int* directionChannel, float* alarmDuration) const;

    static std::string ChannelToLabel(int channel);
    static int LabelToChannel(const std::string& label);

    void OnInitDialog();
    void OnOK();
    void OnTestTimeCheck();
    void OnTensionTest() { m_nTestMode = 0; }
    void OnTorsionTest() { m_nTestMode = 1; }
    void OnCompressTimeKillFocus();
    void OnAlarmCheck();
    void OnAlarmChannelChange();
    void OnDirectionChannelChange();

    // Members in the template's order.
    int m_nFrequencyIndex = -1;
    float m_fFrequency = 0.0f;
    std::string m_strFrequency;
    float m_fGlitchInterval = 0.0f;
    int m_nTestMode = 0;
    int m_bTestTime = 0;
    float m_fCompressTime = 0.0f;
    std::string m_strCompressTime;
    int m_bAlarmOn = 0;
    int m_nAlarmChannel = 0;
    int m_nDirectionChannel = 0;
    float m_fUpperLimit = 0.0f;
    float m_fLowerLimit = 0.0f;
    float m_fAlarmDuration = 0.0f;

    // Controls, by template id.
    QComboBox* m_frequency = nullptr;       // 1002
    QComboBox* m_glitch = nullptr;          // 1003
    QRadioButton* m_tension = nullptr;      // 1178
    QRadioButton* m_torsion = nullptr;      // 1197
    QCheckBox* m_testTime = nullptr;        // 1198, hidden
    QLineEdit* m_compressTime = nullptr;    // 1199
    QCheckBox* m_alarm = nullptr;           // 1203
    QComboBox* m_alarmChannel = nullptr;    // 1166
    QLineEdit* m_upper = nullptr;           // 1187
    QLineEdit* m_lower = nullptr;           // 1202
    QLabel* m_upperUnit = nullptr;          // 1204
    QLabel* m_lowerUnit = nullptr;          // 1205
    QLineEdit* m_duration = nullptr;        // 1208
    QComboBox* m_directionChannel = nullptr;  // 1209
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override { OnOK(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableAlarmControls(bool on);
    void LockWhileSampling();
    void ShowAlarmUnit();
    SampleParamValues& m_values;
    bool m_bInitDone = false;
};
