// Every writer that replaces a file, on a disk that fills up midway: the
// writer says it failed, the old file stays byte for byte with its
// permissions, and nothing it started is left in the folder. The same
// writers with room to spare replace the file and keep its permissions.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "derived/CVirtualTable.h"
#include "derived/ChannelArithmetic.h"
#include "derived/LineDataFilePath.h"
#include "derived/VirtualCompute.h"
#include "export_excel/core/CCompoundFileWriter.h"
#include "model/ChannelParamFile.h"
#include "model/ZeroFile.h"
#include "platform/CReplacingOutputFile.h"
#include "platform/IniFile.h"
#include "support/DataFileSamples.h"
#include "views/core/CDataCutCore.h"
#include "views/core/CGraphDataEditCore.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/CMaxStatCore.h"
#include "views/core/ExportTestSupport.h"

namespace vqtest {
namespace {

// Only the permission bits are kept, the file type is masked off. st starts zeroed, so a missing
// file comes out as 0 and fails the comparison with 0640.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Every entry of a folder and of its sub-folders, files and folders alike.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty list and not an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        names.push_back(e.path().string());
    // The iterator's order is unspecified; sorting lets two listings be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs one table of writers twice: with a limit on the disk and without. Each case pairs the
// making of its inputs with the call under test, so both tests start a writer from the same state.
class ReplaceWrite : public ExportTest {
protected:
    struct Case {
        const char* what;
        // Has to be smaller than what the writer produces, or the full-disk test would see it
        // succeed: the compound file's 20000-byte stream meets a limit of 5000.
        uint64_t diskBytes;              // what the full disk lets the writer put in its file
        std::function<std::string()> setUp;  // makes the inputs; the file the writer replaces
        std::function<bool()> write;     // the writer, as its command calls it; true: success
    };

    void SetUp() override {
        ExportTest::SetUp();
        OpenRecordedProject(2500, 2);
        host.m_fMsPerSample = 1.0f;
        host.m_fSetRate = 1.0f;
        SetActiveChannels({0, 1, 2});
        for (int c = 0; c < 3; ++c) g_ChannelTable[c].inUse = 1;
        // Lies inside m_dir, so the recursive listing of m_dir also shows what a writer leaves
        // here.
        m_out = m_dir.File("out");
        ASSERT_TRUE(MakeDirs(m_out));
    }

    std::string Channel(int c) const { return GetChannelDataFilePath(m_dir.Path(), "test", c); }
    // Called from setUp or before a disk limit begins, so the old file is written whole.
    std::string Old(const std::string& path, const std::string& bytes) {
        EXPECT_TRUE(WriteFileReplacing(path, bytes)) << path;
        return path;
    }
    // Three recorded channels whose samples no edit leaves as they are (a
    // straight ramp would come out of the smoothing unchanged).
    std::string RecordedChannels() {
        for (int c = 0; c < 3; ++c) {
            std::vector<int16_t> s(2500);
            // The values are 0 to 1000 and fit an int16_t: channel 0 starts 0, 1, 4, 9 and channel
            // 1 starts 37, 38, 41. Sample 7 of channel 0 is 49, so editing it to 1234 does change
            // the file.
            for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i * i + 37 * c) % 1001);
            WriteChannelFile(c, s);
        }
        // Channel 0 is the target of the edit cases; the cases with another target call this for
        // the inputs and return their own path.
        return Channel(0);
    }

