// The channel model: the stored record layout, defaults, conversions, labels,
// time and font texts, smoothing.
#include "model/ChannelModel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// ChannelRecord is the parameter file's record: every field at its place.
TEST(ChannelRecordLayout, MatchesTheFileFormat) {
    // The parameter file stores the record as these raw bytes, so a changed size or a moved field
    // would make existing files read wrongly.
    EXPECT_EQ(sizeof(ChannelRecord), 248u);
    struct {
        size_t offset;
        size_t expected;
        const char* name;
    } fields[] = {
        {offsetof(ChannelRecord, inUse), 0, "inUse"},
        {offsetof(ChannelRecord, rangeIndex), 12, "rangeIndex"},
        {offsetof(ChannelRecord, unit), 16, "unit"},
        {offsetof(ChannelRecord, fullScale), 32, "fullScale"},
        {offsetof(ChannelRecord, kind), 40, "kind"},
        {offsetof(ChannelRecord, spare1), 72, "spare1"},
        {offsetof(ChannelRecord, adBase), 76, "adBase"},
        {offsetof(ChannelRecord, zeroValue), 88, "zeroValue"},
        {offsetof(ChannelRecord, strainPerCount), 96, "strainPerCount"},
        {offsetof(ChannelRecord, spare6), 116, "spare6"},
        {offsetof(ChannelRecord, polyEnabled), 120, "polyEnabled"},
        {offsetof(ChannelRecord, correctionScale), 128, "correctionScale"},
        {offsetof(ChannelRecord, polyOrder), 136, "polyOrder"},
        {offsetof(ChannelRecord, polyCoef), 140, "polyCoef"},
        {offsetof(ChannelRecord, alarmEnabled), 220, "alarmEnabled"},
        {offsetof(ChannelRecord, quadA), 232, "quadA"},
        {offsetof(ChannelRecord, strainFactor), 236, "strainFactor"},
        {offsetof(ChannelRecord, quadC), 240, "quadC"},
        {offsetof(ChannelRecord, quadB), 244, "quadB"},
    };
    for (const auto& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
    // In the file the 16 bytes of ChannelStats follow the 248 of the record, which makes entries
    // of 248 + 16 = 264 bytes.
    EXPECT_EQ(sizeof(ChannelStats), 16u);
    EXPECT_EQ(sizeof(PendingCorrection), 16u);
    EXPECT_EQ(sizeof(CorrectionCopy), 8u);
}

TEST(ChannelModel, DefaultRecord) {
    // The fill pattern makes a field that the defaults forget to set stand out, where a zeroed
    // record would hide it.
    std::memset(&g_ChannelTable[5], 0xAB, sizeof(ChannelRecord));
    SetDefaultChannelParam(5);
    const ChannelRecord& r = g_ChannelTable[5];
    EXPECT_EQ(r.inUse, 0);
    EXPECT_EQ(r.channel, 5);
    EXPECT_EQ(r.type, 0);
    // All 16 bytes are compared, so remains of the fill pattern behind the text would fail as
    // well.
    EXPECT_EQ(std::string(r.unit, 16), std::string("mV", 2) + std::string(14, '\0'));
    EXPECT_EQ(r.fullScale, 5000.0f);
    EXPECT_EQ(r.lineScale, 1.0f);
    EXPECT_EQ(r.kind, kKindVoltage);
    EXPECT_EQ(r.gaugeFactor, 2.0f);
    EXPECT_EQ(r.gaugeResistance, 120.0f);
    EXPECT_EQ(r.correctionFactor, 1.0f);
    EXPECT_EQ(r.elasticModulus, 1.0f);
    EXPECT_EQ(r.spare1, 1.0f);
    EXPECT_EQ(r.adBase, 8192);
    EXPECT_EQ(r.voltageBase, 4096.0f);
    EXPECT_EQ(r.rangeVoltage, 5000.0f);
    EXPECT_EQ(r.voltsPerCount, 1.0f);
    EXPECT_EQ(r.strainPerCount, 1.0f);
    EXPECT_EQ(r.spare2, 0.0f);
    EXPECT_EQ(r.spare3, 1.0f);
    EXPECT_EQ(r.spare4, 0.0f);
    EXPECT_EQ(r.polyEnabled, 0);
    EXPECT_EQ(r.spare7, 1);
    EXPECT_EQ(r.correctionScale, 1.0f);
    EXPECT_EQ(r.correctionOffset, 0.0f);
    EXPECT_EQ(r.polyOrder, 0);
    for (float c : r.polyCoef) EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(r.alarmEnabled, 1);
    EXPECT_EQ(r.jumpIncrement, 100.0f);
    EXPECT_EQ(r.alarmUpperLimit, 1000.0f);
    EXPECT_EQ(r.quadA, 0.0f);
    EXPECT_EQ(r.strainFactor, 1.0f);
    EXPECT_EQ(r.quadC, 0.0f);
    EXPECT_EQ(r.quadB, 1.0f);
    // Out of the table: nothing is touched.
    SetDefaultChannelParam(-1);
    // kMaxChannels is the first index behind the table, -1 the last one before it.
    SetDefaultChannelParam(kMaxChannels);
}

TEST(ChannelModel, LabelsAndBack) {
    struct {
        int channel;
        const char* label;
    } cases[] = {{0, "CH001"}, {8, "CH009"}, {9, "CH010"}, {98, "CH099"},
                 {99, "CH100"}, {127, "CH128"}};
    // Labels count from 1 and are padded to three digits, so channel 8 is "CH009" and channel 99
    // is "CH100".
    for (const auto& c : cases) {
        EXPECT_EQ(GetChannelLabel(c.channel), c.label);
        EXPECT_EQ(ParseChannelLabel(c.label), c.channel) << c.label;
    }
    // Each label must lead back to its own channel, which also shows that no two channels share
    // one.
    for (int ch = 0; ch < kMaxChannels; ++ch) EXPECT_EQ(ParseChannelLabel(GetChannelLabel(ch)), ch);
}

TEST(ChannelModel, LabelsOutsideTheChannelsGiveMinusOne) {
    // "CH000" and "CH129" are the nearest numbers outside 1 to 128. Signs, blanks and trailing
    // letters spoil the whole label instead of being skipped, and the eleven-digit number must not
    // wrap round into the valid range.
    for (const char* bad : {"CH000", "CH129", "CH999", "", "C", "CH", "CHabc", "CH-01", "CH+01",
                            "CH12a", "CH 12", "CH99999999999"})
        EXPECT_EQ(ParseChannelLabel(bad), -1) << "'" << bad << "'";
}

TEST(ChannelModel, StrainFactorCases) {
    // Zero resistance and gauge factor fall back to 120 ohms and K = 2.
    EXPECT_FLOAT_EQ(CalcStrainFactor(1, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), 0.001f);
    // The reciprocal, 1000 here, is the form in which a channel record keeps its strainFactor.
    EXPECT_FLOAT_EQ(1.0f / CalcStrainFactor(1, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), 1000.0f);
    // Bridge type 0 with 120 ohms: the bracket is 4, times 0.25.
    EXPECT_NEAR(CalcStrainFactor(0, 120.0f, 0.0f, 2.0f, 0.0f, 1.0f), 0.001f, 1e-9f);
    // In the first case a lead of 12 ohms on 120 gives 1 + 12 / 120 = 1.1, and K = 2.5 gives 2 /
    // 2.5 = 0.8; both divide the basic 0.001. Types 2 and 4 carry the factor 1 + mu = 1.3, types 3
    // and 5 do not. With 350 ohms the bracket of type 0 is 2.917 + 0.343 + 2 = 5.26, and a quarter
    // of it is 1.315.
    struct {
        int bridge;
        float R, r, K, mu;
        double expected;
    } cases[] = {
        {1, 120.0f, 12.0f, 2.5f, 0.3f, 0.001 / (1.1 * 0.8)},
        {2, 120.0f, 0.0f, 2.0f, 0.3f, 0.001 * 1.3},
        {3, 120.0f, 0.0f, 2.0f, 0.3f, 0.002},
        {4, 120.0f, 0.0f, 2.0f, 0.3f, 0.002 * 1.3},
        {5, 120.0f, 0.0f, 2.0f, 0.3f, 0.004},
        {6, 120.0f, 0.0f, 2.0f, 0.3f, 0.001},   // any other type: L
        {-1, 120.0f, 0.0f, 2.0f, 0.3f, 0.001},
        {0, 350.0f, 0.0f, 2.0f, 0.0f, 0.001 / ((350.0 / 120.0 + 120.0 / 350.0 + 2.0) * 0.25)},
    };
    // The tolerance is relative, one part in 100000, because the results are single precision
    // while the expected values are computed in double.
    for (const auto& c : cases)
        EXPECT_NEAR(CalcStrainFactor(c.bridge, c.R, c.r, c.K, c.mu, 1.0f), c.expected,
                    c.expected * 1e-5)
            << "bridge " << c.bridge;
    // The correction factor is taken and not used.
    EXPECT_EQ(CalcStrainFactor(2, 120.0f, 3.0f, 2.1f, 0.28f, 1.0f),
              CalcStrainFactor(2, 120.0f, 3.0f, 2.1f, 0.28f, 7.5f));
}

// Sets up one channel of the global table with factors that differ, so that a result tells which
// one was used: a raw value of 10 becomes 5 with voltsPerCount and 20 with strainPerCount. The
// defaults are restored first, so nothing an earlier test left in this channel counts.
class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultChannelParam(kCh);
        r().voltsPerCount = 0.5f;
        r().strainPerCount = 2.0f;
        r().quadA = 0.01f;
        r().quadB = 2.0f;
        r().quadC = 3.0f;
    }
    // Returns a reference into the global table, because the conversions take only a channel
    // number and look the record up there.
    static ChannelRecord& r() { return g_ChannelTable[kCh]; }
    static constexpr int kCh = 17;
};

