/*
 * Tests the table of virtual channels in its two roles: as a set of formula records saved to and
 * loaded from a .vit file, and as the calculator that serves a recording. For the second role the
 * order is records, PrepareRealtime, ComputeSample or ComputeBlock, FreeBuffers, then the headers;
 * PrepareRealtime takes the records as they stand and later edits wait. Raw rows are indexed by
 * position in the project's channel list, while conversions go by global channel number. Their
 * settings sit in the global g_ChannelTable, so tests that compute set it up first.
 */
#include "derived/CVirtualTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DerivedTestSupport.h"
#include "model/DataFileHeader.h"
#include "platform/Files.h"

using namespace dertest;

namespace {

// The record's own channel number is 128 plus its index, the numbering that the set file and the
// data file headers show as well.
VirtualChannelRecord MakeRecord(int v, const std::string& formula, const std::string& label,
                                int enabled = 1) {
    VirtualChannelRecord r;
    r.channel = 128 + v;
    r.scale = 1.0f;
    r.SetFormula(formula);
    r.SetLabel(label);
    r.enabled = enabled;
    return r;
}

// SetCount comes before SetRecord, which fills entries by index. The records all get the label
// "v", which the test of names relies on.
void Fill(CVirtualTable& table, const std::vector<std::string>& formulas) {
    table.SetCount(static_cast<int>(formulas.size()));
    for (size_t v = 0; v < formulas.size(); ++v)
        table.SetRecord(static_cast<int>(v), MakeRecord(static_cast<int>(v), formulas[v], "v"));
}

class VirtualTableTest : public ::testing::Test {
protected:
    ChannelGuard guard;
    ScratchDir dir;
};

// Pins the file layout: 264 bytes of header, then 1052 bytes for each record. Inside a record the
// channel is at 0, the formula at 8 (1024 bytes), the label at 1032 (16 bytes) and the enabled
// flag at 1048. Three records make 264 + 3156 = 3420 bytes.
TEST_F(VirtualTableTest, SetFileKeepsRecordsByteForByte) {
    CVirtualTable table;
    table.SetCount(3);
    table.SetRecord(0, MakeRecord(0, "Ch01 + Ch02 ", "和"));
    table.SetRecord(1, MakeRecord(1, "Ch03 * 2.500000 ", "扭矩通道", 0));
    table.SetRecord(2, MakeRecord(2, "", ""));
    const std::string path = dir.File("P.vit");
    ASSERT_TRUE(table.SaveVit(path));

    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 264u + 3u * 1052u);
    EXPECT_EQ(bytes.substr(0, 2), "VQ");
    uint16_t count;
    std::memcpy(&count, bytes.data() + 10, 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Int32At(bytes, 4), 264);
    EXPECT_EQ(Int32At(bytes, 12), 264);
    EXPECT_EQ(bytes.substr(16, 248), std::string(248, '\0'));
    EXPECT_EQ(Int32At(bytes, 264), 128);
    EXPECT_EQ(Int32At(bytes, 264 + 1052), 129);
    // The explicit length of 13 keeps the terminating zero in the comparison; without it the
    // string would end before that zero.
    EXPECT_EQ(bytes.substr(264 + 8, 13), std::string("Ch01 + Ch02 \0", 13));
    EXPECT_EQ(Int32At(bytes, 264 + 1052 + 1048), 0);

    CVirtualTable back;
    ASSERT_EQ(back.LoadVit(path), CVirtualTable::kLoaded);
    ASSERT_EQ(back.GetCount(), 3);
    // Compares whole structs, so the bytes behind the text terminators must survive as well.
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(std::memcmp(&back.GetRecord(v), &table.GetRecord(v), sizeof(VirtualChannelRecord)), 0)
            << v;
    EXPECT_EQ(back.GetName(1), "扭矩通道");
    EXPECT_EQ(back.GetRecord(1).GetFormula(), "Ch03 * 2.500000 ");
}

