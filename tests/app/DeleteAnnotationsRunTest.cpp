// A deletion between the cursors on a recorded project, as a user does it:
// the marks and bookmarks of the window, those the layout keeps and the
// sampling marks of the recording stay on their samples (those on deleted
// samples go), on the screen, in the layout and in the bookmark file, and
// they change only when the data files do.
#include "tests/app/RecordedRunFixture.h"

#include "app/CMainFrameProjectHost.h"
#include "model/CBookmarkFile.h"
#include "platform/IniFile.h"

namespace {

std::string Int32s(const std::vector<int32_t>& values) {
    std::string b;
    for (int32_t v : values) b.append(reinterpret_cast<const char*>(&v), 4);
    return b;
}

// A finished bookmark file, byte by byte.
std::string MarkFile(const std::vector<int32_t>& positions) {
    std::string b = Int32s({2000000001});
    b += std::string(6, '\0') + Int32s({static_cast<int32_t>(positions.size())}) + std::string(6, '\0');
    return b + Int32s(positions);
}

class DeleteAnnotationsRunTest : public RecordedRunTest {
protected:
    bool Run(int id) { return Frame()->Commands().Execute(id); }
    void OpenAgain(const std::string& project) {
        m_choices = {project};
        ASSERT_TRUE(Run(ID_FILE_OPEN));
        ASSERT_TRUE(Frame()->m_bProjectOpen);
    }
    void CursorAt(CVQ6052View* v, int index) {
        v->CursorDataPosX1 = index;
        v->CursorDataToScreen();
    }
    int16_t FileSample(int channel, int index) {
        const std::string bytes = ReadBytes(GetChannelDataFilePath(m_dir, m_name, channel));
        int16_t s = 0;
        std::memcpy(&s, bytes.data() + 2048 + 2 * static_cast<size_t>(index), 2);
        return s;
    }
    std::vector<int32_t> SamplingMarks() {
        const int32_t* s = CMainFrameProjectHost::BookmarkSamples();
        return std::vector<int32_t>(s, s + Frame()->m_nBookmarkCount);
    }
    static std::vector<int> Marks(const CVQ6052View* v) {
        return std::vector<int>(v->MarkPoint, v->MarkPoint + v->MarkCount);
    }
    static std::vector<int> Bookmarks(const CVQ6052View* v) {
        return std::vector<int>(v->BookmarkPoint, v->BookmarkPoint + v->BookmarkCount);
    }

    // A recording of 5000 samples with sampling marks at 90, 200, 300 and
    // 4000, reopened with marks on samples 50, 150 and 700 and bookmarks on
    // 120, 400 and 900 in its layout; the window shows samples 0..1023.
    CVQ6052View* RecordWithAnnotations() {
        StartOn(RampBus({0, 1}));
        Record("d", 5000);
        if (HasFatalFailure()) return nullptr;
        m_project = m_app->m_strProjectFile;
        CBookmarkFile marks;
        EXPECT_TRUE(marks.Begin(CBookmarkFile::PathFor(m_dir, m_name)));
        for (int32_t p : {90, 200, 300, 4000}) marks.Add(p);
        EXPECT_TRUE(marks.Finish());
        OpenAgain(m_project);
        CVQ6052View* v = FirstView();
        if (!v) return nullptr;
        EXPECT_EQ(SamplingMarks(), (std::vector<int32_t>{90, 200, 300, 4000}));
        EXPECT_EQ(v->NowStartData, 0);
        if (v->CursorNumber != 1) {
            EXPECT_TRUE(Run(ID_CURSOR_SINGLE));
        }
        for (int index : {50, 150, 700}) {
            CursorAt(v, index);
            EXPECT_TRUE(Run(ID_ADD_MARK));
        }
        for (int index : {120, 400, 900}) {
            CursorAt(v, index);
            EXPECT_TRUE(Run(ID_TOGGLE_BOOKMARK));
        }
        OpenAgain(m_project);  // the layout keeps them
        v = FirstView();
        if (!v) return nullptr;
        EXPECT_EQ(Marks(v), (std::vector<int>{50, 150, 700}));
        EXPECT_EQ(Bookmarks(v), (std::vector<int>{900, 400, 120}));
        m_sink.boxes.clear();
        return v;
    }
    // Samples 100..299 deleted between the cursors (cursor 2 before cursor 1).
    void DeleteHundredToTwoNinetyNine(CVQ6052View* v) {
        if (v->CursorNumber != 2) {
            ASSERT_TRUE(Run(ID_CURSOR_DUAL));
        }
        ASSERT_EQ(v->CursorNumber, 2);
        ASSERT_EQ(v->NowStartData, 0);
        v->CursorDataPosX1 = 299;
        v->CursorDataPosX2 = 100;
        v->CursorDataToScreen();
        ASSERT_TRUE(Enabled(ID_EDIT_DATA));
        ASSERT_TRUE(Run(ID_EDIT_DATA));
    }
    std::string Layout() const { return JoinPath(m_dir, m_name + ".lyt"); }
    std::string MarkPath() const { return JoinPath(m_dir, m_name + ".mrk"); }

