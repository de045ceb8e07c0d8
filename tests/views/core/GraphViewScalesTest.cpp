// Scales, display ranges, origins, pixel factors, the graph rectangle, the
// logical mapping and the geometry of frame, grid, ticks and labels.
#include <cmath>
#include <memory>

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

// Fixture for the tests that need a view. SizedView gives them a graph 511 pixels wide and 361
// high, columns 65 to 575 and rows 15 to 375, and most expected numbers below derive from that
// rectangle. ScaleType 0 is the symmetric range, 1 the automatic one and 2 the fixed coordinates;
// DrawMode 0 is Y-t and 1 is X-Y.
class GraphViewScales : public GraphViewTest {
protected:
    // The origins are integers, so isfinite cannot judge them; the magnitude limit stands in and
    // catches an origin computed from a nearly zero range. Y must also be strictly ordered,
    // because its range is a divisor. The X limits are tested for being finite, not for their
    // order.
    static bool Finite(const CGraphViewState& v) {
        return std::isfinite(v.m_fYMax) && std::isfinite(v.m_fYMin) && std::isfinite(v.m_fXMax) &&
               std::isfinite(v.m_fXMin) && std::isfinite(v.m_fPixelX) && std::isfinite(v.m_fPixelY) &&
               v.m_fYMax > v.m_fYMin && std::abs(v.m_nOriginY) < 1000000 &&
               std::abs(v.m_nOriginX) < 1000000;
    }
};

// Values below ten in magnitude go to whole units (5.2 gives 6 and 5), larger ones to tens (1234
// gives 1240 and 1230). An exact multiple beyond ten still moves in one direction: 1230 stays
// going up but drops to 1220 going down, and -1230 mirrors this. The last case is far outside the
// 32-bit integer range, so the rounding must not pass through an int.
TEST(ScaleLimits, RoundToWholeTens) {
    const struct {
        double a, up, down;
    } cases[] = {
        {0, 0, 0},           {5.2, 6, 5},         {-5.2, -5, -6},      {10, 10, 10},
        {-10, -10, -10},     {20, 20, 10},        {1234, 1240, 1230},  {1230, 1230, 1220},
        {-1234, -1230, -1240}, {-1230, -1220, -1230}, {10.5, 20, 10}, {-10.5, -10, -20},
        {6, 6, 6},           {3.2, 4, 3},         {-16.16, -10, -20},  {-41.4, -40, -50},
        {123456789012345.0, 123456789012350.0, 123456789012340.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundUpScaleLimit(c.a), c.up) << c.a;
        EXPECT_DOUBLE_EQ(RoundDownScaleLimit(c.a), c.down) << c.a;
    }
}

// The mantissa keeps two decimals, and the exponent loses its plus sign and all but two digits. An
// exponent of 100 therefore reads "00", so the text is unambiguous only for exponents of one or
// two digits.
TEST(ScaleLimits, ShortExponentKeepsTheLastTwoExponentDigits) {
    EXPECT_EQ(FormatShortExp(12345.0), "1.23e04");
    EXPECT_EQ(FormatShortExp(-12345.0), "-1.23e04");
    EXPECT_EQ(FormatShortExp(20000.0), "2.00e04");
    EXPECT_EQ(FormatShortExp(1.5e100), "1.50e00");
}

struct RangeCase {
    const char* name;
    int scaleType;
    // One inner vector for each virtual line, handed to FillVirtual as it stands.
    std::vector<std::vector<float>> lines;
    float yMax, yMin;
};

// The automatic margin widens away from zero by 1.2 and towards zero by 0.8, before rounding. For
// "negative" the maximum is -20.2 x 0.8 = -16.16, rounded up to -10, and the minimum -34.5 x 1.2 =
// -41.4, rounded down to -50. "two lines" takes its extremes over both lines: 2 x 1.2 = 2.4 gives
// 3 and -3 x 1.2 = -3.6 gives -4.
TEST_F(GraphViewScales, DisplayRangeFollowsTheScaleType) {
    const RangeCase cases[] = {
        // Automatic: margins, then whole tens.
        {"flat", 1, {{5, 5, 5, 5}}, 6, 3},
        {"negative", 1, {{-34.5f, -20.2f, -30}}, -10, -50},
        {"positive", 1, {{12, 1234}}, 1490, 9},  // 12 x 0.8 = 9.6 rounds down to 9
        {"two lines", 1, {{0, 1}, {-3, 2}}, 3, -4},
        // Symmetric: the largest full scale of the lines (virtual lines: 5000).
        {"symmetric", 0, {{1, 2}}, 5000, -5000},
    };
    for (const RangeCase& c : cases) {
        auto v = SizedView();
        FillVirtual(v.get(), c.lines);
        v->ScaleType = c.scaleType;
        // Sets the logical extents, from which the Y-t limits 0 and 1023 checked below follow.
        v->InitLineScales();
        ASSERT_EQ(v->ComputeYRange(), 1);
        EXPECT_FLOAT_EQ(v->m_fYMax, c.yMax) << c.name;
        EXPECT_FLOAT_EQ(v->m_fYMin, c.yMin) << c.name;
        EXPECT_FLOAT_EQ(v->m_fXMax, 1023.0f) << c.name;
        EXPECT_FLOAT_EQ(v->m_fXMin, 0.0f) << c.name;
    }
}

