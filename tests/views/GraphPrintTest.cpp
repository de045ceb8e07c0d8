// Print jobs of the graph windows: one job puts every window that is not
// hidden onto one page under its caption row in the screen arrangement, a
// hidden window stays off the page and keeps its screen scales, the screen's
// fonts, pens, scales and offsets come back afterwards, and the preview
// passes the callbacks on even after an interrupted job. On the page every
// label, unit, box and legend of a window keeps the place the screen gives
// it, inside that window's picture.
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "command/CommandIds.h"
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
            at.push_back(ComputePrintPlacement(*page, r.rcPrint[i], r.width[i], r.row[i]));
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
    const int unitWidth = v->Font(3)->lfWidth;
    QImage page(kPageW, kPageH, QImage::Format_RGB32);
    QPainter p(&page);
    CPrintInfo info{kPageW, kPageH, 1000, 20, false};
    v->OnBeginPrinting(&p, &info);
    EXPECT_EQ(v->m_penLine[0].width(), 6);
    EXPECT_EQ(v->m_penLine[1].width(), 1);
    // The page is 3000 x 2000 for one window of its own: the fonts grow with
    // the smaller of the two scales, the one across (2850 / 401 per pixel
    // against 1952 / 301 - 1 down the page, whatever the frame takes).
    const double across = 2850.0 / (v->width() + 1);
    const double down = (2000.0 - 48.0) / (v->height() + 1);
    const double f = std::min(across, down);
    EXPECT_EQ(v->Font(0)->lfHeight, static_cast<int>(std::lround(height * f)));
    EXPECT_EQ(v->Font(3)->lfWidth, static_cast<int>(std::lround(unitWidth * f)));
    v->OnEndPrinting(&p, &info);
    EXPECT_EQ(v->Font(0)->lfHeight, height);
    EXPECT_EQ(v->Font(3)->lfWidth, unitWidth);
}

// The printed page against the screen: four windows tiled two by two,
// printed at four to five printer units per screen pixel, once about as
// wide as high and once squeezed down the page. Every label, unit, box and
// the legend of each window lies inside that window's picture on the page,
// at the place the screen shows it, scaled.
struct PageCase {
    const char* name;
    int width, height;
};

class GraphPrintPage : public GraphPrint, public ::testing::WithParamInterface<PageCase> {
protected:
    static constexpr COLORREF kLabels = RGB(200, 0, 200);
    static constexpr COLORREF kUnitY = RGB(255, 128, 0);
    static constexpr COLORREF kLegend = RGB(0, 200, 200);
    static constexpr COLORREF kBoxBack = RGB(255, 255, 0);
    static constexpr COLORREF kStatText = RGB(128, 0, 0);
    static constexpr COLORREF kReadoutText = RGB(0, 0, 128);

    // The bounding box of the pixels of one colour inside a region; empty
    // when there are none.
    static QRect Find(const QImage& img, QRect region, COLORREF c) {
        region = region.intersected(img.rect());
        int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
        const QRgb want = Rgb(c) & 0xFFFFFF;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = region.left(); x <= region.right(); ++x) {
                if ((line[x] & 0xFFFFFF) != want) continue;
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
        }
        return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
    }
};

