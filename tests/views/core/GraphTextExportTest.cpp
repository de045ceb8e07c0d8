// Text export of recorded channels: names from the chosen file, the marked
// channels, the sample range, the fixed-width rows with their time column,
// the three save modes, and what a failure leaves on disk.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "views/core/CExportTimeColumn.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/ExportTestSupport.h"

namespace vqtest {
namespace {

// Fixture for the text export tests: a recorded project, four active channels and an empty output
// folder. Channel numbers count from 0 while names count from 1, so channel 4 is CH005 in titles
// and file names.
class GraphTextExport : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // 2500 samples are two full blocks of 1024 and a short one of 452, so tests of the whole
        // record also cross block ends.
        OpenRecordedProject(2500, 2);
        // One millisecond per sample at rate 1 makes the time of row r simply r x 0.001 seconds.
        host.m_fMsPerSample = 1.0f;
        host.m_fSetRate = 1.0f;
        // Marks are positions in this list, not channel numbers: channel 8 is position 2 and
        // channel 9 is position 3.
        SetActiveChannels({0, 4, 8, 9});
        m_out = m_dir.File("out");
        ASSERT_TRUE(MakeDirs(m_out));
    }
    ExportTarget Target(const std::string& title = "t") const { return {m_out, title, "txt"}; }
    // Runs marks, range and the text export as the command does.
    int Export(const CGraphViewState& view, const std::vector<const CGraphViewState*>& views,
               const SaveDataChoices& c, const std::string& title = "t") {
        // The order matters: channels are marked, then the range is computed, then the file is
        // written. A refusal in the first two steps gives -1, which keeps it apart from the 1 and
        // 0 that WriteText returns.
        CGraphDataExport e(view, views, c);
        if (!e.MarkChannels(CGraphDataExport::kText) || !e.ComputeSampleRange()) return -1;
        return e.WriteText(Target(title));
    }
    static std::string Value(float v, int digits = 2) {
        // A cell is left-aligned in 20 characters and closed by a tab. The format is built at run
        // time because the decimals vary: 1.5 with 2 digits becomes "1.50", 16 spaces and the tab.
        return StrFormat(("%-20." + std::to_string(digits) + "f\t").c_str(), static_cast<double>(v));
    }
    std::string m_out;
};

struct SplitCase {
    const char* chosen;
    bool ok;
    const char* folder;
    const char* title;
    const char* ext;
};

