// Line data files and buffers: file names, opening, the shown window read
// from the files, the full-record envelope, and the curve points drawn from
// the buffers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

class GraphViewDataFiles : public GraphViewTest {
protected:
    // A view of the given lines, its paths built, ready to read.
    std::unique_ptr<CGraphViewState> ViewOf(int lineType, const std::vector<int>& lines) {
        auto v = std::make_unique<CGraphViewState>();
        v->LineType = lineType;
        v->LineCount = static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) v->LineData[i] = lines[i];
        return v;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }
};

struct PathCase {
    int lineType;
    int channel;
    const char* showType;
    const char* file;
};

TEST_F(GraphViewDataFiles, EachKindOfLineNamesItsFileInTheProjectFolder) {
    const PathCase cases[] = {
        {1, 0, "ε1", "testCH001.tim"},   {1, 127, "ε1", "testCH128.tim"},
        {3, 3, "σ2", "testybh3.str4"},  {3, 1, "ε1", "testybh1.str1"},
        {3, 2, "ψ", "testybh2.str6"},   {3, 2, "τ_Max", "testybh2.str5"},
        {3, 2, "other", "testybh2.tim"}, {2, 128, "ε1", "test_V001.vir"},
        {2, 130, "ε1", "test_V003.vir"},
    };
    for (const PathCase& c : cases) {
        ASSERT_TRUE(WriteFileReplacing(m_dir.File(c.file), std::string(2048, '\0')));
        auto v = ViewOf(c.lineType, {c.channel});
        v->YBHShowType = c.showType;
        EXPECT_EQ(v->BuildDataFilePaths(), 1) << c.file;
        EXPECT_EQ(v->m_strDataPath[0], m_dir.Path() + "/" + c.file);
        EXPECT_EQ(host.m_nReadLineKind, c.lineType);
        EXPECT_EQ(host.m_strYBHShowType, c.showType);
    }
}

TEST_F(GraphViewDataFiles, MissingFileStopsThePathsWithoutAMessage) {
    WriteChannelFile(0, Ramp(10));
    WriteChannelFile(2, Ramp(10));
    auto v = ViewOf(1, {0, 1, 2});
    EXPECT_EQ(v->BuildDataFilePaths(), 0);
    EXPECT_EQ(v->m_strDataPath[0], m_dir.File("testCH001.tim"));
    EXPECT_EQ(v->m_strDataPath[1], m_dir.File("testCH002.tim"));
    EXPECT_EQ(v->m_strDataPath[2], "");  // not built after the missing one
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(GraphViewDataFiles, ShownWindowIsReadFromItsStartInTheRecord) {
    const std::vector<int16_t> ch0 = Ramp(5000, 0);
    std::vector<int16_t> ch5(5000);
    for (int i = 0; i < 5000; ++i) ch5[static_cast<size_t>(i)] = static_cast<int16_t>(-i);
    WriteChannelFile(0, ch0);
    WriteChannelFile(5, ch5);
    host.m_bProjectOpen = true;
    auto v = ViewOf(1, {0, 5});
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    v->NowStartData = 2048;
    v->m_nPoints = v->m_nWindowWidth = 1024;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->m_nBufferLength, 1024);
    EXPECT_EQ(v->LoadScreenData(), 2048);  // bytes of the last read
    for (int k = 0; k < 1024; ++k) {
        ASSERT_EQ(v->m_pRawData[0][k], ch0[static_cast<size_t>(2048 + k)]) << k;
        ASSERT_EQ(v->m_pRawData[1][k], ch5[static_cast<size_t>(2048 + k)]) << k;
    }
    for (int i = 0; i < CGraphViewState::kMaxLines; ++i) EXPECT_FALSE(v->m_fileData[i].IsOpen());
}

TEST_F(GraphViewDataFiles, VirtualLineReadsFloatsFromItsStart) {
    std::vector<float> values(3000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = 0.25f * static_cast<float>(i) - 100.0f;
    WriteFloatFile("_V003.vir", values);
    host.m_bProjectOpen = true;
    auto v = ViewOf(2, {130});
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    v->NowStartData = 700;
    v->m_nPoints = v->m_nWindowWidth = 512;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->LoadScreenData(), 512 * 4);
    for (int k = 0; k < 512; ++k) ASSERT_EQ(v->m_pVirtualData[0][k], values[static_cast<size_t>(700 + k)]);
    EXPECT_EQ(v->LineValue(0, 3), values[703]);
}

TEST_F(GraphViewDataFiles, RosetteLineReadsFloatsOfItsResult) {
    std::vector<float> values = {1.5f, -2.5f, 3.5f, 4.5f};
    WriteFloatFile("ybh3.str4", values);
    host.m_bProjectOpen = true;
    auto v = ViewOf(3, {3});
    v->YBHShowType = "σ2";
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    v->m_nPoints = 4;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->LoadScreenData(), 16);
    EXPECT_EQ(v->m_pRosetteData[0][1], -2.5f);
    EXPECT_EQ(v->LineValue(0, 3), 4.5f);
}

