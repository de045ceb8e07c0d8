// Print jobs of the graph windows: one job puts every window that is not
// hidden onto one page under its caption row in the screen arrangement, a
// hidden window stays off the page and keeps its screen scales, the screen's
// fonts, pens, scales and offsets come back afterwards, and the preview
// passes the callbacks on even after an interrupted job.
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <vector>

#include "app/CommandIds.h"
#include "tests/views/GraphUiTestSupport.h"
#include "tests/views/ViewOutputTestSupport.h"
#include "views/core/CPrintLayout.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CPrintInfo.h"

namespace vqui {
namespace {

constexpr int kPageW = 3000, kPageH = 2000;
constexpr COLORREF kBacks[3] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};

class GraphPrint : public GraphUiTest {
protected:
    void SetUp() override {
        GraphUiTest::SetUp();
        SetActiveChannels({0, 1, 2});
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1300, 900);
        m_area->show();
        g_bPrintAll = 0;
    }
    void TearDown() override {
        m_area->closeAllSubWindows();
        m_area.reset();
        g_bPrintAll = 0;
        GraphUiTest::TearDown();
    }
    // Windows at the given frame rectangles, each with its own background.
    std::vector<CVQ6052View*> Windows(const std::vector<QRect>& frames) {
        std::vector<CVQ6052View*> views;
        for (size_t k = 0; k < frames.size(); ++k) {
            CChildFrame* f = CChildFrame::OpenGraphWindow(m_area.get(), "");
            EXPECT_NE(f, nullptr);
            if (!f) return views;
            f->setGeometry(frames[k]);
            CVQ6052View* v = f->GetGraphView();
            v->ViewBackColor = kBacks[k % 3];
            v->Legend = 0;
            v->CursorNumber = 0;
            v->Stat = 0;
            m_frames.push_back(f);
            views.push_back(v);
        }
        QCoreApplication::processEvents();
        return views;
    }
    void Activate(int k) { m_area->setActiveSubWindow(m_frames[static_cast<size_t>(k)]); }

    static RECT ScreenRect(const CVQ6052View* v) {
        const QPoint p = v->mapToGlobal(QPoint(0, 0));
        return RECT{p.x(), p.y(), p.x() + v->width(), p.y() + v->height()};
    }
    // Where the layout puts each window on the page (the layout's own
    // arithmetic is tested on its own).
    std::vector<PrintViewPlacement> Expected(const std::vector<CVQ6052View*>& views, int active,
                                             PrintPageGeometry* page) {
        std::vector<PrintLayoutView> rects;
        for (auto* v : views) rects.push_back({ScreenRect(v), ScreenRect(v)});
        const PrintLayoutResult r = ComputePrintLayout(rects, active, false, 20);
        *page = ComputePrintPage(kPageW, kPageH, 1000, 20, r.areaWidth, r.areaHeight, r.rows);
        std::vector<PrintViewPlacement> at;
        for (size_t i = 0; i < views.size(); ++i)
            at.push_back(ComputePrintPlacement(*page, r.rcPrint[i], r.width[i]));
        return at;
    }
    QImage PrintOnImage(CVQ6052View* driver) {
        QImage page(kPageW, kPageH, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        CPrintInfo info;
        info.m_nPageWidth = kPageW;
        info.m_nPageHeight = kPageH;
        info.m_nScreenHeight = ui.screenHeight;
        info.m_nCaptionHeight = ui.captionHeight;
        driver->PrintJob(&p, &info);
        return page;
    }
    static bool IsBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

    ScriptedOutputUi ui;
    std::unique_ptr<QMdiArea> m_area;
    std::vector<CChildFrame*> m_frames;
};

TEST_F(GraphPrint, ThreeWindowsSideBySidePrintOnOnePageUnderTheirTitles) {
    auto views = Windows({QRect(0, 0, 400, 300), QRect(400, 0, 400, 300), QRect(800, 0, 400, 300)});
    ASSERT_EQ(views.size(), 3u);
    Activate(1);
    PrintPageGeometry page;
    const auto at = Expected(views, 1, &page);
    const QImage img = PrintOnImage(views[1]);

    // The page's frame, drawn once by the window that runs the job.
    EXPECT_TRUE(IsBlack(img, 0, kPageH / 2));
    EXPECT_TRUE(IsBlack(img, kPageW - 1, kPageH / 2));
    EXPECT_TRUE(IsBlack(img, kPageW / 2, 0));
    EXPECT_TRUE(IsBlack(img, kPageW / 2, kPageH - 1));
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(views[k]->m_bPrintThisView);
        // The rule under the caption row, across the window's width.
        EXPECT_TRUE(IsBlack(img, at[k].left + 5, at[k].ruleY));
        EXPECT_TRUE(IsBlack(img, at[k].ruleRight - 5, at[k].ruleY));
        EXPECT_FALSE(IsBlack(img, at[k].ruleRight + 5, at[k].ruleY + 1));
        // The title text somewhere between caption top and rule.
        bool text = false;
        for (int y = at[k].captionTop; y < at[k].ruleY && !text; ++y)
            for (int x = at[k].titleX; x < at[k].titleX + 200 && !text; ++x) text = IsBlack(img, x, y);
        EXPECT_TRUE(text);
        // The picture under the row, scaled to the page: the window's
        // background at its top-left and bottom-right corners on paper.
        const int right = at[k].left + static_cast<int>(views[k]->width() * page.scaleX) - 2;
        const int bottom = at[k].pictureTop + static_cast<int>(views[k]->height() * page.scaleY) - 2;
        EXPECT_TRUE(Is(img, at[k].left + 1, at[k].pictureTop + 1, kBacks[k]));
        EXPECT_TRUE(Is(img, right, bottom, kBacks[k]));
        EXPECT_LT(bottom, kPageH);
        // Nothing of it above its caption row.
        EXPECT_FALSE(Is(img, at[k].left + 1, at[k].captionTop - 1, kBacks[k]));
    }
    // In the screen arrangement: left to right.
    EXPECT_LT(at[0].left, at[1].left);
    EXPECT_LT(at[1].left, at[2].left);
}