TEST_F(VirtualTableTest, EmptySetIsItsHeaderAlone) {
    CVirtualTable table;
    const std::string path = dir.File("empty.vit");
    ASSERT_TRUE(table.SaveVit(path));
    EXPECT_EQ(GetFileSize(path), 16);

    CVirtualTable back;
    Fill(back, {"Ch01 "});
    EXPECT_EQ(back.LoadVit(path), CVirtualTable::kLoaded);
    EXPECT_EQ(back.GetCount(), 0);
}

// A missing file empties the table, whereas a damaged one leaves it alone; callers can tell the
// two apart by the result.
TEST_F(VirtualTableTest, MissingSetGivesEmptyTable) {
    CVirtualTable table;
    Fill(table, {"Ch01 ", "Ch02 "});
    EXPECT_EQ(table.LoadVit(dir.File("none.vit")), CVirtualTable::kMissing);
    EXPECT_EQ(table.GetCount(), 0);
}

// Each case damages a good two-record file; the table keeps what it had.
struct DamageCase {
    // Becomes part of the test name, so it should hold only letters and digits and must be unique
    // in the list.
    const char* name;
    std::function<void(std::string&)> damage;
};

class VirtualTableDamageTest : public VirtualTableTest,
                               public ::testing::WithParamInterface<DamageCase> {};

TEST_P(VirtualTableDamageTest, DamagedSetIsRefusedWhole) {
    CVirtualTable source;
    Fill(source, {"Ch01 ", "Ch02 "});
    const std::string path = dir.File("bad.vit");
    ASSERT_TRUE(source.SaveVit(path));
    std::string bytes = ReadBytes(path);
    GetParam().damage(bytes);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));

    CVirtualTable table;
    // Three records, unlike the file's two, so that keeping the old content, loading the file and
    // emptying the table give different counts.
    Fill(table, {"Ch05 ", "Ch06 ", "Ch07 "});
    EXPECT_EQ(table.LoadVit(path), CVirtualTable::kDamaged);
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetRecord(0).GetFormula(), "Ch05 ");
    EXPECT_EQ(table.GetRecord(2).GetFormula(), "Ch07 ");
}

// Both setters write in the machine's byte order: the count in two bytes at 10, the start of the
// records in four bytes at 12.
void SetCountField(std::string& b, uint16_t n) { std::memcpy(b.data() + 10, &n, 2); }
void SetOffsetField(std::string& b, uint32_t n) { std::memcpy(b.data() + 12, &n, 4); }

// The good file has 264 + 2 * 1052 = 2368 bytes. An offset of 1316 leaves room for one record
// where two are due. 0xFFFFFFF0 plus 2104 wraps in 32 bits to 2088, which would seem to lie inside
// the file, so a bounds check in that width would accept it. Eleven bytes end in the middle of the
// count field. The last case keeps a count of 2 and is refused for its size of 134921 bytes alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualTableDamageTest,
    ::testing::Values(
        DamageCase{"CountAbove128", [](std::string& b) { SetCountField(b, 129); }},
        DamageCase{"CountLargest", [](std::string& b) { SetCountField(b, 0xFFFF); }},
        DamageCase{"ShorterThanCount", [](std::string& b) { b.resize(264 + 1052 + 500); }},
        DamageCase{"CountOneMoreThanRecords", [](std::string& b) { SetCountField(b, 3); }},
        DamageCase{"OffsetPastEnd", [](std::string& b) { SetOffsetField(b, 264 + 1052); }},
        DamageCase{"OffsetHuge", [](std::string& b) { SetOffsetField(b, 0xFFFFFFF0u); }},
        DamageCase{"OffsetInsideHeader", [](std::string& b) { SetOffsetField(b, 4); }},
        DamageCase{"HeaderCut", [](std::string& b) { b.resize(11); }},
        // Nothing follows 128 records after the offset.
        DamageCase{"LongerThan128Records", [](std::string& b) { b.resize(264 + 128 * 1052 + 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualTableTest, ReadersFollowTheStoredOffset) {
    CVirtualTable source;
    Fill(source, {"Ch01 ", "Ch02 "});
    const std::string path = dir.File("moved.vit");
    ASSERT_TRUE(source.SaveVit(path));
    std::string bytes = ReadBytes(path);
    // The records 40 bytes further on, and bytes after them that nobody reads.
    bytes.insert(264, std::string(40, '\x7F'));
    // Unlike the case of the overlong file, 2508 bytes stay far below what 128 records take, so
    // the extra bytes are tolerated.
    bytes.append(100, '\x01');
    const uint32_t offset = 304;
    std::memcpy(bytes.data() + 12, &offset, 4);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    CVirtualTable table;
    ASSERT_EQ(table.LoadVit(path), CVirtualTable::kLoaded);
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetRecord(1).GetFormula(), "Ch02 ");
}

TEST_F(VirtualTableTest, TextsFromFileAreTerminatedInsideTheirFields) {
    CVirtualTable source;
    Fill(source, {"Ch01 "});
    const std::string path = dir.File("raw.vit");
    ASSERT_TRUE(source.SaveVit(path));
    std::string bytes = ReadBytes(path);
    // Fills the formula field to its last byte, leaving no terminator. Loading must put one in the
    // last place, so 1023 of the 1024 characters remain.
    std::memset(bytes.data() + 264 + 8, 'x', 1024);
    // 15 ASCII bytes and the first byte of a GBK character in the last place.
    std::memset(bytes.data() + 264 + 1032, 'a', 15);
    bytes[264 + 1047] = static_cast<char>(0xB2);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));

    CVirtualTable table;
    ASSERT_EQ(table.LoadVit(path), CVirtualTable::kLoaded);
    EXPECT_EQ(table.GetRecord(0).GetFormula(), std::string(1023, 'x'));
    // The lone lead byte in the sixteenth place gives way to the terminator and does not turn up
    // in the name.
    EXPECT_EQ(table.GetName(0), std::string(15, 'a'));
}

