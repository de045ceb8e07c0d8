#pragma once
// Scripted stand-ins for the export commands' user interface: the save-data
// and data-cut dialogs are answered with OK through the modal hook, the file
// dialogs (the shell's) answer scripted names, the workbook library's calls are recorded
// (or made for real), and the message boxes are recorded with scripted
// answers. Each is installed for the life of the object.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "export_excel/VQExportExcel.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "views/graph/CDlgDataCut.h"
#include "views/graph/CDlgSaveDataSet.h"
#include "views/graph/CQtExportUi.h"
#include "views/graph/CVQ6052View.h"

namespace vqui {

struct ExcelCall {
    int channelsPerModule;
    std::string timeTitle;
    int withTime;
    std::vector<double> times;
    int decimals;
    int withHeader;
    std::vector<short> ids;
    int rows;
    int columns;
    std::string path;
};

// The dialogs, their controls filled, get the script and OK; the file dialog
// answers the scripted paths, then `path`; the workbook library is recorded
// (and called for real with realExcel); the MAT library is bound for real
// (from the build's program folder) unless a test scripts the binding.
class ScriptedExportUi : public CQtExportUi {
public:
    ScriptedExportUi() {
        m_strLibraryDir = VQ_BIN_DIR;
        m_previous = CVQ6052View::SetExportUi(this);
        // The scripted answers first, then `path` every time (a command that
        // keeps asking for another name gets a cancel after many dialogs, so
        // a wrong script fails instead of never ending).
        m_previousFileDialog = CShellServices::SetFileDialogFunction(
            ChooseFromThen(&paths, &path, [this](const CShellServices::FileDialog& d) {
                if (d.newFolder) ++folderDialogs;
                fileDialogs.push_back({d.title, d.filter, d.startDir});
                requests.push_back(d);
                return fileDialogs.size() <= 50;
            }));
        m_dialogs.Script<CDlgSaveDataSet>() = [this](CDlgSaveDataSet& dlg) -> int {
            ++saveDialogs;
            if (onSaveData && !onSaveData(&dlg)) return IDCANCEL;
            dlg.OnOK();
            return dlg.Result() == IDOK ? IDOK : IDCANCEL;
        };
        m_dialogs.Script<CDlgDataCut>() = [this](CDlgDataCut& dlg) -> int {
            if (onCut) onCut(&dlg);
            dlg.OnOK();
            return dlg.Result() == IDOK ? IDOK : IDCANCEL;
        };
    }
    ~ScriptedExportUi() override {
        CShellServices::SetFileDialogFunction(m_previousFileDialog);
        CVQ6052View::SetExportUi(m_previous);
    }

    void BeginWaitCursor() override { ++waitBegun; }
    void EndWaitCursor() override { ++waitEnded; }
    int ExportExcel(int perModule, const std::string& title, int withTime, const double* times, int decimals,
                    int withHeader, const short* ids, const double* data, int rows, int columns,
                    const std::string& p) override {
        if (realExcel) {
            excel.push_back({perModule, title, withTime, {}, decimals, withHeader, {}, rows, columns, p});
            return CQtExportUi::ExportExcel(perModule, title, withTime, times, decimals, withHeader, ids, data,
                                            rows, columns, p);
        }
        excel.push_back({perModule, title, withTime, std::vector<double>(times, times + rows), decimals,
                         withHeader, std::vector<short>(ids, ids + columns), rows, columns, p});
        if (excelResults.empty()) return VQ_EXCEL_DONE;
        const int r = excelResults.front();
        excelResults.pop_front();
        return r;
    }
    int BindMatExport(PFN_CreateMatFileEx* fn, std::string* error) override {
        if (bindResult == 1) return CQtExportUi::BindMatExport(fn, error);
        *error = "no such library";
        return bindResult;
    }

    // Returns false to cancel the dialog.
    std::function<bool(CDlgSaveDataSet*)> onSaveData;
    std::function<void(CDlgDataCut*)> onCut;
    std::string path;
    std::deque<std::string> paths;
    std::deque<int> excelResults;
    bool realExcel = false;
    int folderDialogs = 0;
    int bindResult = 1;
    int saveDialogs = 0;
    int waitBegun = 0, waitEnded = 0;
    std::vector<std::vector<std::string>> fileDialogs;  // title, filter, start folder
    std::vector<CShellServices::FileDialog> requests;     // every file dialog's request as asked
    std::vector<ExcelCall> excel;

private:
    CExportUi* m_previous = nullptr;
    CShellServices::FileDialogFunction m_previousFileDialog;
    ScriptedDialogs m_dialogs;
};

}  // namespace vqui
