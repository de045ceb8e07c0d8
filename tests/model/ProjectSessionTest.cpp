// The project commands against a host made of plain values: open, close, new,
// save, save as, the recent list, template import and export, help and the
// view-range reset, on small project folders written by the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

#include "model/CLayoutFile.h"
#include "model/CProjectSession.h"
#include "model/ChannelParamFile.h"
#include "model/ChannelTypes.h"
#include "model/DataFileHeader.h"
#include "platform/IniFile.h"
#include "support/ChannelDataFile.h"
#include "tests/model/ProjectTestSupport.h"

using namespace vqproj;

namespace {

// Stands in for the application frame behind CProjectSession. Accessors that return references
// hand out the fake's own fields, so the session writes its state straight into them and a test
// reads it back afterwards. Window, dialog, view and hardware calls are recorded, counted or
// ignored, while the channel parameter calls run the real file readers on the tests' files.
class FakeHost : public CProjectHost {
public:
    bool& NoProject() override { return noProject; }
    bool& ProjectOpen() override { return projectOpen; }
    bool& ProjectHasData() override { return hasData; }
    bool& RecordedThisRun() override { return recorded; }
    bool& OpeningProjectViews() override { return openingViews; }
    bool& OpeningLayoutWindows() override { return openingLayout; }
    bool& CreatingView() override { return creatingView; }
    int& ViewIndex() override { return viewIndex; }
    int& BookmarkCount() override { return bookmarks; }
    std::string& DirPrjPath() override { return dirPrjPath; }
    std::string& ReSavePath() override { return reSavePath; }
    std::string& LayoutPath() override { return layoutPath; }
    bool ChannelTrigger() const override { return channelTrigger; }
    int RosetteShow() const override { return rosetteShow; }
    std::string& ProjectDir() override { return projectDir; }
    std::string& ProjectName() override { return projectName; }
    std::string& ProjectFile() override { return projectFile; }
    std::string& LayoutFile() override { return layoutFile; }
    std::string& ChannelFile() override { return channelFile; }
    std::string& BookmarkFile() override { return bookmarkFile; }
    std::string ProgramDir() const override { return programDir; }
    std::string ProjectsDir() const override { return JoinPath(programDir, "home/VQ6052/Projects"); }
    std::string DefaultChannelFile() const override { return JoinPath(programDir, "VQ6052.chn"); }
    std::string DefaultZeroFile() const override { return JoinPath(programDir, "ZeroValue.zer"); }
    std::string HelpFile() const override { return JoinPath(programDir, "VQ6052.chm"); }

    // The channel list is filled in on a copy, from the global active set at the time of the call.
    // The stored values keep whatever was last set.
    ProjectFileData GetProjectValues() override {
        ProjectFileData v = values;
        v.TakeActiveChannels();
        return v;
    }
    void SetProjectValues(const ProjectFileData& v) override {
        values = v;
        // Counting the calls lets a refused open prove that nothing was handed over, which
        // comparing values alone would miss if equal ones were set.
        ++valueSets;
    }
    ProjectReadContext GetReadContext() override {
        ProjectReadContext c;
        // The position in this list is the frequency index the tests expect: 500 gives 1 and 1000
        // gives 2.
        c.frequencyTexts = {"100", "500", "1000"};
        c.channelFirst = 0;
        // The hardware range ends at channel 15 on purpose; one test opens a recording that holds
        // channel 21.
        c.channelLast = 15;
        return c;
    }

    int LoadSystemSettings(const std::string&) override { return 1; }
    int ReadChannelParamFile(const std::string& path) override {
        int32_t pulse = 0;
        // The leading :: is needed because the member of the same name would otherwise hide the
        // global reader.
        return ::ReadChannelParamFile(path, 0, 15, &pulse);
    }
    int ImportChannelParamFile(const std::string& path) override {
        // Noted before the import runs, so an empty path afterwards means the import was not
        // called at all.
        importedChannelFile = path;
        int32_t pulse = 0;
        // The program's default channel file is passed as the second path. The import tests find
        // the template's records in that file afterwards.
        return ::ImportChannelParamFile(path, DefaultChannelFile(), 0, 15, &pulse, nullptr);
    }
    // A test sets zeroFileOk to 0 to play a zero file that cannot be read.
    int ReadZeroFile(const std::string&) override { return zeroFileOk; }
    int ReadBookmarkFile(const std::string&) override { return 3; }
    void LoadVirtualSet(const std::string& path) override { loadedVit = path; }
    // Writes a real file, so the new-project test can look for the .vit on disk. Loading just
    // notes the path.
    void SaveVirtualSet(const std::string& path) override { WriteFileReplacing(path, "vit"); }
    void RefreshParamBar() override { ++barRefreshes; }
    void ResetStatusPanes() override {}
    void SetBlockCountPane(const std::string& text) override { blockPane = text; }
    void RepaintBars() override {}
    void InitHardware() override { ++hardwareInits; }
    void RefreshAllViews() override {}
    void SetWaitCursor(bool) override {}

    int& ViewCount() override { return viewCount; }
    int& BarViewCount() override { return barViewCount; }
    void CloseAllChildWindows() override {
        // Counts calls, not windows: a close with nothing open still raises it, and a test that
        // expects 0 proves the command stopped earlier.
        ++closes;
        windows.clear();
        viewCount = 0;
    }
    bool OpenGraphWindow(const std::string& documentPath) override {
        // The index and flags are copied at the moment of opening. The session clears the flags
        // again afterwards, so reading them later would not show what the window saw.
        windows.push_back({documentPath, viewIndex, openingViews, creatingView});
        ++viewCount;
        return true;
    }
    bool OpenLayoutWindows(const std::string& path) override {
        // Notes the path and adds no window, so after this call both windows and viewCount stay as
        // they were.
        openedLayout = path;
        return true;
    }
    std::vector<LayoutViewRecord> GetLayoutRecords() override { return records; }

    std::vector<std::string> RecentProjects() override { return recent; }
    // Goes to the front without looking for duplicates, so a project opened from the list stands
    // in it twice.
    void AddRecentProject(const std::string& path) override { recent.insert(recent.begin(), path); }
    // The index must name an existing entry, as erase has no bounds check.
    void RemoveRecentProject(int index) override { recent.erase(recent.begin() + index); }

    ProjectFileChoice RunFileDialog(const ProjectFileDialog& dialog) override {
        // Records what was asked for and answers with the prepared choice. A default choice acts
        // as a cancelled dialog, and a prepared one stays in force for later dialogs until the
        // test changes it.
        dialogs.push_back(dialog);
        return choice;
    }
    bool OpenDocument(const std::string& path) override {
        opened.push_back(path);
        return true;
    }

    // A window as it was opened: the document path, the layout index and the two flags in force at
    // that moment.
    struct Window {
        std::string documentPath;
        int index;
        bool openingViews;
        bool creatingView;
    };

