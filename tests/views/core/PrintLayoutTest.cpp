// The page layout of a print job: which windows go onto the page, their
// places relative to each other, the rows of the page, the print scales of a
// page and where a window's caption row and picture land.
#include <gtest/gtest.h>

#include <vector>

#include "views/core/CPrintLayout.h"

namespace {

constexpr int kCaption = 20;

PrintLayoutView At(int left, int top, int right, int bottom) {
    const RECT r{left, top, right, bottom};
    return PrintLayoutView{r, r};
}

std::vector<BOOL> Printed(const PrintLayoutResult& r) { return r.print; }

TEST(PrintLayout, ThreeWindowsSideBySideAllPrintInTheirScreenArrangement) {
    const std::vector<PrintLayoutView> views{At(0, 100, 400, 400), At(400, 100, 800, 400),
                                             At(800, 100, 1200, 400)};
    const PrintLayoutResult r = ComputePrintLayout(views, 1, false, kCaption);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Printed(r), (std::vector<BOOL>{1, 1, 1}));
    EXPECT_EQ(r.rank, (std::vector<int>{1, 0, 2}));  // the active window first
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.areaWidth, 1201);
    EXPECT_EQ(r.areaHeight, 301);
    EXPECT_EQ(r.rcPrint[0], (RECT{0, 0, 400, 300}));
    EXPECT_EQ(r.rcPrint[2], (RECT{800, 0, 1200, 300}));
    EXPECT_EQ(r.width[2], 401);
    EXPECT_EQ(r.height[2], 301);
}

struct HiddenCase {
    const char* name;
    std::vector<PrintLayoutView> views;
    int active;
    bool maximised;
    std::vector<BOOL> printed;
};

class PrintLayoutHidden : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(PrintLayoutHidden, WindowsBehindOthersStayOffThePage) {
    const HiddenCase& c = GetParam();
    const PrintLayoutResult r = ComputePrintLayout(c.views, c.active, c.maximised, kCaption);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Printed(r), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLayoutHidden,
    ::testing::Values(
        // The later window in rank gives way, whichever comes first in the registry.
        HiddenCase{"overlap", {At(0, 100, 400, 400), At(100, 150, 500, 450)}, 1, false, {0, 1}},
        // The caption above a window counts: 10 pixels below the other's bottom still overlaps.
        HiddenCase{"caption", {At(0, 100, 400, 400), At(0, 410, 400, 700)}, 0, false, {1, 0}},
        HiddenCase{"below", {At(0, 100, 400, 400), At(0, 421, 400, 700)}, 0, false, {1, 1}},
        // A window already off the page still takes a later one it overlaps with it.
        HiddenCase{"chain",
                   {At(0, 100, 400, 400), At(300, 100, 700, 400), At(600, 100, 1000, 400)},
                   0,
                   false,
                   {1, 0, 0}},
        // A maximised window prints alone.
        HiddenCase{"maximised", {At(0, 100, 400, 400), At(400, 100, 800, 400)}, 1, true, {0, 1}}),
    [](const ::testing::TestParamInfo<HiddenCase>& info) { return std::string(info.param.name); });

TEST(PrintLayout, WithoutAnActiveWindowNothingPrints) {
    const PrintLayoutResult r = ComputePrintLayout({At(0, 0, 100, 100)}, -1, false, kCaption);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Printed(r), (std::vector<BOOL>{0}));
}

TEST(PrintLayout, WindowsAboveEachOtherMakeTwoRowsAndTheLowerLosesOneCaption) {
    const PrintLayoutResult r =
        ComputePrintLayout({At(0, 430, 400, 730), At(0, 100, 400, 400)}, 0, false, kCaption);
    EXPECT_EQ(Printed(r), (std::vector<BOOL>{1, 1}));
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.areaHeight, 631);
    EXPECT_EQ(r.rcPrint[1], (RECT{0, 0, 400, 300}));
    EXPECT_EQ(r.rcPrint[0], (RECT{0, 310, 400, 610}));
    EXPECT_EQ(r.row, (std::vector<int>{1, 0}));
}

