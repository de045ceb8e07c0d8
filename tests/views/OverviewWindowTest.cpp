// The overview window: its frames and registry (separate from the graph
// views'), its title, and its picture of the compressed live series.
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QMdiArea>
#include <cstdlib>
#include <functional>
#include <vector>

#include "acquisition/CLiveMonitor.h"
#include "app/CActionCmdUI.h"
#include "command/CommandIds.h"
#include "support/ScriptedDialogs.h"
#include "tests/views/GraphUiTestSupport.h"
#include "tests/views/ViewOutputTestSupport.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CDlgDataCorrect.h"
#include "panels/CDialogTemplate.h"
#include "views/graph/CDlgSignalSelect.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace vqui {
namespace {

// Answers the data-correction dialog with a script.
struct CorrectionDialogs : ScriptedDialogs {
    // A reference to the base's script slot, not a copy: assigning a lambda to dataCorrect changes
    // the answer the base gives for this dialog type.
    std::function<int(CDlgDataCorrect&)>& dataCorrect = Script<CDlgDataCorrect>();
};

// Shared start of the overview tests. They keep the returned view as a raw pointer and do not
// delete it; it sits in a frame inside m_area.
class OverviewWindowTest : public GraphAreaTest {
protected:
    // Gives null both when no frame could be opened and when the frame holds some other kind of
    // view, so one null check in a test covers both.
    CVQ6052COMPRESSView* Open() {
        CChildFrame* frame = CVQ6052COMPRESSView::OpenOverviewWindow(m_area.get(), "");
        return frame ? dynamic_cast<CVQ6052COMPRESSView*>(frame->widget()) : nullptr;
    }
};

TEST_F(OverviewWindowTest, OverviewsEnterTheirOwnRegistryUpToEight) {
    // One graph window is open from the start, so g_nViewCount must stay at 1 while overviews come
    // and go. A count kept at 0 would hide a mix-up of the two registries less clearly.
    ASSERT_NE(CChildFrame::OpenGraphWindow(m_area.get(), ""), nullptr);
    CVQ6052COMPRESSView* views[8];
    for (int k = 0; k < 8; ++k) {
        views[k] = Open();
        ASSERT_NE(views[k], nullptr) << k;
        EXPECT_EQ(g_nCompressViewCount, k + 1);
        EXPECT_EQ(g_pCompressViews[k], views[k]);
    }
    EXPECT_EQ(g_nViewCount, 1) << "overviews never enter the graph registry";
    // The n-th overview shows the n-th active channel, the rest the first.
    EXPECT_EQ(views[1]->LineData[0], 1);
    // Position k takes channel k as long as that many channels are active: views[1] and views[2]
    // show 1 and 2, while views[5] has no channel of its own and falls back to 0.
    EXPECT_EQ(views[2]->LineData[0], 2);
    EXPECT_EQ(views[5]->LineData[0], 0);
    const int windows = static_cast<int>(m_area->subWindowList().size());
    // The ninth open is refused. The window count taken just before shows that the refusal leaves
    // no empty frame behind in the area.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(static_cast<int>(m_area->subWindowList().size()), windows);

    // Closing one takes exactly it out of its registry.
    views[3]->parentWidget()->close();
    // The registry closes its gap: with slot 3 removed, the former slot 4 moves down to 3, so a
    // slot number is no lasting handle to a view.
    EXPECT_EQ(g_nCompressViewCount, 7);
    EXPECT_EQ(g_pCompressViews[3], views[4]);
    EXPECT_EQ(g_nViewCount, 1);
}

TEST_F(OverviewWindowTest, TitleEndsWithTheWindowsName) {
    // With no project open the title is compared as a whole, its leading blank included.
    host.m_bProjectOpen = false;
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->GetDocument(), nullptr);
    EXPECT_EQ(v->GetDocument()->GetTitle(), " T CH001 实时数据全貌");
}

TEST_F(OverviewWindowTest, OverviewTakesTheMainFramesCompressionWhenCreated) {
    // Both host values are set before Open(), since the view takes them while it is created. The
    // check then expects the record length itself, 8192, and not the 8 samples per point that 8192
    // / 1024 would give.
    host.m_nOverviewPoints = 1024;
    host.m_nRecordLength = 8192;
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_nCompressSamples, 8192);
    EXPECT_EQ(v->CursorNumber, 0);
}

