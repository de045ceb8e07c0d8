/*
 * Exports a range of samples from measured channels, virtual channels and rosette results to text
 * files or, through a CExportMatrixWriter, to workbooks and MAT files. MarkChannels must run first
 * to fill m_positions and m_virtuals, and ComputeSampleRange to set m_first and m_count. Plan then
 * turns the marks and the save mode into files with columns, and both OutputPaths and the writing
 * functions use it, so the names asked about are the names written. Text is streamed in chunks
 * with formatting and writing overlapped, while a matrix is built whole in memory, by several
 * threads when it is large.
 */
#include "views/core/CGraphDataExport.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "views/core/CExportTextRows.h"
#include "views/core/CExportTimeColumn.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"
#include "views/core/CRawValueConverter.h"
#include "platform/CReplacingOutputFile.h"

namespace {
constexpr int kColumnWidth = 20;
constexpr int64_t kMatrixChunk = 65536;  // samples per read of a matrix column
// Below this many values per thread a thread costs more than it saves.
constexpr size_t kMinValuesPerThread = 262144;
const char kTimeTitle[] = "时间(s)";
const char kTextFailed[] = "另存为文本文件失败";
const char kExcelFailed[] = "另存为Excel文件失败";
const char kMatFailed[] = "另存为Matlab Workspace文件失败";
const char kNoMemory[] = "内存不足，无法进行保存，请降低要保存的数据量";

// The place in the table picks the extension: "σ1" is entry 2 and takes GetDataFileExt(3). A type
// that is not in the table takes GetDataFileExt(0).
std::string RosetteExtension(const std::string& showType) {
    static const char* const kTypes[6] = {"ε1", "ε2", "σ1", "σ2", "τ_Max", "ψ"};
    for (int i = 0; i < 6; ++i)
        if (showType == kTypes[i]) return GetDataFileExt(i + 1);
    return GetDataFileExt(0);
}

// Left-aligned in the column width, counted in file (GBK) bytes.
void AppendPadded(std::string* line, const std::string& gbk) {
    // Padding is counted after the conversion because a Chinese character takes two bytes in GBK
    // and three in UTF-8. kTimeTitle is 7 bytes in GBK and gets 13 spaces. A title of 20 bytes or
    // more is kept whole and gets no space behind it.
    line->append(gbk);
    if (gbk.size() < static_cast<size_t>(kColumnWidth)) line->append(kColumnWidth - gbk.size(), ' ');
}

// count samples of `size` bytes from record index first; what the file does
// not hold (a short or damaged file) reads as zeros.
void ReadSamples(CFile& file, int64_t first, int64_t count, int size, void* out) {
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(size);
    // Clearing comes before the read, so whatever a failed seek or a short read leaves out is
    // already zero. Callers get no error and can't tell such zeros from recorded ones.
    std::memset(out, 0, bytes);
    if (count <= 0 || !file.Seek(kDataFileHeaderArea + first * size)) return;
    file.Read(out, bytes);
}

int ListPositionOf(int channel) {
    // The count is limited to the table size so that a bad g_channelCount can't lead the search
    // outside g_channelList.
    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    for (int j = 0; j < count; ++j)
        if (g_channelList[j] == channel) return j;
    return -1;
}

const char* FailureText(CGraphDataExport::Kind kind) {
    switch (kind) {
        case CGraphDataExport::kExcel: return kExcelFailed;
        case CGraphDataExport::kMat: return kMatFailed;
        default: return kTextFailed;
    }
}

// The command's failure text and the file it was writing.
void ReportFailure(const char* text, const std::string& path) {
    VQMessageBox(std::string(text) + "\n" + path, MsgButtons::Ok, MsgIcon::Warning);
}

// A failure has already been shown to the user when it is returned; kMatrixNotWritten means a stop
// without a message. WriteMatrices ends the run on the first and may go on after the second.
enum MatrixResult { kMatrixFailed = -1, kMatrixNotWritten = 0, kMatrixWritten = 1 };
}  // namespace

