// The main frame's derived channels: its virtual-channel table (the default
// set loaded at creation, the saves of both sets, names and counts for the
// views, the text export's reader), the virtual-channel editor command
// 33017, the rosette settings and computation 32986, and channel arithmetic
// 32989, with their update handlers.
//
// The dialogs reach the frame through two small adapters of this file (the
// editor's host and the rosette computation's host). User-interface thread.
#include <QApplication>
#include <QMdiSubWindow>

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "derived/LineDataFilePath.h"
#include "derived/RosetteCompute.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "panels/CDlgChannelArith.h"
#include "panels/CDlgRosetteSet.h"
#include "panels/CDlgVirtualChannel.h"
#include "panels/CVirtualChannelHost.h"
#include "platform/MessageBox.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace {

// Gives the virtual-channel editor access to the project paths, the table and the views without
// tying it to the frame class. It keeps a plain reference and lives on the stack of
// OnVirtualChannels for as long as the dialog runs.
class CFrameVirtualChannelHost : public CVirtualChannelHost {
public:
    explicit CFrameVirtualChannelHost(CMainFrame& frame) : m_frame(frame) {}
    // While a recording or a playback runs the project's files are the
    // worker's: "应用" then only stores the list.
    bool IsProjectOpen() const override {
        if (g_bSampling || g_bPlayback || m_frame.IsWorkerBusy()) return false;
        // A recording made in this run counts as a project even if none was opened.
        return m_frame.m_bProjectOpen || m_frame.m_bRecordedThisRun;
    }
    std::string ProjectDir() const override { return m_frame.m_pApp ? m_frame.m_pApp->m_strProjectDir : ""; }
    std::string ProjectName() const override {
        return m_frame.m_pApp ? m_frame.m_pApp->m_strProjectName : "";
    }
    void ApplyVirtualChannels(const CDlgVirtualChannel& dlg) override { m_frame.ApplyVirtualChannels(dlg); }
    void ReloadViews() override { m_frame.ReloadDerivedViews(); }
    void Beep() override { QApplication::beep(); }

private:
    CMainFrame& m_frame;
};

// Serves one rosette computation. The active view is fixed when the host is built and is not
// owned; it may be null, in which case the host reports no data and an empty result text.
class CFrameRosetteHost : public CRosetteComputeHost {
public:
    CFrameRosetteHost(CMainFrame& frame, CVQ6052View* active) : m_frame(frame), m_pActive(active) {}
    bool ActiveViewHasData() const override {
        // The view's data fields are read under the shared data lock. It is recursive, so a caller
        // on the same thread that already holds it does not block.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        return m_pActive && m_pActive->m_bDataValid;
    }
    std::string ActiveViewResultText() const override {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // Returns a copy made under the lock, so the caller can use it after the lock is released.
        return m_pActive ? m_pActive->YBHShowType : std::string();
    }
    // GetLineDataFilePath passes this text on, so the paths it builds afterwards follow the newest
    // result.
    void SetRosetteResultText(const std::string& text) override { m_frame.m_strYBHShowType = text; }
    // The frame is itself the group table, so the computation reads its current groups and not a
    // copy.
    const RosetteGroupTable& RosetteTable() const override { return m_frame; }
    std::string ProjectDir() const override { return m_frame.m_pApp ? m_frame.m_pApp->m_strProjectDir : ""; }
    std::string ProjectName() const override {
        return m_frame.m_pApp ? m_frame.m_pApp->m_strProjectName : "";
    }
    int TotalDataCount() const override { return m_frame.m_nTotalDataCount; }
    DataFileSampling SamplingValues() const override {
        return m_frame.GetDataFileSampling();
    }
    void RefreshGraphViews() override {
        // Bounded by the array size as well as the count, and empty slots are skipped.
        // ReloadDerivedViews walks its lists in the same way.
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (CVQ6052View* v = g_pViews[i]) {
                v->UpdateTitle();
                // Must come before RenderScreen, which would otherwise draw the data from before
                // the computation.
                v->ReloadScreenData();
                v->RenderScreen();
            }
    }

private:
    CMainFrame& m_frame;
    CVQ6052View* m_pActive;
};

}  // namespace

void CMainFrame::RegisterDerivedCommands() {
    OnCommand(ID_VIRTUAL_CHANNELS, [this] { OnVirtualChannels(); });
    OnUpdate(ID_VIRTUAL_CHANNELS, [this](CCmdUI* ui) { OnUpdateVirtualChannels(ui); });
    OnCommand(ID_ROSETTE_SETTINGS, [this] { OnRosetteSettings(); });
    OnUpdate(ID_ROSETTE_SETTINGS, [this](CCmdUI* ui) { OnUpdateRosetteSettings(ui); });
    // No update handler is entered here for this command; OnChannelArithmetic checks for an active
    // graph view itself.
    OnCommand(ID_CHANNEL_ARITHMETIC, [this] { OnChannelArithmetic(); });
}

// ---- the virtual-channel table ----------------------------------------------

void CMainFrame::CreateVirtualTable() {
    // A table that already exists is kept and loaded again.
    if (!m_pVirtualTable) m_pVirtualTable = new CVirtualTable;
    const std::string path = CVirtualTable::DefaultSetPath(m_pApp ? m_pApp->m_strProgramDir : ".");
    // A damaged file is the one result reported to the user; the others pass without a message.
    if (m_pVirtualTable->LoadVit(path) == CVirtualTable::kDamaged)
        VQMessageBox("虚拟通道文件" + path + "已损坏，虚拟通道未读入", MsgButtons::Ok, MsgIcon::Warning);
}

