// The graph view's editing commands in the running program: a deletion
// between the cursors shortens the record the main frame and the project file
// know, and a data correction that is not saved yet is offered when the main
// window closes and then reaches the channel's data-file header.
#include "tests/app/RecordedProjectFixture.h"
#include "support/ScriptedDialogs.h"
#include "views/graph/CDlgCursorEdit.h"
#include "views/graph/CDlgDataCorrect.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Each script gets the dialog after it filled its controls and returns the
// loop's end; no script: cancelled.
struct ScriptedEditDialogs : ScriptedDialogs {
    std::function<int(CDlgCursorEdit&)>& cursorEdit = Script<CDlgCursorEdit>();
    std::function<int(CDlgDataCorrect&)>& dataCorrect = Script<CDlgDataCorrect>();
};

class EditCommandsTest : public RecordedProjectTest {
protected:
    ScriptedEditDialogs ui;
};

TEST_F(EditCommandsTest, DeleteBetweenTheCursorsShortensTheProjectsRecord) {
    RecordAndOpen(5120);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_view->CursorNumber = 2;
        m_view->CursorDataPosX1 = 100;
        m_view->CursorDataPosX2 = 199;
        m_view->NowStartData = 0;
    }
    ui.cursorEdit = [](CDlgCursorEdit& dlg) {
        dlg.m_radioDelete->setChecked(true);
        dlg.OnDeleteRadio();
        dlg.OnOK();
        return dlg.Result();
    };
    // From the menu, through the active view.
    ASSERT_TRUE(Enabled(ID_EDIT_DATA));
    ASSERT_TRUE(Frame()->Commands().Execute(ID_EDIT_DATA));
    ASSERT_TRUE(m_sink.Saw("该操作执行后无法恢复，确信要执行该操作"));
    EXPECT_EQ(Frame()->m_nDataBlockCount, 4);
    EXPECT_EQ(Frame()->m_nCurrentBlock, 4);
    EXPECT_EQ(Frame()->m_nTotalDataCount, 5020);
    EXPECT_EQ(m_view->m_nTotalPoints, 5020);
    CIniFile ini;
    ASSERT_TRUE(ini.Load(JoinPath(m_dir, "p.v2p")));
    EXPECT_EQ(ini.GetInt("SystemParam", "TotalDataCount", 0), 5020);
    EXPECT_EQ(ini.GetInt("SystemParam", "DataBlockCount", 0), 4);
    for (int k = 0; k < g_channelCount; ++k) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(GetChannelDataFilePath(m_dir, "p", g_channelList[k]), &bytes));
        int16_t v = 0;
        std::memcpy(&v, &bytes[2048 + 2 * 100], 2);
        EXPECT_EQ(v, RecordedValue(k, 200)) << k;
    }
}

TEST_F(EditCommandsTest, AnUnsavedCorrectionIsOfferedWhenTheWindowCloses) {
    RecordAndOpen(2048);
    const int channel = g_channelList[1];
    ui.dataCorrect = [](CDlgDataCorrect& dlg) {
        dlg.m_editA->setText("2");
        dlg.m_editB->setText("0.5");
        dlg.OnOK();
        return dlg.Result();
    };
    ASSERT_TRUE(m_view->OnCmdMsg(ID_DATA_CORRECT));
    EXPECT_EQ(g_CorrectionDirty[channel], 1);
    m_sink.boxes.clear();
    CloseAndExit();
    EXPECT_TRUE(m_sink.Saw(GetChannelLabel(channel) + " 通道被修正后没有保存，是否保存"));
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(ReadDataFileHeader(GetChannelDataFilePath(m_dir, "p", channel), &h, &b), 1);
    EXPECT_FLOAT_EQ(h.correctionScale, 2.0f);
    EXPECT_FLOAT_EQ(h.correctionOffset, 0.5f);
}

}  // namespace
