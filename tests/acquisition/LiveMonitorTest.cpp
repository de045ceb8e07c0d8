// The live display side of a recording: overview series, envelope, and the
// graph views fed frame by frame, alone and behind a recording from the
// simulated bus.
#include "acquisition/CLiveMonitor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "acquisition/CLiveAlarms.h"
#include "acquisition/CSampleRecorder.h"
#include "acquisition/RecorderTestSupport.h"
#include "model/ChannelFileTestSupport.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "support/DataFileSamples.h"
#include "views/core/CGraphViewState.h"

namespace {

using rectest::ModelGuard;

// The guard is a member, so it exists before SetUp changes the slots and lasts until after the
// test body. GoogleTest makes a new fixture object for each test.
class LiveMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { rectest::UseSlots({0}); }

    // A sized Y-t graph view over the given channels, with live buffers.
    static std::unique_ptr<CGraphViewState> LiveView(const std::vector<int>& channels,
                                                     int drawMode = 0) {
        auto v = std::make_unique<CGraphViewState>();
        v->OnSize(RECT{0, 0, 600, 400});
        v->DrawMode = drawMode;
        v->LineType = 1;
        v->LineCount = static_cast<int>(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) v->LineData[i] = channels[i];
        // The line settings come before the allocation. EXPECT is used because ASSERT returns
        // without a value and cannot stand in a function that returns one.
        EXPECT_EQ(v->AllocLineBuffers(), 1);
        EXPECT_EQ(v->m_nBufferLength, 20480);
        return v;
    }
    // Frame t: channel position k has the value 10 x k + t mod 1000.
    static std::vector<int16_t> Frame(int t, int channels = 8) {
        // The remainder binds first: frame 1499 gives 10 x 3 + 499 = 529 on position 3. The offset
        // of 10 tells neighbouring positions apart in the same frame, and the values stay well
        // inside int16_t.
        std::vector<int16_t> f(static_cast<size_t>(channels));
        for (int k = 0; k < channels; ++k)
            f[static_cast<size_t>(k)] = static_cast<int16_t>(10 * k + t % 1000);
        return f;
    }

    ModelGuard guard;
};

TEST_F(LiveMonitorTest, OverviewPointsAreFrameMeansTowardZeroAndScrollOnceFull) {
    LiveMonitorSettings s;
    s.sampleFrequency = 100.0f;
    s.recordLength = 2048;  // B = 2
    s.overviewPoints = 3;
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(s, 8));
    ASSERT_EQ(m.FramesPerPoint(), 2);
    // Two frames make a point: 4 and 5 give 9 / 2 = 4, 7 and 8 give 7. The first pair shows the
    // rounding, since -3 / 2 is -1 toward zero but would be -2 rounded down.
    const int16_t values[] = {-1, -2, 4, 5, 10, 10, 7, 8, 1, 2};
    for (int16_t x : values) {
        std::vector<int16_t> f(8, x);
        m.AccumulateOverviewPoint(f.data());
    }
    // Counts the points made, not those kept: 5, though the series holds 3.
    EXPECT_EQ(m.PointsFilled(), 5);
    EXPECT_TRUE(m.NewPoint());
    // Points -1 (-3 / 2 toward zero), 4, 10, 7, 1: the last three remain.
    const int16_t* ov = m.OverviewSeries(3);
    ASSERT_NE(ov, nullptr);
    EXPECT_EQ(ov[0], 10);
    EXPECT_EQ(ov[1], 7);
    EXPECT_EQ(ov[2], 1);
    EXPECT_EQ(m.OverviewSeries(8), nullptr);
}

TEST_F(LiveMonitorTest, ARecordShorterThanABlockStillMakesPoints) {
    LiveMonitorSettings s;
    s.recordLength = 100;  // 100 / 1024 = 0 frames per point without the guard
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(s, 8));
    EXPECT_EQ(m.FramesPerPoint(), 1);
    std::vector<int16_t> f = Frame(5);
    m.AccumulateOverviewPoint(f.data());
    EXPECT_EQ(m.PointsFilled(), 1);
    EXPECT_EQ(m.OverviewSeries(2)[0], 25);
}

