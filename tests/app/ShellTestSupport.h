#pragma once
// Fixture of the application-shell tests: a program folder of its own with
// the shipped Hardware.ini, a profile, runtime and data folder of its own, a
// simulated bus with two instruments, the installed manual clock (the start's
// fixed waits pass at once), a message sink that records every box and
// answers as told, and the serving of the workers' reports that the message
// loop does in the program. The folders are removed with the fixture.
#include <gtest/gtest.h>

#include "platform/CSimBusDriver.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CCommandTable.h"
#include "app/CGuiDispatcher.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "panels/CDialogTemplate.h"
#include "platform/CProfile.h"
#include "platform/CSimBusDriver.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "support/InstalledClock.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestApplication.h"
#include "views/graph/ViewRegistry.h"

// Counts the paint events of the main window and of every widget in it.
class PaintCounter : public QObject {
public:
    PaintCounter() { TestApplication().installEventFilter(this); }
    ~PaintCounter() override { TestApplication().removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(o); w && qobject_cast<CMainFrame*>(w->window())) ++paints;
        return false;
    }
    int paints = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ASSERT_FALSE(m_scratch.Path().empty());
        m_root = m_scratch.Path();
        m_programDir = JoinPath(m_root, "prog");
        MakeDirs(m_programDir);
        std::filesystem::copy_file(std::string(VQ_SOURCE_DIR) + "/resources/Hardware.ini",
                                   JoinPath(m_programDir, "Hardware.ini"));
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
            const char* old = std::getenv(var);
            m_savedEnv.push_back({var, old ? std::string(old) : std::string(), old != nullptr});
        }
        MakeDirs(JoinPath(m_root, "config"));
        MakeDirs(JoinPath(m_root, "data"));
        MakeDirs(JoinPath(m_root, "run"));
        ::setenv("XDG_CONFIG_HOME", JoinPath(m_root, "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", JoinPath(m_root, "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", JoinPath(m_root, "run").c_str(), 1);
        // New projects go into the user's home: a home of the test's own.
        MakeDirs(JoinPath(m_root, "home"));
        ::setenv("HOME", JoinPath(m_root, "home").c_str(), 1);
        CProfile::Instance().SetPath(std::string());
        m_prevSink = SetMessageSink(&m_sink);
        if (!CGuiDispatcher::Instance()) m_dispatcher = std::make_unique<CGuiDispatcher>();
        UseBus(CSimBusConfig());
        g_bSampling = false;
        g_bPlayback = false;
        g_bStopPending = false;
    }

    void TearDown() override {
        m_app.reset();
        SetModalDialogHook(nullptr);
        SetDeviceDriver(nullptr);
        m_bus.reset();
        m_dispatcher.reset();
        SetMessageSink(m_prevSink);
        CProfile::Instance().SetPath(std::string());
        for (const auto& e : m_savedEnv) {
            if (e.had)
                ::setenv(e.name.c_str(), e.value.c_str(), 1);
            else
                ::unsetenv(e.name.c_str());
        }
        ResetChannelSets();
    }

    // A bus of its own for the test (made before the start).
    void UseBus(const CSimBusConfig& config) {
        SetDeviceDriver(nullptr);
        m_bus = std::make_unique<CSimBusDriver>(config);
        SetDeviceDriver(m_bus.get());
    }

    // Makes the application object and runs its start.
    bool Start(const std::string& commandLine = std::string()) {
        m_app = std::make_unique<CVQ6052App>(m_programDir, commandLine);
        return m_app->InitInstance();
    }
    // Closes the main window as the user does and ends the application.
    void CloseAndExit() {
        if (m_app && m_app->GetMainFrame()) m_app->GetMainFrame()->close();
        if (m_app) m_app->ExitInstance();
        m_app.reset();
    }

    // Starts the program with its file dialogs answered from `choices`
    // (ChooseFrom); a test checks it with ASSERT_NO_FATAL_FAILURE.
    void StartAnswering(std::deque<std::string>* choices) {
        CShellServices::SetFileDialogFunction(ChooseFrom(choices));
        ASSERT_TRUE(Start());
        ASSERT_NE(Frame(), nullptr);
    }
    // The same start with more than two channels, every window closed, no
    // box shown yet and the alarm's output signals off, for the tests that
    // open their own windows on a recording.
    void StartWithoutWindows(std::deque<std::string>* choices) {
        ASSERT_NO_FATAL_FAILURE(StartAnswering(choices));
        ASSERT_GT(g_channelCount, 2);
        Frame()->MdiArea()->closeAllSubWindows();
        ASSERT_EQ(g_nViewCount, 0);
        m_sink.boxes.clear();
        Frame()->m_bAlarmSet = 0;
        Frame()->ApplySamplingParameters();
    }

    // The end of a test that ran the program: a recording still going is
    // stopped and served to its end, the program closes as the user closes
    // it, and the file dialogs are the real ones again.
    void StopAndCloseProgram() {
        if (Frame()) {
            g_bSampling = false;
            ServeUntilWorkerEnds();
        }
        CloseAndExit();
        CShellServices::SetFileDialogFunction(nullptr);
    }

    CMainFrame* Frame() const { return m_app ? m_app->GetMainFrame() : nullptr; }
    // Whether the command's menu item is enabled after the frame's update.
    bool Enabled(int id) {
        Frame()->UpdateCommands();
        QAction* a = Frame()->Commands().FindAction(id);
        return a && a->isEnabled();
    }

    // Serves the workers' reports on this thread, as the message loop would,
    // until `done` (a limit in real time keeps a broken run from hanging the
    // test program; nothing waits on it otherwise).
    bool ServeUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            CGuiDispatcher::Instance()->RunPending();
            std::this_thread::yield();
        }
        CGuiDispatcher::Instance()->RunPending();
        return done();
    }
    // Serves until the sampling thread has ended, joins it and delivers what
    // it queued last.
    bool ServeUntilWorkerEnds() {
        CMainFrame* f = Frame();
        ServeUntil([f] { return !f->IsWorkerAlive(); });
        if (f->IsWorkerAlive()) return false;
        f->JoinSampleThread(false);
        CGuiDispatcher::Instance()->RunPending();
        return true;
    }
    // Where new projects go by default (the fixture's home).
    std::string UserProjects() const { return JoinPath(m_root, "home/VQ6052/Projects"); }

    int CountLog(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : m_bus->LogLines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::string m_root;
    std::string m_programDir;
    RecordingSink m_sink;
    InstalledClock m_clock;
    std::unique_ptr<CSimBusDriver> m_bus;
    std::unique_ptr<CVQ6052App> m_app;
    std::unique_ptr<CGuiDispatcher> m_dispatcher;

private:
    struct SavedEnv {
        std::string name, value;
        bool had;
    };
    ScratchDir m_scratch{"vqshell"};
    std::vector<SavedEnv> m_savedEnv;
    CMessageSink* m_prevSink = nullptr;
};
