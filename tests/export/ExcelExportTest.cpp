// The channel-data workbook export of the core library, driven through a
// scripted progress interface and read back by xlrd.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "export_excel/core/CExcelExport.h"
#include "export_excel/core/CExcelExportProgress.h"

using namespace exporttest;

namespace {

// Records what the export reports and stops it at a chosen row.
class CScriptedProgress : public CExcelExportProgress {
public:
    // With the default of -1 no row number matches, so the export runs to its end. This relies on
    // SetProgress coming before the first ContinueExport, because lastProgress also starts at -1.
    explicit CScriptedProgress(int stopAtRow = -1) : m_stopAt(stopAtRow) {}
    void SetRange(int rows) override { range = rows; }
    void SetProgress(int row) override { lastProgress = row; }
    // The refused question is counted too: a stop at row 3 is asked about rows 0 to 3, which makes
    // asked 4. The hook runs before the answer, so it also sees the row at which the export stops.
    bool ContinueExport() override {
        ++asked;
        if (onRow) onRow(lastProgress);
        return lastProgress != m_stopAt;
    }
    int range = -1;
    int lastProgress = -1;
    int asked = 0;
    // Optional hook, called with the row last reported; left empty, it is skipped.
    std::function<void(int)> onRow;

private:
    int m_stopAt;
};

// Caller-owned arrays of one export, with values whose rounding shows.
struct ExportData {
    // The parameter hides the member of the same name and is moved from, so the body has to read
    // this->ids to get the channel count.
    ExportData(int rows, std::vector<short> ids) : ids(std::move(ids)) {
        const int channels = static_cast<int>(this->ids.size());
        // At least one element is kept in times and data, so their data() is not null even for an
        // export without rows or channels.
        times.resize(std::max(rows, 1));
        data.resize(std::max<size_t>(size_t(rows) * channels, 1));
        // Row 2 is 0.00205, which shows as 0.002 with three places and as 0.00205 with five, so a
        // wrong number of places changes the cell.
        for (int i = 0; i < rows; ++i) times[i] = 0.001 * i + 0.00005;
        // Values lie channel after channel, with channel k in row i at k * rows + i. With 5 rows,
        // channel 2 in row 3 is element 13 and holds 3.70370367 - 0.00153 = 3.70217367, or 3.7022
        // with four places. The cast to size_t keeps the product out of int range limits.
        for (int k = 0; k < channels; ++k)
            for (int i = 0; i < rows; ++i) data[size_t(k) * rows + i] = (k + 1) * 1.23456789 - i * 0.00051;
    }
    // The request is filled with data() pointers into this object, so the object must outlive the
    // run and its vectors must not be resized in between. Pass the same rows as to the
    // constructor, since the layout of data depends on it.
    CExcelExport::Request Request(const std::string& path, int rows, bool withTime, bool withHeader,
                                  int decimals = 0) const {
        CExcelExport::Request r;
        r.channelsPerModule = 8;
        r.timeTitle = "时间(s)";
        r.withTime = withTime;
        r.times = times.data();
        r.decimals = decimals;
        r.withHeader = withHeader;
        r.channelIds = ids.data();
        r.data = data.data();
        r.rows = rows;
        r.channels = static_cast<int>(ids.size());
        r.path = path;
        return r;
    }
    std::vector<double> times;
    std::vector<short> ids;
    std::vector<double> data;
};

// The number the spreadsheet program holds after "%.*f" of v is typed in.
double Typed(double v, int decimals) {
    // The largest double prints 309 digits before the point; sign, point, decimals and the closing
    // zero still fit.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    // Reading the text back gives the nearest double, so the tests can compare with exact
    // equality: 1.23456789 with four places becomes the double nearest to 1.2346.
    return std::strtod(buf, nullptr);
}

QJsonObject Sheet(const QJsonObject& book, int i) { return book["sheets"].toArray()[i].toObject(); }

// Same shape as the pairs Cell returns: the kind first, "t" for text where a number has "n", then
// the content.
std::pair<std::string, std::string> Text(const char* s) { return {"t", s}; }

}  // namespace

// Both time layouts, with and without the header row.
struct LayoutCase {
    bool withTime;
    bool withHeader;
    // Added to three, this gives the decimal places of the time column: -3 means whole seconds, 4
    // means seven places. The value columns don't depend on it.
    int decimals;
};

