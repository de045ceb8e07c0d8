/*
 * Checks how a channel's calibration record travels between the global channel table and the
 * header at the start of a .tim data file. Build copies a record into a header and a coefficient
 * block, write puts both over the first bytes of an existing file, read fetches them into the
 * caller's structs, and apply puts them into the record the header names. Some tests go through
 * these steps one by one, others through the calls that find the file by directory, project and
 * channel. Byte offsets are checked as well as members, because existing files depend on the
 * layout. The calls return 1 on success and 0 on refusal.
 */
#include "model/DataFileHeader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "ChannelFileTestSupport.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"

using vqtest::ReadBytes;
using vqtest::ScratchDir;
using vqtest::WriteBytes;

namespace {

const std::string kFixture = std::string(VQ_TEST_DATA_DIR) + "/DataFileHeaderCh5.tim";

class DataFileHeaderTest : public ::testing::Test {
protected:
    // The channel table and the correction arrays are globals that outlive a test, while gtest
    // builds a new fixture object, and so a new dir, for each one. Without the reset, records
    // filled by one test would leak into the next.
    void SetUp() override { vqtest::ResetAllChannels(); }
    ScratchDir dir;
};

// A record with a value of its own in every field the header carries.
void FillDistinctRecord(int c) {
    ChannelRecord& r = g_ChannelTable[c];
    SetChannelUnit(r, "kN");
    r.adBase = 2048;
    r.voltageBase = 5000.0f;
    r.rangeVoltage = 10000.0f;
    r.fullScale = 321.5f;
    r.zeroValue = 17;
    r.lineScale = 1.0f;
    r.strainFactor = 2.5f;
    r.kind = kKindStrain;
    r.bridgeType = 4;
    r.gaugeFactor = 2.05f;
    r.gaugeResistance = 350.0f;
    r.leadResistance = 1.5f;
    r.poissonRatio = 0.28f;
    r.correctionFactor = 0.97f;
    r.elasticModulus = 70000.0f;
    // This bit pattern is a NaN: exponent all ones, mantissa not zero. It shows whether the field
    // is carried bit for bit, since a NaN never compares equal to itself and arithmetic may alter
    // its bits.
    r.spare1 = std::bit_cast<float>(0x7fa00003u);
    r.spare2 = 2.0f;
    r.spare3 = 3.0f;
    r.spare4 = 4.0f;
    r.spare5 = 5.0f;
    r.polyEnabled = 1;
    r.spare7 = 0;
    r.correctionScale = 1.25f;
    r.correctionOffset = -3.0f;
    r.polyOrder = 4;
    for (int j = 0; j < 20; ++j) r.polyCoef[j] = 0.5f * j - 1.0f;
    r.alarmEnabled = 0;
    r.jumpIncrement = 12.0f;
    r.alarmUpperLimit = 600.0f;
    r.quadA = 0.001f;
    r.quadB = 0.9f;
    r.quadC = 4.0f;
    // Has to come last, because the derived factors are computed from the fields set above. The
    // round trip compares the whole record, so stale factors here would make it fail.
    UpdateDerivedFactors(r);
}

// Copies the four bytes out, so the offset needs no alignment. There is no bounds check: the
// caller makes sure that off + 4 lies within the string.
int32_t I32At(const std::string& bytes, size_t off) {
    int32_t v;
    std::memcpy(&v, bytes.data() + off, 4);
    return v;
}
float F32At(const std::string& bytes, size_t off) {
    float v;
    std::memcpy(&v, bytes.data() + off, 4);
    return v;
}

}  // namespace

