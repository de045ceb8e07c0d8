// The project file: exact text of a written file, the read-back of every key
// with its default and corrections, and the refusal of damaged files without
// changing anything.
#include <gtest/gtest.h>

#include "model/CProjectFile.h"
#include "platform/IniFile.h"
#include "tests/model/ProjectTestSupport.h"

using namespace vqproj;

namespace {

// Tests CProjectFile on ini text: a written project is compared with the exact expected text or
// read back key by key, and hand-made texts are parsed and passed to Read. Hardware supplies the
// context with the frequency list that Read searches, SampleProject a filled record, and
// WithChannels the smallest channel section that Read accepts, so that a test can vary one key.
// Tests on a CIniFile stay in memory, while those that need bytes on disk, merging or size limits
// go through a path.
ProjectReadContext Hardware() {
    ProjectReadContext c;
    c.frequencyTexts = {"100", "200", "500", "1000", "2000"};
    c.channelFirst = 0;
    c.channelLast = 15;
    return c;
}

ProjectFileData SampleProject() {
    ProjectFileData d;
    // Only the number is set here. Write formats it into m_strSampleFrequency as "1000.00", so it
    // changes the record it is given.
    d.m_fSampleFrequency = 1000.0f;
    d.m_nSampleMode = 1;
    d.m_nTriggerMode = 2;
    d.m_nCurrentBlock = 10;
    d.m_nDataBlockCount = 99;  // not what the file keeps: the writer stores m_nCurrentBlock
    d.m_nDelayDepth = 3;
    d.m_nTriggerTime = 4;
    // Ten blocks of 1024 samples, which is just enough for the reader to accept the stored block
    // count of 10 without lowering it.
    d.m_nTotalDataCount = 10240;
    d.m_rosettes.YBHCount = 1;
    d.m_rosettes.RealYBHCount = 1;
    d.m_rosettes.YBHType[0] = "两片直角";
    // Only two of the four channel names are set, so Str3-0 and Str4-0 are written as keys with
    // empty values.
    d.m_rosettes.Str1[0] = "CH001";
    d.m_rosettes.Str2[0] = "CH006";
    d.m_nYBHShow = 1;
    d.m_nChannelCount = 2;
    d.m_channelList[0] = 0;
    d.m_channelList[1] = 5;
    d.m_nPulseChannel = 5;
    d.m_bSetPulseChannel = 1;
    d.m_strJudgePulseData = "2.5";
    d.m_strSetRate = "1";
    d.m_nMeasureMode = 1;
    // Written as bMeasureTime=1, yet the reader gives 0; the round trip relies on this difference.
    d.m_bMeasureTime = 1;
    d.m_strMeasureTime = "60";
    d.m_bAlarmSet = 1;
    d.m_nAlarmChannel = 0;
    // Written to the file but not read back, as the round trip shows.
    d.m_nDirectionChannel = 5;
    d.m_fAlarmUpperLimit = 100.5f;
    d.m_fAlarmLowerLimit = -2.0f;
    d.m_timeStart = 1700000000;
    return d;
}

// The complete file expected for SampleProject, in the encoding of this source. The frequency has
// two decimals and the alarm limits six, DataBlockCount is the current block 10, and a blank line
// parts the two sections.
const char kSampleText[] =
    "[SystemParam]\r\n"
    "SampleFrequency=1000.00\r\n"
    "SampleMode=1\r\n"
    "TriggerMode=2\r\n"
    "DataBlockCount=10\r\n"
    "DelayDepth=3\r\n"
    "TriggerTime=4\r\n"
    "TotalDataCount=10240\r\n"
    "YBHCount=1\r\n"
    "RealYBHCount=1\r\n"
    "YBHType0=两片直角\r\n"
    "Str1-0=CH001\r\n"
    "Str2-0=CH006\r\n"
    "Str3-0=\r\n"
    "Str4-0=\r\n"
    "YBHShow=1\r\n"
    "\r\n"
    "[ChannelParam]\r\n"
    "ChannelCount=2\r\n"
    "ChannelID0=0\r\n"
    "ChannelID1=5\r\n"
    "PulseChannel=5\r\n"
    "SetPulseChannel=1\r\n"
    "JudgePulseData=2.5\r\n"
    "SetRate=1\r\n"
    "MeasureMode=1\r\n"
    "bMeasureTime=1\r\n"
    "MeasureTime=60\r\n"
    "AlarmSet=1\r\n"
    "AlarmChannel=0\r\n"
    "DirectionChannel=5\r\n"
    "AlarmUpperLimit=100.500000\r\n"
    "AlarmLowerLimit=-2.000000\r\n"
    "StartTime=1700000000\r\n";

// A file with the given body and a valid channel section after it.
std::string WithChannels(const std::string& systemKeys, const std::string& channelKeys = "") {
    // systemKeys has to end with a line break, or the section header would be glued to the last
    // value and the channel keys would land in the wrong section. The only channel is 3, which
    // therefore is also the first one.
    return "[SystemParam]\r\n" + systemKeys + "[ChannelParam]\r\nChannelCount=1\r\nChannelID0=3\r\n" +
           channelKeys;
}

}  // namespace