TEST_F(GraphTextExport, ChosenPathKeepsTheTypedNameAndAddsAMissingExtension) {
    // An ending is split off when it matches the wanted one in any letter case, and it keeps the
    // typed case. Any other ending stays in the title, so run1.csv will be saved as run1.csv.txt.
    // A lone trailing dot is dropped, a bare name gets the folder ".", and a path that leaves no
    // title is refused.
    const SplitCase cases[] = {
        {"/d/e/run1.TxT", true, "/d/e", "run1", "TxT"},
        {"/d/e/run1.txt", true, "/d/e", "run1", "txt"},
        {"/d/e/run1.TXT", true, "/d/e", "run1", "TXT"},
        {"/d/e/run1.csv", true, "/d/e", "run1.csv", "txt"},
        {"/d/e/run1", true, "/d/e", "run1", "txt"},
        {"/d/e/run1.", true, "/d/e", "run1", "txt"},
        {"/d/e/a.b.txt", true, "/d/e", "a.b", "txt"},
        {"/d/e/test.2024", true, "/d/e", "test.2024", "txt"},
        {"run1", true, ".", "run1", "txt"},
        {"/run1.txt", true, "/", "run1", "txt"},
        {"/d/e/.txt", false, "", "", ""},
        {"/d/e/", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const SplitCase& c : cases) {
        ExportTarget t;
        ASSERT_EQ(CGraphDataExport::SplitChosenPath(c.chosen, "txt", &t), c.ok) << c.chosen;
        // A refused path makes no promise about the target, so its fields are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(t.folder, c.folder) << c.chosen;
        EXPECT_EQ(t.title, c.title) << c.chosen;
        EXPECT_EQ(t.ext, c.ext) << c.chosen;
    }
}

TEST_F(GraphTextExport, CreateFolderMakesTitleFolderAndRefusesAnExistingOne) {
    ExportTarget t{m_out, "run", "txt"};
    ASSERT_TRUE(CGraphDataExport::PrepareFolder(&t, true));
    // The target itself is changed to point into the new folder, so later writes land there.
    EXPECT_EQ(t.folder, m_out + "/run");
    EXPECT_TRUE(DirExists(m_out + "/run"));
    // A fresh target is needed: the first one already ends in /run and would ask for /run/run,
    // which does not exist yet.
    ExportTarget again{m_out, "run", "txt"};
    EXPECT_FALSE(CGraphDataExport::PrepareFolder(&again, true));
    ExportTarget plain{m_out, "run", "txt"};
    EXPECT_TRUE(CGraphDataExport::PrepareFolder(&plain, false));
    EXPECT_EQ(plain.folder, m_out);
}

TEST_F(GraphTextExport, OneFileHasTitleLineBlankLineAndFixedWidthRowsInBlocks) {
    const auto a = Ramp(2500, 100);
    const auto b = Ramp(2500, 3000);
    WriteChannelFile(0, a);
    WriteChannelFile(4, b);
    auto view = ViewOf(1, {0, 4}, 2500);
    SaveDataChoices c;
    // As the tests here use them, data range 0 is the shown window, 1 the whole record and 2 a
    // start with a count. Save mode 0 writes a file per channel, 1 a file per window and 2 a
    // single file.
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    c.m_bSaveLabels = 1;
    c.m_bSaveTime = 1;
    ASSERT_EQ(Export(*view, {view.get()}, c), 1);

    const std::vector<std::string> lines = Lines(Read(m_out + "/t.txt"));
    ASSERT_EQ(lines.size(), 2u + 2500u);
    EXPECT_EQ(lines[0], Pad(Utf8ToGbk("时间(s)")) + Pad("CH001") + Pad("CH005"));
    // The two Chinese characters take two bytes each in GBK and "(s)" takes three, which makes 7.
    // The same text is 9 bytes in UTF-8, so padding before the conversion would leave this title
    // cell two bytes short.
    EXPECT_EQ(Utf8ToGbk("时间(s)").size(), 7u);  // widths count file bytes
    EXPECT_EQ(lines[1], "");
    // Rows 0, the last of the first block, the first of the last (short)
    // block and the very last: record index, time in seconds, both values.
    for (int r : {0, 1023, 2048, 2499}) {
        const std::string expected = Pad(StrFormat("%.3f", r * 0.001)) +
                                     Value(ConvertRawToValue(a[r], 0)) +
                                     Value(ConvertRawToValue(b[r], 4));
        // Row r is found at 2 + r because the title and the blank line come first.
        EXPECT_EQ(lines[2 + r], expected) << r;
    }
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(scripted.boxes.empty());
}

TEST_F(GraphTextExport, ValuesAreConvertedAsTheViewShowsThem) {
    // A voltage channel with a quadratic and a correction, and a strain
    // channel with its polynomial: the file holds what the view shows.
    g_ChannelTable[0].kind = kKindVoltage;
    g_ChannelTable[0].voltsPerCount = 0.001f;
    g_ChannelTable[0].quadA = 0.5f;
    g_ChannelTable[0].quadB = 2.0f;
    g_ChannelTable[0].quadC = 1.0f;
    g_ChannelTable[0].correctionScale = 3.0f;
    g_ChannelTable[0].correctionOffset = -1.0f;
    g_ChannelTable[4].kind = kKindStrain;
    g_ChannelTable[4].polyEnabled = 1;
    g_ChannelTable[4].polyOrder = 2;
    g_ChannelTable[4].polyCoef[0] = 1.0f;
    g_ChannelTable[4].polyCoef[1] = 2.0f;
    g_ChannelTable[4].polyCoef[2] = 3.0f;
    WriteChannelFile(0, {1000, -2000, 0});
    WriteChannelFile(4, {10, 20, 30});
    auto view = ViewOf(1, {0, 4}, 3);
    // The decimals belong to the view, so both columns get four although their channels differ in
    // kind.
    view->DigitsY = 4;
    SaveDataChoices c;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    ASSERT_EQ(Export(*view, {view.get()}, c), 1);
    const auto lines = Lines(Read(m_out + "/t.txt"));
    // Without labels there is neither a title nor a blank line: three samples are exactly three
    // lines.
    ASSERT_EQ(lines.size(), 3u);
    const int16_t a[] = {1000, -2000, 0}, b[] = {10, 20, 30};
    for (int r = 0; r < 3; ++r) {
        // Worked by hand: 1000 counts x 0.001 is 1 volt, the quadratic gives 0.5 + 2 + 1 = 3.5,
        // and the correction gives 3.5 x 3 - 1 = 9.5. This anchors ConvertRawToValue itself, which
        // the other expectations merely reuse.
        const float va = (0.5f * 1.0f * 1.0f + 2.0f * 1.0f + 1.0f) * 3.0f - 1.0f;  // raw 1000
        if (r == 0) {
            EXPECT_NEAR(ConvertRawToValue(a[0], 0), va, 1e-4);
        }
        EXPECT_EQ(lines[r], Value(ConvertRawToValue(a[r], 0), 4) + Value(ConvertRawToValue(b[r], 4), 4));
    }
}

// Every row of the time column as it reaches the file: seconds with the
// decimals of the period, in torsion tests the record index x SetRate, and
// the rows of a long record each with its own millisecond.
TEST_F(GraphTextExport, TimeColumnRowsAreExact) {
    const auto a = Ramp(4096);
    WriteChannelFile(0, a);
    auto view = ViewOf(1, {0}, 16384010);  // past the file's end its samples read as zeros
    struct Case {
        float period, rate;
        int mode;
        int first;
        const char* times[3];
    };
    // Decimals follow the period, not the rate: 0.5 ms needs four, 20 ms needs two, and torsion
    // rows keep the decimals of their period. The rows from 16384001 on need double precision,
    // since a float near 16384 moves in steps of about 0.002 and could not tell 16384.001 from
    // 16384.002.
    const Case cases[] = {
        {1.0f, 1.0f, 0, 2048, {"2.048", "2.049", "2.050"}},
        {0.5f, 1.0f, 0, 2048, {"1.0240", "1.0245", "1.0250"}},
        {0.01f, 1.0f, 0, 2048, {"0.02048", "0.02049", "0.02050"}},
        {20.0f, 1.0f, 0, 2048, {"40.96", "40.98", "41.00"}},
        {4.0f, 2.5f, 0, 0, {"0.000", "0.010", "0.020"}},      // 4 ms x 2.5 per row
        {5.0f, 2.5f, 1, 0, {"0.000", "2.500", "5.000"}},      // torsion: index x 2.5
        {5.0f, 2.5f, 1, 2048, {"5120.000", "5122.500", "5125.000"}},
        {20.0f, 2.0f, 1, 7, {"14.00", "16.00", "18.00"}},
        {1.0f, 1.0f, 0, 16384001, {"16384.001", "16384.002", "16384.003"}},
        {1.0f, 1.0f, 1, 16384001, {"16384001.000", "16384002.000", "16384003.000"}},
    };
    for (const Case& k : cases) {
        host.m_fMsPerSample = k.period;
        // Period and frequency describe the same clock, so they are changed together to keep the
        // host consistent.
        host.m_fSampleFrequency = 1000.0f / k.period;
        host.m_fSetRate = k.rate;
        host.m_nMeasureMode = k.mode;
        SaveDataChoices c;
        c.m_nDataRange = 2;
        c.m_nStartSample = k.first;
        c.m_nSampleCount = 3;
        c.m_nSaveMode = 2;
        c.m_bSaveTime = 1;
        // Every case writes the same t.txt, so each run also replaces the result of the one
        // before.
        ASSERT_EQ(Export(*view, {view.get()}, c), 1);
        const auto lines = Lines(Read(m_out + "/t.txt"));
        ASSERT_EQ(lines.size(), 3u);
        for (int r = 0; r < 3; ++r) {
            const int index = k.first + r;
            // Past the 4096 stored samples the expected raw count is 0. It still goes through the
            // conversion, because a channel's correction can turn zero counts into another value.
            const int16_t raw = index < 4096 ? a[static_cast<size_t>(index)] : 0;
            EXPECT_EQ(lines[r], Pad(k.times[r]) + Value(ConvertRawToValue(raw, 0)))
                << k.period << " ms, rate " << k.rate << ", mode " << k.mode << ", index " << index;
        }
    }
}

TEST_F(GraphTextExport, ShownDataIsExactlyTheWindowOnScreen) {
    const auto a = Ramp(4096);
    WriteChannelFile(0, a);
    auto view = ViewOf(1, {0}, 4096);
    view->NowStartData = 1024;
    view->ScreenDataLeft = 10;
    view->ScreenDataRight = 19;
    SaveDataChoices c;  // shown data, current window, one file per channel
    CGraphDataExport e(*view, {view.get()}, c);
    ASSERT_TRUE(e.MarkChannels(CGraphDataExport::kText));
    ASSERT_TRUE(e.ComputeSampleRange());
    // The first sample is the window start plus the left edge, 1024 + 10. Both edges are shown, so
    // the count is 19 - 10 + 1 = 10 and the last sample is 1043.
    EXPECT_EQ(e.First(), 1034);
    EXPECT_EQ(e.Count(), 10);
    ASSERT_EQ(e.WriteText(Target()), 1);
    const auto lines = Lines(Read(m_out + "/t_CH001.txt"));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], Value(ConvertRawToValue(a[1034], 0)));
    EXPECT_EQ(lines[9], Value(ConvertRawToValue(a[1043], 0)));
}

