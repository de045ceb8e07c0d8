// The live X-Y trace of a graph view, painted offscreen: each read's samples
// drawn onto the view's picture in the pen of each pair's X line, the trace
// continued through the ring's wrap, and the whole ring of a full repaint.
#include <QPainter>
#include <cmath>

#include "tests/views/GraphUiTestSupport.h"

namespace vqui {
namespace {

constexpr COLORREF kGraph = RGB(255, 255, 255);
constexpr COLORREF kLine[4] = {RGB(255, 0, 0), RGB(10, 20, 30), RGB(0, 160, 0), RGB(30, 20, 10)};
constexpr int kRing = 20480;

class GraphViewXYRenderTest : public GraphUiTest {
protected:
    // A recording X-Y view of lines 0..3 (two pairs), plain colours, scaled
    // so that raw counts -400..400 fill the graph round its centre.
    CVQ6052View* LiveView() {
        g_bSampling = true;
        SetActiveChannels({0, 1, 2, 3});
        CVQ6052View* v = MakeView(600, 400);
        if (!v) return nullptr;
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->DrawMode = 1;
        v->LineType = 1;
        v->LineCount = 4;
        for (int i = 0; i < 4; ++i) {
            v->LineData[i] = i;
            v->LineColor[i] = kLine[i];
            v->LineWidth[i] = 1;
            v->LineStyle[i] = PS_SOLID;
        }
        v->GraphBackColor = kGraph;
        v->Grid = 0;
        v->Legend = 0;
        v->Stat = 0;
        v->CursorNumber = 0;
        v->m_nWindowWidth = v->m_nPoints = 1024;
        EXPECT_EQ(v->AllocLineBuffers(), 1);
        v->m_bDataValid = 1;
        // Two ring entries of 400 counts span the shown range.
        v->m_pRawData[0][0] = 400;
        const float span = v->LineValue(0, 0) * 2.0f;
        v->m_pRawData[0][0] = 0;
        v->m_fXMin = v->m_fYMin = -span / 2;
        v->m_fXMax = v->m_fYMax = span / 2;
        v->ZoomX = v->ZoomY = 1.0f;
        v->m_nOriginX = (v->m_nGraphLeft + v->m_nGraphRight) / 2;
        v->m_nOriginY = (v->m_nGraphTop + v->m_nGraphBottom) / 2;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 0;
        v->m_nXYNewest = v->m_nXYLastDrawn = 0;
        v->CreateGdiObjects();
        return v;
    }
    static void Put(CVQ6052View* v, int pair, int k, int x, int y) {
        v->m_pRawData[2 * pair][k] = static_cast<int16_t>(x);
        v->m_pRawData[2 * pair + 1][k] = static_cast<int16_t>(y);
    }
    // The middle of the segment between ring entries a and b of a pair.
    static POINT Middle(const CVQ6052View& v, int pair, int a, int b) {
        const POINT p = v.XYPoint(2 * pair, a), q = v.XYPoint(2 * pair, b);
        return POINT{(p.x + q.x) / 2, (p.y + q.y) / 2};
    }
    static bool At(const QImage& img, POINT p, COLORREF c) { return Is(img, p.x, p.y, c); }
};

TEST_F(GraphViewXYRenderTest, EachReadDrawsBothPairsInTheirXLinesPens) {
    std::unique_ptr<CVQ6052View> v(LiveView());
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->RenderScreen());
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // Pair 0 runs right along y = 100, pair 1 left along y = -100.
        for (int k = 0; k <= 10; ++k) {
            Put(v.get(), 0, k, -200 + 40 * k, 100);
            Put(v.get(), 1, k, 200 - 40 * k, -100);
        }
        v->ScreenDataRight = 10;
        v->m_nXYNewest = 10;
    }
    EXPECT_TRUE(v->DrawXYIncrement());
    EXPECT_EQ(v->m_nXYLastDrawn, 10);
    const QImage img = v->GetImage();
    EXPECT_TRUE(At(img, Middle(*v, 0, 2, 3), kLine[0]));
    EXPECT_TRUE(At(img, Middle(*v, 1, 2, 3), kLine[2]));
    // Nothing in the Y lines' pens.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            ASSERT_FALSE(Is(img, x, y, kLine[1])) << x << "," << y;
            ASSERT_FALSE(Is(img, x, y, kLine[3])) << x << "," << y;
        }
    // A call without new samples draws nothing more.
    EXPECT_TRUE(v->DrawXYIncrement());
    EXPECT_EQ(v->GetImage(), img);
}

