// The channel-parameter bar's rules without its window: columns and cell
// texts, which cell opens which editor, what a committed value does to the
// channel table and what the main frame is asked to do, and what is refused.
#include "panels/core/CChannelParamBarCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/CTriggerTable.h"
#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"
#include "model/ChannelTypes.h"
#include "model/RunState.h"
#include "panels/core/CChannelParamHost.h"
#include "panels/core/ChannelParamRules.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "support/InstalledClock.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

namespace {

using Editor = CChannelParamBarCore::Editor;

// Stands in for the main frame. Each request the bar makes is counted or its channel is logged, so
// a test can check which calls were made and in what order. The defaults describe an idle frame:
// no project open, nothing recorded, measure mode 0.
class FakeHost : public CChannelParamHost {
public:
    int MeasureMode() const override { return measureMode; }
    // This and the next accessor return references, so what the bar assigns lands directly in the
    // fields below, where the pulse test reads it back.
    int& PulseChannel() override { return pulseChannel; }
    int& SetPulseChannel() override { return setPulseChannel; }
    bool ProjectOpen() const override { return projectOpen; }
    bool RecordedThisRun() const override { return recordedThisRun; }
    CTriggerTable& Triggers() override { return triggers; }
    std::string UnitsFile() const override { return unitsFile; }
    int SendChannelCommand(int channel) override {
        sent.push_back(channel);
        return 1;
    }
    int UpdateChannelDataFileHeader(int channel) override {
        headers.push_back(channel);
        return 1;
    }
    bool ResetViewBuffers() override {
        ++resets;
        return true;
    }
    int SaveDefaultChannelFile() override {
        ++saves;
        return 1;
    }
    bool RefreshAllViews() override {
        ++refreshes;
        return true;
    }
    // Counts switches on minus switches off. A commit that leaves early without switching the
    // cursor back shows up as a waitDepth other than 0, which is why the refusal tests check it.
    void SetWaitCursor(bool on) override { waitDepth += on ? 1 : -1; }

    int measureMode = 0;
    int pulseChannel = 0;
    int setPulseChannel = 0;
    bool projectOpen = false;
    bool recordedThisRun = false;
    CTriggerTable triggers;
    std::string unitsFile;
    std::vector<int> sent, headers;
    int resets = 0, saves = 0, refreshes = 0, waitDepth = 0;
};

// Two instruments: channels 0-7 of a voltage type (4 ranges), 8-15 of a
// strain type (3 ranges), all active.
class ParamBarCoreTest : public ::testing::Test {
protected:
    // The order matters. The type list has to be installed before ApplyFullScaleRange looks up a
    // channel's range in it, and the bar is refreshed last because its rows are built from the
    // channel list and table filled here.
    void SetUp() override {
        m_savedTypes = g_pChannelTypes;
        ChannelTypeRecord volt;
        volt.name = "V";
        volt.adBase = 8192;
        volt.voltageBase = 5000;
        // Each entry pairs a range in mV with its index, so rangeIndex 2 of this type means 1000
        // mV. The strain type below numbers other voltages with the same indices, so an index
        // means nothing without the channel's type.
        volt.fullVoltage = {"5000=0", "2500=1", "1000=2", "50=3"};
        volt.fullVoltageCount = 4;
        ChannelTypeRecord strain;
        strain.name = "S";
        strain.adBase = 8192;
        strain.voltageBase = 20;
        strain.fullVoltage = {"20=0", "10=1", "5=2"};
        strain.fullVoltageCount = 3;
        g_pChannelTypes = {volt, strain};
        ResetChannelSets();
        for (int c = 0; c < kMaxChannels; ++c) {
            SetDefaultChannelParam(c);
            // Channels from 16 upwards also get the voltage type, but they stay outside the active
            // list set below.
            g_ChannelTable[c].type = c >= 8 && c < 16 ? 1 : 0;
            g_ChannelTable[c].adBase = 8192;
            // With a = 0, b = 1 and c = 0 the full scale equals the range: 5000 for channels 0-7
            // and 20 for channels 8-15. Many expected numbers below start from these two.
            ApplyFullScaleRange(g_ChannelTable[c]);
        }
        g_channelCount = 16;
        // Position k holds channel k. On the parameter and alarm tabs row r therefore shows
        // channel r - 1, and a trigger position equals its channel number.
        for (int k = 0; k < 16; ++k) g_channelList[k] = k;
        g_bSampling = false;
        g_bPlayback = false;
        m_bar.Refresh();
    }
    // The type list, the run flags and the channel table are globals that outlive the fixture, so
    // they are put back here to keep one test from affecting the next.
    void TearDown() override {
        g_pChannelTypes = m_savedTypes;
        g_bSampling = false;
        g_bPlayback = false;
        ResetChannelSets();
    }
    // Writes straight to the table, past the bar: nothing is saved and the grid keeps its old rows
    // until Refresh or a tab change rebuilds them.
    void MakeStrain(int c) {
        ChannelRecord& r = g_ChannelTable[c];
        r.kind = kKindStrain;
        SetChannelUnit(r, "με");
        ApplyStrainRange(r);
    }
    // The arguments are the anchor cell followed by the far end of the selection. Giving the same
    // cell twice selects just that cell.
    void Click(int row, int col) { m_bar.OnGridClick(row, col, row, col); }
    void ClickRows(int first, int last, int col) { m_bar.OnGridClick(first, col, last, col); }
    // Opens the edit in a cell and leaves it with `text`.
    void Type(int row, int col, const std::string& text) {
        // A failing ASSERT leaves only this helper: the text is then not committed, but the
        // calling test runs on. The check keeps a commit from being tried on a cell that opened no
        // edit.
        Click(row, col);
        ASSERT_EQ(m_bar.OpenEditor(), Editor::Edit) << "row " << row << " col " << col;
        // Losing the focus is what commits an edit; there is no separate confirm step.
        m_bar.OnEditKillFocus(text);
    }
    void Choose(int row, int col, int index) {
        Click(row, col);
        ASSERT_EQ(m_bar.OpenEditor(), Editor::List) << "row " << row << " col " << col;
        // Choosing an item commits at once, so no focus change has to follow.
        m_bar.OnListSelChange(index);
    }
    std::string WriteUnits(const std::string& text) {
        // The name is the same on each call, so a second call within one test replaces the first
        // list.
        const std::string path = m_units.File("VQ6052.nut");
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before its path is handed to a reader. The text is converted to GBK,
        // the encoding in which the list is read.
        std::ofstream(path) << Utf8ToGbk(text);
        return path;
    }