TEST_F(GraphTextExport, RangesAreHeldToTheRecord) {
    struct Case {
        int dataRange, start, count, nowStart, left, right;
        int64_t first, expectedCount;
    };
    // The limit is the view's 2500 samples. From 2000, a count of 1024 is cut to 500. A start of
    // 3000 is pulled back to 2500 and leaves nothing.
    const Case cases[] = {
        {2, 2000, 1024, 0, 0, 0, 2000, 500},  // a selected range past the end
        {2, 3000, 10, 0, 0, 0, 2500, 0},      // starting past the end: nothing
        {0, 0, 0, 2000, 0, 1023, 2000, 500},  // a shown window past the end
        {1, 0, 0, 0, 0, 0, 0, 2500},
    };
    auto view = ViewOf(1, {0}, 2500);
    for (const Case& k : cases) {
        view->NowStartData = k.nowStart;
        view->ScreenDataLeft = k.left;
        view->ScreenDataRight = k.right;
        SaveDataChoices c;
        c.m_nDataRange = k.dataRange;
        c.m_nStartSample = k.start;
        c.m_nSampleCount = k.count;
        CGraphDataExport e(*view, {view.get()}, c);
        // An empty range is reported as false, and that is what makes Export stop before it
        // touches the disk. First and Count are still set. No channels are marked here, as the
        // range does not depend on them.
        EXPECT_EQ(e.ComputeSampleRange(), k.expectedCount > 0);
        EXPECT_EQ(e.First(), k.first);
        EXPECT_EQ(e.Count(), k.expectedCount);
    }
}

