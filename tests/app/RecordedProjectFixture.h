#pragma once
// Fixture of the tests that need a recorded project in the running program:
// the shell fixture's program, bus and clock, file dialogs answered from a
// queue, and a small project "p" whose channel files hold chosen samples,
// opened for review with one graph window.
#include "support/ChannelDataFile.h"
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "model/DataFileHeader.h"
#include "platform/IniFile.h"
#include "shell/CShellServices.h"
#include "support/ScriptedFileDialogs.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

// Sample j of the channel at position k: distinct per block, sample and channel.
inline int16_t RecordedValue(int k, int j) {
    return static_cast<int16_t>((j % 1024) + 7 * (j / 1024) * 100 + 13 * k);
}

class RecordedProjectTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartAnswering(&m_choices));
        ASSERT_GT(g_channelCount, 1);
        m_app->SetDocTemplate(CVQ6052App::kGraphTemplate,
                              CDocTemplate{"graph", [](CMainFrame& frame, const std::string& path) -> QMdiSubWindow* {
                                  return CChildFrame::OpenGraphWindow(frame.MdiArea(), path);
                              }});
    }
    void TearDown() override {
        if (Frame()) {
            g_bPlayback = false;
            ServeUntil([this] { return !Frame()->IsPlaybackBusy(); });
        }
        CloseAndExit();
        CShellServices::SetFileDialogFunction(nullptr);
        ShellTest::TearDown();
    }

    // A project "p" of `total` samples per channel (sample j of position k:
    // value(k, j)) with one graph window showing the second active channel,
    // opened for review and active.
    void RecordAndOpen(int total, const std::function<int16_t(int, int)>& value = RecordedValue) {
        m_dir = JoinPath(m_root, "p");
        m_choices = {m_dir};
        ASSERT_TRUE(Frame()->Commands().Execute(ID_FILE_NEW));
        DataFileSampling s;
        s.SampleFrequency = 100.0f;
        s.TotalDataCount = total;
        s.DataBlockCount = total / 1024;
        for (int k = 0; k < g_channelCount; ++k) {
            const int channel = g_channelList[k];
            std::vector<int16_t> samples(static_cast<size_t>(total));
            for (int j = 0; j < total; ++j) samples[static_cast<size_t>(j)] = value(k, j);
            ASSERT_TRUE(WriteChannelDataFile(GetChannelDataFilePath(m_dir, "p", channel), channel, samples, s));
        }
        CIniFile ini;
        const std::string project = JoinPath(m_dir, "p.v2p");
        ASSERT_TRUE(ini.Load(project));
        ini.WriteInt("SystemParam", "TotalDataCount", total);
        ini.WriteInt("SystemParam", "DataBlockCount", total / 1024);
        ASSERT_TRUE(ini.Save(project));
        ASSERT_TRUE(WriteFileReplacing(JoinPath(m_dir, "p.lyt"),
                                       "[Layout]\r\nViewCount=1\r\n"
                                       "[View0]\r\nWindowLeft=0\r\nWindowTop=0\r\nWindowRight=600\r\nWindowBottom=300\r\n"));
        Frame()->CloseProject(m_app->m_strProjectFile);
        m_choices = {project};
        ASSERT_TRUE(Frame()->Commands().Execute(ID_FILE_OPEN));
        ASSERT_TRUE(Frame()->m_bProjectOpen);
        ASSERT_EQ(Frame()->m_nDataBlockCount, total / 1024);
        ASSERT_EQ(g_nViewCount, 1);
        Frame()->MdiArea()->setActiveSubWindow(Frame()->MdiArea()->subWindowList().front());
        m_view = g_pViews[0];
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            m_view->LineCount = 1;
            m_view->LineData[0] = g_channelList[1];
            m_view->BuildDataFilePaths();
            ASSERT_TRUE(m_view->AllocLineBuffers());
            ASSERT_TRUE(m_view->LoadScreenData());
            m_view->m_bDataValid = 1;
        }
        m_sink.boxes.clear();
    }

    std::string m_dir;
    std::deque<std::string> m_choices;
    CVQ6052View* m_view = nullptr;
};
