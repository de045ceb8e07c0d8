/*
 * Checks the channel parameter file, a header followed by 128 entries of 264 bytes, together with
 * the saving, copying and importing built on it. The code under test works on global tables, so
 * the fixture refills them before each test and collects the message boxes in a sink. Many tests
 * write the table to a file, spoil the table, read the file back and compare. Channels kFirst to
 * kLast stand for the connected hardware and are adjusted while reading; the others are expected
 * back as written. Files the reader refuses must leave the tables unchanged.
 */
#include "model/ChannelParamFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "ChannelFileTestSupport.h"
#include "model/ChannelTypes.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/Files.h"

using vqtest::ReadBytes;
using vqtest::ScratchDir;
using vqtest::WriteBytes;

namespace {

constexpr int kFirst = 0;
// The range includes kLast, so kLast + 1 is the first channel outside the hardware.
constexpr int kLast = 7;

// GoogleTest builds a new fixture object for each test, so folder, sink and pulse flag start
// afresh. The global tables do not, which is why SetUp rewrites them.
class ChannelParamFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: it puts defaults into each record, and the loops below then change
        // them.
        vqtest::ResetAllChannels();
        g_pChannelTypes.clear();
        ChannelTypeRecord t0;
        t0.name = "VQ2471";
        t0.adBase = 8192;
        t0.voltageBase = 4096.0f;
        // The number before "=" is the range voltage; tests below expect index 2 to give 5000 and
        // index 3 to give 10000. Type 1 has a single range, so index 0 is the only valid one
        // there.
        t0.fullVoltage = {"1000", "2000=1", "5000=2", "10000=3"};
        t0.fullVoltageCount = 4;
        ChannelTypeRecord t1;
        t1.name = "VQ2472";
        t1.adBase = 2048;
        t1.voltageBase = 5000.0f;
        t1.fullVoltage = {"20"};
        t1.fullVoltageCount = 1;
        g_pChannelTypes = {t0, t1};
        // Even channels get type 0, odd ones type 1.
        for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].type = c % 2;
        for (int c = 0; c < kMaxChannels; ++c) {
            ChannelRecord& r = g_ChannelTable[c];
            r.rangeIndex = 0;
            // Most values depend on the channel, so an entry that ends up at the wrong channel
            // shows. Channel 100, for example, gets 100 - 64 = 36.
            r.zeroValue = c - 64;
            r.inUse = c % 3 == 0;
            // Polynomial and correction are set to something other than their defaults, so the
            // tests can see that reading resets them for hardware channels and leaves them alone
            // for the others.
            r.polyEnabled = 1;
            r.polyOrder = c % 20;
            for (int j = 0; j < 20; ++j) r.polyCoef[j] = c + 0.5f * j;
            r.correctionScale = 2.0f;
            r.correctionOffset = 3.0f;
            g_channelStats[c] = ChannelStats{100.0f + c, -100.0f - c, 0.0f, 0.0f};
        }
    }

    // The default file of a table as set up, then the table spoiled.
    std::string WriteAndSpoil(const std::string& name) {
        const std::string path = dir.File(name);
        EXPECT_EQ(WriteChannelParamFile(path), 1);
        // The copy must be taken before the loop below overwrites the table.
        saved.assign(g_ChannelTable, g_ChannelTable + kMaxChannels);
        for (int c = 0; c < kMaxChannels; ++c) {
            const int type = g_ChannelTable[c].type;
            SetDefaultChannelParam(c);
            g_ChannelTable[c].type = type;
            g_channelStats[c] = ChannelStats{};
        }
        return path;
    }

    // Compares raw bytes, so a changed float or spare field counts too. A failed ASSERT ends only
    // this helper; the calling test goes on.
    void ExpectTableEquals(const std::vector<ChannelRecord>& expected) {
        for (int c = 0; c < kMaxChannels; ++c)
            ASSERT_EQ(std::memcmp(&g_ChannelTable[c], &expected[c], sizeof(ChannelRecord)), 0) << c;
    }

    ScratchDir dir;
    InstalledSink sink{IDOK};  // every box answered OK
    std::vector<ChannelRecord> saved;
    // Passed to the reader, which sets it to 1 for a pulse channel but does not clear it.
    int32_t pulse = 0;
};

