// Recording in the running program, as a user does it: start into a new
// project, pause and go on, add a bookmark, stop, and find the project
// reopened for review with exactly the samples the instruments sent; the stop
// delay's output signals; the commands kept off while a recording's thread is
// still finishing; balance and zero on the bus; and the failure paths.
//
// The sampling thread really runs, over the simulated bus on the manual clock
// (its waits advance the clock, so a run of 30 simulated seconds takes a few
// milliseconds); the test serves its reports as the message loop would. The
// user's commands in the middle of a run are given at chosen sample reads.
#include "tests/app/RecordedRunFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include "acquisition/AlarmSettings.h"
#include "acquisition/CInstrument.h"
#include "acquisition/RawAlarmBands.h"
#include "acquisition/RecorderTestSupport.h"
#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "model/CBookmarkFile.h"
#include "model/CProjectFile.h"
#include "model/DataFileHeader.h"
#include "model/ZeroFile.h"
#include "derived/CVirtualTable.h"
#include "model/ChannelParamFile.h"
#include "platform/Numbers.h"
#include "panels/CDialogTemplate.h"
#include "shell/CShellServices.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/graph/CDlgConstantSet.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "views/overview/CVQ6052COMPRESSView.h"
#include "app/CLiveViewFeeder.h"
#include "support/DataFileSamples.h"
#include "support/ScriptedFileDialogs.h"

namespace {

using testsupport::Samples;

int32_t Int32At(const std::string& bytes, size_t at) {
    int32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

class RecordingCommandsTest : public RecordedRunTest {
protected:
    // The bus with a driver in front that hands out the samples in the given
    // chunk sizes and runs the user's commands at chosen reads.
    void StartWith(const CSimBusConfig& config, std::vector<size_t> chunks = {}) {
        UseBus(config);
        m_chunker = std::make_unique<rectest::ChunkingDriver>(*m_bus);
        m_chunker->chunks = std::move(chunks);
        m_chunker->onRead = [this](int read, size_t) {
            auto look = m_lookAtRead.find(read);
            if (look != m_lookAtRead.end()) CGuiDispatcher::Instance()->Send(look->second);
            auto it = m_atRead.find(read);
            if (it == m_atRead.end()) return;
            // The user's command, given on the user-interface thread while
            // the sampling thread waits here.
            const std::vector<int> ids = it->second;
            CGuiDispatcher::Instance()->Send([this, ids] {
                for (int id : ids) Frame()->Commands().Execute(id);
            });
        };
        SetDeviceDriver(m_chunker.get());
        ASSERT_TRUE(Start());
        ASSERT_NE(Frame(), nullptr);
        ASSERT_GT(g_channelCount, 0);
        m_sink.boxes.clear();
        // No gate signals unless a test asks for them.
        Frame()->m_bAlarmSet = 0;
        Frame()->ApplySamplingParameters();
    }

    // A fixed measuring time of exactly `samples` written samples.
    void SetRun(float frequency, int samples) {
        CMainFrame* f = Frame();
        f->m_fSampleFrequency = frequency;
        f->m_bMeasureTime = 1;
        f->m_fMeasureTime = (static_cast<float>(samples) + 0.5f) / frequency;
        f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
    }

    // The command frames of the log.
    std::vector<std::string> Commands() const {
        return rectest::LoggedCommands(*m_bus);
    }

    std::string ProjectDir(const std::string& name) const { return JoinPath(m_projects, name); }
    std::string DataFile(const std::string& name, int channel) const {
        return JoinPath(ProjectDir(name), name + GetChannelLabel(channel) + ".tim");
    }

    std::unique_ptr<rectest::ChunkingDriver> m_chunker;
    std::map<int, std::vector<int>> m_atRead;
    // Looks taken on the user-interface thread at chosen reads, before the commands.
    std::map<int, std::function<void()>> m_lookAtRead;
};

// The whole way of a user: a new project chosen at the start, a bookmark,
// the end of a fixed measuring time, the project reopened with its samples,
// the stop delay's two output signals, and start offered again afterwards.
TEST_F(RecordingCommandsTest, RecordingIntoANewProjectReopensWithExactSamples) {
    StartWith(RampBus({0, 1}));
    CMainFrame* f = Frame();
    SetRun(50.0f, 1500);
    m_atRead[5] = {ID_ADD_BOOKMARK};
    m_choices.push_back(JoinPath(m_projects, "run1.v2p"));
    ASSERT_TRUE(Enabled(ID_START_SAMPLING));
    m_bus->ClearLog();

    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_TRUE(m_dialogs[0].save);
    EXPECT_EQ(m_dialogs[0].filter, "数据采集项目(*.v2p)|*.v2p||");
    EXPECT_EQ(m_dialogs[0].startDir, UserProjects());
    EXPECT_TRUE(f->IsWorkerAlive());
    ASSERT_TRUE(ServeUntilWorkerEnds());
    EXPECT_FALSE(g_bSampling);

    // No message on the way; the project reopened for review.
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    EXPECT_TRUE(f->m_bProjectOpen);
    EXPECT_TRUE(f->m_bRecordedThisRun);
    EXPECT_EQ(m_app->m_strProjectFile, JoinPath(ProjectDir("run1"), "run1.v2p"));
    EXPECT_EQ(f->m_nTotalDataCount, 1500);
    EXPECT_EQ(f->GetPaneText(ID_INDICATOR_BLOCKS), "2");  // a whole block and 476 samples

    // Every channel's file: the last of every 4 frames (50 Hz), byte for byte.
    for (int k = 0; k < g_channelCount; ++k) {
        const int c = g_channelList[k];
        const std::vector<int16_t> got = Samples(DataFile("run1", c));
        ASSERT_EQ(got.size(), 1500u) << "channel " << c;
        int bad = 0;
        for (int j = 0; j < 1500; ++j)
            if (got[static_cast<size_t>(j)] != SignalValue(c, 4 * j + 3) && bad++ < 3)
                ADD_FAILURE() << "channel " << c << " sample " << j;
        DataFileHeader h;
        CoefficientBlock b;
        ASSERT_EQ(ReadDataFileHeader(DataFile("run1", c), &h, &b), 1);
        EXPECT_EQ(h.TotalDataCount, 1500);
        EXPECT_EQ(h.DataBlockCount, 1);
        EXPECT_FLOAT_EQ(h.SampleFrequency, 50.0f);
    }
    ProjectReadContext context;
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(m_app->m_strProjectFile, context, &data), CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, 1500);
    EXPECT_EQ(data.m_nDataBlockCount, 1);
    EXPECT_EQ(data.m_nChannelCount, 16);
    EXPECT_TRUE(FileExists(JoinPath(ProjectDir("run1"), "run1.chn")));
    EXPECT_TRUE(FileExists(JoinPath(ProjectDir("run1"), "run1.lyt")));

    // The bookmark given at the fifth read, with the file's magic and count.
    const std::string marks = ReadBytes(JoinPath(ProjectDir("run1"), "run1.mrk"));
    ASSERT_EQ(marks.size(), 24u);
    EXPECT_EQ(Int32At(marks, 0), CBookmarkFile::kMagic);
    EXPECT_EQ(Int32At(marks, 10), 1);
    EXPECT_GT(Int32At(marks, 20), 0);
    EXPECT_LT(Int32At(marks, 20), 1500);
    EXPECT_FALSE(g_bBookmarkRequest);
    EXPECT_EQ(f->m_nBookmarkCount, 1);  // read back with the reopened project

    // The reopened graph window shows the record's first samples.
    ASSERT_GE(g_nViewCount, 1);
    CVQ6052View* view = g_pViews[0];
    ASSERT_TRUE(view->m_bDataValid);
    ASSERT_NE(view->m_pRawData[0], nullptr);
    const std::vector<int16_t> line = Samples(DataFile("run1", view->LineData[0]));
    ASSERT_GE(view->m_nPoints, 2);
    for (int i = 0; i < view->m_nPoints && i < 1500; ++i)
        ASSERT_EQ(view->m_pRawData[0][i], line[static_cast<size_t>(view->NowStartData + i)]) << i;

    // The stop delay of Hardware.ini (5 s) runs on timer 2: output state 3
    // now, start and the project commands off until it ends.
    EXPECT_TRUE(g_bStopPending);
    EXPECT_TRUE(f->IsStopDelayTimerActive());
    EXPECT_EQ(f->StopDelayTimerInterval(), 5000);
    EXPECT_EQ(f->GetPaneText(0), "采样停止延迟5秒，请稍等......");
    EXPECT_FALSE(Enabled(ID_START_SAMPLING));
    EXPECT_FALSE(Enabled(ID_FILE_OPEN));
    EXPECT_FALSE(Enabled(ID_BALANCE));
    EXPECT_EQ(m_bus->Instrument(0)->OutputState(), 3);
    f->OnTimer(2);
    EXPECT_FALSE(g_bStopPending);
    EXPECT_FALSE(f->IsStopDelayTimerActive());
    EXPECT_EQ(f->GetPaneText(0), "");
    EXPECT_EQ(m_bus->Instrument(0)->OutputState(), 0);
    EXPECT_TRUE(Enabled(ID_START_SAMPLING));
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);