TEST(PrintLayout, EachRowLosesTheCaptionsOfTheRowsAbove) {
    // Three rows of two windows, 30 screen pixels apart; a window beside the
    // first row starts lower but stays in that row and keeps its place.
    const PrintLayoutResult r = ComputePrintLayout(
        {At(0, 100, 400, 300), At(400, 120, 800, 300), At(0, 330, 400, 530), At(400, 330, 800, 530),
         At(0, 560, 400, 760), At(400, 560, 800, 760)},
        0, false, kCaption);
    EXPECT_EQ(Printed(r), (std::vector<BOOL>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.row, (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(r.rcPrint[1], (RECT{400, 20, 800, 200}));
    EXPECT_EQ(r.rcPrint[2], (RECT{0, 210, 400, 410}));  // 230 - 20
    EXPECT_EQ(r.rcPrint[5], (RECT{400, 420, 800, 620}));  // 460 - 2 x 20
    // The pictures keep their order and their 10-pixel gaps.
    EXPECT_EQ(r.rcPrint[2].top - r.rcPrint[0].bottom, 10);
    EXPECT_EQ(r.rcPrint[4].top - r.rcPrint[2].bottom, 10);
    EXPECT_EQ(r.areaHeight, 661);
}

TEST(PrintLayout, OnlyPrintedWindowsCountAsRows) {
    // A maximised window over a window lower down: one row on paper, so the
    // picture is not squeezed for a caption row that is never printed.
    const PrintLayoutResult r =
        ComputePrintLayout({At(0, 100, 400, 400), At(0, 500, 400, 800)}, 0, true, kCaption);
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.areaHeight, 301);
}

TEST(PrintPage, ScalesMarginAndCaptionFromThePageAndTheScreen) {
    const PrintPageGeometry g = ComputePrintPage(3000, 2000, 1000, 20, 1201, 301, 1);
    EXPECT_EQ(g.margin, 150);
    EXPECT_EQ(g.caption, 40);
    EXPECT_FLOAT_EQ(g.scaleX, 2850.0f / 1201.0f);
    EXPECT_FLOAT_EQ(g.scaleY, (2000.0f - 48.0f) / 301.0f);

    const PrintPageGeometry two = ComputePrintPage(3000, 2000, 1000, 20, 401, 631, 2);
    EXPECT_FLOAT_EQ(two.scaleY, 1904.0f / 611.0f);
}

TEST(PrintPage, AnEmptyAreaKeepsTheScreenScale) {
    const PrintPageGeometry g = ComputePrintPage(3000, 2000, 0, 20, 0, 0, 1);
    EXPECT_EQ(g.caption, 0);
    EXPECT_FLOAT_EQ(g.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(g.scaleY, 1.0f);
}

TEST(PrintPage, PlacementOfCaptionRuleAndPicture) {
    const PrintPageGeometry g = ComputePrintPage(3000, 2000, 1000, 20, 1201, 301, 1);
    const PrintViewPlacement p = ComputePrintPlacement(g, RECT{400, 0, 800, 300}, 401, 0);
    EXPECT_EQ(p.left, 1024);  // trunc(400 x 2.37302 + 75)
    EXPECT_EQ(p.captionTop, 4);
    EXPECT_EQ(p.titleX, 1124);
    EXPECT_EQ(p.ruleY, 40);
    EXPECT_EQ(p.ruleRight, 1024 + 951);
    EXPECT_EQ(p.pictureTop, 48);

    const PrintPageGeometry two = ComputePrintPage(3000, 2000, 1000, 20, 401, 631, 2);
    // The second row's caption row comes after the first row's: 48 units
    // (1.2 x 40) further down than the first row's own.
    const PrintViewPlacement lower = ComputePrintPlacement(two, RECT{0, 310, 400, 610}, 401, 1);
    EXPECT_EQ(lower.captionTop, static_cast<int>(310 * two.scaleY + 48 + 4));
    EXPECT_EQ(lower.pictureTop, static_cast<int>(310 * two.scaleY + 96));
    // Its picture ends on the page: 300 view pixels high, 1904 / 611 each.
    EXPECT_LE(lower.pictureTop + static_cast<int>(300 * two.scaleY), 2000);
    // ... and the first row's picture ends above the second row's caption.
    const PrintViewPlacement upper = ComputePrintPlacement(two, RECT{0, 0, 400, 300}, 401, 0);
    EXPECT_LT(upper.pictureTop + static_cast<int>(300 * two.scaleY), lower.captionTop);
}

}  // namespace