    // The lambdas hold this, so the cases are usable only while the fixture lives. All cases share
    // one folder, and each setUp writes its files anew, so an edit by an earlier case does not
    // reach a later one.
    std::vector<Case> Cases() {
        return {
            {"settings file", 10, [this] { return Old(m_out + "/s.ini", "[A]\r\nb=old\r\n"); },
             [this] {
                 CIniFile ini;
                 ini.WriteString("A", "b", "a value longer than the ten bytes the disk holds");
                 return ini.Save(m_out + "/s.ini");
             }},
            {"channel parameter file", 1000,
             [this] { return Old(m_out + "/p.chn", std::string(300, 'c')); },
             [this] { return WriteChannelParamFile(m_out + "/p.chn") == 1; }},
            {"zero file", 300, [this] { return Old(m_out + "/z.zer", std::string(640, '\x01')); },
             [this] { return WriteZeroFile(m_out + "/z.zer") == 1; }},
            {"one sample edited", 3000, [this] { return RecordedChannels(); },
             [this] { return CGraphDataEditCore::WriteSample(Channel(0), 7, 1234) == CGraphDataEditCore::kDone; }},
            {"zeroing between the cursors", 3000, [this] { return RecordedChannels(); },
             [this] { return CGraphDataEditCore::ZeroSamples(Channel(0), 10, 100) == CGraphDataEditCore::kDone; }},
            {"smoothing", 3000, [this] { return RecordedChannels(); },
             [this] {
                 std::vector<int16_t> smoothed;
                 return CGraphDataEditCore::SmoothSamples(Channel(0), 0, 2000, 1, &smoothed) ==
                        CGraphDataEditCore::kDone;
             }},
            {"deletion", 3000, [this] { return RecordedChannels(); },
             [this] {
                 CGraphDataEditCore::ShiftedFile f;
                 f.path = Channel(0);
                 return CGraphDataEditCore::DeleteSamples({f}, 10, 100, 2500) == CGraphDataEditCore::kDone;
             }},
            {"channel arithmetic", 3000,
             [this] {
                 RecordedChannels();
                 return Channel(2);
             },
             [this] {
                 // The target channel already has a recorded file; the Yes is queued before the
                 // call so that a question finds its answer.
                 scripted.answers.push_back(IDYES);
                 ChannelArithRequest r;
                 r.projectDir = m_dir.Path();
                 r.projectName = "test";
                 r.lineType = 1;
                 r.first = 0;
                 r.second = 1;
                 // Differs from both operands, so the arithmetic replaces a file it does not read
                 // as input.
                 r.target = 2;
                 r.totalSamples = 2500;
                 return RunChannelArithmetic(r) == ChannelArithResult::kDone;
             }},
            {"virtual channel results", 3000,
             [this] {
                 RecordedChannels();
                 return Old(GetVirtualDataFilePath(m_dir.Path(), "test", 0), std::string(2100, 'v'));
             },
             [this] {
                 CVirtualTable table;
                 table.SetCount(1);
                 VirtualChannelRecord r;
                 r.channel = 128;
                 r.SetFormula("Ch01 + Ch02 ");
                 // The only record sits at index 0, and its results must land in virtual file 0,
                 // the target that setUp returned.
                 table.SetRecord(0, r);
                 return ComputeVirtualChannelFiles(table, m_dir.Path(), "test", g_channelList, 3) ==
                        VirtualComputeResult::kDone;
             }},
            {"text export", 3000,
             [this] {
                 RecordedChannels();
                 return Old(m_out + "/t.txt", "old text");
             },
             [this] {
                 auto view = ViewOf(1, {0}, 2500);
                 SaveDataChoices c;
                 c.m_nDataRange = 1;
                 c.m_nSaveMode = 2;
                 // The exporter is given a raw pointer to the view; the view is declared first and
                 // so outlives it.
                 CGraphDataExport e(*view, {view.get()}, c);
                 // Both steps come before WriteText. A false from here would also look like a
                 // failed write on the full disk; the test with room shows that the preparation
                 // succeeds.
                 if (!e.MarkChannels(CGraphDataExport::kText) || !e.ComputeSampleRange()) return false;
                 return e.WriteText({m_out, "t", "txt"}) == 1;
             }},
            {"maximum statistics", 30, [this] { return Old(m_out + "/m.txt", "old statistics"); },
             [this] {
                 return CMaxStatCore::Save(m_out + "/m.txt", {{"CH001", 1.5f, 2.5f, 3.5f}, {"CH002", 4, 5, 6}});
             }},
            {"compound file", 5000, [this] { return Old(m_out + "/w.xls", "old workbook"); },
             [this] {
                 CCompoundFileWriter w;
                 const std::string stream(20000, 'w');
                 // The lack of space may show at any of the three steps; the chain turns each of
                 // them into a failed write.
                 return w.Open(m_out + "/w.xls", "Workbook") && w.Write(stream.data(), stream.size()) &&
                        w.Finish();
             }},
        };
    }