// One column of an output file and where its samples come from. A measured column uses file, raw
// and converter, a kFloatFile column uses file and values, and a kWhole column has its samples in
// whole from the start and leaves file closed.
struct CGraphDataExport::Column {
    enum Source { kMeasured, kFloatFile, kWhole };
    Source source = kMeasured;
    int channel = -1;    // measured: the global channel
    std::string path;
    std::string title;   // UTF-8
    CFile file;
    // Element 0 is the sample at m_first, not the start of the record.
    std::vector<float> whole;  // virtual channels: the whole range
    CRawValueConverter converter;  // measured: the channel's record when the export began
    std::vector<int16_t> raw;
    std::vector<float> values;
};

CGraphDataExport::CGraphDataExport(const CGraphViewState& view,
                                   const std::vector<const CGraphViewState*>& views,
                                   const SaveDataChoices& choices)
    : m_view(view), m_views(views), m_choices(choices) {}

// ------------------------------------------------------------ names

bool CGraphDataExport::SplitChosenPath(const std::string& chosen, const std::string& ext,
                                       ExportTarget* target) {
    // Splits a chosen path into folder, title and extension. "/data/run.TXT" with ext "txt" gives
    // folder "/data", title "run" and extension "TXT"; "run" alone gives folder ".", title "run"
    // and extension "txt".
    if (chosen.empty()) return false;
    const size_t slash = chosen.find_last_of('/');
    std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    target->folder = slash == std::string::npos ? "." : chosen.substr(0, slash);
    // A file directly under the root, such as "/run.txt", leaves an empty folder part, which
    // stands for the root itself.
    if (target->folder.empty()) target->folder = "/";
    // What the user typed is the file that is written (and asked about): a
    // name of another letter case would be another file here.
    const std::string dotted = "." + ext;
    // The strict comparison leaves at least one character for the title, so the extension alone
    // falls through to the test below.
    if (name.size() > dotted.size() &&
        EqualsNoCase(name.substr(name.size() - dotted.size()), dotted)) {
        target->title = name.substr(0, name.size() - dotted.size());
        target->ext = name.substr(name.size() - ext.size());
        return true;
    }
    // A name that is the extension alone names no file.
    if (EqualsNoCase(name, dotted)) return false;
    if (!name.empty() && name.back() == '.') name.pop_back();  // "a." is "a" with its extension
    target->title = name;
    target->ext = ToLowerAscii(ext);
    // The name "." ends up here with an empty title and is refused. The target has been partly
    // filled by then, so its fields mean nothing after false.
    return !target->title.empty();
}

// Gives the folder PrepareFolder would make without touching the disk, so output paths can be
// worked out before anything is created.
ExportTarget CGraphDataExport::FolderTarget(const ExportTarget& target, bool createFolder) {
    ExportTarget t = target;
    if (createFolder) t.folder = JoinPath(target.folder, target.title);
    return t;
}

bool CGraphDataExport::PrepareFolder(ExportTarget* target, bool createFolder) {
    if (!createFolder) return true;
    const std::string folder = JoinPath(target->folder, target->title);
    // A file or folder that already has the name is refused, so files of this run can't mix with
    // earlier contents. The target changes only after the folder was made.
    if (FileExists(folder) || DirExists(folder) || !MakeDirs(folder)) return false;
    target->folder = folder;
    return true;
}

std::string CGraphDataExport::OutputPath(const ExportTarget& target, const std::string& suffix) const {
    return JoinPath(target.folder, target.title + suffix + "." + target.ext);
}

std::string CGraphDataExport::MeasuredPath(int channel) {
    CGraphViewHost& host = GetGraphViewHost();
    return GetChannelDataFilePath(host.GetProjectDir(), host.GetProjectName(), channel);
}

std::string CGraphDataExport::RosettePath(int group, const std::string& showType) {
    CGraphViewHost& host = GetGraphViewHost();
    return JoinPath(host.GetProjectDir(),
                    host.GetProjectName() + StrFormat("ybh%d", group) + RosetteExtension(showType));
}

std::string CGraphDataExport::VirtualPath(int index) {
    CGraphViewHost& host = GetGraphViewHost();
    // Virtual channels are indexed from 0 but named from 1: index 0 is "_V001.vir".
    return JoinPath(host.GetProjectDir(), host.GetProjectName() + StrFormat("_V%03d", index + 1) + ".vir");
}

