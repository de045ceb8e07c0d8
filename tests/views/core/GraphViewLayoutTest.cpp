// The view's section of a layout file: reading, the checks every count and
// index from the file goes through, the further checks of windows made from a
// layout file, and the round trip with the layout writer.
#include <climits>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>

#include "model/CLayoutFile.h"
#include "platform/IniFile.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

// Each test feeds section text to a fresh view against one fixed host. The active channels are 2,
// 5 and 7, the virtual ones 128 and 129, and the rosette groups run to 3 with group 2 undefined.
// The replacement values expected further down follow from these sets, so changing one here
// changes many expectations.
class GraphViewLayout : public GraphViewTest {
protected:
    void SetUp() override {
        GraphViewTest::SetUp();
        SetActiveChannels({2, 5, 7});
        host.m_virtualNames = {"v1", "v2"};  // channels 128 and 129
        host.m_nRosetteGroupCount = 3;
        host.m_undefinedRosetteGroups = {2};
    }
    // A view constructed on line channel 5, then its section read from text.
    std::unique_ptr<CGraphViewState> Read(const std::string& section, int* result = nullptr) {
        auto v = std::make_unique<CGraphViewState>();
        // Channel 5 is active but is not the first of the set. A line that was left alone
        // therefore reads 5, while one replaced by the reader at position 0 reads 2.
        v->LineData[0] = 5;
        CIniFile ini;
        // The header is added here, so callers pass bare keys, each ended by CRLF. The section
        // name has to agree with the index 0 given to LoadLayout below.
        ini.Parse("[View0]\r\n" + section);
        const int r = v->LoadLayout(ini, 0);
        if (result) *result = r;
        return v;
    }
};

TEST_F(GraphViewLayout, TooManyLinesKeepTheLineTheViewWasMadeWith) {
    int r = -1;
    // Nine is one more than a view can hold. LineType=2 and LineData0=128 would be valid by
    // themselves, since virtual channel 128 exists. That neither is taken shows that the count
    // decides for the whole group of line keys.
    auto v = Read("LineType=2\r\nLineCount=9\r\nLineData0=128\r\nViewBackColor=255\r\n", &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(v->LineCount, 1);
    EXPECT_EQ(v->LineType, 1);
    EXPECT_EQ(v->LineData[0], 5);
    EXPECT_EQ(v->ViewBackColor, 255u);  // the rest of the section is read
}

TEST_F(GraphViewLayout, SectionWithoutLineCountReadsNothingElse) {
    // The key missing, zero, negative, and a section without any keys all end the same way: the
    // result is 0 and the view keeps what its constructor and Read gave it, even though a valid
    // ViewBackColor follows in three of the texts.
    for (const char* text : {"ViewBackColor=255\r\n", "LineCount=0\r\nViewBackColor=255\r\n",
                             "LineCount=-4\r\nViewBackColor=255\r\n", ""}) {
        int r = -1;
        auto v = Read(text, &r);
        EXPECT_EQ(r, 0) << text;
        EXPECT_EQ(v->LineCount, 1);
        EXPECT_EQ(v->LineData[0], 5);
        EXPECT_EQ(v->ViewBackColor, 0xC0C0C0u);
    }
}

TEST_F(GraphViewLayout, NoFileReadsNothing) {
    auto v = std::make_unique<CGraphViewState>();
    EXPECT_EQ(v->LoadLayout(std::string(), 0), 0);
    // A file that is not there gives the same 0 as a section without a usable LineCount, so the
    // result alone does not tell a caller which of the two happened.
    EXPECT_EQ(v->LoadLayout(m_dir.File("none.lyt"), 0), 0);
}

TEST_F(GraphViewLayout, LineColoursTakeTheirOwnKeyOrTheirDefault) {
    auto v = Read("LineCount=1\r\nLineColor5=4660\r\n");
    EXPECT_EQ(v->LineColor[5], 4660u);
    EXPECT_EQ(v->LineColor[4], 0x966400u);
    // A COLORREF is laid out as 0x00BBGGRR, so this value is pure red, not blue.
    EXPECT_EQ(v->LineColor[0], 0x0000FFu);
    EXPECT_EQ(v->m_crCursorValue, 0xC00000u);  // no layout key
}

TEST_F(GraphViewLayout, LayoutDefaultsDifferFromTheProfilesWhereTheFileSaysSo) {
    // LineCount is the one key the reader needs in order to go on, so every value checked below is
    // a default taken while reading the section.
    auto v = Read("LineCount=1\r\n");
    EXPECT_EQ(v->Stat, 0);
    EXPECT_EQ(v->Grid, 1);
    EXPECT_EQ(v->ZOOMAND, 0);
    EXPECT_EQ(v->DigitsX, 0);
    EXPECT_EQ(v->m_strFormatY, "%.0f");
    // "FALSE" as the default of the fixed coordinates reads as 0 = 0, which is
    // no range: the symmetric default stands in.
    EXPECT_FLOAT_EQ(v->CoordMaxY, 5000.0f);
    EXPECT_FLOAT_EQ(v->CoordMinY, -5000.0f);
    // The right end is an index that is itself shown, so 0..1023 makes a window of 1024 samples.
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->CursorNumber, 1);
    EXPECT_EQ(v->YBHShowType, "ε1");
    // Windows measures lfEscapement in tenths of a degree: 900 turns the Y unit's text by 90
    // degrees.
    EXPECT_EQ(v->FontUnitY.lfEscapement, 900);
}