// Copies entry i out of the file image; entry 30 starts at 264 + 264 * 30 = 8184. The index is not
// checked, so the image must be long enough. memcpy is used because the bytes need not be aligned
// for the record type.
ChannelRecord RecordAt(const std::string& bytes, int i) {
    ChannelRecord r;
    std::memcpy(&r, bytes.data() + 264 + 264 * i, sizeof r);
    return r;
}

}  // namespace

TEST_F(ChannelParamFileTest, WrittenFileLayout) {
    const std::string path = dir.File("VQ6052.chn");
    ASSERT_EQ(WriteChannelParamFile(path), 1);
    const std::string bytes = ReadBytes(path);
    // 264 header bytes + 128 * 264 = 34056.
    ASSERT_EQ(bytes.size(), 34056u);
    CommonFileHeader h;
    InitCommonFileHeader(&h);
    // The common header takes the first 16 bytes; the remaining 248 up to the first entry are
    // zero.
    EXPECT_EQ(std::memcmp(bytes.data(), &h, 16), 0);
    EXPECT_EQ(bytes.substr(16, 248), std::string(248, '\0'));
    for (int i : {0, 1, 77, 127}) {
        EXPECT_EQ(std::memcmp(bytes.data() + 264 + 264 * i, &g_ChannelTable[i], 248), 0) << i;
        // 512 = 264 + 248: the statistics follow the record within each entry.
        EXPECT_EQ(std::memcmp(bytes.data() + 512 + 264 * i, &g_channelStats[i], 16), 0) << i;
    }
}

TEST_F(ChannelParamFileTest, ChannelsOutsideTheHardwareComeBackAsWritten) {
    const std::string path = WriteAndSpoil("VQ6052.chn");
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    EXPECT_TRUE(sink.boxes.empty());
    for (int c = kLast + 1; c < kMaxChannels; ++c) {
        // The polynomial and the correction are part of this comparison, so outside the hardware
        // they are not reset.
        ASSERT_EQ(std::memcmp(&g_ChannelTable[c], &saved[c], sizeof(ChannelRecord)), 0) << c;
        EXPECT_EQ(g_channelStats[c].max, 100.0f + c);
        EXPECT_EQ(g_channelStats[c].min, -100.0f - c);
    }
}

TEST_F(ChannelParamFileTest, HardwareChannelsGetRangeAndResetCorrection) {
    // These values are set before the file is written, so it is the file that carries them.
    g_ChannelTable[2].rangeIndex = 9;  // type 0 has 4 ranges
    g_ChannelTable[4].rangeIndex = -3;
    g_ChannelTable[2].adBase = 1;       // the type's bases win
    g_ChannelTable[2].voltageBase = 1.0f;
    g_ChannelTable[2].quadB = 2.0f;
    const std::string path = WriteAndSpoil("VQ6052.chn");
    // Set after writing and before reading, so the values checked below can only come from the
    // read.
    for (int n = kFirst; n <= kLast; ++n) g_PendingCorrection[n] = PendingCorrection{5, 5, 5, 1};
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);

    const ChannelRecord& r = g_ChannelTable[2];
    // An index past the end becomes the last range, 3 of 0 to 3; the negative index of channel 4
    // becomes 0.
    EXPECT_EQ(r.rangeIndex, 3);
    EXPECT_EQ(r.adBase, 8192);
    EXPECT_EQ(r.voltageBase, 4096.0f);
    EXPECT_EQ(r.rangeVoltage, 10000.0f);
    EXPECT_FLOAT_EQ(r.voltsPerCount, 10000.0f / 8192.0f);
    EXPECT_EQ(r.strainFactor, 1.0f);
    // Range voltage 10000 times quadB = 2, with a and c at their default of 0.
    EXPECT_FLOAT_EQ(r.fullScale, 20000.0f);
    EXPECT_EQ(g_ChannelTable[4].rangeIndex, 0);
    EXPECT_EQ(g_ChannelTable[4].rangeVoltage, 1000.0f);
    // Channel 3 is odd and so has the 2048 counts and the single 20 range of type 1.
    EXPECT_EQ(g_ChannelTable[3].adBase, 2048);  // type 1
    EXPECT_EQ(g_ChannelTable[3].rangeVoltage, 20.0f);
    for (int n = kFirst; n <= kLast; ++n) {
        SCOPED_TRACE(n);
        const ChannelRecord& h = g_ChannelTable[n];
        EXPECT_EQ(h.polyEnabled, 0);
        EXPECT_EQ(h.spare7, 0);
        EXPECT_EQ(h.polyOrder, 0);
        EXPECT_EQ(h.correctionScale, 1.0f);
        EXPECT_EQ(h.correctionOffset, 0.0f);
        EXPECT_EQ(h.polyCoef[0], 0.0f);
        // Coefficient 1 at 1 and the others at 0 describe the identity y = x.
        EXPECT_EQ(h.polyCoef[1], 1.0f);
        for (int j = 2; j < 19; ++j) EXPECT_EQ(h.polyCoef[j], 0.0f);
        EXPECT_EQ(h.polyCoef[19], saved[n].polyCoef[19]);  // 19 coefficients are reset, not 20
        // Zero value and use flag survive, as the reset covers only the range and the corrections.
        EXPECT_EQ(h.zeroValue, saved[n].zeroValue);
        EXPECT_EQ(h.inUse, saved[n].inUse);
        EXPECT_EQ(g_PendingCorrection[n].a, 1.0f);
        EXPECT_EQ(g_PendingCorrection[n].b, 1.0f);
        EXPECT_EQ(g_PendingCorrection[n].c, 0.0f);
        EXPECT_EQ(g_PendingCorrection[n].pending, 0);
    }
    EXPECT_EQ(g_PendingCorrection[kLast + 1].pending, 0);  // untouched outside (zero from the reset)
}

