// The data cut: the section the dialog proposes, its check, and the new
// project it makes (copied files, shortened data files with their headers).
#include <cstring>

#include "platform/IniFile.h"
#include "platform/Text.h"
#include "views/core/CDataCutCore.h"
#include "views/core/ExportTestSupport.h"

namespace vqtest {
namespace {

// Checks cutting a section out of a recorded project at three stages: the section proposed from
// the view's cursors and window, the check of typed values against the record's length, and the
// writing of the new project folder. The fixture lays down a small source project in the temporary
// folder, and the cut tests run on its paths, ramps and target. Sections are counted in blocks of
// 1024 samples, starting at any sample. Refusals are read back from the message boxes that the
// base fixture records, so a test expecting success also expects that list to be empty.
class DataCutCore : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        SetActiveChannels({0, 4, 9});
        m_source.projectDir = m_dir.Path();
        m_source.projectName = "test";
        m_source.projectFile = m_dir.File("test.v2p");
        m_source.channelFile = m_dir.File("test.chn");
        m_source.layoutFile = m_dir.File("layout.lyt");
        // Written as GBK with a non-ASCII value in a section the cut has no use for, so the cut
        // test can show that foreign keys and their encoding survive the rewrite of the counts.
        ASSERT_TRUE(WriteFileReplacing(m_source.projectFile, Utf8ToGbk(
                                       "[SystemParam]\r\nSampleFrequency=1000.00\r\nDataBlockCount=4\r\n"
                                       "TotalDataCount=5000\r\nYBHCount=0\r\n[Other]\r\nKey=值\r\n")));
        // The explicit length 7 keeps the two zero bytes; built from the bare literal the string
        // would end after "VQ", and a copy that stops at a zero byte would go unnoticed.
        ASSERT_TRUE(WriteFileReplacing(m_source.channelFile, std::string("VQ\0\0chn", 7)));
        ASSERT_TRUE(WriteFileReplacing(m_source.layoutFile, "[View0]\r\nLineCount=1\r\n"));
        m_a = Ramp(5000, 11);
        m_b = Ramp(5000, 222);
        WriteChannelFile(0, m_a);
        WriteChannelFile(4, m_b);  // channel 9 has no data file
        m_target = m_dir.File("Projects/cut1");
    }
    DataCutSource m_source;
    std::vector<int16_t> m_a, m_b;
    std::string m_target;
};

// Cursor positions count from NowStartData, so the first row starts at 5120 + 100 = 5220. Two
// cursors may stand in either order; the smaller position is the start.
TEST_F(DataCutCore, ProposalFollowsTheCursorsAndStaysInTheRecord) {
    struct Case {
        int cursors, pos1, pos2, nowStart, left, right, total;
        int start, blocks;
    };
    // Second row: 5220 + 1024 would pass the end at 5800, so the start moves back to 5800 - 1024 =
    // 4776. Third row: samples 24 to 4095 are 4072, which holds 3 whole blocks; the rest is
    // dropped. The right edge counts as a sample, so 0 to 3071 in the fourth row gives exactly 3
    // blocks.
    const Case cases[] = {
        {2, 100, 600, 5120, 0, 1023, 100000, 5220, 1},   // 500 samples: raised to one block
        {2, 600, 100, 5120, 0, 1023, 5800, 4776, 1},     // moved back before the end
        {1, 24, 0, 2048, 0, 4095, 100000, 2072, 3},      // from cursor 1 to the window's end
        {0, 0, 0, 1024, 0, 3071, 100000, 1024, 3},       // the whole window
        {0, 0, 0, 0, 0, 1023, 500, 0, 0},                // a record shorter than a block
    };
    for (const Case& k : cases) {
        auto view = ViewOf(1, {0}, k.total);
        view->CursorNumber = k.cursors;
        view->CursorDataPosX1 = k.pos1;
        view->CursorDataPosX2 = k.pos2;
        view->NowStartData = k.nowStart;
        view->ScreenDataLeft = k.left;
        view->ScreenDataRight = k.right;
        const CDataCutCore::Section s = CDataCutCore::ProposeSection(*view, 0.5f);
        EXPECT_EQ(s.startSample, k.start) << k.pos1 << " " << k.total;
        EXPECT_EQ(s.blocks, k.blocks) << k.pos1 << " " << k.total;
        EXPECT_EQ(s.startMs, k.start * 0.5f);
    }
}