TEST_F(VirtualTableTest, SaveGoesToTheDefaultSetAndTheOpenProjectsSet) {
    CVirtualTable table;
    Fill(table, {"Ch01 ", "Ch02 "});
    const std::string project = dir.File("proj");
    ASSERT_TRUE(MakeDirs(project));
    EXPECT_EQ(CVirtualTable::DefaultSetPath(dir.Path()), dir.Path() + "/vqdas.vit");
    EXPECT_EQ(CVirtualTable::ProjectSetPath(project, "P"), project + "/P.vit");

    EXPECT_TRUE(table.SaveVirtualChannels(dir.Path(), project, "P", false));
    EXPECT_TRUE(FileExists(dir.File("vqdas.vit")));
    EXPECT_FALSE(FileExists(project + "/P.vit"));
    EXPECT_TRUE(table.SaveVirtualChannels(dir.Path(), project, "P", true));
    CVirtualTable back;
    ASSERT_EQ(back.Load(project + "/P.vit"), CVirtualTable::kLoaded);
    EXPECT_EQ(back.GetCount(), 2);
    // A project folder that is gone fails the save but still writes the default set.
    RemoveFile(dir.File("vqdas.vit"));
    // The default set was removed just before, so its presence afterwards proves that this call
    // wrote it although the project's part failed.
    EXPECT_FALSE(table.SaveVirtualChannels(dir.Path(), dir.File("gone"), "P", true));
    EXPECT_TRUE(FileExists(dir.File("vqdas.vit")));
}

TEST_F(VirtualTableTest, NamesOutsideTheRecordsAreOneBlank) {
    CVirtualTable table;
    Fill(table, {"Ch01 "});
    EXPECT_EQ(table.GetName(-1), " ");
    EXPECT_EQ(table.GetName(1), " ");
    EXPECT_EQ(table.GetName(500), " ");
    EXPECT_EQ(table.GetName(0), "v");
}

TEST_F(VirtualTableTest, ComputeWithoutRecordsTouchesNothing) {
    CVirtualTable table;
    ASSERT_TRUE(table.PrepareRealtime(2, 1024));
    EXPECT_EQ(table.Count(), 0);
    float raw[4] = {1, 2, 3, 4};
    float out[4] = {-1, -1, -1, -1};
    const float* rawRows[2] = {raw, raw};
    float* outRows[2] = {out, out};
    EXPECT_EQ(table.ComputeBlock(rawRows, outRows, 2, 4), 0);
    table.ComputeSample(rawRows, 2, 0, outRows);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[3], -1.0f);
}

