// The start of the program against the simulated bus, its failures, and what
// the main frame leaves behind when it closes.
#include "ShellTestSupport.h"
#include <QDockWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "acquisition/AlarmSettings.h"
#include "acquisition/RecorderTestSupport.h"
#include "acquisition/CInstrument.h"
#include "app/CCommandTable.h"
#include "app/CSingleInstanceLock.h"
#include "command/CommandIds.h"
#include "model/ChannelParamFile.h"
#include "platform/IniFile.h"
#include "shell/CShellServices.h"
#include "support/ScriptedFileDialogs.h"
#include "views/graph/ViewRegistry.h"

namespace {
// The main window's start as the user sees it: shown and painted, with a
// text in its status pane, before the instruments are asked; each channel's
// parameters sent under a text of their own; 就绪 at the end.
TEST_F(ShellTest, StartPaintsTheWindowBeforeDetectingTheInstruments) {
    rectest::ChunkingDriver driver(*m_bus);
    SetDeviceDriver(&driver);
    PaintCounter counter;
    bool asked = false, visible = false;
    int paints = -1;
    std::string pane;
    std::vector<std::string> channelPanes;
    driver.onRequest = [&](uint32_t, const uint8_t* in, uint32_t n) {
        CMainFrame* f = m_app ? m_app->GetMainFrame() : nullptr;
        if (!f) return;
        if (rectest::RequestHasFrame(in, n, 0x71) && !asked) {
            asked = true;
            visible = f->isVisible();
            paints = counter.paints;
            pane = f->GetPaneText(0);
        }
        if (rectest::RequestHasFrame(in, n, 0x72)) channelPanes.push_back(f->GetPaneText(0));
    };
    ASSERT_TRUE(Start());
    SetDeviceDriver(m_bus.get());
    ASSERT_TRUE(asked);
    EXPECT_TRUE(visible);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(pane, "正在检测仪器，请稍等...");
    ASSERT_EQ(channelPanes.size(), 16u);
    EXPECT_EQ(channelPanes[0], "正在设置通道参数1-1...");
    EXPECT_EQ(channelPanes[15], "正在设置通道参数2-8...");
    EXPECT_EQ(Frame()->GetPaneText(0), "就绪");
    CloseAndExit();
}

std::vector<int32_t> InUseFlags(const std::string& chnPath) {
    std::string bytes;
    std::vector<int32_t> flags;
    if (!ReadWholeFile(chnPath, &bytes)) return flags;
    for (int c = 0; c < kMaxChannels; ++c) {
        size_t at = kChannelParamRecordOffset + static_cast<size_t>(c) * kChannelParamEntryBytes;
        if (at + 4 > bytes.size()) break;
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        flags.push_back(v);
    }
    return flags;
}
}  // namespace