// A window near the end of the file reads short; the rest of the buffer must
// not keep the samples of the window shown before.
TEST_F(GraphViewDataFiles, ShortReadAtTheEndLeavesZerosNotTheOldWindow) {
    WriteChannelFile(0, Ramp(1500, 1));
    host.m_bProjectOpen = true;
    auto v = ViewOf(1, {0});
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    v->m_nPoints = 1024;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    ASSERT_EQ(v->LoadScreenData(), 2048);
    EXPECT_EQ(v->m_pRawData[0][1000], 1001);
    v->NowStartData = 1000;
    EXPECT_EQ(v->LoadScreenData(), 500 * 2);
    EXPECT_EQ(v->m_pRawData[0][0], 1001);
    EXPECT_EQ(v->m_pRawData[0][499], 1500);
    EXPECT_EQ(v->m_pRawData[0][500], 0);
    EXPECT_EQ(v->m_pRawData[0][1000], 0);
}

TEST_F(GraphViewDataFiles, WindowBeyondTheFileReadsNothing) {
    WriteChannelFile(0, Ramp(100));
    host.m_bProjectOpen = true;
    auto v = ViewOf(1, {0});
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    v->m_nPoints = 64;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    v->NowStartData = 5000;
    EXPECT_EQ(v->LoadScreenData(), 0);
}

TEST_F(GraphViewDataFiles, MissingFileAtOpeningIsReportedAndTheOpenedFilesClosed) {
    const std::string first = WriteChannelFile(0, Ramp(10));
    const std::string third = WriteChannelFile(2, Ramp(10));
    auto v = ViewOf(1, {0, 1, 2});
    v->m_strDataPath[0] = first;
    v->m_strDataPath[1] = m_dir.File("testCH002.tim");
    v->m_strDataPath[2] = third;
    EXPECT_EQ(v->OpenDataFiles(), 0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, m_dir.File("testCH002.tim") + "文件不存在，无法打开。");
    EXPECT_EQ(sink.boxes[0].icon, MsgIcon::Warning);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(v->m_fileData[i].IsOpen()) << i;
    // A reload fails the same way and leaves the buffers alone.
    host.m_bProjectOpen = true;
    v->m_nPoints = 8;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    v->m_pRawData[0][0] = 42;
    EXPECT_EQ(v->LoadScreenData(), 0);
    EXPECT_EQ(v->m_pRawData[0][0], 42);
}

TEST_F(GraphViewDataFiles, FileThatCannotBeOpenedIsReportedNotRead) {
    // A folder where the data file should be: it exists but is no file.
    const std::string path = m_dir.File("testCH001.tim");
    ASSERT_TRUE(MakeDirs(path));
    auto v = ViewOf(1, {0});
    v->m_strDataPath[0] = path;
    EXPECT_EQ(v->OpenDataFiles(), 0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_NE(sink.boxes[0].text.find(path), std::string::npos);
    EXPECT_FALSE(v->m_fileData[0].IsOpen());
}

// Reading for the display must not make a read-only record writable; only
// the editing commands open the files for writing.
TEST_F(GraphViewDataFiles, ReadingLeavesAReadOnlyFileAsItIs) {
    const std::string path = WriteChannelFile(0, Ramp(2048, 7));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, &before));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    host.m_bProjectOpen = true;
    auto v = ViewOf(1, {0});
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    v->m_nPoints = 1024;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->LoadScreenData(), 2048);
    EXPECT_EQ(v->m_pRawData[0][3], 10);
    EXPECT_EQ(Mode(path), 0444u);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, &after));
    EXPECT_EQ(after, before);

    ASSERT_EQ(v->OpenDataFiles(true), 1);  // the editing commands' way
    EXPECT_NE(Mode(path) & 0200, 0u);
    v->CloseDataFiles();
}

TEST_F(GraphViewDataFiles, BuffersHoldTheWindowOrTheLiveRing) {
    auto v = ViewOf(1, {0, 1});
    v->m_nPoints = 2;
    v->m_nWindowWidth = 2;
    host.m_bProjectOpen = true;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->m_nWindowWidth, 4);  // raised to at least 4
    EXPECT_EQ(v->m_nBufferLength, 2);
    ASSERT_NE(v->m_pRosetteData[1], nullptr);
    ASSERT_NE(v->m_pVirtualData[1], nullptr);
    EXPECT_EQ(v->m_pRawData[2], nullptr);

    host.m_bProjectOpen = false;  // live sampling
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->m_nBufferLength, 20480);
    EXPECT_EQ(v->m_pVirtualData[1][20479], 0.0f);
}

// ------------------------------------------------------------ envelope

struct Column {
    float first, max, min;
};

