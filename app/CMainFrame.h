#pragma once
// The main window: a QMainWindow with an MDI area, the menus, the three
// toolbars, the status bar and the docked channel-parameter bar, and the owner
// of nearly all run-time state: the system parameters (profile section
// "System"), the hardware description (CHardwareSettings), the channel-trigger
// table (CTriggerTable), the instrument object, the project state and the run
// state that the recording and playback parts use.
//
// The members keep the names the rest of the program uses and are public: the
// views, dialogs and worker threads read and write them directly, as the
// program's design has it. Commands reach the frame through the command table
// (its own command map, CCommandTarget); the worker threads report through
// SendMessage(), which waits until the handler on the user-interface thread
// has returned.
//
// Split by concern: CMainFrame.cpp (construction, creation, close, routing),
// CMainFrameSettings.cpp (system settings, project folders),
// CMainFrameBars.cpp (menus, toolbars, status bar, dock),
// CMainFrameCommands.cpp (the frame's command map), CMainFrameDevice.cpp (the
// device session), CMainFrameWindows.cpp (windows and status panes), and one
// file per further concern (Project, Sampling, Replay, LiveFeed, Cursors,
// Dialogs, Derived, ParamBar, Zero).
//
// Threads: user-interface thread, except SendMessage/PostMessage (any thread)
// and the members that the worker threads poll (atomics where they write).
#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/CLevelGate.h"
#include "command/CCommandTarget.h"
#include "model/CHardwareSettings.h"
#include "model/CTriggerTable.h"
#include "model/RosetteGroupTable.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "panels/CPulseCounterHost.h"

struct DataFileSampling;

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QTimer;
class CCommandTable;
class CSampleRecorder;
class CSampleLoopReporter;
struct KeptFrame;
class CInstrument;
class CVQ6052App;
class CPlaybackReader;
class CPlaybackReporter;
class CLiveViewFeeder;
class CMainFrameViewHost;
class CVirtualTable;
class CDlgVirtualChannel;
class QDialog;
class CDlgPulseCounter;

// Base of the sampling thread's frame decimation: the thread divides it by
// the sample frequency.
extern float g_fFrameRateBase;

