// The bar views' display-free rules: channel lists from the profile text,
// cell geometry, bar heights against the full scale, the live values of a
// recorded frame and of a played-back block, and the colours' profile keys.
#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "panels/core/CBarIndicatorState.h"
#include "platform/CProfile.h"
#include "support/IdentityChannel.h"
#include "support/ScratchDir.h"

namespace {

class BarStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChannelSets();
        for (int c = 0; c < kMaxChannels; ++c) IdentityChannel(c, 100.0f);
        std::fill(std::begin(g_alarmFlags), std::end(g_alarmFlags), 0);
        m_dir = m_scratch.Path();
        CProfile::Instance().SetPath((m_dir / "VQ6052.ini").string());
        g_bSampling = false;
        g_bPlayback = false;
    }
    void TearDown() override {
        CProfile::Instance().SetPath("");
        ResetChannelSets();
        std::fill(std::begin(g_alarmFlags), std::end(g_alarmFlags), 0);
    }
    static void Active(const std::vector<int>& channels) {
        g_channelCount = static_cast<int32_t>(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) g_channelList[i] = channels[i];
    }
    static std::vector<int> Shown(const CBarIndicatorState& s) {
        return std::vector<int>(s.m_nChannels, s.m_nChannels + s.m_nChannelCount);
    }
    ScratchDir m_scratch{"vqbars"};
    std::filesystem::path m_dir;
};

TEST_F(BarStateTest, ChannelTextTakesActiveChannelsOfCompleteGroups) {
    Active({0, 1, 3, 5, 17});
    struct Case {
        const char* text;
        std::vector<int> shown;
    } cases[] = {
        {"005999003", {5, 3}},  // 999 is no channel
        {"000001017", {0, 1, 17}},
        {"0050", {5}},          // the incomplete group is ignored
        {"002004", {}},         // neither is active
        {"", {0, 1, 3, 5, 17}},  // no text: the active channels in order
    };
    for (const Case& c : cases) {
        CBarIndicatorState s;
        s.SetChannelText(c.text);
        EXPECT_EQ(Shown(s), c.shown) << c.text;
    }
}

TEST_F(BarStateTest, AtMostThirtyTwoChannelsAreTaken) {
    std::vector<int> all;
    std::string text;
    for (int c = 0; c < 40; ++c) {
        all.push_back(c);
        char g[8];
        snprintf(g, sizeof g, "%03d", c);
        text += g;
    }
    Active(all);
    CBarIndicatorState fromText, fromDefault;
    EXPECT_EQ(fromText.SetChannelText(text), 32);
    EXPECT_EQ(fromText.m_nChannels[31], 31);
    EXPECT_EQ(fromDefault.SetChannelText(""), 32);
    EXPECT_EQ(fromText.GetChannelText(), text.substr(0, 96));
}

TEST_F(BarStateTest, ConstructionReadsTheKeyOfTheNextViewAndTheLimits) {
    Active({2, 4, 6});
    IdentityChannel(4, 250.0f, 1, 200.0f);
    WriteProfileString("BarChannel", "BarView2", "004");
    g_alarmFlags[4] = 1;
    g_bSampling = true;
    CBarIndicatorState s;
    s.InitBarState(1);  // one bar view registered: this one reads BarView2
    g_bSampling = false;
    ASSERT_EQ(Shown(s), std::vector<int>{4});
    EXPECT_FLOAT_EQ(s.m_fFullScale[0], 250.0f);
    EXPECT_EQ(s.m_nAlarmEnabled[0], 1);
    EXPECT_FLOAT_EQ(s.m_fAlarmLimit[0], 200.0f);
    EXPECT_EQ(s.m_nAlarmMark[0], 1);
    EXPECT_EQ(s.m_bFirstValue, 1);

    CBarIndicatorState idle;  // no run: no alarm marks from the flags
    idle.InitBarState(1);
    EXPECT_EQ(idle.m_nAlarmMark[0], 0);
}

