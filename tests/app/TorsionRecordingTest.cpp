// Torsion tests in the running program, as a user does them: the pulse
// channel chosen in the channel-parameter bar, the program closed and
// started again, and a recording over the simulated bus that takes one
// sample per pulse; the start refused when no channel counts pulses; the
// pulse-counter command; an X-Y window opened during the recording; the
// pulse threshold changed during the recording and the project file.
//
// The sampling thread runs over the simulated bus on the manual clock; the
// test serves its reports as the message loop would, and gives the user's
// commands in the middle of a run at chosen sample reads.
#include "app/ShellTestSupport.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

#include "acquisition/CSampleRecorder.h"
#include "acquisition/RecorderTestSupport.h"
#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "model/DataFileHeader.h"
#include "panels/CChannelParamBar.h"
#include "panels/CDialogTemplate.h"
#include "panels/CDlgPulseCounter.h"
#include "platform/IniFile.h"
#include "shell/CShellServices.h"
#include "views/graph/CDlgPulseJudge.h"
#include "views/graph/CDlgSignalSelect.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "tests/support/DataFileSamples.h"

namespace {

using testsupport::Samples;

// CH004 (channel 3) a square wave between 1000 and 5000 counts, 5 periods a
// second: a rise of 4000 counts (2441 mV) every 40 frames. CH001, the
// direction channel, a steady 100 counts (61 mV, below 2000 mV: the count
// goes up). The others steady at their own value.
constexpr int kPulseChannel = 3;
constexpr int kHigh = 5000, kLow = 1000, kDirectionValue = 100;

CSimBusConfig TorsionBus() {
    CSimBusConfig config;
    config.occupiedSlots = {0, 1};
    for (int c = 0; c < kMaxChannels; ++c) {
        config.channels[c].kind = SimSignalKind::Constant;
        config.channels[c].offset = 10.0 * c + 200.0;
    }
    config.channels[0].offset = kDirectionValue;
    SimSignal& p = config.channels[kPulseChannel];
    p.kind = SimSignalKind::Square;
    p.amplitude = (kHigh - kLow) / 2.0;
    p.offset = (kHigh + kLow) / 2.0;
    p.frequency = 5.0;
    return config;
}

class TorsionRecordingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_projects = JoinPath(m_root, "projects");
        MakeDirs(m_projects);
        CShellServices::SetFileDialogFunction([this](QWidget*, const CShellServices::FileDialog&) {
            ++m_nFileDialogs;
            CShellServices::FileChoice c;
            c.ok = true;
            c.path = JoinPath(m_projects, m_name + ".v2p");
            c.fileTitle = m_name;
            return c;
        });
        UseBus(TorsionBus());
        m_chunker = std::make_unique<rectest::ChunkingDriver>(*m_bus);
        m_chunker->onRead = [this](int read, size_t) {
            auto it = m_atRead.find(read);
            if (it == m_atRead.end()) return;
            // The user acts while the thread waits for its read.
            std::function<void()> act = it->second;
            CGuiDispatcher::Instance()->Send([act] { act(); });
        };
        SetDeviceDriver(m_chunker.get());
    }
    void TearDown() override {
        SetModalDialogHook(nullptr);
        SetModalDialogHook(nullptr);
        StopAndCloseProgram();
        ShellTest::TearDown();
    }
    bool StartProgram() {
        if (!Start()) return false;
        std::memset(g_zeroMean, 0, sizeof g_zeroMean);
        Frame()->m_bAlarmSet = 0;
        Frame()->ApplySamplingParameters();
        return true;
    }
    CChannelParamBar* Bar() const { return qobject_cast<CChannelParamBar*>(Frame()->ParamBarDock()->widget()); }
    // The kind list of a channel's row in the bar, item `kind` chosen.
    void ChooseKind(int channel, int kind) {
        CChannelParamBarCore& core = Bar()->Core();
        const int row = channel + 1;  // all channels active, in order
        core.OnGridClick(row, 2, row, 2);
        ASSERT_EQ(core.OpenEditor(), CChannelParamBarCore::Editor::List);
        ASSERT_LT(kind, static_cast<int>(core.ListItems().size()));
        core.OnListSelChange(kind);
    }
    // A recording at 50 Hz into project `name`, stopped before read `stopAt`.
    bool Record(const std::string& name, int stopAt) {
        m_name = name;
        m_atRead[stopAt] = [this] { Frame()->Commands().Execute(ID_STOP_SAMPLING); };
        CMainFrame* f = Frame();
        f->m_fSampleFrequency = 50.0f;
        f->m_bMeasureTime = 0;
        if (!f->Commands().Execute(ID_START_SAMPLING)) return false;
        return ServeUntilWorkerEnds();
    }
    std::string ProjectDir() const { return JoinPath(m_projects, m_name); }
    std::string DataFile(int channel) const {
        return JoinPath(ProjectDir(), m_name + GetChannelLabel(channel) + ".tim");
    }
    std::string ProjectValue(const char* section, const char* key) const {
        CIniFile ini;
        ini.Load(JoinPath(ProjectDir(), m_name + ".v2p"));
        return ini.GetString(section, key, "?");
    }
    int SignalValue(int channel, int64_t frame) const {
        return m_bus->Instrument(channel / 8)->Value(channel % 8, frame);
    }
    // The kept frames of a 50 Hz run are the last of every 4 frames; a
    // torsion test takes the kept frames whose pulse value rose by at least
    // `threshold` counts since the kept frame before, once per rise. The
    // first `keptFrames` kept frames counted independently of the recorder.
    int PulsesIn(int64_t keptFrames, double threshold) const {
        int pulses = 0;
        int previous = 0;
        bool armed = false;
        for (int64_t j = 0; j < keptFrames; ++j) {
            const int v = SignalValue(kPulseChannel, 4 * j + 3);
            const int rise = v - previous;
            previous = v;
            if (!armed && rise >= threshold) {
                armed = true;
                ++pulses;
            }
            if (rise <= threshold) armed = false;
        }
        return pulses;
    }
    // 2 V in counts of the pulse channel's 5000 mV range of 8192 counts.
    static double Counts(double volts) { return volts * 1000.0 / (5000.0 / 8192.0); }

    std::string m_projects;
    std::string m_name = "torsion";
    int m_nFileDialogs = 0;
    std::unique_ptr<rectest::ChunkingDriver> m_chunker;
    std::map<int, std::function<void()>> m_atRead;
};

