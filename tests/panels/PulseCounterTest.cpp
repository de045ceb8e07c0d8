// The pulse-counter window: the frame's toggle, the pulses the worker
// threads queue to it, its reset, and its ways of closing.
#include "panels/SettingsDialogFixture.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <thread>

#include "panels/CDlgPulseCounter.h"

// Drives the pulse window through the frame's command and compares the frame's flag and pointer
// with what the window shows. Pulses and resets queued on the frame, from a worker or from the
// test itself, reach the window when Serve runs the dispatcher, so a check of their effect has to
// follow a Serve. Closing acts at once on the open flag, while the window object may live on for a
// while; QPointers watch for its end.
class PulseCounterTest : public SettingsDialogTest {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        Frame()->m_nMeasureMode = 1;
    }
    CDlgPulseCounter* Open() {
        Frame()->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
        return Frame()->m_pPulseDialog.data();
    }
    // What the queued hand-overs bring.
    void Serve() {
        // Hand-overs run first, so that Qt events they post are handled by the call after.
        CGuiDispatcher::Instance()->RunPending();
        QApplication::processEvents();
    }
};

TEST_F(PulseCounterTest, ShowsThePulseChannelAndCountsPulsesQueuedFromAWorker) {
    Frame()->m_nPulseChannel = 2;
    CDlgPulseCounter* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Frame()->m_bPulseWindowOpen);
    EXPECT_TRUE(dlg->isVisible());
    Shot(*dlg, "pulse_counter");
    // The channel index counts from 0, the label from 1: index 2 reads CH003.
    EXPECT_EQ(dlg->m_channel->text(), "CH003");
    EXPECT_EQ(dlg->m_count->text(), "0");
    std::thread worker([f = Frame()] {
        for (int i = 0; i < 3; ++i) f->QueueCounterPulses(1);
    });
    // Joined before Serve, so all three pulses are queued by then and the count is exactly 3.
    worker.join();
    Serve();
    EXPECT_EQ(dlg->m_count->text(), "3");
    dlg->m_reset->click();
    EXPECT_EQ(dlg->m_count->text(), "0");
    EXPECT_EQ(dlg->m_nCount, 0);
}

TEST_F(PulseCounterTest, ARunStartKeepsTheOldDisplayUntilItsFirstPulse) {
    CDlgPulseCounter* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    dlg->OnPulse(7);
    EXPECT_EQ(dlg->m_count->text(), "7");
    // Even once served, the reset leaves the 7 standing; the next pulse counts from 0 and shows 1,
    // not 8.
    Frame()->QueueCounterReset();
    Serve();
    EXPECT_EQ(dlg->m_count->text(), "7");
    Frame()->QueueCounterPulses(1);
    Serve();
    EXPECT_EQ(dlg->m_count->text(), "1");
}

TEST_F(PulseCounterTest, CommandKeepsAnOpenCounterAndCloseBoxOrEscLetTheNextCommandOpenAnew) {
    CDlgPulseCounter* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    Frame()->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
    EXPECT_TRUE(Frame()->m_bPulseWindowOpen);
    EXPECT_EQ(Frame()->m_pPulseDialog.data(), dlg);
    EXPECT_TRUE(dlg->isVisible());

    dlg->close();  // the close box
    EXPECT_FALSE(Frame()->m_bPulseWindowOpen);
    // Pulses queued for a window that has gone are dropped.
    Frame()->QueueCounterPulses(2);
    Serve();
    // The next command opens a new window at once, even before the closed
    // one is deleted.
    CDlgPulseCounter* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, dlg);
    EXPECT_TRUE(Frame()->m_bPulseWindowOpen);
    EXPECT_EQ(second->m_count->text(), "0");

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the window, so the test does not depend on keyboard focus.
    QApplication::sendEvent(second, &esc);
    EXPECT_FALSE(Frame()->m_bPulseWindowOpen);
    QPointer<CDlgPulseCounter> closed(second);
    EXPECT_NE(Open(), nullptr);
    EXPECT_TRUE(closed.isNull());  // gone for good, not left behind hidden
}

TEST_F(PulseCounterTest, PulsesQueuedBeforeTheWindowClosesNeverReachIt) {
    CDlgPulseCounter* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    QPointer<CDlgPulseCounter> closed(dlg);
    Frame()->QueueCounterPulses(4);
    dlg->close();  // closed before the hand-over runs
    Serve();
    EXPECT_FALSE(Frame()->m_bPulseWindowOpen);
    // The window may already be destroyed here, so its count is read only while the QPointer still
    // holds it.
    if (closed) {
        EXPECT_EQ(closed->m_nCount, 0);
    }
    EXPECT_EQ(Frame()->m_nPendingPulses, 0);
}

TEST_F(PulseCounterTest, OpensInsideTheScreenAndGoesWithTheFrame) {
    CDlgPulseCounter* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->screen(), nullptr);
    EXPECT_TRUE(dlg->screen()->availableGeometry().contains(dlg->frameGeometry()));
    // Without this attribute an open counter does not keep the application running after the main
    // window closes.
    EXPECT_FALSE(dlg->testAttribute(Qt::WA_QuitOnClose));
    QPointer<CDlgPulseCounter> window(dlg);
    // TearDown calls this again, so it must bear a second call.
    CloseAndExit();
    EXPECT_TRUE(window.isNull());
}
