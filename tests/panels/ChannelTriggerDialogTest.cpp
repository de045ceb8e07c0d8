// The channel-trigger dialog through the frame's command: the table it shows,
// the row and whole-column choices, and what OK and Cancel leave in the frame.
#include "panels/SettingsDialogFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "model/CTriggerTable.h"
#include "model/ChannelParamFile.h"
#include "panels/CDlgChannelTrigger.h"

// Gives the first three rows known full scales and trigger settings, then lets each test open the
// dialog with RunWithDialog(), whose callback works the grid and the list and ends with OK or
// Cancel. What the dialog leaves behind is read from the frame's trigger arrays afterwards. The
// frame is set up before the command runs, because the dialog fills its table from there.
class ChannelTriggerDialogTest : public SettingsDialogTest {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        ASSERT_GE(g_channelCount, 3);
        CMainFrame* f = Frame();
        const float fullScales[] = {5000.0f, 3.0f, 200.0f};
        for (int k = 0; k < 3; ++k) {
            // Two kinds of index meet here: the channel table goes by channel number, through
            // g_channelList, while the frame's trigger arrays go by row.
            g_ChannelTable[g_channelList[k]].fullScale = fullScales[k];
            f->m_bTriggerOn[k] = k == 1;
            // An empty text marks a value not yet worked out, which the dialog fills in from level
            // and full scale.
            f->m_strTriggerValue[k] = "";
            f->m_fTriggerLevel[k] = 1.0f;
        }
        m_n = g_channelCount;
    }
    // The cast is unchecked, so it is valid only in callbacks of ID_TRIGGER_SETTINGS.
    static CDlgChannelTrigger& Dlg(QDialog& d) { return static_cast<CDlgChannelTrigger&>(d); }
    // The list's choice `text`, as the user picks it.
    static void Choose(CDlgChannelTrigger& dlg, const char* text) {
        // The list must have been opened before, by a current cell or a title click in a column
        // that offers choices.
        ASSERT_TRUE(dlg.m_list->isVisible());
        // Looked up by text, so the callers do not depend on the order of the items; findText()
        // gives -1 for a missing one.
        const int i = dlg.m_list->findText(QString::fromUtf8(text));
        ASSERT_GE(i, 0) << text;
        dlg.m_list->setCurrentIndex(i);
        emit dlg.m_list->activated(i);
        EXPECT_FALSE(dlg.m_list->isVisible());
    }
    int m_n = 0;
};

TEST_F(ChannelTriggerDialogTest, EmptyValueTextsAreFilledIntoTheFrameEvenWhenCancelled) {
    CMainFrame* f = Frame();
    f->m_strTriggerValue[2] = "77";
    f->m_fTriggerLevel[2] = 0.25f;
    RunWithDialog(ID_TRIGGER_SETTINGS, [&](QDialog& d) {
        CDlgChannelTrigger& dlg = Dlg(d);
        Shot(dlg, "channel_trigger");
        ASSERT_EQ(dlg.m_grid->rowCount(), m_n);
        EXPECT_EQ(dlg.m_grid->horizontalHeaderItem(1)->text(), "参加触发");
        EXPECT_EQ(dlg.CellText(0, 0), GetChannelLabel(g_channelList[0]));
        EXPECT_EQ(dlg.CellText(0, 1), "否");
        EXPECT_EQ(dlg.CellText(1, 1), "是");
        EXPECT_EQ(dlg.CellText(0, 2), "5000");
        EXPECT_EQ(dlg.CellText(0, 3), "100%");
        // A text that is not empty is shown untouched, although 25% of 200 would be 50.
        EXPECT_EQ(dlg.CellText(2, 2), "77");  // as stored
        EXPECT_EQ(dlg.CellText(2, 3), "25%");
        dlg.m_grid->setCurrentCell(0, 3);
        Choose(dlg, "50%");
        dlg.m_cancel->click();
    });
    // Filled in on opening as 100% of 5000, outside what Cancel takes back.
    EXPECT_EQ(f->m_strTriggerValue[0], "5000");
    EXPECT_FLOAT_EQ(f->m_fTriggerValue[0], 5000.0f);
    EXPECT_FLOAT_EQ(f->m_fTriggerLevel[0], 1.0f);  // the cancelled choice is gone
    EXPECT_EQ(f->m_strTriggerValue[2], "77");
}

