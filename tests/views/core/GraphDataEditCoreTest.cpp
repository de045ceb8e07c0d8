// The editing computations on channel data files: the inverse conversion of a
// typed value, one sample replaced, samples zeroed, deleted and smoothed, and
// the linear and quadratic corrections with their checks and texts.
#include <cmath>
#include <limits>
#include <map>

#include "platform/Numbers.h"
#include "support/DataFileSamples.h"
#include "views/core/CGraphDataEditCore.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

using Core = CGraphDataEditCore;

// The shared ground of the tests below: a test sets a channel's conversion in the global channel
// table or writes small data files into the fixture's temporary folder, calls the static functions
// of Core, and then compares the globals or the files' bytes with values worked out beforehand.
// The correction globals outlive a test, which is why the fixture cleans them up itself.
class GraphDataEditCore : public GraphViewTest {
protected:
    void TearDown() override {
        // The corrections would win over the headers in the next tests.
        for (int c = 0; c < kMaxChannels; ++c) {
            // Tests below give corrections to channels 4, 5, 7 and 8. Resetting the whole range
            // lets a new test use another channel without adding its own clean-up.
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
            g_PendingCorrection[c] = {1.0f, 1.0f, 0.0f, 0};
        }
        GraphViewTest::TearDown();
    }
    std::vector<int16_t> ReadSamples(const std::string& path) {
        // A non-fatal check, so a missing file is reported with its path and the comparison in the
        // calling test still runs.
        EXPECT_TRUE(FileExists(path)) << path;
        return testsupport::Samples(path);
    }
    // Gives a channel the conversion a x^2 + b x + c, where x is the raw count times the factor,
    // and makes the linear correction the identity so that it cannot hide an error. The flag
    // polyEnabled is left as it stands, so this helper does not turn a polynomial channel back
    // into a quadratic one.
    static void SetQuadratic(int channel, int kind, float a, float b, float c, float factor) {
        ChannelRecord& r = g_ChannelTable[channel];
        r.kind = kind;
        r.quadA = a;
        r.quadB = b;
        r.quadC = c;
        // The factor goes into the field that the kind reads, and strain and voltage each get 1 in
        // the other's field. Code that picks the wrong field then gives a visibly different count:
        // 10 at 0.25 strain per count must give 40, not 10.
        r.voltsPerCount = kind == kKindStrain ? 1.0f : factor;
        r.strainPerCount = kind == kKindStrain ? factor : 1.0f;
        r.correctionScale = 1.0f;
        r.correctionOffset = 0.0f;
    }
};

// The inverse solves a x^2 + b x + c = value for x, divides by the kind's factor and rounds to the
// nearest count. Where two roots exist, the one closer to the neighbouring sample is taken. In the
// last case the roots are 3 and -5; from a neighbour of -10 they lie 13 and 5 away, so -5 is
// stored.
TEST_F(GraphDataEditCore, ValueToRawInvertsTheQuadraticOfTheKind) {
    struct Case {
        int kind;
        float a, b, c, factor, value;
        short neighbour;
        int expected;
    } cases[] = {
        {kKindVoltage, 0, 2, 1, 0.5f, 5.0f, 0, 4},        // (5 - 1) / 2 / 0.5
        {kKindVoltage, 0, 1, 0, 0.5f, -3.0f, 0, -6},
        {kKindVoltage, 0, 1, 0, 0.5f, 1.9f, 0, 4},        // 3.8: the nearest count
        {kKindVoltage, 0, 1, 0, 0.5f, -1.9f, 0, -4},
        {kKindVoltage, 0, 1, 0, 0.5f, 1.7f, 0, 3},        // 3.4
        {kKindVoltage, 0, 1, 0, 0.5f, -1.7f, 0, -3},
        {kKindStrain, 0, 1, 0, 0.25f, 10.0f, 0, 40},      // strain per count
        {kKindPulse, 0, 1, 0, 0.5f, 7.9f, 0, 8},          // pulses: factor 1
        {kKindPulse, 0, 1, 0, 0.5f, 7.2f, 0, 7},
        {kKindVoltage, 1, 0, 0, 1.0f, 9.0f, 2, 3},        // roots +3 and -3
        {kKindVoltage, 1, 0, 0, 1.0f, 9.0f, -2, -3},
        {kKindVoltage, 1, 0, 0, 1.0f, 9.0f, 0, 3},        // tie: the first root
        {kKindVoltage, 1, 2, 1, 1.0f, 16.0f, -10, -5},    // (x + 1)^2 = 16: 3 or -5
    };
    for (const Case& t : cases) {
        SetQuadratic(3, t.kind, t.a, t.b, t.c, t.factor);
        int16_t raw = 0;
        EXPECT_TRUE(Core::ValueToRaw(t.value, t.neighbour, 3, &raw)) << t.value;
        EXPECT_EQ(raw, t.expected) << "value " << t.value << " kind " << t.kind;
        // EUToRaw returns the count itself instead of a success flag and must agree with
        // ValueToRaw on the same input.
        EXPECT_EQ(EUToRaw(t.value, t.neighbour, 3), t.expected);
    }
}

