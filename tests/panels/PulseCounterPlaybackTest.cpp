// The pulse-counter window during a playback: the playback thread's pulses
// of the pulse channel reach it queued, counted from zero at the start.
#include "app/RecordedProjectFixture.h"

#include <QLabel>

#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "panels/CDlgPulseCounter.h"

class PulseCounterPlaybackTest : public RecordedProjectTest {};

TEST_F(PulseCounterPlaybackTest, EveryRiseOfThePulseChannelCountsOnce) {
    // Position 0 rises above the threshold for 10 samples out of every 100:
    // 25 pulses in 2500 samples, one of them across no block edge.
    RecordAndOpen(2500, [](int k, int j) -> int16_t {
        if (k != 0) return RecordedValue(k, j);
        return j % 100 < 10 ? 20000 : 0;
    });
    CMainFrame* f = Frame();
    const int channel = g_channelList[0];
    f->m_nPulseChannel = channel;
    // A threshold of 1000 counts.
    f->m_fJudgePulseData = g_ChannelTable[channel].voltsPerCount;
    ASSERT_GT(f->m_fJudgePulseData, 0.0f);
    f->m_nMeasureMode = 1;
    f->m_nPlaybackInterval = 1;
    ASSERT_TRUE(f->Commands().Execute(ID_PULSE_COUNTER_WINDOW));
    CDlgPulseCounter* dlg = f->m_pPulseDialog;
    ASSERT_NE(dlg, nullptr);
    dlg->OnPulse(7);

    ASSERT_TRUE(f->Commands().Execute(ID_START_PLAYBACK));
    ASSERT_TRUE(ServeUntil([f] { return !f->IsPlaybackBusy(); }));
    f->JoinPlaybackThread(false);
    CGuiDispatcher::Instance()->RunPending();

    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    EXPECT_EQ(dlg->m_nCount, 25);
    EXPECT_EQ(dlg->m_count->text(), "25");
}
