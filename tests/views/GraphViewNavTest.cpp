// The graph window driven as the user drives it: Ctrl-drag zoom bands, cursor
// clicks and drags, moved boxes, the in-place editor of a mark, the arrow and
// keypad keys, the window commands with their states, moving all windows
// together, and the context menu's item states.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/CActionCmdUI.h"
#include "command/CommandIds.h"
#include "views/GraphUiTestSupport.h"

namespace vqui {
namespace {

// Sends real Qt mouse and key events and menu commands to a shown view and checks the state they
// leave behind. The tests start from a recorded project whose samples equal their own index (mod
// 8000), so the first value in a raw buffer tells which part of the record was loaded. Three
// positions work together: NowStartData is where the buffers begin in the record, ScreenDataLeft
// and ScreenDataRight bound the shown part within them, and the cursors have both a data index and
// a pixel column. Expected indices are mostly derived through the view's own pixel conversions,
// because a pixel covers more than one sample.
class GraphViewNav : public GraphUiTest {
protected:
    // A recorded project of `lines` measured channels (sample = its index
    // mod 8000) in a shown 600 x 400 window.
    std::unique_ptr<CVQ6052View> RecordedView(int samples, int lines = 1) {
        // The project must be on disk before the view is made, since the view is expected to hold
        // valid data straight away.
        RecordLines(samples, lines);
        std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
        EXPECT_TRUE(v);
        if (!v) return v;
        EXPECT_EQ(v->m_bDataValid, 1);
        // Lines are assigned after the view exists, so the buffers are loaded again for the new
        // set of lines.
        v->LineCount = lines;
        for (int c = 0; c < lines; ++c) v->LineData[c] = c;
        EXPECT_EQ(v->ReloadScreenData(), 1);
        // No cursor and no statistics box to begin with: a press inside that box drags it, so a
        // test that wants either one turns it on itself.
        v->CursorNumber = 0;
        v->Stat = 0;
        v->show();
        return v;
    }
    static void SetStart(CVQ6052View* v, int start) {
        v->NowStartData = start;
        // The qualified name calls the base class's reload directly, whatever the view class
        // defines under that name. A failed ASSERT here leaves this helper, not the test that
        // called it.
        ASSERT_EQ(v->CGraphViewState::ReloadFromStart(), 1);
    }
    // The index counts from the start of the buffers, not of the record. The row is the middle of
    // the graph, clear of its margins.
    static QPoint InGraph(const CVQ6052View& v, int index) {
        return QPoint(v.IndexToPixel(index), (v.m_nGraphTop + v.m_nGraphBottom) / 2);
    }
    static void CtrlDrag(CVQ6052View* v, QPoint from, QPoint to) {
        QTest::mousePress(v, Qt::LeftButton, Qt::ControlModifier, from);
        // QTest::mouseMove takes no modifiers, so the general mouseEvent is used to keep Ctrl down
        // through the whole gesture.
        QTest::mouseEvent(QTest::MouseMove, v, Qt::NoButton, Qt::ControlModifier, to);
        QTest::mouseRelease(v, Qt::LeftButton, Qt::ControlModifier, to);
    }
    // Hides the fixture's helper of the same name. A new QAction starts enabled, so a false result
    // means that the handler itself disabled the item.
    static bool Enabled(CVQ6052View* v, int id) {
        QAction a;
        CActionCmdUI ui(id, &a);
        EXPECT_TRUE(v->OnUpdateCmdMsg(id, &ui)) << id;
        return a.isEnabled();
    }
    static void Key(CVQ6052View* v, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A click is a press and a release, so the held-key state is already over when this
        // returns. Tests that look at that state send the two events separately.
        QTest::keyClick(v, key, mods);
    }
};

TEST_F(GraphViewNav, CtrlDragZoomsIntoTheBandAndUndoReturns) {
    auto v = RecordedView(5000);
    SetStart(v.get(), 1000);
    const QPoint from = InGraph(*v, 200), to = InGraph(*v, 500);
    // Both ends are converted while the old window is still shown, because the zoom changes what a
    // pixel stands for. Going from index 200 to a pixel and back need not give 200 again, so the
    // checks use a and b.
    const int a = v->PixelToWindowIndex(from.x()), b = v->PixelToWindowIndex(to.x());
    CtrlDrag(v.get(), to, from);  // right to left as well
    // If a were 200 and b 500, the new start would be 1200 and the last shown index 300, with the
    // band's first sample at the front of the buffer.
    EXPECT_EQ(v->NowStartData, 1000 + a);
    EXPECT_EQ(v->ScreenDataRight, b - a);
    EXPECT_EQ(v->m_nZoomHistoryIndex, 1);
    EXPECT_EQ(v->m_pRawData[0][0], 1000 + a);
    EXPECT_EQ(v->m_bRubberBand, 0);
    EXPECT_TRUE(Enabled(v.get(), ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(v.get(), ID_EDIT_REDO));

    EXPECT_TRUE(v->OnCmdMsg(ID_EDIT_UNDO));
    EXPECT_EQ(v->NowStartData, 1000);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_TRUE(Enabled(v.get(), ID_EDIT_REDO));
    EXPECT_TRUE(v->OnCmdMsg(ID_EDIT_REDO));
    EXPECT_EQ(v->NowStartData, 1000 + a);
}

TEST_F(GraphViewNav, BandOfFivePixelsOrPlainDragDoesNotZoom) {
    auto v = RecordedView(5000);
    const QPoint from = InGraph(*v, 300);
    // A band of exactly five pixels still counts as a click, so a slightly unsteady Ctrl-click
    // neither changes the window nor adds to the zoom history.
    CtrlDrag(v.get(), from, from + QPoint(5, 0));
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->m_nZoomHistoryIndex, 0);
    // Without Ctrl a drag is no band.
    QTest::mousePress(v.get(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(v.get(), from + QPoint(100, 0));
    QTest::mouseRelease(v.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 0));
    EXPECT_EQ(v->ScreenDataRight, 1023);
}

TEST_F(GraphViewNav, ClickAndDragMoveTheNearerCursor) {
    auto v = RecordedView(5000);
    v->CursorNumber = 2;
    v->CursorDataPosX1 = 100;
    v->CursorDataPosX2 = 800;
    v->CursorDataToScreen();
    // Index 700 is 600 samples from cursor 1 and 100 from cursor 2, so the press must choose
    // cursor 2 and bring it to the click at once, before any movement.
    const QPoint nearSecond = InGraph(*v, 700);
    QTest::mousePress(v.get(), Qt::LeftButton, Qt::NoModifier, nearSecond);
    EXPECT_EQ(v->m_bCursor2Selected, 1);
    EXPECT_EQ(v->m_bCursor1Selected, 0);
    EXPECT_EQ(v->CursorDataPosX2, v->PixelToIndex(nearSecond.x()));
    EXPECT_EQ(v->m_bButtonHeld, 1);
    const QPoint to = InGraph(*v, 600);
    QTest::mouseMove(v.get(), to);
    QTest::mouseRelease(v.get(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(v->CursorDataPosX2, v->PixelToIndex(to.x()));
    // The cursor's pixel is derived again from its data index, so it sits on a sample's column and
    // the two positions agree after the drag.
    EXPECT_EQ(v->CursorPosX2, v->IndexToPixel(v->CursorDataPosX2));
    EXPECT_EQ(v->CursorDataPosX1, 100);
    EXPECT_EQ(v->m_bButtonHeld, 0);
    // Ctrl deselects both: a following drag moves neither.
    QTest::mousePress(v.get(), Qt::LeftButton, Qt::ControlModifier, InGraph(*v, 300));
    EXPECT_EQ(v->m_bCursor1Selected + v->m_bCursor2Selected, 0);
    QTest::mouseRelease(v.get(), Qt::LeftButton, Qt::ControlModifier, InGraph(*v, 300));
}

// A click as far from both cursors takes cursor 2; a single cursor always
// comes to the click.
TEST_F(GraphViewNav, ClickBetweenTheCursorsTakesCursorTwo) {
    auto v = RecordedView(5000);
    v->CursorNumber = 2;
    v->CursorDataPosX1 = 100;
    for (int second = 300; second < 310; ++second) {
        v->CursorDataPosX2 = second;
        v->CursorDataToScreen();
        // An exact middle pixel exists only when the two columns add up to an even number. With
        // columns 60 and 161 the middle rounds to 110, one pixel nearer to cursor 1; with 60 and
        // 162 it is 111, 51 from both. Moving the second cursor on by a few samples is enough to
        // shift its column.
        if ((v->CursorPosX1 + v->CursorPosX2) % 2 == 0) break;
    }
    ASSERT_EQ((v->CursorPosX1 + v->CursorPosX2) % 2, 0);
    const int first = v->CursorPosX1;
    const int mid = (v->CursorPosX1 + v->CursorPosX2) / 2;
    const int y = (v->m_nGraphTop + v->m_nGraphBottom) / 2;
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(mid, y));
    EXPECT_EQ(v->m_bCursor2Selected, 1);
    EXPECT_EQ(v->m_bCursor1Selected, 0);
    EXPECT_EQ(v->CursorDataPosX2, v->PixelToIndex(mid));
    // The cursor that was not chosen keeps both its pixel and its data index.
    EXPECT_EQ(v->CursorPosX1, first);
    EXPECT_EQ(v->CursorDataPosX1, 100);

    v->CursorNumber = 1;
    const QPoint far = InGraph(*v, 900);
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, far);
    EXPECT_EQ(v->m_bCursor1Selected, 1);
    EXPECT_EQ(v->CursorDataPosX1, v->PixelToIndex(far.x()));
}

// With the zoom history full a band still zooms, but the zoom is not kept:
// undo goes back to the last kept window.
TEST_F(GraphViewNav, BandZoomWithAFullHistoryIsNotRecorded) {
    auto v = RecordedView(5000);
    SetStart(v.get(), 1000);
    // The history is filled by hand: 100 entries with the last one current. That entry describes
    // the window shown now, samples 1000 to 2023, and the one before it a window starting at 0.
    v->m_nZoomHistoryCount = 100;
    v->m_nZoomHistoryIndex = 99;
    v->m_zoomHistory[98] = ZoomHistoryEntry{0, 1023, 0, 1023};
    v->m_zoomHistory[99] = ZoomHistoryEntry{1000, 2023, 0, 1023};
    const QPoint from = InGraph(*v, 200), to = InGraph(*v, 500);
    const int a = v->PixelToWindowIndex(from.x()), b = v->PixelToWindowIndex(to.x());
    CtrlDrag(v.get(), from, to);
    EXPECT_EQ(v->NowStartData, 1000 + a);
    EXPECT_EQ(v->ScreenDataRight, b - a);
    // Index, count and the last entry stay as they were, so the zoomed window exists on the screen
    // but not in the history.
    EXPECT_EQ(v->m_nZoomHistoryIndex, 99);
    EXPECT_EQ(v->m_nZoomHistoryCount, 100);
    EXPECT_EQ(v->m_zoomHistory[99].start, 1000);
    EXPECT_TRUE(v->OnCmdMsg(ID_EDIT_UNDO));
    // Undo steps from index 99 to 98 and shows that entry, so it arrives at 0 and not at the 1000
    // shown just before the band.
    EXPECT_EQ(v->NowStartData, 0);
    EXPECT_EQ(v->m_nZoomHistoryIndex, 98);
}

TEST_F(GraphViewNav, StatisticsBoxIsMovedAndKeptInsideTheWindow) {
    auto v = RecordedView(5000);
    v->Stat = 1;
    v->m_trackerStat.m_rect = RECT{100, 100, 200, 160};
    // The press is 10,10 inside the box and the pointer moves by 30,20, so the corner goes from
    // 100,100 to 130,120. The offset within the box is kept, which lets the next drag start at the
    // point where this one ended.
    QTest::mousePress(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));
    QTest::mouseMove(v.get(), QPoint(140, 130));
    QTest::mouseRelease(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 130));
    // The corner is the user's; the size follows from the text.
    EXPECT_EQ(v->m_trackerStat.m_rect.left, 130);
    EXPECT_EQ(v->m_trackerStat.m_rect.top, 120);
    // Dragged past the right and bottom edges it stops at them.
    QTest::mousePress(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 130));
    QTest::mouseMove(v.get(), QPoint(590, 395));
    QTest::mouseRelease(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(590, 395));
    // Following the pointer would put the corner at 580,385 and most of the box outside. It is
    // held at the 600 x 400 edges instead, and the check on the left side shows that the box was
    // moved there and not stretched.
    EXPECT_EQ(v->m_trackerStat.m_rect.right, 600);
    EXPECT_EQ(v->m_trackerStat.m_rect.bottom, 400);
    EXPECT_GT(v->m_trackerStat.m_rect.left, 400);
}

