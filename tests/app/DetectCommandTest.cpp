// The detect command in the running program with a project open, as a user
// gives it: the project closes, and the program starts over with the
// instruments that answer now; with none (or with a device that can't be
// opened) it is left without channels, windows or a way to record, and the
// channel-parameter bar shows no channel that is gone.
#include "tests/app/RecordedProjectFixture.h"

#include <QDockWidget>
#include <QTableWidget>

#include "panels/CChannelParamBar.h"

namespace {

class DetectCommandTest : public RecordedProjectTest {
protected:
    QTableWidget* BarGrid() {
        auto* bar = qobject_cast<CChannelParamBar*>(Frame()->ParamBarDock()->widget());
        return bar ? bar->Grid() : nullptr;
    }
    // The project open with its window; the detect command answered Yes.
    void DetectWithTheProjectOpen() {
        RecordAndOpen(2048);
        ASSERT_TRUE(Frame()->m_bProjectOpen);
        ASSERT_EQ(BarGrid()->rowCount(), 16);
        m_sink.boxes.clear();
        m_sink.answer = IDYES;
        ASSERT_TRUE(Frame()->Commands().Execute(ID_DETECT_INSTRUMENTS));
        ASSERT_FALSE(m_sink.boxes.empty());
        EXPECT_EQ(m_sink.boxes[0].text, "执行该操作将关闭当前打开的项目，是否确认要执行该操作");
        EXPECT_FALSE(Frame()->m_bProjectOpen);
        EXPECT_TRUE(m_app->m_strProjectFile.empty());
    }
    void ExpectNothingLeft() {
        EXPECT_EQ(g_instrumentCount, 0);
        EXPECT_EQ(g_channelCount, 0);
        EXPECT_EQ(g_detectedChannelCount, 0);
        EXPECT_EQ(g_nViewCount, 0);
        EXPECT_TRUE(Frame()->MdiArea()->subWindowList().empty());
        EXPECT_FALSE(Enabled(ID_START_SAMPLING));
        EXPECT_FALSE(Enabled(ID_FILE_NEW));
        EXPECT_EQ(BarGrid()->rowCount(), 0);
    }
};

TEST_F(DetectCommandTest, OtherInstrumentsBecomeTheChannelSetWithOneNewWindow) {
    CSimBusConfig config;
    config.occupiedSlots = {0, 3};
    auto bus = std::make_unique<CSimBusDriver>(config);
    SetDeviceDriver(bus.get());
    DetectWithTheProjectOpen();
    // Instruments 1 and 4: channels CH001..CH008 and CH025..CH032.
    ASSERT_EQ(g_channelCount, 16);
    ASSERT_EQ(g_detectedChannelCount, 16);
    for (int i = 0; i < 16; ++i) {
        const int want = i < 8 ? i : 24 + (i - 8);
        EXPECT_EQ(g_channelList[i], want) << i;
        EXPECT_EQ(g_detectedChannels[i], want) << i;
    }
    EXPECT_TRUE(Frame()->m_bNoProject);
    EXPECT_EQ(g_nViewCount, 1);
    EXPECT_EQ(Frame()->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(Enabled(ID_FILE_NEW));
    ASSERT_EQ(BarGrid()->rowCount(), 16);
    EXPECT_EQ(BarGrid()->item(8, 0) ? BarGrid()->item(8, 0)->text().toStdString() : "", "CH025");
    SetDeviceDriver(m_bus.get());
}

// With no instrument on the bus the device has no node to open; a device
// that refuses to open reads the same.
TEST_F(DetectCommandTest, NoInstrumentsOrNoDeviceLeaveNoChannels) {
    for (bool emptyBus : {true, false}) {
        SCOPED_TRACE(emptyBus ? "empty bus" : "device refuses to open");
        CSimBusConfig config;
        if (emptyBus) config.occupiedSlots = {};
        auto bus = std::make_unique<CSimBusDriver>(config);
        if (!emptyBus) bus->SetFailing("OPEN", true);
        SetDeviceDriver(bus.get());
        DetectWithTheProjectOpen();
        bool said = false;
        for (const RecordedBox& b : m_sink.boxes)
            if (b.text == "打开设备失败！" && b.caption == "操作提示") said = true;
        EXPECT_TRUE(said);
        ExpectNothingLeft();
        SetDeviceDriver(m_bus.get());
        // The instruments are back: detected again, the program starts over.
        m_sink.boxes.clear();
        ASSERT_TRUE(Frame()->Commands().Execute(ID_DETECT_INSTRUMENTS));
        EXPECT_EQ(g_channelCount, 16);
        EXPECT_EQ(BarGrid()->rowCount(), 16);
        EXPECT_EQ(g_nViewCount, 1);
        EXPECT_TRUE(Enabled(ID_FILE_NEW));
    }
}

}  // namespace