// Project channels 0, 2 and 4 (Ch01, Ch03, Ch05) with known conversions.
class VirtualComputeTest : public VirtualTableTest {
protected:
    // Runs before each test and gives three different conversions, so a mixed-up channel shows in
    // the result. With the polynomial on, channel 2 uses 1 + 3 * (raw + 1) and its slope of 2
    // plays no part: raw 2 gives 10, not 5.
    void SetUp() override {
        SetChannelList({0, 2, 4});
        SetLinearChannel(0, 0.5f);                         // raw / 2
        SetLinearChannel(2, 1.0f, 2.0f, 1.0f);             // 2 raw + 1
        SetLinearChannel(4, 0.25f, 1.0f, 0.0f, 2.0f, -3.0f);  // raw / 4 x 2 - 3
        // Channel 2 with its polynomial on: 1 + 3 x, x = raw + c.
        g_ChannelTable[2].polyEnabled = 1;
        g_ChannelTable[2].polyOrder = 1;
        g_ChannelTable[2].polyCoef[0] = 1.0f;
        g_ChannelTable[2].polyCoef[1] = 3.0f;
    }
    static float Ch01(float raw) { return raw * 0.5f; }
    static float Ch03(float raw) { return 1.0f + 3.0f * (raw + 1.0f); }
    static float Ch05(float raw) { return raw * 0.25f * 2.0f - 3.0f; }
};

TEST_F(VirtualComputeTest, BlockConversionFollowsEachChannelsRecord) {
    struct Case {
        int channel;
        float raw;
        float value;
    } cases[] = {{0, 10.0f, 5.0f}, {0, -3.0f, -1.5f}, {2, 2.0f, 10.0f}, {4, 8.0f, 1.0f}, {4, 0.0f, -3.0f}};
    for (const Case& c : cases) {
        float v = c.raw;
        ConvertBlockToEU(1, &v, c.channel);
        EXPECT_FLOAT_EQ(v, c.value) << c.channel << " " << c.raw;
    }
    float untouched = 7.0f;
    // 128 and -1 lie just outside the valid numbers 0 to 127, and the value passes through
    // unchanged.
    ConvertBlockToEU(1, &untouched, 128);
    ConvertBlockToEU(1, &untouched, -1);
    EXPECT_EQ(untouched, 7.0f);
}

TEST_F(VirtualComputeTest, BlockAndNewestSampleGiveTheSameResults) {
    CVirtualTable table;
    Fill(table, {"Ch01 + Ch03 ", "( Ch05 - Ch01 ) * 2.000000 ", "Ch03 / Ch01 ", "Ch01 "});
    constexpr int L = 16;
    ASSERT_TRUE(table.PrepareRealtime(3, L));
    ASSERT_EQ(table.Count(), 4);

    std::vector<float> raw[3];
    for (int k = 0; k < 3; ++k) raw[k].assign(L, 0.0f);
    for (int i = 0; i < L; ++i) {
        // Makes Ch01 zero at i = 3, where Ch03 / Ch01 divides by the floor: raw 3 on channel 2
        // gives 13, and 13 / 1e-15 = 1.3e16 is finite.
        raw[0][i] = static_cast<float>(2 * i - 6);  // 0 at i = 3
        raw[1][i] = static_cast<float>(i);
        raw[2][i] = static_cast<float>(40 - 4 * i);
    }
    const float* rawRows[3] = {raw[0].data(), raw[1].data(), raw[2].data()};
    std::vector<float> live[4], block[4];
    float* liveRows[4];
    float* blockRows[4];
    for (int v = 0; v < 4; ++v) {
        live[v].assign(L, -99.0f);
        block[v].assign(L, -99.0f);
        liveRows[v] = live[v].data();
        blockRows[v] = block[v].data();
    }
    for (int i = 0; i < L; ++i) table.ComputeSample(rawRows, 3, i, liveRows);
    EXPECT_EQ(table.GetRunningTotal(), L);
    // ComputeBlock returns the running total, which already holds the L samples computed one by
    // one; the table is not prepared anew in between.
    EXPECT_EQ(table.ComputeBlock(rawRows, blockRows, 3, L), 2 * L);

    for (int i = 0; i < L; ++i) {
        const float a = Ch01(raw[0][i]), c = Ch03(raw[1][i]), e = Ch05(raw[2][i]);
        EXPECT_FLOAT_EQ(block[0][i], a + c) << i;
        EXPECT_FLOAT_EQ(block[1][i], (e - a) * 2.0f) << i;
        EXPECT_FLOAT_EQ(block[3][i], a) << i;
        // Exact comparison without tolerance. It also covers the division, which has no expected
        // value of its own above.
        for (int v = 0; v < 4; ++v) EXPECT_EQ(live[v][i], block[v][i]) << v << " " << i;
    }
    // The division by the zero sample of Ch01 never traps and stays finite.
    EXPECT_TRUE(std::isfinite(block[2][3]));
}