    // The starting state is that of a program with no project yet; noProject is the one flag that
    // begins as true.
    bool noProject = true, projectOpen = false, hasData = false, recorded = false;
    bool openingViews = false, openingLayout = false, creatingView = false;
    int viewIndex = -1, bookmarks = 0, viewCount = 0, barViewCount = 0;
    std::string dirPrjPath, reSavePath, layoutPath;
    bool channelTrigger = false;
    int rosetteShow = 0;
    std::string projectDir, projectName, projectFile, layoutFile, channelFile, bookmarkFile;
    std::string programDir;
    ProjectFileData values;
    int valueSets = 0;
    int zeroFileOk = 1;
    std::string importedChannelFile, loadedVit, blockPane, openedLayout;
    int barRefreshes = 0, hardwareInits = 0, closes = 0;
    std::vector<Window> windows;
    std::vector<LayoutViewRecord> records;
    std::vector<std::string> recent;
    std::vector<ProjectFileDialog> dialogs;
    ProjectFileChoice choice;
    std::vector<std::string> opened;
};

// A channel record whose polynomial and data correction only its data file
// knows: the channel parameter reader resets both.
void FillChannel(int channel) {
    ChannelRecord& r = g_ChannelTable[channel];
    r.polyEnabled = 1;
    r.polyOrder = 3;
    // The coefficients depend on both position and channel, so a mixed-up record shows. Index 2 of
    // channel 5 is 0.25 * 3 + 5 = 5.75.
    for (int j = 0; j < 20; ++j) r.polyCoef[j] = 0.25f * (j + 1) + channel;
    r.correctionScale = 2.5f;
    r.correctionOffset = -1.5f;
    // Also differs by channel: 9 for channel 2, 12 for channel 5 and 28 for channel 21.
    r.jumpIncrement = 7.0f + channel;
}

// Gives each test a project folder, a program folder, the fake host and one known channel type.
// The channel table, type list and correction state are globals, so SetUp puts them in a known
// state and TearDown resets them for the next test.
class ProjectSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < kMaxChannels; ++c) {
            SetDefaultChannelParam(c);
            g_ChannelTable[c].type = 0;
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
        }
        // Kept for TearDown, because the list is replaced below by one that holds a single type.
        savedTypes = g_pChannelTypes;
        ChannelTypeRecord t;
        t.name = "VQ2471";
        t.adBase = 8192;
        t.voltageBase = 4096.0f;
        t.fullVoltage = {"1000", "2000=1"};
        t.fullVoltageCount = 2;
        g_pChannelTypes = {t};
        savedInstruments = g_instrumentCount;
        // Must be set before the default channel file is written, since that path is built from
        // programDir.
        host.programDir = program.Path();
        // These differ from what MakeProject writes (100 against 500 Hz, 1024 against 4096
        // samples), so a test can tell values read from the file from values left standing.
        host.values.m_fSampleFrequency = 100.0f;
        host.values.m_nTotalDataCount = 1024;
        host.values.m_nDataBlockCount = 1;
        host.values.m_nDirectionChannel = 9;
        // The default channel file beside the program.
        ASSERT_EQ(WriteChannelParamFile(host.DefaultChannelFile()), 1);
    }
    void TearDown() override {
        g_pChannelTypes = savedTypes;
        g_instrumentCount = savedInstruments;
        for (int c = 0; c < kMaxChannels; ++c) {
            SetDefaultChannelParam(c);
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
        }
    }

    // Project "P1" in its own folder: channels 2 and 5, 4096 samples, a layout
    // of two windows, a channel file, data files whose headers carry the
    // channels' polynomials and corrections.
    std::string MakeProject(bool withChannelFile = true, bool withLayout = true) {
        // Writes the project from the current globals and returns the path of its .v2p. A test
        // that wants other channel parameters in the files has to rewrite them afterwards.
        const std::string folder = dir.File("P1");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a string.
        EXPECT_TRUE(MakeDirs(folder));
        ProjectFileData d;
        d.m_fSampleFrequency = 500.0f;
        d.m_nCurrentBlock = 4;
        d.m_nTotalDataCount = 4096;
        d.m_nChannelCount = 2;
        d.m_channelList[0] = 2;
        d.m_channelList[1] = 5;
        d.m_strMeasureTime = "30";
        d.m_timeStart = 1136073600;
        EXPECT_TRUE(CProjectFile::Write(JoinPath(folder, "P1.v2p"), d));
        if (withLayout) WriteText(JoinPath(folder, "P1.lyt"), "[Layout]\r\nViewCount=2\r\n");
        if (withChannelFile) {
            // Written before FillChannel runs, so the channel file holds the default records.
            // Polynomials and corrections found after an open must therefore come from the data
            // files.
            EXPECT_EQ(WriteChannelParamFile(JoinPath(folder, "P1.chn")), 1);
        }
        DataFileSampling s;
        s.SampleFrequency = 500.0f;
        s.TotalDataCount = 4096;
        s.DataBlockCount = 4;
        // The order inside the loop matters: the record is filled, the data file takes it into its
        // header, then the table goes back to defaults. Without that last step a test would find
        // the values in memory even if the open read nothing.
        for (int channel : {2, 5}) {
            FillChannel(channel);
            EXPECT_TRUE(WriteChannelDataFile(JoinPath(folder, "P1" + GetChannelLabel(channel) + ".tim"), channel,
                                             std::vector<int16_t>(4096), s));
            SetDefaultChannelParam(channel);
            g_ChannelTable[channel].type = 0;
        }
        return JoinPath(folder, "P1.v2p");
    }

    // The second argument is the project file the host holds at that moment: empty on a first
    // open, otherwise the project that is still open.
    void Open(CProjectSession& s, const std::string& path) { s.OpenProjectFromPath(path, host.projectFile); }

    ScratchDir dir;
    ScratchDir program;
    InstalledSink sink;
    ChannelSetGuard channels;
    FakeHost host;
    std::vector<ChannelTypeRecord> savedTypes;
    int savedInstruments = 0;
};

}  // namespace

TEST_F(ProjectSessionTest, OpenReadsTheProjectAndOpensItsLayoutWindows) {
    const std::string path = MakeProject();
    CProjectSession s(host);
    Open(s, path);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(host.projectOpen);
    EXPECT_TRUE(host.hasData);
    EXPECT_FALSE(host.openingViews);
    EXPECT_FALSE(host.creatingView);
    EXPECT_EQ(host.projectFile, path);
    EXPECT_EQ(host.projectName, "P1");
    EXPECT_EQ(host.projectDir, dir.File("P1"));
    EXPECT_EQ(host.layoutFile, dir.File("P1/P1.lyt"));
    EXPECT_EQ(host.bookmarkFile, dir.File("P1/P1.mrk"));
    EXPECT_EQ(host.dirPrjPath, dir.File("P1"));
    EXPECT_EQ(host.values.m_nTotalDataCount, 4096);
    // 500 Hz is the second of the three frequencies the read context offers, hence index 1.
    EXPECT_EQ(host.values.m_nFrequencyIndex, 1);
    EXPECT_EQ(host.values.m_nDirectionChannel, 9);  // not read from the file
    EXPECT_EQ(g_channelCount, 2);
    EXPECT_EQ(g_channelList[1], 5);
    // The stream index is the place in the channel list: channel 5 is listed second, so it reads
    // from position 1.
    EXPECT_EQ(g_streamIndex[5], 1);
    // The data files' headers are the channel records now.
    EXPECT_EQ(g_ChannelTable[5].polyOrder, 3);
    EXPECT_FLOAT_EQ(g_ChannelTable[5].correctionScale, 2.5f);
    // Two windows, made with the open flags set and their layout index.
    ASSERT_EQ(host.windows.size(), 2u);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(host.windows[j].index, j);
        EXPECT_TRUE(host.windows[j].openingViews);
        EXPECT_TRUE(host.windows[j].creatingView);
        EXPECT_EQ(host.windows[j].documentPath, path);
    }
    ASSERT_FALSE(host.recent.empty());
    EXPECT_EQ(host.recent[0], path);
    // Four blocks, as MakeProject wrote them.
    EXPECT_EQ(host.blockPane, "4");
    // The virtual set is asked for by its path even though MakeProject writes no .vit file; the
    // host has to cope with that.
    EXPECT_EQ(host.loadedVit, dir.File("P1/P1.vit"));
}

