// Signal selection of the graph view: dialog 148 chooses the lines; the view
// takes them, checks and reopens their data files, remakes its buffers and
// scales and redraws. Everything after the dialog runs under g_csData,
// because the sampling and playback threads write into and draw registered
// views; the messages of a missing or damaged file are shown after the lock
// is left.
#include <QMdiSubWindow>
#include <QMetaObject>
#include <mutex>
#include <string>

#include "command/CommandIds.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CDlgSignalSelect.h"
#include "views/graph/CVQ6052View.h"

void CVQ6052View::RegisterSignalCommands() {
    OnCommand(ID_SIGNAL_SELECT, [this] { OnSignalSelect(); });
}

void CVQ6052View::OnSignalSelect() {
    CDlgSignalSelect dlg(this, this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    std::string message;
    bool closeFrame = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ApplySignalSelection(dlg, &message, &closeFrame);
    }
    if (!message.empty()) VQMessageBox(message, MsgButtons::Ok, MsgIcon::Warning);
    if (closeFrame) {
        // The live buffers could not be had: the window goes.
        if (QWidget* frame = parentWidget())
            QMetaObject::invokeMethod(frame, [frame] { frame->close(); }, Qt::QueuedConnection);
        return;
    }
    RenderScreen();
    UpdateStatusPanes();
}

void CVQ6052View::ApplySignalSelection(const CDlgSignalSelect& dlg, std::string* message,
                                       bool* closeFrame) {
    CGraphViewHost& host = GetGraphViewHost();
    const bool running = g_bSampling || g_bPlayback;
    const bool reviewing = host.IsProjectOpen() && !g_bPlayback;
    if (reviewing ? m_bDataValid != 0 : running) FreeLineBuffers();

    LineType = dlg.m_nKind;
    const int oldMode = DrawMode;
    DrawMode = dlg.m_nXYMode;
    LineCount = std::clamp(dlg.m_nLineCount, 0, kMaxLines);
    XYIsSameX = dlg.m_nSameX;
    for (int i = 0; i < kMaxLines; ++i) LineData[i] = i < LineCount ? dlg.m_nChannels[i] : 0;
    if (DrawMode != oldMode) {
        if (DrawMode == 1)
            ZoomX = 1.0f;
        else
            ZoomX = static_cast<float>(m_nCompressPoints) /
                    static_cast<float>(std::max(2, m_nWindowWidth) - 1);
    }
    if (DrawMode == 1) m_bFullRecord = 0;
    m_nActiveLine = 0;

    // Whatever follows, the window shows the new lines: their scales, their
    // axes and their names in the title, with data or without.
    auto showNewLines = [this] {
        InitLineScales();
        UpdateTitle();
    };
    if (reviewing) {
        // The view keeps the new lines but no data until its files are good.
        m_bDataValid = 0;
        if (!BuildDataFilePaths()) {
            // The paths stop at the first line whose file is gone: that one
            // is named.
            for (int i = 0; i < LineCount; ++i) {
                if (!FileExists(m_strDataPath[i])) {
                    *message = "数据文件" + m_strDataPath[i] + "不存在，无法打开";
                    break;
                }
            }
            showNewLines();
            return;
        }
        if (LineType != 2) {
            for (int i = 0; i < LineCount; ++i) {
                const std::string& path = m_strDataPath[i];
                if (!FileExists(path)) {
                    *message = "数据文件" + path + "不存在，无法打开";
                    showNewLines();
                    return;
                }
                ClearReadOnlyAttribute(path);
                int named = -1;
                const LineHeaderResult read = ReadLineHeader(i, &named);
                if (read != kLineHeaderTaken) {
                    *message = "数据文件" + path + "不正确，无法打开";
                    if (read == kLineHeaderOtherChannel)
                        *message += "\n" + OtherChannelHeaderText(i, named);
                    showNewLines();
                    return;
                }
            }
        }
    }

    showNewLines();

    if (reviewing) {
        if (!AllocLineBuffers()) {
            m_bDataValid = 0;
            return;
        }
        BuildDataFilePaths();
        if (!LoadScreenData()) {
            FreeLineBuffers();
            m_bDataValid = 0;
            return;
        }
        m_bDataValid = 1;
        ComputeYRange();
        ComputePixelFactors();
    } else if (running) {
        if (!AllocLineBuffers()) *closeFrame = true;
    }
}