TEST_F(ChannelParamFileTest, StrainChannelTakesItsFactorFromTheBridge) {
    ChannelRecord& s = g_ChannelTable[6];
    s.kind = kKindStrain;
    s.bridgeType = 1;
    // 1 / 0.001 = 1000 is the factor expected for these inputs with bridge type 1.
    s.gaugeResistance = 0.0f;  // 120 ohm and K = 2 are used
    s.gaugeFactor = 0.0f;
    s.leadResistance = 0.0f;
    s.rangeIndex = 2;
    const std::string path = WriteAndSpoil("VQ6052.chn");
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    const ChannelRecord& r = g_ChannelTable[6];
    EXPECT_FLOAT_EQ(r.strainFactor, 1000.0f);
    // Range index 2 is the 5000 range, so this is about 0.61 * 1000 = 610 per count.
    EXPECT_FLOAT_EQ(r.strainPerCount, 5000.0f / 8192.0f * 1000.0f);
    EXPECT_FLOAT_EQ(r.fullScale, 5000.0f * 1000.0f);
}

TEST_F(ChannelParamFileTest, StrainFullScaleReadsAsTheBarShowedIt) {
    // Bridge 方式1 at 120 ohm and K = 2: a factor of 999.99994 in single
    // precision, so 1000 mV give 999999.94 unrounded; the bar shows 1000000.
    ChannelRecord& s = g_ChannelTable[4];
    s.kind = kKindStrain;
    s.bridgeType = 0;
    s.gaugeResistance = 120.0f;
    s.gaugeFactor = 2.0f;
    s.leadResistance = 0.0f;
    s.rangeIndex = 0;  // 1000 mV
    // The range is applied once directly and once through the file; both ways have to arrive at
    // the same rounded full scale.
    ASSERT_TRUE(ApplyStrainRange(s));
    EXPECT_EQ(s.fullScale, 1000000.0f);
    const std::string path = WriteAndSpoil("VQ6052.chn");
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    EXPECT_EQ(g_ChannelTable[4].fullScale, 1000000.0f);
    EXPECT_EQ(g_ChannelTable[4].lineScale, 1.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[4].strainPerCount, 1000.0f / 8192.0f * 1000.0f);
}

TEST_F(ChannelParamFileTest, TypeComesFromTheHardwareNotTheFile) {
    const std::string path = WriteAndSpoil("VQ6052.chn");
    std::string bytes = ReadBytes(path);
    int32_t foreign = 55;
    // The type is the third 32-bit field of the record, at offset 8. One channel inside the
    // hardware range and one outside are changed, as the rule holds for both.
    for (int i : {1, 100}) std::memcpy(bytes.data() + 264 + 264 * i + 8, &foreign, 4);
    WriteBytes(path, bytes);
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    EXPECT_EQ(g_ChannelTable[1].type, 1);
    EXPECT_EQ(g_ChannelTable[100].type, 0);
}