// A damaged file of a project: the open is refused with one message naming
// the file, and nothing of any file reaches the program: the frame's values,
// the active set, the channel table and its statistics stay as they were,
// and the damaged file stays on disk as it was.
struct DamagedCase {
    // Also becomes the test's name through the generator at the end of the suite, so it must be
    // unique and made of letters, digits or underscores.
    const char* name;
    const char* file;  // the project's file that is damaged, after "P1"
    const char* kind;  // how the message names it
    // Runs after MakeProject has written a good project and changes one file in place, so the rest
    // of the project stays valid.
    std::function<void(const std::string& path)> damage;
};

// The project file with every key of a good one but the given sections.
std::function<void(const std::string&)> ProjectText(const std::string& system, const std::string& channels) {
    // Captures by value, because the returned function runs long after the two string arguments
    // are gone.
    return [=](const std::string& path) {
        // The sample counts are good ones, so a refusal comes from the sections passed in and not
        // from the rule about projects without data.
        WriteText(path, "[SystemParam]\r\nTotalDataCount=4096\r\nDataBlockCount=4\r\n" + system +
                            channels);
    };
}
// A valid channel section for the cases whose damage lies in the system section.
const char kTwoChannels[] = "[ChannelParam]\r\nChannelCount=2\r\nChannelID0=2\r\nChannelID1=5\r\n";

// Makes a failing case print its name; without it the test library would print the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const DamagedCase& c) { return os << c.name; }