// The pulse channel chosen in the bar before a restart is the pulse channel
// after it: the recording takes one sample per pulse, the pulse channel's
// file holds the running count, and the project names CH004.
TEST_F(TorsionRecordingTest, AfterARestartTheStoredPulseCountingChannelRecordsItsPulses) {
    ASSERT_TRUE(StartProgram());
    Frame()->m_nMeasureMode = 1;
    ChooseKind(kPulseChannel, kKindPulse);
    ASSERT_EQ(g_ChannelTable[kPulseChannel].kind, kKindPulse);
    CloseAndExit();

    m_sink.boxes.clear();
    ASSERT_TRUE(StartProgram());
    CMainFrame* f = Frame();
    ASSERT_EQ(f->m_nMeasureMode, 1);
    EXPECT_EQ(g_ChannelTable[kPulseChannel].kind, kKindPulse);
    EXPECT_EQ(f->m_nPulseChannel, kPulseChannel);
    EXPECT_EQ(f->m_bSetPulseChannel, 1);
    EXPECT_EQ(Bar()->Core().TextMatrix(kPulseChannel + 1, 2), "脉冲记数");
    f->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
    ASSERT_NE(f->m_pPulseDialog, nullptr);
    EXPECT_EQ(f->m_pPulseDialog->m_channel->text(), QStringLiteral("CH004"));

    ASSERT_TRUE(Record("torsion", 200));
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_NE(f->m_pRecorder, nullptr);
    const int64_t kept = f->m_pRecorder->FramesRead() / 4;
    const int pulses = PulsesIn(kept, Counts(2.0));
    ASSERT_GT(pulses, 10);
    EXPECT_EQ(f->m_nTotalDataCount, pulses);
    const std::vector<int16_t> counts = Samples(DataFile(kPulseChannel));
    ASSERT_EQ(counts.size(), static_cast<size_t>(pulses));
    for (int i = 0; i < pulses; ++i) EXPECT_EQ(counts[i], i + 1) << i;
    const std::vector<int16_t> direction = Samples(DataFile(0));
    ASSERT_EQ(direction.size(), static_cast<size_t>(pulses));
    EXPECT_EQ(direction.front(), kDirectionValue);
    EXPECT_EQ(ProjectValue("ChannelParam", "PulseChannel"), "3");
    EXPECT_EQ(ProjectValue("ChannelParam", "SetPulseChannel"), "1");
    EXPECT_EQ(f->m_pPulseDialog->m_nCount, pulses);
    EXPECT_TRUE(f->m_bProjectOpen) << "the recorded project is open for review";
}