TEST_F(GraphTextExport, AnExistingFileIsReplacedWhole) {
    WriteChannelFile(0, Ramp(3));
    // The old file is far longer than three rows, so writing over it in place without cutting it
    // would leave a tail of x characters.
    ASSERT_TRUE(WriteFileReplacing(m_out + "/t.txt", std::string(100000, 'x')));
    auto view = ViewOf(1, {0}, 3);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    ASSERT_EQ(Export(*view, {view.get()}, c), 1);
    const std::string bytes = Read(m_out + "/t.txt");
    EXPECT_EQ(bytes.find('x'), std::string::npos);
    EXPECT_EQ(Lines(bytes).size(), 3u);
    EXPECT_EQ(ListFiles(m_out).size(), 1u);  // no temporary file left
}

TEST_F(GraphTextExport, ADiskFullMidwayIsReportedAndKeepsTheOldFile) {
    // 2500 rows of at least 21 bytes are over 52,000 bytes, well beyond the limit set below, so
    // the write has to break off partway.
    WriteChannelFile(0, Ramp(2500));
    ASSERT_TRUE(WriteFileReplacing(m_out + "/t.txt", "old"));
    auto view = ViewOf(1, {0}, 2500);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    // The file system takes no more than 16 KiB from this process.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write call fails with an error instead, and that is the path under test.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowering just the soft limit lets an ordinary process raise it again afterwards.
    small.rlim_cur = 16384;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the handler are restored, so that a
    // failed check cannot leave them in force for later tests.
    const int result = Export(*view, {view.get()}, c);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "另存为文本文件失败\n" + m_out + "/t.txt");
    EXPECT_EQ(Read(m_out + "/t.txt"), "old");
    EXPECT_EQ(ListFiles(m_out).size(), 1u);  // no temporary file left
}

TEST_F(GraphTextExport, AMissingOutputFolderIsReported) {
    WriteChannelFile(0, Ramp(3));
    auto view = ViewOf(1, {0}, 3);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    // The steps are called one by one because the Export helper targets the existing folder.
    // Marking and range succeed, so the failure can come from the write alone, which does not
    // create the missing folder.
    CGraphDataExport e(*view, {view.get()}, c);
    ASSERT_TRUE(e.MarkChannels(CGraphDataExport::kText));
    ASSERT_TRUE(e.ComputeSampleRange());
    EXPECT_EQ(e.WriteText({m_out + "/gone", "t", "txt"}), 0);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "另存为文本文件失败\n" + m_out + "/gone/t.txt");
}