TEST_F(GraphViewScales, SymmetricRangeTakesTheLargestAbsoluteFullScale) {
    SetActiveChannels({0, 1});
    g_ChannelTable[0].fullScale = 2000.0f;
    // The negative full scale shows that magnitudes are compared: a signed comparison would pick
    // 2000.
    g_ChannelTable[1].fullScale = -7000.0f;
    auto v = SizedView();
    v->LineCount = 2;
    v->LineData[0] = 0;
    v->LineData[1] = 1;
    v->InitLineScales();
    EXPECT_FLOAT_EQ(v->m_fFullScale[1], 7000.0f);
    EXPECT_FLOAT_EQ(v->m_fYMax, 7000.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, -7000.0f);
    // Origin: bottom - height / range x (-min) = 375 - 361 / 14000 x 7000.
    EXPECT_EQ(v->m_nOriginY, 194);
    // In Y-t the X minimum is 0, so the origin falls on the graph's left edge.
    EXPECT_EQ(v->m_nOriginX, 65);
}

TEST_F(GraphViewScales, AutomaticScaleWithoutDataIsSymmetric) {
    auto v = SizedView();
    v->ScaleType = 1;
    // Without valid data there are no extremes to take, so the automatic type ends in the same
    // default of 5000 either way as the symmetric one.
    v->m_bDataValid = 0;
    v->ComputeYRange();
    EXPECT_FLOAT_EQ(v->m_fYMax, 5000.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, -5000.0f);
}

TEST_F(GraphViewScales, FixedCoordinatesAreTakenAsTheyAre) {
    auto v = SizedView();
    v->ScaleType = 2;
    v->CoordMaxY = 10.0f;
    v->CoordMinY = -2.0f;
    // In Y-t the fixed X coordinates have no effect; they count once DrawMode becomes 1 below.
    v->CoordMaxX = 50.0f;
    v->CoordMinX = 40.0f;
    v->ComputeYRange();
    v->ComputePixelFactors();
    EXPECT_FLOAT_EQ(v->m_fYMax, 10.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, -2.0f);
    EXPECT_FLOAT_EQ(v->m_fXMax, 1023.0f);  // Y-t: the logical X extent
    EXPECT_FLOAT_EQ(v->m_fPixelY, 361.0f / 12.0f);
    // The Y-t pixel factor divides by 1024, not by the X range of 1023 - 0. In X-Y it is the width
    // over the coordinate range, 511 / 10 = 51.1.
    EXPECT_FLOAT_EQ(v->m_fPixelX, 511.0f / 1024.0f);

    v->DrawMode = 1;
    v->LineCount = 2;
    v->ComputeYRange();
    v->ComputePixelFactors();
    EXPECT_FLOAT_EQ(v->m_fXMax, 50.0f);
    EXPECT_FLOAT_EQ(v->m_fXMin, 40.0f);
    EXPECT_FLOAT_EQ(v->m_fPixelX, 51.1f);
    // The origin may lie far outside the graph: 51.1 x -40 + 65 = -1979. It marks where X = 0
    // would be, not a visible column.
    EXPECT_EQ(v->m_nOriginX, static_cast<int>(511.0 / 10.0 * -40.0 + 65));
}

TEST_F(GraphViewScales, XYAutomaticRangeTakesXFromEvenAndYFromOddLines) {
    auto v = SizedView();
    FillVirtual(v.get(), {{1, 2, 3}, {100, 200, 150}, {-8, 0, 4}, {7, 7, 7}});
    v->DrawMode = 1;
    v->ScaleType = 1;
    v->ComputeYRange();
    EXPECT_FLOAT_EQ(v->m_fXMax, 5.0f);   // 4 x 1.2 = 4.8 rounds up to 5
    EXPECT_FLOAT_EQ(v->m_fXMin, -10.0f);                    // -8 x 1.2 = -9.6 rounds down to -10
    EXPECT_FLOAT_EQ(v->m_fYMax, 240.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, 5.0f);  // 7 x 0.8 = 5.6 rounds down to 5
}

// Every degenerate range ends as a range the mapping can divide by: no
// infinity and no NaN reaches the origins or the pixel factors.
TEST_F(GraphViewScales, NoDivisionByAZeroRange) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture: they change the view through
        // the parameter and the channels through the global table.
        void (*setup)(CGraphViewState*);
    };
    const Case cases[] = {
        {"zero full scale", [](CGraphViewState* v) { g_ChannelTable[0].fullScale = 0.0f; (void)v; }},
        {"fixed max = min", [](CGraphViewState* v) {
             v->ScaleType = 2;
             v->CoordMaxY = v->CoordMinY = 3.0f;
         }},
        {"fixed max below min", [](CGraphViewState* v) {
             v->ScaleType = 2;
             v->CoordMaxY = -3.0f;
             v->CoordMinY = 3.0f;
         }},
        {"fixed NaN", [](CGraphViewState* v) {
             v->ScaleType = 2;
             v->CoordMaxY = std::nanf("");
         }},
        {"X-Y fixed X max = min", [](CGraphViewState* v) {
             v->DrawMode = 1;
             v->LineCount = 2;
             v->ScaleType = 2;
             v->CoordMaxX = v->CoordMinX = 1.0f;
         }},
        {"X-Y zero full scales", [](CGraphViewState* v) {
             g_ChannelTable[0].fullScale = 0.0f;
             v->DrawMode = 1;
             v->LineCount = 2;
         }},
        {"one logical column", [](CGraphViewState* v) { v->m_nLogXMax = v->m_nLogXMin = 0; }},
    };
    for (const Case& c : cases) {
        // Two cases zero the full scale of channel 0 in the global table, so it is restored before
        // each case; otherwise the zero would leak into the later ones.
        SetDefaultChannelParam(0);
        auto v = SizedView();
        // Both lines use channel 0, so one zero full scale makes the X and the Y range degenerate
        // together in the X-Y case.
        v->LineData[0] = v->LineData[1] = 0;
        c.setup(v.get());
        // InitLineScales sets the logical extents itself and would overwrite the single column
        // this case has prepared, so the range is computed directly.
        if (std::string(c.name) == "one logical column") {
            v->ComputeYRange();
        } else {
            v->InitLineScales();
        }
        // The order matters: the pixel factors divide by the range just computed.
        v->ComputePixelFactors();
        v->ComputeCurvePixelX();
        EXPECT_TRUE(Finite(*v)) << c.name << ": " << v->m_fYMax << " " << v->m_fYMin << " "
                                << v->m_fPixelX << " " << v->m_fPixelY;
    }
}