TEST_F(DataFileHeaderTest, ReadsEveryFieldOfAFileWrittenByOffsets) {
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(ReadDataFileHeader(kFixture, &h, &b), 1);
    EXPECT_EQ(h.channel, 5);
    EXPECT_EQ(h.SampleMode, 1);
    EXPECT_FLOAT_EQ(h.SampleFrequency, 50.0f);
    EXPECT_EQ(h.TotalDataCount, 4);
    EXPECT_EQ(h.blockSamples, 1024);
    EXPECT_EQ(h.DataBlockCount, 2);
    EXPECT_EQ(h.TriggerMode, 1);
    EXPECT_EQ(h.TriggerTime, 3);
    EXPECT_EQ(h.DelayDepth, 7);
    EXPECT_EQ(h.adBase, 8192);
    EXPECT_EQ(h.zeroValue, -37);
    // The header holds this field as an integer, so its bits can be compared directly. The record
    // holds it as a float, which is why the check after apply casts it back to bits.
    EXPECT_EQ(h.spare1, 0x7fa00001u);
    EXPECT_EQ(h.polyOrder, 3);
    EXPECT_FLOAT_EQ(h.polyCoef[19], 0.25f * 19);
    EXPECT_FLOAT_EQ(h.quadC, 0.75f);
    // The three quad values are split: quadC sits in the header itself, quadA and quadB in the
    // block behind it. A reader that stops at the end of the header gets only quadC.
    EXPECT_FLOAT_EQ(b.quadA, 0.125f);
    EXPECT_FLOAT_EQ(b.quadB, 2.0f);

    ASSERT_EQ(ApplyDataFileHeader(h, b), 1);
    const ChannelRecord& r = g_ChannelTable[5];
    EXPECT_EQ(GetChannelUnit(r), "με");
    EXPECT_EQ(r.kind, kKindStrain);
    EXPECT_EQ(r.bridgeType, 2);
    EXPECT_FLOAT_EQ(r.elasticModulus, 206000.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(r.spare1), 0x7fa00001u);
    EXPECT_FLOAT_EQ(r.spare5, 5.0f);
    // 2500 / 8192 is about 0.3052 volts per count, and times 500 gives about 152.59 for strain.
    // Both must fit the applied fields, not the values the record had after the reset.
    EXPECT_FLOAT_EQ(r.voltsPerCount, 2500.0f / 8192.0f);
    EXPECT_FLOAT_EQ(r.strainPerCount, 2500.0f / 8192.0f * 500.0f);
    EXPECT_EQ(r.polyEnabled, 1);
    EXPECT_FLOAT_EQ(r.correctionScale, 1.5f);
    EXPECT_FLOAT_EQ(r.correctionOffset, -2.0f);
    EXPECT_EQ(r.alarmEnabled, 0);
    EXPECT_FLOAT_EQ(r.alarmUpperLimit, 800.0f);
    EXPECT_FLOAT_EQ(r.quadA, 0.125f);
    EXPECT_FLOAT_EQ(r.quadB, 2.0f);
    // Not in the header: these keep the record's own values.
    EXPECT_EQ(r.channel, 5);
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.rangeIndex, 0);
}

TEST_F(DataFileHeaderTest, BuiltHeaderHasTheFixedWordsAndTheSamplingValues) {
    FillDistinctRecord(9);
    DataFileSampling s;
    s.SampleMode = 1;
    s.SampleFrequency = 200.0f;
    s.TotalDataCount = 0;
    s.DataBlockCount = 6;
    s.TriggerMode = 2;
    s.TriggerTime = 3;
    s.DelayDepth = 40;
    const std::string path = dir.File("PCH010.tim");
    // The file is filled with 0xAA beforehand, so that zeros written by the update can be told
    // from bytes it left alone.
    WriteBytes(path, std::string(kDataFileHeaderArea, '\xAA'));
    ASSERT_EQ(UpdateChannelDataFileHeader(dir.Path(), "P", 9, s), 1);

    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), size_t(kDataFileHeaderArea));
    EXPECT_EQ(I32At(bytes, 0), 0);
    EXPECT_EQ(I32At(bytes, 4), 0);
    EXPECT_EQ(I32At(bytes, 8), 0);
    EXPECT_EQ(I32At(bytes, 12), 1);
    // The header stores the zero-based channel 9, although the file name carries 010.
    EXPECT_EQ(I32At(bytes, 16), 9);
    EXPECT_EQ(I32At(bytes, 20), 1);
    EXPECT_FLOAT_EQ(F32At(bytes, 24), 200.0f);
    EXPECT_EQ(I32At(bytes, 28), 0);
    EXPECT_EQ(I32At(bytes, 32), 1024);
    EXPECT_EQ(I32At(bytes, 36), 6);
    EXPECT_EQ(I32At(bytes, 40), 2);
    EXPECT_EQ(I32At(bytes, 44), 3);
    EXPECT_EQ(I32At(bytes, 48), 40);
    // The explicit length 3 brings the terminator into the comparison; a plain literal would stop
    // at "kN".
    EXPECT_EQ(std::string(bytes.data() + 52, 3), std::string("kN\0", 3));
    EXPECT_EQ(I32At(bytes, 68), 2048);
    EXPECT_EQ(static_cast<uint32_t>(I32At(bytes, 128)), 0x7fa00003u);
    EXPECT_EQ(I32At(bytes, 148), 0);
    EXPECT_EQ(I32At(bytes, 168), 4);
    EXPECT_FLOAT_EQ(F32At(bytes, 264), 4.0f);
    // The header ends at byte 268 and the block's four words follow: quadA, quadB and two zero
    // words. That makes 284 bytes, from where the 0xAA filling must survive.
    EXPECT_FLOAT_EQ(F32At(bytes, 268), 0.001f);
    EXPECT_FLOAT_EQ(F32At(bytes, 272), 0.9f);
    EXPECT_EQ(I32At(bytes, 276), 0);
    EXPECT_EQ(I32At(bytes, 280), 0);
    // The rest of the header area is not written.
    EXPECT_EQ(bytes.substr(284), std::string(kDataFileHeaderArea - 284, '\xAA'));
}

