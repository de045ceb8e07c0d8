// The settings dialogs' display-free rules: list wording, text conversions
// and the values they refuse.
#include <gtest/gtest.h>

#include <cmath>

#include "panels/core/SettingsDialogRules.h"

TEST(SettingsDialogRules, FrequencyItemsUseKHzFromOneThousand) {
    // The thousands are cut, not rounded: "2500" reads "2KHz", the same item as "2000", so an
    // item's text does not lead back to one exact frequency. Below one hertz the text becomes
    // "0Hz".
    const struct {
        const char* hz;
        const char* item;
    } cases[] = {{"2000", "2KHz"}, {"500", "500Hz"}, {"1000", "1KHz"}, {"999", "999Hz"},
                 {"20000", "20KHz"}, {"2500", "2KHz"}, {"0.5", "0Hz"}};
    for (const auto& c : cases) EXPECT_EQ(FrequencyItemText(std::string(c.hz)), c.item) << c.hz;
}

TEST(SettingsDialogRules, GlitchIntervalFoundByItsOneDecimalPrefix) {
    const auto& items = GlitchIntervalItems();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), "0.5s");
    EXPECT_EQ(items.back(), "5.0s");
    // The list runs in half-second steps from 0.5, so an interval's index is interval / 0.5 - 1:
    // 1.0 s is at 1 and 5.0 s at 9.
    EXPECT_EQ(FindItemByPrefix(items, GlitchIntervalPrefix(1.0f)), 1);
    EXPECT_EQ(FindItemByPrefix(items, GlitchIntervalPrefix(5.0f)), 9);
    // 0.7 s is no choice of the list.
    EXPECT_EQ(FindItemByPrefix(items, GlitchIntervalPrefix(0.7f)), -1);
}

TEST(SettingsDialogRules, ChannelLabelsRoundTripAndShortTextsReadAsNoChannel) {
    // Labels count from one and are padded to three digits, while channels count from zero;
    // reading a label has to take the one off again, or each round trip would shift the channel.
    EXPECT_EQ(SampleChannelToLabel(0), "CH001");
    EXPECT_EQ(SampleChannelToLabel(127), "CH128");
    for (int c : {0, 9, 63, 127}) EXPECT_EQ(SampleLabelToChannel(SampleChannelToLabel(c)), c);
    // -1 marks no channel, since 0 is a valid one.
    EXPECT_EQ(SampleLabelToChannel("CH"), -1);
    EXPECT_EQ(SampleLabelToChannel(""), -1);
}

TEST(SettingsDialogRules, FrequencyTimingRefusesFrequenciesNotAboveZero) {
    // The two factors are reciprocals: 500 Hz gives 1000 / 500 = 2 ms per sample and 500 / 1000 =
    // 0.5 samples per ms. Zero has to be refused because it would be a divisor. The text is
    // rewritten with two decimals.
    FrequencyTiming t;
    ASSERT_TRUE(FrequencyTimingFromText("500", &t));
    EXPECT_FLOAT_EQ(t.frequency, 500.0f);
    EXPECT_EQ(t.text, "500.00");
    EXPECT_FLOAT_EQ(t.msPerSample, 2.0f);
    EXPECT_FLOAT_EQ(t.samplesPerMs, 0.5f);
    // Text without a number is refused in the same way as zero or a negative frequency.
    for (const char* bad : {"0", "-100", "abc", ""}) {
        FrequencyTiming u;
        EXPECT_FALSE(FrequencyTimingFromText(bad, &u)) << bad;
    }
}

TEST(SettingsDialogRules, AlarmAndTestTimeChecks) {
    // The upper limit comes first, then the lower. Equal limits pass; only an upper limit below
    // the lower one is refused.
    EXPECT_TRUE(AlarmLimitsAcceptable(true, 10.0f, -10.0f));
    EXPECT_TRUE(AlarmLimitsAcceptable(true, 5.0f, 5.0f));
    EXPECT_FALSE(AlarmLimitsAcceptable(true, -1.0f, 1.0f));
    // With the alarm off the limits are not looked at.
    EXPECT_TRUE(AlarmLimitsAcceptable(false, -1.0f, 1.0f));
    EXPECT_TRUE(TestTimeAcceptable(true, 0.5f));
    EXPECT_FALSE(TestTimeAcceptable(true, 0.0f));
    EXPECT_FALSE(TestTimeAcceptable(true, -3.0f));
    // The time counts only while its flag is set; with the flag off even zero passes.
    EXPECT_TRUE(TestTimeAcceptable(false, 0.0f));
}

TEST(SettingsDialogRules, TriggerLevelsAndValues) {
    const auto& levels = TriggerLevelItems();
    ASSERT_EQ(levels.size(), 100u);
    EXPECT_EQ(levels.front(), "1%");
    EXPECT_EQ(levels.back(), "100%");
    // The two items mean yes and no, in that order.
    EXPECT_EQ(TriggerParticipationItems(), (std::vector<std::string>{"是", "否"}));
    EXPECT_EQ(TriggerLevelText(1.0f), "100%");
    EXPECT_EQ(TriggerLevelText(0.5f), "50%");
    // A level is held as a fraction of one and shown as a percentage, so "50%" is 0.5.
    EXPECT_FLOAT_EQ(TriggerLevelFromText("50%"), 0.5f);
    EXPECT_FLOAT_EQ(TriggerLevelFromText("1%"), 0.01f);
    EXPECT_EQ(TriggerValueText(5000.0f, 1.0f), "5000");
    // The value shown is full scale times level, without decimals: 5000 * 0.5 gives "2500".
    EXPECT_EQ(TriggerValueText(5000.0f, 0.5f), "2500");
    // 1% of 3.0 is shown, and kept, as "0".
    EXPECT_EQ(TriggerValueText(3.0f, 0.01f), "0");
}

TEST(SettingsDialogRules, PlaybackIntervalTexts) {
    // Both bounds, 1 and 10000, are accepted, and so are spaces around the number. A sign, a
    // fraction or a trailing letter is NotUnsigned, not OutOfRange. The twenty-digit number is
    // NotUnsigned too, as it doesn't fit the type.
    const struct {
        const char* text;
        IntervalCheck result;
        unsigned value;
    } cases[] = {{"100", IntervalCheck::Ok, 100},         {"1", IntervalCheck::Ok, 1},
                 {"10000", IntervalCheck::Ok, 10000},     {" 250 ", IntervalCheck::Ok, 250},
                 {"10001", IntervalCheck::OutOfRange, 0}, {"0", IntervalCheck::OutOfRange, 0},
                 {"", IntervalCheck::NotUnsigned, 0},     {"-5", IntervalCheck::NotUnsigned, 0},
                 {"12a", IntervalCheck::NotUnsigned, 0},  {"1.5", IntervalCheck::NotUnsigned, 0},
                 {"99999999999999999999", IntervalCheck::NotUnsigned, 0}};
    for (const auto& c : cases) {
        unsigned v = 0;
        EXPECT_EQ(CheckPlaybackInterval(c.text, &v), c.result) << c.text;
        // The value is compared only for accepted texts; the zeros in the refused rows are
        // fillers.
        if (c.result == IntervalCheck::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // The message names the same bounds as the table above, so a changed range has to change both.
    EXPECT_EQ(IntervalRangeText(), "请输入一个在 1 和 10000 之间的整数。");
}