    // A case's inputs made, its target given the mode 0640, and what is
    // there before the writer runs.
    struct Before {
        std::string target;
        std::string bytes;
        std::vector<std::string> entries;
    };
    // The order matters: setUp makes the target, then its mode is set, and only then are bytes and
    // entries recorded, so the inputs themselves do not count as leftovers.
    Before Prepare(const Case& c) {
        Before b;
        b.target = c.setUp();
        // 0640 is neither the 0644 a new file gets under the common umask 022 nor the 0600 of a
        // mkstemp file, so a writer that forgets to carry the mode over is noticed.
        EXPECT_EQ(::chmod(b.target.c_str(), 0640), 0) << c.what;
        b.bytes = Bytes(b.target);
        b.entries = Entries(m_dir.Path());
        return b;
    }
    static std::string Bytes(const std::string& path) {
        EXPECT_TRUE(FileExists(path)) << path;
        return testsupport::ReadBytes(path);
    }

    std::string m_out;
};

TEST_F(ReplaceWrite, AFullDiskMidwayKeepsTheOldFileItsModeAndLeavesNothing) {
    for (const Case& c : Cases()) {
        const Before before = Prepare(c);
        bool written;
        {
            // The limit lasts for this block only. The checks and the next case's setUp, which may
            // write three whole channel files, need the full disk again.
            CReplacingOutputFile::ShortDiskForTest disk(c.diskBytes);
            written = c.write();
        }
        EXPECT_FALSE(written) << c.what;
        // Compared inside EXPECT_TRUE so that a failure prints the case's name and not thousands
        // of bytes.
        EXPECT_TRUE(Bytes(before.target) == before.bytes) << c.what << ": the old file changed";
        EXPECT_EQ(ModeOf(before.target), 0640u) << c.what;
        EXPECT_EQ(Entries(m_dir.Path()), before.entries) << c.what << ": a temporary file is left";
    }
}

// The counterpart of the full-disk test: it shows that the writers failed there for want of space
// and not because of their inputs.
TEST_F(ReplaceWrite, WithRoomTheFileIsReplacedAndKeepsItsMode) {
    for (const Case& c : Cases()) {
        const Before before = Prepare(c);
        EXPECT_TRUE(c.write()) << c.what;
        // Needs output that differs from the old bytes, hence the uneven samples and the filler
        // contents of the old files.
        EXPECT_FALSE(Bytes(before.target) == before.bytes) << c.what << ": the file was not replaced";
        EXPECT_EQ(ModeOf(before.target), 0640u) << c.what;
        EXPECT_EQ(Entries(m_dir.Path()), before.entries) << c.what;
    }
}

// The cut makes a new project folder: on a full disk none appears, and
// nothing of it is left beside the chosen place.
TEST_F(ReplaceWrite, ACutOnAFullDiskLeavesNoProject) {
    RecordedChannels();
    DataCutSource source;
    source.projectDir = m_dir.Path();
    source.projectName = "test";
    source.projectFile = Old(m_dir.File("test.v2p"), "[SystemParam]\r\nTotalDataCount=2500\r\n");
    source.channelFile = Old(m_dir.File("test.chn"), std::string(100, 'c'));
    source.layoutFile = m_dir.File("test.lyt");
    SetActiveChannels({0});
    // Taken after all the inputs are written, so a difference later can only come from the cut.
    const std::vector<std::string> entries = Entries(m_dir.Path());
    {
        // The data file needs 6144 bytes, so 3000 stops it partway.
        CReplacingOutputFile::ShortDiskForTest disk(3000);
        EXPECT_EQ(CDataCutCore::CutProject(source, m_out + "/cut", "cut", 0, 2), 0);
    }
    EXPECT_EQ(Entries(m_dir.Path()), entries);
    // back() on an empty list is undefined, so the test stops here if no box was shown.
    ASSERT_FALSE(scripted.boxes.empty());
    EXPECT_EQ(scripted.boxes.back().text, "另存项目失败");

    // With room the project is made, its data file the cut's 2048 samples.
    EXPECT_EQ(CDataCutCore::CutProject(source, m_out + "/cut", "cut", 0, 2), 1);
    // 2048 bytes come before the samples, then 2048 samples of 2 bytes each: 6144 in all.
    EXPECT_EQ(GetFileSize(GetChannelDataFilePath(m_out + "/cut", "cut", 0)), 2048 + 2 * 2048);
}

}  // namespace
}  // namespace vqtest
