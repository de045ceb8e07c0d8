// Marks, notes and bookmarks of a graph view: adding with the cursors'
// samples and texts, the limits, deleting by index and by selection, hit
// tests and the box clamp, the sorted bookmark list with its toggle and its
// wrapping steps, and the jump that centres the window on a bookmark.
#include <gtest/gtest.h>

#include <memory>

#include "views/core/CGraphViewMarks.h"
#include "views/core/CGraphViewState.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

using V = CGraphViewState;
using M = CGraphViewMarks;

class GraphViewMarks : public GraphViewTest {
protected:
    static std::vector<int> Bookmarks(const V& v) {
        return std::vector<int>(v.BookmarkPoint, v.BookmarkPoint + v.BookmarkCount);
    }
};

TEST_F(GraphViewMarks, MarkTakesTheCursorSampleAndValues) {
    const struct {
        const char* name;
        int drawMode, cursors;
        bool cursor1Selected;
        int expectedSample;
        const char* text;
    } cases[] = {
        // The cursor indexes count from the buffers' start (NowStartData),
        // not from the shown window's (ScreenDataLeft 10).
        {"single cursor", 0, 1, false, 2000 + 17, "X: 1.50\r\nY: -2.25"},
        {"dual, cursor 1 selected", 0, 2, true, 2000 + 17, "X: 1.50\r\nY: -2.25"},
        {"dual, cursor 2", 0, 2, false, 2000 + 30, "X: 3.00\r\nY: 4.50"},
        {"peak without a selection: first shown sample", 0, 3, false, 2000 + 10, "Mark1"},
        {"X-Y cursor", 1, 1, false, 2000 + 12, "X: 0.75\r\nY: 0.12"},
    };
    for (const auto& c : cases) {
        V v;
        v.DrawMode = c.drawMode;
        v.CursorNumber = c.cursors;
        v.m_bCursor1Selected = c.cursor1Selected;
        v.NowStartData = 2000;
        v.ScreenDataLeft = 10;
        v.CursorDataPosX1 = 17;
        v.CursorDataPosX2 = 30;
        v.CursorData_XY = 12;
        v.m_fCursorX1 = 1.5f;
        v.m_fCursorY1[0] = -2.25f;
        v.m_fCursorX2 = 3.0f;
        v.m_fCursorY2[0] = 4.5f;
        v.m_fXYCursorX = 0.75f;
        v.m_fXYCursorY = 0.125f;
        v.CursorPosX1 = 100;
        v.CursorPosX2 = 200;
        v.m_nCursorPixelY1[0] = 50;
        v.m_nCursorPixelY2[0] = 80;
        v.m_ptXYCursor = POINT{300, 90};
        ASSERT_EQ(M::AddMark(v, 6, 12), M::kAdded) << c.name;
        EXPECT_EQ(v.MarkCount, 1) << c.name;
        EXPECT_EQ(v.MarkPoint[0], c.expectedSample) << c.name;
        EXPECT_EQ(v.MarkText[0], c.text) << c.name;
        EXPECT_EQ(v.m_pMarkTrackers[0].m_nStyle, CRectTracker::solidLine) << c.name;
    }
}

TEST_F(GraphViewMarks, MarkBoxStartsBesideItsCursor) {
    V v;
    v.CursorNumber = 2;
    v.CursorPosX1 = 100;
    v.CursorPosX2 = 200;
    v.m_nActiveLine = 1;
    v.m_nCursorPixelY2[1] = 80;
    ASSERT_EQ(M::AddMark(v, 6, 12), M::kAdded);
    const RECT r = v.m_pMarkTrackers[0].m_rect;
    EXPECT_EQ(r.left, 210);
    EXPECT_EQ(r.top, 70);
    // (length + 1) characters by two lines until drawing sizes it.
    EXPECT_EQ(r.right - r.left, (static_cast<int>(v.MarkText[0].size()) + 1) * 6);
    EXPECT_EQ(r.bottom - r.top, 24);
    EXPECT_EQ(v.m_pMarkTrackers[0].m_nHandleSize, 5);
}

