// The graph window's mark, note and bookmark commands as the menus send them:
// their item states, adding with the beep of a refusal, deleting the
// selected box, toggling and stepping through bookmarks with the window
// centred on each, and the mouse cursor over a box.
#include <QAction>
#include <QTest>
#include <memory>
#include <vector>

#include "app/CActionCmdUI.h"
#include "command/CommandIds.h"
#include "views/GraphUiTestSupport.h"

namespace vqui {
namespace {

class GraphViewMarksCommands : public GraphUiTest {
protected:
    // A recorded project of one channel (sample = its index) in a shown
    // 600 x 400 window with the single cursor at window index 100.
    std::unique_ptr<CVQ6052View> RecordedView(int samples) {
        RecordLines(samples, 1);
        std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
        EXPECT_TRUE(v);
        if (!v) return v;
        EXPECT_EQ(v->m_bDataValid, 1);
        v->Stat = 0;
        v->CursorNumber = 1;
        v->CursorDataPosX1 = 100;
        v->CursorToPixel();
        v->show();
        return v;
    }
    static bool Enabled(CVQ6052View* v, int id) {
        QAction a;
        CActionCmdUI ui(id, &a);
        EXPECT_TRUE(v->OnUpdateCmdMsg(id, &ui)) << id;
        return a.isEnabled();
    }
};

TEST_F(GraphViewMarksCommands, AddMarkStatesFollowDataCursorAndCount) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    const struct {
        const char* name;
        int cursors;
        bool playback, fullRecord, valid;
        int marks;
        bool enabled;
    } cases[] = {
        {"single cursor", 1, false, false, true, 0, true},
        {"dual cursors", 2, false, false, true, 7, true},
        {"peak cursor", 3, false, false, true, 0, false},
        {"no cursor", 0, false, false, true, 0, false},
        {"playback", 1, true, false, true, 0, false},
        {"full record", 1, false, true, true, 0, false},
        {"no data", 1, false, false, false, 0, false},
        {"eight marks", 1, false, false, true, 8, false},
    };
    for (const auto& c : cases) {
        v->CursorNumber = c.cursors;
        g_bPlayback = c.playback;
        v->m_bFullRecord = c.fullRecord;
        v->m_bDataValid = c.valid;
        v->MarkCount = c.marks;
        EXPECT_EQ(Enabled(v.get(), ID_ADD_MARK), c.enabled) << c.name;
    }
    g_bPlayback = false;
    v->m_bFullRecord = 0;
    v->m_bDataValid = 1;
    v->MarkCount = 0;
    v->CursorNumber = 1;

    EXPECT_FALSE(Enabled(v.get(), ID_CLEAR_MARKS));
    ASSERT_TRUE(v->OnCmdMsg(ID_ADD_MARK));
    EXPECT_EQ(v->MarkCount, 1);
    EXPECT_EQ(v->MarkPoint[0], 100);
    EXPECT_EQ(v->MarkText[0].rfind("X: ", 0), 0u);
    const int beeps = v->m_nBeeps;
    ASSERT_TRUE(v->OnCmdMsg(ID_ADD_MARK));  // the same sample again
    EXPECT_EQ(v->MarkCount, 1);
    EXPECT_EQ(v->m_nBeeps, beeps + 1);
    EXPECT_TRUE(Enabled(v.get(), ID_CLEAR_MARKS));
    ASSERT_TRUE(v->OnCmdMsg(ID_CLEAR_MARKS));
    EXPECT_EQ(v->MarkCount, 0);
}

TEST_F(GraphViewMarksCommands, NotesNeedAProjectAndAreNotClearedWhileSampling) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    EXPECT_TRUE(Enabled(v.get(), ID_ADD_NOTE));
    host.m_bProjectOpen = false;
    EXPECT_FALSE(Enabled(v.get(), ID_ADD_NOTE));
    host.m_bProjectOpen = true;
    ASSERT_TRUE(v->OnCmdMsg(ID_ADD_NOTE));
    ASSERT_TRUE(v->OnCmdMsg(ID_ADD_NOTE));
    EXPECT_EQ(v->NoteText[1], "Note2");
    EXPECT_TRUE(Enabled(v.get(), ID_CLEAR_NOTES));
    g_bSampling = true;
    EXPECT_FALSE(Enabled(v.get(), ID_CLEAR_NOTES));
    g_bSampling = false;
    // The context menu's delete removes the selected note only.
    v->m_nSelectedNote = 0;
    ASSERT_TRUE(v->OnCmdMsg(ID_DELETE_NOTE));
    EXPECT_EQ(v->NoteCount, 1);
    EXPECT_EQ(v->NoteText[0], "Note2");
    EXPECT_EQ(v->m_nSelectedNote, -1);
    ASSERT_TRUE(v->OnCmdMsg(ID_DELETE_NOTE));  // nothing selected: nothing removed
    EXPECT_EQ(v->NoteCount, 1);
}