class CMainFrame : public QMainWindow,
                   public CCommandTarget,
                   public CHardwareSettings,
                   public CTriggerTable,
                   public RosetteGroupTable,
                   public CPulseCounterHost {
    Q_OBJECT
public:
    explicit CMainFrame(CVQ6052App* app);
    ~CMainFrame() override;

    // ---- creation and close ------------------------------------------------
    // Builds the frame; 0, or -1 when the window is refused (the program then
    // ends). Runs once.
    int OnCreate();
    // The close command of the window (also the window's close button).
    void OnClose();
    bool IsClosed() const { return m_bClosed; }

    // ---- system settings ---------------------------------------------------
    int LoadSystemSettings(const std::string& path);
    int SaveSystemSettings(const std::string& path);
    void LoadProjectFolders();
    void SaveProjectFolders();
    void ComputeRecordLength();
    // The alarm values into the globals that the sampling code reads.
    void CopyAlarmGlobals();
    // A channel that is not in the active set moves into it: below the
    // first active channel to the first, above the last to the last, into a
    // gap to the next active channel. Without an active set it stays in 0..127.
    static int ClampToActiveSet(int channel);
    // The pulse channel the channel table says: the first active channel of
    // kind 脉冲记数 (which also sets m_bSetPulseChannel), else `fallback`.
    int PulseChannelFromKinds(int fallback);
    // Whether m_nPulseChannel is an active channel of kind 脉冲记数: a torsion
    // test counts its pulses, and records nothing from any other channel.
    bool PulseChannelCounts() const;

    // ---- device session ----------------------------------------------------
    bool CreateInstrument();
    void DestroyInstrument();
    bool OpenAndDetect();
    int SendChannelCommand(int channel);
    int SendBalanceCommand(int a, int b);
    int SetOutputState(int state);
    void OnDetectInstruments();
    void OnUpdateWhenIdle(CCmdUI* cmdUI);
    void OnUpdateFileNew(CCmdUI* cmdUI);

    // ---- files beside the program (the model's operations, with our paths) --
    int ReadChannelParamFile(const std::string& path);
    int SaveDefaultChannelFile();
    int ReadZeroFile(const std::string& path);
    void ReadTriggerFile();
    void WriteTriggerFile();

    // ---- windows and panes -------------------------------------------------
    bool ResetStatusPanes();
    // Pane 0 is the message pane; the others are named by their ids
    // (61452..61454) or by their index 1..3.
    bool SetPaneText(int paneIdOrIndex, const std::string& text);
    // The message pane's text when the program waits for the user.
    static constexpr const char* kReadyText = "就绪";
    // The message pane while the start detects the instruments.
    static constexpr const char* kDetectingText = "正在检测仪器，请稍等...";
    // Lets the windows repaint now (no input is taken) while a command holds
    // this thread with long work: balancing, zeroing, the start's detection.
    void PaintNow();
    std::string GetPaneText(int paneIdOrIndex) const;
    // Repaints the toolbars and the status bar at once.
    void RepaintBars();
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    QMdiSubWindow* ActiveChild() const;
    // The command target of the active child window's view, when it has one.
    CCommandTarget* ActiveViewTarget() const;
    // Opens a new window of document kind `templateIndex` (0 graph, 1 bar
    // indicator, 2 overview); false when the kind is not offered or fails.
    bool OpenNewWindow(int templateIndex, const std::string& documentPath = std::string());
    // Window commands (CMainFrameWindows.cpp): new graph, bar-indicator and
    // overview windows; RegisterWindowCommands enters them and makes the frame
    // the graph views' host (CMainFrameGraphHost).
    void OnNewWindow();
    // 窗口 → 层叠: the open windows (not the minimised ones) one caption
    // below and right of the other, the active one in front, each as large
    // as the cascade leaves room for and never smaller than 400 x 200 (or
    // the area).
    void OnWindowCascade();
    // 窗口 → 排列图标: the minimised windows in rows along the area's
    // bottom edge; the others keep their places.
    void OnWindowArrangeIcons();
    void OnUpdateNewWindow(CCmdUI* cmdUI);
    void OnNewBarWindow();
    void OnOverviewWindow();
    void OnUpdateOverviewWindow(CCmdUI* cmdUI);
    void RegisterWindowCommands();

    // ---- projects (CMainFrameProject.cpp) ----------------------------------
    int ReadProjectFile(const std::string& path);
    int WriteProjectFile(const std::string& path);
    int SaveLayout(const std::string& path);
    // The default layout beside the program, from the windows open now; with
    // no graph window open it is left as it is, so a session without
    // instruments (or with every window closed) does not leave every later
    // project without windows.
    int SaveDefaultLayout();
    int ReadLayoutViewCount(const std::string& path);
    int OpenProject(const std::string& path);
    int CloseProject(const std::string& path);
    void OpenProjectFromPath(const std::string& path, const std::string& currentProjectFile);
    int AddRecentProject(const std::string& path);
    int RepairProjectFromDataFile(const std::string& projectFile);
    void ResetAllViewsRange();
    void OnFileNew();
    void OnFileOpen();
    bool OnRecentProject(int id);
    void OnFileSave();
    void OnFileSaveAs();
    void OnUpdateProjectCommands(CCmdUI* cmdUI);
    void OnImportProject();
    void OnExportProject();
    void OnHelpFile();
    // Enters the project commands into the frame's command map.
    void RegisterProjectCommands();

    // ---- playback (CMainFrameReplay.cpp) ----------------------------------
    // The playback commands and the playback thread (a std::thread running
    // PlaybackLoop over a CPlaybackReader): the open project's record block
    // by block through the graph views. The thread reports through
    // SendMessage (UM_SAMPLING, UM_BLOCK_COUNT, UM_PLAYBACK_END) and never
    // while it holds g_csData; it is joined at the next start (it has ended
    // by then) or at exit while its calls are served.
    void OnStartPlayback();
    void OnUpdateStartPlayback(CCmdUI* cmdUI);
    void OnStopPlayback();
    void OnUpdateStopPlayback(CCmdUI* cmdUI);
    void OnPlaybackInterval();
    void OnManualTrigger();
    void OnUpdateManualTrigger(CCmdUI* cmdUI);
    void OnPlaybackEnd();
    // The body of the playback thread.
    void PlaybackLoop();
    // True from the start of a playback until its thread has ended: while it
    // is, neither a playback nor a recording may start (a stopped playback is
    // still finishing its block and its end sequence).
    bool IsPlaybackBusy() const;
    void JoinPlaybackThread(bool serve);
    // Pulses the playback thread counted, for the pulse-counter window
    // (user-interface thread, only while that window is open).
    void OnCounterPulses(int count);
    void RegisterPlaybackCommands();

    // ---- cursor commands (CMainFrameCursors.cpp) ---------------------------
    // The cursor commands of the graph views (modes 32789..32792, readout
    // 32864, sync 32788) for the active graph view, when the view does not
    // take them itself, and the readout button's drop-down menu.
    void RegisterCursorCommands();
    void OnViewCursorCommand(int id);
    void OnUpdateViewCursorCommand(CCmdUI* cmdUI);

    // ---- live display of a recording (CMainFrameLiveFeed.cpp) --------------
    // Starts the display side of a new run (the envelope, the overview series
    // and the redraw pacing); the first kept frame of a run does it too.
    // Sampling thread, before its first frame.
    void BeginLiveFeed();
    // After a recording, once the project is open for review: every overview
    // takes the record's size and shows its first window from the data files
    // (without recorded data it is emptied). User-interface thread.
    void TakeRecordIntoOverviews();
    // Paints every pending coalesced redraw now (user-interface thread, or a
    // worker; takes g_csData itself).
    void FlushLiveRedraws();

    // ---- layout, pending corrections, parameter bar -----------------------
    // Opens the windows a saved layout lists (CMainFrameWindows.cpp).
    bool OpenLayoutWindows(const std::string& path);
    // Offers to keep the corrections not yet saved (CMainFrameProject.cpp).
    void OfferToSavePendingCorrections();
    // Shows the current settings in the parameter bar (CMainFrameParamBar.cpp).
    void RefreshParamBar();

    // ---- recording (CMainFrameSampling.cpp) -------------------------------
    // Start, pause and stop of a recording, the stop delay, bookmarks, and the
    // sampling thread: a std::thread running SampleLoop over a CSampleRecorder.
    // The worker reports through SendMessage (UM_SAMPLING, UM_BLOCK_COUNT,
    // UM_SAMPLE_END, UM_SAMPLE_STOPPED), never while it holds g_csData; the
    // frame never waits for it while it may be inside such a call: the thread
    // is joined at the next start (it has ended by then) or at exit while its
    // calls are served.
    void OnStartSampling();
    void OnUpdateStartSampling(CCmdUI* cmdUI);
    void OnPauseSampling();
    void OnUpdatePauseSampling(CCmdUI* cmdUI);
    void OnStopSampling();
    void OnUpdateWhileSampling(CCmdUI* cmdUI);
    void OnAddBookmark();
    // Message handlers of the worker's reports.
    void OnSamplingMessage();
    void OnBlockCountMessage();
    void OnSampleEnd();
    void OnSampleStopped();
    void BeginStopDelay();
    // Timer 2 ends the stop delay; the tests call it for the timer.
    void OnTimer(int id);
    bool IsStopDelayTimerActive() const;
    int StopDelayTimerInterval() const;
    // The body of the sampling thread.
    void SampleLoop();
    // True from the sampling thread's start to its very end, and through the
    // stop delay: no second recording, no project change, no detection, no
    // balance, zero or playback meanwhile. Playback's start must ask it too.
    // A playback thread that has not ended yet counts as well.
    bool IsWorkerBusy() const { return m_bWorkerAlive || g_bStopPending || IsPlaybackBusy(); }
    bool IsWorkerAlive() const { return m_bWorkerAlive; }
    // Waits for an ended sampling thread; with serve, a thread still running
    // is told to stop and its reports are served until it has ended (exit).
    void JoinSampleThread(bool serve);
    bool RefreshAllViews();
    // The live side of every kept frame and of every read; the live views of
    // the display part fill them. Sampling thread, without g_csData held.
    void FeedLiveViews(const KeptFrame& frame);
    void RedrawLiveViews(int taken);
    // Views back to their first window before live data (with the marks and
    // notes, or without them when the old project's windows are reset).
    void PrepareViewsForLiveData(bool deleteMarks);
    // The bar windows' running maxima and minima back to 0 before a run.
    void ResetBarExtremes();
    // The overview windows of an earlier run: their loaded data dropped and
    // their zoom history one entry of their window.
    void ResetOverviewsOfOldProject();
    // Every overview window before a run: an empty window at the record's
    // start and the run's compression (points, samples, no offset).
    void PrepareOverviewsForLiveData();
    void RegisterSamplingCommands();

    // ---- balance, zero and hardware (CMainFrameSampling.cpp) --------------
    void OnBalance();
    void OnClearZero();
    void OnInitHardware();
    void OnUpdateBalance(CCmdUI* cmdUI);
    void OnUpdateClearZero(CCmdUI* cmdUI);
    void OnUpdateInitHardware(CCmdUI* cmdUI);

    // ---- other commands (CMainFrameSampling.cpp) ---------------------------
    // What the sampling-parameters dialog hands back on OK, and its effect.
    void ApplySamplingParameters();
    void OnClearAlarm();
    void OnRecomputeMaximum();
    void OnSaveToFile();
    void OnUpdateTriggerSettings(CCmdUI* cmdUI);
    void OnUpdateChannelArithmetic(CCmdUI* cmdUI);
    void OnUpdatePulseCounterWindow(CCmdUI* cmdUI);
    void OnUpdateViewCommands(CCmdUI* cmdUI);
    bool ResetViewBuffers();

    // ---- settings dialogs (CMainFrameDialogs.cpp) ---------------------------
    // Sampling parameters, channel triggers, engineering units, the playback
    // interval and the pulse-counter window.
    // The sampling values every data-file header of the open project carries.
    DataFileSampling GetDataFileSampling() const;
    // Zero-value import and export (CMainFrameZero.cpp).
    void RegisterZeroCommands();
    std::string ChooseZeroFile(bool save);
    void OnImportZero();
    void OnUpdateImportZero(CCmdUI* ui);
    void OnExportZero();
    void RegisterDialogCommands();
    void OnSamplingParameters();
    void OnTriggerSettings();
    void OnEngineeringUnits();
    void OnPulseCounterWindow();
    // Destroys an open pulse-counter window (the flag and the pointer clear).
    void ClosePulseCounterWindow();
    // The pulse-counter window's host (CMainFrameDialogs.cpp).
    int GetCountedPulseChannel() const override;
    void OnPulseCounterReset() override;
    void OnPulseCounterClosed() override;
    // Pulses the sampling thread counted for the pulse-counter window: the
    // thread adds them here and queues one hand-over while none is pending
    // (any thread, without g_csData held).
    void QueueCounterPulses(int count);
    // A run's start: the window's count starts again from 0 (any thread).
    void QueueCounterReset();

    // ---- derived channels (CMainFrameDerived.cpp) ---------------------------
    // The virtual-channel table (created with the frame, the default set
    // vqdas.vit loaded), the editor command 33017, the rosette settings and
    // computation 32986 and channel arithmetic 32989.
    void RegisterDerivedCommands();
    void CreateVirtualTable();
    void DestroyVirtualTable();
    // The default set, and with a project open the project's set too.
    bool SaveVirtualChannels();
    void ApplyVirtualChannels(const CDlgVirtualChannel& dlg);
    int GetVirtualChannelCount() const;
    std::string GetVirtualChannelName(int v) const;
    int ReadVirtualData(int v, int m, int start, float* out) const;
    // Every graph and overview view reloads its data, then the refresh.
    void ReloadDerivedViews();
    void OnVirtualChannels();
    void OnUpdateVirtualChannels(CCmdUI* cmdUI);
    // The data file of line channel k by the read line kind.
    std::string GetLineDataFilePath(int k) const;
    void OnRosetteSettings();
    void OnUpdateRosetteSettings(CCmdUI* cmdUI);
    // A RosetteRunResult value.
    int ComputeRosettes();
    void OnChannelArithmetic();

    // ---- commands ----------------------------------------------------------
    CCommandTable& Commands() const { return *m_pCommands; }
    // Updates every action now (as the idle timer does).
    void UpdateCommands();
    QAction* ToolbarAction(int id) const;
    QToolBar* ToolBar127() const { return m_wndToolBar; }
    QToolBar* ToolBar128() const { return m_wndViewToolBar; }
    QToolBar* ToolBar146() const { return m_wndSampleToolBar; }
    // The menu of the cursor readout button's drop-down (filled by the view).
    QMenu* CursorDropDownMenu() const { return m_pCursorDropDown; }
    // Slot of the channel-parameter bar: the bar's widget goes here.
    QDockWidget* ParamBarDock() const { return m_wndParamBar; }

    // ---- messages from the worker threads ----------------------------------
    using MessageHandler = std::function<intptr_t(uintptr_t wParam, intptr_t lParam)>;
    void SetMessageHandler(unsigned message, MessageHandler handler);
    // Runs the handler on the user-interface thread; a worker waits until it
    // has returned. 0 when there is no handler or the program is closing.
    intptr_t SendMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);
    bool PostMessage(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);

    // ---- members ------------------------------------------------------------
    CVQ6052App* m_pApp = nullptr;

    // System parameters.
    int m_nMeasureMode = 0;
    int m_bMeasureTime = 0;
    float m_fMeasureTime = 60.0f;
    std::string m_strMeasureTime = "60";
    int m_nMeasureSamples = 0;
    float m_fSetRate = 0.0f;
    std::string m_strSetRate;
    float m_fJudgePulseData = 0.0f;
    std::string m_strJudgePulseData;
    int m_nPulseChannel = 0;
    int m_bSetPulseChannel = 0;
    int m_nSampleMode = 0;
    int m_nTriggerMode = 0;
    int m_nDataBlockCount = 0;
    int m_nDelayDepth = 0;
    int m_nTriggerTime = 0;
    // Samples written per channel: the sampling thread counts it live while
    // it records, the user-interface thread reads it at any time.
    std::atomic<int> m_nTotalDataCount{1024};
    int m_nFrequencyIndex = 0;
    float m_fSampleFrequency = 0.0f;
    std::string m_strSampleFrequency;
    float m_fMsPerSample = 0.0f;
    float m_fSamplesPerMs = 0.0f;
    float m_fBreakInterval = 0.0f;
    int m_nPlaybackInterval = 100;
    int m_bAlarmSet = 1;
    int m_nAlarmChannel = 0;
    int m_nDirectionChannel = 0;
    float m_fAlarmUpperLimit = 0.0f;
    float m_fAlarmLowerLimit = 0.0f;
    float m_fAlarmDelayTime = 1.0f;
    std::string m_strDirPrjPath;
    std::string m_strReSavePath;

    // The overview's record: samples of one period, points per curve.
    int m_nRecordLength = 1024;
    int m_nOverviewPoints = 1024;
    int m_nCurrentBlock = 0;
    // The envelope of a fixed-duration run: columns completed so far and
    // written samples per column (the sampling thread writes both).
    std::atomic<int> m_nColumnCount{0};
    std::atomic<int> m_nSamplesPerColumn{1};

    // Playback state (CMainFrameReplay.cpp).
    int m_bManualTrigger = 0;
    std::unique_ptr<std::thread> m_pPlaybackThread;
    std::unique_ptr<CPlaybackReader> m_pPlayback;     // the playback of the thread
    std::unique_ptr<CPlaybackReporter> m_pPlaybackHost;
    // The live display of a recording (CMainFrameLiveFeed.cpp).
    std::unique_ptr<CLiveViewFeeder> m_pLiveFeeder;
    // The frame as the graph windows reach it, installed for the frame's life.
    std::unique_ptr<CMainFrameViewHost> m_pViewHost;

    // Constants of the constants dialog, by active position.
    float m_fChannelConstant[kMaxChannels] = {};
    std::string m_strChannelConstant[kMaxChannels];
    float m_fChannelConstantInput[kMaxChannels] = {};

    // Rosette display state (the group table is the RosetteGroupTable base).
    int m_nYBHShow = 0;
    std::string m_strYBHShowType;
    int m_nReadLineKind = 1;

    // Run and project state.
    std::atomic<bool> m_bSaveToFile{true};
    bool m_bNoProject = true;
    bool m_bProjectOpen = false;
    bool m_bProjectHasData = false;
    bool m_bRecordedThisRun = false;
    bool m_bBuffersReset = false;
    bool m_bOpeningProjectViews = false;
    bool m_bOpeningLayoutWindows = false;
    bool m_bPrinting = false;
    bool m_bCreatingView = false;
    std::atomic<bool> m_bPulseWindowOpen{false};
    // The open pulse-counter window (null once it is gone) and the pulses
    // queued for it.
    QPointer<CDlgPulseCounter> m_pPulseDialog;
    std::atomic<int> m_nPendingPulses{0};
    int m_nViewIndex = 0;
    std::string m_strLayoutPath;
    int m_nBookmarkCount = 0;
    CVirtualTable* m_pVirtualTable = nullptr;  // the virtual-channel table (owned)
    CInstrument* m_pInstrument = nullptr;
    // The alarm channel's gate: the sampling thread feeds it, the settings set its limits.
    CLevelGate m_levelGate;

    time_t m_timeStart = 0;

    // Recording state.
    bool m_bOverwriteProject = false;
    bool m_bDataRecorded = false;
    std::unique_ptr<std::thread> m_pSampleThread;
    std::atomic<bool> m_bWorkerAlive{false};
    std::unique_ptr<CSampleRecorder> m_pRecorder;  // the run of the sampling thread
    std::unique_ptr<CSampleLoopReporter> m_pReporter;
    QTimer* m_pStopDelayTimer = nullptr;           // timer 2