TEST_F(LiveMonitorTest, ANewOverviewPeriodRestartsTheSeriesEmpty) {
    LiveMonitorSettings s;
    s.recordLength = 1024;  // B = 1
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(s, 8));
    std::vector<int16_t> f = Frame(9);
    for (int j = 0; j < 5; ++j) m.AccumulateOverviewPoint(f.data());
    ASSERT_EQ(m.PointsFilled(), 5);
    // 20480 / 1024 = 20 frames per point from here on. The reset drops the five points, the
    // new-point mark and the stored values together, so no point of the old period stands beside
    // one of the new.
    ASSERT_TRUE(m.ResetOverview(20480));
    EXPECT_EQ(m.FramesPerPoint(), 20);
    EXPECT_EQ(m.PointsFilled(), 0);
    EXPECT_FALSE(m.NewPoint());
    EXPECT_EQ(m.OverviewSeries(0)[0], 0);
    for (int j = 0; j < 19; ++j) m.AccumulateOverviewPoint(f.data());
    EXPECT_EQ(m.PointsFilled(), 0);
    m.AccumulateOverviewPoint(f.data());
    EXPECT_EQ(m.PointsFilled(), 1);
    EXPECT_EQ(m.OverviewSeries(1)[0], 19);
}

struct OverviewCase {
    const char* name;
    int framesPerPoint;
    float frequency;
    std::vector<bool> copiedAfterFull;  // points P+1, P+2, ...
};

// Once the series is full, a copy is due only every x points, x being the points in half a second
// and at least 1. With 100 frames a point, half a second at 100 Hz is less than one point, so each
// new point is copied.
TEST_F(LiveMonitorTest, FullSeriesIsCopiedAboutEveryHalfSecond) {
    const OverviewCase cases[] = {
        // Half a second at 100 Hz is 50 frames, five points of 10.
        {"B 10 at 100 Hz", 10, 100.0f, {false, false, false, false, true, false, false, false, false, true}},
        {"B 100 at 100 Hz", 100, 100.0f, {true, true, true}},
        {"B 10 at 1 Hz", 10, 1.0f, {true, true}},
    };
    for (const OverviewCase& c : cases) {
        LiveMonitorSettings s;
        s.sampleFrequency = c.frequency;
        s.recordLength = 1024 * c.framesPerPoint;
        s.overviewPoints = 1024;
        CLiveMonitor m;
        ASSERT_TRUE(m.Begin(s, 8));
        std::vector<int16_t> f = Frame(1);
        int t = 0;
        // Filling: every point copies the points made so far.
        for (int p = 1; p <= 1024; ++p) {
            for (int j = 0; j < c.framesPerPoint; ++j, ++t) m.AccumulateOverviewPoint(f.data());
            ASSERT_TRUE(m.NewPoint());
            // Taking the feed also clears the new-point mark, so each point is handed over once.
            OverviewFeed feed = m.TakeOverviewFeed();
            EXPECT_FALSE(m.NewPoint());
            if (p < 1024) {
                ASSERT_TRUE(feed.copySeries) << c.name;
                ASSERT_EQ(feed.copyPoints, p);
                ASSERT_EQ(feed.validPoints, p);
                ASSERT_EQ(feed.end, p - 1);
            } else {
                EXPECT_TRUE(feed.copySeries) << c.name;  // (1024 - 1024) mod x = 0
                // Points 0..1023 are shown: the first one starts at sample 0.
                EXPECT_EQ(feed.compressOffset, 0) << c.name;
            }
        }
        for (size_t i = 0; i < c.copiedAfterFull.size(); ++i) {
            for (int j = 0; j < c.framesPerPoint; ++j) m.AccumulateOverviewPoint(f.data());
            OverviewFeed feed = m.TakeOverviewFeed();
            EXPECT_EQ(feed.copySeries, c.copiedAfterFull[i]) << c.name << " point " << 1025 + i;
            EXPECT_EQ(feed.validPoints, 1024);
            EXPECT_EQ(feed.end, 1023);
            if (feed.copySeries) {
                // Point 1025 + i is made: points i + 1 .. 1024 + i are shown.
                EXPECT_EQ(feed.compressOffset, static_cast<int>(i + 1) * c.framesPerPoint);
            }
        }
    }
}

