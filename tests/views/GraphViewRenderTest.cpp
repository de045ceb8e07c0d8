// The graph view's picture, rendered offscreen into its back buffer: frame,
// grid, curves (with the per-column reduction of wide windows), full-record
// envelope, legend, cursor lines and boxes, and rendering from a worker.
#include <QPainter>
#include <cmath>
#include <thread>

#include "tests/views/GraphUiTestSupport.h"

namespace vqui {
namespace {

constexpr COLORREF kView = RGB(192, 192, 192);
constexpr COLORREF kGraph = RGB(255, 255, 255);
constexpr COLORREF kAxis = RGB(0, 0, 0);
constexpr COLORREF kGrid = RGB(0, 128, 0);
constexpr COLORREF kLine0 = RGB(255, 0, 0);
constexpr COLORREF kCursor = RGB(0, 0, 255);

class GraphViewRenderTest : public GraphUiTest {
protected:
    // Plain colours and no overlays unless a test asks for them.
    static void Plain(CVQ6052View* v) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->ViewBackColor = kView;
        v->GraphBackColor = kGraph;
        v->AxisColor = kAxis;
        v->GridColor = kGrid;
        v->Cursor1Color = kCursor;
        v->LineColor[0] = kLine0;
        v->LineWidth[0] = 1;
        v->LineStyle[0] = PS_SOLID;
        v->GridStyle = PS_SOLID;
        v->GridWidth = 1;
        v->Grid = 1;
        v->Legend = 0;
        v->Stat = 0;
        v->CursorNumber = 0;
        v->CreateGdiObjects();
    }

    static QImage Render(CVQ6052View* v) {
        EXPECT_TRUE(v->RenderScreen());
        return v->GetImage();
    }

    // Shows samples 0..n-1 of the record in the view's buffers.
    static void ShowWindow(CVQ6052View* v, int n) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->NowStartData = 0;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = n - 1;
        v->NormalizeWindow(true);
        ASSERT_EQ(v->AllocLineBuffers(), 1);
        ASSERT_NE(v->LoadScreenData(), 0);
        v->m_bDataValid = 1;
        v->ComputeYRange();
        v->ComputePixelFactors();
    }

    // A recorded view of channel 0 with these samples.
    CVQ6052View* RecordedView(const std::vector<int16_t>& samples, int width, int height) {
        SetActiveChannels({0});
        OpenRecordedProject(static_cast<int>(samples.size()));
        WriteChannelFile(0, samples);
        CVQ6052View* v = MakeView(width, height);
        if (!v) return nullptr;
        Plain(v);
        return v;
    }
};

TEST_F(GraphViewRenderTest, FrameAndGridSitAtTheGraphRectangle) {
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    Plain(v.get());
    const QImage img = Render(v.get());
    ASSERT_EQ(img.width(), 600);
    // Graph 65..575 x 15..375 (width 511, height 361); the frame's rectangle
    // runs to right + 2 and bottom + 2, exclusive.
    EXPECT_EQ(v->m_nGraphLeft, 65);
    EXPECT_EQ(v->m_nGraphRight, 575);
    EXPECT_EQ(v->m_nGraphTop, 15);
    EXPECT_EQ(v->m_nGraphBottom, 375);
    EXPECT_TRUE(Is(img, 65, 200, kAxis));
    EXPECT_TRUE(Is(img, 576, 200, kAxis));
    EXPECT_TRUE(Is(img, 300, 15, kAxis));
    EXPECT_TRUE(Is(img, 300, 376, kAxis));
    EXPECT_TRUE(Is(img, 64, 200, kView));
    EXPECT_TRUE(Is(img, 577, 200, kView));
    EXPECT_TRUE(Is(img, 300, 377, kView));
    EXPECT_TRUE(Is(img, 300, 14, kView));
    // Vertical grid line 1 at 65 + 511 / 10 = 116 from top + 1 to bottom + 1
    // (exclusive); horizontal line 1 at 15 + 361 / 10 = 51 from left + 1 to
    // right (exclusive).
    EXPECT_TRUE(Is(img, 116, 16, kGrid));
    EXPECT_TRUE(Is(img, 116, 375, kGrid));
    EXPECT_TRUE(Is(img, 117, 200, kGraph));
    EXPECT_TRUE(Is(img, 66, 51, kGrid));
    EXPECT_TRUE(Is(img, 574, 51, kGrid));
    EXPECT_TRUE(Is(img, 575, 51, kGraph)) << "a line's end point is not painted";
    EXPECT_TRUE(Is(img, 300, 52, kGraph));
}