TEST_F(GraphViewLayout, YtZoomFollowsTheWindowWhateverTheFileSays) {
    // The last index 511 gives 512 points, but the zoom divides by the index and not by the count:
    // 1024 / 511 is about 2.004. The 8 from the file is dropped, while ZoomY=2 is within its range
    // and stays.
    auto v = Read("LineCount=1\r\nScreenDataRight=511\r\nZoomX=8\r\nZoomY=2\r\n");
    EXPECT_EQ(v->m_nPoints, 512);
    EXPECT_EQ(v->m_nWindowWidth, 512);
    EXPECT_FLOAT_EQ(v->ZoomX, 1024.0f / 511.0f);
    EXPECT_FLOAT_EQ(v->ZoomY, 2.0f);

    // X-Y display takes its lines in pairs and falls back to DrawMode 0 for an odd count, so this
    // section has to name two lines for the zoom check to mean anything.
    v = Read("LineCount=2\r\nLineData1=7\r\nDrawMode=1\r\nZoomX=8\r\nScaleType=0\r\n");
    EXPECT_EQ(v->DrawMode, 1);
    EXPECT_FLOAT_EQ(v->ZoomX, 8.0f);  // X-Y keeps its zoom...
    v = Read("LineCount=2\r\nLineData1=7\r\nDrawMode=1\r\nZoomX=8\r\nZoomY=4\r\nScaleType=1\r\n");
    EXPECT_FLOAT_EQ(v->ZoomX, 1.0f);  // ... unless the scale is automatic
    EXPECT_FLOAT_EQ(v->ZoomY, 1.0f);
}

TEST_F(GraphViewLayout, BlockFollowsTheWindowStart) {
    auto v = Read("LineCount=1\r\nCurrentBlock=77\r\nNowStartData=5000\r\n");
    // The block is worked out from the start as 5000 / 1024 = 4, since block 4 begins at 4096 and
    // block 5 at 5120. The 77 in the file has no effect.
    EXPECT_EQ(v->NowStartData, 5000);
    EXPECT_EQ(v->CurrentBlock, 4);
}

TEST_F(GraphViewLayout, MarksAndNotesBelongToAnOpenProject) {
    // An INI value ends with its line, so a line break inside a mark's text is kept in the file as
    // "||" and becomes CRLF again on reading. Mark 1 and the note leave out some keys on purpose,
    // to show the defaults.
    const std::string text =
        "LineCount=1\r\nMarkCount=2\r\nMarkPoint0=300\r\nMarkText0=first||second\r\n"
        "MarkWindowLeft0=5\r\nMarkWindowTop0=6\r\nMarkWindowRight0=55\r\nMarkWindowBottom0=26\r\n"
        "MarkText1=峰值\r\nNoteCount=1\r\nNoteWindowStytle0=2\r\n";
    // The reader looks at this flag while loading, so it has to be set before Read; setting it
    // afterwards would not bring the marks back.
    host.m_bProjectOpen = true;
    auto v = Read(text);
    ASSERT_EQ(v->MarkCount, 2);
    EXPECT_EQ(v->MarkPoint[0], 300);
    EXPECT_EQ(v->MarkText[0], "first\r\nsecond");
    EXPECT_EQ(v->MarkText[1], "峰值");
    EXPECT_EQ(v->m_pMarkTrackers[0].m_rect, (RECT{5, 6, 55, 26}));
    // Mark 1 has no window keys. It still gets a box of 10 by 10 near the corner instead of an
    // empty rectangle.
    EXPECT_EQ(v->m_pMarkTrackers[1].m_rect, (RECT{1, 1, 11, 11}));
    ASSERT_EQ(v->NoteCount, 1);
    EXPECT_EQ(v->NoteText[0], "Note");
    EXPECT_EQ(v->m_pNoteTrackers[0].m_nStyle, 2);

    host.m_bProjectOpen = false;
    // The same text is read again with the project closed. The new view starts without marks, so
    // the empty MarkText[0] shows that the entries were skipped, not merely the count set to 0.
    v = Read(text);
    EXPECT_EQ(v->MarkCount, 0);
    EXPECT_EQ(v->NoteCount, 0);
    EXPECT_EQ(v->MarkText[0], "");
}

TEST_F(GraphViewLayout, StatisticsBoxAtMinusOneGoesToTheRightEdge) {
    auto v = std::make_unique<CGraphViewState>();
    // The client size must be known before loading, because the box is placed from the client's
    // right edge at that moment.
    v->OnSize(RECT{0, 0, 600, 400});
    CIniFile ini;
    ini.Parse("[View0]\r\nLineCount=1\r\nStatInfoWindowTop=40\r\n");
    v->LoadLayout(ini, 0);
    // Without a StatInfoWindowLeft key the left side counts as -1. The box then becomes 100 wide
    // against the edge, from 600 - 100 = 500 to 600, and its top goes to 1 although the file says
    // 40.
    EXPECT_EQ(v->m_trackerStat.m_rect, (RECT{500, 1, 600, 101}));
    EXPECT_EQ(v->m_trackerStat.m_sizeMin, (SIZE{50, 30}));

    ini.Parse("[View0]\r\nLineCount=1\r\nStatInfoWindowLeft=30\r\nStatInfoWindowTop=40\r\n");
    v->LoadLayout(ini, 0);
    // With a left side given, the file's corner is used. The right and bottom keys are still
    // absent and take 101 each, which makes the box 71 by 61.
    EXPECT_EQ(v->m_trackerStat.m_rect, (RECT{30, 40, 101, 101}));
}

// What a hand-edited or damaged section may hold, and what the view makes of
// it: no count or index from the file reaches the buffers or the drawing
// unchecked.
struct DamageCase {
    // Goes into the failure output through SCOPED_TRACE; as all cases share one loop, it is what
    // tells them apart.
    const char* name;
    // Keys only, because Read supplies the header. The loop expects a result of 1, so each section
    // needs a LineCount from 1 to 8.
    const char* section;
    // Called after the section was read. An ASSERT macro in here would leave only the lambda, and
    // the loop's common checks would still run.
    std::function<void(const CGraphViewState&)> check;
};