TEST_F(VirtualComputeTest, BlockLengthLimitsWhatIsComputed) {
    CVirtualTable table;
    Fill(table, {"Ch01 "});
    ASSERT_TRUE(table.PrepareRealtime(3, 4));
    std::vector<float> raw(8, 2.0f);
    const float* rawRows[3] = {raw.data(), raw.data(), raw.data()};
    std::vector<float> out(8, -1.0f);
    float* outRows[1] = {out.data()};
    EXPECT_EQ(table.ComputeBlock(rawRows, outRows, 3, 8), 4);
    EXPECT_EQ(out[3], 1.0f);
    EXPECT_EQ(out[4], -1.0f);
    // The newest sample past the block is ignored.
    table.ComputeSample(rawRows, 3, 4, outRows);
    table.ComputeSample(rawRows, 3, -1, outRows);
    EXPECT_EQ(out[4], -1.0f);
    // More channels than were prepared read only the prepared ones.
    EXPECT_EQ(table.ComputeBlock(rawRows, outRows, 100, 2), 6);
}

TEST_F(VirtualComputeTest, RecordsChangedDuringARecordingWaitForTheNext) {
    CVirtualTable table;
    Fill(table, {"Ch01 ", "Ch03 "});
    ASSERT_TRUE(table.PrepareRealtime(3, 8));
    // Edits the table between PrepareRealtime and the computation. Count and formulas of the
    // running recording must not follow it.
    Fill(table, {"Ch05 ", "Ch05 ", "Ch05 "});
    EXPECT_EQ(table.Count(), 2);
    float raw[3][8] = {{4}, {0}, {0}};
    const float* rawRows[3] = {raw[0], raw[1], raw[2]};
    float out[2][8] = {};
    float* outRows[2] = {out[0], out[1]};
    table.ComputeSample(rawRows, 3, 0, outRows);
    EXPECT_EQ(out[0][0], 2.0f);
    EXPECT_EQ(out[1][0], 4.0f);

    // The headers go to the two files the recording made, not to three.
    for (int v = 0; v < 2; ++v) WriteFloatFile(GetVirtualDataFilePath(dir.Path(), "P", v), {1, 2, 3});
    // Count falls to 0 with the buffers, yet the headers still go to two files, so the number of
    // channels recorded is remembered apart from it.
    table.FreeBuffers(3);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_TRUE(table.WriteVirHeaders(dir.Path(), "P", 3));
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(dir.Path(), "P", 2)));
}

