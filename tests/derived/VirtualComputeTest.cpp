/*
 * Runs the calculation of virtual channels from end to end on real files in a scratch folder. A
 * test writes 16-bit samples for the source channels, puts formulas into the table, calls
 * ComputeVirtualChannelFiles and reads the results back as floats or raw bytes. The expected
 * values rest on the linear scaling that SetUp gives the three channels, so the two have to change
 * together. The last two tests leave out source files to show when a run goes on and when it stops
 * with the old result untouched.
 */
#include "derived/VirtualCompute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "DerivedTestSupport.h"
#include "derived/CVirtualTable.h"

using namespace dertest;

namespace {

class VirtualComputeFilesTest : public ::testing::Test {
protected:
    ChannelGuard guard;
    ScratchDir dir;
    InstalledSink sink{IDOK};  // every box answered OK
    CVirtualTable table;
    // Channels 0, 2 and 4: Ch01, Ch03 and Ch05 in formulas.
    const int32_t channels[3] = {0, 2, 4};

    void SetUp() override {
        // Raw samples convert as raw x 0.5 for Ch01, raw x 2 + 1 for Ch03 and raw x 0.25 for Ch05;
        // the value checks repeat these factors.
        SetLinearChannel(0, 0.5f);
        SetLinearChannel(2, 1.0f, 1.0f, 0.0f, 2.0f, 1.0f);
        SetLinearChannel(4, 0.25f);
    }
    void Formulas(const std::vector<std::string>& formulas) {
        table.SetCount(static_cast<int>(formulas.size()));
        for (size_t v = 0; v < formulas.size(); ++v) {
            VirtualChannelRecord r;
            // Row v gets channel number 128 + v, which the first test finds again at byte 16 of
            // the result file.
            r.channel = 128 + static_cast<int>(v);
            r.SetFormula(formulas[v]);
            table.SetRecord(static_cast<int>(v), r);
        }
    }
    std::string Tim(int c) const { return GetChannelDataFilePath(dir.Path(), "P", c); }
    std::string Vir(int v) const { return GetVirtualDataFilePath(dir.Path(), "P", v); }
    static std::vector<int16_t> Ramp(int n, int mul, int add) {
        std::vector<int16_t> s(static_cast<size_t>(n));
        // The remainder keeps samples below 20000 and so inside int16_t. A negative start keeps
        // its sign: mul 3 and add -100 begin with -100, -97.
        for (int i = 0; i < n; ++i) s[size_t(i)] = static_cast<int16_t>((i * mul + add) % 20000);
        return s;
    }
};

TEST_F(VirtualComputeFilesTest, ProjectOf3000SamplesIsThreeBlocks) {
    const auto a = Ramp(3000, 3, -100), c = Ramp(3000, 1, 7), e = Ramp(3000, 5, 0);
    WriteTimFile(Tim(0), 0, a);
    WriteTimFile(Tim(2), 2, c);
    WriteTimFile(Tim(4), 4, e);
    Formulas({"Ch01 + Ch03 ", "Ch05 * 4.000000 - Ch01 "});
    std::vector<std::pair<int, int>> progress;
    ASSERT_EQ(ComputeVirtualChannelFiles(table, dir.Path(), "P", channels, 3,
                                         [&](int d, int b) { progress.emplace_back(d, b); }),
              VirtualComputeResult::kDone);
    // The callback gets the blocks done and the total, once after each block, ending with done
    // equal to total.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_TRUE(sink.boxes.empty());

    const std::string tim = ReadBytes(Tim(0));
    for (int v = 0; v < 2; ++v) {
        const std::string bytes = ReadBytes(Vir(v));
        ASSERT_EQ(bytes.size(), 2048u + 4u * 3000u) << v;
        EXPECT_EQ(Int32At(bytes, 0), 21590);
        EXPECT_EQ(Int32At(bytes, 16), 128 + v);
        EXPECT_EQ(Int32At(bytes, 28), 3000);
        // Bytes 4 to 15 and 20 to 267 are carried over from the first channel's file. The gap at
        // 16 to 19 is the channel number, which differs.
        EXPECT_EQ(bytes.substr(4, 12), tim.substr(4, 12));
        EXPECT_EQ(bytes.substr(20, 248), tim.substr(20, 248));
    }
    const auto v0 = DataFileValues<float>(Vir(0)), v1 = DataFileValues<float>(Vir(1));
    for (size_t i = 0; i < 3000; ++i) {
        // For i = 0 the raw values -100, 7 and 0 give x = -50, y = 15 and z = 0, so v0 is -35 and
        // v1 is 50.
        const float x = a[i] * 0.5f, y = c[i] * 2.0f + 1.0f, z = e[i] * 0.25f;
        ASSERT_FLOAT_EQ(v0[i], x + y) << i;
        ASSERT_FLOAT_EQ(v1[i], z * 4.0f - x) << i;
    }
}

TEST_F(VirtualComputeFilesTest, CountOfTheHeaderIsHeldToTheFile) {
    WriteTimFile(Tim(0), 0, Ramp(1500, 1, 0));
    WriteTimFile(Tim(2), 2, Ramp(1500, 1, 0));
    WriteTimFile(Tim(4), 4, Ramp(1500, 1, 0));
    std::string bytes = ReadBytes(Tim(0));
    const int32_t claimed = 5000000;
    // Byte 28 holds the sample count. The result must follow the 1500 samples really present, 8048
    // bytes in all, and not the claimed number.
    std::memcpy(bytes.data() + 28, &claimed, 4);
    ASSERT_TRUE(WriteFileReplacing(Tim(0), bytes));
    Formulas({"Ch01 "});
    ASSERT_EQ(ComputeVirtualChannelFiles(table, dir.Path(), "P", channels, 3), VirtualComputeResult::kDone);
    EXPECT_EQ(GetFileSize(Vir(0)), 2048 + 4 * 1500);
}

TEST_F(VirtualComputeFilesTest, ChannelNotInUseCountsAsZeros) {
    WriteTimFile(Tim(0), 0, Ramp(10, 2, 2));
    WriteTimFile(Tim(2), 2, Ramp(10, 1, 1));
    g_ChannelTable[4].inUse = 0;  // no file needed
    Formulas({"Ch05 + Ch01 "});
    ASSERT_EQ(ComputeVirtualChannelFiles(table, dir.Path(), "P", channels, 3), VirtualComputeResult::kDone);
    const auto v0 = DataFileValues<float>(Vir(0));
    ASSERT_EQ(v0.size(), 10u);
    EXPECT_EQ(v0[3], 4.0f);  // (3 x 2 + 2) x 0.5 + 0
}

TEST_F(VirtualComputeFilesTest, MissingFilesChangeNoVirtualFile) {
    Formulas({"Ch01 "});
    // An older result is put in place first, so that comparing its bytes shows whether a failed
    // run touched it.
    WriteFloatFile(Vir(0), {9.0f});
    const std::string before = ReadBytes(Vir(0));
    // No first channel file: silently nothing.
    EXPECT_EQ(ComputeVirtualChannelFiles(table, dir.Path(), "P", channels, 3), VirtualComputeResult::kNoRecord);
    EXPECT_TRUE(sink.boxes.empty());
    // Another channel's file missing: named, and still nothing written.
    WriteTimFile(Tim(0), 0, Ramp(10, 1, 0));
    WriteTimFile(Tim(4), 4, Ramp(10, 1, 0));
    // The formula names just Ch01, yet the absent file of Ch03 stops the run: a listed channel in
    // use needs its file whether or not a formula reads it.
    EXPECT_EQ(ComputeVirtualChannelFiles(table, dir.Path(), "P", channels, 3), VirtualComputeResult::kMissingFile);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "数据文件" + Tim(2) + "不存在，无法打开");
    EXPECT_EQ(ReadBytes(Vir(0)), before);
}

}  // namespace