TEST_F(ShellTest, StartDetectsTwoInstrumentsAndSendsEveryChannel) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(g_instrumentCount, 2);
    EXPECT_EQ(g_channelCount, 16);
    EXPECT_EQ(g_detectedChannelCount, 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(g_channelList[k], k);
        EXPECT_EQ(g_detectedChannels[k], k);
    }
    // The query first, then one parameter frame per channel, each followed
    // by its 100 ms.
    std::vector<std::string> log = m_bus->LogLines();
    int query = -1, firstChannel = -1, channelFrames = 0;
    for (int i = 0; i < static_cast<int>(log.size()); ++i) {
        if (log[i].find("WRITE_COMMAND 76 06 71") != std::string::npos && query < 0) query = i;
        if (log[i].find("WRITE_COMMAND 76 06 72") != std::string::npos) {
            if (firstChannel < 0) firstChannel = i;
            ++channelFrames;
        }
    }
    ASSERT_GE(query, 0);
    EXPECT_LT(query, firstChannel);
    EXPECT_EQ(channelFrames, 16);
    EXPECT_GE(m_clock.Slept(), std::chrono::milliseconds(16 * 100));
    // Each channel request opened the device for its own time only.
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);
    // No box on a good start.
    EXPECT_TRUE(m_sink.boxes.empty()) << m_sink.boxes.front().text;

    // The default channel file marks exactly the detected channels in use.
    std::vector<int32_t> inUse = InUseFlags(JoinPath(m_programDir, "VQ6052.chn"));
    ASSERT_EQ(inUse.size(), static_cast<size_t>(kMaxChannels));
    for (int c = 0; c < kMaxChannels; ++c) EXPECT_EQ(inUse[c], c < 16 ? 1 : 0) << "channel " << c;

    // The window: maximized, three toolbars, the panes and the dock.
    CMainFrame* f = Frame();
    EXPECT_TRUE(f->isMaximized());
    EXPECT_EQ(f->findChildren<QToolBar*>().size(), 3);
    // The panes show the window the start opened and activated: one block
    // (the profile's count), its first one, 1024 samples shown.
    ASSERT_EQ(f->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(f->GetPaneText(ID_INDICATOR_BLOCKS), "1");
    EXPECT_EQ(f->GetPaneText(ID_INDICATOR_CURRENT_BLOCK), "1");
    EXPECT_EQ(f->GetPaneText(ID_INDICATOR_SHOWN_DATA), "1024");
    ASSERT_NE(f->ParamBarDock(), nullptr);
    EXPECT_EQ(f->dockWidgetArea(f->ParamBarDock()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(f->toolBarArea(f->ToolBar146()), Qt::RightToolBarArea);
    EXPECT_EQ(f->toolBarArea(f->ToolBar127()), Qt::TopToolBarArea);
    EXPECT_EQ(f->toolBarArea(f->ToolBar128()), Qt::TopToolBarArea);
    // The "no saving" button is hidden.
    QAction* noSave = f->ToolbarAction(ID_NO_SAVE_TO_FILE);
    ASSERT_NE(noSave, nullptr);
    EXPECT_FALSE(noSave->isVisible());

    // New is offered with instruments, detection while idle.
    f->UpdateCommands();
    EXPECT_TRUE(f->ToolbarAction(ID_FILE_NEW)->isEnabled());
    EXPECT_TRUE(f->ToolbarAction(ID_DETECT_INSTRUMENTS)->isEnabled());
    EXPECT_TRUE(f->ToolbarAction(ID_FILE_OPEN)->isEnabled());
    for (std::atomic<bool>* flag : {&g_bSampling, &g_bPlayback, &g_bStopPending}) {
        *flag = true;
        f->UpdateCommands();
        EXPECT_FALSE(f->ToolbarAction(ID_FILE_NEW)->isEnabled());
        EXPECT_FALSE(f->ToolbarAction(ID_FILE_OPEN)->isEnabled());
        *flag = false;
    }
    g_bSampling = true;
    f->UpdateCommands();
    EXPECT_FALSE(f->ToolbarAction(ID_DETECT_INSTRUMENTS)->isEnabled());
    g_bSampling = false;
    CloseAndExit();
}

TEST_F(ShellTest, SecondCopyIsRefusedWhileTheFirstRuns) {
    CSingleInstanceLock first;
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(Start());
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "已存在使用相同资源的软件在运行!");
    EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(Frame(), nullptr);
    // The first copy keeps its lock; once it is gone, a start succeeds.
    EXPECT_TRUE(first.IsHeld());
    m_app.reset();
    first.Release();
    m_sink.boxes.clear();
    EXPECT_TRUE(Start());
    CloseAndExit();
}

TEST_F(ShellTest, MissingHardwareFileEndsTheStart) {
    RemoveFile(JoinPath(m_programDir, "Hardware.ini"));
    EXPECT_FALSE(Start());
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "硬件参数文件不存在，无法启动应用程序");
    EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(Frame(), nullptr);
    // Nothing was sent to the bus.
    EXPECT_EQ(CountLog("OPEN"), 0);
}

TEST_F(ShellTest, BrokenHardwareFileRefusesTheWindow) {
    ASSERT_TRUE(WriteFileReplacing(JoinPath(m_programDir, "Hardware.ini"), "[Channel]\r\n"));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(m_sink.Saw("硬件配置参数文件不正确，无法启动应用程序"));
    EXPECT_EQ(Frame(), nullptr);
}