// The pulse channel chosen in the bar is the one a new project's file names,
// although the new project reads the system settings from the profile again.
TEST_F(TorsionRecordingTest, ThePulseChannelChosenInTheBarReachesANewProjectsFile) {
    ASSERT_TRUE(StartProgram());
    CMainFrame* f = Frame();
    f->m_nMeasureMode = 1;
    ChooseKind(kPulseChannel, kKindPulse);
    m_name = "newp";
    ASSERT_TRUE(f->Commands().Execute(ID_FILE_NEW));
    ASSERT_EQ(m_nFileDialogs, 1);
    // A chosen file name: the project lives in the folder it was chosen in.
    CIniFile ini;
    ASSERT_TRUE(ini.Load(JoinPath(m_projects, "newp.v2p")));
    EXPECT_EQ(ini.GetString("ChannelParam", "PulseChannel", "?"), "3");
    EXPECT_EQ(ini.GetString("ChannelParam", "SetPulseChannel", "?"), "1");
    EXPECT_EQ(f->m_nPulseChannel, kPulseChannel);
}

// Without a channel of kind 脉冲记数 a torsion recording would take no
// sample: its start is refused before anything is asked or written.
TEST_F(TorsionRecordingTest, ATorsionStartWhosePulseChannelCountsNoPulsesIsRefused) {
    ASSERT_TRUE(StartProgram());
    CMainFrame* f = Frame();
    f->m_nMeasureMode = 1;
    ASSERT_EQ(g_ChannelTable[f->m_nPulseChannel].kind, kKindVoltage);
    m_sink.boxes.clear();
    f->Commands().Execute(ID_START_SAMPLING);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text,
              "扭转测试的脉冲通道CH001的测量内容不是“脉冲记数”，不能开始采样。\n"
              "请在通道参数栏中把脉冲通道的测量内容设为“脉冲记数”。");
    EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(g_bSampling);
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_EQ(m_nFileDialogs, 0);
    EXPECT_FALSE(FileExists(ProjectDir()));

    // The pulse channel turned back to voltage: refused again.
    ChooseKind(kPulseChannel, kKindPulse);
    ASSERT_EQ(f->m_nPulseChannel, kPulseChannel);
    ChooseKind(kPulseChannel, kKindVoltage);
    m_sink.boxes.clear();
    f->Commands().Execute(ID_START_SAMPLING);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_NE(m_sink.boxes[0].text.find("CH004"), std::string::npos);
    EXPECT_FALSE(g_bSampling);

    // A tension/compression test needs no pulse channel.
    f->m_nMeasureMode = 0;
    m_sink.boxes.clear();
    ASSERT_TRUE(Record("tension", 3));
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    EXPECT_GT(f->m_nTotalDataCount, 0);
}

// The command brings an open counter to the front; a second command does
// not close it unseen.
TEST_F(TorsionRecordingTest, ThePulseCounterCommandBringsAnOpenCounterToTheFront) {
    ASSERT_TRUE(StartProgram());
    CMainFrame* f = Frame();
    f->m_nMeasureMode = 1;
    f->show();
    f->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
    QPointer<CDlgPulseCounter> dlg = f->m_pPulseDialog.data();
    ASSERT_TRUE(dlg);
    dlg->OnPulse(5);
    // Behind the main window, then also out of sight.
    for (bool hidden : {false, true}) {
        f->raise();
        f->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), f);
        if (hidden) dlg->hide();
        f->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
        QApplication::processEvents();
        ASSERT_TRUE(dlg) << hidden;
        EXPECT_EQ(f->m_pPulseDialog.data(), dlg.data());
        EXPECT_TRUE(f->m_bPulseWindowOpen);
        EXPECT_TRUE(dlg->isVisible()) << hidden;
        EXPECT_EQ(QApplication::activeWindow(), dlg.data()) << hidden;
        EXPECT_EQ(dlg->m_nCount, 5) << "the same counter, its count kept";
    }
    // Its close box closes it; the next command opens a new one.
    dlg->close();
    QApplication::processEvents();
    EXPECT_FALSE(f->m_bPulseWindowOpen);
    f->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
    ASSERT_NE(f->m_pPulseDialog, nullptr);
    EXPECT_TRUE(f->m_pPulseDialog->isVisible());
    EXPECT_EQ(f->m_pPulseDialog->m_nCount, 0);
}