// Equal limits keep the maximum and put the minimum one unit below it: 3 gives 3 and 2, -7 gives
// -7 and -8. In X-Y the same holds for the X limits.
TEST_F(GraphViewScales, FixedRangeOfZeroWidthIsGuardedAsTheAutomaticOne) {
    auto v = SizedView();
    v->ScaleType = 2;
    v->CoordMaxY = v->CoordMinY = 3.0f;
    v->ComputeYRange();
    EXPECT_FLOAT_EQ(v->m_fYMax, 3.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, 2.0f);
    v->DrawMode = 1;
    v->LineCount = 2;
    v->CoordMaxX = v->CoordMinX = -7.0f;
    v->ComputeYRange();
    EXPECT_FLOAT_EQ(v->m_fXMax, -7.0f);
    EXPECT_FLOAT_EQ(v->m_fXMin, -8.0f);
}

// Unlike equal limits, reversed ones are not repaired around their own values: -3 and 3 are
// discarded for the default range.
TEST_F(GraphViewScales, FixedRangeTheWrongWayRoundFallsBackToTheSymmetricDefault) {
    auto v = SizedView();
    v->ScaleType = 2;
    v->CoordMaxY = -3.0f;
    v->CoordMinY = 3.0f;
    v->ComputeYRange();
    EXPECT_FLOAT_EQ(v->m_fYMax, 5000.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, -5000.0f);
}

// A zero full scale gives the limits 0 and -0, which are equal, so the one-unit rule applies and
// the range becomes 0 to -1.
TEST_F(GraphViewScales, ZeroFullScalesAreGuardedAsTheAutomaticRange) {
    g_ChannelTable[0].fullScale = 0.0f;
    auto v = SizedView();
    v->LineData[0] = 0;
    v->ScaleType = 0;
    v->InitLineScales();
    EXPECT_FLOAT_EQ(v->m_fYMax, 0.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, -1.0f);
}

TEST_F(GraphViewScales, LineFactorsComeFromTheChannelTableExceptForVirtualLines) {
    g_ChannelTable[4].voltsPerCount = 0.5f;
    // The strain factor is applied on top of the volts per count: 0.5 x 3 = 1.5. The negative full
    // scale is stored as its magnitude and mirrored into the line minimum.
    g_ChannelTable[4].strainFactor = 3.0f;
    g_ChannelTable[4].fullScale = -2000.0f;
    auto v = SizedView();
    v->LineData[0] = 4;
    v->InitLineScales();
    EXPECT_FLOAT_EQ(v->m_fVoltsPerCount[0], 0.5f);
    EXPECT_FLOAT_EQ(v->m_fStrainPerCount[0], 1.5f);
    EXPECT_FLOAT_EQ(v->m_fFullScale[0], 2000.0f);
    EXPECT_FLOAT_EQ(v->m_fLineMin[0], -2000.0f);

    v->LineType = 2;
    // Virtual lines are numbered from 128. They have no row in the channel table, so they get unit
    // factors and a full scale of 5000.
    v->LineData[0] = 128;
    v->InitLineScales();
    EXPECT_FLOAT_EQ(v->m_fVoltsPerCount[0], 1.0f);
    EXPECT_FLOAT_EQ(v->m_fStrainPerCount[0], 1.0f);
    EXPECT_FLOAT_EQ(v->m_fFullScale[0], 5000.0f);
    EXPECT_FLOAT_EQ(v->m_fLineMax[0], 5000.0f);
}

// While the host opens layout windows, InitLineScales rewrites the view's own LineType from 3 to 1
// and also resets a field of the host, so the call has effects outside the view.
TEST_F(GraphViewScales, WindowsFromALayoutFileShowMeasuredChannels) {
    host.m_bOpeningLayoutWindows = true;
    host.m_nYBHShow = 5;
    auto v = SizedView();
    v->LineType = 3;
    v->LineData[0] = 0;
    v->InitLineScales();
    EXPECT_EQ(v->LineType, 1);
    EXPECT_EQ(host.m_nYBHShow, 0);
}