    FakeHost m_host;
    InstalledSink m_sink;
    InstalledClock m_clock;
    // Members are constructed in the order they are declared. The host has to stay above the bar,
    // which is built on it, and the sink and clock are in place before the bar exists.
    CChannelParamBarCore m_bar{m_host};
    std::vector<ChannelTypeRecord> m_savedTypes;
    ScratchDir m_units{"vqunits"};
};

TEST_F(ParamBarCoreTest, TitleRowKeepsTheTitlesBlanksAsTheFormatStringPlacesThem) {
    // A bar character separates the columns and a leading caret centres one. Neither belongs to
    // the title, while the blanks around the words do: they set the column's width and must
    // survive the split.
    EXPECT_EQ(BuildParamBarFormatString(kAlarmTab),
              "^  |^    通道号    |^    参加警戒    |^   突变增量(EU)   |^   警戒上限(EU) ");
    struct Case {
        int tab, cols;
        int col;
        const char* title;
    } cases[] = {
        {kParamTab, 8, 1, "    通道号    "},  {kParamTab, 8, 3, "   工程单位(EU)   "},
        {kParamTab, 8, 7, "   a(x^2) "},     {kStrainTab, 11, 10, "   满度值   "},
        {kStrainTab, 11, 2, "    桥路类型    "}, {kAlarmTab, 5, 2, "    参加警戒    "},
    };
    for (const Case& c : cases) {
        m_bar.OnTabSelChange(c.tab);
        EXPECT_EQ(m_bar.Cols(), c.cols);
        EXPECT_EQ(m_bar.TextMatrix(0, 0), "  ");
        EXPECT_EQ(m_bar.TextMatrix(0, c.col), c.title) << c.tab << "/" << c.col;
        // Each column carries its own index as its data value.
        EXPECT_EQ(m_bar.ColData(c.col), c.col);
    }
    EXPECT_STREQ(GetParamBarTabName(kParamTab), " 通道参数");
    EXPECT_STREQ(GetParamBarTabName(kStrainTab), " 应变应力");
    EXPECT_STREQ(GetParamBarTabName(kAlarmTab), "警戒参数");
}

TEST_F(ParamBarCoreTest, RowsShowTheActiveChannelsAndTheStrainTabOnlyStrainChannels) {
    // Sixteen active channels plus the title row. Row 0 is the title, so the data rows start at 1,
    // and the shown name is the channel index plus one: channel 0 reads CH001.
    ASSERT_EQ(m_bar.Rows(), 17);
    EXPECT_EQ(m_bar.TextMatrix(1, 1), "CH001");
    EXPECT_EQ(m_bar.TextMatrix(16, 1), "CH016");
    EXPECT_EQ(m_bar.TextMatrix(1, 2), "电压测量");
    EXPECT_EQ(m_bar.TextMatrix(1, 3), "mV");
    EXPECT_EQ(m_bar.TextMatrix(1, 4), "1.000");
    EXPECT_EQ(m_bar.TextMatrix(1, 5), "5000.000");

    m_bar.OnTabSelChange(kStrainTab);
    EXPECT_EQ(m_bar.Rows(), 1) << "no strain channels: only the title row";
    // Channel 12 becomes the first strain channel and so takes row 1. On the strain tab a row
    // can't be turned into a channel by subtracting one; it has to go through ChannelOfRow.
    MakeStrain(12);
    m_bar.Refresh();
    ASSERT_EQ(m_bar.Rows(), 2);
    EXPECT_EQ(m_bar.TextMatrix(1, 1), "CH013");
    EXPECT_EQ(m_bar.TextMatrix(1, 2), "方式1");
    EXPECT_EQ(m_bar.TextMatrix(1, 3), "120.000");
    EXPECT_EQ(m_bar.CurrentTab(), kStrainTab) << "the tab survives a refresh";
}

TEST_F(ParamBarCoreTest, AlarmTabStoresHalfTheFullScaleForLimitsAboveIt) {
    g_ChannelTable[2].rangeIndex = 3;  // 50 mV
    ApplyFullScaleRange(g_ChannelTable[2]);
    // Opening the tab is enough to change the table. The default limit of 1000 and increment of
    // 100 both exceed the 50 mV full scale, so each becomes 50 / 2 = 25.
    m_bar.OnTabSelChange(kAlarmTab);
    EXPECT_FLOAT_EQ(g_ChannelTable[2].alarmUpperLimit, 25.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[2].jumpIncrement, 25.0f);
    EXPECT_EQ(m_bar.TextMatrix(3, 4), "25.000");
    EXPECT_EQ(m_bar.TextMatrix(3, 2), "√");
    // CH002 has a full scale of 5000, so its limit of 1000 is not above it and stays.
    EXPECT_FLOAT_EQ(g_ChannelTable[1].alarmUpperLimit, 1000.0f);
}

TEST_F(ParamBarCoreTest, EachCellOpensItsEditor) {
    // Channel 1 serves two purposes: as row 2 of the parameter tab its unit and range cells must
    // stay closed, and it is row 1 of the strain tab. Row 1 of the parameter tab remains a voltage
    // channel for comparison.
    MakeStrain(1);
    m_bar.Refresh();
    struct Case {
        int tab, row, col;
        bool reviewing;
        Editor editor;
    } cases[] = {
        {kParamTab, 1, 1, false, Editor::None},  {kParamTab, 1, 2, false, Editor::List},
        {kParamTab, 1, 3, false, Editor::List},  {kParamTab, 2, 3, false, Editor::None},
        {kParamTab, 1, 4, false, Editor::Edit},  {kParamTab, 1, 5, false, Editor::List},
        {kParamTab, 2, 5, false, Editor::None},  {kParamTab, 1, 6, false, Editor::Edit},
        {kParamTab, 1, 7, false, Editor::Edit},  {kParamTab, 1, 2, true, Editor::None},
        {kParamTab, 1, 5, true, Editor::None},   {kParamTab, 1, 3, true, Editor::List},
        {kParamTab, 1, 4, true, Editor::Edit},   {kStrainTab, 1, 2, false, Editor::List},
        {kStrainTab, 1, 3, false, Editor::Edit}, {kStrainTab, 1, 8, false, Editor::Edit},
        {kStrainTab, 1, 9, false, Editor::List}, {kStrainTab, 1, 10, false, Editor::List},
        {kStrainTab, 1, 9, true, Editor::None},  {kStrainTab, 1, 10, true, Editor::None},
        {kStrainTab, 1, 7, true, Editor::Edit},  {kAlarmTab, 1, 2, false, Editor::None},
        {kAlarmTab, 1, 3, false, Editor::Edit},  {kAlarmTab, 1, 4, false, Editor::Edit},
        {kAlarmTab, 1, 4, true, Editor::None},
    };
    for (const Case& c : cases) {
        // An open project with recordedThisRun still false is the review state. It closes kind,
        // range and alarm limit, while the unit and coefficient b can still be edited.
        m_host.projectOpen = c.reviewing;
        // A tab change closes an open editor, so what is found after the click comes from this
        // case and not from the one before.
        m_bar.OnTabSelChange(c.tab);
        Click(c.row, c.col);
        EXPECT_EQ(m_bar.OpenEditor(), c.editor) << c.tab << " row " << c.row << " col " << c.col
                                                << (c.reviewing ? " reviewing" : "");
    }
    // A project recorded in this run is not under the review lock.
    m_host.projectOpen = true;
    // The same alarm cell was closed in the last case of the table. Only this flag differs, so the
    // lock depends on both flags together.
    m_host.recordedThisRun = true;
    m_bar.OnTabSelChange(kAlarmTab);
    Click(1, 4);
    EXPECT_EQ(m_bar.OpenEditor(), Editor::Edit);
}

TEST_F(ParamBarCoreTest, NoEditorForSeveralColumnsOrWhileARunGoesOn) {
    // Columns 4 and 5 take different editors, so a selection across both gets none. A selection
    // over several rows of one column does open one.
    m_bar.OnGridClick(1, 4, 1, 5);
    EXPECT_EQ(m_bar.OpenEditor(), Editor::None);
    g_bSampling = true;
    Click(1, 4);
    EXPECT_EQ(m_bar.OpenEditor(), Editor::None);
    // Cleared before the playback flag is set, so that each flag is shown to block on its own.
    g_bSampling = false;
    g_bPlayback = true;
    Click(1, 2);
    EXPECT_EQ(m_bar.OpenEditor(), Editor::None);
}

TEST_F(ParamBarCoreTest, AnEditLeftOpenWhenARunStartsChangesNothing) {
    Click(1, 4);
    ASSERT_EQ(m_bar.OpenEditor(), Editor::Edit);
    // The run starts between opening and commit. Checking the flags when the editor opens is
    // therefore not enough; the commit has to check them again.
    g_bSampling = true;
    m_bar.OnEditKillFocus("3");
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 1.0f);
    EXPECT_EQ(m_host.saves, 0);
}