TEST_F(LiveMonitorTest, EnvelopeColumnsFollowTheWrittenSamples) {
    LiveMonitorSettings s;
    s.sampleFrequency = 10.0f;
    s.measureTime = true;
    s.measureSamples = 3000;  // 1024 columns of 3 samples
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(s, 8));
    // 3000 / 1024 is 2.93 and is rounded up, so that 1024 columns are enough for the whole
    // measurement.
    ASSERT_EQ(m.SamplesPerColumn(), 3);
    const int16_t values[] = {5, -7, 2, 9, 1, 1, -3};
    int total = 0;
    for (int16_t x : values) {
        std::vector<int16_t> f(8, x);
        f[1] = static_cast<int16_t>(-x);
        m.AccumulateOverviewPoint(f.data());
        // The count includes the frame just added, so a new column opens after frames 3 and 6. The
        // open column can be read through EnvelopeMax, but ColumnCount leaves it out.
        m.AdvanceColumn(++total);
    }
    // Columns: {5, -7, 2}, {9, 1, 1}, {-3}.
    EXPECT_EQ(m.ColumnCount(), 2);
    EXPECT_EQ(m.EnvelopeMax(0)[0], 5);
    EXPECT_EQ(m.EnvelopeMin(0)[0], -7);
    EXPECT_EQ(m.EnvelopeMax(0)[1], 9);
    EXPECT_EQ(m.EnvelopeMin(0)[1], 1);
    EXPECT_EQ(m.EnvelopeMax(0)[2], -3);
    EXPECT_EQ(m.EnvelopeMax(1)[0], 7);
    EXPECT_EQ(m.EnvelopeMin(1)[1], -9);
    // An unwritten frame (the same count again) starts no column.
    m.AdvanceColumn(total);
    // 6 is a multiple of 3, but its column has already been started, so the count stays at 2.
    m.AdvanceColumn(6);
    EXPECT_EQ(m.ColumnCount(), 2);
}

TEST_F(LiveMonitorTest, YtViewsGetARingOfOneBlockAndTheirWindow) {
    LiveMonitorSettings s;
    s.sampleFrequency = 100.0f;
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(s, 8));
    auto v = LiveView({3, 0});
    CGraphViewSink* views[] = {v.get()};
    for (int n = 0; n < 1500; ++n) {
        std::vector<int16_t> f = Frame(n);
        m.FeedLiveViews(views, 1, f.data(), n, n + 1, nullptr, 0);
    }
    EXPECT_EQ(v->ScreenDataLeft, 0);
    // The window restarts with each block: 1499 mod 1024 = 475, hence 476 points, the frames 1024
    // to 1499.
    EXPECT_EQ(v->ScreenDataRight, 1499 % 1024);
    EXPECT_EQ(v->m_nPoints, 476);
    EXPECT_EQ(v->m_nWindowWidth, 476);
    for (int j : {0, 475}) {
        EXPECT_EQ(v->m_pRawData[0][j], 30 + (1024 + j) % 1000) << j;  // the newest block
        EXPECT_EQ(v->m_pRawData[1][j], (1024 + j) % 1000) << j;
    }
    EXPECT_EQ(v->m_pRawData[0][476], 30 + 476);  // still the block before
    EXPECT_EQ(v->m_pRawData[0][1024], 0);        // the ring is one block
}