// The instruments send counts of -8191..8191: a value beyond the channel's
// range stores the nearer end of it.
TEST_F(GraphDataEditCore, ValueToRawSaturatesToTheInstrumentsRange) {
    // The limit applies to the count and not to the typed value, so the factor matters: -5000 at
    // 0.5 strain per count asks for -10000 counts and stores -8191. The last case asks for about
    // 31623 counts, which a 16-bit sample could hold, so it shows that the limit is the
    // instruments' range and not that of the type.
    struct Case {
        int kind;
        float a, b, factor, value;
        int expected;
    } cases[] = {
        {kKindVoltage, 0, 1, 1.0f, 10000.0f, 8191},   // 10000 mV on a channel of 1 mV per count
        {kKindVoltage, 0, 1, 1.0f, -10000.0f, -8191},
        {kKindVoltage, 0, 1, 1.0f, 8191.0f, 8191},    // the ends themselves
        {kKindVoltage, 0, 1, 1.0f, -8191.0f, -8191},
        {kKindVoltage, 0, 1, 1.0f, 8191.9f, 8191},
        {kKindVoltage, 0, 1, 1.0f, 8192.0f, 8191},
        {kKindVoltage, 0, 1, 1.0f, -8192.5f, -8191},
        {kKindVoltage, 0, 1, 0.001f, 1000.0f, 8191},  // 1000000 counts asked for
        {kKindStrain, 0, 1, 0.5f, -5000.0f, -8191},   // -10000 counts of strain
        {kKindVoltage, 1, 0, 1.0f, 1.0e9f, 8191},     // sqrt(1e9) = 31623 counts
    };
    for (const Case& t : cases) {
        SetQuadratic(3, t.kind, t.a, t.b, 0.0f, t.factor);
        int16_t raw = 0;
        EXPECT_TRUE(Core::ValueToRaw(t.value, 0, 3, &raw)) << t.value;
        EXPECT_EQ(raw, t.expected) << t.value;
        EXPECT_EQ(EUToRaw(t.value, 0, 3), t.expected) << t.value;
    }
    // The single-cursor edit, through the channel's correction (k 2, d 0).
    SetQuadratic(3, kKindVoltage, 0, 1, 0, 1.0f);
    // The correction is undone before the limit is applied: 20000 / 2 = 10000 is cut to 8191,
    // -16382 / 2 is exactly the lower end, and -16380 / 2 = -8190 lies inside and stays. Cutting
    // the typed value itself would spoil the last two.
    g_ChannelTable[3].correctionScale = 2.0f;
    int16_t raw = 0;
    ASSERT_TRUE(Core::EditedValueToRaw(20000.0f, 0, 3, &raw));
    EXPECT_EQ(raw, 8191);
    ASSERT_TRUE(Core::EditedValueToRaw(-16382.0f, 0, 3, &raw));
    EXPECT_EQ(raw, -8191);
    ASSERT_TRUE(Core::EditedValueToRaw(-16380.0f, 0, 3, &raw));
    EXPECT_EQ(raw, -8190);
}

// A value typed as the readout prints it (three decimals) stores the count
// it was read from, though the print lies a little off the exact value: the
// instrument's 5000 mV over 8192 counts, through a correction of k 1.25 and
// d -3, and a quadratic conversion whose roots lie near the count and far
// below it.
TEST_F(GraphDataEditCore, ThePrintedValueOfACountStoresThatCount) {
    // This is 625 / 1024, which a float holds exactly, so the cast in SetQuadratic adds no error
    // of its own. What remains to be absorbed is the rounding of the printed text and of the typed
    // float.
    const double perCount = 5000.0 / 8192.0;
    struct Case {
        float a, b, c;
    } conversions[] = {{0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 7.0f}, {1.0e-5f, 1.0f, 0.0f}};
    // In the third conversion the parabola's vertex lies near -50000 mV, far outside the
    // instrument's 5000 mV, so within the range one root is near the true count and the other is
    // far below it.
    for (const Case& conversion : conversions) {
        SetQuadratic(3, kKindVoltage, conversion.a, conversion.b, conversion.c,
                     static_cast<float>(perCount));
        g_ChannelTable[3].correctionScale = 1.25f;
        g_ChannelTable[3].correctionOffset = -3.0f;
        int wrong = 0;
        for (int count = -8191; count <= 8191; ++count) {
            const double v = count * perCount;
            // The shown value is computed here in double rather than by the program's own
            // conversion, so an error common to both directions would not cancel out. Count 9
            // gives 3.866455, printed as 3.866; undoing that gives 8.9994 counts, which must round
            // to 9, while cutting the fraction off would store 8.
            const double shown = 1.25 * (conversion.a * v * v + conversion.b * v + conversion.c) - 3.0;
            const float typed = static_cast<float>(CAtof(StrFormat("%.3f", shown)));
            // The sample before is the natural neighbour. The lowest count has none inside the
            // range and so stands as its own.
            const short neighbour = static_cast<short>(count > -8191 ? count - 1 : count);
            int16_t raw = 0;
            // A refused value and a wrong count both count as an error. Up to three are described
            // per conversion, because a broken inverse could fail for all 16383 counts and bury
            // the useful lines.
            if (!Core::EditedValueToRaw(typed, neighbour, 3, &raw) || raw != count) {
                if (++wrong <= 3)
                    ADD_FAILURE() << "count " << count << " printed " << StrFormat("%.3f", shown)
                                  << " stored " << raw << " (b " << conversion.b << ")";
            }
        }
        EXPECT_EQ(wrong, 0) << "a " << conversion.a << " b " << conversion.b;
    }
}