TEST_F(ParamBarCoreTest, EditOpensWithItsValueTextAndNoDecimalsAbove100) {
    g_ChannelTable[0].quadB = 123.456f;
    // The limit of 100 applies to the magnitude, so a negative value loses its decimals as well.
    g_ChannelTable[0].quadC = -100.5f;
    Click(1, 4);
    EXPECT_EQ(m_bar.EditText(), "123");
    Click(1, 6);
    EXPECT_EQ(m_bar.EditText(), "-100");
    Click(1, 7);
    EXPECT_EQ(m_bar.EditText(), "0.000");
}

TEST_F(ParamBarCoreTest, KindListOffersPulseCountingOnlyInTorsionMode) {
    Click(1, 2);
    EXPECT_EQ(m_bar.ListItems(), (std::vector<std::string>{"电压测量", "应变应力"}));
    EXPECT_EQ(m_bar.ListSelection(), 0);
    // Nothing is refreshed after this change or the next one: the mode and the channel's kind are
    // read when the list opens.
    m_host.measureMode = 1;
    g_ChannelTable[1].kind = kKindPulse;
    Click(2, 2);
    EXPECT_EQ(m_bar.ListItems(), (std::vector<std::string>{"电压测量", "应变应力", "脉冲记数"}));
    // The list index is the kind's own value, which is why other tests pass kKindStrain or
    // kKindPulse as the item to choose.
    EXPECT_EQ(m_bar.ListSelection(), 2);
}

TEST_F(ParamBarCoreTest, RangeListShowsEveryRangesFullScale) {
    g_ChannelTable[0].quadB = 0.01f;
    // Set without recomputing the full scale. The list works out its items from the type's ranges
    // and the coefficients, and takes its selection from the index, so it does not depend on the
    // stored full scale.
    g_ChannelTable[0].rangeIndex = 2;
    Click(1, 5);
    // 5000 x 0.01 = 50, 2500 x 0.01 = 25 ... all at most 100: three decimals.
    EXPECT_EQ(m_bar.ListItems(), (std::vector<std::string>{"50.000", "25.000", "10.000", "0.500"}));
    EXPECT_EQ(m_bar.ListSelection(), 2);
    g_ChannelTable[0].quadB = 1.0f;
    Click(1, 5);
    // The decimals are chosen per item: with b = 1 three ranges exceed 100 and drop them, while
    // the 50 mV range keeps three.
    EXPECT_EQ(m_bar.ListItems(), (std::vector<std::string>{"5000", "2500", "1000", "50.000"}));
}

TEST_F(ParamBarCoreTest, RefusedTextsSayWhatIsAcceptedAndChangeNothing) {
    MakeStrain(8);
    // The cases cover numbers past either bound, text that is no number, a number with trailing
    // characters, and nan and inf, which parse as floating point but are not finite. Zero is
    // refused for gauge resistance, gauge factor and correction factor, whose lower bound is
    // 1e-12.
    struct Case {
        int tab, row, col;
        const char* text;
        const char* message;
    } cases[] = {
        {kParamTab, 1, 4, "2e12", "b(x)须为-1e12到1e12之间的数值，请重新输入"},
        {kParamTab, 1, 4, "-1.5e12", "b(x)须为-1e12到1e12之间的数值，请重新输入"},
        {kParamTab, 1, 4, "abc", "b(x)须为-1e12到1e12之间的数值，请重新输入"},
        {kParamTab, 1, 4, "nan", "b(x)须为-1e12到1e12之间的数值，请重新输入"},
        {kParamTab, 1, 6, "12x", "c须为数值，请重新输入"},
        {kParamTab, 1, 7, "inf", "a(x^2)须为数值，请重新输入"},
        {kStrainTab, 1, 3, "0", "应变计电阻须为1e-12到1e12之间的数值，请重新输入"},
        {kStrainTab, 1, 4, "-1", "导线电阻须为0到1e12之间的数值，请重新输入"},
        {kStrainTab, 1, 5, "二", "灵敏度系数须为1e-12到1e12之间的数值，请重新输入"},
        {kStrainTab, 1, 6, "abc", "泊松比必须大于等于0且小于0.5"},
        {kStrainTab, 1, 7, "2e12", "弹性模量须为0到1e12之间的数值，请重新输入"},
        {kStrainTab, 1, 8, "0", "修正系数须为1e-12到1e12之间的数值，请重新输入"},
        {kAlarmTab, 1, 3, "-1", "突变增量须为0到1e12之间的数值，请重新输入"},
        {kAlarmTab, 1, 4, "x", "警戒上限须为0到1e12之间的数值，请重新输入"},
    };
    // Copies of the whole records catch a change to any field, not just the one typed into. They
    // are taken after MakeStrain, and both channels' full scales lie above their alarm values, so
    // opening the alarm tab must not alter them either.
    const ChannelRecord before0 = g_ChannelTable[0], before8 = g_ChannelTable[8];
    for (const Case& c : cases) {
        // The box list builds up over the loop; without this the count of one would hold for the
        // first case only.
        m_sink.boxes.clear();
        m_bar.OnTabSelChange(c.tab);
        Type(c.row, c.col, c.text);
        ASSERT_EQ(m_sink.boxes.size(), 1u) << c.tab << "/" << c.col << " " << c.text;
        EXPECT_EQ(m_sink.boxes[0].text, c.message);
        EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Warning);
    }
    EXPECT_EQ(std::memcmp(&g_ChannelTable[0], &before0, sizeof before0), 0);
    EXPECT_EQ(std::memcmp(&g_ChannelTable[8], &before8, sizeof before8), 0);
    EXPECT_EQ(m_host.saves, 0);
    EXPECT_EQ(m_host.waitDepth, 0);

    // a and c have no bounds of their own: a of 2e12 is taken.
    m_bar.OnTabSelChange(kParamTab);
    // The full scale becomes 2e12 x 5000² + 5000, about 5e19. That is still finite in single
    // precision, so the full-scale check lets it pass too.
    Type(1, 7, "2e12");
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadA, 2e12f);
    EXPECT_EQ(m_host.saves, 1);
}

TEST_F(ParamBarCoreTest, UnchangedOrEmptyTextsCommitNothing) {
    // The text is compared with what the edit opened with. Shown values are rounded, so committing
    // an untouched edit would replace a stored 0.0125 with its displayed 0.013.
    for (const char* text : {"", "1.000"}) {
        Type(1, 4, text);
        EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 1.0f) << text;
    }
    EXPECT_EQ(m_host.saves, 0);
    EXPECT_TRUE(m_sink.boxes.empty());
    // Blanks around the number are ignored.
    Type(1, 4, " 2.5 ");
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 2.5f);
}

