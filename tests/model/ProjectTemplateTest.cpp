// Project templates: the checks of a chosen template, the read of its project
// file, the active set taken from the detected channels, and the export copies.
#include <gtest/gtest.h>

#include "model/CProjectTemplate.h"
#include <sys/stat.h>

#include "tests/model/ProjectTestSupport.h"

using namespace vqproj;

namespace {

// Several expectations below repeat these values, so a change here has to be carried into them.
// The channel IDs 100 and 101 lie outside the range 0 to 15 that Hardware() gives.
const char kTemplateProject[] =
    "[SystemParam]\r\nSampleFrequency=2000.00\r\nSampleMode=1\r\nDataBlockCount=3\r\n"
    "TotalDataCount=3072\r\n"
    "[ChannelParam]\r\nChannelCount=2\r\nChannelID0=100\r\nChannelID1=101\r\n"
    "MeasureMode=1\r\nStartTime=123\r\n";

// The order of the frequency texts matters, because the tests expect a position in this list: the
// template's 2000.00 is matched with "2000" and gives index 2.
ProjectReadContext Hardware() {
    ProjectReadContext c;
    c.frequencyTexts = {"100", "1000", "2000"};
    c.channelFirst = 0;
    c.channelLast = 15;
    return c;
}

}  // namespace

class TemplateImportCheck : public ::testing::Test {
protected:
    // The project text is written on every call, while the flags can leave out either companion
    // file. Companions take the title of the project name, so "a.v2p" gets a.lyt and a.chn beside
    // it.
    void Make(const std::string& name, bool layout = true, bool channel = true) {
        WriteText(dir.File(name), kTemplateProject);
        const std::string title = GetFileTitle(name);
        if (layout) WriteText(dir.File(title + ".lyt"), "[Layout]\r\nViewCount=1\r\n");
        if (channel) WriteText(dir.File(title + ".chn"), "VQ");
    }
    ScratchDir dir;
    // Collects the message boxes that CheckImport raises, so a test can check their number, text
    // and icon.
    InstalledSink sink;
};

TEST_F(TemplateImportCheck, AcceptsV2pAndTrfInAnyCase) {
    // Each name has its own title. The folder is shared by all four passes, so a repeated title
    // would let a companion file from an earlier pass satisfy a later one.
    for (const char* name : {"a.v2p", "b.V2P", "c.trf", "d.TrF"}) {
        Make(name);
        CProjectTemplate::ImportFiles files;
        EXPECT_TRUE(CProjectTemplate::CheckImport(dir.File(name), &files)) << name;
        EXPECT_EQ(files.layoutFile, dir.File(GetFileTitle(name) + ".lyt"));
        EXPECT_EQ(files.channelFile, dir.File(GetFileTitle(name) + ".chn"));
    }
    // The loop never clears the sink, so this one check covers all four imports.
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(TemplateImportCheck, OtherExtensionIsRefused) {
    // "b" has no extension at all, and "c.v2px" starts with an accepted one, so comparing only the
    // first characters would wrongly let it through.
    for (const char* name : {"a.txt", "b", "c.v2px"}) {
        // Without this the second pass would find two boxes and fail the size check.
        sink.boxes.clear();
        // Both companion files exist here, which leaves the extension as the only reason for a
        // refusal.
        Make(name);
        CProjectTemplate::ImportFiles files;
        EXPECT_FALSE(CProjectTemplate::CheckImport(dir.File(name), &files)) << name;
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0].text, "工程类型不符，无法引入");
        EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
    }
}

TEST_F(TemplateImportCheck, MissingLayoutNamesItsFullPath) {
    Make("t.v2p", false, true);
    CProjectTemplate::ImportFiles files;
    EXPECT_FALSE(CProjectTemplate::CheckImport(dir.File("t.v2p"), &files));
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "布局参数文件" + dir.File("t.lyt") + "不存在，无法引入工程");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Error);
}

TEST_F(TemplateImportCheck, MissingChannelFileNamesItsFullPath) {
    Make("t.v2p", true, false);
    CProjectTemplate::ImportFiles files;
    EXPECT_FALSE(CProjectTemplate::CheckImport(dir.File("t.v2p"), &files));
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "通道参数文件" + dir.File("t.chn") + "不存在，无法引入工程");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Error);
}

