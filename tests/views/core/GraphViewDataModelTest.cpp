// Construction, first-line choice, title and buffer lifecycle of the graph
// view state.
#include <cstring>
#include <memory>

#include "model/CLayoutFile.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

// The subclass adds nothing of its own; it only gives these tests their own suite name. Each test
// first arranges the host settings, channel table and files, then builds a state and mostly calls
// Construct, which picks the lines and loads their data from what was arranged. Setup done after
// Construct would have no effect on the result checked.
class GraphViewDataModel : public GraphViewTest {};

// The AD base has to be set before the state is created, since the constructor derives the logical
// Y extent from it: base 8192 gives -8192 to 8191, the upper end being base - 1.
TEST_F(GraphViewDataModel, ConstructorGivesTheDefaultsOfAViewWithoutData) {
    host.m_nMaxADBase = 8192;
    auto v = std::make_unique<CGraphViewState>();
    EXPECT_EQ(v->m_nCompressPoints, 1024);
    EXPECT_EQ(v->m_nMarginTop, 15);
    EXPECT_EQ(v->m_nMarginLeft, 65);
    EXPECT_EQ(v->m_nMarginRight, 25);
    EXPECT_EQ(v->m_nMarginBottom, 25);
    EXPECT_EQ(v->m_nLogXMin, 0);
    // The last index is inclusive, so the 1024 points run from 0 to 1023; ScreenDataRight and
    // m_nPoints below follow the same rule.
    EXPECT_EQ(v->m_nLogXMax, 1023);
    EXPECT_EQ(v->m_nLogYMin, -8192);
    EXPECT_EQ(v->m_nLogYMax, 8191);
    EXPECT_EQ(v->LineCount, 1);
    EXPECT_EQ(v->LineType, 1);
    EXPECT_EQ(v->CursorNumber, 1);
    EXPECT_EQ(v->ScreenDataLeft, 0);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->m_nPoints, 1024);
    EXPECT_EQ(v->m_nWindowWidth, 1024);
    EXPECT_EQ(v->ZOOMAND, 1);
    EXPECT_EQ(v->ZOOMMAX, 0);
    EXPECT_EQ(v->m_nSelectedMark, -1);
    EXPECT_EQ(v->m_bDataValid, 0);
    // A RECT excludes its right and bottom edges, so this box is 100 wide and 50 high, and the
    // next one 100 by 100.
    EXPECT_EQ(v->m_trackerCursor.m_rect, (RECT{1, 1, 101, 51}));
    EXPECT_EQ(v->m_trackerStat.m_rect, (RECT{1, 1, 101, 101}));
    EXPECT_EQ(v->m_trackerStat.m_sizeMin, (SIZE{50, 30}));
    // The zoom history starts with one entry, not empty; slot 0 is the entry that the recorded
    // project test finds filled with the full range.
    EXPECT_EQ(v->m_nZoomHistoryCount, 1);
    EXPECT_EQ(v->YBHShowType, "ε1");
    // Every slot must start null, not just the one in use by LineCount 1, because freeing goes
    // through slots beyond the current line count.
    for (int i = 0; i < CGraphViewState::kMaxLines; ++i) {
        EXPECT_EQ(v->m_pRawData[i], nullptr);
        EXPECT_EQ(v->m_pVirtualData[i], nullptr);
        EXPECT_EQ(v->m_pRosetteData[i], nullptr);
    }
}

// The window width and the logical range follow the block length as well. With 512 points the last
// index is 511, ZoomX is 512 / 511, and the live buffer holds 20 blocks, 10240 points.
TEST_F(GraphViewDataModel, TheBlockLengthIsAMemberTheOverviewSets) {
    auto v = std::make_unique<CGraphViewState>(512);
    EXPECT_EQ(v->m_nLogXMax, 511);
    EXPECT_EQ(v->ScreenDataRight, 511);
    ASSERT_EQ(v->Construct(nullptr, 0), 1);
    EXPECT_FLOAT_EQ(v->ZoomX, 512.0f / 511.0f);
    EXPECT_EQ(v->LiveBufferLength(), 512 * 20);
}