// Adds the parameter through WithParamInterface, because the fixture already derives from Test and
// TestWithParam would bring in a second Test base.
class ProjectSessionDamaged : public ProjectSessionTest,
                              public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(ProjectSessionDamaged, RefusedOpenChangesNothing) {
    const std::string path = MakeProject();
    const std::string damaged = dir.File(std::string("P1/P1") + GetParam().file);
    GetParam().damage(damaged);
    // Taken after the damage, so the comparison at the end shows whether the open tried to repair
    // or rewrite the file.
    const std::string damagedBytes = ReadBytes(damaged);
    // What the program holds before: another active set, other records.
    g_channelCount = 1;
    g_channelList[0] = 3;
    g_streamIndex[3] = 0;
    for (int c = 0; c < kMaxChannels; ++c) {
        // Each channel gets its own value, so a reset or a partial load of a single record is
        // noticed.
        g_ChannelTable[c].jumpIncrement = 100.0f + c;
        g_channelStats[c].max = 50.0f + c;
    }
    // Snapshots of the raw bytes. Comparing whole tables catches a change in fields that the test
    // does not name.
    std::vector<char> table(sizeof g_ChannelTable), stats(sizeof g_channelStats), stream(sizeof g_streamIndex);
    std::memcpy(table.data(), g_ChannelTable, table.size());
    std::memcpy(stats.data(), g_channelStats, stats.size());
    std::memcpy(stream.data(), g_streamIndex, stream.size());
    // A count that no file of the project holds, so finding it afterwards means it was left alone.
    host.values.m_nTotalDataCount = 777;
    host.values.m_fSampleFrequency = 100.0f;

    CProjectSession s(host);
    Open(s, path);
    ASSERT_EQ(sink.boxes.size(), 1u);
    // The text names the kind of file and its full path, so the user can tell which of the
    // project's files is at fault.
    EXPECT_EQ(sink.boxes[0].text,
              std::string("当前项目参数不正确，打开失败\n") + GetParam().kind + damaged + "已损坏");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(host.valueSets, 0);
    EXPECT_EQ(host.values.m_nTotalDataCount, 777);
    EXPECT_FLOAT_EQ(host.values.m_fSampleFrequency, 100.0f);
    EXPECT_EQ(g_channelCount, 1);
    EXPECT_EQ(g_channelList[0], 3);
    EXPECT_EQ(std::memcmp(table.data(), g_ChannelTable, table.size()), 0);
    EXPECT_EQ(std::memcmp(stats.data(), g_channelStats, stats.size()), 0);
    EXPECT_EQ(std::memcmp(stream.data(), g_streamIndex, stream.size()), 0);
    EXPECT_TRUE(ReadBytes(damaged) == damagedBytes);
    EXPECT_FALSE(host.projectOpen);
    EXPECT_FALSE(host.hasData);
    // A refused open leaves no project path behind, and the file does not enter the recent list
    // either.
    EXPECT_TRUE(host.projectFile.empty());
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(host.recent.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectSessionDamaged,
    ::testing::Values(
        DamagedCase{"NoChannelSection", ".v2p", "项目文件", ProjectText("SampleFrequency=500\r\n", "")},
        DamagedCase{"CountZero", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=500\r\n", "[ChannelParam]\r\nChannelCount=0\r\n")},
        DamagedCase{"CountAbove128", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=500\r\n", "[ChannelParam]\r\nChannelCount=300\r\nChannelID0=2\r\n")},
        DamagedCase{"ChannelAbove127", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=500\r\n", "[ChannelParam]\r\nChannelCount=1\r\nChannelID0=128\r\n")},
        DamagedCase{"SecondChannelMissing", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=500\r\n", "[ChannelParam]\r\nChannelCount=2\r\nChannelID0=2\r\n")},
        DamagedCase{"ChannelListedTwice", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=500\r\n",
                                "[ChannelParam]\r\nChannelCount=2\r\nChannelID0=2\r\nChannelID1=2\r\n")},
        DamagedCase{"RosettesAbove128", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=500\r\nYBHCount=129\r\n", kTwoChannels)},
        DamagedCase{"FrequencyZero", ".v2p", "项目文件", ProjectText("SampleFrequency=0\r\n", kTwoChannels)},
        DamagedCase{"FrequencyNegative", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=-50\r\n", kTwoChannels)},
        DamagedCase{"FrequencyNotANumber", ".v2p", "项目文件",
                    ProjectText("SampleFrequency=nan\r\n", kTwoChannels)},
        DamagedCase{"ChannelFileOfAnotherKind", ".chn", "通道参数文件",
                    [](const std::string& p) { ASSERT_TRUE(WriteFileReplacing(p, std::string(34056, 'x'))); }},
        DamagedCase{"ChannelFileCutShort", ".chn", "通道参数文件",
                    [](const std::string& p) {
                        // Keeps the first 20000 bytes of a real channel file, so its beginning is
                        // right and the missing tail is what has to be noticed.
                        ASSERT_TRUE(WriteFileReplacing(p, ReadBytes(p).substr(0, 20000)));
                    }},
        DamagedCase{"DataFileShorterThanItsHeader", "CH006.tim", "数据文件",
                    [](const std::string& p) { ASSERT_TRUE(WriteFileReplacing(p, std::string(100, '\0'))); }},
        DamagedCase{"DataFileOfAnotherChannel", "CH006.tim", "数据文件",
                    [](const std::string& p) {
                        // The header (channel at byte 16) names channel 7.
                        std::string bytes = ReadBytes(p);
                        // CH006 belongs to channel 5, since labels count from 1. The rest of the
                        // file stays good, so the refusal rests on the header and the file name
                        // disagreeing.
                        const int32_t other = 7;
                        std::memcpy(&bytes[16], &other, 4);
                        ASSERT_TRUE(WriteFileReplacing(p, bytes));
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectSessionTest, MissingDataFileOpensTheProjectAndNamesTheFile) {
    const std::string path = MakeProject();
    // The channel file's record of channel 5, which no data file overrides now.
    g_ChannelTable[5].jumpIncrement = 42.0f;
    // Rewrites the channel file with 42 in it. The table is then reset, so 42 can come back only
    // by reading that file.
    ASSERT_EQ(WriteChannelParamFile(dir.File("P1/P1.chn")), 1);
    SetDefaultChannelParam(5);
    g_ChannelTable[5].type = 0;
    const std::string gone = dir.File("P1/P1CH006.tim");
    ASSERT_TRUE(RemoveFile(gone));
    CProjectSession s(host);
    Open(s, path);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "数据文件" + gone + "不存在，无法打开");
    EXPECT_TRUE(host.projectOpen);
    // Channel 2 still has its data file, so the project counts as having data. It takes the loss
    // of both files to refuse the open.
    EXPECT_TRUE(host.hasData);
    EXPECT_EQ(host.windows.size(), 2u);  // the layout's windows, that channel's empty
    EXPECT_EQ(g_channelCount, 2);
    EXPECT_EQ(g_channelList[1], 5);
    EXPECT_EQ(host.values.m_nTotalDataCount, 4096);
    // Channel 2 from its header, channel 5 from the channel file.
    EXPECT_EQ(g_ChannelTable[2].polyOrder, 3);
    // The data file's header would have given 7 + 5 = 12; 42 shows that the channel file's record
    // was kept.
    EXPECT_FLOAT_EQ(g_ChannelTable[5].jumpIncrement, 42.0f);
}

TEST_F(ProjectSessionTest, ProjectWithoutAnyDataFileIsRefusedAsWithoutData) {
    // A new project that was never recorded still holds the sample counts of
    // the project reviewed before it.
    const std::string path = MakeProject();
    // Both data files go while the project file still claims 4096 samples, so the counts in the
    // project file do not prove that anything was recorded.
    ASSERT_TRUE(RemoveFile(dir.File("P1/P1CH003.tim")));
    ASSERT_TRUE(RemoveFile(dir.File("P1/P1CH006.tim")));
    g_channelCount = 1;
    g_channelList[0] = 3;
    host.values.m_nTotalDataCount = 777;
    CProjectSession s(host);
    Open(s, path);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "当前项目没有数据或已经损坏，打开失败");
    EXPECT_FALSE(host.projectOpen);
    EXPECT_EQ(host.valueSets, 0);
    EXPECT_EQ(host.values.m_nTotalDataCount, 777);
    EXPECT_EQ(g_channelList[0], 3);
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(ProjectSessionTest, ChannelsOutsideTheHardwareOpenFromTheirDataFiles) {
    // The hardware describes channels 0..15; detection may still have found
    // instruments with channels 16 and up, and the recording holds them.
    const std::string path = MakeProject();
    ProjectFileData d;
    // Read with an empty context, as the test needs just the stored fields in order to change the
    // list and write it back.
    ASSERT_EQ(CProjectFile::Read(path, ProjectReadContext(), &d), CProjectFile::kOk);
    // Channel 5 is replaced by 21, so the CH006 file left on disk no longer belongs to the
    // project.
    d.m_channelList[1] = 21;
    d.m_nCurrentBlock = 4;
    ASSERT_TRUE(CProjectFile::Write(path, d));
    DataFileSampling sampling;
    sampling.SampleFrequency = 500.0f;
    sampling.TotalDataCount = 4096;
    FillChannel(21);
    ASSERT_TRUE(WriteChannelDataFile(dir.File("P1/P1CH022.tim"), 21, std::vector<int16_t>(4096), sampling));
    // Reset after the data file was written, so the values expected below must come from its
    // header.
    SetDefaultChannelParam(21);
    CProjectSession s(host);
    Open(s, path);
    // boxes[0] is evaluated when the expectation fails, and the list is not empty then.
    EXPECT_TRUE(sink.boxes.empty()) << sink.boxes[0].text;
    ASSERT_TRUE(host.projectOpen);
    EXPECT_EQ(g_channelList[1], 21);
    EXPECT_EQ(g_streamIndex[21], 1);
    // 7 + 21 from FillChannel. The record is filled although the read context ends at channel 15.
    EXPECT_FLOAT_EQ(g_ChannelTable[21].jumpIncrement, 28.0f);
    EXPECT_EQ(g_ChannelTable[21].polyOrder, 3);
}

// Whatever count a layout holds, the open makes at most the 8 windows the
// program can have, and makes them at once.
TEST_F(ProjectSessionTest, LayoutWindowCountIsBoundedBeforeWindowsOpen) {
    // Counts up to 8 are taken as they are, 9 and above become 8, and zero or less opens nothing.
    const struct {
        const char* viewCount;
        size_t windows;
    } cases[] = {{"0", 0}, {"-3", 0}, {"5", 5}, {"8", 8}, {"9", 8}, {"100000", 8}, {"2000000000", 8}};
    const std::string path = MakeProject();
    for (const auto& c : cases) {
        // Written anew on each pass, because the close at the end of the loop saves a layout of
        // its own.
        WriteText(dir.File("P1/P1.lyt"), std::string("[Layout]\r\nViewCount=") + c.viewCount + "\r\n");
        host.windows.clear();
        CProjectSession s(host);
        Open(s, path);
        ASSERT_TRUE(host.projectOpen) << c.viewCount;
        EXPECT_EQ(host.windows.size(), c.windows) << c.viewCount;
        // The count the frame's own operation hands on, in place of the
        // registry's count.
        s.ReadLayoutViewCount(dir.File("P1/P1.lyt"));
        EXPECT_EQ(host.viewCount, static_cast<int>(c.windows)) << c.viewCount;
        // Closes before the next case, so each open starts without a project.
        s.CloseProject(host.projectFile);
    }
}

TEST_F(ProjectSessionTest, MissingProjectFileIsReportedAndChangesNothing) {
    CProjectSession s(host);
    host.values.m_nTotalDataCount = 777;
    Open(s, dir.File("none/none.v2p"));
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "未找到项目文件" + dir.File("none/none.v2p") + "，打开失败");
    EXPECT_FALSE(host.projectOpen);
    EXPECT_EQ(host.values.m_nTotalDataCount, 777);
    // A failed open does not move the folder where the next dialog starts.
    EXPECT_TRUE(host.dirPrjPath.empty());
}

TEST_F(ProjectSessionTest, WithoutChannelFileTheDataFilesKeepPolynomialAndCorrection) {
    // With no channel file, the table filled from the headers is written out as a new one and read
    // back. That reader resets polynomial and correction, so the header values have to be put in
    // place again after it, which the loop below checks.
    const std::string path = MakeProject(/*withChannelFile=*/false);
    CProjectSession s(host);
    Open(s, path);
    ASSERT_EQ(sink.boxes.size(), 1u);
    // The message gives the project file's path, although it is the channel file that was not
    // found.
    EXPECT_EQ(sink.boxes[0].text, "未找到项目通道参数文件" + path + ",\n使用数据文件中的参数");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::None);
    EXPECT_TRUE(host.projectOpen);
    // The new channel file exists, and the table after its read-back still
    // holds what the data-file headers say.
    EXPECT_TRUE(FileExists(dir.File("P1/P1.chn")));
    for (int channel : {2, 5}) {
        const ChannelRecord& r = g_ChannelTable[channel];
        EXPECT_EQ(r.polyEnabled, 1) << channel;
        EXPECT_EQ(r.polyOrder, 3) << channel;
        // 0.25 * 3 plus the channel: 2.75 for channel 2 and 5.75 for channel 5.
        EXPECT_FLOAT_EQ(r.polyCoef[2], 0.75f + channel) << channel;
        EXPECT_FLOAT_EQ(r.correctionScale, 2.5f) << channel;
        EXPECT_FLOAT_EQ(r.correctionOffset, -1.5f) << channel;
    }
}

TEST_F(ProjectSessionTest, MissingLayoutWarnsAndOpensNoWindow) {
    const std::string path = MakeProject(true, /*withLayout=*/false);
    CProjectSession s(host);
    Open(s, path);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "未找到项目布局参数文件" + path + ", 请新建绘图窗口");
    // The layout is optional: the project opens all the same, and the user is asked to make a
    // window.
    EXPECT_TRUE(host.projectOpen);
    EXPECT_TRUE(host.windows.empty());
}

TEST_F(ProjectSessionTest, ProjectWithoutSamplesIsRepairedFromItsFirstDataFile) {
    const std::string path = MakeProject();
    CIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    // Zero samples with the data files still in place is the state that the open can repair.
    ini.WriteInt("SystemParam", "TotalDataCount", 0);
    ASSERT_TRUE(ini.Save(path));
    // Recorded with a channel trigger: no repair.
    host.channelTrigger = true;
    CProjectSession s(host);
    Open(s, path);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "当前项目没有数据或已经损坏，打开失败");
    EXPECT_FALSE(host.projectOpen);

    // The first data file holds 4096 samples (2048 header bytes, 2 per sample).
    sink.boxes.clear();
    host.channelTrigger = false;
    Open(s, path);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(host.projectOpen);
    // The file is 2048 + 4096 * 2 = 10240 bytes long; taking off the header and halving gives 4096
    // again.
    EXPECT_EQ(host.values.m_nTotalDataCount, 4096);
    EXPECT_EQ(host.values.m_nDataBlockCount, 4);
    ProjectFileData d;
    // Read back from disk, because the repair must reach the project file and not just the values
    // in memory.
    ASSERT_EQ(CProjectFile::Read(path, host.GetReadContext(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nTotalDataCount, 4096);
    EXPECT_EQ(d.m_nDataBlockCount, 4);

    // Without samples in the first data file the open fails.
    ini.Load(path);
    ini.WriteInt("SystemParam", "TotalDataCount", 0);
    ASSERT_TRUE(ini.Save(path));
    // A file of the header's length alone gives (2048 - 2048) / 2 = 0 samples, so there is nothing
    // to repair from.
    ASSERT_TRUE(WriteFileReplacing(dir.File("P1/P1CH003.tim"), std::string(2048, '\0')));
    Open(s, path);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "当前项目没有数据或已经损坏，打开失败");
    // The project was open from the step before. The failed open leaves none open rather than the
    // old one.
    EXPECT_FALSE(host.projectOpen);
}

TEST_F(ProjectSessionTest, CloseSavesLayoutAsksForPendingCorrectionsAndClearsPaths) {
    const std::string path = MakeProject();
    CProjectSession s(host);
    Open(s, path);
    LayoutViewRecord view;
    view.LineCount = 1;
    // One view on the host against the two in the layout file, so a count of 1 on disk proves that
    // the close saved it.
    host.records = {view};
    g_CorrectionDirty[2] = 1;
    g_CorrectionDirty[5] = 1;
    g_ChannelTable[2].correctionScale = 9.0f;
    g_ChannelTable[5].correctionScale = 8.0f;
    // Used up in the order of the questions: Yes for channel 2, No for channel 5.
    sink.answers = {IDYES, IDNO};
    s.CloseProject(host.projectFile);
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0].text, "CH003 通道被修正后没有保存，是否保存");
    EXPECT_EQ(sink.boxes[1].text, "CH006 通道被修正后没有保存，是否保存");
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(ReadDataFileHeader(dir.File("P1/P1CH003.tim"), &h, &b), 1);
    // Yes wrote the new value into the data file's header; after No, the header below still has
    // the 2.5 it was recorded with.
    EXPECT_FLOAT_EQ(h.correctionScale, 9.0f);
    ASSERT_EQ(ReadDataFileHeader(dir.File("P1/P1CH006.tim"), &h, &b), 1);
    EXPECT_FLOAT_EQ(h.correctionScale, 2.5f);
    // No clears the mark too. It means discard, so a later close does not ask about the same
    // change again.
    for (int c = 0; c < kMaxChannels; ++c) EXPECT_EQ(g_CorrectionDirty[c], 0);
    EXPECT_EQ(CLayoutFile::ReadViewCount(dir.File("P1/P1.lyt")), 1);
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(host.projectFile.empty());
    EXPECT_TRUE(host.layoutFile.empty());
    EXPECT_FALSE(host.projectOpen);
    // After a close this stays false, which differs from the state at program start. The
    // new-project command has to handle both.
    EXPECT_FALSE(host.noProject);
}

TEST_F(ProjectSessionTest, SaveWritesHeadersAndKeepsWhatFailed) {
    const std::string path = MakeProject();
    CProjectSession s(host);
    Open(s, path);
    g_ChannelTable[2].correctionOffset = 4.0f;
    g_CorrectionDirty[2] = 1;
    g_CorrectionDirty[5] = 1;
    // Declining the confirmation leaves the marks alone, so the corrections are still pending.
    sink.answers = {IDNO};
    s.OnFileSave();
    EXPECT_EQ(g_CorrectionDirty[2], 1);

    ASSERT_TRUE(RemoveFile(dir.File("P1/P1CH006.tim")));
    sink.boxes.clear();
    // No answer is queued this time and the save goes ahead. The failed channel does not stop the
    // one that can be written.
    s.OnFileSave();
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0].text, "确信要执行保存操作");
    EXPECT_EQ(sink.boxes[1].text, "保存项目失败\nCH006");
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(ReadDataFileHeader(dir.File("P1/P1CH003.tim"), &h, &b), 1);
    EXPECT_FLOAT_EQ(h.correctionOffset, 4.0f);
    EXPECT_EQ(g_CorrectionDirty[2], 0);
    EXPECT_EQ(g_CorrectionDirty[5], 1);  // still pending: the close asks again
}

TEST_F(ProjectSessionTest, SaveAsCopiesTheProjectAndReportsFailures) {
    const std::string path = MakeProject();
    CProjectSession s(host);
    Open(s, path);
    host.reSavePath = dir.File("copies");
    ASSERT_TRUE(MakeDirs(host.reSavePath));
    // A typed name without an extension, so copies/p2 is the new folder and p2 the name its files
    // take.
    host.choice = {true, dir.File("copies/p2"), "p2"};
    s.OnFileSaveAs();
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_TRUE(host.dialogs[0].save);
    EXPECT_TRUE(host.dialogs[0].overwritePrompt);
    EXPECT_EQ(host.dialogs[0].filter, "数据采集项目||");
    EXPECT_EQ(host.dialogs[0].title, "");
    EXPECT_EQ(host.dialogs[0].startDir, dir.File("copies"));
    for (const char* f : {"p2.v2p", "p2.lyt", "p2.chn", "p2CH003.tim", "p2CH006.tim"})
        EXPECT_TRUE(FileExists(dir.File(std::string("copies/p2/") + f))) << f;
    // The next copy is offered beside this one.
    EXPECT_EQ(host.reSavePath, dir.File("copies"));
    EXPECT_EQ(host.projectFile, path);  // the open project stays open

    // The same folder again: it exists.
    host.choice = {true, dir.File("copies/p2"), "p2"};
    // The target folder must be new. The refusal carries no file name, as no copying was begun.
    s.OnFileSaveAs();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "另存项目失败");

    // A copy that fails is reported, not passed over.
    sink.boxes.clear();
    // The open project loses a data file, so the copy starts and then fails; the message adds the
    // path it stopped at.
    ASSERT_TRUE(RemoveFile(dir.File("P1/P1CH006.tim")));
    host.choice = {true, dir.File("copies/p3"), "p3"};
    s.OnFileSaveAs();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "另存项目失败\n" + dir.File("P1/P1CH006.tim"));
}