TEST_F(GraphTextExport, OneFileWithAMissingDataFileWritesNothing) {
    WriteChannelFile(0, Ramp(10));
    auto view = ViewOf(1, {0, 4}, 10);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    // The result is 1 although nothing was written: the missing data file has its own message, and
    // 0 goes with the save-failed message. A caller cannot take 1 as proof that the file exists.
    EXPECT_EQ(Export(*view, {view.get()}, c), 1);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text,
              "数据文件 " + GetChannelDataFilePath(m_dir.Path(), "test", 4) + " 不存在，无法继续完成该操作");
    EXPECT_TRUE(ListFiles(m_out).empty());
}

TEST_F(GraphTextExport, PerChannelStopsAtAMissingFileAndStillWritesTheVirtualChannels) {
    // Virtual channels are numbered from 128 in a view, so 128 is v1 with the file name V001 and
    // 129 is v2 with V002.
    host.m_virtualNames = {"v1", "v2"};
    WriteChannelFile(0, Ramp(5));
    WriteChannelFile(8, Ramp(5));  // after the missing one: left out
    WriteFloatFile("_V002.vir", {1.5f, 2.5f, 3.5f, 4.5f, 5.5f});
    auto measured = ViewOf(1, {0, 4, 8}, 5);
    auto virtuals = ViewOf(2, {128, 129}, 5);  // V001 has no file: zeros
    SaveDataChoices c;
    // Range 1 takes the channels of every view passed in. With the default range the virtual view
    // would not be looked at.
    c.m_nChannelRange = 1;
    c.m_nDataRange = 1;
    c.m_bSaveLabels = 1;
    // The missing file of channel 4 ends the measured files, so CH009 is not written although its
    // data exists. The virtual channels are a separate pass and still run, and the call returns 1.
    ASSERT_EQ(Export(*measured, {measured.get(), virtuals.get()}, c), 1);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_NE(scripted.boxes[0].text.find("testCH005.tim"), std::string::npos);
    EXPECT_TRUE(FileExists(m_out + "/t_CH001.txt"));
    EXPECT_FALSE(FileExists(m_out + "/t_CH009.txt"));
    const auto v1 = Lines(Read(m_out + "/t_V001.txt"));
    // Title, blank line and five rows make seven lines, so index 2 is the first sample and index 6
    // the last.
    ASSERT_EQ(v1.size(), 7u);
    EXPECT_EQ(v1[0], Pad(Utf8ToGbk("虚拟CH001")));
    // A virtual channel without a file is no error: its rows are zeros and no further message
    // appears.
    EXPECT_EQ(v1[2], Value(0.0f));
    const auto v2 = Lines(Read(m_out + "/t_V002.txt"));
    ASSERT_EQ(v2.size(), 7u);
    EXPECT_EQ(v2[6], Value(5.5f));
}

TEST_F(GraphTextExport, PerWindowFilesByRegistryOrderWithTheirOwnDigits) {
    const auto c9 = Ramp(4, 9);
    const auto c10 = Ramp(4, 10);
    WriteChannelFile(0, Ramp(4));
    WriteChannelFile(9, c9);
    WriteChannelFile(8, c10);
    // The list is deliberately out of numeric order, with 9 before 8, so columns sorted by channel
    // number would be caught.
    SetActiveChannels({0, 9, 8});
    auto first = ViewOf(1, {0}, 4);
    auto second = ViewOf(1, {9, 8}, 4);
    // The second view is not the current one, so three decimals in its file prove that each window
    // file uses its own view's setting.
    second->DigitsY = 3;
    SaveDataChoices c;
    c.m_nChannelRange = 1;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 1;
    c.m_bSaveLabels = 1;
    ASSERT_EQ(Export(*first, {first.get(), second.get()}, c), 1);
    EXPECT_TRUE(FileExists(m_out + "/tWin1.txt"));
    const auto lines = Lines(Read(m_out + "/tWin2.txt"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], Pad("CH010") + Pad("CH009"));
    EXPECT_EQ(lines[5], Value(ConvertRawToValue(c9[3], 9), 3) + Value(ConvertRawToValue(c10[3], 8), 3));

    // With the suffix set, files are named after the channels of the window, joined by
    // underscores, instead of after its number.
    c.m_nWindowSuffix = 1;
    ASSERT_EQ(Export(*first, {first.get(), second.get()}, c), 1);
    EXPECT_TRUE(FileExists(m_out + "/t_CH001.txt"));
    EXPECT_TRUE(FileExists(m_out + "/t_CH010_CH009.txt"));
}

TEST_F(GraphTextExport, PerWindowWithAMissingLineFileFails) {
    WriteChannelFile(0, Ramp(4));
    auto view = ViewOf(1, {0, 4}, 4);
    SaveDataChoices c;
    c.m_nChannelRange = 1;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 1;
    // Unlike the single-file mode, a missing data file here counts as a failed save: the result is
    // 0, and the message names the output file and not the data file.
    EXPECT_EQ(Export(*view, {view.get()}, c), 0);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "另存为文本文件失败\n" + m_out + "/tWin1.txt");
    EXPECT_TRUE(ListFiles(m_out).empty());
}