// A value that has no count is refused instead of being replaced by something near: without a
// slope there is no equation to solve, x^2 + 10 does not reach 0, a factor of 0 would be divided
// by, and NaN has no nearest count. This differs from a value that is merely too large, which is
// cut to the range.
TEST_F(GraphDataEditCore, ValueToRawRefusesWhatNoCountGives) {
    struct Case {
        float a, b, c, factor, value;
    } cases[] = {
        {0, 0, 1, 0.5f, 5.0f},   // constant conversion
        {1, 0, 10, 1.0f, 0.0f},  // below the parabola's vertex
        {0, 1, 0, 0.0f, 5.0f},   // no counts factor
        {0, 1, 0, 1.0f, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& t : cases) {
        SetQuadratic(3, kKindVoltage, t.a, t.b, t.c, t.factor);
        // A start value that no case would produce shows that a refusal leaves the caller's
        // variable untouched.
        int16_t raw = 77;
        EXPECT_FALSE(Core::ValueToRaw(t.value, 12, 3, &raw));
        EXPECT_EQ(raw, 77);
        EXPECT_EQ(EUToRaw(t.value, 12, 3), 12);  // the neighbour stays
    }
    int16_t raw = 0;
    // Channel numbers just past both ends of the table must be refused before the table is read.
    EXPECT_FALSE(Core::ValueToRaw(1.0f, 0, 128, &raw));
    EXPECT_FALSE(Core::ValueToRaw(1.0f, 0, -1, &raw));
}

// The view shows scale x + offset of the converted value, so the edit undoes the two steps in
// reverse order: (11 - 1) / 2 = 5, then 2 x + 1 = 5 gives x = 2, and 2 / 0.5 is count 4.
TEST_F(GraphDataEditCore, EditedValueUndoesTheDataCorrectionFirst) {
    SetQuadratic(2, kKindVoltage, 0, 2, 1, 0.5f);
    g_ChannelTable[2].correctionScale = 2.0f;
    g_ChannelTable[2].correctionOffset = 1.0f;
    int16_t raw = 0;
    ASSERT_TRUE(Core::EditedValueToRaw(11.0f, 0, 2, &raw));  // (11 - 1) / 2 = 5
    EXPECT_EQ(raw, 4);
    // With a scale of 0 every count would show the same value, so there is nothing to invert and
    // the edit is refused.
    g_ChannelTable[2].correctionScale = 0.0f;
    EXPECT_FALSE(Core::EditedValueToRaw(11.0f, 0, 2, &raw));
}

// Polynomials have no general inverse formula, so the rule tested is the outcome: the count whose
// polynomial value comes nearest to the typed one. With y = (0.5 r)^2 and 25 typed, 10 and -10 fit
// equally well and the neighbour decides, as it does for the quadratic. A value out of reach takes
// the nearer end: 1 + 0.5 r is at most 4096.5, so 40000 gives 8191.
TEST_F(GraphDataEditCore, EditedValueOfAPolynomialChannelIsTheNearestCount) {
    ChannelRecord& r = g_ChannelTable[6];
    r.polyEnabled = 1;
    r.voltsPerCount = 0.5f;
    r.quadC = 0.0f;
    struct Case {
        int order;
        float coef[3];
        float value;
        short neighbour;
        int expected;
    } cases[] = {
        {1, {0, 2, 0}, 123.0f, 0, 123},    // y = 2 (0.5 r)
        {1, {0, 2, 0}, 123.4f, 0, 123},    // the nearest count
        {2, {0, 0, 1}, 25.0f, 8, 10},      // y = (0.5 r)^2: r = 10 or -10
        {2, {0, 0, 1}, 25.0f, -8, -10},
        {1, {1, 1, 0}, 40000.0f, 0, 8191},   // beyond the counts: the end
        {1, {1, 1, 0}, -40000.0f, 0, -8191},
    };
    for (const Case& t : cases) {
        r.polyOrder = t.order;
        // The whole coefficient array is written for each case, so no term of the case before
        // stays behind if the order grows.
        for (int j = 0; j < 20; ++j) r.polyCoef[j] = j < 3 ? t.coef[j] : 0.0f;
        int16_t raw = 0;
        ASSERT_TRUE(Core::EditedValueToRaw(t.value, t.neighbour, 6, &raw)) << t.value;
        EXPECT_EQ(raw, t.expected) << t.value;
    }
    // With a correction the typed value is what the view shows: k x + d.
    r.polyOrder = 1;
    r.polyCoef[0] = 0.0f;
    r.polyCoef[1] = 2.0f;
    r.polyCoef[2] = 0.0f;
    // Here the polynomial gives y = 2 (0.5 r) = r, so 21 typed is undone to (21 - 1) / 2 = 10 and
    // count 10 is stored. Searching for 21 directly would store 21.
    r.correctionScale = 2.0f;
    r.correctionOffset = 1.0f;
    int16_t raw = 0;
    ASSERT_TRUE(Core::EditedValueToRaw(21.0f, 0, 6, &raw));
    EXPECT_EQ(raw, 10);
}

TEST_F(GraphDataEditCore, OneSampleIsReplacedAndNothingElse) {
    const std::vector<int16_t> before = Ramp(3000, 5);
    const std::string path = WriteChannelFile(1, before);
    // The header is kept from before the edit, so the comparison below shows that replacing one
    // sample leaves the whole header area alone.
    const std::string header = testsupport::ReadBytes(path).substr(0, kDataFileHeaderArea);
    ASSERT_EQ(Core::WriteSample(path, 2047, -1234), Core::kDone);
    // Sample 2047 is the last one of the second block of 1024, a place where an error of one in
    // the file offset would touch the next block.
    std::vector<int16_t> expected = before;
    expected[2047] = -1234;
    EXPECT_EQ(ReadSamples(path), expected);
    EXPECT_EQ(testsupport::ReadBytes(path).substr(0, kDataFileHeaderArea), header);

    // Index 3000 is one past the last sample. It must be refused and not written, since a write
    // there would lengthen the file while its header kept the old count.
    for (int64_t bad : {int64_t{-1}, int64_t{3000}}) {
        EXPECT_EQ(Core::WriteSample(path, bad, 9), Core::kOutOfRange);
        EXPECT_EQ(ReadSamples(path), expected);
    }
    EXPECT_EQ(Core::WriteSample(m_dir.File("none.tim"), 0, 1), Core::kMissingFile);
}

// The range is cut to the samples the file holds at both ends: 10 samples from -5 leave 0 to 4,
// and 50 from 1990 leave the last 10. A range that starts at the end of the file is an error,
// while a count of 0 is merely nothing to do, so the caller can tell the two apart.
TEST_F(GraphDataEditCore, ZeroingCoversExactlyTheRangeAndNeverLengthensTheFile) {
    struct Case {
        int64_t first, count;
        int expectedResult;
        int zeroFrom, zeroTo;  // samples expected zero, [from, to)
    } cases[] = {
        {100, 100, Core::kDone, 100, 200},
        {0, 1, Core::kDone, 0, 1},
        {1990, 50, Core::kDone, 1990, 2000},  // cut at the file's end
        {-5, 10, Core::kDone, 0, 5},
        {2000, 10, Core::kOutOfRange, 0, 0},
        {10, 0, Core::kNothing, 0, 0},
    };
    for (const Case& t : cases) {
        // The file is written anew for each case, because the zeros of the case before would
        // otherwise hide what this one does.
        const std::vector<int16_t> before = Ramp(2000, 1);  // no zero sample inside
        const std::string path = WriteChannelFile(0, before);
        EXPECT_EQ(Core::ZeroSamples(path, t.first, t.count), t.expectedResult) << t.first;
        std::vector<int16_t> expected = before;
        for (int i = t.zeroFrom; i < t.zeroTo; ++i) expected[static_cast<size_t>(i)] = 0;
        EXPECT_EQ(ReadSamples(path), expected) << t.first;
    }
}

// Zeroing in every channel changes all files or none.
TEST_F(GraphDataEditCore, ZeroingInSeveralFilesIsAllOrNone) {
    // The three ramps start at different values, so samples written into the wrong file show up,
    // and the third file is short enough for a range that fits the others to miss it.
    const std::vector<int16_t> a = Ramp(3000, 1), b = Ramp(3000, 2001), shortC = Ramp(1000, 7);
    const std::string pa = WriteChannelFile(0, a), pb = WriteChannelFile(1, b);
    const std::string pc = WriteChannelFile(2, shortC);
    // Receives the path of the file that stopped the work, which lets the caller name it in a
    // message.
    std::string failed;
    // A missing file: the others keep their samples.
    EXPECT_EQ(Core::ZeroSamples({pa, m_dir.File("testCH009.tim"), pb}, 100, 50, &failed), Core::kMissingFile);
    EXPECT_EQ(failed, m_dir.File("testCH009.tim"));
    // The first file stands before the missing one in the list, so work done file by file without
    // checking ahead or going back would have left it changed here.
    EXPECT_EQ(ReadSamples(pa), a);
    EXPECT_EQ(ReadSamples(pb), b);
    // A range past a shorter file.
    EXPECT_EQ(Core::ZeroSamples({pa, pc, pb}, 1500, 50, &failed), Core::kOutOfRange);
    // The range 1500 to 1549 fits the 3000 samples of the first and last file but starts beyond
    // the 1000 of the middle one, and that alone stops the work for all three.
    EXPECT_EQ(failed, pc);
    EXPECT_EQ(ReadSamples(pa), a);
    EXPECT_EQ(ReadSamples(pb), b);
    EXPECT_EQ(ListFiles(m_dir.Path()).size(), 3u) << "no temporary file is left";
    // Done: exactly the range in every file.
    ASSERT_EQ(Core::ZeroSamples({pa, pb}, 100, 50, &failed), Core::kDone);
    std::vector<int16_t> za = a, zb = b;
    std::fill(za.begin() + 100, za.begin() + 150, int16_t{0});
    std::fill(zb.begin() + 100, zb.begin() + 150, int16_t{0});
    EXPECT_EQ(ReadSamples(pa), za);
    EXPECT_EQ(ReadSamples(pb), zb);
}

// The new number of samples is the old one less the count, held at 0 or above, and the number of
// blocks is how many whole blocks of 1024 fit into it. For 6193 - 100 = 6093 that is 5 blocks with
// 973 samples over. The block count must therefore not be used to work out how many samples a file
// holds.
TEST_F(GraphDataEditCore, CountsAfterDeleteKeepEverySampleLeft) {
    struct Case {
        int samples, count, newBlocks, newSamples;
    } cases[] = {
        {6193, 100, 5, 6093},  // no cut to whole blocks: 973 kept samples stay
        {5120, 100, 4, 5020},
        {5120, 1024, 4, 4096},
        {5120, 2100, 2, 3020},
        {1024, 2048, 0, 0},    // never below 0
        {500, 100, 0, 400},
        {2048, 0, 2, 2048},
    };
    for (const Case& t : cases) {
        // Both start at a value that cannot be a count, so an output that was not written shows.
        int b = -1, s = -1;
        Core::CountsAfterDelete(t.samples, t.count, &b, &s);
        EXPECT_EQ(b, t.newBlocks) << t.samples << " - " << t.count;
        EXPECT_EQ(s, t.newSamples) << t.samples << " - " << t.count;
    }
}

// A project "test" of 6193 samples with two channels, two virtual channels
// (the header of a recording and the one the editor's computation writes)
// and two rosette results, as the program leaves them.
class GraphDataDelete : public GraphDataEditCore {
protected:
    // Six whole blocks and 49 samples, so the record ends inside a block and a deletion of 100
    // samples also changes the number of whole blocks.
    static constexpr int kTotal = 6193;
    void SetUp() override {
        GraphDataEditCore::SetUp();
        SetActiveChannels({0, 6});
        WriteProject();
    }
    // Writes the same project each time it is called, so a test may call it again to undo a
    // deletion. The channel files come first because the second virtual file and the rosette
    // results borrow their headers. Every file gets its own start value or step, so samples that
    // end up in the wrong file are noticed.
    void WriteProject() {
        m_a = Ramp(kTotal, 1);
        m_b = Ramp(kTotal, 3001);
        m_tim = {WriteChannelFile(0, m_a), WriteChannelFile(6, m_b)};
        m_v1 = Floats(kTotal, 0.25f);
        m_v2 = Floats(kTotal, -7.5f);
        m_s3 = Floats(kTotal, 100.0f);
        m_s6 = Floats(kTotal, 3.0f);
        // The recording's virtual header: tag, channel number, the count twice.
        m_vir1 = WriteFloatFile("_V001.vir", m_v1);
        // This header holds the count at bytes 28 and 32 and stays zero elsewhere apart from the
        // tag and the channel number. The editor's header further down has the same tag but the
        // layout of a channel file, with the count at 28 and the blocks at 36. A deletion has to
        // bring both kinds up to date.
        std::string h(268, '\0');
        PutInt(&h, 0, 21590);
        PutInt(&h, 16, 128);
        PutInt(&h, 28, kTotal);
        PutInt(&h, 32, kTotal);
        Patch(m_vir1, h);
        // The editor's: the first channel's header with tag and number.
        m_vir2 = WriteFloatFile("_V002.vir", m_v2);
        // Copied from the channel file on disk, so its counts match the record before the
        // deletion.
        std::string ch = testsupport::ReadBytes(m_tim[0]).substr(0, 268);
        PutInt(&ch, 0, 21590);
        PutInt(&ch, 16, 129);
        Patch(m_vir2, ch);
        // Rosette results carry their gauge channel's header.
        m_str3 = WriteFloatFile("ybh1.str3", m_s3);
        m_str6 = WriteFloatFile("ybh12.str6", m_s6);
        // Each result takes the header of a different channel, which lets the tests check that the
        // channel number in it survives a deletion.
        Patch(m_str3, testsupport::ReadBytes(m_tim[0]).substr(0, kDataFileHeaderBytes));
        Patch(m_str6, testsupport::ReadBytes(m_tim[1]).substr(0, kDataFileHeaderBytes));
    }
    static std::vector<float> Floats(int n, float step) {
        std::vector<float> v(static_cast<size_t>(n));
        // The half added keeps sample 0 from being zero, so it can be told from an empty place in
        // the file.
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = step * static_cast<float>(i) + 0.5f;
        return v;
    }
    // Writes four bytes in the machine's own order at a byte offset. The string must already reach
    // that far, as it is not lengthened here; copying bytes also spares any concern about
    // alignment.
    static void PutInt(std::string* bytes, size_t at, int32_t v) { std::memcpy(&(*bytes)[at], &v, 4); }
    static int32_t IntAt(const std::string& bytes, size_t at) {
        int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    static void Patch(const std::string& path, const std::string& head) {
        // The head replaces as many bytes as it has itself, so the samples behind it keep their
        // offsets. A failed write ends this helper but not the function that called it.
        std::string bytes = testsupport::ReadBytes(path);
        bytes.replace(0, head.size(), head);
        ASSERT_TRUE(WriteFileReplacing(path, bytes));
    }
    // The expected result of a deletion, made on a copy so the caller's vector stays whole. The
    // end is cut to the vector's size but the start must lie within it: taking 93 from 6100 out of
    // 6144 samples removes 44.
    template <typename T>
    static std::vector<T> Without(std::vector<T> v, size_t first, size_t count) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(first),
                v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), first + count)));
        return v;
    }
    // Reads the folder anew at each call, so the list fits the files as they are at that moment.
    // The channels come first, then the virtual channels, then the rosettes, and the tests about
    // the first failing file rely on that order.
    std::vector<Core::ShiftedFile> Files() const {
        const int channels[] = {0, 6};
        return Core::ProjectDataFiles(m_dir.Path(), "test", channels, 2);
    }
    std::vector<int16_t> m_a, m_b;
    std::vector<float> m_v1, m_v2, m_s3, m_s6;
    std::vector<std::string> m_tim;
    std::string m_vir1, m_vir2, m_str3, m_str6;
};