TEST_F(GraphViewRenderTest, NoGridWithoutTheFlag) {
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    Plain(v.get());
    v->Grid = 0;
    const QImage img = Render(v.get());
    EXPECT_TRUE(Is(img, 116, 200, kGraph));
    EXPECT_TRUE(Is(img, 300, 51, kGraph));
}

// The curve of a wide window is drawn with a few points per pixel column;
// it must paint exactly what drawing to every sample paints.
class GraphViewReductionTest : public GraphViewRenderTest {
protected:
    // Pixels inside the frame where the view's curve differs from one drawn
    // to every sample (the axis ticks start on the frame's left edge, over
    // the curve, so that column is left out).
    int CurveDifferences(const std::vector<int16_t>& s, std::unique_ptr<CVQ6052View>* out = nullptr) {
        const int n = static_cast<int>(s.size());
        std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
        if (!v) return -1;
        ShowWindow(v.get(), n);
        if (v->m_nPoints != n) return -1;
        const QImage drawn = Render(v.get());
        v->m_bDataValid = 0;
        QImage reference = Render(v.get());
        v->m_bDataValid = 1;
        v->ComputeCurvePixelX();
        {
            QPainter p(&reference);
            CGraphDC dc(&p);
            dc.SelectPen(v->m_penLine[0]);
            const double yf = static_cast<double>(v->ZoomY) * v->m_fPixelY;
            auto pt = [&](int j) {
                const int x = static_cast<int>((j - v->m_nLogXMin) * static_cast<double>(v->m_fPixelX) +
                                               v->m_nGraphLeft);
                const int y = v->m_nOriginY - static_cast<int>(v->LineValue(0, j) * yf);
                return POINT{x, y};
            };
            dc.MoveTo(POINT{v->m_nGraphLeft, pt(0).y});
            for (int j = 1; j < n; ++j) dc.LineTo(pt(j));
        }
        int differences = 0;
        for (int y = v->m_nGraphTop; y <= v->m_nGraphBottom + 1; ++y)
            for (int x = v->m_nGraphLeft + 1; x <= v->m_nGraphRight + 1; ++x)
                if (drawn.pixel(x, y) != reference.pixel(x, y)) {
                    if (differences < 5) ADD_FAILURE() << "differs at " << x << "," << y;
                    ++differences;
                }
        if (out) {
            m_drawn = drawn;
            *out = std::move(v);
        }
        return differences;
    }
    QImage m_drawn;
};

TEST_F(GraphViewReductionTest, WideWindowPaintsTheSamePixelsAsEverySample) {
    const int n = 20000;
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(3000 * std::sin(i * 0.013) + 900 * std::sin(i * 0.9) + (i % 97 == 0 ? 2500 : 0));
    s[12345] = 8000;  // a lone spike must survive
    s[777] = -8000;
    std::unique_ptr<CVQ6052View> v;
    EXPECT_EQ(CurveDifferences(s, &v), 0);
    ASSERT_TRUE(v);
    // The spike's column reaches the spike's row.
    const double yf = static_cast<double>(v->ZoomY) * v->m_fPixelY;
    const int spikeX = static_cast<int>(12345 * static_cast<double>(v->m_fPixelX) + v->m_nGraphLeft);
    const int spikeY = v->m_nOriginY - static_cast<int>(v->LineValue(0, 12345) * yf);
    ASSERT_GE(spikeY, v->m_nGraphTop);
    bool painted = false;
    for (int dx = -1; dx <= 1; ++dx) painted |= Is(m_drawn, spikeX + dx, spikeY, kLine0);
    EXPECT_TRUE(painted);
}

// The curve's last column ends on a row it has visited before: drawing to
// every sample paints that row, so the reduced curve must too.
TEST_F(GraphViewReductionTest, LastColumnReturningToAnExtremeKeepsIt) {
    // With 4000 and 4004 samples over 511 pixels the last sample falls short
    // of the last pixel column and shares the column before it with 7 others.
    for (int n : {4000, 4004}) {
        for (int tail : {0, 1}) {
            std::vector<int16_t> s(static_cast<size_t>(n), 0);
            for (int i = n - 12; i < n; ++i) s[i] = static_cast<int16_t>(((i + tail) % 2) ? 4000 : -4000);
            EXPECT_EQ(CurveDifferences(s), 0) << n << " " << tail;
        }
    }
}

