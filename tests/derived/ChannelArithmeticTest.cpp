/*
 * Checks the arithmetic that combines two recorded channels sample by sample into a third, from
 * single values up to whole data files. The first tests call the per-sample function and the
 * conversions between item text and member index directly. The file tests then write small operand
 * and target files into a scratch folder, fill a request, run it with a message sink that answers
 * the confirmation box, and read the files back. The sink has to be in place before the run,
 * because the run asks before it writes. The file tests compare what lies outside the requested
 * range as well as the results.
 */
#include "derived/ChannelArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DerivedTestSupport.h"
#include "derived/LineDataFilePath.h"
#include "platform/MessageBox.h"
#include "support/RecordingSink.h"

using namespace dertest;

namespace {

// Each operation at both ends of the int16 range, the values worked by hand.
TEST(ChannelArithCombine, Int16ResultsAreHeldToTheRange) {
    // The comment beside a row is the exact result before it is held to the range. 181 * 181 =
    // 32761 still fits, while 182 * 182 = 33124 would not. Division drops the fraction towards
    // zero, so -7 / 2 is -3 and not -4, and a zero divisor gives 0. -32768 / -1 is 32768, one past
    // the upper end, and is held like any other overflow.
    struct Case {
        int16_t a, b;
        int op;
        int16_t want;
    } cases[] = {
        {30000, 10000, kArithAdd, 32767},       // 40000
        {-30000, -10000, kArithAdd, -32768},    // -40000
        {32767, 1, kArithAdd, 32767},
        {-32768, -1, kArithAdd, -32768},
        {32767, -32768, kArithAdd, -1},
        {100, 23, kArithAdd, 123},
        {-30000, 10000, kArithSubtract, -32768},  // -40000
        {30000, -10000, kArithSubtract, 32767},   // 40000
        {0, -32768, kArithSubtract, 32767},       // 32768
        {-32768, 1, kArithSubtract, -32768},
        {-1, 32767, kArithSubtract, -32768},      // exactly the lower end
        {12, 5, kArithSubtract, 7},
        {-3898, -3170, kArithMultiply, 32767},  // 12356660
        {300, 300, kArithMultiply, 32767},      // 90000
        {-300, 300, kArithMultiply, -32768},    // -90000
        {-32768, -32768, kArithMultiply, 32767},
        {-32768, 1, kArithMultiply, -32768},
        {181, 181, kArithMultiply, 32761},      // just inside
        {-181, 181, kArithMultiply, -32761},
        {-7, 2, kArithDivide, -3},
        {7, -2, kArithDivide, -3},
        {5, 0, kArithDivide, 0},
        {-32768, -1, kArithDivide, 32767},  // 32768
        {-32768, 1, kArithDivide, -32768},
        {32767, -1, kArithDivide, -32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineSamples(c.a, c.b, c.op), c.want) << c.a << " op" << c.op << " " << c.b;
}

// Before a box is ticked the dialog's operation is 0: it adds.
TEST(ChannelArithCombine, NoOperationAdds) {
    // The casts matter: with int16_t operands 30000 + 10000 is held at 32767, whereas the same sum
    // in float would simply be 40000.
    EXPECT_EQ(CombineSamples(int16_t(12), int16_t(5), 0), 17);
    EXPECT_EQ(CombineSamples(int16_t(30000), int16_t(10000), 0), 32767);
    EXPECT_EQ(CombineSamples(0.25f, 0.5f, 0), 0.75f);
    EXPECT_EQ(ChannelArithEffectiveOperation(0), kArithAdd);
    EXPECT_EQ(ChannelArithEffectiveOperation(kArithDivide), kArithDivide);
}

// -0.0f compares equal to zero, so it has to give 0 as well and not an infinity. The other
// operands and results are exact in binary, which is why plain equality is enough here.
TEST(ChannelArithCombine, FloatDivisionByZeroGivesZero) {
    struct Case {
        float a, b;
        int op;
        float want;
    } cases[] = {
        {1.5f, 0.0f, kArithDivide, 0.0f}, {1.5f, -0.0f, kArithDivide, 0.0f},
        {-3.0f, 1.5f, kArithDivide, -2.0f}, {1.0f, 2.5f, kArithSubtract, -1.5f},
        {3.0f, 0.5f, kArithMultiply, 1.5f}, {0.25f, 0.5f, kArithAdd, 0.75f},
    };
    for (const Case& c : cases) EXPECT_EQ(CombineSamples(c.a, c.b, c.op), c.want) << c.a << " " << c.b;
}

// Finite inputs never give an infinity: past the float range the result is
// held to its end, as int16 results are; no number (from a damaged input) is 0.
TEST(ChannelArithCombine, FloatResultsBeyondTheRangeAreHeldToIt) {
    // The largest float is about 3.4e38, so big + big = 6e38 overflows while 2.0e38 + 1.0e38 =
    // 3.0e38 must pass unchanged. inf - inf has no numeric value and becomes 0, but inf * 2 is
    // still an infinity and is held at max.
    const float big = 3.0e38f, max = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float a, b;
        int op;
        float want;
    } cases[] = {
        {big, big, kArithAdd, max},          {-big, -big, kArithAdd, -max},
        {big, -big, kArithSubtract, max},    {-big, big, kArithSubtract, -max},
        {1e20f, 1e20f, kArithMultiply, max}, {-1e20f, 1e20f, kArithMultiply, -max},
        {1e30f, 1e-30f, kArithDivide, max},  {-1e30f, 1e-30f, kArithDivide, -max},
        {1e30f, -1e-30f, kArithDivide, -max}, {2.0e38f, 1.0e38f, kArithAdd, 3.0e38f},
        {std::nanf(""), 1.0f, kArithAdd, 0.0f}, {inf, inf, kArithSubtract, 0.0f},
        {inf, 2.0f, kArithMultiply, max},    {1e19f, 1e19f, kArithMultiply, 1e38f},
    };
    for (const Case& c : cases) {
        const float r = CombineSamples(c.a, c.b, c.op);
        // This check is needed beside the next one: EXPECT_FLOAT_EQ accepts a few units in the
        // last place, and infinity lies just one such step past max, so it alone would let an
        // infinity through. The tolerance itself serves products such as 1e19f * 1e19f, which need
        // not round to exactly 1e38f.
        EXPECT_TRUE(std::isfinite(r)) << c.a << " op" << c.op << " " << c.b;
        EXPECT_FLOAT_EQ(r, c.want) << c.a << " op" << c.op << " " << c.b;
    }
}

// Line types 0 to 2 take a zero-based channel and show it plus one: 127 gives "CH128" and parses
// back to 127. Types 3 and 5 take a number that already counts from one and show it as it is, yet
// parsing still returns a zero-based member: 12 gives "应变花12", which parses to 11.
TEST(ChannelArithItems, ItemsNameWhatTheViewShows) {
    struct Case {
        int lineType;
        int channel;
        const char* text;
        int member;
    } cases[] = {
        {0, 0, "CH001", 0}, {1, 127, "CH128", 127}, {2, 128, "CH129", 128}, {2, 255, "CH256", 255},
        {3, 12, "应变花12", 11}, {5, 1, "应变花1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelArithItemText(c.lineType, c.channel), c.text);
        EXPECT_EQ(ChannelArithParseItem(c.lineType, c.text), c.member) << c.text;
    }
    // Each text is refused for its line type, with -1: group number 0, no number, the wrong
    // prefix, channels just outside 129 to 256 for type 2, a channel above 128 for type 0, and an
    // empty text.
    const std::pair<int, const char*> bad[] = {{3, "应变花0"}, {3, "应变花"}, {3, "CH001"},
                                               {2, "CH128"}, {2, "CH257"}, {0, "CH129"}, {0, ""}};
    for (const auto& [type, text] : bad) EXPECT_EQ(ChannelArithParseItem(type, text), -1) << text;
}

// GoogleTest builds a new fixture for each test, so no request or file carries over. SetUp fills
// in only the names; a test that leaves lineType or range alone relies on the defaults of
// ChannelArithRequest.
class ChannelArithFilesTest : public ::testing::Test {
protected:
    ScratchDir dir;
    ChannelArithRequest request;

    void SetUp() override {
        request.projectDir = dir.Path();
        request.projectName = "P";
        request.rosetteResult = "ε1";
    }
    // The index k is zero-based for every line type. The rosette result is read from the request
    // at each call, so a test that wants another one must set it before it writes its files.
    std::string Path(int lineType, int k) const {
        return GetLineDataFilePath(lineType, k, dir.Path(), "P", request.rosetteResult);
    }
    // The remainder keeps the values within int16_t and keeps the sign of a negative start. A step
    // of 0 gives a constant record.
    static std::vector<int16_t> Ramp(int n, int from, int step) {
        std::vector<int16_t> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[size_t(i)] = static_cast<int16_t>((from + step * i) % 30000);
        return v;
    }
};

TEST_F(ChannelArithFilesTest, WholeRecordOfInt16InBlocksAndARemainder) {
    // 2500 samples: two blocks of 1024 and 452; the files hold 100 more that
    // lie past the record and stay.
    const auto a = Ramp(2600, 1, 3), b = Ramp(2600, -500, 7), c = Ramp(2600, 9, 1);
    WriteTimFile(Path(0, 0), 0, a);
    WriteTimFile(Path(0, 1), 1, b);
    WriteTimFile(Path(0, 2), 2, c);
    request.lineType = 0;
    request.first = 0;
    request.second = 1;
    request.target = 2;
    request.operation = kArithSubtract;
    request.totalSamples = 2500;
    // This sink answers Yes to every box. The single box expected below is the confirmation, so a
    // warning during the run would fail the count.
    InstalledSink yes(IDYES);
    ASSERT_EQ(RunChannelArithmetic(request), ChannelArithResult::kDone);
    ASSERT_EQ(yes.boxes.size(), 1u);
    EXPECT_EQ(yes.boxes[0].text, "该操作执行后无法恢复，确信要执行该操作");
    EXPECT_EQ(yes.boxes[0].icon, MsgIcon::Question);

    const auto got = DataFileValues<int16_t>(Path(0, 2));
    ASSERT_EQ(got.size(), 2600u);
    // The ramps stay well inside the range: a plain difference.
    for (int i = 0; i < 2500; ++i) ASSERT_EQ(int(got[size_t(i)]), int(a[size_t(i)]) - int(b[size_t(i)])) << i;
    // Samples 2500 to 2599 must still hold the target's own ramp, 2509 at index 2500. A run that
    // rounded the last block up to 1024 would overwrite them.
    for (int i = 2500; i < 2600; ++i) ASSERT_EQ(got[size_t(i)], c[size_t(i)]) << i;
    EXPECT_EQ(DataFileValues<int16_t>(Path(0, 0)), a);
    EXPECT_EQ(DataFileValues<int16_t>(Path(0, 1)), b);
    // The header of the target stays.
    EXPECT_EQ(Int32At(ReadBytes(Path(0, 2)), 16), 2);
}

// Sums past the range are held at its ends in the target's file, and an
// unticked operation adds.
TEST_F(ChannelArithFilesTest, SumsPastTheRangeStayAtItsEnds) {
    WriteTimFile(Path(0, 0), 0, {30000, -30000, 20000, -3898, 32767, 5});
    WriteTimFile(Path(0, 1), 1, {10000, -10000, 20000, -3170, 1, -9});
    WriteTimFile(Path(0, 2), 2, std::vector<int16_t>(6, 77));
    request.first = 0;
    request.second = 1;
    request.target = 2;
    request.operation = 0;
    request.totalSamples = 6;
    InstalledSink yes(IDYES);
    ASSERT_EQ(RunChannelArithmetic(request), ChannelArithResult::kDone);
    ASSERT_EQ(yes.boxes.size(), 1u);
    EXPECT_EQ(yes.boxes[0].text, "该操作执行后无法恢复，确信要执行该操作");
    EXPECT_EQ(DataFileValues<int16_t>(Path(0, 2)), (std::vector<int16_t>{32767, -32768, 32767, -7068, 32767, -4}));

    // The first run wrote only to file 2, so both operands are still intact here. This time file 0
    // is operand and target at once: -3898 * -3170 = 12356660 is held at 32767, and 5 * -9 = -45
    // fits.
    request.operation = kArithMultiply;
    request.target = 0;
    ASSERT_EQ(RunChannelArithmetic(request), ChannelArithResult::kDone);
    EXPECT_EQ(DataFileValues<int16_t>(Path(0, 0)), (std::vector<int16_t>{32767, 32767, 32767, 32767, 32767, -45}));
}

// Each operand sample has to be read before its place is overwritten. The second operand is 2
// throughout, so sample 1499 goes from 1502 to 3004; a value combined twice would show as 6008.
// The 1500 samples also reach past the first block of 1024.
TEST_F(ChannelArithFilesTest, TargetMayBeAnOperand) {
    const auto a = Ramp(1500, 3, 1), b = Ramp(1500, 2, 0);
    WriteTimFile(Path(0, 4), 4, a);
    WriteTimFile(Path(0, 5), 5, b);
    request.first = 4;
    request.second = 5;
    request.target = 4;
    request.operation = kArithMultiply;
    request.totalSamples = 1500;
    InstalledSink yes(IDYES);
    ASSERT_EQ(RunChannelArithmetic(request), ChannelArithResult::kDone);
    const auto got = DataFileValues<int16_t>(Path(0, 4));
    ASSERT_EQ(got.size(), 1500u);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(got[size_t(i)], static_cast<int16_t>(a[size_t(i)] * 2)) << i;
}

// Cursor indexes 10 and 3 (either order) with 2048 as the first shown sample:
// samples 2051 to 2058 of a virtual view's float files.
class ChannelArithCursorTest : public ChannelArithFilesTest,
                               public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ChannelArithCursorTest, BetweenTheCursorsOfAVirtualView) {
    // The target starts at -1, which no quotient here can equal, so untouched samples are easy to
    // tell from written ones.
    std::vector<float> a(3000), b(3000), c(3000, -1.0f);
    for (int i = 0; i < 3000; ++i) {
        a[size_t(i)] = 0.5f * float(i);
        b[size_t(i)] = i % 5 == 0 ? 0.0f : 2.0f;
    }
    WriteFloatFile(Path(2, 128), a);
    WriteFloatFile(Path(2, 129), b);
    WriteFloatFile(Path(2, 130), c);
    request.lineType = 2;
    request.first = ChannelArithParseItem(2, ChannelArithItemText(2, 128));
    request.second = 129;
    request.target = 130;
    request.operation = kArithDivide;
    request.range = kArithBetweenCursors;
    request.totalSamples = 3000;
    request.firstShown = 2048;
    request.cursorIndex1 = GetParam().first;
    request.cursorIndex2 = GetParam().second;
    InstalledSink yes(IDYES);
    ASSERT_EQ(RunChannelArithmetic(request), ChannelArithResult::kDone);
    const auto got = DataFileValues<float>(Path(2, 130));
    ASSERT_EQ(got.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        // Both ends are included: 2048 + 3 = 2051 and 2048 + 10 = 2058. Sample 2051 is 1025.5 / 2
        // = 512.75, and 2055 is the one sample in the range with a zero divisor, so it becomes 0.
        const float want = i >= 2051 && i <= 2058 ? (b[size_t(i)] == 0.0f ? 0.0f : a[size_t(i)] / 2.0f) : -1.0f;
        ASSERT_EQ(got[size_t(i)], want) << i;
    }
}

// With (10, 3) the first cursor lies after the second, so a loop from one to the other without
// ordering them would write nothing.
INSTANTIATE_TEST_SUITE_P(Orders, ChannelArithCursorTest,
                         ::testing::Values(std::make_pair(10, 3), std::make_pair(3, 10)));

// The cursors point at samples 90 - 200 = -110 and 90 + 500 = 590, so the range is cut to 0 to 99.
// Comparing the whole vector also shows that the file did not grow. All three roles name one file,
// and 1 + 1 = 2 shows each sample was added once.
TEST_F(ChannelArithFilesTest, CursorsPastTheRecordWriteOnlyInsideIt) {
    std::vector<float> a(100, 1.0f);
    WriteFloatFile(Path(2, 128), a);
    request.lineType = 2;
    request.first = request.second = request.target = 128;
    request.operation = kArithAdd;
    request.range = kArithBetweenCursors;
    request.totalSamples = 100;
    request.firstShown = 90;
    request.cursorIndex1 = -200;
    request.cursorIndex2 = 500;
    InstalledSink yes(IDYES);
    ASSERT_EQ(RunChannelArithmetic(request), ChannelArithResult::kDone);
    EXPECT_EQ(DataFileValues<float>(Path(2, 128)), std::vector<float>(100, 2.0f));
}

TEST_F(ChannelArithFilesTest, RosetteViewAddressesTheGroupsResultFiles) {
    request.rosetteResult = "σ1";
    WriteFloatFile(Path(3, 11), std::vector<float>(10, 4.0f));
    WriteFloatFile(Path(3, 0), std::vector<float>(10, 0.5f));
    EXPECT_EQ(Path(3, 11), dir.Path() + "/Pybh12.str3");
    request.lineType = 3;
    // The text counts groups from one, so this gives member 11, the file whose name carries 12.
    request.first = ChannelArithParseItem(3, "应变花12");
    request.second = 0;
    request.target = 0;
    request.operation = kArithMultiply;
    request.totalSamples = 10;
    InstalledSink yes(IDYES);
    ASSERT_EQ(RunChannelArithmetic(request), ChannelArithResult::kDone);
    EXPECT_EQ(DataFileValues<float>(Path(3, 0)), std::vector<float>(10, 2.0f));
    EXPECT_EQ(DataFileValues<float>(Path(3, 11)), std::vector<float>(10, 4.0f));
}

// What refuses the run leaves every file as it was.
TEST_F(ChannelArithFilesTest, RefusalsChangeNothing) {
    const auto a = Ramp(50, 1, 1);
    WriteTimFile(Path(0, 0), 0, a);
    WriteTimFile(Path(0, 2), 2, a);
    request.first = 0;
    request.second = 2;
    request.target = 2;
    request.operation = kArithAdd;
    request.totalSamples = 50;
    // The bytes of the whole file are kept, so a changed header would show as well as changed
    // samples.
    const std::string before = ReadBytes(Path(0, 2));
    {
        // Each sink lives in its own block, so the one answering No is gone before the one
        // answering Yes is installed.
        InstalledSink no(IDNO);
        EXPECT_EQ(RunChannelArithmetic(request), ChannelArithResult::kCancelled);
    }
    {
        InstalledSink yes(IDYES);
        ChannelArithRequest missing = request;
        missing.second = 1;  // CH002 was never recorded
        EXPECT_EQ(RunChannelArithmetic(missing), ChannelArithResult::kMissingFile);
        // The confirmation comes first and the warning about the file second, so the user has
        // already agreed when the missing operand is reported.
        ASSERT_EQ(yes.boxes.size(), 2u);
        EXPECT_EQ(yes.boxes[1].text, "数据文件" + Path(0, 1) + "不存在，无法打开");
        EXPECT_EQ(yes.boxes[1].icon, MsgIcon::Warning);
        // Trying to open a missing operand must not leave an empty file behind.
        EXPECT_FALSE(FileExists(Path(0, 1)));
    }
    EXPECT_EQ(ReadBytes(Path(0, 2)), before);
}

}  // namespace