TEST_F(ShellTest, SilentBusIsReportedAndTheStartGoesOn) {
    // The device opens, but no module answers the query.
    CSimBusConfig config;
    config.failing.insert("READ_REPLY");
    UseBus(config);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_sink.Saw("未检测到任何仪器，请检查。")) << (m_sink.boxes.empty() ? "" : m_sink.boxes[0].text);
    EXPECT_EQ(g_instrumentCount, 0);
    EXPECT_EQ(g_channelCount, 0);
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 72"), 0);
    Frame()->UpdateCommands();
    EXPECT_FALSE(Frame()->ToolbarAction(ID_FILE_NEW)->isEnabled());
    EXPECT_TRUE(Frame()->MdiArea()->subWindowList().isEmpty());
    CloseAndExit();
}

TEST_F(ShellTest, DeviceThatCannotOpenIsReportedWithItsCaption) {
    CSimBusConfig config;
    config.failing.insert("OPEN");
    UseBus(config);
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_sink.boxes.size(), 1u);
    bool seen = false;
    for (const auto& b : m_sink.boxes)
        if (b.text == "打开设备失败！") {
            seen = true;
            EXPECT_EQ(b.caption, "操作提示");
        }
    EXPECT_TRUE(seen);
    EXPECT_EQ(g_instrumentCount, 0);
    EXPECT_EQ(g_channelCount, 0);
    CloseAndExit();
}

TEST_F(ShellTest, CloseSavesTheSystemSectionAndTheFolders) {
    ASSERT_TRUE(Start());
    CMainFrame* f = Frame();
    f->m_nFrequencyIndex = 3;
    f->m_fSampleFrequency = 10.0f;
    f->m_nDataBlockCount = 4;
    f->m_nTriggerTime = 3;
    f->m_fBreakInterval = 2.5f;
    f->m_nAlarmChannel = 9;
    f->m_fAlarmUpperLimit = 1.5f;
    CloseAndExit();

    CIniFile ini(CProfile::DefaultPath());
    EXPECT_EQ(ini.GetInt("System", "Sample Frequency Index", -1), 3);
    EXPECT_EQ(ini.GetString("System", "Sample Frequency"), "10.00");
    // The block count itself, not multiplied by the trigger count.
    EXPECT_EQ(ini.GetInt("System", "Data Block Count", -1), 4);
    EXPECT_EQ(ini.GetInt("System", "Trigger Time", -1), 3);
    EXPECT_EQ(ini.GetString("System", "Break Interval"), "2.5");
    EXPECT_EQ(ini.GetInt("System", "AlarmChannel", -1), 9);
    EXPECT_EQ(ini.GetString("System", "AlarmUpperLimit"), "1.500000");
    EXPECT_EQ(ini.GetString("System", "DirPrjPath"), UserProjects());
    EXPECT_TRUE(FileExists(JoinPath(m_programDir, "VQ6052.trg")));

    // The next start takes them back, the block count unchanged.
    CProfile::Instance().Reload();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->m_nFrequencyIndex, 3);
    EXPECT_EQ(Frame()->m_nDataBlockCount, 4);
    EXPECT_EQ(Frame()->m_nTriggerTime, 3);
    EXPECT_EQ(Frame()->m_nAlarmChannel, 9);
    CloseAndExit();
}

TEST_F(ShellTest, CloseWhileRecordingStopsTheRunAndKeepsTheWindow) {
    ASSERT_TRUE(Start());
    g_bSampling = true;
    EXPECT_FALSE(Frame()->close());
    EXPECT_FALSE(g_bSampling);
    EXPECT_FALSE(Frame()->IsClosed());
    EXPECT_TRUE(Frame()->close());
    EXPECT_TRUE(Frame()->IsClosed());
    CloseAndExit();
}

TEST_F(ShellTest, ProfileChannelsMoveIntoTheDetectedSet) {
    WriteProfileInt("System", "AlarmChannel", 40);
    WriteProfileInt("System", "DirectionChannel", 99);
    WriteProfileInt("System", "PulseChannel", 77);
    CProfile::Instance().Flush();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->m_nAlarmChannel, 15);
    EXPECT_EQ(Frame()->m_nDirectionChannel, 15);
    EXPECT_EQ(Frame()->m_nPulseChannel, 0);
    EXPECT_EQ(g_nAlarmChannel, 15);
    CloseAndExit();
}