// Decides what a position means in the rest of the class: a rosette group number here, otherwise
// an index into g_channelList. Mixing the two would read another channel's file.
bool CGraphDataExport::RosetteView() const { return m_view.LineType > 2; }

int CGraphDataExport::ChannelOfPosition(int position) const {
    return RosetteView() ? -1 : g_channelList[position];
}

std::string CGraphDataExport::DataPathOfPosition(int position) const {
    return RosetteView() ? RosettePath(position, m_view.YBHShowType)
                         : MeasuredPath(g_channelList[position]);
}

// ------------------------------------------------------------ marks and range

bool CGraphDataExport::MarkChannels(Kind kind) {
    // Collects marks in flag arrays first and turns them into lists at the end, so a channel shown
    // in several windows is exported once and the lists come out in ascending order.
    m_positions.clear();
    m_virtuals.clear();
    const bool rosette = RosetteView();
    const int listCount = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    // Virtual channels go into text exports alone, and just when m_bVirtualColumns is set. In the
    // other cases the count is 0 and no virtual mark can be made.
    const int virtualCount = kind == kText && m_bVirtualColumns
                                 ? std::max(GetGraphViewHost().GetVirtualChannelCount(), 0)
                                 : 0;
    std::vector<char> marked(kMaxChannels, 0);
    std::vector<char> virtualMarked(static_cast<size_t>(virtualCount), 0);

    // The user's own selection marks measured channels or rosette groups; virtual channels are
    // marked through the windows in the other branch.
    if (m_choices.m_nChannelRange == 2) {
        for (int n = 0; n < kMaxChannels; ++n) {
            if (rosette) {
                // Rosette groups are numbered from 1, so entry 0 stands for no group.
                if (n >= 1 && m_choices.m_bChannelSelected[n]) marked[n] = 1;
            } else if (n < listCount) {
                // The selection is kept by channel number but the mark by list position. With
                // channels 5 and 9 in the list, selecting 9 marks position 1.
                const int c = g_channelList[n];
                if (c >= 0 && c < kMaxChannels && m_choices.m_bChannelSelected[c]) marked[n] = 1;
            }
        }
    } else {
        std::vector<const CGraphViewState*> windows;
        if (m_choices.m_nChannelRange == 1)
            windows = m_views;
        else
            windows.push_back(&m_view);
        for (const CGraphViewState* w : windows) {
            // A window of the other kind names its lines by other numbers.
            if (!w || (w->LineType > 2) != rosette) continue;
            // LineCount is limited to the array size before LineData is read with it.
            const int lines = std::clamp(w->LineCount, 0, CGraphViewState::kMaxLines);
            for (int l = 0; l < lines; ++l) {
                const int c = w->LineData[l];
                if (rosette) {
                    if (c >= 1 && c < kMaxChannels) marked[c] = 1;
                } else if (c >= kMaxChannels) {
                    // Line numbers from kMaxChannels on stand for virtual channels, so
                    // kMaxChannels + 2 is virtual index 2. They count in windows of line type 2
                    // and are passed over elsewhere.
                    const int v = c - kMaxChannels;
                    if (w->LineType == 2 && v < virtualCount) virtualMarked[v] = 1;
                } else if (c >= 0) {
                    const int j = ListPositionOf(c);
                    // A channel that is drawn but no longer in the channel list has no position
                    // and is left out.
                    if (j >= 0) marked[j] = 1;
                }
            }
        }
    }
    for (int n = 0; n < kMaxChannels; ++n)
        if (marked[n]) m_positions.push_back(n);
    for (int v = 0; v < virtualCount; ++v)
        if (virtualMarked[v]) m_virtuals.push_back(v);
    // False means there is nothing to export, and the lists are empty.
    return !m_positions.empty() || !m_virtuals.empty();
}