TEST_F(GraphViewNav, MarkTextIsEditedInPlaceAndAnEmptyTextDeletesTheMark) {
    auto v = RecordedView(5000);
    v->MarkCount = 2;
    v->MarkText[0] = "first";
    v->MarkText[1] = "second";
    v->MarkPoint[0] = 10;
    v->MarkPoint[1] = 20;
    v->m_pMarkTrackers[0] = CRectTracker(RECT{100, 50, 160, 70}, CRectTracker::solidLine);
    v->m_pMarkTrackers[1] = CRectTracker(RECT{300, 50, 360, 70}, CRectTracker::solidLine);

    // The point lies in the first box only. The editor opens exactly over that box, so 100,50 to
    // 160,70 becomes a geometry of 60 x 20.
    QTest::mouseDClick(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 60));
    ASSERT_NE(v->m_editText, nullptr);
    EXPECT_EQ(v->m_nEditMark, 0);
    EXPECT_EQ(v->m_editText->toPlainText(), QString("first"));
    EXPECT_EQ(v->m_editText->geometry(), QRect(100, 50, 60, 20));
    v->m_editText->setPlainText(QString::fromUtf8("新的"));
    // A click elsewhere in the view ends the editing and stores the text; the editor pointer must
    // be null again afterwards.
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    EXPECT_EQ(v->m_editText, nullptr);
    EXPECT_EQ(v->MarkText[0], "新的");
    EXPECT_EQ(v->MarkCount, 2);

    QTest::mouseDClick(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 60));
    ASSERT_NE(v->m_editText, nullptr);
    // An emptied text removes the mark on the same closing click. The later marks move down by
    // one, and text, sample and box must move together or they would belong to different marks.
    v->m_editText->clear();
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    EXPECT_EQ(v->MarkCount, 1);
    EXPECT_EQ(v->MarkText[0], "second");
    EXPECT_EQ(v->MarkPoint[0], 20);
    // The second box moved down with its corner; drawing sizes it from its text.
    EXPECT_EQ(v->m_pMarkTrackers[0].m_rect.left, 300);
    EXPECT_EQ(v->m_pMarkTrackers[0].m_rect.top, 50);
}

