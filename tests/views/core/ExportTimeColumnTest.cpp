// The time column of the exports: its decimals, the text of a row in seconds
// or, in torsion tests, in record index x SetRate, late rows of long records,
// and the row a typed start begins at. Expected texts are worked by hand (or
// with exact decimal arithmetic for the float periods).
#include "views/core/CExportTimeColumn.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

class ExportTimeColumn : public GraphViewTest {};

TEST_F(ExportTimeColumn, DecimalsFollowTheSamplePeriod) {
    const std::pair<float, int> cases[] = {{0.0005f, 4}, {0.001f, 3}, {0.005f, 3}, {0.01f, 2},
                                           {0.05f, 2},   {0.1f, 1},   {0.5f, 1},   {1.0f, 0},
                                           {9.99f, 0},   {10.0f, -1}, {100.0f, -2}, {1000.0f, -3},
                                           {5000.0f, -3}};
    for (auto [period, n] : cases) EXPECT_EQ(CExportTimeColumn::TimeDecimals(period), n) << period;
}

TEST_F(ExportTimeColumn, RowTextIsSecondsOrInTorsionTestsTheIndexTimesTheRate) {
    struct Case {
        double period;
        float rate;
        int mode;
        int64_t index;
        const char* text;
    };
    const Case cases[] = {
        {1.0, 1.0f, 0, 0, "0.000"},
        {1.0, 1.0f, 0, 2048, "2.048"},
        {0.5, 1.0f, 0, 2048, "1.0240"},
        {20.0, 1.0f, 0, 2048, "40.96"},
        {1000.0, 1.0f, 0, 7, "7"},
        {5.0, 2.5f, 0, 1, "0.013"},       // 1 x 5 ms x 2.5 = 12.5 ms
        {1.0, 2.5f, 0, 2000, "5.000"},
        // Torsion: the record index x SetRate, whatever the period.
        {5.0, 2.5f, 1, 1, "2.500"},
        {5.0, 2.5f, 1, 2, "5.000"},
        {1.0, 2.5f, 1, 2048, "5120.000"},
        {10.0, 2.5f, 1, 3, "7.50"},
        {0.5, 1.0f, 1, 7, "7.0000"},
        // Late rows of a long record at 1 ms: each its own millisecond.
        {1.0, 1.0f, 0, 16384001, "16384.001"},
        {1.0, 1.0f, 0, 16384002, "16384.002"},
        {1.0, 1.0f, 0, 16384003, "16384.003"},
        {1.0, 1.0f, 0, 2147483647, "2147483.647"},
        {0.01, 1.0f, 0, 2147483647, "21474.83647"},
        {1.0, 1.0f, 1, 2147483647, "2147483647.000"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CExportTimeColumn(k.period, k.rate, k.mode).Text(k.index), k.text)
            << k.period << " ms, rate " << k.rate << ", mode " << k.mode << ", index " << k.index;
}

TEST_F(ExportTimeColumn, ThePeriodOfTheSampleFrequencyIsTakenInDouble) {
    // 100 kHz: the frame's float period is 0.00999999977648 ms, which at the
    // last index of a long record is 48 samples early.
    host.m_fSampleFrequency = 100000.0f;
    host.m_fMsPerSample = 1000.0f / 100000.0f;
    EXPECT_EQ(CExportTimeColumn::FromHost(host).Text(2147483647), "21474.83647");
    // A period that is not the frequency's is taken as it is.
    host.m_fSampleFrequency = 1000.0f;
    EXPECT_EQ(CExportTimeColumn::FromHost(host).Text(2147483647), "21474.83599");
    host.m_nMeasureMode = 1;
    host.m_fSetRate = 2.5f;
    EXPECT_EQ(CExportTimeColumn::FromHost(host).Text(3), "7.50000");
}

TEST_F(ExportTimeColumn, ATypedStartBeginsAtTheRowTheColumnShowsItAt) {
    struct Case {
        double period;
        float rate;
        int mode;
        double typed;
        double row;
    };
    const Case cases[] = {
        {1.0, 1.0f, 0, 4.5, 4500},
        {1.0, 2.5f, 0, 5.0, 2000},      // rows 2.5 ms apart
        {2.0, 2.5f, 0, 5.0, 1000},
        {1.0, 1.0f, 0, 0.0025, 2},      // between rows: the row before
        {1.0, 1.0f, 0, 0.0029999, 2},
        {1.0, 1.0f, 0, 16384.002, 16384002},
        // Float periods: 0.0021 s is row 7 at 0.3 ms (6.9999997 by the formula),
        // 0.0010 s row 3 at 3000 Hz.
        {static_cast<double>(0.3f), 1.0f, 0, 0.0021, 7},
        {static_cast<double>(1000.0f / 3000.0f), 1.0f, 0, 0.001, 3},
        // Torsion: the value / SetRate.
        {1.0, 2.5f, 1, 5.0, 2},
        {1.0, 2.5f, 1, 12.5, 5},
        {1.0, 2.5f, 1, 6.0, 2},
        {1.0, 1.0f, 0, -1.0, -1},
    };
    for (const Case& k : cases) {
        const CExportTimeColumn time(k.period, k.rate, k.mode);
        EXPECT_EQ(time.StartIndexOf(k.typed), k.row)
            << k.period << " ms, rate " << k.rate << ", mode " << k.mode << ", typed " << k.typed;
    }
}

}  // namespace
}  // namespace vqtest
