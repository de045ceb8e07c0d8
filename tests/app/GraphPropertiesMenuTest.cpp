// The graph property sheet as the user opens it from the running program's
// menu over a recorded project: the command reaches the active graph window,
// OK changes its axes and saves the look, and the recorded data stay shown.
#include "tests/app/RecordedProjectFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "pages/CPropPageCoord.h"
#include "pages/CPropPageOption.h"
#include "pages/CPropSheetGraph.h"
#include "panels/CDialogTemplate.h"
#include "platform/CProfile.h"

namespace {

// Drives the modal property sheet without a user: a hook stands in for the dialog loop, hands the
// shown sheet to m_work and returns the result its clicks left, after which the test reads the
// view and the profile.
class GraphPropertiesMenuTest : public RecordedProjectTest {
protected:
    void SetUp() override {
        RecordedProjectTest::SetUp();
        m_prevHook = SetModalDialogHook([this](QDialog& dlg) {
            dlg.show();
            QApplication::processEvents();
            auto* sheet = qobject_cast<CPropSheetGraph*>(&dlg);
            // Counts dialogs of other types too, so a final count of 1 also rules out an extra box
            // through this hook.
            ++m_nSheets;
            if (sheet && m_work) m_work(*sheet);
            // Must be read before hide(): a dialog still visible here was not closed by m_work and
            // counts as cancelled.
            const int result = dlg.isVisible() ? QDialog::Rejected : dlg.result();
            dlg.hide();
            return result;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so the previous one goes back before the base class
        // tears down.
        SetModalDialogHook(std::move(m_prevHook));
        RecordedProjectTest::TearDown();
    }
    std::function<void(CPropSheetGraph&)> m_work;
    ModalDialogHook m_prevHook;
    int m_nSheets = 0;
};

TEST_F(GraphPropertiesMenuTest, OkFromTheMenuChangesTheActiveWindowAndKeepsItsData) {
    RecordAndOpen(2048);
    ASSERT_TRUE(m_view);
    ASSERT_TRUE(m_view->m_bDataValid);
    Frame()->UpdateCommands();
    QAction* item = Frame()->Commands().FindAction(ID_GRAPH_PROPERTIES);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    // Kept because click() toggles the box: the expected value is the opposite of whatever the
    // view started with.
    const BOOL grid = m_view->Grid;
    m_work = [](CPropSheetGraph& sheet) {
        sheet.m_pageCoord->m_radioScale[2]->click();
        sheet.m_pageCoord->m_editYMax->setText("321");
        sheet.m_pageCoord->m_editYMin->setText("-12");
        sheet.m_pageCoord->m_listDigitsX->setCurrentIndex(5);
        sheet.m_pageOption->m_checkGrid->click();
        sheet.m_btnOk->click();
    };
    ASSERT_TRUE(Frame()->Commands().Execute(ID_GRAPH_PROPERTIES));
    EXPECT_EQ(m_nSheets, 1);
    EXPECT_EQ(m_view->ScaleType, 2);
    EXPECT_FLOAT_EQ(m_view->CoordMaxY, 321.0f);
    EXPECT_FLOAT_EQ(m_view->CoordMinY, -12.0f);
    EXPECT_EQ(m_view->DigitsX, 5);
    EXPECT_EQ(m_view->Grid, !grid);
    // The default -1 tells a key that was never written from the saved 5.
    EXPECT_EQ(GetProfileInt("Axises", "DigitsX", -1), 5);
    EXPECT_TRUE(m_view->m_bDataValid);  // reloaded from the project's files
    EXPECT_TRUE(m_view->m_bPropertiesApplied);
}

}  // namespace