// What the export asks about before replacing is exactly what it writes,
// in every save mode.
TEST_F(GraphTextExport, OutputPathsAreTheFilesTheExportWrites) {
    host.m_virtualNames = {"v1"};
    for (int c : {0, 4, 9}) WriteChannelFile(c, Ramp(5));
    WriteFloatFile("_V001.vir", {1, 2, 3, 4, 5});
    auto first = ViewOf(1, {0, 4}, 5);
    auto virtuals = ViewOf(2, {128}, 5);  // no measured line: no file of its own
    auto third = ViewOf(1, {9}, 5);
    const std::vector<const CGraphViewState*> views = {first.get(), virtuals.get(), third.get()};
    struct Case {
        int mode;
        std::vector<std::string> files;
    };
    // A window without measured channels gets no file but still uses up its number, so the third
    // view is tWin3 and there is no tWin2.
    const Case cases[] = {
        {0, {"t_CH001.txt", "t_CH005.txt", "t_CH010.txt", "t_V001.txt"}},
        {1, {"tWin1.txt", "tWin3.txt"}},
        {2, {"t.txt"}},
    };
    for (const Case& k : cases) {
        // Each mode has a folder of its own, so the listing below cannot pick up files of another
        // mode.
        const std::string folder = m_out + "/mode" + std::to_string(k.mode);
        ASSERT_TRUE(MakeDirs(folder));
        SaveDataChoices c;
        c.m_nChannelRange = 1;
        c.m_nDataRange = 1;
        c.m_nSaveMode = k.mode;
        CGraphDataExport e(*first, views, c);
        ASSERT_TRUE(e.MarkChannels(CGraphDataExport::kText));
        ASSERT_TRUE(e.ComputeSampleRange());
        const ExportTarget target{folder, "t", "txt"};
        std::vector<std::string> expected;
        for (const std::string& f : k.files) expected.push_back(folder + "/" + f);
        // Compared without sorting, so the order of the paths counts too: measured channels first,
        // then the virtual ones.
        EXPECT_EQ(e.OutputPaths(target, CGraphDataExport::kText), expected) << k.mode;
        ASSERT_EQ(e.WriteText(target), 1);
        std::vector<std::string> written = ListFiles(folder);
        // A directory listing has no fixed order. The expected names are already alphabetical, so
        // one list serves both comparisons.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, k.files) << k.mode;
    }
    // The matrix exports have no virtual-channel files.
    SaveDataChoices c;
    c.m_nChannelRange = 1;
    c.m_nDataRange = 1;
    CGraphDataExport e(*first, views, c);
    ASSERT_TRUE(e.MarkChannels(CGraphDataExport::kMat));
    ASSERT_TRUE(e.ComputeSampleRange());
    // The paths are asked for but nothing is written. The same views gave t_V001 for text, so the
    // format passed in decides whether virtual channels take part.
    EXPECT_EQ(e.OutputPaths({m_out, "t", "mat"}, CGraphDataExport::kMat),
              (std::vector<std::string>{m_out + "/t_CH001.mat", m_out + "/t_CH005.mat", m_out + "/t_CH010.mat"}));
}