TEST_F(DataCutCore, TheSectionMustLieInTheRecord) {
    int start = -1;
    // 1952 + 3 * 1024 = 5024, the record's length; one sample later, as in the first refusal
    // below, is already too far.
    EXPECT_TRUE(CDataCutCore::CheckSection(1952.0f, 3, 1.0f, 5024, &start));  // ends exactly at the end
    EXPECT_EQ(start, 1952);
    EXPECT_TRUE(CDataCutCore::CheckSection(1000.4f, 1, 2.0f, 5024, &start));  // rounded to the nearest
    EXPECT_EQ(start, 500);
    EXPECT_TRUE(scripted.boxes.empty());
    EXPECT_FALSE(CDataCutCore::CheckSection(1953.0f, 3, 1.0f, 5024, &start));
    // 2147483647 * 1024 does not fit in 32 bits; a wrapped product could look like a short section
    // and pass. The next call does the same for the start: 1e12 / 0.001 is about 1e15 samples,
    // beyond an int.
    EXPECT_FALSE(CDataCutCore::CheckSection(0.0f, 2147483647, 1.0f, 5024, &start));  // no overflow
    EXPECT_FALSE(CDataCutCore::CheckSection(1e12f, 1, 0.001f, 5024, &start));
    ASSERT_EQ(scripted.boxes.size(), 3u);
    EXPECT_EQ(scripted.boxes[0].text, "截取的数据量超出允许范围，请重新设置");
    EXPECT_EQ(scripted.boxes[0].icon, MsgIcon::Information);
    double ms = 0;
    int blocks = 0;
    // Parsing judges the text, not the record: 1e12 ms is accepted here and left to CheckSection
    // to refuse. Blocks must be at least 1 and fit in an int.
    EXPECT_TRUE(CDataCutCore::ParseStartMs("1e12", &ms));
    EXPECT_FALSE(CDataCutCore::ParseStartMs("-0.5", &ms));
    EXPECT_TRUE(CDataCutCore::ParseBlocks("2147483647", &blocks));
    EXPECT_FALSE(CDataCutCore::ParseBlocks("0", &blocks));
    EXPECT_FALSE(CDataCutCore::ParseBlocks("2147483648", &blocks));
}

TEST_F(DataCutCore, ALateStartNamesItsOwnSample) {
    // A float holds no odd millisecond past 16777216: the start must not
    // move to a neighbour, there and back.
    auto view = ViewOf(1, {0}, 20000000);
    view->NowStartData = 16777217;
    view->ScreenDataRight = 4095;
    const CDataCutCore::Section s = CDataCutCore::ProposeSection(*view, 1.0f);
    EXPECT_EQ(s.startSample, 16777217);
    EXPECT_EQ(s.startMs, 16777217.0);
    struct Case {
        double ms;
        float period;
        int start;
    };
    // 8388608.5 also needs a double, since floats of that size are whole numbers. In the last row
    // 0.2f is slightly above 0.2, so the quotient comes to about 16777216.75; only rounding to the
    // nearest gives 16777217, truncation would lose a sample.
    const Case cases[] = {{16777217.0, 1.0f, 16777217}, {16384001.0, 1.0f, 16384001},
                          {8388608.5, 0.5f, 16777217}, {3355443.4, 0.2f, 16777217}};
    for (const Case& k : cases) {
        // Reset for each row, so that a result left by the row before cannot pass.
        int start = -1;
        ASSERT_TRUE(CDataCutCore::CheckSection(k.ms, 1, k.period, 20000000, &start)) << k.ms;
        EXPECT_EQ(start, k.start) << k.ms;
    }
    double typed = 0;
    ASSERT_TRUE(CDataCutCore::ParseStartMs("16777217", &typed));
    EXPECT_EQ(typed, 16777217.0);
}