// In Y-t the X extent is 0 to 1023 whatever the converter range is; in X-Y it is the same as Y,
// from -N to N - 1.
TEST_F(GraphViewScales, LogicalExtentsFollowTheDisplayAndTheADRange) {
    const struct {
        int drawMode, maxAD, xMin, xMax, yMin, yMax;
    } cases[] = {
        {0, 8192, 0, 1023, -8192, 8191},
        {1, 8192, -8192, 8191, -8192, 8191},
        {0, 2048, 0, 1023, -2048, 2047},
        {1, 2048, -2048, 2047, -2048, 2047},
    };
    for (const auto& c : cases) {
        host.m_nMaxADBase = c.maxAD;
        auto v = SizedView();
        v->DrawMode = c.drawMode;
        v->LineCount = 2;
        v->InitLineScales();
        EXPECT_EQ(v->m_nLogXMin, c.xMin);
        EXPECT_EQ(v->m_nLogXMax, c.xMax);
        EXPECT_EQ(v->m_nLogYMin, c.yMin);
        EXPECT_EQ(v->m_nLogYMax, c.yMax);
        // The logical Y origin is the graph's bottom edge.
        EXPECT_EQ(v->PrepareGraphMapping().LPtoDP(POINT{0, c.yMin}).y, v->m_nGraphBottom);
        // One count above the maximum still lands on the top row, because 16384 x 360 / 16383 =
        // 360.02 rounds to 360.
        EXPECT_EQ(v->PrepareGraphMapping().LPtoDP(POINT{0, c.yMax + 1}).y, v->m_nGraphTop);
    }
}

TEST_F(GraphViewScales, KeptYZoomReferenceKeepsTheRange) {
    auto v = SizedView();
    v->ZOOMMAX = 1;
    v->ZOOMAND = 0;
    v->ScaleType = 0;
    v->m_bPropertiesApplied = 1;
    v->m_fYMax = 123.0f;
    v->m_fYMin = -7.0f;
    v->InitLineScales();
    EXPECT_FLOAT_EQ(v->m_fYMax, 123.0f);
    // Nothing else is restored, so this flag alone decides here whether the old range is kept or
    // computed afresh.
    v->m_bPropertiesApplied = 0;
    v->InitLineScales();
    EXPECT_FLOAT_EQ(v->m_fYMax, 5000.0f);
}

// The zoom divides the range shown, so a leftover factor of 8 would display an eighth of the
// automatic range.
TEST_F(GraphViewScales, AutomaticScaleResetsTheYZoom) {
    auto v = SizedView();
    v->ScaleType = 1;
    v->ZoomY = 8.0f;
    v->InitLineScales();
    EXPECT_FLOAT_EQ(v->ZoomY, 1.0f);
    EXPECT_EQ(v->m_bGdiCreated, 1);
}

// Width and height count both edge pixels (575 - 65 + 1 = 511), while the viewport extent is the
// plain difference, 510.
struct SizeCase {
    RECT client;
    int left, right, top, bottom, width, height;
    SIZE viewport;
};

// The margins are 65 and 25 pixels across, 15 and 25 down. At 90 x 40 the right edge would be 90 -
// 25 = 65, the same as the left, so right and bottom are held at least one pixel beyond left and
// top. Even an empty client area thus gives a 2 x 2 graph.
TEST_F(GraphViewScales, GraphRectangleFollowsTheClientArea) {
    const SizeCase cases[] = {
        {{0, 0, 600, 400}, 65, 575, 15, 375, 511, 361, {510, 360}},
        {{0, 0, 80, 30}, 65, 66, 15, 16, 2, 2, {1, 1}},    // narrower than the margins
        {{0, 0, 90, 40}, 65, 66, 15, 16, 2, 2, {1, 1}},    // exactly the margins
        {{0, 0, 91, 41}, 65, 66, 15, 16, 2, 2, {1, 1}},    // one pixel more
        {{0, 0, 0, 0}, 65, 66, 15, 16, 2, 2, {1, 1}},
    };
    for (const SizeCase& c : cases) {
        auto v = std::make_unique<CGraphViewState>();
        v->OnSize(c.client);
        EXPECT_EQ(v->m_nGraphLeft, c.left);
        EXPECT_EQ(v->m_nGraphRight, c.right) << c.client.right;
        EXPECT_EQ(v->m_nGraphTop, c.top);
        EXPECT_EQ(v->m_nGraphBottom, c.bottom) << c.client.bottom;
        EXPECT_EQ(v->m_nGraphWidth, c.width);
        EXPECT_EQ(v->m_nGraphHeight, c.height);
        EXPECT_EQ(v->m_rcClient, c.client);
        EXPECT_EQ(v->m_bSized, 1);
        EXPECT_EQ(v->PrepareGraphMapping().m_viewportExt, c.viewport);
        // The statistics box hangs on the client's right edge, not on the graph, and may start
        // left of column 0: a width of 80 gives -20.
        EXPECT_EQ(v->m_trackerStat.m_rect.left, c.client.right - 100);
        // No InitLineScales call precedes this, so a view must be usable right after its size is
        // set.
        EXPECT_TRUE(Finite(*v));
    }
}

// The factor is the new graph width over the old, here 1000 / 500 = 2. It moves the left edge of
// cursor, mark and note boxes (101 becomes 202) while the right edge keeps its value.
TEST_F(GraphViewScales, BoxesKeepTheirPlaceRelativeToTheGraphWhenTheWindowGrows) {
    auto v = std::make_unique<CGraphViewState>();
    v->OnSize(RECT{0, 0, 589, 400});  // graph width 500
    ASSERT_EQ(v->m_nGraphWidth, 500);
    v->m_trackerCursor.m_rect = RECT{30, 20, 130, 70};
    v->MarkCount = 2;
    v->m_pMarkTrackers[0].m_rect = RECT{40, 50, 60, 70};
    v->m_pMarkTrackers[1].m_rect = RECT{101, 50, 120, 70};
    v->NoteCount = 1;
    v->m_pNoteTrackers[0].m_rect = RECT{7, 9, 17, 19};
    v->OnSize(RECT{0, 0, 1089, 400});  // graph width 1000, same height
    ASSERT_EQ(v->m_nGraphWidth, 1000);
    EXPECT_EQ(v->m_trackerCursor.m_rect, (RECT{60, 20, 130, 70}));
    EXPECT_EQ(v->m_pMarkTrackers[0].m_rect, (RECT{80, 50, 60, 70}));
    EXPECT_EQ(v->m_pMarkTrackers[1].m_rect, (RECT{202, 50, 120, 70}));
    EXPECT_EQ(v->m_pNoteTrackers[0].m_rect, (RECT{14, 9, 17, 19}));
}