// Sets m_first and m_count, on which the reading and writing functions rely. False means an empty
// range; both members are set even then.
bool CGraphDataExport::ComputeSampleRange() {
    int64_t first, count;
    switch (m_choices.m_nDataRange) {
        case 0:
            first = static_cast<int64_t>(m_view.NowStartData) + m_view.ScreenDataLeft;
            // Both screen edges are shown, hence the + 1: with NowStartData 1000, left 100 and
            // right 299 the range starts at 1100 and has 200 samples.
            count = static_cast<int64_t>(m_view.ScreenDataRight) - m_view.ScreenDataLeft + 1;
            break;
        case 1:
            first = 0;
            count = m_view.m_nTotalPoints;
            break;
        default:
            first = m_choices.m_nStartSample;
            count = m_choices.m_nSampleCount;
            break;
    }
    // Never past the record: samples beyond it would be read from nowhere.
    const int64_t total = std::max(m_view.m_nTotalPoints, 0);
    first = std::clamp<int64_t>(first, 0, total);
    // The limit uses the start already brought into the record. With 1000 samples in the record, a
    // start of 900 and a count of 300 leave 100.
    count = std::clamp<int64_t>(count, 0, total - first);
    m_first = first;
    m_count = count;
    return count > 0;
}

// ------------------------------------------------------------ columns

CGraphDataExport::Column CGraphDataExport::MeasuredColumn(int channel) const {
    Column col;
    col.source = Column::kMeasured;
    col.channel = channel;
    col.converter = CRawValueConverter(channel);
    col.path = MeasuredPath(channel);
    col.title = GetChannelLabel(channel);
    return col;
}

CGraphDataExport::Column CGraphDataExport::PositionColumn(int position) const {
    // The view kind is asked first because a rosette group number must not be used as an index
    // into g_channelList.
    if (!RosetteView()) return MeasuredColumn(g_channelList[position]);
    Column col;
    col.source = Column::kFloatFile;
    col.path = RosettePath(position, m_view.YBHShowType);
    col.title = "应变花" + StrFormat("%d", position);
    return col;
}

CGraphDataExport::Column CGraphDataExport::VirtualColumn(int index) const {
    // Loads the whole range at once, so m_first and m_count must be set before. Each virtual
    // column holds 4 bytes per sample for as long as it lives: 10 million samples take 40 MB.
    Column col;
    col.source = Column::kWhole;
    col.path = VirtualPath(index);
    col.title = StrFormat("虚拟CH%03d", index + 1);
    // A missing file gives zeros, as the virtual-channel reader leaves them.
    col.whole.assign(static_cast<size_t>(m_count), 0.0f);
    CFile f;
    if (FileExists(col.path) && f.Open(col.path, CFile::modeRead))
        ReadSamples(f, m_first, m_count, sizeof(float), col.whole.data());
    return col;
}

std::vector<int> CGraphDataExport::MeasuredLines(const CGraphViewState& w) const {
    // Returns the window's channel numbers in drawing order, repeats included. Virtual lines are
    // left out, and a rosette window gives an empty list because its numbers are groups.
    std::vector<int> lines;
    if (w.LineType > 2) return lines;
    const int n = std::clamp(w.LineCount, 0, CGraphViewState::kMaxLines);
    for (int l = 0; l < n; ++l)
        if (w.LineData[l] >= 0 && w.LineData[l] < kMaxChannels) lines.push_back(w.LineData[l]);
    return lines;
}

std::string CGraphDataExport::WindowSuffix(const CGraphViewState& w, int number, Kind kind) const {
    // Suffixes by number stay short; the others list each line's channel. In workbook names
    // channel 0 becomes "_1-1", the instrument and the channel on it, both counted from 1.
    if (m_choices.m_nWindowSuffix == 0) return StrFormat("Win%d", number);
    std::string suffix;
    for (int c : MeasuredLines(w)) {
        if (kind == kExcel)
            suffix += StrFormat("_%d-%d", c / kChannelsPerInstrument + 1, c % kChannelsPerInstrument + 1);
        else
            suffix += "_" + GetChannelLabel(c);
    }
    return suffix;
}

void CGraphDataExport::ReportMissing(const std::string& path) const {
    VQMessageBox("数据文件 " + path + " 不存在，无法继续完成该操作", MsgButtons::Ok, MsgIcon::Warning);
}

// ------------------------------------------------------------ the files of a run