TEST_P(GraphPrintPage, LabelsUnitsBoxesAndLegendLieInTheirWindowAsOnTheScreen) {
    const PageCase& page = GetParam();
    m_area->resize(800, 600);
    QCoreApplication::processEvents();
    auto views = Windows({QRect(0, 0, 400, 300), QRect(400, 0, 400, 300), QRect(0, 300, 400, 300),
                          QRect(400, 300, 400, 300)});
    ASSERT_EQ(views.size(), 4u);
    std::vector<QImage> screens;
    for (CVQ6052View* v : views) {
        v->ViewBackColor = RGB(192, 192, 192);
        v->CoordXColor = kLabels;
        v->CoordYColor = kUnitY;
        v->LineColor[0] = kLegend;
        v->InfoBackColor = kBoxBack;
        v->InfoTextColor = kStatText;
        v->m_crCursorValue = kReadoutText;
        v->Grid = 0;
        v->Legend = 1;
        v->Stat = 1;
        v->CursorNumber = 1;
        v->LineCount = 1;
        v->m_nActiveLine = 0;
        v->CreateGdiObjects();
        // The boxes where nothing else is: the readout below the top left,
        // the statistics left of the legend.
        v->m_trackerCursor.m_rect = RECT{100, 120, 200, 170};
        v->m_trackerStat.m_rect = RECT{200, 40, 300, 100};
        {
            // A small wave in the buffers: the statistics box shows only
            // over data.
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            ASSERT_EQ(v->AllocLineBuffers(), 1);
            for (int j = 0; j < v->m_nPoints; ++j)
                v->m_pRawData[0][j] = static_cast<int16_t>(2000 * std::sin(j / 50.0));
            v->m_bDataValid = 1;
        }
        v->CursorDataPosX1 = 300;
        v->CursorDataToScreen();
        v->RenderScreen();
        screens.push_back(v->GetImage());
    }
    Activate(0);

    // The page's arithmetic is tested on its own; here only where each
    // window's picture starts and how it is scaled.
    std::vector<PrintLayoutView> rects;
    for (auto* v : views) rects.push_back({ScreenRect(v), ScreenRect(v)});
    const PrintLayoutResult layout = ComputePrintLayout(rects, 0, false, ui.captionHeight);
    const PrintPageGeometry geometry = ComputePrintPage(page.width, page.height, ui.screenHeight,
                                                        ui.captionHeight, layout.areaWidth,
                                                        layout.areaHeight, layout.rows);
    ASSERT_GT(geometry.scaleX, 4.0f);
    ASSERT_GT(geometry.scaleY, 3.0f);

    QImage paper(page.width, page.height, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        CPrintInfo info{page.width, page.height, ui.screenHeight, ui.captionHeight, false};
        views[0]->PrintJob(&p, &info);
    }

    const double sx = geometry.scaleX, sy = geometry.scaleY;
    std::vector<QRect> pictures;
    for (size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        CVQ6052View* v = views[k];
        ASSERT_TRUE(v->m_bPrintThisView);
        const PrintViewPlacement at =
            ComputePrintPlacement(geometry, layout.rcPrint[k], layout.width[k], layout.row[k]);
        const QRect picture(at.left, at.pictureTop, static_cast<int>(v->width() * sx),
                            static_cast<int>(v->height() * sy));
        EXPECT_TRUE(paper.rect().contains(picture));
        for (const QRect& other : pictures) EXPECT_FALSE(picture.intersects(other));
        pictures.push_back(picture);

        const QImage& screen = screens[k];
        const int L = v->m_nGraphLeft, R = v->m_nGraphRight, B = v->m_nGraphBottom;
        const int W = v->m_nGraphWidth;
        // A screen region and the same region on paper.
        auto onPaper = [&](const QRect& r) {
            return QRect(QPoint(at.left + static_cast<int>(r.left() * sx),
                                at.pictureTop + static_cast<int>(r.top() * sy)),
                         QPoint(at.left + static_cast<int>((r.right() + 1) * sx) - 1,
                                at.pictureTop + static_cast<int>((r.bottom() + 1) * sy) - 1));
        };
        // What a screen place becomes on paper, relative to the picture.
        auto X = [&](double x) { return at.left + x * sx; };
        auto Y = [&](double y) { return at.pictureTop + y * sy; };
        const double tolX = 3 * sx, tolY = 3 * sy;

        struct Element {
            const char* name;
            QRect region;  // on the screen
            COLORREF color;
            bool left, right, hcentre, top, vcentre;  // the edges that keep their place
        };
        const int w = v->width(), h = v->height();
        const int T = v->m_nGraphTop, H = v->m_nGraphHeight;
        const Element elements[] = {
            // Right-aligned left of the graph, centred on their ticks.
            {"top Y label", QRect(0, 0, L - 9, T + H / 4), kLabels, false, true, false, false, true},
            {"middle Y label", QRect(0, T + H / 4, L - 9, H / 2), kLabels, false, true, false, false,
             true},
            // Centred on their ticks, under the graph.
            {"middle X label", QRect(L + W / 4, B + 3, W * 3 / 8, h - B - 3), kLabels, false, false,
             true, true, false},
            {"right X label", QRect(L + W * 7 / 8, B + 3, w - L - W * 7 / 8, h - B - 3), kLabels,
             false, false, true, true, false},
            // The unit of the time axis, at three quarters of the graph.
            {"X unit", QRect(L + W * 5 / 8, B + 3, W / 4, h - B - 3), kLabels, false, false, true,
             true, false},
            // The unit of the values, upwards left of the labels.
            {"Y unit", QRect(0, 0, w, h), kUnitY, false, true, false, false, true},
            // The legend's box, right of the graph: wholly geometric.
            {"legend", QRect(R + 2, 0, w - R - 2, h), kLegend, true, true, false, true, false},
            // The boxes keep their corners.
            {"readout box", QRect(0, 0, w / 2, h), kBoxBack, true, false, false, true, false},
            {"readout text", QRect(0, 0, w / 2, h), kReadoutText, true, false, false, true, false},
            {"statistics box", QRect(w / 2, 0, w - w / 2 - 30, h / 2), kBoxBack, true, false, false,
             true, false},
            {"statistics text", QRect(w / 2, 0, w - w / 2 - 30, h / 2), kStatText, true, false,
             false, true, false},
        };
        for (const Element& e : elements) {
            SCOPED_TRACE(e.name);
            const QRect region = e.region;
            const QRect s = Find(screen, region, e.color);
            ASSERT_FALSE(s.isNull()) << "not on the screen";
            const QRect p = Find(paper, onPaper(region), e.color);
            ASSERT_FALSE(p.isNull()) << "not on the page";
            EXPECT_TRUE(picture.contains(p)) << "outside its window";
            if (e.left) {
                EXPECT_NEAR(p.left(), X(s.left()), tolX);
            }
            if (e.right) {
                EXPECT_NEAR(p.right() + 1, X(s.right() + 1), tolX);
            }
            if (e.hcentre) {
                EXPECT_NEAR((p.left() + p.right() + 1) / 2.0, X((s.left() + s.right() + 1) / 2.0), tolX);
            }
            if (e.top) {
                EXPECT_NEAR(p.top(), Y(s.top()), tolY);
            }
            if (e.vcentre) {
                EXPECT_NEAR((p.top() + p.bottom() + 1) / 2.0, Y((s.top() + s.bottom() + 1) / 2.0), tolY);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, GraphPrintPage,
                         ::testing::Values(PageCase{"Square", 3900, 3000},
                                           PageCase{"Squeezed", 3900, 2100}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.name);
                         });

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