TEST(ProjectFile, WritesBothSectionsInOrderAsGbk) {
    ScratchDir dir;
    ProjectFileData d = SampleProject();
    const std::string path = dir.File("p.v2p");
    ASSERT_TRUE(CProjectFile::Write(path, d));
    // Compares raw bytes, so the encoding, the line ends and the order of the keys are all
    // covered.
    EXPECT_EQ(ReadBytes(path), Utf8ToGbk(kSampleText));
    EXPECT_NE(ReadBytes(path).find("\xC1\xBD"), std::string::npos);  // "两" in GBK
    EXPECT_EQ(d.m_strSampleFrequency, "1000.00");
}

TEST(ProjectFile, RewriteReplacesKeysAndKeepsForeignOnes) {
    ScratchDir dir;
    const std::string path = dir.File("p.v2p");
    WriteText(path,
              "[Extra]\r\nKeep=1\r\n[ChannelParam]\r\nChannelCount=9\r\nMine=x\r\nChannelID0=7\r\n");
    // The file already holds a foreign section, a foreign key and two outdated values. Writing
    // must replace 9 by 2 and 7 by 0 and leave the rest alone.
    ProjectFileData d = SampleProject();
    ASSERT_TRUE(CProjectFile::Write(path, d));
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("Extra", "Keep"), "1");
    EXPECT_EQ(ini.GetString("ChannelParam", "Mine"), "x");
    EXPECT_EQ(ini.GetInt("ChannelParam", "ChannelCount", 0), 2);
    EXPECT_EQ(ini.GetInt("ChannelParam", "ChannelID0", -1), 0);
    // A changed key keeps its line.
    const std::string text = ReadText(path);
    EXPECT_LT(text.find("ChannelCount=2"), text.find("Mine=x"));
}

TEST(ProjectFile, WriteIntoMissingFolderFails) {
    ScratchDir dir;
    ProjectFileData d = SampleProject();
    EXPECT_FALSE(CProjectFile::Write(dir.File("missing/p.v2p"), d));
}