TEST_F(DataFileHeaderTest, HeaderBuiltAndAppliedBackGivesTheSameRecord) {
    FillDistinctRecord(12);
    const ChannelRecord before = g_ChannelTable[12];
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(BuildDataFileHeader(&h, &b, 12, DataFileSampling{}), 1);

    // Spoil everything the header carries, including the derived factors.
    SetDefaultChannelParam(12);
    g_ChannelTable[12].voltsPerCount = 99.0f;
    g_ChannelTable[12].strainPerCount = 99.0f;
    // spare6 is put back by hand, so this test does not show whether the header carries it.
    g_ChannelTable[12].spare6 = before.spare6;
    ASSERT_EQ(ApplyDataFileHeader(h, b), 1);
    // Compares bytes because spare1 is a NaN. The type and rangeIndex fields are not in the
    // header, so a match also needs SetDefaultChannelParam to leave them as they were before.
    EXPECT_EQ(std::memcmp(&g_ChannelTable[12], &before, sizeof before), 0);
}

TEST_F(DataFileHeaderTest, UnsavedCorrectionWinsOverTheFile) {
    FillDistinctRecord(2);
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(BuildDataFileHeader(&h, &b, 2, DataFileSampling{}), 1);
    SetDefaultChannelParam(2);
    g_CorrectionDirty[2] = 1;
    // The offset comes first, then the scale. With the dirty flag set, 7.5 and 0.5 must replace
    // the header's -3.0 and 1.25, while fields outside the correction, such as jumpIncrement,
    // still come from the header.
    g_CorrectionCopy[2] = CorrectionCopy{7.5f, 0.5f};
    ASSERT_EQ(ApplyDataFileHeader(h, b), 1);
    EXPECT_FLOAT_EQ(g_ChannelTable[2].correctionOffset, 7.5f);
    EXPECT_FLOAT_EQ(g_ChannelTable[2].correctionScale, 0.5f);
    EXPECT_FLOAT_EQ(g_ChannelTable[2].jumpIncrement, 12.0f);
    EXPECT_EQ(g_ChannelTable[2].polyOrder, 4);
}

