#pragma once
// Streams an Excel 97-2003 workbook (BIFF8 records in the "Workbook" stream of
// a compound file) to disk, sheet by sheet and cell by cell.
//
// The sheet names are fixed when the file is opened, because the workbook's
// global part, which lists the sheets, comes before the sheets in the stream;
// each sheet's position and used range are patched in when the sheet ends.
// Nothing grows with the number of cells: memory stays at one write buffer.
//
// Cells of a sheet are written in row order (rows 0..65535, columns 0..255).
// Texts are stored as text cells of at most 255 UTF-16 units (longer texts are
// cut, as the record allows no more). Sheets that were never begun when the
// workbook is closed are written empty, so the file always holds the sheets it
// announced.
//
// WriteCellText() stores a text the way the spreadsheet program stores a text
// typed into a cell: a text that reads completely as a decimal number (C
// syntax: sign, digits, point, exponent) becomes a number cell, anything else a
// text cell, and an empty text leaves the cell empty.
//
// Owns its output file (through CCompoundFileWriter). Not thread-safe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export_excel/core/CCompoundFileWriter.h"

class CXlsWorkbookWriter {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxTextUnits = 255;
    // Bytes of one number cell in the stream; texts of the program's numbers
    // ("nan", "-inf", ...) take no more.
    static constexpr uint64_t kNumberCellBytes = 18;

    // maxStreamSize: see CCompoundFileWriter (tests lower it).
    explicit CXlsWorkbookWriter(uint64_t maxStreamSize = CCompoundFileWriter::kMaxStreamSize);
    ~CXlsWorkbookWriter();  // abandons an unfinished workbook
    CXlsWorkbookWriter(const CXlsWorkbookWriter&) = delete;
    CXlsWorkbookWriter& operator=(const CXlsWorkbookWriter&) = delete;

    // Creates the workbook with these sheets (at least one; names are cut to
    // 31 characters). False, with Error() set, when the file can't be created.
    bool Open(const std::string& path, const std::vector<std::string>& sheetNames);
    // Ends the current sheet, if any, and begins the next one. The first call
    // begins the first sheet. False when all announced sheets are begun.
    bool NextSheet();
    int CurrentSheet() const { return m_sheet; }  // -1 before the first NextSheet()

    bool WriteNumber(int row, int col, double value);
    bool WriteText(int row, int col, const std::string& utf8);
    bool WriteCellText(int row, int col, const char* text, size_t length);
    bool WriteCellText(int row, int col, const std::string& text) {
        return WriteCellText(row, col, text.data(), text.size());
    }

    // Ends the last sheet, writes the sheets not begun, completes the file.
    bool Close();
    // Gives up: no file is left behind.
    void Abandon();

    bool Failed() const { return !m_error.empty() || m_file.Failed(); }
    std::string Error() const { return m_error.empty() ? m_file.Error() : m_error; }
    // The system's error number of the file's first failure (0: none).
    int ErrorCode() const { return m_file.ErrorCode(); }
    uint64_t StreamSize() const { return m_file.StreamSize(); }

    // Stream bytes of the workbook's global part for these sheet names, and
    // of one empty sheet: with kNumberCellBytes per cell this bounds the size
    // of a workbook before it is written.
    static uint64_t GlobalsBytes(const std::vector<std::string>& sheetNames);
    static uint64_t EmptySheetBytes();
    // Stream bytes of a text cell holding `utf8`.
    static uint64_t TextCellBytes(const std::string& utf8);

    // True when `text` reads completely as a decimal number; its value in *value.
    static bool ParseDecimalNumber(const char* text, size_t length, double* value);

private:
    bool Record(uint16_t id, const void* data, size_t size);
    bool CheckCell(int row, int col);
    bool EndSheet();
    void WriteGlobals();

    CCompoundFileWriter m_file;
    std::vector<std::string> m_sheetNames;
    std::vector<uint64_t> m_sheetPosField;  // stream offsets of the sheets' position fields
    int m_sheet = -1;
    bool m_inSheet = false;
    uint64_t m_dimensionsOffset = 0;
    int m_firstRow = 0, m_lastRow = -1, m_firstCol = 0, m_lastCol = -1;
    std::string m_error;
};