// The cursor box moves if there is a cursor and the host is not creating a view; each condition is
// broken in turn.
TEST_F(GraphViewScales, BoxesStayWhileTheMainFrameCreatesTheViewOrWithoutCursor) {
    auto v = std::make_unique<CGraphViewState>();
    v->OnSize(RECT{0, 0, 589, 400});
    v->m_trackerCursor.m_rect = RECT{30, 20, 130, 70};
    v->CursorNumber = 0;
    v->OnSize(RECT{0, 0, 1089, 400});
    EXPECT_EQ(v->m_trackerCursor.m_rect.left, 30);  // no cursor: the readout box stays

    v->CursorNumber = 1;
    host.m_bCreatingView = true;
    // Going from width 1000 to 500 would move the edge from 30 to 15 if the host flag were
    // ignored.
    v->OnSize(RECT{0, 0, 589, 400});
    EXPECT_EQ(v->m_trackerCursor.m_rect.left, 30);
}

// The first call has no earlier graph width to form a factor from, so a position set beforehand
// must survive it.
TEST_F(GraphViewScales, FirstSizeDoesNotMoveTheBoxes) {
    auto v = std::make_unique<CGraphViewState>();
    v->m_trackerCursor.m_rect = RECT{30, 20, 130, 70};
    v->OnSize(RECT{0, 0, 1089, 400});
    EXPECT_EQ(v->m_trackerCursor.m_rect.left, 30);
}

TEST_F(GraphViewScales, LogicalMappingPutsTheRawRangeOnTheGraph) {
    auto v = SizedView();
    const CGraphMapping m = v->PrepareGraphMapping();
    // The negative Y extent turns the axis over: logical values grow upwards while device rows
    // grow downwards.
    EXPECT_EQ(m.m_windowExt, (SIZE{1023, -16383}));
    EXPECT_EQ(m.m_windowOrg, (POINT{0, -8192}));
    EXPECT_EQ(m.m_viewportExt, (SIZE{510, 360}));
    EXPECT_EQ(m.m_viewportOrg, (POINT{65, 375}));
    EXPECT_EQ(m.LPtoDP(POINT{0, -8192}), (POINT{65, 375}));  // bottom-left corner
    EXPECT_EQ(m.LPtoDP(POINT{1023, 8191}), (POINT{575, 15}));
    EXPECT_EQ(m.DPtoLP(POINT{575, 15}), (POINT{1023, 8191}));
}

// GDI conversions round to the nearest unit (halves away from zero).
TEST(GraphMapping, ConversionsRoundToTheNearestUnit) {
    // One pixel is 1023 / 510, about 2.006 logical units. Column 320 is 255 pixels in, giving
    // 511.5, the half that rounds away from zero to 512. Backwards, 511 and 512 share column 320,
    // so a round trip through pixels need not return the same logical value.
    const CGraphMapping m(SIZE{1023, -16383}, POINT{0, -8192}, SIZE{510, 360}, POINT{65, 375});
    const struct {
        int device, logical;
    } toLogical[] = {{65, 0}, {66, 2}, {67, 4}, {320, 512}, {575, 1023}, {64, -2}};
    for (const auto& c : toLogical) EXPECT_EQ(m.DPtoLPX(c.device), c.logical) << c.device;
    const struct {
        int logical, device;
    } toDevice[] = {{0, 65}, {1, 65}, {3, 66}, {511, 320}, {512, 320}, {1023, 575}, {-3, 64}};
    for (const auto& c : toDevice) EXPECT_EQ(m.LPtoDPX(c.logical), c.device) << c.logical;
}

// An extent of zero would be a divisor in one direction or the other; taken as 1, the mapping
// becomes a pure shift by (10, 20).
TEST(GraphMapping, DegenerateExtentsAreTakenAsOneUnit) {
    const CGraphMapping m(SIZE{0, 0}, POINT{0, 0}, SIZE{0, 0}, POINT{10, 20});
    EXPECT_EQ(m.LPtoDP(POINT{3, 4}), (POINT{13, 24}));
    EXPECT_EQ(m.DPtoLP(POINT{13, 24}), (POINT{3, 4}));
}

TEST_F(GraphViewScales, PixelAndIndexConversionsGoThroughTheMapping) {
    auto v = SizedView();
    v->ZoomX = 1.0f;
    v->ScreenDataLeft = 0;
    EXPECT_EQ(v->IndexToPixel(0), 65);
    EXPECT_EQ(v->IndexToPixel(1023), 575);
    EXPECT_EQ(v->PixelToIndex(65), 0);
    EXPECT_EQ(v->PixelToIndex(575), 1023);
    // The index is multiplied by the zoom before mapping, so 511 becomes logical 1022. Backwards,
    // 1023 / 2 = 511.5 is truncated to 511.
    v->ZoomX = 2.0f;  // a window of 512 samples across the graph
    EXPECT_EQ(v->IndexToPixel(511), v->PrepareGraphMapping().LPtoDPX(1022));
    EXPECT_EQ(v->PixelToIndex(575), 511);
    // A zoom of 0 behaves as 1, so the right edge is index 1023 again.
    v->ZoomX = 0.0f;  // never a division by zero
    EXPECT_EQ(v->PixelToIndex(575), 1023);
}

