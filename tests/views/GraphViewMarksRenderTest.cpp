// The annotation overlays of the graph view, rendered offscreen: the mark
// symbol on the active curve and the mark's text box sized from its text,
// marks outside the window or with their row outside the graph, note boxes,
// and the bookmark bars over the top margin.
#include <QPainter>
#include <memory>

#include "tests/views/GraphUiTestSupport.h"
#include "views/core/CGraphViewMarks.h"

namespace vqui {
namespace {

// Renders a small recorded view into an image and probes single pixels to check how marks, notes,
// bookmarks and the legend are drawn. A test takes a prepared view, places its annotations
// directly in the view's arrays, renders, and then compares colours and the tracker rectangles
// left behind. Screen rendering writes the measured size of a drawn box back into its tracker,
// while printing leaves the trackers as they were. The four colours below are set or expected in
// known places, so a probe can tell box, symbol, bar and background apart.
constexpr COLORREF kView = RGB(192, 192, 192);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kInfo = RGB(255, 255, 200);

class GraphViewMarksRender : public GraphUiTest {
protected:
    // A recorded view of one channel whose samples are all `value`, showing
    // samples 0..1023 of a 3000-sample record, without other overlays.
    std::unique_ptr<CVQ6052View> FlatView(int16_t value = 0) {
        SetActiveChannels({0});
        OpenRecordedProject(3000);
        // Equal samples make the curve a level line, so the height at which a mark sits does not
        // depend on the sample it is attached to.
        WriteChannelFile(0, std::vector<int16_t>(3000, value));
        std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
        if (!v) return v;
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->ViewBackColor = kView;
        v->InfoBackColor = kInfo;
        v->Legend = 0;
        v->Stat = 0;
        v->CursorNumber = 0;
        v->Grid = 0;
        // The window is described first and loaded afterwards: ReloadScreenData fills the buffers
        // for the start and bounds set here, and the data is declared valid once that has
        // succeeded.
        v->NowStartData = 0;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 1023;
        v->NormalizeWindow(true);
        EXPECT_EQ(v->ReloadScreenData(), 1);
        v->m_bDataValid = 1;
        v->CreateGdiObjects();
        return v;
    }
    static QImage Render(CVQ6052View* v) {
        EXPECT_TRUE(v->RenderScreen());
        return v->GetImage();
    }
    // Average character width and text height of a view font on an image.
    static void Metrics(const QFont& font, int* w, int* h) {
        // A painter needs a device to measure on, and one pixel is enough. Measuring through
        // CGraphDC gives the tests the same font measures as the drawing code's device class,
        // instead of fixed pixel sizes that would vary with the installed fonts.
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter p(&probe);
        CGraphDC dc(&p);
        dc.SelectFont(font);
        *w = dc.AverageCharWidth();
        *h = dc.TextHeight();
    }
    static int PixelX(const CVQ6052View& v, int sample) {
        // Starts at -1 so that a conversion which writes nothing is caught by the callers' check
        // for a column of at least 0.
        int x = -1;
        v.DataToScreenX(&sample, &x, 1);
        return x;
    }
};

TEST_F(GraphViewMarksRender, MarkSymbolSitsOnTheCurveAndItsBoxFollowsTheText) {
    auto v = FlatView();
    ASSERT_TRUE(v);
    v->MarkCount = 1;
    v->MarkPoint[0] = 300;
    v->MarkText[0] = "a\r\nbc";
    // The box starts as a single pixel, so the size found after rendering can only have come from
    // measuring the text.
    v->m_pMarkTrackers[0] = CRectTracker(RECT{400, 200, 401, 201}, CRectTracker::solidLine);
    const QImage img = Render(v.get());
    POINT a{};
    ASSERT_TRUE(CGraphViewMarks::MarkAnchor(*v, 0, &a));
    EXPECT_EQ(a.x, PixelX(*v, 300));
    EXPECT_TRUE(Is(img, a.x, a.y - 4, kGreen));      // vertical stroke
    EXPECT_TRUE(Is(img, a.x - 3, a.y - 2, kGreen));  // upper left edge of the diamond
    EXPECT_TRUE(Is(img, a.x + 4, a.y, kGreen));      // horizontal diagonal
    int w = 0, h = 0;
    Metrics(v->m_font[6], &w, &h);
    const RECT r = v->m_pMarkTrackers[0].m_rect;
    EXPECT_EQ(r.left, 400);
    // The width follows the longest line, not the whole string: "a" and "bc" give (2 + 1) * w, and
    // the line break adds a row instead of characters.
    EXPECT_EQ(r.right - r.left, 3 * w);  // one character more than "bc"
    EXPECT_EQ(r.bottom - r.top, 2 * h);  // two lines
    // The right edge is exclusive, so right - 1 is the last column inside the box. The first line
    // holds just "a", which leaves this corner free of text.
    EXPECT_TRUE(Is(img, r.right - 1, r.top + 1, kInfo));
    EXPECT_TRUE(Is(img, r.left - 1, r.top + 2, RGB(0, 0, 0)));  // the solid frame
}

TEST_F(GraphViewMarksRender, MarkOutsideTheWindowDrawsNothingAndKeepsItsBox) {
    auto v = FlatView();
    ASSERT_TRUE(v);
    v->MarkCount = 1;
    // The window shows samples 0 to 1023, so 2500 has no column in it. Had the box been drawn, its
    // 5 x 5 pixels would have been resized to fit "far"; the unchanged rectangle therefore shows
    // that sizing was skipped too.
    v->MarkPoint[0] = 2500;
    v->MarkText[0] = "far";
    const RECT box{400, 200, 405, 205};
    v->m_pMarkTrackers[0] = CRectTracker(box, CRectTracker::solidLine);
    const QImage img = Render(v.get());
    EXPECT_EQ(v->m_pMarkTrackers[0].m_rect, box);
    EXPECT_FALSE(Is(img, 402, 202, kInfo));
}

TEST_F(GraphViewMarksRender, MarkAboveTheGraphDrawsItsBoxButNoSymbol) {
    auto v = FlatView(7000);
    ASSERT_TRUE(v);
    v->ZoomY = 64.0f;
    v->MarkCount = 1;
    v->MarkPoint[0] = 300;
    v->MarkText[0] = "hi";
    v->m_pMarkTrackers[0] = CRectTracker(RECT{400, 200, 401, 201}, CRectTracker::solidLine);
    POINT a{};
    ASSERT_TRUE(CGraphViewMarks::MarkAnchor(*v, 0, &a));
    // This checks the setup: 7000 at 64 times zoom must really land above the graph, or the scan
    // below would prove nothing. MarkAnchor still succeeds here, so a caller cannot take its
    // result as a sign that the row is visible.
    ASSERT_LT(a.y, v->m_nGraphTop);
    const QImage img = Render(v.get());
    for (int y = v->m_nGraphTop; y <= v->m_nGraphBottom; ++y)
        EXPECT_FALSE(Is(img, a.x, y, kGreen)) << y;
    EXPECT_TRUE(Is(img, 402, 202, kInfo));
}

TEST_F(GraphViewMarksRender, NotesAreDrawnWhateverWindowIsShown) {
    auto v = FlatView();
    ASSERT_TRUE(v);
    // Notes carry no sample position, only a box, so nothing ties them to the window. The two
    // boxes start 200 rows apart and cannot cover each other once they have grown.
    v->NoteCount = 2;
    v->NoteText[0] = "Note1";
    v->NoteText[1] = "Note2";
    v->m_pNoteTrackers[0] = CRectTracker(RECT{100, 100, 101, 101}, CRectTracker::solidLine);
    v->m_pNoteTrackers[1] = CRectTracker(RECT{100, 300, 101, 301}, CRectTracker::solidLine);
    const QImage img = Render(v.get());
    int w = 0, h = 0;
    Metrics(v->m_font[7], &w, &h);
    for (int i = 0; i < 2; ++i) {
        const RECT r = v->m_pNoteTrackers[i].m_rect;
        // Five characters plus one spare give 6 * w, the same rule as for marks but measured with
        // font 7, where marks use font 6.
        EXPECT_EQ(r.right - r.left, 6 * w) << i;
        EXPECT_EQ(r.bottom - r.top, h) << i;
        EXPECT_TRUE(Is(img, r.right - 1, r.bottom - 1, kInfo)) << i;
    }
}

TEST_F(GraphViewMarksRender, BookmarkBarsOnlyForTheShownWindow) {
    auto v = FlatView();
    ASSERT_TRUE(v);
    for (int s : {2500, 500, 100}) CGraphViewMarks::InsertBookmark(*v, s);
    const QImage img = Render(v.get());
    for (int s : {500, 100}) {
        const int x = PixelX(*v, s);
        ASSERT_GE(x, 0);
        EXPECT_TRUE(Is(img, x - 4, 3, RGB(0, 0, 0))) << s;  // outline
        EXPECT_TRUE(Is(img, x, 3, kBlue)) << s;
        EXPECT_TRUE(Is(img, x + 3, v->m_nGraphTop - 2, kBlue)) << s;
        EXPECT_FALSE(Is(img, x, v->m_nGraphTop + 1, kBlue)) << s;  // stops at the graph
    }
    // Nothing for the bookmark later than the window.
    int blue = 0;
    for (int x = 0; x < img.width(); ++x) blue += Is(img, x, 3, kBlue) ? 1 : 0;
    // A bar is blue from x - 3 to x + 3, seven pixels between its outlines, so two bars give 14.
    // Any blue from the bookmark at 2500 would raise the count.
    EXPECT_EQ(blue, 2 * 7);
}

TEST_F(GraphViewMarksRender, PrintDrawsScaledBoxesAndKeepsTheStoredOnes) {
    auto v = FlatView();
    ASSERT_TRUE(v);
    v->MarkCount = 2;
    v->MarkPoint[0] = 300;
    v->MarkPoint[1] = 2500;  // outside the window
    v->MarkText[0] = "in";
    v->MarkText[1] = "out";
    const RECT shown{200, 100, 230, 120}, hidden{300, 150, 330, 170};
    v->m_pMarkTrackers[0] = CRectTracker(shown, CRectTracker::solidLine);
    v->m_pMarkTrackers[1] = CRectTracker(hidden, CRectTracker::solidLine);
    // The page is twice the 600 x 400 view in both directions, which is why both print scales are
    // set to 2.
    QImage page(1200, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->m_bPrinting = 1;
        v->m_fPrintScaleX = v->m_fPrintScaleY = 2.0f;
    }
    {
        // The inner scope ends the painter before the page's pixels are read.
        QPainter p(&page);
        ASSERT_TRUE(v->RenderForPrint(&p));
    }
    v->m_bPrinting = 0;
    v->m_fPrintScaleX = v->m_fPrintScaleY = 1.0f;
    EXPECT_EQ(v->m_pMarkTrackers[0].m_rect, shown);
    EXPECT_EQ(v->m_pMarkTrackers[1].m_rect, hidden);
    // The box at 200,100 is expected at 400,200 on the page, so the probe looks at 401,201. The
    // mark at sample 2500 would have its box at 600,300, where nothing may appear.
    EXPECT_TRUE(Is(page, 2 * shown.left + 1, 2 * shown.top + 1, kInfo));
    EXPECT_FALSE(Is(page, 2 * hidden.left + 1, 2 * hidden.top + 1, kInfo));
}

TEST_F(GraphViewMarksRender, LegendWithoutADcGoesOntoTheWindowsPicture) {
    SetActiveChannels({0, 1});
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->ViewBackColor = kView;
        v->LineCount = 2;
        v->LineData[0] = 0;
        v->LineData[1] = 1;
        v->LineColor[0] = RGB(255, 0, 0);
        v->LineColor[1] = RGB(0, 0, 255);
        v->Legend = 1;
        v->Stat = 0;
        v->CursorNumber = 0;
        v->m_nActiveLine = 0;
        v->CreateGdiObjects();
    }
    // Without a device context the legend is painted onto the stored picture, so the call reports
    // FALSE until a first RenderScreen has made one.
    EXPECT_EQ(v->DrawLegend(nullptr), FALSE);  // no picture yet
    ASSERT_TRUE(v->RenderScreen());
    const int R = v->m_nGraphRight, top = v->m_nGraphTop + 18;
    EXPECT_FALSE(Is(v->GetImage(), R + 9, top + 6, kView));  // line 1 not active: filled
    v->m_nActiveLine = 1;
    // There is no RenderScreen between the change of the active line and the probe: the new box
    // must come from DrawLegend painting over the existing picture.
    EXPECT_EQ(v->DrawLegend(nullptr), TRUE);
    EXPECT_TRUE(Is(v->GetImage(), R + 9, top + 6, kView));  // its inner box now
}

}  // namespace
}  // namespace vqui