TEST_F(GraphViewRenderTest, CurveColumnsSpanTheirExtremesAndTheLastPointIsNotPainted) {
    // A square wave: every column of 2048 samples over 511 pixels holds both
    // levels where the wave flips.
    const int n = 2048;
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) s[i] = static_cast<int16_t>((i / 64) % 2 ? 4000 : -4000);
    s[n - 1] = 0;
    std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
    ASSERT_TRUE(v);
    ShowWindow(v.get(), n);
    const QImage img = Render(v.get());
    const double yf = static_cast<double>(v->ZoomY) * v->m_fPixelY;
    const int hi = v->m_nOriginY - static_cast<int>(v->LineValue(0, 64) * yf);
    const int lo = v->m_nOriginY - static_cast<int>(v->LineValue(0, 0) * yf);
    ASSERT_LT(hi, lo);
    // Where sample 64 flips the wave, the column is one stroke between them.
    const int x = static_cast<int>(64 * static_cast<double>(v->m_fPixelX) + v->m_nGraphLeft);
    for (int y = hi; y <= lo; ++y) EXPECT_TRUE(Is(img, x, y, kLine0)) << y << " hi " << hi << " lo " << lo << " x " << x << " origin " << v->m_nOriginY;
    // The last sample is the end point of the curve: unpainted.
    const int lastX = static_cast<int>((n - 1) * static_cast<double>(v->m_fPixelX) + v->m_nGraphLeft);
    const int lastY = v->m_nOriginY - static_cast<int>(v->LineValue(0, n - 1) * yf);
    EXPECT_EQ(lastY, v->m_nOriginY);
    EXPECT_FALSE(Is(img, lastX, lastY, kLine0));
}

TEST_F(GraphViewRenderTest, NoCurveWithoutValidData) {
    std::vector<int16_t> s(1024, 3000);
    std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
    ASSERT_TRUE(v);
    ASSERT_EQ(v->m_bDataValid, 1);
    v->m_bDataValid = 0;
    std::unique_ptr<CGraphDC> none;
    EXPECT_EQ(v->DrawCurves(nullptr), 0);
    const QImage img = Render(v.get());
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) red += Is(img, x, y, kLine0);
    EXPECT_EQ(red, 0);
}

TEST_F(GraphViewRenderTest, FullRecordFlatColumnIsOnePixelAndAStrokeJoinsTheNext) {
    std::vector<int16_t> s(1024, 0);
    std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
    ASSERT_TRUE(v);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->m_bFullRecord = 1;
        v->m_nFullColumnCount = 1024;
        for (int t = 0; t < 1024; ++t) v->m_fFullMin[0][t] = v->m_fFullMax[0][t] = 1000.0f;
        v->m_fFullMax[0][512] = 3000.0f;  // one column with a stroke
    }
    const QImage img = Render(v.get());
    v->ComputeFullRecordPixelX();
    const double yf = static_cast<double>(v->ZoomY) * v->m_fPixelY;
    const int y1000 = v->m_nOriginY - static_cast<int>(v->EnvelopeValue(0, 1000.0f) * yf);
    const int y3000 = v->m_nOriginY - static_cast<int>(v->EnvelopeValue(0, 3000.0f) * yf);
    auto colX = [&](int t) { return static_cast<int>(t * static_cast<double>(v->m_fPixelX) + v->m_nGraphLeft); };
    // The last column is flat: its pixel is set although a line would not
    // paint its end point.
    EXPECT_TRUE(Is(img, colX(1023), y1000, kLine0));
    // The stroke of column 512 runs from its minimum up to its maximum.
    for (int y = y3000 + 1; y <= y1000; ++y) EXPECT_TRUE(Is(img, colX(512), y, kLine0)) << y;
}

