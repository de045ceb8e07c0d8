#pragma once
// Fixture of the tests that need what a real recording leaves behind: the
// shell fixture's program on the simulated bus and the manual clock, file
// dialogs answered from a queue (each request kept), the deletion between the
// cursors chosen in the cursor-edit dialog, and a recording of a chosen number of
// samples into a new project, made through the main frame's start command
// and reopened for review as the program does at the end of a run.
#include "tests/app/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "model/DataFileHeader.h"
#include "platform/Numbers.h"
#include "shell/CShellServices.h"
#include "support/FileBytes.h"
#include "support/RampBus.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "views/graph/CDlgCursorEdit.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

using testsupport::ReadBytes;

class RecordedRunTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CShellServices::SetFileDialogFunction(ChooseFrom(&m_choices, &m_dialogs));
        m_projects = JoinPath(m_root, "projects");
        MakeDirs(m_projects);
        // The zero tables of an earlier zero clearing would be subtracted.
        std::memset(g_zeroMean, 0, sizeof g_zeroMean);
        std::memset(g_zeroMin, 0, sizeof g_zeroMin);
        std::memset(g_zeroMax, 0, sizeof g_zeroMax);
    }
    void TearDown() override {
        StopAndCloseProgram();
        ShellTest::TearDown();
    }

    // The program started on the bus, without alarm signals or stop delay.
    void StartOn(const CSimBusConfig& config) {
        UseBus(config);
        ASSERT_TRUE(Start());
        ASSERT_NE(Frame(), nullptr);
        ASSERT_GT(g_channelCount, 0);
        m_app->SetDocTemplate(CVQ6052App::kGraphTemplate,
                              CDocTemplate{"graph", [](CMainFrame& frame, const std::string& path) -> QMdiSubWindow* {
                                  return CChildFrame::OpenGraphWindow(frame.MdiArea(), path);
                              }});
        Frame()->m_bAlarmSet = 0;
        Frame()->m_fStopDelay = 0.0f;
        Frame()->ApplySamplingParameters();
        m_sink.boxes.clear();
    }

    // Records exactly `samples` samples at `frequency` into the new project
    // `name` through the start command and serves the run to its end; the
    // program reopens the project for review.
    void Record(const std::string& name, int samples, float frequency = 50.0f) {
        CMainFrame* f = Frame();
        f->m_fSampleFrequency = frequency;
        f->m_bMeasureTime = 1;
        f->m_fMeasureTime = (static_cast<float>(samples) + 0.5f) / frequency;
        f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
        m_name = name;
        m_dir = JoinPath(m_projects, name);
        m_choices.push_back(JoinPath(m_projects, name + ".v2p"));
        ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
        ASSERT_TRUE(ServeUntilWorkerEnds());
        ASSERT_FALSE(g_bSampling);
        ASSERT_TRUE(f->m_bProjectOpen);
        ASSERT_EQ(f->m_nTotalDataCount, samples);
    }

    // The graph window the program shows first, made active.
    CVQ6052View* FirstView() {
        if (g_nViewCount < 1 || Frame()->MdiArea()->subWindowList().empty()) return nullptr;
        Frame()->MdiArea()->setActiveSubWindow(Frame()->MdiArea()->subWindowList().front());
        return g_pViews[0];
    }

    // What the bus's instrument sent on `channel` in `frame`.
    int SignalValue(int channel, int64_t frame) const {
        return m_bus->Instrument(channel / 8)->Value(channel % 8, frame);
    }

    std::string m_projects, m_name, m_dir;
    std::deque<std::string> m_choices;
    std::vector<CShellServices::FileDialog> m_dialogs;
};

// The cursor-edit dialog answered with "双光标内的数据删除" and OK, as a user
// deletes between the cursors.
struct DeletingEditDialogs : ScriptedDialogs {
    DeletingEditDialogs() {
        Script<CDlgCursorEdit>() = [](CDlgCursorEdit& dlg) {
            dlg.m_radioDelete->setChecked(true);
            dlg.OnDeleteRadio();
            dlg.OnOK();
            return dlg.Result();
        };
    }
};
