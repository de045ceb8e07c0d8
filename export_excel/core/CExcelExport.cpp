/*
 * Turns a block of channel data into cell texts and hands them row by row to a CXlsWorkbookWriter.
 * Run() checks its input, works out the sheets and estimates the size first, so a refusal at that
 * stage happens before a file is opened. It then opens the workbook with the full list of sheet
 * names, fills the sheets in order and ends with Close(), which puts the file in place, or
 * Abandon(), which drops it. A stop through the progress interface also leads to Close(), so the
 * rows written by then are kept.
 */
#include "export_excel/core/CExcelExport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "export_excel/core/CExcelExportProgress.h"
#include "export_excel/core/CXlsWorkbookWriter.h"
#include "platform/MessageBox.h"

namespace {

// Widest fixed text of a double with the largest precision we format.
constexpr int kMaxDecimals = 30;
// Room for the longest double: a sign, 309 digits, the point and 30 decimals make 341 characters,
// below the 350 here. FormatFixedTo() relies on this.
constexpr size_t kTextBuffer = 320 + kMaxDecimals;

// The text printf("%.*f") makes, without its locale dependence.
size_t FormatFixedTo(char* buf, double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    auto res = std::to_chars(buf, buf + kTextBuffer, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so callers must use the returned length.
    return static_cast<size_t>(res.ptr - buf);
}

std::string SheetName(int index) { return "Sheet" + std::to_string(index + 1); }

}  // namespace

// An empty result, as for 0, makes Run() show its message without a reason.
std::string CExcelExport::FailureReason(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
        case EROFS: return "没有写入权限";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "磁盘空间不足";
        case EFBIG: return "文件超过了允许的大小";
        case ENOENT:
        case ENOTDIR: return "文件夹不存在";
        case EISDIR: return "已有同名的文件夹";
        case ENAMETOOLONG: return "文件名太长";
        case EIO: return "磁盘读写错误";
        default: return std::string();
    }
}

std::string CExcelExport::ChannelLabel(int id, int perModule) {
    // A zero or negative module size would divide by zero; count every channel
    // as its own module then.
    if (perModule < 1) perModule = 1;
    char buf[32];
    // With 8 channels per module, id 9 gives 9 / 8 + 1 = 2 and 9 % 8 + 1 = 2, so "2_2"; id 8 gives
    // "2_1".
    std::snprintf(buf, sizeof buf, "%d_%d", id / perModule + 1, id % perModule + 1);
    return buf;
}

std::string CExcelExport::FormatFixed(double value, int decimals) {
    char buf[kTextBuffer];
    return std::string(buf, FormatFixedTo(buf, value, decimals));
}

int CExcelExport::DataRowsPerSheet(bool withHeader) {
    return CXlsWorkbookWriter::kMaxRows - (withHeader ? 1 : 0);
}

int CExcelExport::SheetCount(int rows, int channels, bool withHeader) {
    if (rows <= 0 || channels <= 0) return 1;
    int perSheet = DataRowsPerSheet(withHeader);
    // Rounds up: with the header, 65,535 rows give 65,534 / 65,535 + 1 = 1 sheet and 65,536 rows
    // give 2.
    return (rows - 1) / perSheet + 1;
}

