// The overview window in the running program: opened from its command while
// the simulated bus is recorded, it shows the compressed series of its
// channel, every point the mean of its frames as the data file keeps them.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include "app/CCommandTable.h"
#include "app/CShellServices.h"
#include "app/CommandIds.h"
#include "model/DataFileHeader.h"
#include "platform/Numbers.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace {

// Returns the 16-bit samples that follow the header area, in host byte order; an odd last byte is
// dropped by the division.
std::vector<int16_t> FileSamples(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, &bytes);
    std::vector<int16_t> out;
    // Without this check the unsigned subtraction below would wrap around for a short file and ask
    // for a huge vector.
    if (bytes.size() < static_cast<size_t>(kDataFileHeaderArea)) return out;
    out.resize((bytes.size() - kDataFileHeaderArea) / 2);
    std::memcpy(out.data(), bytes.data() + kDataFileHeaderArea, out.size() * 2);
    return out;
}

class OverviewLiveTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Each file dialog takes the next queued path. The function holds this fixture's pointer,
        // so TearDown has to unset it.
        CShellServices::SetFileDialogFunction([this](QWidget*, const CShellServices::FileDialog&) {
            CShellServices::FileChoice c;
            if (m_choices.empty()) return c;
            c.ok = true;
            c.path = m_choices.front();
            m_choices.pop_front();
            c.fileTitle = GetFileTitle(c.path);
            return c;
        });
        ASSERT_TRUE(Start());
        ASSERT_NE(Frame(), nullptr);
        ASSERT_GT(g_channelCount, 1);
        Frame()->MdiArea()->closeAllSubWindows();
        // The test reports every box still in the sink as a failure, so those from the start are
        // dropped here.
        m_sink.boxes.clear();
        Frame()->m_bAlarmSet = 0;
        Frame()->ApplySamplingParameters();
    }
    void TearDown() override {
        if (Frame()) {
            // A failed assertion can leave the test while the worker still records. The flag is
            // lowered first, then pending GUI calls are served until the worker is gone, and only
            // then is it joined.
            g_bSampling = false;
            ServeUntil([this] { return !Frame()->IsWorkerAlive(); });
            Frame()->JoinSampleThread(false);
        }
        CloseAndExit();
        CShellServices::SetFileDialogFunction(nullptr);
        ShellTest::TearDown();
    }
    // Runs the GUI calls queued by other threads until done() holds or 60 seconds have passed;
    // false means that it still did not hold at the end.
    bool ServeUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            CGuiDispatcher::Instance()->RunPending();
            std::this_thread::yield();
        }
        // Takes what was queued between the last pass of the loop and done() turning true.
        CGuiDispatcher::Instance()->RunPending();
        return done();
    }
    std::deque<std::string> m_choices;
};

// 2100 samples at 50 Hz in a fixed run of 42 s: the compression period is
// 3072 samples, three frames per point.
TEST_F(OverviewLiveTest, OverviewOpenedWhileRecordingShowsTheMeansOfItsChannel) {
    CMainFrame* f = Frame();
    auto enabledNow = [f] {
        f->Commands().Update(ID_OVERVIEW_WINDOW);
        QAction* a = f->Commands().Action(ID_OVERVIEW_WINDOW);
        return a && a->isEnabled();
    };
    EXPECT_FALSE(enabledNow()) << "only while recording";
    f->m_fBreakInterval = 0.0f;
    f->m_fSampleFrequency = 50.0f;
    f->m_bMeasureTime = 1;
    // 2100.5 / 50 = 42.01 s: the extra half sample keeps float rounding from ending the run at
    // 2099.
    f->m_fMeasureTime = (2100.0f + 0.5f) / 50.0f;
    f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
    const std::string dir = JoinPath(m_root, "ov");
    m_choices = {JoinPath(m_root, "ov.v2p")};

    bool enabled = false;
    int channel = -1, right = -1, samples = 0;
    std::vector<int16_t> shown;
    f->SetMessageHandler(UM_BLOCK_COUNT, [&](uintptr_t, intptr_t) {
        f->OnBlockCountMessage();
        if (f->m_nCurrentBlock == 1) {
            enabled = enabledNow();
            f->Commands().Execute(ID_OVERVIEW_WINDOW);
        } else if (f->m_nCurrentBlock == 2 && g_nCompressViewCount == 1) {
            // Copied under the data lock and during the recording, because the window's buffers go
            // on changing after this block.
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            CVQ6052COMPRESSView* v = g_pCompressViews[0];
            channel = v->LineData[0];
            right = v->ScreenDataRight;
            samples = v->m_nCompressSamples;
            // ScreenDataRight is the index of the last point, so the copy takes right + 1 values.
            if (v->m_pRawData[0]) shown.assign(v->m_pRawData[0], v->m_pRawData[0] + right + 1);
        }
        return intptr_t(0);
    });
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntil([f] { return !f->IsWorkerAlive(); }));
    f->JoinSampleThread(false);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;

    EXPECT_TRUE(enabled);
    EXPECT_EQ(samples, 3072);
    EXPECT_EQ(channel, g_channelList[0]);
    // Two blocks are 2048 samples, which make 682 whole points with indices 0 to 681; samples 2046
    // and 2047 still wait for a third.
    EXPECT_EQ(right, 2048 / 3 - 1);
    const std::vector<int16_t> file = FileSamples(GetChannelDataFilePath(dir, "ov", channel));
    ASSERT_EQ(file.size(), 2100u);
    ASSERT_EQ(shown.size(), static_cast<size_t>(2048 / 3));
    for (size_t k = 0; k < shown.size(); ++k) {
        // Summed as int, since three int16_t values can exceed their range; the division cuts
        // toward zero, so a sum of -4 gives -1.
        const int sum = file[3 * k] + file[3 * k + 1] + file[3 * k + 2];
        ASSERT_EQ(shown[k], static_cast<int16_t>(sum / 3)) << k;
    }
}

}  // namespace