    // The frames of the run: start, stop, then the two signals of the delay.
    std::vector<std::string> starts, rest;
    for (const std::string& cmd : Commands()) {
        if (cmd.rfind("76 06 7C", 0) == 0)
            rest.push_back("start");
        else if (cmd == "7D" || cmd.rfind("7E", 0) == 0)
            rest.push_back(cmd);
    }
    EXPECT_EQ(rest, (std::vector<std::string>{"start", "7D", "start", "7E 03", "7D", "start",
                                              "7E 00", "7D"}));
}

// While the thread of a stopped recording is still finishing (its end report
// not yet served), nothing that would start a second run or change the
// project is offered, and a start given anyway starts nothing.
TEST_F(RecordingCommandsTest, FinishingThreadKeepsStartAndProjectCommandsOff) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    f->m_fSampleFrequency = 200.0f;
    f->m_bMeasureTime = 0;
    m_choices.push_back(JoinPath(m_projects, "guard.v2p"));
    // The user stops at the eighth read.
    m_atRead[8] = {ID_STOP_SAMPLING};
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(f->IsWorkerAlive());
    EXPECT_TRUE(Enabled(ID_STOP_SAMPLING));
    EXPECT_TRUE(Enabled(ID_PAUSE_SAMPLING));
    EXPECT_TRUE(Enabled(ID_ADD_BOOKMARK));
    EXPECT_FALSE(Enabled(ID_START_SAMPLING));

    // Stop: the flag falls at once, the thread goes on to its end and waits
    // there for the frame (which is not served from here on).
    ASSERT_TRUE(ServeUntil([] { return !g_bSampling; }));
    EXPECT_TRUE(f->IsWorkerAlive());
    for (int id : {ID_START_SAMPLING, ID_FILE_NEW, ID_FILE_OPEN, ID_DETECT_INSTRUMENTS, ID_BALANCE,
                   ID_CLEAR_ZERO, ID_INIT_HARDWARE, ID_START_PLAYBACK})
        EXPECT_FALSE(Enabled(id)) << id;
    // A start that comes anyway (an accelerator, a queued click) does nothing.
    f->OnStartSampling();
    EXPECT_EQ(m_dialogs.size(), 1u);
    EXPECT_FALSE(g_bSampling);

    ASSERT_TRUE(ServeUntilWorkerEnds());
    EXPECT_TRUE(f->m_bRecordedThisRun);
    // Without a stop delay start is offered again at once.
    EXPECT_FALSE(g_bStopPending);
    EXPECT_TRUE(Enabled(ID_START_SAMPLING));
    EXPECT_TRUE(Enabled(ID_BALANCE));
}

// Pausing drops whole frames only, also with three instruments whose 48-byte
// frames do not divide the reads, and the start command resumes without a
// question: every sample after the pause holds the channels of one frame.
TEST_F(RecordingCommandsTest, PauseAndResumeKeepTheChannelsOfEveryFrameTogether) {
    StartWith(RampBus({0, 1, 2}), {1000, 4096, 77, 2500});
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(200.0f, 3000);
    m_atRead[6] = {ID_PAUSE_SAMPLING};
    m_atRead[12] = {ID_START_SAMPLING};
    m_choices.push_back(JoinPath(m_projects, "paused.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_EQ(m_dialogs.size(), 1u);  // the resume asked nothing
    EXPECT_GT(f->m_pRecorder->FramesDropped(), 0);

    std::vector<std::vector<int16_t>> files;
    for (int k = 0; k < g_channelCount; ++k) {
        files.push_back(Samples(DataFile("paused", g_channelList[k])));
        ASSERT_EQ(files.back().size(), 3000u);
    }
    // Find each sample's frame: all 24 channels must match one frame, later
    // than the previous sample's; there is exactly one gap (the pause).
    int64_t frame = -1;
    int gaps = 0;
    for (int j = 0; j < 3000; ++j) {
        int64_t next = frame + 1;
        auto matches = [&](int64_t fr) {
            for (int k = 0; k < g_channelCount; ++k)
                if (files[static_cast<size_t>(k)][static_cast<size_t>(j)] != SignalValue(g_channelList[k], fr))
                    return false;
            return true;
        };
        while (!matches(next) && next < frame + 100000) ++next;
        ASSERT_TRUE(matches(next)) << "sample " << j << " holds no single frame";
        if (next != frame + 1) ++gaps;
        frame = next;
    }
    EXPECT_EQ(gaps, 1);
}

// The alarm limits given by the sampling parameters reach the start frame as
// raw bands and the level gate, whose state changes go out as output-state
// frames during the run; the run ends with the normal state.
TEST_F(RecordingCommandsTest, AlarmSettingsReachTheStartFrameAndTheLevelGate) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(200.0f, 2000);
    const int channel = g_channelList[0];
    // The factors its range gives (as a read channel file sets them).
    UpdateDerivedFactors(g_ChannelTable[channel]);
    f->m_bAlarmSet = 1;
    f->m_nAlarmChannel = channel;
    f->m_fAlarmUpperLimit = RawToEU(1500.0f, channel);
    f->m_fAlarmLowerLimit = RawToEU(-1500.0f, channel);
    f->m_fAlarmDelayTime = 0.0f;
    f->ApplySamplingParameters();
    EXPECT_FLOAT_EQ(f->m_levelGate.Upper(), f->m_fAlarmUpperLimit);
    EXPECT_FLOAT_EQ(f->m_levelGate.Lower(), f->m_fAlarmLowerLimit);
    int16_t expected[8];
    ComputeRawAlarmBands(g_ChannelTable[channel], f->m_fAlarmUpperLimit, f->m_fAlarmLowerLimit, expected);
    m_choices.push_back(JoinPath(m_projects, "alarm.v2p"));
    m_bus->ClearLog();
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    const SimFrame start = m_bus->LastStartFrame();
    EXPECT_EQ(start.alarmByte, channel);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(start.bands[i], expected[i]) << i;
    EXPECT_EQ(start.bands[0], 8191);

    std::vector<std::string> states;
    for (const std::string& cmd : Commands())
        if (cmd.rfind("7E", 0) == 0) states.push_back(cmd);
    ASSERT_GE(states.size(), 3u);
    EXPECT_NE(std::find(states.begin(), states.end(), "7E 02"), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), "7E 01"), states.end());
    EXPECT_EQ(states.back(), "7E 00");
    EXPECT_EQ(m_bus->Instrument(0)->OutputState(), 0);
}

