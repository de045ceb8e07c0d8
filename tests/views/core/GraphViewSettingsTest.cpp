// Appearance settings of a graph view: the shared profile sections, the copy
// from the active view, and the property sheet's values.
#include <cstring>
#include <memory>

#include "platform/CProfile.h"
#include "platform/IniFile.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

// These tests load, save and edit the look of a CGraphViewState and compare its fields with known
// values. Loading cases write profile entries first and then call Loaded, because an entry written
// later would not reach a view already loaded. Sheet cases take a copy with GetGraphProperties,
// alter it and hand it back through ApplyGraphProperties. The profile is shared program state; the
// base fixture points it at a scratch file in SetUp, so one test's entries do not reach the next.
class GraphViewSettings : public GraphViewTest {
protected:
    // Passing nullptr makes the profile the source of the whole look; passing a view makes its
    // colours and pens win over the profile. The check is EXPECT because the ASSERT macros return
    // without a value and do not compile in a function that returns one.
    std::unique_ptr<CGraphViewState> Loaded(const CGraphViewState* active = nullptr) {
        auto v = std::make_unique<CGraphViewState>();
        EXPECT_EQ(v->LoadGraphSettings(active), 1);
        return v;
    }
    // The escapement is left out, so one check serves all eight fonts although the Y unit font is
    // turned.
    static void ExpectDefaultFont(const LOGFONT& f) {
        EXPECT_EQ(f.lfHeight, 13);
        EXPECT_EQ(f.lfWidth, 7);
        EXPECT_EQ(f.lfWeight, 400);
        EXPECT_EQ(f.lfCharSet, 134);
        EXPECT_STREQ(f.lfFaceName, "Arial");
    }
};

TEST_F(GraphViewSettings, EmptyProfileGivesTheDefaultLook) {
    auto v = Loaded();
    // A COLORREF is 0x00BBGGRR, with blue in the high byte and red in the low one. So 0xFFFF00
    // below is cyan, not yellow, and 0x0000FF is red.
    EXPECT_EQ(v->ViewBackColor, 0xC0C0C0u);
    EXPECT_EQ(v->GraphBackColor, 0xFFFFFFu);
    EXPECT_EQ(v->GraphFrameColor, 0x000000u);
    EXPECT_EQ(v->AxisColor, 0x800080u);
    EXPECT_EQ(v->GridColor, 0x008080u);
    EXPECT_EQ(v->ScaleColor, 0x400000u);
    EXPECT_EQ(v->MarkColor, 0xFF0000u);
    EXPECT_EQ(v->NoteColor, 0x000080u);
    EXPECT_EQ(v->InfoBackColor, 0xFFFF00u);
    EXPECT_EQ(v->InfoTextColor, 0xFF0000u);
    EXPECT_EQ(v->m_crCursorValue, 0xC00000u);
    EXPECT_EQ(v->Cursor1Color, 0x0000FFu);
    EXPECT_EQ(v->Cursor2Color, 0xFF0000u);
    const COLORREF lines[8] = {0x0000FF, 0xFF0000, 0x000000, 0x00FF00,
                               0x966400, 0x640096, 0x009664, 0x649600};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v->LineColor[i], lines[i]) << i;
        EXPECT_EQ(v->LineWidth[i], 1);
        EXPECT_EQ(v->LineStyle[i], PS_SOLID);
    }
    // These two checks pin the byte order: GetRValue takes the low byte of 0x0000FF and GetBValue
    // the third byte of 0xFF0000. Reading the table as RGB would swap the two lines' colours.
    EXPECT_EQ(GetRValue(v->LineColor[0]), 255);  // line 0 red
    EXPECT_EQ(GetBValue(v->LineColor[1]), 255);  // line 1 blue
    EXPECT_TRUE(v->Grid);
    EXPECT_TRUE(v->Stat);
    EXPECT_TRUE(v->Legend);
    const BOOL items[5] = {1, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v->StatItem[i], items[i]) << i;
    // The count is derived from the item flags: 1 + 1 + 0 + 0 + 0 = 2.
    EXPECT_EQ(v->m_nStatItemCount, 2);
    EXPECT_EQ(v->DigitsX, 2);
    // The printf format follows from the number of decimals, so DigitsX 2 gives "%.2f".
    EXPECT_EQ(v->m_strFormatX, "%.2f");
    EXPECT_EQ(v->m_strFormatY, "%.2f");
    for (int i = 0; i < 8; ++i) ExpectDefaultFont(*v->Font(i));
    // Escapement counts tenths of a degree counterclockwise: 900 is 90 degrees, text that reads
    // upwards, and 0 is level text.
    EXPECT_EQ(v->FontUnitY.lfEscapement, 900);
    EXPECT_EQ(v->FontCoordX.lfEscapement, 0);
}