TEST(ProjectFile, RoundTripGivesTheWrittenValues) {
    ScratchDir dir;
    const std::string path = dir.File("p.v2p");
    ProjectFileData w = SampleProject();
    ASSERT_TRUE(CProjectFile::Write(path, w));

    ProjectFileData r;
    // Differs from the 5 in the file, so the check below can tell a value left alone from one that
    // was read.
    r.m_nDirectionChannel = 0;
    // Differs from the expected 3, so the index must come from the lookup.
    r.m_nFrequencyIndex = 0;
    ASSERT_EQ(CProjectFile::Read(path, Hardware(), &r), CProjectFile::kOk);
    EXPECT_FLOAT_EQ(r.m_fSampleFrequency, 1000.0f);
    EXPECT_EQ(r.m_strSampleFrequency, "1000.00");
    // "1000" is the fourth entry in Hardware's list, index 3.
    EXPECT_EQ(r.m_nFrequencyIndex, 3);
    // 1000 / 1000 Hz is 1 ms per sample, and so also 1 sample per ms.
    EXPECT_FLOAT_EQ(r.m_fMsPerSample, 1.0f);
    EXPECT_FLOAT_EQ(r.m_fSamplesPerMs, 1.0f);
    EXPECT_EQ(r.m_nSampleMode, 1);
    EXPECT_EQ(r.m_nTriggerMode, 2);
    // The writer's current block, not the 99 set in m_nDataBlockCount.
    EXPECT_EQ(r.m_nDataBlockCount, 10);
    EXPECT_EQ(r.m_nDelayDepth, 3);
    EXPECT_EQ(r.m_nTriggerTime, 4);
    EXPECT_EQ(r.m_nTotalDataCount, 10240);
    EXPECT_EQ(r.m_rosettes.YBHCount, 1);
    EXPECT_EQ(r.m_rosettes.RealYBHCount, 1);
    EXPECT_EQ(r.m_rosettes.YBHType[0], "两片直角");
    EXPECT_EQ(r.m_rosettes.Str1[0], "CH001");
    EXPECT_EQ(r.m_rosettes.Str2[0], "CH006");
    EXPECT_EQ(r.m_rosettes.Str3[0], "");
    EXPECT_EQ(r.m_nYBHShow, 1);
    EXPECT_EQ(r.m_nChannelCount, 2);
    EXPECT_EQ(r.m_channelList[0], 0);
    EXPECT_EQ(r.m_channelList[1], 5);
    EXPECT_EQ(r.m_nPulseChannel, 5);
    EXPECT_EQ(r.m_bSetPulseChannel, 1);
    EXPECT_EQ(r.m_strJudgePulseData, "2.5");
    EXPECT_FLOAT_EQ(r.m_fJudgePulseData, 2.5f);
    EXPECT_EQ(r.m_strSetRate, "1");
    EXPECT_FLOAT_EQ(r.m_fSetRate, 1.0f);
    EXPECT_EQ(r.m_nMeasureMode, 1);
    EXPECT_EQ(r.m_bMeasureTime, 0);  // never taken from the file
    EXPECT_EQ(r.m_strMeasureTime, "60");
    // 60 s at 1000 samples per second.
    EXPECT_EQ(r.m_nMeasureSamples, 60000);
    EXPECT_EQ(r.m_bAlarmSet, 1);
    EXPECT_EQ(r.m_nAlarmChannel, 0);
    EXPECT_EQ(r.m_nDirectionChannel, 0);  // not read: keeps the caller's value
    EXPECT_FLOAT_EQ(r.m_fAlarmUpperLimit, 100.5f);
    EXPECT_FLOAT_EQ(r.m_fAlarmLowerLimit, -2.0f);
    EXPECT_EQ(r.m_timeStart, 1700000000);
}

TEST(ProjectFile, MissingKeysTakeTheReadersDefaults) {
    CIniFile ini;
    // ChannelCount and ChannelID0 are the only keys that can't be left out here; everything else
    // has a default. The lines end in LF alone, which Parse also accepts.
    ini.Parse("[ChannelParam]\nChannelCount=1\nChannelID0=3\n");
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    EXPECT_FLOAT_EQ(d.m_fSampleFrequency, 1000.0f);
    EXPECT_EQ(d.m_nDataBlockCount, 0);  // default 1, but TotalDataCount 0 holds no block
    EXPECT_EQ(d.m_nTriggerTime, 1);
    EXPECT_EQ(d.m_nTotalDataCount, 0);
    // The default follows the channel list and is not a fixed 0; the alarm channel does the same.
    EXPECT_EQ(d.m_nPulseChannel, 3);  // the first channel
    EXPECT_EQ(d.m_nAlarmChannel, 3);
    EXPECT_EQ(d.m_strJudgePulseData, "2");
    EXPECT_EQ(d.m_strSetRate, "1");
    EXPECT_EQ(d.m_strMeasureTime, "60");
    EXPECT_FLOAT_EQ(d.m_fMeasureTime, 60.0f);
    EXPECT_EQ(d.m_bAlarmSet, 1);
    EXPECT_EQ(d.m_timeStart, 0);
    EXPECT_EQ(d.m_rosettes.YBHCount, 0);
}

struct BlockCase {
    const char* keys;
    int blocks;
};

class ProjectFileBlocks : public ::testing::TestWithParam<BlockCase> {};