// Typing a copy's name where the dialog starts must never put the copy inside
// the project it copies, or inside another project's folder.
TEST_F(ProjectSessionTest, SaveAsDialogStartsOutsideEveryProjectFolder) {
    const std::string path = MakeProject();
    CProjectSession s(host);
    Open(s, path);
    ASSERT_TRUE(MakeDirs(dir.File("copies/p2/sub")));
    // A project file directly inside is what makes copies/p2 count as a project's folder.
    WriteText(dir.File("copies/p2/p2.v2p"), "[SystemParam]\r\n");
    // The open project's folder is left at whatever depth the path lies inside it. Another
    // project's folder is recognized by the project file directly in it, so copies/p2/sub stays.
    // P10 shows that the comparison must end at a path separator, not at equal first letters.
    const struct {
        std::string reSavePath;
        std::string startDir;
    } cases[] = {
        {"", dir.Path()},                                 // nothing yet: beside the open project
        {dir.File("P1"), dir.Path()},                     // the open project's folder
        {dir.File("P1/sub"), dir.Path()},                 // a folder inside it
        {dir.File("copies"), dir.File("copies")},         // a plain folder stays
        {dir.File("copies/p2"), dir.File("copies")},      // another project's folder
        {dir.File("copies/p2/sub"), dir.File("copies/p2/sub")},
        {dir.File("P10"), dir.File("P10")},               // a name that only begins alike
    };
    for (const auto& c : cases) {
        host.reSavePath = c.reSavePath;
        host.dialogs.clear();
        // A cancelled dialog: nothing is copied, and the start folder is the one thing under test.
        host.choice = {};
        s.OnFileSaveAs();
        ASSERT_EQ(host.dialogs.size(), 1u);
        EXPECT_EQ(host.dialogs[0].startDir, c.startDir) << c.reSavePath;
    }
}

