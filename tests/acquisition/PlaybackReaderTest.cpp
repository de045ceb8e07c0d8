// Playback of a recorded project: the passes of a record, what the views and
// the bars get in each, the reports in order and without the data lock, the
// pulse counting, stopping, failures and the reload at the end.
#include "acquisition/CPlaybackReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/CSampleRecorder.h"
#include "acquisition/RecorderTestSupport.h"
#include "model/ChannelFileTestSupport.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/CFile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "support/ChannelDataFile.h"
#include "support/InstalledClock.h"
#include "support/RecordingSink.h"
#include "views/core/CGraphViewHostValues.h"
#include "views/core/CGraphViewState.h"

namespace {

// Whether another thread could take g_csData now.
bool DataLockFree() {
    // The try_lock has to come from a second thread, because g_csData is a recursive mutex and the
    // thread that already owns it would get it again. get() waits for the answer, so the lock is
    // free again before the caller goes on.
    return std::async(std::launch::async, [] {
               if (!g_csData.try_lock()) return false;
               g_csData.unlock();
               return true;
           }).get();
}

// What the first view held at the moment of one paint. The samples are copied, because the reader
// reuses the view's buffers for the next pass and has freed them by the end of Run.
struct Painted {
    int nowStart;
    int right;
    std::vector<int16_t> line0;  // first view, line 0, the shown samples
};

// Stands in for the main frame: it logs the reader's calls in order and checks the state of
// g_csData at each logged one. Reports go through Report, which demands a free lock, while
// PaintViews demands a held one. FeedBarBlock leaves no event and is checked through barFirst and
// means.
class RecordingPlaybackHost : public CPlaybackHost {
public:
    int PlaybackInterval() override {
        // One entry is used per call and the last one repeats when the list runs out, so {100,
        // 250, 40} gives 100, 250, 40, 40 and so on. The empty check comes first because size() -
        // 1 would wrap around on an empty list.
        const int ms = intervals.empty() ? 100 : intervals[std::min(next++, intervals.size() - 1)];
        return ms;
    }
    void OnSampling() override { Report("sampling"); }
    void OnBlockCount(int blocks) override {
        Report("block " + CPlaybackReader::BlockCountText(blocks));
        // Clears the flag from inside the report, as a stop in the middle of a pass would. The
        // count is reported before the paint, so the block just counted is still painted. The
        // default of -1 matches no count, as counts start at 1.
        if (blocks == stopAfter) g_bPlayback = false;  // the stop command
    }
    void OnPulses(int count) override { Report("pulses " + std::to_string(count)); }
    void FeedBarBlock(const int16_t* const* blocks, const int* m, int channels, int samples) override {
        barFirst.push_back(blocks[0][0]);
        // There is one mean per channel, in the order of the channel list. Each block overwrites
        // the last, so after a run this holds the means of the final whole block.
        means.assign(m, m + channels);
        EXPECT_EQ(samples, 1024);
    }
    void PaintViews() override {
        // Logged directly and not through Report, whose check for a free lock would fail here: the
        // views read buffers that the lock protects.
        events.push_back("paint");
        EXPECT_FALSE(DataLockFree()) << "views paint under the data lock";
        if (!views.empty()) {
            CGraphViewState* v = views[0];
            EXPECT_EQ(v->m_bDataValid, 1);
            Painted p{v->NowStartData, v->ScreenDataRight, {}};
            // ScreenDataRight is the index of the last shown sample, hence the <=. A full block
            // has 1023 there and gives 1024 samples.
            for (int j = 0; j <= v->ScreenDataRight; ++j) p.line0.push_back(v->m_pRawData[0][j]);
            painted.push_back(p);
        }
    }
    void ShowMessage(const std::string& text, MsgIcon icon) override {
        Report("message " + text);
        icons.push_back(icon);
    }
    void OnPlaybackEnd() override {
        Report("end");
        playbackFlagAtEnd = g_bPlayback;
    }
    void Report(const std::string& e) {
        events.push_back(e);
        EXPECT_TRUE(DataLockFree()) << e << " reported with the data lock held";
    }

