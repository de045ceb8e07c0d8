// The live display of a recording in the running program: two graph windows
// open while the simulated bus is recorded; at every block the test looks at
// what the windows hold (the samples of the block, the live window, the
// alarm flags of the channels) and afterwards compares it with the data files.
// The pacing of the views' paints is checked on the manual clock.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include "acquisition/CSampleRecorder.h"
#include "app/CCommandTable.h"
#include "app/CLiveViewFeeder.h"
#include "command/CommandIds.h"
#include "model/DataFileHeader.h"
#include "platform/CSimInstrument.h"
#include "platform/Numbers.h"
#include "shell/CShellServices.h"
#include "support/ScriptedFileDialogs.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"
#include "tests/support/DataFileSamples.h"

namespace {

using testsupport::Samples;

struct AtBlock {
    int block = 0;
    std::vector<int16_t> view0, view1;  // line 0 of each window, 1024 samples
    int right0 = -1;
    int nowStart0 = -1;
    int flagAlarmed = -1, flagLimit = -1, flagQuiet = -1;
};

class LiveFeedTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithoutWindows(&m_choices));
    }
    void TearDown() override {
        StopAndCloseProgram();
        ShellTest::TearDown();
    }
    std::deque<std::string> m_choices;
};

// Two windows follow a recording of 2100 samples at 50 Hz: at each block
// count they hold exactly that block of their channels as the files keep it,
// and the alarm flags show the channel whose limit every sample reaches, not
// the one whose alarm is off.
TEST_F(LiveFeedTest, RecordingFillsTheOpenWindowsAndFlagsTheAlarmedChannel) {
    CMainFrame* f = Frame();
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 2);
    const int c0 = g_pViews[0]->LineData[0];
    const int c1 = g_pViews[1]->LineData[0];
    ASSERT_NE(c0, c1);
    // c0 alarms at once (every |value| reaches a limit of 0, no glitch
    // interval); c1 has its alarm off.
    g_ChannelTable[c0].alarmEnabled = 1;
    g_ChannelTable[c0].alarmUpperLimit = 0.0f;
    g_ChannelTable[c1].alarmEnabled = 0;
    g_ChannelTable[c1].alarmUpperLimit = 0.0f;
    f->m_fBreakInterval = 0.0f;
    f->m_fSampleFrequency = 50.0f;
    f->m_bMeasureTime = 1;
    f->m_fMeasureTime = (2100.0f + 0.5f) / 50.0f;
    f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
    const std::string dir = JoinPath(m_root, "live");
    m_choices = {JoinPath(m_root, "live.v2p")};

    std::vector<AtBlock> seen;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        AtBlock a;
        a.block = f->m_nCurrentBlock;
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int w = 0; w < 2; ++w) {
            const int16_t* b = g_pViews[w]->m_pRawData[0];
            if (b) (w ? a.view1 : a.view0).assign(b, b + 1024);
        }
        a.right0 = g_pViews[0]->ScreenDataRight;
        a.nowStart0 = g_pViews[0]->NowStartData;
        a.flagAlarmed = g_alarmFlags[c0];
        a.flagLimit = g_limitAlarmFlags[c0];
        a.flagQuiet = g_alarmFlags[c1];
        seen.push_back(a);
        return intptr_t(0);
    });

    const auto start = m_clock.Now();
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(f->IsWorkerAlive());
    ASSERT_TRUE(ServeUntil([f] { return !f->IsWorkerAlive(); }));
    f->JoinSampleThread(false);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;

    ASSERT_EQ(seen.size(), 2u);
    const std::vector<int16_t> file0 = Samples(GetChannelDataFilePath(dir, "live", c0));
    const std::vector<int16_t> file1 = Samples(GetChannelDataFilePath(dir, "live", c1));
    ASSERT_EQ(file0.size(), 2100u);
    ASSERT_EQ(file1.size(), 2100u);
    for (const AtBlock& a : seen) {
        SCOPED_TRACE(a.block);
        ASSERT_EQ(a.view0.size(), 1024u);
        ASSERT_EQ(a.view1.size(), 1024u);
        const size_t from = static_cast<size_t>(a.block - 1) * 1024;
        EXPECT_TRUE(std::equal(a.view0.begin(), a.view0.end(), file0.begin() + from));
        EXPECT_TRUE(std::equal(a.view1.begin(), a.view1.end(), file1.begin() + from));
        EXPECT_EQ(a.right0, 1023);
        EXPECT_EQ(a.nowStart0, static_cast<int>(from));
        EXPECT_EQ(a.flagAlarmed, 1);
        EXPECT_EQ(a.flagLimit, 1);
        EXPECT_EQ(a.flagQuiet, 0);
    }

    // The windows painted, never more than once per pacing interval each
    // (plus the first, and once at the end of every block), and the overview series was kept (2100 frames,
    // B = 1: a point per frame).
    ASSERT_NE(f->m_pLiveFeeder, nullptr);
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.Now() - start).count();
    EXPECT_GT(f->m_pLiveFeeder->PaintCount(), 0);
    EXPECT_LE(f->m_pLiveFeeder->PaintCount(), 2 * (elapsedMs / CLiveViewFeeder::kMinRedrawMs + 1 + 2));
    EXPECT_GT(f->m_pLiveFeeder->OverviewFeeds(), 0);
}

