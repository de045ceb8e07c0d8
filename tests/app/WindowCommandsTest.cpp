// The main frame's window commands with graph windows: a new window per
// command, cascaded and registered; the windows of a layout file at their
// saved placements; the limit of eight.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "command/CommandIds.h"
#include "platform/IniFile.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {

class WindowCommandsTest : public ShellTest {};

CChildFrame* FrameOf(CVQ6052View* v) { return v ? qobject_cast<CChildFrame*>(v->parentWidget()) : nullptr; }

TEST_F(WindowCommandsTest, NewWindowCommandAddsCascadedGraphWindows) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_TRUE(frame);
    frame->MdiArea()->closeAllSubWindows();
    ASSERT_EQ(g_nViewCount, 0);
    // Each new window at least 400 x 200 and a quarter of the area, inside
    // the area, each one further down the cascade than the one before as
    // far as the area leaves room.
    const QSize area = frame->MdiArea()->viewport()->size();
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_NEW));
        ASSERT_EQ(g_nViewCount, k + 1);
        CChildFrame* child = FrameOf(g_pViews[k]);
        ASSERT_TRUE(child);
        const QRect g = child->geometry();
        EXPECT_GE(g.width(), std::max(400, area.width() / 2));
        EXPECT_GE(g.height(), std::max(200, area.height() / 2));
        if (area.width() >= 400 && area.height() >= 200) {
            EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(g)) << g.x() << "," << g.y();
        }
        if (20 * k + g.width() <= area.width()) {
            EXPECT_EQ(g.x(), 20 * k);
        }
        if (20 * k + g.height() <= area.height()) {
            EXPECT_EQ(g.y(), 20 * k);
        }
    }
    EXPECT_FALSE(frame->m_bCreatingView);
    // The n-th window shows the n-th active channel.
    EXPECT_EQ(g_pViews[1]->LineData[0], g_channelList[1]);
    CloseAndExit();
    EXPECT_EQ(g_nViewCount, 0);
}

// 窗口 → 层叠 keeps every window at a size that shows its graph: one
// caption step apart, all inside the area, the active one in front, a
// maximised one restored, a minimised one left as it is.
TEST_F(WindowCommandsTest, CascadeLeavesEveryWindowAtAUsableSize) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    QMdiArea* mdi = frame->MdiArea();
    mdi->closeAllSubWindows();
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 5);
    std::vector<CChildFrame*> children;
    for (int k = 0; k < 5; ++k) children.push_back(FrameOf(g_pViews[k]));
    children[4]->showMinimized();
    mdi->setActiveSubWindow(children[2]);
    children[1]->showMaximized();
    mdi->setActiveSubWindow(children[2]);
    QCoreApplication::processEvents();
    ASSERT_TRUE(children[4]->isMinimized());
    ASSERT_TRUE(children[1]->isMaximized() || children[2]->isMaximized());
    const QRect iconPlace = children[4]->geometry();

    ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_CASCADE));
    QCoreApplication::processEvents();
    const QSize area = mdi->viewport()->size();
    std::vector<QRect> placed;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        CChildFrame* child = children[static_cast<size_t>(k)];
        EXPECT_FALSE(child->isMaximized());
        const QRect g = child->geometry();
        // Four windows share the area less three caption steps: never down
        // to a title bar, never below 400 x 200 when the area has room.
        EXPECT_GE(g.width(), std::min(area.width(), 400));
        EXPECT_GE(g.height(), std::min(area.height(), 200));
        EXPECT_GE(g.width(), area.width() - 3 * 40);
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(g));
        // The view inside shows a graph of more than a few pixels.
        EXPECT_GT(child->GetGraphView()->m_nGraphHeight, 100);
        placed.push_back(g);
    }
    // One step apart down and right, no two at the same place.
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) EXPECT_NE(placed[a].topLeft(), placed[b].topLeft());
    // The active window is still active and in front of the others.
    EXPECT_EQ(mdi->activeSubWindow(), children[2]);
    EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).back(), children[2]);
    EXPECT_TRUE(children[4]->isMinimized());
    EXPECT_EQ(children[4]->geometry(), iconPlace);
    CloseAndExit();
}

