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

// Drives the real bar by mouse and key events and compares three places an edit can reach: the
// grid, g_ChannelTable and the default channel file. SetUp() starts the frame and takes the bar
// from its dock, so a test body begins with the parameter tab showing. The helpers build on one
// another: ClickCell() opens an editor, TypeIntoCell() and ChooseItem() finish it, and
// StoredRecord() reads the result back from disk. Bus traffic is judged through CountLog() and
// message boxes through m_sink.
class ChannelParamBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The frame and its dock exist only after a successful start. A fatal failure here skips
        // the test body, but TearDown() still runs.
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
        // visualRect() is in viewport coordinates, which is why clicks go to viewport() and not to
        // the grid. The point holds only until the next scroll, so it is worked out after
        // scrollTo().
        return Grid()->visualRect(Grid()->model()->index(row, col)).center();
    }
    // Grid rows and columns as the user sees them: row 0 the first channel,
    // column 0 the channel label.
    void ClickCell(int row, int col) {
        Grid()->scrollTo(Grid()->model()->index(row, col));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(row, col));
        QApplication::processEvents();
    }
    // The typed text replaces what the editor shows, so no clearing is needed: over "1.000",
    // typing 2 gives 2 and not 1.0002. `end` is the key that closes the edit, Escape for a dropped
    // one. The ASSERT leaves just this helper, and the calling test goes on.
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
    std::string DefaultFile() const { return JoinPath(m_programDir, kDefaultChannelFileName); }
    // Channel `channel`'s record as the default channel file holds it.
    ChannelRecord StoredRecord(int channel) const {
        // Records lie at a fixed stride after the file's header, so `channel` is the zero-based
        // table index and CH001 is 0. The bytes are copied with memcpy because their position in
        // the string need not be aligned for a ChannelRecord.
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(DefaultFile(), &bytes));
        ChannelRecord r;
        const size_t at = kChannelParamRecordOffset + size_t(kChannelParamEntryBytes) * channel;
        if (bytes.size() >= at + sizeof r) std::memcpy(&r, bytes.data() + at, sizeof r);
        return r;
    }
    // Rows first..last of a column selected as the user drags over them,
    // the edit or list then open on the first.
    void SelectRows(int first, int last, int col) {
        ClickCell(first, col);
        // Shift extends the selection from the cell clicked first. There is no scrolling between
        // the two clicks, so both rows must fit in the view together.
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(last, col));
        QApplication::processEvents();
    }
    void ChooseItem(int index) {
        ASSERT_TRUE(m_bar->List()->isVisible());
        // setCurrentIndex() alone does not emit activated(), which QComboBox keeps for choices by
        // the user, so the signal is emitted by hand.
        m_bar->List()->setCurrentIndex(index);
        emit m_bar->List()->activated(index);
        QApplication::processEvents();
    }
    float StoredQuadB(int channel) const {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(JoinPath(m_programDir, kDefaultChannelFileName), &bytes));
        // Stays 0 when the file is too short, which fails a comparison with any other expected
        // value.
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
    // The strain tab goes by the measuring kind set for a channel, not by its module: all 16
    // channels start on voltage measurement, so the tab is empty although CH009 to CH016 sit on
    // strain modules.
    EXPECT_EQ(Grid()->rowCount(), 0) << "no strain channels";
    EXPECT_EQ(Grid()->columnCount(), 10);
    Frame()->RefreshParamBar();
    EXPECT_EQ(m_bar->Tabs()->currentIndex(), 1) << "the tab survives a refresh";
}

TEST_F(ChannelParamBarTest, EnterCommitsTheEditIntoTheTableAndTheDefaultFile) {
    // Drops the traffic of the start, so that the count below covers this edit alone.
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
    // Column 4 shows the full scale, a·r² + b·r + c for the range r, and not the bare range: 2 ×
    // 5000 + 0 = 10000.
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
    // The current index is still 0 here, so the bar has to take the choice from the signal's
    // argument and not from the list.
    emit m_bar->List()->activated(2);
    QApplication::processEvents();
    EXPECT_FALSE(m_bar->List()->isVisible());
    EXPECT_EQ(g_ChannelTable[0].rangeIndex, 2);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].fullScale, 1000.0f);
    EXPECT_EQ(Cell(0, 4), QStringLiteral("1000.000"));
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 72"), 1);
    // The handle opened for sending must be closed again once the edit is done.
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
    // Moving the focus away is another moment at which a pending edit could be committed, so the
    // value is checked after it.
    Grid()->setFocus();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadC, 0.0f);
}

