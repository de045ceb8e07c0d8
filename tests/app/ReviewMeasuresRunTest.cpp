// What the review shows of a real recording of known signals: a sine of
// 4000 counts about an offset of 1000 counts on CH001, recorded through the
// main frame on the simulated bus, measured as a user does it: the statistics
// box over the window and between two cursors, the automatic scale, and the
// maximum-statistics table and its file. Every expected value is worked out
// by hand from the signal (whole periods, the instrument's 5000 mV over 8192
// counts).
#include "tests/app/RecordedRunFixture.h"

#include <QDir>
#include <QPushButton>
#include <cmath>

#include "model/ChannelModel.h"
#include "platform/Text.h"
#include "support/ScriptedDialogs.h"
#include "views/core/CMaxStatCore.h"
#include "views/graph/CDlgMaxStat.h"

namespace {

// 64 samples a period at 50 samples a second; the phase puts sample 0 on the
// crest (sample j is frame 4j + 3 of the 200 frames a second).
constexpr double kAmplitude = 4000.0, kOffset = 1000.0;
constexpr double kFrequency = 50.0 / 64.0;
constexpr double kPhase = 90.0 - 360.0 * 3.0 / 256.0;
constexpr double kVoltsPerCount = 5000.0 / 8192.0;  // range 5000 mV, AD base 8192

class ReviewMeasuresRunTest : public RecordedRunTest {
protected:
    static CSimBusConfig SineBus() {
        CSimBusConfig config;
        config.occupiedSlots = {0};
        SimSignal s;
        s.kind = SimSignalKind::Sine;
        s.amplitude = kAmplitude;
        s.frequency = kFrequency;
        s.offset = kOffset;
        s.phase = kPhase;
        config.channels[0] = s;
        for (int c = 1; c < 8; ++c) {
            SimSignal k;
            k.kind = SimSignalKind::Constant;
            k.offset = 100.0 * c;
            config.channels[c] = k;
        }
        return config;
    }
    // Sample j as the instrument sends it: O + A cos(2 pi j / 64), rounded.
    static double Counts(int j) {
        return std::llround(kOffset + kAmplitude * std::cos(2.0 * M_PI * j / 64.0));
    }
    CVQ6052View* RecordSine() {
        StartOn(SineBus());
        Record("sine", 2048);
        CVQ6052View* v = FirstView();
        if (!v) return nullptr;
        EXPECT_EQ(v->LineData[0], 0);
        EXPECT_EQ(v->NowStartData, 0);
        EXPECT_EQ(v->ScreenDataLeft, 0);
        EXPECT_EQ(v->ScreenDataRight, 1023);
        EXPECT_FLOAT_EQ(g_ChannelTable[0].voltsPerCount, static_cast<float>(kVoltsPerCount));
        // The record is the signal, sample for sample.
        const std::string bytes = ReadBytes(GetChannelDataFilePath(m_dir, m_name, 0));
        EXPECT_EQ(bytes.size(), 2048u + 2u * 2048u);
        for (int j = 0; j < 2048 && bytes.size() >= 2048u + 2u * 2048u; ++j) {
            int16_t s = 0;
            std::memcpy(&s, bytes.data() + 2048 + 2 * j, 2);
            if (s != Counts(j)) {
                ADD_FAILURE() << "sample " << j << ": " << s << ", expected " << Counts(j);
                break;
            }
        }
        return v;
    }
    bool Run(int id) { return Frame()->Commands().Execute(id); }
    // The effective value of samples first..last by its definition, the root
    // of the mean of the squares, in millivolts.
    static double Rms(int first, int last) {
        double squares = 0;
        for (int j = first; j <= last; ++j) squares += Counts(j) * Counts(j);
        return kVoltsPerCount * std::sqrt(squares / (last - first + 1));
    }
};

TEST_F(ReviewMeasuresRunTest, StatisticsOfTheWindowAndBetweenTheCursors) {
    CVQ6052View* v = RecordSine();
    ASSERT_NE(v, nullptr);
    for (BOOL& item : v->StatItem) item = 1;
    v->RenderScreen();
    // Sixteen whole periods: the crest 5000 and the trough -3000 counts, the
    // mean the offset, the effective value near sqrt(O^2 + A^2 / 2) = 3000
    // counts (the instrument's rounding adds a tenth of a count).
    const double vpc = kVoltsPerCount;
    EXPECT_FLOAT_EQ(v->m_fStatValue[0], static_cast<float>(5000 * vpc));
    EXPECT_FLOAT_EQ(v->m_fStatValue[1], static_cast<float>(-3000 * vpc));
    EXPECT_NEAR(v->m_fStatValue[2], 1000 * vpc, 1e-3);
    EXPECT_NEAR(v->m_fStatValue[3], Rms(0, 1023), 1e-3);
    EXPECT_NEAR(v->m_fStatValue[3], 3000 * vpc, 0.1);
    EXPECT_FLOAT_EQ(v->m_fStatValue[4], static_cast<float>(8000 * vpc));
    EXPECT_EQ(v->StatisticsLines(),
              (std::vector<std::string>{"最大值: 3051.76", "最小值: -1831.05", "平均值: 610.35",
                                        "有效值: 1831.11", "峰峰值: 4882.81"}));

    // Two cursors on the crest at 0 and the trough at 32: 33 samples, a mean
    // of the offset again (the half period is symmetric about its middle),
    // cos^2 summing to 17 over them.
    if (v->CursorNumber != 2) {
        ASSERT_TRUE(Run(ID_CURSOR_DUAL));
    }
    ASSERT_EQ(v->CursorNumber, 2);
    v->CursorDataPosX1 = 32;
    v->CursorDataPosX2 = 0;
    v->CursorDataToScreen();
    v->RenderScreen();
    EXPECT_FLOAT_EQ(v->m_fStatValue[0], static_cast<float>(5000 * vpc));
    EXPECT_FLOAT_EQ(v->m_fStatValue[1], static_cast<float>(-3000 * vpc));
    EXPECT_NEAR(v->m_fStatValue[2], 1000 * vpc, 1e-3);
    EXPECT_NEAR(v->m_fStatValue[3], Rms(0, 32), 1e-3);
    EXPECT_NEAR(v->m_fStatValue[3], vpc * std::sqrt(1e6 + 16e6 * 17.0 / 33.0), 0.1);
    EXPECT_FLOAT_EQ(v->m_fStatValue[4], static_cast<float>(8000 * vpc));

    // A quarter period from the crest (0..16): the values O + A cos, whose
    // squares sum to 17 O^2 + 2 O A (sum of cos) + A^2 (sum of cos^2).
    v->CursorDataPosX2 = 16;
    v->CursorDataPosX1 = 0;
    v->RenderScreen();
    double sumCos = 0, sumCos2 = 0;
    for (int j = 0; j <= 16; ++j) {
        sumCos += std::cos(2.0 * M_PI * j / 64.0);
        sumCos2 += std::cos(2.0 * M_PI * j / 64.0) * std::cos(2.0 * M_PI * j / 64.0);
    }
    EXPECT_NEAR(v->m_fStatValue[1], kOffset * vpc, 1e-3);  // cos(pi / 2) = 0
    EXPECT_NEAR(v->m_fStatValue[2], vpc * (kOffset + kAmplitude * sumCos / 17), 0.05);
    EXPECT_NEAR(v->m_fStatValue[3], Rms(0, 16), 1e-3);
    EXPECT_NEAR(v->m_fStatValue[3],
                vpc * std::sqrt((17 * kOffset * kOffset + 2 * kOffset * kAmplitude * sumCos +
                                 kAmplitude * kAmplitude * sumCos2) / 17),
                0.1);
}

TEST_F(ReviewMeasuresRunTest, AutomaticScaleTakesTheShownDataWithItsMargins) {
    CVQ6052View* v = RecordSine();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->ScaleType, 0);
    // The symmetric scale of the channel's full scale first.
    EXPECT_FLOAT_EQ(v->m_fYMax, 5000.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, -5000.0f);
    ASSERT_TRUE(Enabled(ID_AUTO_SCALE));
    ASSERT_TRUE(Run(ID_AUTO_SCALE));
    EXPECT_EQ(v->ScaleType, 1);
    // 3051.76 x 1.2 = 3662.1 up to 3670; -1831.05 x 1.2 = -2197.3 down to -2200.
    EXPECT_FLOAT_EQ(v->m_fYMax, 3670.0f);
    EXPECT_FLOAT_EQ(v->m_fYMin, -2200.0f);
    // Zero lies 2200 / 5870 of the graph's height above its bottom.
    const double zero = v->m_nGraphBottom - v->m_nGraphHeight * 2200.0 / 5870.0;
    EXPECT_EQ(v->m_nOriginY, static_cast<int>(zero));
    EXPECT_FLOAT_EQ(v->m_fPixelY, static_cast<float>(v->m_nGraphHeight / 5870.0));
    // Off again: the symmetric scale comes back.
    ASSERT_TRUE(Run(ID_AUTO_SCALE));
    EXPECT_EQ(v->ScaleType, 0);
    EXPECT_FLOAT_EQ(v->m_fYMax, 5000.0f);
}