TEST_F(ParamBarCoreTest, TheTypedNumberIsStoredAsTyped) {
    struct Case {
        int tab, row, col;
        const char* text;
        // A pointer to member lets one loop check a different field of the record for each case.
        float ChannelRecord::*field;
        float stored;
        const char* shown;
    } cases[] = {
        {kParamTab, 1, 4, "0.0125", &ChannelRecord::quadB, 0.0125f, "0.013"},
        {kParamTab, 1, 4, "0.0004", &ChannelRecord::quadB, 0.0004f, "0.000"},
        {kParamTab, 2, 6, "-1.23456", &ChannelRecord::quadC, -1.23456f, "-1.235"},
        {kParamTab, 3, 7, "1e-7", &ChannelRecord::quadA, 1e-7f, "0.000"},
        {kStrainTab, 1, 5, "2.0626", &ChannelRecord::gaugeFactor, 2.0626f, "2.063"},
        {kAlarmTab, 4, 3, "12.3456", &ChannelRecord::jumpIncrement, 12.3456f, "12.346"},
    };
    MakeStrain(8);
    for (const Case& c : cases) {
        m_bar.OnTabSelChange(c.tab);
        Type(c.row, c.col, c.text);
        const int ch = m_bar.ChannelOfRow(c.row);
        // Compared exactly, not within a tolerance: a value rounded to the three shown decimals on
        // its way to the table would fail here. 0.0004 is displayed as 0.000 yet must be kept.
        EXPECT_EQ(g_ChannelTable[ch].*c.field, c.stored) << c.text;
        EXPECT_EQ(m_bar.TextMatrix(c.row, c.col), c.shown) << c.text;
    }
    EXPECT_TRUE(m_sink.boxes.empty());
    // 0.0004 of the 5000 mV range: a full scale of 2, not 0.
    EXPECT_FLOAT_EQ(g_ChannelTable[0].fullScale, 2.0f);
}

TEST_F(ParamBarCoreTest, AFullScaleOfZeroOrBeyondTheNumbersIsRefusedBeforeAnythingChanges) {
    g_ChannelTable[1].rangeIndex = 1;  // 2500 mV
    ApplyFullScaleRange(g_ChannelTable[1]);
    // The full scale is a·x² + b·x + c, with x the range in mV. 1e39 does not fit a float at all;
    // 1e32 does, but 1e32 x 5000² = 2.5e39 does not. A c of -5000 cancels CH001's range, and -2500
    // cancels CH002's smaller one.
    struct Case {
        int row, col;
        const char* text;
        const char* message;
    } cases[] = {
        {1, 4, "0", "CH001的满度值将为零，满度值须为不等于零的有限数值，请重新设置"},
        {1, 7, "1e39", "CH001的满度值将超出数值范围，满度值须为不等于零的有限数值，请重新设置"},
        {1, 7, "1e32", "CH001的满度值将超出数值范围，满度值须为不等于零的有限数值，请重新设置"},
        {1, 6, "-5000", "CH001的满度值将为零，满度值须为不等于零的有限数值，请重新设置"},
        {2, 6, "-2500", "CH002的满度值将为零，满度值须为不等于零的有限数值，请重新设置"},
    };
    for (const Case& c : cases) {
        m_sink.boxes.clear();
        Type(c.row, c.col, c.text);
        ASSERT_EQ(m_sink.boxes.size(), 1u) << c.text;
        EXPECT_EQ(m_sink.boxes[0].text, c.message);
    }
    for (int ch : {0, 1}) {
        const ChannelRecord& r = g_ChannelTable[ch];
        EXPECT_FLOAT_EQ(r.quadA, 0.0f);
        EXPECT_FLOAT_EQ(r.quadB, 1.0f);
        EXPECT_FLOAT_EQ(r.quadC, 0.0f);
        // The stored full scales still match the old coefficients, so the check ran on trial
        // values and not on the table itself.
        EXPECT_FLOAT_EQ(r.fullScale, ch == 0 ? 5000.0f : 2500.0f);
    }
    EXPECT_EQ(m_host.saves, 0);
    EXPECT_EQ(m_host.waitDepth, 0);
    // The alarm values survive: nothing clamps them to a zero full scale.
    m_bar.OnTabSelChange(kAlarmTab);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].jumpIncrement, 100.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].alarmUpperLimit, 1000.0f);
    EXPECT_EQ(m_bar.TextMatrix(1, 4), "1000.000");
}

TEST_F(ParamBarCoreTest, AnEditOverSeveralRowsIsRefusedForAllWhenOneRowIsRefused) {
    // c = -5000 leaves CH001 and CH002 at 2500 mV with -2500, CH003 at 5000
    // mV with 0: the third row refuses the edit.
    for (int ch : {0, 1}) {
        g_ChannelTable[ch].rangeIndex = 1;
        ApplyFullScaleRange(g_ChannelTable[ch]);
    }
    // Level 0.5 of 2500 is 1250, so the trigger table starts out consistent. A commit that handled
    // row 1 before finding row 3 at fault would have moved this value.
    m_host.triggers.m_fTriggerLevel[0] = 0.5f;
    m_host.triggers.m_fTriggerValue[0] = 1250.0f;
    ClickRows(1, 3, 6);
    m_bar.OnEditKillFocus("-5000");
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "CH003的满度值将为零，满度值须为不等于零的有限数值，请重新设置");
    for (int ch : {0, 1, 2}) EXPECT_FLOAT_EQ(g_ChannelTable[ch].quadC, 0.0f) << ch;
    EXPECT_FLOAT_EQ(g_ChannelTable[0].fullScale, 2500.0f);
    EXPECT_FLOAT_EQ(m_host.triggers.m_fTriggerValue[0], 1250.0f);
    EXPECT_EQ(m_bar.TextMatrix(1, 6), "0.000");
    EXPECT_EQ(m_host.saves, 0);

    // The next commit writes what the table holds: rows 1 and 2 unchanged.
    m_host.unitsFile = WriteUnits("[EngineerUnits]\r\nTotalUnits=1\r\n[UNIT1]\r\nEU=kN\r\n");
    // A unit chosen on row 5, outside the refused rows, forces a save. Coefficients left behind by
    // the refused edit would be written along with it.
    Choose(5, 3, 0);
    EXPECT_EQ(m_host.saves, 1);
    for (int ch : {0, 1, 2}) EXPECT_FLOAT_EQ(g_ChannelTable[ch].quadC, 0.0f) << ch;

    // On the alarm tab a limit above one row's full scale refuses every row.
    g_ChannelTable[2].rangeIndex = 2;  // 1000 mV
    ApplyFullScaleRange(g_ChannelTable[2]);
    m_bar.OnTabSelChange(kAlarmTab);
    m_sink.boxes.clear();
    ClickRows(1, 3, 3);
    // 1500 fits the 2500 full scale of rows 1 and 2 but not the 1000 of row 3, so the two rows
    // that could take it must keep 100 as well.
    m_bar.OnEditKillFocus("1500");
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "突变增量超出通道的满度值，请重新设置");
    for (int ch : {0, 1, 2}) EXPECT_FLOAT_EQ(g_ChannelTable[ch].jumpIncrement, 100.0f) << ch;
    EXPECT_EQ(m_host.saves, 1);
    EXPECT_EQ(m_host.waitDepth, 0);
}