// The n-th window opened shows the n-th active channel; once every active
// channel has its window the rule no longer applies and the first one is shown.
TEST_F(GraphViewDataModel, EachNewWindowShowsTheNextActiveChannel) {
    SetActiveChannels({5, 9, 12});
    // The second argument of Construct is the number of windows already registered, used as an
    // index into the active channels: 1 gives channel 9, while 3 is past the end of the list and
    // falls back to channel 5.
    const int expected[] = {5, 9, 12, 5};
    for (int registered = 0; registered < 4; ++registered) {
        auto v = std::make_unique<CGraphViewState>();
        ASSERT_EQ(v->Construct(nullptr, registered), 1);
        EXPECT_EQ(v->LineCount, 1) << registered;
        EXPECT_EQ(v->LineData[0], expected[registered]) << registered;
        EXPECT_EQ(v->DrawMode, 0);
        EXPECT_FLOAT_EQ(v->ZoomX, 1024.0f / 1023.0f);
    }
}

TEST_F(GraphViewDataModel, TorsionTestWindowIsPulseChannelAgainstNextActiveChannel) {
    SetActiveChannels({2, 3, 4});
    host.m_nMeasureMode = 1;
    host.m_nPulseChannel = 7;
    auto v = std::make_unique<CGraphViewState>();
    ASSERT_EQ(v->Construct(nullptr, 1), 1);
    EXPECT_EQ(v->DrawMode, 1);
    EXPECT_EQ(v->LineCount, 2);
    EXPECT_EQ(v->LineData[0], 7);
    EXPECT_EQ(v->LineData[1], 3);
    // In X-Y mode the zoom is 1 rather than 1024 / 1023, since X no longer runs over point
    // indexes; the data window itself still ends at point 1023.
    EXPECT_FLOAT_EQ(v->ZoomX, 1.0f);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->m_nLogXMin, -8192);  // X-Y: the logical X extent is the AD range
}

// One row of the title table. The size of lines also supplies LineCount, so the count and the
// indexes can't disagree, and it must stay within kMaxLines.
struct TitleCase {
    bool project;
    int lineType;
    int drawMode;
    std::vector<int> lines;
    std::string expected;
};

TEST_F(GraphViewDataModel, TitleNamesProjectRecordModeAndLines) {
    // Measured indexes are printed one higher and padded to three digits, so 0 becomes CH001.
    // Virtual lines count from 128, so 130 becomes 130 - 128 + 1 = 3. Rosette numbers are printed
    // as they are. Each title ends with a space, and without a project it also starts with one.
    const TitleCase cases[] = {
        {false, 1, 0, {0}, " T CH001 "},
        {true, 1, 0, {0, 1}, "[test] T CH001 CH002 "},
        {true, 1, 1, {0, 1}, "[test] X-Y CH001 CH002 "},
        {true, 2, 0, {128, 130}, "[test] T 虚拟CH001 虚拟CH003 "},
        {true, 3, 0, {2}, "[test] T 应变花2 "},
    };
    for (const TitleCase& c : cases) {
        auto v = std::make_unique<CGraphViewState>();
        v->LineType = c.lineType;
        v->DrawMode = c.drawMode;
        v->LineCount = static_cast<int>(c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) v->LineData[i] = c.lines[i];
        // The name is passed in every row, so the first row proves that the flag alone decides
        // whether the bracketed prefix appears.
        EXPECT_EQ(v->BuildTitle(c.project, "test"), c.expected);
    }
}

