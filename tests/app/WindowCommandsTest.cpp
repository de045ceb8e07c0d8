// The main frame's window commands with graph windows: a new window per
// command, cascaded and registered; the windows of a layout file at their
// saved placements; the limit of eight.
// The bus simulation comes first: its members are named like Qt's keywords.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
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
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(frame->Commands().Execute(ID_WINDOW_NEW));
        ASSERT_EQ(g_nViewCount, k + 1);
        CChildFrame* child = FrameOf(g_pViews[k]);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->GetPlacement().rcNormalPosition, (RECT{20 * k, 20 * k, 20 * k + 400, 20 * k + 200}));
    }
    EXPECT_FALSE(frame->m_bCreatingView);
    // The n-th window shows the n-th active channel.
    EXPECT_EQ(g_pViews[1]->LineData[0], g_channelList[1]);
    CloseAndExit();
    EXPECT_EQ(g_nViewCount, 0);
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