// The full-record picture drawn from the envelope kept of the file is the
// picture drawn from columns worked out from every sample: records whose
// columns are shorter than an envelope block, a few blocks long, and long
// enough for columns to come from the upper levels; two picture sizes; vertical zoom steps in and
// out, each drawn from a reload of the kept envelope.
TEST_F(GraphViewRenderTest, FullRecordFromTheKeptEnvelopePaintsWhatEverySamplePaints) {
    const struct {
        int samples, width, height;
    } cases[] = {
        {1500, 600, 400}, {5 * 1024 + 3, 1100, 600}, {300 * 1024 + 777, 600, 400}, {2100 * 1024 + 1500, 1100, 600},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> s(static_cast<size_t>(c.samples));
        uint32_t x = 77;
        for (int i = 0; i < c.samples; ++i) {
            x = x * 1664525u + 1013904223u;
            s[i] = static_cast<int16_t>(2500 * std::sin(i * 2e-5) + static_cast<int>(x >> 24) * 3 - 384);
        }
        s[static_cast<size_t>(c.samples / 3)] = 7000;  // lone extremes inside a block
        s[static_cast<size_t>(c.samples / 2 + 1)] = -7000;
        // Every-sample columns: column t takes samples t * per on, the last
        // of the 1024 the rest.
        const int per = (c.samples + 1023) / 1024;
        const int columns = (c.samples - 1) / per + 1;
        std::vector<float> mn(columns), mx(columns), first(columns), last(columns);
        for (int t = 0; t < columns; ++t) {
            const int a = t * per, b = t == 1023 ? c.samples : std::min(c.samples, a + per);
            mn[t] = mx[t] = s[a];
            for (int i = a; i < b; ++i) {
                mn[t] = std::min<float>(mn[t], s[i]);
                mx[t] = std::max<float>(mx[t], s[i]);
            }
            first[t] = s[a];
            last[t] = s[b - 1];
        }
        std::unique_ptr<CVQ6052View> v(RecordedView(s, c.width, c.height));
        ASSERT_TRUE(v);
        ShowWindow(v.get(), std::min(c.samples, 1024));
        v->ToggleFullRecord();
        ASSERT_TRUE(v->m_bFullRecord);
        for (const int step : {0, 1, 1, -1, -1, -1}) {
            const std::string what = std::to_string(c.samples) + " zoom " + std::to_string(v->ZoomY);
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                if (step) v->StepZoomY(step > 0);
                ASSERT_EQ(v->BuildDataFilePaths(), 1);
                ASSERT_NE(v->LoadScreenData(), 0);
            }
            ASSERT_EQ(v->FullRecordColumns(), columns) << what;
            const QImage kept = Render(v.get()).copy();
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                for (int t = 0; t < columns; ++t) {
                    v->m_fFullMin[0][t] = mn[t];
                    v->m_fFullMax[0][t] = mx[t];
                    v->m_fFullFirst[0][t] = first[t];
                    v->m_fFullLast[0][t] = last[t];
                }
            }
            const QImage every = Render(v.get());
            int differences = 0, painted = 0;
            for (int y = 0; y < every.height(); ++y)
                for (int xx = 0; xx < every.width(); ++xx) {
                    painted += Is(every, xx, y, kLine0);
                    if (kept.pixel(xx, y) != every.pixel(xx, y) && differences++ < 5)
                        ADD_FAILURE() << what << " differs at " << xx << "," << y;
                }
            EXPECT_EQ(differences, 0) << what;
            EXPECT_GT(painted, columns / 2) << what;
        }
    }
}

TEST_F(GraphViewRenderTest, LegendShowsOneSquarePerLineAndMarksTheActiveLine) {
    SetActiveChannels({0, 1, 2, 3});
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 200, 0), RGB(0, 0, 255), RGB(200, 0, 200)};
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->LineCount = 4;
        for (int i = 0; i < 4; ++i) {
            v->LineData[i] = i;
            v->LineColor[i] = colours[i];
            v->LineWidth[i] = 1;
            v->LineStyle[i] = PS_SOLID;
        }
        v->m_nActiveLine = 1;
    }
    Plain(v.get());
    for (int i = 0; i < 4; ++i) v->LineColor[i] = colours[i];
    v->Legend = 1;
    v->CreateGdiObjects();
    const QImage img = Render(v.get());
    const int R = v->m_nGraphRight, T = v->m_nGraphTop;
    for (int i = 0; i < 4; ++i) {
        const int top = T + 18 * i;
        EXPECT_TRUE(Is(img, R + 5, top, RGB(0, 0, 0))) << i;        // outline
        EXPECT_TRUE(Is(img, R + 18, top + 13, RGB(0, 0, 0))) << i;  // last outline pixel
        EXPECT_TRUE(Is(img, R + 19, top + 13, kView)) << i;         // right edge exclusive
        EXPECT_TRUE(Is(img, R + 6, top + 1, colours[i])) << i;
        EXPECT_TRUE(Is(img, R + 6, top + 15, kView)) << i;          // 18 pixels apart
    }
    const int top = T + 18;
    EXPECT_TRUE(Is(img, R + 9, top + 6, kView));           // inner box
    EXPECT_TRUE(Is(img, R + 12, top + 7, colours[1]));     // on the cross
    EXPECT_TRUE(Is(img, R + 9, top + 9, colours[1]));
    EXPECT_TRUE(Is(img, R + 6, top + 6, colours[1]));      // outside the inner box
    EXPECT_TRUE(Is(img, R + 9, 15 + 6, colours[0]));       // inactive lines: no box
}

