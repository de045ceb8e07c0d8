// Workbook and MAT exports as the program hands them to the libraries: one
// column-major matrix per file, its rows, columns, channel identifiers and
// row times, the file names by save mode, and what a stopped workbook or a
// failed MAT file does to the rest of the run.
#include <deque>

#include "platform/Numbers.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/ExportTestSupport.h"

namespace vqtest {
namespace {

struct MatrixCall {
    std::string path;
    ExportMatrix matrix;
};

class RecordingWriter : public CExportMatrixWriter {
public:
    int Write(const std::string& path, const ExportMatrix& m) override {
        calls.push_back({path, m});
        if (results.empty()) return 1;
        const int r = results.front();
        results.pop_front();
        return r;
    }
    std::vector<MatrixCall> calls;
    std::deque<int> results;
};

class GraphMatrixExport : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        OpenRecordedProject(10000, 9);
        host.m_fMsPerSample = 0.5f;
        host.m_fSampleFrequency = 2000.0f;
        SetActiveChannels({0, 1, 4, 9, 10});
        // A voltage channel with a quadratic and a correction: its values are
        // those the view shows, not raw x strain per count.
        g_ChannelTable[4].kind = kKindVoltage;
        g_ChannelTable[4].voltsPerCount = 0.002f;
        g_ChannelTable[4].strainFactor = 7.0f;
        g_ChannelTable[4].strainPerCount = 0.014f;
        g_ChannelTable[4].quadA = 0.25f;
        g_ChannelTable[4].quadB = 3.0f;
        g_ChannelTable[4].quadC = -2.0f;
        g_ChannelTable[4].correctionScale = 1.5f;
        for (int c : {0, 1, 4, 9, 10}) m_samples[c] = Ramp(10000, 37 * c);
        for (int c : {0, 1, 4, 9, 10}) WriteChannelFile(c, m_samples[c]);
    }
    int Export(CGraphDataExport::Kind kind, const CGraphViewState& view,
               const std::vector<const CGraphViewState*>& views, const SaveDataChoices& c) {
        CGraphDataExport e(view, views, c);
        if (!e.MarkChannels(kind) || !e.ComputeSampleRange()) return -1;
        return e.WriteMatrices({m_dir.Path(), "t", kind == CGraphDataExport::kMat ? "mat" : "xls"}, kind,
                               &writer);
    }
    // Every element of column k is the view's value of channel c at first + r.
    void ExpectColumn(const ExportMatrix& m, int k, int channel, int first) {
        for (int r = 0; r < m.rows; ++r) {
            ASSERT_EQ(m.data[static_cast<size_t>(k) * m.rows + r],
                      static_cast<double>(ConvertRawToValue(m_samples[channel][first + r], channel)))
                << "column " << k << " row " << r;
        }
    }
    std::vector<int16_t> m_samples[kMaxChannels];
    RecordingWriter writer;
};

TEST_F(GraphMatrixExport, OneFileIsOneColumnMajorMatrixOfTheMarkedChannels) {
    auto view = ViewOf(1, {4, 0, 9}, 10000);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 2;
    ASSERT_EQ(Export(CGraphDataExport::kMat, *view, {view.get()}, c), 1);
    ASSERT_EQ(writer.calls.size(), 1u);
    const ExportMatrix& m = writer.calls[0].matrix;
    EXPECT_EQ(writer.calls[0].path, m_dir.File("t.mat"));
    EXPECT_EQ(m.rows, 10000);
    EXPECT_EQ(m.columns, 3);
    ASSERT_EQ(m.data.size(), 30000u);
    EXPECT_EQ(m.ids, (std::vector<short>{0, 4, 9}));  // list order
    ExpectColumn(m, 0, 0, 0);
    ExpectColumn(m, 1, 4, 0);
    ExpectColumn(m, 2, 9, 0);
    EXPECT_EQ(m.sampleFrequency, 2000.0);
}