// The null pointer matters: the count and name getters test it, and CreateVirtualTable makes a new
// table when it finds it.
void CMainFrame::DestroyVirtualTable() {
    delete m_pVirtualTable;
    m_pVirtualTable = nullptr;
}

bool CMainFrame::SaveVirtualChannels() {
    // Returns false without a message, unlike a failed write, which the user is told about below.
    if (!m_pVirtualTable || !m_pApp) return false;
    // Any one of the three is enough: a project file name, the open flag, or a recording made in
    // this run.
    const bool projectOpen = !m_pApp->m_strProjectFile.empty() || m_bProjectOpen || m_bRecordedThisRun;
    if (m_pVirtualTable->SaveVirtualChannels(m_pApp->m_strProgramDir, m_pApp->m_strProjectDir,
                                             m_pApp->m_strProjectName, projectOpen))
        return true;
    VQMessageBox("虚拟通道文件写入失败", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

void CMainFrame::ApplyVirtualChannels(const CDlgVirtualChannel& dlg) {
    if (!m_pVirtualTable) return;
    // The count is set first, and the loop then runs to the table's own count, so no record is
    // written beyond what the table accepted.
    m_pVirtualTable->SetCount(dlg.GetCount());
    for (int v = 0; v < m_pVirtualTable->GetCount(); ++v) m_pVirtualTable->SetRecord(v, dlg.GetRecord(v));
    // The result can be dropped because a failed write has already been reported. The table keeps
    // the new list in either case.
    SaveVirtualChannels();
}

int CMainFrame::GetVirtualChannelCount() const { return m_pVirtualTable ? m_pVirtualTable->GetCount() : 0; }

std::string CMainFrame::GetVirtualChannelName(int v) const {
    // Without a table the name is a single space, not an empty string.
    return m_pVirtualTable ? m_pVirtualTable->GetName(v) : std::string(" ");
}

int CMainFrame::ReadVirtualData(int v, int m, int start, float* out) const {
    if (!m_pApp) return 0;
    // The leading :: selects the free function. Without it the name would find this member, whose
    // parameters differ.
    return ::ReadVirtualData(m_pApp->m_strProjectDir, m_pApp->m_strProjectName, v, m, start, out);
}

void CMainFrame::ReloadDerivedViews() {
    // The reload takes g_csData around the buffers itself.
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (CVQ6052View* v = g_pViews[i]) v->ReloadScreenData();
    for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
        if (CVQ6052COMPRESSView* v = g_pCompressViews[i]) {
            v->ReloadScreenData();
            v->update();
        }
    RefreshAllViews();
}

void CMainFrame::OnVirtualChannels() {
    // Declared before the dialog, so it is destroyed after it; the dialog holds a pointer to it.
    CFrameVirtualChannelHost host(*this);
    CDlgVirtualChannel dlg(&host, this);
    if (g_channelCount > 0)
        dlg.SetChannelRange(g_channelList[0], g_channelList[std::min(g_channelCount, kMaxChannels) - 1]);
    const int count = GetVirtualChannelCount();
    dlg.SetCount(count);
    // The count is 0 without a table, so the pointer is not used then. The dialog takes the record
    // first and the index second, the reverse of the table's SetRecord.
    for (int v = 0; v < count; ++v) dlg.SetRecord(m_pVirtualTable->GetRecord(v), v);
    // The result is not needed, since changes come back through the host's ApplyVirtualChannels.
    dlg.DoModal();
}

// The editor only edits the list; a recording keeps the evaluators it began
// with, so it may be opened at any time.
void CMainFrame::OnUpdateVirtualChannels(CCmdUI* cmdUI) { cmdUI->Enable(true); }

// ---- rosettes -----------------------------------------------------------------

std::string CMainFrame::GetLineDataFilePath(int k) const {
    if (!m_pApp) return std::string();
    return ::GetLineDataFilePath(m_nReadLineKind, k, m_pApp->m_strProjectDir, m_pApp->m_strProjectName,
                                 m_strYBHShowType);
}

void CMainFrame::OnRosetteSettings() {
    CDlgRosetteSet dlg(this, g_channelList, g_channelCount, this);
    // Cancelling ends here, before the project file is written or anything is computed.
    if (dlg.DoModal() != IDOK) return;
    // This and the block number are set first, so that both the project file write and the
    // computation run with the new values.
    m_nYBHShow = 1;
    m_nCurrentBlock = m_nDataBlockCount;
    if (m_pApp) WriteProjectFile(m_pApp->m_strProjectFile);
    ComputeRosettes();
}

void CMainFrame::OnUpdateRosetteSettings(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bProjectOpen && !g_bSampling && !g_bPlayback);
}

// Runs on the user-interface thread and returns when the computation is finished, with its result
// code as an int.
int CMainFrame::ComputeRosettes() {
    CVQ6052View* active = nullptr;
    // An active window of another kind gives null here, which the host accepts.
    if (QMdiSubWindow* child = ActiveChild()) active = qobject_cast<CVQ6052View*>(child->widget());
    CFrameRosetteHost host(*this, active);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RosetteRunResult result = RunRosetteComputation(host);
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a return added
    // between the two would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    return static_cast<int>(result);
}

// ---- channel arithmetic ----------------------------------------------------------

void CMainFrame::OnChannelArithmetic() {
    QMdiSubWindow* child = ActiveChild();
    auto* view = child ? qobject_cast<CVQ6052View*>(child->widget()) : nullptr;
    if (!view || !m_pApp) return;
    CDlgChannelArith dlg(view, m_pApp->m_strProjectDir, m_pApp->m_strProjectName, this);
    if (dlg.DoModal() != IDOK) return;
    // Fetches the screen data anew after the dialog was accepted, before the view is asked to
    // paint.
    view->ReloadScreenData();
    view->update();
    RefreshAllViews();
}
