/*
 * Exercises saving the channel zero values to a binary file and loading them back, and the import,
 * export, backup and start-up read that work on such files. Each test moves values between the
 * global g_ChannelTable and files in a scratch folder. MakeZeroFile and ValueAt encode and decode
 * the bytes on their own, so the reader and the writer are each held to the layout and not merely
 * to each other. The sink records the message boxes, whose number and text tell which failure was
 * reported. The failure tests mostly check that the table or the files already there stayed as
 * they were.
 */
#include "model/ZeroFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "ChannelFileTestSupport.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"

using vqtest::ReadBytes;
using vqtest::ScratchDir;
using vqtest::WriteBytes;

namespace {

// The channel table is global and would carry one test's zeros into the next, hence the reset
// before each test. The folder and the sink are members, so every test gets new ones.
class ZeroFileTest : public ::testing::Test {
protected:
    void SetUp() override { vqtest::ResetAllChannels(); }

    // A 640-byte zero file with value(c) for channel c.
    template <class F>
    std::string MakeZeroFile(F value) {
        // The zero fill provides the 128-byte lead; the loop overwrites the rest. Channel 127
        // lands at 128 + 4 * 127 = 636 and ends exactly at byte 640.
        std::string bytes(kZeroFileBytes, '\0');
        for (int c = 0; c < kMaxChannels; ++c) {
            int32_t v = value(c);
            std::memcpy(bytes.data() + 128 + 4 * c, &v, 4);
        }
        return bytes;
    }
    // Gives each channel a different value, so that a value stored under the wrong channel shows
    // up.
    void SetZeros(int base) {
        for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = base + c;
    }
    // A failed ASSERT leaves only this helper, at the first wrong channel; the calling test runs
    // on.
    void ExpectZeros(int base) {
        for (int c = 0; c < kMaxChannels; ++c) ASSERT_EQ(g_ChannelTable[c].zeroValue, base + c) << c;
    }

    ScratchDir dir;
    InstalledSink sink{IDOK};  // every box answered OK
};

// Expects at least 132 + 4 * channel bytes, so tests that can get a shorter file check its size
// first.
int32_t ValueAt(const std::string& bytes, int channel) {
    int32_t v;
    std::memcpy(&v, bytes.data() + 128 + 4 * channel, 4);
    return v;
}

}  // namespace

TEST_F(ZeroFileTest, NewFileHas640BytesWithAnEmptyLead) {
    SetZeros(-60);
    const std::string path = dir.File("out.zer");
    ASSERT_EQ(WriteZeroFile(path), 1);
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 640u);
    EXPECT_EQ(bytes.substr(0, 128), std::string(128, '\0'));
    EXPECT_EQ(ValueAt(bytes, 0), -60);
    // -60 + 127 = 67, taken from the last four bytes of the file.
    EXPECT_EQ(ValueAt(bytes, 127), 67);
}

TEST_F(ZeroFileTest, ExistingLongerFileKeepsItsLeadAndTail) {
    const std::string path = dir.File("long.zer");
    // A non-zero fill, so that a lead rewritten with zeros would be noticed; 1000 bytes leave a
    // tail of 360 after the values.
    const std::string original(1000, '\x7E');
    WriteBytes(path, original);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);  // read-only: cleared before the overwrite
    SetZeros(5);
    ASSERT_EQ(WriteZeroFile(path), 1);
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 128), original.substr(0, 128));
    EXPECT_EQ(bytes.substr(640), original.substr(640));
    EXPECT_EQ(ValueAt(bytes, 64), 69);
}

TEST_F(ZeroFileTest, ValuesUpToTheLargestAdBaseAreTaken) {
    const std::string path = dir.File("z.zer");
    // Both limits are inclusive: with an AD base of 8192, -8192 and 8192 are still valid.
    WriteBytes(path, MakeZeroFile([](int c) { return c == 7 ? -8192 : (c == 8 ? 8192 : c); }));
    ASSERT_EQ(ReadZeroFile(path, 8192), 1);
    EXPECT_EQ(g_ChannelTable[7].zeroValue, -8192);
    EXPECT_EQ(g_ChannelTable[8].zeroValue, 8192);
    EXPECT_EQ(g_ChannelTable[127].zeroValue, 127);
}

