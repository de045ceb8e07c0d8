// The main frame's recordings: start, pause and stop, the sampling thread,
// the end of a run with the reopened project, the stop delay on timer 2,
// bookmarks; balancing, zero clearing and the hardware's parameters; and the
// other commands around a recording (alarm flags, maxima, saving to file,
// the sampling parameters' effect, the views' loaded data).
//
// The recording itself is CSampleRecorder's: the start prepares the project
// and hands it the run, the thread runs it, and its reports come back here as
// blocking calls (CSampleLoopReporter).
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "acquisition/BalanceZero.h"
#include "acquisition/CInstrument.h"
#include "acquisition/CSampleRecorder.h"
#include "acquisition/DeviceCommands.h"
#include "acquisition/RecomputeMaximum.h"
#include "app/CCommandTable.h"
#include "app/CGuiDispatcher.h"
#include "app/CMainFrame.h"
#include "app/CMainFrameProjectHost.h"
#include "app/CSampleLoopReporter.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace {

constexpr int kStopDelayTimer = 2;
constexpr const char* kStartMemoryText = "内存不足，请关闭其它一些程序";
constexpr const char* kOverwriteQuestion = "您没有建立新项目，是否覆盖原来的项目";
constexpr const char* kOverwriteAgain = "确信要覆盖原来的项目";
constexpr const char* kConfirmCaption = "操作确认";
constexpr const char* kProjectFilter = "数据采集项目(*.v2p)|*.v2p||";

// The folder of a recording from the path the project dialog gave: a path
// naming an existing project file records into that file's folder; a new
// file name gives a folder of that name beside it; a path without the
// extension is the folder itself, unless it names a project folder's file.
std::string StartProjectFolder(const std::string& chosen, const std::string& title) {
    const size_t c = chosen.find(".v2p");
    if (c != std::string::npos && c >= 1) {
        if (FileExists(chosen)) return GetDirName(chosen);
        return chosen.substr(0, c);
    }
    const std::string d = GetDirName(chosen);
    const size_t slash = d.find_last_of('/');
    const std::string t = slash == std::string::npos ? d : d.substr(slash + 1);
    if (!t.empty() && FileExists(JoinPath(d, t + ".v2p"))) return JoinPath(GetDirName(d), title);
    return chosen;
}

QWidget* FrameOf(CVQ6052View* view) {
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) return w;
    return nullptr;
}

class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ------------------------------------------------------------------ command map

void CMainFrame::RegisterSamplingCommands() {
    OnCommand(ID_START_SAMPLING, [this] { OnStartSampling(); });
    OnUpdate(ID_START_SAMPLING, [this](CCmdUI* ui) { OnUpdateStartSampling(ui); });
    OnCommand(ID_PAUSE_SAMPLING, [this] { OnPauseSampling(); });
    OnUpdate(ID_PAUSE_SAMPLING, [this](CCmdUI* ui) { OnUpdatePauseSampling(ui); });
    OnCommand(ID_STOP_SAMPLING, [this] { OnStopSampling(); });
    OnCommand(ID_ADD_BOOKMARK, [this] { OnAddBookmark(); });
    OnCommand(ID_CLEAR_ALARM, [this] { OnClearAlarm(); });
    for (int id : {ID_STOP_SAMPLING, ID_ADD_BOOKMARK, ID_CLEAR_ALARM})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateWhileSampling(ui); });

    OnCommand(ID_BALANCE, [this] { OnBalance(); });
    OnUpdate(ID_BALANCE, [this](CCmdUI* ui) { OnUpdateBalance(ui); });
    OnCommand(ID_CLEAR_ZERO, [this] { OnClearZero(); });
    OnUpdate(ID_CLEAR_ZERO, [this](CCmdUI* ui) { OnUpdateClearZero(ui); });
    OnCommand(ID_INIT_HARDWARE, [this] { OnInitHardware(); });
    OnUpdate(ID_INIT_HARDWARE, [this](CCmdUI* ui) { OnUpdateInitHardware(ui); });

    OnCommand(ID_RECOMPUTE_MAXIMUM, [this] { OnRecomputeMaximum(); });
    OnUpdate(ID_RECOMPUTE_MAXIMUM, [this](CCmdUI* ui) {
        ui->Enable(m_bProjectOpen && !g_bSampling && !g_bPlayback);
    });
    OnCommand(ID_SAVE_TO_FILE, [this] { OnSaveToFile(); });
    OnUpdate(ID_TRIGGER_SETTINGS, [this](CCmdUI* ui) { OnUpdateTriggerSettings(ui); });
    OnUpdate(ID_CHANNEL_ARITHMETIC, [this](CCmdUI* ui) { OnUpdateChannelArithmetic(ui); });
    OnUpdate(ID_PULSE_COUNTER_WINDOW, [this](CCmdUI* ui) { OnUpdatePulseCounterWindow(ui); });
    for (int id : {ID_SAVE_BITMAP, ID_SAVE_AS_TEXT, ID_SAVE_AS_MAT, ID_XY_MORE, ID_XY_LESS,
                   ID_AUTO_SCALE, ID_RESTORE_DEFAULT, ID_SHOW_SAMPLING_MARKS, ID_NEXT_SAMPLING_MARK,
                   ID_PREV_SAMPLING_MARK, ID_MOVE_ALL})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateViewCommands(ui); });
    // Playback's start (which also waits for a finishing recording) is
    // decided in CMainFrameReplay.cpp.

    SetMessageHandler(UM_SAMPLING, [this](uintptr_t, intptr_t) {
        OnSamplingMessage();
        return intptr_t(0);
    });
    SetMessageHandler(UM_BLOCK_COUNT, [this](uintptr_t, intptr_t) {
        OnBlockCountMessage();
        return intptr_t(0);
    });
    SetMessageHandler(UM_SAMPLE_END, [this](uintptr_t, intptr_t) {
        OnSampleEnd();
        return intptr_t(0);
    });
    SetMessageHandler(UM_SAMPLE_STOPPED, [this](uintptr_t, intptr_t) {
        OnSampleStopped();
        return intptr_t(0);
    });

    if (!m_pStopDelayTimer) {
        m_pStopDelayTimer = new QTimer(this);
        m_pStopDelayTimer->setObjectName(QStringLiteral("Timer2"));
        connect(m_pStopDelayTimer, &QTimer::timeout, this, [this] { OnTimer(kStopDelayTimer); });
    }
}