// The workbook's times are the time column's values: its rounding, seconds or
// in torsion tests the record index x SetRate, and late rows exact.
TEST_F(GraphMatrixExport, TimesAreTheTimeColumnsValues) {
    auto view = ViewOf(1, {0}, 20000000);
    struct Case {
        float period, rate;
        int mode;
        int first;
        int decimals;
        double times[3];
    };
    const Case cases[] = {
        {0.3f, 1.0f, 0, 7, 1, {0.0021, 0.0024, 0.0027}},  // 4 decimals of 0.3 ms rows
        {4.0f, 2.5f, 0, 1, 0, {0.01, 0.02, 0.03}},        // 10 ms per row, 3 decimals
        {5.0f, 2.5f, 1, 1, 0, {2.5, 5.0, 7.5}},           // torsion: index x 2.5
        {1.0f, 1.0f, 0, 16384001, 0, {16384.001, 16384.002, 16384.003}},
    };
    for (const Case& k : cases) {
        writer.calls.clear();
        host.m_fMsPerSample = k.period;
        host.m_fSetRate = k.rate;
        host.m_nMeasureMode = k.mode;
        SaveDataChoices c;
        c.m_nDataRange = 2;
        c.m_nStartSample = k.first;
        c.m_nSampleCount = 3;
        c.m_nSaveMode = 2;
        ASSERT_EQ(Export(CGraphDataExport::kExcel, *view, {view.get()}, c), 1);
        ASSERT_EQ(writer.calls.size(), 1u);
        const ExportMatrix& m = writer.calls[0].matrix;
        EXPECT_EQ(m.decimals, k.decimals);
        ASSERT_EQ(m.times.size(), 3u);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(m.times[r], k.times[r]) << k.period << " " << k.mode << " " << r;
    }
    host.m_fMsPerSample = 0.3f;
    host.m_fSetRate = 1.0f;
    host.m_nMeasureMode = 0;
    SaveDataChoices c;
    c.m_nDataRange = 2;
    c.m_nStartSample = 7;
    c.m_nSampleCount = 3;
    c.m_nSaveMode = 2;
    writer.calls.clear();
    ASSERT_EQ(Export(CGraphDataExport::kExcel, *view, {view.get()}, c), 1);
    ExpectColumn(writer.calls[0].matrix, 0, 0, 7);
}

// A matrix large enough to be shared among threads, its channels of every
// kind of conversion, one data file shorter than the record: every element is
// the per-sample conversion of its count, the rows the short file lacks that
// of a zero count, in one file and in per-channel files that reuse the matrix.
TEST_F(GraphMatrixExport, ALargeMatrixHoldsEveryChannelsValuesAndZeroCountsPastAShortFile) {
    const int rows = 150000;
    const std::vector<int> channels = {0, 1, 4, 9, 10};
    OpenRecordedProject(rows, rows / 1024);
    SetActiveChannels(channels);
    g_ChannelTable[1].kind = kKindStrain;
    g_ChannelTable[1].strainPerCount = 0.125f;
    g_ChannelTable[1].correctionOffset = 3.0f;
    g_ChannelTable[9].kind = kKindPulse;
    g_ChannelTable[9].quadA = 0.5f;
    g_ChannelTable[9].quadB = 1.0f;
    g_ChannelTable[9].quadC = -7.0f;
    g_ChannelTable[10].polyEnabled = 1;
    g_ChannelTable[10].voltsPerCount = 0.01f;
    g_ChannelTable[10].quadC = 0.5f;
    g_ChannelTable[10].polyOrder = 2;
    g_ChannelTable[10].polyCoef[0] = 1.0f;
    g_ChannelTable[10].polyCoef[1] = -2.0f;
    g_ChannelTable[10].polyCoef[2] = 0.25f;
    const int shortRows = 100000;  // channel 9's file ends early
    for (int c : channels) {
        m_samples[c] = Ramp(rows, 1000 * c + 11);
        for (int16_t& v : m_samples[c]) v = static_cast<int16_t>(v * (c % 2 ? -3 : 4));
        std::vector<int16_t> file = m_samples[c];
        if (c == 9) file.resize(shortRows);
        WriteChannelFile(c, file);
    }
    for (int r = shortRows; r < rows; ++r) m_samples[9][static_cast<size_t>(r)] = 0;
    auto view = ViewOf(1, channels, rows);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    for (int mode : {2, 0}) {
        writer.calls.clear();
        c.m_nSaveMode = mode;
        ASSERT_EQ(Export(CGraphDataExport::kMat, *view, {view.get()}, c), 1) << mode;
        ASSERT_EQ(writer.calls.size(), mode == 2 ? 1u : channels.size()) << mode;
        for (size_t f = 0; f < writer.calls.size(); ++f) {
            const ExportMatrix& m = writer.calls[f].matrix;
            ASSERT_EQ(m.rows, rows);
            ASSERT_EQ(m.data.size(), static_cast<size_t>(rows) * m.columns);
            for (int k = 0; k < m.columns; ++k) {
                const int channel = channels[mode == 2 ? static_cast<size_t>(k) : f];
                EXPECT_EQ(m.ids[static_cast<size_t>(k)], channel);
                ExpectColumn(m, k, channel, 0);
            }
            EXPECT_TRUE(m.times.empty());  // only a workbook shows the times
        }
    }
}

TEST_F(GraphMatrixExport, PerChannelFilesAreNamedByTheirLabels) {
    auto view = ViewOf(1, {0, 4}, 10000);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    ASSERT_EQ(Export(CGraphDataExport::kExcel, *view, {view.get()}, c), 1);
    ASSERT_EQ(writer.calls.size(), 2u);
    EXPECT_EQ(writer.calls[0].path, m_dir.File("t_CH001.xls"));
    EXPECT_EQ(writer.calls[1].path, m_dir.File("t_CH005.xls"));
    EXPECT_EQ(writer.calls[1].matrix.columns, 1);
    EXPECT_EQ(writer.calls[1].matrix.ids, (std::vector<short>{4}));
    ExpectColumn(writer.calls[1].matrix, 0, 4, 0);
}