TEST_F(ZeroFileTest, RejectedFileChangesNoRecord) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The bad value in the last channel shows that the whole file is checked before anything is
    // stored: a reader storing as it goes would leave 1 in channels 0 to 126. INT_MIN has no
    // positive int32_t counterpart, so a check by absolute value could not be relied on to catch
    // it.
    const Case cases[] = {
        {"8193 in the last channel", MakeZeroFile([](int c) { return c == 127 ? 8193 : 1; })},
        {"-8193 in the first channel", MakeZeroFile([](int c) { return c == 0 ? -8193 : 1; })},
        {"most negative value", MakeZeroFile([](int c) { return c == 50 ? INT_MIN : 1; })},
        {"one byte short", MakeZeroFile([](int) { return 1; }).substr(0, 639)},
        {"one byte more than a zero file holds", MakeZeroFile([](int) { return 1; }) + "x"},
        {"lead only", std::string(128, '\0')},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, so that a failure in one case does not spill into the next.
        SetZeros(100);
        const std::string path = dir.File("bad.zer");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadZeroFile(path, 8192), 0);
        ExpectZeros(100);
    }
    EXPECT_EQ(ReadZeroFile(dir.File("missing.zer"), 8192), 0);
    ExpectZeros(100);
}

TEST_F(ZeroFileTest, ExtensionIsAppendedUnlessTheNameEndsInIt) {
    // Only the end of the name counts, in either letter case, and a matching extension keeps its
    // spelling. "zeros.zero" contains ".zer" but does not end in it, so it gets the extension too.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/zeros", "/a/zeros.zer"},
        {"/a/zeros.zer", "/a/zeros.zer"},
        {"/a/zeros.ZeR", "/a/zeros.ZeR"},
        {"/a/zeros.zero", "/a/zeros.zero.zer"},
        {"/a/zeros.txt", "/a/zeros.txt.zer"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(AddZeroFileExtension(in), out) << in;
}

TEST_F(ZeroFileTest, ImportSavesTheValuesIntoTheDefaultFile) {
    const std::string def = dir.File(kZeroFileName);
    SetZeros(0);
    ASSERT_EQ(WriteZeroFile(def), 1);
    // Channel 9 holds 9 in the default file so far; the -9 below can only come from the import.
    WriteBytes(dir.File("chosen.ZER"), MakeZeroFile([](int c) { return -c; }));
    ASSERT_EQ(ImportZeroValues(dir.File("chosen.ZER"), def, 8192), 1);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(g_ChannelTable[9].zeroValue, -9);
    EXPECT_EQ(ValueAt(ReadBytes(def), 9), -9);

    // Without an extension the ".zer" file is taken.
    WriteBytes(dir.File("plain.zer"), MakeZeroFile([](int c) { return 2 * c; }));
    ASSERT_EQ(ImportZeroValues(dir.File("plain"), def, 8192), 1);
    EXPECT_EQ(ValueAt(ReadBytes(def), 9), 18);
}

TEST_F(ZeroFileTest, FailedImportLeavesTheDefaultFileAndTheRecords) {
    const std::string def = dir.File(kZeroFileName);
    SetZeros(3);
    ASSERT_EQ(WriteZeroFile(def), 1);
    const std::string before = ReadBytes(def);
    WriteBytes(dir.File("bad.zer"), MakeZeroFile([](int c) { return c == 60 ? 9000 : 0; }));
    EXPECT_EQ(ImportZeroValues(dir.File("bad.zer"), def, 8192), 0);
    EXPECT_EQ(ImportZeroValues(dir.File("missing.zer"), def, 8192), 0);
    EXPECT_EQ(ReadBytes(def), before);
    ExpectZeros(3);
    // One box for each failed import, whether the file was damaged or missing.
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[0].text, "通道零点文件不正确，引入通道零点失败");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
}

TEST_F(ZeroFileTest, ImportWhoseDefaultFileCantBeSavedIsReportedAsFailed) {
    WriteBytes(dir.File("good.zer"), MakeZeroFile([](int c) { return c; }));
    // The chosen file is good, so the save into the missing folder is what fails, and it has a
    // message of its own.
    EXPECT_EQ(ImportZeroValues(dir.File("good.zer"), dir.File("no/such/folder/ZeroValue.zer"), 8192),
              0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "保存通道零点失败");
}

TEST_F(ZeroFileTest, ExportWritesTheChosenFileAndReportsAFailure) {
    SetZeros(11);
    // Given without an extension; the file appears as "saved.zer".
    ASSERT_EQ(ExportZeroValues(dir.File("saved")), 1);
    EXPECT_EQ(ValueAt(ReadBytes(dir.File("saved.zer")), 0), 11);
    EXPECT_TRUE(sink.boxes.empty());

    EXPECT_EQ(ExportZeroValues(dir.File("no/such/folder/saved.zer")), 0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "导出通道零点失败");
}

