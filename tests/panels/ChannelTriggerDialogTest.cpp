// The channel-trigger dialog through the frame's command: the table it shows,
// the row and whole-column choices, and what OK and Cancel leave in the frame.
#include "panels/SettingsDialogFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "panels/CDlgChannelTrigger.h"

class ChannelTriggerDialogTest : public SettingsDialogTest {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        ASSERT_GE(g_channelCount, 3);
        CMainFrame* f = Frame();
        const float fullScales[] = {5000.0f, 3.0f, 200.0f};
        for (int k = 0; k < 3; ++k) {
            g_ChannelTable[g_channelList[k]].fullScale = fullScales[k];
            f->m_bTriggerOn[k] = k == 1;
            f->m_strTriggerValue[k] = "";
            f->m_fTriggerLevel[k] = 1.0f;
        }
        m_n = g_channelCount;
    }
    static CDlgChannelTrigger& Dlg(QDialog& d) { return static_cast<CDlgChannelTrigger&>(d); }
    // The list's choice `text`, as the user picks it.
    static void Choose(CDlgChannelTrigger& dlg, const char* text) {
        ASSERT_TRUE(dlg.m_list->isVisible());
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
        EXPECT_EQ(dlg.CellText(2, 2), "77");  // as stored
        EXPECT_EQ(dlg.CellText(2, 3), "25%");
        dlg.m_grid->setCurrentCell(0, 3);
        Choose(dlg, "50%");
        dlg.m_cancel->click();
    });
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
        emit dlg.m_grid->horizontalHeader()->sectionClicked(1);
        Choose(dlg, "否");
        emit dlg.m_grid->horizontalHeader()->sectionClicked(3);
        Choose(dlg, "50%");
        for (int r = 0; r < m_n; ++r) {
            EXPECT_EQ(dlg.CellText(r, 1), "否");
            EXPECT_EQ(dlg.CellText(r, 3), "50%");
        }
        EXPECT_EQ(dlg.CellText(0, 2), "2500");
        EXPECT_EQ(dlg.CellText(2, 2), "100");
        dlg.m_ok->click();
    });
    EXPECT_EQ(f->m_bChannelTrigger, 0);
    for (int k = 0; k < m_n; ++k) {
        EXPECT_EQ(f->m_bTriggerOn[k], 0);
        EXPECT_FLOAT_EQ(f->m_fTriggerLevel[k], 0.5f);
    }
    EXPECT_FLOAT_EQ(f->m_fTriggerValue[0], 2500.0f);
}

TEST_F(ChannelTriggerDialogTest, RowChoicesAndWhatOkKeeps) {
    CMainFrame* f = Frame();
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
    EXPECT_EQ(f->m_strTriggerValue[1], "0");
    EXPECT_FLOAT_EQ(f->m_fTriggerValue[1], 0.0f);  // the text's value, not 0.03
    EXPECT_FLOAT_EQ(f->m_fTriggerLevel[1], 0.01f);
    EXPECT_EQ(f->m_bChannelTrigger, 1);
    EXPECT_EQ(f->m_bTriggerOn[kMaxChannels - 1], 1);
    EXPECT_EQ(f->m_strTriggerValue[kMaxChannels - 1], "9");
}

TEST_F(ChannelTriggerDialogTest, WithoutActiveChannelsOkClearsTheTriggerMode) {
    CMainFrame* f = Frame();
    f->m_bChannelTrigger = 1;
    const int saved = g_channelCount;
    g_channelCount = 0;
    RunWithDialog(ID_TRIGGER_SETTINGS, [](QDialog& d) {
        EXPECT_EQ(Dlg(d).m_grid->rowCount(), 0);
        Dlg(d).m_ok->click();
    });
    g_channelCount = saved;
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_EQ(f->m_bChannelTrigger, 0);
    EXPECT_EQ(f->m_bTriggerOn[1], 1);  // beyond the (empty) active set
}

TEST_F(ChannelTriggerDialogTest, NotOpenedWhileARecordingReadsTheTable) {
    g_bSampling = true;
    RunWithDialog(ID_TRIGGER_SETTINGS, [](QDialog& d) { Dlg(d).m_ok->click(); });
    g_bSampling = false;
    EXPECT_EQ(m_nDialogs, 0);
}