TEST_F(ParamBarCoreTest, ARangeForSeveralRowsMapsByValueIntoEachRowsTypeList) {
    // The strain type shares 1000 mV (its index 1) and 50 mV (its index 0)
    // with the voltage type (indices 2 and 3), and has no 2500 mV.
    g_pChannelTypes[1].fullVoltage = {"50=0", "1000=1", "5=2"};
    MakeStrain(15);  // CH016 takes its range on the strain tab
    m_bar.Refresh();
    // The whole column, from its title.
    m_bar.OnGridClick(1, 5, 16, 5);
    ASSERT_EQ(m_bar.OpenEditor(), Editor::List);
    m_bar.OnListSelChange(2);  // 1000 mV
    for (int c = 0; c < 15; ++c) {
        // The same 1000 mV is index 2 in the voltage type and index 1 in the strain type. Copying
        // the anchor's index to each row would have given channels 8-14 the 5 mV range.
        EXPECT_EQ(g_ChannelTable[c].rangeIndex, c < 8 ? 2 : 1) << c;
        EXPECT_FLOAT_EQ(g_ChannelTable[c].rangeVoltage, 1000.0f) << c;
        EXPECT_FLOAT_EQ(g_ChannelTable[c].fullScale, 1000.0f) << c;
    }
    EXPECT_EQ(g_ChannelTable[15].rangeIndex, 0) << "the strain channel is skipped";
    EXPECT_EQ(m_host.sent.size(), 15u);
    EXPECT_TRUE(m_sink.boxes.empty());

    // 2500 mV: the strain-type rows keep their range and are named once.
    m_host.sent.clear();
    m_bar.OnGridClick(1, 5, 16, 5);
    m_bar.OnListSelChange(1);
    // The index is 1 on both sides but means different ranges: 2500 mV newly chosen for channels
    // 0-7, and 1000 mV kept from before for channels 8-14. The two full-scale checks below tell
    // them apart.
    for (int c = 0; c < 15; ++c) EXPECT_EQ(g_ChannelTable[c].rangeIndex, c < 8 ? 1 : 1) << c;
    for (int c = 8; c < 15; ++c) EXPECT_FLOAT_EQ(g_ChannelTable[c].fullScale, 1000.0f) << c;
    for (int c = 0; c < 8; ++c) EXPECT_FLOAT_EQ(g_ChannelTable[c].fullScale, 2500.0f) << c;
    // Channels that kept their range are not sent to the instrument.
    EXPECT_EQ(m_host.sent, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "以下通道的类型没有2500mV的量程，满度值未更改："
                               "CH009、CH010、CH011、CH012、CH013、CH014、CH015");
    // One save for each of the two choices, whatever the number of rows. The second one saves
    // although part of its rows were left out.
    EXPECT_EQ(m_host.saves, 2);

    // The strain tab maps the same way: CH001 made strain, with CH016.
    MakeStrain(0);
    m_bar.OnTabSelChange(kStrainTab);
    ASSERT_EQ(m_bar.Rows(), 3);
    m_sink.boxes.clear();
    // Moved off index 0 first, so that finding 0 afterwards proves the commit wrote it.
    g_ChannelTable[15].rangeIndex = 1;
    m_bar.OnGridClick(1, 10, 2, 10);  // anchored on CH001, the voltage type
    ASSERT_EQ(m_bar.OpenEditor(), Editor::List);
    // The list offers the ranges of the anchor's type. Item 3 exists only there; the strain type
    // has three entries, so the index could not be applied to CH016 as it stands.
    m_bar.OnListSelChange(3);  // 50 mV
    EXPECT_EQ(g_ChannelTable[15].rangeIndex, 0) << "50 mV is the strain type's index 0";
    EXPECT_FLOAT_EQ(g_ChannelTable[15].rangeVoltage, 50.0f);
    EXPECT_EQ(g_ChannelTable[0].rangeIndex, 3);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].rangeVoltage, 50.0f);
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(ParamBarCoreTest, TheTriggerValueFollowsEveryFullScaleChange) {
    // Level 0.5 everywhere; CH009 (position 8) is a strain channel of the
    // strain type with bridge 2 (方式2): 1000 με per mV at K = 2, 500 at K = 4.
    for (int k = 0; k < 16; ++k) m_host.triggers.m_fTriggerLevel[k] = 0.5f;
    g_ChannelTable[8].bridgeType = 1;
    MakeStrain(8);
    // The first three cases build on each other in row 2: 2 x 5000 = 10000, then 100 added by c,
    // then 1e-4 x 5000² = 2500 added by a, which gives 12600. The last two build on each other in
    // the same way, so the order must be kept.
    struct Case {
        int tab, row, col;
        const char* text;  // typed; nullptr: list item `item`
        int item;
        // The place in the active channel list, which is how the trigger table is indexed. The
        // loop translates it to a channel before reading the channel table.
        int position;
        float fullScale;
    } cases[] = {
        {kParamTab, 2, 4, "2", 0, 1, 10000.0f},        // b: 2 x 5000
        {kParamTab, 2, 6, "100", 0, 1, 10100.0f},      // c
        {kParamTab, 2, 7, "0.0001", 0, 1, 12600.0f},   // a: 1e-4 x 5000² = 2500
        {kParamTab, 3, 5, nullptr, 3, 2, 50.0f},       // range 50 mV
        {kParamTab, 10, 2, nullptr, kKindStrain, 9, 20000.0f},  // kind: 20 mV x 1000
        {kStrainTab, 1, 10, nullptr, 2, 8, 5000.0f},   // strain range 5 mV x 1000
        {kStrainTab, 1, 5, "4", 0, 8, 2500.0f},        // gauge factor: 5 mV x 500
    };
    for (const Case& c : cases) {
        m_bar.OnTabSelChange(c.tab);
        if (c.text)
            Type(c.row, c.col, c.text);
        else
            Choose(c.row, c.col, c.item);
        const int ch = g_channelList[c.position];
        EXPECT_NEAR(g_ChannelTable[ch].fullScale, c.fullScale, c.fullScale * 1e-6) << c.tab << "/" << c.col;
        EXPECT_NEAR(m_host.triggers.m_fTriggerValue[c.position], 0.5f * c.fullScale, c.fullScale * 1e-6)
            << c.tab << "/" << c.col;
        // The text kept beside the number has to follow it too, without decimals: half of 12600
        // reads 6300.
        EXPECT_EQ(m_host.triggers.m_strTriggerValue[c.position], StrFormat("%.0f", 0.5 * c.fullScale));
    }
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(ParamBarCoreTest, BChangesTheFullScaleAndTheTriggerValueFollowsIt) {
    m_host.triggers.m_fTriggerLevel[1] = 0.5f;
    Type(2, 4, "2");
    const ChannelRecord& r = g_ChannelTable[1];
    EXPECT_FLOAT_EQ(r.quadB, 2.0f);
    EXPECT_FLOAT_EQ(r.fullScale, 10000.0f);
    EXPECT_EQ(m_bar.TextMatrix(2, 4), "2.000");
    EXPECT_EQ(m_bar.TextMatrix(2, 5), "10000.000") << "the refresh after the commit shows %.3f";
    EXPECT_FLOAT_EQ(m_host.triggers.m_fTriggerValue[1], 5000.0f);
    EXPECT_EQ(m_host.triggers.m_strTriggerValue[1], "5000");
    EXPECT_EQ(m_host.saves, 1);
    // A lower bound, because how many times the views are refreshed for one commit is not part of
    // the rule.
    EXPECT_GE(m_host.refreshes, 1);
    EXPECT_TRUE(m_host.sent.empty()) << "b is not sent to the instrument";
}

TEST_F(ParamBarCoreTest, SelectedRowsAndRepeatModeSetTheRowsACommitChanges) {
    ClickRows(5, 3, 6);  // dragged upwards: rows 3 to 5
    EXPECT_EQ(m_bar.FirstSelectedRow(), 3);
    EXPECT_EQ(m_bar.LastSelectedRow(), 5);
    // The anchor is the top row of the selection, not the row where the drag began: row 3, so
    // channel 2.
    EXPECT_EQ(m_bar.AnchorChannel(), 2);
    m_bar.OnEditKillFocus("7");
    for (int c = 0; c < 16; ++c)
        EXPECT_FLOAT_EQ(g_ChannelTable[c].quadC, c >= 2 && c <= 4 ? 7.0f : 0.0f) << c;

    // From here a commit reaches from the edited row to the last one. The edit in row 3 changes
    // channels 2 to 15 and leaves the two above it alone.
    m_bar.OnRepeatForRemaining();
    Type(3, 6, "9");
    for (int c = 0; c < 16; ++c)
        EXPECT_FLOAT_EQ(g_ChannelTable[c].quadC, c >= 2 ? 9.0f : (c < 2 ? 0.0f : 7.0f)) << c;
}

TEST_F(ParamBarCoreTest, RangeChoiceSendsEachChannelAndClampsItsAlarmLimit) {
    m_host.triggers.m_fTriggerLevel[0] = 0.1f;
    ClickRows(1, 2, 5);
    ASSERT_EQ(m_bar.OpenEditor(), Editor::List);
    m_bar.OnListSelChange(3);  // 50 mV
    for (int c : {0, 1}) {
        EXPECT_EQ(g_ChannelTable[c].rangeIndex, 3);
        EXPECT_FLOAT_EQ(g_ChannelTable[c].fullScale, 50.0f);
        EXPECT_FLOAT_EQ(g_ChannelTable[c].rangeVoltage, 50.0f);
        EXPECT_FLOAT_EQ(g_ChannelTable[c].voltsPerCount, 50.0f / 8192);
        // The limit is pulled down by the range choice itself, without a visit to the alarm tab:
        // 1000 exceeds 50, so half of 50 is stored.
        EXPECT_FLOAT_EQ(g_ChannelTable[c].alarmUpperLimit, 25.0f);
    }
    EXPECT_EQ(m_host.sent, (std::vector<int>{0, 1}));
    // The pauses around sending add up to 10 ms for the two channels, as counted by the installed
    // clock.
    EXPECT_EQ(m_clock.Slept(), std::chrono::milliseconds(10));
    // Level 0.1 of the new full scale of 50.
    EXPECT_FLOAT_EQ(m_host.triggers.m_fTriggerValue[0], 5.0f);
    EXPECT_EQ(m_bar.TextMatrix(1, 5), "50.000");
}

TEST_F(ParamBarCoreTest, StrainKindGivesTheStrainUnitFactorAndFullScale) {
    Choose(9, 2, kKindStrain);  // CH009, a strain-type channel at 20 mV
    // A reference into the table, so the checks after the second choice see the record as it is
    // then.
    const ChannelRecord& r = g_ChannelTable[8];
    EXPECT_EQ(r.kind, kKindStrain);
    EXPECT_EQ(GetChannelUnit(r), "με");
    // Bridge 0 at 120 ohm, K = 2: factor 1000 within single precision.
    EXPECT_NEAR(r.strainFactor, 1000.0f, 0.01f);
    // 20 mV at 1000 με per mV. The tolerance allows for the factor being computed in single
    // precision.
    EXPECT_NEAR(r.fullScale, 20000.0f, 1.0f);
    EXPECT_FLOAT_EQ(r.strainPerCount, r.voltsPerCount * r.strainFactor);
    EXPECT_EQ(m_bar.TextMatrix(9, 3), "με");
    EXPECT_EQ(m_host.saves, 1);

    // Going back has to undo the unit, the factor and the full scale together; a factor left at
    // 1000 would show 20 mV as 20000.
    Choose(9, 2, kKindVoltage);
    EXPECT_EQ(GetChannelUnit(r), "mV");
    EXPECT_FLOAT_EQ(r.strainFactor, 1.0f);
    EXPECT_FLOAT_EQ(r.fullScale, 20.0f);
}

TEST_F(ParamBarCoreTest, PulseChoiceEndsTheCommitAndLeavesOnePulseChannel) {
    m_host.measureMode = 1;
    // A second pulse channel outside the selected rows, to show that the choice also clears one it
    // was not applied to.
    g_ChannelTable[10].kind = kKindPulse;
    ClickRows(3, 5, 2);
    // Three rows are selected, but just the first becomes the pulse channel: the host keeps a
    // single channel number for it.
    m_bar.OnListSelChange(kKindPulse);
    EXPECT_EQ(g_ChannelTable[2].kind, kKindPulse);
    EXPECT_EQ(g_ChannelTable[3].kind, kKindVoltage) << "the commit ends after the pulse channel";
    EXPECT_EQ(g_ChannelTable[10].kind, kKindVoltage) << "the other pulse channel is voltage again";
    EXPECT_EQ(m_bar.TextMatrix(11, 2), "电压测量");
    EXPECT_EQ(m_host.pulseChannel, 2);
    EXPECT_EQ(m_host.setPulseChannel, 1);

    // Another channel's kind change keeps the pulse channel set.
    Choose(6, 2, kKindStrain);
    EXPECT_EQ(g_ChannelTable[2].kind, kKindPulse);
    EXPECT_EQ(m_host.setPulseChannel, 1);
    Choose(3, 2, kKindVoltage);
    // The flag is cleared when the pulse channel itself takes another kind, not when some other
    // channel does, as the step before shows.
    EXPECT_EQ(m_host.setPulseChannel, 0);
}

TEST_F(ParamBarCoreTest, ReviewedProjectsHeadersFollowEachChangedChannel) {
    m_host.projectOpen = true;
    // Coefficient b stays editable during review, so the recorded files' headers have to be
    // brought in line, once per changed channel and in row order.
    ClickRows(1, 3, 4);
    m_bar.OnEditKillFocus("3");
    EXPECT_EQ(m_host.headers, (std::vector<int>{0, 1, 2}));
}

TEST_F(ParamBarCoreTest, StrainTabChecksItsRangesAndRecomputesTheFullScale) {
    MakeStrain(8);
    MakeStrain(9);
    m_bar.OnTabSelChange(kStrainTab);
    ASSERT_EQ(m_bar.Rows(), 3);
    // Zero is accepted as a lead resistance but refused for the gauge resistance, the gauge factor
    // and the correction factor. The accepted entries pile up in one record, which is checked
    // after the loop.
    struct Case {
        int col;
        const char* text;
        bool accepted;
    } cases[] = {
        {3, "0", false},   {3, "350", true},  {5, "0", false},  {5, "2.1", true},
        {8, "0", false},   {8, "0.5", true},  {4, "-1", false}, {4, "0", true},
        {6, "0.3", true},  {7, "2e12", false}, {7, "210000", true},
    };
    for (const Case& c : cases) {
        const int savesBefore = m_host.saves;
        Type(1, c.col, c.text);
        // The number of saves tells accepted from refused: one per accepted entry, none for a
        // refused one.
        EXPECT_EQ(m_host.saves - savesBefore, c.accepted ? 1 : 0) << c.col << " " << c.text;
    }
    const ChannelRecord& r = g_ChannelTable[8];
    EXPECT_FLOAT_EQ(r.gaugeResistance, 350.0f);
    EXPECT_FLOAT_EQ(r.gaugeFactor, 2.1f);
    EXPECT_FLOAT_EQ(r.correctionFactor, 0.5f);
    EXPECT_FLOAT_EQ(r.elasticModulus, 210000.0f);
    // Recomputed here from the finished record, so a commit that stored a gauge value without
    // renewing the factor would fail.
    EXPECT_FLOAT_EQ(r.strainFactor, StrainFactorOf(r));
    EXPECT_EQ(m_bar.TextMatrix(1, 10), FormatParam3(r.fullScale));
    EXPECT_FLOAT_EQ(g_ChannelTable[9].gaugeResistance, 120.0f) << "only the selected row";

    Choose(1, 2, 3);
    // The stored bridge type counts from 0 and its label from 1, so item 3 reads 方式4.
    EXPECT_EQ(r.bridgeType, 3);
    EXPECT_EQ(m_bar.TextMatrix(1, 2), "方式4");
}

// A Poisson ratio lies in [0, 0.5): anything else is refused with a message
// and the channel keeps its ratio.
TEST_F(ParamBarCoreTest, PoissonRatioOutsideItsRangeIsRefusedWithAMessage) {
    MakeStrain(8);
    m_bar.OnTabSelChange(kStrainTab);
    g_ChannelTable[8].poissonRatio = 0.25f;
    struct Case {
        // The refused texts come first, so each of them is compared with the 0.25 set above.
        // 0.49999999 is below the limit as typed, but the nearest float is exactly 0.5, so the
        // test has to be made on the converted value.
        const char* text;
        float stored;  // what the channel holds afterwards
        bool refused;
    } cases[] = {
        {"0.5", 0.25f, true},  {"0.6", 0.25f, true},   {"1", 0.25f, true},
        {"-0.1", 0.25f, true}, {"0.49999999", 0.25f, true},  // 0.5 as a float
        {"0", 0.0f, false},    {"0.499", 0.499f, false}, {"0.3", 0.3f, false},
    };
    for (const Case& c : cases) {
        m_sink.boxes.clear();
        const int savesBefore = m_host.saves;
        Type(1, 6, c.text);
        EXPECT_FLOAT_EQ(g_ChannelTable[8].poissonRatio, c.stored) << c.text;
        EXPECT_EQ(m_host.saves - savesBefore, c.refused ? 0 : 1) << c.text;
        if (c.refused) {
            ASSERT_EQ(m_sink.boxes.size(), 1u) << c.text;
            EXPECT_EQ(m_sink.boxes[0].text, "泊松比必须大于等于0且小于0.5");
            EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Warning);
        } else {
            EXPECT_TRUE(m_sink.boxes.empty()) << c.text;
        }
        EXPECT_EQ(m_host.waitDepth, 0) << c.text;
    }
}

