// The end of a recorded record in the running program: a record of 9880
// samples (nine blocks and a partial tenth) recorded on the simulated bus;
// every way of moving a window through it brings its last samples on screen,
// the block panes never name a block past the record's last, and the
// full-record view's axis runs over the record's seconds.
#include "tests/app/RecordedRunFixture.h"

#include <QKeyEvent>

namespace {

class ReviewEndRunTest : public RecordedRunTest {
protected:
    static constexpr int kTotal = 9880;
    void SetUp() override {
        RecordedRunTest::SetUp();
        StartOn(RampBus({0, 1}));
        Record("end", kTotal, 50.0f);
        m_view = FirstView();
        ASSERT_NE(m_view, nullptr);
        const std::string bytes = ReadBytes(GetChannelDataFilePath(m_dir, "end", m_view->LineData[0]));
        ASSERT_EQ(bytes.size(), 2048u + 2u * kTotal);
        m_samples.resize(kTotal);
        std::memcpy(m_samples.data(), bytes.data() + 2048, 2u * kTotal);
    }
    bool Run(int id) { return Frame()->Commands().Execute(id); }
    // The window shows the record's last sample, the buffers what the file
    // holds there, and the panes a block inside the record.
    void ExpectAtTheEnd(const CVQ6052View* v, const char* how) {
        EXPECT_EQ(v->NowStartData + v->ScreenDataRight, kTotal - 1) << how;
        for (int i = 0; i <= v->ScreenDataRight; ++i)
            ASSERT_EQ(v->m_pRawData[0][i], m_samples[static_cast<size_t>(v->NowStartData + i)]) << how << " " << i;
        const int blocks = std::stoi(Frame()->GetPaneText(ID_INDICATOR_BLOCKS));
        const int current = std::stoi(Frame()->GetPaneText(ID_INDICATOR_CURRENT_BLOCK));
        EXPECT_EQ(blocks, 10) << how;  // nine whole blocks and the partial tenth
        EXPECT_LE(current, blocks) << how;
        EXPECT_EQ(current, v->NowStartData / 1024 + 1) << how;
    }
    CVQ6052View* m_view = nullptr;
    std::vector<int16_t> m_samples;
};

// Straight after the recording the project is open for review: the panes
// count the partial tenth block, which the steps reach, before any step.
TEST_F(ReviewEndRunTest, BlockPaneCountsThePartialBlockFromTheOpen) {
    EXPECT_EQ(Frame()->m_nDataBlockCount, 9);
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_BLOCKS), "10");
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_CURRENT_BLOCK), "1");
    // Opened again from the file, the same.
    const std::string project = m_app->m_strProjectFile;
    Frame()->CloseProject(project);
    Frame()->OpenProjectFromPath(project, std::string());
    ASSERT_TRUE(Frame()->m_bProjectOpen);
    EXPECT_EQ(Frame()->GetPaneText(ID_INDICATOR_BLOCKS), "10");
}

TEST_F(ReviewEndRunTest, StepsReachTheLastSample) {
    const struct {
        const char* how;
        int zoomIns, command;
    } cases[] = {
        {"big steps", 0, ID_BIG_STEP_LATER},
        {"small steps", 0, ID_SMALL_STEP_LATER},
        {"big steps of a zoomed window", 3, ID_BIG_STEP_LATER},  // 128 samples: inside the partial block
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(ID_RESTORE_DEFAULT));
        for (int z = 0; z < c.zoomIns; ++z) ASSERT_TRUE(Run(ID_ZOOM_IN_X));
        for (int guard = 0; Enabled(c.command) && guard < 400; ++guard) ASSERT_TRUE(Run(c.command));
        ExpectAtTheEnd(m_view, c.how);
        // Back again to the start.
        const int back = c.command == ID_BIG_STEP_LATER ? ID_BIG_STEP_EARLIER : ID_SMALL_STEP_EARLIER;
        for (int guard = 0; Enabled(back) && guard < 400; ++guard) ASSERT_TRUE(Run(back));
        EXPECT_EQ(m_view->NowStartData, 0) << c.how;
    }
}

TEST_F(ReviewEndRunTest, BlockKeysAndMovingAllWindowsReachTheLastSample) {
    // The Down key moves a block at a time.
    for (int k = 0; k < 12; ++k) m_view->OnKeyDown(Qt::Key_Down, false);
    ExpectAtTheEnd(m_view, "down key");

    // With 移动所有窗口的数据 on, a second window follows to the end.
    ASSERT_TRUE(Run(ID_RESTORE_DEFAULT));
    ASSERT_TRUE(Run(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 2);
    CVQ6052View* other = g_pViews[1];
    Frame()->MdiArea()->setActiveSubWindow(Frame()->MdiArea()->subWindowList().front());
    ASSERT_TRUE(Run(ID_MOVE_ALL));
    ASSERT_TRUE(m_view->MoveAll);
    for (int guard = 0; Enabled(ID_BIG_STEP_LATER) && guard < 40; ++guard) ASSERT_TRUE(Run(ID_BIG_STEP_LATER));
    ExpectAtTheEnd(m_view, "moving all");
    EXPECT_EQ(other->NowStartData + other->ScreenDataRight, kTotal - 1);
}

TEST_F(ReviewEndRunTest, FullRecordAxisRunsOverTheRecordsSeconds) {
    ASSERT_TRUE(Enabled(ID_FULL_RECORD));
    ASSERT_TRUE(Run(ID_FULL_RECORD));
    ASSERT_TRUE(m_view->m_bFullRecord);
    // 10 samples a column, 988 columns: the last starts at sample 9870,
    // 197.40 s at 50 Hz; the record's last sample is in it.
    EXPECT_EQ(m_view->FullRecordColumns(), 988);
    float mx = -1e9f, mn = 1e9f;
    for (int i = 9870; i < kTotal; ++i) {
        mx = std::max<float>(mx, m_samples[static_cast<size_t>(i)]);
        mn = std::min<float>(mn, m_samples[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(m_view->m_fFullMax[0][987], mx);
    EXPECT_EQ(m_view->m_fFullMin[0][987], mn);
    const GraphAxisLayout a = m_view->BuildAxisLayout(true, AxisTextMetrics{});
    EXPECT_EQ(a.xLabels[0].text, "0.00");
    EXPECT_EQ(a.xLabels[1].text, "98.70");
    EXPECT_EQ(a.xLabels[2].text, "197.40");
    EXPECT_EQ(a.unitX.text, "s");
}

}  // namespace