TEST_F(GraphViewRenderTest, CursorLineIsClampedAndHasHandles) {
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    Plain(v.get());
    v->CursorNumber = 1;
    v->CursorPosX1 = 5000;
    v->m_trackerCursor.m_rect = RECT{300, 200, 400, 250};
    QImage img = Render(v.get());
    EXPECT_EQ(v->CursorPosX1, v->m_nGraphRight);
    v->CursorPosX1 = 200;
    img = Render(v.get());
    const int T = v->m_nGraphTop, B = v->m_nGraphBottom;
    EXPECT_TRUE(Is(img, 200, T, kCursor));
    EXPECT_TRUE(Is(img, 200, B, kCursor));
    EXPECT_TRUE(Is(img, 200, B + 1, kAxis)) << "the line ends before bottom + 1";
    EXPECT_TRUE(Is(img, 196, T - 8, kCursor));  // upper handle (196..204 x T-8..T-1)
    EXPECT_TRUE(Is(img, 204, T - 1, kCursor));
    EXPECT_TRUE(Is(img, 205, T - 1, kView));
    EXPECT_TRUE(Is(img, 196, B + 2, kCursor));  // lower handle
    EXPECT_TRUE(Is(img, 204, B + 7, kCursor));
    EXPECT_TRUE(Is(img, 204, B + 8, kView));
    // No cursor: no line.
    v->CursorNumber = 0;
    img = Render(v.get());
    EXPECT_TRUE(Is(img, 200, 100, kGraph));
}

TEST_F(GraphViewRenderTest, CursorTicksAndValuesFollowTheData) {
    std::vector<int16_t> s(1024);
    for (int i = 0; i < 1024; ++i) s[i] = static_cast<int16_t>(i * 4);
    std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
    ASSERT_TRUE(v);
    v->CursorNumber = 2;
    v->CursorDataPosX1 = 100;
    v->CursorDataPosX2 = 600;
    v->CursorDataToScreen();
    v->Cursor2Color = RGB(255, 128, 0);
    const QImage img = Render(v.get());
    EXPECT_FLOAT_EQ(v->m_fCursorY1[0], v->LineValue(0, 100));
    EXPECT_FLOAT_EQ(v->m_fCursorY2[0], v->LineValue(0, 600));
    const double yf = static_cast<double>(v->ZoomY) * v->m_fPixelY;
    const int y1 = v->m_nOriginY - static_cast<int>(v->LineValue(0, 100) * yf);
    EXPECT_EQ(v->m_nCursorPixelY1[0], y1);
    // The tick runs from x - 9 to x + 9 (exclusive).
    const int x1 = v->CursorPosX1;
    EXPECT_TRUE(Is(img, x1 - 9, y1, kCursor));
    EXPECT_TRUE(Is(img, x1 + 8, y1, kCursor));
    EXPECT_TRUE(Is(img, v->CursorPosX2, 100, RGB(255, 128, 0)));
    // Dual readout: X1, Y11, X2, Y21, dX, dY1.
    const std::vector<std::string> lines = v->CursorReadoutLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("X1: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Y11: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("X2: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Y21: ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("dX: ", 0), 0u);
    EXPECT_EQ(lines[5].rfind("dY1: ", 0), 0u);
}

TEST_F(GraphViewRenderTest, ReadoutBoxTakesItsSizeFromTheText) {
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    Plain(v.get());
    v->CursorNumber = 1;
    v->InfoBackColor = RGB(255, 255, 200);
    v->m_trackerCursor.m_rect = RECT{200, 100, 210, 105};
    const QImage img = Render(v.get());
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter p(&probe);
    CGraphDC dc(&p);
    dc.SelectFont(v->m_font[4]);
    const int h = dc.TextHeight(), w = dc.AverageCharWidth();
    size_t longest = 0;
    const auto lines = v->CursorReadoutLines();
    ASSERT_EQ(lines.size(), 2u);  // X1 and one Y line
    for (const auto& s : lines) longest = std::max(longest, s.size());
    EXPECT_EQ(v->m_trackerCursor.m_rect.left, 200);
    EXPECT_EQ(v->m_trackerCursor.m_rect.right, 200 + w + w * static_cast<int>(longest));
    EXPECT_EQ(v->m_trackerCursor.m_rect.bottom, 100 + 2 * h);
    EXPECT_TRUE(Is(img, v->m_trackerCursor.m_rect.right - 1, 101, RGB(255, 255, 200)));
}

