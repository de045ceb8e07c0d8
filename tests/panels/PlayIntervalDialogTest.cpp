// The playback-interval dialog through the frame's command.
#include "panels/SettingsDialogFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include "panels/CDlgPlayInterval.h"

// Both tests run the frame's command and work the dialog from a callback while it is open. The
// interval is compared on the frame afterwards, so they cover the way from the edit field to the
// stored value.
class PlayIntervalDialogTest : public SettingsDialogTest {};

TEST_F(PlayIntervalDialogTest, OpensWithTheFrameIntervalAndStoresAValidOne) {
    CMainFrame* f = Frame();
    EXPECT_EQ(f->m_nPlaybackInterval, 100);  // the profile holds none
    RunWithDialog(ID_PLAYBACK_INTERVAL, [](QDialog& d) {
        auto& dlg = static_cast<CDlgPlayInterval&>(d);
        Shot(dlg, "play_interval");
        EXPECT_EQ(dlg.m_edit->text(), "100");
        // The upper limit itself is accepted; 10001 is refused in the next test.
        dlg.m_edit->setText("10000");
        dlg.m_ok->click();
    });
    EXPECT_EQ(f->m_nPlaybackInterval, 10000);
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(PlayIntervalDialogTest, RefusedTextsKeepTheDialogOpenAndTheIntervalUnchanged) {
    // Whole numbers outside the range, such as 0, get the range message; -1 and text get the one
    // asking for a positive integer.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"10001", "请输入一个在 1 和 10000 之间的整数。"},
                 {"0", "请输入一个在 1 和 10000 之间的整数。"},
                 {"-1", "请输入一个正整数。"},
                 {"abc", "请输入一个正整数。"}};
    CMainFrame* f = Frame();
    for (const auto& c : cases) {
        f->m_nPlaybackInterval = 300;
        m_sink.boxes.clear();
        bool open = false;
        RunWithDialog(ID_PLAYBACK_INTERVAL, [&](QDialog& d) {
            auto& dlg = static_cast<CDlgPlayInterval&>(d);
            dlg.m_edit->setText(c.text);
            dlg.m_ok->click();
            // Read before Cancel, which is clicked to end the dialog left open by the refusal.
            open = dlg.isVisible();
            dlg.m_cancel->click();
        });
        EXPECT_TRUE(open) << c.text;
        ASSERT_EQ(m_sink.boxes.size(), 1u) << c.text;
        EXPECT_EQ(m_sink.boxes[0].text, c.message);
        EXPECT_EQ(f->m_nPlaybackInterval, 300) << c.text;
    }
}