// The mode bits are read back instead of trying a write, so the result holds even for a user whom
// file permissions do not stop.
TEST_F(TemplateImportCheck, ReadOnlyFilesBecomeWritable) {
    Make("t.v2p");
    ::chmod(dir.File("t.lyt").c_str(), 0444);
    ::chmod(dir.File("t.chn").c_str(), 0444);
    CProjectTemplate::ImportFiles files;
    ASSERT_TRUE(CProjectTemplate::CheckImport(dir.File("t.v2p"), &files));
    struct stat st;
    ASSERT_EQ(::stat(files.layoutFile.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    ASSERT_EQ(::stat(files.channelFile.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(TemplateImportRead, WithoutProjectTakesEverythingAndAnyChannel) {
    ScratchDir dir;
    WriteText(dir.File("t.v2p"), kTemplateProject);
    ProjectFileData d;
    // A value unlike the file's 3072 shows that the count really is replaced when no project is
    // open.
    d.m_nTotalDataCount = 50000;
    ASSERT_EQ(CProjectTemplate::ReadProjectFile(dir.File("t.v2p"), Hardware(), false, &d),
              CProjectFile::kOk);
    EXPECT_FLOAT_EQ(d.m_fSampleFrequency, 2000.0f);
    EXPECT_EQ(d.m_nFrequencyIndex, 2);
    EXPECT_EQ(d.m_nMeasureMode, 1);
    EXPECT_EQ(d.m_nTotalDataCount, 3072);
    EXPECT_EQ(d.m_nDataBlockCount, 3);
    EXPECT_EQ(d.m_timeStart, 123);
    // ID 100 is above channelLast, yet the read returns kOk and keeps it.
    EXPECT_EQ(d.m_channelList[0], 100);  // replaced by the detected set afterwards
}

// The data stands for a recording at 100 Hz, and its derived fields must agree with that: 1000 /
// 100 gives 10 ms per sample, or 0.1 samples per ms.
TEST(TemplateImportRead, RecordedProjectKeepsWhatItsRecordingFixed) {
    ScratchDir dir;
    WriteText(dir.File("t.v2p"), kTemplateProject);
    ProjectFileData d;
    d.m_fSampleFrequency = 100.0f;
    d.m_strSampleFrequency = "100.00";
    d.m_nFrequencyIndex = 0;
    d.m_fMsPerSample = 10.0f;
    d.m_fSamplesPerMs = 0.1f;
    d.m_nTotalDataCount = 50000;
    d.m_nDataBlockCount = 48;
    d.m_nCurrentBlock = 48;
    d.m_timeStart = 1700000000;
    d.m_nChannelCount = 1;
    d.m_channelList[0] = 6;
    ASSERT_EQ(CProjectTemplate::ReadProjectFile(dir.File("t.v2p"), Hardware(), true, &d),
              CProjectFile::kOk);
    EXPECT_EQ(d.m_nTotalDataCount, 50000);
    EXPECT_EQ(d.m_nDataBlockCount, 48);
    EXPECT_EQ(d.m_nCurrentBlock, 48);
    EXPECT_EQ(d.m_timeStart, 1700000000);
    EXPECT_FLOAT_EQ(d.m_fSampleFrequency, 100.0f);
    EXPECT_EQ(d.m_strSampleFrequency, "100.00");
    EXPECT_EQ(d.m_nFrequencyIndex, 0);
    EXPECT_FLOAT_EQ(d.m_fMsPerSample, 10.0f);
    // The template says 1. The field is not set above, so 0 is the default that the read must
    // leave alone.
    EXPECT_EQ(d.m_nSampleMode, 0);
    EXPECT_EQ(d.m_nChannelCount, 1);
    EXPECT_EQ(d.m_channelList[0], 6);
    // The settings a recording does not fix come over; the default measuring
    // time of 60 s counts 6000 samples at the recording's 100 Hz.
    EXPECT_EQ(d.m_nMeasureMode, 1);
    // Counting with the template's 2000 Hz instead would give 120000.
    EXPECT_EQ(d.m_nMeasureSamples, 6000);
}

TEST(TemplateImportRead, DamagedTemplateChangesNothing) {
    ScratchDir dir;
    // The valid SampleMode comes before the bad channel count, so a read that stored values as it
    // went would already have changed the data when it failed.
    WriteText(dir.File("t.v2p"), "[SystemParam]\r\nSampleMode=1\r\n[ChannelParam]\r\nChannelCount=0\r\n");
    ProjectFileData d;
    d.m_nSampleMode = 0;
    EXPECT_EQ(CProjectTemplate::ReadProjectFile(dir.File("t.v2p"), Hardware(), false, &d),
              CProjectFile::kBadChannelCount);
    EXPECT_EQ(d.m_nSampleMode, 0);
}

TEST(TemplateImportChannels, DetectedChannelsFillTheActiveCount) {
    ChannelSetGuard guard;
    g_detectedChannelCount = 8;
    for (int k = 0; k < 8; ++k) {
        // The two tables are indexed differently: the channel list by position, the stream index
        // by channel number. Position 3 holds channel 11, and entry 11 holds stream 3.
        g_detectedChannels[k] = 8 + k;
        g_detectedStreamIndex[8 + k] = k;
    }
    // No detected channel has a number from 100 up, so a position that was not overwritten can be
    // recognised.
    for (int k = 0; k < 16; ++k) g_channelList[k] = 100 + k;
    // The expected result for channel 8 is 0, which a fresh table might hold anyway; 77 proves
    // that the entry is written.
    g_streamIndex[8] = 77;

    CProjectTemplate::UseDetectedChannels(8);
    EXPECT_EQ(g_channelCount, 8);
    EXPECT_EQ(g_channelList[0], 8);
    EXPECT_EQ(g_channelList[7], 15);
    EXPECT_EQ(g_streamIndex[8], 0);
    EXPECT_EQ(g_streamIndex[15], 7);

    // A larger count than detected: the positions beyond keep what they had.
    for (int k = 0; k < 16; ++k) g_channelList[k] = 100 + k;
    // Positions 0 to 7 are filled from the detected set and 8 to 11 keep 108 to 111, while the
    // active count still becomes 12.
    CProjectTemplate::UseDetectedChannels(12);
    EXPECT_EQ(g_channelCount, 12);
    EXPECT_EQ(g_channelList[7], 15);
    EXPECT_EQ(g_channelList[8], 108);
    EXPECT_EQ(g_channelList[11], 111);
}

TEST(TemplateExport, FolderAndNameComeFromTheChosenPath) {
    CProjectFolder f = CProjectTemplate::ExportFolder("/t/Templates/tpl");
    EXPECT_EQ(f.dir, "/t/Templates/tpl");
    EXPECT_EQ(f.name, "tpl");
    EXPECT_EQ(f.ProjectFile(), "/t/Templates/tpl/tpl.v2p");
    // An extension in the chosen path stays in the folder name and is dropped only from the title
    // used for the files inside.
    f = CProjectTemplate::ExportFolder("/t/Templates/tpl.v2p");
    EXPECT_EQ(f.dir, "/t/Templates/tpl.v2p");
    EXPECT_EQ(f.name, "tpl");
}

TEST(TemplateExport, CopiesProjectLayoutAndTheDefaultChannelFile) {
    ScratchDir dir;
    WriteText(dir.File("p.v2p"), "project");
    WriteText(dir.File("p.lyt"), "layout");
    // This file must not be exported. Its text differs from the default channel file's, so the
    // last check tells which of the two was copied.
    WriteText(dir.File("p.chn"), "project channels");
    WriteText(dir.File("VQ6052.chn"), "default channels");
    CProjectFolder t = CProjectTemplate::ExportFolder(dir.File("tpl"));
    ASSERT_TRUE(CProjectFolder::CreateNewFolder(t.dir));
    ASSERT_TRUE(CProjectTemplate::CopyExportFiles(dir.File("p.v2p"), dir.File("p.lyt"),
                                                  dir.File("VQ6052.chn"), t));
    EXPECT_EQ(ReadText(dir.File("tpl/tpl.v2p")), "project");
    EXPECT_EQ(ReadText(dir.File("tpl/tpl.lyt")), "layout");
    EXPECT_EQ(ReadText(dir.File("tpl/tpl.chn")), "default channels");
}

TEST(TemplateExport, FirstFailedCopyStops) {
    ScratchDir dir;
    WriteText(dir.File("p.v2p"), "project");
    WriteText(dir.File("VQ6052.chn"), "default channels");
    CProjectFolder t = CProjectTemplate::ExportFolder(dir.File("tpl"));
    ASSERT_TRUE(CProjectFolder::CreateNewFolder(t.dir));
    // The layout source was never written, so the second of the three copies fails.
    EXPECT_FALSE(CProjectTemplate::CopyExportFiles(dir.File("p.v2p"), dir.File("missing.lyt"),
                                                   dir.File("VQ6052.chn"), t));
    // The project copy made before the failure stays in place; nothing is rolled back.
    EXPECT_TRUE(FileExists(t.ProjectFile()));
    EXPECT_FALSE(FileExists(t.LayoutFile()));
    // The channel source does exist, so a missing target means that its copy was never tried.
    EXPECT_FALSE(FileExists(t.ChannelFile()));
}
