// Child frames, documents and the graph registry: cascade placement, the
// placement a layout keeps, the limit of eight views of either kind, close
// removing exactly its own view, titles and refused views.
#include <QMdiArea>

#include "platform/IniFile.h"
#include "tests/views/GraphUiTestSupport.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace vqui {
namespace {

class CChildFrameTest : public GraphAreaTest {};

// A window no layout places opens a quarter of the area large (the area
// tiled by four: 600 x 450 of 1200 x 900), 20 pixels further down the
// cascade per open graph window, restoring to maximised.
TEST_F(CChildFrameTest, WindowsCascadeAndRegisterInOrder) {
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_area->viewport()->size(), QSize(1200, 900));
    CChildFrame* frames[3];
    for (int k = 0; k < 3; ++k) {
        frames[k] = CChildFrame::OpenGraphWindow(m_area.get(), "");
        ASSERT_NE(frames[k], nullptr) << k;
        EXPECT_EQ(g_nViewCount, k + 1);
        EXPECT_EQ(g_pViews[k], frames[k]->GetGraphView());
        const WINDOWPLACEMENT wp = frames[k]->GetPlacement();
        EXPECT_EQ(wp.rcNormalPosition, (RECT{20 * k, 20 * k, 20 * k + 600, 20 * k + 450}));
        EXPECT_EQ(wp.flags, WPF_RESTORETOMAXIMIZED);
        EXPECT_EQ(frames[k]->geometry(), QRect(20 * k, 20 * k, 600, 450));
    }
    // The n-th window shows the n-th active channel.
    EXPECT_EQ(frames[1]->GetGraphView()->LineData[0], 1);
    EXPECT_EQ(frames[2]->GetGraphView()->LineData[0], 2);

    CVQ6052View* first = frames[0]->GetGraphView();
    CVQ6052View* last = frames[2]->GetGraphView();
    frames[1]->close();
    EXPECT_EQ(g_nViewCount, 2);
    EXPECT_EQ(g_pViews[0], first);
    EXPECT_EQ(g_pViews[1], last);
}

// In a small area the window keeps 400 x 200 and a cascade that would
// leave the area starts again from its corner.
TEST_F(CChildFrameTest, NewWindowsStayInsideASmallArea) {
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->resize(500, 260);
    m_area->show();
    QCoreApplication::processEvents();
    const QRect space(QPoint(0, 0), m_area->viewport()->size());
    ASSERT_EQ(space.size(), QSize(500, 260));
    // 400 x 200 leaves 100 pixels across and 60 down: the fourth window
    // (offset 60) still fits down, the fifth (80) starts again at 80 mod 61.
    const QPoint expected[5] = {{0, 0}, {20, 20}, {40, 40}, {60, 60}, {80, 19}};
    for (int k = 0; k < 5; ++k) {
        CChildFrame* f = CChildFrame::OpenGraphWindow(m_area.get(), "");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->geometry(), QRect(expected[k], QSize(400, 200))) << k;
        EXPECT_TRUE(space.contains(f->geometry())) << k;
    }
}

// The first window of the start opens before the program's window is on
// the screen: as the area gets its real size the window takes its quarter
// of it, until the user moves or sizes it.
TEST_F(CChildFrameTest, AWindowOpenedBeforeTheAreaIsShownTakesItsPlaceOnceItIs) {
    m_area->setFrameShape(QFrame::NoFrame);
    CChildFrame* early = CChildFrame::OpenGraphWindow(m_area.get(), "");
    CChildFrame* moved = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_TRUE(early && moved);
    ASSERT_FALSE(m_area->isVisible());
    moved->setGeometry(100, 120, 410, 220);
    m_area->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_area->viewport()->size(), QSize(1200, 900));
    EXPECT_EQ(early->geometry(), QRect(0, 0, 600, 450));
    EXPECT_EQ(early->GetWindowPlacement().rcNormalPosition, (RECT{0, 0, 600, 450}));
    EXPECT_EQ(moved->geometry(), QRect(100, 120, 410, 220));
    // The area maximised later still: the untouched window follows.
    m_area->resize(1400, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(early->geometry(), QRect(0, 0, 700, 500));
    // Once the user has sized it, it stays.
    early->setGeometry(10, 10, 500, 300);
    m_area->resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(early->geometry(), QRect(10, 10, 500, 300));
    EXPECT_EQ(moved->geometry(), QRect(100, 120, 410, 220));
}

// A new graph window takes the colours of the active graph window, but
// never those of an overview: with an overview active it reads the profile.
TEST_F(CChildFrameTest, NewWindowTakesTheActiveGraphsColoursNeverAnOverviews) {
    m_area->show();
    CChildFrame* graph = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_NE(graph, nullptr);
    graph->GetGraphView()->ViewBackColor = RGB(10, 20, 30);
    graph->GetGraphView()->LineColor[0] = RGB(1, 2, 3);
    m_area->setActiveSubWindow(graph);
    CChildFrame* copy = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGraphView()->ViewBackColor, RGB(10, 20, 30));
    EXPECT_EQ(copy->GetGraphView()->LineColor[0], RGB(1, 2, 3));

    CChildFrame* overview = CVQ6052COMPRESSView::OpenOverviewWindow(m_area.get(), "");
    ASSERT_NE(overview, nullptr);
    auto* ov = qobject_cast<CVQ6052View*>(overview->widget());
    ASSERT_NE(ov, nullptr);
    ov->ViewBackColor = RGB(200, 100, 50);
    ov->LineColor[0] = RGB(7, 8, 9);
    m_area->setActiveSubWindow(overview);
    ASSERT_EQ(m_area->activeSubWindow(), overview);
    CChildFrame* fresh = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_NE(fresh, nullptr);
    // The profile is empty: the defaults, light grey and red.
    EXPECT_EQ(fresh->GetGraphView()->ViewBackColor, static_cast<COLORREF>(0xC0C0C0));
    EXPECT_EQ(fresh->GetGraphView()->LineColor[0], static_cast<COLORREF>(0x0000FF));
}

