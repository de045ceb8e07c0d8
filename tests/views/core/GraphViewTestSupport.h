#pragma once
// Helpers of the graph view state tests: a scratch project folder and profile
// per test, a host whose values each test sets, a clean channel model, and
// small channel data files written with the real header writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/CFile.h"
#include "platform/CProfile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "support/ChannelDataFile.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewHostValues.h"
#include "views/core/CGraphViewState.h"

namespace vqtest {

// The scratch folder of the view tests.
using GraphScratchDir = ScratchDir;


// Every test starts from the program's start values: default channel records,
// no active set, no run flags, an empty profile and a host of its own.
class GraphViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 0; c < kMaxChannels; ++c) {
            SetDefaultChannelParam(c);
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = CorrectionCopy{0.0f, 1.0f};
        }
        ResetChannelSets();
        g_bSampling = false;
        g_bPlayback = false;
        CProfile::Instance().SetPath(m_dir.File("profile/VQ6052.ini"));
        m_previousHost = SetGraphViewHost(&host);
        host.m_strProjectDir = m_dir.Path();
        host.m_strProjectName = "test";
    }
    void TearDown() override {
        SetGraphViewHost(m_previousHost);
        CProfile::Instance().SetPath("");
        ResetChannelSets();
        g_bSampling = false;
        g_bPlayback = false;
    }

    // Makes channels the active set, in this order.
    static void SetActiveChannels(const std::vector<int>& channels) {
        g_channelCount = static_cast<int32_t>(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) g_channelList[i] = channels[i];
    }

    // A recorded project as the main frame announces it.
    void OpenRecordedProject(int totalSamples, int blocks) {
        host.m_bProjectOpen = true;
        host.m_nTotalDataCount = totalSamples;
        host.m_nDataBlockCount = blocks;
    }

    // The data file of a measured channel: the header the recorder writes,
    // then the raw samples from byte 2048.
    std::string WriteChannelFile(int channel, const std::vector<int16_t>& samples) {
        const std::string path = GetChannelDataFilePath(m_dir.Path(), "test", channel);
        DataFileSampling sampling;
        sampling.TotalDataCount = static_cast<int32_t>(samples.size());
        sampling.DataBlockCount = static_cast<int32_t>(samples.size() / 1024);
        EXPECT_TRUE(WriteChannelDataFile(path, channel, samples, sampling)) << path;
        return path;
    }

    // A derived data file (virtual channel, rosette result): the same
    // layout with 32-bit floats.
    std::string WriteFloatFile(const std::string& name, const std::vector<float>& samples) {
        const std::string path = m_dir.File("test" + name);
        EXPECT_TRUE(WriteFloatDataFile(path, samples)) << path;
        return path;
    }

    static void WriteSampleArea(const std::string& path, const void* data, size_t bytes) {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite)) << path;
        std::vector<char> header(kDataFileHeaderArea, 0);
        ASSERT_TRUE(f.Write(header.data(), header.size()));
        if (bytes) {
            ASSERT_TRUE(f.Write(data, bytes));
        }
        ASSERT_TRUE(f.Close());
    }

    static std::vector<int16_t> Ramp(int n, int from = 0) {
        std::vector<int16_t> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<int16_t>((from + i) % 8000);
        return v;
    }

    // A view sized to a client of 600 x 400 (graph 65..575 x 15..375, 511 x 361).
    static std::unique_ptr<CGraphViewState> SizedView() {
        auto v = std::make_unique<CGraphViewState>();
        v->OnSize(RECT{0, 0, 600, 400});
        return v;
    }
    // Virtual lines hold engineering units as they are: the simplest way to
    // give a view exact values. The whole of each line is shown.
    static void FillVirtual(CGraphViewState* v, const std::vector<std::vector<float>>& lines) {
        v->LineType = 2;
        v->LineCount = static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) v->LineData[i] = 128 + static_cast<int>(i);
        v->m_nPoints = v->m_nWindowWidth = static_cast<int>(lines[0].size());
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = v->m_nPoints - 1;
        ASSERT_EQ(v->AllocLineBuffers(), 1);
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t k = 0; k < lines[i].size(); ++k) v->m_pVirtualData[i][k] = lines[i][k];
        v->m_bDataValid = 1;
    }
    // A recorded project of one measured channel whose samples are their own
    // index (mod 8000), constructed as the program does; client 600 x 400.
    std::unique_ptr<CGraphViewState> RecordedView(int samples) {
        SetActiveChannels({0});
        WriteChannelFile(0, Ramp(samples));
        OpenRecordedProject(samples, samples / 1024);
        auto v = std::make_unique<CGraphViewState>();
        EXPECT_EQ(v->Construct(nullptr, 0), 1);
        EXPECT_EQ(v->m_bDataValid, 1);
        v->OnSize(RECT{0, 0, 600, 400});
        return v;
    }

    GraphScratchDir m_dir;
    CGraphViewHostValues host;
    InstalledSink sink{IDOK};  // every box answered OK

private:
    CGraphViewHost* m_previousHost = nullptr;
};

}  // namespace vqtest
