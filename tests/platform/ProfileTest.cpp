// The application profile: its location, value kinds and batched saving.
#include "platform/CProfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "support/FileBytes.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

namespace {

using testsupport::ReadBytes;

// Points the profile at a fresh configuration folder for each test.
class ProfileTest : public ::testing::Test {
protected:
    // Saves the environment, then redirects XDG_CONFIG_HOME to the scratch folder so that the
    // user's own profile isn't touched. CProfile is one shared instance that outlives each test,
    // so SetPath("") comes after the variable is set and makes it take its location from there.
    void SetUp() override {
        ASSERT_FALSE(m_scratch.Path().empty());
        m_dir = m_scratch.Path();
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_oldXdg = old;
        if (const char* old = std::getenv("HOME")) {
            m_oldHome = old;
            m_hadHome = true;
        }
        ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        CProfile::Instance().SetPath("");
    }
    // The variables are restored before SetPath(""), so the shared instance doesn't keep pointing
    // into a scratch folder that is about to go.
    void TearDown() override {
        if (m_oldXdg.empty()) ::unsetenv("XDG_CONFIG_HOME");
        else ::setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
        // HOME has its own flag because an empty HOME and an unset one are told apart here; for
        // XDG_CONFIG_HOME an empty value counts as unset anyway.
        if (m_hadHome) ::setenv("HOME", m_oldHome.c_str(), 1);
        else ::unsetenv("HOME");
        CProfile::Instance().SetPath("");
    }
    std::string ExpectedFile() const { return m_dir + "/VKT-3数据采集分析系统/VQ6052.ini"; }

