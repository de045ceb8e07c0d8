// The main frame's zero-value commands: import a zero file of the user's
// choice into the channel records (and the default zero file), and export the
// records' zero values into a chosen file.
//
// Threads: user-interface thread only. The commands are off while a worker
// thread runs, because the sampling thread reads the zero values.
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/ZeroFile.h"
#include "platform/Files.h"
#include "shell/CShellServices.h"

void CMainFrame::RegisterZeroCommands() {
    OnCommand(ID_IMPORT_ZERO, [this] { OnImportZero(); });
    OnUpdate(ID_IMPORT_ZERO, [this](CCmdUI* ui) { OnUpdateImportZero(ui); });
    OnCommand(ID_EXPORT_ZERO, [this] { OnExportZero(); });
    OnUpdate(ID_EXPORT_ZERO, [this](CCmdUI* ui) { ui->Enable(!IsWorkerBusy()); });
}

std::string CMainFrame::ChooseZeroFile(bool save) {
    CShellServices::FileDialog dialog;
    dialog.save = save;
    dialog.filter = kZeroFileFilter;
    dialog.title = save ? kExportZeroTitle : kImportZeroTitle;
    dialog.startDir = m_pApp->m_strProgramDir;
    dialog.overwritePrompt = false;
    MakeDirs(dialog.startDir);
    const CShellServices::FileChoice choice = CShellServices::RunFileDialog(this, dialog);
    if (!choice.ok) return {};
    return choice.path;
}

void CMainFrame::OnImportZero() {
    if (IsWorkerBusy()) return;
    const std::string path = ChooseZeroFile(false);
    if (path.empty()) return;
    // The views drop what they hold of the recorded data, whatever the read gives.
    if (m_bRecordedThisRun) ResetViewBuffers();
    ImportZeroValues(path, m_pApp->m_strZeroFile, m_nMaxADBase);
}

void CMainFrame::OnUpdateImportZero(CCmdUI* ui) {
    ui->Enable((m_bNoProject || m_bRecordedThisRun) && !IsWorkerBusy());
}

void CMainFrame::OnExportZero() {
    if (IsWorkerBusy()) return;
    const std::string path = ChooseZeroFile(true);
    if (path.empty()) return;
    ExportZeroValues(path);
}