// The interval is half a second, or a twentieth of a second in measure mode 1. If that is less
// than one sample, it becomes a whole second: mode 1 at 10 Hz would give 0.5 and so gets 10.
TEST_F(LiveMonitorTest, LiveCursorMovesEveryIntervalUnlessHeld) {
    const struct {
        const char* name;
        int measureMode;
        float frequency;
        int interval;
    } cases[] = {
        {"half a second", 0, 100.0f, 50},
        {"torsion", 1, 100.0f, 5},
        {"slow: once a second", 0, 1.0f, 1},
        {"torsion, slow", 1, 10.0f, 10},
    };
    for (const auto& c : cases) {
        LiveMonitorSettings s;
        s.sampleFrequency = c.frequency;
        s.measureMode = c.measureMode;
        CLiveMonitor m;
        ASSERT_TRUE(m.Begin(s, 8));
        EXPECT_EQ(m.CursorInterval(), c.interval) << c.name;
        auto v = LiveView({0});
        v->CursorNumber = 1;
        CGraphViewSink* views[] = {v.get()};
        std::vector<int16_t> f = Frame(0);
        for (int n = 0; n <= c.interval + 1; ++n) {
            m.FeedLiveViews(views, 1, f.data(), n, n + 1, nullptr, 0);
            // Integer division gives the last multiple reached: with interval 5, frames 0 to 4
            // expect 0, and frames 5 and 6 expect 5.
            const int expected = n / c.interval * c.interval;
            EXPECT_EQ(v->CursorDataPosX1, expected) << c.name << " n " << n;
        }
        const int last = v->CursorDataPosX1;
        EXPECT_EQ(v->CursorPosX1, v->IndexToPixel(last)) << c.name;
        v->m_bKeyHeld = 1;
        // For interval 50 this is frame 102, where the formula above would give 100; the held key
        // keeps the cursor at 50.
        m.FeedLiveViews(views, 1, f.data(), 2 * c.interval + 2, 1, nullptr, 0);
        EXPECT_EQ(v->CursorDataPosX1, last) << c.name;
        v->m_bKeyHeld = 0;
        v->m_bButtonHeld = 1;
        m.FeedLiveViews(views, 1, f.data(), 2 * c.interval + 2, 1, nullptr, 0);
        EXPECT_EQ(v->CursorDataPosX1, last) << c.name;
    }
}

TEST_F(LiveMonitorTest, XYViewsKeepARingOf20480AndTheNewestEntry) {
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(LiveMonitorSettings{}, 8));
    auto v = LiveView({1, 2}, 1);
    CGraphViewSink* views[] = {v.get()};
    std::vector<int16_t> f = Frame(0);
    // The first frame fed is number 10, and the window already counts entries 0 to 10, since it
    // follows the frame number and not the number of calls.
    m.FeedLiveViews(views, 1, f.data(), 10, 11, nullptr, 0);
    EXPECT_EQ(v->ScreenDataRight, 10);
    EXPECT_EQ(v->m_nPoints, 11);
    EXPECT_EQ(v->m_nXYNewest, 10);
    // Frame 20480 falls on entry 0 again. Unlike the Y-t window, this one keeps its full width
    // after the wrap, so its right end no longer tells where the newest entry is and m_nXYNewest
    // has to.
    for (int n = 11; n <= 20480; ++n) {
        f = Frame(n);
        m.FeedLiveViews(views, 1, f.data(), n, n + 1, nullptr, 0);
    }
    EXPECT_EQ(v->ScreenDataLeft, 0);
    EXPECT_EQ(v->ScreenDataRight, 20479);
    EXPECT_EQ(v->m_nPoints, 20480);
    EXPECT_EQ(v->m_nXYNewest, 0);
    EXPECT_EQ(v->m_pRawData[0][0], 10 + 20480 % 1000);
    EXPECT_EQ(v->m_pRawData[1][20479], 20 + 20479 % 1000);
}

TEST_F(LiveMonitorTest, VirtualLinesTakeTheirWholeBlockOnceSamplesAreWritten) {
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(LiveMonitorSettings{}, 8));
    // Virtual lines count from 128: 129 takes the second block, 128 the first, and 140 would need
    // a thirteenth, which the count of 2 passed below excludes.
    auto v = LiveView({129, 128, 140});
    v->LineType = 2;
    std::vector<float> a(1024, 1.5f), b(1024, -2.0f);
    const float* vres[] = {a.data(), b.data()};
    CGraphViewSink* views[] = {v.get()};
    std::vector<int16_t> f = Frame(0);
    m.FeedLiveViews(views, 1, f.data(), 0, 0, vres, 2);  // nothing written yet
    EXPECT_EQ(v->m_pVirtualData[0][1023], 0.0f);
    // With one sample written, all 1024 values of each block arrive at once, as the check of entry
    // 1023 shows.
    m.FeedLiveViews(views, 1, f.data(), 0, 1, vres, 2);
    EXPECT_EQ(v->m_pVirtualData[0][1023], -2.0f);
    EXPECT_EQ(v->m_pVirtualData[1][0], 1.5f);
    EXPECT_EQ(v->m_pVirtualData[2][0], 0.0f);  // no virtual channel 12
}