std::vector<Column> ExpectedEnvelope(const std::vector<int16_t>& s, int perColumn) {
    std::vector<Column> cols(1024, Column{0, 0, 0});
    for (int j = 0; j < 1024; ++j) {
        const size_t a = static_cast<size_t>(j) * static_cast<size_t>(perColumn);
        if (a >= s.size()) break;
        const float v0 = s[a];
        Column c{v0, v0, v0};
        for (size_t i = a; i < a + static_cast<size_t>(perColumn) && i < s.size(); ++i) {
            c.max = std::max<float>(c.max, s[i]);
            c.min = std::min<float>(c.min, s[i]);
        }
        cols[static_cast<size_t>(j)] = c;
    }
    return cols;
}

std::vector<int16_t> Irregular(int n) {
    std::vector<int16_t> s(static_cast<size_t>(n));
    uint32_t x = 12345;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(static_cast<int>((x >> 16) % 16000) - 8000);
    }
    return s;
}

TEST_F(GraphViewDataFiles, EnvelopeHasOneColumnPerBlockShareOfTheRecord) {
    // 5 blocks: S = 5, column 0 = samples 0..4, column 1023 = 5115..5119.
    // 80 blocks: the reads cross the boundaries of the work chunks.
    for (int blocks : {5, 80}) {
        const std::vector<int16_t> s = Irregular(blocks * 1024);
        WriteChannelFile(0, s);
        OpenRecordedProject(blocks * 1024, blocks);
        auto v = ViewOf(1, {0});
        ASSERT_EQ(v->BuildDataFilePaths(), 1);
        ASSERT_EQ(v->AllocLineBuffers(), 1);
        v->m_bFullRecord = 1;
        EXPECT_GT(v->LoadScreenData(), 0) << blocks;
        EXPECT_EQ(v->FullRecordColumns(), 1024);
        const std::vector<Column> want = ExpectedEnvelope(s, blocks);
        for (int j = 0; j < 1024; ++j) {
            ASSERT_EQ(v->m_fFullFirst[0][j], want[static_cast<size_t>(j)].first) << blocks << " " << j;
            ASSERT_EQ(v->m_fFullMax[0][j], want[static_cast<size_t>(j)].max) << blocks << " " << j;
            ASSERT_EQ(v->m_fFullMin[0][j], want[static_cast<size_t>(j)].min) << blocks << " " << j;
        }
    }
}

// A record whose last block is partial: the columns share it evenly, so the
// final samples have columns of their own and the envelope reaches the
// graph's right edge.
TEST_F(GraphViewDataFiles, EnvelopeSharesARecordWithAPartialLastBlock) {
    const struct {
        int samples, perColumn, columns;
    } cases[] = {{9880, 10, 988}, {1025, 2, 513}, {1024 * 7 + 1, 8, 897}};
    for (const auto& c : cases) {
        const std::vector<int16_t> s = Irregular(c.samples);
        WriteChannelFile(0, s);
        OpenRecordedProject(c.samples, c.samples / 1024);
        auto v = ViewOf(1, {0});
        ASSERT_EQ(v->BuildDataFilePaths(), 1);
        ASSERT_EQ(v->AllocLineBuffers(), 1);
        v->m_bFullRecord = 1;
        EXPECT_GT(v->LoadScreenData(), 0) << c.samples;
        ASSERT_EQ(v->FullRecordColumns(), c.columns) << c.samples;
        const std::vector<Column> want = ExpectedEnvelope(s, c.perColumn);
        for (int j = 0; j < c.columns; ++j) {
            ASSERT_EQ(v->m_fFullFirst[0][j], want[static_cast<size_t>(j)].first) << c.samples << " " << j;
            ASSERT_EQ(v->m_fFullMax[0][j], want[static_cast<size_t>(j)].max) << c.samples << " " << j;
            ASSERT_EQ(v->m_fFullMin[0][j], want[static_cast<size_t>(j)].min) << c.samples << " " << j;
        }
        v->m_bDataValid = 1;
        v->OnSize(RECT{0, 0, 600, 400});
        v->InitLineScales();
        v->ComputeFullRecordPixelX();
        std::vector<CGraphViewState::CurveOp> ops;
        v->BuildFullRecordCurve(0, &ops);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().x, v->m_nGraphLeft);
        EXPECT_NEAR(ops.back().x, v->m_nGraphLeft + v->m_nGraphWidth, 1) << c.samples;
    }
}

TEST_F(GraphViewDataFiles, EnvelopeOfAVirtualLineKeepsItsFloats) {
    std::vector<float> f(2048);
    for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(i) * 0.5f;
    f[7] = -99.25f;
    WriteFloatFile("_V001.vir", f);
    OpenRecordedProject(2048, 2);
    auto v = ViewOf(2, {128});
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    v->m_bFullRecord = 1;
    EXPECT_GT(v->LoadScreenData(), 0);
    EXPECT_EQ(v->m_fFullFirst[0][3], 3.0f);  // sample 6
    EXPECT_EQ(v->m_fFullMin[0][3], -99.25f);
    EXPECT_EQ(v->m_fFullMax[0][3], 3.0f);
}