// A name has to match as a whole: two or four digits instead of three after _V, a rosette name
// without a number or with a letter for it, an ending of str7, and anything added behind the
// ending all keep a file out of the list. That matters because files in the list are cut.
TEST_F(GraphDataDelete, TheProjectsDataFilesAreItsChannelsVirtualChannelsAndRosettes) {
    // Files of other names stay out.
    for (const char* other : {"otherCH001.tim", "test_V01.vir", "test_V0001.vir", "testybh1.str7",
                              "testybh.str1", "testybhx.str2", "test_V001.vir.bak", "testCH001.tim~"})
        WriteFloatFile(std::string(other).substr(4), {1.0f});
    WriteFloatFile("x", {1.0f});
    const int channels[] = {0, 6, 9};  // channel 9's file is missing: still listed
    const auto files = Core::ProjectDataFiles(m_dir.Path(), "test", channels, 3);
    // The number in a channel's file name is one higher than its index, so channel 9 belongs to
    // testCH010.tim. Channel files are required and hold 2-byte samples; the others are optional
    // and hold 4-byte floats.
    struct Want {
        std::string path;
        int size;
        bool virtualHeader, required;
    } want[] = {{m_tim[0], 2, false, true},
                {m_tim[1], 2, false, true},
                {m_dir.File("testCH010.tim"), 2, false, true},
                {m_vir1, 4, true, false},
                {m_vir2, 4, true, false},
                {m_str3, 4, false, false},
                {m_str6, 4, false, false}};
    // This has to stop the test on a mismatch, since the loop would otherwise read past the end of
    // the expected list.
    ASSERT_EQ(files.size(), std::size(want));
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].path, want[i].path) << i;
        EXPECT_EQ(files[i].sampleBytes, want[i].size) << want[i].path;
        EXPECT_EQ(files[i].virtualHeader, want[i].virtualHeader) << want[i].path;
        EXPECT_EQ(files[i].required, want[i].required) << want[i].path;
    }
}

