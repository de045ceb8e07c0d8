// Playback in the running program: a small recorded project with one graph
// window is played back block by block; the test serves the playback thread's
// reports as the message loop would and looks at what the user sees at each
// one (the panes, the window's samples and its place in the record), at the
// commands kept off while a stopped playback is still finishing, and at the
// failure paths, which must end like a normal playback. The waits between
// blocks run on the manual clock.
#include "tests/app/RecordedProjectFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include "acquisition/CPlaybackReader.h"
#include "app/CCommandTable.h"
#include "app/CPlaybackReporter.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/DataFileHeader.h"
#include "platform/IniFile.h"
#include "shell/CShellServices.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {

struct Seen {
    std::string pane0;
    std::string blocks;
    int nowStart = -1;
    int right = -1;
    int16_t first = 0, last = 0;
};

class PlaybackCommandsTest : public RecordedProjectTest {
protected:
    // The project, and what the user sees at every report of the playback.
    void RecordAndOpen(int total) {
        RecordedProjectTest::RecordAndOpen(total);
        // What the user sees at every report: before each block the previous
        // block is on the screen.
        Frame()->SetMessageHandler(UM_SAMPLING, [this](uintptr_t, intptr_t) {
            Frame()->OnSamplingMessage();
            m_seen.push_back(Look());
            if (m_onSampling) m_onSampling(static_cast<int>(m_seen.size()));
            return intptr_t(0);
        });
        Frame()->SetMessageHandler(UM_PLAYBACK_END, [this](uintptr_t, intptr_t) {
            m_atEnd = Look();
            Frame()->OnPlaybackEnd();
            return intptr_t(0);
        });
    }

    Seen Look() const {
        Seen s;
        s.pane0 = Frame()->GetPaneText(0);
        s.blocks = Frame()->GetPaneText(ID_INDICATOR_BLOCKS);
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        s.nowStart = m_view->NowStartData;
        s.right = m_view->ScreenDataRight;
        if (m_view->m_pRawData[0] && m_view->m_bDataValid) {
            s.first = m_view->m_pRawData[0][0];
            s.last = m_view->m_pRawData[0][std::max(0, s.right)];
        }
        return s;
    }

    bool PlayToTheEnd() {
        if (!ServeUntil([this] { return !Frame()->IsPlaybackBusy(); })) return false;
        Frame()->JoinPlaybackThread(false);
        return true;
    }

    std::vector<Seen> m_seen;
    Seen m_atEnd;
    std::function<void(int)> m_onSampling;
};

// The block sequence of a record of 2500 samples: blocks 0 and 1 whole, then
// the 452 samples of block 2; the block pane counts 1, 2; the views come back
// to the record's start.
TEST_F(PlaybackCommandsTest, BlocksPlayInOrderWithTheirPanesAndTheViewsComeBack) {
    RecordAndOpen(2500);
    Frame()->m_nPlaybackInterval = 250;
    ASSERT_TRUE(Enabled(ID_START_PLAYBACK));
    EXPECT_FALSE(Enabled(ID_STOP_PLAYBACK));
    const auto slept = m_clock.Slept();

    ASSERT_TRUE(Frame()->Commands().Execute(ID_START_PLAYBACK));
    EXPECT_TRUE(g_bPlayback);
    ASSERT_TRUE(PlayToTheEnd());

    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    // Three passes, each after the interval.
    ASSERT_EQ(m_seen.size(), 3u);
    EXPECT_EQ(m_clock.Slept() - slept, std::chrono::milliseconds(3 * 250));
    for (const Seen& s : m_seen) EXPECT_EQ(s.pane0, "正在采样...");
    // Before the first pass: the start window, no data; before the second:
    // block 0; before the third: block 1.
    EXPECT_EQ(m_seen[0].nowStart, 0);
    EXPECT_EQ(m_seen[0].blocks, "0");
    EXPECT_EQ(m_seen[1].blocks, "1");
    EXPECT_EQ(m_seen[1].nowStart, 1024);
    EXPECT_EQ(m_seen[1].right, 1023);
    EXPECT_EQ(m_seen[1].first, RecordedValue(1, 0));
    EXPECT_EQ(m_seen[1].last, RecordedValue(1, 1023));
    EXPECT_EQ(m_seen[2].blocks, "2");
    EXPECT_EQ(m_seen[2].nowStart, 2048);
    EXPECT_EQ(m_seen[2].first, RecordedValue(1, 1024));
    EXPECT_EQ(m_seen[2].last, RecordedValue(1, 2047));
    // The partial pass showed its own 452 samples only.
    EXPECT_EQ(m_atEnd.right, 451);
    EXPECT_EQ(m_atEnd.blocks, "2");

    // Reviewed again from the record's start, the block pane at the blocks
    // a review reaches: two whole ones and the partial third.
    EXPECT_FALSE(g_bPlayback);
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_BLOCKS), "3");
    ASSERT_TRUE(m_view->m_bDataValid);
    EXPECT_EQ(m_view->NowStartData, 0);
    EXPECT_EQ(m_view->m_pRawData[0][0], RecordedValue(1, 0));
    EXPECT_EQ(m_view->m_pRawData[0][1000], RecordedValue(1, 1000));
    EXPECT_TRUE(Enabled(ID_START_PLAYBACK));
    EXPECT_FALSE(Enabled(ID_STOP_PLAYBACK));
}