TEST_F(ZeroFileTest, BackupCopiesTheZeroFileBesideIt) {
    const std::string def = dir.File(kZeroFileName);
    SetZeros(20);
    ASSERT_EQ(WriteZeroFile(def), 1);
    EXPECT_EQ(GetZeroBackupPath(def), dir.File("ZeroValuePrv.zer"));
    ASSERT_TRUE(BackupZeroFile(def, 8192));
    EXPECT_EQ(ReadBytes(dir.File("ZeroValuePrv.zer")), ReadBytes(def));

    // Without a zero file the copy fails and the old backup stays.
    RemoveFile(def);
    EXPECT_FALSE(BackupZeroFile(def, 8192));
    EXPECT_EQ(ValueAt(ReadBytes(dir.File("ZeroValuePrv.zer")), 0), 20);
}

// Far larger than a zero file: refused before a byte is read (the file is
// sparse, so reading it whole would take a gigabyte of memory).
TEST_F(ZeroFileTest, HugeFileIsRefusedUnread) {
    const std::string path = dir.File("huge.zer");
    WriteBytes(path, MakeZeroFile([](int) { return 1; }));
    // The first 640 bytes remain a valid image, so the size alone is the ground for refusal.
    ASSERT_EQ(::truncate(path.c_str(), int64_t(1) << 30), 0);
    SetZeros(100);
    EXPECT_EQ(ReadZeroFile(path, 8192), 0);
    EXPECT_FALSE(IsValidZeroFile(path, 8192));
    ExpectZeros(100);
    EXPECT_EQ(ImportZeroValues(path, dir.File(kZeroFileName), 8192), 0);
    EXPECT_FALSE(FileExists(dir.File(kZeroFileName)));
    // Exporting onto it changes bytes 128..639 only, in place.
    SetZeros(9);
    ASSERT_EQ(WriteZeroFile(path), 1);
    EXPECT_EQ(GetFileSize(path), int64_t(1) << 30);
    std::string head;
    // Reads the head only, so the test does not load the gigabyte either. Channel 127 holds 9 +
    // 127 = 136.
    ASSERT_EQ(ReadFileHead(path, 640, &head), FileReadResult::kOk);
    EXPECT_EQ(ValueAt(head, 0), 9);
    EXPECT_EQ(ValueAt(head, 127), 136);
}

TEST_F(ZeroFileTest, StartReadNamesADamagedFileAndTheGoodBackup) {
    const std::string def = dir.File(kZeroFileName);
    const std::string prv = dir.File("ZeroValuePrv.zer");
    struct Case {
        const char* name;
        bool backupGood;
    } cases[] = {{"good backup", true}, {"damaged backup", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink keeps boxes from the previous round, which would upset the count of one below.
        sink.boxes.clear();
        SetZeros(50);
        WriteBytes(def, MakeZeroFile([](int ch) { return ch == 100 ? -9000 : 0; }));
        WriteBytes(prv, MakeZeroFile([&](int ch) { return c.backupGood ? ch : 9000; }));
        EXPECT_EQ(ReadZeroFileAtStart(def, 8192), 0);
        ExpectZeros(50);
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_NE(sink.boxes[0].text.find(def), std::string::npos);
        // The backup is named in the message only if it is itself valid.
        EXPECT_EQ(sink.boxes[0].text.find(prv) != std::string::npos, c.backupGood);
        // The damaged file stays on disk as it was; even a good backup is not copied over it.
        EXPECT_EQ(ValueAt(ReadBytes(def), 100), -9000);
    }
    // A missing file is the first start: nothing to say.
    RemoveFile(def);
    sink.boxes.clear();
    EXPECT_EQ(ReadZeroFileAtStart(def, 8192), 0);
    EXPECT_TRUE(sink.boxes.empty());
    WriteBytes(def, MakeZeroFile([](int ch) { return ch - 64; }));
    EXPECT_EQ(ReadZeroFileAtStart(def, 8192), 1);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(g_ChannelTable[0].zeroValue, -64);
}

TEST_F(ZeroFileTest, BackupIsMadeFromAValidFileOnly) {
    const std::string def = dir.File(kZeroFileName);
    const std::string prv = dir.File("ZeroValuePrv.zer");
    const std::string kept = MakeZeroFile([](int c) { return c; });
    WriteBytes(prv, kept);
    WriteBytes(def, MakeZeroFile([](int c) { return c == 5 ? 8193 : 0; }));
    // A damaged zero file must not replace the last good backup.
    EXPECT_FALSE(BackupZeroFile(def, 8192));
    EXPECT_EQ(ReadBytes(prv), kept);
    EXPECT_TRUE(BackupZeroFile(def, 8193));  // with a larger AD base the same file is good
    EXPECT_EQ(ReadBytes(prv), ReadBytes(def));
}