    std::vector<int> intervals;
    size_t next = 0;
    int stopAfter = -1;
    std::vector<std::string> events;
    std::vector<MsgIcon> icons;
    std::vector<Painted> painted;
    std::vector<int16_t> barFirst;
    std::vector<int> means;
    std::vector<CGraphViewState*> views;
    // Starts as true so that a run which never reaches OnPlaybackEnd fails the check for false.
    bool playbackFlagAtEnd = true;
};

// Gives each test a scratch project named rec with the eight channels of slot 0 active, a view
// host that points at it and a cleared playback flag. A test writes its files with WriteRecord,
// builds views with View and runs them through Play.
class PlaybackReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rectest::UseSlots({0});
        m_previousHost = SetGraphViewHost(&viewHost);
        viewHost.m_bProjectOpen = true;
        viewHost.m_strProjectDir = dir.Path();
        viewHost.m_strProjectName = "rec";
        g_bPlayback = false;
    }
    void TearDown() override {
        SetGraphViewHost(m_previousHost);
        g_bPlayback = false;
    }

    // Channel k's file: sample j is value(k, j); written as the recorder
    // does, with the real header.
    static int16_t Value(int k, int j) { return static_cast<int16_t>((j * 7 + k * 1000) % 3000 - 1500); }
    // Writes one file per active channel, so the channel list must be set up first. The values run
    // from -1500 to 1499 and step by 7 per sample: channel 0 starts at -1500 and has -332 at
    // sample 1024, so a block read from the wrong offset shows up.
    void WriteRecord(int samples, int blocks) {
        for (int k = 0; k < g_channelCount; ++k) {
            std::vector<int16_t> v(static_cast<size_t>(samples));
            for (int j = 0; j < samples; ++j) v[static_cast<size_t>(j)] = Value(k, j);
            WriteChannel(g_channelList[k], v, blocks);
        }
        settings.projectDir = dir.Path();
        settings.projectName = "rec";
        settings.totalDataCount = samples;
        settings.dataBlockCount = blocks;
        // The same counts go to the view host as well as to the playback settings, so that a
        // reload of the views after the run sees the same record as the reader did.
        viewHost.m_nTotalDataCount = samples;
        viewHost.m_nDataBlockCount = blocks;
    }
    // Can be called again after WriteRecord to replace the file of one channel. A failed ASSERT
    // leaves just this helper, not the test that called it.
    void WriteChannel(int channel, const std::vector<int16_t>& v, int blocks) {
        DataFileSampling s;
        s.SampleFrequency = 100.0f;
        s.TotalDataCount = static_cast<int32_t>(v.size());
        s.DataBlockCount = blocks;
        ASSERT_TRUE(WriteChannelDataFile(GetChannelDataFilePath(dir.Path(), "rec", channel), channel, v, s));
    }
    void WriteVirtual(int v, const std::vector<float>& values) {
        // File numbers start at 1 while v starts at 0: virtual channel 0 is stored in
        // rec_V001.vir.
        ASSERT_TRUE(WriteFloatDataFile(JoinPath(dir.Path(), StrFormat("rec_V%03d.vir", v + 1)), values));
    }
    std::unique_ptr<CGraphViewState> View(const std::vector<int>& channels, int lineType = 1) {
        auto v = std::make_unique<CGraphViewState>();
        v->OnSize(RECT{0, 0, 600, 400});
        v->LineType = lineType;
        v->LineCount = static_cast<int>(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) v->LineData[i] = channels[i];
        // A start of 5000 and a right edge of 300 fit no pass of these records, so a later 0 or
        // 1023 proves that the reader set the value itself.
        v->NowStartData = 5000;
        v->ScreenDataRight = 300;
        return v;
    }
    void Play(const std::vector<CGraphViewState*>& views) {
        host.views = views;
        CPlaybackReader reader(settings, &host);
        const std::vector<CGraphViewSink*> sinks(views.begin(), views.end());
        {
            // The lock covers PrepareViews and is released before Run. If this thread still held
            // it during Run, each report of the host would fail its check for a free lock.
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            reader.PrepareViews(sinks);
        }
        EXPECT_TRUE(g_bPlayback);
        EXPECT_TRUE(reader.Running());
        reader.Run(sinks);
        EXPECT_FALSE(reader.Running());
        // The reader ends with this method, so the numbers the tests look at are copied out first.
        currentBlock = reader.CurrentBlock();
        pulses = reader.PulseCount();
    }

    // As the first data member it is built before SetUp changes the channel model and destroyed
    // after the other members, so it saves and restores the untouched state.
    rectest::ModelGuard guard;
    vqtest::ScratchDir dir;
    InstalledClock clock;
    CGraphViewHostValues viewHost;
    PlaybackSettings settings;
    RecordingPlaybackHost host;
    int currentBlock = 0;
    int pulses = 0;

