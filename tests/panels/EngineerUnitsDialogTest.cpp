// The engineering-units dialog through the frame's command: the list from
// and into VQ6052.nut, adding and deleting, and the in-place edit box.
#include "panels/SettingsDialogFixture.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "panels/CDlgEngineerUnits.h"
#include "panels/core/CUnitList.h"
#include "platform/IniFile.h"

// Prepares the units file, opens the dialog through RunWithDialog and works on it in a callback,
// mostly by clicking its buttons and sending events to its edit box. Checks inside the callback
// see the open dialog's grid; checks after it see what reached the file or the message sink. Both
// sides use the path held by the application object, so the file has to be prepared before the
// dialog is opened.
class EngineerUnitsDialogTest : public SettingsDialogTest {
protected:
    std::string UnitsFile() const { return m_app->m_strUnitsFile; }
    // A failed ASSERT leaves this helper but not the calling test, which would then go on with
    // whatever file was there.
    void WriteUnits(const std::vector<std::string>& units) {
        CUnitList list;
        list.m_units = units;
        ASSERT_TRUE(list.Save(UnitsFile()));
    }
    // The result of Load is not looked at, so callers compare the whole list with the one they
    // expect.
    std::vector<std::string> ReadUnits() const {
        CUnitList list;
        list.Load(UnitsFile());
        return list.m_units;
    }
    // The cast is unchecked and holds just for the dialog that ID_ENGINEERING_UNITS opens.
    static CDlgEngineerUnits& Dlg(QDialog& d) { return static_cast<CDlgEngineerUnits&>(d); }
    // Sends the focus loss straight to the edit box. sendEvent returns after the event is handled,
    // so the next line can already check the outcome.
    static void LeaveEdit(CDlgEngineerUnits& dlg) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(dlg.m_edit, &out);
    }
    // Setting the current cell does not emit cellClicked, so the signal that opens the edit box is
    // emitted separately.
    static void ClickCell(CDlgEngineerUnits& dlg, int row, int col) {
        dlg.m_grid->setCurrentCell(row, col);
        emit dlg.m_grid->cellClicked(row, col);
    }
};

TEST_F(EngineerUnitsDialogTest, MissingFileOpensEmptyAndTwoAddsAreWrittenOnOk) {
    std::filesystem::remove(UnitsFile());
    RunWithDialog(ID_ENGINEERING_UNITS, [](QDialog& d) {
        CDlgEngineerUnits& dlg = Dlg(d);
        EXPECT_EQ(dlg.m_grid->rowCount(), 0);
        dlg.m_add->click();
        dlg.m_add->click();
        Shot(dlg, "engineer_units");
        EXPECT_EQ(dlg.CellText(0, 0), "1");
        EXPECT_EQ(dlg.CellText(0, 1), "UNIT1");
        EXPECT_EQ(dlg.CellText(1, 0), "2");
        EXPECT_EQ(dlg.CellText(1, 1), "UNIT2");
        dlg.m_ok->click();
    });
    CIniFile ini(UnitsFile());
    // The default of -1 tells a missing key from a stored count.
    EXPECT_EQ(ini.GetInt("EngineerUnits", "TotalUnits", -1), 2);
    EXPECT_EQ(ini.GetString("UNIT2", "EU"), "UNIT2");
}

TEST_F(EngineerUnitsDialogTest, DeleteMovesTheLaterUnitsUpAndEscStoresNothing) {
    WriteUnits({"V", "mm", "kN"});
    RunWithDialog(ID_ENGINEERING_UNITS, [](QDialog& d) {
        CDlgEngineerUnits& dlg = Dlg(d);
        ASSERT_EQ(dlg.m_grid->rowCount(), 3);
        // Row index 1 is "mm", the middle unit, so the delete has a later unit to move up and
        // renumber.
        dlg.m_grid->setCurrentCell(1, 1);
        dlg.m_delete->click();
        ASSERT_EQ(dlg.m_grid->rowCount(), 2);
        EXPECT_EQ(dlg.CellText(0, 1), "V");
        EXPECT_EQ(dlg.CellText(1, 1), "kN");
        EXPECT_EQ(dlg.CellText(1, 0), "2");
        dlg.m_ok->click();
    });
    EXPECT_EQ(ReadUnits(), (std::vector<std::string>{"V", "kN"}));
    RunWithDialog(ID_ENGINEERING_UNITS, [](QDialog& d) {
        // Gives Esc a change to discard; the file must still hold the two units of the first run.
        Dlg(d).m_add->click();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
    });
    EXPECT_EQ(ReadUnits(), (std::vector<std::string>{"V", "kN"}));
}