// The block count is the smaller of the stored one and the whole blocks of 1024 samples in
// TotalDataCount, and not below zero. For example, 5000 samples hold 4 whole blocks, so a stored 9
// becomes 4; 10240 samples hold 10, so 50 becomes 10. With 100 samples not even the default of one
// block fits, and the result is 0.
TEST_P(ProjectFileBlocks, BlockCountFollowsTheSampleCount) {
    CIniFile ini;
    ini.Parse(WithChannels(GetParam().keys));
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nDataBlockCount, GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectFileBlocks,
    ::testing::Values(BlockCase{"TotalDataCount=5000\r\nDataBlockCount=9\r\n", 4},
                      BlockCase{"TotalDataCount=5000\r\nDataBlockCount=-3\r\n", 0},
                      BlockCase{"TotalDataCount=10240\r\nDataBlockCount=50\r\n", 10},
                      BlockCase{"TotalDataCount=10240\r\nDataBlockCount=10\r\n", 10},
                      // A block count whose samples overflow 32 bits is still limited.
                      BlockCase{"TotalDataCount=2048\r\nDataBlockCount=2147483647\r\n", 2},
                      BlockCase{"TotalDataCount=100\r\nTriggerTime=0\r\n", 0}));

// The value is corrected and the file still accepted, in contrast to a bad frequency or channel.
TEST(ProjectFile, TriggerTimeBelowOneBecomesOne) {
    CIniFile ini;
    ini.Parse(WithChannels("TriggerTime=-5\r\n"));
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nTriggerTime, 1);
}

TEST(ProjectFile, UnknownFrequencyKeepsTheIndexButTakesTheFrequency) {
    CIniFile ini;
    ini.Parse(WithChannels("SampleFrequency=750.00\r\n"));
    ProjectFileData d;
    // 750 is not in Hardware's list, so this index has to survive the read.
    d.m_nFrequencyIndex = 1;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nFrequencyIndex, 1);
    EXPECT_FLOAT_EQ(d.m_fSampleFrequency, 750.0f);
    EXPECT_EQ(d.m_strSampleFrequency, "750.00");
    // The time per sample comes from the real frequency, about 1.333 ms, and not from the list
    // entry that the index points to.
    EXPECT_FLOAT_EQ(d.m_fMsPerSample, 1000.0f / 750.0f);

    ini.Parse(WithChannels("SampleFrequency=200.70\r\n"));  // truncated to 200: index 1 again
    // Moved away from 1, so that a 1 afterwards can come only from this read.
    d.m_nFrequencyIndex = 4;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nFrequencyIndex, 1);
}

TEST(ProjectFile, PulseChannelBelowTheFirstChannelBecomesIt) {
    CIniFile ini;
    // The only channel in the list is 3, so both numbers lie below it.
    ini.Parse(WithChannels("", "PulseChannel=1\r\nAlarmChannel=1\r\n"));
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nPulseChannel, 3);
    EXPECT_EQ(d.m_nAlarmChannel, 1);  // only the pulse channel is raised
}

TEST(ProjectFile, TextsAreCutToTheReadersBuffer) {
    CIniFile ini;
    ini.Parse(WithChannels("", "JudgePulseData=" + std::string(300, '7') + "\r\n"));
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    // A text that is too long is shortened, here from 300 characters to 253, and the read still
    // succeeds.
    EXPECT_EQ(d.m_strJudgePulseData.size(), 253u);
}

TEST(ProjectFile, NoRosetteGroupsWritesNoGroupKeys) {
    CIniFile ini;
    ProjectFileData d = SampleProject();
    d.m_rosettes.YBHCount = 0;
    d.m_rosettes.RealYBHCount = 0;
    CProjectFile::Write(ini, d);
    EXPECT_FALSE(ini.HasKey("SystemParam", "YBHType0"));
    EXPECT_FALSE(ini.HasKey("SystemParam", "Str1-0"));
    const auto keys = ini.KeyNames("SystemParam");
    // Stops the test before keys.size() - 3 could wrap round on a short list.
    ASSERT_GE(keys.size(), 3u);
    // With no groups, YBHCount, RealYBHCount and YBHShow are the last three keys. Finding YBHCount
    // third from the end and YBHShow last leaves room for just one key between them.
    EXPECT_EQ(keys[keys.size() - 3], "YBHCount");
    EXPECT_EQ(keys.back(), "YBHShow");
}