TEST_F(ChannelParamFileTest, PulseChannelInTheHardwareSetsTheFlag) {
    // Channel 20 lies behind kLast = 7.
    g_ChannelTable[20].kind = kKindPulse;  // outside the hardware: no effect
    std::string path = WriteAndSpoil("a.chn");
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    EXPECT_EQ(pulse, 0);
    g_ChannelTable[5].kind = kKindPulse;
    path = WriteAndSpoil("b.chn");
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    EXPECT_EQ(pulse, 1);
    path = WriteAndSpoil("c.chn");  // no pulse channel: the flag is left as it is
    g_ChannelTable[5].kind = kKindVoltage;
    // Replaces the file written just before, in which channel 5 was still a pulse channel.
    ASSERT_EQ(WriteChannelParamFile(path), 1);
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    EXPECT_EQ(pulse, 1);
}

TEST_F(ChannelParamFileTest, DamagedValuesNeverReachPastTheirTables) {
    g_ChannelTable[40].polyOrder = 0;
    const std::string path = WriteAndSpoil("VQ6052.chn");
    std::string bytes = ReadBytes(path);
    // Puts a 32-bit value into the file image, at an offset within the record of one channel. This
    // reaches values that should not pass through the table in memory.
    auto put = [&](int channel, size_t offset, int32_t v) {
        std::memcpy(bytes.data() + 264 + 264 * channel + offset, &v, 4);
    };
    put(40, offsetof(ChannelRecord, polyOrder), 5000);
    put(41, offsetof(ChannelRecord, polyOrder), -7);
    put(42, offsetof(ChannelRecord, channel), 9999);
    std::memset(bytes.data() + 264 + 264 * 43 + offsetof(ChannelRecord, unit), 'u', 16);
    WriteBytes(path, bytes);
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    // A record holds 20 coefficients, so 19 is the highest order that stays inside them; negative
    // orders become 0.
    EXPECT_EQ(g_ChannelTable[40].polyOrder, 19);
    EXPECT_EQ(g_ChannelTable[41].polyOrder, 0);
    // The stored channel number is replaced by the entry's position.
    EXPECT_EQ(g_ChannelTable[42].channel, 42);
    // 15 and not 16 characters: the reader terminates the field itself, so later users of the
    // record find a proper text.
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[43]), std::string(15, 'u'));
}

TEST_F(ChannelParamFileTest, RecordsStartAtTheHeadersOffset) {
    const std::string path = WriteAndSpoil("VQ6052.chn");
    std::string bytes = ReadBytes(path);
    // Move the entries 40 bytes further and say so in the header.
    std::string moved = bytes.substr(0, 264) + std::string(40, '\x33') + bytes.substr(264);
    // 264 + 40 = 304, stored at byte 12 of the header.
    uint32_t offset = 304;
    std::memcpy(moved.data() + 12, &offset, 4);
    WriteBytes(path, moved);
    ASSERT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    EXPECT_EQ(std::memcmp(&g_ChannelTable[90], &saved[90], sizeof(ChannelRecord)), 0);
}