TEST_F(ChannelTriggerDialogTest, WholeColumnChoicesSetEveryRow) {
    CMainFrame* f = Frame();
    f->m_bChannelTrigger = 1;
    RunWithDialog(ID_TRIGGER_SETTINGS, [&](QDialog& d) {
        CDlgChannelTrigger& dlg = Dlg(d);
        // A title click opens the list for the whole column, so the next choice goes to all rows.
        emit dlg.m_grid->horizontalHeader()->sectionClicked(1);
        Choose(dlg, "否");
        emit dlg.m_grid->horizontalHeader()->sectionClicked(3);
        Choose(dlg, "50%");
        for (int r = 0; r < m_n; ++r) {
            EXPECT_EQ(dlg.CellText(r, 1), "否");
            EXPECT_EQ(dlg.CellText(r, 3), "50%");
        }
        // A new level updates the value column at once: 50% of 5000 is 2500, and 50% of 200 is
        // 100.
        EXPECT_EQ(dlg.CellText(0, 2), "2500");
        EXPECT_EQ(dlg.CellText(2, 2), "100");
        dlg.m_ok->click();
    });
    // OK derives the mode from the rows: with no channel taking part, the 1 set above becomes 0.
    EXPECT_EQ(f->m_bChannelTrigger, 0);
    for (int k = 0; k < m_n; ++k) {
        EXPECT_EQ(f->m_bTriggerOn[k], 0);
        EXPECT_FLOAT_EQ(f->m_fTriggerLevel[k], 0.5f);
    }
    EXPECT_FLOAT_EQ(f->m_fTriggerValue[0], 2500.0f);
}

TEST_F(ChannelTriggerDialogTest, RowChoicesAndWhatOkKeeps) {
    CMainFrame* f = Frame();
    // Marks an entry past the last row, to show that OK writes back no more than the rows of the
    // grid.
    f->m_bTriggerOn[kMaxChannels - 1] = 1;  // beyond the active set: left alone
    f->m_strTriggerValue[kMaxChannels - 1] = "9";
    RunWithDialog(ID_TRIGGER_SETTINGS, [&](QDialog& d) {
        CDlgChannelTrigger& dlg = Dlg(d);
        // The label and value columns offer nothing.
        for (int col : {0, 2}) {
            dlg.m_grid->setCurrentCell(0, col);
            EXPECT_FALSE(dlg.m_list->isVisible()) << col;
            emit dlg.m_grid->horizontalHeader()->sectionClicked(col);
            EXPECT_FALSE(dlg.m_list->isVisible()) << col;
        }
        dlg.m_grid->setCurrentCell(1, 3);
        EXPECT_EQ(dlg.m_list->count(), 100);
        Shot(dlg, "channel_trigger_list");
        Choose(dlg, "1%");
        EXPECT_EQ(dlg.CellText(1, 2), "0");  // 0.03 shown as "%.0f"
        dlg.m_grid->setCurrentCell(0, 1);
        EXPECT_EQ(dlg.m_list->count(), 2);
        Choose(dlg, "是");
        dlg.m_ok->click();
    });
    EXPECT_EQ(f->m_bTriggerOn[0], 1);
    EXPECT_EQ(f->m_bTriggerOn[1], 1);
    EXPECT_EQ(f->m_strTriggerValue[1], "0");        // 0.03 shown rounded
    EXPECT_FLOAT_EQ(f->m_fTriggerValue[1], 0.03f);  // 1% of 3, not the text's 0
    EXPECT_FLOAT_EQ(f->m_fTriggerLevel[1], 0.01f);
    // Rows 0 and 1 take part, so OK turns the mode on.
    EXPECT_EQ(f->m_bChannelTrigger, 1);
    EXPECT_EQ(f->m_bTriggerOn[kMaxChannels - 1], 1);
    EXPECT_EQ(f->m_strTriggerValue[kMaxChannels - 1], "9");
}

TEST_F(ChannelTriggerDialogTest, WithoutActiveChannelsOkClearsTheTriggerMode) {
    CMainFrame* f = Frame();
    f->m_bChannelTrigger = 1;
    const int saved = g_channelCount;
    // Empties the active set for the dialog alone; the global is put back right after it closes.
    g_channelCount = 0;
    RunWithDialog(ID_TRIGGER_SETTINGS, [](QDialog& d) {
        EXPECT_EQ(Dlg(d).m_grid->rowCount(), 0);
        Dlg(d).m_ok->click();
    });
    g_channelCount = saved;
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_EQ(f->m_bChannelTrigger, 0);
    // Still on, yet the mode is 0: entries outside the active set do not count towards it.
    EXPECT_EQ(f->m_bTriggerOn[1], 1);  // beyond the (empty) active set
}