// Recording over the open project after a device failure: the instrument is
// asked first, so the project's files stay exactly as they were.
TEST_F(RecordingCommandsTest, DeviceFailureBeforeOverwritingLosesNothing) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(100.0f, 1200);
    m_choices.push_back(JoinPath(m_projects, "keep.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    ASSERT_TRUE(f->m_bRecordedThisRun);
    const std::string dir = ProjectDir("keep");
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        before[e.path().filename().string()] = ReadBytes(e.path().string());
    ASSERT_GE(before.size(), 11u);  // 8 data files, project, channel, layout, bookmarks

    m_bus->SetFailing("OPEN", true);
    m_sink.boxes.clear();
    m_sink.answer = IDYES;  // overwrite, and yes, really
    SetRun(100.0f, 300);
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_FALSE(g_bSampling);
    ASSERT_EQ(m_sink.boxes.size(), 3u);
    EXPECT_EQ(m_sink.boxes[0].text, "您没有建立新项目，是否覆盖原来的项目");
    EXPECT_EQ(m_sink.boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(m_sink.boxes[1].text, "确信要覆盖原来的项目");
    EXPECT_EQ(m_sink.boxes[2].text, f->m_pInstrument->GetErrorText(kInstrumentOpenFailed));
    EXPECT_EQ(m_dialogs.size(), 1u);  // the old project's folder, no dialog

    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        after[e.path().filename().string()] = ReadBytes(e.path().string());
    EXPECT_TRUE(after == before);
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);

    // With the device back, the same project is recorded over: its files
    // hold the new, shorter record only.
    m_bus->SetFailing("OPEN", false);
    m_sink.boxes.clear();
    ASSERT_TRUE(Enabled(ID_START_SAMPLING));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    EXPECT_EQ(m_dialogs.size(), 1u);
    for (int k = 0; k < g_channelCount; ++k) {
        const int c = g_channelList[k];
        const std::vector<int16_t> got = Samples(DataFile("keep", c));
        ASSERT_EQ(got.size(), 300u) << c;
        for (int j = 0; j < 300; ++j) ASSERT_EQ(got[static_cast<size_t>(j)], SignalValue(c, 2 * j + 1));
    }
    ProjectReadContext context;
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(JoinPath(dir, "keep.v2p"), context, &data), CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, 300);
}