// ------------------------------------------------------------------ views

void CMainFrame::PrepareViewsForLiveData(bool deleteMarks) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
        CVQ6052View* v = g_pViews[i];
        if (!v) continue;
        v->ScreenDataLeft = 0;
        if (deleteMarks) v->ClearMarksAndNotes();
        if (v->DrawMode == 1) v->DataMultiple_XY = 1.0f;
        v->ScreenDataRight = 1023;
        v->m_nWindowWidth = v->ScreenDataRight - v->ScreenDataLeft + 1;
        v->m_nPoints = v->m_nWindowWidth;
        if (v->DrawMode == 0) v->ZoomX = 1024.0f / static_cast<float>(v->m_nPoints - 1);
        if (v->CursorNumber > 0) v->CursorScreenToData();
        v->CurrentBlock = 0;
    }
}

void CMainFrame::ResetBarExtremes() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nBarViewCount && i < kMaxBarViews; ++i) {
        CBarIndicatorView* b = g_pBarViews[i];
        if (!b) continue;
        for (int j = 0; j < b->m_nChannelCount && j < CBarIndicatorState::kMaxBars; ++j)
            b->m_fMax[j] = b->m_fMin[j] = 0.0f;
        b->update();
    }
}

void CMainFrame::ResetOverviewsOfOldProject() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i) {
        CVQ6052COMPRESSView* v = g_pCompressViews[i];
        if (!v) continue;
        if (v->m_bDataValid) {
            v->FreeLineBuffers();
            v->m_bDataValid = 0;
        }
        v->m_zoomHistory[0] = ZoomHistoryEntry{v->NowStartData, v->NowStartData + v->m_nPoints - 1,
                                               v->ScreenDataLeft, v->ScreenDataRight};
        v->m_nZoomHistoryCount = 1;
        v->m_nZoomHistoryIndex = 0;
        v->update();
    }
}

void CMainFrame::PrepareOverviewsForLiveData() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i) {
        CVQ6052COMPRESSView* v = g_pCompressViews[i];
        if (!v) continue;
        v->ScreenDataLeft = 0;
        if (v->DrawMode == 1) {
            v->DataMultiple_XY = 1.0f;
            v->ScreenDataRight = m_nOverviewPoints - 1;
        } else {
            v->ScreenDataRight = 0;
        }
        v->m_nWindowWidth = v->ScreenDataRight - v->ScreenDataLeft + 1;
        v->m_nPoints = v->m_nWindowWidth;
        if (v->CursorNumber > 0) v->CursorScreenToData();
        v->CurrentBlock = 0;
        v->SetCompression(m_nOverviewPoints, m_nRecordLength);
        v->m_nCompressOffset = 0;
    }
}