// The text is compared without regard to case, and a number or another word for yes counts as
// false.
TEST_F(GraphViewSettings, FlagTextsCountAsTrueOnlyWhenTheySayTrue) {
    const struct {
        const char* text;
        BOOL expected;
    } cases[] = {{"TRUE", 1}, {"true", 1}, {"True", 1}, {"yes", 0}, {"1", 0}, {"", 0}, {"FALSE", 0}};
    for (const auto& c : cases) {
        WriteProfileString("Options", "Grid", c.text);
        // Grid is on by default and item 4 is off. Testing both shows that the text decides and
        // not the default: "yes" has to turn Grid off, and "TRUE" has to turn the item on.
        WriteProfileString("Options", "StatItem4", c.text);
        auto v = Loaded();
        EXPECT_EQ(v->Grid, c.expected) << c.text;
        EXPECT_EQ(v->StatItem[4], c.expected) << c.text;
        // Items 0 and 1 are on by default, so the count is 2, or 3 when item 4 reads as true.
        EXPECT_EQ(v->m_nStatItemCount, 2 + c.expected) << c.text;
    }
}

// With an active view given, colours, line widths and line styles come from that view, while
// flags, decimals and fonts are still read from the profile.
TEST_F(GraphViewSettings, NewViewCopiesColoursAndPensOfTheActiveViewButFontsAndOptionsFromProfile) {
    auto active = std::make_unique<CGraphViewState>();
    active->ViewBackColor = 0x112233;
    active->m_crCursorValue = 0x445566;
    active->LineColor[7] = 0x010203;
    active->LineWidth[2] = 4;
    active->LineStyle[3] = PS_DOT;
    active->GridWidth = 3;
    active->CursorStyle = PS_DASH;
    active->Grid = 1;
    active->DigitsY = 5;
    active->FontStat.lfHeight = 30;

    // Each entry contradicts the active view, so the loaded value tells its source: 0x0000AA
    // against 0x112233, FALSE against 1, 3 decimals against 5, and font height 20 against 30.
    WriteProfileInt("Colors", "View Back", 0x0000AA);
    WriteProfileString("Options", "Grid", "FALSE");
    WriteProfileInt("Axises", "DigitsY", 3);
    // The numbers stand in LOGFONT order, from height, width, escapement, orientation and weight
    // through the byte fields to the face name. They are decimal despite the leading zeros: 0020
    // must give 20, where an octal reading would give 16.
    WriteProfileString("Fonts", "Stat", "0020 0009 0000 0000 0700 000 000 000 134 001 002 002 034 SimSun");

    auto v = Loaded(active.get());
    EXPECT_EQ(v->ViewBackColor, 0x112233u);
    EXPECT_EQ(v->m_crCursorValue, 0x445566u);
    EXPECT_EQ(v->LineColor[7], 0x010203u);
    EXPECT_EQ(v->LineWidth[2], 4);
    EXPECT_EQ(v->LineStyle[3], PS_DOT);
    EXPECT_EQ(v->GridWidth, 3);
    EXPECT_EQ(v->CursorStyle, PS_DASH);
    EXPECT_FALSE(v->Grid);
    EXPECT_EQ(v->DigitsY, 3);
    EXPECT_EQ(v->m_strFormatY, "%.3f");
    EXPECT_EQ(v->FontStat.lfHeight, 20);
    EXPECT_EQ(v->FontStat.lfWeight, 700);
    EXPECT_STREQ(v->FontStat.lfFaceName, "SimSun");
}