// The live series as the sampling thread gives it: every point the mean of
// its frames, drawn as far as it is filled.
TEST_F(OverviewWindowTest, LiveCurveEndsAtTheLastPointWritten) {
    g_bSampling = true;
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    v->parentWidget()->resize(700, 400);
    constexpr COLORREF kLine = RGB(255, 0, 0);
    CLiveMonitor monitor;
    LiveMonitorSettings s;
    s.sampleFrequency = 1000.0f;
    // The 3 matches the three values in the frame array handed to the monitor below.
    ASSERT_TRUE(monitor.Begin(s, 3));
    {
        // The view's settings and buffers are changed under g_csData, and the lock is released
        // before painting. The mutex is recursive, so a call in this block may take it again on
        // the same thread.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->LineColor[0] = kLine;
        v->Grid = 0;
        v->CreateGdiObjects();
        // A fixed client area of 600 by 300, whatever size the frame gave the view; the graph
        // edges used in the checks are read after this.
        v->OnSize(RECT{0, 0, 600, 300});
        int16_t frame[3] = {0, 0, 0};
        for (int n = 0; n < 512; ++n) {  // half the series
            // A square wave of 128 frames: 0..63 at 3000, 64..127 at -3000, so 512 frames hold
            // four periods. The flat stretches let the curve be looked for at one exact row
            // further down.
            frame[0] = static_cast<int16_t>(n % 128 < 64 ? 3000 : -3000);
            monitor.AccumulateOverviewPoint(frame);
            if (monitor.NewPoint()) v->TakeOverviewFeed(monitor.TakeOverviewFeed(), monitor);
        }
        v->m_bDataValid = 0;  // drawn from the buffers whatever the flag says
    }
    ASSERT_TRUE(v->RenderScreen());
    const QImage img = v->GetImage();
    // Optional aid: if the environment variable names a file, the picture is saved there. The
    // checks do not depend on it.
    if (const char* shot = std::getenv("VQ_OVERVIEW_SHOT")) img.save(shot);
    // Looks down one pixel column of the graph for the exact line colour. The grid is off and no
    // other item is given this colour, so a hit means the curve.
    auto columnHasLine = [&](int x) {
        for (int y = v->m_nGraphTop; y <= v->m_nGraphBottom; ++y)
            if (Is(img, x, y, kLine)) return true;
        return false;
    };
    // Half the points end at the middle of the graph. The checks stay 5 pixels before and 10 after
    // it, so rounding or the pen's width at the end of the curve cannot decide them.
    const int mid = v->m_nGraphLeft + v->m_nGraphWidth / 2;
    EXPECT_TRUE(columnHasLine(v->m_nGraphLeft + 10));
    EXPECT_TRUE(columnHasLine(mid - 5));
    EXPECT_FALSE(columnHasLine(mid + 10));
    EXPECT_FALSE(columnHasLine(v->m_nGraphRight - 10));
    // Square wave: the curve reaches both levels.
    const int yHigh = v->m_nOriginY - static_cast<int>(3000 * v->ZoomY * v->m_fPixelY);
    bool high = false;
    // One pixel of the line colour on the row of +3000 is enough. Image rows grow downwards, which
    // is why a positive value lies above the origin, at a smaller y.
    for (int x = v->m_nGraphLeft; x < mid; ++x) high = high || Is(img, x, yHigh, kLine);
    EXPECT_TRUE(high);
    g_bSampling = false;
}