TEST_F(ConversionTest, RawToEUByKind) {
    r().kind = kKindVoltage;
    // x = 10 * 0.5 = 5, so the quadratic gives 0.25 + 10 + 3 = 13.25.
    EXPECT_FLOAT_EQ(RawToEU(10.0f, kCh), 0.01f * 25 + 2.0f * 5 + 3.0f);
    r().kind = kKindExternal;
    EXPECT_FLOAT_EQ(RawToEU(10.0f, kCh), 0.01f * 25 + 2.0f * 5 + 3.0f);
    r().kind = kKindStrain;
    // x = 10 * 2 = 20, so the quadratic gives 4 + 40 + 3 = 47.
    EXPECT_FLOAT_EQ(RawToEU(10.0f, kCh), 0.01f * 400 + 2.0f * 20 + 3.0f);
    // A pulse channel ignores voltsPerCount.
    r().kind = kKindPulse;
    // With a = 0, b = 1 and c = 0 the quadratic returns its input, so the 10 below shows that
    // neither per-count factor was applied.
    r().quadA = 0.0f;
    r().quadB = 1.0f;
    r().quadC = 0.0f;
    EXPECT_FLOAT_EQ(RawToEU(10.0f, kCh), 10.0f);
}

TEST_F(ConversionTest, ConvertRawToValueWithAndWithoutThePolynomial) {
    r().kind = kKindVoltage;
    r().correctionScale = 2.0f;
    r().correctionOffset = 1.0f;
    r().polyCoef[0] = 1.0f;
    r().polyCoef[1] = 2.0f;
    r().polyCoef[2] = 3.0f;
    r().polyOrder = 2;
    // Off: the quadratic, then the correction.
    r().polyEnabled = 0;
    // 13.25 * 2 + 1 = 27.5. The coefficients and the order are already set, but have no effect
    // while polyEnabled is 0.
    EXPECT_FLOAT_EQ(ConvertRawToValue(10.0f, kCh), (0.25f + 10.0f + 3.0f) * 2.0f + 1.0f);
    // On: x = raw * voltsPerCount + c = 4 * 0.5 + 3 = 5; 1 + 2x + 3x^2 = 86 (a and b
    // play no part); then the correction.
    r().polyEnabled = 1;
    EXPECT_FLOAT_EQ(ConvertRawToValue(4.0f, kCh), 86.0f * 2.0f + 1.0f);
    // Even for a strain channel the polynomial takes volts per count.
    r().kind = kKindStrain;
    // With strainPerCount x would be 4 * 2 + 3 = 11 and the polynomial 386 instead of 86.
    EXPECT_FLOAT_EQ(ConvertRawToValue(4.0f, kCh), 86.0f * 2.0f + 1.0f);
    // The correction alone: 5 * 2 + 1.
    EXPECT_FLOAT_EQ(ApplyDataCorrection(5.0f, kCh), 11.0f);
}