TEST_F(LiveMonitorTest, EnvelopeReachesTheViewsWithAMeasuringTime) {
    LiveMonitorSettings s;
    s.measureTime = true;
    s.measureSamples = 2048;  // 2 samples per column
    CLiveMonitor m;
    ASSERT_TRUE(m.Begin(s, 8));
    auto v = LiveView({2});
    CGraphViewSink* views[] = {v.get()};
    // A stale value in a column that will be completed; the feed has to replace it with 3.
    v->m_fFullMax[0][1] = 99.0f;
    const int16_t values[] = {4, 8, -6, 3, 100};
    for (int n = 0; n < 5; ++n) {
        std::vector<int16_t> f(8, values[n]);
        // The count before the frame is passed first, so frames 0 and 1 share column 0 and frame 2
        // opens column 1. A count of 0 opens no further column.
        m.AdvanceColumn(n);
        m.AccumulateOverviewPoint(f.data());
        m.FeedLiveViews(views, 1, f.data(), n, n + 1, nullptr, 0);
    }
    // Two columns are complete: {4, 8} and {-6, 3}; the third is not shown.
    EXPECT_EQ(m.ColumnCount(), 2);
    EXPECT_EQ(v->m_fFullMax[0][0], 8.0f);
    EXPECT_EQ(v->m_fFullMin[0][0], 4.0f);
    EXPECT_EQ(v->m_fFullMax[0][1], 3.0f);
    EXPECT_EQ(v->m_fFullMin[0][1], -6.0f);
}

// A recording from the simulated bus with a graph view open: the main frame's
// host feeds the view from every kept frame as the sampling thread would.
class FeedingHost : public CSampleLoopHost {
public:
    // The overview and the envelope take every kept frame, the views only those marked for
    // showing.
    void OnKeptFrame(const KeptFrame& f) override {
        // totalDataCount already includes a written frame, so it is taken off again to get the
        // count before it. The column must advance before the values are added: with 2 samples a
        // column, the third written frame passes 2, and its values go into the second column.
        monitor.AdvanceColumn(f.totalDataCount - (f.written ? 1 : 0));
        monitor.AccumulateOverviewPoint(f.cur);
        if (f.showNew) {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            monitor.FeedLiveViews(views.data(), static_cast<int>(views.size()), f.cur, f.taken,
                                  f.totalDataCount, nullptr, 0);
        }
    }
    CLiveMonitor monitor;
    std::vector<CGraphViewSink*> views;
};