TEST_F(ShellTest, DetectCommandAsksBeforeClosingAProjectAndStartsOver) {
    ASSERT_TRUE(Start());
    CMainFrame* f = Frame();
    f->m_bProjectOpen = true;
    m_sink.answer = IDNO;
    m_bus->ClearLog();
    f->Commands().Execute(ID_DETECT_INSTRUMENTS);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "执行该操作将关闭当前打开的项目，是否确认要执行该操作");
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 71"), 0);

    f->m_bProjectOpen = false;
    m_sink.boxes.clear();
    f->Commands().Execute(ID_DETECT_INSTRUMENTS);
    EXPECT_TRUE(m_sink.boxes.empty());
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 71"), 1);
    EXPECT_EQ(g_channelCount, 16);
    EXPECT_TRUE(f->m_bNoProject);
    EXPECT_EQ(f->GetPaneText(ID_INDICATOR_SHOWN_DATA), "1024");
    CloseAndExit();
}

TEST_F(ShellTest, ProjectFileTypeIsRegisteredForTheUser) {
    ASSERT_TRUE(Start());
    std::string data = JoinPath(m_root, "data");
    std::string mime, desktop;
    ASSERT_TRUE(ReadWholeFile(JoinPath(data, "mime/packages/vq6052-v2p.xml"), &mime));
    ASSERT_TRUE(ReadWholeFile(JoinPath(data, "applications/vq6052.desktop"), &desktop));
    EXPECT_NE(mime.find("*.v2p"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-v2p-project;"), std::string::npos);
    EXPECT_NE(desktop.find(" %f"), std::string::npos);
    CloseAndExit();
}

TEST_F(ShellTest, DeviceRequestsOpenTheDeviceForTheirOwnTime) {
    ASSERT_TRUE(Start());
    CMainFrame* f = Frame();
    m_bus->ClearLog();
    auto slept = m_clock.Slept();
    EXPECT_EQ(f->SendChannelCommand(5), 1);
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 72"), 1);
    EXPECT_EQ(f->SendBalanceCommand(3, 1), 1);
    EXPECT_EQ(CountLog("WRITE_COMMAND 76 06 75"), 1);
    EXPECT_GE(m_clock.Slept() - slept, std::chrono::milliseconds(300));
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);
    EXPECT_EQ(f->SetOutputState(2), 1);
    EXPECT_EQ(CountLog("WRITE_COMMAND 7E 02"), 1);

    // A device that can't be opened gets nothing; the channel command gives
    // its channel back, the others 0.
    f->m_pInstrument->Close();
    m_bus->SetFailing("OPEN", true);
    m_bus->ClearLog();
    EXPECT_EQ(f->SendChannelCommand(7), 7);
    EXPECT_EQ(f->SendBalanceCommand(3, 1), 0);
    EXPECT_EQ(f->SetOutputState(1), 0);
    EXPECT_EQ(CountLog("WRITE_COMMAND"), 0);
    EXPECT_TRUE(m_sink.boxes.empty());
    m_bus->SetFailing("OPEN", false);
    CloseAndExit();
}

// The default layout is every new project's windows. A close with no graph
// window to save leaves it as it is; a close with windows writes them.
TEST_F(ShellTest, CloseWithoutWindowsKeepsTheDefaultLayout) {
    const std::string layout = JoinPath(m_programDir, "VQ6052.lyt");
    const std::string twoWindows =
        "[Layout]\r\nViewCount=2\r\n[View0]\r\nLineCount=1\r\nLineData0=0\r\n"
        "[View1]\r\nLineCount=1\r\nLineData0=1\r\n";
    const struct {
        const char* name;
        std::vector<int> busSlots;
        bool closeWindows;  // the user closes every window before the program
        int viewCount;      // -1: the file as it was
    } cases[] = {
        {"NoInstruments", {}, false, -1},
        {"EveryWindowClosed", {0, 1}, true, -1},
        {"WindowsOpen", {0, 1}, false, 2},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileReplacing(layout, twoWindows));
        CSimBusConfig config;
        config.occupiedSlots = c.busSlots;
        UseBus(config);
        ASSERT_TRUE(Start()) << c.name;
        if (c.closeWindows) {
            Frame()->MdiArea()->closeAllSubWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(g_nViewCount, 0) << c.name;
        }
        CloseAndExit();
        if (c.viewCount < 0) {
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(layout, &bytes));
            EXPECT_EQ(bytes, twoWindows) << c.name;
        } else {
            CIniFile ini(layout);
            EXPECT_EQ(ini.GetInt("Layout", "ViewCount", -1), c.viewCount) << c.name;
            EXPECT_TRUE(ini.HasKey("View1", "CursorNumber")) << c.name;  // written anew
        }
    }
}

