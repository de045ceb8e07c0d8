// The graph view's X-Y record-amount commands on a recorded X-Y project
// (buffers reloaded at each step), the states of the tool commands, and the
// constants dialog's in-place editing: one row, all rows from the heading,
// a value beyond the range said at once and refused by OK.
#include <QAction>

#include "app/CActionCmdUI.h"
#include "command/CommandIds.h"
#include "tests/views/GraphUiTestSupport.h"
#include "views/graph/CDlgConstantSet.h"
#include "views/graph/CDlgPulseJudge.h"

#include <QLineEdit>
#include <QTableWidget>

namespace vqui {
namespace {

class GraphViewToolsTest : public GraphUiTest {
protected:
    // A recorded project of channels 0 and 1 (8192 samples, each its own
    // index) shown as one X-Y pair.
    CVQ6052View* XYView() {
        std::vector<int16_t> samples(8192);
        for (int i = 0; i < 8192; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(i);
        SetActiveChannels({0, 1});
        OpenRecordedProject(8192);
        WriteChannelFile(0, samples);
        WriteChannelFile(1, samples);
        CVQ6052View* v = MakeView(500, 400);
        if (!v) return nullptr;
        v->DrawMode = 1;
        v->LineType = 1;
        v->LineCount = 2;
        v->LineData[0] = 0;
        v->LineData[1] = 1;
        v->DataMultiple_XY = 1.0f;
        v->NowStartData = 0;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 1023;
        v->m_nWindowWidth = v->m_nPoints = 1024;
        EXPECT_EQ(v->ReloadScreenData(), 1);
        return v;
    }
};

TEST_F(GraphViewToolsTest, XYAmountStepsReloadTheWindow) {
    std::unique_ptr<CVQ6052View> v(XYView());
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->m_bDataValid);
    EXPECT_TRUE(Enabled(v.get(), ID_XY_MORE));
    EXPECT_TRUE(Enabled(v.get(), ID_XY_LESS));
    v->OnCmdMsg(ID_XY_MORE);
    EXPECT_FLOAT_EQ(v->DataMultiple_XY, 2.0f);
    EXPECT_EQ(v->ScreenDataRight, 2047);
    ASSERT_TRUE(v->m_bDataValid);
    ASSERT_GE(v->m_nBufferLength, 2048);
    EXPECT_EQ(v->m_pRawData[1][2047], 2047);
    v->OnCmdMsg(ID_XY_LESS);
    v->OnCmdMsg(ID_XY_LESS);
    EXPECT_FLOAT_EQ(v->DataMultiple_XY, 0.5f);
    EXPECT_EQ(v->ScreenDataRight, 511);
    EXPECT_EQ(v->m_nPoints, 512);
    // Four more halvings reach 64 samples, where less turns off.
    for (int i = 0; i < 3; ++i) v->OnCmdMsg(ID_XY_LESS);
    EXPECT_EQ(v->ScreenDataRight, 63);
    EXPECT_FALSE(Enabled(v.get(), ID_XY_LESS));
    // Doubling stops where the record ends: 8192 samples hold 8 windows of 1024.
    v->DataMultiple_XY = 4.0f;
    v->OnCmdMsg(ID_XY_MORE);
    EXPECT_EQ(v->ScreenDataRight, 8191);
    EXPECT_FALSE(Enabled(v.get(), ID_XY_MORE));
    g_bSampling = true;
    EXPECT_FALSE(Enabled(v.get(), ID_XY_LESS));
}

TEST_F(GraphViewToolsTest, ToolCommandStates) {
    std::unique_ptr<CVQ6052View> v(XYView());
    ASSERT_TRUE(v);
    EXPECT_FALSE(Enabled(v.get(), ID_CONSTANTS));  // only while recording
    EXPECT_TRUE(Enabled(v.get(), ID_MAX_STATISTICS));
    g_bSampling = true;
    EXPECT_TRUE(Enabled(v.get(), ID_CONSTANTS));
    EXPECT_FALSE(Enabled(v.get(), ID_MAX_STATISTICS));
    v->m_bFullRecord = 1;
    EXPECT_FALSE(Enabled(v.get(), ID_CONSTANTS));
    v->m_bFullRecord = 0;
    g_bPlayback = true;
    EXPECT_FALSE(Enabled(v.get(), ID_CONSTANTS));
    // Without a main frame there is no measuring mode: no pulse judgement.
    EXPECT_FALSE(Enabled(v.get(), ID_PULSE_JUDGE));
}

TEST_F(GraphViewToolsTest, ConstantsDialogEditsOneRowOrAllAndRefusesOutOfRange) {
    SetActiveChannels({2, 5, 9});
    std::string texts[3] = {"1", "", ""};
    float inputs[3] = {1.0f, 0.0f, 0.0f};
    float constants[3] = {1.0f, 0.0f, 0.0f};
    CDlgConstantSet dlg;
    dlg.Load(texts);
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.m_grid->rowCount(), 3);
    EXPECT_EQ(dlg.m_grid->item(1, 0)->text().toStdString(), "CH006");
    EXPECT_EQ(dlg.m_grid->item(0, 1)->text().toStdString(), "1");

