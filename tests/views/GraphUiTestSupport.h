#pragma once
// Helpers of the graph window tests: the view-state fixture (a scratch
// project folder and profile per test, a host whose values each test sets, a
// clean channel model, small channel data files written with the real header
// writer) with one QApplication for the test program, empty view registries,
// laid-out views and pixel helpers; and the window tests' workspace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CActionCmdUI.h"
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
#include "views/core/GraphViewTestSupport.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "widgets/draw/CGraphDC.h"

namespace vqui {

// The view-state fixture (vqtest::GraphViewTest) with the test application
// and empty view registries.
class GraphUiTest : public vqtest::GraphViewTest {
protected:
    void SetUp() override {
        TestApplication();
        vqtest::GraphViewTest::SetUp();
        g_nViewCount = 0;
        g_nCompressViewCount = 0;
    }
    void TearDown() override {
        vqtest::GraphViewTest::TearDown();
        g_nViewCount = 0;
        g_nCompressViewCount = 0;
    }

    // A recorded project of whole blocks, as the main frame announces it.
    using vqtest::GraphViewTest::OpenRecordedProject;
    void OpenRecordedProject(int totalSamples) { OpenRecordedProject(totalSamples, totalSamples / 1024); }
    // A recorded project of the measured channels 0 .. lines - 1, active in
    // that order, each sample its own index (mod 8000).
    void RecordLines(int samples, int lines) {
        std::vector<int> channels;
        for (int c = 0; c < lines; ++c) {
            channels.push_back(c);
            WriteChannelFile(c, Ramp(samples));
        }
        SetActiveChannels(channels);
        OpenRecordedProject(samples);
    }

    // Whether the view's update handler enables the command (and handles it).
    static bool Enabled(CVQ6052View* v, int id) {
        QAction action;
        action.setEnabled(!action.isEnabled());
        CActionCmdUI ui(id, &action);
        EXPECT_TRUE(v->OnUpdateCmdMsg(id, &ui));
        return action.isEnabled();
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
};

// The window tests' fixture: channels 0, 1 and 2 active and a workspace of
// 1200 x 900 (not shown) to open the windows in, closed with them after the
// test.
class GraphAreaTest : public GraphUiTest {
protected:
    void SetUp() override {
        GraphUiTest::SetUp();
        SetActiveChannels({0, 1, 2});
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1200, 900);
    }
    void TearDown() override {
        m_area->closeAllSubWindows();
        m_area.reset();
        GraphUiTest::TearDown();
    }
    std::unique_ptr<QMdiArea> m_area;
};

}  // namespace vqui
