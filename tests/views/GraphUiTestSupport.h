#pragma once
// Helpers of the graph window tests: one QApplication for the test program,
// a scratch project folder and profile per test, a host whose values each
// test sets, a clean channel model and registry, small channel data files
// written with the real header writer, and pixel helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <cstdint>
#include <filesystem>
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
#include "support/TestApplication.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewHostValues.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "widgets/draw/CGraphDC.h"

namespace vqui {

class GraphUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        for (int c = 0; c < kMaxChannels; ++c) SetDefaultChannelParam(c);
        ResetChannelSets();
        g_bSampling = false;
        g_bPlayback = false;
        g_nViewCount = 0;
        g_nCompressViewCount = 0;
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
        g_nViewCount = 0;
        g_nCompressViewCount = 0;
    }

    static void SetActiveChannels(const std::vector<int>& channels) {
        g_channelCount = static_cast<int32_t>(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) g_channelList[i] = channels[i];
    }

    void OpenRecordedProject(int totalSamples) {
        host.m_bProjectOpen = true;
        host.m_nTotalDataCount = totalSamples;
        host.m_nDataBlockCount = totalSamples / 1024;
    }

    std::string WriteChannelFile(int channel, const std::vector<int16_t>& samples) {
        const std::string path = GetChannelDataFilePath(m_dir.Path(), "test", channel);
        DataFileSampling sampling;
        sampling.TotalDataCount = static_cast<int32_t>(samples.size());
        sampling.DataBlockCount = static_cast<int32_t>(samples.size() / 1024);
        EXPECT_TRUE(WriteChannelDataFile(path, channel, samples, sampling)) << path;
        return path;
    }

    // A view of the given client size that has been laid out and rendered.
    static CVQ6052View* MakeView(int width, int height) {
        CVQ6052View* view = CVQ6052View::CreateObject();
        if (!view) return nullptr;
        view->resize(width, height);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            view->OnSize(RECT{0, 0, width, height});
        }
        return view;
    }

    static QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
    static bool Is(const QImage& img, int x, int y, COLORREF c) {
        return (img.pixel(x, y) & 0xFFFFFF) == (Rgb(c) & 0xFFFFFF);
    }

    ScratchDir m_dir;
    CGraphViewHostValues host;
    InstalledSink sink{IDOK};  // every box answered OK

private:
    CGraphViewHost* m_previousHost = nullptr;
};

}  // namespace vqui