TEST_F(GraphDataDelete, EveryFileLosesTheSameSamplesAndItsHeaderSaysSo) {
    const std::string header0 = testsupport::ReadBytes(m_tim[0]).substr(0, kDataFileHeaderArea);
    const std::string vir2Head = testsupport::ReadBytes(m_vir2).substr(0, kDataFileHeaderArea);
    const auto files = Files();
    ASSERT_EQ(files.size(), 6u);
    // Samples 1000 to 1099 lie across the border between the first and second block, so the gap is
    // closed with samples of a later block.
    ASSERT_EQ(Core::DeleteSamples(files, 1000, 100, kTotal), Core::kDone);
    const int32_t left = kTotal - 100;  // 6093, 5 whole blocks and 973 samples

    EXPECT_EQ(ReadSamples(m_tim[0]), Without(m_a, 1000, 100));
    EXPECT_EQ(ReadSamples(m_tim[1]), Without(m_b, 1000, 100));
    EXPECT_EQ(testsupport::Floats(m_vir1), Without(m_v1, 1000, 100));
    EXPECT_EQ(testsupport::Floats(m_vir2), Without(m_v2, 1000, 100));
    EXPECT_EQ(testsupport::Floats(m_str3), Without(m_s3, 1000, 100));
    EXPECT_EQ(testsupport::Floats(m_str6), Without(m_s6, 1000, 100));
    // Says the same without the helper: the first sample after the gap now stands where the gap
    // began.
    EXPECT_EQ(ReadSamples(m_tim[0])[1000], m_a[1100]);

    for (const std::string& path : {m_tim[0], m_tim[1], m_str3, m_str6}) {
        DataFileHeader h;
        CoefficientBlock block;
        ASSERT_EQ(ReadDataFileHeader(path, &h, &block), 1) << path;
        EXPECT_EQ(h.TotalDataCount, left) << path;
        EXPECT_EQ(h.DataBlockCount, 5) << path;
        EXPECT_EQ(h.blockSamples, 1024) << path;
        // The channel number shows that every file kept its own header and did not receive that of
        // another one.
        EXPECT_EQ(h.channel, path == m_tim[0] || path == m_str3 ? 0 : 6) << path;
    }
    // Nothing else of a header changes.
    std::string expected = header0;
    // The expected header is the old one with two fields changed, 28 for the samples and 36 for
    // the blocks. Comparing the full area catches a change in any other byte.
    PutInt(&expected, 28, left);
    PutInt(&expected, 36, 5);
    EXPECT_EQ(testsupport::ReadBytes(m_tim[0]).substr(0, kDataFileHeaderArea), expected);

    const std::string vir1 = testsupport::ReadBytes(m_vir1);
    EXPECT_EQ(IntAt(vir1, 0), 21590);
    EXPECT_EQ(IntAt(vir1, 16), 128);
    // The recording's layout carries the count twice, and both places must follow the deletion, or
    // two readers could disagree about the length.
    EXPECT_EQ(IntAt(vir1, 28), left);
    EXPECT_EQ(IntAt(vir1, 32), left);
    std::string vir2 = vir2Head;
    PutInt(&vir2, 28, left);
    PutInt(&vir2, 36, 5);
    EXPECT_EQ(testsupport::ReadBytes(m_vir2).substr(0, kDataFileHeaderArea), vir2);
    EXPECT_EQ(ListFiles(m_dir.Path()).size(), 6u) << "no temporary file is left";
}