bool CMainFrame::RefreshAllViews() {
    if (g_nViewCount == 0 && g_nBarViewCount == 0) return true;
    // Every view's scales from the changed parameters (a recorded project's
    // range follows its data), drawn again at once.
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (CVQ6052View* v = g_pViews[i]) v->RefreshScales();
    // The bars take the channels' new full scales and alarm limits.
    for (int i = 0; i < g_nBarViewCount && i < kMaxBarViews; ++i)
        if (CBarIndicatorView* b = g_pBarViews[i]) b->UpdateBars();
    if (QMdiSubWindow* child = ActiveChild())
        if (QWidget* w = child->widget()) w->setFocus();
    return true;
}

// The live display of the views (FeedLiveViews, RedrawLiveViews) is in
// CMainFrameLiveFeed.cpp.

// ------------------------------------------------------------------ start

void CMainFrame::OnStartSampling() {
    // A paused recording goes on where it was.
    if (g_bPaused) {
        g_bPaused = false;
        RepaintBars();
        return;
    }
    // The old thread may still be finishing its files; its end, not the run
    // flags, decides when the next run may begin.
    if (IsWorkerBusy() || g_bPlayback || IsPlaybackBusy() || g_bSampling || !m_pInstrument) return;
    JoinSampleThread(false);
    if (CSampleRecorder::DecimationFactor(m_fSampleFrequency) <= 0) {
        VQMessageBox(CSampleRecorder::kBadFrequencyText, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // A torsion test takes a sample per pulse of its pulse channel: any
    // other channel would count none, and the record would stay empty.
    if (m_nMeasureMode == 1 && !PulseChannelCounts()) {
        VQMessageBox(StrFormat("扭转测试的脉冲通道%s的测量内容不是“脉冲记数”，不能开始采样。\n"
                               "请在通道参数栏中把脉冲通道的测量内容设为“脉冲记数”。",
                               GetChannelLabel(m_nPulseChannel).c_str()),
                     MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // A virtual channel that can't be computed over the project's channels
    // is named before anything changes; the user may go on without it (it
    // can be computed from the recorded channels once its formula is mended)
    // or stop here.
    if (const CVirtualTable* virtuals = static_cast<const CVirtualTable*>(m_pVirtualTable)) {
        const std::string question = virtuals->UncomputableQuestion(g_channelList, g_channelCount);
        if (!question.empty() &&
            VQMessageBox(question, MsgButtons::YesNo, MsgIcon::Warning, kConfirmCaption) != IDYES)
            return;
    }
    CVQ6052App& app = *m_pApp;
    try {
        // The record's length and overview size for this run.
        ComputeRecordLength();
        m_nOverviewPoints = 1024;
        m_bOverwriteProject = false;
        // Views and bars empty for the live data.
        PrepareViewsForLiveData(true);
        ResetBarExtremes();
        // Recording over the open project is asked twice.
        bool firstNo = false;
        if (m_bProjectOpen || m_bRecordedThisRun) {
            // No is the default of both questions: Enter never records over
            // the open project.
            const int first = VQMessageBox(kOverwriteQuestion, MsgButtons::YesNoCancel,
                                           MsgIcon::Question, kConfirmCaption, IDNO);
            if (first == IDCANCEL) return;
            int last = first;
            if (first == IDYES)
                last = VQMessageBox(kOverwriteAgain, MsgButtons::YesNo, MsgIcon::Question,
                                    kConfirmCaption, IDNO);
            firstNo = first != IDYES;
            m_bProjectOpen = false;
            m_bRecordedThisRun = false;
            m_bNoProject = true;
            if (last == IDYES)
                m_bOverwriteProject = true;
            else
                app.m_strProjectFile.clear();
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
                    CVQ6052View* v = g_pViews[i];
                    if (!v) continue;
                    if (v->m_bDataValid) v->FreeLineBuffers();
                    v->RenderScreen();
                }
            }
            ResetOverviewsOfOldProject();
            PrepareViewsForLiveData(false);
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
                CVQ6052View* v = g_pViews[i];
                if (!v) continue;
                v->m_zoomHistory[0] = ZoomHistoryEntry{v->NowStartData, v->NowStartData + v->m_nPoints - 1,
                                                       v->ScreenDataLeft, v->ScreenDataRight};
                v->m_nZoomHistoryCount = 1;
                v->m_nZoomHistoryIndex = 0;
            }
        }
        if (QMdiSubWindow* child = ActiveChild())
            if (auto* v = qobject_cast<CVQ6052View*>(child->widget())) v->UpdateStatusPanes();
        // A new project asks for its file.
        const bool askNew = (!m_bOverwriteProject || app.m_strProjectFile.empty()) &&
                            (firstNo || app.m_strProjectFile.empty());
        if (askNew) {
            const std::string start = app.m_strProjectsDir.empty() ? CVQ6052App::UserProjectsDir()
                                                                   : app.m_strProjectsDir;
            MakeDirs(start);
            ProjectFileDialog dialog;
            dialog.save = true;
            dialog.overwritePrompt = true;
            dialog.filter = kProjectFilter;
            dialog.startDir = start;
            const ProjectFileChoice choice = CMainFrameProjectHost(*this).RunFileDialog(dialog);
            if (!choice.ok || choice.path.empty()) return;
            std::string title = choice.fileTitle;
            if (title.empty()) title = GetFileTitle(choice.path);
            const std::string dir = StartProjectFolder(choice.path, title);
            app.m_strProjectDir = dir;
            app.m_strProjectName = title;
            app.m_strProjectFile = JoinPath(dir, title + ".v2p");
            app.m_strLayoutFile = JoinPath(dir, title + ".lyt");
            app.m_strChannelFile = JoinPath(dir, title + ".chn");
            app.m_strBookmarkFile = JoinPath(dir, title + ".mrk");
        }
        if (!MakeDirs(app.m_strProjectDir)) {
            VQMessageBox("无法建立项目文件夹" + app.m_strProjectDir, MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        PrepareOverviewsForLiveData();
        // Corrections, alarms, statistics and constants start afresh.
        m_nCurrentBlock = 0;
        for (int c = 0; c < kMaxChannels; ++c) {
            g_CorrectionCopy[c] = CorrectionCopy{0.0f, 1.0f};
            g_ChannelTable[c].correctionScale = 1.0f;
            g_ChannelTable[c].correctionOffset = 0.0f;
            g_CorrectionDirty[c] = 0;
            g_alarmFlags[c] = 0;
            g_limitAlarmFlags[c] = 0;
            g_mutationAlarmFlags[c] = 0;
            g_channelStats[c] = ChannelStats{0.0f, 0.0f, 0.0f, 0.0f};
            m_strChannelConstant[c].clear();
            m_fChannelConstantInput[c] = 0.0f;
            m_fChannelConstant[c] = 0.0f;
        }
        // The live conversions (alarms, triggers, virtual channels) use the
        // factors the data-file headers give the review; a record still at
        // its built-in defaults (no channel file was read) has them out of
        // step with its range.
        for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k) {
            const int c = g_channelList[k];
            if (c >= 0 && c < kMaxChannels) UpdateDerivedFactors(g_ChannelTable[c]);
        }
        // The device is opened before any file of the project is
        // rewritten: an instrument that does not answer costs nothing
        // recorded.
        m_nTotalDataCount = 0;
        m_timeStart = time(nullptr);
        SampleRunSettings s;
        s.projectDir = app.m_strProjectDir;
        s.projectName = app.m_strProjectName;
        s.projectFile = app.m_strProjectFile;
        s.project = CMainFrameProjectHost(*this).GetProjectValues();
        s.sampleFrequency = m_fSampleFrequency;
        s.header.SampleMode = m_nSampleMode;
        s.header.TriggerMode = m_nTriggerMode;
        s.header.TriggerTime = m_nTriggerTime;
        s.header.DelayDepth = m_nDelayDepth;
        s.measureMode = m_nMeasureMode;
        s.measureTime = m_bMeasureTime != 0;
        s.measureTimeSeconds = m_fMeasureTime;
        s.saveToFile = m_bSaveToFile;
        s.breakInterval = m_fBreakInterval;
        s.pulseChannel = m_nPulseChannel;
        s.directionChannel = m_nDirectionChannel;
        s.judgePulseData = m_fJudgePulseData;
        s.channelTrigger = m_bChannelTrigger != 0;
        for (int k = 0; k < kMaxChannels; ++k) {
            s.triggerOn[k] = m_bTriggerOn[k] != 0;
            s.triggerValue[k] = m_fTriggerValue[k];
            s.channelConstant[k] = m_fChannelConstant[k];
        }
        m_pRecorder.reset();
        m_pReporter = std::make_unique<CSampleLoopReporter>(*this);
        // The virtual channels computed live, when the project has any.
        CVirtualTable* virtuals = static_cast<CVirtualTable*>(m_pVirtualTable);
        if (virtuals && (virtuals->GetCount() <= 0 ||
                         !virtuals->PrepareRealtime(g_channelCount, kDataFileBlockSamples)))
            virtuals = nullptr;
        m_pRecorder = std::make_unique<CSampleRecorder>(*m_pInstrument, s, m_pReporter.get(),
                                                        &m_levelGate, virtuals);
        CSampleRecorder& rec = *m_pRecorder;
        // A start that stops here leaves nothing running and nothing prepared.
        auto abandon = [this, virtuals] {
            g_bSampling = false;
            m_pRecorder.reset();
            if (virtuals) virtuals->FreeBuffers(g_channelCount);
        };
        // The settings, the device and the project file (the raw alarm bands go
        // with the start frame).
        if (!rec.CheckSettings() || !rec.OpenDevice() || !rec.WriteProjectFile()) return abandon();
        if (WriteChannelParamFile(app.m_strDefaultChannelFile) != 1) {
            m_pInstrument->Close();
            return abandon();
        }
        if (!rec.OpenFiles()) return abandon();
        // The project keeps the set it is recorded with: its reopening for
        // review reads it back.
        SaveVirtualChannels();
        // Its channel and layout files from the start on (the end writes
        // them again): a run that never ends still leaves a project that
        // opens as it was recorded.
        WriteChannelParamFile(app.m_strChannelFile);
        SaveLayout(app.m_strLayoutFile);
        // The titles and the parameter bar show the new run.
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (g_pViews[i]) g_pViews[i]->UpdateTitle();
        RefreshParamBar();
        g_bSampling = true;
        g_bPaused = false;
        m_bDataRecorded = false;
        g_bStopPending = false;
        m_bRecordedThisRun = false;
        m_bBuffersReset = false;
        RepaintBars();
        m_bWorkerAlive = true;
        try {
            m_pSampleThread = std::make_unique<std::thread>([this] {
                try {
                    SampleLoop();
                } catch (...) {
                    // The recorder's end has run whatever failed around it.
                }
                // The very last act of the thread: from here on a new run may start.
                m_bWorkerAlive = false;
                if (CGuiDispatcher* d = CGuiDispatcher::Instance())
                    d->Post([] {
                        if (CMainFrame* f = GetMainFrame()) f->UpdateCommands();
                    });
            });
        } catch (...) {
            m_bWorkerAlive = false;
            g_bSampling = false;
            m_pInstrument->Close();
            m_pRecorder.reset();
            VQMessageBox(kStartMemoryText, MsgButtons::Ok, MsgIcon::Error);
        }
        UpdateCommands();
    } catch (const std::bad_alloc&) {
        g_bSampling = false;
        VQMessageBox(kStartMemoryText, MsgButtons::Ok, MsgIcon::Error);
    }
}

void CMainFrame::OnUpdateStartSampling(CCmdUI* cmdUI) {
    if (g_bSampling && g_bPaused) {
        // Resuming a paused run.
        cmdUI->Enable(true);
        cmdUI->SetCheck(0);
        return;
    }
    cmdUI->Enable((!m_bProjectOpen || m_bRecordedThisRun) && g_instrumentCount > 0 && !g_bSampling &&
                  !g_bPlayback && !IsPlaybackBusy() && !IsWorkerBusy());
    cmdUI->SetCheck(g_bSampling && !g_bPaused ? 1 : 0);
}

void CMainFrame::OnPauseSampling() {
    g_bPaused = !g_bPaused;
    RepaintBars();
}

void CMainFrame::OnUpdatePauseSampling(CCmdUI* cmdUI) {
    cmdUI->Enable(g_bSampling);
    cmdUI->SetCheck(g_bPaused ? 1 : 0);
}

void CMainFrame::OnStopSampling() {
    g_bSampling = false;
    g_bPaused = false;
    RepaintBars();
}

void CMainFrame::OnUpdateWhileSampling(CCmdUI* cmdUI) { cmdUI->Enable(g_bSampling); }

void CMainFrame::OnAddBookmark() { g_bBookmarkRequest = true; }

// ------------------------------------------------------------------ the thread

void CMainFrame::SampleLoop() {
    CSampleRecorder* rec = m_pRecorder.get();
    if (!rec || !m_pReporter) return;
    // Views without their live buffers end the run at once; the recorder
    // still completes the files it opened.
    if (!m_pReporter->PrepareLiveViews()) g_bSampling = false;
    // Every run begins the live display anew: envelope, overview series and
    // the bars' first values belong to this run alone.
    BeginLiveFeed();
    rec->Run();
}

void CMainFrame::JoinSampleThread(bool serve) {
    if (!m_pSampleThread) return;
    if (m_bWorkerAlive) {
        if (!serve) return;
        g_bSampling = false;
        g_bPaused = false;
        CGuiDispatcher* d = CGuiDispatcher::Instance();
        if (d && d->IsGuiThread())
            d->WaitServing([this] { return !m_bWorkerAlive; });
        else
            while (m_bWorkerAlive) std::this_thread::yield();
    }
    if (m_pSampleThread->joinable()) m_pSampleThread->join();
    m_pSampleThread.reset();
}

// ------------------------------------------------------------------ reports

void CMainFrame::OnSamplingMessage() {
    SetPaneText(0, "正在采样...");
    if (m_wndStatusBar) m_wndStatusBar->repaint();
}

void CMainFrame::OnBlockCountMessage() {
    SetPaneText(ID_INDICATOR_BLOCKS, StrFormat("%d", m_nCurrentBlock));
    if (m_wndStatusBar) m_wndStatusBar->repaint();
}

void CMainFrame::OnSampleEnd() {
    CVQ6052App& app = *m_pApp;
    // The run is over: its flags and alarms clear.
    g_bSampling = false;
    g_bPaused = false;
    m_bOverwriteProject = false;
    m_bBuffersReset = false;
    std::memset(g_alarmFlags, 0, sizeof g_alarmFlags);
    std::memset(g_limitAlarmFlags, 0, sizeof g_limitAlarmFlags);
    std::memset(g_mutationAlarmFlags, 0, sizeof g_mutationAlarmFlags);
    m_bDataRecorded = m_pRecorder && m_pRecorder->DataRecorded();
    // The thread has written the virtual channels' last blocks and headers.
    if (auto* virtuals = static_cast<CVirtualTable*>(m_pVirtualTable)) virtuals->FreeBuffers(g_channelCount);
    if (m_pRecorder) {
        m_nTotalDataCount = m_pRecorder->TotalDataCount();
        m_nDataBlockCount = m_pRecorder->RecordedBlocks();
    }
    // Settings and virtual channels are kept for the next start.
    SaveSystemSettings(std::string());
    SaveVirtualChannels();
    const bool reopen = m_bDataRecorded && !app.m_strProjectFile.empty();
    // A recorded project saves its files, then its live windows close.
    if (reopen) {
        WriteChannelParamFile(app.m_strChannelFile);
        SaveLayout(app.m_strLayoutFile);
        SaveDefaultLayout();
        while (g_nViewCount > 0) {
            const int before = g_nViewCount;
            QWidget* frame = FrameOf(g_pViews[0]);
            if (frame) frame->close();
            // A window that refuses to close must not hold the loop.
            if (g_nViewCount >= before) break;
        }
    }
    SetPaneText(0, "");
    RepaintBars();
    // The project opens again for review.
    if (reopen) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_bOpeningProjectViews = true;
        m_bNoProject = false;
        m_bProjectOpen = true;
        m_bProjectHasData = false;
        const int opened = OpenProject(app.m_strProjectFile);
        m_bProjectHasData = opened != 0;
        m_bProjectOpen = opened != 0;
        m_bOpeningProjectViews = false;
    }
    // A reopened record counts as this run's; otherwise the views only take
    // new titles.
    if (reopen && m_bProjectHasData) {
        m_bRecordedThisRun = true;
    } else {
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (g_pViews[i]) g_pViews[i]->UpdateTitle();
    }
    // The overviews stay open and work on the recorded files from here on.
    TakeRecordIntoOverviews();
    RefreshParamBar();
    UpdateCommands();
}

void CMainFrame::OnSampleStopped() {
    BeginStopDelay();
    // The peak cursor of the reopened views starts again at the peak.
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (CVQ6052View* v = g_pViews[i]) {
            const int textHeight = QFontMetrics(v->m_font[4]).height();
            if (v->ResetPeakCursor(textHeight)) v->RenderScreen();
        }
    UpdateCommands();
}

void CMainFrame::BeginStopDelay() {
    if (!(m_fStopDelay > 0.0f) || g_bStopPending) return;
    const std::string text = StrFormat("采样停止延迟%.f秒，请稍等......", m_fStopDelay);
    SetPaneText(0, text);
    if (m_wndStatusBar) m_wndStatusBar->repaint();
    g_bStopPending = true;
    if (m_pInstrument) SendStopDelayState(*m_pInstrument, m_fSampleFrequency, 3);
    // The timer ends the run after the delay, held to what a timer can wait.
    double ms = std::trunc(static_cast<double>(m_fStopDelay) * 1000.0);
    if (ms > 2147483647.0) ms = 2147483647.0;
    if (m_pStopDelayTimer) m_pStopDelayTimer->start(static_cast<int>(ms));
}

void CMainFrame::OnTimer(int id) {
    if (id != kStopDelayTimer) return;
    SetPaneText(0, StrFormat("采样停止延迟%.f秒，请稍等......", m_fStopDelay));
    if (m_pInstrument) SendStopDelayState(*m_pInstrument, m_fSampleFrequency, 0);
    g_bStopPending = false;
    if (m_pStopDelayTimer) m_pStopDelayTimer->stop();
    SetPaneText(0, "");
    if (m_wndStatusBar) m_wndStatusBar->repaint();
    UpdateCommands();
}

bool CMainFrame::IsStopDelayTimerActive() const {
    return m_pStopDelayTimer && m_pStopDelayTimer->isActive();
}

int CMainFrame::StopDelayTimerInterval() const {
    return m_pStopDelayTimer ? m_pStopDelayTimer->interval() : 0;
}

// ------------------------------------------------------------------ balance and zero

namespace {
ZeroBalanceContext MakeContext(CMainFrame& f) {
    ZeroBalanceContext c;
    c.measureMode = f.m_nMeasureMode;
    c.directionChannel = f.m_nDirectionChannel;
    c.sampleFrequency = f.m_fSampleFrequency;
    c.status = [&f](const std::string& text) {
        // The command holds this thread: the text must show now.
        f.SetPaneText(0, text);
        if (QStatusBar* bar = f.statusBar()) bar->repaint();
    };
    c.idle = [&f] { f.PaintNow(); };
    return c;
}
}  // namespace

void CMainFrame::OnBalance() {
    if (!m_pInstrument || IsWorkerBusy()) return;
    if (VQMessageBox("确认要对所有通道进行平衡？", MsgButtons::YesNo, MsgIcon::Question) != IDYES) return;
    // The question's box is gone from the screen before the work starts.
    PaintNow();
    CWaitCursor wait;
    BalanceAll(*m_pInstrument, MakeContext(*this), m_pApp->m_strZeroFile);
    SetPaneText(0, kReadyText);
    RefreshParamBar();
}

void CMainFrame::OnClearZero() {
    if (!m_pInstrument || IsWorkerBusy()) return;
    if (VQMessageBox("确认要清除所有通道的零点？", MsgButtons::YesNo, MsgIcon::Question) != IDYES) return;
    PaintNow();
    {
        CWaitCursor wait;
        ClearZero(*m_pInstrument, MakeContext(*this), m_pApp->m_strZeroFile);
    }
    SetPaneText(0, kReadyText);
    RefreshParamBar();
    UpdateCommands();
}

void CMainFrame::OnInitHardware() {
    if (!m_pInstrument || IsWorkerBusy()) return;
    CWaitCursor wait;
    InitHardware(*m_pInstrument, MakeContext(*this));
    SetPaneText(0, kReadyText);
}

void CMainFrame::OnUpdateBalance(CCmdUI* cmdUI) {
    cmdUI->Enable(g_instrumentCount > 0 && !g_bSampling && !g_bPlayback && !IsWorkerBusy());
}

void CMainFrame::OnUpdateClearZero(CCmdUI* cmdUI) {
    cmdUI->Enable(g_instrumentCount > 0 && !g_bSampling && !g_bPlayback && !IsWorkerBusy() &&
                  (m_bNoProject || m_bRecordedThisRun));
}

void CMainFrame::OnUpdateInitHardware(CCmdUI* cmdUI) {
    cmdUI->Enable(!g_bSampling && !g_bPlayback && !IsWorkerBusy() &&
                  (m_bRecordedThisRun || (g_instrumentCount > 0 && !m_bProjectOpen)));
}

// ------------------------------------------------------------------ other commands

void CMainFrame::ApplySamplingParameters() {
    // The alarm limits take effect also while recording.
    CopyAlarmGlobals();
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_levelGate.SetLimits(m_fAlarmUpperLimit, m_fAlarmLowerLimit, m_fAlarmDelayTime);
    }
    // The alarm takes effect now; the rest waits for the next start.
    if (g_bSampling) return;
    // The measuring time in samples.
    m_fMeasureTime = static_cast<float>(CAtof(m_strMeasureTime));
    m_nMeasureSamples = static_cast<int>(std::trunc(static_cast<double>(m_fMeasureTime) *
                                                    static_cast<double>(m_fSampleFrequency)));
    // Without a measuring time no view shows the full record.
    if (!m_bMeasureTime)
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (g_pViews[i]) g_pViews[i]->m_bFullRecord = 0;
    // Status panes and buffers start again; the views are drawn again once
    // the record length is known, below.
    ResetStatusPanes();
    if (m_bRecordedThisRun) ResetViewBuffers();
    ComputeRecordLength();
    m_nOverviewPoints = 1024;
    {
        // The overviews follow the new compression period.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
            if (CVQ6052COMPRESSView* v = g_pCompressViews[i])
                v->SetCompression(m_nOverviewPoints, m_nRecordLength);
    }
    // Every window's time axis follows the new frequency at once.
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (g_pViews[i]) g_pViews[i]->RenderScreen();
}

