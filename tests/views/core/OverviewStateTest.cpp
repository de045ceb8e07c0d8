// The overview's state: construction, appearance, scales, X labels, data
// files, buffers, layout section and the compressed series from the live
// monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "acquisition/CLiveMonitor.h"
#include "platform/IniFile.h"
#include "tests/views/core/GraphViewTestSupport.h"
#include "views/core/CGraphDataExport.h"
#include "views/core/COverviewState.h"

using vqtest::GraphViewTest;

namespace {

class OverviewStateTest : public GraphViewTest {
protected:
    std::unique_ptr<COverviewState<>> MakeOverview(int registered = 0) {
        auto v = std::make_unique<COverviewState<>>();
        EXPECT_EQ(v->Construct(nullptr, registered), 1);
        return v;
    }
};

TEST_F(OverviewStateTest, EachNewOverviewShowsTheNextActiveChannelThenTheFirst) {
    SetActiveChannels({3, 5, 9});
    host.m_nMeasureMode = 1;  // the graph view would make an X-Y pair here
    const struct {
        int registered;
        int channel;
    } cases[] = {{0, 3}, {1, 5}, {2, 9}, {3, 3}, {7, 3}};
    for (const auto& c : cases) {
        auto v = MakeOverview(c.registered);
        EXPECT_EQ(v->LineCount, 1) << c.registered;
        EXPECT_EQ(v->LineType, 1);
        EXPECT_EQ(v->DrawMode, 0);
        EXPECT_EQ(v->LineData[0], c.channel) << c.registered;
    }
}

TEST_F(OverviewStateTest, NewOverviewHasNoCursorAndTheCompressionOfTheMainFrame) {
    SetActiveChannels({0});
    host.m_nOverviewPoints = 512;
    host.m_nRecordLength = 4096;
    auto v = MakeOverview();
    EXPECT_EQ(v->CursorNumber, 0);
    EXPECT_EQ(v->m_nCompressPoints, 512);
    EXPECT_EQ(v->m_nCompressSamples, 4096);
    EXPECT_EQ(v->m_nCompressOffset, 0);
    EXPECT_EQ(v->m_nLogXMax, 511);
    EXPECT_EQ(v->ScreenDataRight, 511);
    EXPECT_FLOAT_EQ(v->ZoomX, 512.0f / 511.0f);
    const CRectTracker framework;
    EXPECT_EQ(v->m_trackerStat.m_nHandleSize, framework.m_nHandleSize);
    EXPECT_EQ(v->m_nMarginTop, 15);
    EXPECT_EQ(v->m_nMarginLeft, 65);
    EXPECT_EQ(v->m_nMarginRight, 25);
    EXPECT_EQ(v->m_nMarginBottom, 25);
    // A graph view made at the same moment keeps its single cursor.
    CGraphViewState graph;
    graph.Construct(nullptr, 0);
    EXPECT_EQ(graph.CursorNumber, 1);
}

TEST_F(OverviewStateTest, NewSamplingParametersSetTheCompressionAndTheScales) {
    SetActiveChannels({0});
    auto v = MakeOverview();
    v->SetCompression(512, 6144);
    EXPECT_EQ(v->m_nCompressPoints, 512);
    EXPECT_EQ(v->m_nCompressSamples, 6144);
    EXPECT_EQ(v->m_nLogXMax, 511);
    EXPECT_EQ(v->LiveBufferLength(), 512 * 20);
}

TEST_F(OverviewStateTest, EmptyProfileGivesTheOverviewsOwnAppearance) {
    SetActiveChannels({0});
    auto v = MakeOverview();
    EXPECT_EQ(v->ViewBackColor, RGB(192, 192, 192));
    EXPECT_EQ(v->AxisColor, RGB(0, 64, 128));
    EXPECT_EQ(v->GridColor, RGB(255, 128, 0));
    EXPECT_EQ(v->InfoTextColor, RGB(255, 255, 255));
    EXPECT_EQ(v->Cursor1Color, RGB(255, 0, 0));
    EXPECT_EQ(v->LineColor[0], RGB(128, 0, 0));
    EXPECT_EQ(v->LineColor[7], RGB(150, 150, 100));
    EXPECT_FALSE(v->Grid);
    EXPECT_FALSE(v->Stat);
    EXPECT_TRUE(v->Legend);
    EXPECT_EQ(v->m_nStatItemCount, 0);
}

TEST_F(OverviewStateTest, AppearanceComesFromTheProfileNeverFromTheActiveView) {
    SetActiveChannels({0});
    CGraphViewState active;
    active.Construct(nullptr, 0);
    active.AxisColor = RGB(1, 2, 3);
    active.LineColor[0] = RGB(4, 5, 6);
    WriteProfileInt("Colors", "Line0", static_cast<int>(RGB(7, 8, 9)));
    COverviewState<> v;
    v.Construct(&active, 0);
    EXPECT_EQ(v.AxisColor, RGB(0, 64, 128));
    EXPECT_EQ(v.LineColor[0], RGB(7, 8, 9));
}

TEST_F(OverviewStateTest, NegativeFullScaleGivesASymmetricLineRange) {
    SetActiveChannels({2});
    g_ChannelTable[2].fullScale = -250.0f;
    auto v = MakeOverview();
    EXPECT_FLOAT_EQ(v->m_fLineMax[0], 250.0f);
    EXPECT_FLOAT_EQ(v->m_fLineMin[0], -250.0f);
}

TEST_F(OverviewStateTest, TitleEndsWithTheOverviewsName) {
    SetActiveChannels({0});
    auto v = MakeOverview();
    EXPECT_EQ(v->BuildTitle(true, "P"), "[P] T CH001 实时数据全貌");
}

// The X labels of the Y-t display at ticks 0, 5 and 10, with the X zoom of
// a new overview (1024 points over 1023 intervals): the whole label, offset
// and base included, is divided by it.
TEST_F(OverviewStateTest, XLabelsCountTimeOverTheCompressionPeriod) {
    SetActiveChannels({0});
    host.m_fMsPerSample = 2.0f;  // 500 Hz
    host.m_fSetRate = 1.0f;
    host.m_nRecordLength = 10240;
    auto v = MakeOverview();
    ASSERT_FLOAT_EQ(v->ZoomX, 1024.0f / 1023.0f);
    const double unzoom = 1023.0 / 1024.0;
    g_bSampling = true;
    const AxisTextMetrics m;
    GraphAxisLayout a = v->BuildAxisLayout(false, m);
    EXPECT_DOUBLE_EQ(a.xValues[0], 0.0);
    EXPECT_NEAR(a.xValues[1], 5120.5 * 0.002 * unzoom, 1e-5);
    EXPECT_NEAR(a.xValues[2], 10241 * 0.002 * unzoom, 1e-5);  // about one period
    EXPECT_EQ(a.xLabels[2].text, "20.46");
    EXPECT_EQ(a.unitX.text, "s");
    // Once the series scrolls the left label moves by the shown offset.
    v->m_nCompressOffset = 100;
    v->m_nCompressBase = 20;
    a = v->BuildAxisLayout(false, m);
    EXPECT_NEAR(a.xValues[0], 120 * 0.002 * unzoom, 1e-7);
    EXPECT_NEAR(a.xValues[2], (120 + 10241) * 0.002 * unzoom, 1e-5);
    // After sampling a window shorter than a period is labelled over itself:
    // 1000 samples of 2 ms span 2 s, whatever zoom made the window so short
    // (the window's zoom is in its count of samples already).
    g_bSampling = false;
    v->m_nCompressOffset = v->m_nCompressBase = 0;
    for (const auto& w : {std::pair<int, float>{1024, 1024.0f / 1023.0f}, {1000, 1024.0f / 999.0f},
                          {300, 1024.0f / 299.0f}}) {
        SCOPED_TRACE(w.first);
        v->m_nPoints = v->m_nWindowWidth = w.first;
        v->ScreenDataRight = w.first - 1;
        v->ZoomX = w.second;
        a = v->BuildAxisLayout(false, m);
        EXPECT_DOUBLE_EQ(a.xValues[0], 0.0);
        EXPECT_NEAR(a.xValues[2], w.first * 0.002, 0.002 * 1.5);
    }
}

// The property sheet's time-axis kind reaches a graph view, which then
// writes clock times; an overview keeps none and writes seconds.
TEST_F(OverviewStateTest, TimeAxisKindOfThePropertySheetIsNotTakenAndNoClockIsWritten) {
    SetActiveChannels({0});
    host.m_fMsPerSample = 1000.0f;  // one sample a second
    host.m_fSetRate = 1.0f;
    host.m_nRecordLength = 1024;
    host.m_timeStart = 3600 * 24 * 365;
    auto overview = MakeOverview();
    CGraphViewState graph;
    ASSERT_EQ(graph.Construct(nullptr, 0), 1);
    for (CGraphViewState* v : {static_cast<CGraphViewState*>(overview.get()), &graph}) {
        GraphPropertyValues sheet = v->GetGraphProperties();
        sheet.TimeType = 1;
        v->ApplyGraphProperties(sheet, 12);
    }
    EXPECT_EQ(graph.TimeType, 1);
    EXPECT_EQ(overview->TimeType, 0);
    // Even a kind set on the member gives the overview no clock.
    overview->TimeType = 1;
    overview->m_nCompressOffset = 60;
    const GraphAxisLayout a = overview->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_EQ(a.xLabels[0].text, "59.94");  // 60 s over the X zoom 1024/1023
    const GraphAxisLayout g = graph.BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_EQ(g.xLabels[0].text.find(':'), 2u) << g.xLabels[0].text;
}

TEST_F(OverviewStateTest, TorsionPulseAxisCountsPointsWithoutUnit) {
    SetActiveChannels({4, 6});
    host.m_nMeasureMode = 1;
    host.m_nPulseChannel = 4;
    host.m_fSetRate = 2.0f;
    auto v = MakeOverview();  // line 0 shows channel 4, the pulse channel
    v->ZoomX = 1.0f;
    g_bSampling = true;
    const GraphAxisLayout a = v->BuildAxisLayout(false, AxisTextMetrics{});
    EXPECT_NEAR(a.xValues[2], 1024 * 2.0, 1e-9);
    EXPECT_EQ(a.unitX.text, "");
}

TEST_F(OverviewStateTest, MissingDataFileOfARecordedProjectIsReportedAndLeavesNoData) {
    SetActiveChannels({0});
    OpenRecordedProject(2048, 2);
    auto v = MakeOverview();
    EXPECT_FALSE(v->m_bDataValid);
    ASSERT_FALSE(sink.boxes.empty());
    EXPECT_EQ(sink.boxes.back().text, "打开数据文件失败");
    // Opening the files later names the missing one.
    sink.boxes.clear();
    EXPECT_EQ(v->LoadScreenData(), 0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "数据文件" + v->m_strDataPath[0] + "不存在，无法打开");
}

TEST_F(OverviewStateTest, RecordedProjectLoadsItsWindow) {
    SetActiveChannels({0});
    WriteChannelFile(0, Ramp(2048));
    OpenRecordedProject(2048, 2);
    auto v = MakeOverview();
    ASSERT_TRUE(v->m_bDataValid);
    EXPECT_EQ(v->m_pRawData[0][10], 10);
}

TEST_F(OverviewStateTest, LiveBuffersHoldTwentyPeriodsPerLineForEveryLine) {
    SetActiveChannels({0, 1, 2, 3, 4, 5, 6, 7});
    auto v = MakeOverview();
    v->LineCount = 8;
    for (int i = 0; i < 8; ++i) v->LineData[i] = i;
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    EXPECT_EQ(v->m_nBufferLength, 20480);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(v->m_pRawData[i], nullptr);
        for (int k = 0; k < i; ++k) EXPECT_NE(v->m_pRawData[i], v->m_pRawData[k]);
    }
    EXPECT_EQ(v->m_nMarginLeft, 65);
}

