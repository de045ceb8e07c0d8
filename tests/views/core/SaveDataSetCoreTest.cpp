// The save-data settings rules: the items and texts the dialog starts with,
// its edits' range checks, and what OK makes of the choices.
#include "views/core/CExportTimeColumn.h"
#include "views/core/CSaveDataSetCore.h"
#include "views/core/ExportTestSupport.h"

namespace vqtest {
namespace {

class SaveDataSetCore : public ExportTest {
protected:
    // OK with the given start and length over a record of `total` samples at
    // 1 ms per sample.
    int Ok(SaveDataChoices* c, double seconds, int lengthK, int total,
           const std::vector<std::string>& selected = {"CH001"}) {
        // The false says that the selected names are channels, not rosette groups; the rosette
        // test calls ApplyOk itself.
        return CSaveDataSetCore::ApplyOk(c, seconds, lengthK, selected, false, total, kOneMs);
    }
    const CExportTimeColumn kOneMs{1.0f, 1.0f, 0};
};

TEST_F(SaveDataSetCore, StartsWithEveryActiveChannelOrEveryDefinedRosetteGroup) {
    SetActiveChannels({9, 0, 127});
    auto measured = ViewOf(1, {0}, 1024);
    // The items keep the order of the active list and are not sorted; index 9 becomes CH010, as
    // names count from 1.
    EXPECT_EQ(CSaveDataSetCore::InitialSelectedItems(*measured),
              (std::vector<std::string>{"CH010", "CH001", "CH128"}));
    host.m_nRosetteGroupCount = 3;
    // Groups count from 1, so of 1 to 3 only 1 and 3 remain.
    host.m_undefinedRosetteGroups = {2};
    auto rosette = ViewOf(3, {1}, 1024);
    EXPECT_EQ(CSaveDataSetCore::InitialSelectedItems(*rosette),
              (std::vector<std::string>{"应变花1", "应变花3"}));
    EXPECT_TRUE(CSaveDataSetCore::AnyRosetteView({measured.get(), rosette.get()}));
    EXPECT_FALSE(CSaveDataSetCore::AnyRosetteView({measured.get()}));
}

TEST_F(SaveDataSetCore, ProposedStartAndLengthTexts) {
    // The number of decimals follows the period: three for 1 and 2, four for 0.5, five for 0.01,
    // six for 0.005. In mode 1 the period no longer changes the value but still sets the decimals,
    // as 2048.0000 shows.
    struct Start {
        float period, rate;
        int mode;
        const char* text;
    };
    // The window's first sample 2048 in the time column's units.
    const Start starts[] = {
        {0.5f, 1.0f, 0, "1.0240"},  {0.01f, 1.0f, 0, "0.02048"}, {2.0f, 1.0f, 0, "4.096"},
        {0.005f, 1.0f, 0, "0.010240"}, {1.0f, 1.0f, 0, "2.048"},
        {1.0f, 2.5f, 0, "5.120"},   // 2048 x 1 ms x 2.5
        {1.0f, 2.5f, 1, "5120.000"},  // torsion: 2048 x 2.5
        {0.5f, 1.0f, 1, "2048.0000"},
    };
    for (const Start& k : starts)
        EXPECT_EQ(CSaveDataSetCore::StartText(2048, CExportTimeColumn(k.period, k.rate, k.mode)), k.text)
            << k.period << " " << k.rate << " " << k.mode;
    // Whole units of 1024 points, rounded down but never below 1: 3000 points give 2, and a single
    // point gives 1.
    const std::pair<int, const char*> lengths[] = {{1, "1"}, {1024, "1"}, {1025, "1"}, {3000, "2"}, {20480, "20"}};
    for (auto [points, text] : lengths) EXPECT_EQ(CSaveDataSetCore::LengthText(points), text) << points;
}

TEST_F(SaveDataSetCore, EditsTakeOnlyNumbersInTheirRange) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Both ends, 0 and 8e9, are allowed. Blanks around the number are accepted, a decimal comma is
    // not.
    const Case starts[] = {{"0", true}, {"8e9", true}, {" 12.5 ", true}, {"8.1e9", false},
                           {"-1", false}, {"1,5", false}, {"", false}, {"abc", false}};
    for (const Case& k : starts) {
        double v = -1.0;
        EXPECT_EQ(CSaveDataSetCore::ParseStartSeconds(k.text, &v), k.ok) << k.text;
    }
    // Whole numbers from 1 to 819200, both included; a fraction or trailing letter is refused and
    // not cut off.
    const Case lengths[] = {{"1", true}, {"819200", true}, {"0", false}, {"819201", false},
                            {"1.5", false}, {"2x", false}};
    for (const Case& k : lengths) {
        int v = -1;
        EXPECT_EQ(CSaveDataSetCore::ParseLengthK(k.text, &v), k.ok) << k.text;
    }
    int v = 0;
    ASSERT_TRUE(CSaveDataSetCore::ParseLengthK("819200", &v));
    EXPECT_EQ(v, 819200);
    // Refused are five starts (8.1e9, -1, 1,5, the empty text, abc) and four lengths (0, 819201,
    // 1.5, 2x). The count also shows that accepted texts raise no box.
    const size_t failures = 5 + 4;  // each refusal shows the range message
    EXPECT_EQ(scripted.boxes.size(), failures);
}

TEST_F(SaveDataSetCore, AStartAtTheRecordLengthIsRefused) {
    SaveDataChoices c;
    c.m_nDataRange = 2;
    // Samples count from 0, so 9999 would be the last start inside this record.
    EXPECT_EQ(Ok(&c, 10.0, 1, 10000), 0);  // 10 s at 1 ms = sample 10000
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "设置的起始数据已经超出总数据量，请重新设置");
    // 8e9 s at a fast rate is far past any record, not a wrapped-round int.
    scripted.boxes.clear();
    // 8e9 s at 0.001 ms per sample is sample 8e15, far above the largest 32-bit int, so the
    // comparison with the total has to come before any narrowing.
    EXPECT_EQ(CSaveDataSetCore::ApplyOk(&c, 8e9, 1, {}, false, 10000, CExportTimeColumn(0.001f, 1.0f, 0)), 0);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "设置的起始数据已经超出总数据量，请重新设置");
}