TEST_F(GraphViewNav, PressOnAMarkSelectsItAndTheMenuOffersItsDeletion) {
    auto v = RecordedView(5000);
    v->MarkCount = 1;
    v->MarkText[0] = "m";
    v->m_pMarkTrackers[0] = CRectTracker(RECT{100, 50, 160, 70}, CRectTracker::solidLine);
    auto deleteMark = [&] {
        // The menu is built anew for each question, because its item states are fixed when it is
        // built. The item is found by its command id, not by its caption.
        std::unique_ptr<QMenu> menu(v->BuildContextMenu());
        for (QAction* a : menu->actions())
            if (a->data().toInt() == ID_DELETE_MARK) return a->isEnabled();
        ADD_FAILURE() << "no delete-mark item";
        return false;
    };
    EXPECT_FALSE(deleteMark());
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 60));
    EXPECT_EQ(v->m_nSelectedMark, 0);
    // The selection is kept twice, as an index and as the hatched frame of the tracker, and both
    // have to change together when a mark is chosen or left.
    EXPECT_EQ(v->m_pMarkTrackers[0].m_nStyle, CRectTracker::hatchedBorder);
    EXPECT_TRUE(deleteMark());
    QTest::mouseClick(v.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_EQ(v->m_nSelectedMark, -1);
    EXPECT_EQ(v->m_pMarkTrackers[0].m_nStyle, CRectTracker::solidLine);
}

