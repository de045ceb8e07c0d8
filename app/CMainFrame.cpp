#include "app/CMainFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/CCommandTable.h"
#include "app/CGuiDispatcher.h"
#include "acquisition/CInstrument.h"
#include "app/CMdiClientArea.h"
#include "app/CMainFrameViewHost.h"
#include "app/CSampleLoopReporter.h"
#include "app/CLiveViewFeeder.h"
#include "app/CPlaybackReporter.h"
#include "acquisition/CPlaybackReader.h"
#include "acquisition/CSampleRecorder.h"
#include "app/CToolIcons.h"
#include "app/CVQ6052App.h"
#include "command/CommandIds.h"
#include "model/CProjectFolder.h"
#include "model/ChannelParamFile.h"
#include "model/RunState.h"
#include "model/ZeroFile.h"
#include "platform/CProfile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CVQ6052View.h"

float g_fFrameRateBase = 200.001f;

namespace {
CMainFrame* g_mainFrame = nullptr;
}

CMainFrame* GetMainFrame() { return g_mainFrame; }

CMainFrame::CMainFrame(CVQ6052App* app) : m_pApp(app) {
    g_mainFrame = this;
    m_pViewHost = std::make_unique<CMainFrameViewHost>(*this);
    SetGraphFrameHost(m_pViewHost.get());
    setObjectName(QStringLiteral("MainFrame"));
    m_pCommands = new CCommandTable(this);
    // Commands go to the active view first, then to the frame, then to the
    // application.
    m_pCommands->SetRoute([this] {
        return std::vector<CCommandTarget*>{ActiveViewTarget(), this, m_pApp};
    });
    InitGlobalState();
}

CMainFrame::~CMainFrame() {
    m_pCommands->StopIdleUpdates();
    // A recording still running ends here; its reports find no handler any
    // more, but its files are completed.
    m_messageHandlers.clear();
    JoinSampleThread(true);
    m_pRecorder.reset();
    JoinPlaybackThread(true);
    m_pPlayback.reset();
    m_pPlaybackHost.reset();
    m_pLiveFeeder.reset();
    DestroyInstrument();
    // The threads that computed from it have ended.
    DestroyVirtualTable();
    if (g_mainFrame == this) g_mainFrame = nullptr;
    if (GetGraphFrameHost() == m_pViewHost.get()) SetGraphFrameHost(nullptr);
    // The menus go before the child windows: a window activated while the
    // children are hidden must not reach them.
    if (m_pMdiArea) disconnect(m_pMdiArea, nullptr, this, nullptr);
}

void CMainFrame::InitGlobalState() {
    g_bSampling = false;
    g_bPaused = false;
    g_bPlayback = false;
    g_bStopPending = false;
    // The view registries start empty (they come with the graph, overview
    // and bar-indicator windows).
    for (int c = 0; c < kMaxChannels; ++c) {
        g_CorrectionDirty[c] = 0;
        g_CorrectionCopy[c] = CorrectionCopy{0.0f, 1.0f};
    }
    for (int k = 0; k < kMaxChannels; ++k) {
        m_fChannelConstant[k] = 0.0f;
        m_strChannelConstant[k].clear();
        m_fChannelConstantInput[k] = 0.0f;
    }
    m_timeStart = time(nullptr);
    g_fFrameRateBase = 200.001f;
    m_fStopDelay = 1.0f;
}

int CMainFrame::OnCreate() {
    if (m_bCreated) return 0;
    // The window itself: the MDI area and the menus.
    m_pMdiArea = new CMdiClientArea(this);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        UpdateDocumentMenus();
        UpdateTitle();
        // The status panes follow the window brought to the front, also when
        // the keyboard focus does not move with it (a click on its caption).
        if (child)
            if (auto* view = qobject_cast<CVQ6052View*>(child->widget())) view->UpdateStatusPanes();
    });
    setWindowIcon(CToolIcons::AppIcon());
    RegisterCommands();
    CreateMenus();
    UpdateTitle();
    if (!m_pApp) m_pApp = GetApp();
    // Every channel starts from its defaults; the files below overwrite them.
    for (int c = 0; c < kMaxChannels; ++c) SetDefaultChannelParam(c);
    // Without a sound hardware file the program cannot start.
    if (ReadHardwareFile(m_pApp->m_strHardwareFile) == 0) {
        VQMessageBox("硬件配置参数文件不正确，无法启动应用程序", MsgButtons::Ok, MsgIcon::Warning);
        return -1;
    }
    if (LoadSystemSettings(std::string()) == 0) return -1;
    // The alarm gate takes the limits just read.
    m_levelGate.SetLimits(m_fAlarmUpperLimit, m_fAlarmLowerLimit, m_fAlarmDelayTime);
    // A missing file leaves the defaults, on the ranges of the hardware's
    // own channel types.
    if (!FileExists(m_pApp->m_strDefaultChannelFile))
        ApplyHardwareDefaults(m_nChannelFirst, m_nChannelLast);
    ReadChannelParamFile(m_pApp->m_strDefaultChannelFile);
    // A fresh installation gets its file of zeros first; a damaged file
    // is named, and it and its backup stay as they are.
    WriteDefaultZeroFile(m_pApp->m_strZeroFile);
    ReadZeroFileAtStart(m_pApp->m_strZeroFile, m_nMaxADBase);
    // The trigger table is kept by active position: it is read once the
    // instruments are detected (below), when the active set is known.
    // The virtual-channel table and the default set vqdas.vit.
    CreateVirtualTable();
    // The window shows first, with a word in its status pane, while the
    // instruments are detected and set up (seconds on a large set); the
    // status bar is therefore made before them.
    if (!CreateStatusBar()) return -1;
    if (!isVisible()) showMaximized();
    SetPaneText(0, kDetectingText);
    PaintNow();
    CreateInstrument();
    m_pInstrument->Init(0, 0, 0, 2, 0, 0);
    // The trigger table needs the active set the detection gives.
    OpenAndDetect();
    ReadTriggerFile();
    // The profile's channels move into the detected set. The pulse
    // channel is the one the channel file gives the kind 脉冲记数, so that
    // the counter and the bar agree after a restart.
    m_nPulseChannel = PulseChannelFromKinds(g_channelList[0]);
    if (m_nAlarmChannel < g_channelList[0]) m_nAlarmChannel = g_channelList[0];
    m_nAlarmChannel = ClampToActiveSet(m_nAlarmChannel);
    m_nDirectionChannel = ClampToActiveSet(m_nDirectionChannel);
    CopyAlarmGlobals();
    // A channel file that cannot be written back stops the start.
    if (m_pApp->SaveChannelParamFile() == 0) {
        VQMessageBox("通道参数文件损坏，无法对通道进行参数设置。", MsgButtons::Ok, MsgIcon::None);
        return -1;
    }
    // Every instrument takes its channels' settings.
    SendAllChannelCommands();
    // The tool bars (the status bar is made above).
    if (!CreateToolBars()) return -1;
    if (!CreateParamBar()) return -1;
    RefreshParamBar();
    ResetStatusPanes();
    LoadProjectFolders();
    SetPaneText(0, kReadyText);
    // The window was shown before its bars: their layout settles now, before
    // any child window is placed in it.
    PaintNow();

    m_bCreated = true;
    UpdateDocumentMenus();
    m_pCommands->UpdateAll();
    m_pCommands->StartIdleUpdates(200);
    emit InstrumentsChanged();
    return 0;
}