TEST_F(GraphViewMarks, NinthMarkAndSecondMarkOnASampleAreRefused) {
    V v;
    v.CursorNumber = 1;
    ASSERT_EQ(M::AddMark(v, 6, 12), M::kAdded);
    EXPECT_EQ(M::AddMark(v, 6, 12), M::kRefused);  // same sample
    EXPECT_EQ(v.MarkCount, 1);
    for (int i = 1; i < 8; ++i) {
        v.CursorDataPosX1 = i * 10;
        ASSERT_EQ(M::AddMark(v, 6, 12), M::kAdded) << i;
    }
    v.CursorDataPosX1 = 500;
    EXPECT_EQ(M::AddMark(v, 6, 12), M::kRefused);
    EXPECT_EQ(v.MarkCount, 8);
}

TEST_F(GraphViewMarks, NotesAreNumberedAndLimitedToEight) {
    V v;
    v.CursorNumber = 0;
    for (int i = 0; i < 8; ++i) ASSERT_EQ(M::AddNote(v, 6, 12), M::kAdded);
    EXPECT_EQ(M::AddNote(v, 6, 12), M::kRefused);
    EXPECT_EQ(v.NoteText[0], "Note1");
    EXPECT_EQ(v.NoteText[7], "Note8");
    EXPECT_EQ(v.m_pNoteTrackers[0].m_rect.left, 10);  // cursors off: the corner
    EXPECT_EQ(v.m_pNoteTrackers[0].m_rect.top, 10);
}

TEST_F(GraphViewMarks, DeleteByIndexKeepsTheTablesInStep) {
    V v;
    v.CursorNumber = 1;
    EXPECT_EQ(M::DeleteMarkAt(v, 3), 1);  // none: nothing to do
    for (int i = 0; i < 3; ++i) {
        v.CursorDataPosX1 = i * 10;
        M::AddMark(v, 6, 12);
        v.MarkText[i] = "m" + std::to_string(i);
    }
    EXPECT_EQ(M::DeleteMarkAt(v, 3), 0);
    EXPECT_EQ(M::DeleteMarkAt(v, -1), 0);
    EXPECT_EQ(v.MarkCount, 3);
    ASSERT_EQ(M::DeleteMarkAt(v, 1), 1);
    EXPECT_EQ(v.MarkCount, 2);
    EXPECT_EQ(v.MarkPoint[1], 20);
    EXPECT_EQ(v.MarkText[1], "m2");
    // The only mark deleted; a later add starts a fresh table.
    M::DeleteMarkAt(v, 0);
    M::DeleteMarkAt(v, 0);
    EXPECT_EQ(v.MarkCount, 0);
    v.CursorDataPosX1 = 20;  // the sample of a deleted mark is free again
    EXPECT_EQ(M::AddMark(v, 6, 12), M::kAdded);
    EXPECT_EQ(v.MarkText[0], "X: 0.00\r\nY: 0.00");
}

TEST_F(GraphViewMarks, DeleteSelectedClearsTheSelection) {
    V v;
    v.CursorNumber = 0;
    M::AddNote(v, 6, 12);
    M::AddNote(v, 6, 12);
    EXPECT_EQ(M::DeleteSelectedNote(v), 0);  // -1: nothing
    v.m_nSelectedNote = 0;
    EXPECT_EQ(M::DeleteSelectedNote(v), 1);
    EXPECT_EQ(v.NoteCount, 1);
    EXPECT_EQ(v.NoteText[0], "Note2");
    EXPECT_EQ(v.m_nSelectedNote, -1);
    // A selection beyond a shrunken table removes nothing.
    v.m_nSelectedNote = 5;
    EXPECT_EQ(M::DeleteSelectedNote(v), 0);
    EXPECT_EQ(v.NoteCount, 1);
}

TEST_F(GraphViewMarks, CountsOutOfRangeAreHeldToTheTables) {
    V v;
    v.MarkCount = 40;  // a damaged layout
    EXPECT_EQ(M::AddMark(v, 6, 12), M::kRefused);
    EXPECT_EQ(v.MarkCount, 8);
    v.BookmarkCount = -3;
    EXPECT_EQ(M::NextBookmarkIndex(v), -1);
    EXPECT_EQ(M::InsertBookmark(v, 10), 1);
    EXPECT_EQ(Bookmarks(v), std::vector<int>{10});
}