TEST_F(DataFileHeaderTest, ProjectHeaderOfAnotherChannelIsRefused) {
    // P + CH004.tim whose header names channel 5: neither record changes.
    ASSERT_TRUE(CopyFileSafe(kFixture, dir.File("PCH004.tim")));
    // Both records are kept, since a wrong load could land in the channel asked for (3) or in the
    // one the header names (5).
    const ChannelRecord before3 = g_ChannelTable[3];
    const ChannelRecord before5 = g_ChannelTable[5];
    EXPECT_EQ(LoadChannelHeaderFromFile(dir.Path(), "P", 3), 0);
    EXPECT_EQ(std::memcmp(&g_ChannelTable[3], &before3, sizeof before3), 0);
    EXPECT_EQ(std::memcmp(&g_ChannelTable[5], &before5, sizeof before5), 0);
    // The same file under its own channel's name is taken.
    ASSERT_TRUE(CopyFileSafe(kFixture, dir.File("PCH006.tim")));
    ASSERT_EQ(LoadChannelHeaderFromFile(dir.Path(), "P", 5), 1);
    EXPECT_EQ(g_ChannelTable[5].zeroValue, -37);
    EXPECT_EQ(LoadChannelHeaderFromFile(dir.Path(), "P", 4), 0);  // PCH005.tim is missing
}

TEST_F(DataFileHeaderTest, WriteChangesOnlyTheHeaderBytesOfAnExistingFile) {
    const std::string path = dir.File("long.tim");
    std::string original = ReadBytes(kFixture) + std::string(3000, '\x5C');
    WriteBytes(path, original);
    FillDistinctRecord(0);
    DataFileHeader h;
    CoefficientBlock b;
    BuildDataFileHeader(&h, &b, 0, DataFileSampling{});
    ASSERT_EQ(WriteDataFileHeader(path, h, b), 1);
    const std::string after = ReadBytes(path);
    ASSERT_EQ(after.size(), original.size());
    EXPECT_EQ(after.substr(kDataFileHeaderBytes), original.substr(kDataFileHeaderBytes));
    // The header goes to disk as its memory image. Changing a member's order, type or padding
    // therefore changes the file format.
    EXPECT_EQ(std::memcmp(after.data(), &h, sizeof h), 0);
}

TEST_F(DataFileHeaderTest, WriteNeverCreatesAFileAndRefusesAReadOnlyOne) {
    DataFileHeader h;
    CoefficientBlock b;
    BuildDataFileHeader(&h, &b, 0, DataFileSampling{});
    const std::string missing = dir.File("missing.tim");
    EXPECT_EQ(WriteDataFileHeader(missing, h, b), 0);
    EXPECT_FALSE(FileExists(missing));

    const std::string ro = dir.File("ro.tim");
    const std::string original = ReadBytes(kFixture);
    WriteBytes(ro, original);
    ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
    EXPECT_EQ(WriteDataFileHeader(ro, h, b), 0);
    EXPECT_EQ(ReadBytes(ro), original);
    // The same call succeeds once the attribute is cleared, so the refusal above came from the
    // file's mode and not from its content.
    ClearReadOnlyAttribute(ro);
    EXPECT_EQ(WriteDataFileHeader(ro, h, b), 1);
}

