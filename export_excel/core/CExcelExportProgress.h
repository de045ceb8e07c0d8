#pragma once
// What the workbook export needs from its user interface: a progress display
// and, once per row, a chance for the user (or the application) to stop it.
//
// The export calls these on its own thread, which is the user-interface thread
// in the program; the interface holds no state the export relies on.
class CExcelExportProgress {
public:
    virtual ~CExcelExportProgress() = default;
    // The export will report rows 0..rows-1.
    virtual void SetRange(int rows) = 0;
    virtual void SetProgress(int row) = 0;
    // Runs the user interface once. False when the export is to stop: the user
    // quit, or the application's event loop is ending.
    virtual bool ContinueExport() = 0;
};
