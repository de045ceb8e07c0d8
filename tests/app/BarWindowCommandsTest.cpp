// The bar-indicator window in the running program: the new-bar-window
// command opens one per call up to four, playback may start from it, and a
// played-back record feeds its bars with each whole block's mean and the
// extremes of every sample, block by block, on the manual clock.
#include "tests/app/RecordedProjectFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <vector>

#include "command/CommandIds.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/graph/ViewRegistry.h"

namespace {

class BarWindowCommandsTest : public RecordedProjectTest {
protected:
    CBarIndicatorView* NewBarWindow() {
        const int before = g_nBarViewCount;
        if (!Frame()->Commands().Execute(ID_NEW_BAR_WINDOW)) return nullptr;
        if (g_nBarViewCount != before + 1) return nullptr;
        return g_pBarViews[before];
    }
    struct Seen {
        float value = 0, max = 0, min = 0;
    };
};

TEST_F(BarWindowCommandsTest, CommandOpensUpToFourWindows) {
    RecordAndOpen(1024);
    EXPECT_TRUE(Enabled(ID_NEW_BAR_WINDOW));
    std::vector<CBarIndicatorView*> views;
    for (int i = 0; i < 4; ++i) {
        views.push_back(NewBarWindow());
        ASSERT_NE(views.back(), nullptr) << i;
    }
    // The fifth is refused with the creation's message; nothing is left.
    const int windows = static_cast<int>(Frame()->MdiArea()->subWindowList().size());
    Frame()->Commands().Execute(ID_NEW_BAR_WINDOW);
    EXPECT_EQ(g_nBarViewCount, 4);
    EXPECT_EQ(static_cast<int>(Frame()->MdiArea()->subWindowList().size()), windows);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "内存不足，请关闭其它一些程序");
    // A bar window shows the project's active channels.
    EXPECT_EQ(views[0]->m_nChannelCount, std::min(static_cast<int>(g_channelCount), 32));
    EXPECT_EQ(views[0]->m_nChannels[0], g_channelList[0]);
}

TEST_F(BarWindowCommandsTest, ParameterRefreshTakesTheNewLimitsIntoTheBars) {
    RecordAndOpen(1024);
    CBarIndicatorView* bars = NewBarWindow();
    ASSERT_NE(bars, nullptr);
    const int c = bars->m_nChannels[0];
    g_ChannelTable[c].fullScale = 1234.0f;
    g_ChannelTable[c].alarmEnabled = 1;
    g_ChannelTable[c].alarmUpperLimit = 1000.0f;
    ASSERT_TRUE(Frame()->RefreshAllViews());
    EXPECT_FLOAT_EQ(bars->m_fFullScale[0], 1234.0f);
    EXPECT_EQ(bars->m_nAlarmEnabled[0], 1);
    EXPECT_FLOAT_EQ(bars->m_fAlarmLimit[0], 1000.0f);
}

TEST_F(BarWindowCommandsTest, PlaybackFromTheBarWindowFeedsBlockMeansAndExtremes) {
    RecordAndOpen(2048 + 300);
    CBarIndicatorView* bars = NewBarWindow();
    ASSERT_NE(bars, nullptr);
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* w : Frame()->MdiArea()->subWindowList())
        if (w->widget() == bars) sub = w;
    ASSERT_NE(sub, nullptr);
    Frame()->MdiArea()->setActiveSubWindow(sub);
    ASSERT_TRUE(Enabled(ID_START_PLAYBACK));

    // What the bars hold before each block: the previous block's values.
    std::vector<Seen> seen;
    Frame()->SetMessageHandler(UM_SAMPLING, [&](uintptr_t, intptr_t) {
        Frame()->OnSamplingMessage();
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        seen.push_back(Seen{bars->m_fValue[1], bars->m_fMax[1], bars->m_fMin[1]});
        return intptr_t(0);
    });
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        bars->m_fMax[1] = 1e6f;  // left from an earlier run: the playback starts again
        bars->m_bFirstValue = 0;
    }
    Frame()->m_nPlaybackInterval = 100;
    ASSERT_TRUE(Frame()->Commands().Execute(ID_START_PLAYBACK));
    ASSERT_TRUE(ServeUntil([this] { return !Frame()->IsPlaybackBusy(); }));
    Frame()->JoinPlaybackThread(false);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;

    // Position 1: sample j of block b is (j % 1024) + 700 b + 13.
    const int c = g_channelList[1];
    auto value = [c](int raw) { return ConvertRawToValue(static_cast<float>(raw), c); };
    auto lo = [&](int a, int b) { return std::min(value(a), value(b)); };
    auto hi = [&](int a, int b) { return std::max(value(a), value(b)); };
    ASSERT_EQ(seen.size(), 3u);  // two whole blocks and the partial one
    // After block 0: the mean 511 + 13, extremes of 13 .. 1036.
    EXPECT_FLOAT_EQ(seen[1].value, value(511 + 13));
    EXPECT_FLOAT_EQ(seen[1].max, hi(13, 1036));
    EXPECT_FLOAT_EQ(seen[1].min, lo(13, 1036));
    // After block 1: its mean, the extremes of both blocks.
    EXPECT_FLOAT_EQ(seen[2].value, value(511 + 700 + 13));
    EXPECT_FLOAT_EQ(seen[2].max, hi(13, 1023 + 700 + 13));
    EXPECT_FLOAT_EQ(seen[2].min, lo(13, 1023 + 700 + 13));
    // The partial block does not reach the bars.
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    EXPECT_FLOAT_EQ(bars->m_fValue[1], seen[2].value);
    EXPECT_EQ(bars->m_bValuesComplete, 1);
    EXPECT_FALSE(bars->GetImage().isNull());
}

}  // namespace
