#pragma once
// What the graph view's save and export commands ask of the user interface
// and of the two export libraries: the wait cursor, the workbook export and
// the binding of the MAT export. (The file dialogs go through the shell's,
// shell/CShellServices.h; the commands' own dialogs run through DoModal.)
//
// The program uses CQtExportUi; tests install one that answers from a script,
// so no dialog ever blocks a test. Owns nothing.
//
// Threads: user-interface thread only (the commands run there).
#include <string>

#include "export_mat/VQMat32.h"

class CExportUi {
public:
    virtual ~CExportUi() = default;

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // One workbook through the workbook library; its result (VQ_EXCEL_DONE,
    // VQ_EXCEL_STOPPED by the user, VQ_EXCEL_FAILED and reported).
    virtual int ExportExcel(int channelsPerModule, const std::string& timeTitle, int withTime,
                            const double* times, int decimals, int withHeader,
                            const short* channelIds, const double* data, int rows, int columns,
                            const std::string& path) = 0;
    // Loads the MAT library and finds CreateMatFileEx. 1 with *fn set; 0 when
    // the library could not be loaded (*loadError: why, in Chinese, with the
    // library's path); -1 when it lacks the export.
    virtual int BindMatExport(PFN_CreateMatFileEx* fn, std::string* loadError) = 0;
};