TEST(ProjectFile, WrittenWhileReviewingKeepsTheRecordedBlockCount) {
    // The writers that run during review copy the block count into the
    // current block first; the file then holds it.
    ProjectFileData d = SampleProject();
    d.m_nDataBlockCount = 7;
    // The writer stores m_nCurrentBlock under DataBlockCount. Without this copy the file would get
    // SampleProject's 10 instead of the recorded 7.
    d.m_nCurrentBlock = d.m_nDataBlockCount;
    CIniFile ini;
    CProjectFile::Write(ini, d);
    EXPECT_EQ(ini.GetInt("SystemParam", "DataBlockCount", 0), 7);
}

TEST(ProjectFile, ChannelsOutsideTheHardwareRangeAreRead) {
    // Hardware() describes 0..15; a recording on a bus with more instruments
    // holds channels above it, and the file must read back as written.
    CIniFile ini;
    // 127 is the highest channel number the reader accepts; 128 is among the refusals below.
    ini.Parse("[SystemParam]\nSampleFrequency=50\n[ChannelParam]\nChannelCount=3\nChannelID0=7\n"
              "ChannelID1=15\nChannelID2=127\n");
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nChannelCount, 3);
    EXPECT_EQ(d.m_channelList[1], 15);
    EXPECT_EQ(d.m_channelList[2], 127);
}

// Files that must be refused, and must leave everything as it was.
struct RefusalCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    const char* text;
    CProjectFile::Result result;
};

class ProjectFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Read has to check everything before it stores anything in the caller's record. If it filled the
// record as it went, an error in the channel section would leave new system values beside old
// channels.
TEST_P(ProjectFileRefusal, ChangesNothing) {
    CIniFile ini;
    ini.Parse(GetParam().text);
    // Its values differ from those in the SYS keys: 1000 against 200 for the frequency, 10240
    // against 1 for the sample count and 2 against 0 for the trigger mode. A partly stored file
    // would therefore be noticed.
    ProjectFileData d = SampleProject();
    // SampleProject doesn't set the index. The 200 in SYS would give 1, so 2 shows that it was
    // left alone.
    d.m_nFrequencyIndex = 2;
    ASSERT_EQ(CProjectFile::Read(ini, Hardware(), &d), GetParam().result);
    // Every value as before, those the reader meets before the fault included.
    ProjectFileData before = SampleProject();
    EXPECT_FLOAT_EQ(d.m_fSampleFrequency, before.m_fSampleFrequency);
    EXPECT_EQ(d.m_nFrequencyIndex, 2);
    EXPECT_EQ(d.m_nTotalDataCount, before.m_nTotalDataCount);
    EXPECT_EQ(d.m_nTriggerMode, before.m_nTriggerMode);
    EXPECT_EQ(d.m_rosettes.YBHCount, before.m_rosettes.YBHCount);
    EXPECT_EQ(d.m_rosettes.YBHType[0], before.m_rosettes.YBHType[0]);
    EXPECT_EQ(d.m_nChannelCount, before.m_nChannelCount);
    EXPECT_EQ(d.m_channelList[0], before.m_channelList[0]);
    EXPECT_EQ(d.m_channelList[1], before.m_channelList[1]);
    EXPECT_EQ(d.m_nPulseChannel, before.m_nPulseChannel);
}