// 窗口 → 排列图标 lines the minimised windows up along the bottom edge and
// leaves the others where they are, at their size.
TEST_F(WindowCommandsTest, ArrangeIconsMovesOnlyTheMinimisedWindows) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    QMdiArea* mdi = frame->MdiArea();
    mdi->closeAllSubWindows();
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_NEW));
    std::vector<CChildFrame*> children;
    for (int k = 0; k < 3; ++k) children.push_back(FrameOf(g_pViews[k]));
    children[0]->showMinimized();
    children[2]->showMinimized();
    children[1]->setGeometry(30, 10, 420, 210);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_ARRANGE));
    QCoreApplication::processEvents();
    const QSize area = mdi->viewport()->size();
    EXPECT_EQ(children[1]->geometry(), QRect(30, 10, 420, 210));
    EXPECT_TRUE(children[0]->isMinimized());
    EXPECT_TRUE(children[2]->isMinimized());
    const QRect a = children[0]->geometry(), b = children[2]->geometry();
    EXPECT_EQ(a.left(), 0);
    EXPECT_EQ(a.bottom() + 1, area.height());
    EXPECT_EQ(b.left(), a.right() + 1);
    EXPECT_EQ(b.top(), a.top());
    CloseAndExit();
}

TEST_F(WindowCommandsTest, NewWindowIsDisabledWithEightWindows) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->MdiArea()->closeAllSubWindows();
    for (int k = 0; k < 8; ++k) frame->Commands().Execute(ID_WINDOW_NEW);
    EXPECT_EQ(g_nViewCount, 8);
    frame->UpdateCommands();
    EXPECT_FALSE(frame->Commands().Action(ID_WINDOW_NEW)->isEnabled());
    FrameOf(g_pViews[3])->close();
    frame->UpdateCommands();
    EXPECT_TRUE(frame->Commands().Action(ID_WINDOW_NEW)->isEnabled());
    CloseAndExit();
}

TEST_F(WindowCommandsTest, LayoutFileOpensItsWindowsAtTheirPlacements) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->MdiArea()->closeAllSubWindows();
    const std::string layout = JoinPath(m_root, "three.lyt");
    {
        CIniFile ini;
        ini.WriteInt("Layout", "ViewCount", 3);
        for (int i = 0; i < 3; ++i) {
            const std::string s = "View" + std::to_string(i);
            ini.WriteInt(s, "ShowCommand", 1);
            ini.WriteInt(s, "WindowLeft", 10 + 100 * i);
            ini.WriteInt(s, "WindowTop", 5 + 50 * i);
            ini.WriteInt(s, "WindowRight", 310 + 100 * i);
            ini.WriteInt(s, "WindowBottom", 205 + 50 * i);
        }
        ASSERT_TRUE(ini.Save(layout));
    }
    ASSERT_TRUE(frame->OpenLayoutWindows(layout));
    ASSERT_EQ(g_nViewCount, 3);
    for (int i = 0; i < 3; ++i) {
        CChildFrame* child = FrameOf(g_pViews[i]);
        ASSERT_TRUE(child) << i;
        EXPECT_EQ(child->geometry(), QRect(10 + 100 * i, 5 + 50 * i, 300, 200)) << i;
    }
    EXPECT_FALSE(frame->m_bOpeningLayoutWindows);
    EXPECT_FALSE(frame->m_bCreatingView);
    EXPECT_FALSE(frame->OpenLayoutWindows(JoinPath(m_root, "missing.lyt")));
    CloseAndExit();
}

TEST_F(WindowCommandsTest, LayoutRoundTripKeepsPlacementsAndLines) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->MdiArea()->closeAllSubWindows();
    ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_NEW));
    ASSERT_EQ(g_nViewCount, 2);
    FrameOf(g_pViews[0])->setGeometry(33, 44, 420, 260);
    FrameOf(g_pViews[1])->setGeometry(90, 120, 500, 300);
    FrameOf(g_pViews[1])->showMaximized();
    const int line0 = g_pViews[0]->LineData[0], line1 = g_pViews[1]->LineData[0];
    const std::string layout = JoinPath(m_root, "round.lyt");
    ASSERT_EQ(frame->SaveLayout(layout), 1);
    frame->MdiArea()->closeAllSubWindows();
    ASSERT_EQ(g_nViewCount, 0);

    ASSERT_TRUE(frame->OpenLayoutWindows(layout));
    ASSERT_EQ(g_nViewCount, 2);
    CChildFrame* a = FrameOf(g_pViews[0]);
    CChildFrame* b = FrameOf(g_pViews[1]);
    EXPECT_EQ(a->geometry(), QRect(33, 44, 420, 260));
    EXPECT_FALSE(a->isMaximized());
    EXPECT_TRUE(b->isMaximized());
    EXPECT_EQ(b->GetWindowPlacement().rcNormalPosition, (RECT{90, 120, 590, 420}));
    EXPECT_EQ(g_pViews[0]->LineData[0], line0);
    EXPECT_EQ(g_pViews[1]->LineData[0], line1);
    CloseAndExit();
}

}  // namespace