private:
    CGraphViewHost* m_previousHost = nullptr;
};

TEST(PlaybackPlan, WholeBlocksThenTheRest) {
    using P = CPlaybackReader::Pass;
    // Each expected pass is a first sample and a sample count. 2500 samples in 2 blocks leave 2500
    // - 2048 = 452 for a rest pass. 5000 in 2 would leave 2952, more than a block, and 100 in 2
    // would leave a negative rest, so neither gets one. A negative block count acts like zero.
    const struct {
        int total, blocks;
        std::vector<std::pair<int, int>> passes;
    } cases[] = {
        {2500, 2, {{0, 1024}, {1024, 1024}, {2048, 452}}},
        {2048, 2, {{0, 1024}, {1024, 1024}}},
        {1023, 0, {{0, 1023}}},
        {0, 0, {}},
        // A block count that does not fit the record: no rest pass, no
        // division by zero.
        {5000, 2, {{0, 1024}, {1024, 1024}}},
        {100, 2, {{0, 1024}, {1024, 1024}}},
        {100, -3, {{0, 100}}},
    };
    for (const auto& c : cases) {
        std::vector<P> plan = CPlaybackReader::Plan(c.total, c.blocks);
        // Has to be an ASSERT, since the loop below indexes c.passes by the size of the plan.
        ASSERT_EQ(plan.size(), c.passes.size()) << c.total << "/" << c.blocks;
        for (size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].first, c.passes[i].first);
            EXPECT_EQ(plan[i].samples, c.passes[i].second);
        }
    }
}

TEST_F(PlaybackReaderTest, TwoBlocksAndARestPlayInOrder) {
    WriteRecord(2500, 2);
    auto a = View({3, 0});
    auto b = View({5});
    host.intervals = {100, 250, 40};  // the interval dialog changes it while playing
    Play({a.get(), b.get()});

    EXPECT_EQ(host.events,
              (std::vector<std::string>{"sampling", "block 1", "paint", "sampling", "block 2",
                                        "paint", "sampling", "paint", "end"}));
    // 100 + 250 + 40: the interval is asked for anew in each pass, and the rest pass waits as
    // well.
    EXPECT_EQ(clock.Slept(), std::chrono::milliseconds(390));
    ASSERT_EQ(host.painted.size(), 3u);
    const int starts[] = {0, 1024, 2048};
    const int nextStarts[] = {1024, 2048, 2048};
    for (int p = 0; p < 3; ++p) {
        const Painted& got = host.painted[static_cast<size_t>(p)];
        // During a paint NowStartData is the first sample of the pass being shown: 0, 1024 and
        // then 2048. The buffer holds just that pass, so index 0 of the third paint is sample 2048
        // of the record.
        EXPECT_EQ(got.nowStart, p == 0 ? 0 : nextStarts[p - 1]) << "pass " << p;
        const int n = p < 2 ? 1024 : 452;
        ASSERT_EQ(got.right, n - 1) << "pass " << p;
        for (int j = 0; j < n; ++j)
            ASSERT_EQ(got.line0[static_cast<size_t>(j)], Value(3, starts[p] + j)) << p << "/" << j;
    }
    // The bars get the whole blocks only.
    EXPECT_EQ(host.barFirst, (std::vector<int16_t>{Value(0, 0), Value(0, 1024)}));
    // After a complete playback the views are back at the record's start,
    // without buffers, until the end message reloads them.
    for (CGraphViewState* v : {a.get(), b.get()}) {
        EXPECT_EQ(v->NowStartData, 0);
        EXPECT_EQ(v->CurrentBlock, 0);
        EXPECT_EQ(v->m_pRawData[0], nullptr);
        EXPECT_EQ(v->m_nBufferLength, 0);
    }
    EXPECT_FALSE(host.playbackFlagAtEnd);
    EXPECT_FALSE(g_bPlayback);
    // The reader's own counter keeps the number of whole blocks played. The rest pass does not add
    // to it, and the reset of the views does not clear it.
    EXPECT_EQ(currentBlock, 2);
}

// 2048 is exactly two blocks, so no third pair of sampling and paint may appear before the end.
TEST_F(PlaybackReaderTest, ExactBlocksHaveNoPartialPass) {
    WriteRecord(2048, 2);
    auto a = View({1});
    Play({a.get()});
    EXPECT_EQ(host.events, (std::vector<std::string>{"sampling", "block 1", "paint", "sampling",
                                                     "block 2", "paint", "end"}));
}