// The header may promise more samples than the file holds (a recording cut
// short): the envelope ends with the samples, and the curve with it.
TEST_F(GraphViewDataFiles, ShortFileEndsTheEnvelopeWhereItsSamplesEnd) {
    const std::vector<int16_t> s = Irregular(3000);
    WriteChannelFile(0, s);
    OpenRecordedProject(5120, 5);
    auto v = ViewOf(1, {0});
    ASSERT_EQ(v->BuildDataFilePaths(), 1);
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    v->m_bFullRecord = 1;
    EXPECT_GT(v->LoadScreenData(), 0);
    EXPECT_EQ(v->FullRecordColumns(), 600);
    EXPECT_EQ(v->m_fFullMax[0][700], v->m_fFullFirst[0][700]);  // no stale numbers
    v->m_bDataValid = 1;
    v->OnSize(RECT{0, 0, 600, 400});
    v->ComputeFullRecordPixelX();
    std::vector<CGraphViewState::CurveOp> ops;
    v->BuildFullRecordCurve(0, &ops);
    EXPECT_EQ(ops.size(), 1u + 599u * 2u);
}

TEST_F(GraphViewDataFiles, EnvelopeCurveStrokesEachColumnAndDotsFlatOnes) {
    auto v = ViewOf(2, {128});
    v->OnSize(RECT{0, 0, 1024 + 90, 400});
    v->InitLineScales();
    v->m_bDataValid = 1;
    v->m_nFullColumnCount = 3;
    const float mins[3] = {0, -1000, 500}, maxs[3] = {0, 2000, 500};
    for (int t = 0; t < 3; ++t) {
        v->m_fFullMin[0][t] = mins[t];
        v->m_fFullMax[0][t] = maxs[t];
    }
    v->ComputeFullRecordPixelX();
    // A record of 1024 samples: its first column at the left edge, its last
    // at the right.
    EXPECT_FLOAT_EQ(v->m_fPixelX, v->m_nGraphWidth / 1023.0f);
    std::vector<CGraphViewState::CurveOp> ops;
    v->BuildFullRecordCurve(0, &ops);
    ASSERT_EQ(ops.size(), 5u);
    const double yf = v->m_fPixelY;
    auto row = [&](float value) { return v->m_nOriginY - static_cast<int>(value * yf); };
    EXPECT_EQ(ops[0].op, CGraphViewState::kMoveTo);
    EXPECT_EQ(ops[0].x, 65);
    EXPECT_EQ(ops[1].op, CGraphViewState::kLineTo);
    EXPECT_EQ(ops[1].y, row(-1000));
    EXPECT_EQ(ops[2].op, CGraphViewState::kLineTo);
    EXPECT_EQ(ops[2].y, row(2000));
    EXPECT_EQ(ops[3].op, CGraphViewState::kLineTo);
    EXPECT_EQ(ops[4].op, CGraphViewState::kSetPixel);
    EXPECT_EQ(ops[4].y, row(500));
    EXPECT_EQ(ops[4].x, static_cast<int>(2 * static_cast<double>(v->m_fPixelX) + 65));
}

// Both displays turn raw counts into values by the same rule, so a channel
// with a polynomial sits at the same level in the normal and the full-record
// display.
TEST_F(GraphViewDataFiles, FullRecordValuesUseTheSameConversionAsTheWindow) {
    ChannelRecord& r = g_ChannelTable[6];
    r.polyEnabled = 1;
    r.polyOrder = 2;
    r.polyCoef[0] = 10.0f;
    r.polyCoef[1] = 2.0f;
    r.polyCoef[2] = 0.01f;
    r.quadC = 3.0f;
    r.voltsPerCount = 0.5f;
    r.correctionScale = 1.5f;
    r.correctionOffset = -4.0f;
    auto v = ViewOf(1, {6});
    v->InitLineScales();
    host.m_bProjectOpen = true;
    v->m_nPoints = 4;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    const int16_t raws[4] = {0, 100, -250, 8000};
    for (int k = 0; k < 4; ++k) {
        v->m_pRawData[0][k] = raws[k];
        const float stored = raws[k];
        EXPECT_FLOAT_EQ(v->EnvelopeValue(0, stored), v->LineValue(0, k)) << raws[k];
        EXPECT_FLOAT_EQ(v->LineValue(0, k), ConvertRawToValue(stored, 6));
    }
    // 100 counts: 0.5 x 100 + 3 = 53; 10 + 2 x 53 + 0.01 x 53^2 = 144.09; x 1.5 - 4.
    EXPECT_NEAR(v->LineValue(0, 1), (10.0 + 106.0 + 28.09) * 1.5 - 4.0, 1e-3);
}

