// The main frame's projects: the project and layout files, opening, closing,
// the project commands (new, open, recent, save, save as), the template import
// and export, the help file and the view-range reset. The work is
// CProjectSession's; the frame hands it its members through
// CMainFrameProjectHost.
#include "app/CMainFrame.h"
#include "app/CMainFrameProjectHost.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/CProjectSession.h"
#include "platform/Files.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {

// One session per call: the session keeps no state of its own.
template <typename F>
auto WithSession(CMainFrame& frame, F f) {
    CMainFrameProjectHost host(frame);
    CProjectSession session(host);
    return f(session);
}

}  // namespace

void CMainFrame::RegisterProjectCommands() {
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateProjectCommands(ui); });
    OnCommandEx(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [this](int id) { return OnRecentProject(id); });
    OnCommand(ID_IMPORT_PROJECT, [this] { OnImportProject(); });
    OnCommand(ID_EXPORT_PROJECT, [this] { OnExportProject(); });
    OnCommand(ID_HELP_FILE, [this] { OnHelpFile(); });
}

int CMainFrame::ReadProjectFile(const std::string& path) {
    return WithSession(*this, [&](CProjectSession& s) { return s.ReadProjectFile(path); });
}

int CMainFrame::WriteProjectFile(const std::string& path) {
    return WithSession(*this, [&](CProjectSession& s) { return s.WriteProjectFile(path); });
}

int CMainFrame::SaveLayout(const std::string& path) {
    return WithSession(*this, [&](CProjectSession& s) { return s.SaveLayout(path); });
}

int CMainFrame::SaveDefaultLayout() {
    if (g_nViewCount < 1) return 1;
    return SaveLayout(JoinPath(m_pApp->m_strProgramDir, "VQ6052.lyt"));
}

int CMainFrame::ReadLayoutViewCount(const std::string& path) {
    return WithSession(*this, [&](CProjectSession& s) { return s.ReadLayoutViewCount(path); });
}

int CMainFrame::OpenProject(const std::string& path) {
    const int opened = WithSession(*this, [&](CProjectSession& s) { return s.OpenProject(path); });
    UpdateTitle();
    return opened;
}

int CMainFrame::CloseProject(const std::string& path) {
    const int closed = WithSession(*this, [&](CProjectSession& s) { return s.CloseProject(path); });
    UpdateTitle();
    return closed;
}

void CMainFrame::OpenProjectFromPath(const std::string& path, const std::string& currentProjectFile) {
    WithSession(*this, [&](CProjectSession& s) {
        s.OpenProjectFromPath(path, currentProjectFile);
        return 0;
    });
    UpdateCommands();
    UpdateTitle();
}

int CMainFrame::AddRecentProject(const std::string& path) {
    CMainFrameProjectHost(*this).AddRecentProject(path);
    return 1;
}

int CMainFrame::RepairProjectFromDataFile(const std::string& projectFile) {
    return WithSession(*this, [&](CProjectSession& s) { return s.RepairProjectFromDataFile(projectFile); });
}

void CMainFrame::OfferToSavePendingCorrections() {
    WithSession(*this, [](CProjectSession& s) {
        s.OfferToSavePendingCorrections();
        return 0;
    });
}

void CMainFrame::ResetAllViewsRange() {
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (g_pViews[i]) g_pViews[i]->ResetRangeToRecord(m_nDataBlockCount, m_nTotalDataCount);
}

void CMainFrame::OnFileNew() {
    WithSession(*this, [](CProjectSession& s) {
        s.OnFileNew();
        return 0;
    });
    UpdateCommands();
    UpdateTitle();
}

void CMainFrame::OnFileOpen() {
    WithSession(*this, [](CProjectSession& s) {
        s.OnFileOpen();
        return 0;
    });
    UpdateCommands();
    UpdateTitle();
}

bool CMainFrame::OnRecentProject(int id) {
    const bool handled = WithSession(*this, [&](CProjectSession& s) { return s.OnRecentProject(id); });
    UpdateCommands();
    UpdateTitle();
    return handled;
}

void CMainFrame::OnFileSave() {
    WithSession(*this, [](CProjectSession& s) {
        s.OnFileSave();
        return 0;
    });
}

void CMainFrame::OnFileSaveAs() {
    WithSession(*this, [](CProjectSession& s) {
        s.OnFileSaveAs();
        return 0;
    });
}

void CMainFrame::OnUpdateProjectCommands(CCmdUI* cmdUI) { cmdUI->Enable(m_bProjectOpen); }

void CMainFrame::OnImportProject() {
    WithSession(*this, [](CProjectSession& s) {
        s.OnImportProject();
        return 0;
    });
    UpdateCommands();
    UpdateTitle();
}

void CMainFrame::OnExportProject() {
    WithSession(*this, [](CProjectSession& s) {
        s.OnExportProject();
        return 0;
    });
}

void CMainFrame::OnHelpFile() {
    WithSession(*this, [](CProjectSession& s) {
        s.OnHelpFile();
        return 0;
    });
}