// Two feeds of virtual lines from different blocks, the second further
// filled: a point of a long compression period spans more than a block. The
// picture after the second is the second block's whole curve, nothing of the
// first block's is left where the second was drawn before.
TEST_F(OverviewWindowTest, AVirtualLineFromANewBlockIsDrawnWhole) {
    g_bSampling = true;
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    std::vector<float> first(1024), second(1024);
    for (int k = 0; k < 1024; ++k) {
        // The blocks differ in period (200 against 64 points) and in height (3000 against 1500),
        // so remains of the first curve would show up beside the second.
        first[static_cast<size_t>(k)] = k % 200 < 100 ? 3000.0f : -3000.0f;
        second[static_cast<size_t>(k)] = k % 64 < 32 ? -1500.0f : 1500.0f;
    }
    // The block passes row pointers, so rows and the vectors must outlive the feeds. Redirecting
    // rows[0] later is what swaps in the second block's data.
    const float* rows[1] = {first.data()};
    OverviewFeed feed;
    feed.validPoints = 1;
    CLiveMonitor monitor;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->LineType = 2;
        v->LineCount = 1;
        // The first line number after the real channels, which makes this a virtual line; its
        // values come from rows[0] and not from the monitor, which is never started here.
        v->LineData[0] = kMaxChannels;
        // The buffers are allocated again after the line set has changed and before the feed
        // writes to them.
        ASSERT_EQ(v->AllocLineBuffers(), 1);
        v->Grid = 0;
        v->CursorNumber = 0;
        v->CreateGdiObjects();
        v->OnSize(RECT{0, 0, 600, 300});
        // One row with 300 points filled. The last number tells blocks apart: 0 here and 4096 in
        // the next feed.
        ASSERT_EQ(v->TakeOverviewFeed(feed, monitor, OverviewVirtualBlock{rows, 1, 300, 0}), 1);
    }
    ASSERT_TRUE(v->RenderLive());
    rows[0] = second.data();
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ASSERT_EQ(v->TakeOverviewFeed(feed, monitor, OverviewVirtualBlock{rows, 1, 700, 4096}), 1);
        // The right end is the index of the last filled point, so 700 points give 699.
        ASSERT_EQ(v->ScreenDataRight, 699);
    }
    ASSERT_TRUE(v->RenderLive());
    // The picture built up step by step must equal, pixel for pixel, one drawn from nothing.
    // Drawing only points 300..699 would leave the first block's curve on the left and fail here.
    EXPECT_TRUE(v->GetImage() == v->DrawWholePicture());
    // Within the block only the new columns are drawn, as a whole picture
    // draws them.
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // Same block number 4096, filled from 700 to 900 points, so what is already drawn stays
        // valid and can be extended.
        ASSERT_EQ(v->TakeOverviewFeed(feed, monitor, OverviewVirtualBlock{rows, 1, 900, 4096}), 1);
    }
    // The counter is read before painting, so the difference of exactly 1 shows that this repaint
    // went the partial way and did not redraw everything.
    const int64_t parts = v->LivePartCount();
    ASSERT_TRUE(v->RenderLive());
    EXPECT_EQ(v->LivePartCount(), parts + 1);
    EXPECT_TRUE(v->GetImage() == v->DrawWholePicture());
    g_bSampling = false;
}

TEST_F(OverviewWindowTest, FullRecordDuringAFixedRunDrawsOnlyTheColumnsFilled) {
    g_bSampling = true;
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    constexpr COLORREF kLine = RGB(255, 0, 0);
    CLiveMonitor monitor;
    LiveMonitorSettings s;
    s.sampleFrequency = 1000.0f;
    s.measureTime = true;
    // 4096 samples at 4 per column make 1024 columns.
    s.measureSamples = 4096;  // four samples per envelope column
    ASSERT_TRUE(monitor.Begin(s, 3));
    ASSERT_EQ(monitor.SamplesPerColumn(), 4);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->LineColor[0] = kLine;
        v->Grid = 0;
        v->m_bFullRecord = 1;
        v->CreateGdiObjects();
        v->OnSize(RECT{0, 0, 600, 300});
        int16_t frame[3] = {0, 0, 0};
        // 4 * 256 = 1024 samples fill 256 of the 1024 columns, so the curve must end a quarter of
        // the way across.
        for (int n = 0; n < 4 * 256; ++n) {  // a quarter of the columns
            // The column is advanced to sample n before that sample is accumulated, in the same
            // order for every frame.
            monitor.AdvanceColumn(n);
            // Samples of one column share n / 4: n = 0..3 give -1000 throughout, n = 4..7 give
            // 2000, 2100, 2200 and 2300. Odd columns thus have a real spread between lowest and
            // highest value.
            frame[0] = static_cast<int16_t>((n / 4) % 2 ? 2000 + n % 4 * 100 : -1000);
            monitor.AccumulateOverviewPoint(frame);
            if (monitor.NewPoint()) v->TakeOverviewFeed(monitor.TakeOverviewFeed(), monitor);
        }
        host.m_nCompressColumns = monitor.ColumnCount();
    }
    ASSERT_TRUE(v->RenderScreen());
    const QImage img = v->GetImage();
    auto columnHasLine = [&](int x) {
        for (int y = v->m_nGraphTop; y <= v->m_nGraphBottom; ++y)
            if (Is(img, x, y, kLine)) return true;
        return false;
    };
    const int quarter = v->m_nGraphLeft + v->m_nGraphWidth / 4;
    EXPECT_TRUE(columnHasLine(v->m_nGraphLeft + 5));
    EXPECT_TRUE(columnHasLine(quarter - 5));
    EXPECT_FALSE(columnHasLine(quarter + 10));
    EXPECT_FALSE(columnHasLine(v->m_nGraphRight - 10));
    g_bSampling = false;
}