TEST_F(OverviewStateTest, LayoutSectionWithoutColoursGivesEveryLineRedAndKeepsTheStatBoxInside) {
    SetActiveChannels({0, 1});
    const std::string path = m_dir.File("v.lyt");
    {
        CIniFile ini;
        ini.WriteInt("View0", "LineCount", 2);
        ini.WriteInt("View0", "LineData0", 0);
        ini.WriteInt("View0", "LineData1", 1);
        ini.WriteInt("View0", "TimeType", 1);
        ini.WriteInt("View0", "StatInfoWindowLeft", -1);
        ini.Save(path);
    }
    auto v = MakeOverview();
    ASSERT_EQ(v->LoadLayout(path, 0), 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v->LineColor[i], RGB(255, 0, 0)) << i;
    EXPECT_EQ(v->GridColor, RGB(255, 128, 64));
    EXPECT_EQ(v->Cursor2Color, RGB(0, 0, 160));
    EXPECT_EQ(v->TimeType, 0);  // the overview has no time-axis kind
    v->m_trackerStat.m_rect = RECT{-5, -5, 3, 4};
    v->ValidateLayout();
    EXPECT_EQ(v->m_trackerStat.m_rect.left, 1);
    EXPECT_EQ(v->m_trackerStat.m_rect.top, 1);
    EXPECT_EQ(v->m_trackerStat.m_rect.right, 20);
    EXPECT_EQ(v->m_trackerStat.m_rect.bottom, 10);
}