TEST_F(VirtualTableTest, LiveHeadersCarryTagChannelAndSampleCount) {
    CVirtualTable table;
    Fill(table, {"Ch01 ", "Ch01 "});
    SetChannelList({0});
    ASSERT_TRUE(table.PrepareRealtime(1, 1024));
    std::vector<float> samples(1500);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) * 0.5f;
    for (int v = 0; v < 2; ++v) WriteFloatFile(GetVirtualDataFilePath(dir.Path(), "run", v), samples);
    // Junk in the header area must not survive.
    std::string first = ReadBytes(GetVirtualDataFilePath(dir.Path(), "run", 0));
    // The header writer has to clear the first 268 bytes, not merely set its own fields.
    std::memset(first.data(), 0x5A, 268);
    ASSERT_TRUE(WriteFileReplacing(GetVirtualDataFilePath(dir.Path(), "run", 0), first));

    CVirtualChannelSource& source = table;
    // Called through the interface, where the name comes before the directory; WriteVirHeaders
    // takes them the other way round.
    source.WriteHeaders("run", dir.Path(), 1500);
    for (int v = 0; v < 2; ++v) {
        const std::string path = GetVirtualDataFilePath(dir.Path(), "run", v);
        const std::string bytes = ReadBytes(path);
        // Samples start at byte 2048, four bytes each, so 1500 of them make 8048.
        ASSERT_EQ(bytes.size(), 2048u + 4u * 1500u);
        // 21590 is 0x5456, stored low byte first as 0x56 0x54, the letters VT.
        EXPECT_EQ(Int32At(bytes, 0), 21590);
        EXPECT_EQ(bytes.substr(0, 4), std::string("VT\0\0", 4));
        EXPECT_EQ(Int32At(bytes, 16), 128 + v);
        EXPECT_EQ(Int32At(bytes, 28), 1500);
        EXPECT_EQ(Int32At(bytes, 32), 1500);
        for (size_t at = 0; at < 268; at += 4)
            if (at != 0 && at != 16 && at != 28 && at != 32) {
                EXPECT_EQ(Int32At(bytes, at), 0) << at;
            }
        EXPECT_EQ(DataFileValues<float>(path), samples);
    }
    EXPECT_EQ(GetVirtualDataFilePath(dir.Path(), "run", 0), dir.Path() + "/run_V001.vir");
}

TEST_F(VirtualTableTest, LiveHeadersNeverCreateAMissingFile) {
    CVirtualTable table;
    Fill(table, {"Ch01 "});
    SetChannelList({0});
    ASSERT_TRUE(table.PrepareRealtime(1, 1024));
    EXPECT_FALSE(table.WriteVirHeaders(dir.Path(), "gone", 10));
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(dir.Path(), "gone", 0)));
}

TEST_F(VirtualTableTest, ReadVirtualDataReadsFromTheSampleArea) {
    std::vector<float> samples(40);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 100.0f + static_cast<float>(i);
    WriteFloatFile(GetVirtualDataFilePath(dir.Path(), "P", 4), samples);

    float out[12];
    std::fill(std::begin(out), std::end(out), -1.0f);
    ASSERT_EQ(ReadVirtualData(dir.Path(), "P", 4, 10, 0, out), 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], 100.0f + static_cast<float>(i));
    EXPECT_EQ(out[10], -1.0f);

    // A read past the end keeps what it can't fill.
    std::fill(std::begin(out), std::end(out), -1.0f);
    // The file has 40 samples, so from 35 on only five are left. Index 4 receives 100 + 39 = 139,
    // the rest of the buffer keeps its content and the call still reports 1.
    ASSERT_EQ(ReadVirtualData(dir.Path(), "P", 4, 12, 35, out), 1);
    EXPECT_EQ(out[4], 139.0f);
    EXPECT_EQ(out[5], -1.0f);

    EXPECT_EQ(ReadVirtualData(dir.Path(), "P", 5, 10, 0, out), 0);
    EXPECT_EQ(ReadVirtualData(dir.Path(), "P", 4, 10, -1, out), 0);
    EXPECT_EQ(ReadVirtualData(dir.Path(), "P", -1, 10, 0, out), 0);
}

}  // namespace