int CExcelExport::Run(const Request& r, CExcelExportProgress& progress, uint64_t maxStreamSize) {
    progress.SetRange(r.rows);
    const int rows = std::max(r.rows, 0);
    const int channels = std::max(r.channels, 0);
    const int columns = channels > 0 ? channels + (r.withTime ? 1 : 0) : 0;
    // Arrays the layout needs but the caller did not give: nothing to export from.
    const bool missingIds = r.withHeader && !r.channelIds;
    const bool missingRows = rows > 0 && (!r.data || (r.withTime && !r.times));
    // Without channels the arrays are not read, so a null pointer is accepted then.
    if (channels > 0 && (missingIds || missingRows)) {
        VQMessageBox("Excel文件 " + r.path + " 没有要保存的数据", MsgButtons::Ok, MsgIcon::Warning);
        return kFailed;
    }
    if (columns > CXlsWorkbookWriter::kMaxColumns) {
        VQMessageBox("Excel工作表最多" + std::to_string(CXlsWorkbookWriter::kMaxColumns) +
                         "列，无法保存" + std::to_string(columns) + "列数据\n" + r.path,
                     MsgButtons::Ok, MsgIcon::Warning);
        return kFailed;
    }

    const int sheets = SheetCount(rows, channels, r.withHeader);
    std::vector<std::string> names;
    names.reserve(sheets);
    for (int s = 0; s < sheets; ++s) names.push_back(SheetName(s));

    std::vector<std::string> header;
    if (r.withHeader && channels > 0) {
        if (r.withTime) header.push_back(r.timeTitle);
        for (int k = 0; k < channels; ++k)
            header.push_back(ChannelLabel(r.channelIds[k], r.channelsPerModule));
    }

    // Refuse before writing anything when the workbook cannot fit the format.
    uint64_t bound = CXlsWorkbookWriter::GlobalsBytes(names) +
                     uint64_t(sheets) * CXlsWorkbookWriter::EmptySheetBytes() +
                     uint64_t(rows) * uint64_t(columns) * CXlsWorkbookWriter::kNumberCellBytes;
    // Counts the larger of both record sizes, because WriteCellText() stores a title such as "5"
    // as an 18-byte number, though as text it would take 14.
    for (const std::string& h : header)
        bound += uint64_t(sheets) * std::max(CXlsWorkbookWriter::kNumberCellBytes,
                                             CXlsWorkbookWriter::TextCellBytes(h));
    if (bound > std::min(maxStreamSize, CCompoundFileWriter::kMaxStreamSize)) {
        VQMessageBox("数据量超过Excel文件的容量，无法保存，请降低要保存的数据量\n" + r.path,
                     MsgButtons::Ok, MsgIcon::Warning);
        return kFailed;
    }

    CXlsWorkbookWriter book(maxStreamSize);
    // The writer's own error text is for the program's developers, in
    // English: the user reads the file and the reason in words.
    auto reason = [&book] {
        const std::string why = FailureReason(book.ErrorCode());
        return why.empty() ? std::string() : "：" + why;
    };
    if (!book.Open(r.path, names)) {
        VQMessageBox("无法建立Excel文件 " + r.path + reason(), MsgButtons::Ok, MsgIcon::Warning);
        return kFailed;
    }
    book.NextSheet();

    const int perSheet = DataRowsPerSheet(r.withHeader);
    const int firstDataRow = r.withHeader ? 1 : 0;
    const int timeDecimals = r.decimals + 3;
    const int valueDecimals = r.withTime ? 4 : 3;
    // As size_t, so that k * rows + i is not computed in int, where a large block would overflow.
    const size_t stride = static_cast<size_t>(rows);
    char text[kTextBuffer];
    int result = kDone;
    int sheetStart = 0;
    for (int i = 0; i < rows; ++i) {
        progress.SetProgress(i);
        // Asked before row i is written, so a stop at i leaves rows 0 to i - 1 in the file.
        if (!progress.ContinueExport()) {
            result = kStopped;
            break;
        }
        if (channels == 0) continue;
        // With the header, i = 65,535 starts the second sheet; sheetStart moves along, so that
        // data row lands in row 1, below the repeated header.
        if (i - sheetStart == perSheet) {
            sheetStart = i;
            book.NextSheet();
        }
        if (i == sheetStart && !header.empty()) {
            for (size_t c = 0; c < header.size(); ++c)
                book.WriteCellText(0, static_cast<int>(c), header[c]);
        }
        const int row = firstDataRow + (i - sheetStart);
        int col = 0;
        if (r.withTime)
            book.WriteCellText(row, col++, text,
                               FormatFixedTo(text, static_cast<double>(r.times[i]), timeDecimals));
        for (int k = 0; k < channels; ++k)
            book.WriteCellText(row, col++, text,
                               FormatFixedTo(text, r.data[size_t(k) * stride + size_t(i)], valueDecimals));
        if (book.Failed()) break;
    }

    // A stopped export comes here too: Close() adds the announced sheets not yet reached as empty
    // ones, and result keeps kStopped apart from kDone.
    if (book.Failed() || !book.Close()) {
        book.Abandon();
        VQMessageBox("写入Excel文件 " + r.path + " 失败" + reason(), MsgButtons::Ok, MsgIcon::Warning);
        return kFailed;
    }
    return result;
}