TEST_F(GraphViewScales, FrameAndGridAreAtTheGraphsTenths) {
    auto v = SizedView();
    GraphFrameGeometry g = v->GetFrameGeometry();
    // Right and bottom of the frame lie two pixels beyond the graph's last column and row.
    EXPECT_EQ(g.frame, (RECT{65, 15, 577, 377}));
    // Nine inner lines in each direction, the vertical ones first (0 to 8), then the horizontal
    // ones (9 to 17). The borders at zero and ten tenths belong to the frame.
    ASSERT_EQ(g.grid.size(), 18u);
    EXPECT_EQ(g.grid[0].from, (POINT{65 + 511 / 10, 16}));
    EXPECT_EQ(g.grid[0].to, (POINT{65 + 511 / 10, 376}));
    EXPECT_EQ(g.grid[8].from.x, 65 + 511 * 9 / 10);
    EXPECT_EQ(g.grid[9].from, (POINT{66, 15 + 361 / 10}));
    EXPECT_EQ(g.grid[9].to, (POINT{575, 15 + 361 / 10}));

    v->Grid = 0;
    EXPECT_TRUE(v->GetFrameGeometry().grid.empty());

    v->m_fPrintScaleX = 5.0f;
    v->m_fPrintScaleY = 4.0f;
    // The two-pixel surplus is scaled along with the rest: 577 x 5 = 2885 and 377 x 4 = 1508.
    EXPECT_EQ(v->GetFrameGeometry().frame, (RECT{325, 60, 2885, 1508}));
}

TEST_F(GraphViewScales, TicksAreMinorAndMajorOnBothAxes) {
    auto v = SizedView();
    GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    // Eleven positions, 0 to 10, with two ticks each: index 2u is the X tick and 2u + 1 the Y
    // tick. Position 0 is the left end of X but the top of Y.
    ASSERT_EQ(a.ticks.size(), 22u);
    // u = 0: major; the X tick first, then the Y tick.
    EXPECT_EQ(a.ticks[0].from, (POINT{65, 377}));
    EXPECT_EQ(a.ticks[0].to, (POINT{65, 381}));
    EXPECT_EQ(a.ticks[1].from, (POINT{65, 15}));
    EXPECT_EQ(a.ticks[1].to, (POINT{59, 15}));
    // u = 1: minor.
    EXPECT_EQ(a.ticks[2].to, (POINT{65 + 51, 378}));
    EXPECT_EQ(a.ticks[3].to, (POINT{62, 15 + 36}));
    EXPECT_EQ(v->m_bTimeInSeconds, 1);
    // Bands: left of the graph, above it, right of right + 2, below bottom + 2.
    EXPECT_EQ(a.bands[0], (RECT{0, 0, 65, 400}));
    EXPECT_EQ(a.bands[1], (RECT{0, 0, 600, 15}));
    EXPECT_EQ(a.bands[2], (RECT{577, 0, 600, 400}));
    EXPECT_EQ(a.bands[3], (RECT{0, 377, 600, 400}));
}

TEST_F(GraphViewScales, TimeLabelsCountFromTheWindowStartInSeconds) {
    host.m_fMsPerSample = 1.0f;  // 1000 samples per second
    host.m_fSetRate = 1.0f;
    auto v = SizedView();
    v->NowStartData = 2048;
    // This zoom makes the window end on the last of 1024 samples: 1.024 s shrinks to 1.023 s, so
    // the end label is 2.048 + 1.023 = 3.071, shown as 3.07.
    v->ZoomX = 1024.0f / 1023.0f;
    GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    ASSERT_EQ(a.xLabels.size(), 3u);
    EXPECT_EQ(a.xLabels[0].text, "2.05");
    EXPECT_EQ(a.xLabels[2].text, "3.07");  // 1.024 / (1024/1023) + 2.048
    EXPECT_NEAR(a.xValues[2], 1.024 / (1024.0 / 1023.0) + 2.048, 1e-6);
    EXPECT_EQ(a.unitX.text, "s");
    EXPECT_EQ(a.unitY.text, "mV");
    // Centred on the tick, top at bottom + 6.
    const int w = static_cast<int>(a.xLabels[1].text.size()) * 7;
    // Default text metrics count 7 pixels a character, so a label of four characters starts 14
    // pixels left of column 320.
    EXPECT_EQ(a.xLabels[1].topLeft, (POINT{65 + 511 * 5 / 10 - w / 2, 381}));
}