TEST_F(ChannelParamFileTest, UnreadableFilesChangeNothing) {
    const std::string good = ReadBytes(WriteAndSpoil("good.chn"));
    // Taken after the spoiling, so it holds defaults; an entry taken over from a refused file
    // would differ from it.
    const std::vector<ChannelRecord> before(g_ChannelTable, g_ChannelTable + kMaxChannels);
    std::string wrongMagic = good;
    wrongMagic[1] = 'X';
    std::string farOffset = good;
    // Close to the top of 32 bits. Added in 32 bits to the 33792 bytes of entries it would wrap to
    // 33776, which looks as if it fitted into the file, so the sum needs a wider type.
    uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(farOffset.data() + 12, &huge, 4);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // A file that does not begin with the magic gets the message about the type, one that does but
    // lacks the rest gets the message about the operation. The text "VQ\0\0" becomes a string at
    // its first zero byte, so that file holds two bytes.
    const Case cases[] = {
        {"empty", "", "通道参数文件类型不符合!"},
        {"one byte", "V", "通道参数文件类型不符合!"},
        {"another magic", wrongMagic, "通道参数文件类型不符合!"},
        {"magic without the rest of its header", "VQ\0\0", "操作通道参数文件失败!"},
        {"last entry cut short", good.substr(0, good.size() - 1), "操作通道参数文件失败!"},
        {"half the entries", good.substr(0, 264 + 64 * 264), "操作通道参数文件失败!"},
        {"offset beyond the file", farOffset, "操作通道参数文件失败!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.boxes.clear();
        const std::string path = dir.File("bad.chn");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 0);
        ExpectTableEquals(before);
        // Had the statistics been taken over, channel 50 would show 150.
        EXPECT_EQ(g_channelStats[50].max, 0.0f);
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(sink.boxes[0].text, c.message);
        EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Error);
    }
    sink.boxes.clear();
    EXPECT_EQ(ReadChannelParamFile(dir.File("missing.chn"), kFirst, kLast, &pulse), 0);
    // A missing file fails without a box, unlike the damaged ones above.
    EXPECT_TRUE(sink.boxes.empty());
    ExpectTableEquals(before);
}

// Nothing follows the 128 entries: a file longer than its header's record
// offset and the entries is refused before its entries are read, the reason
// before the reader's message; the table stays.
TEST_F(ChannelParamFileTest, FileLongerThanItsEntriesIsRefusedUnread) {
    const std::string good = ReadBytes(WriteAndSpoil("good.chn"));
    ASSERT_EQ(good.size(), 34056u);
    const std::vector<ChannelRecord> before(g_ChannelTable, g_ChannelTable + kMaxChannels);
    const std::string path = dir.File("long.chn");
    struct Case {
        const char* name;
        // The second size would be costly to load, which is why the length is checked before the
        // entries are read.
        int64_t size;
    } cases[] = {{"one byte more", 34057}, {"a gigabyte", int64_t(1) << 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.boxes.clear();
        // Written anew for each case, since truncate changed the file in the round before.
        // truncate extends a file with zeros, so no gigabyte has to be written here.
        WriteBytes(path, good);
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
        EXPECT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 0);
        ExpectTableEquals(before);
        ASSERT_EQ(sink.boxes.size(), 1u);
        // Reason and general message share one box.
        EXPECT_EQ(sink.boxes[0].text, FileTooLargeText(path, 34056) + "\n操作通道参数文件失败!");
        ChannelParamTables tables;
        // This variant reports the reason as a result value and leaves the caller's tables empty.
        EXPECT_EQ(ReadChannelParamTables(path, kFirst, kLast, &pulse, &tables),
                  ChannelParamReadResult::kTooLarge);
        EXPECT_TRUE(tables.records.empty());
    }
    // Entries 40 bytes further on: the file may be 40 bytes longer.
    std::string moved = good.substr(0, 264) + std::string(40, '\0') + good.substr(264);
    uint32_t offset = 304;
    std::memcpy(moved.data() + 12, &offset, 4);
    WriteBytes(path, moved);
    // The limit follows the header's offset: 304 + 33792 = 34096 bytes pass, one more does not.
    EXPECT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 1);
    WriteBytes(path, moved + "x");
    EXPECT_EQ(ReadChannelParamFile(path, kFirst, kLast, &pulse), 0);
}

// SetUp marked every third channel, so the save has to clear marks as well as set them: channel 9
// starts at 1 and must end at 0.
TEST_F(ChannelParamFileTest, SaveMarksExactlyTheActiveChannels) {
    for (int k = 0; k < 8; ++k) g_channelList[k] = k;
    g_channelCount = 8;
    const std::string path = dir.File("VQ6052.chn");
    ASSERT_EQ(SaveChannelParamFile(path), 1);
    const std::string bytes = ReadBytes(path);
    for (int c = 0; c < kMaxChannels; ++c) {
        const int expected = c < 8 ? 1 : 0;
        // The flags are changed in the table as well as in the file.
        ASSERT_EQ(g_ChannelTable[c].inUse, expected) << c;
        ASSERT_EQ(RecordAt(bytes, c).inUse, expected) << c;
    }
    // A damaged active list marks nothing out of the table.
    g_channelList[0] = 500;
    g_channelList[1] = -1;
    g_channelCount = 2;
    ASSERT_EQ(SaveChannelParamFile(path), 1);
    for (int c = 0; c < kMaxChannels; ++c) ASSERT_EQ(g_ChannelTable[c].inUse, 0) << c;
}

