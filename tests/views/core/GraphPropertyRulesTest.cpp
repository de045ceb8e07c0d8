/*
 * Checks the rules behind the graph property pages by calling each free function with plain values
 * and comparing the exact result, so no window is needed. Font rules turn a LOGFONT into size and
 * style texts and back again, and the line, statistics and coordinate rules are probed at both
 * sides of their limits. The functions share no state here except what a test passes in: the view
 * that TakeCoordPageValues may change, and the flag that CountChosenStatItems writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "views/core/CGraphViewState.h"
#include "views/core/GraphPropertyRules.h"

using namespace GraphPropertyRules;

TEST(GraphPropertyRules, FontTextsFromLogFont) {
    struct Case {
        int height, weight, italic, ppi;
        const char* size;
        const char* style;
    } cases[] = {
        {-16, 400, 0, 96, "-12", "Regular"}, {16, 700, 0, 96, "12", "Bold"},
        {13, 400, 1, 96, "10", "Italic"},    {20, 900, 1, 120, "12", "Bold Italic"},
        {15, 699, 0, 96, "11", "Regular"},
    };
    for (const Case& c : cases) {
        LOGFONT f;
        f.lfHeight = c.height;
        f.lfWeight = c.weight;
        f.lfItalic = static_cast<uint8_t>(c.italic);
        EXPECT_EQ(FontSizeText(f, c.ppi), c.size) << c.height;
        EXPECT_EQ(FontStyleText(f), c.style) << c.weight;
    }
}

TEST(GraphPropertyRules, ChosenFontKeepsWhatThePageDoesNotSet) {
    LOGFONT base;
    base.lfWidth = 7;
    base.lfEscapement = 900;
    base.lfCharSet = 134;
    base.lfPitchAndFamily = 2;
    std::strcpy(base.lfFaceName, "Old");
    // The size goes back to pixels with a positive sign: 12 x 96 / 72 = 16.
    const LOGFONT f = MakeChosenFont(base, true, false, "宋体", "12", "Bold Italic", 96);
    EXPECT_EQ(f.lfHeight, 16);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfStrikeOut, 1);
    EXPECT_EQ(f.lfUnderline, 0);
    EXPECT_STREQ(f.lfFaceName, "宋体");
    EXPECT_EQ(f.lfWidth, 7);
    EXPECT_EQ(f.lfEscapement, 900);
    EXPECT_EQ(f.lfCharSet, 134);
    EXPECT_EQ(f.lfPitchAndFamily, 2);

    const LOGFONT plain = MakeChosenFont(base, false, true, "Arial", "abc", "Regular", 96);
    EXPECT_EQ(plain.lfHeight, 0);  // no number: the default size
    EXPECT_EQ(plain.lfWeight, 400);
    EXPECT_EQ(plain.lfItalic, 0);
    EXPECT_EQ(plain.lfUnderline, 1);
}

TEST(GraphPropertyRules, LongFaceNameIsCutWholeCharactersAndTerminated) {
    // 11 three-byte characters: 33 bytes do not fit; ten (30 bytes) do.
    std::string face;
    for (int i = 0; i < 11; ++i) face += "宋";
    const LOGFONT f = MakeChosenFont(LOGFONT{}, false, false, face, "9", "Regular", 96);
    EXPECT_EQ(std::strlen(f.lfFaceName), 30u);
    // A cut at 31 bytes would leave one stray byte of the eleventh character.
    EXPECT_EQ(std::string(f.lfFaceName), face.substr(0, 30));
}

// Out-of-range values go to the list's first entry, not to the nearest one: width 10 becomes 1,
// not 9.
TEST(GraphPropertyRules, LinePensOutsideTheListsFallBack) {
    const int styles[][2] = {{-1, 0}, {0, 0}, {4, 4}, {5, 0}, {6, 0}};
    for (auto& s : styles) EXPECT_EQ(ClampLineStyle(s[0]), s[1]) << s[0];
    const int widths[][2] = {{0, 1}, {1, 1}, {5, 5}, {6, 6}, {9, 9}, {10, 1}, {-3, 1}};
    for (auto& w : widths) EXPECT_EQ(ClampLineWidth(w[0]), w[1]) << w[0];
}

TEST(GraphPropertyRules, StatItemsCounted) {
    bool off = false;
    const int none[5] = {0, 0, 0, 0, 0};
    const int two[5] = {1, 0, 0, 1, 0};
    EXPECT_EQ(CountChosenStatItems(true, two, &off), 2);
    EXPECT_FALSE(off);
    EXPECT_EQ(CountChosenStatItems(true, none, &off), 0);
    EXPECT_TRUE(off);
    // The flag is still true from the call before, so this also proves that the function clears
    // it.
    EXPECT_EQ(CountChosenStatItems(false, none, &off), 0);
    EXPECT_FALSE(off);  // statistics already off: nothing to say
}

TEST(GraphPropertyRules, CoordValuesFromAFixedScaleViewUndoTheZoom) {
    CGraphViewState view;
    view.ScaleType = 2;
    view.TimeType = 1;
    view.ZoomY = 4.0f;
    view.m_fYMax = 400.0f;
    view.m_fYMin = -200.0f;
    view.CoordMaxX = 50.0f;
    view.CoordMinX = -5.0f;
    view.m_fXMax = 1023.0f;
    view.DigitsX = 3;
    view.DigitsY = 5;
    // For scale type 2 the Y limits are divided by the zoom (400 / 4 = 100) and written back with
    // the zoom set to 1, so a later division changes nothing. X comes from CoordMaxX and
    // CoordMinX, hence 50 and not 1023.
    const CoordPageValues v = TakeCoordPageValues(view);
    EXPECT_FLOAT_EQ(v.yMax, 100.0f);
    EXPECT_FLOAT_EQ(v.yMin, -50.0f);
    EXPECT_FLOAT_EQ(v.xMax, 50.0f);
    EXPECT_FLOAT_EQ(v.xMin, -5.0f);
    EXPECT_EQ(v.digitsX, 3);
    EXPECT_EQ(v.digitsY, 5);
    EXPECT_EQ(v.timeType, 1);
    EXPECT_FLOAT_EQ(view.ZoomY, 1.0f);
    EXPECT_FLOAT_EQ(view.m_fYMax, 100.0f);
    EXPECT_FLOAT_EQ(view.m_fYMin, -50.0f);
}

TEST(GraphPropertyRules, CoordValuesFromOtherScalesLeaveTheViewAlone) {
    for (int type : {0, 1}) {
        CGraphViewState view;
        view.ScaleType = type;
        view.ZoomY = 2.0f;
        view.m_fYMax = 10.0f;
        view.m_fYMin = -10.0f;
        view.m_fXMax = 900.0f;
        view.m_fXMin = 100.0f;
        // The page still gets the unzoomed limits, 10 / 2 = 5, but the view keeps 10 and zoom 2,
        // and X comes from m_fXMax and m_fXMin.
        const CoordPageValues v = TakeCoordPageValues(view);
        EXPECT_FLOAT_EQ(v.yMax, 5.0f);
        EXPECT_FLOAT_EQ(v.yMin, -5.0f);
        EXPECT_FLOAT_EQ(v.xMax, 900.0f);
        EXPECT_FLOAT_EQ(v.xMin, 100.0f);
        EXPECT_FLOAT_EQ(view.ZoomY, 2.0f);
        EXPECT_FLOAT_EQ(view.m_fYMax, 10.0f);
    }
}

TEST(GraphPropertyRules, CoordYRange) {
    EXPECT_TRUE(IsCoordYInRange(1e12));
    EXPECT_TRUE(IsCoordYInRange(-1e12));
    EXPECT_TRUE(IsCoordYInRange(0.0));
    EXPECT_FALSE(IsCoordYInRange(1.0000001e12));
    EXPECT_FALSE(IsCoordYInRange(-2e12));
    // The division gives infinity, which has to fail the upper limit like any other large value.
    EXPECT_FALSE(IsCoordYInRange(1.0 / 0.0));
}
