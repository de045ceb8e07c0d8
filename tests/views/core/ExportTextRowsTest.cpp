// The rows of the text export as bytes: every number exactly as C's printf
// writes it with the export's formats (the file's bytes are what they always
// were), the raw counts converted as every reader converts them, and the same
// file whatever the number of threads the rows are shared among.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "platform/Numbers.h"
#include "views/core/CExportTextRows.h"
#include "views/core/CExportTimeColumn.h"
#include "views/core/CRawValueConverter.h"

namespace {

std::string Joined(const std::vector<std::string_view>& pieces) {
    std::string s;
    for (std::string_view p : pieces) s.append(p);
    return s;
}

// The old way of writing one value: printf's "%-20.<d>f" and a tab.
std::string PrintfValue(float v, int digits) {
    return StrFormat("%-20.*f\t", digits, static_cast<double>(v));
}

std::string Padded(const std::string& s) { return s.size() >= 20 ? s : s + std::string(20 - s.size(), ' '); }

// Values whose digits are easy to get wrong: exact halves that round to even,
// values just below a half, the smallest and largest floats, values from 2^52
// up, signed zero, tiny negatives that print as "-0.00", infinities and NaNs.
std::vector<float> AwkwardValues() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {0.0f,          -0.0f,        0.125f,      0.375f,      -0.625f,       2.5f,        3.5f,
            -2.5f,         0.5f,         1.5f,        1.005f,      0.045f,        -0.005f,     -0.001f,
            1e-7f,         FLT_MIN,      -FLT_MIN,    FLT_TRUE_MIN, 9.999999f,    99.995f,     1.0f / 3.0f,
            -2.0f / 3.0f,  123456.789f,  16777216.0f, 16777217.0f, 1e10f,         4503599627370496.0f,
            9.1e15f,       1e20f,        -1e30f,      FLT_MAX,     -FLT_MAX,      0.1f,        0.2f,
            0.7f,          1000.0f,      -4000.0f,    3999.0f,     0.00049999997f, 0.0005f,    0.00015f,
            INFINITY,      -INFINITY,    nan,         -nan};
}

TEST(ExportTextRows, ValuesAreWrittenAsPrintfWritesThem) {
    const std::vector<float> values = AwkwardValues();
    for (int digits : {0, 1, 2, 3, 4, 5, 6, 7, 9, 12, 17, 20}) {
        CExportTextRows rows(nullptr, digits, 1);
        CExportTextRows::Source s;
        s.values = values.data();
        const std::string text = Joined(rows.Format(0, values.size(), {s}));
        std::string expected;
        for (float v : values) expected += PrintfValue(v, digits) + "\r\n";
        EXPECT_EQ(text, expected) << "digits " << digits;
    }
}

// Floats of every exponent (random bit patterns from a fixed seed) and the
// values a channel gives (counts times a factor), at every number of digits.
TEST(ExportTextRows, ManyValuesOfEveryMagnitudeAreWrittenAsPrintfWritesThem) {
    std::vector<float> values;
    uint32_t x = 12345u;
    while (values.size() < 6000) {
        x = x * 1664525u + 1013904223u;
        float v;
        std::memcpy(&v, &x, sizeof v);
        values.push_back(v);
    }
    for (int count = -32768; count <= 32767; count += 37) {
        values.push_back(static_cast<float>(count) * 0.000305185f);
        values.push_back(static_cast<float>(count) * 1.25e-6f * 1000.0f);
    }
    CExportTextRows::Source s;
    s.values = values.data();
    for (int digits = 0; digits <= 20; ++digits) {
        CExportTextRows rows(nullptr, digits, 3);
        const std::string text = Joined(rows.Format(0, values.size(), {s}));
        std::string expected;
        for (float v : values) expected += PrintfValue(v, digits) + "\r\n";
        ASSERT_EQ(text, expected) << "digits " << digits;
    }
}

TEST(ExportTextRows, DigitsAreHeldToTheFormatsRange) {
    const std::vector<float> values = {1.0f / 3.0f, -2.5f};
    CExportTextRows::Source s;
    s.values = values.data();
    CExportTextRows few(nullptr, -3, 1);
    EXPECT_EQ(Joined(few.Format(0, 2, {s})), PrintfValue(values[0], 0) + "\r\n" + PrintfValue(values[1], 0) + "\r\n");
    CExportTextRows many(nullptr, 45, 1);
    EXPECT_EQ(Joined(many.Format(0, 2, {s})),
              PrintfValue(values[0], 20) + "\r\n" + PrintfValue(values[1], 20) + "\r\n");
}

