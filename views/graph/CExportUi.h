#pragma once
// What the graph view's save and export commands ask of the user interface
// and of the two export libraries: the modal dialogs, the save-file dialog,
// the wait cursor, the workbook export and the binding of the MAT export.
//
// The program uses CQtExportUi; tests install one that answers from a script,
// so no dialog ever blocks a test. Owns nothing.
//
// Threads: user-interface thread only (the commands run there).
#include <string>

#include "export_mat/VQMat32.h"

class CDlgDataCut;
class CDlgSaveDataSet;
class QWidget;

class CExportUi {
public:
    virtual ~CExportUi() = default;

    // Runs the dialog modally; IDOK or IDCANCEL.
    virtual int RunSaveDataDialog(CDlgSaveDataSet* dlg) = 0;
    virtual int RunDataCutDialog(CDlgDataCut* dlg) = 0;
    // The save-file dialog with overwrite prompt; filter in Qt's form
    // ("Text Files(*.txt)"). The chosen path, or empty when cancelled.
    virtual std::string GetSaveFileName(QWidget* parent, const std::string& caption,
                                        const std::string& filter,
                                        const std::string& startDir) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // One workbook through the workbook library; its result (1 written, 0 the
    // user stopped it).
    virtual int ExportExcel(int channelsPerModule, const std::string& timeTitle, int withTime,
                            const float* times, int decimals, int withHeader,
                            const short* channelIds, const double* data, int rows, int columns,
                            const std::string& path) = 0;
    // Loads the MAT library and finds CreateMatFileEx. 1 with *fn set; 0 when
    // the library could not be loaded (*loadError: the system's text); -1 when
    // it lacks the export.
    virtual int BindMatExport(PFN_CreateMatFileEx* fn, std::string* loadError) = 0;
};