TEST_F(GraphTextExport, MarksFollowTheChannelRange) {
    host.m_virtualNames = {"v1"};
    auto view = ViewOf(1, {9, 0, 77}, 10);  // 77 is not in the active set
    auto other = ViewOf(2, {128, 129}, 10);  // 129: no such virtual channel
    SaveDataChoices c;
    CGraphDataExport current(*view, {view.get(), other.get()}, c);
    ASSERT_TRUE(current.MarkChannels(CGraphDataExport::kText));
    // The view lists 9 before 0, but the marks follow the active list: channel 0 is position 0 and
    // channel 9 is position 3. Channel 77 has no position and is dropped without an error.
    EXPECT_EQ(current.MarkedPositions(), (std::vector<int>{0, 3}));  // list order
    EXPECT_TRUE(current.MarkedVirtuals().empty());

    c.m_nChannelRange = 1;
    CGraphDataExport all(*view, {view.get(), other.get()}, c);
    ASSERT_TRUE(all.MarkChannels(CGraphDataExport::kText));
    // Virtual marks count from 0, so 128 becomes 0. Channel 129 would be 1, but the host has a
    // single virtual name.
    EXPECT_EQ(all.MarkedVirtuals(), (std::vector<int>{0}));
    CGraphDataExport allMatrix(*view, {view.get(), other.get()}, c);
    ASSERT_TRUE(allMatrix.MarkChannels(CGraphDataExport::kMat));
    EXPECT_TRUE(allMatrix.MarkedVirtuals().empty());

    c.m_nChannelRange = 2;
    // Range 2 goes by the selection flags and not by the view: channel 8 is marked although the
    // view does not show it, and 77 is again dropped because it is not active.
    c.m_bChannelSelected[8] = 1;
    c.m_bChannelSelected[77] = 1;
    CGraphDataExport selected(*view, {view.get()}, c);
    ASSERT_TRUE(selected.MarkChannels(CGraphDataExport::kText));
    EXPECT_EQ(selected.MarkedPositions(), (std::vector<int>{2}));

    SaveDataChoices none;
    none.m_nChannelRange = 2;
    CGraphDataExport nothing(*view, {view.get()}, none);
    // With nothing marked the call returns false, so an export stops before any range or file is
    // handled.
    EXPECT_FALSE(nothing.MarkChannels(CGraphDataExport::kText));
}