TEST_F(PlaybackReaderTest, StoppingAfterThreeOfTenBlocksLeavesTheViewsAtBlockThree) {
    WriteRecord(10 * 1024 + 17, 10);
    auto a = View({2});
    // The host clears g_bPlayback while block 3 is being reported. That block is still painted,
    // then the loop ends before the fourth, which makes three paints.
    host.stopAfter = 3;
    Play({a.get()});
    EXPECT_EQ(currentBlock, 3);
    EXPECT_EQ(host.painted.size(), 3u);
    EXPECT_EQ(host.events.back(), "end");
    EXPECT_EQ(a->CurrentBlock, 3);
    // 3 * 1024 = 3072, the first sample not yet played. Unlike after a complete run, the position
    // is kept, so the reload below loads samples 3072 to 4095.
    EXPECT_EQ(a->NowStartData, 3072);
    // The end message reloads the views' window there.
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        EXPECT_EQ(CPlaybackReader::ReloadViews({a.get()}, 10), "10");
    }
    EXPECT_EQ(a->m_bDataValid, 1);
    EXPECT_EQ(a->m_pRawData[0][0], Value(2, 3072));
    EXPECT_EQ(a->m_pRawData[0][1023], Value(2, 3072 + 1023));
}

TEST_F(PlaybackReaderTest, SamplesStayRawAndAreConvertedOnce) {
    // Channel 4 converts as 2 * raw + 100. Raw sample 10 is -430, so the view must read -760;
    // converting a second time would give -1420. The fixture's guard puts the table back.
    g_ChannelTable[4].quadC = 100.0f;
    g_ChannelTable[4].quadB = 2.0f;
    WriteRecord(1024, 1);
    auto a = View({4});
    float seen = 0.0f;
    class ValueHost : public RecordingPlaybackHost {
    public:
        explicit ValueHost(CGraphViewState* v, float* out) : m_v(v), m_out(out) {}
        // The value has to be taken during the paint, because the view's buffers are gone once Run
        // returns. This override replaces the base version, so no paint is logged here.
        void PaintViews() override { *m_out = m_v->LineValue(0, 10); }
        CGraphViewState* m_v;
        float* m_out;
    } valueHost(a.get(), &seen);
    CPlaybackReader r2(settings, &valueHost);
    r2.PrepareViews({a.get()});
    r2.Run({a.get()});
    EXPECT_FLOAT_EQ(seen, 2.0f * Value(4, 10) + 100.0f);
    // The bars' block means are of the raw counts, toward zero.
    int64_t sum = 0;
    // The raw samples of channel 4 add up to 13432, and 13432 / 1024 gives 13. Means of converted
    // samples would come out near 126 instead.
    for (int j = 0; j < 1024; ++j) sum += Value(4, j);
    ASSERT_EQ(valueHost.means.size(), 8u);
    EXPECT_EQ(valueHost.means[4], static_cast<int>(sum / 1024));
}

TEST_F(PlaybackReaderTest, PulsesAreCountedOncePerBlockAfterTheLockIsReleased) {
    // Pulse channel 6 at 1 mV per count, threshold 2 V = 2000 counts. Three
    // rises in block 0 (one of them from its first sample), one run that
    // stays up across the block boundary (one pulse), one in the rest.
    WriteRecord(2100, 2);
    // Replaces the ramp that WriteRecord stored for channel 6, which would cross the threshold by
    // itself at no point but would hide the planned rises.
    std::vector<int16_t> pulse(2100, 0);
    auto high = [&](int from, int to) {
        for (int j = from; j < to; ++j) pulse[static_cast<size_t>(j)] = 2500;
    };
    // The ranges leave out their end, so this covers samples 0 to 2. It counts as a rise although
    // nothing lies before it: the state before the record is taken as low.
    high(0, 3);
    high(100, 110);
    high(500, 501);
    // Runs over the block boundary at 1024. Whether the signal was high must be carried from one
    // pass to the next, or block 1 would count this run a second time.
    high(1000, 1100);
    high(2060, 2070);
    pulse[300] = 2000;  // at the threshold: not above it
    WriteChannel(6, pulse, 2);
    settings.pulseChannel = 6;
    settings.judgePulseData = 2.0f;
    // Three lines of two views show the pulse channel: it still counts once.
    auto a = View({6, 6});
    auto b = View({6});
    Play({a.get(), b.get()});
    // Rises at 0, 100, 500 and 1000 fall in the first block, the one at 2060 in the rest. A report
    // carries the new pulses of its pass, 4 and then 1, and the second block, which has none,
    // sends no report.
    EXPECT_EQ(pulses, 5);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"sampling", "block 1", "paint", "pulses 4", "sampling",
                                        "block 2", "paint", "sampling", "paint", "pulses 1",
                                        "end"}));
}