// Enter at the question before recording over the open project answers No:
// a new project is asked for, and with no name given (the second Enter in an
// empty file dialog) nothing of the open project changes.
TEST_F(RecordingCommandsTest, EnterAtTheOverwriteQuestionNeverRecordsOverTheProject) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(100.0f, 1200);
    m_choices.push_back(JoinPath(m_projects, "kept.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    ASSERT_TRUE(f->m_bRecordedThisRun);
    const std::string dir = ProjectDir("kept");
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        before[e.path().filename().string()] = ReadBytes(e.path().string());

    m_sink.boxes.clear();
    m_sink.pressEnter = true;
    SetRun(100.0f, 300);
    ASSERT_TRUE(Enabled(ID_START_SAMPLING));
    f->Commands().Execute(ID_START_SAMPLING);
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_FALSE(g_bSampling);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "您没有建立新项目，是否覆盖原来的项目");
    EXPECT_EQ(m_sink.boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(m_sink.boxes[0].defaultAnswer, IDNO);
    ASSERT_EQ(m_dialogs.size(), 2u);  // the new project's dialog
    EXPECT_TRUE(m_dialogs[1].save);

    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        after[e.path().filename().string()] = ReadBytes(e.path().string());
    EXPECT_TRUE(after == before);

    // Another recording; Yes to the first question and Enter at the second
    // ("确信要覆盖原来的项目"), whose default is No as well: again a new
    // project is asked for and the recorded files stay as they were.
    m_sink.pressEnter = false;
    SetRun(100.0f, 1200);
    m_choices.push_back(JoinPath(m_projects, "again.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    ASSERT_TRUE(f->m_bRecordedThisRun);
    const std::string again = ProjectDir("again");
    before.clear();
    for (const auto& e : std::filesystem::directory_iterator(again))
        before[e.path().filename().string()] = ReadBytes(e.path().string());
    SetRun(100.0f, 300);
    m_sink.boxes.clear();
    m_sink.answers = {IDYES};
    m_sink.pressEnter = true;
    const size_t dialogs = m_dialogs.size();
    ASSERT_TRUE(Enabled(ID_START_SAMPLING));
    f->Commands().Execute(ID_START_SAMPLING);
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_FALSE(g_bSampling);
    ASSERT_EQ(m_sink.boxes.size(), 2u);
    EXPECT_EQ(m_sink.boxes[1].text, "确信要覆盖原来的项目");
    EXPECT_EQ(m_sink.boxes[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_sink.boxes[1].defaultAnswer, IDNO);
    ASSERT_EQ(m_dialogs.size(), dialogs + 1);
    EXPECT_TRUE(m_dialogs.back().save);
    after.clear();
    for (const auto& e : std::filesystem::directory_iterator(again))
        after[e.path().filename().string()] = ReadBytes(e.path().string());
    EXPECT_TRUE(after == before);
}

// The save button pressed: the run writes no sample, and the files and the
// project still end complete with 0 samples; released again, it saves.
TEST_F(RecordingCommandsTest, SaveButtonPressedRecordsNothing) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    QAction* save = f->Commands().FindAction(ID_SAVE_TO_FILE);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(f->m_bSaveToFile);
    EXPECT_FALSE(save->isChecked());
    save->trigger();
    EXPECT_FALSE(f->m_bSaveToFile);
    EXPECT_TRUE(save->isChecked());

    SetRun(200.0f, 500);
    f->m_bMeasureTime = 0;  // without saving no sample count ends the run
    m_atRead[10] = {ID_STOP_SAMPLING};
    m_choices.push_back(JoinPath(m_projects, "nosave.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    for (int k = 0; k < g_channelCount; ++k)
        EXPECT_EQ(GetFileSize(DataFile("nosave", g_channelList[k])), kDataFileHeaderArea);
    ProjectReadContext context;
    ProjectFileData data;
    ASSERT_EQ(CProjectFile::Read(JoinPath(ProjectDir("nosave"), "nosave.v2p"), context, &data),
              CProjectFile::kOk);
    EXPECT_EQ(data.m_nTotalDataCount, 0);
    EXPECT_FALSE(g_bSampling);

    save->trigger();
    EXPECT_TRUE(f->m_bSaveToFile);
    EXPECT_FALSE(save->isChecked());
}

// Recompute maximum after a recording: each channel's largest magnitude from
// its file, and the project's channel file then holds the current table
// (not a copy of the default file).
TEST_F(RecordingCommandsTest, RecomputeMaximumWritesTheCurrentTableIntoTheProject) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(200.0f, 1300);
    m_choices.push_back(JoinPath(m_projects, "max.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    ASSERT_TRUE(f->m_bProjectOpen);
    for (int c = 0; c < kMaxChannels; ++c) g_channelStats[c].max = -1.0f;
    // A parameter changed since the project opened must reach its file.
    g_ChannelTable[g_channelList[0]].alarmUpperLimit = 1234.5f;
    g_ChannelTable[g_channelList[0]].jumpIncrement = 77.0f;
    // An offset on the second channel: its largest magnitude lies at its
    // largest positive sample, not at its largest |sample|.
    ChannelRecord& offset = g_ChannelTable[g_channelList[1]];
    offset.quadC = 2.0f * offset.quadB * offset.voltsPerCount * 1000.0f;
    // (A graph window in front keeps the command off; the frame's own
    // command is what runs without one.)
    f->OnRecomputeMaximum();
    for (int k = 0; k < g_channelCount; ++k) {
        const int c = g_channelList[k];
        float largest = 0.0f;
        for (int16_t v : Samples(DataFile("max", c)))
            largest = std::max(largest, std::fabs(ApplyDataCorrection(RawToEU(float(v), c), c)));
        EXPECT_FLOAT_EQ(g_channelStats[c].max, largest) << c;
    }
    const std::string written = JoinPath(m_root, "table.chn");
    ASSERT_EQ(WriteChannelParamFile(written), 1);
    EXPECT_EQ(ReadBytes(JoinPath(ProjectDir("max"), "max.chn")), ReadBytes(written));
    EXPECT_NE(ReadBytes(m_app->m_strDefaultChannelFile), ReadBytes(written));
    EXPECT_EQ(f->GetPaneText(0), "");
}

// A frequency of 0 is refused before anything is asked or written.
TEST_F(RecordingCommandsTest, FrequencyOfZeroIsRefusedBeforeTheThreadStarts) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fSampleFrequency = 0.0f;
    m_choices.push_back(JoinPath(m_projects, "zero.v2p"));
    m_bus->ClearLog();
    f->Commands().Execute(ID_START_SAMPLING);
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_FALSE(g_bSampling);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, CSampleRecorder::kBadFrequencyText);
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_FALSE(DirExists(ProjectDir("zero")));
    EXPECT_TRUE(Commands().empty());
}

// An instrument that sends nothing: the run ends with its message (shown on
// the user-interface thread), complete empty files, the device closed, and
// the program back in review, never left "sampling".
TEST_F(RecordingCommandsTest, SilentInstrumentEndsTheRunAndClearsTheRunState) {
    CSimBusConfig config = RampBus({0});
    config.silentFromMs = 0;
    config.silentMs = -1;
    StartWith(config);
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(200.0f, 1000);
    m_choices.push_back(JoinPath(m_projects, "silent.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    EXPECT_FALSE(g_bSampling);
    EXPECT_FALSE(g_bPaused);
    ASSERT_FALSE(m_sink.boxes.empty());
    EXPECT_EQ(m_sink.boxes[0].text, CSampleRecorder::kNoDataText);
    EXPECT_EQ(m_sink.boxes[0].caption, CSampleRecorder::kNoDataCaption);
    EXPECT_EQ(m_sink.boxes[0].icon, MsgIcon::Error);
    for (int k = 0; k < g_channelCount; ++k) {
        const std::string path = DataFile("silent", g_channelList[k]);
        EXPECT_EQ(GetFileSize(path), kDataFileHeaderArea) << path;
        DataFileHeader h;
        CoefficientBlock b;
        ASSERT_EQ(ReadDataFileHeader(path, &h, &b), 1);
        EXPECT_EQ(h.TotalDataCount, 0);
    }
    // A record without samples does not open for review; start is offered.
    EXPECT_FALSE(f->m_bRecordedThisRun);
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);
    EXPECT_TRUE(Enabled(ID_START_SAMPLING));
}

// Balance: one balance frame per detected channel, flag 0 only for the
// direction channel of a torsion test, then every zero 0 in the zero file.
TEST_F(RecordingCommandsTest, BalanceSendsOneFramePerChannelAndClearsTheZeros) {
    StartWith(RampBus({0, 1}));
    CMainFrame* f = Frame();
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = 33;
    f->m_nMeasureMode = 1;
    f->m_nDirectionChannel = g_detectedChannels[3];
    ASSERT_TRUE(Enabled(ID_BALANCE));
    m_sink.answer = IDYES;
    f->Commands().Execute(ID_BALANCE);
    ASSERT_FALSE(m_sink.boxes.empty());
    EXPECT_EQ(m_sink.boxes[0].text, "确认要对所有通道进行平衡？");
    for (int k = 0; k < g_detectedChannelCount; ++k) {
        const int c = g_detectedChannels[k];
        const CSimInstrument* inst = m_bus->Instrument(c / 8);
        EXPECT_EQ(inst->BalanceCount(c % 8), 1) << c;
        // Flag 0 for the direction channel only.
        EXPECT_EQ(inst->LastBalanceFlag(c % 8), c != f->m_nDirectionChannel) << c;
        EXPECT_EQ(g_ChannelTable[c].zeroValue, 0);
    }
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = 5;
    ASSERT_EQ(ReadZeroFile(m_app->m_strZeroFile, 8192), 1);
    EXPECT_EQ(g_ChannelTable[g_detectedChannels[0]].zeroValue, 0);
    EXPECT_EQ(f->GetPaneText(0), "就绪");
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);

    // No answer, no frame.
    m_sink.answer = IDNO;
    f->Commands().Execute(ID_BALANCE);
    EXPECT_EQ(m_bus->Instrument(0)->BalanceCount(0), 1);
}

// Clear zero: 200 frames read from the device become each channel's zero;
// an instrument that sends nothing changes no zero and leaves the zero file.
TEST_F(RecordingCommandsTest, ClearZeroTakesTheMeasuredZerosAndAFailureKeepsTheOldOnes) {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    for (int c = 0; c < 8; ++c) {
        config.channels[c].kind = SimSignalKind::Constant;
        config.channels[c].offset = 10.0 * c - 20.0;
    }
    StartWith(config);
    CMainFrame* f = Frame();
    m_sink.answer = IDYES;
    m_bus->ClearLog();
    ASSERT_TRUE(Enabled(ID_CLEAR_ZERO));
    f->Commands().Execute(ID_CLEAR_ZERO);
    EXPECT_EQ(m_sink.boxes.size(), 1u);  // the question only
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g_ChannelTable[c].zeroValue, 10 * c - 20) << c;
    EXPECT_FALSE(g_bSampling);
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);
    const std::vector<std::string> cmds = Commands();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_NE(std::find_if(cmds.begin(), cmds.end(),
                           [](const std::string& c) { return c.rfind("76 06 7C", 0) == 0; }),
              cmds.end());
    EXPECT_EQ(cmds.back(), "7D");
    const std::string zeroFile = ReadBytes(m_app->m_strZeroFile);

    m_bus->SetSilence(0, -1);
    m_sink.boxes.clear();
    f->Commands().Execute(ID_CLEAR_ZERO);
    ASSERT_EQ(m_sink.boxes.size(), 2u);
    EXPECT_EQ(m_sink.boxes[1].text, "清除零点失败，请检查仪器是否正常");
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g_ChannelTable[c].zeroValue, 10 * c - 20) << c;
    EXPECT_EQ(ReadBytes(m_app->m_strZeroFile), zeroFile);
    EXPECT_FALSE(g_bSampling);
    EXPECT_EQ(m_bus->OpenHandleCount(), 0);
    EXPECT_TRUE(Enabled(ID_START_SAMPLING));
}

// The zero in force is the zero file's, after every answer and every start:
// 否 at an unsteady channel keeps that channel's earlier zero in the file and
// in the recording, the others take their measured zero, and a restart records
// with exactly the file's values.
TEST_F(RecordingCommandsTest, ZeroValuesInForceAreThoseOfTheZeroFile) {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    for (int c = 0; c < 8; ++c) {
        config.channels[c].kind = SimSignalKind::Constant;
        config.channels[c].offset = 40.0 * c + 100.0;
    }
    // CH001 swings 1400 counts (more than an eighth of 8192): unsteady.
    config.channels[0].kind = SimSignalKind::Square;
    config.channels[0].amplitude = 700.0;
    config.channels[0].offset = 300.0;
    config.channels[0].frequency = 2.0;
    StartWith(config);
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    // An earlier accepted zero of CH001, kept in the zero file.
    g_ChannelTable[0].zeroValue = 55;
    ASSERT_EQ(WriteZeroFile(m_app->m_strZeroFile), 1);

    m_sink.answers = {IDYES, IDNO};  // clear the zeros; 否 for CH001
    f->Commands().Execute(ID_CLEAR_ZERO);
    ASSERT_EQ(m_sink.boxes.size(), 2u);
    EXPECT_EQ(m_sink.boxes[1].text, "CH001通道不正常，信号不稳定。是否接受该通道的清零结果？");
    auto fileZeros = [this] {
        const std::string bytes = ReadBytes(m_app->m_strZeroFile);
        std::vector<int32_t> z(8);
        for (int c = 0; c < 8; ++c) z[static_cast<size_t>(c)] = Int32At(bytes, 128 + 4 * static_cast<size_t>(c));
        return z;
    };
    const std::vector<int32_t> zeros = fileZeros();
    EXPECT_EQ(zeros[0], 55);
    for (int c = 1; c < 8; ++c) EXPECT_EQ(zeros[static_cast<size_t>(c)], 40 * c + 100) << c;

    // Every recorded sample is the instrument's value less the file's zero.
    auto recordAndCheck = [&](const std::string& name) {
        SetRun(100.0f, 600);
        m_choices.push_back(JoinPath(m_projects, name + ".v2p"));
        m_sink.boxes.clear();
        ASSERT_TRUE(Frame()->Commands().Execute(ID_START_SAMPLING));
        ASSERT_TRUE(ServeUntilWorkerEnds());
        for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
        for (int c = 0; c < 8; ++c) {
            const std::vector<int16_t> got = Samples(DataFile(name, c));
            ASSERT_EQ(got.size(), 600u) << name << " " << c;
            for (int j = 0; j < 600; ++j)
                ASSERT_EQ(got[static_cast<size_t>(j)],
                          SignalValue(c, 2 * j + 1) - zeros[static_cast<size_t>(c)])
                    << name << " channel " << c << " sample " << j;
        }
    };
    recordAndCheck("after");

    // The next start takes the same values from the file.
    CloseAndExit();
    StartWith(config);
    Frame()->m_fStopDelay = 0.0f;
    EXPECT_EQ(g_ChannelTable[0].zeroValue, 55);
    recordAndCheck("restart");
    EXPECT_EQ(fileZeros(), zeros);
}

// A rising ramp on every channel (about 2 counts a frame at 200 Hz), so that
// a longer run reaches higher values than a shorter one.
CSimBusConfig RisingBus(const std::vector<int>& slotList) {
    CSimBusConfig config;
    config.occupiedSlots = slotList;
    for (int c = 0; c < kMaxChannels; ++c) {
        SimSignal s;
        s.kind = SimSignalKind::Ramp;
        s.amplitude = 4000.0;
        s.frequency = 0.05;
        s.offset = 3.0 * c;
        config.channels[c] = s;
    }
    return config;
}

// Four runs in a row, the last two after the instruments were detected again
// with other channel counts: every run starts with live state of its own (its
// own number, bars from 0, an empty overview series of its own compression),
// and after each the overview holds that run's series alone, the bars that
// run's extremes and both their alarm and jump marks.
TEST_F(RecordingCommandsTest, EveryRunStartsWithFreshLiveState) {
    StartWith(RisingBus({0, 1}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    f->m_fBreakInterval = 0.0f;  // an alarm counts at its first sample
    std::vector<int> runNumbers;

    struct Run {
        std::vector<int> busSlots;  // a new detection when they change
        float frequency;
        int samples;
    };
    const std::vector<Run> runs = {
        {{0, 1}, 200.0f, 1500}, {{0, 1}, 200.0f, 300}, {{0}, 100.0f, 600}, {{0, 1, 2}, 200.0f, 1100}};
    std::vector<int> busSlots = runs[0].busSlots;
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r + 1));
        const Run& run = runs[r];
        if (run.busSlots != busSlots) {
            // Other instruments on the bus, found by the detect command.
            auto bus = std::make_unique<CSimBusDriver>(RisingBus(run.busSlots));
            auto chunker = std::make_unique<rectest::ChunkingDriver>(*bus);
            chunker->onRead = m_chunker->onRead;
            SetDeviceDriver(chunker.get());
            m_chunker = std::move(chunker);
            m_bus = std::move(bus);
            m_sink.answer = IDYES;  // the open project is closed
            f->Commands().Execute(ID_DETECT_INSTRUMENTS);
            ASSERT_EQ(g_channelCount, 8 * static_cast<int>(run.busSlots.size()));
            busSlots = run.busSlots;
        }
        const int channel = g_channelList[0];
        g_ChannelTable[channel].alarmEnabled = 1;
        g_ChannelTable[channel].alarmUpperLimit = 0.0f;      // every sample at the limit
        g_ChannelTable[channel].jumpIncrement = 1e-6f;       // every step a jump
        if (g_nBarViewCount == 0) {
            ASSERT_TRUE(f->Commands().Execute(ID_NEW_BAR_WINDOW));
        }
        ASSERT_EQ(g_nBarViewCount, 1);
        CBarIndicatorView* bars = g_pBarViews[0];
        bars->CacheChannelLimits();
        ASSERT_EQ(bars->m_nChannels[0], channel);

        SetRun(run.frequency, run.samples);
        const std::string name = "run" + std::to_string(r + 1);
        m_choices.push_back(JoinPath(m_projects, name + ".v2p"));
        if (f->m_bProjectOpen) m_sink.answers = {IDNO};  // a new project, not over the last
        // At the run's first read, before any frame: fresh live state.
        bool looked = false;
        const int reads = m_chunker->Reads();
        m_lookAtRead[reads + 1] = [&] {
            looked = true;
            EXPECT_FLOAT_EQ(bars->m_fMax[0], 0.0f);
            EXPECT_FLOAT_EQ(bars->m_fMin[0], 0.0f);
            EXPECT_EQ(bars->m_bFirstValue, 1);
            ASSERT_NE(f->m_pLiveFeeder, nullptr);
            EXPECT_EQ(f->m_pLiveFeeder->Monitor().Run(), f->m_pRecorder->RunNumber());
            EXPECT_EQ(f->m_pLiveFeeder->Monitor().PointsFilled(), 0);
            EXPECT_EQ(f->m_pLiveFeeder->Monitor().Channels(), static_cast<int>(g_channelCount));
            runNumbers.push_back(f->m_pRecorder->RunNumber());
            for (int i = 0; i < g_nCompressViewCount; ++i) {
                EXPECT_EQ(g_pCompressViews[i]->m_nCompressSamples, f->m_nRecordLength);
                EXPECT_EQ(g_pCompressViews[i]->m_nCompressOffset, 0);
            }
        };
        if (g_nCompressViewCount == 0) m_atRead[reads + 3] = {ID_OVERVIEW_WINDOW};
        m_sink.boxes.clear();
        ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
        ASSERT_TRUE(ServeUntilWorkerEnds());
        m_atRead.clear();
        m_lookAtRead.clear();
        EXPECT_TRUE(looked);
        ASSERT_TRUE(f->m_bRecordedThisRun);
        ASSERT_EQ(f->m_nTotalDataCount, run.samples);

        // The bars: this run's extremes, from the recorded file.
        const std::vector<int16_t> rec = Samples(DataFile(name, channel));
        ASSERT_EQ(rec.size(), static_cast<size_t>(run.samples));
        float hi = -1e30f, lo = 1e30f;
        for (int16_t v : rec) {
            hi = std::max(hi, ConvertRawToValue(static_cast<float>(v), channel));
            lo = std::min(lo, ConvertRawToValue(static_cast<float>(v), channel));
        }
        EXPECT_FLOAT_EQ(bars->m_fMax[0], hi);
        EXPECT_FLOAT_EQ(bars->m_fMin[0], lo);
        // Both marks stay after the run, also on the picture.
        EXPECT_EQ(bars->m_nAlarmMark[0], 1);
        EXPECT_EQ(bars->m_nJumpMark[0], 1);
        ASSERT_TRUE(bars->DrawBars());
        const QImage img = bars->GetImage();
        const RECT b = bars->m_rcBar[0];
        EXPECT_EQ(img.pixel(b.right + 8, b.top + 5) & 0xFFFFFF, 0xFF0000u);     // the lamp
        EXPECT_EQ(img.pixel(b.right + 18, b.top + 10) & 0xFFFFFF, 0x008080u);  // the jump step

        // The overview: after the run it shows this run's record alone, its
        // first window from the file.
        ASSERT_EQ(g_nCompressViewCount, 1);
        CVQ6052COMPRESSView* ov = g_pCompressViews[0];
        const int shown = std::min(run.samples, 1024);
        ASSERT_EQ(ov->LineData[0], channel);
        EXPECT_EQ(ov->m_nTotalPoints, run.samples);
        EXPECT_EQ(ov->ScreenDataRight, shown - 1);
        ASSERT_TRUE(ov->m_bDataValid);
        for (int q = 0; q < shown; ++q)
            ASSERT_EQ(ov->m_pRawData[0][q], rec[static_cast<size_t>(q)]) << "sample " << q;
    }
    // Four runs, four numbers.
    ASSERT_EQ(runNumbers.size(), 4u);
    for (size_t i = 1; i < runNumbers.size(); ++i) EXPECT_GT(runNumbers[i], runNumbers[i - 1]);
}

