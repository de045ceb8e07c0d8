#pragma once
// The workbook export library's entry point, called by the program once per
// workbook.
//
// VQExportExcelEx writes `rows` rows of `channels` channels (and the time
// column and header row when asked) into a new Excel 97-2003 workbook at
// `path`, showing the progress window (CDlgProgress) meanwhile; the layout and
// the failure messages are those of CExcelExport. Texts are UTF-8. `app` is the
// application whose events are processed once per row (nullptr: the running
// one). `times` holds the time of each row in double, as the program's time
// column shows it. Returns VQ_EXCEL_DONE (1) when every row was written,
// VQ_EXCEL_STOPPED (0) when the user quit or the event loop is ending (the rows
// written so far are saved), VQ_EXCEL_FAILED (-1) when the workbook could not
// be written (a message in Chinese with the file's path said why, and no file
// is left; the caller then writes no further workbook).
//
// GUI thread only; nothing is kept after the call returns.
#include "export_excel/VQExportExcelApi.h"

class QCoreApplication;

#define VQ_EXCEL_FAILED (-1)
#define VQ_EXCEL_STOPPED 0
#define VQ_EXCEL_DONE 1

extern "C" VQ_EXPORT_EXCEL_API int VQExportExcelEx(int channelsPerModule, const char* timeTitle,
                                                   int withTime, const double* times, int decimals,
                                                   int withHeader, const short* channelIds,
                                                   const double* data, int rows, int channels,
                                                   const char* path, QCoreApplication* app);