// The full-record columns worked out from every sample: column j holds
// samples j * perColumn on, the last of the 1024 the rest of the record; a
// NaN counts as 0 in the extremes, first and last are as stored.
struct FullColumn {
    float first, min, max, last;
};
template <typename T>
std::vector<FullColumn> EveryColumnOf(const std::vector<T>& s, int64_t perColumn) {
    std::vector<FullColumn> cols;
    for (int j = 0; j < 1024; ++j) {
        const int64_t a = j * perColumn;
        if (a >= static_cast<int64_t>(s.size())) break;
        const int64_t b = j == 1023 ? static_cast<int64_t>(s.size())
                                    : std::min<int64_t>(static_cast<int64_t>(s.size()), a + perColumn);
        FullColumn c{static_cast<float>(s[static_cast<size_t>(a)]), INFINITY, -INFINITY,
                     static_cast<float>(s[static_cast<size_t>(b - 1)])};
        for (int64_t i = a; i < b; ++i) {
            float v = static_cast<float>(s[static_cast<size_t>(i)]);
            if (std::isnan(v)) v = 0;
            c.min = std::min(c.min, v);
            c.max = std::max(c.max, v);
        }
        cols.push_back(c);
    }
    return cols;
}

class GraphViewEnvelope : public GraphViewDataFiles {
protected:
    // The view's full-record columns of its only line against those of the
    // samples; the 1024 columns share the whole record.
    template <typename T>
    void ExpectColumns(CGraphViewState* v, const std::vector<T>& s, const std::string& what) {
        const int64_t perColumn = std::max<int64_t>(1, (static_cast<int64_t>(s.size()) + 1023) / 1024);
        ASSERT_EQ(v->BuildDataFilePaths(), 1) << what;
        ASSERT_EQ(v->AllocLineBuffers(), 1) << what;
        v->m_bFullRecord = 1;
        ASSERT_GT(v->LoadScreenData(), 0) << what;
        const std::vector<FullColumn> want = EveryColumnOf(s, perColumn);
        ASSERT_EQ(v->FullRecordColumns(), static_cast<int>(want.size())) << what;
        for (size_t j = 0; j < want.size(); ++j) {
            ASSERT_EQ(v->m_fFullMin[0][j], want[j].min) << what << " column " << j;
            ASSERT_EQ(v->m_fFullMax[0][j], want[j].max) << what << " column " << j;
            if (std::isnan(want[j].first))
                ASSERT_TRUE(std::isnan(v->m_fFullFirst[0][j])) << what << " column " << j;
            else
                ASSERT_EQ(v->m_fFullFirst[0][j], want[j].first) << what << " column " << j;
            if (std::isnan(want[j].last))
                ASSERT_TRUE(std::isnan(v->m_fFullLast[0][j])) << what << " column " << j;
            else
                ASSERT_EQ(v->m_fFullLast[0][j], want[j].last) << what << " column " << j;
        }
    }
};

// Records of every size against the columns of their samples: shorter than
// an envelope block, columns narrower and wider than a block, boundaries on
// and off the block edges, the last columns short, and floats with NaN in
// them.
TEST_F(GraphViewEnvelope, ColumnsFromTheLevelsAreTheColumnsOfEverySample) {
    const struct {
        int samples;
        int blocks;  // the header's block count
    } cases[] = {
        {1, 1},          {200, 1},           {5 * 1024 + 3, 5},    {256 * 1024, 256},
        {255 * 1024 + 9, 255}, {300 * 1024 + 777, 300}, {513 * 1024 + 1, 513}, {2000 * 1024 + 1500, 2000},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> s = Irregular(c.samples);
        // Long stretches of one value and a lone extreme inside a block.
        for (int i = c.samples / 3; i < c.samples / 2; ++i) s[static_cast<size_t>(i)] = 77;
        s[static_cast<size_t>(c.samples / 2)] = 32767;
        s[static_cast<size_t>(c.samples - 1)] = -32768;
        WriteChannelFile(0, s);
        OpenRecordedProject(c.samples, c.blocks);
        auto v = ViewOf(1, {0});
        ExpectColumns(v.get(), s, "counts " + std::to_string(c.samples));
    }
    for (const int samples : {3000, 300 * 1024 + 5}) {
        std::vector<float> f(static_cast<size_t>(samples));
        uint32_t x = 5;
        for (size_t i = 0; i < f.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            f[i] = static_cast<float>(static_cast<int>(x >> 20) - 2048) * 0.25f;
            if (x % 53 == 0) f[i] = std::nanf("");
        }
        f[0] = std::nanf("");
        WriteFloatFile("_V001.vir", f);
        const int blocks = std::max(1, samples / 1024);
        OpenRecordedProject(samples, blocks);
        auto v = ViewOf(2, {128});
        ExpectColumns(v.get(), f, "floats " + std::to_string(samples));
    }
}