TEST_F(GraphDataDelete, RangesAtTheEdgesAndAcrossBlocks) {
    struct Case {
        // The ranges are the start and the end of the record, exactly one whole block, one from
        // 1000 to 3099 that touches four blocks, and single samples at both ends.
        int64_t first, count;
    } cases[] = {{0, 100}, {kTotal - 100, 100}, {1024, 1024}, {1000, 2100}, {kTotal - 1, 1}, {0, 1}};
    for (const Case& t : cases) {
        // The case before has shortened the files, while the vectors in memory still hold the full
        // record, so both are set up again.
        WriteProject();
        ASSERT_EQ(Core::DeleteSamples(Files(), t.first, t.count, kTotal), Core::kDone) << t.first;
        const size_t f = static_cast<size_t>(t.first), n = static_cast<size_t>(t.count);
        EXPECT_EQ(ReadSamples(m_tim[0]), Without(m_a, f, n)) << t.first << " " << t.count;
        EXPECT_EQ(ReadSamples(m_tim[1]), Without(m_b, f, n)) << t.first << " " << t.count;
        EXPECT_EQ(testsupport::Floats(m_vir1), Without(m_v1, f, n)) << t.first << " " << t.count;
        EXPECT_EQ(testsupport::Floats(m_str6), Without(m_s6, f, n)) << t.first << " " << t.count;
        DataFileHeader h;
        CoefficientBlock block;
        ASSERT_EQ(ReadDataFileHeader(m_tim[1], &h, &block), 1);
        EXPECT_EQ(h.TotalDataCount, kTotal - t.count);
        // Whole blocks only: taking 2100 leaves 4093 samples and 3 blocks, taking 1 leaves 6192
        // and still 6.
        EXPECT_EQ(h.DataBlockCount, (kTotal - t.count) / 1024);
    }
}

TEST_F(GraphDataDelete, FilesShorterOrLongerThanTheRecordKeepTheirPlaces) {
    // A virtual file of whole blocks only, a rosette result with samples
    // past the record, a channel file padded with zeros by an older edit.
    const std::vector<float> shortVir(m_v1.begin(), m_v1.begin() + 6144);
    WriteFloatFile("_V001.vir", shortVir);
    std::vector<float> longStr = m_s3;
    // The 300 samples past the record belong to no time in it. The deletion drops them, so the
    // file ends with the record's last kept sample and agrees with its header.
    longStr.resize(kTotal + 300, 9.0f);
    WriteFloatFile("ybh1.str3", longStr);
    std::vector<int16_t> padded = m_b;
    padded.resize(7168, 0);
    WriteChannelFile(6, padded);

    ASSERT_EQ(Core::DeleteSamples(Files(), 6100, 93, kTotal), Core::kDone);
    EXPECT_EQ(testsupport::Floats(m_vir1), Without(shortVir, 6100, 93));  // 44 of its samples went
    EXPECT_EQ(testsupport::Floats(m_str3), Without(m_s3, 6100, 93));     // the record's samples only
    EXPECT_EQ(ReadSamples(m_tim[1]), Without(m_b, 6100, 93));
    // The header of a shorter file gives what the file really holds after the cut: 6144 - 44 =
    // 6100.
    EXPECT_EQ(IntAt(testsupport::ReadBytes(m_vir1), 28), 6100);
    DataFileHeader h;
    CoefficientBlock block;
    ASSERT_EQ(ReadDataFileHeader(m_tim[1], &h, &block), 1);
    EXPECT_EQ(h.TotalDataCount, kTotal - 93);
}

TEST_F(GraphDataDelete, NoFileChangesWhenOneCannotBeDone) {
    // The bytes of every listed file are taken before the first attempt, so each refusal below can
    // be held against the same state.
    std::map<std::string, std::string> before;
    for (const auto& f : Files()) before[f.path] = testsupport::ReadBytes(f.path);
    // Looks at the number of files as well as at their bytes, because new versions prepared beside
    // the old ones must be gone after a refusal. The map is captured by reference, so the update
    // made further down for the shortened file takes effect here.
    auto unchanged = [&](const char* what) {
        for (const auto& [path, bytes] : before) EXPECT_EQ(testsupport::ReadBytes(path), bytes) << what << ": " << path;
        EXPECT_EQ(ListFiles(m_dir.Path()).size(), before.size()) << what << ": no temporary file is left";
    };
    std::string failed;
    // A channel's file is missing.
    std::vector<Core::ShiftedFile> files = Files();
    // Put in second place on purpose: the first file could already have been cut by the time the
    // missing one is met.
    files.insert(files.begin() + 1, Core::ShiftedFile{m_dir.File("testCH003.tim"), 2, false, true});
    EXPECT_EQ(Core::DeleteSamples(files, 10, 20, kTotal, &failed), Core::kMissingFile);
    EXPECT_EQ(failed, m_dir.File("testCH003.tim"));
    unchanged("missing file");
    // The range reaches past the record.
    EXPECT_EQ(Core::DeleteSamples(Files(), kTotal - 50, 51, kTotal, &failed), Core::kOutOfRange);
    EXPECT_EQ(failed, m_tim[0]);
    unchanged("past the end");
    // A channel file shorter than the record does not hold the range.
    const std::vector<int16_t> shortB(m_b.begin(), m_b.begin() + 3000);
    WriteChannelFile(6, shortB);
    before[m_tim[1]] = testsupport::ReadBytes(m_tim[1]);
    EXPECT_EQ(Core::DeleteSamples(Files(), 2990, 20, kTotal, &failed), Core::kOutOfRange);
    EXPECT_EQ(failed, m_tim[1]);
    unchanged("short channel file");
    EXPECT_EQ(Core::DeleteSamples(Files(), 10, 0, kTotal), Core::kNothing);
    unchanged("nothing to delete");
}