// Times as the time column writes them (its own printf text, padded to 20
// bytes), for periods that give every number of decimals, periods that are no
// binary fraction, exact halves at 0 decimals, torsion tests, late rows and
// times so large that no integer holds their digits.
TEST(ExportTextRows, TimesAreWrittenAsTheTimeColumnWritesThem) {
    struct Case {
        double ms;
        float rate;
        int mode;
    };
    const Case cases[] = {
        {0.0005, 1.0f, 0}, {0.005, 1.0f, 0},   {0.05, 1.0f, 0},   {0.3, 1.0f, 0},     {0.5, 1.0f, 0},
        {1.0, 1.0f, 0},    {2.5, 0.1f, 0},     {10.0, 1.0f, 0},   {100.0, 3.0f, 0},   {1500.0, 1.0f, 0},
        {5.0, 2.5f, 1},    {1.0, 1e30f, 0},    {0.2, 7e21f, 1},   {1.0 / 3.0, 1.0f, 0},
    };
    const int64_t indexes[] = {0, 1, 2, 3, 5, 7, 1023, 2048, 2499, 16384001, 2147483647, 1000000000000LL};
    for (const Case& k : cases) {
        const CExportTimeColumn time(k.ms, k.rate, k.mode);
        std::string text, expected;
        for (int64_t i : indexes) {
            CExportTextRows rows(&time, 2, 1);
            text += Joined(rows.Format(i, 1, {}));
            expected += Padded(time.Text(i)) + "\r\n";
        }
        EXPECT_EQ(text, expected) << k.ms << " ms, rate " << k.rate << ", mode " << k.mode;
    }
}

struct ConverterCase {
    const char* what;
    void (*setUp)(ChannelRecord&);
    int16_t raw;
    float value;  // worked by hand
};

// Every raw count of every kind converts to ConvertRawToValue's float, bit
// for bit, and one count of each to the value worked by hand.
TEST(ExportTextRows, RawCountsAreConvertedAsEveryReaderConvertsThem) {
    const ConverterCase cases[] = {
        {"voltage, quadratic and correction",
         [](ChannelRecord& r) {
             r.kind = kKindVoltage;
             r.voltsPerCount = 0.001f;
             r.quadA = 0.5f;
             r.quadB = 2.0f;
             r.quadC = 1.0f;
             r.correctionScale = 3.0f;
             r.correctionOffset = -1.0f;
         },
         1000, 9.5f},  // v = 1: 0.5 + 2 + 1 = 3.5; 3.5 x 3 - 1
        {"strain",
         [](ChannelRecord& r) {
             r.kind = kKindStrain;
             r.voltsPerCount = 9.0f;
             r.strainPerCount = 0.5f;
             r.quadA = 0.0f;
             r.quadB = 1.0f;
             r.quadC = 0.0f;
         },
         -10, -5.0f},
        {"pulse counts are taken as they are",
         [](ChannelRecord& r) {
             r.kind = kKindPulse;
             r.voltsPerCount = 9.0f;
             r.quadA = 0.0f;
             r.quadB = 2.0f;
             r.quadC = 1.0f;
         },
         7, 15.0f},
        {"external data",
         [](ChannelRecord& r) {
             r.kind = kKindExternal;
             r.voltsPerCount = 0.25f;
             r.quadA = 0.0f;
             r.quadB = 1.0f;
             r.quadC = 0.0f;
             r.correctionOffset = 2.0f;
         },
         8, 4.0f},
        {"polynomial",
         [](ChannelRecord& r) {
             r.kind = kKindStrain;
             r.polyEnabled = 1;
             r.voltsPerCount = 0.01f;
             r.quadC = 0.0f;
             r.polyOrder = 2;
             r.polyCoef[0] = 1.0f;
             r.polyCoef[1] = 2.0f;
             r.polyCoef[2] = 3.0f;
             r.correctionScale = 2.0f;
         },
         100, 12.0f},  // x = 1: 1 + 2 + 3, doubled
        {"polynomial order beyond the coefficients",
         [](ChannelRecord& r) {
             r.polyEnabled = 1;
             r.voltsPerCount = 1.0f;
             r.quadC = 0.0f;
             r.polyOrder = 40;
             for (float& c : r.polyCoef) c = 0.0f;
             r.polyCoef[0] = 0.5f;
             r.polyCoef[19] = 1.0f;
         },
         1, 1.5f},
    };
    std::vector<int16_t> raw;
    for (int v = -32768; v <= 32767; ++v) raw.push_back(static_cast<int16_t>(v));
    std::vector<float> values(raw.size());
    std::vector<double> wide(raw.size());
    for (const ConverterCase& k : cases) {
        SetDefaultChannelParam(5);
        k.setUp(g_ChannelTable[5]);
        const CRawValueConverter converter(5);
        EXPECT_EQ(ConvertRawToValue(k.raw, 5), k.value) << k.what;
        converter.Convert(raw.data(), raw.size(), values.data());
        converter.Convert(raw.data(), raw.size(), wide.data());
        for (size_t i = 0; i < raw.size(); ++i) {
            const float expected = ConvertRawToValue(raw[i], 5);
            ASSERT_EQ(std::memcmp(&values[i], &expected, sizeof expected), 0) << k.what << " raw " << raw[i];
            ASSERT_EQ(wide[i], static_cast<double>(expected)) << k.what << " raw " << raw[i];
        }
    }
    SetDefaultChannelParam(5);
}