TEST_F(GraphViewDataModel, RecordedProjectOpensWithTheFirstWindowOfItsData) {
    SetActiveChannels({3});
    const std::vector<int16_t> samples = Ramp(4096, 100);
    WriteChannelFile(3, samples);
    // The arguments are the total points and the number of full blocks: 4096 / 1024 = 4.
    OpenRecordedProject(4096, 4);
    auto v = std::make_unique<CGraphViewState>();
    ASSERT_EQ(v->Construct(nullptr, 0), 1);
    EXPECT_EQ(v->m_bDataValid, 1);
    EXPECT_EQ(v->m_nBlockCount, 4);
    EXPECT_EQ(v->m_nTotalPoints, 4096);
    // File names use the channel index plus one, so channel 3 is stored as CH004.
    EXPECT_EQ(v->m_strDataPath[0], m_dir.File("testCH004.tim"));
    ASSERT_NE(v->m_pRawData[0], nullptr);
    // ASSERT stops at the first wrong sample instead of reporting up to 1024 failures.
    for (int k = 0; k < 1024; ++k) ASSERT_EQ(v->m_pRawData[0][k], samples[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(v->m_bGdiCreated, 1);
    EXPECT_FLOAT_EQ(v->m_fYMax, 5000.0f);  // symmetric by the channel's full scale
    EXPECT_EQ(v->m_zoomHistory[0], (ZoomHistoryEntry{0, 1023, 0, 1023}));
    EXPECT_TRUE(sink.boxes.empty());
    // The files are open only while the window is read.
    for (int i = 0; i < CGraphViewState::kMaxLines; ++i) EXPECT_FALSE(v->m_fileData[i].IsOpen());
}

// The channel is active but its file is never written. An absent file is treated as no data,
// without a warning, unlike a file that exists and can't be read.
TEST_F(GraphViewDataModel, MissingDataFileOpensTheWindowEmptyWithoutAMessage) {
    SetActiveChannels({0});
    OpenRecordedProject(2048, 2);
    auto v = std::make_unique<CGraphViewState>();
    EXPECT_EQ(v->Construct(nullptr, 0), 1);  // the view is still made
    EXPECT_EQ(v->m_bDataValid, 0);
    EXPECT_EQ(v->m_pRawData[0], nullptr);
    EXPECT_EQ(v->m_bGdiCreated, 0);  // the steps after the data are skipped
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(GraphViewDataModel, UnreadableHeaderIsReportedAndShowsNoData) {
    SetActiveChannels({0});
    OpenRecordedProject(2048, 2);
    // A file far shorter than a header.
    const std::string path = GetChannelDataFilePath(m_dir.Path(), "test", 0);
    // The file must exist, or the silent missing-file case would be tested instead. The count
    // constructor is used because a literal of NUL bytes would end at the first one.
    ASSERT_TRUE(WriteFileReplacing(path, std::string(100, '\0')));
    auto v = std::make_unique<CGraphViewState>();
    EXPECT_EQ(v->Construct(nullptr, 0), 1);
    EXPECT_EQ(v->m_bDataValid, 0);
    // The count is asserted before boxes[0] is read, which would be out of range if no message had
    // been shown.
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "打开数据文件失败");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
}

// A measured line's file must carry its own channel's header; one of another
// channel (a damaged or foreign file) is refused and goes into no record.
TEST_F(GraphViewDataModel, HeaderOfAnotherChannelIsRefusedAndChangesNoRecord) {
    SetActiveChannels({0, 4});
    // The file starts out complete and valid for channel 0, so the refusal below can come only
    // from the header that replaces its own.
    const std::string path = WriteChannelFile(0, Ramp(2048));
    // Channel 4's header, with a conversion of its own, in channel 0's file.
    g_ChannelTable[4].quadB = 3.0f;
    g_ChannelTable[4].rangeVoltage = 250.0f;
    DataFileHeader header;
    CoefficientBlock block;
    ASSERT_EQ(BuildDataFileHeader(&header, &block, 4, DataFileSampling{}), 1);
    ASSERT_EQ(WriteDataFileHeader(path, header, block), 1);
    // The record goes back to its defaults once the header is built, so that table and file
    // differ. If the refused header were taken anyway, its quadB of 3 and range of 250 would show
    // up in the comparison. The snapshots must come after this reset and before Construct.
    SetDefaultChannelParam(4);
    const ChannelRecord before0 = g_ChannelTable[0], before4 = g_ChannelTable[4];
    OpenRecordedProject(2048, 2);

    auto v = std::make_unique<CGraphViewState>();
    EXPECT_EQ(v->Construct(nullptr, 0), 1);  // the window exists, its line empty
    EXPECT_EQ(v->LineData[0], 0);
    EXPECT_EQ(v->m_bDataValid, 0);
    EXPECT_EQ(v->m_pRawData[0], nullptr);
    ASSERT_EQ(sink.boxes.size(), 1u);
    // The message names the file, then the channel found in the header (index 4, CH005), then the
    // one expected (index 0, CH001).
    EXPECT_EQ(sink.boxes[0].text,
              "打开数据文件失败\n数据文件" + path + "记录的是通道CH005的数据，不是通道CH001的数据文件");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
    // Comparing whole records catches a change to any field, not only the two altered above.
    EXPECT_EQ(std::memcmp(&g_ChannelTable[0], &before0, sizeof before0), 0);
    EXPECT_EQ(std::memcmp(&g_ChannelTable[4], &before4, sizeof before4), 0);
}

struct LineHeaderCase {
    const char* name;
    int lineType;
    int line;       // LineData of the view's only line
    int fileOwner;  // channel whose header the file carries
    CGraphViewState::LineHeaderResult expected;
    bool recordChanged;  // the header's channel took the file's values
};

// ReadLineHeader is called directly, without Construct or an open project, so the line type, line
// index and path are filled in by hand.
TEST_F(GraphViewDataModel, EachLineTakesOnlyItsOwnChannelsHeader) {
    const LineHeaderCase cases[] = {
        {"own channel", 1, 2, 2, CGraphViewState::kLineHeaderTaken, true},
        {"another channel", 1, 2, 3, CGraphViewState::kLineHeaderOtherChannel, false},
        // A rosette result carries its first gauge's header, which converts
        // none of its values and must not go over that channel's record.
        {"rosette result", 3, 1, 3, CGraphViewState::kLineHeaderTaken, false},
    };
    SetActiveChannels({0, 1, 2, 3});
    for (const LineHeaderCase& c : cases) {
        // A header that is taken leaves its quadB in the table, so each row has to start from
        // default records again.
        for (int ch = 0; ch < 4; ++ch) SetDefaultChannelParam(ch);
        auto v = std::make_unique<CGraphViewState>();
        v->LineType = c.lineType;
        v->LineCount = 1;
        v->LineData[0] = c.line;
        v->m_strDataPath[0] = m_dir.File(StrFormat("line%d.dat", c.line));
        // The length is passed explicitly because the literal consists of NUL bytes and would
        // count as empty if measured as a string. The first two rows use the same path, so the
        // file is written anew for each row.
        WriteSampleArea(v->m_strDataPath[0], "\0\0", 2);
        g_ChannelTable[c.fileOwner].quadB = 7.0f;
        DataFileHeader header;
        CoefficientBlock block;
        ASSERT_EQ(BuildDataFileHeader(&header, &block, c.fileOwner, DataFileSampling{}), 1);
        ASSERT_EQ(WriteDataFileHeader(v->m_strDataPath[0], header, block), 1);
        // The value 7 now exists only in the file. Finding 7 in the table after the read proves
        // the header was applied; finding 1 proves it was not.
        g_ChannelTable[c.fileOwner].quadB = 1.0f;
        // Starting from -1, which is no channel, shows that the owner is reported on every
        // outcome, including a refusal.
        int named = -1;
        EXPECT_EQ(v->ReadLineHeader(0, &named), c.expected) << c.name;
        EXPECT_EQ(named, c.fileOwner) << c.name;
        EXPECT_FLOAT_EQ(g_ChannelTable[c.fileOwner].quadB, c.recordChanged ? 7.0f : 1.0f) << c.name;
        // No outcome may touch a record other than that of the channel named in the header.
        for (int ch = 0; ch < 4; ++ch) {
            if (ch != c.fileOwner) {
                EXPECT_FLOAT_EQ(g_ChannelTable[ch].quadB, 1.0f) << c.name << ch;
            }
        }
    }
}

TEST_F(GraphViewDataModel, StartOutsideTheRecordStartsAtTheBeginning) {
    SetActiveChannels({0});
    WriteChannelFile(0, Ramp(2048));
    OpenRecordedProject(2048, 2);
    CIniFile ini;
    LayoutViewRecord rec;
    rec.LineData[0] = 0;
    // The start lies far beyond the 2048 samples. It goes back to 0 and is not clamped to the last
    // full window.
    rec.NowStartData = 999999;
    CLayoutFile::WriteView(ini, 0, rec);
    const std::string layout = m_dir.File("test.lyt");
    ASSERT_TRUE(ini.Save(layout));
    // The flag and the path belong together: with both set, Construct takes the view's settings
    // from the saved layout instead of choosing the next active channel.
    host.m_bOpeningProjectViews = true;
    host.m_strLayoutFile = layout;
    auto v = std::make_unique<CGraphViewState>();
    ASSERT_EQ(v->Construct(nullptr, 0), 1);
    EXPECT_EQ(v->NowStartData, 0);
    EXPECT_EQ(v->m_bDataValid, 1);
    // The ramp's samples equal their index, so a 5 at position 5 shows that reading began at
    // sample 0.
    EXPECT_EQ(v->m_pRawData[0][5], 5);
}

// The layout may describe a longer record than the files hold now: the window
// and the cursor indexes are held to the record that is there.
TEST_F(GraphViewDataModel, WindowAndCursorsAreHeldToAShortRecord) {
    SetActiveChannels({0});
    WriteChannelFile(0, Ramp(500));
    // 500 points do not fill a single block of 1024, hence the block count of 0.
    OpenRecordedProject(500, 0);
    CIniFile ini;
    LayoutViewRecord rec;
    rec.ScreenDataRight = 1023;
    rec.CursorNumber = 2;
    rec.CursorDataPosX1 = 900;
    rec.CursorDataPosX2 = 300;
    CLayoutFile::WriteView(ini, 0, rec);
    const std::string layout = m_dir.File("test.lyt");
    ASSERT_TRUE(ini.Save(layout));
    host.m_bOpeningProjectViews = true;
    host.m_strLayoutFile = layout;
    auto v = std::make_unique<CGraphViewState>();
    ASSERT_EQ(v->Construct(nullptr, 0), 1);
    EXPECT_EQ(v->m_bDataValid, 1);
    // The stored right edge 1023 becomes 500 - 1 = 499. The first cursor, 900, is pulled to the
    // same limit, while the second, 300, already lies inside and keeps its value.
    EXPECT_EQ(v->ScreenDataRight, 499);
    EXPECT_EQ(v->m_nPoints, 500);
    EXPECT_EQ(v->m_nBufferLength, 500);
    EXPECT_EQ(v->CursorDataPosX1, 499);
    EXPECT_EQ(v->CursorDataPosX2, 300);
    // Only the data range shrinks; the window width stays 1024, so the 499 steps are stretched
    // across it.
    EXPECT_FLOAT_EQ(v->ZoomX, 1024.0f / 499.0f);
    EXPECT_EQ(v->m_pRawData[0][499], 499);
}

// Virtual-channel files have no channel header to read: a project window of
// virtual lines reads its floats straight away.
TEST_F(GraphViewDataModel, ProjectWindowOfVirtualLinesReadsTheirFiles) {
    // Channel 0 is active but has no data file here, so the window can only become valid through
    // the virtual files.
    SetActiveChannels({0});
    host.m_virtualNames = {"合力", "差值"};
    std::vector<float> a(1024), b(1024);
    for (int i = 0; i < 1024; ++i) {
        a[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i);
        b[static_cast<size_t>(i)] = -static_cast<float>(i);
    }
    WriteFloatFile("_V001.vir", a);
    WriteFloatFile("_V002.vir", b);
    OpenRecordedProject(1024, 1);
    CIniFile ini;
    LayoutViewRecord rec;
    rec.LineType = 2;
    rec.LineCount = 2;
    rec.LineData[0] = 128;
    rec.LineData[1] = 129;
    CLayoutFile::WriteView(ini, 0, rec);
    const std::string layout = m_dir.File("test.lyt");
    ASSERT_TRUE(ini.Save(layout));
    host.m_bOpeningProjectViews = true;
    host.m_strLayoutFile = layout;
    auto v = std::make_unique<CGraphViewState>();
    ASSERT_EQ(v->Construct(nullptr, 0), 1);
    EXPECT_EQ(v->LineType, 2);
    EXPECT_EQ(v->m_bDataValid, 1);
    // Exact comparison works because halves and small integers have exact float values: 0.5 * 1023
    // = 511.5.
    EXPECT_EQ(v->m_pVirtualData[0][1023], 511.5f);
    EXPECT_EQ(v->m_pVirtualData[1][7], -7.0f);
    EXPECT_FLOAT_EQ(v->m_fFullScale[1], 5000.0f);
    EXPECT_EQ(v->BuildTitle(true, "test"), "[test] T 虚拟CH001 虚拟CH002 ");
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(GraphViewDataModel, LiveViewGetsRingBuffersWhileSampling) {
    SetActiveChannels({0, 1});
    g_bSampling = true;
    auto v = std::make_unique<CGraphViewState>();
    ASSERT_EQ(v->Construct(nullptr, 1), 1);
    // The ring holds 20 blocks of 1024 points. Its last element is checked below to show that the
    // buffer is zeroed to its end.
    EXPECT_EQ(v->m_nBufferLength, 20480);
    ASSERT_NE(v->m_pRawData[0], nullptr);
    EXPECT_EQ(v->m_pRawData[0][20479], 0);
    EXPECT_EQ(v->m_bDataValid, 0);  // the sampling thread fills and validates them
}

// The project path and the layout-file path read the same section; only the
// layout path applies the further checks.
TEST_F(GraphViewDataModel, LayoutWindowsAreValidatedProjectWindowsAreNot) {
    SetActiveChannels({0});
    CIniFile ini;
    LayoutViewRecord rec;
    rec.CursorNumber = 4;
    rec.NowStartData = 2048;
    // The section number has to match m_nViewIndex, set below, which tells Construct which view of
    // the file to read.
    CLayoutFile::WriteView(ini, 1, rec);
    const std::string layout = m_dir.File("some.lyt");
    ASSERT_TRUE(ini.Save(layout));
    host.m_nViewIndex = 1;

    host.m_bOpeningProjectViews = true;
    host.m_strLayoutFile = layout;
    auto project = std::make_unique<CGraphViewState>();
    ASSERT_EQ(project->Construct(nullptr, 0), 1);
    EXPECT_EQ(project->CursorNumber, 4);
    // No recorded project is open, so there is no record length to hold the start to, and 2048 is
    // kept as stored.
    EXPECT_EQ(project->NowStartData, 2048);

    // The first flag is cleared so that the second state goes through the layout path, which has
    // its own path field. The same stored values, cursor number 4 and start 2048, now both come
    // back as 0.
    host.m_bOpeningProjectViews = false;
    host.m_bOpeningLayoutWindows = true;
    host.m_strLayoutPath = layout;
    auto fromLayout = std::make_unique<CGraphViewState>();
    ASSERT_EQ(fromLayout->Construct(nullptr, 0), 1);
    EXPECT_EQ(fromLayout->CursorNumber, 0);
    EXPECT_EQ(fromLayout->NowStartData, 0);
}

TEST_F(GraphViewDataModel, FreeingReleasesEveryLineSlotEvenAfterTheLineCountShrank) {
    auto v = std::make_unique<CGraphViewState>();
    v->LineCount = 3;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    for (int i = 0; i < 3; ++i) ASSERT_NE(v->m_pRawData[i], nullptr);
    v->m_bDataValid = 1;
    v->LineCount = 1;  // a line set changed without freeing first
    v->FreeLineBuffers();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v->m_pRawData[i], nullptr);
        EXPECT_EQ(v->m_pVirtualData[i], nullptr);
        EXPECT_EQ(v->m_pRosetteData[i], nullptr);
    }
    EXPECT_EQ(v->m_bDataValid, 0);
    EXPECT_EQ(v->m_nBufferLength, 0);
}

TEST_F(GraphViewDataModel, AllocatingAgainReplacesTheBuffersAndClearsValidity) {
    auto v = std::make_unique<CGraphViewState>();
    v->LineCount = 2;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    // This marker tells a fresh buffer from a reused one: it must read 0 after the second
    // allocation, which is made without freeing first. Validity has to drop too, since the new
    // buffers hold no samples yet.
    v->m_pRawData[1][3] = 77;
    v->m_bDataValid = 1;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->m_pRawData[1][3], 0);
    EXPECT_EQ(v->m_bDataValid, 0);
}

}  // namespace
}  // namespace vqtest
