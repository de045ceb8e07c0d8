#pragma once
// The display-free part of the graph view's data exports (text file, Excel
// workbook, MAT file): the output names from the chosen file, the channels the
// save-data choices mark, the sample range, the time column, and the reading
// and converting of the recorded data files. Text files are written here;
// workbooks and MAT files are handed, one matrix per file, to a
// CExportMatrixWriter (the libraries' callers in the view).
//
// Measured samples are converted as every reader of the program converts them
// (ConvertRawToValue), rosette results and virtual channels are taken as
// stored; the time column is CExportTimeColumn's. Text is read, converted
// and formatted in chunks of rows (CExportTextRows, on several threads when
// there are many), each chunk written by a thread of its own while the next
// is formatted, so its memory does not grow with the range, except for
// virtual channels, read whole; a matrix holds its whole range, its columns
// read in chunks and converted straight into it (on several threads when it
// is large; they touch only their files and their columns). Every output
// goes through a temporary file, so a failed export never leaves a broken
// file nor destroys the old one.
//
// One object per export run, on the user-interface thread. It reads the views
// given to it (their lines, kinds and digits, not their buffers), the channel
// model and the graph-view host; messages go through VQMessageBox, a failure
// as the command's fixed text with the file's path.
#include <cstdint>
#include <string>
#include <vector>

#include "views/core/CUninitialisedAllocator.h"
#include "views/core/SaveDataChoices.h"

class CFile;
class CGraphViewState;

// Where the files of one export go: folder + "/" + title + suffix + "." + ext.
struct ExportTarget {
    std::string folder;
    std::string title;
    std::string ext;
};

// One workbook or MAT file: column c at row r is data[c * rows + r].
struct ExportMatrix {
    int rows = 0;
    int columns = 0;
    // Filled by the export, every element written (by the threads that read
    // the columns), so it is not cleared when it grows.
    std::vector<double, CUninitialisedAllocator<double>> data;
    std::vector<double> times;  // time of each row, as the time column shows it
    std::vector<short> ids;     // global channel of each column
    int decimals = 0;           // the time column's n (decimals n + 3)
    double sampleFrequency = 0.0;
};

class CExportMatrixWriter {
public:
    // Results of Write.
    enum { kFailedReported = -1, kNotWritten = 0, kWritten = 1 };
    virtual ~CExportMatrixWriter() = default;
    // Writes one file at path. kWritten; kNotWritten when it was not (a
    // workbook the user stopped, a MAT file the library could not write);
    // kFailedReported when the library failed and said so itself.
    virtual int Write(const std::string& path, const ExportMatrix& matrix) = 0;
};

class CGraphDataExport {
public:
    enum Kind { kText, kExcel, kMat };

    // An export whose sample range holds no sample says so.
    static constexpr const char* kNoSamplesText = "所选的数据范围内没有数据，无法保存";

    // view: the view that runs the export; views: the registered graph views
    // in registry order.
    CGraphDataExport(const CGraphViewState& view, const std::vector<const CGraphViewState*>& views,
                     const SaveDataChoices& choices);

    // Folder (up to the last '/') and the name as the user typed it: a name
    // that ends in "." + ext in any letter case keeps it as typed (title = the
    // name before it), any other name is the title and gets "." + ext (ext in
    // lower case). false when the path or the title is empty.
    static bool SplitChosenPath(const std::string& chosen, const std::string& ext,
                                ExportTarget* target);
    // With "建立文件夹": the folder the files go to, folder/title.
    static ExportTarget FolderTarget(const ExportTarget& target, bool createFolder);
    // With "建立文件夹": the folder becomes folder/title, made now; false when
    // it can't be made (it exists already, for one).
    static bool PrepareFolder(ExportTarget* target, bool createFolder);

    // Marks the list positions (rosette groups for a rosette view) and, for
    // text, the virtual channels the choices name. false when none is marked.
    bool MarkChannels(Kind kind);
    // Whether the text export has virtual-channel columns (an overview's
    // writes measured channels and rosette results only). On by default.
    void SetVirtualColumns(bool on) { m_bVirtualColumns = on; }
    // The samples of the data range, held to the record. false when empty.
    bool ComputeSampleRange();

    // Every file the export by the save mode may write, in the order it
    // writes them (after the marks and the range): what to ask about before
    // anything is replaced.
    std::vector<std::string> OutputPaths(const ExportTarget& target, Kind kind) const;
    // Asks, when any of paths exists, whether to replace it ("... 已存在。
    // 要替换它吗?"). true when none exists or the user said Yes.
    static bool ConfirmReplace(const std::vector<std::string>& paths);

    // The text export by the save mode. 1 when done (a missing data file that
    // was reported counts as done), 0 when it failed (reported).
    int WriteText(const ExportTarget& target);
    // The Excel or MAT export by the save mode, one matrix per file.
    int WriteMatrices(const ExportTarget& target, Kind kind, CExportMatrixWriter* writer);

    const std::vector<int>& MarkedPositions() const { return m_positions; }
    const std::vector<int>& MarkedVirtuals() const { return m_virtuals; }
    int64_t First() const { return m_first; }
    int64_t Count() const { return m_count; }

    // Data-file paths of the project.
    static std::string MeasuredPath(int channel);
    static std::string RosettePath(int group, const std::string& showType);
    static std::string VirtualPath(int index);

private:
    struct Column;
    struct PlannedColumn {
        enum What { kPosition, kChannel, kVirtual };
        What what;
        int n;  // list position, global channel or virtual-channel index
    };
    struct PlannedFile {
        std::string suffix;
        std::vector<PlannedColumn> columns;
        int digits = 0;
    };
    // The files of the run by the save mode, each with its columns.
    std::vector<PlannedFile> Plan(Kind kind) const;
    bool RosetteView() const;
    std::string DataPathOfPosition(int position) const;
    int ChannelOfPosition(int position) const;
    Column MeasuredColumn(int channel) const;
    Column PositionColumn(int position) const;
    Column VirtualColumn(int index) const;
    Column MakeColumn(const PlannedColumn& planned) const;
    // The data file of the first column of file that is missing, or "".
    std::string MissingDataFile(const PlannedFile& file) const;
    std::vector<int> MeasuredLines(const CGraphViewState& w) const;
    std::string WindowSuffix(const CGraphViewState& w, int number, Kind kind) const;
    std::string OutputPath(const ExportTarget& target, const std::string& suffix) const;
    int WriteTextFile(const std::string& path, std::vector<Column>& columns, int digits) const;
    // Every column's range converted into data (column k at k x count).
    void FillMatrix(const std::vector<Column>& columns, std::vector<CFile>& files, double* data) const;
    int WriteMatrixFile(const std::string& path, const std::vector<Column>& columns, Kind kind,
                        CExportMatrixWriter* writer, ExportMatrix* matrix) const;
    void ReportMissing(const std::string& path) const;

    const CGraphViewState& m_view;
    std::vector<const CGraphViewState*> m_views;
    SaveDataChoices m_choices;
    std::vector<int> m_positions;
    std::vector<int> m_virtuals;
    int64_t m_first = 0;
    int64_t m_count = 0;
    bool m_bVirtualColumns = true;
};