// Balance and zero clearing as the user watches them: the question's box is
// gone from the window before the first frame goes out, the window repaints
// while the work goes on and between the acceptance questions, and the status
// pane shows the progress texts and ends at 就绪.
TEST_F(RecordingCommandsTest, BalanceAndZeroRepaintTheWindowAndShowTheirProgress) {
    CSimBusConfig config;
    config.occupiedSlots = {0};
    for (int c = 0; c < 8; ++c) {
        config.channels[c].kind = SimSignalKind::Constant;
        config.channels[c].offset = 10.0 * c;
    }
    // Two unsteady channels: two acceptance questions.
    for (int c : {2, 5}) {
        config.channels[c].kind = SimSignalKind::Square;
        config.channels[c].amplitude = 700.0;
        config.channels[c].frequency = 2.0;
    }
    StartWith(config);
    CMainFrame* f = Frame();
    QWidget* area = f->MdiArea();
    PaintCounter counter;
    // A box covers the window, and the window must repaint once it is gone;
    // each frame sent marks it again, as the rest of a long work would.
    int paintsAtMark = 0;
    auto mark = [&] {
        area->update();
        paintsAtMark = counter.paints;
    };
    m_sink.onShow = [&](const RecordedBox&) { mark(); };
    struct Seen {
        int paints;
        std::string pane;
    };
    std::vector<Seen> frames;
    m_chunker->onRequest = [&](uint32_t, const uint8_t* in, uint32_t n) {
        if (!rectest::RequestHasFrame(in, n, 0x75)) return;
        frames.push_back({counter.paints - paintsAtMark, f->GetPaneText(0)});
        mark();
    };
    m_sink.answer = IDYES;
    f->Commands().Execute(ID_BALANCE);
    ASSERT_EQ(frames.size(), 8u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_GT(frames[i].paints, 0) << i;
        EXPECT_EQ(frames[i].pane, StrFormat("正在平衡通道，请等待...1-%d", static_cast<int>(i) + 1));
    }
    EXPECT_EQ(f->GetPaneText(0), "就绪");

    m_chunker->onRequest = nullptr;
    std::vector<int> paintsBeforeBox;
    m_sink.onShow = [&](const RecordedBox&) {
        paintsBeforeBox.push_back(counter.paints - paintsAtMark);
        mark();
    };
    std::vector<Seen> reads;
    m_chunker->onRead = [&](int, size_t) {
        if (reads.empty()) reads.push_back({counter.paints - paintsAtMark, f->GetPaneText(0)});
    };
    m_sink.boxes.clear();
    m_sink.answers = {IDYES, IDNO, IDNO};
    f->Commands().Execute(ID_CLEAR_ZERO);
    ASSERT_EQ(m_sink.boxes.size(), 3u);
    EXPECT_EQ(m_sink.boxes[1].text, std::string("CH003") + "通道不正常，信号不稳定。是否接受该通道的清零结果？");
    EXPECT_EQ(m_sink.boxes[2].text, std::string("CH006") + "通道不正常，信号不稳定。是否接受该通道的清零结果？");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_GT(reads[0].paints, 0);  // the question's box was gone before the first read
    EXPECT_EQ(reads[0].pane, "正在清除零点，请等待...");
    ASSERT_EQ(paintsBeforeBox.size(), 3u);
    EXPECT_GT(paintsBeforeBox[1], 0);  // after the acquisition
    EXPECT_GT(paintsBeforeBox[2], 0);  // between the two questions
    EXPECT_EQ(f->GetPaneText(0), "就绪");
}