    DeletingEditDialogs m_ui;
    std::string m_project;
};

TEST_F(DeleteAnnotationsRunTest, AnnotationsStayOnTheirSamplesEverywhere) {
    CVQ6052View* v = RecordWithAnnotations();
    ASSERT_NE(v, nullptr);
    const int channel = v->LineData[0];
    const int16_t at700 = FileSample(channel, 700);
    const std::string text50 = v->MarkText[0], text700 = v->MarkText[2];
    const RECT box700 = v->m_pMarkTrackers[2].m_rect;
    // A mark of this session only, on a sample that goes.
    CursorAt(v, 250);
    ASSERT_TRUE(Run(ID_ADD_MARK));
    ASSERT_EQ(v->MarkCount, 4);

    DeleteHundredToTwoNinetyNine(v);
    ASSERT_TRUE(m_sink.Saw("该操作执行后无法恢复，确信要执行该操作"));
    ASSERT_EQ(Frame()->m_nTotalDataCount, 4800);
    // 700 is now 500 and still shows the same sample.
    EXPECT_EQ(FileSample(channel, 500), at700);

    // The window.
    EXPECT_EQ(Marks(v), (std::vector<int>{50, 500}));
    EXPECT_EQ(v->MarkText[0], text50);
    EXPECT_EQ(v->MarkText[1], text700);
    EXPECT_EQ(v->m_pMarkTrackers[1].m_rect.left, box700.left);
    EXPECT_EQ(v->m_pMarkTrackers[1].m_rect.top, box700.top);
    EXPECT_EQ(Bookmarks(v), (std::vector<int>{700, 200}));
    EXPECT_EQ(SamplingMarks(), (std::vector<int32_t>{90, 100, 3800}));

    // The files, before anything else is saved.
    EXPECT_EQ(ReadBytes(MarkPath()), MarkFile({90, 100, 3800}));
    CIniFile lyt;
    ASSERT_TRUE(lyt.Load(Layout()));
    EXPECT_EQ(lyt.GetInt("View0", "MarkCount", -1), 2);
    EXPECT_EQ(lyt.GetInt("View0", "MarkPoint0", -1), 50);
    EXPECT_EQ(lyt.GetInt("View0", "MarkPoint1", -1), 500);
    EXPECT_EQ(lyt.GetInt("View0", "BookmarkCount", -1), 2);
    EXPECT_EQ(lyt.GetInt("View0", "BookmarkPoint0", -1), 700);
    EXPECT_EQ(lyt.GetInt("View0", "BookmarkPoint1", -1), 200);

    // Stepping to the sampling marks shows the moved ones.
    ASSERT_TRUE(Run(ID_SHOW_SAMPLING_MARKS));
    ASSERT_TRUE(Run(ID_NEXT_SAMPLING_MARK));
    ASSERT_TRUE(Run(ID_NEXT_SAMPLING_MARK));
    EXPECT_EQ(v->m_nCurrentSamplingMark, 2);
    EXPECT_LE(v->NowStartData + v->ScreenDataLeft, 3800);
    EXPECT_GE(v->NowStartData + v->ScreenDataRight, 3800);

    // Opened again: the same, read from the files.
    OpenAgain(m_project);
    v = FirstView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Marks(v), (std::vector<int>{50, 500}));
    EXPECT_EQ(v->MarkText[1], text700);
    EXPECT_EQ(Bookmarks(v), (std::vector<int>{700, 200}));
    EXPECT_EQ(SamplingMarks(), (std::vector<int32_t>{90, 100, 3800}));
    for (const RecordedBox& b : m_sink.boxes)
        if (b.text != "该操作执行后无法恢复，确信要执行该操作") ADD_FAILURE() << "box: " << b.text;
}