TEST_F(OverviewStateTest, LayoutStatBoxLeftDefaultsToOneAndKeepsAStoredValue) {
    SetActiveChannels({0});
    const struct {
        bool stored;
        int left;
    } cases[] = {{false, 1}, {true, -1}};
    for (const auto& c : cases) {
        CIniFile ini;
        ini.WriteInt("View0", "LineCount", 1);
        ini.WriteInt("View0", "LineData0", 0);
        if (c.stored) ini.WriteInt("View0", "StatInfoWindowLeft", -1);
        auto v = MakeOverview();
        ASSERT_EQ(v->LoadLayout(ini, 0), 1);
        EXPECT_EQ(v->m_trackerStat.m_rect.left, c.left) << c.stored;
    }
}

// A channel whose conversion inverts the sign: the overview's peak sits on
// the largest raw count, the graph view's on the largest calibrated value.
TEST_F(OverviewStateTest, PeakAndValleySearchCompareRawCounts) {
    SetActiveChannels({0});
    g_ChannelTable[0].quadB = -1.0f;
    auto v = MakeOverview();
    CGraphViewState graph;
    graph.Construct(nullptr, 0);
    for (CGraphViewState* s : {static_cast<CGraphViewState*>(v.get()), &graph}) {
        s->m_nPoints = 8;
        ASSERT_EQ(s->AllocLineBuffers(), 1);
        const int16_t raw[8] = {5, -40, 12, 90, 90, -40, 3, 0};
        std::copy(raw, raw + 8, s->m_pRawData[0]);
    }
    EXPECT_EQ(v->FindPeakIndex(0, 8), 3);  // first of the ties
    EXPECT_EQ(v->FindValleyIndex(0, 8), 1);
    EXPECT_NE(graph.FindPeakIndex(0, 8), 3);
    // Virtual lines compare their values truncated toward zero.
    v->LineType = 2;
    const float virt[8] = {0.9f, 0.2f, -0.7f, 0.5f, 1.1f, 1.9f, -1.5f, 0.0f};
    std::copy(virt, virt + 8, v->m_pVirtualData[0]);
    EXPECT_EQ(v->FindPeakIndex(0, 8), 4);
    EXPECT_EQ(v->FindValleyIndex(0, 8), 6);
}