TEST_F(GraphViewNav, UpAndDownMoveByBlocks) {
    const struct {
        int start;
        Qt::Key key;
        int newStart;
    } cases[] = {{3500, Qt::Key_Down, 3976}, {1000, Qt::Key_Up, 0}, {2048, Qt::Key_Up, 1024},
                 {0, Qt::Key_Up, 0}};
    // The last full window of 5000 samples starts at 5000 - 1024 = 3976. Down from 3500 would
    // reach 4524 and stops at 3976; up from 1000 would reach -24 and stops at 0. The big step
    // command differs: it refuses a step that does not fit.
    for (const auto& c : cases) {
        auto v = RecordedView(5000);
        SetStart(v.get(), c.start);
        Key(v.get(), c.key);
        EXPECT_EQ(v->NowStartData, c.newStart) << c.start;
        EXPECT_EQ(v->m_pRawData[0][0], c.newStart) << c.start;
    }
}

TEST_F(GraphViewNav, ArrowKeysMoveTheCursorAndHoldItWhilePressed) {
    auto v = RecordedView(5000);
    v->CursorNumber = 1;
    v->CursorDataPosX1 = 10;
    // Press and release are sent apart so that the held flag can be seen between them.
    QTest::keyPress(v.get(), Qt::Key_Right);
    EXPECT_EQ(v->m_bKeyHeld, 1);
    QTest::keyRelease(v.get(), Qt::Key_Right);
    EXPECT_EQ(v->m_bKeyHeld, 0);
    EXPECT_EQ(v->CursorDataPosX1, 11);
    EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(11));
    Key(v.get(), Qt::Key_Left);
    Key(v.get(), Qt::Key_Left);
    EXPECT_EQ(v->CursorDataPosX1, 9);
}