TEST_F(DataFileHeaderTest, DamagedOrForeignFilesAreUnreadable) {
    const std::string good = ReadBytes(kFixture);
    // Patches only the channel word at bytes 16 to 19. The rest stays valid, so a refusal can only
    // come from the channel number.
    auto withChannel = [&](int32_t c) {
        std::string s = good;
        std::memcpy(s.data() + 16, &c, 4);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", std::string()},
        {"one byte short of header and block", good.substr(0, kDataFileHeaderBytes - 1)},
        {"header without its block", good.substr(0, 268)},
        {"channel -1", withChannel(-1)},
        {"channel 128", withChannel(128)},
        {"channel huge", withChannel(0x40000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.tim");
        WriteBytes(path, c.bytes);
        DataFileHeader h;
        CoefficientBlock b;
        // Different fillings for the two structs reveal a partial write: a failed read must leave
        // four 0x11 bytes in channel and four 0x22 bytes in reserved[0].
        std::memset(&h, 0x11, sizeof h);
        std::memset(&b, 0x22, sizeof b);
        EXPECT_EQ(ReadDataFileHeader(path, &h, &b), 0);
        EXPECT_EQ(h.channel, 0x11111111);  // outputs untouched
        EXPECT_EQ(b.reserved[0], 0x22222222u);
    }
    // Exactly header and block is enough.
    WriteBytes(dir.File("short.tim"), good.substr(0, kDataFileHeaderBytes));
    DataFileHeader h;
    CoefficientBlock b;
    EXPECT_EQ(ReadDataFileHeader(dir.File("short.tim"), &h, &b), 1);
    EXPECT_EQ(ReadDataFileHeader(dir.File("none.tim"), &h, &b), 0);
}

TEST_F(DataFileHeaderTest, ApplyRefusesAChannelOutsideTheTable) {
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(BuildDataFileHeader(&h, &b, 0, DataFileSampling{}), 1);
    // Serves as a marker: if a refused header reached a record in the table, the loop below would
    // find 555 instead of 0.
    h.zeroValue = 555;
    for (int c : {-1, 128, 1 << 20}) {
        h.channel = c;
        EXPECT_EQ(ApplyDataFileHeader(h, b), 0) << c;
    }
    for (int c = 0; c < kMaxChannels; ++c) EXPECT_EQ(g_ChannelTable[c].zeroValue, 0);
    EXPECT_EQ(BuildDataFileHeader(&h, &b, 128, DataFileSampling{}), 0);
}

TEST_F(DataFileHeaderTest, PolynomialOrderFromAFileStaysInsideTheCoefficients) {
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(BuildDataFileHeader(&h, &b, 1, DataFileSampling{}), 1);
    // Pairs of stored and applied order. The 20 coefficients have indices 0 to 19, so -5 becomes 0
    // and 20 becomes 19. The order is clamped and the header still accepted, so the other fields
    // are applied.
    const std::pair<int32_t, int32_t> cases[] = {{-5, 0}, {0, 0}, {19, 19}, {20, 19}, {1 << 30, 19}};
    for (auto [stored, applied] : cases) {
        h.polyOrder = stored;
        ASSERT_EQ(ApplyDataFileHeader(h, b), 1);
        EXPECT_EQ(g_ChannelTable[1].polyOrder, applied) << stored;
    }
}

TEST_F(DataFileHeaderTest, UnitTextIsAlwaysTerminated) {
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(BuildDataFileHeader(&h, &b, 1, DataFileSampling{}), 1);
    // 16 letters without a terminator keep 15.
    std::memcpy(h.unit, "ABCDEFGHIJKLMNOP", 16);
    ASSERT_EQ(ApplyDataFileHeader(h, b), 1);
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[1]), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(g_ChannelTable[1].unit[15], '\0');
    // 14 letters and a two-byte character at 14..15: the character is dropped whole.
    std::memcpy(h.unit, "ABCDEFGHIJKLMN\xA6\xCC", 16);
    // Only 15 of the 16 bytes can hold text. Cutting at 15 would keep \xA6 without its second
    // byte, so the cut moves back to 14.
    ASSERT_EQ(ApplyDataFileHeader(h, b), 1);
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[1]), "ABCDEFGHIJKLMN");
    // A record whose unit lost its terminator still builds a terminated header.
    std::memcpy(g_ChannelTable[1].unit, "0123456789abcdef", 16);
    ASSERT_EQ(BuildDataFileHeader(&h, &b, 1, DataFileSampling{}), 1);
    // Building std::string from h.unit reads up to the terminator, so this line relies on the very
    // rule it checks.
    EXPECT_EQ(std::string(h.unit), "0123456789abcde");
}

TEST_F(DataFileHeaderTest, CommonFileHeaderBytes) {
    CommonFileHeader h;
    InitCommonFileHeader(&h);
    // Compared as raw bytes to pin the byte order, low byte first: 0x08, 0x01 stands for 0x0108.
    const unsigned char expected[16] = {0x56, 0x51, 0, 0, 0x08, 0x01, 0, 0,
                                        0,    0,    0, 0, 0x08, 0x01, 0, 0};
    EXPECT_EQ(std::memcmp(&h, expected, 16), 0);
}

TEST_F(DataFileHeaderTest, DataFilePathJoinsProjectNameAndLabel) {
    // The number in the name is the channel plus one, padded to three digits: 0 gives 001 and 127
    // gives 128.
    EXPECT_EQ(GetChannelDataFilePath("/data/run1", "run1", 0), "/data/run1/run1CH001.tim");
    EXPECT_EQ(GetChannelDataFilePath("/data/run1", "run1", 127), "/data/run1/run1CH128.tim");
}