// Valid system keys to put before a faulty channel section; adjacent string literals join into one
// text.
#define SYS "[SystemParam]\nSampleFrequency=200\nTotalDataCount=1\nTriggerMode=0\n"
// Together the cases mark the accepted ranges: 1 to 128 channels, numbers 0 to 127 with each
// listed once, a finite frequency above zero, and 0 to 128 rosette groups. A missing section
// counts as a bad channel count, and a missing ID as a bad channel. The rosette cases give no
// frequency, since its default of 1000 is valid and leaves the group count as the only fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectFileRefusal,
    ::testing::Values(
        RefusalCase{"NoChannelSection", SYS, CProjectFile::kBadChannelCount},
        RefusalCase{"CountZero", SYS "[ChannelParam]\nChannelCount=0\n", CProjectFile::kBadChannelCount},
        RefusalCase{"CountNegative", SYS "[ChannelParam]\nChannelCount=-4\n",
                    CProjectFile::kBadChannelCount},
        RefusalCase{"CountAbove128", SYS "[ChannelParam]\nChannelCount=129\nChannelID0=0\n",
                    CProjectFile::kBadChannelCount},
        RefusalCase{"IdMissing", SYS "[ChannelParam]\nChannelCount=2\nChannelID0=0\n",
                    CProjectFile::kBadChannel},
        RefusalCase{"IdNegative", SYS "[ChannelParam]\nChannelCount=1\nChannelID0=-2\n",
                    CProjectFile::kBadChannel},
        RefusalCase{"IdAbove127", SYS "[ChannelParam]\nChannelCount=1\nChannelID0=128\n",
                    CProjectFile::kBadChannel},
        RefusalCase{"IdListedTwice", SYS "[ChannelParam]\nChannelCount=3\nChannelID0=0\nChannelID1=4\nChannelID2=0\n",
                    CProjectFile::kBadChannel},
        RefusalCase{"FrequencyZero", "[SystemParam]\nSampleFrequency=0\n[ChannelParam]\nChannelCount=1\nChannelID0=0\n",
                    CProjectFile::kBadFrequency},
        RefusalCase{"FrequencyNegative", "[SystemParam]\nSampleFrequency=-0.5\n[ChannelParam]\nChannelCount=1\nChannelID0=0\n",
                    CProjectFile::kBadFrequency},
        RefusalCase{"FrequencyNotANumber", "[SystemParam]\nSampleFrequency=nan\n[ChannelParam]\nChannelCount=1\nChannelID0=0\n",
                    CProjectFile::kBadFrequency},
        RefusalCase{"FrequencyInfinite", "[SystemParam]\nSampleFrequency=inf\n[ChannelParam]\nChannelCount=1\nChannelID0=0\n",
                    CProjectFile::kBadFrequency},
        RefusalCase{"FrequencyText", "[SystemParam]\nSampleFrequency=fast\n[ChannelParam]\nChannelCount=1\nChannelID0=0\n",
                    CProjectFile::kBadFrequency},
        RefusalCase{"RosettesAbove128", "[SystemParam]\nYBHCount=129\nYBHType0=x\n"
                                        "[ChannelParam]\nChannelCount=1\nChannelID0=0\n",
                    CProjectFile::kBadRosetteCount},
        RefusalCase{"RosettesNegative", "[SystemParam]\nYBHCount=-1\n"
                                        "[ChannelParam]\nChannelCount=1\nChannelID0=0\n",
                    CProjectFile::kBadRosetteCount}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });
#undef SYS

TEST(ProjectFile, FullCountsAreAccepted) {
    // Both counts sit exactly on their upper limit, one below the refused 129.
    std::string text = "[SystemParam]\r\nYBHCount=128\r\n[ChannelParam]\r\nChannelCount=128\r\n";
    // The numbers run downwards from 127 to 0, so the last entry being 0 shows that the order of
    // the file is kept.
    for (int i = 0; i < 128; ++i) text += "ChannelID" + std::to_string(i) + "=" + std::to_string(127 - i) + "\r\n";
    CIniFile ini;
    ini.Parse(text);
    ProjectReadContext all = Hardware();
    all.channelLast = 127;
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(ini, all, &d), CProjectFile::kOk);
    EXPECT_EQ(d.m_nChannelCount, 128);
    EXPECT_EQ(d.m_channelList[127], 0);
    EXPECT_EQ(d.m_rosettes.YBHCount, 128);
    // The text has no YBHType keys, so each group type falls back to this default.
    EXPECT_EQ(d.m_rosettes.YBHType[127], "未 定 义");
}

TEST(ProjectFile, MissingFileIsRefusedWithoutAMessage) {
    ScratchDir dir;
    InstalledSink sink;
    ProjectFileData d;
    // A missing file acts like an empty one: there is no ChannelCount, hence this result. The sink
    // shows that no box appears, whereas a file that is too large does raise one.
    EXPECT_EQ(CProjectFile::Read(dir.File("none.v2p"), Hardware(), &d),
              CProjectFile::kBadChannelCount);
    EXPECT_TRUE(sink.boxes.empty());
}