TEST_F(LiveMonitorTest, RecordingFromTheSimulatedBusFeedsTheViewsAndTheStatistics) {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    // Amplitude, frequency and offset differ from channel to channel, so that data ending up on
    // the wrong line would not match the file of the right one.
    for (int c = 0; c < 8; ++c) {
        SimSignal sig;
        sig.kind = SimSignalKind::Ramp;
        sig.amplitude = 3000.0 + 100.0 * c;
        sig.frequency = 0.5 + 0.1 * c;
        sig.offset = -50.0 * c;
        config.channels[c] = sig;
    }
    rectest::SimBench bench(config);
    rectest::UseSlots({0});
    for (int c = 0; c < 8; ++c) {
        g_channelStats[c] = ChannelStats{0, 0, 0, 0};
        g_ChannelTable[c].alarmUpperLimit = 1000.0f;
        g_ChannelTable[c].jumpIncrement = 1e9f;  // limit alarms only
    }
    g_ChannelTable[1].alarmEnabled = 0;        // no alarms, statistics still
    g_ChannelTable[4].alarmUpperLimit = 1e9f;  // never reached
    vqtest::ScratchDir dir;
    SampleRunSettings settings;
    settings.projectName = "live";
    settings.projectDir = JoinPath(dir.Path(), "live");
    settings.projectFile = JoinPath(settings.projectDir, "live.v2p");
    settings.sampleFrequency = 100.0f;
    settings.measureTime = true;
    // The extra half sample keeps float rounding from tipping the count: 15.005 s x 100 Hz is
    // 1500.5, which is cut to the 1500 samples checked below.
    settings.measureTimeSeconds = 1500.5f / 100.0f;
    settings.breakInterval = 0.1f;  // ten frames in a row
    settings.project.m_fSampleFrequency = 100.0f;
    settings.project.TakeActiveChannels();

    auto a = LiveView({6, 1});
    auto b = LiveView({4});
    FeedingHost host;
    host.views = {a.get(), b.get()};
    LiveMonitorSettings ls;
    ls.sampleFrequency = 100.0f;
    ls.measureTime = true;
    ls.measureSamples = 1500;
    // 10240 / 1024 = 10 frames per overview point, while 1500 samples over 1024 columns round up
    // to 2 per column.
    ls.recordLength = 10240;
    // The monitor must be ready before the recorder runs, because OnKeptFrame feeds it from the
    // first kept frame.
    ASSERT_TRUE(host.monitor.Begin(ls, g_channelCount));

    // The recorder gets the host by address; declared later, it is destroyed first, so the host
    // outlives it.
    CSampleRecorder rec(bench.instrument, settings, &host);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 1500);

    // Each view holds the newest samples of its channels, exactly as written.
    for (const auto& [view, line, channel] :
         {std::tuple{a.get(), 0, 6}, std::tuple{a.get(), 1, 1}, std::tuple{b.get(), 0, 4}}) {
        const std::vector<int16_t> file = testsupport::Samples(rec.DataFilePath(channel));
        ASSERT_EQ(file.size(), 1500u);
        for (int j = 0; j < 1024; ++j) {
            // 1500 samples fill the ring once and then 476 entries again: entry 475 is sample
            // 1499, entry 476 still sample 476.
            const int expected = file[static_cast<size_t>(j < 476 ? 1024 + j : j)];
            ASSERT_EQ(view->m_pRawData[line][j], expected) << "channel " << channel << " at " << j;
        }
        EXPECT_EQ(view->ScreenDataRight, 475);
        // The statistics maximum of |EU|: every excursion above the limit
        // lasted long enough to count, so none was taken back.
        int largest = 0;
        for (int16_t x : file) largest = std::max(largest, std::abs(static_cast<int>(x)));
        EXPECT_FLOAT_EQ(g_channelStats[channel].max, static_cast<float>(largest));
        EXPECT_EQ(g_channelStats[channel].min, 0.0f);
    }
    // Alarm flags: set where the limit was exceeded for ten frames and the
    // channel takes part.
    EXPECT_EQ(g_limitAlarmFlags[6], 1);
    EXPECT_EQ(g_alarmFlags[6], 1);
    EXPECT_EQ(g_limitAlarmFlags[1], 0);
    EXPECT_EQ(g_alarmFlags[1], 0);
    EXPECT_EQ(g_limitAlarmFlags[4], 0);
    EXPECT_EQ(g_mutationAlarmFlags[6], 0);
    // Ten frames per overview point: 150 points, the last the mean of its frames.
    EXPECT_EQ(host.monitor.PointsFilled(), 150);
    const std::vector<int16_t> ch2 = testsupport::Samples(rec.DataFilePath(2));
    int sum = 0;
    for (int j = 1490; j < 1500; ++j) sum += ch2[static_cast<size_t>(j)];
    EXPECT_EQ(host.monitor.OverviewSeries(2)[149], sum / 10);
    // The envelope: 2 samples per column; 749 columns are complete, the
    // 750th (samples 1498 and 1499) is still the open one.
    EXPECT_EQ(host.monitor.ColumnCount(), 749);
    EXPECT_EQ(a->m_fFullMax[1][10], std::max(testsupport::Samples(rec.DataFilePath(1))[20],
                                             testsupport::Samples(rec.DataFilePath(1))[21]));
}

}  // namespace