TEST_F(ParamBarCoreTest, StrainRangeChangeConvertsWithTheNewRange) {
    MakeStrain(8);
    m_bar.OnTabSelChange(kStrainTab);
    Choose(1, 10, 2);  // 5 mV
    const ChannelRecord& r = g_ChannelTable[8];
    EXPECT_EQ(r.rangeIndex, 2);
    EXPECT_FLOAT_EQ(r.rangeVoltage, 5.0f);
    EXPECT_FLOAT_EQ(r.voltsPerCount, 5.0f / 8192);
    // Converting with the previous 20 mV range would give strain values four times too large, so
    // the volts per count must be renewed before this product is formed.
    EXPECT_FLOAT_EQ(r.strainPerCount, r.voltsPerCount * r.strainFactor);
    EXPECT_NEAR(r.fullScale, 5000.0f, 1.0f);
    EXPECT_EQ(m_host.sent, (std::vector<int>{8}));
    EXPECT_TRUE(m_sink.boxes.empty()) << "no question without a recording of this run";
}

TEST_F(ParamBarCoreTest, StrainRangeChangeAfterARecordingAsksFirst) {
    MakeStrain(8);
    // A recording of this run lifts the review lock, so the range list opens, but a new range
    // would discard the sampled data. That is why the question comes in between.
    m_host.recordedThisRun = true;
    m_host.projectOpen = true;
    m_bar.OnTabSelChange(kStrainTab);
    // The reply the sink gives to the next question box.
    m_sink.answer = IDNO;
    Choose(1, 10, 1);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "更改满度值会使本次采样数据丢失，是否更改？");
    EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Warning);
    // After a No nothing may have happened yet: the range, the view buffers and the instrument are
    // untouched and the wait cursor is balanced, so the question has to come before the first
    // change.
    EXPECT_EQ(g_ChannelTable[8].rangeIndex, 0);
    EXPECT_EQ(m_host.resets, 0);
    EXPECT_TRUE(m_host.sent.empty());
    EXPECT_EQ(m_host.waitDepth, 0);

    m_sink.answer = IDYES;
    Choose(1, 10, 1);
    EXPECT_EQ(g_ChannelTable[8].rangeIndex, 1);
    EXPECT_EQ(m_host.resets, 1);
    EXPECT_EQ(m_host.sent, (std::vector<int>{8}));
}

