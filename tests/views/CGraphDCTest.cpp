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
    void SetUp() override { EnsureApp(); }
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
    EnsureApp();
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
    EnsureApp();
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

TEST(CGraphDCConventions, RectanglesExcludeRightAndBottom) {
    EnsureApp();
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
    EnsureApp();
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
