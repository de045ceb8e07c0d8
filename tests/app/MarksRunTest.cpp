// Marks, notes and bookmarks of a recorded project in the running program:
// each is put on the sample under the cursor of a zoomed and moved window,
// stays on that sample while the window pages on, and is there again, with
// its text and box, after the project was closed and opened again, whether it
// was closed by opening it anew or by quitting the program.
#include "tests/app/RecordedRunFixture.h"

#include "model/ChannelModel.h"
#include "views/core/CGraphViewMarks.h"

namespace {

class MarksRunTest : public RecordedRunTest {
protected:
    // The raw sample of the view's first line at a record index, from its file.
    int16_t FileSample(const CVQ6052View* v, int index) {
        const std::string bytes = ReadBytes(GetChannelDataFilePath(m_dir, m_name, v->LineData[0]));
        int16_t s = 0;
        std::memcpy(&s, bytes.data() + 2048 + 2 * static_cast<size_t>(index), 2);
        return s;
    }
    bool Run(int id) { return Frame()->Commands().Execute(id); }
    // A pixel of the graph at the shown window's index.
    static int PixelOf(const CVQ6052View* v, int index) { return v->IndexToPixel(index); }

    // A zoomed, moved window with a mark, a note and a bookmark added on
    // the cursor; what they were given.
    struct Added {
        int markSample, bookmarkSample;
        std::string markText, noteText;
        RECT markBox, noteBox;
    };
    Added AddAnnotations(CVQ6052View* v) {
        Added a{};
        EXPECT_TRUE(Run(ID_ZOOM_IN_X));  // 512 samples
        EXPECT_TRUE(Run(ID_BIG_STEP_LATER));
        EXPECT_TRUE(Run(ID_BIG_STEP_LATER));
        EXPECT_EQ(v->NowStartData, 1024);
        EXPECT_EQ(v->ScreenDataRight, 511);
        if (v->CursorNumber != 1) {
            EXPECT_TRUE(Run(ID_CURSOR_SINGLE));  // the command toggles
        }
        EXPECT_EQ(v->CursorNumber, 1);
        v->PressCursorAt(PixelOf(v, 300));
        v->RenderScreen();
        const int index = v->CursorDataPosX1;
        EXPECT_GT(index, 250);
        EXPECT_TRUE(Enabled(ID_ADD_MARK));
        EXPECT_TRUE(Run(ID_ADD_MARK));
        EXPECT_TRUE(Run(ID_ADD_NOTE));
        EXPECT_TRUE(Run(ID_TOGGLE_BOOKMARK));
        EXPECT_EQ(v->MarkCount, 1);
        EXPECT_EQ(v->NoteCount, 1);
        EXPECT_EQ(v->BookmarkCount, 1);
        a.markSample = v->MarkPoint[0];
        a.bookmarkSample = v->BookmarkPoint[0];
        a.markText = v->MarkText[0];
        a.noteText = v->NoteText[0];
        a.markBox = v->m_pMarkTrackers[0].m_rect;
        a.noteBox = v->m_pNoteTrackers[0].m_rect;
        // The sample under the cursor, whose value the mark's text shows.
        EXPECT_EQ(a.markSample, 1024 + index);
        EXPECT_EQ(a.bookmarkSample, 1024 + index);
        const float value = ConvertRawToValue(FileSample(v, a.markSample), v->LineData[0]);
        EXPECT_EQ(a.markText, "X: " + StrFormat(v->m_strFormatX.c_str(), v->m_fCursorX1) + "\r\nY: " +
                                  StrFormat(v->m_strFormatY.c_str(), static_cast<double>(value)));
        return a;
    }
    void ExpectRestored(const CVQ6052View* v, const Added& a) {
        ASSERT_EQ(v->MarkCount, 1);
        EXPECT_EQ(v->MarkPoint[0], a.markSample);
        EXPECT_EQ(v->MarkText[0], a.markText);
        EXPECT_EQ(v->m_pMarkTrackers[0].m_rect.left, a.markBox.left);
        EXPECT_EQ(v->m_pMarkTrackers[0].m_rect.top, a.markBox.top);
        ASSERT_EQ(v->NoteCount, 1);
        EXPECT_EQ(v->NoteText[0], a.noteText);
        EXPECT_EQ(v->m_pNoteTrackers[0].m_rect.left, a.noteBox.left);
        EXPECT_EQ(v->m_pNoteTrackers[0].m_rect.top, a.noteBox.top);
        ASSERT_EQ(v->BookmarkCount, 1);
        EXPECT_EQ(v->BookmarkPoint[0], a.bookmarkSample);
    }
    void OpenAgain(const std::string& project) {
        m_choices = {project};
        ASSERT_TRUE(Run(ID_FILE_OPEN));
        ASSERT_TRUE(Frame()->m_bProjectOpen);
    }
};

TEST_F(MarksRunTest, AMarkStaysOnItsSampleWhileTheWindowPagesOn) {
    StartOn(RampBus({0, 1}));
    Record("m", 5000);
    CVQ6052View* v = FirstView();
    ASSERT_NE(v, nullptr);
    const Added a = AddAnnotations(v);
    auto anchor = [&](POINT* p) { return CGraphViewMarks::MarkAnchor(*v, 0, p); };
    POINT p{};
    ASSERT_TRUE(anchor(&p));
    const int shownAt = p.x;
    EXPECT_EQ(shownAt, v->CursorPosX1);  // on the cursor that made it

    // Paged on, the sample is out of the window: no mark; a small step back
    // brings the sample in again, at its own place in the new window.
    ASSERT_TRUE(Run(ID_BIG_STEP_LATER));
    EXPECT_FALSE(anchor(&p));
    ASSERT_TRUE(Run(ID_SMALL_STEP_EARLIER));
    ASSERT_TRUE(Run(ID_SMALL_STEP_EARLIER));
    ASSERT_TRUE(Run(ID_SMALL_STEP_EARLIER));
    ASSERT_EQ(v->NowStartData, 1024 + 128);
    ASSERT_TRUE(anchor(&p));
    v->CursorDataPosX1 = a.markSample - v->NowStartData;
    v->CursorDataToScreen();
    EXPECT_EQ(p.x, v->CursorPosX1);
    EXPECT_LT(p.x, shownAt);  // the window moved on, the mark with its sample
    // Its row is the sample's value.
    const double value = ConvertRawToValue(FileSample(v, a.markSample), v->LineData[0]);
    EXPECT_EQ(p.y, v->m_nOriginY - static_cast<int>(std::trunc(v->m_fPixelY * v->ZoomY * value)));
}

TEST_F(MarksRunTest, MarksNotesAndBookmarksComeBackWhenTheProjectIsOpenedAgain) {
    StartOn(RampBus({0, 1}));
    Record("m", 5000);
    CVQ6052View* v = FirstView();
    ASSERT_NE(v, nullptr);
    const Added a = AddAnnotations(v);
    const std::string project = m_app->m_strProjectFile;
    // Closed by opening it again.
    OpenAgain(project);
    v = FirstView();
    ASSERT_NE(v, nullptr);
    ExpectRestored(v, a);

    // Closed by quitting the program, opened in the next run.
    CloseAndExit();
    StartOn(RampBus({0, 1}));
    OpenAgain(project);
    v = FirstView();
    ASSERT_NE(v, nullptr);
    ExpectRestored(v, a);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
}

}  // namespace