void CMainFrame::OnClearAlarm() {
    std::memset(g_alarmFlags, 0, sizeof g_alarmFlags);
    std::memset(g_mutationAlarmFlags, 0, sizeof g_mutationAlarmFlags);
    std::memset(g_limitAlarmFlags, 0, sizeof g_limitAlarmFlags);
}

void CMainFrame::OnRecomputeMaximum() {
    {
        CWaitCursor wait;
        RecomputeChannelMaxima(m_pApp->m_strProjectDir, m_pApp->m_strProjectName, m_nTotalDataCount,
                               m_pApp->m_strChannelFile, [this](const std::string& text) {
                                   SetPaneText(0, text);
                                   if (m_wndStatusBar) m_wndStatusBar->repaint();
                               });
    }
    SetPaneText(0, "");
}

void CMainFrame::OnSaveToFile() {
    QAction* save = ToolbarAction(ID_SAVE_TO_FILE);
    // The button is pressed while the samples are not saved, and then
    // borrows the image of the hidden "not saving" button.
    m_bSaveToFile = !m_bSaveToFile;
    if (!save) return;
    if (!save->property("savingIcon").isValid()) save->setProperty("savingIcon", save->icon());
    save->setChecked(!m_bSaveToFile);
    QAction* other = ToolbarAction(ID_NO_SAVE_TO_FILE);
    if (m_bSaveToFile || !other)
        save->setIcon(save->property("savingIcon").value<QIcon>());
    else
        save->setIcon(other->icon());
}

