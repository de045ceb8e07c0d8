// The editable grid as a window: clicks open the column's editor over the
// cell, the editors write back by kind, list choices tell the owner, and
// clicks that can't be served open nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "support/TestApplication.h"
#include "widgets/grid/CGridCombo.h"
#include "widgets/grid/CGridEdit.h"
#include "widgets/grid/CMsExternGrid.h"

namespace {

// Sends real mouse and key events to a shown grid and checks which editor opens and what it leaves
// in the cell. SetUp gives four columns of different kinds, and ClickCell and TypeInto drive them.
// Rows count from 1 in the grid's own calls and from 0 in Qt's model, while columns count from 0
// in both.
class MsExternGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        m_grid = std::make_unique<CMsExternGrid>();
        m_grid->setColumnCount(4);
        m_grid->setRowCount(20);
        m_grid->resize(500, 220);
        // The grid must be shown and its events processed before any click, because ClickCell
        // takes its position from the laid-out cells.
        m_grid->show();
        QApplication::processEvents();
        for (int r = 1; r <= 20; ++r)
            for (int c = 0; c < 4; ++c) m_grid->SetTextMatrix(r, c, "r" + std::to_string(r));
        // Sets up the grid's own column tables, which are separate from Qt's column count set
        // above.
        m_grid->SetColumnCount(4);
        m_grid->SetColumnKind(0, kGridText);
        m_grid->SetColumnKind(1, kGridList);
        m_grid->SetColumnKind(2, kGridInteger);
        m_grid->SetColumnKind(3, kGridReal);
        m_grid->SetColumnItems(1, {"+", "-", "r2"});
        m_grid->m_nEditableRows = 20;
    }
    // Takes a row counted from 1 and clicks the cell's centre, so the cell has to be in view.
    void ClickCell(int row, int col) {
        const QRect rect = m_grid->visualRect(m_grid->model()->index(row - 1, col));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
    // Selects the old text first, so that typing replaces it. The end key decides the outcome:
    // Return writes the text back, Escape drops it.
    void TypeInto(int row, int col, const QString& text, Qt::Key end = Qt::Key_Return) {
        ClickCell(row, col);
        ASSERT_NE(m_grid->OpenEdit(), nullptr) << row << "/" << col;
        m_grid->OpenEdit()->selectAll();
        QTest::keyClicks(m_grid->OpenEdit(), text);
        QTest::keyClick(m_grid->OpenEdit(), end);
        QApplication::processEvents();
    }
    std::unique_ptr<CMsExternGrid> m_grid;
};

TEST_F(MsExternGridTest, EditsWriteBackByTheColumnsKind) {
    // An integer column cuts the fraction off and does not round: 12.7 becomes 12. A real column
    // writes two decimals, so 3 becomes 3.00, and a text column keeps even the outer spaces.
    TypeInto(1, 2, QStringLiteral("12.7"));
    EXPECT_EQ(m_grid->TextMatrix(1, 2), "12");
    TypeInto(2, 3, QStringLiteral("3"));
    EXPECT_EQ(m_grid->TextMatrix(2, 3), "3.00");
    TypeInto(3, 0, QStringLiteral(" free "));
    EXPECT_EQ(m_grid->TextMatrix(3, 0), " free ");
    TypeInto(4, 0, QStringLiteral("dropped"), Qt::Key_Escape);
    EXPECT_EQ(m_grid->TextMatrix(4, 0), "r4");
    ClickCell(5, 0);
    ASSERT_NE(m_grid->OpenEdit(), nullptr);
    EXPECT_EQ(m_grid->OpenEdit()->text(), QStringLiteral("r5"));
    EXPECT_EQ(m_grid->OpenEdit()->maxLength(), 20);
}

TEST_F(MsExternGridTest, ListChoiceWritesTheItemAndTellsTheOwner) {
    QSignalSpy spy(m_grid.get(), &CMsExternGrid::CellChanged);
    ClickCell(2, 1);
    CGridCombo* list = m_grid->OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), 2) << "the item equal to the cell";
    // Emitted by hand in place of a user's pick from the popup. Item 1 is "-", and the signal must
    // carry row 2, counted from 1, and column 1.
    emit list->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(m_grid->TextMatrix(2, 1), "-");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 1);
    EXPECT_FALSE(list->isVisible());

    ClickCell(3, 1);
    ASSERT_NE(m_grid->OpenList(), nullptr);
    EXPECT_EQ(m_grid->OpenList()->currentIndex(), -1) << "no item equals r3";
    QTest::keyClick(m_grid->OpenList(), Qt::Key_Escape);
    EXPECT_EQ(m_grid->TextMatrix(3, 1), "r3");
    // Still the one signal from the earlier choice: Escape changes nothing and tells nobody.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(MsExternGridTest, ClicksThatCantBeServedOpenNothing) {
    // The limit is inclusive: with 3 editable rows, row 4 is refused and row 3 still opens.
    m_grid->m_nEditableRows = 3;
    ClickCell(4, 0);
    EXPECT_EQ(m_grid->OpenEdit(), nullptr) << "below the editable rows";
    ClickCell(3, 0);
    EXPECT_NE(m_grid->OpenEdit(), nullptr);

    m_grid->SetColumnKind(0, kGridReadOnly);
    ClickCell(1, 0);
    EXPECT_EQ(m_grid->OpenEdit(), nullptr) << "read-only column";

    CMsExternGrid fresh;
    fresh.setColumnCount(2);
    fresh.setRowCount(2);
    // Makes the rows editable, so the row limit cannot be what refuses the click.
    fresh.m_nEditableRows = 2;
    fresh.resize(300, 200);
    fresh.show();
    QApplication::processEvents();
    QTest::mouseClick(fresh.viewport(), Qt::LeftButton, {},
                      fresh.visualRect(fresh.model()->index(0, 0)).center());
    EXPECT_EQ(fresh.OpenEdit(), nullptr) << "no column tables";
}

TEST_F(MsExternGridTest, PartlyHiddenCellsOpenNothingAndScrollingWritesTheOpenEdit) {
    // The last visible row is cut by the grid's lower edge.
    int partial = -1;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QRect rect = m_grid->visualRect(m_grid->model()->index(r, 0));
        // Finds the row, counted from 0 here, that starts inside the viewport and ends at or below
        // its lower edge.
        if (rect.top() < m_grid->viewport()->height() && rect.bottom() >= m_grid->viewport()->height()) partial = r;
    }
    ASSERT_GE(partial, 0);
    const QRect rect = m_grid->visualRect(m_grid->model()->index(partial, 0));
    // Aims just under the row's top edge, since its centre may lie outside the viewport.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, QPoint(rect.center().x(), rect.top() + 2));
    EXPECT_EQ(m_grid->OpenEdit(), nullptr);

    ClickCell(1, 0);
    ASSERT_NE(m_grid->OpenEdit(), nullptr);
    m_grid->OpenEdit()->setText(QStringLiteral("kept"));
    // Scrolling closes the editor and commits its text without Return, so the entry is not lost.
    m_grid->verticalScrollBar()->setValue(3);
    QApplication::processEvents();
    EXPECT_EQ(m_grid->OpenEdit(), nullptr);
    EXPECT_EQ(m_grid->TextMatrix(1, 0), "kept");
}

}  // namespace