TEST_F(GraphViewRenderTest, StatisticsBoxShowsOnlyWithDataAndNotWhileSampling) {
    std::vector<int16_t> s(1024);
    for (int i = 0; i < 1024; ++i) s[i] = static_cast<int16_t>(i);
    std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
    ASSERT_TRUE(v);
    v->Stat = 1;
    v->InfoBackColor = RGB(255, 255, 200);
    v->StatItem[0] = v->StatItem[1] = 1;
    v->CountStatItems();
    v->m_trackerStat.m_rect = RECT{300, 200, 310, 210};
    QImage img = Render(v.get());
    EXPECT_FLOAT_EQ(v->m_fStatValue[0], v->LineValue(0, 1023));
    EXPECT_FLOAT_EQ(v->m_fStatValue[1], v->LineValue(0, 0));
    EXPECT_TRUE(Is(img, 301, 201, RGB(255, 255, 200)));
    const auto lines = v->StatisticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("最大值: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("最小值: ", 0), 0u);

    v->m_trackerStat.m_rect = RECT{100, 250, 110, 260};
    g_bSampling = true;
    img = Render(v.get());
    g_bSampling = false;
    EXPECT_FALSE(Is(img, 101, 251, RGB(255, 255, 200)));
}

TEST_F(GraphViewRenderTest, AxisLabelsAreDrawnInTheMargins) {
    std::unique_ptr<CVQ6052View> v(MakeView(600, 400));
    ASSERT_TRUE(v);
    Plain(v.get());
    v->CoordXColor = RGB(0, 0, 160);
    const QImage img = Render(v.get());
    auto inked = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += Is(img, x, y, RGB(0, 0, 160));
        return count;
    };
    // Y labels left of the graph at the top, middle and bottom ticks; X
    // labels below it at the left, middle and right ticks.
    EXPECT_GT(inked(0, 10, 55, 25), 0);
    EXPECT_GT(inked(0, 188, 55, 203), 0);
    EXPECT_GT(inked(40, 381, 95, 398), 0);
    EXPECT_GT(inked(290, 381, 350, 398), 0);
    // Nothing of them inside the graph.
    EXPECT_EQ(inked(66, 16, 575, 375), 0);
}

TEST_F(GraphViewRenderTest, PrintScalesPlaceTheWholeCurveIncludingItsFirstPoint) {
    std::vector<int16_t> s(1024, 2000);
    std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
    ASSERT_TRUE(v);
    v->m_bPrinting = 1;
    v->m_fPrintScaleX = v->m_fPrintScaleY = 5.0f;
    QImage page(3000, 2000, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        EXPECT_TRUE(v->RenderForPrint(&p));
    }
    v->ComputeCurvePixelX();
    const double yf = static_cast<double>(v->ZoomY) * v->m_fPixelY;
    const int row = static_cast<int>((v->m_nOriginY - static_cast<int>(v->LineValue(0, 0) * yf)) * 5.0);
    EXPECT_TRUE(Is(page, 5 * v->m_nGraphLeft + 1, row, kLine0));
    EXPECT_TRUE(Is(page, 5 * v->m_nGraphLeft + 1000, row, kLine0));
    // The frame is scaled too: its right edge at (right + 2) x 5 - 1.
    EXPECT_TRUE(Is(page, 5 * (v->m_nGraphRight + 2) - 1, 1000, kAxis));
    // The screen picture is unchanged by a print.
    v->m_bPrinting = 0;
    const QImage img = Render(v.get());
    EXPECT_FLOAT_EQ(v->m_fPrintScaleX, 1.0f);
    EXPECT_TRUE(Is(img, 65, 200, kAxis));
}

TEST_F(GraphViewRenderTest, AWorkerRendersUnderTheLockWithoutMessages) {
    std::vector<int16_t> s(1024, 2000);
    std::unique_ptr<CVQ6052View> v(RecordedView(s, 600, 400));
    ASSERT_TRUE(v);
    BOOL ok = FALSE;
    std::thread worker([&] {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ok = v->RenderScreen();
    });
    worker.join();
    EXPECT_TRUE(ok);
    QCoreApplication::processEvents();  // the queued repaint
    EXPECT_TRUE(sink.boxes.empty());
    const QImage img = v->GetImage();
    EXPECT_TRUE(Is(img, 65, 200, kAxis));
}

}  // namespace
}  // namespace vqui