// The table lists every channel's largest value of the recording; the
// stress and force follow from the channel's elastic modulus and correction
// factor.
TEST_F(ReviewMeasuresRunTest, MaximumStatisticsOfTheRecording) {
    StartOn(SineBus());
    g_ChannelTable[0].elasticModulus = 2.0f;
    g_ChannelTable[0].correctionFactor = 0.5f;
    // Out of the alarms: an excursion past a limit shorter than the glitch
    // interval would be kept out of the maximum.
    for (int c = 0; c < 8; ++c) g_ChannelTable[c].alarmEnabled = 0;
    Record("maxima", 2048);
    const std::vector<MaxStatRow> rows = CMaxStatCore::BuildRows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].label, "CH001");
    const double crest = 5000 * kVoltsPerCount;
    EXPECT_FLOAT_EQ(rows[0].strain, static_cast<float>(crest));
    EXPECT_FLOAT_EQ(rows[0].stress, static_cast<float>(crest * 2.0));
    EXPECT_FLOAT_EQ(rows[0].force, static_cast<float>(crest * 0.5 * 2.0));
    for (int c = 1; c < 8; ++c) {
        EXPECT_EQ(rows[static_cast<size_t>(c)].label, GetChannelLabel(c));
        EXPECT_FLOAT_EQ(rows[static_cast<size_t>(c)].strain, static_cast<float>(100.0 * c * kVoltsPerCount))
            << c;
    }
}