TEST_F(DataCutCore, TheNewProjectHoldsTheSectionFromItsStartSample) {
    ASSERT_EQ(CDataCutCore::CutProject(m_source, m_target, "cut1", 1000, 2), 1);
    EXPECT_TRUE(scripted.boxes.empty());

    CIniFile project(m_target + "/cut1.v2p");
    EXPECT_EQ(project.GetInt("SystemParam", "DataBlockCount", -1), 2);
    EXPECT_EQ(project.GetInt("SystemParam", "TotalDataCount", -1), 2048);
    EXPECT_EQ(project.GetString("SystemParam", "SampleFrequency"), "1000.00");
    EXPECT_EQ(project.GetString("Other", "Key"), "值");
    EXPECT_EQ(Read(m_target + "/cut1.chn"), Read(m_source.channelFile));
    EXPECT_EQ(Read(m_target + "/cut1.lyt"), Read(m_source.layoutFile));
    // Labels count from one, so channel 9 is CH010. An active channel without a data file is
    // skipped and does not fail the cut.
    EXPECT_FALSE(FileExists(m_target + "/cut1CH010.tim"));

    const std::pair<int, const std::vector<int16_t>*> channels[] = {{0, &m_a}, {4, &m_b}};
    for (auto [channel, samples] : channels) {
        const std::string path = m_target + "/cut1" + GetChannelLabel(channel) + ".tim";
        const std::string bytes = Read(path);
        // 2048 bytes of header area, then 2 * 1024 samples of two bytes each.
        ASSERT_EQ(bytes.size(), 2048u + 2048u * 2u) << path;
        DataFileHeader cut, original;
        CoefficientBlock cutBlock, originalBlock;
        ASSERT_EQ(ReadDataFileHeader(path, &cut, &cutBlock), 1);
        ASSERT_EQ(ReadDataFileHeader(GetChannelDataFilePath(m_dir.Path(), "test", channel), &original,
                                     &originalBlock), 1);
        EXPECT_EQ(cut.DataBlockCount, 2);
        EXPECT_EQ(cut.TotalDataCount, 2048);
        EXPECT_EQ(cut.channel, channel);
        EXPECT_EQ(std::memcmp(&cutBlock, &originalBlock, sizeof cutBlock), 0);
        // The space between the header's own bytes and the first sample at byte 2048 must be zero
        // filled.
        EXPECT_EQ(bytes.substr(kDataFileHeaderBytes, 2048 - kDataFileHeaderBytes),
                  std::string(2048 - kDataFileHeaderBytes, '\0'));
        std::vector<int16_t> copied(2048);
        std::memcpy(copied.data(), bytes.data() + 2048, 4096);
        // Samples 1000 to 3047 of the source; the two ramps differ, so swapped channels would show
        // here.
        EXPECT_TRUE(std::equal(copied.begin(), copied.end(), samples->begin() + 1000)) << channel;
    }
}

TEST_F(DataCutCore, AnExistingFolderIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(MakeDirs(m_target));
    EXPECT_EQ(CDataCutCore::CutProject(m_source, m_target, "cut1", 0, 1), 0);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "另存项目失败");
    EXPECT_TRUE(ListFiles(m_target).empty());
}

TEST_F(DataCutCore, AShortDataFileFailsTheCutAndLeavesNoHalfProject) {
    // The section ends at sample 1000 + 2048 = 3048, past these 3000. Unlike a missing file, a
    // short one fails the whole cut, although channels 0 and 4 are long enough.
    WriteChannelFile(9, Ramp(3000));  // shorter than the section
    const std::string before = Read(GetChannelDataFilePath(m_dir.Path(), "test", 0));
    EXPECT_EQ(CDataCutCore::CutProject(m_source, m_target, "cut1", 1000, 2), 0);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "另存项目失败");
    EXPECT_FALSE(DirExists(m_target));
    EXPECT_TRUE(ListFiles(m_dir.File("Projects")).empty());
    std::error_code ec;
    // is_empty returns false for a path that does not exist, so the parent folder must be there
    // after the failed cut, with nothing inside it.
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.File("Projects"), ec));  // no temporary folder
    EXPECT_EQ(Read(GetChannelDataFilePath(m_dir.Path(), "test", 0)), before);  // the source untouched
}

}  // namespace
}  // namespace vqtest
