// The graph view's save and export commands: text, Excel workbook and MAT
// files of the recorded channels, and the cut of a section into a new project.
// The work itself is display-free (CGraphDataExport, CDataCutCore); here are
// the dialogs, the file dialog and the libraries.
#include <QDir>
#include <mutex>
#include <vector>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "export_excel/VQExportExcel.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "views/core/CDataCutCore.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CDlgDataCut.h"
#include "views/graph/CDlgSaveDataSet.h"
#include "views/graph/CExportUi.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CQtExportUi.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {
CExportUi* g_pExportUi = nullptr;

CExportUi& Ui() {
    static CQtExportUi qtUi;
    return g_pExportUi ? *g_pExportUi : qtUi;
}

// The wait cursor from the first write to the end, failure paths included.
class CWaitCursor {
public:
    explicit CWaitCursor(CExportUi& ui) : m_ui(ui) { m_ui.BeginWaitCursor(); }
    ~CWaitCursor() { m_ui.EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    CExportUi& m_ui;
};

// The registered views of the view's kind in registry order (an overview's
// exports walk the overviews); a view that runs a command without being
// registered (it has no frame yet) exports on its own.
std::vector<const CGraphViewState*> ExportViews(const CVQ6052View* view) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    std::vector<const CGraphViewState*> views;
    bool found = false;
    CVQ6052View* peers[kMaxGraphViews];
    const int n = GetPeerViews(view, peers);
    for (int i = 0; i < n; ++i) {
        if (!peers[i]) continue;
        views.push_back(peers[i]);
        found = found || peers[i] == view;
    }
    if (!found) views.insert(views.begin(), view);
    return views;
}

class CExcelMatrixWriter : public CExportMatrixWriter {
public:
    CExcelMatrixWriter(CExportUi& ui, const SaveDataChoices& c) : m_ui(ui), m_choices(c) {}
    int Write(const std::string& path, const ExportMatrix& m) override {
        const int r = m_ui.ExportExcel(8, "时间(s)", m_choices.m_bSaveTime, m.times.data(), m.decimals,
                                       m_choices.m_bSaveLabels, m.ids.data(), m.data.data(), m.rows,
                                       m.columns, path);
        if (r == VQ_EXCEL_DONE) return kWritten;
        return r == VQ_EXCEL_STOPPED ? kNotWritten : kFailedReported;
    }

private:
    CExportUi& m_ui;
    const SaveDataChoices& m_choices;
};

class CMatMatrixWriter : public CExportMatrixWriter {
public:
    explicit CMatMatrixWriter(PFN_CreateMatFileEx fn) : m_fn(fn) {}
    int Write(const std::string& path, const ExportMatrix& m) override {
        return m_fn(path.c_str(), m.sampleFrequency, m.data.data(), m.rows, m.columns) == 1 ? kWritten
                                                                                           : kNotWritten;
    }

private:
    PFN_CreateMatFileEx m_fn;
};