TEST_F(OverviewStateTest, HorizontalZoomStatesFollowTheRunAndTheDisplay) {
    SetActiveChannels({0});
    auto v = MakeOverview();
    const struct {
        bool sampling;
        int drawMode;
        BOOL valid;
        BOOL full;
        float zoomX;
        int right, total;
        bool zoomIn, zoomOut;
    } cases[] = {
        {false, 0, 1, 0, 1.0f, 1023, 4096, true, true},    // recorded, room on the right
        {false, 0, 1, 0, 1.0f, 4095, 4096, true, false},   // window at the record's end
        {false, 0, 1, 0, 64.0f, 100, 4096, false, true},   // zoomed in all the way
        {false, 0, 0, 0, 1.0f, 1023, 4096, false, true},   // no data: no zoom in
        {true, 0, 1, 0, 1.0f, 1023, 4096, false, false},   // Y-t while recording
        {true, 1, 1, 0, 1.0f, 1023, 4096, true, true},     // X-Y while recording
        {true, 1, 1, 0, 1.0f / 256, 1023, 4096, true, false},
        {false, 0, 1, 1, 1.0f, 1023, 4096, false, false},  // full record
    };
    for (const auto& c : cases) {
        g_bSampling = c.sampling;
        v->DrawMode = c.drawMode;
        v->m_bDataValid = c.valid;
        v->m_bFullRecord = c.full;
        v->ZoomX = c.zoomX;
        v->NowStartData = 0;
        v->ScreenDataRight = c.right;
        v->m_nTotalPoints = c.total;
        EXPECT_EQ(OverviewRules::ZoomInXEnabled(*v), c.zoomIn) << c.sampling << c.drawMode << c.zoomX;
        EXPECT_EQ(OverviewRules::ZoomOutXEnabled(*v), c.zoomOut) << c.sampling << c.drawMode << c.zoomX;
    }
    g_bSampling = false;
}

// Smoothing twice smooths the shown samples twice; the file keeps its data.
TEST_F(OverviewStateTest, SmoothingWorksOnTheShownSamplesOnly) {
    SetActiveChannels({0});
    std::vector<int16_t> spikes(1024, 0);
    spikes[100] = 500;
    const std::string path = WriteChannelFile(0, spikes);
    OpenRecordedProject(1024, 1);
    auto v = MakeOverview();
    ASSERT_TRUE(v->m_bDataValid);
    std::vector<int16_t> expected(1024);
    Smooth5Point(spikes.data(), expected.data(), 1024);
    ASSERT_EQ(OverviewRules::SmoothShownSamples(*v), 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), v->m_pRawData[0]));
    std::vector<int16_t> twice(1024);
    Smooth5Point(expected.data(), twice.data(), 1024);
    ASSERT_EQ(OverviewRules::SmoothShownSamples(*v), 1);
    EXPECT_TRUE(std::equal(twice.begin(), twice.end(), v->m_pRawData[0]));
    // Reloading brings the file's data back.
    EXPECT_NE(v->LoadScreenData(), 0);
    EXPECT_EQ(v->m_pRawData[0][100], 500);
}