TEST_F(GraphViewMarksCommands, ToggleAndStepThroughBookmarks) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    EXPECT_TRUE(Enabled(v.get(), ID_TOGGLE_BOOKMARK));
    EXPECT_FALSE(Enabled(v.get(), ID_NEXT_BOOKMARK));
    EXPECT_FALSE(Enabled(v.get(), ID_CLEAR_BOOKMARKS));
    ASSERT_TRUE(v->OnCmdMsg(ID_TOGGLE_BOOKMARK));  // at the cursor: sample 100
    v->CursorDataPosX1 = 900;
    ASSERT_TRUE(v->OnCmdMsg(ID_TOGGLE_BOOKMARK));
    v->InsertBookmark(4990);
    ASSERT_EQ(v->BookmarkCount, 3);
    EXPECT_EQ(v->BookmarkPoint[0], 4990);
    EXPECT_EQ(v->BookmarkPoint[2], 100);
    EXPECT_TRUE(Enabled(v.get(), ID_NEXT_BOOKMARK));
    g_bPlayback = true;
    EXPECT_FALSE(Enabled(v.get(), ID_NEXT_BOOKMARK));
    EXPECT_FALSE(Enabled(v.get(), ID_TOGGLE_BOOKMARK));
    g_bPlayback = false;

    // From the inserted one (index 0) on: 900 is centred, then 100 lands at
    // the record's start, then the end of the record, wrapping.
    ASSERT_TRUE(v->OnCmdMsg(ID_NEXT_BOOKMARK));
    EXPECT_EQ(v->CurrentBookmark, 1);
    EXPECT_EQ(v->NowStartData, 900 - 512);
    EXPECT_EQ(v->m_pRawData[0][512], 900);
    ASSERT_TRUE(v->OnCmdMsg(ID_NEXT_BOOKMARK));
    EXPECT_EQ(v->NowStartData, 0);
    ASSERT_TRUE(v->OnCmdMsg(ID_NEXT_BOOKMARK));
    EXPECT_EQ(v->CurrentBookmark, 0);
    EXPECT_EQ(v->NowStartData, 3976);  // the last window, to the record's last sample
    EXPECT_EQ(v->ScreenDataRight, 1023);
    ASSERT_TRUE(v->OnCmdMsg(ID_PREV_BOOKMARK));
    EXPECT_EQ(v->CurrentBookmark, 2);

    // Toggling at an existing bookmark removes it.
    v->CursorDataPosX1 = 100;  // window at 0: sample 100
    ASSERT_TRUE(v->OnCmdMsg(ID_TOGGLE_BOOKMARK));
    EXPECT_EQ(v->BookmarkCount, 2);
    ASSERT_TRUE(v->OnCmdMsg(ID_CLEAR_BOOKMARKS));
    EXPECT_EQ(v->BookmarkCount, 0);
}

TEST_F(GraphViewMarksCommands, SixtyFourBookmarksBeep) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(v->InsertBookmark(i));
    const int beeps = v->m_nBeeps;
    v->CursorDataPosX1 = 10;  // an existing one: still refused
    ASSERT_TRUE(v->OnCmdMsg(ID_TOGGLE_BOOKMARK));
    EXPECT_EQ(v->m_nBeeps, beeps + 1);
    EXPECT_EQ(v->BookmarkCount, 64);
}

TEST_F(GraphViewMarksCommands, SamplingMarksNeedRecordedBookmarks) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->OnCreate(), 0);
    EXPECT_FALSE(Enabled(v.get(), ID_SHOW_SAMPLING_MARKS));
    EXPECT_FALSE(Enabled(v.get(), ID_NEXT_SAMPLING_MARK));
    EXPECT_FALSE(Enabled(v.get(), ID_PREV_SAMPLING_MARK));
    // Asked for one that is not there, the window stays.
    EXPECT_FALSE(v->GoToSamplingMark(0));
    EXPECT_EQ(v->NowStartData, 0);
}

TEST_F(GraphViewMarksCommands, MouseShowsTheMovingCursorOverABox) {
    auto v = RecordedView(5000);
    ASSERT_TRUE(v);
    v->CursorNumber = 0;
    v->MarkCount = 1;
    v->MarkPoint[0] = 100;
    v->MarkText[0] = "m";
    v->m_pMarkTrackers[0] = CRectTracker(RECT{300, 200, 360, 230}, CRectTracker::solidLine);
    QTest::mouseMove(v.get(), QPoint(310, 210));
    EXPECT_EQ(v->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(v.get(), QPoint(100, 300));
    EXPECT_EQ(v->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(v->OnSetCursor(POINT{361, 231}), TRUE);  // the frame belongs to the box
}

}  // namespace
}  // namespace vqui