// Stopping while the thread is inside a block: start of playback and of
// sampling stay off until the thread has ended, a second start does nothing,
// and the views come back at the block where it stopped.
TEST_F(PlaybackCommandsTest, StoppedPlaybackKeepsStartsOffUntilItsThreadHasEnded) {
    RecordAndOpen(10 * 1024);
    // Start sampling would be on without the playback.
    Frame()->m_bRecordedThisRun = true;
    ASSERT_TRUE(Enabled(ID_START_SAMPLING));
    struct During {
        bool startPlayback, startSampling, stopPlayback, open;
    };
    std::vector<During> during;
    CPlaybackReader* firstReader = nullptr;
    m_onSampling = [&](int pass) {
        during.push_back({Enabled(ID_START_PLAYBACK), Enabled(ID_START_SAMPLING),
                          Enabled(ID_STOP_PLAYBACK), Enabled(ID_FILE_OPEN)});
        if (pass == 4) {
            firstReader = Frame()->m_pPlayback.get();
            ASSERT_TRUE(Frame()->Commands().Execute(ID_STOP_PLAYBACK));
            // The thread waits in this report: still finishing.
            during.push_back({Enabled(ID_START_PLAYBACK), Enabled(ID_START_SAMPLING),
                              Enabled(ID_STOP_PLAYBACK), Enabled(ID_FILE_OPEN)});
            Frame()->OnStartPlayback();
            Frame()->OnStartSampling();
            EXPECT_EQ(Frame()->m_pPlayback.get(), firstReader);
            EXPECT_FALSE(g_bPlayback);
            EXPECT_FALSE(g_bSampling);
        }
    };
    ASSERT_TRUE(Frame()->Commands().Execute(ID_START_PLAYBACK));
    ASSERT_TRUE(PlayToTheEnd());

    ASSERT_EQ(during.size(), 5u);
    for (const During& d : during) {
        EXPECT_FALSE(d.startPlayback);
        EXPECT_FALSE(d.startSampling);
        EXPECT_FALSE(d.open);
    }
    EXPECT_TRUE(during[0].stopPlayback);
    EXPECT_FALSE(during[4].stopPlayback);
    // The block of the fourth pass was still played: 4 blocks, views at 4096.
    EXPECT_EQ(m_seen.size(), 4u);
    EXPECT_EQ(Frame()->m_nCurrentBlock, 4);
    ASSERT_TRUE(m_view->m_bDataValid);
    EXPECT_EQ(m_view->NowStartData, 4 * 1024);
    EXPECT_EQ(m_view->m_pRawData[0][0], RecordedValue(1, 4096));
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_BLOCKS), "10");
    EXPECT_TRUE(Enabled(ID_START_PLAYBACK));
    EXPECT_TRUE(Enabled(ID_START_SAMPLING));
}

// Every failure path ends with the end message: a data file that does not
// open is reported by its path, and the views are reloaded all the same.
TEST_F(PlaybackCommandsTest, MissingDataFileEndsWithTheEndMessageAndReloadedViews) {
    RecordAndOpen(2048);
    const std::string missing = GetChannelDataFilePath(m_dir, "p", g_channelList[g_channelCount - 1]);
    ASSERT_TRUE(RemoveFile(missing));
    ASSERT_TRUE(Frame()->Commands().Execute(ID_START_PLAYBACK));
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_TRUE(m_sink.Saw(std::string("无法打开文件") + missing));
    EXPECT_TRUE(m_seen.empty());
    EXPECT_FALSE(g_bPlayback);
    EXPECT_TRUE(m_view->m_bDataValid);
    EXPECT_EQ(m_view->m_pRawData[0][5], RecordedValue(1, 5));
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_BLOCKS), "2");
    EXPECT_TRUE(Enabled(ID_START_PLAYBACK));
}

