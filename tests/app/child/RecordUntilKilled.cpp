// The recording the crash test kills: the program started in a program folder
// of the test's, on the simulated bus and a manual clock (so it records as
// fast as it can), with one virtual channel; it starts recording into a new
// project as a user does, adds a bookmark once the record on disk holds each
// of the bookmark counts, and prints a line
// "checkpoint <samples>" each time the record on disk has been brought up to
// date, until it is killed. Anything unexpected is printed as "box <text>" or
// "failed <what>".
//
// Usage: vq_record_child <program folder> <projects folder>
#include "platform/CSimBusDriver.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "acquisition/CSampleRecorder.h"
#include "app/CCommandTable.h"
#include "app/CGuiDispatcher.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/RunState.h"
#include "platform/CProfile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "support/InstalledClock.h"
#include "support/ScriptedFileDialogs.h"
#include "tests/app/CrashRecordingSupport.h"

namespace {

class PrintingSink : public CMessageSink {
public:
    int Show(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon) override {
        std::printf("box %s\n", text.c_str());
        std::fflush(stdout);
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? IDNO : IDOK;
    }
};

int Fail(const char* what) {
    std::printf("failed %s\n", what);
    std::fflush(stdout);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage");
    const std::string programDir = argv[1];
    const std::string projects = argv[2];
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qargc = 1;
    QApplication qapp(qargc, argv);

    PrintingSink sink;
    SetMessageSink(&sink);
    InstalledClock clock;
    CGuiDispatcher dispatcher;
    CSimBusDriver bus(crashrun::Bus());
    SetDeviceDriver(&bus);
    CProfile::Instance().SetPath(std::string());
    MakeDirs(projects);
    const std::string chosen = JoinPath(projects, std::string(crashrun::kProjectName) + ".v2p");
    CShellServices::SetFileDialogFunction(ChooseAlways(chosen));

    CVQ6052App app(programDir, std::string());
    if (!app.InitInstance()) return Fail("start");
    CMainFrame* f = app.GetMainFrame();
    if (!f || !f->m_pVirtualTable) return Fail("main frame");
    f->m_bAlarmSet = 0;
    f->ApplySamplingParameters();
    f->m_fStopDelay = 0.0f;
    f->m_fSampleFrequency = crashrun::kFrequency;
    f->m_bMeasureTime = 0;
    CVirtualTable& table = *f->m_pVirtualTable;
    table.SetCount(1);
    VirtualChannelRecord r;
    r.channel = 128;
    r.SetFormula(crashrun::kFormula);
    r.enabled = 1;
    table.SetRecord(0, r);

    if (!f->Commands().Execute(ID_START_SAMPLING) || !f->m_pRecorder) return Fail("recording");
    const CSampleRecorder& rec = *f->m_pRecorder;
    size_t mark = 0;
    int reported = 0;
    // Until killed; a limit in real time keeps a child the test lost from
    // running on.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < limit) {
        CGuiDispatcher::Instance()->RunPending();
        const int n = rec.CheckpointedCount();
        if (mark < std::size(crashrun::kBookmarkAt) && n >= crashrun::kBookmarkAt[mark]) {
            f->Commands().Execute(ID_ADD_BOOKMARK);
            ++mark;
        }
        if (n != reported) {
            reported = n;
            std::printf("checkpoint %d\n", n);
            std::fflush(stdout);
        }
        if (!g_bSampling) return Fail("run ended");
    }
    return Fail("not killed");
}