// The overview's text export writes no virtual-channel columns.
TEST_F(OverviewStateTest, TextExportWithoutVirtualColumnsMarksNoVirtualChannel) {
    SetActiveChannels({0, 1});
    host.m_virtualNames = {"v1", "v2"};
    auto v = MakeOverview();
    v->LineType = 2;
    v->LineCount = 1;
    v->LineData[0] = 129;
    SaveDataChoices c;  // current window
    CGraphDataExport graphLike(*v, {v.get()}, c);
    ASSERT_TRUE(graphLike.MarkChannels(CGraphDataExport::kText));
    EXPECT_EQ(graphLike.MarkedVirtuals(), std::vector<int>{1});
    CGraphDataExport overview(*v, {v.get()}, c);
    overview.SetVirtualColumns(false);
    EXPECT_FALSE(overview.MarkChannels(CGraphDataExport::kText));
    EXPECT_TRUE(overview.MarkedVirtuals().empty());
}

TEST_F(OverviewStateTest, ResizingLeavesTheStatisticsBoxWhereItIs) {
    SetActiveChannels({0});
    auto v = MakeOverview();
    v->m_trackerStat.m_rect = RECT{30, 40, 130, 140};
    v->OnSize(RECT{0, 0, 800, 600});
    EXPECT_EQ(v->m_trackerStat.m_rect.left, 30);
    EXPECT_EQ(v->m_trackerStat.m_rect.top, 40);
}

TEST_F(OverviewStateTest, FeedCopiesTheLinesSeriesAndScrollsWithTheOffset) {
    SetActiveChannels({0, 1});
    g_bSampling = true;
    auto v = MakeOverview(1);  // shows channel 1, position 1
    ASSERT_NE(v->m_pRawData[0], nullptr);
    CLiveMonitor monitor;
    LiveMonitorSettings s;
    s.sampleFrequency = 1000.0f;
    s.recordLength = 2048;  // two frames per point
    ASSERT_TRUE(monitor.Begin(s, 2));
    int16_t frame[2];
    OverviewFeed feed;
    int lastOffset = -1;
    // Point p has the value p. Half a second at 1000 Hz is 250 points of two
    // frames: the full series is copied at points 1024 and 1274.
    for (int n = 0; n < 2 * 1274; ++n) {
        frame[0] = 7;
        frame[1] = static_cast<int16_t>(n / 2);
        monitor.AccumulateOverviewPoint(frame);
        if (monitor.NewPoint()) {
            feed = monitor.TakeOverviewFeed();
            v->TakeOverviewFeed(feed, monitor);
            if (feed.offsetChanged) lastOffset = feed.compressOffset;
            if (n == 2 * 10 - 1) {
                // Still filling: the curve ends at the last point written,
                // and so do its valid points and width.
                EXPECT_EQ(v->ScreenDataRight, 9);
                EXPECT_EQ(v->m_nPoints, 10);
                EXPECT_EQ(v->m_nWindowWidth, 10);
                EXPECT_EQ(v->m_pRawData[0][9], 9);
            }
        }
    }
    EXPECT_TRUE(v->m_bDataValid);
    EXPECT_EQ(v->ScreenDataRight, 1023);
    EXPECT_EQ(v->m_nPoints, 1024);
    EXPECT_EQ(v->m_nWindowWidth, 1024);
    EXPECT_EQ(v->m_nCompressOffset, lastOffset);
    // Points 250..1273 are shown, oldest first; the offset is the first
    // one's sample number.
    EXPECT_EQ(v->m_pRawData[0][0], 250);
    EXPECT_EQ(v->m_pRawData[0][1023], 1273);
    EXPECT_EQ(v->m_nCompressOffset, 250 * 2);
}

// A series below zero while it fills: the buffer past its end still holds
// the zeros it started with, and the peak search of the shown window must
// not find them. The peak of -500, -20, -300, -20, ... is the first -20.
TEST_F(OverviewStateTest, PeakAndValleySearchOfAFillingSeriesStayOnTheCurve) {
    SetActiveChannels({0});
    g_bSampling = true;
    auto v = MakeOverview();
    ASSERT_NE(v->m_pRawData[0], nullptr);
    CLiveMonitor monitor;
    LiveMonitorSettings s;
    s.sampleFrequency = 100.0f;
    ASSERT_TRUE(monitor.Begin(s, 1));
    const int16_t values[] = {-500, -20, -300, -20, -900, -40};
    for (int16_t value : values) {
        int16_t frame[1] = {value};
        monitor.AccumulateOverviewPoint(frame);
        ASSERT_TRUE(monitor.NewPoint());
        v->TakeOverviewFeed(monitor.TakeOverviewFeed(), monitor);
    }
    v->CursorNumber = 3;
    EXPECT_EQ(v->FindPeakIndex(v->ScreenDataLeft, v->m_nPoints), 1);
    EXPECT_EQ(v->FindValleyIndex(v->ScreenDataLeft, v->m_nPoints), 4);
    EXPECT_EQ(v->ScreenDataRight - v->ScreenDataLeft + 1, 6);
}