TEST_F(ChannelParamBarTest, ArrowKeysMoveTheEditKeepingWhatWasTyped) {
    ClickCell(0, 3);
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("3"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Down);
    QApplication::processEvents();
    // Down commits before it moves: row 0 already holds 3 when the edit opens on row 1 with that
    // row's own 1.000.
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 3.0f);
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    EXPECT_EQ(m_bar->Edit()->geometry(), Grid()->visualRect(Grid()->model()->index(1, 3)));
    EXPECT_EQ(m_bar->Edit()->text(), QStringLiteral("1.000"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Up);
    EXPECT_EQ(m_bar->Edit()->text(), QStringLiteral("3.000"));
    EXPECT_EQ(Grid()->currentRow(), 0);
}

TEST_F(ChannelParamBarTest, ClickingAColumnTitleEditsEveryRow) {
    // Calling the signal stands in for a click on the title; no mouse press reaches the header, so
    // the section number is all the bar gets.
    Grid()->horizontalHeader()->sectionClicked(5);
    QApplication::processEvents();
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("4"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
    // Grid row k stands for table entry g_channelList[k], so the check goes through the list and
    // does not take the row for the channel.
    for (int k = 0; k < g_channelCount; ++k) EXPECT_FLOAT_EQ(g_ChannelTable[g_channelList[k]].quadC, 4.0f) << k;
}

TEST_F(ChannelParamBarTest, AlarmLimitAboveTheFullScaleIsRefusedWithItsMessage) {
    m_bar->Tabs()->setCurrentIndex(2);
    ASSERT_EQ(Grid()->columnCount(), 4);
    TypeIntoCell(0, 3, QStringLiteral("99999"));
    EXPECT_TRUE(m_sink.Saw("警戒上限超出通道的满度值，请重新设置"));
    EXPECT_FLOAT_EQ(g_ChannelTable[0].alarmUpperLimit, 1000.0f);
    // The refusal must take the same way out as a commit as far as the cursor goes: an override
    // left on the stack would keep the wait cursor up.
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
    // Setting the flag by itself tells the bar nothing; this refresh is what closes the open edit
    // and drops the typed 7.
    Frame()->RefreshParamBar();  // the start of a recording refreshes the bar
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    ClickCell(2, 3);
    EXPECT_FALSE(m_bar->Edit()->isVisible());
    ClickCell(2, 1);
    EXPECT_FALSE(m_bar->List()->isVisible());
    // Reset before the test ends, since the flag is global. The checks made while it is set are
    // EXPECTs, so a failing one still gets here.
    g_bSampling = false;
    EXPECT_FLOAT_EQ(g_ChannelTable[0].quadB, 1.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[2].quadB, 1.0f);
}

TEST_F(ChannelParamBarTest, RepeatModeCarriesAValueToTheRemainingRows) {
    EXPECT_FALSE(m_bar->Core().RepeatForRemaining());
    m_bar->OnRepeatForRemaining();
    ASSERT_TRUE(m_bar->Core().RepeatForRemaining());
    TypeIntoCell(13, 6, QStringLiteral("0.5"));
    // The value goes to the edited row and those below it: rows 13, 14 and 15 get 0.5, rows 0 to
    // 12 keep 0.
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(g_ChannelTable[k].quadA, k >= 13 ? 0.5f : 0.0f) << k;
}

TEST_F(ChannelParamBarTest, EditsReachTheDefaultChannelFileAndARefusedOneLeavesFileAndTableAlone) {
    // Grid rows and columns as shown (row 0 is CH001); values as typed or as
    // the range of the list item.
    struct Case {
        // `row` and `col` are grid positions on the given tab, `channel` the index into
        // g_ChannelTable and into the file.
        int tab, row, col;
        const char* text;  // nullptr: list item `item`
        int item;
        int channel;
        // A pointer to member lets one loop check a different field per case, both in the record
        // from disk and in the table.
        float ChannelRecord::*field;
        float stored;
        // The full scale after the edit. The cases run in order and build on each other: CH002
        // first gets the 2500 mV range, then c = -12.5, which gives 2500 - 12.5 = 2487.5. For
        // CH001, 0.0125 × 5000 = 62.5. The two alarm cases leave 5000 as it was.
        float fullScale;
    } cases[] = {
        {0, 0, 3, "0.0125", 0, 0, &ChannelRecord::quadB, 0.0125f, 62.5f},
        {0, 1, 4, nullptr, 1, 1, &ChannelRecord::rangeVoltage, 2500.0f, 2500.0f},
        {0, 1, 5, "-12.5", 0, 1, &ChannelRecord::quadC, -12.5f, 2487.5f},
        {0, 2, 6, "0.0002", 0, 2, &ChannelRecord::quadA, 0.0002f, 10000.0f},  // 2e-4 x 5000² + 5000
        {2, 3, 2, "33.3", 0, 3, &ChannelRecord::jumpIncrement, 33.3f, 5000.0f},
        {2, 4, 3, "4321.5", 0, 4, &ChannelRecord::alarmUpperLimit, 4321.5f, 5000.0f},
    };
    for (const Case& c : cases) {
        m_bar->Tabs()->setCurrentIndex(c.tab);
        if (c.text) {
            TypeIntoCell(c.row, c.col, QString::fromUtf8(c.text));
        } else {
            ClickCell(c.row, c.col);
            ChooseItem(c.item);
        }
        // Read anew for each case, so an edit must be in the file as soon as it is committed, not
        // just when the program closes.
        const ChannelRecord stored = StoredRecord(c.channel);
        // Compared exactly: the typed text must become the same float as the literal and reach the
        // file unrounded. The full scale below is computed, hence the tolerant comparison there.
        EXPECT_EQ(stored.*c.field, c.stored) << c.tab << "/" << c.col;
        EXPECT_EQ(g_ChannelTable[c.channel].*c.field, c.stored) << c.tab << "/" << c.col;
        EXPECT_FLOAT_EQ(stored.fullScale, c.fullScale) << c.tab << "/" << c.col;
    }
    EXPECT_TRUE(m_sink.boxes.empty());

    // c = -2500 over CH002 to CH004: CH002 (2500 mV, c -12.5) and CH004
    // would do, CH003 (5000 mV with a = 2e-4) too, but CH002 ... CH004 at
    // -2500 + 2500 = 0 for CH002 refuses the whole edit.
    m_bar->Tabs()->setCurrentIndex(0);
    std::string before;
    // Taken after the loop, so it holds the accepted edits; what follows must leave these bytes as
    // they are.
    ASSERT_TRUE(ReadWholeFile(DefaultFile(), &before));
    ChannelRecord table[3];
    for (int i = 0; i < 3; ++i) table[i] = g_ChannelTable[1 + i];
    SelectRows(1, 3, 5);
    ASSERT_TRUE(m_bar->Edit()->isVisible());
    // The core counts rows one higher than the grid: grid rows 1 to 3 are its rows 2 to 4.
    EXPECT_EQ(m_bar->Core().FirstSelectedRow(), 2);
    EXPECT_EQ(m_bar->Core().LastSelectedRow(), 4);
    QTest::keyClicks(m_bar->Edit(), QStringLiteral("-2500"));
    QTest::keyClick(m_bar->Edit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(m_sink.Saw("CH002的满度值将为零，满度值须为不等于零的有限数值，请重新设置"));
    std::string after;
    ASSERT_TRUE(ReadWholeFile(DefaultFile(), &after));
    EXPECT_TRUE(after == before) << "the file is not written";
    // Whole records are compared, so a change to a derived value such as the full scale would show
    // too. CH003 would have come to 7500 and CH004 to 2500, yet neither may change once CH002 is
    // refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&g_ChannelTable[1 + i], &table[i], sizeof(ChannelRecord)), 0) << i;
    EXPECT_EQ(Cell(1, 5), QStringLiteral("-12.500"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ChannelParamBarTest, ARangeForTheWholeColumnMapsByValueIntoBothChannelTypes) {
    // CH001..CH008 are of the voltage type (5000, 2500, 1000, 500 mV),
    // CH009..CH016 of the strain type (20, 10, 5 mV): 500 mV is only the
    // first type's.
    m_bus->ClearLog();
    Grid()->horizontalHeader()->sectionClicked(4);
    QApplication::processEvents();
    // Item 3 of the first row's list is 500 mV. The strain type has three ranges, so index 3 would
    // lie past its end; the choice therefore has to be matched by value in each channel's own
    // type.
    ChooseItem(3);
    for (int c = 0; c < 16; ++c) {
        const ChannelRecord stored = StoredRecord(c);
        EXPECT_EQ(g_ChannelTable[c].rangeIndex, c < 8 ? 3 : 0) << c;
        EXPECT_EQ(stored.rangeIndex, c < 8 ? 3 : 0) << c;
        EXPECT_FLOAT_EQ(stored.fullScale, c < 8 ? 500.0f : 20.0f) << c;
    }
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 72"), 8) << "only the changed channels are sent";
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "以下通道的类型没有500mV的量程，满度值未更改："
                                    "CH009、CH010、CH011、CH012、CH013、CH014、CH015、CH016");
    // What the next start reads back.
    ASSERT_EQ(Frame()->ReadChannelParamFile(DefaultFile()), 1);
    EXPECT_EQ(g_ChannelTable[8].rangeIndex, 0);
    EXPECT_FLOAT_EQ(g_ChannelTable[8].fullScale, 20.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].fullScale, 500.0f);
}

TEST_F(ChannelParamBarTest, AStrainFullScaleReadsTheSameAfterTheChannelFileIsReadAgain) {
    // CH001 at 1000 mV made a strain channel (方式1, 120 ohm, K = 2):
    // 1000 με per mV.
    ClickCell(0, 4);
    ChooseItem(2);
    ClickCell(0, 1);
    // The kind constant serves as the list index, so the order of the list's items has to follow
    // the kind values.
    ChooseItem(kKindStrain);
    EXPECT_EQ(Cell(0, 4), QStringLiteral("1000000.000"));
    EXPECT_EQ(StoredRecord(0).fullScale, 1000000.0f);
    ASSERT_EQ(Frame()->ReadChannelParamFile(DefaultFile()), 1);
    Frame()->RefreshParamBar();
    // 1000 mV × 1000 με per mV = 1000000. If reading the file applied the factor again, the cell
    // would show 1000000000.000.
    EXPECT_EQ(Cell(0, 4), QStringLiteral("1000000.000"));
    m_bar->Tabs()->setCurrentIndex(1);
    ASSERT_EQ(Grid()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 9), QStringLiteral("1000000.000"));
}

TEST_F(ChannelParamBarTest, AFirstStartGivesEachChannelTheFirstRangeOfItsOwnType) {
    // No channel file before this start: the strain modules' channels show
    // and convert with their 20 mV range, not the built-in 5000 mV.
    for (int c : {0, 8, 15}) {
        const ChannelRecord& r = g_ChannelTable[c];
        const float range = c < 8 ? 5000.0f : 20.0f;
        EXPECT_EQ(r.rangeIndex, 0) << c;
        EXPECT_FLOAT_EQ(r.rangeVoltage, range) << c;
        EXPECT_FLOAT_EQ(r.fullScale, range) << c;
        // One count is the range divided by 8192: about 0.61 mV at 5000 mV and about 0.00244 mV at
        // 20 mV.
        EXPECT_FLOAT_EQ(r.voltsPerCount, range / 8192.0f) << c;
        // Nothing has been edited yet, so the start itself has to write the default file with
        // these values.
        EXPECT_FLOAT_EQ(StoredRecord(c).fullScale, range) << c;
    }
    EXPECT_EQ(Cell(8, 4), QStringLiteral("20.000"));
    ClickCell(8, 4);
    ASSERT_TRUE(m_bar->List()->isVisible());
    // This list's text carries three decimals, unlike the "5000" in the voltage type's list, so
    // text comparisons depend on the channel type.
    EXPECT_EQ(m_bar->List()->currentText(), QStringLiteral("20.000"));
}

}  // namespace