TEST_F(SaveDataSetCore, ARangeReachingTheEndAsksAndYesTakesWhatIsThere) {
    struct Case {
        double seconds;
        int lengthK;
        int answer;
        int result;
        const char* shown;
        int count;
        int start;
    };
    // A 2K range is 2048 samples: 7952 + 2048 is exactly 10000, while 9000 + 2048 passes the end
    // and leaves 1000.
    const Case cases[] = {
        {7.952, 2, IDYES, 1, "2048", 2048, 7952},  // ends exactly at the end: still asked
        {9.0, 2, IDYES, 1, "1000", 1000, 9000},
        {9.0, 2, IDNO, 0, "1000", 0, 0},
    };
    for (const Case& k : cases) {
        SaveDataChoices c;
        c.m_nDataRange = 2;
        // Boxes pile up over the loop, so they are cleared for the count of one to hold in each
        // case.
        scripted.boxes.clear();
        scripted.answers = {k.answer};
        EXPECT_EQ(Ok(&c, k.seconds, k.lengthK, 10000), k.result);
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, std::string("选定的数据量不足1K，仅为：") + k.shown +
                                                 "，是否按照当前的数据量进行保存");
        EXPECT_EQ(scripted.boxes[0].icon, MsgIcon::Question);
        // After a No the choices are not checked; the zeros in that row are only fillers.
        if (k.result) {
            EXPECT_EQ(c.m_nStartSample, k.start);
            EXPECT_EQ(c.m_nSampleCount, k.count);
        }
    }
    SaveDataChoices inside;
    inside.m_nDataRange = 2;
    scripted.boxes.clear();
    // 1000 + 3072 = 4072 stays inside the 10000 samples, so nothing is asked.
    EXPECT_EQ(Ok(&inside, 1.0, 3, 10000), 1);
    EXPECT_TRUE(scripted.boxes.empty());
    EXPECT_EQ(inside.m_nStartSample, 1000);
    EXPECT_EQ(inside.m_nSampleCount, 3072);
}

TEST_F(SaveDataSetCore, SelectedChannelsBecomeFlags) {
    SaveDataChoices c;
    c.m_nChannelRange = 2;
    // CH001, CH010 and CH128 set flags 0, 9 and 127. CH129 sets none, yet OK still succeeds.
    EXPECT_EQ(Ok(&c, 0, 1, 10000, {"CH001", "CH128", "CH129", "CH010"}), 1);
    for (int n = 0; n < SaveDataChoices::kFlagCount; ++n)
        EXPECT_EQ(c.m_bChannelSelected[n], n == 0 || n == 9 || n == 127 ? 1 : 0) << n;

    SaveDataChoices groups;
    groups.m_nChannelRange = 2;
    // Unlike channels, a group's number is its flag index without subtracting 1: group 3 sets flag
    // 3, and group 128 sets none.
    EXPECT_EQ(CSaveDataSetCore::ApplyOk(&groups, 0, 1, {"应变花3", "应变花128"}, true, 10000, kOneMs), 1);
    for (int n = 0; n < SaveDataChoices::kFlagCount; ++n) EXPECT_EQ(groups.m_bChannelSelected[n], n == 3 ? 1 : 0) << n;

    SaveDataChoices empty;
    empty.m_nChannelRange = 2;
    EXPECT_EQ(Ok(&empty, 0, 1, 10000, {}), 0);
    // Nothing was cleared since the start of the test, so the single box also shows that the two
    // calls above raised none.
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "您没有选择要保存的通道，无法进行保存");
}

}  // namespace
}  // namespace vqtest