TEST(ProjectFile, FixtureProjectWrittenOnWindowsReads) {
    // A GBK file as the original program leaves it: CR LF, extra blank lines,
    // keys in another case.
    ProjectFileData d;
    ASSERT_EQ(CProjectFile::Read(std::string(VQ_TEST_DATA_DIR) + "/project/Fixture.v2p", Hardware(), &d),
              CProjectFile::kOk);
    EXPECT_EQ(d.m_nChannelCount, 4);
    EXPECT_EQ(d.m_channelList[3], 3);
    EXPECT_EQ(d.m_nTotalDataCount, 4096);
    // 4096 samples are 4 blocks of 1024.
    EXPECT_EQ(d.m_nDataBlockCount, 4);
    EXPECT_EQ(d.m_rosettes.YBHType[1], "三片直角");
    EXPECT_EQ(d.m_rosettes.Str3[1], "CH004");
    EXPECT_EQ(d.m_timeStart, 1136073600);
    EXPECT_FLOAT_EQ(d.m_fSampleFrequency, 500.0f);
    // "500" is the third entry in Hardware's list.
    EXPECT_EQ(d.m_nFrequencyIndex, 2);
}

TEST(ProjectFileData, ActiveChannelsGoToTheModelWithTheirStreamIndex) {
    ChannelSetGuard guard;
    ProjectFileData d;
    d.m_nChannelCount = 3;
    d.m_channelList[0] = 9;
    d.m_channelList[1] = 4;
    d.m_channelList[2] = 12;
    // Copies count and list into the globals and builds the reverse lookup: g_streamIndex of a
    // channel is its place in the list. For 9, 4, 12 that gives 0, 1 and 2, the order of the list
    // and not of the numbers.
    d.ApplyActiveChannels();
    EXPECT_EQ(g_channelCount, 3);
    EXPECT_EQ(g_channelList[1], 4);
    EXPECT_EQ(g_streamIndex[9], 0);
    EXPECT_EQ(g_streamIndex[4], 1);
    EXPECT_EQ(g_streamIndex[12], 2);
    // A fresh record, so its values can come only from the globals.
    ProjectFileData back;
    back.TakeActiveChannels();
    EXPECT_EQ(back.m_nChannelCount, 3);
    EXPECT_EQ(back.m_channelList[2], 12);
}

// Larger than any project file: refused before it is read, with the reason
// before the reader's message, and the caller's values stay; the writer does
// not replace what it could not read.
TEST(ProjectFile, FileLargerThanAnyProjectIsRefusedUnread) {
    ScratchDir dir;
    InstalledSink sink;
    const std::string path = dir.File("p.v2p");
    ProjectFileData w = SampleProject();
    ASSERT_TRUE(CProjectFile::Write(path, w));
    // Grows a valid project with zero bytes, so only its size can cause the refusal.
    ASSERT_EQ(::truncate(path.c_str(), CProjectFile::kMaxFileBytes + 1), 0);
    ProjectFileData r;
    // A marker that the refused read must leave alone; the accepted read at the end replaces it
    // with 2.
    r.m_nChannelCount = 7;
    EXPECT_EQ(CProjectFile::Read(path, Hardware(), &r), CProjectFile::kUnreadable);
    EXPECT_EQ(r.m_nChannelCount, 7);
    ASSERT_EQ(sink.boxes.size(), 1u);
    // One box holds both parts, the size message first and the reader's own sentence after it.
    EXPECT_EQ(sink.boxes[0].text, FileTooLargeText(path, CProjectFile::kMaxFileBytes) +
                                         "。\n项目文件可能已经损坏，无法打开");
    // Write merges into the existing file, so if it can't load that file it fails instead of
    // losing the keys in it.
    EXPECT_FALSE(CProjectFile::Write(path, w));
    EXPECT_EQ(GetFileSize(path), CProjectFile::kMaxFileBytes + 1);
    // At the bound (the rest zero bytes) it is read.
    ASSERT_EQ(::truncate(path.c_str(), CProjectFile::kMaxFileBytes), 0);
    // The padding of zero bytes after the last key does not disturb the parsing.
    EXPECT_EQ(CProjectFile::Read(path, Hardware(), &r), CProjectFile::kOk);
    EXPECT_EQ(r.m_nChannelCount, 2);
}