TEST_F(ChannelTriggerDialogTest, NotOpenedWhileARecordingReadsTheTable) {
    g_bSampling = true;
    // If the dialog did open, the callback would close it with OK, so the test would fail on the
    // count below and not hang in a modal dialog.
    RunWithDialog(ID_TRIGGER_SETTINGS, [](QDialog& d) { Dlg(d).m_ok->click(); });
    g_bSampling = false;
    EXPECT_EQ(m_nDialogs, 0);
}

TEST_F(ChannelTriggerDialogTest, OkStoresEachValueAsLevelTimesFullScale) {
    // Full scales 5000, 3 and 200 (set up above).
    CMainFrame* f = Frame();
    f->m_strTriggerValue[2] = "77";  // an old text that no longer fits 25%
    f->m_fTriggerLevel[2] = 0.25f;
    struct Case {
        int row;
        const char* level;  // chosen in the dialog; nullptr: left as it is
        float value;
        const char* text;
    } cases[] = {
        {0, "3%", 150.0f, "150"},
        {1, "7%", 0.21f, "0"},
        {2, nullptr, 50.0f, "50"},
    };
    RunWithDialog(ID_TRIGGER_SETTINGS, [&](QDialog& d) {
        CDlgChannelTrigger& dlg = Dlg(d);
        for (const Case& c : cases) {
            if (!c.level) continue;
            dlg.m_grid->setCurrentCell(c.row, 3);
            Choose(dlg, c.level);
        }
        dlg.m_ok->click();
    });
    for (const Case& c : cases) {
        // The value keeps its fraction while the text is rounded: 7% of 3 is stored as 0.21 beside
        // the text "0".
        EXPECT_FLOAT_EQ(f->m_fTriggerValue[c.row], c.value) << c.row;
        EXPECT_EQ(f->m_strTriggerValue[c.row], c.text) << c.row;
    }
}

namespace {

// The trigger table as a new start of the program reads it back.
class TriggerFileStartTest : public ShellTest {
protected:
    void TearDown() override {
        CloseAndExit();
        ShellTest::TearDown();
    }
};

// Both files are written before Start(), which is why the fixture does not start the program in a
// SetUp() of its own.
TEST_F(TriggerFileStartTest, AStartTakesEachValueAsLevelTimesFullScaleNotItsRoundedText) {
    // CH001 with b = 0.0006: a full scale of 3 on its 5000 mV range.
    for (int c = 0; c < kMaxChannels; ++c) SetDefaultChannelParam(c);
    // 0.0006 × 5000 = 3, a full scale so small that 1% of it, 0.03, rounds to the text "0".
    g_ChannelTable[0].quadB = 0.0006f;
    ASSERT_EQ(WriteChannelParamFile(JoinPath(m_programDir, kDefaultChannelFileName)), 1);
    CTriggerTable file;
    file.m_bTriggerOn[0] = 1;
    file.m_strTriggerValue[0] = "0";
    file.m_fTriggerLevel[0] = 0.01f;
    file.m_strTriggerValue[1] = "999";  // from a full scale the channel no longer has
    file.m_fTriggerLevel[1] = 0.5f;
    ASSERT_TRUE(file.WriteTriggerFile(GetTriggerFilePath(m_programDir), 2));

    ASSERT_TRUE(Start());
    CMainFrame* f = Frame();
    ASSERT_GE(g_channelCount, 2);
    // The expected values below rest on this full scale, so a mismatch ends the test here.
    ASSERT_FLOAT_EQ(g_ChannelTable[0].fullScale, 3.0f);
    EXPECT_EQ(f->m_bTriggerOn[0], 1);
    EXPECT_FLOAT_EQ(f->m_fTriggerValue[0], 0.03f);
    EXPECT_EQ(f->m_strTriggerValue[0], "0");
    // 50% of CH002's 5000 mV; the stored "999" is discarded, and the text is rewritten to match.
    EXPECT_FLOAT_EQ(f->m_fTriggerValue[1], 2500.0f);
    EXPECT_EQ(f->m_strTriggerValue[1], "2500");
}

}  // namespace