// An item whose command no target handles stays off rather than offering
// nothing.
void CMainFrame::OnUpdateTriggerSettings(CCmdUI* cmdUI) {
    cmdUI->Enable(Commands().IsHandled(cmdUI->m_nID) && !g_bSampling && !g_bPlayback);
}

void CMainFrame::OnUpdateChannelArithmetic(CCmdUI* cmdUI) {
    bool graphActive = false;
    if (QMdiSubWindow* child = ActiveChild())
        if (auto* v = qobject_cast<CVQ6052View*>(child->widget())) graphActive = !v->m_bFullRecord;
    cmdUI->Enable(Commands().IsHandled(cmdUI->m_nID) && m_bProjectOpen && !g_bSampling &&
                  !g_bPlayback && graphActive);
}

void CMainFrame::OnUpdatePulseCounterWindow(CCmdUI* cmdUI) {
    cmdUI->Enable(Commands().IsHandled(cmdUI->m_nID) && m_nMeasureMode == 1);
}

void CMainFrame::OnUpdateViewCommands(CCmdUI* cmdUI) {
    if (g_nViewCount == 0) cmdUI->Enable(false);
}

bool CMainFrame::ResetViewBuffers() {
    std::unique_lock<std::recursive_mutex> lock(g_csData);
    try {
        for (int c = 0; c < kMaxChannels; ++c) {
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = CorrectionCopy{0.0f, 1.0f};
        }
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
            CVQ6052View* v = g_pViews[i];
            if (!v) continue;
            if (v->m_bDataValid) {
                v->FreeLineBuffers();
                v->m_bDataValid = 0;
            }
            v->FreeMarksAndNotes();
        }
        m_bBuffersReset = true;
        return true;
    } catch (...) {
        return false;
    }
}