// A view of virtual lines takes its channels' current block, as far as the
// block is computed, into its float buffers and both envelope arrays; before
// any sample is written it gets nothing.
TEST_F(OverviewStateTest, VirtualLinesTakeTheComputedPartOfTheirBlock) {
    SetActiveChannels({0});
    g_bSampling = true;
    auto v = MakeOverview();
    v->LineType = 2;
    v->LineCount = 2;
    v->LineData[0] = 129;  // virtual channel 1
    v->LineData[1] = 128;  // virtual channel 0
    ASSERT_EQ(v->AllocLineBuffers(), 1);
    std::vector<float> a(1024), b(1024);
    for (int j = 0; j < 1024; ++j) {
        a[static_cast<size_t>(j)] = 0.5f * j;
        b[static_cast<size_t>(j)] = -2.25f * j + 7.0f;
    }
    const float* rows[] = {a.data(), b.data()};
    CLiveMonitor monitor;
    LiveMonitorSettings s;
    s.sampleFrequency = 100.0f;
    ASSERT_TRUE(monitor.Begin(s, 1));
    int16_t frame[1] = {3};
    monitor.AccumulateOverviewPoint(frame);
    const OverviewFeed feed = monitor.TakeOverviewFeed();

    v->m_bDataValid = 0;
    EXPECT_EQ(v->TakeOverviewFeed(feed, monitor, OverviewVirtualBlock{rows, 2, 0}), 0);
    EXPECT_FALSE(v->m_bDataValid);

    ASSERT_EQ(v->TakeOverviewFeed(feed, monitor, OverviewVirtualBlock{rows, 2, 300}), 1);
    EXPECT_TRUE(v->m_bDataValid);
    EXPECT_EQ(v->ScreenDataLeft, 0);
    EXPECT_EQ(v->ScreenDataRight, 299);
    EXPECT_EQ(v->m_nPoints, 300);
    // Line 0 shows virtual channel 1 (b), line 1 virtual channel 0 (a).
    for (int j : {0, 1, 150, 299}) {
        EXPECT_FLOAT_EQ(v->m_pVirtualData[0][j], -2.25f * j + 7.0f) << j;
        EXPECT_FLOAT_EQ(v->m_pVirtualData[1][j], 0.5f * j) << j;
        EXPECT_FLOAT_EQ(v->m_fFullMax[0][j], -2.25f * j + 7.0f) << j;
        EXPECT_FLOAT_EQ(v->m_fFullMin[0][j], -2.25f * j + 7.0f) << j;
        EXPECT_FLOAT_EQ(v->m_fFullMax[1][j], 0.5f * j) << j;
    }
    // The valley of line 0 is its last computed value, not the lower ones
    // past it; the peak of line 1 too, where 149.0 (index 298) and 149.5
    // compare as 149 and the first wins.
    v->m_nActiveLine = 0;
    EXPECT_EQ(v->FindValleyIndex(v->ScreenDataLeft, v->m_nPoints), 299);
    v->m_nActiveLine = 1;
    EXPECT_EQ(v->FindPeakIndex(v->ScreenDataLeft, v->m_nPoints), 298);
}

// At the end of a recording an overview takes the record: its size, no
// offset or base any more, and the first window loaded from the files.
TEST_F(OverviewStateTest, RecordTakenAfterARunShowsTheFirstWindowOfTheFiles) {
    SetActiveChannels({0, 1});
    g_bSampling = true;
    host.m_nRecordLength = 4096;
    auto v = MakeOverview(1);  // channel 1
    ASSERT_NE(v->m_pRawData[0], nullptr);
    EXPECT_EQ(v->m_nBufferLength, 20480);
    v->m_nCompressOffset = 3000;
    v->m_nCompressBase = 40;
    v->ScreenDataRight = 500;
    v->m_nTotalPoints = 0;
    g_bSampling = false;

    const struct {
        int total;
        int right;
        float zoom;
    } cases[] = {{2500, 1023, 1024.0f / 1023.0f}, {700, 699, 1024.0f / 699.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.total);
        std::vector<int16_t> samples(static_cast<size_t>(k.total));
        for (int j = 0; j < k.total; ++j) samples[static_cast<size_t>(j)] = static_cast<int16_t>(3 * j - 1000);
        WriteChannelFile(1, samples);
        OpenRecordedProject(k.total, k.total / 1024);
        ASSERT_EQ(v->TakeRecord(k.total, k.total / 1024, true), 1);
        EXPECT_EQ(v->m_nTotalPoints, k.total);
        EXPECT_EQ(v->m_nBlockCount, k.total / 1024);
        EXPECT_EQ(v->m_nCompressOffset, 0);
        EXPECT_EQ(v->m_nCompressBase, 0);
        EXPECT_EQ(v->NowStartData, 0);
        EXPECT_EQ(v->ScreenDataLeft, 0);
        EXPECT_EQ(v->ScreenDataRight, k.right);
        EXPECT_EQ(v->m_nPoints, k.right + 1);
        EXPECT_FLOAT_EQ(v->ZoomX, k.zoom);
        ASSERT_TRUE(v->m_bDataValid);
        EXPECT_EQ(v->m_nBufferLength, k.right + 1);
        for (int j : {0, 1, k.right})
            EXPECT_EQ(v->m_pRawData[0][j], 3 * j - 1000) << j;
    }
    // Nothing recorded: nothing shown.
    EXPECT_EQ(v->TakeRecord(0, 0, true), 0);
    EXPECT_FALSE(v->m_bDataValid);
    EXPECT_EQ(v->m_pRawData[0], nullptr);
    EXPECT_EQ(v->m_nTotalPoints, 0);
}

