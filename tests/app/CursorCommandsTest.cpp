// The cursor commands of a graph window in the running program, as a user
// meets them over a recorded project: the modes from the menu and the
// toolbar's readout button and its drop-down, switching straight from one
// mode to another, the peak and valley cursors on the exact extremes of the
// window, the states of the items, and the layout keys that keep the mode.
#include "tests/app/RecordedProjectFixture.h"

#include <QMenu>

#include "model/LayoutViewRecord.h"

namespace {

class CursorCommandsTest : public RecordedProjectTest {
protected:
    bool Checked(int id) {
        Frame()->UpdateCommands();
        QAction* a = Frame()->Commands().FindAction(id);
        return a && a->isChecked();
    }
    bool Run(int id) { return Frame()->Commands().Execute(id); }
};

// Samples of the shown channel: a plateau of 2000 at 300 and 700 (the first
// is the peak), the smallest value -1500 at 900 with a value 0.25 above it at
// 100 that an integer comparison would take for equal.
int16_t Extremes(int k, int j) {
    if (k != 1) return static_cast<int16_t>(j % 50);
    if (j == 300 || j == 700) return 2000;
    if (j == 900) return -1500;
    return static_cast<int16_t>(j % 97);
}

TEST_F(CursorCommandsTest, ModesToggleSwitchAndFindTheWindowsExtremes) {
    RecordAndOpen(2048, Extremes);
    ASSERT_TRUE(m_view->m_bDataValid);
    // A layout may leave the view in any mode: start from none.
    if (m_view->CursorNumber != 0) {
        ASSERT_TRUE(Run(m_view->CursorNumber + ID_CURSOR_SYNC));
    }
    ASSERT_EQ(m_view->CursorNumber, 0);
    EXPECT_FALSE(Checked(ID_CURSOR_READOUT));

    // Single on and off again.
    ASSERT_TRUE(Run(ID_CURSOR_SINGLE));
    EXPECT_EQ(m_view->CursorNumber, 1);
    EXPECT_TRUE(Checked(ID_CURSOR_SINGLE));
    EXPECT_TRUE(Checked(ID_CURSOR_READOUT));
    ASSERT_TRUE(Run(ID_CURSOR_SINGLE));
    EXPECT_EQ(m_view->CursorNumber, 0);

    // Single, then straight to peak: the first of the two largest samples.
    ASSERT_TRUE(Run(ID_CURSOR_SINGLE));
    ASSERT_TRUE(Run(ID_CURSOR_PEAK));
    EXPECT_EQ(m_view->CursorNumber, 3);
    EXPECT_EQ(m_view->CursorDataPosX1, 300);
    EXPECT_TRUE(Checked(ID_CURSOR_PEAK));
    EXPECT_FALSE(Checked(ID_CURSOR_SINGLE));
    // Valley: the true minimum.
    ASSERT_TRUE(Run(ID_CURSOR_VALLEY));
    EXPECT_EQ(m_view->CursorNumber, 4);
    EXPECT_EQ(m_view->CursorDataPosX1, 900);
    // Dual: the window's two ends.
    ASSERT_TRUE(Run(ID_CURSOR_DUAL));
    EXPECT_EQ(m_view->CursorNumber, 2);
    EXPECT_EQ(m_view->CursorDataPosX1, m_view->ScreenDataLeft);
    EXPECT_EQ(m_view->CursorDataPosX2, m_view->ScreenDataRight);

    // The layout keeps the mode and the cursor indexes.
    const LayoutViewRecord rec = m_view->GetLayoutRecord();
    EXPECT_EQ(rec.CursorNumber, 2);
    EXPECT_EQ(rec.CursorDataPosX2, m_view->ScreenDataRight);

    // The readout button turns any mode off, and single on when off.
    ASSERT_TRUE(Run(ID_CURSOR_READOUT));
    EXPECT_EQ(m_view->CursorNumber, 0);
    ASSERT_TRUE(Run(ID_CURSOR_READOUT));
    EXPECT_EQ(m_view->CursorNumber, 1);

    // Coupling toggles without changing the mode.
    const BOOL sync = m_view->CursorSync;
    ASSERT_TRUE(Run(ID_CURSOR_SYNC));
    EXPECT_NE(m_view->CursorSync, sync);
    EXPECT_EQ(m_view->CursorNumber, 1);
}

// X-Y mode leaves only the single cursor; the full-record display none; the
// drop-down of the readout button offers the four modes and the coupling.
TEST_F(CursorCommandsTest, ItemStatesFollowTheDisplayAndTheDropDownOffersTheModes) {
    RecordAndOpen(2048);
    struct Case {
        const char* name;
        int drawMode;
        BOOL fullRecord;
        bool single, dual, peak, valley, sync;
    };
    const Case cases[] = {
        {"Y-t", 0, 0, true, true, true, true, true},
        {"X-Y", 1, 0, true, false, false, false, true},
        {"full record", 0, 1, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_view->DrawMode = c.drawMode;
        m_view->m_bFullRecord = c.fullRecord;
        EXPECT_EQ(Enabled(ID_CURSOR_SINGLE), c.single);
        EXPECT_EQ(Enabled(ID_CURSOR_DUAL), c.dual);
        EXPECT_EQ(Enabled(ID_CURSOR_PEAK), c.peak);
        EXPECT_EQ(Enabled(ID_CURSOR_VALLEY), c.valley);
        EXPECT_EQ(Enabled(ID_CURSOR_SYNC), c.sync);
        EXPECT_EQ(Enabled(ID_CURSOR_READOUT), c.single);
    }
    // A disabled mode does nothing when it arrives all the same.
    const int before = m_view->CursorNumber;
    Frame()->OnViewCursorCommand(ID_CURSOR_DUAL);
    EXPECT_EQ(m_view->CursorNumber, before);
    m_view->DrawMode = 0;
    m_view->m_bFullRecord = 0;

    QMenu* menu = Frame()->CursorDropDownMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<int> ids;
    for (QAction* a : menu->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
    const std::vector<int> expected = {ID_CURSOR_SINGLE, ID_CURSOR_DUAL, ID_CURSOR_PEAK, ID_CURSOR_VALLEY, 0,
                                       ID_CURSOR_SYNC};
    EXPECT_EQ(ids, expected);

    // Without a graph window every cursor item is off.
    Frame()->MdiArea()->closeAllSubWindows();
    EXPECT_FALSE(Enabled(ID_CURSOR_SINGLE));
    EXPECT_FALSE(Enabled(ID_CURSOR_READOUT));
}

}  // namespace