TEST_F(GraphViewMarks, HitTestIncludesFrameAndBorders) {
    V v;
    v.MarkCount = 2;
    v.m_pMarkTrackers[0] = CRectTracker(RECT{10, 10, 50, 30}, CRectTracker::solidLine);
    v.m_pMarkTrackers[1] = CRectTracker(RECT{40, 20, 90, 60}, CRectTracker::hatchedBorder);
    v.m_pMarkTrackers[1].m_nHandleSize = 5;
    const struct {
        int x, y, expected;
    } cases[] = {
        {9, 9, 0},    // the frame's pixel outside the rectangle
        {51, 31, 0},  // right and bottom border included
        {8, 10, -1},
        {45, 25, 0},  // first box wins where they overlap
        {94, 64, 1},  // a hatched box's handles
        {95, 64, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(M::HitTestMark(v, c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(M::HitTestNote(v, 20, 20), -1);
}

TEST_F(GraphViewMarks, ClampKeepsTheCornerInsideTheClient) {
    const RECT client{0, 0, 600, 400};
    const struct {
        POINT in, out;
    } cases[] = {
        {{0, -5}, {1, 1}}, {{700, 395}, {590, 390}}, {{590, 390}, {590, 390}}, {{300, 200}, {300, 200}},
    };
    for (const auto& c : cases) {
        POINT p = c.in;
        M::ClampTrackerRect(&p, client);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
    }
}

TEST_F(GraphViewMarks, TextBoxOfTwoPieces) {
    const auto lines = M::SplitLines("a\r\nbc");
    ASSERT_EQ(lines.size(), 2u);
    const SIZE s = M::TextBoxSize(lines, 7, 13);
    EXPECT_EQ(s.cx, 3 * 7);
    EXPECT_EQ(s.cy, 2 * 13);
    // An empty text still gets a box two characters wide.
    EXPECT_EQ(M::TextBoxSize(M::SplitLines(""), 7, 13).cx, 14);
}

TEST_F(GraphViewMarks, BookmarksStaySortedDescending) {
    V v;
    for (int s : {500, 2000, 1000}) ASSERT_EQ(M::InsertBookmark(v, s), 1);
    EXPECT_EQ(Bookmarks(v), (std::vector<int>{2000, 1000, 500}));
    ASSERT_EQ(M::InsertBookmark(v, 1000), 1);
    EXPECT_EQ(v.CurrentBookmark, 2);  // after the entries greater or equal
    EXPECT_EQ(Bookmarks(v), (std::vector<int>{2000, 1000, 1000, 500}));
    EXPECT_EQ(M::ToggleBookmark(v, 2000), M::kAdded);  // removes the existing one
    EXPECT_EQ(Bookmarks(v), (std::vector<int>{1000, 1000, 500}));
    EXPECT_EQ(M::ToggleBookmark(v, 3000), M::kAdded);
    EXPECT_EQ(Bookmarks(v), (std::vector<int>{3000, 1000, 1000, 500}));
}

TEST_F(GraphViewMarks, SixtyFourBookmarksRefuseEvenTheToggleOff) {
    V v;
    for (int i = 0; i < 64; ++i) ASSERT_EQ(M::InsertBookmark(v, i * 10), 1);
    EXPECT_EQ(M::InsertBookmark(v, 5), 0);
    EXPECT_EQ(M::ToggleBookmark(v, 100), M::kRefused);
    EXPECT_EQ(v.BookmarkCount, 64);
}

TEST_F(GraphViewMarks, ToggleSampleFromCursorOrWindowMiddle) {
    V v;
    v.NowStartData = 1000;
    v.ScreenDataLeft = 4;
    v.ScreenDataRight = 1023;
    v.CursorDataPosX1 = 7;
    v.CursorDataPosX2 = 9;
    v.CursorNumber = 1;
    EXPECT_EQ(M::ToggleSample(v), 1007);
    v.CursorNumber = 2;
    EXPECT_EQ(M::ToggleSample(v), 1009);
    v.m_bCursor1Selected = 1;
    EXPECT_EQ(M::ToggleSample(v), 1007);
    v.CursorNumber = 0;
    v.m_bCursor1Selected = 0;
    EXPECT_EQ(M::ToggleSample(v), 1004 + 510);  // the middle of shown samples 1004..2023
}

TEST_F(GraphViewMarks, NextAndPreviousWrap) {
    V v;
    for (int s : {100, 200, 300}) M::InsertBookmark(v, s);  // 300, 200, 100
    v.CurrentBookmark = 2;
    EXPECT_EQ(M::NextBookmarkIndex(v), 0);
    v.CurrentBookmark = 0;
    EXPECT_EQ(M::PrevBookmarkIndex(v), 2);
    EXPECT_EQ(M::NextBookmarkIndex(v), 1);
    v.CurrentBookmark = 40;  // a stale index from a layout
    EXPECT_EQ(M::NextBookmarkIndex(v), 0);
    EXPECT_EQ(M::PrevBookmarkIndex(v), 2);
}

TEST_F(GraphViewMarks, CenteredWindowIsCutToTheRecord) {
    const struct {
        int sample, width, total, start, right;
    } cases[] = {
        {100, 1024, 5000, 0, 1023},
        {2000, 1024, 5000, 1488, 1023},
        {4990, 1024, 5000, 3976, 1023},  // the last window: 3976..4999
        {4488, 1024, 5000, 3976, 1023},  // centred, it would end exactly at 4999
        {4487, 1024, 5000, 3975, 1023},
        {9000, 1024, 5000, 3976, 1023},  // a bookmark beyond a cut record
        {300, 1024, 600, 0, 599},
        {300, 1024, 1024, 0, 1023},      // the record as long as the window
    };
    for (const auto& c : cases) {
        int start = -1, right = -1;
        M::CenteredWindow(c.sample, c.width, c.total, &start, &right);
        EXPECT_EQ(start, c.start) << c.sample;
        EXPECT_EQ(right, c.right) << c.sample;
    }
}

TEST_F(GraphViewMarks, GoToBookmarkCentresAndReloads) {
    auto v = RecordedView(5000);
    v->CursorNumber = 0;
    M::InsertBookmark(*v, 4990);
    M::InsertBookmark(*v, 2000);  // 4990, 2000
    ASSERT_EQ(M::GoToBookmark(*v, 1), 1);
    EXPECT_EQ(v->CurrentBookmark, 1);
    EXPECT_EQ(v->NowStartData, 1488);
    EXPECT_EQ(v->CurrentBlock, 1);
    // The buffers hold the new window: the ramp's value is its index.
    EXPECT_EQ(v->m_pRawData[0][512], 2000);
    ASSERT_EQ(M::GoToBookmark(*v, 0), 1);
    EXPECT_EQ(v->NowStartData, 3976);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->m_pRawData[0][1023], 4999);  // the record's last sample is on screen
    EXPECT_EQ(M::GoToBookmark(*v, 2), 0);  // outside the list
}

TEST_F(GraphViewMarks, MarkAnchorOnlyInsideTheShownWindow) {
    auto v = RecordedView(5000);
    v->NowStartData = 0;
    v->ScreenDataLeft = 0;
    v->ScreenDataRight = 1023;
    v->MarkCount = 3;
    v->MarkPoint[0] = 10;
    v->MarkPoint[1] = 1500;  // later than the window
    v->MarkPoint[2] = -4;    // a damaged layout
    POINT p{};
    ASSERT_TRUE(M::MarkAnchor(*v, 0, &p));
    EXPECT_EQ(p.x, v->IndexToPixel(10));
    EXPECT_EQ(p.y, v->m_nOriginY - static_cast<int>(v->m_fPixelY * v->ZoomY * v->LineValue(0, 10)));
    EXPECT_FALSE(M::MarkAnchor(*v, 1, &p));
    EXPECT_FALSE(M::MarkAnchor(*v, 2, &p));
}

TEST_F(GraphViewMarks, FreeMarksAndNotesEmptiesEverything) {
    V v;
    v.m_bDataValid = 1;
    v.CursorNumber = 1;
    M::AddMark(v, 6, 12);
    M::AddNote(v, 6, 12);
    M::InsertBookmark(v, 5);
    EXPECT_EQ(M::FreeMarksAndNotes(v), 1);
    EXPECT_EQ(v.MarkCount + v.NoteCount + v.BookmarkCount, 0);
    EXPECT_EQ(v.m_bDataValid, 0);
}

}  // namespace
}  // namespace vqtest