TEST_F(ProjectSessionTest, NewProjectWithoutInstrumentsIsRefused) {
    g_instrumentCount = 0;
    CProjectSession s(host);
    s.OnFileNew();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "未检测到仪器，不能建立新项目");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::None);
    // The check comes before the dialog, so the user is not asked for a name that could not be
    // used.
    EXPECT_TRUE(host.dialogs.empty());
}

class NewProjectTest : public ProjectSessionTest {
protected:
    void SetUp() override {
        // Has to run first, because it saves g_instrumentCount for TearDown; setting the count
        // before it would leave 1 behind for later tests.
        ProjectSessionTest::SetUp();
        g_instrumentCount = 1;
        g_detectedChannelCount = 3;
        for (int k = 0; k < 3; ++k) {
            g_detectedChannels[k] = 8 + k;
            // Channels 8, 9 and 10 get positions 2, 1 and 0. The reversed order exposes code that
            // takes the place in the list for the stream position.
            g_detectedStreamIndex[8 + k] = 2 - k;
        }
    }
};

TEST_F(NewProjectTest, TypedNameMakesTheProjectFolder) {
    // A default layout beside the program is copied into the new project under the project's name.
    WriteText(JoinPath(program.Path(), "VQ6052.lyt"), "[Layout]\r\nViewCount=1\r\n");
    // A window opened after a project was closed: no project state would
    // close it, yet the registries start again from nothing.
    host.noProject = false;
    host.windows.push_back({"", 0, false, false});
    // The test does not create the data folder either, so the command has to make the parent
    // before the project folder.
    host.choice = {true, dir.File("data/run1"), "run1"};
    CProjectSession s(host);
    s.OnFileNew();
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].filter, "数据采集项目(*.v2p)|*.v2p||");
    EXPECT_EQ(host.dialogs[0].title, "保存项目为");
    EXPECT_EQ(host.dialogs[0].startDir, host.ProjectsDir());
    // The start folder is made before the dialog appears, so the dialog has somewhere to open.
    EXPECT_TRUE(DirExists(host.ProjectsDir()));
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(host.noProject);
    // A new project has its paths set but does not count as open, since it holds no recording yet.
    EXPECT_FALSE(host.projectOpen);
    EXPECT_EQ(host.projectFile, dir.File("data/run1/run1.v2p"));
    for (const char* f : {"run1.v2p", "run1.lyt", "run1.chn", "run1.vit"})
        EXPECT_TRUE(FileExists(dir.File(std::string("data/run1/") + f))) << f;
    EXPECT_EQ(host.openedLayout, dir.File("data/run1/run1.lyt"));
    // The detected set became the project's, with its stream positions.
    EXPECT_EQ(g_channelCount, 3);
    EXPECT_EQ(g_channelList[2], 10);
    // The position found at detection, not the 0 that channel 8's place in the list would give.
    EXPECT_EQ(g_streamIndex[8], 2);
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(host.projectFile, host.GetReadContext(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_channelList[0], 8);
}

TEST_F(NewProjectTest, WithoutDefaultLayoutOneWindowOpens) {
    host.choice = {true, dir.File("run2"), "run2"};
    CProjectSession s(host);
    s.OnFileNew();
    ASSERT_EQ(host.windows.size(), 1u);
    EXPECT_TRUE(host.windows[0].creatingView);
    // The window belongs to the new project file, so the paths must be set before it is opened.
    EXPECT_EQ(host.windows[0].documentPath, dir.File("run2/run2.v2p"));
    EXPECT_FALSE(host.creatingView);
    // No layout is invented: the project gets a layout file here only if a default one exists to
    // copy.
    EXPECT_FALSE(FileExists(dir.File("run2/run2.lyt")));
}

TEST_F(NewProjectTest, ExistingFolderWithFilesIsNotTakenOverSilently) {
    ASSERT_TRUE(MakeDirs(dir.File("old")));
    WriteText(dir.File("old/old.v2p"), "[SystemParam]\r\n");
    WriteText(dir.File("old/oldCH001.tim"), "data");
    // A typed name that matches an existing folder with files in it, so going on would mix two
    // projects.
    host.choice = {true, dir.File("old"), "old"};
    sink.answers = {IDNO};
    CProjectSession s(host);
    s.OnFileNew();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].buttons, MsgButtons::YesNo);
    // After No the old project file is untouched and no channel file has appeared beside it.
    EXPECT_EQ(ReadText(dir.File("old/old.v2p")), "[SystemParam]\r\n");
    EXPECT_FALSE(FileExists(dir.File("old/old.chn")));
    EXPECT_TRUE(host.projectFile.empty());

    // A new name in a folder that holds files of that name asks too; Yes goes on.
    sink.boxes.clear();
    host.choice = {true, dir.File("old/old2.v2p"), "old2"};
    // The project file old2.v2p does not exist, but a data file with its name does, and that is
    // enough to ask.
    WriteText(dir.File("old/old2CH001.tim"), "data");
    sink.answers = {IDYES};
    s.OnFileNew();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_TRUE(FileExists(dir.File("old/old2.v2p")));
}