// A project with a virtual channel: the frame prepares the table for the
// run, the thread writes its data file next to the channels', and the table
// is released at the end.
TEST_F(RecordingCommandsTest, VirtualChannelOfTheFrameIsRecordedWithTheChannels) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    CVirtualTable table;
    table.SetCount(1);
    VirtualChannelRecord r;
    r.channel = 128;
    r.SetFormula("Ch01 * 2.000000 ");
    r.enabled = 1;
    table.SetRecord(0, r);
    CVirtualTable* before = f->m_pVirtualTable;
    f->m_pVirtualTable = &table;
    SetRun(200.0f, 1500);
    m_choices.push_back(JoinPath(m_projects, "virt.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    f->m_pVirtualTable = before;
    EXPECT_EQ(table.PreparedCount(), 0);

    const int c = g_channelList[0];
    const std::vector<int16_t> tim = Samples(DataFile("virt", c));
    ASSERT_EQ(tim.size(), 1500u);
    const std::string vir = ReadBytes(GetVirtualDataFilePath(ProjectDir("virt"), "virt", 0));
    ASSERT_EQ(vir.size(), static_cast<size_t>(kDataFileHeaderArea) + 4 * 1500);
    std::vector<float> v(1500);
    std::memcpy(v.data(), vir.data() + kDataFileHeaderArea, 4 * 1500);
    for (size_t j = 0; j < 1500; ++j)
        ASSERT_FLOAT_EQ(v[j], ConvertRawToValue(tim[j], c) * 2.0f) << j;
    EXPECT_EQ(Int32At(vir, 28), 1500);
}

// The channel constants entered while recording, as the user does it: the
// first channel's constant typed and confirmed, later the dialog opened and
// confirmed unchanged. The constant in force stays the one the table shows:
// the samples after the first confirmation carry it, once.
TEST_F(RecordingCommandsTest, ConstantConfirmedAgainUnchangedStaysAsShown) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(50.0f, 1500);
    // 6.103515625 mV is 10 counts of the 5000 mV range.
    std::vector<std::string> shown;
    std::vector<int64_t> keptAt;
    int runs = 0;
    SetModalDialogHook([&](QDialog& d) {
        auto& dlg = static_cast<CDlgConstantSet&>(d);
        shown.push_back(dlg.m_grid->item(0, 1)->text().toStdString());
        keptAt.push_back(f->m_pRecorder->FramesRead() / 4);
        if (runs++ == 0) {
            dlg.OnGridRowColChange(0, 1);
            dlg.m_editValue->setText("6.103515625");
            dlg.OnKillFocusEdit();
        }
        dlg.OnOK();
        return dlg.Result();
    });
    m_atRead[4] = {ID_CONSTANTS};
    m_atRead[12] = {ID_CONSTANTS};
    m_choices.push_back(JoinPath(m_projects, "const.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    SetModalDialogHook(nullptr);
    for (const RecordedBox& b : m_sink.boxes) ADD_FAILURE() << "box: " << b.text;
    ASSERT_EQ(runs, 2) << "the constants dialog ran twice during the run";
    EXPECT_EQ(shown, (std::vector<std::string>{"", "6.103515625"}));
    ASSERT_LT(keptAt[1], 1400) << "the second confirmation comes before the samples checked";

    const int c = g_channelList[0];
    const std::vector<int16_t> got = Samples(DataFile("const", c));
    ASSERT_EQ(got.size(), 1500u);
    EXPECT_EQ(got[0], SignalValue(c, 3));  // before any constant
    // The last 100 samples, after both confirmations: the signal plus 10.
    for (int j = 1400; j < 1500; ++j)
        ASSERT_EQ(got[static_cast<size_t>(j)], SignalValue(c, 4 * j + 3) + 10) << j;
    // Every other channel records its signal as it is.
    const int other = g_channelList[1];
    EXPECT_EQ(Samples(DataFile("const", other))[1499], SignalValue(other, 4 * 1499 + 3));
}

// Virtual channels whose formula can't be computed over the project's
// channels are named at the start, before anything changes. "No" leaves
// everything as it was; "Yes" records the channels and the good virtual
// channel, and the others get no data file (an older one of the project
// goes with the rest of its old data).
TEST_F(RecordingCommandsTest, VirtualChannelsThatCantBeComputedAreNamedAndLeftOut) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    CVirtualTable table;
    table.SetCount(3);
    const char* formulas[3] = {"Ch01 * 2.000000 ", "Ch01 + ", "Ch02 - Ch20 "};
    for (int v = 0; v < 3; ++v) {
        VirtualChannelRecord r;
        r.channel = 128 + v;
        r.SetFormula(formulas[v]);
        r.enabled = 1;
        table.SetRecord(v, r);
    }
    CVirtualTable* before = f->m_pVirtualTable;
    f->m_pVirtualTable = &table;
    SetRun(200.0f, 1500);
    const std::string question =
        "下列虚拟通道无法计算，本次采样不记录它们：\n"
        "虚拟CH002：Ch01 +（运算公式解析错误）\n"
        "虚拟CH003：Ch02 - Ch20（通道Ch20不在本项目中）\n\n"
        "是否继续采样？";

    m_sink.answer = IDNO;
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, question);
    EXPECT_EQ(m_sink.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(m_dialogs.empty());  // not even the project was asked for
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_FALSE(g_bSampling);
    EXPECT_FALSE(FileExists(ProjectDir("virt2")));

    // A data file of the left-out channel from an earlier recording.
    MakeDirs(ProjectDir("virt2"));
    const std::string stale = GetVirtualDataFilePath(ProjectDir("virt2"), "virt2", 1);
    ASSERT_TRUE(WriteFileReplacing(stale, std::string(2048 + 4 * 100, '\x11')));
    m_sink.boxes.clear();
    m_sink.answer = IDYES;
    m_choices.push_back(JoinPath(m_projects, "virt2.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    f->m_pVirtualTable = before;
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, question);
    EXPECT_EQ(f->m_nTotalDataCount, 1500);

    const int c = g_channelList[0];
    const std::vector<int16_t> tim = Samples(DataFile("virt2", c));
    ASSERT_EQ(tim.size(), 1500u);
    const std::string vir = ReadBytes(GetVirtualDataFilePath(ProjectDir("virt2"), "virt2", 0));
    ASSERT_EQ(vir.size(), static_cast<size_t>(kDataFileHeaderArea) + 4 * 1500);
    std::vector<float> v(1500);
    std::memcpy(v.data(), vir.data() + kDataFileHeaderArea, 4 * 1500);
    for (size_t j = 0; j < 1500; ++j)
        ASSERT_FLOAT_EQ(v[j], ConvertRawToValue(tim[j], c) * 2.0f) << j;
    EXPECT_FALSE(FileExists(stale));
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(ProjectDir("virt2"), "virt2", 2)));
}