TEST_F(ParamBarCoreTest, AlarmValuesAboveTheFullScaleAreRefusedWithTheirMessage) {
    m_bar.OnTabSelChange(kAlarmTab);
    struct Case {
        int col;
        // Both texts lie well within the general bounds of 0 to 1e12 and are refused only because
        // they exceed the channel's full scale of 5000.
        const char* text;
        const char* message;
    } cases[] = {
        {3, "6000", "突变增量超出通道的满度值，请重新设置"},
        {4, "5001", "警戒上限超出通道的满度值，请重新设置"},
    };
    for (const Case& c : cases) {
        m_sink.boxes.clear();
        Type(1, c.col, c.text);
        ASSERT_EQ(m_sink.boxes.size(), 1u);
        EXPECT_EQ(m_sink.boxes[0].text, c.message);
        EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Warning);
    }
    EXPECT_FLOAT_EQ(g_ChannelTable[0].jumpIncrement, 100.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].alarmUpperLimit, 1000.0f);
    EXPECT_EQ(m_host.saves, 0);
    EXPECT_EQ(m_host.waitDepth, 0);

    m_sink.boxes.clear();
    // A negative limit is caught by the general bounds and gets their message, not the one about
    // the full scale.
    Type(1, 4, "-1");
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "警戒上限须为0到1e12之间的数值，请重新输入");
    EXPECT_FLOAT_EQ(g_ChannelTable[0].alarmUpperLimit, 1000.0f);
    // 4000 is more than half the full scale and is still taken as typed. The half is a replacement
    // for values above the full scale, not a limit of its own.
    Type(1, 4, "4000");
    EXPECT_FLOAT_EQ(g_ChannelTable[0].alarmUpperLimit, 4000.0f);
    EXPECT_EQ(m_bar.TextMatrix(1, 4), "4000.000");
    EXPECT_TRUE(m_host.sent.empty()) << "the alarm tab sends nothing";
}