// The steps every data export shares: the save-data dialog, the file dialog,
// the names and folder, the marks and the range; then the kind's writing.
void RunDataExport(CVQ6052View* view, CGraphDataExport::Kind kind) {
    CExportUi& ui = Ui();
    CDlgSaveDataSet dlg(view, view);
    if (kind == CGraphDataExport::kMat) {
        dlg.m_bEnableLabels = 0;
        dlg.m_bEnableTime = 0;
        dlg.m_bEnableFolder = 1;
    }
    if (dlg.DoModal() != IDOK) return;
    SaveDataChoices choices = dlg.Choices();
    if (kind == CGraphDataExport::kMat) choices.m_bSaveLabels = choices.m_bSaveTime = 0;

    // The MAT library is bound before anything is asked for or made: without
    // it nothing can be written, not even into a new folder.
    PFN_CreateMatFileEx matFn = nullptr;
    if (kind == CGraphDataExport::kMat) {
        std::string error;
        const int bound = ui.BindMatExport(&matFn, &error);
        if (bound == 0) {
            VQMessageBox(error, MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        if (bound < 0 || !matFn) {
            VQMessageBox("不能加载相应的程序，无法完成该操作", MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
    }

    const char* caption = kind == CGraphDataExport::kExcel ? "保存为Excel文件" : "";
    const char* filter = kind == CGraphDataExport::kText    ? "Text Files(*.txt)"
                         : kind == CGraphDataExport::kExcel ? "Microsoft Excel Workbook (*.xls)"
                                                            : "Matlab Workspace Files(*.mat)";
    const char* ext = kind == CGraphDataExport::kText ? "txt" : kind == CGraphDataExport::kExcel ? "xls" : "mat";
    const std::vector<const CGraphViewState*> views = ExportViews(view);
    CGraphDataExport exporter(*view, views, choices);
    exporter.SetVirtualColumns(!IsOverviewView(view));
    std::string startDir = QDir::currentPath().toStdString();
    ExportTarget target;
    for (;;) {
        // Qt's own question would be about the typed name, which is not
        // always the file written; the command asks below.
        const std::string chosen = CShellServices::GetSaveFileName(view, caption, filter, startDir);
        if (!CGraphDataExport::SplitChosenPath(chosen, ext, &target)) return;
        const ExportTarget files = CGraphDataExport::FolderTarget(target, choices.m_bCreateFolder);
        // A new folder must not exist yet; then there is nothing to replace.
        if (choices.m_bCreateFolder && (FileExists(files.folder) || DirExists(files.folder))) return;
        bool samples;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            if (!exporter.MarkChannels(kind)) return;
            samples = exporter.ComputeSampleRange();
        }
        // Nothing is made for a range without samples, not even the folder.
        if (!samples) {
            VQMessageBox(CGraphDataExport::kNoSamplesText, MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        // The question is about the files really written; No goes back to
        // the file dialog for another name.
        if (CGraphDataExport::ConfirmReplace(exporter.OutputPaths(files, kind))) break;
        startDir = target.folder;
    }
    if (!CGraphDataExport::PrepareFolder(&target, choices.m_bCreateFolder)) return;

    if (kind == CGraphDataExport::kText) {
        CWaitCursor wait(ui);
        exporter.WriteText(target);
    } else if (kind == CGraphDataExport::kExcel) {
        CWaitCursor wait(ui);
        CExcelMatrixWriter writer(ui, choices);
        exporter.WriteMatrices(target, kind, &writer);
    } else {
        CWaitCursor wait(ui);
        CMatMatrixWriter writer(matFn);
        exporter.WriteMatrices(target, kind, &writer);
    }
}

// The open project's files: the application's paths, or, before there is
// an application object, the project folder's names.
DataCutSource CutSource() {
    CGraphViewHost& host = GetGraphViewHost();
    DataCutSource s;
    s.projectDir = host.GetProjectDir();
    s.projectName = host.GetProjectName();
    s.projectFile = JoinPath(s.projectDir, s.projectName + ".v2p");
    s.channelFile = JoinPath(s.projectDir, s.projectName + ".chn");
    s.layoutFile = host.GetAppLayoutFile();
    if (const CGraphFrameHost* frame = GetGraphFrameHost()) {
        if (const std::string f = frame->GetProjectFile(); !f.empty()) s.projectFile = f;
        if (const std::string f = frame->GetChannelFile(); !f.empty()) s.channelFile = f;
        if (const std::string f = frame->GetLayoutFile(); !f.empty()) s.layoutFile = f;
    }
    return s;
}

std::string ProgramDir() {
    const CGraphFrameHost* frame = GetGraphFrameHost();
    const std::string dir = frame ? frame->GetAppProgramDir() : std::string();
    return !dir.empty() ? dir : GetProgramDir();
}
}  // namespace

CExportUi* CVQ6052View::SetExportUi(CExportUi* ui) {
    CExportUi* previous = g_pExportUi;
    g_pExportUi = ui;
    return previous;
}

void CVQ6052View::RegisterExportCommands() {
    OnCommand(ID_SAVE_AS_TEXT, [this] { OnSaveAsText(); });
    OnUpdate(ID_SAVE_AS_TEXT, [this](CCmdUI* ui) { OnUpdateSaveAsText(ui); });
    OnCommand(ID_SAVE_AS_EXCEL, [this] { OnSaveAsExcel(); });
    OnUpdate(ID_SAVE_AS_EXCEL, [this](CCmdUI* ui) { OnUpdateSaveAsExcel(ui); });
    OnCommand(ID_SAVE_AS_MAT, [this] { OnSaveAsMat(); });
    OnUpdate(ID_SAVE_AS_MAT, [this](CCmdUI* ui) { OnUpdateSaveAsMat(ui); });
    OnCommand(ID_CUT_DATA, [this] { OnCutData(); });
    OnUpdate(ID_CUT_DATA, [this](CCmdUI* ui) { OnUpdateCutData(ui); });
}

void CVQ6052View::OnUpdateSaveAsText(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && !g_bSampling && !g_bPlayback);
}

// Rosette views are not offered the workbook: their lines are group numbers,
// not channels of data files.
void CVQ6052View::OnUpdateSaveAsExcel(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && !g_bSampling && !g_bPlayback && LineType <= 1);
}

void CVQ6052View::OnUpdateSaveAsMat(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && !g_bSampling && !g_bPlayback && LineType <= 1);
}

void CVQ6052View::OnUpdateCutData(CCmdUI* cmdUI) { cmdUI->Enable(m_bDataValid && !g_bSampling); }

void CVQ6052View::OnSaveAsText() { RunDataExport(this, CGraphDataExport::kText); }

void CVQ6052View::OnSaveAsExcel() { RunDataExport(this, CGraphDataExport::kExcel); }

void CVQ6052View::OnSaveAsMat() { RunDataExport(this, CGraphDataExport::kMat); }

void CVQ6052View::OnCutData() {
    CExportUi& ui = Ui();
    CDlgDataCut dlg(this, this);
    if (dlg.DoModal() != IDOK) return;
    const int start = dlg.m_nCutStartSample;
    const int blocks = dlg.m_nCutBlocks;
    const CGraphFrameHost* frame = GetGraphFrameHost();
    const std::string appProjects = frame ? frame->GetProjectsDir() : std::string();
    const std::string projects = !appProjects.empty() ? appProjects : JoinPath(ProgramDir(), "Projects");
    if (!DirExists(projects)) MakeDirs(projects);
    // The chosen name is the new project's folder, as it stands: a typed name
    // that is an existing folder is chosen (and refused by the cut) instead
    // of opened.
    CShellServices::FileDialog dialog;
    dialog.save = true;
    dialog.newFolder = true;
    dialog.filter = "VQ6052测试项目 (*)";
    dialog.startDir = projects;
    const CShellServices::FileChoice choice = CShellServices::RunFileDialog(this, dialog);
    const std::string folder = choice.ok ? choice.path : std::string();
    if (folder.empty()) return;
    const std::string title = GetFileTitle(folder);
    CWaitCursor wait(ui);
    CDataCutCore::CutProject(CutSource(), folder, title, start, blocks);
}