// A recording that ended abnormally before its first count reached the disk
// leaves a project file without counts, and its channels' files may have
// been written to different lengths. Opened, the record is as long as the
// shortest file that exists (whole samples), so no channel is counted past
// the samples it holds; a channel file that holds no sample leaves nothing
// that every channel has, and the open is refused.
TEST_F(RecordingCommandsTest, ProjectWithoutCountsOpensAsLongAsItsShortestChannel) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(100.0f, 3000);
    m_choices.push_back(JoinPath(m_projects, "cut.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    ASSERT_EQ(f->m_nTotalDataCount, 3000);
    ASSERT_EQ(g_channelCount, 8);
    const std::string dir = ProjectDir("cut");
    const std::string project = JoinPath(dir, "cut.v2p");
    f->CloseProject(m_app->m_strProjectFile);
    std::map<std::string, std::string> recorded;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        recorded[e.path().filename().string()] = ReadBytes(e.path().string());
    std::vector<int> channels(g_channelList, g_channelList + g_channelCount);

    struct Case {
        const char* name;
        std::map<int, int64_t> bytes;  // channel position -> file size; -1: file missing
        int expected;                  // samples; 0: the open is refused
    };
    const std::vector<Case> cases = {
        {"a later channel shorter than the first", {{5, 2048 + 2 * 1500}}, 1500},
        {"the last channel shortest, with half a sample more", {{3, 2048 + 2 * 2500}, {7, 2048 + 2 * 1100 + 1}}, 1100},
        {"the first channel's file missing", {{0, -1}, {4, 2048 + 2 * 2000}}, 2000},
        {"every file equally long", {}, 3000},
        {"one channel holds no sample", {{2, 2048}}, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // What a recording killed before its first update leaves: the files
        // as the start wrote them, counts 0, the samples as far as they went.
        for (const auto& [file, bytes] : recorded) ASSERT_TRUE(WriteFileReplacing(JoinPath(dir, file), bytes));
        ProjectReadContext context;
        ProjectFileData data;
        ASSERT_EQ(CProjectFile::Read(project, context, &data), CProjectFile::kOk);
        data.m_nTotalDataCount = 0;
        data.m_nDataBlockCount = 0;
        data.m_nCurrentBlock = 0;
        ASSERT_TRUE(CProjectFile::Write(project, data));
        for (int k = 0; k < 8; ++k) {
            const std::string path = DataFile("cut", channels[k]);
            DataFileHeader h;
            CoefficientBlock b;
            ASSERT_EQ(ReadDataFileHeader(path, &h, &b), 1);
            h.TotalDataCount = 0;
            h.DataBlockCount = 0;
            ASSERT_EQ(WriteDataFileHeader(path, h, b), 1);
        }
        for (const auto& [k, size] : tc.bytes) {
            const std::string path = DataFile("cut", channels[static_cast<size_t>(k)]);
            if (size < 0)
                ASSERT_TRUE(std::filesystem::remove(path));
            else
                std::filesystem::resize_file(path, static_cast<uintmax_t>(size));
        }

        m_sink.boxes.clear();
        m_choices.push_back(project);
        ASSERT_TRUE(f->Commands().Execute(ID_FILE_OPEN));
        std::vector<std::string> texts;
        for (const RecordedBox& b : m_sink.boxes) texts.push_back(b.text);
        if (tc.expected == 0) {
            EXPECT_FALSE(f->m_bProjectOpen);
            EXPECT_EQ(texts, (std::vector<std::string>{"当前项目没有数据或已经损坏，打开失败"}));
            ASSERT_EQ(CProjectFile::Read(project, context, &data), CProjectFile::kOk);
            EXPECT_EQ(data.m_nTotalDataCount, 0);  // nothing written over
            continue;
        }
        ASSERT_TRUE(f->m_bProjectOpen);
        EXPECT_EQ(f->m_nTotalDataCount, tc.expected);
        EXPECT_EQ(f->m_nDataBlockCount, tc.expected / 1024);
        // The repaired counts are the project file's now.
        ASSERT_EQ(CProjectFile::Read(project, context, &data), CProjectFile::kOk);
        EXPECT_EQ(data.m_nTotalDataCount, tc.expected);
        EXPECT_EQ(data.m_nDataBlockCount, tc.expected / 1024);
        // Every channel whose file exists holds every counted sample, as recorded.
        for (int k = 0; k < 8; ++k) {
            const int c = channels[static_cast<size_t>(k)];
            if (!FileExists(DataFile("cut", c))) continue;
            const std::vector<int16_t> got = Samples(DataFile("cut", c));
            ASSERT_GE(got.size(), static_cast<size_t>(tc.expected)) << "channel " << c;
            for (int j = 0; j < tc.expected; j += 97)
                ASSERT_EQ(got[static_cast<size_t>(j)], SignalValue(c, 2 * j + 1)) << "channel " << c << " sample " << j;
        }
        f->CloseProject(m_app->m_strProjectFile);
    }
}

// A recording's stop syncs its files to the disk: every file of the project
// reaches it with the content it ends with (nothing written after its last
// sync, so a power cut after 停止采样 loses nothing), the folder too, and
// never a sync per block while the run goes on. Closing the project syncs
// it again.
TEST_F(RecordingCommandsTest, StopAndCloseSyncTheProjectsFilesToTheDisk) {
    StartWith(RampBus({0}));
    CMainFrame* f = Frame();
    f->m_fStopDelay = 0.0f;
    SetRun(100.0f, 5000);
    std::map<std::string, std::string> synced;  // path -> content when synced
    std::map<std::string, int> syncs;
    std::mutex lock;
    SetSyncObserver([&](const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        ++syncs[path];
        synced[path] = DirExists(path) ? std::string() : ReadBytes(path);
    });
    m_choices.push_back(JoinPath(m_projects, "durable.v2p"));
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntilWorkerEnds());
    SetSyncObserver(nullptr);
    ASSERT_EQ(f->m_nTotalDataCount, 5000);
    const std::string dir = ProjectDir("durable");
    EXPECT_GE(syncs[dir], 1);
    for (const char* file : {"durable.v2p", "durable.mrk"}) {
        const std::string path = JoinPath(dir, file);
        if (!FileExists(path)) continue;
        EXPECT_GE(syncs[path], 1) << file;
        EXPECT_TRUE(synced[path] == ReadBytes(path)) << file;
    }
    for (int k = 0; k < g_channelCount; ++k) {
        const std::string path = DataFile("durable", g_channelList[k]);
        // At the stop (and when the record is taken up for review), never per block.
        EXPECT_GE(syncs[path], 1) << path;
        EXPECT_LE(syncs[path], 2) << path;
        ASSERT_EQ(synced[path].size(), 2048u + 2u * 5000u) << path;
        EXPECT_TRUE(synced[path] == ReadBytes(path)) << path;
    }

    // Closed: the project's files once more, then the folder.
    syncs.clear();
    SetSyncObserver([&](const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        ++syncs[path];
    });
    f->CloseProject(m_app->m_strProjectFile);
    SetSyncObserver(nullptr);
    EXPECT_EQ(syncs[dir], 1);
    for (int k = 0; k < g_channelCount; ++k) EXPECT_EQ(syncs[DataFile("durable", g_channelList[k])], 1);
    EXPECT_EQ(syncs[JoinPath(dir, "durable.v2p")], 1);
}

}  // namespace