TEST_F(OverviewWindowTest, OverviewOffersTheGraphCommandsButNoExcelExport) {
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    CChildFrame* graph = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(v->HasCommand(ID_SAVE_AS_EXCEL));
    EXPECT_TRUE(graph->GetGraphView()->HasCommand(ID_SAVE_AS_EXCEL));
    EXPECT_TRUE(v->HasCommand(ID_SAVE_AS_TEXT));
    EXPECT_TRUE(v->HasCommand(ID_ZOOM_IN_X));
    EXPECT_TRUE(v->HasCommand(ID_SMOOTH));
    // While a Y-t overview records, the horizontal zoom-in is off (the graph
    // view's own rule decides for the graph view).
    g_bSampling = true;
    v->m_bDataValid = 1;
    QAction action;
    CActionCmdUI ui(ID_ZOOM_IN_X, &action);
    // A true result means the view knows the command; whether it is enabled arrives in the action
    // through ui, so both are checked.
    ASSERT_TRUE(v->OnUpdateCmdMsg(ID_ZOOM_IN_X, &ui));
    EXPECT_FALSE(action.isEnabled());
    // Nothing but the draw mode changes between the two updates, and recording goes on, so the X-Y
    // mode alone turns the command back on.
    v->DrawMode = 1;
    ASSERT_TRUE(v->OnUpdateCmdMsg(ID_ZOOM_IN_X, &ui));
    EXPECT_TRUE(action.isEnabled());
    g_bSampling = false;
}

TEST_F(OverviewWindowTest, PeersOfAViewAreTheOpenViewsOfItsKind) {
    CChildFrame* g1 = CChildFrame::OpenGraphWindow(m_area.get(), "");
    CVQ6052COMPRESSView* a = Open();
    CChildFrame* g2 = CChildFrame::OpenGraphWindow(m_area.get(), "");
    CVQ6052COMPRESSView* b = Open();
    ASSERT_TRUE(g1 && g2 && a && b);
    // The windows were opened alternately by kind, so the result must be filtered by kind and
    // still keep the order of opening. The slot after the last peer is expected to be null.
    CVQ6052View* peers[kMaxGraphViews];
    ASSERT_EQ(GetPeerViews(a, peers), 2);
    EXPECT_EQ(peers[0], a);
    EXPECT_EQ(peers[1], b);
    EXPECT_EQ(peers[2], nullptr);
    ASSERT_EQ(GetPeerViews(g2->GetGraphView(), peers), 2);
    EXPECT_EQ(peers[0], g1->GetGraphView());
    EXPECT_EQ(peers[1], g2->GetGraphView());
}