// Readings count samples only when the active line shows the pulse channel in
// torsion mode; the graph view counts with any measured line in torsion mode.
TEST_F(OverviewStateTest, ReadingsCountSamplesOnlyOnThePulseChannelInTorsionMode) {
    SetActiveChannels({2, 7});
    host.m_fMsPerSample = 2.0f;
    host.m_fSetRate = 1.0f;
    host.m_nPulseChannel = 7;
    const struct {
        int mode;
        int channel;
        BOOL seconds;
        float overviewX;
        float graphX;
    } cases[] = {
        {1, 7, 0, 104.0f, 104.0f},   // torsion, pulse channel: counts
        {1, 2, 0, 208.0f, 104.0f},   // torsion, another channel: time
        {1, 2, 1, 0.208f, 104.0f},   // ... in seconds
        {0, 7, 0, 208.0f, 208.0f},   // not torsion: time for both
    };
    for (const auto& c : cases) {
        host.m_nMeasureMode = c.mode;
        auto v = MakeOverview();
        CGraphViewState graph;
        graph.Construct(nullptr, 0);
        for (CGraphViewState* s : {static_cast<CGraphViewState*>(v.get()), &graph}) {
            s->DrawMode = 0;
            s->LineType = 1;
            s->LineCount = 1;
            s->LineData[0] = c.channel;
            s->m_nActiveLine = 0;
            s->m_bTimeInSeconds = c.seconds;
            s->NowStartData = 100;
            s->CursorNumber = 1;
            s->CursorDataPosX1 = 4;
            s->ComputeCursorValues();
        }
        EXPECT_FLOAT_EQ(v->m_fCursorX1, c.overviewX) << c.mode << " " << c.channel;
        EXPECT_FLOAT_EQ(graph.m_fCursorX1, c.graphX) << c.mode << " " << c.channel;
        // The X-Y cursor's time follows the same rule.
        v->DrawMode = 1;
        v->CursorData_XY = 4;
        v->ComputeCursorValues();
        EXPECT_FLOAT_EQ(v->m_fXYCursorTime, c.overviewX == 104.0f ? 104.0f : 208.0f) << c.mode;
    }
}

// In torsion mode the graph view multiplies the X readings by the pulse
// channel's linear coefficient; the overview writes them as computed.
TEST_F(OverviewStateTest, ReadoutWritesTheXReadingsWithoutTheTorsionFactor) {
    SetActiveChannels({0, 1});
    g_ChannelTable[1].kind = kKindPulse;
    g_ChannelTable[1].quadB = 3.0f;
    host.m_nMeasureMode = 1;
    auto v = MakeOverview();
    CGraphViewState graph;
    graph.Construct(nullptr, 0);
    for (CGraphViewState* s : {static_cast<CGraphViewState*>(v.get()), &graph}) {
        s->DrawMode = 0;
        s->LineType = 1;
        s->CursorNumber = 2;
        s->m_fCursorX1 = 10.0f;
        s->m_fCursorX2 = 30.0f;
    }
    const std::vector<std::string> lines = v->CursorReadoutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "X1: 10.00");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "X2: 30.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "dX: 20.00"), lines.end());
    EXPECT_EQ(graph.CursorReadoutLines().front(), "X1: 30.00");
}

// The readout command shows the cursor's check mark but is never enabled.
TEST_F(OverviewStateTest, ReadoutCommandIsCheckedWithACursorButNeverEnabled) {
    SetActiveChannels({0});
    auto v = MakeOverview();
    CGraphViewState graph;
    graph.Construct(nullptr, 0);
    for (int mode : {0, 1, 2, 3, 4}) {
        v->CursorNumber = graph.CursorNumber = mode;
        const CGraphViewState::CommandState s = OverviewRules::CursorReadoutState(*v);
        EXPECT_FALSE(s.enabled) << mode;
        EXPECT_EQ(s.checked, mode > 0) << mode;
        EXPECT_TRUE(graph.GetCursorCommandState(CGraphViewState::kIdCursorReadout).enabled);
    }
}

