/*
 * Checks how a trigger table is stored as a file of 72-byte records, one for each channel
 * position, and what reading and writing do when the file is short, torn, missing or too long. The
 * tables are filled from a seed, so a text read back tells which table wrote it and at which
 * position. Each test that touches files works in its own scratch folder and looks at the result
 * as raw bytes, through a table that reads the file again, or both.
 */
#include "model/CTriggerTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ChannelFileTestSupport.h"
#include "platform/Files.h"

using vqtest::ReadBytes;
using vqtest::ScratchDir;
using vqtest::WriteBytes;

namespace {

// Position k gets the text seed * 1000 + k, so seed 3 gives "3001" at position 1. m_fTriggerValue
// is left at 0, which lets a test see whether a read filled it. Nothing checks count, so it must
// not exceed the table's positions.
std::unique_ptr<CTriggerTable> TableWith(int count, int seed) {
    auto t = std::make_unique<CTriggerTable>();
    for (int k = 0; k < count; ++k) {
        t->m_bTriggerOn[k] = (k + seed) % 2;
        t->m_strTriggerValue[k] = std::to_string(seed * 1000 + k);
        t->m_fTriggerLevel[k] = 0.01f * (seed + k);
    }
    return t;
}

}  // namespace

TEST(CTriggerTableTest, StartsWithFullLevelsAndNothingTakingPart) {
    CTriggerTable t;
    for (int k = 0; k < kMaxChannels; ++k) {
        EXPECT_EQ(t.m_bTriggerOn[k], 0);
        EXPECT_EQ(t.m_strTriggerValue[k], "");
        EXPECT_EQ(t.m_fTriggerValue[k], 0.0f);
        EXPECT_EQ(t.m_fTriggerLevel[k], 1.0f);
    }
    EXPECT_EQ(t.m_bChannelTrigger, 0);
    EXPECT_EQ(GetTriggerFilePath("/opt/vq"), "/opt/vq/VQ6052.trg");
}

TEST(CTriggerTableTest, RecordLayoutAndValueFromTheText) {
    ScratchDir dir;
    const std::string path = dir.File(kTriggerFileName);
    CTriggerTable t;
    t.m_bTriggerOn[0] = 1;
    t.m_strTriggerValue[0] = "5000";
    t.m_fTriggerLevel[0] = 0.5f;
    ASSERT_TRUE(t.WriteTriggerFile(path, 1));
    const std::string bytes = ReadBytes(path);
    // 4 bytes of flag, 64 of text and 4 of level, the level at offset 68.
    ASSERT_EQ(bytes.size(), 72u);
    int32_t on;
    float level;
    std::memcpy(&on, bytes.data(), 4);
    std::memcpy(&level, bytes.data() + 68, 4);
    EXPECT_EQ(on, 1);
    // The explicit length of 5 brings the terminator into the comparison.
    EXPECT_EQ(std::string(bytes.data() + 4, 5), std::string("5000\0", 5));
    EXPECT_EQ(level, 0.5f);

    CTriggerTable back;
    ASSERT_TRUE(back.ReadTriggerFile(path, 1));
    EXPECT_EQ(back.m_bTriggerOn[0], 1);
    EXPECT_EQ(back.m_strTriggerValue[0], "5000");
    // The record has no place for this number, so the read has to derive it from the text.
    EXPECT_EQ(back.m_fTriggerValue[0], 5000.0f);
    EXPECT_EQ(back.m_fTriggerLevel[0], 0.5f);
}

TEST(CTriggerTableTest, FewerPositionsLeaveTheLaterRecordsBehind) {
    ScratchDir dir;
    const std::string path = dir.File(kTriggerFileName);
    ASSERT_TRUE(TableWith(16, 1)->WriteTriggerFile(path, 16));
    const std::string first = ReadBytes(path);
    ASSERT_EQ(first.size(), 1152u);
    ASSERT_TRUE(TableWith(8, 2)->WriteTriggerFile(path, 8));
    const std::string second = ReadBytes(path);
    ASSERT_EQ(second.size(), 1152u);
    // 8 records of 72 bytes end at 576, the border between the new and the old records.
    EXPECT_NE(second.substr(0, 576), first.substr(0, 576));
    EXPECT_EQ(second.substr(576), first.substr(576));

    CTriggerTable back;
    ASSERT_TRUE(back.ReadTriggerFile(path, 16));
    // Position 7 is the last one from seed 2, position 8 the first one still from seed 1.
    EXPECT_EQ(back.m_strTriggerValue[7], "2007");
    EXPECT_EQ(back.m_strTriggerValue[8], "1008");
}