TEST(ChannelModel, PolynomialSumsInDoubleAndStaysInsideItsCoefficients) {
    // Near 1e8 neighbouring float values lie 8 apart, so 1e8 + 1 falls back to 1e8 and the sum
    // would end at 0.
    float c[20] = {1e8f, 1.0f, -1e8f};
    EXPECT_FLOAT_EQ(EvalPolynomial(1.0f, c, 2), 1.0f);  // a float sum would lose the 1
    // Order 0 takes the constant term only, whatever x is.
    EXPECT_FLOAT_EQ(EvalPolynomial(2.0f, c, 0), 1e8f);
    // One element longer than the coefficients a record holds. At x = 1 each coefficient read adds
    // its own value, so touching the last element would lift the result from 20 to over 1000.
    float ones[21];
    for (float& v : ones) v = 1.0f;
    ones[20] = 1000.0f;  // past the 20 coefficients: never read
    EXPECT_FLOAT_EQ(EvalPolynomial(1.0f, ones, 50), 20.0f);  // a damaged order stops at 19
    EXPECT_FLOAT_EQ(EvalPolynomial(3.0f, ones, -4), 1.0f);   // and starts at 0
}

TEST(ChannelModel, DerivedFactors) {
    ChannelRecord r{};
    r.rangeVoltage = 5000.0f;
    r.adBase = 8192;
    r.strainFactor = 1000.0f;
    UpdateDerivedFactors(r);
    // 5000 / 8192 is about 0.61 per count; the strain factor of 1000 makes it about 610.
    EXPECT_FLOAT_EQ(r.voltsPerCount, 5000.0f / 8192.0f);
    EXPECT_FLOAT_EQ(r.strainPerCount, 5000.0f / 8192.0f * 1000.0f);
    // strainPerCount is built on voltsPerCount, so a division by zero would spoil both; hence both
    // are checked.
    r.adBase = 0;  // a damaged record never divides by zero
    UpdateDerivedFactors(r);
    EXPECT_TRUE(std::isfinite(r.voltsPerCount));
    EXPECT_TRUE(std::isfinite(r.strainPerCount));
}