    // The heading: every row takes the text.
    dlg.OnGridClick(1);
    EXPECT_TRUE(dlg.m_bAllRows);
    dlg.m_editValue->setText("4");
    dlg.OnKillFocusEdit();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(dlg.m_grid->item(r, 1)->text().toStdString(), "4") << r;

    // One cell; its channel is the row's.
    dlg.OnGridRowColChange(2, 1);
    EXPECT_FALSE(dlg.m_bAllRows);
    EXPECT_EQ(dlg.m_nEditChannel, 9);
    dlg.m_editValue->setText("2e13");
    dlg.OnKillFocusEdit();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "参数超出合理范围，请重新设置");
    EXPECT_EQ(dlg.m_grid->item(2, 1)->text().toStdString(), "2e13");
    dlg.OnOK();
    EXPECT_NE(dlg.Result(), IDOK);
    EXPECT_EQ(sink.boxes.size(), 2u);

    // An empty edit changes nothing.
    dlg.OnGridRowColChange(2, 1);
    dlg.m_editValue->setText("");
    dlg.OnKillFocusEdit();
    EXPECT_EQ(dlg.m_grid->item(2, 1)->text().toStdString(), "2e13");
    dlg.OnGridRowColChange(2, 1);
    dlg.m_editValue->setText("-3");
    dlg.OnKillFocusEdit();
    dlg.OnOK();
    EXPECT_EQ(dlg.Result(), IDOK);
    dlg.Store(texts, inputs, constants);
    EXPECT_EQ(texts[0], "4");
    EXPECT_FLOAT_EQ(constants[0], 4.0f);  // what the row shows, not 1 + 4
    EXPECT_FLOAT_EQ(inputs[2], -3.0f);
    EXPECT_FLOAT_EQ(constants[2], -3.0f);
}

TEST_F(GraphViewToolsTest, PulseJudgeDialogGivesBothTextsBack) {
    CDlgPulseJudge dlg;
    dlg.SetTexts("2", "1.5");
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_editJudge->text().toStdString(), "2");
    EXPECT_TRUE(dlg.m_editRate->isHidden());
    dlg.m_editJudge->setText("0.8");
    dlg.OnOK();
    EXPECT_EQ(dlg.Result(), IDOK);
    EXPECT_EQ(dlg.m_strJudgePulseData, "0.8");
    EXPECT_EQ(dlg.m_strSetRate, "1.5");
}

// A threshold that is no voltage above 0 would make every sample a pulse:
// it is refused with its message, the dialog stays open and keeps the texts
// it was given.
TEST_F(GraphViewToolsTest, PulseJudgeDialogRefusesAThresholdThatIsNoVoltageAbove0) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"0.8", true}, {" 3 ", true}, {"1e-3", true}, {"0", false}, {"-2", false},
                 {"abc", false}, {"", false}, {"2V", false}, {"inf", false}, {"nan", false}};
    for (const auto& c : cases) {
        CDlgPulseJudge dlg;
        dlg.SetTexts("2", "1.5");
        dlg.OnInitDialog();
        sink.boxes.clear();
        dlg.m_editJudge->setText(c.text);
        dlg.OnOK();
        if (c.ok) {
            EXPECT_EQ(dlg.Result(), IDOK) << c.text;
            EXPECT_TRUE(sink.boxes.empty()) << c.text;
            EXPECT_EQ(dlg.m_strJudgePulseData, c.text);
        } else {
            EXPECT_EQ(dlg.Result(), 0) << c.text;
            EXPECT_EQ(sink.Texts(), std::vector<std::string>{CDlgPulseJudge::kBadThresholdText}) << c.text;
            EXPECT_EQ(dlg.m_strJudgePulseData, "2") << c.text;
            EXPECT_EQ(dlg.m_strSetRate, "1.5") << c.text;
        }
    }
}

}  // namespace
}  // namespace vqui