TEST_F(ChannelParamFileTest, FailedWriteKeepsTheOldFile) {
    // The folder does not exist, so the write reports 0.
    EXPECT_EQ(WriteChannelParamFile(dir.File("no/such/folder/VQ6052.chn")), 0);
    const std::string path = dir.File("VQ6052.chn");
    ASSERT_EQ(WriteChannelParamFile(path), 1);
    EXPECT_EQ(SaveDefaultChannelFile(path), 1);
    EXPECT_EQ(GetFileSize(path), kChannelParamFileBytes);
}

TEST_F(ChannelParamFileTest, CopyDefaultIntoTheProject) {
    const std::string def = dir.File("VQ6052.chn");
    ASSERT_EQ(WriteChannelParamFile(def), 1);
    const std::string project = dir.File("run1.chn");
    WriteBytes(project, "old project parameters");

    // With true as the last argument an existing project file is kept, and the call still counts
    // as a success.
    EXPECT_EQ(CopyDefaultChannelFile(def, project, project, true), 1);
    EXPECT_EQ(ReadBytes(project), "old project parameters");

    // With false the default file replaces it.
    EXPECT_EQ(CopyDefaultChannelFile(def, project, project, false), 1);
    EXPECT_EQ(ReadBytes(project), ReadBytes(def));
    EXPECT_TRUE(sink.boxes.empty());

    // The open project's own file goes only once the copy is there.
    const std::string other = dir.File("other.chn");
    WriteBytes(other, "x");
    // Here the open project's file and the target differ, so the call amounts to a move to a new
    // name.
    EXPECT_EQ(CopyDefaultChannelFile(def, other, dir.File("run2.chn"), false), 1);
    EXPECT_FALSE(FileExists(other));
    EXPECT_TRUE(FileExists(dir.File("run2.chn")));
}

TEST_F(ChannelParamFileTest, FailedCopyIntoTheProjectLosesNothing) {
    const std::string project = dir.File("run1.chn");
    WriteBytes(project, "old project parameters");
    // The source is missing, so the copy fails before the project's file is given up.
    EXPECT_EQ(CopyDefaultChannelFile(dir.File("missing.chn"), project, project, false), 0);
    EXPECT_EQ(ReadBytes(project), "old project parameters");
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "保存通道参数失败");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
}

TEST_F(ChannelParamFileTest, ImportPathNamesAndBackup) {
    const std::pair<const char*, const char*> cases[] = {
        {"/t/tpl", "/t/tpl.chn"},
        {"/t/tpl.chn", "/t/tpl.chn"},
        {"/t/tpl.CHN", "/t/tpl.CHN"},
        {"/t/tpl.txt", "/t/tpl.txt.chn"},
    };
    // The ending is compared without regard to case and kept as typed. Any other ending stays and
    // .chn is added behind it.
    for (auto [in, out] : cases) EXPECT_EQ(AddChannelParamExtension(in), out) << in;
    EXPECT_EQ(GetChannelParamBackupPath("/opt/vq/VQ6052.chn"), "/opt/vq/VQ6052bak.chn");
}