// The envelope is kept between loads and follows every change of its file:
// samples rewritten in place, appended, cut off, the file replaced, and a
// change made outside this program.
TEST_F(GraphViewEnvelope, EnvelopeFollowsEveryChangeOfItsFile) {
    const int n = 300 * 1024 + 100;
    std::vector<int16_t> s = Irregular(n);
    const std::string path = WriteChannelFile(0, s);
    OpenRecordedProject(n, 300);
    auto v = ViewOf(1, {0});
    ExpectColumns(v.get(), s, "first load");
    ExpectColumns(v.get(), s, "unchanged");

    auto writeAt = [&](int64_t sample, const std::vector<int16_t>& values) {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
        ASSERT_TRUE(f.Seek(kDataFileHeaderArea + sample * 2));
        ASSERT_TRUE(f.Write(values.data(), values.size() * 2));
        ASSERT_TRUE(f.Close());
        for (size_t i = 0; i < values.size(); ++i) {
            if (static_cast<size_t>(sample) + i < s.size())
                s[static_cast<size_t>(sample) + i] = values[i];
            else
                s.push_back(values[i]);
        }
    };
    // An edit from the middle on (smoothing, a correction).
    writeAt(150000, std::vector<int16_t>(500, 9999));
    ExpectColumns(v.get(), s, "rewritten in place");
    // A single sample far into a block.
    writeAt(1000, std::vector<int16_t>{-31000});
    ExpectColumns(v.get(), s, "one sample");
    // Appended samples; the header then counts more blocks.
    writeAt(static_cast<int64_t>(s.size()), Irregular(40000));
    OpenRecordedProject(static_cast<int>(s.size()), static_cast<int>(s.size() / 1024));
    ExpectColumns(v.get(), s, "appended");
    // Cut short (a deletion rewrites the file and shortens it).
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
        ASSERT_TRUE(f.SetLength(kDataFileHeaderArea + 200000 * 2));
        ASSERT_TRUE(f.Close());
        s.resize(200000);
    }
    OpenRecordedProject(200000, 195);
    ExpectColumns(v.get(), s, "cut short");
    // Replaced by another file of the same size.
    std::vector<int16_t> other = Irregular(200000);
    std::reverse(other.begin(), other.end());
    {
        const std::string tmp = path + ".new";
        WriteSampleArea(tmp, other.data(), other.size() * 2);
        ASSERT_EQ(std::rename(tmp.c_str(), path.c_str()), 0);
    }
    s = other;
    ExpectColumns(v.get(), s, "replaced");
    // Written by another program: no note of it, only its size and times.
    {
        std::vector<int16_t> tail(3000, -5);
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, tail.data(), tail.size() * 2), static_cast<ssize_t>(tail.size() * 2));
        ::close(fd);
        s.insert(s.end(), tail.begin(), tail.end());
    }
    OpenRecordedProject(static_cast<int>(s.size()), 195);
    ExpectColumns(v.get(), s, "outside");
}

// ------------------------------------------------------------ curve points