// GoogleTest finds this function through the namespace of LayoutCase, so the two must stay in the
// same one. Without it a failing parameter is printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << (c.withTime ? "time" : "no time") << ", " << (c.withHeader ? "header" : "no header")
        << ", decimals " << c.decimals;
}

class ExcelLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ExcelLayout, CellsFollowTheLayout) {
    const LayoutCase& c = GetParam();
    const int rows = 5;
    // With 8 channels per module these ids are the first channel, one inside, and the last of
    // module 16. For example, 17 is 2 * 8 + 1, and counting both parts from one gives the label
    // 3_2 expected below.
    ExportData d(rows, {0, 17, 127});
    ScratchDir dir("vqexport");
    const std::string path = dir.File("layout.xls");
    InstalledSink sink;
    CScriptedProgress progress;
    EXPECT_EQ(CExcelExport::Run(d.Request(path, rows, c.withTime, c.withHeader, c.decimals), progress), 1);
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(progress.range, rows);
    EXPECT_EQ(progress.asked, rows);  // once per row

    QJsonObject book = ReadWorkbook(path);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(book["log"].toString().toStdString(), "");
    ASSERT_EQ(book["sheets"].toArray().size(), 1);
    QJsonObject s = Sheet(book, 0);
    EXPECT_EQ(s["name"].toString().toStdString(), "Sheet1");
    // first and t are the shifts caused by the header row and the time column. With both present,
    // channel 2 of row 4 is in cell (5, 3); with neither, it is in cell (4, 2).
    const int first = c.withHeader ? 1 : 0;
    const int t = c.withTime ? 1 : 0;
    EXPECT_EQ(s["nrows"].toInt(), rows + first);
    EXPECT_EQ(s["ncols"].toInt(), 3 + t);
    if (c.withHeader) {
        if (c.withTime) {
            EXPECT_EQ(Cell(s, 0, 0), Text("时间(s)"));
        }
        EXPECT_EQ(Cell(s, 0, t + 0), Text("1_1"));
        EXPECT_EQ(Cell(s, 0, t + 1), Text("3_2"));
        EXPECT_EQ(Cell(s, 0, t + 2), Text("16_8"));
    }
    // Value columns have four places beside a time column and three without one, so 1.23456789 is
    // expected as 1.2346 or 1.235.
    const int valueDecimals = c.withTime ? 4 : 3;
    for (int i = 0; i < rows; ++i) {
        if (c.withTime) {
            EXPECT_EQ(CellNumber(s, first + i, 0), Typed(double(d.times[i]), c.decimals + 3)) << i;
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(CellNumber(s, first + i, t + k), Typed(d.data[size_t(k) * rows + i], valueDecimals))
                << "row " << i << " channel " << k;
    }
}

// The decimals 2, -3 and 4 give the time column five, zero and seven places. Row 4, at 0.00405 s,
// is then expected as 0.00405, 0 and 0.00405.
INSTANTIATE_TEST_SUITE_P(Layouts, ExcelLayout,
                         ::testing::Values(LayoutCase{true, true, 0}, LayoutCase{true, false, 2},
                                           LayoutCase{false, true, 0}, LayoutCase{false, false, 0},
                                           LayoutCase{true, true, -3}, LayoutCase{true, true, 4}));

TEST(ExcelExport, HeaderOffAndTimeOffPutsTheFirstValueInTheFirstCell) {
    ExportData d(1, {4});
    d.data[0] = 2.0035;  // "%.3f" rounds the binary value, which lies below the half
    ScratchDir dir("vqexport");
    CScriptedProgress progress;
    ASSERT_EQ(CExcelExport::Run(d.Request(dir.File("a.xls"), 1, false, false), progress), 1);
    QJsonObject s = Sheet(ReadWorkbook(dir.File("a.xls")), 0);
    EXPECT_EQ(CellNumber(s, 0, 0), 2.003);
    EXPECT_EQ(s["nrows"].toInt(), 1);
    EXPECT_EQ(s["ncols"].toInt(), 1);
}

// Values at the edges of a double, in both value formats: the cell holds
// what the typed text reads as, written out here by hand.
TEST(ExcelExport, EdgeValuesReadBackAsTheirTypedTexts) {
    // The two expected numbers count only where number is true, and text only where it is false,
    // which is why number cases carry a null text.
    struct Case {
        double value;
        bool number;        // a number cell, else a text cell
        double withTime;    // "%.4f" read back
        double withoutTime; // "%.3f" read back
        const char* text;
    };
    // The value -0.00049 shows why both formats are listed: it is typed as "-0.0005" with four
    // places but as "-0.000" with three, which must be stored as 0. In the same way 0.00051
    // becomes 0.0005 or 0.001.
    const Case cases[] = {
        {NAN, false, 0, 0, "nan"},
        {INFINITY, false, 0, 0, "inf"},
        {-INFINITY, false, 0, 0, "-inf"},
        {-0.0, true, 0, 0, nullptr},
        {5e-324, true, 0, 0, nullptr},
        {-1e-300, true, 0, 0, nullptr},  // "-0.0000" is a plain zero
        {1.7976931348623157e308, true, 1.7976931348623157e308, 1.7976931348623157e308, nullptr},
        {-1e20, true, -1e20, -1e20, nullptr},
        {-0.00049, true, -0.0005, 0, nullptr},
        {0.00051, true, 0.0005, 0.001, nullptr},
        {-2.5e-5, true, 0, 0, nullptr},
    };
    const int rows = int(std::size(cases));
    for (bool withTime : {true, false}) {
        SCOPED_TRACE(withTime ? "with time" : "without time");
        ExportData d(rows, {3});
        // With a single channel, element i is the value of row i.
        for (int i = 0; i < rows; ++i) d.data[size_t(i)] = cases[i].value;
        ScratchDir dir("vqexport");
        const std::string path = dir.File("edge.xls");
        CScriptedProgress progress;
        ASSERT_EQ(CExcelExport::Run(d.Request(path, rows, withTime, true), progress), 1);
        QJsonObject book = ReadWorkbook(path);
        ASSERT_FALSE(book.isEmpty());
        EXPECT_EQ(book["log"].toString().toStdString(), "");
        QJsonObject s = Sheet(book, 0);
        EXPECT_EQ(s["nrows"].toInt(), rows + 1);
        const int col = withTime ? 1 : 0;
        for (int i = 0; i < rows; ++i) {
            SCOPED_TRACE(i);
            if (!cases[i].number) {
                EXPECT_EQ(Cell(s, i + 1, col), Text(cases[i].text));
                // A text cell has no number to compare, so the checks below are left out for it.
                continue;
            }
            ASSERT_EQ(Cell(s, i + 1, col).first, "n");
            const double got = CellNumber(s, i + 1, col);
            EXPECT_EQ(got, withTime ? cases[i].withTime : cases[i].withoutTime);
            // Equality treats -0.0 and 0.0 as the same, so the sign needs its own check. Reading
            // "-0.0000" with strtod gives a negative zero, which must not reach the cell.
            EXPECT_FALSE(got == 0 && std::signbit(got));
        }
    }
}

// Times are taken in double: late rows of a long record keep their own
// millisecond, which a float has lost beyond 16384 s.
TEST(ExcelExport, LateTimesKeepTheirMilliseconds) {
    ExportData d(3, {0});
    // The times are replaced before Request takes its pointer, because the assignment may move the
    // storage. Near 16384 a float has steps of about 0.00195, so the first two times would both
    // come out as 16384.002 and the third as 16384.004.
    d.times = {16384.001, 16384.002, 16384.003};
    ScratchDir dir("vqexport");
    CScriptedProgress progress;
    ASSERT_EQ(CExcelExport::Run(d.Request(dir.File("late.xls"), 3, true, false, 0), progress), 1);
    QJsonObject s = Sheet(ReadWorkbook(dir.File("late.xls")), 0);
    EXPECT_EQ(CellNumber(s, 0, 0), 16384.001);
    EXPECT_EQ(CellNumber(s, 1, 0), 16384.002);
    EXPECT_EQ(CellNumber(s, 2, 0), 16384.003);
}

// No rows: an empty workbook, no header either. No channels: no cell at all,
// not even the time column or the header's time title.
TEST(ExcelExport, NoRowsOrNoChannelsGiveAnEmptySheet) {
    struct Case {
        int rows;
        std::vector<short> ids;
    };
    // The first case has channels but no rows, the second rows but no channels.
    for (const Case& c : {Case{0, {0, 1}}, Case{4, {}}}) {
        ExportData d(c.rows, c.ids);
        ScratchDir dir("vqexport");
        const std::string path = dir.File("empty.xls");
        InstalledSink sink;
        CScriptedProgress progress;
        EXPECT_EQ(CExcelExport::Run(d.Request(path, c.rows, true, true), progress), 1);
        EXPECT_TRUE(sink.boxes.empty());
        // Rows are asked about even when they have no channels, so the second case counts 4
        // questions although its sheet stays empty.
        EXPECT_EQ(progress.asked, c.rows);
        QJsonObject book = ReadWorkbook(path);
        EXPECT_EQ(book["log"].toString().toStdString(), "");
        ASSERT_EQ(book["sheets"].toArray().size(), 1);
        EXPECT_EQ(Sheet(book, 0)["nrows"].toInt(), 0) << c.rows << " rows";
        EXPECT_EQ(Sheet(book, 0)["ncols"].toInt(), 0);
    }
}

// Beyond a sheet's 65,536 rows the export goes on in Sheet2 with the header
// repeated, and no row is lost or doubled at the seam.
TEST(ExcelExport, LongExportContinuesOnTheNextSheet) {
    struct Case {
        bool withHeader;
        int rows;
        int rowsOnSheet1;  // data rows
    };
    // A header takes one of the 65,536 rows, leaving 65,535 for data. The first case therefore
    // puts 3 data rows on Sheet2, which has 4 rows with its header; the second has no header and
    // puts 1 row there.
    for (const Case& c : {Case{true, 65535 + 3, 65535}, Case{false, 65536 + 1, 65536}}) {
        SCOPED_TRACE(c.withHeader ? "with header" : "without header");
        ExportData d(c.rows, {9});
        ScratchDir dir("vqexport");
        const std::string path = dir.File("long.xls");
        CScriptedProgress progress;
        ASSERT_EQ(CExcelExport::Run(d.Request(path, c.rows, true, c.withHeader), progress), 1);
        EXPECT_EQ(progress.asked, c.rows);
        // Only these rows are requested, so each cell checked below has to lie in them: the top
        // rows of both sheets and the end of Sheet1.
        QJsonObject book = ReadWorkbook(path, "0-3,65534-65535");
        ASSERT_FALSE(book.isEmpty());
        EXPECT_EQ(book["log"].toString().toStdString(), "");
        ASSERT_EQ(book["sheets"].toArray().size(), 2);
        QJsonObject s1 = Sheet(book, 0), s2 = Sheet(book, 1);
        EXPECT_EQ(s1["nrows"].toInt(), 65536);
        EXPECT_EQ(s2["name"].toString().toStdString(), "Sheet2");
        const int first = c.withHeader ? 1 : 0;
        EXPECT_EQ(s2["nrows"].toInt(), first + c.rows - c.rowsOnSheet1);
        if (c.withHeader) {
            EXPECT_EQ(Cell(s1, 0, 0), Text("时间(s)"));
            EXPECT_EQ(Cell(s2, 0, 0), Text("时间(s)"));
            EXPECT_EQ(Cell(s2, 0, 1), Text("2_2"));
        }
        // One channel means that element i belongs to row i. The time column is present, so values
        // have four places, and decimals of 0 gives times three.
        auto value = [&](int i) { return Typed(d.data[size_t(i)], 4); };
        auto time = [&](int i) { return Typed(double(d.times[i]), 3); };
        // Zero-based index of the last data row on Sheet1. With a header it is 65534 and lies in
        // sheet row 65535; data row 65535 then has to be in row 1 of Sheet2.
        const int last1 = c.rowsOnSheet1 - 1;
        EXPECT_EQ(CellNumber(s1, first + last1, 0), time(last1));
        EXPECT_EQ(CellNumber(s1, first + last1, 1), value(last1));
        EXPECT_EQ(CellNumber(s2, first, 0), time(last1 + 1));
        EXPECT_EQ(CellNumber(s2, first, 1), value(last1 + 1));
        const int lastRow = c.rows - 1;
        EXPECT_EQ(CellNumber(s2, first + lastRow - c.rowsOnSheet1, 1), value(lastRow));
    }
}

// A stop keeps the rows written before it and reports 0.
TEST(ExcelExport, StopSavesTheRowsSoFar) {
    // Row 0 stops before anything is written, row 3 in the middle of the export.
    for (int stopAt : {0, 3}) {
        ExportData d(10, {0, 1});
        ScratchDir dir("vqexport");
        const std::string path = dir.File("stop.xls");
        CScriptedProgress progress(stopAt);
        EXPECT_EQ(CExcelExport::Run(d.Request(path, 10, true, true), progress), 0);
        // The question about the refused row counts as well: stopping at 3 asks about rows 0 to 3
        // but writes only 0 to 2.
        EXPECT_EQ(progress.asked, stopAt + 1);
        QJsonObject s = Sheet(ReadWorkbook(path), 0);
        // The header is written with the first row, so a stop before it leaves nothing.
        EXPECT_EQ(s["nrows"].toInt(), stopAt == 0 ? 0 : 1 + stopAt) << "stop at " << stopAt;
        if (stopAt > 0) {
            // Column 2 is the second channel, after the time and the first channel, and its values
            // start at element 10. Stopping at 3 makes the last written row 2, so element 12 is
            // expected in sheet row 3, below the header.
            EXPECT_EQ(CellNumber(s, stopAt, 2), Typed(d.data[10 + stopAt - 1], 4));
        }
    }
}

// A file that can't be written is reported in words with its path, the
// export does not start and says it failed; nothing is left behind and a file
// that was there is kept.
TEST(ExcelExport, UnwritableFileIsReportedAndNothingIsLeft) {
    ExportData d(3, {0});
    ScratchDir dir("vqexport");
    const std::string kept = dir.File("kept.xls");
    { FILE* f = std::fopen(kept.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    ::mkdir(dir.File("ro").c_str(), 0555);
    // The first path has no folder to be created in; the second folder exists but its mode 0555
    // allows no writing. Each reason is the exact wording expected in the message.
    const std::pair<std::string, const char*> cases[] = {{dir.File("no/such/folder/x.xls"), "文件夹不存在"},
                                                         {dir.File("ro/x.xls"), "没有写入权限"}};
    for (const auto& [path, reason] : cases) {
        if (::geteuid() == 0 && path.find("/ro/") != std::string::npos) continue;  // root writes anyway
        // A new sink for each path keeps the count of one box tied to this path alone.
        InstalledSink sink;
        CScriptedProgress progress;
        EXPECT_EQ(CExcelExport::Run(d.Request(path, 3, true, true), progress), CExcelExport::kFailed);
        ASSERT_EQ(sink.boxes.size(), 1u) << path;
        EXPECT_EQ(sink.boxes[0].text, "无法建立Excel文件 " + path + "：" + reason);
        // No question was asked, so the failure came before the first row.
        EXPECT_EQ(progress.asked, 0);
        EXPECT_FALSE(Exists(path));
    }
    EXPECT_EQ(ReadBytes(kept), "old");
}

// A disk that fills up during the export: reported, no broken file left, the
// old file kept.
TEST(ExcelExport, WriteFailureMidwayLeavesTheOldFile) {
    // At 18 bytes a cell, 60,000 rows of 5 cells need about 5.4 million bytes, well over the 2 MiB
    // allowed below, so the limit is hit with many rows still to come.
    const int rows = 60000;
    ExportData d(rows, {0, 1, 2, 3});
    ScratchDir dir("vqexport");
    const std::string path = dir.File("full.xls");
    { FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    InstalledSink sink;
    CScriptedProgress progress;
    int result;
    {
        // The limit covers the run alone; it ends with the block, before the checks read the file.
        CFileSizeLimit limit(2u << 20);
        result = CExcelExport::Run(d.Request(path, rows, true, true), progress);
    }
    EXPECT_EQ(result, CExcelExport::kFailed);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "写入Excel文件 " + path + " 失败：文件超过了允许的大小");
    // Fewer questions than rows shows that the failure was noticed while rows were being written,
    // not only when the file was completed.
    EXPECT_LT(progress.asked, rows);  // it stopped at the failure
    EXPECT_EQ(ReadBytes(path), "old");
    // The old file alone remains, so the unfinished output was removed as well.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"full.xls"});
}

// More columns than a sheet has, or more data than the format holds, is
// refused before anything is written.
TEST(ExcelExport, ExportBeyondTheFormatIsRefusedUpFront) {
    struct Case {
        int channels;
        bool withTime;
        int rows;
        uint64_t maxStream;
        bool refused;
    };
    // A sheet has 256 columns: 256 channels fill it, and the time column makes it 257. In the last
    // two cases the cells decide: 1000 rows of 2 values at 18 bytes are 36,000 bytes, over the
    // 20,000 allowed, while 100 rows need only 3,600.
    const Case kCases[] = {{256, false, 2, CCompoundFileWriter::kMaxStreamSize, false},
                           {256, true, 2, CCompoundFileWriter::kMaxStreamSize, true},
                           {300, false, 2, CCompoundFileWriter::kMaxStreamSize, true},
                           {2, false, 1000, 20000, true},
                           {2, false, 100, 20000, false}};
    for (const Case& c : kCases) {
        std::vector<short> ids(c.channels);
        // Ids start again at 0 after 127, so the accepted case with 256 channels has each id
        // twice; repeated ids must not make the export fail.
        for (int k = 0; k < c.channels; ++k) ids[k] = short(k % 128);
        ExportData d(c.rows, ids);
        ScratchDir dir("vqexport");
        const std::string path = dir.File("wide.xls");
        InstalledSink sink;
        CScriptedProgress progress;
        EXPECT_EQ(CExcelExport::Run(d.Request(path, c.rows, c.withTime, true), progress, c.maxStream),
                  c.refused ? CExcelExport::kFailed : CExcelExport::kDone);
        EXPECT_EQ(sink.boxes.size(), c.refused ? 1u : 0u) << c.channels << " channels, " << c.rows << " rows";
        EXPECT_EQ(Exists(path), !c.refused);
        if (c.refused) {
            // The refusal has to come before the first row is asked about.
            EXPECT_EQ(progress.asked, 0);
        }
    }
}

// The export streams: what it holds in memory does not grow with the rows.
TEST(ExcelExport, MemoryDoesNotGrowWithTheRows) {
    const int rows = 200000;
    ExportData d(rows, {0, 1, 2, 3});
    ScratchDir dir("vqexport");
    CScriptedProgress progress;
    size_t early = 0, late = 0;
    // Row 1000 is late enough for the buffers of the start to be in place, and the last row is as
    // far from it as possible. At 65,535 data rows a sheet, several sheet changes lie in between
    // and must not add lasting memory either. The lambda writes to the two locals by reference.
    progress.onRow = [&](int row) {
        if (row == 1000) early = mallinfo2().uordblks;
        if (row == rows - 1) late = mallinfo2().uordblks;
    };
    ASSERT_EQ(CExcelExport::Run(d.Request(dir.File("big.xls"), rows, true, true), progress), 1);
    // 199,000 rows of 5 cells lie between the two readings: 18 MB of cells.
    EXPECT_LT(late, early + 64 * 1024) << "early " << early << ", late " << late;
    struct stat st;
    ASSERT_EQ(::stat(dir.File("big.xls").c_str(), &st), 0);
    // 200,000 rows of 5 cells at 18 bytes are exactly 18,000,000 bytes; headers and the container
    // come on top, so the file must be larger. This confirms that the cells were really written.
    EXPECT_GT(st.st_size, 18000000);
}

TEST(ExcelExport, ChannelLabelIsModuleAndChannelWithinIt) {
    EXPECT_EQ(CExcelExport::ChannelLabel(0, 8), "1_1");
    EXPECT_EQ(CExcelExport::ChannelLabel(17, 8), "3_2");
    EXPECT_EQ(CExcelExport::ChannelLabel(127, 8), "16_8");
    EXPECT_EQ(CExcelExport::ChannelLabel(5, 4), "2_2");
    // With 0 channels per module the label is the same as with 1: channel 5 is the only channel of
    // module 6.
    EXPECT_EQ(CExcelExport::ChannelLabel(5, 0), "6_1");  // no division by zero
}

// LibreOffice, where installed, reads the same workbooks: number and text
// cells, the header, both time layouts, no rows, no channels, the continuation
// sheet and a stopped export.
TEST(ExcelExport, LibreOfficeReadsTheWorkbooks) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
    struct Case {
        const char* name;
        int rows;
        std::vector<short> ids;
        bool withTime, withHeader;
        // Row to stop at, which is also the number of rows then written; -1 exports all of them.
        int stopAt;
    };
    // The long case has 65,537 rows: 65,535 fit below the header of Sheet1 and 2 go to Sheet2.
    const Case kCases[] = {{"time_header", 4, {0, 17}, true, true, -1},
                           {"values_only", 3, {127}, false, false, -1},
                           {"no_rows", 0, {0}, true, true, -1},
                           {"no_channels", 3, {}, true, true, -1},
                           {"long", 65535 + 2, {9}, true, true, -1},
                           {"stopped", 10, {1}, true, true, 3}};
    ScratchDir dir("vqexport");
    std::vector<ExportData> data;
    std::vector<std::string> paths;
    for (const Case& c : kCases) {
        // The data and paths are kept for the comparison after the loop, where index n links them
        // to kCases. Each request is built and run before the next emplace_back, which may move
        // the stored elements.
        data.emplace_back(c.rows, c.ids);
        paths.push_back(dir.File(std::string(c.name) + ".xls"));
        CScriptedProgress progress(c.stopAt);
        CExcelExport::Run(data.back().Request(paths.back(), c.rows, c.withTime, c.withHeader), progress);
    }
    // One call reads all the workbooks and returns them keyed by path. The ranges must cover the
    // rows compared below, such as row 4 of the first case and row 65535 of the long one.
    QJsonObject books = ReadWorkbooksWithLibreOffice(paths, "0-4,65534-65535");
    ASSERT_EQ(books.size(), int(paths.size()));
    for (size_t n = 0; n < paths.size(); ++n) {
        const Case& c = kCases[n];
        const ExportData& d = data[n];
        SCOPED_TRACE(c.name);
        QJsonObject book = books[QString::fromStdString(paths[n])].toObject();
        QJsonArray sheets = book["sheets"].toArray();
        const int written = c.stopAt >= 0 ? c.stopAt : c.rows;
        const int first = c.withHeader ? 1 : 0;
        const int t = c.withTime ? 1 : 0;
        QJsonObject s = sheets[0].toObject();
        EXPECT_EQ(s["name"].toString().toStdString(), "Sheet1");
        // Leaving here also protects the code below, which reads c.ids[0] and would go out of
        // range without channels.
        if (c.ids.empty() || written == 0) {
            EXPECT_EQ(s["nrows"].toInt(), 0);
            continue;
        }
        // For the long case this is min(65537, 65535) = 65535; for the stopped one it is 3.
        const int onSheet1 = std::min(written, 65536 - first);
        EXPECT_EQ(s["nrows"].toInt(), first + onSheet1);
        EXPECT_EQ(s["ncols"].toInt(), t + int(c.ids.size()));
        if (c.withHeader) {
            EXPECT_EQ(Cell(s, 0, 0), Text("时间(s)"));
            // Ids 0, 9 and 1 are the first channels of the cases that have a header and get this
            // far. They also have the time column, so the first label is in column 1.
            EXPECT_EQ(Cell(s, 0, 1), Text(c.ids[0] == 0 ? "1_1" : c.ids[0] == 9 ? "2_2" : "1_2"));
        }
        const int valueDecimals = c.withTime ? 4 : 3;
        // First and last data row of Sheet1; for the long case the last one is at the seam.
        for (int i : {0, onSheet1 - 1}) {
            if (c.withTime) {
                EXPECT_EQ(CellNumber(s, first + i, 0), Typed(double(d.times[i]), 3)) << i;
            }
            EXPECT_EQ(CellNumber(s, first + i, t), Typed(d.data[size_t(i)], valueDecimals)) << i;
        }
        if (written > onSheet1) {
            ASSERT_EQ(sheets.size(), 2);
            QJsonObject s2 = sheets[1].toObject();
            EXPECT_EQ(s2["name"].toString().toStdString(), "Sheet2");
            EXPECT_EQ(s2["nrows"].toInt(), first + written - onSheet1);
            EXPECT_EQ(Cell(s2, 0, 0), Text("时间(s)"));
            // Because rows count from zero, onSheet1 is also the index of the first row that went
            // to Sheet2.
            EXPECT_EQ(CellNumber(s2, first, 1), Typed(d.data[size_t(onSheet1)], 4));
        }
        if (c.ids.size() > 1) {
            EXPECT_EQ(Cell(s, 0, 2), Text("3_2"));
            // The second channel's values start at element c.rows. In the case with ids 0 and 17
            // that is element 4, 2.46913578, expected as 2.4691 in the first row below the header.
            EXPECT_EQ(CellNumber(s, 1, 2), Typed(d.data[size_t(c.rows)], 4));
        }
    }
}