TEST_F(ParamBarCoreTest, DoubleClickTogglesAlarmParticipationOnlyInItsColumn) {
    m_bar.OnTabSelChange(kAlarmTab);
    m_bar.OnGridDblClick(2, 3, 2, 3);
    EXPECT_EQ(g_ChannelTable[1].alarmEnabled, 1);
    m_bar.OnGridDblClick(2, 2, 4, 2);
    for (int c : {1, 2, 3}) EXPECT_EQ(g_ChannelTable[c].alarmEnabled, 0) << c;
    EXPECT_EQ(g_ChannelTable[4].alarmEnabled, 1);
    EXPECT_EQ(m_bar.TextMatrix(2, 2), "×");
    // Three rows toggled by one double click make one save, and the earlier double click in column
    // 3 made none.
    EXPECT_EQ(m_host.saves, 1);
    m_bar.OnGridDblClick(2, 2, 2, 2);
    EXPECT_EQ(g_ChannelTable[1].alarmEnabled, 1);
    EXPECT_EQ(m_bar.TextMatrix(2, 2), "√");

    m_bar.OnTabSelChange(kParamTab);
    // Column 2 is the kind column on this tab. The handler has to look at the tab as well as the
    // column, or this would toggle the alarm flag and save a third time.
    m_bar.OnGridDblClick(2, 2, 2, 2);
    EXPECT_EQ(g_ChannelTable[1].kind, kKindVoltage);
    EXPECT_EQ(m_host.saves, 2);
    g_bSampling = true;
    m_bar.OnTabSelChange(kAlarmTab);
    m_bar.OnGridDblClick(2, 2, 2, 2);
    EXPECT_EQ(g_ChannelTable[1].alarmEnabled, 1);
}

TEST_F(ParamBarCoreTest, UnitListComesFromTheUnitsFileAndPreselectsTheChannelsUnit) {
    // The count says three but there is no UNIT2 section. The entry is then listed under its
    // section name, which keeps the later units at their own positions.
    m_host.unitsFile = WriteUnits(
        "[EngineerUnits]\r\nTotalUnits=3\r\n[UNIT1]\r\nEU=kN\r\n[UNIT3]\r\nEU=mV\r\n");
    Click(1, 3);
    ASSERT_EQ(m_bar.OpenEditor(), Editor::List);
    EXPECT_EQ(m_bar.ListItems(), (std::vector<std::string>{"kN", "UNIT2", "mV"}));
    EXPECT_EQ(m_bar.ListSelection(), 2);
    EXPECT_EQ(m_bar.UnitsFilePath(), m_host.unitsFile);
    m_bar.OnListSelChange(0);
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[0]), "kN");
    EXPECT_EQ(m_bar.TextMatrix(1, 3), "kN");

    // Over several rows a strain channel keeps its unit: the strain tab
    // chooses it.
    MakeStrain(1);
    // The anchor is a voltage channel, so the list opens; the strain channel in the middle row is
    // then skipped during the commit instead of blocking it.
    ClickRows(1, 3, 3);
    m_bar.OnListSelChange(0);
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[1]), "με");
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[2]), "kN");

    // A unit longer than the record's field is cut between characters.
    m_host.unitsFile = WriteUnits("[EngineerUnits]\r\nTotalUnits=1\r\n[UNIT1]\r\nEU=千牛顿每平方米每秒钟\r\n");
    Choose(1, 3, 0);
    // The field holds GBK, two bytes for each of these characters. Seven take 14 bytes and an
    // eighth would need 16, so the cut falls at 14 instead of leaving half a character in the
    // fifteenth byte.
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[0]), "千牛顿每平方米") << "15 bytes at most";
}

TEST_F(ParamBarCoreTest, AMissingOrEmptyUnitListOpensEmptyAndCommitsNothing) {
    m_host.unitsFile = "/nonexistent/VQ6052.nut";
    Click(1, 3);
    ASSERT_EQ(m_bar.OpenEditor(), Editor::List);
    EXPECT_TRUE(m_bar.ListItems().empty());
    // With no items there is no selection, and an index of -1 must not be used to look up a unit.
    m_bar.OnListSelChange(-1);
    EXPECT_EQ(GetChannelUnit(g_ChannelTable[0]), "mV");
    EXPECT_EQ(m_host.saves, 0);

    EXPECT_TRUE(ReadUnitList(WriteUnits("[EngineerUnits]\r\nTotalUnits=-4\r\n")).empty());
    // The count comes from a file and is capped before the list is built, so a huge number can't
    // make it grow without bound. A negative count gives an empty list.
    EXPECT_EQ(ReadUnitList(WriteUnits("[EngineerUnits]\r\nTotalUnits=2000000000\r\n")).size(),
              static_cast<size_t>(kMaxUnitCount));
}

TEST_F(ParamBarCoreTest, UpAndDownMoveTheEditorAndKeepWhatWasTyped) {
    Click(2, 4);
    // The key handler receives the text typed so far and commits it before moving, so the value
    // goes to row 2 and the editor reopens on row 3 with that row's own value.
    EXPECT_TRUE(m_bar.OnKeyDown("4"));
    EXPECT_FLOAT_EQ(g_ChannelTable[1].quadB, 4.0f);
    EXPECT_EQ(m_bar.AnchorRow(), 3);
    EXPECT_EQ(m_bar.AnchorChannel(), 2);
    EXPECT_EQ(m_bar.OpenEditor(), Editor::Edit);
    EXPECT_EQ(m_bar.EditText(), "1.000");
    // The text is unchanged, so this moves the editor back without committing anything.
    EXPECT_TRUE(m_bar.OnKeyUp("1.000"));
    EXPECT_EQ(m_bar.AnchorRow(), 2);
    EXPECT_EQ(m_bar.EditText(), "4.000");
    EXPECT_TRUE(m_bar.OnKeyUp("4.000"));
    EXPECT_TRUE(m_bar.OnKeyUp("4.000"));
    EXPECT_EQ(m_bar.AnchorRow(), 1) << "row 1 is the top";

    Click(16, 2);
    ASSERT_EQ(m_bar.OpenEditor(), Editor::List);
    // For an open list there is no typed text to keep. The key still counts as handled on the last
    // row, where the editor stays as it is.
    EXPECT_TRUE(m_bar.OnKeyDown(""));
    EXPECT_EQ(m_bar.AnchorRow(), 16) << "the last row is the bottom";
    EXPECT_EQ(m_bar.OpenEditor(), Editor::List);

    m_bar.OnGridScroll();
    EXPECT_EQ(m_bar.OpenEditor(), Editor::None);
    EXPECT_FALSE(m_bar.OnKeyDown("")) << "without an editor the grid takes the key";
}

TEST_F(ParamBarCoreTest, TabChangeClosesTheEditor) {
    Click(1, 4);
    m_bar.OnTabSelChange(kAlarmTab);
    EXPECT_EQ(m_bar.OpenEditor(), Editor::None);
    EXPECT_EQ(m_bar.Cols(), 5);
    // A focus loss that arrives after the tab change finds no editor open and must be ignored; the
    // 5 belongs to a cell that is no longer shown.
    m_bar.OnEditKillFocus("5");
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 1.0f);
}

}  // namespace