TEST_F(GraphViewXYRenderTest, RunsFirstTraceReplacesTheOldPicture) {
    std::unique_ptr<CVQ6052View> v(LiveView());
    ASSERT_TRUE(v);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // An earlier picture with a trace along y = 200.
        for (int k = 0; k <= 10; ++k) Put(v.get(), 0, k, -200 + 40 * k, 200);
        v->ScreenDataRight = 10;
        v->m_nXYNewest = 10;
    }
    ASSERT_TRUE(v->RenderScreen());
    const POINT old = Middle(*v, 0, 2, 3);
    ASSERT_TRUE(At(v->GetImage(), old, kLine[0]));
    {
        // A new run starts its ring again, its samples along y = -200.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->m_nXYNewest = v->m_nXYLastDrawn = 0;
        for (int k = 0; k <= 5; ++k) Put(v.get(), 0, k, -200 + 40 * k, -200);
        v->ScreenDataRight = 5;
        v->m_nXYNewest = 5;
        v->m_bDataValid = 0;  // a recording's views hold no review data
    }
    EXPECT_TRUE(v->DrawXYIncrement());
    const QImage img = v->GetImage();
    EXPECT_TRUE(At(img, Middle(*v, 0, 2, 3), kLine[0]));
    EXPECT_TRUE(At(img, old, kGraph));
    EXPECT_EQ(v->m_nXYLastDrawn, 5);
    EXPECT_FALSE(v->m_bDataValid);
}

TEST_F(GraphViewXYRenderTest, TraceContinuesThroughTheRingsWrap) {
    std::unique_ptr<CVQ6052View> v(LiveView());
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->RenderScreen());
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // The ring's last entry stands apart; the trace reaches it and goes
        // on to the entries that wrapped to the ring's start.
        Put(v.get(), 0, kRing - 2, -200, -200);
        Put(v.get(), 0, kRing - 1, 200, 200);
        Put(v.get(), 0, 0, 200, -200);
        Put(v.get(), 0, 1, -200, 200);
        v->ScreenDataRight = kRing - 1;
        v->m_nXYLastDrawn = kRing - 2;
        v->m_nXYNewest = 1;
    }
    EXPECT_TRUE(v->DrawXYIncrement());
    const QImage img = v->GetImage();
    EXPECT_TRUE(At(img, Middle(*v, 0, kRing - 2, kRing - 1), kLine[0]));
    EXPECT_TRUE(At(img, Middle(*v, 0, kRing - 1, 0), kLine[0]));
    EXPECT_TRUE(At(img, Middle(*v, 0, 0, 1), kLine[0]));
    // No stroke from the entry before the last straight to the start.
    const POINT skip = Middle(*v, 0, kRing - 2, 0);
    EXPECT_TRUE(At(img, skip, kGraph));
}

TEST_F(GraphViewXYRenderTest, FullRepaintWhileRecordingDrawsTheWholeRing) {
    std::unique_ptr<CVQ6052View> v(LiveView());
    ASSERT_TRUE(v);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // Wrapped, newest at 3: entries 4..20479 lie on the left, 0..3 on
        // the right; the oldest (4) is joined to the ring's end and its start.
        for (int k = 0; k < kRing; ++k) Put(v.get(), 0, k, -300, -300 + (k % 600));
        for (int k = 0; k <= 3; ++k) Put(v.get(), 0, k, 300, 100 * k - 150);
        v->ScreenDataRight = kRing - 1;
        v->m_nXYNewest = 3;
    }
    ASSERT_TRUE(v->RenderScreen());
    const QImage img = v->GetImage();
    // Entry 20479 joins entry 0 (across the graph) and 0..3 are drawn.
    EXPECT_TRUE(At(img, Middle(*v, 0, kRing - 1, 0), kLine[0]));
    EXPECT_TRUE(At(img, Middle(*v, 0, 2, 3), kLine[0]));
    // The newest is not joined back to the oldest.
    EXPECT_TRUE(At(img, Middle(*v, 0, 3, 4), kGraph));
}

}  // namespace
}  // namespace vqui
