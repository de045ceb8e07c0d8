// The pulse-counter window during a real recording: the sampling thread's
// pulses reach it queued, and its reset starts the record again from zero.
// The thread runs over the simulated bus on the manual clock; the test serves
// its reports as the message loop would.
#include "app/RecordedRunFixture.h"

#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

#include "acquisition/RecorderTestSupport.h"
#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "model/DataFileHeader.h"
#include "panels/CDlgPulseCounter.h"
#include "platform/Numbers.h"
#include "shell/CShellServices.h"
#include "support/ScriptedFileDialogs.h"
#include "tests/support/DataFileSamples.h"

using testsupport::Samples;

class PulseCounterRecordingTest : public RecordedRunTest {
protected:
    void SetUp() override {
        RecordedRunTest::SetUp();
        CShellServices::SetFileDialogFunction(ChooseAlways(JoinPath(m_projects, "pulses.v2p")));
        UseBus(RampBus({0, 1}));
        m_chunker = std::make_unique<rectest::ChunkingDriver>(*m_bus);
        m_chunker->onRead = [this](int read, size_t) {
            if (read != m_nResetAtRead) return;
            // The user presses the reset button while the thread waits here.
            CGuiDispatcher::Instance()->Send([this] {
                if (CDlgPulseCounter* dlg = Frame()->m_pPulseDialog) dlg->m_reset->click();
            });
        };
        SetDeviceDriver(m_chunker.get());
        ASSERT_TRUE(Start());
        Frame()->m_bAlarmSet = 0;
        Frame()->ApplySamplingParameters();
    }
    // A tension/compression run (every kept frame counts as a pulse) of a
    // fixed `samples` at 50 Hz, with the counter window open.
    CDlgPulseCounter* RunWithCounter(int samples) {
        CMainFrame* f = Frame();
        f->m_nMeasureMode = 1;
        f->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
        CDlgPulseCounter* dlg = f->m_pPulseDialog;
        if (!dlg) return nullptr;
        dlg->OnPulse(7);  // a count from before the run
        f->m_nMeasureMode = 0;
        f->m_fSampleFrequency = 50.0f;
        f->m_bMeasureTime = 1;
        f->m_fMeasureTime = (static_cast<float>(samples) + 0.5f) / 50.0f;
        f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
        f->Commands().Execute(ID_START_SAMPLING);
        return ServeUntilWorkerEnds() ? dlg : nullptr;
    }
    std::string DataFile(int channel) const {
        return JoinPath(JoinPath(m_projects, "pulses"), "pulses" + GetChannelLabel(channel) + ".tim");
    }
    std::unique_ptr<rectest::ChunkingDriver> m_chunker;
    int m_nResetAtRead = -1;
};

TEST_F(PulseCounterRecordingTest, TheRunsPulsesReachTheWindowCountedFromZero) {
    CDlgPulseCounter* dlg = RunWithCounter(1500);
    ASSERT_NE(dlg, nullptr);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    EXPECT_EQ(Frame()->m_nTotalDataCount, 1500);
    // The 7 from before the run are gone; every kept frame was one pulse.
    EXPECT_EQ(dlg->m_count->text().toInt(), dlg->m_nCount);
    EXPECT_EQ(dlg->m_nCount, 1500);
}

TEST_F(PulseCounterRecordingTest, ResetDuringTheRunStartsTheRecordAgainFromZero) {
    m_nResetAtRead = 6;
    CDlgPulseCounter* dlg = RunWithCounter(1500);
    ASSERT_NE(dlg, nullptr);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    EXPECT_EQ(Frame()->m_nTotalDataCount, 1500);
    // The record starts where the reset was, not at the run's first frame.
    const int c = g_channelList[0];
    const std::vector<int16_t> got = Samples(DataFile(c));
    ASSERT_EQ(got.size(), 1500u);
    EXPECT_NE(got[0], SignalValue(c, 3));
    int first = -1;
    for (int64_t frame = 0; frame < 4000 && first < 0; ++frame)
        if (SignalValue(c, frame) == got[0] && SignalValue(c, frame + 4) == got[1]) first = static_cast<int>(frame);
    EXPECT_GT(first, 3);
    // The count too starts again: only the pulses after the reset.
    EXPECT_EQ(dlg->m_nCount, 1500);
}
