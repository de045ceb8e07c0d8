// The channel-parameter bar in the running main frame on the simulated bus:
// the grid it shows, its editors opened by clicks, what Enter, Esc, the arrow
// keys and scrolling do to them, the instruments and the default channel file
// after an edit, the alarm messages, and no editing while a run goes on.
#include "app/ShellTestSupport.h"

#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <cstddef>
#include <cstring>

#include "model/ChannelParamFile.h"
#include "panels/CChannelParamBar.h"

namespace {

class ChannelParamBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        m_bar = qobject_cast<CChannelParamBar*>(Frame()->ParamBarDock()->widget());
        ASSERT_NE(m_bar, nullptr);
        QApplication::processEvents();
    }
    void TearDown() override {
        CloseAndExit();
        ShellTest::TearDown();
    }
    QTableWidget* Grid() const { return m_bar->Grid(); }
    QPoint CellCenter(int row, int col) const {
        return Grid()->visualRect(Grid()->model()->index(row, col)).center();
    }
    // Grid rows and columns as the user sees them: row 0 the first channel,
    // column 0 the channel label.
    void ClickCell(int row, int col) {
        Grid()->scrollTo(Grid()->model()->index(row, col));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(row, col));
        QApplication::processEvents();
    }
    void TypeIntoCell(int row, int col, const QString& text, Qt::Key end = Qt::Key_Return) {
        ClickCell(row, col);
        ASSERT_TRUE(m_bar->Edit()->isVisible()) << row << "/" << col;
        QTest::keyClicks(m_bar->Edit(), text);
        QTest::keyClick(m_bar->Edit(), end);
        QApplication::processEvents();
    }
    QString Cell(int row, int col) const {
        auto* item = Grid()->item(row, col);
        return item ? item->text() : QString();
    }
    float StoredQuadB(int channel) const {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(JoinPath(m_programDir, kDefaultChannelFileName), &bytes));
        float v = 0;
        const size_t at = kChannelParamRecordOffset + size_t(kChannelParamEntryBytes) * channel +
                          offsetof(ChannelRecord, quadB);
        if (bytes.size() >= at + sizeof v) std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    }

    CChannelParamBar* m_bar = nullptr;
};

TEST_F(ChannelParamBarTest, DockShowsTheActiveChannelsUnderTheParameterTab) {
    EXPECT_EQ(m_bar->windowTitle(), QStringLiteral("通道参数栏"));
    ASSERT_EQ(Grid()->rowCount(), 16);
    ASSERT_EQ(Grid()->columnCount(), 7);
    EXPECT_EQ(Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("    通道号    "));
    EXPECT_EQ(Grid()->horizontalHeaderItem(6)->text(), QStringLiteral("   a(x^2) "));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("CH001"));
    EXPECT_EQ(Cell(15, 0), QStringLiteral("CH016"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("电压测量"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("mV"));
    ASSERT_EQ(m_bar->Tabs()->count(), 3);
    EXPECT_EQ(m_bar->Tabs()->tabText(0), QStringLiteral(" 通道参数"));
    EXPECT_EQ(m_bar->Tabs()->tabText(1), QStringLiteral(" 应变应力"));
    EXPECT_EQ(m_bar->Tabs()->tabText(2), QStringLiteral("警戒参数"));
    EXPECT_EQ(m_bar->Tabs()->shape(), QTabBar::RoundedSouth);
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    EXPECT_FALSE(m_bar->List()->isVisible());

    m_bar->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Grid()->rowCount(), 0) << "no strain channels";
    EXPECT_EQ(Grid()->columnCount(), 10);
    Frame()->RefreshParamBar();
    EXPECT_EQ(m_bar->Tabs()->currentIndex(), 1) << "the tab survives a refresh";
}