// On paper the places on the graph are scaled and the texts, measured in
// printer units already, are taken off them as they are: four printer units
// across and three down per view pixel, with fonts of 20-unit characters
// 40 units high.
TEST_F(GraphViewScales, PrintedLabelsAndUnitsSitAgainstTheirScaledTicks) {
    host.m_fMsPerSample = 1.0f;
    host.m_fSetRate = 1.0f;
    auto v = SizedView();  // graph 65..575 x 15..375, 511 x 361
    v->m_fYMax = 100.0f;
    // The symmetric range makes the middle label "0.0", whose three characters fix the width of 60
    // units used below.
    v->m_fYMin = -100.0f;
    v->m_fPrintScaleX = 4.0f;
    v->m_fPrintScaleY = 3.0f;
    AxisTextMetrics m;
    m.xLabelAvgCharWidth = m.yLabelAvgCharWidth = m.unitXAvgCharWidth = m.unitYAvgCharWidth = 20;
    m.xLabelHeight = m.yLabelHeight = m.unitXHeight = m.unitYHeight = 40;
    const GraphAxisLayout a = v->BuildAxisLayout(false, m);
    // "0.0" at the middle tick (row 15 + 180): right edge at (65 - 10) x 4,
    // centred on 195 x 3.
    ASSERT_EQ(a.yLabels[1].text, "0.0");
    EXPECT_EQ(a.yLabels[1].topLeft, (POINT{220 - 60, 585 - 20}));
    // The middle X label, centred on column 65 + 255, top at (375 + 6) x 3.
    const int xw = static_cast<int>(a.xLabels[1].text.size()) * 20;
    EXPECT_EQ(a.xLabels[1].topLeft, (POINT{1280 - xw / 2, 1143}));
    // "s" centred at three quarters of the graph (65 + 383).
    EXPECT_EQ(a.unitX.text, "s");
    EXPECT_EQ(a.unitX.topLeft, (POINT{1792 - 10, 1143}));
    // "mV" upwards, its height left of (65 - 10) x 4, its middle at
    // (15 + 90 + 5) x 3.
    EXPECT_EQ(a.unitY.text, "mV");
    // The text runs upwards, so it starts half its length below its middle: two characters of 20
    // units give the 20 added to 330.
    EXPECT_EQ(a.unitY.topLeft, (POINT{220 - 40, 330 + 20}));
}

TEST_F(GraphViewScales, YLabelsShortenLargeValues) {
    auto v = SizedView();
    v->m_fYMax = 20000.0f;
    v->m_fYMin = 0.0f;
    GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_EQ(a.yLabels[0].text, "2.00e04");
    EXPECT_EQ(a.yLabels[1].text, "1.00e04");
    EXPECT_EQ(a.yLabels[2].text, "0.0");
    // Right edge at left - 10, centred on the tick.
    EXPECT_EQ(a.yLabels[2].topLeft, (POINT{65 - 10 - 3 * 7, 376 - 13 / 2}));

    v->m_fYMax = 100.0f;
    v->m_fYMin = -100.0f;
    // The labels show the range divided by the zoom, 100 / 4 = 25, while the stored limits stay as
    // they are.
    v->ZoomY = 4.0f;
    a = v->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_EQ(a.yLabels[0].text, "25.0");
    EXPECT_EQ(a.yLabels[2].text, "-25.0");
}

TEST_F(GraphViewScales, XYLabelsShowTheXRange) {
    auto v = SizedView();
    v->DrawMode = 1;
    v->LineCount = 2;
    v->m_fXMin = -20000.0f;
    v->m_fXMax = 20.0f;
    GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_EQ(a.xLabels[0].text, "-2.00e04");
    // The middle is -20000 + 20020 / 2 = -9990. It keeps the plain form, whereas 10000 in the Y
    // label test is already shortened.
    EXPECT_EQ(a.xLabels[1].text, "-9990.0");
    EXPECT_EQ(a.xLabels[2].text, "20.0");
}

TEST_F(GraphViewScales, ClockTimeLabelsShowHoursMinutesSeconds) {
    host.m_fMsPerSample = 1.0f;
    host.m_timeStart = 1700000000;
    auto v = SizedView();
    v->TimeType = 1;
    v->NowStartData = 5000;  // 5 s after the start
    v->ZoomX = 1.0f;
    GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    const std::string expected = FormatDateTime(1700000000 + 5);
    // The last eight characters are the time of day. Taking them from FormatDateTime keeps the
    // test independent of the machine's time zone.
    EXPECT_EQ(a.xLabels[0].text, expected.substr(expected.size() - 8));
}

// The full-record axis is in the record's time: its ends are the first and
// the last envelope column, which share the whole record, partial last block
// included.
TEST_F(GraphViewScales, FullRecordAxisIsInTheRecordsTime) {
    host.m_fSetRate = 1.0f;
    host.m_fMsPerSample = 20.0f;  // 50 Hz
    const struct {
        int samples, blocks;
        const char *mid, *end;
    } cases[] = {
        {5120, 5, "51.15", "102.30"},  // 5 samples a column: the last starts at 5115 (102.30 s)
        {9880, 9, "98.70", "197.40"},  // 10 a column, 988 columns: the last starts at 9870
        {600, 0, "5.99", "11.98"},     // one sample a column
    };
    // The samples per column are the total over 1024, rounded up: 5120 gives 5, 9880 / 1024 = 9.65
    // gives 10, and 600 gives 1. The end label is the start of the last column, for instance 599 x
    // 0.02 s = 11.98 s.
    for (const auto& c : cases) {
        host.m_nTotalDataCount = c.samples;
        host.m_nDataBlockCount = c.blocks;
        auto v = SizedView();
        GraphAxisLayout a = v->BuildAxisLayout(true, AxisTextMetrics{});
        EXPECT_EQ(a.xLabels[0].text, "0.00") << c.samples;
        EXPECT_EQ(a.xLabels[1].text, c.mid) << c.samples;
        EXPECT_EQ(a.xLabels[2].text, c.end) << c.samples;
        EXPECT_EQ(a.unitX.text, "s") << c.samples;
        EXPECT_EQ(a.unitY.text, "mV") << c.samples;
    }
    // The torsion test counts pulses: 0.5 pulses a sample, rate 2.
    host.m_nMeasureMode = 1;
    host.m_fSetRate = 2.0f;
    // The block count is still 0 from the last case above, yet the last column starts at 5115 as
    // for five blocks, so the column width follows the sample count. The 20 ms sample time does
    // not enter the pulse values either.
    host.m_nTotalDataCount = 5120;
    g_ChannelTable[9].kind = kKindPulse;
    g_ChannelTable[9].strainFactor = 0.5f;
    SetChannelUnit(g_ChannelTable[9], "圈");
    auto v = SizedView();
    GraphAxisLayout a = v->BuildAxisLayout(true, AxisTextMetrics{});
    EXPECT_NEAR(a.xValues[2], 5115 * 0.5 * 2.0, 1e-6);
    EXPECT_EQ(a.unitX.text, "圈");
}