TEST_F(NewProjectTest, ChosenProjectFileIsRewrittenWithoutAnotherQuestion) {
    ASSERT_TRUE(MakeDirs(dir.File("data")));
    WriteText(dir.File("data/old.v2p"), "[Foreign]\r\nKey=1\r\n");
    // An unrelated file in the same folder does not bring up the question.
    WriteText(dir.File("data/other.txt"), "x");
    host.choice = {true, dir.File("data/old.v2p"), "old"};
    CProjectSession s(host);
    s.OnFileNew();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(host.projectDir, dir.File("data"));
    // The foreign content has been replaced by a real project file, recognized here by its channel
    // section.
    EXPECT_NE(ReadText(dir.File("data/old.v2p")).find("[ChannelParam]"), std::string::npos);
}

TEST_F(NewProjectTest, UnreadableZeroFileZeroesEveryChannel) {
    host.zeroFileOk = 0;
    // Channel 7 is not among the detected channels 8 to 10, so this shows that the reset reaches
    // beyond the project's own channels.
    g_ChannelTable[7].zeroValue = 55;
    host.choice = {true, dir.File("run3"), "run3"};
    CProjectSession s(host);
    s.OnFileNew();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "通道零点文件不正确，所有通道的零点都被置成零，请重新进行清零");
    EXPECT_EQ(g_ChannelTable[7].zeroValue, 0);
    // The bad zero file costs a warning and the zero values, not the new project.
    EXPECT_TRUE(FileExists(dir.File("run3/run3.v2p")));
}

TEST_F(ProjectSessionTest, RecentEntryOpensOrIsRemovedWhenItsFileIsGone) {
    const std::string path = MakeProject();
    host.recent = {dir.File("gone/gone.v2p"), path};
    CProjectSession s(host);
    // A menu id is the first id plus the place in the list. With two entries the places are 0 and
    // 1, so this one is out of range.
    EXPECT_FALSE(s.OnRecentProject(CProjectSession::kFirstRecentId + 2));  // no such entry
    EXPECT_TRUE(s.OnRecentProject(CProjectSession::kFirstRecentId + 1));
    EXPECT_TRUE(host.projectOpen);
    EXPECT_EQ(host.recent[0], path);

    sink.boxes.clear();
    // The open put the path in front without removing the old entry, so the list is now path,
    // gone, path and the last index is 2.
    const int gone = static_cast<int>(host.recent.size()) - 1;
    host.recent[gone] = dir.File("gone/gone.v2p");
    EXPECT_FALSE(s.OnRecentProject(CProjectSession::kFirstRecentId + gone));
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "工程文件" + dir.File("gone/gone.v2p") + "不存在");
    // Three entries became two, which equals the index just removed.
    EXPECT_EQ(static_cast<int>(host.recent.size()), gone);
    EXPECT_FALSE(host.projectOpen);  // the project before is closed
    EXPECT_TRUE(host.projectFile.empty());
}

TEST_F(ProjectSessionTest, OpenDialogStartsInTheProjectFolderAndCancelDoesNothing) {
    host.dirPrjPath = dir.File("projects");
    CProjectSession s(host);
    s.OnFileOpen();
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_FALSE(host.dialogs[0].save);
    EXPECT_EQ(host.dialogs[0].title, "打开项目");
    EXPECT_EQ(host.dialogs[0].filter, "数据采集项目(*.v2p)|*.v2p||");
    // The start folder did not exist and is made before the dialog is shown.
    EXPECT_TRUE(DirExists(dir.File("projects")));
    // The project in use is closed after a choice is made, not before, so a cancel costs nothing.
    EXPECT_EQ(host.closes, 0);
}

class TemplateCommandTest : public ProjectSessionTest {
protected:
    std::string MakeTemplate(const std::string& project) {
        const std::string folder = dir.File("tpl");
        EXPECT_TRUE(MakeDirs(folder));
        WriteText(JoinPath(folder, "T.v2p"), project);
        WriteText(JoinPath(folder, "T.lyt"), "[Layout]\r\nViewCount=3\r\n");
        // Takes the channel table as it is at the call, so a test sets the template's channel
        // values before calling and puts its own back afterwards.
        EXPECT_EQ(WriteChannelParamFile(JoinPath(folder, "T.chn")), 1);
        return JoinPath(folder, "T.v2p");
    }
};

TEST_F(TemplateCommandTest, ImportOverARecordedProjectKeepsWhatTheRecordingFixed) {
    const std::string path = MakeProject();
    CProjectSession s(host);
    Open(s, path);
    ASSERT_TRUE(host.projectOpen);
    const ProjectFileData before = host.values;
    // A full copy of the record read from the recording, used to restore the table and for the
    // comparison at the end.
    const ChannelRecord channel5 = g_ChannelTable[5];
    // The detected channels 0 and 1 differ from the recorded 2 and 5, so switching to the detected
    // set would show at once.
    g_detectedChannelCount = 2;
    g_detectedChannels[0] = 0;
    g_detectedChannels[1] = 1;
    g_detectedStreamIndex[0] = 0;
    g_detectedStreamIndex[1] = 1;
    // The template's channel parameters differ from the recording's.
    g_ChannelTable[5].jumpIncrement = 99.0f;
    g_ChannelTable[9].jumpIncrement = 77.0f;
    const std::string tpl = MakeTemplate(
        "[SystemParam]\r\nSampleFrequency=1000\r\nSampleMode=1\r\nTriggerTime=3\r\nTotalDataCount=99\r\n"
        "DataBlockCount=0\r\n[ChannelParam]\r\nChannelCount=1\r\nChannelID0=100\r\nMeasureMode=1\r\n"
        "MeasureTime=2\r\nStartTime=5\r\n");
    // The template file now holds 99 and 77 while the table does not, so each value found later
    // tells where it came from.
    g_ChannelTable[5] = channel5;
    g_ChannelTable[9].jumpIncrement = 0.0f;
    host.choice = {true, tpl, "T"};
    s.OnImportProject();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(host.dialogs.back().title, "引入项目");
    EXPECT_EQ(host.dialogs.back().startDir, JoinPath(program.Path(), "Templates"));
    // The recording's sampling, counts, start and channels stay.
    EXPECT_FLOAT_EQ(host.values.m_fSampleFrequency, 500.0f);
    EXPECT_EQ(host.values.m_strSampleFrequency, before.m_strSampleFrequency);
    EXPECT_EQ(host.values.m_nFrequencyIndex, 1);
    // 1000 ms / 500 Hz = 2 ms; the template's 1000 Hz would have given 1.
    EXPECT_FLOAT_EQ(host.values.m_fMsPerSample, 2.0f);
    EXPECT_EQ(host.values.m_nSampleMode, 0);
    EXPECT_EQ(host.values.m_nTriggerTime, 1);
    EXPECT_EQ(host.values.m_nTotalDataCount, 4096);
    EXPECT_EQ(host.values.m_nDataBlockCount, 4);
    EXPECT_EQ(host.values.m_timeStart, 1136073600);
    EXPECT_EQ(g_channelCount, 2);
    EXPECT_EQ(g_channelList[0], 2);
    EXPECT_EQ(g_channelList[1], 5);
    EXPECT_EQ(g_streamIndex[5], 1);
    // Compared byte by byte, so no field of a recorded channel may take the template's value.
    EXPECT_EQ(std::memcmp(&g_ChannelTable[5], &channel5, sizeof channel5), 0);
    // What a recording does not fix is the template's: 2 s at 500 Hz.
    EXPECT_EQ(host.values.m_nMeasureMode, 1);
    // MeasureTime=2 comes from the template and the rate from the recording: 2 * 500 = 1000
    // samples. The count must be worked out after the recording's rate is back in place.
    EXPECT_EQ(host.values.m_nMeasureSamples, 1000);
    // Channel 9 is not part of the recording, so the template's value applies to it.
    EXPECT_FLOAT_EQ(g_ChannelTable[9].jumpIncrement, 77.0f);
    // The default channel file is the template's, for the projects to come.
    ChannelParamTables defaults;
    ASSERT_EQ(ReadChannelParamTables(host.DefaultChannelFile(), 0, 15, nullptr, &defaults),
              ChannelParamReadResult::kOk);
    // The default file gets the template's 99 for channel 5 although the table keeps the recorded
    // record; the two are handled separately.
    EXPECT_FLOAT_EQ(defaults.records[5].jumpIncrement, 99.0f);
    EXPECT_FLOAT_EQ(defaults.records[9].jumpIncrement, 77.0f);
    EXPECT_EQ(host.layoutPath, dir.File("tpl/T.lyt"));
    ASSERT_EQ(host.windows.size(), 3u);
    EXPECT_EQ(host.windows[2].index, 2);
    EXPECT_TRUE(host.windows[2].creatingView);
    // The flags were set while the windows opened and must be down again, or later windows would
    // be taken for part of the import.
    EXPECT_FALSE(host.creatingView);
    EXPECT_FALSE(host.openingLayout);
    EXPECT_EQ(host.hardwareInits, 1);
    EXPECT_EQ(host.projectFile, path);  // still the open project
}

