// The layout file writer: every key in its order with its value form, the
// counts that decide which keys are written, texts on one line, sections of
// an earlier layout kept, and the window count read back.
#include <gtest/gtest.h>

#include "model/CLayoutFile.h"
#include "model/ChannelModel.h"
#include "platform/IniFile.h"
#include "tests/model/ProjectTestSupport.h"

using namespace vqproj;

namespace {

// Checks the layout writer by filling one fixed view record, writing it through CLayoutFile and
// examining the result as raw file text or through CIniFile. SampleView supplies the record, Font
// builds its fonts, and SectionLines cuts one section out of the text so that it can be compared
// as a whole. Tests that call Write work on a document in memory, while those that call Save go
// through a file in a scratch folder and so also cover merging with what that file already holds.
// No record or document is shared between tests.
LOGFONT Font(int height, const char* face) {
    LOGFONT f;
    GetDefaultFont(&f);
    f.lfHeight = height;
    std::snprintf(f.lfFaceName, sizeof f.lfFaceName, "%s", face);
    return f;
}

// Neighbouring fields mostly hold different values, so a key written from the wrong field shows up
// in the full comparison. Tests that need another shape change their own copy.
LayoutViewRecord SampleView() {
    LayoutViewRecord v;
    v.LineType = 1;
    v.CalibrationType = 0;
    v.LineCount = 2;
    // LineCount is 2, so only these two entries reach the file, as LineData0 and LineData1.
    v.LineData[0] = 4;
    v.LineData[1] = 9;
    v.WindowFlags = 2;
    v.ShowCommand = kShowMaximized;
    // Order is left, top, right, bottom: this gives WindowLeft=20, WindowTop=40, WindowRight=420
    // and WindowBottom=240, although the file lists the right edge before the top one.
    v.window = {20, 40, 420, 240};
    // Colours are stored as decimal numbers with red in the lowest byte: 0xC0C0C0 becomes
    // 12632256, and pure red 0x0000FF becomes 255.
    v.ViewBackColor = 0xC0C0C0;
    v.GraphBackColor = 0xFFFFFF;
    v.GraphFrameColor = 0;
    v.GridColor = 0x008080;
    v.AxisColor = 0x800080;
    v.CoordXColor = 1;
    v.CoordYColor = 2;
    v.Cursor1Color = 0x0000FF;  // red
    v.Cursor2Color = 0xFF0000;  // blue
    v.InfoBackColor = 0xFFFF00;
    v.InfoTextColor = 3;
    v.MarkColor = 4;
    v.NoteColor = 0x000080;
    v.LineColor[0] = 0x0000FF;
    v.LineColor[1] = 0xFF0000;
    v.LineColor[2] = 0;
    v.LineColor[3] = 0x00FF00;
    v.FontCoordX = Font(13, "Arial");
    v.FontCoordY = Font(14, "Arial");
    v.FontUnitX = Font(15, "Arial");
    v.FontUnitY = Font(16, "Arial");
    v.FontCursor = Font(17, "Arial");
    v.FontStat = Font(18, "Arial");
    // The one face name that is not ASCII; FontsAreTheFontTexts uses it to show that such a name
    // survives the font text.
    v.FontMark = Font(19, "宋体");
    v.FontNote = Font(20, "Arial");
    // All eight slots are filled although the writer stores only the first four. The styles run 0,
    // 1, 2, 3, 4, 0, 1, 2.
    for (int i = 0; i < 8; ++i) {
        v.LineWidth[i] = 1 + i;
        v.LineStyle[i] = i % 5;
    }
    v.GridWidth = 1;
    v.AxisWidth = 2;
    v.ScaleWidth = 3;
    v.CursorWidth = 4;
    v.GridStyle = 2;
    v.AxisStyle = 0;
    v.ScaleStyle = 1;
    v.CursorStyle = 3;
    v.Grid = true;
    v.Stat = false;
    v.Legend = true;
    v.ScaleType = 2;
    v.TimeType = 1;
    v.ZOOMMAX = 0;
    v.ZOOMMIN = 1;
    v.ZOOMAND = 0;
    // These fractions are exact in a float, so the six-decimal text has no rounding noise: 2500.5
    // is written as 2500.500000.
    v.CoordMaxY = 2500.5f;
    v.CoordMinY = -2500.0f;
    v.CoordMaxX = 10.0f;
    v.CoordMinX = -10.0f;
    v.DigitsX = 2;
    v.DigitsY = 3;
    v.CurrentBlock = 1;
    v.NowStartData = 1024;
    v.ScreenDataLeft = 10;
    v.ScreenDataRight = 521;
    v.CursorNumber = 2;
    v.CursorPosX1 = 100;
    v.CursorPosX2 = 200;
    v.CursorDataPosX1 = 30;
    v.CursorDataPosX2 = 60;
    v.CursorSync = true;
    v.CursorData_XY = 7;
    v.CursorValueWindowStyle = 1;
    v.cursorValueWindow = {1, 2, 101, 51};
    v.StatInfoWindowStyle = 1;
    v.statInfoWindow = {300, 1, 400, 101};
    // A mark is its data position, its text and its window. The line break in the text must come
    // out as "||", or the second half would become a line of its own in the section.
    v.marks = {{5000, "峰值\r\n第二行", {10, 11, 60, 31}}};
    v.notes = {{"note", {70, 71, 120, 91}}};
    // Deliberately not ascending: BookmarkPoint0=3000 before BookmarkPoint1=2000 shows that the
    // writer keeps the list order and does not sort.
    v.bookmarks = {3000, 2000};
    v.CurrentBookmark = 1;
    v.ZoomX = 2.0f;
    v.ZoomY = 0.5f;
    v.DrawMode = 0;
    v.XYIsSameX = 1;
    v.DataMultiple_XY = 1.5f;
    v.MoveAll = false;
    v.YBHShowType = "σ1";
    return v;
}

// Returns the non-blank lines of one section in file order, without the header. The name must
// match exactly, case included, and only CR LF ends a line. If a header occurred twice, the lines
// of both parts would be returned together.
std::vector<std::string> SectionLines(const std::string& text, const std::string& section) {
    std::vector<std::string> lines;
    bool in = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        // Without a further CR LF, e is npos and e - pos is a huge count, which substr cuts at the
        // end of the text. A last line without a line end is therefore still returned.
        std::string line = text.substr(pos, e - pos);
        // The npos case needs its own branch: npos + 2 wraps round to 1, and the loop would start
        // again near the beginning instead of ending.
        pos = e == std::string::npos ? text.size() : e + 2;
        // Each header sets the flag anew, so reaching the next section ends the wanted one.
        if (!line.empty() && line[0] == '[') {
            in = line == "[" + section + "]";
            continue;
        }
        if (in && !line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

// The section is compared as one list, so a missing, extra or moved key fails as surely as a wrong
// value.
TEST(LayoutFile, WritesEveryKeyInOrder) {
    ScratchDir dir;
    const std::string path = dir.File("a.lyt");
    ASSERT_TRUE(CLayoutFile::Save(path, {SampleView()}));
    const std::string text = ReadText(path);
    // rfind with position 0 can match only at the very start, so this is a "starts with" check
    // that doesn't search the rest of the text.
    ASSERT_EQ(text.rfind("[Layout]\r\nViewCount=1\r\n\r\n[View0]\r\n", 0), 0u);

    const LayoutViewRecord v = SampleView();
    // LineData follows LineCount, here two entries, while LineColor, LineWidth and LineStyle have
    // four entries regardless. Marks, notes and bookmarks are each led by their count.
    std::vector<std::string> expected = {
        "LineType=1", "CalibrationType=0", "LineCount=2", "LineData0=4", "LineData1=9",
        "WindowFlags=2", "ShowCommand=3", "WindowLeft=20", "WindowRight=420", "WindowTop=40",
        "WindowBottom=240", "ViewBackColor=12632256", "GraphBackColor=16777215",
        "GraphFrameColor=0", "GridColor=32896", "AxisColor=8388736", "CoordXColor=1",
        "CoordYColor=2", "Cursor1Color=255", "Cursor2Color=16711680", "InfoBackColor=16776960",
        "InfoTextColor=3", "MarkColor=4", "NoteColor=128", "LineColor0=255",
        "LineColor1=16711680", "LineColor2=0", "LineColor3=65280",
        "FontCoordX=" + FontToString(v.FontCoordX), "FontCoordY=" + FontToString(v.FontCoordY),
        "FontUnitX=" + FontToString(v.FontUnitX), "FontUnitY=" + FontToString(v.FontUnitY),
        "FontCursor=" + FontToString(v.FontCursor), "FontStat=" + FontToString(v.FontStat),
        "FontMark=" + FontToString(v.FontMark), "FontNote=" + FontToString(v.FontNote),
        "LineWidth0=1", "LineWidth1=2", "LineWidth2=3", "LineWidth3=4",
        "LineStyle0=0", "LineStyle1=1", "LineStyle2=2", "LineStyle3=3",
        "GridWidth=1", "AxisWidth=2", "ScaleWidth=3", "CursorWidth=4",
        "GridStyle=2", "AxisStyle=0", "ScaleStyle=1", "CursorStyle=3",
        "Grid=TRUE", "Stat=FALSE", "Legend=TRUE", "ScaleType=2", "TimeType=1",
        "ZOOMMAX=0", "ZOOMMIN=1", "ZOOMAND=0", "CoordMaxY=2500.500000", "CoordMinY=-2500.000000",
        "CoordMaxX=10.000000", "CoordMinX=-10.000000", "DigitsX=2", "DigitsY=3",
        "CurrentBlock=1", "NowStartData=1024", "ScreenDataLeft=10", "ScreenDataRight=521",
        "CursorNumber=2", "CursorPosX1=100", "CursorPosX2=200", "CursorDataPosX1=30",
        "CursorDataPosX2=60", "CursorSync=TRUE", "CursorData_XY=7", "CursorValueWindowStyle=1",
        "CursorValueWindowLeft=1", "CursorValueWindowTop=2", "CursorValueWindowRight=101",
        "CursorValueWindowBottom=51", "StatInfoWindowStyle=1", "StatInfoWindowLeft=300",
        "StatInfoWindowTop=1", "StatInfoWindowRight=400", "StatInfoWindowBottom=101",
        "MarkCount=1", "MarkPoint0=5000", "MarkText0=峰值||第二行", "MarkWindowLeft0=10",
        "MarkWindowTop0=11", "MarkWindowRight0=60", "MarkWindowBottom0=31",
        "NoteCount=1", "NoteText0=note", "NoteWindowLeft0=70", "NoteWindowTop0=71",
        "NoteWindowRight0=120", "NoteWindowBottom0=91",
        "BookmarkCount=2", "CurrentBookmark=1", "BookmarkPoint0=3000", "BookmarkPoint1=2000",
        "ZoomX=2.000000", "ZoomY=0.500000", "DrawMode=0", "XYIsSameX=1",
        "DataMultiple_XY=1.500000", "MoveAll=FALSE", "YBHShowType=σ1"};
    // The expected texts are in the encoding of this source, so this check alone says nothing
    // about the bytes on disk; the raw read below does that.
    EXPECT_EQ(SectionLines(text, "View0"), expected);
    // Texts are GBK in the file: "峰" is B7 E5.
    EXPECT_NE(ReadBytes(path).find("MarkText0=\xB7\xE5"), std::string::npos);
}

TEST(LayoutFile, FontsAreTheFontTexts) {
    CIniFile ini;
    CLayoutFile::Write(ini, {SampleView()});
    LOGFONT back;
    ASSERT_TRUE(StringToFont(ini.GetString("View0", "FontMark", "", 254), &back));
    EXPECT_EQ(back.lfHeight, 19);
    EXPECT_STREQ(back.lfFaceName, "宋体");
}

// LineCount governs LineData alone. Six lines give LineData0 to LineData5, but colours, widths and
// styles stop at index 3, just as two lines still give four of each.
TEST(LayoutFile, SixLinesKeepStylesOfTheFirstFourOnly) {
    LayoutViewRecord v = SampleView();
    v.LineCount = 6;
    for (int i = 0; i < 6; ++i) v.LineData[i] = 10 + i;
    CIniFile ini;
    CLayoutFile::Write(ini, {v});
    // The default -1 lies outside the written values 10 to 15, so a missing key can't pass for a
    // stored one.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ini.GetInt("View0", "LineData" + std::to_string(i), -1), 10 + i);
    EXPECT_FALSE(ini.HasKey("View0", "LineData6"));
    for (const char* key : {"LineColor", "LineWidth", "LineStyle"}) {
        EXPECT_TRUE(ini.HasKey("View0", std::string(key) + "3")) << key;
        EXPECT_FALSE(ini.HasKey("View0", std::string(key) + "4")) << key;
        EXPECT_FALSE(ini.HasKey("View0", std::string(key) + "5")) << key;
    }
}

// Save merges into the file that is there. After five views and then three, View0 to View2 are
// new, View3 and View4 are left over, and ViewCount is what tells a reader how many sections are
// current.
TEST(LayoutFile, FewerViewsKeepTheOldSections) {
    ScratchDir dir;
    const std::string path = dir.File("a.lyt");
    std::vector<LayoutViewRecord> five(5, SampleView());
    // The first entry marks where a section came from: 0 to 4 for the first save, 20 to 22 for the
    // second.
    for (int i = 0; i < 5; ++i) five[i].LineData[0] = i;
    ASSERT_TRUE(CLayoutFile::Save(path, five));
    std::vector<LayoutViewRecord> three(3, SampleView());
    for (int i = 0; i < 3; ++i) three[i].LineData[0] = 20 + i;
    ASSERT_TRUE(CLayoutFile::Save(path, three));
    CIniFile ini(path);
    EXPECT_EQ(CLayoutFile::ReadViewCount(ini), 3);
    EXPECT_EQ(CLayoutFile::ReadViewCount(path), 3);
    // 22 is 20 + 2 from the second save; the 3 and 4 below are still the values of the first one.
    EXPECT_EQ(ini.GetInt("View2", "LineData0", -1), 22);
    EXPECT_EQ(ini.GetInt("View3", "LineData0", -1), 3);
    EXPECT_EQ(ini.GetInt("View4", "LineData0", -1), 4);
    // A key is replaced in place, never doubled.
    const std::string text = ReadText(path);
    // Equal first and last positions mean a single occurrence. That the key exists at all follows
    // from the count of 3 read above.
    EXPECT_EQ(text.find("ViewCount="), text.rfind("ViewCount="));
}

TEST(LayoutFile, NoViewWritesOnlyTheCount) {
    ScratchDir dir;
    const std::string path = dir.File("a.lyt");
    ASSERT_TRUE(CLayoutFile::Save(path, {SampleView(), SampleView()}));
    const std::string before = ReadText(path);
    ASSERT_TRUE(CLayoutFile::Save(path, {}));
    const std::string after = ReadText(path);
    EXPECT_EQ(CLayoutFile::ReadViewCount(path), 0);
    std::string expected = before;
    // "ViewCount=2" is 11 characters long. Only the digit differs in the expected text, so the
    // comparison proves that both old view sections stay byte for byte as they were.
    expected.replace(expected.find("ViewCount=2"), 11, "ViewCount=0");
    EXPECT_EQ(after, expected);
}

// An empty path counts as success, unlike a path that can't be written, for which Save returns
// false.
TEST(LayoutFile, EmptyPathWritesNothing) {
    EXPECT_TRUE(CLayoutFile::Save("", {SampleView()}));
}

TEST(LayoutFile, UnwritablePathLeavesNothingBehind) {
    ScratchDir dir;
    // The parent folders don't exist and Save doesn't create them, so it has to report failure.
    EXPECT_FALSE(CLayoutFile::Save(dir.File("no/such/a.lyt"), {SampleView()}));
    EXPECT_FALSE(FileExists(dir.File("no/such/a.lyt")));
}

TEST(LayoutFile, EmptyRosetteResultIsWrittenAsTheFirstStrain) {
    LayoutViewRecord v = SampleView();
    v.YBHShowType.clear();
    CIniFile ini;
    CLayoutFile::Write(ini, {v});
    // The default is put in while writing, so the key is not stored with an empty value.
    EXPECT_EQ(ini.GetString("View0", "YBHShowType"), "ε1");
}

TEST(LayoutFile, NoMarksNotesOrBookmarksWriteOnlyTheirCounts) {
    LayoutViewRecord v = SampleView();
    v.marks.clear();
    v.notes.clear();
    v.bookmarks.clear();
    CIniFile ini;
    CLayoutFile::Write(ini, {v});
    // With -1 as the default, a 0 here means that the key was written with 0 and not merely left
    // out.
    EXPECT_EQ(ini.GetInt("View0", "MarkCount", -1), 0);
    EXPECT_EQ(ini.GetInt("View0", "NoteCount", -1), 0);
    EXPECT_EQ(ini.GetInt("View0", "BookmarkCount", -1), 0);
    EXPECT_FALSE(ini.HasKey("View0", "MarkPoint0"));
    EXPECT_FALSE(ini.HasKey("View0", "NoteText0"));
    EXPECT_FALSE(ini.HasKey("View0", "BookmarkPoint0"));
}

// Decoding is not always the inverse of encoding, so each case gives the stored form and the
// decoded form separately.
struct TextCase {
    const char* text;
    const char* stored;
    const char* readBack;
};

class LayoutText : public ::testing::TestWithParam<TextCase> {};

// Goes through a real file, since a raw line break in a value would do its damage only when the
// text is split into lines again.
TEST_P(LayoutText, LineBreaksAreStoredOnOneLine) {
    LayoutViewRecord v = SampleView();
    // The empty rectangle is all zeros, which is why NoteWindowBottom0 is expected to be 0 further
    // down.
    v.marks = {{1, GetParam().text, {}}};
    v.notes = {{GetParam().text, {}}};
    ScratchDir dir;
    const std::string path = dir.File("a.lyt");
    ASSERT_TRUE(CLayoutFile::Save(path, {v}));
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("View0", "MarkText0", "", 254), GetParam().stored);
    EXPECT_EQ(ini.GetString("View0", "NoteText0", "", 254), GetParam().stored);
    EXPECT_EQ(CLayoutFile::DecodeText(ini.GetString("View0", "MarkText0", "", 254)),
              GetParam().readBack);
    // The section stays whole: the key after the texts is still there.
    EXPECT_EQ(ini.GetInt("View0", "NoteWindowBottom0", -1), 0);
    // Comes from SampleView's two bookmarks and is written after both texts.
    EXPECT_EQ(ini.GetInt("View0", "BookmarkCount", -1), 2);
}

// CR LF, a lone LF and a lone CR each count as one break and decode to CR LF. "a\n\r\nb\r" has LF,
// then CR LF, then after b a CR: three breaks, hence "a||||b||". A "||" typed by the user can't be
// told from a break, so "x||y" comes back as two lines.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutText,
                         ::testing::Values(TextCase{"a\r\nb", "a||b", "a\r\nb"},
                                           TextCase{"a\nb", "a||b", "a\r\nb"},
                                           TextCase{"a\rb", "a||b", "a\r\nb"},
                                           TextCase{"a\n\r\nb\r", "a||||b||", "a\r\n\r\nb\r\n"},
                                           TextCase{"x||y", "x||y", "x\r\ny"},
                                           TextCase{"plain", "plain", "plain"}));

TEST(LayoutFile, ViewCountIsZeroWithoutFileOrKey) {
    ScratchDir dir;
    EXPECT_EQ(CLayoutFile::ReadViewCount(dir.File("none.lyt")), 0);
    WriteText(dir.File("a.lyt"), "[Layout]\r\nOther=3\r\n");
    EXPECT_EQ(CLayoutFile::ReadViewCount(dir.File("a.lyt")), 0);
    // Section and key names are found whatever their case.
    WriteText(dir.File("b.lyt"), "[layout]\r\nviewcount=12\r\n");
    EXPECT_EQ(CLayoutFile::ReadViewCount(dir.File("b.lyt")), 12);
}

TEST(LayoutFile, WriterAndSectionReaderShareOneDocument) {
    // The views read their sections from the same document the writer fills.
    CIniFile ini;
    // Two views, so that the checks can look at the second section and catch a wrong index.
    // SectionName counts from zero.
    CLayoutFile::Write(ini, {SampleView(), SampleView()});
    EXPECT_EQ(CLayoutFile::SectionName(1), "View1");
    EXPECT_TRUE(ini.HasSection(CLayoutFile::SectionName(1)));
    EXPECT_EQ(ini.GetInt("View1", "ShowCommand", 0), kShowMaximized);
    EXPECT_EQ(ini.GetInt("View1", "WindowBottom", 0), 240);
}

// A file larger than any layout: the window count is read as none and the
// user is told which file it is; the section readers see no section, and the
// writer leaves the file as it is instead of replacing what it could not read.
TEST(LayoutFile, FileLargerThanAnyLayoutIsRefusedUnread) {
    ScratchDir dir;
    InstalledSink sink;
    const std::string path = dir.File("big.lyt");
    const std::string text = "[Layout]\r\nViewCount=2\r\n[View0]\r\nLineCount=1\r\n";
    // Exactly kMaxFileBytes is still accepted and one byte more is not.
    struct Case {
        int64_t size;
        int count;  // what ReadViewCount gives
    } cases[] = {{CLayoutFile::kMaxFileBytes, 2}, {CLayoutFile::kMaxFileBytes + 1, 0},
                 {int64_t(1) << 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The sink lives across all cases, so boxes from the previous one would spoil the count
        // below.
        sink.boxes.clear();
        // Written afresh for each case, because the Save at the end of an accepted case changes
        // the file.
        WriteText(path, text);
        // The valid text stays at the front, so the size alone can be the reason for a refusal.
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0);  // grown with zero bytes
        EXPECT_EQ(CLayoutFile::ReadViewCount(path), c.count);
        const bool refused = c.count == 0;
        ASSERT_EQ(sink.boxes.size(), refused ? 1u : 0u);
        if (refused) {
            // Position 0 means the box begins with the size message; further words may follow it.
            EXPECT_EQ(sink.boxes[0].text.find(FileTooLargeText(path, CLayoutFile::kMaxFileBytes)), 0u);
        }
        CIniFile ini;
        EXPECT_EQ(CLayoutFile::Load(path, &ini), refused ? FileReadResult::kTooLarge : FileReadResult::kOk);
        EXPECT_EQ(ini.HasSection("View0"), !refused);
        // Save has to load the old file in order to merge with it, so a file that is too large
        // makes it fail and keep its size.
        EXPECT_EQ(CLayoutFile::Save(path, {LayoutViewRecord{}}), !refused);
        if (refused) {
            EXPECT_EQ(GetFileSize(path), c.size);
        }
    }
}