// A round trip: view a is saved, the file is inspected directly, then view b loads without an
// active view. Passing a as the active view would copy its colours and pens past the profile and
// prove nothing about the saving.
TEST_F(GraphViewSettings, SavedLookIsWhatTheNextViewReads) {
    auto a = std::make_unique<CGraphViewState>();
    // The fifteen colours get fifteen different values, so two keys mixed up in saving or loading
    // show as a mismatch.
    a->ViewBackColor = 0x010101;
    a->GraphBackColor = 0x020202;
    a->GraphFrameColor = 0x030303;
    a->AxisColor = 0x040404;
    a->GridColor = 0x050505;
    a->ScaleColor = 0x060606;
    a->CoordXColor = 0x070707;
    a->CoordYColor = 0x080808;
    a->MarkColor = 0x090909;
    a->NoteColor = 0x0A0A0A;
    a->InfoBackColor = 0x0B0B0B;
    a->InfoTextColor = 0x0C0C0C;
    a->m_crCursorValue = 0x0D0D0D;
    a->Cursor1Color = 0x0E0E0E;
    a->Cursor2Color = 0x0F0F0F;
    for (int i = 0; i < 8; ++i) {
        a->LineColor[i] = 0x100000u + static_cast<COLORREF>(i);
        a->LineWidth[i] = i + 1;
        a->LineStyle[i] = i % 5;
    }
    a->GridWidth = 2;
    a->AxisWidth = 3;
    a->ScaleWidth = 4;
    a->CursorWidth = 5;
    a->GridStyle = 1;
    a->AxisStyle = 2;
    a->ScaleStyle = 3;
    a->CursorStyle = 4;
    a->Grid = 0;
    a->Stat = 0;
    a->Legend = 1;
    const BOOL items[5] = {0, 1, 1, 0, 1};
    for (int i = 0; i < 5; ++i) a->StatItem[i] = items[i];
    a->DigitsX = 0;
    a->DigitsY = 6;
    a->FontMark.lfHeight = 25;
    a->FontMark.lfItalic = 1;
    std::strcpy(a->FontNote.lfFaceName, "宋体");
    // ASSERT ends the test here, since the checks below mean nothing if the save failed.
    ASSERT_EQ(a->SaveGraphSettings(), 1);

    // The values are in the profile file itself, under the keys the other
    // program parts read.
    CIniFile file(CProfile::Instance().GetPath());
    // The fallback of -1 differs from each expected number, so a missing key fails the check.
    EXPECT_EQ(file.GetInt("Colors", "View Back", -1), 0x010101);
    EXPECT_EQ(file.GetInt("Colors", "Line7", -1), 0x100007);
    // The keys count lines from 0: LineWidth5 belongs to index 5, whose width was set to 5 + 1 =
    // 6.
    EXPECT_EQ(file.GetInt("LineTypes", "LineWidth5", -1), 6);
    // Flags are stored as the words TRUE and FALSE, the form in which the loader recognises a true
    // flag.
    EXPECT_EQ(file.GetString("Options", "StatItem2"), "TRUE");
    EXPECT_EQ(file.GetString("Options", "Grid"), "FALSE");
    EXPECT_EQ(file.GetInt("Axises", "DigitsY", -1), 6);

    CProfile::Instance().Reload();
    auto b = Loaded();
    EXPECT_EQ(b->ViewBackColor, a->ViewBackColor);
    EXPECT_EQ(b->GraphBackColor, a->GraphBackColor);
    EXPECT_EQ(b->GraphFrameColor, a->GraphFrameColor);
    EXPECT_EQ(b->AxisColor, a->AxisColor);
    EXPECT_EQ(b->GridColor, a->GridColor);
    EXPECT_EQ(b->ScaleColor, a->ScaleColor);
    EXPECT_EQ(b->CoordXColor, a->CoordXColor);
    EXPECT_EQ(b->CoordYColor, a->CoordYColor);
    EXPECT_EQ(b->MarkColor, a->MarkColor);
    EXPECT_EQ(b->NoteColor, a->NoteColor);
    EXPECT_EQ(b->InfoBackColor, a->InfoBackColor);
    EXPECT_EQ(b->InfoTextColor, a->InfoTextColor);
    EXPECT_EQ(b->m_crCursorValue, a->m_crCursorValue);
    EXPECT_EQ(b->Cursor1Color, a->Cursor1Color);
    EXPECT_EQ(b->Cursor2Color, a->Cursor2Color);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(b->LineColor[i], a->LineColor[i]) << i;
        EXPECT_EQ(b->LineWidth[i], a->LineWidth[i]) << i;
        EXPECT_EQ(b->LineStyle[i], a->LineStyle[i]) << i;
    }
    EXPECT_EQ(b->GridWidth, 2);
    EXPECT_EQ(b->AxisWidth, 3);
    EXPECT_EQ(b->ScaleWidth, 4);
    EXPECT_EQ(b->CursorWidth, 5);
    EXPECT_EQ(b->GridStyle, 1);
    EXPECT_EQ(b->AxisStyle, 2);
    EXPECT_EQ(b->ScaleStyle, 3);
    EXPECT_EQ(b->CursorStyle, 4);
    EXPECT_EQ(b->Grid, 0);
    EXPECT_EQ(b->Stat, 0);
    EXPECT_EQ(b->Legend, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b->StatItem[i], items[i]) << i;
    // The count was never set in a; loading derives it from the flags: 0 + 1 + 1 + 0 + 1 = 3.
    EXPECT_EQ(b->m_nStatItemCount, 3);
    EXPECT_EQ(b->m_strFormatX, "%.0f");
    EXPECT_EQ(b->m_strFormatY, "%.6f");
    EXPECT_EQ(b->FontMark.lfHeight, 25);
    EXPECT_EQ(b->FontMark.lfItalic, 1);
    EXPECT_STREQ(b->FontNote.lfFaceName, "宋体");
}