// The arrows at the ends of a window that shows part of the buffers: cursor 1
// takes the window back one sample at its left end and stops at its right end;
// cursor 2 takes the window on at its right end; keypad 1 and 2 choose the
// cursor the arrows move; nothing moves past the buffers' ends.
TEST_F(GraphViewNav, ArrowKeysAtTheWindowEnds) {
    struct Case {
        const char* what;
        int mode;
        Qt::Key select;  // keypad key pressed first, or 0
        int pos1, pos2;
        Qt::Key key;
        int newPos1, newPos2, newLeft, newRight;
    };
    const Case cases[] = {
        {"cursor 1 left past the window", 1, Qt::Key(0), 100, 0, Qt::Key_Left, 99, 0, 99, 699},
        {"cursor 1 right at the window end", 1, Qt::Key(0), 700, 0, Qt::Key_Right, 700, 0, 100, 700},
        {"cursor 1 inside", 1, Qt::Key(0), 400, 0, Qt::Key_Right, 401, 0, 100, 700},
        {"cursor 2 right past the window", 2, Qt::Key_2, 300, 700, Qt::Key_Right, 300, 701, 101, 701},
        {"cursor 2 left past the window", 2, Qt::Key_2, 300, 100, Qt::Key_Left, 300, 99, 99, 699},
        {"keypad 1 chooses cursor 1", 2, Qt::Key_1, 300, 700, Qt::Key_Right, 301, 700, 100, 700},
        {"no cursor chosen", 2, Qt::Key(0), 300, 700, Qt::Key_Right, 300, 700, 100, 700},
        {"cursor 2 at the last sample", 2, Qt::Key_2, 300, 1023, Qt::Key_Right, 300, 1023, 100, 700},
        {"cursor 1 at the first sample", 1, Qt::Key(0), 0, 0, Qt::Key_Left, 0, 0, 100, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = RecordedView(5000);
        // The cases rely on buffers of 1024 samples with the window 100 to 700 inside them, which
        // leaves room to slide the window on both sides.
        ASSERT_EQ(v->m_nPoints, 1024);
        v->ScreenDataLeft = 100;
        v->ScreenDataRight = 700;
        v->CursorNumber = c.mode;
        // With two cursors the arrows move the selected one, so the selection is cleared and then
        // set by the keypad key alone. A single cursor moves without being selected.
        v->m_bCursor1Selected = v->m_bCursor2Selected = 0;
        v->CursorDataPosX1 = c.pos1;
        v->CursorDataPosX2 = c.pos2;
        // Qt::Key(0) stands for no key. The keypad modifier is what makes a digit choose a cursor.
        if (c.select) Key(v.get(), c.select, Qt::KeypadModifier);
        Key(v.get(), c.key);
        EXPECT_EQ(v->CursorDataPosX1, c.newPos1);
        if (c.mode == 2) {
            EXPECT_EQ(v->CursorDataPosX2, c.newPos2);
        }
        // When a cursor pushes the window, both bounds move by the same one sample: 100 to 700
        // becomes 99 to 699, so the width is kept.
        EXPECT_EQ(v->ScreenDataLeft, c.newLeft);
        EXPECT_EQ(v->ScreenDataRight, c.newRight);
        // The window slides within the loaded buffers, so the start in the record does not change.
        EXPECT_EQ(v->NowStartData, 0);
        // A cursor on the window's first sample sits on the graph's left edge.
        if (c.newPos1 == c.newLeft) {
            EXPECT_EQ(v->CursorPosX1, v->m_nGraphLeft);
        }
        if (c.mode == 2 && c.newPos2 == c.newLeft) {
            EXPECT_EQ(v->CursorPosX2, v->m_nGraphLeft);
        }
    }
}

// In the X-Y display the arrows move the X-Y cursor within the buffers.
TEST_F(GraphViewNav, ArrowKeysMoveTheXYCursorWithinTheBuffers) {
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {{0, Qt::Key_Left, 0}, {0, Qt::Key_Right, 1}, {1023, Qt::Key_Right, 1023},
                 {500, Qt::Key_Left, 499}};
    for (const auto& c : cases) {
        auto v = RecordedView(5000, 2);
        ASSERT_EQ(v->m_nPoints, 1024);
        v->DrawMode = 1;
        // The buffers hold indices 0 to 1023, so the cursor stays where it is at either end and
        // does not wrap round.
        v->CursorData_XY = c.from;
        Key(v.get(), c.key);
        EXPECT_EQ(v->CursorData_XY, c.to) << c.from;
        EXPECT_EQ(v->m_bKeyHeld, 0);
    }
}

TEST_F(GraphViewNav, KeypadThreeChoosesTheThirdLineOutsideTheCursorModes) {
    for (int mode : {0, 1, 2, 3, 4}) {
        auto v = RecordedView(2048, 3);
        v->CursorNumber = mode;
        v->m_nActiveLine = 0;
        Key(v.get(), Qt::Key_3, Qt::KeypadModifier);
        // Lines count from 0, so the third one is 2. In cursor modes 1 and 2 the key leaves the
        // active line alone.
        EXPECT_EQ(v->m_nActiveLine, mode == 1 || mode == 2 ? 0 : 2) << mode;
        // The 3 of the main keyboard is no keypad key.
        v->m_nActiveLine = 0;
        Key(v.get(), Qt::Key_3);
        EXPECT_EQ(v->m_nActiveLine, 0) << mode;
    }
}

TEST_F(GraphViewNav, LegendDoubleClickChoosesTheLine) {
    auto v = RecordedView(2048, 3);
    QTest::mouseDClick(v.get(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(v->m_nGraphRight + 10, v->m_nGraphTop + 18 + 5));
    EXPECT_EQ(v->m_nActiveLine, 1);
}

TEST_F(GraphViewNav, StepCommandsAndTheirStates) {
    auto v = RecordedView(5000);
    ASSERT_EQ(v->OnCreate(), 0);
    SetStart(v.get(), 3975);
    // At 3975 one later sample is still left to show, so the item is enabled although a full step
    // of 1024 does not fit. The handler, not the item state, refuses the step.
    EXPECT_TRUE(Enabled(v.get(), ID_BIG_STEP_LATER));
    EXPECT_TRUE(v->OnCmdMsg(ID_BIG_STEP_LATER));  // asks for 4999: beep only
    EXPECT_EQ(v->m_nBeeps, 1);
    EXPECT_EQ(v->NowStartData, 3975);
    EXPECT_TRUE(v->OnCmdMsg(ID_SMALL_STEP_LATER));
    // One sample further is the last possible start, 5000 - 1024 = 3976, and from there both later
    // steps are disabled.
    EXPECT_EQ(v->NowStartData, 3976);
    EXPECT_FALSE(Enabled(v.get(), ID_BIG_STEP_LATER));
    EXPECT_FALSE(Enabled(v.get(), ID_SMALL_STEP_LATER));
    EXPECT_TRUE(Enabled(v.get(), ID_BIG_STEP_EARLIER));
    EXPECT_TRUE(v->OnCmdMsg(ID_BIG_STEP_EARLIER));
    // A big step back is a whole window: 3976 - 1024 = 2952.
    EXPECT_EQ(v->NowStartData, 2952);
    EXPECT_TRUE(v->OnCmdMsg(ID_RESTORE_DEFAULT));
    EXPECT_EQ(v->NowStartData, 0);
    EXPECT_FALSE(Enabled(v.get(), ID_SMALL_STEP_EARLIER));
    g_bSampling = true;
    EXPECT_FALSE(Enabled(v.get(), ID_BIG_STEP_LATER));
    EXPECT_FALSE(Enabled(v.get(), ID_RESTORE_DEFAULT));
    EXPECT_FALSE(Enabled(v.get(), ID_FILE_PRINT));
    g_bSampling = false;
    EXPECT_FALSE(Enabled(v.get(), ID_INTEGRATE));
}

TEST_F(GraphViewNav, ZoomCommandsAndTheirStates) {
    auto v = RecordedView(5000);
    EXPECT_TRUE(v->OnCmdMsg(ID_ZOOM_IN_X));
    // Zooming in halves the 1024 shown samples to 512, whose last index is 511, and zooming out
    // doubles them again.
    EXPECT_EQ(v->ScreenDataRight, 511);
    EXPECT_TRUE(v->OnCmdMsg(ID_ZOOM_OUT_X));
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->m_nBeeps, 0);
    v->ZoomY = 1.0f;
    EXPECT_TRUE(v->OnCmdMsg(ID_ZOOM_REF_BOTH));
    EXPECT_TRUE(v->OnCmdMsg(ID_ZOOM_IN_Y));
    EXPECT_FLOAT_EQ(v->ZoomY, 2.0f);
    EXPECT_TRUE(v->OnCmdMsg(ID_ZOOM_REF_MAX));
    EXPECT_EQ(v->ZOOMAND, 0);
    v->ScaleType = 1;
    EXPECT_FALSE(Enabled(v.get(), ID_ZOOM_IN_Y));
    EXPECT_TRUE(v->OnCmdMsg(ID_CURVE_1));
    // The view has a single line, so there is no second curve to choose.
    EXPECT_FALSE(Enabled(v.get(), ID_CURVE_2));
}

TEST_F(GraphViewNav, MoveAllStepsEveryRegisteredWindow) {
    auto a = RecordedView(5000);
    auto b = RecordedView(5000);
    ASSERT_EQ(a->OnCreate(), 0);
    ASSERT_EQ(b->OnCreate(), 0);
    EXPECT_TRUE(Enabled(a.get(), ID_MOVE_ALL));
    // The switch is set through one window alone. The other gets no command of its own, so its new
    // start can only come from the first window's steps.
    EXPECT_TRUE(a->OnCmdMsg(ID_MOVE_ALL));
    EXPECT_EQ(a->MoveAll, 1);
    EXPECT_TRUE(a->OnCmdMsg(ID_BIG_STEP_LATER));
    EXPECT_EQ(a->NowStartData, 1024);
    EXPECT_EQ(b->NowStartData, 1024);
    // The second window must load its samples too, not just take over the new start.
    EXPECT_EQ(b->m_pRawData[0][0], 1024);
    // The Down key follows the same switch as the menu command, moving both windows from 1024 to
    // 2048.
    Key(a.get(), Qt::Key_Down);
    EXPECT_EQ(b->NowStartData, 2048);
}

TEST_F(GraphViewNav, ContextMenuItemStates) {
    auto v = RecordedView(5000);
    auto states = [&](int mode) {
        v->CursorNumber = mode;
        // The menu is deleted when the lambda returns, so the states are copied out as plain flags
        // and no action pointer is kept.
        std::unique_ptr<QMenu> menu(v->BuildContextMenu());
        std::map<int, std::pair<bool, bool>> s;  // id: enabled, checked
        QList<QAction*> all = menu->actions();
        // Items of submenus are appended to a separate list while the loop runs over the menu's
        // own, so the list being walked does not grow under the loop.
        for (QAction* a : menu->actions())
            if (a->menu())
                for (QAction* b : a->menu()->actions()) all.push_back(b);
        for (QAction* a : all)
            if (!a->isSeparator() && a->data().isValid())
                s[a->data().toInt()] = {a->isEnabled(), a->isChecked()};
        return s;
    };
    auto s = states(4);
    EXPECT_TRUE(s[ID_CURSOR_VALLEY].second);
    EXPECT_FALSE(s[ID_CURSOR_SINGLE].second);
    EXPECT_FALSE(s[ID_ADD_MARK].first);  // marks need a cursor of modes 1 to 3
    EXPECT_TRUE(s[ID_ADD_NOTE].first);
    EXPECT_TRUE(s[ID_EDIT_COPY].first);
    EXPECT_FALSE(s[ID_DELETE_NOTE].first);
    s = states(3);
    // The menu would offer a mark on a peak cursor; the command's own update
    // handler takes cursors 1 and 2 only, and the item follows it.
    EXPECT_FALSE(s[ID_ADD_MARK].first);
    s = states(2);
    EXPECT_TRUE(s[ID_ADD_MARK].first);
    // Looking up an id that is not in the map would add it, so the size is checked on a fresh map
    // after a single lookup that has just been shown to exist.
    EXPECT_EQ(s.size(), 13u);
    g_bSampling = true;
    host.m_nSampleMode = 2;
    s = states(1);
    // Sampling is switched off as soon as the states are copied, before the checks, so the global
    // flag does not stay set for what runs later.
    g_bSampling = false;
    EXPECT_FALSE(s[ID_CURSOR_SINGLE].first);
    EXPECT_FALSE(s[ID_CURSOR_SYNC].first);
    EXPECT_FALSE(s[ID_ADD_NOTE].first);
    EXPECT_FALSE(s[ID_EDIT_COPY].first);
}

}  // namespace
}  // namespace vqui
