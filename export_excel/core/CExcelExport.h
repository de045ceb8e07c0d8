#pragma once
// The channel-data workbook export: writes a block of channel data, with an
// optional time column and header row, into a new Excel 97-2003 workbook.
//
// Layout (rows and columns counted from 1 as the user sees them): with the
// header on, row 1 holds the time title (with the time column) and one channel
// label per channel ("%d_%d": module and channel within the module, both from
// 1); data row i follows in row i + 1, or i + 2 with the header. Each cell is
// the text the export makes of the value (times "%.{decimals + 3}f" of the
// float widened to double, values "%.4f" with the time column and "%.3f"
// without) stored as the spreadsheet program stores that text when it is typed
// into a cell (see CXlsWorkbookWriter::WriteCellText).
//
// A sheet holds 65,536 rows; longer exports go on in "Sheet2", "Sheet3", ...
// with the header row repeated, so no row is lost. With no channel no cell at
// all is written. The file is written as the rows go (memory does not grow with
// them); a stop by the user keeps the rows written so far.
//
// Failures (file not writable, too many columns, beyond the format's size,
// a write error) are reported with VQMessageBox, in Chinese with the file's
// path and the reason in words, and leave no file behind.
//
// Stateless; Run() is called on the user-interface thread.
#include <cstdint>
#include <string>

#include "export_excel/core/CCompoundFileWriter.h"

class CExcelExportProgress;

class CExcelExport {
public:
    struct Request {
        int channelsPerModule = 8;
        std::string timeTitle;           // UTF-8
        bool withTime = false;
        const double* times = nullptr;   // rows values, read when withTime
        int decimals = 0;                // time decimals minus 3
        bool withHeader = false;
        const short* channelIds = nullptr;  // channels global channel numbers
        const double* data = nullptr;    // channel k's row i at k * rows + i
        int rows = 0;
        int channels = 0;
        std::string path;                // UTF-8
    };

    // Results of Run.
    static constexpr int kFailed = -1;   // not written, the reason was shown
    static constexpr int kStopped = 0;   // the progress interface stopped it (the rows so far are saved)
    static constexpr int kDone = 1;      // every row was written

    static int Run(const Request& request, CExcelExportProgress& progress,
                   uint64_t maxStreamSize = CCompoundFileWriter::kMaxStreamSize);

    // The reason of a file failure in words for the user ("" when the
    // system's error number says nothing more than that it failed).
    static std::string FailureReason(int err);
    // "%d_%d" of (id / perModule + 1, id % perModule + 1).
    static std::string ChannelLabel(int id, int perModule);
    // The text of `value` with `decimals` digits after the point ("%.*f").
    static std::string FormatFixed(double value, int decimals);
    // Data rows one sheet takes.
    static int DataRowsPerSheet(bool withHeader);
    static int SheetCount(int rows, int channels, bool withHeader);
};