namespace {
// A zero file as the program writes it: 128 zero bytes, then the value of each
// channel as little-endian int32 (value(c) for channel c).
template <class F>
std::string ZeroFileBytes(F value) {
    std::string bytes(128, '\0');
    for (int c = 0; c < kMaxChannels; ++c) {
        const uint32_t v = static_cast<uint32_t>(value(c));
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    return bytes;
}
}  // namespace

// A damaged ZeroValue.zer at start: the user is told which file it is, it stays
// on disk as it was, and the backup of the last good start is not replaced by
// it. The zero values of this run are zero, as the message says.
TEST_F(ShellTest, DamagedZeroFileAtStartIsNamedAndNeverReplacesItsBackup) {
    const std::string zer = JoinPath(m_programDir, "ZeroValue.zer");
    const std::string prv = JoinPath(m_programDir, "ZeroValuePrv.zer");
    // Channel 3's value is beyond the largest AD base of the shipped types (8192).
    const std::string damaged = ZeroFileBytes([](int c) { return c == 3 ? 8193 : 40 + c; });
    const std::string good = ZeroFileBytes([](int c) { return -c; });
    ASSERT_TRUE(WriteFileReplacing(zer, damaged));
    ASSERT_TRUE(WriteFileReplacing(prv, good));
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    const std::string& text = m_sink.boxes[0].text;
    EXPECT_NE(text.find(zer), std::string::npos) << text;
    EXPECT_NE(text.find(prv), std::string::npos) << text;
    EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Warning);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(zer, &bytes));
    EXPECT_EQ(bytes, damaged);
    ASSERT_TRUE(ReadWholeFile(prv, &bytes));
    EXPECT_EQ(bytes, good);
    for (int c : {0, 3, 4, 127}) EXPECT_EQ(g_ChannelTable[c].zeroValue, 0) << c;
    CloseAndExit();

    // A good file is taken without a word and becomes the new backup.
    const std::string mended = ZeroFileBytes([](int c) { return c == 3 ? 8192 : 40 + c; });
    ASSERT_TRUE(WriteFileReplacing(zer, mended));
    m_sink.boxes.clear();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_sink.boxes.empty()) << m_sink.boxes.front().text;
    EXPECT_EQ(g_ChannelTable[3].zeroValue, 8192);
    EXPECT_EQ(g_ChannelTable[127].zeroValue, 167);
    ASSERT_TRUE(ReadWholeFile(prv, &bytes));
    EXPECT_EQ(bytes, mended);
    CloseAndExit();
}

// A fresh installation: the first start writes a valid zero file of zeros,
// so the first new project starts without the damaged-file warning; a kept
// backup of an earlier file is never answered with a file of zeros.
TEST_F(ShellTest, FirstStartWritesAZeroFileOfZerosAndTheNewProjectDoesNotWarn) {
    const std::string zeroFile = JoinPath(m_programDir, "ZeroValue.zer");
    ASSERT_FALSE(FileExists(zeroFile));
    ASSERT_TRUE(Start());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(zeroFile, &bytes));
    EXPECT_EQ(bytes, std::string(640, '\0'));

    const std::string project = JoinPath(m_root, "first");  // the new project's folder
    CShellServices::SetFileDialogFunction(ChooseAlways(project));
    m_sink.boxes.clear();
    ASSERT_TRUE(Frame()->Commands().Execute(ID_FILE_NEW));
    CShellServices::SetFileDialogFunction(nullptr);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    EXPECT_TRUE(FileExists(JoinPath(JoinPath(m_root, "first"), "first.v2p")));
    CloseAndExit();

    // Only a backup left (the file itself lost): nothing is made up.
    std::string kept(640, '\0');
    kept[128] = 9;
    ASSERT_TRUE(WriteFileReplacing(JoinPath(m_programDir, "ZeroValuePrv.zer"), kept));
    ASSERT_TRUE(RemoveFile(zeroFile));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(FileExists(zeroFile));
    CloseAndExit();
}