void CMainFrame::SendAllChannelCommands() {
    for (int k = 0; k < g_channelCount; ++k) {
        const int c = g_channelList[k];
        SetPaneText(0, StrFormat("正在设置通道参数%d-%d...", c / 8 + 1, c % 8 + 1));
        PaintNow();
        SendChannelCommand(c);
        GetClock().SleepMs(100);
    }
}

void CMainFrame::OnClose() {
    if (m_bClosed) return;
    if (!m_bPrinting) {
        // A running recording or playback is stopped first; the worker ends on
        // its own and a second close then closes the window.
        if (g_bSampling || g_bPlayback) {
            g_bSampling = false;
            g_bPlayback = false;
            return;
        }
        // A recording that is finishing ends before the window saves its state.
        JoinSampleThread(true);
        JoinPlaybackThread(true);
        if (m_pStopDelayTimer && m_pStopDelayTimer->isActive()) OnTimer(2);
        try {
            if (m_bNoProject) {
                SaveSystemSettings(std::string());
                SaveDefaultLayout();
            }
            // Quitting closes the open project: its windows with their marks,
            // notes and bookmarks are kept as closing it would keep them.
            if (m_bProjectOpen && m_bProjectHasData) SaveLayout(m_pApp->m_strLayoutFile);
            WriteTriggerFile();
            if (m_bProjectOpen) OfferToSavePendingCorrections();
            CProjectFolder{m_pApp->m_strProjectDir, m_pApp->m_strProjectName}.SyncToDisk();
            QByteArray state = saveState();
            CProfile::Instance().WriteBinary("BarState", "State", state.constData(),
                                             static_cast<size_t>(state.size()));
            SaveProjectFolders();
        } catch (...) {
            // The window closes whatever a file did.
        }
    }
    m_bClosed = true;
    m_pCommands->StopIdleUpdates();
    if (m_pMdiArea) m_pMdiArea->closeAllSubWindows();
    hide();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_bClosing) {
        event->ignore();
        return;
    }
    m_bClosing = true;
    OnClose();
    m_bClosing = false;
    if (m_bClosed)
        event->accept();
    else
        event->ignore();
}

QMdiSubWindow* CMainFrame::ActiveChild() const {
    return m_pMdiArea ? m_pMdiArea->activeSubWindow() : nullptr;
}

CCommandTarget* CMainFrame::ActiveViewTarget() const {
    QMdiSubWindow* child = ActiveChild();
    if (!child) return nullptr;
    // The view is the child window's widget, or the frame itself when the
    // frame handles commands of its own.
    if (auto* t = dynamic_cast<CCommandTarget*>(child->widget())) return t;
    return dynamic_cast<CCommandTarget*>(child);
}

void CMainFrame::UpdateCommands() { m_pCommands->UpdateAll(); }

QAction* CMainFrame::ToolbarAction(int id) const { return m_pCommands->FindAction(id); }

void CMainFrame::SetMessageHandler(unsigned message, MessageHandler handler) {
    m_messageHandlers[message] = std::move(handler);
}

intptr_t CMainFrame::SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = 0;
    auto call = [this, message, wParam, lParam, &result] {
        auto it = m_messageHandlers.find(message);
        if (it != m_messageHandlers.end() && it->second) result = it->second(wParam, lParam);
    };
    CGuiDispatcher* d = CGuiDispatcher::Instance();
    if (!d || d->IsGuiThread()) {
        call();
        return result;
    }
    d->Send(call);
    return result;
}

bool CMainFrame::PostMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    CGuiDispatcher* d = CGuiDispatcher::Instance();
    if (!d) return false;
    // The frame may be gone when a posted message comes to run.
    QPointer<CMainFrame> self(this);
    return d->Post([self, message, wParam, lParam] {
        if (!self) return;
        auto it = self->m_messageHandlers.find(message);
        if (it != self->m_messageHandlers.end() && it->second) it->second(wParam, lParam);
    });
}