TEST_F(ChannelParamBarTest, EnterCommitsTheEditIntoTheTableAndTheDefaultFile) {
    m_bus->ClearLog();
    ClickCell(1, 3);
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    EXPECT_EQ(m_bar->Edit()->text(), QStringLiteral("1.000"));
    EXPECT_EQ(m_bar->Edit()->geometry(), Grid()->visualRect(Grid()->model()->index(1, 3)));
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("2"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    EXPECT_FLOAT_EQ(g_ChannelTable[1].quadB, 2.0f);
    EXPECT_EQ(Cell(1, 3), QStringLiteral("2.000"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("10000.000"));
    EXPECT_FLOAT_EQ(StoredQuadB(1), 2.0f);
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 72"), 0) << "b is not sent";
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(ChannelParamBarTest, RangeChoiceSendsTheChannelToItsInstrument) {
    ClickCell(0, 4);
    ASSERT_TRUE(m_bar->List()->isVisible());
    ASSERT_EQ(m_bar->List()->count(), 4);
    EXPECT_EQ(m_bar->List()->itemText(0), QStringLiteral("5000"));
    EXPECT_EQ(m_bar->List()->itemText(3), QStringLiteral("500"));
    EXPECT_EQ(m_bar->List()->currentIndex(), 0);
    m_bus->ClearLog();
    emit m_bar->List()->activated(2);
    QApplication::processEvents();
    EXPECT_FALSE(m_bar->List()->isVisible());
    EXPECT_EQ(g_ChannelTable[0].rangeIndex, 2);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].fullScale, 1000.0f);
    EXPECT_EQ(Cell(0, 4), QStringLiteral("1000.000"));
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 72"), 1);
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);
}

TEST_F(ChannelParamBarTest, EscapeAndScrollingDropWhatWasTyped) {
    TypeIntoCell(0, 5, QStringLiteral("5"), Qt::Key_Escape);
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadC, 0.0f);

    Grid()->setFixedHeight(120);  // fewer rows than channels: the grid scrolls
    QApplication::processEvents();
    ClickCell(0, 5);
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("6"));
    ASSERT_GT(Grid()->verticalScrollBar()->maximum(), 0);
    Grid()->verticalScrollBar()->setValue(Grid()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    Grid()->setFocus();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadC, 0.0f);
}

TEST_F(ChannelParamBarTest, ArrowKeysMoveTheEditKeepingWhatWasTyped) {
    ClickCell(0, 3);
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("3"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 3.0f);
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    EXPECT_EQ(m_bar->Edit()->geometry(), Grid()->visualRect(Grid()->model()->index(1, 3)));
    EXPECT_EQ(m_bar->Edit()->text(), QStringLiteral("1.000"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Up);
    EXPECT_EQ(m_bar->Edit()->text(), QStringLiteral("3.000"));
    EXPECT_EQ(Grid()->currentRow(), 0);
}

TEST_F(ChannelParamBarTest, ClickingAColumnTitleEditsEveryRow) {
    Grid()->horizontalHeader()->sectionClicked(5);
    QApplication::processEvents();
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("4"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
    for (int k = 0; k < g_channelCount; ++k) EXPECT_FLOAT_EQ(g_ChannelTable[g_channelList[k]].quadC, 4.0f) << k;
}

TEST_F(ChannelParamBarTest, AlarmLimitAboveTheFullScaleIsRefusedWithItsMessage) {
    m_bar->Tabs()->setCurrentIndex(2);
    ASSERT_EQ(Grid()->columnCount(), 4);
    TypeIntoCell(0, 3, QStringLiteral("99999"));
    EXPECT_TRUE(m_sink.Saw("警戒上限超出通道的满度值，请重新设置"));
    EXPECT_FLOAT_EQ(g_ChannelTable[0].alarmUpperLimit, 1000.0f);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";

    ClickCell(0, 1);  // a double-click's first click
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(0, 1));
    QApplication::processEvents();
    EXPECT_EQ(g_ChannelTable[0].alarmEnabled, 0);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("×"));
}

TEST_F(ChannelParamBarTest, NothingIsEditedWhileARecordingRuns) {
    ClickCell(0, 3);
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("7"));
    g_bSampling = true;
    Frame()->RefreshParamBar();  // the start of a recording refreshes the bar
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    ClickCell(2, 3);
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    ClickCell(2, 1);
    EXPECT_FALSE(m_bar->List()->isVisible());
    g_bSampling = false;
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 1.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[2].quadB, 1.0f);
}

TEST_F(ChannelParamBarTest, RepeatModeCarriesAValueToTheRemainingRows) {
    EXPECT_FALSE(m_bar->Core().RepeatForRemaining());
    m_bar->OnRepeatForRemaining();
    ASSERT_TRUE(m_bar->Core().RepeatForRemaining());
    TypeIntoCell(13, 6, QStringLiteral("0.5"));
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(g_ChannelTable[k].quadA, k >= 13 ? 0.5f : 0.0f) << k;
}

}  // namespace