std::vector<CGraphDataExport::PlannedFile> CGraphDataExport::Plan(Kind kind) const {
    // Save mode 2 puts every marked column into one file, mode 1 makes a file per window, and any
    // other mode a file per marked position or virtual channel. Nothing is opened here, so it can
    // run once for the names and again for the writing.
    std::vector<PlannedFile> files;
    const bool virtuals = kind == kText;
    if (m_choices.m_nSaveMode == 2) {
        PlannedFile f;
        f.digits = m_view.DigitsY;
        // Columns follow the marks' ascending order, with the virtual channels behind the
        // positions.
        for (int j : m_positions) f.columns.push_back({PlannedColumn::kPosition, j});
        if (virtuals)
            for (int v : m_virtuals) f.columns.push_back({PlannedColumn::kVirtual, v});
        files.push_back(std::move(f));
        return files;
    }
    if (m_choices.m_nSaveMode == 1) {
        // Every registered window with measured lines (the marks play no part).
        int number = 0;
        for (const CGraphViewState* w : m_views) {
            // Counted before the tests below, so a window's number is its place in m_views even
            // when windows before it are passed over: if the first has no lines, the second still
            // writes "Win2".
            ++number;
            if (!w) continue;
            const std::vector<int> lines = MeasuredLines(*w);
            if (lines.empty()) continue;
            PlannedFile f;
            f.suffix = WindowSuffix(*w, number, kind);
            f.digits = w->DigitsY;
            // Window lines are channel numbers already and need not be in g_channelList, so they
            // are planned as channels and not as positions.
            for (int c : lines) f.columns.push_back({PlannedColumn::kChannel, c});
            files.push_back(std::move(f));
        }
        return files;
    }
    // Positions come before virtual channels, and WriteText relies on each of these files holding
    // a single kind of column when it leaves out positions after a missing file.
    for (int j : m_positions) {
        PlannedFile f;
        f.suffix = RosetteView() ? StrFormat("_%d", j) : "_" + GetChannelLabel(ChannelOfPosition(j));
        f.digits = m_view.DigitsY;
        f.columns.push_back({PlannedColumn::kPosition, j});
        files.push_back(std::move(f));
    }
    if (virtuals) {
        for (int v : m_virtuals) {
            PlannedFile f;
            f.suffix = StrFormat("_V%03d", v + 1);
            f.digits = m_view.DigitsY;
            f.columns.push_back({PlannedColumn::kVirtual, v});
            files.push_back(std::move(f));
        }
    }
    return files;
}

std::vector<std::string> CGraphDataExport::OutputPaths(const ExportTarget& target, Kind kind) const {
    std::vector<std::string> paths;
    if (kind != kText && RosetteView()) return paths;  // nothing is written for them
    for (const PlannedFile& f : Plan(kind)) paths.push_back(OutputPath(target, f.suffix));
    return paths;
}

bool CGraphDataExport::ConfirmReplace(const std::vector<std::string>& paths) {
    std::vector<std::string> existing;
    // A folder of the same name counts as existing too, so the user hears of the clash before the
    // run.
    for (const std::string& p : paths)
        if (FileExists(p) || DirExists(p)) existing.push_back(p);
    if (existing.empty()) return true;
    std::string question;
    if (existing.size() == 1) {
        question = existing[0] + " 已存在。\n要替换它吗?";
    } else {
        // A box of a hundred names would not fit the screen.
        constexpr size_t kShown = 8;
        for (size_t i = 0; i < existing.size() && i < kShown; ++i) question += existing[i] + "\n";
        if (existing.size() > kShown)
            question += StrFormat("……（共%d个文件）\n", static_cast<int>(existing.size()));
        question += "已存在。\n要替换它们吗?";
    }
    // Closing the box or any answer other than yes counts as a refusal.
    return VQMessageBox(question, MsgButtons::YesNo, MsgIcon::Warning) == IDYES;
}

CGraphDataExport::Column CGraphDataExport::MakeColumn(const PlannedColumn& planned) const {
    switch (planned.what) {
        case PlannedColumn::kPosition: return PositionColumn(planned.n);
        case PlannedColumn::kChannel: return MeasuredColumn(planned.n);
        default: return VirtualColumn(planned.n);
    }
}

// Returns the first missing file, or an empty string when none is missing. Positions alone are
// tested: a virtual column reads a missing file as zeros, and a window's channel fails later when
// its file is opened.
std::string CGraphDataExport::MissingDataFile(const PlannedFile& file) const {
    for (const PlannedColumn& c : file.columns) {
        if (c.what != PlannedColumn::kPosition) continue;
        const std::string path = DataPathOfPosition(c.n);
        if (!FileExists(path)) return path;
    }
    return std::string();
}