TEST_F(OverviewWindowTest, PrintLayoutOfAnOverviewTakesTheOverviewsOnly) {
    m_area->show();
    CChildFrame* graphFrame = CChildFrame::OpenGraphWindow(m_area.get(), "");
    CVQ6052COMPRESSView* a = Open();
    ASSERT_TRUE(graphFrame && a);
    graphFrame->setGeometry(0, 0, 400, 200);
    a->parentWidget()->setGeometry(0, 300, 400, 200);
    CVQ6052View* graph = graphFrame->GetGraphView();
    // 7 is neither 0 nor 1, so both clearing and setting the flag would be noticed.
    graph->m_bPrintThisView = 7;  // untouched by the overview's job
    ASSERT_TRUE(a->PreparePrintLayout());
    EXPECT_TRUE(a->m_bPrintThisView);
    EXPECT_EQ(graph->m_bPrintThisView, 7);
}

TEST_F(OverviewWindowTest, CoupledCursorsReachOnlyViewsOfTheSameKind) {
    CChildFrame* graphFrame = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_NE(graphFrame, nullptr);
    CVQ6052View* graph = graphFrame->GetGraphView();
    CVQ6052COMPRESSView* a = Open();
    CVQ6052COMPRESSView* b = Open();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both possible targets start at 7 and the source at 300, so a cursor that was moved can be
    // told from one left alone.
    graph->CursorDataPosX1 = 7;
    b->CursorDataPosX1 = 7;
    a->CursorSync = 1;
    a->CursorNumber = 1;
    a->CursorDataPosX1 = 300;
    a->SyncCursorsToViews();
    EXPECT_EQ(b->CursorDataPosX1, 300);
    EXPECT_EQ(graph->CursorDataPosX1, 7);
    // And a graph view's coupling leaves the overviews alone.
    graph->CursorSync = 1;
    graph->CursorDataPosX1 = 50;
    graph->SyncCursorsToViews();
    EXPECT_EQ(b->CursorDataPosX1, 300);
}

TEST_F(OverviewWindowTest, CorrectionEnteredTwiceReplacesTheFirst) {
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    const int channel = v->LineData[0];
    CorrectionDialogs ui;
    // The second round must give scale 3 and offset 0.5. Corrections applied on top of each other
    // would give a scale of 6, and a first entry that stuck would give 2.
    for (const char* a : {"2", "3"}) {
        ui.dataCorrect = [&](CDlgDataCorrect& dlg) {
            dlg.m_editA->setText(a);
            dlg.m_editB->setText("0.5");
            dlg.OnOK();
            // The script returns the dialog's own result after OnOK, so a refused entry would not
            // pass as accepted.
            return dlg.Result();
        };
        ASSERT_TRUE(v->OnCmdMsg(ID_DATA_CORRECT));
    }
    ASSERT_GE(channel, 0);
    EXPECT_FLOAT_EQ(g_ChannelTable[channel].correctionScale, 3.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[channel].correctionOffset, 0.5f);
    EXPECT_EQ(g_CorrectionDirty[channel], 1);
    // Cancelling changes nothing.
    ui.dataCorrect = [](CDlgDataCorrect&) { return IDCANCEL; };
    ASSERT_TRUE(v->OnCmdMsg(ID_DATA_CORRECT));
    EXPECT_FLOAT_EQ(g_ChannelTable[channel].correctionScale, 3.0f);
}

TEST_F(OverviewWindowTest, ReadoutCommandShowsTheCursorButIsGreyedOut) {
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    QAction action;
    // Qt ignores setChecked on an action that is not checkable, so without this the check mark
    // could never show.
    action.setCheckable(true);
    CActionCmdUI ui(ID_CURSOR_READOUT, &action);
    v->CursorNumber = 1;
    ASSERT_TRUE(v->OnUpdateCmdMsg(ID_CURSOR_READOUT, &ui));
    EXPECT_FALSE(action.isEnabled());
    EXPECT_TRUE(action.isChecked());
    v->CursorNumber = 0;
    ASSERT_TRUE(v->OnUpdateCmdMsg(ID_CURSOR_READOUT, &ui));
    EXPECT_FALSE(action.isEnabled());
    EXPECT_FALSE(action.isChecked());
}