TEST_F(PlaybackReaderTest, VirtualLinesGetTheirVirtualChannelsBlocks) {
    WriteRecord(1024, 1);
    settings.virtualCount = 2;
    std::vector<float> v0(1024, 1.0f), v1(1024);
    for (int j = 0; j < 1024; ++j) v1[static_cast<size_t>(j)] = 0.25f * j;
    WriteVirtual(0, v0);
    WriteVirtual(1, v1);
    // Line numbers from 128 on mean virtual channels, so 129 is virtual channel 1 and 128 is
    // virtual channel 0. They are listed in reverse so that filling the lines in file order would
    // fail.
    auto a = View({129, 128}, 2);
    class VirtualHost : public RecordingPlaybackHost {
    public:
        explicit VirtualHost(CGraphViewState* v) : m_v(v) {}
        void PaintViews() override {
            first = m_v->m_pVirtualData[0][1023];
            second = m_v->m_pVirtualData[1][5];
        }
        CGraphViewState* m_v;
        float first = 0, second = 0;
    } vhost(a.get());
    CPlaybackReader reader(settings, &vhost);
    reader.PrepareViews({a.get()});
    reader.Run({a.get()});
    EXPECT_FLOAT_EQ(vhost.first, 255.75f);
    EXPECT_FLOAT_EQ(vhost.second, 1.0f);
}

TEST_F(PlaybackReaderTest, AMissingFileIsReportedAndThePlaybackStillEnds) {
    WriteRecord(2048, 2);
    settings.virtualCount = 1;  // its file was never written
    auto a = View({0});
    Play({a.get()});
    const std::string path = JoinPath(dir.Path(), "rec_V001.vir");
    // No sampling event comes first: a file that cannot be opened ends the run before its first
    // pass. This holds even though no line of the view shows the virtual channel.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"message 无法打开文件" + path, "end"}));
    EXPECT_EQ(host.icons, (std::vector<MsgIcon>{MsgIcon::Warning}));
    EXPECT_FALSE(g_bPlayback);
    EXPECT_EQ(a->m_nBufferLength, 0);
    // Nothing was played: the views go back to the start of the record.
    EXPECT_EQ(a->NowStartData, 0);
}

TEST_F(PlaybackReaderTest, StartPutsEveryViewAtAOneBlockWindow) {
    WriteRecord(1024, 1);
    auto a = View({0});
    a->ScreenDataLeft = 0;
    a->ScreenDataRight = 4000;
    a->m_nZoomHistoryCount = 7;
    a->m_nZoomHistoryIndex = 5;
    auto xy = View({0, 1});
    xy->DrawMode = 1;
    xy->DataMultiple_XY = 8.0f;
    xy->ZoomX = 3.0f;
    CPlaybackReader reader(settings, &host);
    reader.PrepareViews({a.get(), xy.get()});
    // Run is not called here, so the flag stays set until TearDown clears it.
    EXPECT_TRUE(g_bPlayback);
    EXPECT_EQ(a->ScreenDataRight, 1023);
    EXPECT_EQ(a->m_nPoints, 1024);
    EXPECT_EQ(a->NowStartData, 0);
    // 1024 points over a width of 1023 - 0. The zoom history shrinks to this one window, so
    // zooming back cannot reach a range from before the playback.
    EXPECT_FLOAT_EQ(a->ZoomX, 1024.0f / 1023.0f);
    EXPECT_EQ(a->m_nZoomHistoryCount, 1);
    EXPECT_EQ(a->m_nZoomHistoryIndex, 0);
    EXPECT_EQ(a->m_zoomHistory[0], (ZoomHistoryEntry{0, 1023, 0, 1023}));
    EXPECT_FLOAT_EQ(xy->DataMultiple_XY, 1.0f);
    // For the view with DrawMode 1 the start resets DataMultiple_XY but leaves ZoomX as it was.
    EXPECT_FLOAT_EQ(xy->ZoomX, 3.0f);
}