// The pacing on its own: reads 5 ms apart that each bring a frame paint a
// window every 20 ms; the reads between only mark it, and the flush paints
// what was marked, once. A read that brought nothing new for a window
// paints it no more.
TEST_F(LiveFeedTest, PaintsAreCoalescedAndTheFlushPaintsTheLastData) {
    CMainFrame* f = Frame();
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 1);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ASSERT_TRUE(g_pViews[0]->AllocLineBuffers());
    }
    f->BeginLiveFeed();
    CLiveViewFeeder& feeder = *f->m_pLiveFeeder;
    g_bSampling = true;
    std::vector<int16_t> cur(static_cast<size_t>(g_channelCount), 100);
    int n = 0;
    auto read = [&] {
        cur[0] = static_cast<int16_t>(50 * (n % 7));
        f->FeedLiveViews(KeptFrame{cur.data(), g_channelCount, true, true, n, n + 1});
        ++n;
        f->RedrawLiveViews(1);
    };
    for (int r = 0; r < 9; ++r) {
        read();
        m_clock.Advance(std::chrono::milliseconds(5));
    }
    // Reads at 0, 5, ..., 40 ms: paints at 0, 20 and 40; the frames of 5
    // and 25 ms waited longest, 15 ms.
    EXPECT_EQ(feeder.PaintCount(), 3);
    EXPECT_EQ(feeder.DeferredCount(), 6);
    EXPECT_EQ(feeder.WorstWaitMs(), 15);
    // The read at 40 ms painted; one more at 45 ms is made up by the flush.
    read();
    EXPECT_EQ(feeder.PendingCount(), 1);
    EXPECT_EQ(feeder.Flush(), 1);
    EXPECT_EQ(feeder.PendingCount(), 0);
    EXPECT_EQ(feeder.Flush(), 0);
    EXPECT_EQ(feeder.PaintCount(), 4);
    // Reads that took no frame, or whose frames the window already shows,
    // paint nothing, however long after.
    m_clock.Advance(std::chrono::milliseconds(100));
    f->RedrawLiveViews(0);
    f->RedrawLiveViews(16);
    EXPECT_EQ(feeder.PendingCount(), 0);
    EXPECT_EQ(feeder.Flush(), 0);
    EXPECT_EQ(feeder.PaintCount(), 4);
    // The next frame paints at once: its interval is long over.
    read();
    EXPECT_EQ(feeder.PaintCount(), 5);
    g_bSampling = false;
}