TEST(ChannelModel, Smooth5PointFiveAndFourValues) {
    const int16_t x[7] = {100, -50, 30, 7, -20, 300, -1000};
    int16_t y[7] = {};
    // n = 5: both ends and one interior point; sums truncated toward zero.
    Smooth5Point(x, y, 5);
    // The values agree with a least-squares cubic over five points. The first is (69 * 100 - 4 *
    // 50 - 6 * 30 + 4 * 7 + 20) / 70 = 6568 / 70 = 93.8, cut to 93; the middle one is -246 / 35 =
    // -7.03, cut to -7.
    const int16_t five[5] = {93, -25, -7, 31, -26};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(y[i], five[i]) << i;
    // n = 7: three interior points.
    Smooth5Point(x, y, 7);
    // The fourth value is -511 / 35 = -14.6 and becomes -14, where rounding or flooring would give
    // -15. The first three match the run with n = 5, since their sums use only the first five
    // inputs.
    const int16_t seven[7] = {93, -25, -7, -14, 178, 167, -966};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(y[i], seven[i]) << i;
    // n = 4: copied unchanged.
    int16_t z[5] = {0, 0, 0, 0, 555};
    Smooth5Point(x, z, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(z[i], x[i]);
    // The element behind the n requested ones is a guard and must keep its 555.
    EXPECT_EQ(z[4], 555);
    // With n = 0 nothing is written, so the value from the call before is still there.
    Smooth5Point(x, z, 0);
    EXPECT_EQ(z[0], x[0]);
}

TEST(ChannelModel, Smooth5PointNeverWrapsAroundAtFullScale) {
    // A spike at full scale overshoots the int16 range; it must not change sign.
    const int16_t x[5] = {-32768, 32767, 32767, 32767, -32768};
    int16_t y[5] = {};
    Smooth5Point(x, y, 5);
    // The weighted sum is about 44001, above the int16 limit. Stored without a clamp it would wrap
    // to 44001 - 65536 = -21535.
    EXPECT_EQ(y[2], 32767);
    const int16_t n[5] = {32767, -32768, -32768, -32768, 32767};
    Smooth5Point(n, y, 5);
    EXPECT_EQ(y[2], -32768);
}

// The first argument picks the form: 0 a plain number, 1 a number with three more decimals than
// asked for, 2 minutes and seconds, 3 hours, minutes and seconds. Forms 2 and 3 add the three
// decimals too.
TEST(ChannelModel, TimeTexts) {
    EXPECT_EQ(FormatTimeValue(0, 1.25f, 2), "1.25");
    EXPECT_EQ(FormatTimeValue(0, 7.0f, 0), "7");
    EXPECT_EQ(FormatTimeValue(1, 1.25f, 0), "1.250");
    EXPECT_EQ(FormatTimeValue(1, 0.5f, 2), "0.50000");
    // Minutes right-aligned in five columns, a colon, the seconds.
    EXPECT_EQ(FormatTimeValue(2, 125.5f, 1), "    2:5.5000");
    EXPECT_EQ(FormatTimeValue(2, 59.5f, 0), "    0:59.500");
    // 3725.5 = 3600 + 2 * 60 + 5.5.
    EXPECT_EQ(FormatTimeValue(3, 3725.5f, 1), " 1: 2:5.5000");
    // A form outside 0 to 3 gives an empty text.
    EXPECT_EQ(FormatTimeValue(4, 1.0f, 1), "");
    EXPECT_EQ(FormatTimeValue(-1, 1.0f, 1), "");
}

TEST(ChannelModel, TimeTextsIgnoreACommaLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text that the pointer
    // refers to.
    std::string old = std::setlocale(LC_ALL, nullptr);
    // A locale that is not installed makes setlocale return null and change nothing, so skipping
    // here leaves nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    EXPECT_EQ(FormatTimeValue(2, 125.5f, 1), "    2:5.5000");
    EXPECT_EQ(FormatTimeValue(0, 1.25f, 2), "1.25");
    // The locale belongs to the whole process; left in place, it would reach the tests that run
    // later.
    std::setlocale(LC_ALL, old.c_str());
}

TEST(ChannelModel, DateTimeText) {
    // A std::string must not be built from a null pointer, hence the test. hadTz keeps an unset
    // variable apart from an empty one, so that the end can restore either.
    std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
    bool hadTz = std::getenv("TZ") != nullptr;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    // The expected texts hold in UTC only, so the time zone has to be set and tzset called before
    // this.
    EXPECT_EQ(FormatDateTime(0), "1970-01-01 00:00:00");
    EXPECT_EQ(FormatDateTime(1700000000), "2023-11-14 22:13:20");
    if (hadTz) ::setenv("TZ", oldTz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    const time_t now = std::time(nullptr);
    // The two clock readings are taken one after the other and may fall into different seconds.
    EXPECT_LE(std::llabs(static_cast<long long>(GetCurrentTimeT() - now)), 2);
}

TEST(ChannelModel, FontTexts) {
    LOGFONT def;
    EXPECT_EQ(GetDefaultFont(&def), 1);
    // Five numbers of four characters, eight of three, then the face name.
    EXPECT_EQ(FontToString(def),
              "0013 0007 0000 0000 0400 000 000 000 000 000 000 002 000 Arial");

    LOGFONT f;
    f.lfHeight = -12;
    f.lfWidth = 0;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfUnderline = 1;
    f.lfCharSet = 134;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 49;
    std::strcpy(f.lfFaceName, "微软雅黑");
    const std::string text = FontToString(f);
    // The minus sign takes one of the four places, so -12 becomes "-012".
    EXPECT_EQ(text, "-012 0000 0000 0000 0700 001 001 000 134 000 000 002 049 微软雅黑");
    LOGFONT back;
    ASSERT_EQ(StringToFont(text, &back), 1);
    // The whole structure is compared, including the bytes behind the terminator of the face name,
    // so these have to match as well.
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);

    // Empty or unparseable: 0 and the default font.
    for (const char* bad : {"", "0013 0007"}) {
        // Starts out with values that are not the defaults, so a conversion that returned 0
        // without filling in the font would be noticed.
        LOGFONT g;
        g.lfHeight = 99;
        std::strcpy(g.lfFaceName, "x");
        EXPECT_EQ(StringToFont(bad, &g), 0) << bad;
        EXPECT_EQ(FontToString(g), FontToString(def));
    }
}

TEST(ChannelModel, LongFaceNamesAreCutBetweenCharacters) {
    // 15 Chinese characters: 30 bytes in GBK, 45 in UTF-8; the field holds 31.
    std::string face;
    for (int i = 0; i < 15; ++i) face += "宋";
    LOGFONT f;
    // The text gives the face name last, with no length of its own, so the reader has to do the
    // cutting.
    const std::string text =
        "0013 0007 0000 0000 0400 000 000 000 000 000 000 002 000 " + face;
    ASSERT_EQ(StringToFont(text, &f), 1);
    const std::string got = f.lfFaceName;
    EXPECT_LE(got.size(), 31u);
    EXPECT_EQ(got.size() % 3, 0u) << "cut inside a character";
    EXPECT_EQ(face.compare(0, got.size(), got), 0);
    // Ten characters of 3 bytes take 30 bytes; an eleventh would need 33.
    EXPECT_EQ(got.size(), 30u);  // as many whole characters as fit
}

TEST(ChannelModel, NamesOfKindsBridgesExtensionsAndModes) {
    EXPECT_EQ(GetMeasureKindName(0), "电压测量");
    EXPECT_EQ(GetMeasureKindName(1), "应变应力");
    EXPECT_EQ(GetMeasureKindName(2), "脉冲记数");
    EXPECT_EQ(GetMeasureKindName(3), "外数据采集");
    // An unknown kind is named like kind 0, while unknown bridge types and file extensions give an
    // empty text.
    EXPECT_EQ(GetMeasureKindName(9), "电压测量");
    EXPECT_EQ(GetBridgeTypeName(0), "方式1");
    EXPECT_EQ(GetBridgeTypeName(5), "方式6");
    EXPECT_EQ(GetBridgeTypeName(6), "");
    EXPECT_EQ(GetBridgeTypeName(-1), "");
    // Index 0 has an extension of its own; 1 to 6 carry their number in it.
    EXPECT_EQ(GetDataFileExt(0), ".tim");
    EXPECT_EQ(GetDataFileExt(1), ".str1");
    EXPECT_EQ(GetDataFileExt(6), ".str6");
    EXPECT_EQ(GetDataFileExt(7), "");
    EXPECT_EQ(GetDataFileExt(-1), "");
    EXPECT_EQ(GetRecordModeName(1), "X-Y");
    EXPECT_EQ(GetRecordModeName(0), "T");
}

TEST(ChannelModel, AlarmBandHelpers) {
    struct {
        float in, out;
    } cases[] = {{-9000.0f, -8191.0f}, {9000.0f, 8191.0f}, {100.5f, 100.5f},
                 {-8191.0f, -8191.0f}, {8191.0f, 8191.0f}};
    for (const auto& c : cases) {
        float v = c.in;
        // Changes its argument in place. The limits themselves are allowed values, and values
        // between them keep their fraction.
        ClampRawAlarmBand(v);
        EXPECT_EQ(v, c.out) << c.in;
    }
    int16_t a = 10, b = 20;
    // The first value is the upper one: 10 below 20 is inverted and clears both. Equal values,
    // checked last, are not inverted.
    ResetBandPairIfInverted(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    a = 20;
    b = 10;
    ResetBandPairIfInverted(a, b);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 10);
    a = b = 5;
    ResetBandPairIfInverted(a, b);
    EXPECT_EQ(a, 5);
}

TEST(ChannelModel, UnitTextsInTheRecord) {
    ChannelRecord r{};
    SetChannelUnit(r, "με");
    // The program's UTF-8 text is stored as GBK, two bytes for each of these characters, and
    // converted back on reading.
    EXPECT_EQ(std::string(r.unit, 5), std::string("\xA6\xCC\xA6\xC5\0", 5));
    EXPECT_EQ(GetChannelUnit(r), "με");
    // A unit field from a file without its terminator reads no further than 16 bytes.
    std::memset(r.unit, 'u', sizeof r.unit);
    // fullScale lies directly behind the unit, at offset 16 + 16 = 32, so a write past the unit
    // would change it.
    r.fullScale = 1.0f;
    EXPECT_EQ(GetChannelUnit(r), std::string(16, 'u'));
    SetChannelUnit(r, "12345678901234567890");
    // Unlike the unterminated field above, a text set through SetChannelUnit keeps its terminator,
    // which leaves 15 bytes.
    EXPECT_EQ(GetChannelUnit(r), "123456789012345");
    EXPECT_EQ(r.fullScale, 1.0f);
}

TEST(ChannelModel, ResetChannelSetsClearsCountsAndLists) {
    g_channelCount = 16;
    g_instrumentCount = 2;
    g_detectedChannelCount = 16;
    g_projectInstrumentCount = 2;
    // Each list gets a value other than 0 first, so the zeros expected below can only come from
    // the reset.
    g_channelList[3] = 7;
    g_instrumentSlots[1] = 1;
    g_detectedSlots[1] = 1;
    g_detectedChannels[3] = 7;
    ResetChannelSets();
    EXPECT_EQ(g_channelCount, 0);
    EXPECT_EQ(g_instrumentCount, 0);
    EXPECT_EQ(g_detectedChannelCount, 0);
    EXPECT_EQ(g_projectInstrumentCount, 0);
    EXPECT_EQ(g_channelList[3], 0);
    EXPECT_EQ(g_instrumentSlots[1], 0);
    EXPECT_EQ(g_detectedSlots[1], 0);
    EXPECT_EQ(g_detectedChannels[3], 0);
}

}  // namespace