// Both ways into the font, the profile and the property sheet, have to end with escapement 900 and
// orientation 0, whatever was asked for.
TEST_F(GraphViewSettings, YUnitFontIsAlwaysWrittenUpwards) {
    WriteProfileString("Fonts", "UnitY", "0013 0007 0450 0450 0400 000 000 000 134 001 002 002 034 Arial");
    auto v = Loaded();
    EXPECT_EQ(v->FontUnitY.lfEscapement, 900);
    EXPECT_EQ(v->FontUnitY.lfOrientation, 0);

    GraphPropertyValues sheet = v->GetGraphProperties();
    // Slot 3 of the sheet's fonts is the Y unit font. The values ask for level text with a slanted
    // orientation, and applying them must override both.
    sheet.Fonts[3].lfEscapement = 0;
    sheet.Fonts[3].lfOrientation = 450;
    v->ApplyGraphProperties(sheet, 13);
    EXPECT_EQ(v->FontUnitY.lfEscapement, 900);
    EXPECT_EQ(v->FontUnitY.lfOrientation, 0);
}

// The expected font comes from GetDefaultFont, so the test stays right if the default changes.
// Several fields are compared to show that the failed parse leaves no half-filled LOGFONT.
TEST_F(GraphViewSettings, UnparsableFontTextGivesTheDefaultFont) {
    WriteProfileString("Fonts", "Cursor", "not a font");
    auto v = Loaded();
    LOGFONT def;
    GetDefaultFont(&def);
    EXPECT_EQ(v->FontCursor.lfHeight, def.lfHeight);
    EXPECT_EQ(v->FontCursor.lfWidth, def.lfWidth);
    EXPECT_EQ(v->FontCursor.lfWeight, def.lfWeight);
    EXPECT_EQ(v->FontCursor.lfCharSet, def.lfCharSet);
    EXPECT_STREQ(v->FontCursor.lfFaceName, def.lfFaceName);
}

// Decimals outside 0..7 would build a format printf does not define (and
// widths that overflow the readout); they are held to the range.
TEST_F(GraphViewSettings, DecimalsFromTheProfileAreHeldToZeroToSeven) {
    const struct {
        int stored;
        int digits;
        const char* format;
    } cases[] = {{-3, 0, "%.0f"}, {0, 0, "%.0f"}, {7, 7, "%.7f"}, {12, 7, "%.7f"}, {1000000, 7, "%.7f"}};
    for (const auto& c : cases) {
        WriteProfileInt("Axises", "DigitsX", c.stored);
        auto v = Loaded();
        EXPECT_EQ(v->DigitsX, c.digits) << c.stored;
        // The format is built from the limited number: a stored 12 gives "%.7f", not "%.12f".
        EXPECT_EQ(v->m_strFormatX, c.format) << c.stored;
    }
}