// Frames of the simulated instruments fed one by one into a window past the
// end of its first block: the buffer holds the new block's samples up to the
// newest and the old block's after it, the shown window ends at the newest
// sample, and painting the window leaves that so.
TEST_F(LiveFeedTest, FramesPastABlockShowTheNewBlockUpToTheNewestSample) {
    CMainFrame* f = Frame();
    ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 1);
    CVQ6052View* v = g_pViews[0];
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ASSERT_TRUE(v->AllocLineBuffers());
        ASSERT_GE(v->m_nBufferLength, 1024);
    }
    f->m_fSampleFrequency = 50.0f;
    f->BeginLiveFeed();
    const int channel = v->LineData[0];
    auto value = [this](int c, int64_t frame) {
        return static_cast<int16_t>(m_bus->Instrument(c / 8)->Value(c % 8, frame));
    };
    g_bSampling = true;
    std::vector<int16_t> cur(static_cast<size_t>(g_channelCount));
    const int frames = 1100;
    for (int n = 0; n < frames; ++n) {
        for (int k = 0; k < g_channelCount; ++k) cur[static_cast<size_t>(k)] = value(g_channelList[k], n);
        f->FeedLiveViews(KeptFrame{cur.data(), g_channelCount, true, true, n, n + 1});
        if (n % 16 == 15) {
            f->RedrawLiveViews(16);
            m_clock.Advance(std::chrono::milliseconds(80));
        }
    }
    f->RedrawLiveViews(12);
    g_bSampling = false;
    const int newest = (frames - 1) % 1024;
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    EXPECT_EQ(v->ScreenDataLeft, 0);
    EXPECT_EQ(v->ScreenDataRight, newest);
    EXPECT_EQ(v->m_nPoints, newest + 1);
    // The second block's samples count from sample 1024 of the record.
    EXPECT_EQ(v->NowStartData, 1024);
    int bad = 0;
    for (int j = 0; j < 1024; ++j) {
        const int64_t frame = j <= newest ? 1024 + j : j;
        if (v->m_pRawData[0][j] != value(channel, frame) && bad++ < 3)
            ADD_FAILURE() << "index " << j;
    }
    // The live cursor moves every half second (25 frames) to the newest frame of its time.
    EXPECT_EQ(v->CursorDataPosX1, (frames - 1) / 25 * 25 % 1024);
}

// An overview window opened from its command while recording: 2100 samples
// at 50 Hz in a fixed run of 42 s give a compression period of 3072 samples,
// three frames per point, each point the mean of its frames as the data file
// keeps them.
TEST_F(LiveFeedTest, OverviewOpenedWhileRecordingShowsTheMeansOfItsChannel) {
    CMainFrame* f = Frame();
    auto enabledNow = [f] {
        f->Commands().Update(ID_OVERVIEW_WINDOW);
        QAction* a = f->Commands().Action(ID_OVERVIEW_WINDOW);
        return a && a->isEnabled();
    };
    EXPECT_FALSE(enabledNow()) << "only while recording";
    f->m_fBreakInterval = 0.0f;
    f->m_fSampleFrequency = 50.0f;
    f->m_bMeasureTime = 1;
    f->m_fMeasureTime = (2100.0f + 0.5f) / 50.0f;
    f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
    const std::string dir = JoinPath(m_root, "ov");
    m_choices = {JoinPath(m_root, "ov.v2p")};

    bool enabled = false;
    int channel = -1, right = -1, samples = 0;
    std::vector<int16_t> shown;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        if (f->m_nCurrentBlock == 1) {
            enabled = enabledNow();
            f->Commands().Execute(ID_OVERVIEW_WINDOW);
        } else if (f->m_nCurrentBlock == 2 && g_nCompressViewCount == 1) {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            CVQ6052COMPRESSView* v = g_pCompressViews[0];
            channel = v->LineData[0];
            right = v->ScreenDataRight;
            samples = v->m_nCompressSamples;
            if (v->m_pRawData[0]) shown.assign(v->m_pRawData[0], v->m_pRawData[0] + right + 1);
        }
        return intptr_t(0);
    });
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntil([f] { return !f->IsWorkerAlive(); }));
    f->JoinSampleThread(false);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;

    EXPECT_TRUE(enabled);
    EXPECT_EQ(samples, 3072);
    EXPECT_EQ(channel, g_channelList[0]);
    EXPECT_EQ(right, 2048 / 3 - 1);
    const std::vector<int16_t> file = Samples(GetChannelDataFilePath(dir, "ov", channel));
    ASSERT_EQ(file.size(), 2100u);
    ASSERT_EQ(shown.size(), static_cast<size_t>(2048 / 3));
    for (size_t k = 0; k < shown.size(); ++k) {
        const int sum = file[3 * k] + file[3 * k + 1] + file[3 * k + 2];
        ASSERT_EQ(shown[k], static_cast<int16_t>(sum / 3)) << k;
    }
}

}  // namespace
