#pragma once
// The workbook export library's entry point, called by the program once per
// workbook.
//
// VQExportExcelEx writes `rows` rows of `channels` channels (and the time
// column and header row when asked) into a new Excel 97-2003 workbook at
// `path`, showing the progress window (CDlgProgress) meanwhile; the layout and
// the failure messages are those of CExcelExport. Texts are UTF-8. `app` is the
// application whose events are processed once per row (nullptr: the running
// one). Returns 1 when every row was written or the export could not start (a
// message said why), 0 when the user quit or the event loop is ending (the
// caller then stops its further workbooks); the rows written so far are saved
// in either case.
//
// GUI thread only; nothing is kept after the call returns.
#include "export_excel/VQExportExcelApi.h"

class QCoreApplication;

extern "C" VQ_EXPORT_EXCEL_API int VQExportExcelEx(int channelsPerModule, const char* timeTitle,
                                                   int withTime, const float* times, int decimals,
                                                   int withHeader, const short* channelIds,
                                                   const double* data, int rows, int channels,
                                                   const char* path, QCoreApplication* app);