// A project with a virtual channel: the playback opens its data file and the
// window of the virtual line shows, block by block, exactly the file's values,
// the incomplete last block included.
TEST_F(PlaybackCommandsTest, VirtualLinesPlayTheProjectsVirtualDataFile) {
    const int total = 2500;
    RecordAndOpen(total);
    auto virtualValue = [](int j) { return 0.25f * static_cast<float>(j) - 3.5f; };
    std::string vir(2048 + 4 * static_cast<size_t>(total), '\0');
    for (int j = 0; j < total; ++j) {
        const float v = virtualValue(j);
        std::memcpy(&vir[2048 + 4 * static_cast<size_t>(j)], &v, 4);
    }
    ASSERT_TRUE(WriteFileReplacing(JoinPath(m_dir, "p_V001.vir"), vir));
    CVirtualTable* table = Frame()->m_pVirtualTable;
    ASSERT_NE(table, nullptr);
    table->SetCount(1);
    VirtualChannelRecord r;
    r.channel = 128;
    r.SetFormula("Ch01 * 2.000000 ");
    r.enabled = 1;
    table->SetRecord(0, r);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_view->LineType = 2;
        m_view->LineData[0] = 128;
    }
    // Before each pass the window shows the block of the pass before.
    std::vector<std::vector<float>> shown;
    Frame()->SetMessageHandler(UM_SAMPLING, [&](uintptr_t, intptr_t) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        if (m_view->m_bDataValid && m_view->m_pVirtualData[0])
            shown.emplace_back(m_view->m_pVirtualData[0], m_view->m_pVirtualData[0] + m_view->m_nPoints);
        return intptr_t(0);
    });
    int endRight = -1;
    Frame()->SetMessageHandler(UM_PLAYBACK_END, [&](uintptr_t, intptr_t) {
        endRight = m_view->ScreenDataRight;
        Frame()->OnPlaybackEnd();
        return intptr_t(0);
    });
    ASSERT_TRUE(Frame()->Commands().Execute(ID_START_PLAYBACK));
    ASSERT_TRUE(PlayToTheEnd());
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    // Blocks 0 and 1 were on the screen before the second and third passes.
    ASSERT_EQ(shown.size(), 2u);
    for (int b = 0; b < 2; ++b) {
        ASSERT_EQ(shown[static_cast<size_t>(b)].size(), 1024u) << b;
        for (int j = 0; j < 1024; ++j)
            ASSERT_FLOAT_EQ(shown[static_cast<size_t>(b)][static_cast<size_t>(j)], virtualValue(1024 * b + j))
                << "block " << b << " sample " << j;
    }
    EXPECT_EQ(endRight, total - 2048 - 1);  // the incomplete block was played too
    // Back in review, the window reads the virtual line from the same file.
    ASSERT_TRUE(m_view->m_bDataValid);
    ASSERT_NE(m_view->m_pVirtualData[0], nullptr);
    EXPECT_FLOAT_EQ(m_view->m_pVirtualData[0][700], virtualValue(700));
    table->SetCount(0);
}

// A window closed in the middle of a playback leaves the playback's views
// before it goes; the other blocks still play and the playback ends normally.
TEST_F(PlaybackCommandsTest, WindowClosedDuringPlaybackIsNoLongerFed) {
    RecordAndOpen(3 * 1024);
    m_onSampling = [&](int pass) {
        if (pass != 2) return;
        QMdiSubWindow* sub = Frame()->MdiArea()->subWindowList().front();
        sub->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(g_nViewCount, 0);
        for (CGraphViewSink* v : Frame()->m_pPlaybackHost->Views()) EXPECT_EQ(v, nullptr);
        m_view = nullptr;
    };
    // The handler looks at the view only while it is there.
    Frame()->SetMessageHandler(UM_SAMPLING, [this](uintptr_t, intptr_t) {
        m_seen.push_back(Seen{});
        if (m_onSampling) m_onSampling(static_cast<int>(m_seen.size()));
        return intptr_t(0);
    });
    Frame()->SetMessageHandler(UM_PLAYBACK_END, [this](uintptr_t, intptr_t) {
        Frame()->OnPlaybackEnd();
        return intptr_t(0);
    });
    ASSERT_TRUE(Frame()->Commands().Execute(ID_START_PLAYBACK));
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(m_seen.size(), 3u);
    EXPECT_FALSE(g_bPlayback);
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_BLOCKS), "3");
}

}  // namespace