TEST(ExportTextRows, AConverterKeepsTheRecordItWasMadeWith) {
    SetDefaultChannelParam(6);
    g_ChannelTable[6].voltsPerCount = 2.0f;
    const CRawValueConverter converter(6);
    g_ChannelTable[6].voltsPerCount = 5.0f;  // a later change is not the export's
    const int16_t raw[] = {3};
    float v = 0;
    converter.Convert(raw, 1, &v);
    EXPECT_EQ(v, 6.0f);
    SetDefaultChannelParam(6);

    const CRawValueConverter none(kMaxChannels);
    double d = 1.0;
    none.Convert(raw, 1, &d);
    EXPECT_EQ(d, 0.0);
}

// Rows shared among threads come out as one thread writes them, and as the
// old per-value printf wrote them: time, a converted column, a column of
// values, from a late first row.
TEST(ExportTextRows, ThreadsShareTheRowsWithoutChangingAByte) {
    SetDefaultChannelParam(7);
    g_ChannelTable[7].voltsPerCount = 0.0125f;
    g_ChannelTable[7].correctionOffset = -0.5f;
    const CRawValueConverter converter(7);
    const size_t n = 60000;
    std::vector<int16_t> raw(n);
    std::vector<float> values(n);
    const std::vector<float> awkward = AwkwardValues();
    for (size_t i = 0; i < n; ++i) {
        raw[i] = static_cast<int16_t>(i * 7919 % 65536 - 32768);
        values[i] = i % 3 ? awkward[i % awkward.size()] : static_cast<float>(i) / 7.0f;
    }
    CExportTextRows::Source measured;
    measured.raw = raw.data();
    measured.converter = &converter;
    CExportTextRows::Source plain;
    plain.values = values.data();
    const CExportTimeColumn time(0.3, 1.0f, 0);
    const int64_t first = 1234567;

    std::string expected;
    for (size_t i = 0; i < n; ++i)
        expected += Padded(time.Text(first + static_cast<int64_t>(i))) +
                    PrintfValue(ConvertRawToValue(raw[i], 7), 3) + PrintfValue(values[i], 3) + "\r\n";
    for (int threads : {1, 2, 5, 8}) {
        CExportTextRows rows(&time, 3, threads);
        const auto& pieces = rows.Format(first, n, {measured, plain});
        if (threads > 1) {
            EXPECT_GT(pieces.size(), 1u) << threads;
        }
        const std::string text = Joined(pieces);
        ASSERT_EQ(text.size(), expected.size()) << threads;
        EXPECT_TRUE(text == expected) << threads << " threads";
        // The object's buffers serve the next chunk alike.
        EXPECT_EQ(Joined(rows.Format(first + 5, 2, {measured, plain})),
                  Padded(time.Text(first + 5)) +
                      PrintfValue(ConvertRawToValue(raw[0], 7), 3) + PrintfValue(values[0], 3) + "\r\n" +
                      Padded(time.Text(first + 6)) + PrintfValue(ConvertRawToValue(raw[1], 7), 3) +
                      PrintfValue(values[1], 3) + "\r\n");
    }
    CExportTextRows rows(&time, 3, 4);
    EXPECT_EQ(Joined(rows.Format(first, 0, {measured, plain})), "");
    SetDefaultChannelParam(7);
}

}  // namespace