TEST_F(GraphDataDelete, FilesPointingAtSamplesChangeExactlyWhenTheDataDoes) {
    const std::string marks = m_dir.File("test.mrk"), layout = m_dir.File("test.lyt");
    ASSERT_TRUE(WriteFileReplacing(marks, "old marks"));
    ASSERT_TRUE(WriteFileReplacing(layout, "old layout"));
    // Each entry is a path and the complete new content. Handing them to the deletion ties them to
    // its outcome, so marks moved for the shorter record are not paired with the old data.
    const std::vector<Core::ReplacedFile> alongside = {{marks, "new marks"}, {layout, "new layout"}};
    ASSERT_EQ(Core::DeleteSamples(Files(), 1000, 100, kTotal, nullptr, alongside), Core::kDone);
    EXPECT_EQ(testsupport::ReadBytes(marks), "new marks");
    EXPECT_EQ(testsupport::ReadBytes(layout), "new layout");
    EXPECT_EQ(ReadSamples(m_tim[0]), Without(m_a, 1000, 100));

    // A data file that stops the deletion leaves them as they were.
    WriteProject();
    // Set back to the old text, so that the unchanged content below cannot be a leftover of the
    // successful call.
    ASSERT_TRUE(WriteFileReplacing(marks, "old marks"));
    ASSERT_TRUE(WriteFileReplacing(layout, "old layout"));
    std::string failed;
    EXPECT_EQ(Core::DeleteSamples(Files(), kTotal - 50, 51, kTotal, &failed, alongside), Core::kOutOfRange);
    EXPECT_EQ(testsupport::ReadBytes(marks), "old marks");
    EXPECT_EQ(testsupport::ReadBytes(layout), "old layout");

    // One of them that cannot take its place (its name is a folder holding a
    // file) leaves every data file as it was too.
    const std::map<std::string, std::string> before = {{m_tim[0], testsupport::ReadBytes(m_tim[0])}, {m_tim[1], testsupport::ReadBytes(m_tim[1])},
                                                       {m_vir1, testsupport::ReadBytes(m_vir1)}, {m_str6, testsupport::ReadBytes(m_str6)}};
    // A folder that is not empty cannot be replaced by a file, so this failure comes from putting
    // the new file in place and not from checking the data files beforehand.
    const std::string blocked = m_dir.File("blocked");
    ASSERT_TRUE(MakeDirs(blocked));
    ASSERT_TRUE(WriteFileReplacing(JoinPath(blocked, "inside"), "x"));
    EXPECT_EQ(Core::DeleteSamples(Files(), 1000, 100, kTotal, &failed,
                                  {{marks, "new marks"}, {blocked, "new"}}),
              Core::kWriteFailed);
    EXPECT_EQ(failed, blocked);
    for (const auto& [path, bytes] : before) EXPECT_EQ(testsupport::ReadBytes(path), bytes) << path;
    // The marks come before the blocked entry in the list and must have their old content again or
    // still.
    EXPECT_EQ(testsupport::ReadBytes(marks), "old marks");
}

// A pass fits a cubic over five points. The single 70 makes the weights readable: the middle
// sample becomes 70 x 17 / 35 = 34 and its neighbours 70 x 12 / 35 = 24. The two samples at each
// end use one-sided weights, so the 9s outside the window neither change nor enter the result.
// Fractions are cut toward zero after each pass: in the second one 1220 / 35 = 34.86 gives 34 and
// -410 / 70 = -5.86 gives -5.
TEST_F(GraphDataEditCore, SmoothingRunsTheChosenPassesOverTheWindowOnly) {
    struct Case {
        int times;
        std::vector<int16_t> window;
    } cases[] = {
        {1, {-6, 24, 34, 24, -16, 4}},
        {2, {-5, 23, 34, 15, -10, 2}},  // the second pass smooths the first's result
    };
    for (const Case& t : cases) {
        const std::vector<int16_t> before = {9, 9, 0, 0, 70, 0, 0, 0, 9, 9};
        const std::string path = WriteChannelFile(0, before);
        std::vector<int16_t> smoothed;
        ASSERT_EQ(Core::SmoothSamples(path, 2, 6, t.times, &smoothed), Core::kDone);
        EXPECT_EQ(smoothed, t.window);
        std::vector<int16_t> expected = before;
        std::copy(t.window.begin(), t.window.end(), expected.begin() + 2);
        EXPECT_EQ(ReadSamples(path), expected) << t.times;
    }
}

TEST_F(GraphDataEditCore, SmoothingStopsAtTheFileEndAndRefusesNoPasses) {
    const std::vector<int16_t> before = {0, 0, 70, 0, 0, 0};
    const std::string path = WriteChannelFile(0, before);
    std::vector<int16_t> smoothed;
    // No passes means the file is not rewritten at all, and the result tells the caller so.
    EXPECT_EQ(Core::SmoothSamples(path, 0, 1024, 0, &smoothed), Core::kNothing);
    EXPECT_EQ(ReadSamples(path), before);
    // Sample 6 would be the first one past the end, so the window holds nothing.
    EXPECT_EQ(Core::SmoothSamples(path, 6, 10, 1, &smoothed), Core::kOutOfRange);
    // The window of 1024 is cut to the six samples present. They are the window of the test
    // before, so the same numbers must come out, worked with the end weights at both file ends.
    ASSERT_EQ(Core::SmoothSamples(path, 0, 1024, 1, &smoothed), Core::kDone);
    EXPECT_EQ(smoothed, (std::vector<int16_t>{-6, 24, 34, 24, -16, 4}));
    EXPECT_EQ(ReadSamples(path).size(), 6u);
    EXPECT_EQ(Core::SmoothSamples(m_dir.File("none.tim"), 0, 10, 1, &smoothed), Core::kMissingFile);
}

// Passes settle after 108 on samples a further pass leaves unchanged (worked
// out pass by pass in a second program); the largest count the dialog takes
// gives them too, without running two thousand million passes.
TEST_F(GraphDataEditCore, SmoothingSettlesAndAHugeCountEndsThere) {
    // Because each pass works on whole numbers, the samples can reach a state that a pass maps
    // onto itself, and from there further passes may be skipped without changing the result.
    // Passes 107 and 108 differ in the first sample alone, 390 against 389, so stopping as soon as
    // the change is small would be wrong; the samples must be equal.
    const std::vector<int16_t> before = {1000, -2000, 3000, 0, 500, 8000, -8000, 100};
    const std::vector<int16_t> once = {607, -428, 642, 685, 3414, 1305, -3537, -1015};
    const std::vector<int16_t> almost = {390, 152, -236, -692, -1133, -1470, -1606, -1444};
    const std::vector<int16_t> settled = {389, 152, -236, -692, -1133, -1470, -1606, -1444};
    const struct {
        int times;
        const std::vector<int16_t>& expected;
    } cases[] = {{1, once}, {107, almost}, {108, settled}, {109, settled}, {std::numeric_limits<int>::max(), settled}};
    for (const auto& t : cases) {
        // Smoothing changes the file in place, so each case needs the original samples again.
        const std::string path = WriteChannelFile(0, before);
        std::vector<int16_t> smoothed;
        ASSERT_EQ(Core::SmoothSamples(path, 0, 1024, t.times, &smoothed), Core::kDone) << t.times;
        EXPECT_EQ(smoothed, t.expected) << t.times;
        EXPECT_EQ(ReadSamples(path), t.expected) << t.times;
    }
}