TEST_F(GraphTextExport, RosetteViewExportsItsGroupsResultFiles) {
    WriteFloatFile("ybh2.str3", {0.25f, -1.5f});
    // In this kind of view the number is a rosette group and not a channel: 2 is not in the active
    // list, yet it is exported. The group and the shown quantity together select ybh2.str3, and
    // the file is named after the group, t_2.
    auto view = ViewOf(3, {2}, 2);
    view->YBHShowType = "σ1";
    SaveDataChoices c;
    c.m_nDataRange = 1;
    ASSERT_EQ(Export(*view, {view.get()}, c), 1);
    const auto lines = Lines(Read(m_out + "/t_2.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], Value(-1.5f));
}

TEST_F(GraphTextExport, AShortDataFileReadsAsZerosPastItsEnd) {
    WriteChannelFile(0, {5, 6});
    auto view = ViewOf(1, {0}, 4);  // the record says 4 samples
    SaveDataChoices c;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    ASSERT_EQ(Export(*view, {view.get()}, c), 1);
    const auto lines = Lines(Read(m_out + "/t.txt"));
    ASSERT_EQ(lines.size(), 4u);
    // Samples 2 and 3 lie past the two stored ones. The row count follows the record and not the
    // length of the data file.
    EXPECT_EQ(lines[3], Value(ConvertRawToValue(0, 0)));
}

// A record longer than any piece the export reads and formats at once, from a
// first row inside it: every row as the row-by-row printf writes it, the
// virtual channel's values row for row with the measured ones, and a data file
// that ends early read as zeros from its end on.
TEST_F(GraphTextExport, ALongRecordIsWrittenRowForRow) {
    // The rows cover samples 777 to 110776, so the range begins and ends inside the record and an
    // offset mistake at either end would show.
    const int total = 120000, first = 777, count = 110000;
    host.m_virtualNames = {"v1"};
    host.m_fMsPerSample = 0.3f;
    host.m_fSampleFrequency = 1000.0f / 0.3f;
    g_ChannelTable[4].kind = kKindStrain;
    g_ChannelTable[4].strainPerCount = 0.37f;
    g_ChannelTable[4].correctionOffset = -12.5f;
    // The second channel stores 100000 samples, so its zeros begin at row 100000 - 777 = 99223, in
    // the middle of the export.
    std::vector<int16_t> a(total), b(100000);
    std::vector<float> v(total);
    for (int i = 0; i < total; ++i) {
        // The step 7919 spreads the values over the whole 16-bit range, so neighbouring rows
        // differ and a shifted row cannot pass. The largest product, 119999 x 7919, is about 950
        // million and still fits an int.
        a[static_cast<size_t>(i)] = static_cast<int16_t>(i * 7919 % 65536 - 32768);
        v[static_cast<size_t>(i)] = static_cast<float>(i) / 7.0f - 3000.0f;
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<int16_t>(i % 2000) - 1000;
    WriteChannelFile(0, a);
    WriteChannelFile(4, b);
    WriteFloatFile("_V001.vir", v);
    auto measured = ViewOf(1, {0, 4}, total);
    // The decimals are set on the current view alone, and the virtual column is expected with
    // three as well: a single file has one setting for all its columns.
    measured->DigitsY = 3;
    auto virtuals = ViewOf(2, {128}, total);
    SaveDataChoices c;
    c.m_nChannelRange = 1;
    c.m_nDataRange = 2;
    c.m_nStartSample = first;
    c.m_nSampleCount = count;
    c.m_nSaveMode = 2;
    c.m_bSaveLabels = 1;
    c.m_bSaveTime = 1;
    ASSERT_EQ(Export(*measured, {measured.get(), virtuals.get()}, c), 1);

    const auto lines = Lines(Read(m_out + "/t.txt"));
    ASSERT_EQ(lines.size(), 2u + count);
    EXPECT_EQ(lines[0], Pad(Utf8ToGbk("时间(s)")) + Pad("CH001") + Pad("CH005") + Pad(Utf8ToGbk("虚拟CH001")));
    // The expected times come from the export's own time class, so this test proves which row gets
    // which time. The exact texts are pinned in TimeColumnRowsAreExact.
    const CExportTimeColumn time = CExportTimeColumn::FromHost(host);
    for (int r = 0; r < count; ++r) {
        const size_t i = static_cast<size_t>(first + r);
        const int16_t rawB = i < b.size() ? b[i] : 0;
        const std::string expected = Pad(time.Text(first + r)) + Value(ConvertRawToValue(a[i], 0), 3) +
                                     Value(ConvertRawToValue(rawB, 4), 3) + Value(v[i], 3);
        // A fatal check stops at the first wrong row instead of printing up to 110000 failures.
        ASSERT_EQ(lines[2 + static_cast<size_t>(r)], expected) << "row " << r;
    }
    EXPECT_TRUE(scripted.boxes.empty());
}

// Many channels make many chunks whatever the machine's threads, so the
// buffers of a chunk are reused once the chunk before the last is written:
// every row still the row-by-row printf text of its own samples; a disk that
// fills up midway still fails the export and keeps the file.
TEST_F(GraphTextExport, ManyChannelsAreWrittenRowForRowAcrossManyChunks) {
    const int total = 25000, channels = 48;
    // The project opened by SetUp has 2500 samples. It is replaced by a longer one, with the count
    // of full 1024-sample blocks to match: 25000 / 1024 gives 24.
    OpenRecordedProject(total, total / 1024);
    std::vector<int> list;
    for (int c = 0; c < channels; ++c) list.push_back(c);
    SetActiveChannels(list);
    std::vector<std::vector<int16_t>> raw(channels, std::vector<int16_t>(total));
    for (int c = 0; c < channels; ++c) {
        // Each channel gets its own scale, and below its own step through the samples, so a buffer
        // used for the wrong column or chunk changes the text.
        g_ChannelTable[c].voltsPerCount = 0.001f * static_cast<float>(c + 1);
        for (int i = 0; i < total; ++i)
            raw[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<int16_t>((i * (c + 3)) % 20011 - 10005);
        WriteChannelFile(c, raw[static_cast<size_t>(c)]);
    }
    // The view shows one channel. The other 47 reach the file through the selection flags, as
    // range 2 does not look at the view's list.
    auto view = ViewOf(1, {0}, total);
    SaveDataChoices c;
    c.m_nChannelRange = 2;
    for (int ch = 0; ch < channels; ++ch) c.m_bChannelSelected[ch] = 1;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    ASSERT_EQ(Export(*view, {view.get()}, c), 1);

    const auto lines = Lines(Read(m_out + "/t.txt"));
    ASSERT_EQ(lines.size(), static_cast<size_t>(total));
    for (int r = 0; r < total; ++r) {
        std::string expected;
        for (int ch = 0; ch < channels; ++ch)
            expected += Value(ConvertRawToValue(raw[static_cast<size_t>(ch)][static_cast<size_t>(r)], ch));
        ASSERT_EQ(lines[static_cast<size_t>(r)], expected) << "row " << r;
    }
    EXPECT_TRUE(scripted.boxes.empty());

    // The disk full midway: reported, the file as it was.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 1 MiB holds about a thousand rows, since 48 cells of 21 bytes are 1008 bytes. The write
    // therefore fails after it has begun and long before the 25000 rows are out.
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Without this change a second run that wrongly replaced the file would produce the same
    // bytes, and the comparison below would prove nothing.
    g_ChannelTable[0].voltsPerCount = 1.0f;  // a run that would change the file
    const int result = Export(*view, {view.get()}, c);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, 0);
    // The first run left no message, so this single box belongs to the failed run.
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "另存为文本文件失败\n" + m_out + "/t.txt");
    EXPECT_EQ(Lines(Read(m_out + "/t.txt")), lines);
    EXPECT_EQ(ListFiles(m_out).size(), 1u);  // no temporary file left
}

}  // namespace
}  // namespace vqtest