TEST_F(GraphViewScales, UnitTextsNameTheActiveLine) {
    SetChannelUnit(g_ChannelTable[0], "με");
    SetChannelUnit(g_ChannelTable[1], "kN");
    host.m_virtualNames = {"力", "位移"};
    auto v = SizedView();
    v->LineCount = 2;
    v->LineData[0] = 0;
    v->LineData[1] = 1;
    // The Y unit follows the active line, not the first one.
    v->m_nActiveLine = 1;
    EXPECT_EQ(v->BuildAxisLayout(false, AxisTextMetrics{}).unitY.text, "kN");

    v->DrawMode = 1;  // the pair of the active line: X line 0, Y line 1
    GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_EQ(a.unitX.text, "με");
    EXPECT_EQ(a.unitY.text, "kN");

    v->DrawMode = 0;
    v->LineType = 2;
    // The name index is the line number less 128, so 129 picks the second virtual name.
    v->LineData[1] = 129;
    EXPECT_EQ(v->BuildAxisLayout(false, AxisTextMetrics{}).unitY.text, "位移");

    // The Y unit runs upwards left of the graph.
    a = v->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_EQ(a.unitY.topLeft.x, 65 - 13 - 10);
    // The length is counted in GBK, not as the size of the string as for the numeric labels,
    // because this unit is not ASCII.
    EXPECT_EQ(a.unitY.topLeft.y, 15 + 361 / 4 + static_cast<int>(GbkLength("位移")) * 7 / 2 + 5);
}

TEST_F(GraphViewScales, PulseAxisInTheTorsionTest) {
    host.m_nMeasureMode = 1;
    host.m_fSetRate = 2.0f;
    g_ChannelTable[9].kind = kKindPulse;
    g_ChannelTable[9].strainFactor = 0.5f;
    SetChannelUnit(g_ChannelTable[9], "圈");
    auto v = SizedView();
    v->ZoomX = 1.0f;
    v->NowStartData = 10;
    GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    // (f x n x u / 10 + 0) x rate / zoom + start x rate, n = 1024.
    EXPECT_NEAR(a.xValues[2], 0.5 * 1024 * 2.0 + 10 * 2.0, 1e-6);
    EXPECT_EQ(a.unitX.text, "圈");
}

TEST_F(GraphViewScales, CurvePointsOfAYtLine) {
    auto v = SizedView();
    FillVirtual(v.get(), {{0, 1000, -1000, 5000}});
    // Set before InitLineScales, because the X pixel factor divides the width by this window: 511
    // / 3.
    v->ScreenDataRight = 3;
    v->InitLineScales();
    v->ComputeCurvePixelX();
    std::vector<POINT> pts;
    v->BuildLineCurve(0, &pts);
    ASSERT_EQ(pts.size(), 4u);
    const double px = v->m_fPixelX, py = v->m_fPixelY;
    EXPECT_FLOAT_EQ(v->m_fPixelX, 511.0f / 3.0f);
    EXPECT_FLOAT_EQ(v->m_fPixelY, 361.0f / 10000.0f);
    EXPECT_EQ(pts[0], (POINT{65, v->m_nOriginY}));
    EXPECT_EQ(pts[1], (POINT{static_cast<int>(px + 65), v->m_nOriginY - static_cast<int>(1000 * py)}));
    EXPECT_EQ(pts[3], (POINT{static_cast<int>(3 * px + 65), v->m_nOriginY - static_cast<int>(5000 * py)}));
    // Rows are truncated toward zero, also below the zero line.
    EXPECT_EQ(pts[2].y, v->m_nOriginY + static_cast<int>(1000 * py));

    // Printing at five times the screen: the first point too is scaled.
    v->m_fPrintScaleX = 5.0f;
    v->m_fPrintScaleY = 5.0f;
    v->BuildLineCurve(0, &pts);
    EXPECT_EQ(pts[0], (POINT{5 * 65, 5 * v->m_nOriginY}));

    v->ScreenDataRight = 0;  // left = right: nothing to draw
    // The vector still holds the four printed points, so an empty result shows that the call
    // clears its output even when it draws nothing.
    v->BuildLineCurve(0, &pts);
    EXPECT_TRUE(pts.empty());
    v->ScreenDataRight = 3;
    // The window is valid again, so the empty result now comes from the data flag alone.
    v->m_bDataValid = 0;
    v->BuildLineCurve(0, &pts);
    EXPECT_TRUE(pts.empty());
}

}  // namespace
}  // namespace vqtest