// An X-Y window (X CH004, Y CH001) opened during a torsion recording draws
// a point per pulse: X the running count, Y the direction channel.
TEST_F(TorsionRecordingTest, AnXYWindowOpenedDuringATorsionRecordingDrawsEachPulse) {
    ASSERT_TRUE(StartProgram());
    CMainFrame* f = Frame();
    f->m_nMeasureMode = 1;
    ChooseKind(kPulseChannel, kKindPulse);
    CVQ6052View* xy = nullptr;
    int64_t keptAtOpen = -1, keptAtLook = -1;
    int newest = -1, right = -1, lastDrawn = -1;
    std::vector<int16_t> x, y;
    m_atRead[20] = [&] {
        keptAtOpen = f->m_pRecorder->FramesRead() / 4;
        ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
        ASSERT_GT(g_nViewCount, 0);
        xy = g_pViews[g_nViewCount - 1];
        SetModalDialogHook([](QDialog& dialog) {
            auto& d = dynamic_cast<CDlgSignalSelect&>(dialog);
            d.m_radioXY->click();
            d.m_listX->clear();
            d.m_listY->clear();
            d.m_listX->addItem("CH004");
            d.m_listY->addItem("CH001");
            d.m_btnOk->click();
            return d.result();
        });
        xy->OnSignalSelect();
        SetModalDialogHook(nullptr);
    };
    m_atRead[67] = [&] {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        ASSERT_EQ(xy->DrawMode, 1);
        ASSERT_EQ(xy->LineCount, 2);
        ASSERT_NE(xy->m_pRawData[0], nullptr);
        keptAtLook = f->m_pRecorder->FramesRead() / 4;
        newest = xy->m_nXYNewest;
        right = xy->ScreenDataRight;
        lastDrawn = xy->m_nXYLastDrawn;
        x.assign(xy->m_pRawData[0], xy->m_pRawData[0] + 64);
        y.assign(xy->m_pRawData[1], xy->m_pRawData[1] + 64);
    };
    ASSERT_TRUE(Record("xy", 80));
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    const int taken = PulsesIn(keptAtLook, Counts(2.0));
    const int first = PulsesIn(keptAtOpen, Counts(2.0));
    ASSERT_GT(taken, first + 2) << "pulses came after the window was opened";
    ASSERT_LT(taken, 64);
    EXPECT_EQ(newest, taken - 1);
    EXPECT_EQ(right, taken - 1);
    EXPECT_EQ(lastDrawn, newest) << "the trace is drawn up to the newest pulse";
    // The pulses after the window was opened.
    for (int i = first; i < taken; ++i) {
        EXPECT_EQ(x[i], i + 1) << i;
        EXPECT_EQ(y[i], kDirectionValue) << i;
    }
}

// A threshold changed while a torsion test records is the threshold the
// project keeps: the stop rewrites the project file with it.
TEST_F(TorsionRecordingTest, AThresholdChangedDuringTheRecordingIsTheOneTheProjectKeeps) {
    ASSERT_TRUE(StartProgram());
    CMainFrame* f = Frame();
    f->m_nMeasureMode = 1;
    ChooseKind(kPulseChannel, kKindPulse);
    ASSERT_EQ(f->m_strJudgePulseData, "2");
    // A rise of 4000 counts is 2.44 V: above 2 V, below 3 V.
    int64_t keptAtChange = -1;
    m_atRead[40] = [&] {
        keptAtChange = f->m_pRecorder->FramesRead() / 4;
        ASSERT_TRUE(f->Commands().Execute(ID_WINDOW_NEW));
        CVQ6052View* v = g_pViews[g_nViewCount - 1];
        SetModalDialogHook([](QDialog& d) {
            auto& dlg = static_cast<CDlgPulseJudge&>(d);
            dlg.show();
            dlg.m_editJudge->setText("3");
            dlg.m_editRate->setText("0.5");
            dlg.m_buttonOk->click();
            return dlg.result();
        });
        v->OnPulseJudge();
        SetModalDialogHook(nullptr);
    };
    ASSERT_TRUE(Record("judge", 100));
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    // No rise reaches 3 V: the pulses are those before the change only.
    const int pulses = PulsesIn(keptAtChange, Counts(2.0));
    ASSERT_GT(pulses, 0);
    ASSERT_LT(pulses, PulsesIn(f->m_pRecorder->FramesRead() / 4, Counts(2.0)));
    EXPECT_EQ(Samples(DataFile(kPulseChannel)).size(), static_cast<size_t>(pulses));
    EXPECT_EQ(ProjectValue("ChannelParam", "JudgePulseData"), "3");
    EXPECT_EQ(ProjectValue("ChannelParam", "SetRate"), "0.5");
    EXPECT_EQ(f->m_strJudgePulseData, "3") << "the reopened project keeps it too";
    EXPECT_FLOAT_EQ(f->m_fJudgePulseData, 3.0f);
}

}  // namespace