TEST_F(TemplateCommandTest, ImportWithoutARecordingTakesTheTemplatesSamplingOnTheDetectedChannels) {
    g_detectedChannelCount = 3;
    for (int k = 0; k < 3; ++k) {
        g_detectedChannels[k] = 8 + k;
        g_detectedStreamIndex[8 + k] = k;
    }
    // Only the count is set, not the list, so the channel numbers checked below must come from the
    // detection.
    g_channelCount = 3;
    const std::string tpl = MakeTemplate(
        "[SystemParam]\r\nSampleFrequency=1000\r\nTotalDataCount=99\r\n[ChannelParam]\r\nChannelCount=1\r\n"
        "ChannelID0=100\r\nMeasureTime=2\r\n");
    // Replaces the layout of three windows that MakeTemplate wrote, to check the limit of 8 on
    // this path as well.
    WriteText(dir.File("tpl/T.lyt"), "[Layout]\r\nViewCount=2000000000\r\n");
    host.choice = {true, tpl, "T"};
    CProjectSession s(host);
    s.OnImportProject();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_FLOAT_EQ(host.values.m_fSampleFrequency, 1000.0f);
    EXPECT_EQ(host.values.m_nFrequencyIndex, 2);
    // 2 s at the template's 1000 Hz. With no recording to protect, the template's rate is the one
    // that counts.
    EXPECT_EQ(host.values.m_nMeasureSamples, 2000);
    EXPECT_EQ(g_channelCount, 3);
    // The template lists channel 100, which was not detected; the detected channels are used
    // instead.
    EXPECT_EQ(g_channelList[0], 8);
    EXPECT_EQ(g_channelList[2], 10);
    EXPECT_EQ(host.windows.size(), 8u);  // no more than the program can open
    EXPECT_TRUE(host.projectFile.empty());
}

// A template that is damaged anywhere is named and changes nothing.
TEST_F(TemplateCommandTest, DamagedTemplateIsReportedAndChangesNothing) {
    const struct {
        const char* name;
        const char* project;
        const char* channelFile;  // replaces T.chn when set
        // The bar marks where the file's path belongs, and the loop splits the text there.
        const char* message;      // the file's kind and the end of the message
        const char* file;
    } cases[] = {
        {"NoChannelSection", "[SystemParam]\r\nSampleFrequency=1000\r\n", nullptr, "项目文件|不正确，无法引入工程", "T.v2p"},
        {"FrequencyZero", "[SystemParam]\r\nSampleFrequency=0\r\n[ChannelParam]\r\nChannelCount=1\r\nChannelID0=1\r\n",
         nullptr, "项目文件|不正确，无法引入工程", "T.v2p"},
        {"ChannelFileOfAnotherKind", "[ChannelParam]\r\nChannelCount=1\r\nChannelID0=1\r\n", "XX not a channel file",
         "通道参数文件|已损坏，无法引入工程", "T.chn"},
    };
    for (const auto& c : cases) {
        sink.boxes.clear();
        // Writes the three template files again on each pass, so damage from one case does not
        // reach the next.
        const std::string tpl = MakeTemplate(c.project);
        if (c.channelFile) {
            ASSERT_TRUE(WriteFileReplacing(dir.File("tpl/T.chn"), c.channelFile));
        }
        // The default channel file serves later projects too, so a refused template must leave its
        // bytes alone.
        const std::string defaultBefore = ReadBytes(host.DefaultChannelFile());
        g_channelCount = 1;
        g_channelList[0] = 4;
        host.valueSets = 0;
        host.choice = {true, tpl, "T"};
        CProjectSession s(host);
        s.OnImportProject();
        const std::string message = c.message;
        const size_t bar = message.find('|');
        ASSERT_EQ(sink.boxes.size(), 1u) << c.name;
        EXPECT_EQ(sink.boxes[0].text,
                  message.substr(0, bar) + dir.File(std::string("tpl/") + c.file) + message.substr(bar + 1))
            << c.name;
        EXPECT_EQ(host.valueSets, 0) << c.name;
        EXPECT_EQ(g_channelList[0], 4) << c.name;
        // The import was not even started: the channel file is checked before anything is taken
        // from it.
        EXPECT_TRUE(host.importedChannelFile.empty()) << c.name;
        EXPECT_TRUE(ReadBytes(host.DefaultChannelFile()) == defaultBefore) << c.name;
        // The windows stay open as well, so the checks have to come before the close and the
        // hardware start.
        EXPECT_EQ(host.closes, 0) << c.name;
        EXPECT_EQ(host.hardwareInits, 0) << c.name;
    }
}

TEST_F(TemplateCommandTest, ExportCopiesTheProjectLayoutAndDefaultChannelFile) {
    CProjectSession s(host);
    s.OnExportProject();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "没有项目可以导出。");
    // As with a new project, the refusal comes before the dialog.
    EXPECT_TRUE(host.dialogs.empty());

    sink.boxes.clear();
    Open(s, MakeProject());
    host.choice = {true, JoinPath(program.Path(), "Templates/E1"), "E1"};
    s.OnExportProject();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(host.dialogs.back().title, "导出项目");
    EXPECT_EQ(host.dialogs.back().filter, "数据采集项目||");
    const std::string out = JoinPath(program.Path(), "Templates/E1");
    EXPECT_EQ(ReadBytes(JoinPath(out, "E1.v2p")), ReadBytes(dir.File("P1/P1.v2p")));
    // The exported channel file is the program's default one, not the open project's P1.chn. This
    // matches the import, which replaces that default file.
    EXPECT_EQ(ReadBytes(JoinPath(out, "E1.chn")), ReadBytes(host.DefaultChannelFile()));
    EXPECT_TRUE(FileExists(JoinPath(out, "E1.lyt")));

    // The same choice is still in force, so the second export meets the folder made by the first
    // and is refused.
    s.OnExportProject();  // the folder exists now
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "导出项目失败");
}

TEST_F(ProjectSessionTest, HelpFileOpensWhenItExists) {
    CProjectSession s(host);
    s.OnHelpFile();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "未找到相应的帮助文件，无法显示帮助信息");
    // With the file absent, the message takes the place of the open and nothing is passed to the
    // system.
    EXPECT_TRUE(host.opened.empty());

    sink.boxes.clear();
    WriteText(host.HelpFile(), "chm");
    s.OnHelpFile();
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], host.HelpFile());
}