TEST_F(DeleteAnnotationsRunTest, AFailedDeletionMovesNothing) {
    CVQ6052View* v = RecordWithAnnotations();
    ASSERT_NE(v, nullptr);
    const std::string marksBefore = ReadBytes(MarkPath()), layoutBefore = ReadBytes(Layout());
    // A channel the window does not show has lost its file.
    const std::string lost = GetChannelDataFilePath(m_dir, m_name, g_channelList[5]);
    ASSERT_TRUE(RemoveFile(lost));

    DeleteHundredToTwoNinetyNine(v);
    EXPECT_TRUE(m_sink.Saw(lost + "文件不存在，无法打开。"));
    EXPECT_EQ(Frame()->m_nTotalDataCount, 5000);
    EXPECT_EQ(Marks(v), (std::vector<int>{50, 150, 700}));
    EXPECT_EQ(Bookmarks(v), (std::vector<int>{900, 400, 120}));
    EXPECT_EQ(SamplingMarks(), (std::vector<int32_t>{90, 200, 300, 4000}));
    EXPECT_EQ(ReadBytes(MarkPath()), marksBefore);
    EXPECT_EQ(ReadBytes(Layout()), layoutBefore);
}

// What is left is shorter than a window: every window shows just the record.
TEST_F(DeleteAnnotationsRunTest, ARecordShorterThanAWindowIsShownWhole) {
    StartOn(RampBus({0, 1}));
    Record("s", 1500);
    CVQ6052View* v = FirstView();
    ASSERT_NE(v, nullptr);
    const std::string path = GetChannelDataFilePath(m_dir, m_name, v->LineData[0]);
    std::string before = ReadBytes(path);
    if (v->CursorNumber != 2) {
        ASSERT_TRUE(Run(ID_CURSOR_DUAL));
    }
    ASSERT_EQ(v->NowStartData, 0);
    v->CursorDataPosX1 = 100;
    v->CursorDataPosX2 = 999;
    v->CursorDataToScreen();
    ASSERT_TRUE(Run(ID_EDIT_DATA));
    ASSERT_EQ(Frame()->m_nTotalDataCount, 600);
    EXPECT_EQ(v->m_nTotalPoints, 600);
    EXPECT_EQ(v->NowStartData, 0);
    EXPECT_EQ(v->m_nPoints, 600);
    EXPECT_LE(v->ScreenDataRight, 599);
    // The buffer holds the record: 0..99, then what followed sample 999.
    const std::string after = ReadBytes(path);
    ASSERT_EQ(after.size(), 2048u + 2 * 600);
    for (int i = 0; i < 600; ++i) {
        int16_t want = 0;
        std::memcpy(&want, before.data() + 2048 + 2 * (i < 100 ? i : i + 900), 2);
        ASSERT_EQ(v->m_pRawData[0][i], want) << i;
    }
}

}  // namespace
