// The main frame's device session: the instrument object, the detection of
// the instruments, and the single requests the user-interface thread sends
// outside the sampling loop. Each request opens the device handle for its own
// time only (IsUnavailable opens it) and closes it again, so the sampling
// thread finds the device as it expects it.
#include <QCoreApplication>
#include <QStatusBar>

#include <cstring>

#include "acquisition/CCommandSetEx.h"
#include "acquisition/CFireWireInstrument.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

void CMainFrame::PaintNow() {
    if (m_wndStatusBar) m_wndStatusBar->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CMainFrame::CreateInstrument() {
    DestroyInstrument();
    m_pInstrument = new CFireWireInstrument();
    return true;
}

void CMainFrame::DestroyInstrument() {
    delete m_pInstrument;  // its destructor closes the device
    m_pInstrument = nullptr;
}

bool CMainFrame::OpenAndDetect() {
    g_projectInstrumentCount = 0;
    g_channelCount = 0;
    if (!m_pInstrument) {
        CreateInstrument();
        m_pInstrument->Init(0, 0, 0, 2, 0, 0);
    }
    if (m_pInstrument->Open(0) != kInstrumentOk) {
        VQMessageBox("打开设备失败！", MsgButtons::Ok, MsgIcon::None, "操作提示");
        // A half-opened handle is not kept.
        m_pInstrument->Close();
        g_projectInstrumentCount = 0;
        g_channelCount = 0;
    } else {
        // The instrument fills the project set (list, stream index, slots)
        // from the modules that answered.
        g_projectInstrumentCount = m_pInstrument->DetectInstruments();
        m_pInstrument->Close();
        if (g_projectInstrumentCount <= 0) {
            g_projectInstrumentCount = 0;
            g_channelCount = 0;
            // Silence from the bus is not success: the user hears of it.
            m_pInstrument->ShowDetectedInstruments(0);
        }
    }
    // The detected set is a copy of the project set.
    int count = std::min(g_projectInstrumentCount, kMaxInstruments);
    g_instrumentCount = count;
    g_channelCount = 8 * count;
    g_detectedChannelCount = g_channelCount;
    for (int s = 0; s < count; ++s) g_detectedSlots[s] = g_instrumentSlots[s];
    for (int i = 0; i < g_channelCount; ++i) {
        int c = g_channelList[i];
        g_detectedChannels[i] = c;
        if (c >= 0 && c < kMaxChannels) g_detectedStreamIndex[c] = g_streamIndex[c];
    }
    return count > 0;
}

int CMainFrame::SendChannelCommand(int channel) {
    if (!m_pInstrument || !m_pInstrument->CommandSet()) return channel;
    if (channel < 0 || channel >= kMaxChannels) return channel;
    if (m_pInstrument->IsUnavailable()) return channel;
    uint8_t frame[32] = {};
    int n = m_pInstrument->CommandSet()->BuildChannelFrame(channel);
    if (n <= 0 || n > static_cast<int>(sizeof frame)) {
        m_pInstrument->CloseHandleOnly();
        return 0;
    }
    std::memcpy(frame, m_pInstrument->CommandSet()->FrameBuffer(), static_cast<size_t>(n));
    int result = m_pInstrument->SendBytes(n, frame) ? 1 : 0;
    m_pInstrument->CloseHandleOnly();
    return result;
}

int CMainFrame::SendBalanceCommand(int a, int b) {
    if (!m_pInstrument || !m_pInstrument->CommandSet()) return 0;
    if (m_pInstrument->IsUnavailable()) return 0;
    uint8_t frame[32] = {};
    int n = m_pInstrument->CommandSet()->BuildOp75Frame(a, b);
    int result = 0;
    if (n > 0 && n <= static_cast<int>(sizeof frame)) {
        std::memcpy(frame, m_pInstrument->CommandSet()->FrameBuffer(), static_cast<size_t>(n));
        result = m_pInstrument->SendBytes(n, frame) ? 1 : 0;
        GetClock().SleepMs(300);
    }
    m_pInstrument->CloseHandleOnly();
    return result;
}

int CMainFrame::SetOutputState(int state) {
    if (!m_pInstrument || !m_pInstrument->CommandSet()) return 0;
    if (m_pInstrument->IsUnavailable()) return 0;
    uint8_t frame[32] = {};
    std::lock_guard<std::recursive_mutex> lock(m_pInstrument->Mutex());
    int n = m_pInstrument->CommandSet()->BuildOutputStateFrame(state);
    if (n <= 0 || n > static_cast<int>(sizeof frame)) return 0;
    std::memcpy(frame, m_pInstrument->CommandSet()->FrameBuffer(), static_cast<size_t>(n));
    // The handle stays as it is: the sampling thread sends this while it
    // holds the device open.
    return m_pInstrument->SendBytes(n, frame) ? 1 : 0;
}

void CMainFrame::OnDetectInstruments() {
    // Detecting closes the open project, once the user agrees.
    if (m_bProjectOpen &&
        VQMessageBox("执行该操作将关闭当前打开的项目，是否确认要执行该操作", MsgButtons::YesNo,
                     MsgIcon::Question) != IDYES)
        return;
    CloseProject(m_pApp->m_strProjectFile);
    OpenAndDetect();
    // A channel file that cannot be written back ends the detection here.
    if (m_pApp->SaveChannelParamFile() == 0) {
        VQMessageBox("通道参数文件损坏，无法对通道进行参数设置", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // The bar shows no channel that is gone.
    if (g_instrumentCount <= 0) {
        RefreshParamBar();
        RepaintBars();
        UpdateTitle();
        emit InstrumentsChanged();
        return;
    }
    // The project set becomes the detected set.
    g_projectInstrumentCount = g_instrumentCount;
    g_channelCount = g_detectedChannelCount;
    for (int s = 0; s < g_instrumentCount && s < kMaxInstruments; ++s)
        g_instrumentSlots[s] = g_detectedSlots[s];
    for (int i = 0; i < g_channelCount && i < kMaxChannels; ++i) {
        int c = g_detectedChannels[i];
        g_channelList[i] = c;
        if (c >= 0 && c < kMaxChannels) g_streamIndex[c] = g_detectedStreamIndex[c];
    }
    // The windows closed with the project.
    m_bNoProject = true;
    // The system settings again, their channels held to the detected set.
    if (LoadSystemSettings(std::string()) == 0) return;
    m_nAlarmChannel = ClampToActiveSet(m_nAlarmChannel);
    m_nDirectionChannel = ClampToActiveSet(m_nDirectionChannel);
    m_nPulseChannel = ClampToActiveSet(m_nPulseChannel);
    CopyAlarmGlobals();
    ResetStatusPanes();
    if (ReadChannelParamFile(m_pApp->m_strDefaultChannelFile) == 0) return;
    // No project is open now.
    m_pApp->m_strProjectDir.clear();
    m_pApp->m_strProjectName.clear();
    m_pApp->m_strProjectFile.clear();
    m_pApp->m_strLayoutFile.clear();
    m_pApp->m_strChannelFile.clear();
    m_pApp->m_strBookmarkFile.clear();
    // The program's own layout, or one new graph window without it.
    std::string layout = JoinPath(m_pApp->m_strProgramDir, "VQ6052.lyt");
    if (FileExists(layout)) {
        ClearReadOnlyAttribute(layout);
        OpenLayoutWindows(layout);
    } else {
        m_bCreatingView = true;
        OpenNewWindow(CVQ6052App::kGraphTemplate);
        m_bCreatingView = false;
    }
    RefreshParamBar();
    RepaintBars();
    UpdateTitle();
    emit InstrumentsChanged();
}

void CMainFrame::OnUpdateWhenIdle(CCmdUI* cmdUI) {
    // Also not while a recording's thread is still finishing or its stop delay runs.
    cmdUI->Enable(!g_bSampling && !g_bPlayback && !IsWorkerBusy());
}

void CMainFrame::OnUpdateFileNew(CCmdUI* cmdUI) {
    // Not while a recording, a playback or the stop delay runs.
    cmdUI->Enable(g_instrumentCount > 0 && !g_bSampling && !g_bPlayback && !g_bStopPending &&
                  !IsWorkerBusy());
}
