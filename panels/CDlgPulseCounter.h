#pragma once
// Dialog 194 "脉冲记数器": the modeless window that counts the pulses the
// pulse detector of a torsion test sees, with "回零(&Z)", which sets the
// count back to zero and asks a running recording to start again from zero.
//
// The main frame owns the window through CMainFrame::m_pPulseDialog (a
// QPointer: it turns null once the window is gone); the window deletes
// itself when it is closed (close box, Esc; the frame deletes it at the
// switch to tension and compression) and tells its host first
// (CPulseCounterHost::OnPulseCounterClosed clears the frame's
// m_bPulseWindowOpen). The flag is set exactly while the window exists.
//
// Threads: user-interface thread only. The sampling and playback threads
// never call it: they queue their pulses to the main frame (outside
// g_csData), which hands them on with OnPulse while the window exists.
#include <QDialog>
#include <string>

class CPulseCounterHost;
class QLabel;
class QPushButton;

class CDlgPulseCounter : public QDialog {
    Q_OBJECT
public:
    // No parent window: it stands beside the main frame, which it reaches
    // through `host` for the pulse channel and the flags; it goes with
    // `owner` (the frame), touching the host no more then.
    CDlgPulseCounter(CPulseCounterHost* host, QObject* owner);
    ~CDlgPulseCounter() override;

    void OnInitDialog();
    // One counted pulse (count pulses at once).
    void OnPulse(int count = 1);
    // A run's start: the count starts from 0 again, the display keeps what
    // it shows until the run's first pulse.
    void ResetCountSilently() { m_nCount = 0; }
    void OnReset();

    std::string m_strCount = "0";
    int m_nCount = 0;

    QLabel* m_channel = nullptr;  // 1190
    QLabel* m_count = nullptr;    // 1188
    QPushButton* m_reset = nullptr;  // 1189

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc destroys the window as the close box does.
    void reject() override { close(); }

private:
    void OnClose();
    CPulseCounterHost* m_pFrame;
};