TEST_F(GraphPrint, AHiddenWindowNeitherPrintsNorChangesItsScales) {
    auto views = Windows({QRect(0, 0, 400, 300), QRect(100, 100, 400, 300)});
    ASSERT_EQ(views.size(), 2u);
    Activate(0);
    // The hidden window's print scale is looked at while the page is drawn.
    QImage page(kPageW, kPageH, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    CPrintInfo info{kPageW, kPageH, 1000, 20, false};
    views[0]->OnBeginPrinting(&p, &info);
    EXPECT_TRUE(views[0]->m_bPrintThisView);
    EXPECT_FALSE(views[1]->m_bPrintThisView);
    EXPECT_GT(views[0]->m_fPrintScaleX, 1.0f);
    EXPECT_FLOAT_EQ(views[1]->m_fPrintScaleX, 1.0f);
    EXPECT_FLOAT_EQ(views[1]->m_fPrintScaleY, 1.0f);
    views[0]->OnPrint(&p, &info);
    views[0]->OnEndPrinting(&p, &info);
    p.end();
    bool found = false;
    for (int y = 0; y < kPageH && !found; y += 7)
        for (int x = 0; x < kPageW && !found; x += 7) found = Is(page, x, y, kBacks[1]);
    EXPECT_FALSE(found) << "the hidden window is on the page";
    // It draws for the screen again, with its screen pens.
    EXPECT_EQ(views[1]->m_bPrinting, 0);
    EXPECT_EQ(views[0]->m_bPrinting, 0);
}

TEST_F(GraphPrint, AfterPrintingFontsPensScalesAndOffsetsAreTheScreens) {
    auto views = Windows({QRect(0, 0, 400, 300), QRect(400, 0, 400, 300)});
    ASSERT_EQ(views.size(), 2u);
    for (auto* v : views) {
        v->LineCount = 1;
        v->LineWidth[0] = 2;
        v->CreateGdiObjects();
    }
    Activate(0);
    std::vector<std::vector<LOGFONT>> fonts;
    for (auto* v : views) {
        std::vector<LOGFONT> f;
        for (int i = 0; i < CGraphViewState::kFontCount; ++i) f.push_back(*v->Font(i));
        fonts.push_back(f);
    }
    PrintOnImage(views[0]);
    for (size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        CVQ6052View* v = views[k];
        EXPECT_EQ(v->m_bPrinting, 0);
        EXPECT_FLOAT_EQ(v->m_fPrintScaleX, 1.0f);
        EXPECT_FLOAT_EQ(v->m_fPrintScaleY, 1.0f);
        EXPECT_EQ(v->m_nPrintOffsetX, 0);
        EXPECT_EQ(v->m_nPrintOffsetY, 0);
        EXPECT_EQ(v->m_penLine[0].width(), 2);
        for (int i = 0; i < CGraphViewState::kFontCount; ++i) {
            EXPECT_EQ(v->Font(i)->lfHeight, fonts[k][static_cast<size_t>(i)].lfHeight) << i;
            EXPECT_EQ(v->Font(i)->lfWidth, fonts[k][static_cast<size_t>(i)].lfWidth) << i;
        }
        EXPECT_EQ(v->m_nPrintGuard, 0);
    }
    EXPECT_EQ(g_bPrintAll, 0);
}

TEST_F(GraphPrint, WhilePrintingTheLinePensTakeTheirPrintWidthsAndFontsGrow) {
    auto views = Windows({QRect(0, 0, 400, 300)});
    ASSERT_EQ(views.size(), 1u);
    CVQ6052View* v = views[0];
    v->LineCount = 2;
    v->LineWidth[0] = 2;
    v->LineWidth[1] = 1;
    Activate(0);
    const int height = v->Font(0)->lfHeight;
    QImage page(kPageW, kPageH, QImage::Format_RGB32);
    QPainter p(&page);
    CPrintInfo info{kPageW, kPageH, 1000, 20, false};
    v->OnBeginPrinting(&p, &info);
    EXPECT_EQ(v->m_penLine[0].width(), 6);
    EXPECT_EQ(v->m_penLine[1].width(), 1);
    const int fy = static_cast<int>(v->m_nPrintHeight * v->m_fPrintScaleY / v->m_nPrintAreaHeight);
    EXPECT_GT(fy, 1);
    EXPECT_EQ(v->Font(0)->lfHeight, height * fy);
    v->OnEndPrinting(&p, &info);
    EXPECT_EQ(v->Font(0)->lfHeight, height);
}

TEST_F(GraphPrint, PreviewAfterAnInterruptedJobStillPassesTheCallbacksOn) {
    auto views = Windows({QRect(0, 0, 400, 300), QRect(400, 0, 400, 300)});
    ASSERT_EQ(views.size(), 2u);
    Activate(0);
    // A job that ended half way: the flag and a guard still set.
    g_bPrintAll = 1;
    views[1]->m_nPrintGuard = 1;
    ScratchDir out;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out.File("preview.pdf")));
    ui.printer = &printer;
    ASSERT_TRUE(views[0]->OnCmdMsg(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(ui.previews, 1);
    // The second window ran its own callbacks: its own layout gave it the
    // print area.
    EXPECT_GT(views[1]->m_nPrintAreaWidth, 0);
    EXPECT_EQ(views[1]->m_nPrintAreaWidth, views[0]->m_nPrintAreaWidth);
    EXPECT_EQ(g_bPrintAll, 0);
    EXPECT_EQ(views[1]->m_nPrintGuard, 0);
}

TEST_F(GraphPrint, PrintRunsOnlyWhenTheDialogSaysSo) {
    auto views = Windows({QRect(0, 0, 400, 300)});
    ASSERT_EQ(views.size(), 1u);
    Activate(0);
    ScratchDir out;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = out.File("job.pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    ui.printer = &printer;
    ui.printAnswer = false;
    ASSERT_TRUE(views[0]->OnCmdMsg(ID_FILE_PRINT));
    EXPECT_EQ(ui.printDialogs, 1);
    EXPECT_FALSE(FileExists(pdf));
    ui.printAnswer = true;
    ASSERT_TRUE(views[0]->OnCmdMsg(ID_FILE_PRINT));
    EXPECT_TRUE(FileExists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    EXPECT_EQ(views[0]->m_bPrinting, 0);
}

}  // namespace
}  // namespace vqui