TEST_F(BarStateTest, CellsWrapByEightyPixelColumns) {
    struct Case {
        int width, index;
        RECT bar;
    } cases[] = {
        {150, 0, {35, 25, 45, 75}},
        {150, 31, {35, 31 * 130 + 25, 45, 31 * 130 + 75}},  // one column: 32 rows
        {50, 1, {35, 130 + 25, 45, 130 + 75}},              // narrower than a cell: still one
        {800, 9, {9 * 80 + 35, 25, 9 * 80 + 45, 75}},
        {800, 10, {35, 155, 45, 205}},
    };
    for (const Case& c : cases) EXPECT_EQ(CBarIndicatorState::BarRect(c.index, c.width), c.bar) << c.width << " " << c.index;
}

TEST_F(BarStateTest, TagsAreOneBased) {
    EXPECT_EQ(CBarIndicatorState::TagText(0), "CH01");
    EXPECT_EQ(CBarIndicatorState::TagText(8), "CH09");
    EXPECT_EQ(CBarIndicatorState::TagText(127), "CH128");
}

TEST_F(BarStateTest, BarHeightsAgainstTheFullScale) {
    struct Case {
        float value, fullScale;
        int pixels;
    } cases[] = {
        {50.0f, 100.0f, 25},
        {-50.0f, 100.0f, 25},
        {99.0f, 100.0f, 49},
        {200.0f, 100.0f, 50},   // twice the full scale: the whole bar and no more
        {-200.0f, 100.0f, 50},
        {5.0f, 0.0f, 0},        // no full scale: no bar, no division
        {5.0f, -10.0f, 25},     // a conversion of negative slope: its range is 10
        {std::numeric_limits<float>::quiet_NaN(), 100.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBarIndicatorState::BarPixels(c.value, c.fullScale), c.pixels)
            << c.value << "/" << c.fullScale;
}

// The texts under a bar show the values as they are, with their sign, also
// beyond the full scale.
TEST_F(BarStateTest, TextsShowTheValuesWithTheirSign) {
    CBarIndicatorState s;
    s.m_fMax[0] = -3.5f;
    s.m_fValue[0] = -4.25f;
    s.m_fMin[0] = -7000.0f;
    EXPECT_EQ(s.ValueTexts(0), (std::vector<std::string>{"-3.50", "-4.25", "-7000.00"}));
    s.m_fMax[1] = 12345.678f;
    EXPECT_EQ(s.ValueTexts(1)[0], "12345.68");
}

TEST_F(BarStateTest, RecordedFramesSetValueExtremesAndAlarmMarks) {
    Active({7, 3});  // position 0 is channel 7, position 1 channel 3
    CBarIndicatorState s;
    s.SetChannelText("003007");
    const int16_t frames[][2] = {{10, 40}, {-5, 60}, {20, 50}};
    for (const auto& f : frames) s.FeedFrame(f, 2);
    EXPECT_FLOAT_EQ(s.m_fValue[0], 50.0f);  // channel 3 at position 1
    EXPECT_FLOAT_EQ(s.m_fMax[0], 60.0f);
    EXPECT_FLOAT_EQ(s.m_fMin[0], 40.0f);    // the first value began both extremes
    EXPECT_FLOAT_EQ(s.m_fValue[1], 20.0f);
    EXPECT_FLOAT_EQ(s.m_fMax[1], 20.0f);
    EXPECT_FLOAT_EQ(s.m_fMin[1], -5.0f);
    EXPECT_EQ(s.m_bFirstValue, 0);
    EXPECT_EQ(s.m_bValuesComplete, 1);

    g_alarmFlags[7] = 1;
    g_mutationAlarmFlags[7] = 1;
    s.FeedFrame(frames[0], 2);
    EXPECT_EQ(s.m_nAlarmMark[1], 1);
    EXPECT_EQ(s.m_nAlarmMark[0], 0);
    EXPECT_EQ(s.m_nJumpMark[1], 1);
    EXPECT_EQ(s.m_nJumpMark[0], 0);
    // The run's end clears its alarm tables; the bars keep both marks.
    g_alarmFlags[7] = 0;
    g_mutationAlarmFlags[7] = 0;
    EXPECT_EQ(s.m_nAlarmMark[1], 1);
    EXPECT_EQ(s.m_nJumpMark[1], 1);

    // A new run starts the extremes from its first value.
    s.m_bFirstValue = 1;
    const int16_t next[2] = {1, 2};
    s.FeedFrame(next, 2);
    EXPECT_FLOAT_EQ(s.m_fMax[0], 2.0f);
    EXPECT_FLOAT_EQ(s.m_fMin[1], 1.0f);
}

TEST_F(BarStateTest, ChannelsOutsideTheFrameKeepTheirValues) {
    Active({1, 2});
    CBarIndicatorState s;
    s.SetChannelText("");
    const int16_t frame[1] = {9};
    s.FeedFrame(frame, 1);  // a frame of one position only
    EXPECT_FLOAT_EQ(s.m_fValue[0], 9.0f);
    EXPECT_FLOAT_EQ(s.m_fValue[1], 0.0f);
}

TEST_F(BarStateTest, PlayedBlocksShowTheMeanAndFollowEverySample) {
    Active({0, 1});
    CBarIndicatorState s;
    s.SetChannelText("001");
    std::vector<int16_t> a(1024, 0), b(1024, 10);
    b[100] = 90;
    b[700] = -30;
    const int16_t* rows[2] = {a.data(), b.data()};
    const int means[2] = {0, 10};
    s.FeedBlock(rows, means, 2, 1024);
    EXPECT_FLOAT_EQ(s.m_fValue[0], 10.0f);
    EXPECT_FLOAT_EQ(s.m_fMax[0], 90.0f);
    EXPECT_FLOAT_EQ(s.m_fMin[0], -30.0f);
    // The next block's extremes go on from the first's.
    std::vector<int16_t> c(1024, 5);
    const int16_t* rows2[2] = {a.data(), c.data()};
    const int means2[2] = {0, 5};
    s.FeedBlock(rows2, means2, 2, 1024);
    EXPECT_FLOAT_EQ(s.m_fValue[0], 5.0f);
    EXPECT_FLOAT_EQ(s.m_fMax[0], 90.0f);
    EXPECT_FLOAT_EQ(s.m_fMin[0], -30.0f);
}

TEST_F(BarStateTest, ChosenChannelsAscendWithTheirLimits) {
    Active({9, 4, 1});
    IdentityChannel(9, 42.0f, 1, 40.0f);
    CBarIndicatorState s;
    int chosen[128] = {};
    chosen[9] = chosen[1] = 1;
    s.SetChosenChannels(chosen);
    EXPECT_EQ(Shown(s), (std::vector<int>{1, 9}));
    EXPECT_FLOAT_EQ(s.m_fFullScale[1], 42.0f);
    EXPECT_EQ(s.m_nAlarmEnabled[1], 1);
    int none[128] = {};
    s.SetChosenChannels(none);
    EXPECT_EQ(s.m_nChannelCount, 0);
}

TEST_F(BarStateTest, ColoursDefaultAndRoundTripThroughTheProfile) {
    CBarIndicatorState s;
    s.LoadBarColors();
    EXPECT_EQ(s.m_colors[CBarIndicatorState::kViewBack], 0xC0C0C0u);
    EXPECT_EQ(s.m_colors[CBarIndicatorState::kBarFore], 0x00FF00u);
    EXPECT_EQ(s.m_colors[CBarIndicatorState::kMaxFore], 0x0000FFu);
    EXPECT_EQ(s.m_colors[CBarIndicatorState::kBarFrame], 0x008080u);
    s.m_colors[CBarIndicatorState::kBarPost] = 0x123456;
    s.SaveBarColors();
    EXPECT_EQ(GetProfileInt("BarColors", "Bar Post", 0), 0x123456);
    EXPECT_EQ(GetProfileInt("BarColors", "Val Now", -1), 0);
    CProfile::Instance().Reload();
    CBarIndicatorState t;
    t.LoadBarColors();
    EXPECT_EQ(t.m_colors[CBarIndicatorState::kBarPost], 0x123456u);
}

}  // namespace