TEST_F(EngineerUnitsDialogTest, DeleteOnAnEmptyListKeepsTheCountAtZero) {
    std::filesystem::remove(UnitsFile());
    RunWithDialog(ID_ENGINEERING_UNITS, [](QDialog& d) {
        Dlg(d).m_delete->click();
        EXPECT_EQ(Dlg(d).m_nCount, 0);
        Dlg(d).m_ok->click();
    });
    EXPECT_EQ(CIniFile(UnitsFile()).GetInt("EngineerUnits", "TotalUnits", -1), 0);
}

TEST_F(EngineerUnitsDialogTest, EditBoxKeepsNonEmptyTextsAndScrollingDropsTheTyping) {
    std::vector<std::string> units;
    // Forty units are meant to outgrow the visible grid, so that moving the scroll bar further
    // down really scrolls.
    for (int i = 1; i <= 40; ++i) units.push_back("u" + std::to_string(i));
    WriteUnits(units);
    RunWithDialog(ID_ENGINEERING_UNITS, [](QDialog& d) {
        CDlgEngineerUnits& dlg = Dlg(d);
        ClickCell(dlg, 0, 1);
        ASSERT_TRUE(dlg.m_edit->isVisible());
        EXPECT_EQ(dlg.m_edit->text(), "u1");
        dlg.m_edit->setText("");
        LeaveEdit(dlg);
        EXPECT_FALSE(dlg.m_edit->isVisible());
        EXPECT_EQ(dlg.CellText(0, 1), "u1");  // an empty text changes nothing

        ClickCell(dlg, 1, 1);
        dlg.m_edit->setText("毫米");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dlg.m_edit, &enter);
        EXPECT_TRUE(dlg.isVisible());  // Enter keeps the text, not closes
        EXPECT_EQ(dlg.CellText(1, 1), "毫米");

        ClickCell(dlg, 2, 1);
        dlg.m_edit->setText("typed");
        dlg.m_grid->verticalScrollBar()->setValue(dlg.m_grid->verticalScrollBar()->maximum());
        EXPECT_FALSE(dlg.m_edit->isVisible());
        // The focus loss after scrolling must not bring the dropped text back into the cell.
        LeaveEdit(dlg);
        EXPECT_EQ(dlg.CellText(2, 1), "u3");

        // The grid is already at its end, so the last row, index 39, can be edited without
        // scrolling again.
        ClickCell(dlg, 39, 1);
        dlg.m_edit->setText("kPa");  // still open when OK is pressed
        dlg.m_ok->click();
    });
    const std::vector<std::string> back = ReadUnits();
    ASSERT_EQ(back.size(), 40u);
    EXPECT_EQ(back[0], "u1");
    EXPECT_EQ(back[1], "毫米");
    EXPECT_EQ(back[2], "u3");
    EXPECT_EQ(back[39], "kPa");
}

TEST_F(EngineerUnitsDialogTest, UnwritableFileIsReportedAndTheDialogStaysOpen) {
    std::filesystem::remove(UnitsFile());
    // A folder of the same name makes saving fail without relying on file permissions.
    std::filesystem::create_directory(UnitsFile());  // a folder in the file's place
    bool open = false;
    RunWithDialog(ID_ENGINEERING_UNITS, [&](QDialog& d) {
        Dlg(d).m_add->click();
        Dlg(d).m_ok->click();
        // Read inside the callback, right after OK, while the dialog still exists.
        open = d.isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(m_sink.Saw("工程单位文件保存失败，请检查文件是否可写"));
    // Removes the empty folder, so that the units path is free again.
    std::filesystem::remove(UnitsFile());
}