// The text is read as a number at its start: leading blanks are skipped and what follows the
// digits is ignored, so " 12x" is 12. Anything below 1, including text without digits, is refused,
// and the caller's number then stays as it was.
TEST_F(GraphDataEditCore, SmoothingCountText) {
    struct Case {
        const char* text;
        bool ok;
        int times;
    } cases[] = {{"3", true, 3}, {" 12x", true, 12}, {"0", false, 0}, {"-2", false, 0},
                 {"abc", false, 0}, {"", false, 0}};
    for (const Case& t : cases) {
        int times = -7;
        EXPECT_EQ(Core::ParseSmoothTimes(t.text, &times), t.ok) << t.text;
        if (t.ok) EXPECT_EQ(times, t.times);
        else EXPECT_EQ(times, -7);
    }
}

// The result is 0 for a usable pair, 1 for a scale and 2 for an offset that is refused, and the
// scale is looked at first, as the last case shows. NaN compares false with any limit, so the
// check has to ask whether a value is inside its limits and not whether it is outside.
TEST_F(GraphDataEditCore, LinearCoefficientLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float a, b;
        int expected;
    } cases[] = {{1, 0, 0},         {0.00005f, 0, 1}, {0, 0, 1},       {0.0001f, 0, 0},
                 {10000, 0, 1},     {-9999, 0, 0},    {1, 20000000, 2}, {1, -9999999, 0},
                 {1, -10000000, 2}, {nan, 0, 1},      {1, inf, 2},      {0.00005f, 20000000, 1}};
    for (const Case& t : cases) EXPECT_EQ(Core::CheckLinearCoefficients(t.a, t.b), t.expected) << t.a << " " << t.b;
}

TEST_F(GraphDataEditCore, LinearCorrectionsComposeAndWaitForTheHeaders) {
    // A quadratic correction is left waiting on this channel to show that a linear one takes its
    // place.
    g_PendingCorrection[4] = {2.0f, 3.0f, 4.0f, 1};
    // A new correction a, b on top of scale k and offset d gives scale a k and offset a d + b. The
    // old offset has to be multiplied too: the second call turns the offset 1 into 3.
    ASSERT_TRUE(Core::ApplyLinearCorrection(4, 2.0f, 1.0f));
    ASSERT_TRUE(Core::ApplyLinearCorrection(4, 3.0f, 0.0f));
    // 3 (2 x + 1) + 0 = 6 x + 3.
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionScale, 6.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionOffset, 3.0f);
    // The copy must follow the channel table, and the dirty flag marks it as newer than the header
    // in the file.
    EXPECT_FLOAT_EQ(g_CorrectionCopy[4].scale, 6.0f);
    EXPECT_FLOAT_EQ(g_CorrectionCopy[4].offset, 3.0f);
    EXPECT_EQ(g_CorrectionDirty[4], 1);
    EXPECT_EQ(g_PendingCorrection[4].pending, 0);
    EXPECT_EQ(Core::LinearCorrectionText(4), "Y = 6.000000X + 3.000000");

    // Each composition shows the same value as the two corrections one after
    // the other on the raw value.
    struct Step {
        float a, b;
    } steps[] = {{0.5f, -4.0f}, {-2.0f, 10.0f}, {1.0f, 2.5f}, {4.0f, 0.0f}};
    for (const float x : {-100.0f, 0.0f, 37.0f}) {
        // Worked step by step for x = 37: 57.5, 24.75, -39.5, -37 and -148. The composed form is
        // -6 x + 74, which gives -148 as well.
        double y = 1.5 * x + 2.0;  // the channel's correction before
        for (const Step& st : steps) y = st.a * y + st.b;
        // The calls below build on what the channel holds, so the starting correction is set again
        // for each x.
        g_ChannelTable[8].correctionScale = 1.5f;
        g_ChannelTable[8].correctionOffset = 2.0f;
        for (const Step& st : steps) ASSERT_TRUE(Core::ApplyLinearCorrection(8, st.a, st.b));
        EXPECT_NEAR(ApplyDataCorrection(x, 8), y, 1e-3) << x;
    }

    g_ChannelTable[5].correctionScale = 0.0f;  // a scale of 0 takes a as it is
    ASSERT_TRUE(Core::ApplyLinearCorrection(5, 2.5f, -1.0f));
    // Multiplying by the old scale would give 0 and make the channel constant, whatever correction
    // followed.
    EXPECT_FLOAT_EQ(g_ChannelTable[5].correctionScale, 2.5f);
    EXPECT_FLOAT_EQ(g_ChannelTable[5].correctionOffset, -1.0f);
    // A correction marks its own channel and leaves the one next to it alone.
    EXPECT_EQ(g_CorrectionDirty[6], 0);

    EXPECT_FALSE(Core::ApplyLinearCorrection(128, 2.0f, 1.0f));
    EXPECT_FALSE(Core::ApplyLinearCorrection(-1, 2.0f, 1.0f));
    EXPECT_EQ(Core::LinearCorrectionText(128), "");
}

TEST_F(GraphDataEditCore, QuadraticCorrectionIsKeptPending) {
    // The three coefficients go into the pending entry, since the channel's record has room for a
    // scale and an offset of the correction but not for a square term. The dirty flag is set as
    // for a linear correction.
    ASSERT_TRUE(Core::SetQuadraticCorrection(7, 0.5f, 2.0f, -3.0f));
    EXPECT_FLOAT_EQ(g_PendingCorrection[7].a, 0.5f);
    EXPECT_FLOAT_EQ(g_PendingCorrection[7].b, 2.0f);
    EXPECT_FLOAT_EQ(g_PendingCorrection[7].c, -3.0f);
    EXPECT_EQ(g_PendingCorrection[7].pending, 1);
    EXPECT_EQ(g_CorrectionDirty[7], 1);
    EXPECT_FLOAT_EQ(g_ChannelTable[7].correctionScale, 1.0f);  // the record is not touched
    // The text is a fixed pattern with plus signs, so a negative coefficient appears as "+
    // -3.000000".
    EXPECT_EQ(Core::QuadraticCorrectionText(7), "Y = 0.500000X^2 + 2.000000X + -3.000000");
    EXPECT_FALSE(Core::SetQuadraticCorrection(128, 1, 1, 1));
}

}  // namespace
}  // namespace vqtest