TEST_F(GraphViewLayout, DamagedSectionsAreBroughtIntoRange) {
    const DamageCase cases[] = {
        {"line channels not active", "LineCount=3\r\nLineData0=300\r\nLineData1=5\r\nLineData2=9\r\n",
         [](const CGraphViewState& v) {
             // The count stays and only bad channels change: 300 at position 0 becomes 2 and 9 at
             // position 2 becomes 7, the active channels at those positions, while 5 is active and
             // is left alone.
             EXPECT_EQ(v.LineCount, 3);
             EXPECT_EQ(v.LineData[0], 2);  // the active channel of its position
             EXPECT_EQ(v.LineData[1], 5);
             EXPECT_EQ(v.LineData[2], 7);
         }},
        {"negative line channel", "LineCount=1\r\nLineData0=-1\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.LineData[0], 2); }},
        {"beyond the active set", "LineCount=5\r\nLineData3=1\r\nLineData4=7\r\n",
         [](const CGraphViewState& v) {
             EXPECT_EQ(v.LineData[3], 2);  // positions beyond the set take the first
             EXPECT_EQ(v.LineData[4], 7);
         }},
        {"virtual channel gone", "LineType=2\r\nLineCount=2\r\nLineData0=128\r\nLineData1=131\r\n",
         [](const CGraphViewState& v) {
             // Two virtual names allow 128 and 129 only, so 131 is refused. The valid 128 goes
             // with it: the type falls back to 1 and both lines take the active channels of
             // positions 0 and 1, which are 2 and 5.
             EXPECT_EQ(v.LineType, 1);  // all lines of a view are of one kind
             EXPECT_EQ(v.LineData[0], 2);
             EXPECT_EQ(v.LineData[1], 5);
         }},
        {"virtual channels exist", "LineType=2\r\nLineCount=2\r\nLineData0=129\r\nLineData1=128\r\n",
         [](const CGraphViewState& v) {
             EXPECT_EQ(v.LineType, 2);
             EXPECT_EQ(v.LineData[0], 129);
         }},
        {"rosette group undefined", "LineType=3\r\nLineCount=1\r\nLineData0=2\r\n",
         [](const CGraphViewState& v) {
             // The number 2 is also an active channel, so LineData looks untouched. The type is
             // what shows that the group was refused.
             EXPECT_EQ(v.LineType, 1);
             EXPECT_EQ(v.LineData[0], 2);
         }},
        {"rosette group beyond the table", "LineType=4\r\nLineCount=1\r\nLineData0=4\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.LineType, 1); }},
        {"rosette group defined", "LineType=3\r\nLineCount=1\r\nLineData0=3\r\n",
         [](const CGraphViewState& v) {
             // Groups are numbered up to and including the count, so with 3 groups the number 3 is
             // valid and 4 is the first one beyond.
             EXPECT_EQ(v.LineType, 3);
             EXPECT_EQ(v.LineData[0], 3);
         }},
        {"line type below 1", "LineType=-5\r\nLineCount=1\r\nLineData0=7\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.LineType, 1); }},
        {"mark count too large", "LineCount=1\r\nMarkCount=99\r\nMarkPoint98=5\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.MarkCount, 0); }},
        {"mark count negative", "LineCount=1\r\nMarkCount=-1\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.MarkCount, 0); }},
        {"note count too large", "LineCount=1\r\nNoteCount=9\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.NoteCount, 0); }},
        {"eight marks", "LineCount=1\r\nMarkCount=8\r\nMarkPoint7=70\r\n",
         [](const CGraphViewState& v) {
             // Eight is the largest count taken, with 7 as its last index. A larger count is not
             // cut to eight: the cases with 99 marks and 9 notes lose the whole table.
             EXPECT_EQ(v.MarkCount, 8);
             EXPECT_EQ(v.MarkPoint[7], 70);
         }},
        {"bookmark count too large", "LineCount=1\r\nBookmarkCount=65\r\nCurrentBookmark=3\r\n",
         [](const CGraphViewState& v) {
             // The limit is 64, and 65 drops the list entirely. The current index has to fall with
             // it, or it would point at an entry that no longer counts.
             EXPECT_EQ(v.BookmarkCount, 0);
             EXPECT_EQ(v.CurrentBookmark, 0);
         }},
        {"current bookmark at the count", "LineCount=1\r\nBookmarkCount=3\r\nCurrentBookmark=3\r\n",
         [](const CGraphViewState& v) {
             // With three entries the valid indexes are 0..2, so 3 goes back to 0 while the list
             // itself is kept.
             EXPECT_EQ(v.BookmarkCount, 3);
             EXPECT_EQ(v.CurrentBookmark, 0);
         }},
        {"current bookmark negative", "LineCount=1\r\nBookmarkCount=3\r\nCurrentBookmark=-1\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.CurrentBookmark, 0); }},
        {"current bookmark inside", "LineCount=1\r\nBookmarkCount=3\r\nCurrentBookmark=2\r\nBookmarkPoint2=900\r\n",
         [](const CGraphViewState& v) {
             EXPECT_EQ(v.CurrentBookmark, 2);
             EXPECT_EQ(v.BookmarkPoint[2], 900);
         }},
        {"digits too many", "LineCount=1\r\nDigitsX=12\r\nDigitsY=-1\r\n",
         [](const CGraphViewState& v) {
             // Decimals are moved to the nearest end of 0..7 instead of being reset, and the
             // format strings are built from the corrected numbers, so 12 gives "%.7f" and never
             // "%.12f".
             EXPECT_EQ(v.DigitsX, 7);
             EXPECT_EQ(v.DigitsY, 0);
             EXPECT_EQ(v.m_strFormatX, "%.7f");
             EXPECT_EQ(v.m_strFormatY, "%.0f");
         }},
        {"fixed Y range of no width", "LineCount=1\r\nScaleType=2\r\nCoordMaxY=10\r\nCoordMinY=10\r\n",
         [](const CGraphViewState& v) {
             // The maximum has to be greater than the minimum. When it is not, both ends are
             // replaced together, since keeping one of them could leave another empty range.
             EXPECT_FLOAT_EQ(v.CoordMaxY, 5000.0f);
             EXPECT_FLOAT_EQ(v.CoordMinY, -5000.0f);
         }},
        {"fixed Y range upside down", "LineCount=1\r\nCoordMaxY=-10\r\nCoordMinY=10\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.CoordMaxY, 5000.0f); }},
        {"fixed Y range not a number", "LineCount=1\r\nCoordMaxY=abc\r\nCoordMinY=-3.5\r\n",
         [](const CGraphViewState& v) {
             // The pair is judged after conversion: 0 is greater than -3.5, so this range stands
             // even though one of its values was text.
             EXPECT_FLOAT_EQ(v.CoordMaxY, 0.0f);  // a non-number reads as 0
             EXPECT_FLOAT_EQ(v.CoordMinY, -3.5f);
         }},
        {"fixed X range of no width", "LineCount=1\r\nCoordMaxX=1\r\nCoordMinX=1\r\nCoordMaxY=4\r\nCoordMinY=2\r\n",
         [](const CGraphViewState& v) {
             // X and Y are judged separately. 1 = 1 replaces the X range, while 4 > 2 leaves the Y
             // range as the file has it.
             EXPECT_FLOAT_EQ(v.CoordMaxX, 5000.0f);
             EXPECT_FLOAT_EQ(v.CoordMinX, -5000.0f);
             EXPECT_FLOAT_EQ(v.CoordMaxY, 4.0f);
         }},
        {"window left above 0", "LineCount=1\r\nNowStartData=1000\r\nScreenDataLeft=100\r\nScreenDataRight=612\r\n",
         [](const CGraphViewState& v) {
             // The offset moves from the left end into the start: 1000 + 100 = 1100 and 612 - 100
             // = 512. Samples 1100..1612 are shown before and after, which is 513 points.
             EXPECT_EQ(v.ScreenDataLeft, 0);
             EXPECT_EQ(v.NowStartData, 1100);  // the same samples stay shown
             EXPECT_EQ(v.ScreenDataRight, 512);
             EXPECT_EQ(v.m_nPoints, 513);
         }},
        {"window right before left", "LineCount=1\r\nScreenDataLeft=100\r\nScreenDataRight=50\r\n",
         [](const CGraphViewState& v) {
             EXPECT_EQ(v.ScreenDataLeft, 0);
             EXPECT_EQ(v.ScreenDataRight, 1023);
             EXPECT_EQ(v.m_nPoints, 1024);
             // ZoomX divides by ScreenDataRight, so a right end of 0 getting through would make it
             // infinite.
             EXPECT_TRUE(std::isfinite(v.ZoomX));
         }},
        {"window right at 0", "LineCount=1\r\nScreenDataRight=0\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.ScreenDataRight, 1023); }},
        {"window left negative", "LineCount=1\r\nScreenDataLeft=-20\r\nScreenDataRight=100\r\n",
         [](const CGraphViewState& v) {
             // A negative left end is simply taken as 0. Unlike a positive one it shifts nothing,
             // so the right end stays at 100.
             EXPECT_EQ(v.ScreenDataLeft, 0);
             EXPECT_EQ(v.ScreenDataRight, 100);
         }},
        {"window wider than the zoom reaches", "LineCount=1\r\nScreenDataRight=99999999\r\n",
         [](const CGraphViewState& v) {
             // The limit applies to the last index, so the widest window holds one sample more
             // than this number.
             EXPECT_EQ(v.ScreenDataRight, 1024 * CGraphViewState::kMaxWindowBlocks);
             EXPECT_GT(v.ZoomX, 0.0f);
         }},
        {"window start negative", "LineCount=1\r\nNowStartData=-5\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.NowStartData, 0); }},
        {"window start near the int limit", "LineCount=1\r\nNowStartData=2147483000\r\nScreenDataLeft=2000\r\nScreenDataRight=100000\r\n",
         [](const CGraphViewState& v) {
             // Moving the left end into the start gives 2147483000 + 2000, which is 1353 above
             // INT_MAX. Done in plain int that would overflow, and a negative start or block would
             // be the likely sign of it.
             EXPECT_GE(v.NowStartData, 0);
             // The sum is made in long long so that the check cannot overflow itself.
             EXPECT_LE(static_cast<long long>(v.NowStartData) + v.ScreenDataRight, INT_MAX);
             EXPECT_GE(v.CurrentBlock, 0);
         }},
        {"cursor indexes outside the window", "LineCount=1\r\nScreenDataRight=511\r\nCursorDataPosX1=5000\r\nCursorDataPosX2=-7\r\nCursorData_XY=99999\r\n",
         [](const CGraphViewState& v) {
             // Cursor indexes count within the window, so they are held to 0..ScreenDataRight:
             // 5000 becomes 511 and -7 becomes 0.
             EXPECT_EQ(v.CursorDataPosX1, 511);
             EXPECT_EQ(v.CursorDataPosX2, 0);
             EXPECT_EQ(v.CursorData_XY, 511);
         }},
        {"cursor mode unknown", "LineCount=1\r\nCursorNumber=9\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.CursorNumber, 0); }},
        {"valley cursor", "LineCount=1\r\nCursorNumber=4\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.CursorNumber, 4); }},
        {"Y zoom too large", "LineCount=1\r\nZoomY=100\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.ZoomY, 1.0f); }},
        {"Y zoom at its least", "LineCount=1\r\nZoomY=0.125\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.ZoomY, 0.125f); }},
        {"Y zoom below its least", "LineCount=1\r\nZoomY=0.1\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.ZoomY, 1.0f); }},
        {"Y zoom not a number", "LineCount=1\r\nZoomY=nan\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.ZoomY, 1.0f); }},
        {"X-Y with an odd line count", "LineCount=3\r\nDrawMode=1\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.DrawMode, 0); }},
        {"unknown display", "LineCount=2\r\nDrawMode=7\r\n",
         [](const CGraphViewState& v) { EXPECT_EQ(v.DrawMode, 0); }},
        {"X-Y window length none", "LineCount=1\r\nDataMultiple_XY=0\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.DataMultiple_XY, 1.0f); }},
        {"X-Y window length huge", "LineCount=1\r\nDataMultiple_XY=1e9\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.DataMultiple_XY, 1.0f); }},
        {"X-Y window length", "LineCount=1\r\nDataMultiple_XY=2.5\r\n",
         [](const CGraphViewState& v) { EXPECT_FLOAT_EQ(v.DataMultiple_XY, 2.5f); }},
    };
    // Marks and notes are read only for an open project. With it closed, the cases with too many
    // marks would pass for the wrong reason and the one with eight would fail.
    host.m_bProjectOpen = true;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        int r = -1;
        auto v = Read(c.section, &r);
        EXPECT_EQ(r, 1);
        c.check(*v);
        // Whatever the section said, the window obeys the buffers' rules.
        EXPECT_GE(v->LineCount, 1);
        EXPECT_LE(v->LineCount, CGraphViewState::kMaxLines);
        EXPECT_EQ(v->ScreenDataLeft, 0);
        EXPECT_GT(v->ScreenDataRight, 0);
        EXPECT_EQ(v->m_nPoints, v->ScreenDataRight + 1);
        EXPECT_GE(v->NowStartData, 0);
        EXPECT_GE(v->MarkCount, 0);
        EXPECT_LE(v->MarkCount, CGraphViewState::kMaxMarks);
        EXPECT_LE(v->BookmarkCount, CGraphViewState::kMaxBookmarks);
        // Index 0 is allowed even when the list is empty, so code that uses it must look at
        // BookmarkCount first.
        EXPECT_TRUE(v->CurrentBookmark == 0 || v->CurrentBookmark < v->BookmarkCount);
        EXPECT_GT(v->CoordMaxY, v->CoordMinY);
    }
}

TEST_F(GraphViewLayout, LineChannelsAreFreeWithoutAnActiveSet) {
    // Removes the set made in SetUp. Channels up to 127 then pass as they are, while 128 is
    // already in the virtual range and, for a line of type 1, becomes channel 0.
    ResetChannelSets();
    auto v = Read("LineCount=2\r\nLineData0=100\r\nLineData1=127\r\n");
    EXPECT_EQ(v->LineData[0], 100);
    EXPECT_EQ(v->LineData[1], 127);
    v = Read("LineCount=1\r\nLineData0=128\r\n");
    EXPECT_EQ(v->LineData[0], 0);
}

// ------------------------------------------------------------ layout windows

TEST_F(GraphViewLayout, LayoutWindowsStartFreshAndTakeNoMarksNotesOrBookmarks) {
    // Needed for the marks and note to load at all; without them the cleared counts below would
    // prove nothing, which is also why MarkCount is asserted before the call.
    host.m_bProjectOpen = true;
    auto v = Read(
        "LineCount=1\r\nScaleType=5\r\nNowStartData=4096\r\nCursorNumber=4\r\n"
        "CursorDataPosX1=30\r\nCursorDataPosX2=40\r\nMarkCount=2\r\nNoteCount=1\r\n"
        "BookmarkCount=4\r\nCurrentBookmark=2\r\nCursorValueWindowStyle=7\r\n"
        "CursorValueWindowLeft=0\r\nCursorValueWindowTop=-5\r\nCursorValueWindowRight=5\r\n"
        "CursorValueWindowBottom=3\r\nStatInfoWindowStyle=3\r\nStatInfoWindowLeft=0\r\n");
    // The readouts are set by hand to values other than zero, so that their reset can be seen.
    v->m_fCursorX1 = 3.0f;
    v->m_fCursorY2[4] = 7.0f;
    ASSERT_EQ(v->MarkCount, 2);
    EXPECT_EQ(v->ValidateLayout(), 1);
    EXPECT_EQ(v->ScaleType, 0);
    EXPECT_EQ(v->NowStartData, 0);
    EXPECT_EQ(v->CurrentBlock, 0);
    EXPECT_EQ(v->CursorNumber, 0);
    EXPECT_EQ(v->CursorDataPosX1, 0);
    EXPECT_EQ(v->CursorDataPosX2, 0);
    EXPECT_EQ(v->m_fCursorX1, 0.0f);
    EXPECT_EQ(v->m_fCursorY2[4], 0.0f);
    EXPECT_EQ(v->MarkCount, 0);
    EXPECT_EQ(v->NoteCount, 0);
    EXPECT_EQ(v->BookmarkCount, 0);
    EXPECT_EQ(v->CurrentBookmark, 0);
    EXPECT_EQ(v->m_trackerCursor.m_nStyle, CRectTracker::solidLine);
    // The file's box was 0, -5, 5, 3. Each of the four sides is out of range and gets its own
    // replacement: left and top 1, right 20, bottom 10.
    EXPECT_EQ(v->m_trackerCursor.m_rect, (RECT{1, 1, 20, 10}));
    EXPECT_EQ(v->m_trackerStat.m_nStyle, CRectTracker::solidLine);
    EXPECT_EQ(v->m_trackerStat.m_rect.top, 1);
    // Compared with the client rectangle instead of a number, because this test gives the view no
    // size of its own.
    EXPECT_EQ(v->m_trackerStat.m_rect.right, v->m_rcClient.right);
}

// Decimals outside 0..7 are held to the range and the other checks still run.
TEST_F(GraphViewLayout, LayoutWindowChecksGoOnPastBadDecimals) {
    // The fields are set directly. LoadLayout would correct the decimals, zoom and line count
    // itself, and ValidateLayout would then never meet a bad value.
    auto v = std::make_unique<CGraphViewState>();
    v->DigitsX = 12;
    v->DigitsY = -2;
    v->NowStartData = 4096;
    v->CursorNumber = 4;
    v->ZoomY = 500.0f;
    v->LineCount = 12;
    EXPECT_EQ(v->ValidateLayout(), 1);
    EXPECT_EQ(v->DigitsX, 7);
    EXPECT_EQ(v->DigitsY, 0);
    EXPECT_EQ(v->m_strFormatX, "%.7f");
    EXPECT_EQ(v->NowStartData, 0);
    EXPECT_EQ(v->CursorNumber, 0);
    EXPECT_FLOAT_EQ(v->ZoomY, 1.0f);
    // A count beyond the limit becomes a single line here, whereas GetLayoutRecord cuts it to
    // eight.
    EXPECT_EQ(v->LineCount, 1);
}

TEST_F(GraphViewLayout, LayoutWindowKeepsAGoodReadoutBox) {
    auto v = Read("LineCount=1\r\nCursorValueWindowLeft=30\r\nCursorValueWindowTop=40\r\n"
                  "CursorValueWindowRight=230\r\nCursorValueWindowBottom=140\r\n");
    // This box has a positive corner and is 200 by 100, so the check leaves all four sides alone,
    // although the same call puts other parts of the view back to their start.
    v->ValidateLayout();
    EXPECT_EQ(v->m_trackerCursor.m_rect, (RECT{30, 40, 230, 140}));
}

// ------------------------------------------------------------ round trip

std::unique_ptr<CGraphViewState> RichView() {
    // The view has to pass all of the reader's checks, or the round trip would compare corrected
    // values. The view colours all differ from one another, so two keys swapped between writer and
    // reader show up.
    auto a = std::make_unique<CGraphViewState>();
    a->LineType = 1;
    a->LineCount = 3;
    // All three channels are active, but their order differs from the active set's 2, 5, 7 at
    // every position. A line replaced by position would therefore be noticed.
    a->LineData[0] = 7;
    a->LineData[1] = 2;
    a->LineData[2] = 5;
    a->CalibrationType = 0;
    a->ViewBackColor = 0x010203;
    a->GraphBackColor = 0x040506;
    a->GraphFrameColor = 0x070809;
    a->GridColor = 0x0A0B0C;
    a->AxisColor = 0x0D0E0F;
    a->CoordXColor = 0x101112;
    a->CoordYColor = 0x131415;
    a->Cursor1Color = 0x161718;
    a->Cursor2Color = 0x191A1B;
    a->InfoBackColor = 0x1C1D1E;
    a->InfoTextColor = 0x1F2021;
    a->MarkColor = 0x222324;
    a->NoteColor = 0x252627;
    for (int i = 0; i < 4; ++i) {
        a->LineColor[i] = 0x300000u + static_cast<COLORREF>(i);
        a->LineWidth[i] = i + 2;
        a->LineStyle[i] = 4 - i;
    }
    a->FontCoordX.lfHeight = 17;
    a->FontStat.lfWeight = 700;
    a->FontMark.lfItalic = 1;
    // strcpy does not check the length: the name and its terminator must fit the 32 characters of
    // lfFaceName.
    std::strcpy(a->FontNote.lfFaceName, "黑体");
    a->GridWidth = 2;
    a->AxisWidth = 3;
    a->ScaleWidth = 4;
    a->CursorWidth = 5;
    a->GridStyle = 1;
    a->AxisStyle = 2;
    a->ScaleStyle = 3;
    a->CursorStyle = 4;
    a->Grid = 0;
    a->Stat = 1;
    a->Legend = 0;
    a->ScaleType = 2;
    a->TimeType = 1;
    a->ZOOMMAX = 1;
    a->ZOOMMIN = 0;
    a->ZOOMAND = 0;
    a->CoordMaxY = 1234.5f;
    a->CoordMinY = -20.25f;
    a->CoordMaxX = 8.0f;
    a->CoordMinX = -8.0f;
    a->DigitsX = 3;
    a->DigitsY = 5;
    a->NowStartData = 5120;
    // The reader works the block out again from the start, so the two must agree: 5120 / 1024 = 5.
    a->CurrentBlock = 5;
    a->ScreenDataRight = 700;
    // Zoom and point count are also recomputed from the right end 700, which gives about 1.463 and
    // 701. Changing ScreenDataRight means changing both.
    a->ZoomX = 1024.0f / 700.0f;
    a->m_nPoints = 701;
    a->CursorNumber = 2;
    a->CursorPosX1 = 100;
    a->CursorPosX2 = 300;
    a->CursorDataPosX1 = 50;
    // Must not exceed ScreenDataRight, since the reader would pull it back to 700 and the
    // comparison would fail.
    a->CursorDataPosX2 = 650;
    a->CursorSync = 1;
    a->CursorData_XY = 33;
    a->m_trackerCursor = CRectTracker(RECT{11, 12, 211, 112}, 2);
    a->m_trackerStat = CRectTracker(RECT{300, 5, 400, 60}, 1);
    a->MarkCount = 2;
    a->MarkPoint[0] = 5200;
    // The line break is there to send the text through its one-line form in the file and back.
    a->MarkText[0] = "最大\r\n载荷";
    a->m_pMarkTrackers[0].m_rect = RECT{20, 30, 80, 50};
    a->MarkPoint[1] = 5500;
    a->MarkText[1] = "b";
    a->m_pMarkTrackers[1].m_rect = RECT{40, 60, 90, 70};
    a->NoteCount = 1;
    a->NoteText[0] = "注释";
    a->m_pNoteTrackers[0].m_rect = RECT{5, 6, 7, 8};
    a->BookmarkCount = 3;
    // Listed from the latest sample to the earliest, the order in which the bookmark functions
    // keep the list.
    a->BookmarkPoint[0] = 9000;
    a->BookmarkPoint[1] = 6000;
    a->BookmarkPoint[2] = 100;
    // An index other than 0, because 0 is what the reader falls back to and would hide a refused
    // value.
    a->CurrentBookmark = 1;
    a->ZoomY = 0.25f;
    a->XYIsSameX = 1;
    a->DataMultiple_XY = 2.5f;
    a->MoveAll = 1;
    a->YBHShowType = "σ1";
    return a;
}

// Takes the written view first and the one read back second. Most checks go on after a failure, so
// one run shows every field that differs.
void ExpectSameLayout(const CGraphViewState& a, const CGraphViewState& b) {
    EXPECT_EQ(b.LineType, a.LineType);
    EXPECT_EQ(b.LineCount, a.LineCount);
    for (int i = 0; i < a.LineCount; ++i) EXPECT_EQ(b.LineData[i], a.LineData[i]) << i;
    EXPECT_EQ(b.CalibrationType, a.CalibrationType);
    EXPECT_EQ(b.ViewBackColor, a.ViewBackColor);
    EXPECT_EQ(b.GraphBackColor, a.GraphBackColor);
    EXPECT_EQ(b.GraphFrameColor, a.GraphFrameColor);
    EXPECT_EQ(b.GridColor, a.GridColor);
    EXPECT_EQ(b.AxisColor, a.AxisColor);
    EXPECT_EQ(b.CoordXColor, a.CoordXColor);
    EXPECT_EQ(b.CoordYColor, a.CoordYColor);
    EXPECT_EQ(b.Cursor1Color, a.Cursor1Color);
    EXPECT_EQ(b.Cursor2Color, a.Cursor2Color);
    EXPECT_EQ(b.InfoBackColor, a.InfoBackColor);
    EXPECT_EQ(b.InfoTextColor, a.InfoTextColor);
    EXPECT_EQ(b.MarkColor, a.MarkColor);
    EXPECT_EQ(b.NoteColor, a.NoteColor);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.LineColor[i], a.LineColor[i]) << i;
        EXPECT_EQ(b.LineWidth[i], a.LineWidth[i]) << i;
        EXPECT_EQ(b.LineStyle[i], a.LineStyle[i]) << i;
    }
    for (int f = 0; f < CGraphViewState::kFontCount; ++f) {
        EXPECT_EQ(b.Font(f)->lfHeight, a.Font(f)->lfHeight) << f;
        EXPECT_EQ(b.Font(f)->lfWeight, a.Font(f)->lfWeight) << f;
        EXPECT_EQ(b.Font(f)->lfItalic, a.Font(f)->lfItalic) << f;
        EXPECT_EQ(b.Font(f)->lfEscapement, a.Font(f)->lfEscapement) << f;
        EXPECT_STREQ(b.Font(f)->lfFaceName, a.Font(f)->lfFaceName) << f;
    }
    EXPECT_EQ(b.GridWidth, a.GridWidth);
    EXPECT_EQ(b.AxisWidth, a.AxisWidth);
    EXPECT_EQ(b.ScaleWidth, a.ScaleWidth);
    EXPECT_EQ(b.CursorWidth, a.CursorWidth);
    EXPECT_EQ(b.GridStyle, a.GridStyle);
    EXPECT_EQ(b.AxisStyle, a.AxisStyle);
    EXPECT_EQ(b.ScaleStyle, a.ScaleStyle);
    EXPECT_EQ(b.CursorStyle, a.CursorStyle);
    EXPECT_EQ(b.Grid, a.Grid);
    EXPECT_EQ(b.Stat, a.Stat);
    EXPECT_EQ(b.Legend, a.Legend);
    EXPECT_EQ(b.ScaleType, a.ScaleType);
    EXPECT_EQ(b.TimeType, a.TimeType);
    EXPECT_EQ(b.ZOOMMAX, a.ZOOMMAX);
    EXPECT_EQ(b.ZOOMMIN, a.ZOOMMIN);
    EXPECT_EQ(b.ZOOMAND, a.ZOOMAND);
    EXPECT_FLOAT_EQ(b.CoordMaxY, a.CoordMaxY);
    EXPECT_FLOAT_EQ(b.CoordMinY, a.CoordMinY);
    EXPECT_FLOAT_EQ(b.CoordMaxX, a.CoordMaxX);
    EXPECT_FLOAT_EQ(b.CoordMinX, a.CoordMinX);
    EXPECT_EQ(b.DigitsX, a.DigitsX);
    EXPECT_EQ(b.DigitsY, a.DigitsY);
    // A fixed text that belongs to RichView's DigitsY of 5, so this function cannot compare
    // arbitrary views without a change here.
    EXPECT_EQ(b.m_strFormatY, "%.5f");
    EXPECT_EQ(b.NowStartData, a.NowStartData);
    EXPECT_EQ(b.CurrentBlock, a.NowStartData / 1024);
    EXPECT_EQ(b.ScreenDataLeft, 0);
    EXPECT_EQ(b.ScreenDataRight, a.ScreenDataRight);
    EXPECT_EQ(b.m_nPoints, a.ScreenDataRight + 1);
    // Compared with the formula, like the block and the point count above, because the reader
    // derives these and does not take them from the file.
    EXPECT_FLOAT_EQ(b.ZoomX, 1024.0f / static_cast<float>(a.ScreenDataRight));
    EXPECT_EQ(b.CursorNumber, a.CursorNumber);
    EXPECT_EQ(b.CursorPosX1, a.CursorPosX1);
    EXPECT_EQ(b.CursorPosX2, a.CursorPosX2);
    EXPECT_EQ(b.CursorDataPosX1, a.CursorDataPosX1);
    EXPECT_EQ(b.CursorDataPosX2, a.CursorDataPosX2);
    EXPECT_EQ(b.CursorSync, a.CursorSync);
    EXPECT_EQ(b.CursorData_XY, a.CursorData_XY);
    EXPECT_EQ(b.m_trackerCursor.m_nStyle, a.m_trackerCursor.m_nStyle);
    EXPECT_EQ(b.m_trackerCursor.m_rect, a.m_trackerCursor.m_rect);
    EXPECT_EQ(b.m_trackerStat.m_rect, a.m_trackerStat.m_rect);
    // Asserted because the loop below indexes by the other view's count. A failure leaves this
    // function only; the calling test carries on.
    ASSERT_EQ(b.MarkCount, a.MarkCount);
    for (int i = 0; i < a.MarkCount; ++i) {
        EXPECT_EQ(b.MarkPoint[i], a.MarkPoint[i]);
        EXPECT_EQ(b.MarkText[i], a.MarkText[i]);
        EXPECT_EQ(b.m_pMarkTrackers[i].m_rect, a.m_pMarkTrackers[i].m_rect);
    }
    ASSERT_EQ(b.NoteCount, a.NoteCount);
    // Entry 0 is the only note RichView makes; with more notes this needs a loop like the one for
    // marks.
    EXPECT_EQ(b.NoteText[0], a.NoteText[0]);
    EXPECT_EQ(b.m_pNoteTrackers[0].m_rect, a.m_pNoteTrackers[0].m_rect);
    ASSERT_EQ(b.BookmarkCount, a.BookmarkCount);
    for (int i = 0; i < a.BookmarkCount; ++i) EXPECT_EQ(b.BookmarkPoint[i], a.BookmarkPoint[i]);
    EXPECT_EQ(b.CurrentBookmark, a.CurrentBookmark);
    EXPECT_FLOAT_EQ(b.ZoomY, a.ZoomY);
    EXPECT_EQ(b.DrawMode, a.DrawMode);
    EXPECT_EQ(b.XYIsSameX, a.XYIsSameX);
    EXPECT_FLOAT_EQ(b.DataMultiple_XY, a.DataMultiple_XY);
    EXPECT_EQ(b.MoveAll, a.MoveAll);
    EXPECT_EQ(b.YBHShowType, a.YBHShowType);
}

TEST_F(GraphViewLayout, WhatTheWriterKeepsTheReaderGivesBack) {
    // The writer needs no open project here, but the reader would drop the marks and notes without
    // one.
    host.m_bProjectOpen = true;
    auto a = RichView();
    CIniFile ini;
    // The index goes into the section's name, so LoadLayout must be given the same 2.
    CLayoutFile::WriteView(ini, 2, a->GetLayoutRecord());
    auto b = std::make_unique<CGraphViewState>();
    ASSERT_EQ(b->LoadLayout(ini, 2), 1);
    ExpectSameLayout(*a, *b);
    // The writer keeps the colours, widths and styles of lines 0..3; the
    // others come back with their defaults.
    EXPECT_EQ(b->LineColor[5], 0x640096u);
}

TEST_F(GraphViewLayout, LayoutFileOnDiskRoundTrips) {
    host.m_bProjectOpen = true;
    auto a = RichView();
    const std::string path = m_dir.File("round.lyt");
    // Puts our view at index 1, which shows that the reader finds its section by index and does
    // not take the first one.
    LayoutViewRecord first;  // another window before ours
    ASSERT_TRUE(CLayoutFile::Save(path, {first, a->GetLayoutRecord()}));
    EXPECT_EQ(CLayoutFile::ReadViewCount(path), 2);
    auto b = std::make_unique<CGraphViewState>();
    ASSERT_EQ(b->LoadLayout(path, 1), 1);
    ExpectSameLayout(*a, *b);
    // Read back and written again, the section is the same.
    CIniFile again;
    // Written at index 1 again so that both sides have a section named View1 to compare.
    CLayoutFile::WriteView(again, 1, b->GetLayoutRecord());
    CIniFile original(path);
    for (const std::string& key : original.KeyNames("View1")) {
        // Searching from position 0 backwards can match only at the start, so this is a prefix
        // test. Keys such as StatInfoWindowLeft, with the word further in, are still compared.
        if (key.rfind("Window", 0) == 0 || key == "ShowCommand") continue;  // the frame's
        // A key that was not written again reads as "?", so it fails the comparison instead of
        // passing unnoticed.
        EXPECT_EQ(again.GetString("View1", key, "?", 1000), original.GetString("View1", key, "?", 1000)) << key;
    }
}

TEST_F(GraphViewLayout, WriterNeverHandsTheReaderALineCountItRefuses) {
    auto a = std::make_unique<CGraphViewState>();
    // A count of 0 would make the reader ignore the whole section, and one above eight would lose
    // all the lines but the constructor's. The record therefore holds it to 1..8: 0 becomes 1 and
    // 20 becomes 8.
    a->LineCount = 0;
    EXPECT_EQ(a->GetLayoutRecord().LineCount, 1);
    a->LineCount = 20;
    EXPECT_EQ(a->GetLayoutRecord().LineCount, 8);
}

}  // namespace
}  // namespace vqtest
