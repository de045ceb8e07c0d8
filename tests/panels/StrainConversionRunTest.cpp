// Strain channels set up in the channel-parameter bar as a user does it, one
// of each bridge connection, recorded through the main frame on the simulated
// bus and reopened for review: every recorded count must read as the strain
// the bridge equations give for the bridge output it stands for. The
// expected strains come from the textbook equations of a Wheatstone bridge
// fed with 2 V (quarter, half and full bridges, with and without the
// transverse gauges' Poisson ratio, the lead resistance in series with the
// gauge), not from the program's conversion.
#include "tests/app/RecordedRunFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest/QTest>
#include <cmath>

#include "model/ChannelModel.h"
#include "panels/CChannelParamBar.h"

namespace {

class StrainConversionRunTest : public RecordedRunTest {
protected:
    CChannelParamBar* Bar() { return qobject_cast<CChannelParamBar*>(Frame()->ParamBarDock()->widget()); }
    QTableWidget* Grid() { return Bar()->Grid(); }
    QPoint CellCenter(int row, int col) {
        return Grid()->visualRect(Grid()->model()->index(row, col)).center();
    }
    void ClickCell(int row, int col) {
        Grid()->scrollTo(Grid()->model()->index(row, col));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(row, col));
        QApplication::processEvents();
    }
    void Type(int row, int col, const std::string& text) {
        ClickCell(row, col);
        ASSERT_TRUE(Bar()->Edit()->isVisible()) << row << "/" << col;
        QTest::keyClicks(Bar()->Edit(), QString::fromStdString(text));
        QTest::keyClick(Bar()->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void Choose(int row, int col, int index) {
        ClickCell(row, col);
        ASSERT_TRUE(Bar()->List()->isVisible()) << row << "/" << col;
        Bar()->List()->setCurrentIndex(index);
        emit Bar()->List()->activated(index);
        QApplication::processEvents();
    }
};

// Bridge output U in mV of a count, strain in microstrain:
//   quarter bridge      e = 4U / (E K)
//   half, Poisson gauge e = 4U / (E K (1 + mu))
//   half, bending       e = 2U / (E K)
//   full, Poisson       e = 2U / (E K (1 + mu))
//   full, bending       e =  U / (E K)
// each times (R + r) / R for the lead in series with the gauge; the first
// connection is a quarter bridge completed by 120 ohm, whose sensitivity to
// a gauge of R is 120 R / (R + 120)^2 of the excitation instead of 1/4.
TEST_F(StrainConversionRunTest, EveryBridgeConnectionReadsTheStrainOfItsBridgeEquation) {
    struct Channel {
        int bridge;
        double R, r, K, mu;
        int counts;
    } channels[] = {
        {0, 350.0, 0.0, 2.0, 0.0, 1500},
        {1, 120.0, 0.0, 2.0, 0.0, 1000},
        {2, 120.0, 1.2, 2.1, 0.3, -2000},
        {3, 350.0, 3.5, 2.0, 0.0, 3000},
        {4, 120.0, 0.0, 2.05, 0.28, 2500},
        {5, 120.0, 2.4, 2.0, 0.0, -4000},
    };
    CSimBusConfig bus;
    bus.occupiedSlots = {0};
    for (int c = 0; c < 8; ++c) {
        SimSignal s;
        s.kind = SimSignalKind::Constant;
        s.offset = c < 6 ? channels[c].counts : 100.0 * c;
        bus.channels[c] = s;
    }
    StartOn(bus);
    ASSERT_NE(Bar(), nullptr);
    // CH001..CH006 become strain channels on the parameter tab, then each
    // gets its bridge on the strain tab, where the strain channels are the
    // rows.
    Bar()->Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    for (int row = 0; row < 6; ++row) Choose(row, 1, kKindStrain);
    Bar()->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(Grid()->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const Channel& ch = channels[row];
        Type(row, 2, StrFormat("%g", ch.R));
        Type(row, 3, StrFormat("%g", ch.r));
        Type(row, 4, StrFormat("%g", ch.K));
        Type(row, 5, StrFormat("%g", ch.mu));
        Choose(row, 1, ch.bridge);
    }
    for (int c = 0; c < 6; ++c) {
        const ChannelRecord& r = g_ChannelTable[c];
        ASSERT_EQ(r.kind, kKindStrain) << c;
        ASSERT_EQ(r.bridgeType, channels[c].bridge) << c;
        ASSERT_FLOAT_EQ(r.gaugeResistance, static_cast<float>(channels[c].R)) << c;
        ASSERT_FLOAT_EQ(r.leadResistance, static_cast<float>(channels[c].r)) << c;
        ASSERT_FLOAT_EQ(r.gaugeFactor, static_cast<float>(channels[c].K)) << c;
        ASSERT_FLOAT_EQ(r.poissonRatio, static_cast<float>(channels[c].mu)) << c;
    }
    // The bridge output of one count: the range's millivolts over the AD
    // base, both from the instrument's description.
    std::vector<double> mvPerCount;
    for (int c = 0; c < 6; ++c)
        mvPerCount.push_back(static_cast<double>(g_ChannelTable[c].rangeVoltage) / g_ChannelTable[c].adBase);

    Record("strain", 1024);
    const double E = 2000.0;  // excitation in mV
    for (int c = 0; c < 6; ++c) {
        const Channel& ch = channels[c];
        const double U = ch.counts * mvPerCount[c];
        double eps = 0.0;
        switch (ch.bridge) {
            case 0: eps = U / (E * ch.K * 120.0 * ch.R / ((ch.R + 120.0) * (ch.R + 120.0))); break;
            case 1: eps = 4.0 * U / (E * ch.K); break;
            case 2: eps = 4.0 * U / (E * ch.K * (1.0 + ch.mu)); break;
            case 3: eps = 2.0 * U / (E * ch.K); break;
            case 4: eps = 2.0 * U / (E * ch.K * (1.0 + ch.mu)); break;
            case 5: eps = U / (E * ch.K); break;
        }
        eps *= (ch.R + ch.r) / ch.R;
        const double micro = eps * 1.0e6;
        // The file holds the counts; read back for review they give the
        // strain, within the single precision of the conversion.
        const std::string bytes = ReadBytes(GetChannelDataFilePath(m_dir, m_name, c));
        ASSERT_GE(bytes.size(), 2048u + 2u);
        int16_t first = 0;
        std::memcpy(&first, bytes.data() + 2048, 2);
        EXPECT_EQ(first, ch.counts) << "CH00" << c + 1;
        EXPECT_NEAR(ConvertRawToValue(static_cast<float>(first), c), micro, std::fabs(micro) * 2e-6 + 1e-3)
            << "bridge " << ch.bridge + 1;
    }
    // The window of the review shows CH001's strain as its mean.
    CVQ6052View* v = FirstView();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->LineData[0], 0);
    v->ComputeStatistics();
    const double U0 = channels[0].counts * mvPerCount[0];
    const double R0 = channels[0].R;
    const double micro0 = U0 / (E * 2.0 * 120.0 * R0 / ((R0 + 120.0) * (R0 + 120.0))) * 1.0e6;
    EXPECT_NEAR(v->m_fStatValue[2], micro0, micro0 * 2e-6);
}

}  // namespace