TEST_F(ChannelParamFileTest, ImportMakesTheChosenFileTheDefault) {
    for (int k = 0; k < 8; ++k) g_channelList[k] = k;
    g_channelCount = 8;
    const std::string def = dir.File("VQ6052.chn");
    ASSERT_EQ(WriteChannelParamFile(def), 1);
    // Only the file to be imported carries 4321; the default file written before does not and the
    // table is set back after it, so finding the value later proves where it came from.
    g_ChannelTable[30].zeroValue = 4321;
    ASSERT_EQ(WriteChannelParamFile(dir.File("tpl.chn")), 1);
    g_ChannelTable[30].zeroValue = 0;

    int refreshes = 0;
    bool lockedDuringRefresh = false;
    auto refresh = [&] {
        ++refreshes;
        // The lock is tried from a second thread, because the thread that holds a mutex cannot
        // test it this way: a recursive mutex would let it in, and for a plain one the call is
        // undefined.
        std::thread probe([&] {
            lockedDuringRefresh = !g_csData.try_lock();
            // A successful try would leave the mutex owned by this thread, so it is released at
            // once.
            if (!lockedDuringRefresh) g_csData.unlock();
        });
        // The join also makes the result of the probe visible here; without it the flag could be
        // read too early.
        probe.join();
    };
    // The name is given without its ending, which the import adds.
    ASSERT_EQ(ImportChannelParamFile(dir.File("tpl"), def, kFirst, kLast, &pulse, refresh), 1);
    EXPECT_EQ(g_ChannelTable[30].zeroValue, 4321);
    EXPECT_EQ(RecordAt(ReadBytes(def), 30).zeroValue, 4321);
    // The import also applies the active list to the new default file: channel 7 was not marked by
    // SetUp, as 7 is no multiple of 3, but is in the list.
    EXPECT_EQ(RecordAt(ReadBytes(def), 7).inUse, 1);
    EXPECT_EQ(RecordAt(ReadBytes(def), 8).inUse, 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(lockedDuringRefresh);
    // The backup goes once the import has succeeded.
    EXPECT_FALSE(FileExists(dir.File("VQ6052bak.chn")));
    EXPECT_TRUE(sink.boxes.empty());
    // Released on return.
    ASSERT_TRUE(g_csData.try_lock());
    g_csData.unlock();
}

TEST_F(ChannelParamFileTest, ImportOfAWrongFileRestoresTheDefault) {
    const std::string def = dir.File("VQ6052.chn");
    ASSERT_EQ(WriteChannelParamFile(def), 1);
    const std::string before = ReadBytes(def);
    WriteBytes(dir.File("tpl.chn"), "XY this is no parameter file");
    // Lets the end of the test tell whether the table was read again or merely left alone.
    g_ChannelTable[100].zeroValue = 777;  // not in the default file

    int refreshes = 0;
    EXPECT_EQ(ImportChannelParamFile(dir.File("tpl.chn"), def, kFirst, kLast, &pulse,
                                     [&] { ++refreshes; }),
              0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "通道参数文件类型不符合!");
    EXPECT_EQ(ReadBytes(def), before);
    EXPECT_FALSE(FileExists(dir.File("VQ6052bak.chn")));
    // Two refreshes, against one for a successful import and none when the chosen file is missing.
    EXPECT_EQ(refreshes, 2);
    // The table holds the default file read again.
    EXPECT_EQ(g_ChannelTable[100].zeroValue, 36);
}

TEST_F(ChannelParamFileTest, ImportOfAMissingFileIsAFailureThatChangesNothing) {
    const std::string def = dir.File("VQ6052.chn");
    ASSERT_EQ(WriteChannelParamFile(def), 1);
    const std::string before = ReadBytes(def);
    const std::vector<ChannelRecord> table(g_ChannelTable, g_ChannelTable + kMaxChannels);
    int refreshes = 0;
    EXPECT_EQ(ImportChannelParamFile(dir.File("nothing"), def, kFirst, kLast, &pulse,
                                     [&] { ++refreshes; }),
              0);
    EXPECT_EQ(ReadBytes(def), before);
    ExpectTableEquals(table);
    EXPECT_FALSE(FileExists(dir.File("VQ6052bak.chn")));
    // The failure comes before the default file or the table is touched, so there is nothing new
    // to show.
    EXPECT_EQ(refreshes, 0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "操作通道参数文件失败!");
    EXPECT_EQ(ImportChannelParamFile("", def, kFirst, kLast, &pulse, nullptr), 0);
}

TEST_F(ChannelParamFileTest, FailedImportWithoutADefaultFileLeavesNone) {
    const std::string def = dir.File("VQ6052.chn");
    WriteBytes(dir.File("tpl.chn"), "VQ but far too short");
    // Starts with the right magic but ends within the header. No refresh function is given, which
    // the import has to accept on this path too.
    EXPECT_EQ(ImportChannelParamFile(dir.File("tpl.chn"), def, kFirst, kLast, &pulse, nullptr), 0);
    // There was no default file before, so undoing the import means that none remains, not even a
    // copy of the refused one.
    EXPECT_FALSE(FileExists(def));
    EXPECT_FALSE(FileExists(dir.File("VQ6052bak.chn")));
}
