// The drawing context's conventions: a line leaves out its end point in
// every direction, a line to its own start paints nothing, wide pens draw
// solid, filled rectangles exclude right and bottom.
#include <QPainter>

#include "tests/views/GraphUiTestSupport.h"

namespace vqui {
namespace {

struct LineCase {
    const char* name;
    POINT from;
    POINT to;
    POINT painted;  // a pixel next to the end, on the line
};

class CGraphDCTest : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override { TestApplication(); }
};

TEST_P(CGraphDCTest, LineLeavesOutItsEndPointOnly) {
    const LineCase& c = GetParam();
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        CGraphDC dc(&p);
        dc.SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        EXPECT_EQ(dc.CurrentPosition(), c.to);
    }
    auto black = [&](POINT q) { return (img.pixel(q.x, q.y) & 0xFFFFFF) == 0; };
    EXPECT_TRUE(black(c.from)) << "start";
    EXPECT_FALSE(black(c.to)) << "end";
    EXPECT_TRUE(black(c.painted)) << "next to the end";
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CGraphDCTest,
    ::testing::Values(LineCase{"right", {2, 5}, {10, 5}, {9, 5}}, LineCase{"left", {20, 5}, {10, 5}, {11, 5}},
                      LineCase{"down", {5, 8}, {5, 15}, {5, 14}}, LineCase{"up", {5, 15}, {5, 8}, {5, 9}},
                      LineCase{"upLeft", {30, 30}, {20, 20}, {21, 21}},
                      LineCase{"downRight", {20, 20}, {30, 30}, {29, 29}},
                      LineCase{"steepUp", {30, 30}, {33, 10}, {33, 11}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CGraphDCConventions, ZeroLengthLinePaintsNothingAndSetPixelPaintsOne) {
    TestApplication();
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        CGraphDC dc(&p);
        dc.SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
        dc.MoveTo(4, 4);
        dc.LineTo(4, 4);
        dc.SetPixel(7, 7, RGB(255, 0, 0));
    }
    EXPECT_EQ(img.pixel(4, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(7, 7) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(6, 7) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CGraphDCConventions, WidePensDrawSolidAndThinDashesLeaveGaps) {
    TestApplication();
    QImage img(80, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        CGraphDC dc(&p);
        dc.SelectPen(MakeGdiPen(PS_DASH, 3, RGB(0, 0, 0)));
        dc.Line(POINT{5, 5}, POINT{70, 5});
        dc.SelectPen(MakeGdiPen(PS_DASH, 1, RGB(0, 0, 0)));
        dc.Line(POINT{5, 15}, POINT{70, 15});
    }
    int wideGaps = 0, thinGaps = 0;
    for (int x = 5; x < 70; ++x) {
        wideGaps += (img.pixel(x, 5) & 0xFFFFFF) != 0;
        thinGaps += (img.pixel(x, 15) & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(wideGaps, 0);
    // 18 on, 6 off: pixels 23..28, 47..52 of the line are gaps.
    EXPECT_EQ(thinGaps, 12);
    EXPECT_NE(img.pixel(5 + 18, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(5 + 17, 15) & 0xFFFFFF, 0u);
}

// Pixels of a chain of one-pixel lines walked step by step from their start
// (the line's end left out), a dash pattern of on/off lengths running on
// along the chain; only the pixels inside a w x h picture are kept.
std::vector<uint8_t> WalkChain(const std::vector<POINT>& chain, const std::vector<int>& dashes, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 0);
    int period = 0;
    for (int d : dashes) period += d;
    int64_t dashPos = 0;
    for (size_t n = 1; n < chain.size(); ++n) {
        int64_t x = chain[n - 1].x, y = chain[n - 1].y;
        const int64_t x1 = chain[n].x, y1 = chain[n].y;
        const int64_t dx = std::llabs(x1 - x), dy = std::llabs(y1 - y);
        const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
        int64_t err = dx - dy;
        for (int64_t i = 0; i < std::max(dx, dy); ++i) {
            bool on = true;
            if (period > 0) {
                int64_t p = dashPos++ % period;
                for (size_t k = 0; k < dashes.size(); ++k) {
                    if (p < dashes[k]) {
                        on = k % 2 == 0;
                        break;
                    }
                    p -= dashes[k];
                }
            }
            if (on && x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = 1;
            const int64_t e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
    }
    return px;
}

// Lines that start or end far outside the picture (a curve zoomed up, a
// stroke of a full-record column) paint inside it exactly what walking them
// from their start paints, also for a dashed pen whose pattern runs on from
// line to line.
TEST(CGraphDCConventions, LinesFromFarOutsidePaintWhatTheWholeWalkPaints) {
    TestApplication();
    const struct {
        const char* name;
        std::vector<POINT> chain;
    } cases[] = {
        {"shallow from the left", {{-500, 7}, {60, 20}}},
        {"shallow from the right", {{1000000, 10}, {-3, 12}}},
        {"steep through", {{30, -100000}, {35, 100000}}},
        {"steep upwards", {{3, 1500000}, {37, -2000}}},
        {"diagonal", {{-50, -50}, {100, 100}}},
        {"nearly diagonal", {{-7001, -6999}, {45, 44}}},
        {"enters and leaves", {{-20, 100}, {60, -30}}},
        {"misses", {{-100, -5}, {100, -1}}},
        {"vertical", {{20, -5000}, {20, 30}}},
        {"horizontal", {{-9, 5}, {50, 5}}},
        {"steep inside", {{2, 3}, {9, 38}}},
        {"shallow inside", {{38, 2}, {1, 11}}},
        {"zigzag", {{10, -70000}, {12, 90000}, {13, -3}, {39, 39}, {-90000, 41}}},
    };
    for (int dashed = 0; dashed < 2; ++dashed) {
        for (const auto& c : cases) {
            QImage img(40, 40, QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                CGraphDC dc(&p);
                dc.SelectPen(MakeGdiPen(dashed ? PS_DASH : PS_SOLID, 1, RGB(0, 0, 0)));
                dc.MoveTo(c.chain.front());
                for (size_t k = 1; k < c.chain.size(); ++k) dc.LineTo(c.chain[k]);
            }
            // PS_DASH: 18 pixels on, 6 off.
            const std::vector<uint8_t> want =
                WalkChain(c.chain, dashed ? std::vector<int>{18, 6} : std::vector<int>{}, 40, 40);
            int differ = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    differ += ((img.pixel(x, y) & 0xFFFFFF) == 0) != (want[static_cast<size_t>(y) * 40 + x] != 0);
            EXPECT_EQ(differ, 0) << c.name << (dashed ? " dashed" : "");
        }
    }
}

// A clip keeps, inside it, every pixel the unclipped drawing paints and
// paints nothing outside it, for the context's own lines (thin, solid or
// dashed, the dashes going on through lines that miss the clip) and for
// the painter's (wide pens), pixels of text and fills as well.
TEST(CGraphDCConventions, AClipKeepsInsideItWhatTheWholeDrawingPaints) {
    TestApplication();
    const std::vector<std::vector<POINT>> chains = {
        {{-500, 7}, {60, 20}},
        {{30, -100000}, {35, 100000}},
        {{-50, -50}, {100, 100}},
        {{2, 3}, {9, 38}, {12, 4}, {13, 30}, {39, 1}},
        {{0, 20}, {5, 20}, {6, 2}, {30, 36}, {31, 5}, {38, 38}},
        {{10, -70000}, {12, 90000}, {13, -3}, {39, 39}, {-90000, 41}},
    };
    const RECT clips[] = {{11, 0, 17, 40}, {0, 14, 40, 22}, {5, 5, 33, 29}, {20, 20, 21, 21}, {50, 0, 60, 40}};
    struct Pen {
        int style, width;
    };
    const Pen pens[] = {{PS_SOLID, 1}, {PS_DASH, 1}, {PS_DOT, 1}, {PS_SOLID, 3}, {PS_DASH, 2}};
    auto draw = [](const std::vector<POINT>& chain, Pen pen, const RECT* clip) {
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        CGraphDC dc(&p);
        if (clip) dc.SetClip(*clip);
        dc.FillRect(RECT{8, 8, 24, 15}, RGB(0, 200, 0));
        dc.TextOut(3, 25, "12.5", RGB(0, 0, 255));
        dc.SelectPen(MakeGdiPen(pen.style, pen.width, RGB(0, 0, 0)));
        dc.MoveTo(chain.front());
        for (size_t k = 1; k < chain.size(); ++k) dc.LineTo(chain[k]);
        dc.SetPixel(16, 16, RGB(255, 0, 0));
        return img;
    };
    for (const Pen pen : pens) {
        for (size_t n = 0; n < chains.size(); ++n) {
            const QImage whole = draw(chains[n], pen, nullptr);
            for (const RECT& clip : clips) {
                const QImage part = draw(chains[n], pen, &clip);
                int differ = 0;
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 40; ++x) {
                        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                        const QRgb want = inside ? whole.pixel(x, y) : qRgb(255, 255, 255);
                        differ += (part.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
                    }
                EXPECT_EQ(differ, 0) << "chain " << n << " pen " << pen.style << "/" << pen.width
                                     << " clip " << clip.left << "," << clip.top;
            }
        }
    }
}

TEST(CGraphDCConventions, RectanglesExcludeRightAndBottom) {
    TestApplication();
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        CGraphDC dc(&p);
        dc.FillRect(RECT{2, 2, 6, 6}, RGB(255, 0, 0));
        dc.SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
        dc.Rectangle(RECT{10, 10, 15, 15}, RGB(0, 255, 0));
    }
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(6, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(5, 6) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFF, 0u);       // outline
    EXPECT_EQ(img.pixel(14, 14) & 0xFFFFFF, 0u);       // last outline pixel
    EXPECT_EQ(img.pixel(15, 14) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(12, 12) & 0xFFFFFF, 0x00FF00u);  // inside
}

TEST(CGraphDCConventions, FontsFollowTheRecord) {
    TestApplication();
    LOGFONT lf;
    lf.lfHeight = -20;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "Arial");
    const QFont f = MakeGdiFont(lf);
    EXPECT_EQ(f.pixelSize(), 20);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
    EXPECT_EQ(MakeGdiPen(PS_NULL, 1, 0).style(), Qt::NoPen);
    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
}

}  // namespace
}  // namespace vqui