namespace {

// A formula that does not parse, or that names a channel the project has
// not, can't be computed: the recording would keep zeros or a copy of
// another channel in its place.
TEST_F(VirtualComputeTest, RecordsThatCantBeComputedAreNamedWithTheirReason) {
    struct Case {
        const char* formula;
        const char* reason;
    };
    // An empty reason means the record can be computed. The others report a formula that does not
    // parse, a channel outside the project's list, or a word that is neither number nor channel.
    // The evaluator counts such a word as 0, so this check is stricter than parsing: "Ch01 * k "
    // parses and is still named here.
    const Case cases[] = {
        {"Ch01 * 2.000000 ", ""},
        {"( Ch05 - Ch01 ) / Ch03 ", ""},
        {"-1.5 ", ""},
        {"Ch01 + ", "运算公式解析错误"},
        {"Ch01 Ch03 ", "运算公式解析错误"},
        {"", "运算公式解析错误"},
        {"Ch01 + Ch02 ", "通道Ch02不在本项目中"},  // channel 1: not in 0, 2, 4
        {"Ch40 * 2.000000 ", "通道Ch40不在本项目中"},
        {"Ch00 ", "“Ch00”既不是数也不是通道"},
        {"Ch01 * k ", "“k”既不是数也不是通道"},
        {"Ch01 * 2.500000 + -1e-07 ", ""},
    };
    const int32_t list[] = {0, 2, 4};
    for (const Case& c : cases) {
        CVirtualTable table;
        Fill(table, {c.formula});
        EXPECT_EQ(table.UncomputableReason(0, list, 3), c.reason) << c.formula;
    }
}

TEST_F(VirtualComputeTest, QuestionNamesEveryChannelThatCantBeComputed) {
    CVirtualTable table;
    // Records 2, 4 and 5 fail. The question numbers them from 1, drops the blank at the end of a
    // formula, and marks an empty one with a word in its place.
    Fill(table, {"Ch01 ", "Ch01 + ", "Ch03 ", "Ch09 * 2.000000 ", ""});
    const int32_t list[] = {0, 2, 4};
    EXPECT_EQ(table.UncomputableQuestion(list, 3),
              "下列虚拟通道无法计算，本次采样不记录它们：\n"
              "虚拟CH002：Ch01 +（运算公式解析错误）\n"
              "虚拟CH004：Ch09 * 2.000000（通道Ch09不在本项目中）\n"
              "虚拟CH005：（空）（运算公式解析错误）\n\n"
              "是否继续采样？");
    Fill(table, {"Ch01 ", "Ch05 - Ch03 "});
    EXPECT_EQ(table.UncomputableQuestion(list, 3), "");
}

// During the recording such a record is left out: it computes nothing, its
// live block stays zero, and no header goes to a file of its.
TEST_F(VirtualComputeTest, ChannelsThatCantBeComputedAreLeftOutOfTheRecording) {
    CVirtualTable table;
    Fill(table, {"Ch01 + ", "Ch03 ", "Ch02 "});
    ASSERT_TRUE(table.PrepareRealtime(3, 8));
    EXPECT_EQ(table.Count(), 3);  // every record keeps its index
    // Record 0 does not parse; record 2 names Ch02, global channel 1, which is not in the list 0,
    // 2, 4.
    EXPECT_FALSE(table.IsComputed(0));
    EXPECT_TRUE(table.IsComputed(1));
    EXPECT_FALSE(table.IsComputed(2));
    float raw[3][8] = {{4, 6}, {1, 2}, {8, 8}};
    const float* rawRows[3] = {raw[0], raw[1], raw[2]};
    float out[3][8] = {};
    float* outRows[3] = {out[0], out[1], out[2]};
    table.ComputeSample(rawRows, 3, 0, outRows);
    table.ComputeSample(rawRows, 3, 1, outRows);
    // An evaluator alone would fall back to the first channel of the unparsed formula; the table
    // has to leave the row as it is instead.
    EXPECT_EQ(out[0][0], 0.0f);  // not Ch01's 2
    EXPECT_EQ(out[0][1], 0.0f);
    EXPECT_EQ(out[1][0], Ch03(1));
    EXPECT_EQ(out[1][1], Ch03(2));
    EXPECT_EQ(out[2][1], 0.0f);
    EXPECT_EQ(table.ComputeBlock(rawRows, outRows, 3, 2), 4);
    EXPECT_EQ(out[0][0], 0.0f);
    EXPECT_EQ(out[1][1], Ch03(2));

    WriteFloatFile(GetVirtualDataFilePath(dir.Path(), "P", 1), {1, 2});
    table.FreeBuffers(3);
    // Succeeds although records 0 and 2 have no files: a record left out of the recording does not
    // count as a missing file.
    EXPECT_TRUE(table.WriteVirHeaders(dir.Path(), "P", 2));
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(dir.Path(), "P", 0)));
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(dir.Path(), "P", 2)));
    EXPECT_EQ(Int32At(ReadBytes(GetVirtualDataFilePath(dir.Path(), "P", 1)), 28), 2);
}

}  // namespace