TEST_F(GraphMatrixExport, PerWindowWorkbookNamesJoinModuleAndChannel) {
    auto first = ViewOf(1, {0, 1, 9, 10}, 10000);
    auto second = ViewOf(2, {128}, 10000);  // virtual lines only: no file
    auto third = ViewOf(1, {9}, 10000);
    SaveDataChoices c;
    c.m_nChannelRange = 1;
    c.m_nDataRange = 1;
    c.m_nSaveMode = 1;
    c.m_nWindowSuffix = 1;
    ASSERT_EQ(Export(CGraphDataExport::kExcel, *first, {first.get(), second.get(), third.get()}, c), 1);
    ASSERT_EQ(writer.calls.size(), 2u);
    EXPECT_EQ(writer.calls[0].path, m_dir.File("t_1-1_1-2_2-2_2-3.xls"));
    EXPECT_EQ(writer.calls[0].matrix.columns, 4);
    EXPECT_EQ(writer.calls[0].matrix.ids, (std::vector<short>{0, 1, 9, 10}));
    ExpectColumn(writer.calls[0].matrix, 3, 10, 0);
    EXPECT_EQ(writer.calls[1].path, m_dir.File("t_2-2.xls"));

    writer.calls.clear();
    c.m_nWindowSuffix = 0;
    ASSERT_EQ(Export(CGraphDataExport::kMat, *first, {first.get(), second.get(), third.get()}, c), 1);
    ASSERT_EQ(writer.calls.size(), 2u);
    EXPECT_EQ(writer.calls[0].path, m_dir.File("tWin1.mat"));
    EXPECT_EQ(writer.calls[1].path, m_dir.File("tWin3.mat"));  // numbered by registry place
    ExpectColumn(writer.calls[1].matrix, 0, 9, 0);
}

TEST_F(GraphMatrixExport, AStoppedWorkbookEndsThePerChannelRunButNotThePerWindowOne) {
    auto view = ViewOf(1, {0, 1, 4}, 10000);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    writer.results = {1, 0, 1};
    EXPECT_EQ(Export(CGraphDataExport::kExcel, *view, {view.get()}, c), 1);
    EXPECT_EQ(writer.calls.size(), 2u);  // the third workbook is not made
    EXPECT_TRUE(scripted.boxes.empty());

    writer.calls.clear();
    auto other = ViewOf(1, {9}, 10000);
    c.m_nChannelRange = 1;
    c.m_nSaveMode = 1;
    writer.results = {0, 1};
    EXPECT_EQ(Export(CGraphDataExport::kExcel, *view, {view.get(), other.get()}, c), 1);
    EXPECT_EQ(writer.calls.size(), 2u);
}

TEST_F(GraphMatrixExport, AMatFileTheLibraryCouldNotWriteIsReported) {
    auto view = ViewOf(1, {0, 1, 4}, 10000);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    writer.results = {1, 0};
    EXPECT_EQ(Export(CGraphDataExport::kMat, *view, {view.get()}, c), 0);
    EXPECT_EQ(writer.calls.size(), 2u);
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "另存为Matlab Workspace文件失败\n" + m_dir.File("t_CH002.mat"));
}

// A workbook the library could not write was reported by the library: the
// run ends there, in every save mode, with no message of its own.
TEST_F(GraphMatrixExport, AWorkbookTheLibraryFailedEndsTheRunWithoutAnotherMessage) {
    auto view = ViewOf(1, {0, 1, 4}, 10000);
    auto other = ViewOf(1, {9}, 10000);
    for (int mode : {0, 1}) {
        writer.calls.clear();
        writer.results = {CExportMatrixWriter::kFailedReported, 1, 1};
        SaveDataChoices c;
        c.m_nChannelRange = 1;
        c.m_nDataRange = 1;
        c.m_nSaveMode = mode;
        EXPECT_EQ(Export(CGraphDataExport::kExcel, *view, {view.get(), other.get()}, c), 0) << mode;
        EXPECT_EQ(writer.calls.size(), 1u) << mode;
        EXPECT_TRUE(scripted.boxes.empty()) << mode;
    }
}

TEST_F(GraphMatrixExport, AMissingDataFileEndsTheRunWithItsMessage) {
    SetActiveChannels({0, 1, 4, 9, 10, 20});
    auto view = ViewOf(1, {0, 20}, 10000);
    SaveDataChoices c;
    c.m_nDataRange = 1;
    for (int mode : {0, 2}) {
        writer.calls.clear();
        scripted.boxes.clear();
        c.m_nSaveMode = mode;
        EXPECT_EQ(Export(CGraphDataExport::kMat, *view, {view.get()}, c), 1);
        EXPECT_EQ(writer.calls.size(), mode == 0 ? 1u : 0u) << mode;
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, "数据文件 " + GetChannelDataFilePath(m_dir.Path(), "test", 20) +
                                                 " 不存在，无法继续完成该操作");
    }
}

}  // namespace
}  // namespace vqtest