// ------------------------------------------------------------ text

int CGraphDataExport::WriteTextFile(const std::string& path, std::vector<Column>& columns,
                                    int digits) const {
    // The inputs are opened before the output, so an input that can't be opened ends the export
    // before any output file is begun.
    for (Column& col : columns) {
        if (col.source == Column::kWhole) continue;
        if (!col.file.Open(col.path, CFile::modeRead)) return 0;
    }
    const CExportTimeColumn time = CExportTimeColumn::FromHost(GetGraphViewHost());
    // Two sets of text buffers: one chunk is formatted while the one before
    // it is written.
    const CExportTimeColumn* timeColumn = m_choices.m_bSaveTime ? &time : nullptr;
    CExportTextRows rows[2] = {{timeColumn, digits, CExportTextRows::DefaultThreads()},
                               {timeColumn, digits, CExportTextRows::DefaultThreads()}};
    // Both sets are built alike, so the chunk size of the first holds for both.
    const int64_t chunk = static_cast<int64_t>(rows[0].ChunkRows(columns.size()));
    // A short range gets buffers of its own size instead of a full chunk; the last chunk of a
    // longer range fills them partly.
    const size_t buffered = static_cast<size_t>(std::min(chunk, m_count));
    for (Column& col : columns) {
        if (col.source == Column::kMeasured)
            col.raw.assign(buffered, 0);
        else if (col.source == Column::kFloatFile)
            col.values.assign(buffered, 0.0f);
    }

    CReplacingOutputFile out;
    if (!out.Open(path)) return 0;
    if (m_choices.m_bSaveLabels) {
        std::string text;
        if (m_choices.m_bSaveTime) AppendPadded(&text, Utf8ToGbk(kTimeTitle));
        for (const Column& col : columns) AppendPadded(&text, Utf8ToGbk(col.title));
        text += "\r\n\r\n";
        if (!out.Write(text)) return 0;
    }
    // The writer of the chunk before; only it touches `out` while it runs.
    // Declared after `out` and the buffers, so leaving by an exception ends
    // it before they go.
    bool written = true;
    std::jthread writer;
    auto writeChunk = [&out, &written](std::vector<std::string_view> pieces) {
        for (std::string_view piece : pieces)
            if (!out.Write(piece.data(), piece.size())) {
                written = false;
                return;
            }
    };
    auto previousWritten = [&] {
        // The join must come before written is read, because the writer thread sets that flag
        // without a lock.
        if (writer.joinable()) writer.join();
        return written;
    };
    std::vector<CExportTextRows::Source> sources(columns.size());
    int set = 0;
    // The set alternates, so the text being formatted is never the text the writer still reads.
    // With one set, Format would overwrite a chunk on its way to the file.
    for (int64_t done = 0; done < m_count; done += chunk, set ^= 1) {
        const int64_t n = std::min<int64_t>(chunk, m_count - done);
        for (size_t c = 0; c < columns.size(); ++c) {
            Column& col = columns[c];
            CExportTextRows::Source& s = sources[c];
            if (col.source == Column::kMeasured) {
                // The sample buffers exist once for both sets, which is enough: the writer reads
                // formatted text, not samples.
                ReadSamples(col.file, m_first + done, n, sizeof(int16_t), col.raw.data());
                s.raw = col.raw.data();
                s.converter = &col.converter;
            } else if (col.source == Column::kFloatFile) {
                ReadSamples(col.file, m_first + done, n, sizeof(float), col.values.data());
                s.values = col.values.data();
            } else {
                // whole begins at m_first, so the chunk starts at done; adding m_first again would
                // run past its end.
                s.values = col.whole.data() + done;
            }
        }
        const std::vector<std::string_view>& pieces = rows[set].Format(m_first + done, static_cast<size_t>(n), sources);
        // Formatting has already overlapped with the previous write; the wait here keeps the
        // chunks in order and frees the writer for the next one. A failed write shows up at this
        // point, one chunk late, and ends the export without a commit.
        if (!previousWritten()) return 0;
        try {
            // The thread gets its own copy of the list of pieces, but the text they point to stays
            // in rows[set], which is not formatted into again until this thread was joined.
            writer = std::jthread(writeChunk, pieces);
        } catch (const std::system_error&) {
            writeChunk(pieces);  // no thread to be had: this one writes
        }
    }
    // The last chunk may still be on its way. A commit before this wait could replace the old file
    // with an incomplete one.
    if (!previousWritten()) return 0;
    return out.Commit() ? 1 : 0;
}