signals:
    // After OnCreate succeeded and after every detection.
    void InstrumentsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction values of the global state the frame starts with.
    void InitGlobalState();
    // Menus, toolbars, status bar and dock (CMainFrameBars.cpp).
    void CreateMenus();
    bool CreateToolBars();
    bool CreateStatusBar();
    bool CreateParamBar();
    QMenu* AddMenu(QMenu* parent, const char* title);
    void AddCommand(QMenu* menu, int id);
    void UpdateWindowMenu(QMenu* menu);
    void UpdateDocumentMenus();
    void UpdateTitle();
    // The frame's command map (CMainFrameCommands.cpp).
    void RegisterCommands();
    void OnUpdateRecentProject(CCmdUI* cmdUI);
    // Steps of OnCreate that need the instrument object.
    void SendAllChannelCommands();

    CCommandTable* m_pCommands = nullptr;
    QMdiArea* m_pMdiArea = nullptr;
    QToolBar* m_wndToolBar = nullptr;        // 127: file, edit, window, export, help
    QToolBar* m_wndViewToolBar = nullptr;    // 128: view tools
    QToolBar* m_wndSampleToolBar = nullptr;  // 146: sampling, bookmarks, saving, playback, zero
    QStatusBar* m_wndStatusBar = nullptr;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pPanes[3] = {nullptr, nullptr, nullptr};
    QDockWidget* m_wndParamBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pCursorDropDown = nullptr;
    std::vector<QMenu*> m_documentMenus;  // shown while a child window is open
    std::map<unsigned, MessageHandler> m_messageHandlers;
    bool m_bCreated = false;
    bool m_bClosed = false;
    bool m_bClosing = false;
};

// The application's main window, when it exists.
CMainFrame* GetMainFrame();