TEST(CTriggerTableTest, PositionsTheFileDoesNotHoldKeepTheirValues) {
    ScratchDir dir;
    const std::string path = dir.File(kTriggerFileName);
    ASSERT_TRUE(TableWith(2, 3)->WriteTriggerFile(path, 2));
    // A torn third record is not taken.
    WriteBytes(path, ReadBytes(path) + std::string(40, '\x01'));

    auto t = TableWith(8, 5);
    // The file has 2 * 72 + 40 = 184 bytes. Holding fewer records than asked for is no failure.
    ASSERT_TRUE(t->ReadTriggerFile(path, 8));
    EXPECT_EQ(t->m_strTriggerValue[1], "3001");
    EXPECT_EQ(t->m_fTriggerValue[1], 3001.0f);
    EXPECT_EQ(t->m_strTriggerValue[2], "5002");
    // Still 0 although the text is "5002": a position without a record is not converted either.
    EXPECT_EQ(t->m_fTriggerValue[2], 0.0f);
    EXPECT_EQ(t->m_strTriggerValue[7], "5007");
}

TEST(CTriggerTableTest, MissingFileLeavesTheTable) {
    ScratchDir dir;
    auto t = TableWith(4, 9);
    EXPECT_FALSE(t->ReadTriggerFile(dir.File("none.trg"), 4));
    EXPECT_EQ(t->m_strTriggerValue[3], "9003");
    EXPECT_FALSE(t->WriteTriggerFile(dir.File("no/such/folder/VQ6052.trg"), 4));
}

TEST(CTriggerTableTest, UnterminatedTextIsCutTo63Bytes) {
    ScratchDir dir;
    const std::string path = dir.File(kTriggerFileName);
    std::string rec(72, '\0');
    std::memset(rec.data() + 4, '7', 64);
    WriteBytes(path, rec);
    CTriggerTable t;
    ASSERT_TRUE(t.ReadTriggerFile(path, 1));
    // The last byte of the 64 is given up for the terminator.
    EXPECT_EQ(t.m_strTriggerValue[0], std::string(63, '7'));

    // A text too long for the field is written cut and terminated.
    t.m_strTriggerValue[0] = std::string(80, '8');
    ASSERT_TRUE(t.WriteTriggerFile(path, 1));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.substr(4, 64), std::string(63, '8') + '\0');
}

// 128 records are the most a trigger file holds; one byte more is refused
// before it is read, and the table keeps its values. Writing onto such a file
// puts the records in place and leaves the rest as it was.
TEST(CTriggerTableTest, FileLongerThan128RecordsIsRefusedUnread) {
    ScratchDir dir;
    InstalledSink sink{IDOK};  // every box answered OK
    const std::string path = dir.File(kTriggerFileName);
    ASSERT_TRUE(TableWith(128, 4)->WriteTriggerFile(path, 128));
    ASSERT_EQ(ReadBytes(path).size(), 9216u);
    auto full = TableWith(128, 6);
    // 128 * 72 = 9216 bytes is exactly the limit and still accepted.
    ASSERT_TRUE(full->ReadTriggerFile(path, 128));
    EXPECT_EQ(full->m_strTriggerValue[127], "4127");
    EXPECT_TRUE(sink.boxes.empty());

    const std::string longer = ReadBytes(path) + "x";
    WriteBytes(path, longer);
    auto t = TableWith(128, 6);
    EXPECT_FALSE(t->ReadTriggerFile(path, 128));
    EXPECT_EQ(t->m_strTriggerValue[0], "6000");
    EXPECT_EQ(t->m_strTriggerValue[127], "6127");
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_NE(sink.boxes[0].text.find(path), std::string::npos);

    ASSERT_TRUE(TableWith(2, 8)->WriteTriggerFile(path, 2));
    const std::string after = ReadBytes(path);
    ASSERT_EQ(after.size(), longer.size());
    // Two records cover 144 bytes; the extra "x" at the end survives too.
    EXPECT_EQ(after.substr(144), longer.substr(144));
    CTriggerTable head;
    // The long file itself would be refused, so its first two records are read from a file of
    // their own.
    WriteBytes(dir.File("head.trg"), after.substr(0, 144));
    ASSERT_TRUE(head.ReadTriggerFile(dir.File("head.trg"), 2));
    EXPECT_EQ(head.m_strTriggerValue[0], "8000");
    EXPECT_EQ(head.m_strTriggerValue[1], "8001");
}