// Between two cursors the overview takes the indices under the cursor pixels,
// not the stored ones; the graph view takes the stored ones.
TEST_F(OverviewStateTest, DualCursorStatisticsUseTheIndicesUnderTheCursorPixels) {
    SetActiveChannels({0});
    auto v = MakeOverview();
    CGraphViewState graph;
    graph.Construct(nullptr, 0);
    const RECT client{0, 0, 400, 300};
    for (CGraphViewState* s : {static_cast<CGraphViewState*>(v.get()), &graph}) {
        s->OnSize(client);
        s->m_nPoints = 8;
        ASSERT_EQ(s->AllocLineBuffers(), 1);
        const int16_t raw[8] = {900, 10, 20, 40, 30, 20, 10, -900};
        std::copy(raw, raw + 8, s->m_pRawData[0]);
        s->m_bDataValid = 1;
        s->ScreenDataLeft = 0;
        s->ScreenDataRight = 7;
        s->ZoomX = 10.0f;
        s->CursorNumber = 2;
        s->CursorPosX1 = s->IndexToPixel(2);
        s->CursorPosX2 = s->IndexToPixel(5);
        ASSERT_EQ(s->PixelToIndex(s->CursorPosX1), 2);
        ASSERT_EQ(s->PixelToIndex(s->CursorPosX2), 5);
        s->CursorDataPosX1 = 7;  // stale
        s->CursorDataPosX2 = 0;
        s->ComputeStatistics();
    }
    EXPECT_FLOAT_EQ(v->m_fLineMax[0], v->LineValue(0, 3));
    EXPECT_FLOAT_EQ(v->m_fLineMin[0], std::min(v->LineValue(0, 2), v->LineValue(0, 5)));
    EXPECT_EQ(v->CursorDataPosX1, 2);
    EXPECT_EQ(v->CursorDataPosX2, 5);
    EXPECT_FLOAT_EQ(graph.m_fLineMax[0], graph.LineValue(0, 0));
}

// A correction entered in an overview replaces an earlier one of the channel;
// the graph view's linear correction multiplies and adds.
TEST_F(OverviewStateTest, DataCorrectionReplacesAnEarlierCorrection) {
    g_ChannelTable[4].correctionScale = 2.0f;
    g_ChannelTable[4].correctionOffset = 1.0f;
    ASSERT_TRUE(OverviewRules::ReplaceLinearCorrection(4, 3.0f, 0.5f));
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionScale, 3.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionOffset, 0.5f);
    EXPECT_FLOAT_EQ(g_CorrectionCopy[4].offset, 0.5f);
    EXPECT_FLOAT_EQ(g_CorrectionCopy[4].scale, 3.0f);
    EXPECT_EQ(g_CorrectionDirty[4], 1);
    ASSERT_TRUE(OverviewRules::ReplaceLinearCorrection(4, 3.0f, 0.5f));
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionScale, 3.0f);
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionOffset, 0.5f);
    for (int bad : {-1, kMaxChannels}) EXPECT_FALSE(OverviewRules::ReplaceLinearCorrection(bad, 1, 0));
}

// A value typed for one sample becomes a count through the data correction
// and the counts factor only; the channel's conversion is not inverted.
TEST_F(OverviewStateTest, EditedValueBecomesACountWithoutInvertingTheConversion) {
    SetActiveChannels({0});
    g_ChannelTable[0].quadB = 4.0f;  // a conversion the graph view would invert
    g_ChannelTable[0].correctionScale = 2.0f;
    g_ChannelTable[0].correctionOffset = 1.0f;
    auto v = MakeOverview();
    v->m_fVoltsPerCount[0] = 0.5f;
    const struct {
        float value;
        bool ok;
        int16_t raw;
    } cases[] = {
        {11.0f, true, 10},      // (11 - 1) / 2 / 0.5
        {10.9f, true, 10},      // 9.9, the nearest count
        {-2.8f, true, -4},      // -3.8
        {-2.4f, true, -3},      // -3.4
        {1.0f, true, 0},
        {70000.0f, false, 0},   // beyond the 16-bit counts
    };
    for (const auto& c : cases) {
        int16_t raw = 77;
        EXPECT_EQ(OverviewRules::EditedValueToRaw(*v, 0, c.value, &raw), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(raw, c.raw) << c.value;
        }
    }
    int16_t raw = 0;
    g_ChannelTable[0].correctionScale = 0.0f;
    EXPECT_FALSE(OverviewRules::EditedValueToRaw(*v, 0, 1.0f, &raw));
    g_ChannelTable[0].correctionScale = 2.0f;
    v->m_fVoltsPerCount[0] = 0.0f;
    EXPECT_FALSE(OverviewRules::EditedValueToRaw(*v, 0, 1.0f, &raw));
    EXPECT_FALSE(OverviewRules::EditedValueToRaw(*v, CGraphViewState::kMaxLines, 1.0f, &raw));
}

}  // namespace