TEST_F(OverviewWindowTest, BitmapOfAnOverviewShowsThatOverviewAlone) {
    CVQ6052COMPRESSView* a = Open();
    CVQ6052COMPRESSView* b = Open();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(CChildFrame::OpenGraphWindow(m_area.get(), ""), nullptr);
    m_area->show();
    m_area->tileSubWindows();
    // Makes sure the overview and the whole area differ in size; otherwise the size check below
    // could not tell a bitmap of one from a bitmap of the other.
    ASSERT_NE(a->size(), m_area->size());
    ScriptedOutputUi ui;
    // The answer has no extension, yet the file is read back as overview.bmp: the command is
    // expected to add it.
    ui.fileAnswer = m_dir.File("overview");
    ASSERT_TRUE(a->OnCmdMsg(ID_SAVE_BITMAP));
    QImage back(QString::fromStdString(m_dir.File("overview.bmp")), "BMP");
    EXPECT_EQ(back.size(), a->size());
    const QImage shown = a->GetImage();
    const QPoint mid(a->width() / 2, a->height() / 2);
    // The mask drops the alpha byte and compares colour only, as the image read from the file may
    // carry a different alpha.
    EXPECT_EQ(back.pixel(mid) & 0xFFFFFF, shown.pixel(mid) & 0xFFFFFF);
}

// Back from X-Y the horizontal zoom spreads the overview's points over the
// window (the graph view spreads 1024 samples).
TEST_F(OverviewWindowTest, SignalSelectionBackToNormalZoomsByTheCompressedPoints) {
    CVQ6052COMPRESSView* v = Open();
    ASSERT_NE(v, nullptr);
    v->SetCompression(256, 1024);
    // A width of 513 leaves 512 steps between points, so 256 points give a zoom of 0.5; the graph
    // view's 1024 samples would give 2.0.
    v->m_nWindowWidth = 513;
    // The cast to a reference throws if another dialog turns up, so the script cannot run on the
    // wrong one. It picks X-Y with one pair, CH001 against CH002.
    SetModalDialogHook([](QDialog& dialog) {
        auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
        d.m_radioXY->click();
        d.m_listX->clear();
        d.m_listX->addItem("CH001");
        d.m_listY->addItem("CH002");
        d.m_btnOk->click();
        return d.result();
    });
    v->OnSignalSelect();
    ASSERT_EQ(v->DrawMode, 1);
    SetModalDialogHook([](QDialog& dialog) {
        auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
        d.m_radioNormal->click();
        d.m_btnOk->click();
        return d.result();
    });
    v->OnSignalSelect();
    // The hook is not tied to this test's scope, so it is taken out again before later dialogs
    // could run into it.
    SetModalDialogHook(nullptr);
    EXPECT_EQ(v->DrawMode, 0);
    EXPECT_FLOAT_EQ(v->ZoomX, 256.0f / 512.0f);
}

// Moving together from the locate dialog of an overview moves the other
// overviews and leaves the graph windows where they are.
TEST_F(OverviewWindowTest, LocateWithMoveAllMovesTheOverviewsOnly) {
    std::vector<int16_t> samples(10 * 1024);
    // The remainder keeps the values at 0..7999, inside int16_t, although the index runs to 10239.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 8000);
    for (int c : {0, 1, 2}) WriteChannelFile(c, samples);
    OpenRecordedProject(10 * 1024);
    CVQ6052COMPRESSView* a = Open();
    CVQ6052COMPRESSView* b = Open();
    CChildFrame* graph = CChildFrame::OpenGraphWindow(m_area.get(), "");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(a->m_bDataValid, 1);
    // Set on the first overview alone; the second has to follow without a setting of its own.
    a->MoveAll = 1;
    ScriptedLocateDialog locate;
    // Stands in for dragging the dialog's scroll bar to 5000, a start well inside the 10240
    // recorded samples.
    locate.locateScript = [](CDlgLocateData* dlg) { dlg->OnHScroll(5000); };
    ASSERT_TRUE(a->OnCmdMsg(ID_LOCATE_DATA));
    EXPECT_EQ(a->NowStartData, 5000);
    EXPECT_EQ(b->NowStartData, 5000);
    EXPECT_EQ(graph->GetGraphView()->NowStartData, 0);
}

}  // namespace
}  // namespace vqui