TEST_F(CChildFrameTest, ANinthViewOfEitherKindIsRefused) {
    for (int k = 0; k < 8; ++k) ASSERT_NE(CChildFrame::OpenGraphWindow(m_area.get(), ""), nullptr) << k;
    EXPECT_EQ(g_nViewCount, 8);
    const int windows = static_cast<int>(m_area->subWindowList().size());
    EXPECT_EQ(CChildFrame::OpenGraphWindow(m_area.get(), ""), nullptr);
    EXPECT_EQ(g_nViewCount, 8);
    EXPECT_EQ(static_cast<int>(m_area->subWindowList().size()), windows) << "nothing left behind";

    m_area->closeAllSubWindows();
    EXPECT_EQ(g_nViewCount, 0);
    g_nCompressViewCount = 8;
    EXPECT_EQ(CChildFrame::OpenGraphWindow(m_area.get(), ""), nullptr);
    EXPECT_EQ(g_nViewCount, 0);
}

TEST_F(CChildFrameTest, TheNinthRegistrationLeavesTheCountAtEight) {
    std::vector<std::unique_ptr<CVQ6052View>> views;
    for (int k = 0; k < 9; ++k) {
        views.emplace_back(CVQ6052View::CreateObject());
        EXPECT_EQ(views.back()->OnCreate(), 0);
    }
    EXPECT_EQ(g_nViewCount, 8);
    EXPECT_EQ(g_pViews[7], views[7].get());
    views.clear();  // a view destroyed without its frame leaves the registry
    EXPECT_EQ(g_nViewCount, 0);
}

TEST_F(CChildFrameTest, LayoutWindowsTakeTheirSavedPlacement) {
    const std::string layout = m_dir.File("test.lyt");
    {
        CIniFile ini;
        ini.WriteInt("View0", "WindowFlags", 0);
        ini.WriteInt("View0", "ShowCommand", 1);
        ini.WriteInt("View0", "WindowLeft", 30);
        ini.WriteInt("View0", "WindowTop", 40);
        ini.WriteInt("View0", "WindowRight", 530);
        ini.WriteInt("View0", "WindowBottom", 340);
        ini.WriteInt("View1", "ShowCommand", 3);
        ASSERT_TRUE(ini.Save(layout));
    }
    host.m_bOpeningLayoutWindows = true;
    host.m_strLayoutPath = layout;
    host.m_nViewIndex = 0;
    CChildFrame* a = CChildFrame::OpenGraphWindow(m_area.get(), "");
    host.m_nViewIndex = 1;
    CChildFrame* b = CChildFrame::OpenGraphWindow(m_area.get(), "");
    host.m_bOpeningLayoutWindows = false;
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->geometry(), QRect(30, 40, 500, 300));
    EXPECT_EQ(a->GetWindowPlacement().rcNormalPosition, (RECT{30, 40, 530, 340}));
    // A maximised window keeps its restored rectangle for the layout file.
    EXPECT_TRUE(b->isMaximized());
    const WINDOWPLACEMENT wp = b->GetWindowPlacement();
    EXPECT_EQ(wp.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(wp.rcNormalPosition, (RECT{0, 0, 400, 200}));
}

TEST_F(CChildFrameTest, TitleNamesTheProjectModeAndLines) {
    CChildFrame* f = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetDocument()->GetTitle(), " T CH001 ");
    EXPECT_EQ(f->windowTitle().toStdString(), " T CH001 ");
}

TEST_F(CChildFrameTest, DocumentOpensOnlyAReadableFile) {
    EXPECT_EQ(CChildFrame::OpenGraphWindow(m_area.get(), m_dir.File("missing.v2p")), nullptr);
    EXPECT_EQ(g_nViewCount, 0);
    EXPECT_TRUE(m_area->subWindowList().isEmpty());
    const std::string project = m_dir.File("test.v2p");
    {
        CFile file;
        ASSERT_TRUE(file.Open(project, CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(file.Close());
    }
    CChildFrame* f = CChildFrame::OpenGraphWindow(m_area.get(), project);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetDocument()->GetPathName(), project);
    EXPECT_FALSE(f->GetDocument()->IsModified());
}

TEST_F(CChildFrameTest, ProjectWindowShowsItsRecordedData) {
    std::vector<int16_t> s(2048);
    for (int i = 0; i < 2048; ++i) s[i] = static_cast<int16_t>(i);
    OpenRecordedProject(2048);
    WriteChannelFile(0, s);
    CChildFrame* f = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_TRUE(f);
    CVQ6052View* v = f->GetGraphView();
    EXPECT_EQ(v->m_bDataValid, 1);
    EXPECT_EQ(v->m_pRawData[0][10], 10);
    EXPECT_EQ(f->GetDocument()->GetTitle(), "[test] T CH001 ");
}

}  // namespace
}  // namespace vqui