// Writes the planned files one after the other and stops at the first that fails. Returns 0 after
// a failure and 1 otherwise; a missing data file is reported but still gives 1.
int CGraphDataExport::WriteText(const ExportTarget& target) {
    try {
        bool positionsStopped = false;
        for (const PlannedFile& f : Plan(kText)) {
            // The first column is enough to tell the kind, as a file that mixes kinds has its
            // positions in front.
            const bool positions = !f.columns.empty() && f.columns[0].what == PlannedColumn::kPosition;
            if (positions && positionsStopped) continue;
            const std::string missing = MissingDataFile(f);
            if (!missing.empty()) {
                ReportMissing(missing);
                // One file per channel leaves out the remaining channels and
                // still writes the virtual ones; one file is not made at all.
                if (m_choices.m_nSaveMode != 0) return 1;
                // The remaining positions are passed over without a test, so the user sees one
                // message and not one for each missing file.
                positionsStopped = true;
                continue;
            }
            // Columns live for one file, so the memory of its virtual channels is given back
            // before the next file is built.
            std::vector<Column> columns;
            for (const PlannedColumn& c : f.columns) columns.push_back(MakeColumn(c));
            const std::string path = OutputPath(target, f.suffix);
            if (!WriteTextFile(path, columns, f.digits)) {
                ReportFailure(kTextFailed, path);
                return 0;
            }
        }
        return 1;
    } catch (const std::bad_alloc&) {
        VQMessageBox(kNoMemory, MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
}

// ------------------------------------------------------------ matrices

// Columns are shared out among threads when there are many values: each
// reads its columns' files in chunks and converts them straight into their
// place in the matrix.
void CGraphDataExport::FillMatrix(const std::vector<Column>& columns, std::vector<CFile>& files,
                                  double* data) const {
    const size_t rows = static_cast<size_t>(m_count);
    auto fill = [&](size_t k, std::vector<int16_t>& raw) {
        // The matrix is stored column after column: with 1000 rows, row 5 of column 2 is element
        // 2005. Each column has its own file and its own stretch of data, so threads working on
        // different columns need no lock.
        double* out = data + k * rows;
        for (int64_t done = 0; done < m_count; done += kMatrixChunk) {
            const int64_t n = std::min<int64_t>(kMatrixChunk, m_count - done);
            ReadSamples(files[k], m_first + done, n, sizeof(int16_t), raw.data());
            columns[k].converter.Convert(raw.data(), static_cast<size_t>(n), out + done);
        }
    };
    const size_t values = rows * columns.size();
    // 10 columns of 100000 rows are 1000000 values, and divided by 262144 that allows 3 threads.
    // Fewer than 262144 values give 0, which the test below treats as one thread.
    const size_t threads = std::min<size_t>(
        {static_cast<size_t>(CExportTextRows::DefaultThreads()), columns.size(), values / kMinValuesPerThread});
    const size_t chunk = static_cast<size_t>(std::min<int64_t>(m_count, kMatrixChunk));
    if (threads <= 1) {
        std::vector<int16_t> raw(chunk);
        for (size_t k = 0; k < columns.size(); ++k) fill(k, raw);
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    auto run = [&](size_t t) {
        try {
            std::vector<int16_t> raw(chunk);
            // Thread t takes every threads-th column from t on: with 3 threads and 10 columns,
            // thread 1 fills columns 1, 4 and 7.
            for (size_t k = t; k < columns.size(); k += threads) fill(k, raw);
        } catch (...) {
            // An exception that left a thread's function would end the program. It is kept in the
            // thread's own slot and thrown again after the joins.
            errors[t] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    // The shares this thread does itself: always share 0, and any whose thread could not be
    // started, so no column stays unfilled.
    std::vector<size_t> here = {0};
    for (size_t t = 1; t < threads; ++t) {
        try {
            workers.emplace_back(run, t);
        } catch (const std::system_error&) {
            here.push_back(t);  // no thread to be had: this one does its columns
        }
    }
    for (size_t t : here) run(t);
    // The joins come before the rethrow, since the workers still use this function's locals and a
    // joinable thread must not be destroyed.
    for (std::thread& w : workers) w.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

int CGraphDataExport::WriteMatrixFile(const std::string& path, const std::vector<Column>& columns,
                                      Kind kind, CExportMatrixWriter* writer,
                                      ExportMatrix* matrix) const {
    CGraphViewHost& host = GetGraphViewHost();
    const CExportTimeColumn time = CExportTimeColumn::FromHost(host);
    const size_t rows = static_cast<size_t>(m_count);
    // The columns are const and shared by the threads, so the open files are kept apart from them,
    // one per column with the same index.
    std::vector<CFile> files(columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
        if (!files[k].Open(columns[k].path, CFile::modeRead)) {
            ReportFailure(FailureText(kind), path);
            return kMatrixFailed;
        }
    }
    try {
        // WriteMatrices has already refused counts above INT32_MAX, so this cast keeps the value.
        matrix->rows = static_cast<int>(m_count);
        matrix->columns = static_cast<int>(columns.size());
        // Every element is written below: neither new memory nor a matrix
        // reused from the last file needs clearing.
        matrix->data.resize(rows * columns.size());
        // Only a workbook shows the times.
        matrix->times.resize(kind == kMat ? 0 : rows);
        matrix->ids.assign(columns.size(), 0);
        for (size_t k = 0; k < columns.size(); ++k) matrix->ids[k] = static_cast<short>(columns[k].channel);
        matrix->decimals = time.Decimals();
        matrix->sampleFrequency = host.GetSampleFrequency();
        // The times carry the rounding of the time column.
        for (size_t r = 0; r < matrix->times.size(); ++r)
            matrix->times[r] = CAtof(time.Text(m_first + static_cast<int64_t>(r)));
        // Running out of memory on a worker thread arrives here as a rethrown exception and gets
        // the same message as a failed resize.
        FillMatrix(columns, files, matrix->data.data());
    } catch (const std::bad_alloc&) {
        VQMessageBox(kNoMemory, MsgButtons::Ok, MsgIcon::Warning);
        return kMatrixFailed;
    }
    switch (writer->Write(path, *matrix)) {
        case CExportMatrixWriter::kWritten: return kMatrixWritten;
        // The writer has already told the user, so no second message is shown.
        case CExportMatrixWriter::kFailedReported: return kMatrixFailed;
        default: break;
    }
    // A MAT file the library could not write is a failure to report; a
    // workbook that was not finished was stopped by the user.
    if (kind != kMat) return kMatrixNotWritten;
    ReportFailure(kMatFailed, path);
    return kMatrixFailed;
}

int CGraphDataExport::WriteMatrices(const ExportTarget& target, Kind kind, CExportMatrixWriter* writer) {
    ExportMatrix matrix;  // one allocation reused for every file of the run
    if (RosetteView()) return 1;  // the commands are not offered for rosette views
    // The row count of a matrix is an int; a longer range would be cut off in the cast.
    if (m_count > INT32_MAX) {
        VQMessageBox(kNoMemory, MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    for (const PlannedFile& f : Plan(kind)) {
        const std::string missing = MissingDataFile(f);
        if (!missing.empty()) {
            ReportMissing(missing);
            // Ends the run with 1, not 0, because the user has already been told and no output
            // file failed.
            return 1;
        }
        std::vector<Column> columns;
        for (const PlannedColumn& c : f.columns) columns.push_back(MakeColumn(c));
        const int r = WriteMatrixFile(OutputPath(target, f.suffix), columns, kind, writer, &matrix);
        // One failure, one message: the files after it would fail alike.
        if (r == kMatrixFailed) return 0;
        // A stopped workbook ends the run, except per window: the next
        // window still goes.
        if (r == kMatrixNotWritten && m_choices.m_nSaveMode != 1) return 1;
    }
    return 1;
}
