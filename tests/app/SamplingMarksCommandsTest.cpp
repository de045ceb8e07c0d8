// The sampling marks of a recorded project in the running program: the
// bookmarks the recording wrote into the project's bookmark file, shown as
// numbered red bars in the graph window and stepped through with the window
// centred on each; the steps stop at the first and the last.
#include "tests/app/RecordedProjectFixture.h"

#include "app/CMainFrameProjectHost.h"
#include "model/CBookmarkFile.h"

namespace {

class SamplingMarksCommandsTest : public RecordedProjectTest {
protected:
    bool Run(int id) { return Frame()->Commands().Execute(id); }
    // Writes the project's bookmark file as a recording ends and reads it
    // back as opening the project does.
    void RecordBookmarks(const std::vector<int>& samples) {
        const std::string path = CBookmarkFile::PathFor(m_dir, "p");
        CBookmarkFile writer;
        ASSERT_TRUE(writer.Begin(path));
        for (int s : samples) ASSERT_TRUE(writer.Add(s));
        ASSERT_TRUE(writer.Finish());
        CMainFrameProjectHost host(*Frame());
        Frame()->m_nBookmarkCount = host.ReadBookmarkFile(path);
    }
};

TEST_F(SamplingMarksCommandsTest, NoRecordedBookmarksLeaveTheCommandsOff) {
    RecordAndOpen(5000);
    RecordBookmarks({});
    EXPECT_EQ(Frame()->m_nBookmarkCount, 0);
    EXPECT_FALSE(Enabled(ID_SHOW_SAMPLING_MARKS));
    EXPECT_FALSE(Enabled(ID_NEXT_SAMPLING_MARK));
    EXPECT_FALSE(Enabled(ID_PREV_SAMPLING_MARK));
}

TEST_F(SamplingMarksCommandsTest, ShowAndStepStopAtTheEnds) {
    RecordAndOpen(5000);
    RecordBookmarks({100, 2500, 4990});
    ASSERT_EQ(Frame()->m_nBookmarkCount, 3);
    ASSERT_TRUE(Enabled(ID_SHOW_SAMPLING_MARKS));
    EXPECT_FALSE(Enabled(ID_PREV_SAMPLING_MARK));

    ASSERT_TRUE(Run(ID_SHOW_SAMPLING_MARKS));
    EXPECT_EQ(m_view->m_bShowSamplingMarks, 1);
    EXPECT_EQ(m_view->NowStartData, 0);  // the first, at 100, near the start
    ASSERT_TRUE(Run(ID_NEXT_SAMPLING_MARK));
    EXPECT_EQ(m_view->m_nCurrentSamplingMark, 1);
    EXPECT_EQ(m_view->NowStartData, 2500 - 512);
    ASSERT_TRUE(Run(ID_NEXT_SAMPLING_MARK));
    EXPECT_EQ(m_view->NowStartData, 3976);  // the last window, to the record's last sample
    // From the third the next step does nothing.
    ASSERT_TRUE(Run(ID_NEXT_SAMPLING_MARK));
    EXPECT_EQ(m_view->m_nCurrentSamplingMark, 2);
    EXPECT_EQ(m_view->NowStartData, 3976);

    // The third mark's numbered bar over the graph (no boxes over it).
    m_view->CursorNumber = 0;
    m_view->Stat = 0;
    ASSERT_TRUE(m_view->RenderScreen());
    const QImage img = m_view->GetImage();
    int sample = 4990, x = -1;
    m_view->DataToScreenX(&sample, &x, 1);
    ASSERT_GE(x, 4);
    EXPECT_EQ(img.pixel(x, 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(x - 4, 3) & 0xFFFFFF, 0u);  // its outline

    ASSERT_TRUE(Run(ID_PREV_SAMPLING_MARK));
    ASSERT_TRUE(Run(ID_PREV_SAMPLING_MARK));
    EXPECT_EQ(m_view->m_nCurrentSamplingMark, 0);
    EXPECT_FALSE(Enabled(ID_PREV_SAMPLING_MARK));
    // Turned off, the window stays and the bars go.
    ASSERT_TRUE(Run(ID_SHOW_SAMPLING_MARKS));
    EXPECT_EQ(m_view->m_bShowSamplingMarks, 0);
    EXPECT_EQ(m_view->NowStartData, 0);
    EXPECT_FALSE(Enabled(ID_NEXT_SAMPLING_MARK));
}

}  // namespace