TEST_F(PlaybackReaderTest, ReloadStopsAtTheFirstViewThatCannotLoad) {
    WriteRecord(2048, 2);
    auto a = View({0});
    auto broken = View({99});  // no such file in the project
    auto c = View({1});
    for (CGraphViewState* v : {a.get(), broken.get(), c.get()}) {
        // Puts the three views on the second block, samples 1024 to 2047, so that a successful
        // load is recognised by Value(0, 1024) at index 0.
        v->NowStartData = 1024;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 1023;
        v->m_nPoints = 1024;
    }
    a->CursorNumber = 3;
    InstalledSink sink{IDOK};
    // The returned text comes from the block count passed in and is the same although two of the
    // three views hold no data afterwards.
    EXPECT_EQ(CPlaybackReader::ReloadViews({a.get(), broken.get(), c.get()}, 2), "2");
    EXPECT_EQ(a->m_bDataValid, 1);
    EXPECT_EQ(a->m_pRawData[0][0], Value(0, 1024));
    // The reload also moves the cursor of a loaded view, here to the peak within its 1024 points.
    EXPECT_EQ(a->CursorDataPosX1, a->FindPeakIndex(0, 1024));
    EXPECT_EQ(broken->m_bDataValid, 0);
    EXPECT_EQ(broken->m_nBufferLength, 0);
    // This view's channel exists and would load; it stays empty because the views are handled in
    // order and the one before it failed.
    EXPECT_EQ(c->m_bDataValid, 0);
    EXPECT_EQ(c->m_nBufferLength, 0);
    EXPECT_GE(sink.boxes.size(), 1u);
}

// A record made from the simulated bus plays back as it was written.
TEST_F(PlaybackReaderTest, ARecordingFromTheSimulatedBusPlaysBackAsWritten) {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    // Each channel gets its own amplitude, frequency and offset, so samples taken from a
    // neighbouring channel would not match.
    for (int c = 0; c < 8; ++c) {
        SimSignal sig;
        sig.kind = SimSignalKind::Ramp;
        sig.amplitude = 2000.0 + 150.0 * c;
        sig.frequency = 0.3 + 0.05 * c;
        sig.offset = 40.0 * c;
        config.channels[c] = sig;
    }
    rectest::SimBench bench(config);
    SampleRunSettings rs;
    rs.projectName = "rec";
    rs.projectDir = dir.Path();
    rs.projectFile = JoinPath(dir.Path(), "rec.v2p");
    rs.sampleFrequency = 50.0f;
    rs.measureTime = true;
    // Half a sample more than 1500 at 50 per second, so that rounding the time cannot cut the
    // record to 1499.
    rs.measureTimeSeconds = 1500.5f / 50.0f;
    rs.project.m_fSampleFrequency = 50.0f;
    rs.project.TakeActiveChannels();
    CSampleRecorder rec(bench.instrument, rs);
    ASSERT_TRUE(rec.Begin());
    rec.Run();
    ASSERT_EQ(rec.TotalDataCount(), 1500);
    const std::string bytes = vqtest::ReadBytes(rec.DataFilePath(7));
    // The samples follow the header area at two bytes each: 1500 * 2 = 3000.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kDataFileHeaderArea + 3000));
    std::vector<int16_t> written(1500);
    std::memcpy(written.data(), bytes.data() + kDataFileHeaderArea, 3000);

    settings.projectDir = dir.Path();
    settings.projectName = "rec";
    settings.totalDataCount = rec.TotalDataCount();
    // 1500 samples make one whole block and a rest of 476, which gives the two paints compared
    // below.
    settings.dataBlockCount = rec.RecordedBlocks();
    auto a = View({7, 2});
    auto b = View({7});
    Play({a.get(), b.get()});
    EXPECT_EQ(host.events, (std::vector<std::string>{"sampling", "block 1", "paint", "sampling",
                                                     "paint", "end"}));
    ASSERT_EQ(host.painted.size(), 2u);
    EXPECT_EQ(host.painted[0].line0,
              std::vector<int16_t>(written.begin(), written.begin() + 1024));
    EXPECT_EQ(host.painted[1].line0, std::vector<int16_t>(written.begin() + 1024, written.end()));
    EXPECT_EQ(host.painted[1].nowStart, 1024);
}

}  // namespace