TEST_F(GraphViewSettings, SheetValuesReachTheViewExceptTheFrameColour) {
    auto v = Loaded();
    // This colour differs from the default 0x000000, so applying the sheet may neither replace it
    // nor reset it.
    v->GraphFrameColor = 0x123456;
    // Starting from the view's own values means that fields not changed below are applied as they
    // already were.
    GraphPropertyValues s = v->GetGraphProperties();
    s.ViewBackColor = 0x000001;
    s.CursorValueColor = 0x000002;
    s.LineColor[6] = 0x000003;
    s.LineWidth[6] = 9;
    s.CursorWidth = 2;
    s.Legend = 0;
    s.ScaleType = 2;
    s.TimeType = 1;
    s.CoordMaxY = 10.0f;
    s.CoordMinY = -2.0f;
    s.DigitsX = 4;
    s.DigitsY = 1;
    ASSERT_EQ(v->ApplyGraphProperties(s, 13), 1);
    EXPECT_EQ(v->ViewBackColor, 0x000001u);
    EXPECT_EQ(v->m_crCursorValue, 0x000002u);
    EXPECT_EQ(v->LineColor[6], 0x000003u);
    EXPECT_EQ(v->LineWidth[6], 9);
    EXPECT_EQ(v->CursorWidth, 2);
    EXPECT_EQ(v->Legend, 0);
    EXPECT_EQ(v->ScaleType, 2);
    EXPECT_EQ(v->TimeType, 1);
    EXPECT_FLOAT_EQ(v->CoordMaxY, 10.0f);
    EXPECT_FLOAT_EQ(v->CoordMinY, -2.0f);
    // Applying the sheet rebuilds the formats too: 4 decimals give "%.4f" and 1 gives "%.1f".
    EXPECT_EQ(v->m_strFormatX, "%.4f");
    EXPECT_EQ(v->m_strFormatY, "%.1f");
    EXPECT_EQ(v->GraphFrameColor, 0x123456u);
}

// ScaleType 1 is the automatic scale. Choosing it sets the Y zoom back from 4 to 1.
TEST_F(GraphViewSettings, AutomaticScaleFromTheSheetDropsTheYZoom) {
    auto v = Loaded();
    v->ZoomY = 4.0f;
    GraphPropertyValues s = v->GetGraphProperties();
    s.ScaleType = 1;
    v->ApplyGraphProperties(s, 13);
    EXPECT_FLOAT_EQ(v->ZoomY, 1.0f);
}

TEST_F(GraphViewSettings, StatisticsSwitchedOnPlaceTheirBoxAtTheGraphsTopRight) {
    // The box is 101 wide and ends at the graph's right edge: 500 - 101 = 399. For a graph ending
    // at 60 the left side would be -41, so it is held at 0.
    const struct {
        int graphRight;
        RECT box;
    } cases[] = {{500, RECT{399, 1, 500, 27}}, {60, RECT{0, 1, 60, 27}}};
    for (const auto& c : cases) {
        auto v = Loaded();
        // Statistics are on by default and must be off first, because the box is placed on the
        // change from off to on.
        v->Stat = 0;
        v->m_nGraphRight = c.graphRight;
        GraphPropertyValues s = v->GetGraphProperties();
        s.Stat = 1;
        s.StatItem[2] = 1;
        s.StatItemCount = 3;
        v->ApplyGraphProperties(s, 13);
        EXPECT_EQ(v->m_trackerStat.m_rect, c.box) << c.graphRight;
        EXPECT_EQ(v->m_trackerStat.m_sizeMin, (SIZE{50, 20}));
        EXPECT_EQ(v->m_trackerStat.m_nHandleSize, 5);
        EXPECT_EQ(v->StatItem[2], 1);
        EXPECT_EQ(v->m_nStatItemCount, 3);
    }
}

TEST_F(GraphViewSettings, StatisticsLeftOnKeepTheirBoxWhereTheUserPutIt) {
    auto v = Loaded();
    v->Stat = 1;
    v->m_nGraphRight = 500;
    // A newly placed box would be {399, 1, 500, 27} for this graph, so a rectangle left unchanged
    // shows that no placing took place.
    v->m_trackerStat.m_rect = RECT{10, 20, 110, 80};
    GraphPropertyValues s = v->GetGraphProperties();
    v->ApplyGraphProperties(s, 13);
    EXPECT_EQ(v->m_trackerStat.m_rect, (RECT{10, 20, 110, 80}));
}

// With Stat off in the sheet its item flags are ignored: items 0 and 4 keep their defaults 1 and
// 0, although the sheet asks for the opposite.
TEST_F(GraphViewSettings, StatisticsSwitchedOffKeepTheItemsTheViewHad) {
    auto v = Loaded();
    GraphPropertyValues s = v->GetGraphProperties();
    s.Stat = 0;
    s.StatItem[0] = 0;
    s.StatItem[4] = 1;
    v->ApplyGraphProperties(s, 13);
    EXPECT_EQ(v->StatItem[0], 1);
    EXPECT_EQ(v->StatItem[4], 0);
}

}  // namespace
}  // namespace vqtest
