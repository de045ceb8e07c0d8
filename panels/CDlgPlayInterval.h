#pragma once
// Dialog 178 "回放间隔设定": the pause between two played-back blocks,
// CMainFrame::m_nPlaybackInterval in milliseconds (1 .. 10000). OK with a
// text that is no unsigned number or lies outside the range shows the
// standard refusal, stores nothing and keeps the dialog open with the focus
// on the edit; a valid value goes into the main frame (a running playback
// takes it at its next pause).
//
// Owns its controls; made on the stack by the frame's command. User-interface
// thread only.
#include "panels/CModalDialog.h"

class QLineEdit;
class QPushButton;

class CDlgPlayInterval : public CModalDialog {
    Q_OBJECT
public:
    // `interval` is the main frame's; the playback thread reads it meanwhile.
    CDlgPlayInterval(int& interval, QWidget* parent);

    // The framework's initialisation and the frame's interval into the edit.
    void OnInitDialog();
    void OnOK();

    unsigned m_nInterval = 0;

    QLineEdit* m_edit = nullptr;  // 1112
    QPushButton* m_ok = nullptr;  // 1
    QPushButton* m_cancel = nullptr;

protected:
    void accept() override { OnOK(); }

private:
    int& m_nFrameInterval;
};