// Pixels of a polyline as the GDI paints it with a one-pixel pen: every
// segment without its end point. The picture is 1024 x 1024 pixels.
std::vector<uint8_t> Rasterize(const std::vector<POINT>& pts) {
    std::vector<uint8_t> px(1024 * 1024, 0);
    auto set = [&](int x, int y) {
        if (x >= 0 && x < 1024 && y >= 0 && y < 1024) px[static_cast<size_t>(y) * 1024 + x] = 1;
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        int x0 = pts[i - 1].x, y0 = pts[i - 1].y;
        const int x1 = pts[i].x, y1 = pts[i].y;
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (!(x0 == x1 && y0 == y1)) {
            set(x0, y0);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    return px;
}

// The same curve drawn to every sample, as the straightforward drawing does.
std::vector<POINT> EverySample(const CGraphViewState& v, int line) {
    std::vector<POINT> pts;
    const double yf = static_cast<double>(v.ZoomY) * v.m_fPixelY;
    // A NaN sample stands on the row of 0.
    auto row = [&](float value) {
        if (std::isnan(value)) value = 0;
        return static_cast<int>((v.m_nOriginY - static_cast<int>(value * yf)) * static_cast<double>(v.m_fPrintScaleY));
    };
    pts.push_back(POINT{static_cast<int>(v.m_nGraphLeft * static_cast<double>(v.m_fPrintScaleX)),
                        row(v.LineValue(line, v.ScreenDataLeft))});
    for (int j = v.ScreenDataLeft + 1; j <= v.ScreenDataRight; ++j) {
        const int x = static_cast<int>(((j - v.m_nLogXMin) * static_cast<double>(v.m_fPixelX) + v.m_nGraphLeft) *
                                       static_cast<double>(v.m_fPrintScaleX));
        pts.push_back(POINT{x, row(v.LineValue(line, j))});
    }
    return pts;
}

// A wide window is drawn with a few points per pixel column; it must paint
// exactly the pixels that drawing to every sample paints.
TEST_F(GraphViewDataFiles, ReducedCurvePaintsTheSamePixelsAsEverySample) {
    const struct {
        const char* name;
        int samples;
        std::vector<float> pattern;  // repeated; empty: pseudo-random
        float last = 0;              // the last sample, when not 0
    } cases[] = {
        {"random wide", 50000, {}},
        {"random narrow", 700, {}},
        // The last column ends at an extreme that it reached before...
        {"minimum at the end", 4096, {2500, 0, 4000, 0}},
        {"maximum at the end", 4096, {2500, 4000, 0, 4000}},
        // ... or at one that it reaches only there.
        {"new minimum at the end", 4096, {2500, 4000, 0, 3000}, -4000},
        {"new maximum at the end", 4096, {2500, 4000, 0, 3000}, 4900},
        {"flat", 5000, {100}},
        {"saw", 30000, {0, 1000, 2000, 3000, 4000, 3000, 2000, 1000}},
    };
    for (const auto& c : cases) {
        // Whether the last sample shares its pixel column with others depends
        // on the rounding of the column factor: try a run of lengths.
        for (int extra = 0; extra < (c.pattern.empty() ? 1 : 16); ++extra) {
            const int n = c.samples + extra;
            auto v = std::make_unique<CGraphViewState>();
            v->OnSize(RECT{0, 0, 400, 160});
            std::vector<float> values(static_cast<size_t>(n));
            uint32_t x = 99;
            for (size_t i = 0; i < values.size(); ++i) {
                if (c.pattern.empty()) {
                    x = x * 1664525u + 1013904223u;
                    values[i] = static_cast<float>(static_cast<int>(x >> 19) % 9000 - 4500);
                } else {
                    values[i] = c.pattern[i % c.pattern.size()];
                }
            }
            if (c.last != 0) values.back() = c.last;
            v->LineType = 2;
            v->LineData[0] = 128;
            v->m_nPoints = v->m_nWindowWidth = n;
            v->ScreenDataRight = n - 1;
            host.m_bProjectOpen = true;
            ASSERT_EQ(v->AllocLineBuffers(), 1);
            std::copy(values.begin(), values.end(), v->m_pVirtualData[0]);
            v->m_bDataValid = 1;
            v->InitLineScales();
            v->ComputeCurvePixelX();
            std::vector<POINT> reduced;
            v->BuildLineCurve(0, &reduced);
            const std::vector<POINT> full = EverySample(*v, 0);
            EXPECT_EQ(reduced.front(), full.front()) << c.name << " " << n;
            EXPECT_EQ(reduced.back(), full.back()) << c.name << " " << n;
            EXPECT_LE(reduced.size(), static_cast<size_t>(v->m_nGraphWidth + 1) * 4) << c.name;
            EXPECT_TRUE(Rasterize(reduced) == Rasterize(full)) << c.name << " " << n;
        }
    }
}

// Measured lines go through their channel's conversion, which may rise,
// fall or turn back (a quadratic or a polynomial); stored floats may hold
// NaN and infinities; the window may start anywhere in the buffer and the
// picture may be scaled for printing. Whatever the case, the reduced curve
// paints what drawing to every sample paints.
TEST_F(GraphViewDataFiles, ReducedCurveOfEveryKindOfLineMatchesEverySample) {
    struct Conversion {
        const char* name;
        float volts, quadA, quadB, quadC, scale, offset;
        int poly;  // polynomial order, 0: none
    };
    const Conversion conversions[] = {
        {"plain counts", 1.0f, 0, 1, 0, 1, 0, 0},
        {"falling", -0.37f, 0, 1, 0, 1, 12, 0},
        {"scaled and shifted", 0.05f, 0, 2.5f, -40, 0.8f, 3, 0},
        {"quadratic turning back", 0.5f, -0.0004f, 1, 0, 1, 0, 0},
        {"polynomial", 0.25f, 0, 1, 0, 1.5f, -4, 3},
    };
    struct Window {
        int samples, left, right, logMin;
        float printScale;
    };
    const Window windows[] = {
        {50000, 0, 49999, 0, 1.0f},   // many samples per column
        {3000, 0, 2999, 0, 1.0f},     // a few per column
        {700, 0, 699, 0, 1.0f},       // fewer samples than columns
        {40000, 1234, 30000, 0, 1.0f},  // a part of the buffer
        {40000, 0, 39999, 0, 2.5f},   // printed larger
        {9000, 500, 8999, 300, 1.0f},   // the left edge not at the logical origin
    };
    auto pseudo = [](uint32_t* x) {
        *x = *x * 1664525u + 1013904223u;
        return static_cast<int>(*x >> 19) % 9000 - 4500;
    };
    for (const Conversion& c : conversions) {
        ChannelRecord& r = g_ChannelTable[6];
        r.voltsPerCount = c.volts;
        r.quadA = c.quadA;
        r.quadB = c.quadB;
        r.quadC = c.quadC;
        r.correctionScale = c.scale;
        r.correctionOffset = c.offset;
        r.polyEnabled = c.poly > 0 ? 1 : 0;
        r.polyOrder = c.poly;
        const float coefficients[4] = {1.0f, 0.5f, -0.01f, 1e-6f};  // turns back twice
        for (int k = 0; k <= c.poly; ++k) r.polyCoef[k] = coefficients[k];
        for (const Window& w : windows) {
            auto v = ViewOf(1, {6});
            v->OnSize(RECT{0, 0, 400, 160});
            host.m_bProjectOpen = true;
            v->m_nPoints = v->m_nWindowWidth = w.samples;
            ASSERT_EQ(v->AllocLineBuffers(), 1);
            uint32_t x = 7;
            // A slow wave plus noise: long runs of close counts and jumps.
            for (int k = 0; k < w.samples; ++k)
                v->m_pRawData[0][k] = static_cast<int16_t>(3000 * std::sin(k * 0.002) + pseudo(&x) / 8);
            v->m_bDataValid = 1;
            v->InitLineScales();
            v->ScreenDataLeft = w.left;
            v->ScreenDataRight = w.right;
            v->m_nLogXMin = w.logMin;
            v->m_fPrintScaleX = v->m_fPrintScaleY = w.printScale;
            v->ComputeCurvePixelX();
            v->m_fYMax = 6000;
            v->m_fYMin = -6000;
            v->m_fPixelY = static_cast<float>(v->m_nGraphHeight / 12000.0);
            std::vector<POINT> reduced;
            v->BuildLineCurve(0, &reduced);
            const std::vector<POINT> full = EverySample(*v, 0);
            ASSERT_FALSE(reduced.empty()) << c.name;
            EXPECT_EQ(reduced.front(), full.front()) << c.name << " " << w.samples;
            EXPECT_EQ(reduced.back(), full.back()) << c.name << " " << w.samples;
            EXPECT_TRUE(Rasterize(reduced) == Rasterize(full)) << c.name << " " << w.samples << " " << w.left;
        }
    }

    // Floats with NaN among them, drawn on the row of 0.
    for (int n : {600, 5000, 20011}) {
        auto v = ViewOf(2, {128});
        v->OnSize(RECT{0, 0, 400, 160});
        host.m_bProjectOpen = true;
        v->m_nPoints = v->m_nWindowWidth = n;
        v->ScreenDataRight = n - 1;
        ASSERT_EQ(v->AllocLineBuffers(), 1);
        uint32_t x = 3;
        for (int k = 0; k < n; ++k) {
            const int p = pseudo(&x);
            float value = static_cast<float>(p) + 2500;
            if (p % 97 == 0) value = std::nanf("");
            v->m_pVirtualData[0][k] = value;
        }
        v->m_bDataValid = 1;
        v->InitLineScales();
        v->ComputeCurvePixelX();
        std::vector<POINT> reduced;
        v->BuildLineCurve(0, &reduced);
        const std::vector<POINT> full = EverySample(*v, 0);
        EXPECT_TRUE(Rasterize(reduced) == Rasterize(full)) << "NaN " << n;
    }
}

TEST_F(GraphViewDataFiles, XYCurvePairsEvenAndOddLines) {
    auto v = std::make_unique<CGraphViewState>();
    v->OnSize(RECT{0, 0, 600, 400});
    v->LineType = 2;
    v->LineCount = 2;
    v->DrawMode = 1;
    v->LineData[0] = 128;
    v->LineData[1] = 129;
    v->m_nPoints = 3;
    v->ScreenDataRight = 2;
    host.m_bProjectOpen = true;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    const float xs[3] = {-5000, 0, 2500}, ys[3] = {5000, 0, -2500};
    for (int k = 0; k < 3; ++k) {
        v->m_pVirtualData[0][k] = xs[k];
        v->m_pVirtualData[1][k] = ys[k];
    }
    v->m_bDataValid = 1;
    v->InitLineScales();
    std::vector<POINT> pts;
    v->BuildXYCurve(0, &pts);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1], (POINT{v->m_nOriginX, v->m_nOriginY}));
    const double xf = static_cast<double>(v->ZoomX) * v->m_fPixelX;
    const double yf = static_cast<double>(v->ZoomY) * v->m_fPixelY;
    EXPECT_EQ(pts[2], (POINT{static_cast<int>(2500 * xf + v->m_nOriginX),
                             static_cast<int>(v->m_nOriginY + 2500 * yf)}));
    v->BuildXYCurve(1, &pts);  // line 1 has no Y partner
    EXPECT_TRUE(pts.empty());
}

}  // namespace
}  // namespace vqtest