    // Built with the fixture, before SetUp, and destroyed after TearDown, so the folder exists for
    // the whole test.
    ScratchDir m_scratch{"vq-profile"};
    std::string m_dir;
    std::string m_oldXdg, m_oldHome;
    bool m_hadHome = false;
};

TEST_F(ProfileTest, LivesUnderXdgConfigHome) {
    EXPECT_EQ(CProfile::Instance().GetPath(), ExpectedFile());
    EXPECT_EQ(GetProfileInt("System", "SmoothTimes", 3), 3);  // nothing there yet
    EXPECT_FALSE(std::filesystem::exists(ExpectedFile()));    // reads create nothing
    ASSERT_TRUE(WriteProfileInt("System", "SmoothTimes", 5));
    ASSERT_TRUE(std::filesystem::exists(ExpectedFile()));
    EXPECT_EQ(ReadBytes(ExpectedFile()), "[System]\r\nSmoothTimes=5\r\n");
    // Reading the file again makes the next check depend on what was saved, not on the values in
    // memory.
    CProfile::Instance().Reload();
    EXPECT_EQ(GetProfileInt("system", "smoothtimes", 3), 5);
}

// DefaultPath is asked directly, so the environment is looked at on each call; the changes to HOME
// are undone in TearDown.
TEST_F(ProfileTest, FallsBackToHomeConfig) {
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", m_dir.c_str(), 1);
    EXPECT_EQ(CProfile::DefaultPath(), m_dir + "/.config/VKT-3数据采集分析系统/VQ6052.ini");
    ::setenv("XDG_CONFIG_HOME", "", 1);  // an empty variable counts as unset
    EXPECT_EQ(CProfile::DefaultPath(), m_dir + "/.config/VKT-3数据采集分析系统/VQ6052.ini");
}

// These are values that plain INI reading would trim or unquote, plus one with an equals sign and
// an empty one. The default "x" tells a stored empty text from a missing key.
TEST_F(ProfileTest, TextsKeepBlanksQuotesAndChineseThroughTheFile) {
    const std::string texts[] = {"C:/数据/工程1.v2p", "  leading and trailing  ",
                                 "\"quoted\"",       "'single'",
                                 "a = b",            "",
                                 "\"half",           "0000 0007 宋体"};
    int i = 0;
    for (const std::string& t : texts)
        ASSERT_TRUE(WriteProfileString("Recent Project List", "File" + std::to_string(++i), t));
    CProfile::Instance().Reload();
    // The counter restarts so that the names File1, File2 and so on line up with the texts as they
    // were written.
    i = 0;
    for (const std::string& t : texts)
        EXPECT_EQ(GetProfileString("Recent Project List", "File" + std::to_string(++i), "x"), t)
            << "File" << i;
    // On disk the Chinese text is GBK: 数 = CA FD, 据 = BE DD.
    EXPECT_NE(ReadBytes(ExpectedFile()).find("C:/\xCA\xFD\xBE\xDD/"), std::string::npos);
}

TEST_F(ProfileTest, BinaryValuesRoundTrip) {
    CProfile& p = CProfile::Instance();
    std::vector<uint8_t> bytes(256);
    // Counts down from 255 to 0, so each byte value occurs once, zero included.
    for (int i = 0; i < 256; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    ASSERT_TRUE(p.WriteBinary("Colors", "Line Colors", bytes.data(), bytes.size()));
    // A null pointer is accepted with length 0 and stores a value that is present but empty, which
    // GetBinary reports as true, unlike a missing key.
    ASSERT_TRUE(p.WriteBinary("Colors", "None", nullptr, 0));
    p.Reload();
    std::vector<uint8_t> back;
    ASSERT_TRUE(p.GetBinary("colors", "line colors", &back));
    EXPECT_EQ(back, bytes);
    // Filled beforehand to show that reading an empty value clears the output.
    back.assign(3, 1);
    ASSERT_TRUE(p.GetBinary("Colors", "None", &back));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(p.GetBinary("Colors", "Missing", &back));
    // A damaged value is refused, not half-read.
    ASSERT_TRUE(p.WriteString("Colors", "Odd", "ABC"));
    // "ABC" has an odd number of digits. "A0ZZ" begins with a valid pair and breaks off later, so
    // the output may only be replaced once the whole text has been decoded.
    ASSERT_TRUE(p.WriteString("Colors", "Bad", "A0ZZ"));
    back.assign(2, 7);
    EXPECT_FALSE(p.GetBinary("Colors", "Odd", &back));
    EXPECT_FALSE(p.GetBinary("Colors", "Bad", &back));
    EXPECT_EQ(back, (std::vector<uint8_t>{7, 7}));
}

TEST_F(ProfileTest, BatchSavesOnceWhenTheLastBatchEnds) {
    // Written outside any batch and so saved at once, which gives the checks below a file to
    // compare with.
    ASSERT_TRUE(WriteProfileInt("Options", "Before", 1));
    const std::string before = ReadBytes(ExpectedFile());
    {
        CProfileBatch outer;
        {
            CProfileBatch inner;
            WriteProfileInt("Options", "A", 2);
            WriteProfileString("Axises", "X Name", "时间");
        }
        EXPECT_EQ(ReadBytes(ExpectedFile()), before);  // the inner batch ending saves nothing
        WriteProfileInt("Options", "B", 3);
        EXPECT_EQ(ReadBytes(ExpectedFile()), before);
        // Pending values are already in the document in memory; only the saving is put off.
        EXPECT_EQ(GetProfileInt("Options", "A", 0), 2);  // reads see pending writes
    }
    // The outer batch has ended, so the values read from here on have to come from the file it
    // saved.
    CProfile::Instance().Reload();
    EXPECT_EQ(GetProfileInt("Options", "Before", 0), 1);
    EXPECT_EQ(GetProfileInt("Options", "A", 0), 2);
    EXPECT_EQ(GetProfileInt("Options", "B", 0), 3);
    EXPECT_EQ(GetProfileString("Axises", "X Name"), "时间");
}

TEST_F(ProfileTest, DeleteKeyIsSaved) {
    WriteProfileInt("LineTypes", "Line1", 1);
    WriteProfileInt("LineTypes", "Line2", 2);
    CProfile::Instance().DeleteKey("LineTypes", "Line1");
    CProfile::Instance().Reload();
    // The default -1 shows that the key is gone from the file and not just from memory; its
    // neighbour must survive.
    EXPECT_EQ(GetProfileInt("LineTypes", "Line1", -1), -1);
    EXPECT_EQ(GetProfileInt("LineTypes", "Line2", -1), 2);
}

// A profile larger than any the program writes is read as empty, named once,
// and never saved over: the file stays as it is for inspection.
TEST_F(ProfileTest, ProfileLargerThanAnyIsReadAsEmptyAndKept) {
    RecordingSink sink(IDOK);
    CMessageSink* previous = SetMessageSink(&sink);
    ASSERT_TRUE(WriteProfileInt("System", "SmoothTimes", 4));
    const std::string path = ExpectedFile();
    // truncate lengthens the file with zero bytes to one byte over the limit. The start still
    // holds SmoothTimes=4, so the -1 read below shows that none of the content was used.
    ASSERT_EQ(::truncate(path.c_str(), CProfile::kMaxFileBytes + 1), 0);
    CProfile::Instance().Reload();
    EXPECT_EQ(GetProfileInt("System", "SmoothTimes", -1), -1);
    ASSERT_EQ(sink.boxes.size(), 1u);
    // Position 0 means that the message starts with this text; more may follow it.
    EXPECT_EQ(sink.boxes[0].text.find(FileTooLargeText(path, CProfile::kMaxFileBytes)), 0u);
    // The write reports false because nothing reaches the disk, yet the value can still be read
    // from memory.
    EXPECT_FALSE(WriteProfileInt("System", "SmoothTimes", 5));
    EXPECT_EQ(GetProfileInt("System", "SmoothTimes", -1), 5);  // kept for this run
    EXPECT_EQ(std::filesystem::file_size(path), uint64_t(CProfile::kMaxFileBytes + 1));
    // Neither the refused write nor the reads after it bring up a second box.
    EXPECT_EQ(sink.boxes.size(), 1u);
    SetMessageSink(previous);
}

}  // namespace