// The table saved from the dialog as the user does it: the command, the
// save button, the file dialog's name (".txt" put on), then close. The file
// holds a row per channel, columns 20 wide: CH001's crest of 5000 counts is
// 5000 x 5000 / 8192 = 3051.7578 mV, its stress x 2 = 6103.5156 and its force
// x 0.5 = 3051.7578; channel c + 1 holds 100 c counts, 61.0352 c mV, with
// modulus and factor 1. A cancelled file dialog writes nothing; a file that
// cannot be made is said so.
TEST_F(ReviewMeasuresRunTest, MaximumStatisticsSavedWhereTheFileDialogSays) {
    StartOn(SineBus());
    for (int c = 0; c < 8; ++c) {
        g_ChannelTable[c].alarmEnabled = 0;
        g_ChannelTable[c].elasticModulus = 1.0f;
        g_ChannelTable[c].correctionFactor = 1.0f;
    }
    g_ChannelTable[0].elasticModulus = 2.0f;
    g_ChannelTable[0].correctionFactor = 0.5f;
    Record("saved", 2048);
    ASSERT_NE(FirstView(), nullptr);
    ScriptedDialogs dialogs;
    dialogs.Script<CDlgMaxStat>() = [](CDlgMaxStat& dlg) {
        dlg.m_buttonSave->click();
        dlg.m_buttonClose->click();
        return dlg.result();
    };
    auto pad = [](std::string s) {
        s.resize(20, ' ');
        return s;
    };
    std::string expected = pad(Utf8ToGbk("通道号")) + pad(Utf8ToGbk("最大应变")) + pad(Utf8ToGbk("最大应力")) +
                           pad(Utf8ToGbk("最大力")) + "\r\n\r\n\r\n" + pad("CH001") + pad("3051.76") +
                           pad("6103.52") + pad("3051.76") + "\r\n";
    const char* const constants[7] = {"61.04", "122.07", "183.11", "244.14", "305.18", "366.21", "427.25"};
    for (int c = 1; c < 8; ++c) {
        const std::string v = constants[c - 1];
        expected += pad(GetChannelLabel(c)) + pad(v) + pad(v) + pad(v) + "\r\n";
    }

    std::vector<CShellServices::FileDialog> asked;
    CShellServices::SetFileDialogFunction(ChooseFrom(&m_choices, &asked));
    const std::string table = JoinPath(m_root, "maxima");
    m_choices = {table};
    ASSERT_TRUE(Enabled(ID_MAX_STATISTICS));
    ASSERT_TRUE(Run(ID_MAX_STATISTICS));
    EXPECT_EQ(dialogs.runs, 1);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(table + ".txt", &bytes));
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(FileExists(table));
    // Asked as a save of text files in the current folder that asks before
    // replacing a file and puts ".txt" on a name without extension.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].title, "");
    EXPECT_EQ(asked[0].filter, "Text Files(*.txt)");
    EXPECT_EQ(asked[0].startDir, QDir::currentPath().toStdString());
    EXPECT_TRUE(asked[0].overwritePrompt);
    EXPECT_EQ(asked[0].defaultSuffix, "txt");
    EXPECT_FALSE(asked[0].newFolder);

    ASSERT_TRUE(RemoveFile(table + ".txt"));
    const std::vector<std::string> before = ListFiles(m_root);
    m_choices.clear();
    ASSERT_TRUE(Run(ID_MAX_STATISTICS));
    EXPECT_EQ(dialogs.runs, 2);
    EXPECT_EQ(ListFiles(m_root), before);
    EXPECT_FALSE(FileExists(table + ".txt"));
    EXPECT_TRUE(m_sink.boxes.empty());

    m_choices = {JoinPath(m_root, "no such folder/maxima")};
    ASSERT_TRUE(Run(ID_MAX_STATISTICS));
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::string>{"另存数据为文本文件失败"}));
    EXPECT_FALSE(DirExists(JoinPath(m_root, "no such folder")));
}

}  // namespace
