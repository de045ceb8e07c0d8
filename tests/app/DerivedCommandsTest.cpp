// The main frame's derived-channel commands in the running program: the
// virtual-channel editor writing both sets and computing over the open
// project, the default set read at creation, a recording computing the
// frame's own virtual channel, the rosette settings with their computation,
// and channel arithmetic on the active graph window. The dialogs are driven
// through their controls by the frame's dialog hook, never modally.
#include "tests/app/RecordedProjectFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "derived/CVirtualTable.h"
#include "derived/RosetteCompute.h"
#include "model/ChannelModel.h"
#include "panels/CDialogTemplate.h"
#include "panels/CDlgChannelArith.h"
#include "panels/CDlgRosetteSet.h"
#include "panels/CDlgVirtualChannel.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"

namespace {

std::string FileBytes(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, &bytes);
    return bytes;
}

float FloatAt(const std::string& bytes, size_t at) {
    float v = 0.0f;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

int32_t Int32At(const std::string& bytes, size_t at) {
    int32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The editor as a user fills it: the first listed channel times 2, added,
// then the given button, then "退出".
std::function<int(QDialog&)> DoubleFirstChannel(bool apply) {
    return [apply](QDialog& d) {
        auto& dlg = static_cast<CDlgVirtualChannel&>(d);
        emit dlg.m_gridChannels->cellDoubleClicked(0, 0);
        dlg.m_buttonTimes->click();
        dlg.m_editConstant->setText("2");
        dlg.m_buttonConstant->click();
        dlg.m_buttonAdd->click();
        if (apply) dlg.m_buttonApply->click();
        dlg.m_buttonExit->click();
        return dlg.result();
    };
}

class DerivedCommandsTest : public RecordedProjectTest {};

TEST_F(DerivedCommandsTest, EditorComputesTheProjectAndSavesBothSets) {
    RecordAndOpen(3000);
    CMainFrame* f = Frame();
    ASSERT_NE(f->m_pVirtualTable, nullptr);
    EXPECT_TRUE(Enabled(ID_VIRTUAL_CHANNELS));
    SetModalDialogHook(DoubleFirstChannel(true));
    ASSERT_TRUE(f->Commands().Execute(ID_VIRTUAL_CHANNELS));
    SetModalDialogHook(nullptr);
    EXPECT_TRUE(m_sink.boxes.empty());

    ASSERT_EQ(f->GetVirtualChannelCount(), 1);
    EXPECT_EQ(f->m_pVirtualTable->GetRecord(0).GetFormula(),
              StrFormat("Ch%d%d * 2 ", (g_channelList[0] + 1) / 10, (g_channelList[0] + 1) % 10));
    EXPECT_EQ(GetGraphViewHost().GetVirtualChannelCount(), 1);
    // Both sets hold the list.
    for (const std::string& set :
         {CVirtualTable::DefaultSetPath(m_programDir), CVirtualTable::ProjectSetPath(m_dir, "p")}) {
        CVirtualTable t;
        ASSERT_EQ(t.LoadVit(set), CVirtualTable::kLoaded) << set;
        EXPECT_EQ(t.GetCount(), 1) << set;
    }
    // "应用" computed the virtual channel over the project.
    const std::string vir = FileBytes(GetVirtualDataFilePath(m_dir, "p", 0));
    ASSERT_EQ(vir.size(), 2048u + 4u * 3000u);
    EXPECT_EQ(Int32At(vir, 0), CVirtualTable::kVirTag);
    EXPECT_EQ(Int32At(vir, 16), 128);
    EXPECT_EQ(Int32At(vir, 28), 3000);
    const int c = g_channelList[0];
    for (int j : {0, 1023, 1024, 2999})
        EXPECT_FLOAT_EQ(FloatAt(vir, 2048 + 4 * static_cast<size_t>(j)),
                        ConvertRawToValue(RecordedValue(0, j), c) * 2.0f)
            << j;
}

// A negative constant on the pad scales the channel (it was once read as a
// subtraction sign and the channel copied); a formula that does not parse is
// refused at "增加" with the name of the virtual channel it would have been.
TEST_F(DerivedCommandsTest, EditorComputesANegativeConstantAndRefusesWhatDoesNotParse) {
    RecordAndOpen(2048);
    CMainFrame* f = Frame();
    SetModalDialogHook([](QDialog& d) {
        auto& dlg = static_cast<CDlgVirtualChannel&>(d);
        emit dlg.m_gridChannels->cellDoubleClicked(0, 0);
        dlg.m_buttonTimes->click();
        dlg.m_editConstant->setText("-2.5");
        dlg.m_buttonConstant->click();
        dlg.m_buttonAdd->click();
        dlg.m_buttonClear->click();
        dlg.m_editConstant->setText("3");
        dlg.m_buttonConstant->click();
        emit dlg.m_gridChannels->cellDoubleClicked(1, 0);
        dlg.m_buttonAdd->click();
        dlg.m_buttonApply->click();
        dlg.m_buttonExit->click();
        return dlg.result();
    });
    ASSERT_TRUE(f->Commands().Execute(ID_VIRTUAL_CHANNELS));
    SetModalDialogHook(nullptr);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "虚拟CH002：运算公式解析错误!");
    ASSERT_EQ(f->GetVirtualChannelCount(), 1);
    const int c = g_channelList[0];
    EXPECT_EQ(f->m_pVirtualTable->GetRecord(0).GetFormula(),
              StrFormat("Ch%d%d * -2.5 ", (c + 1) / 10, (c + 1) % 10));
    const std::string vir = FileBytes(GetVirtualDataFilePath(m_dir, "p", 0));
    ASSERT_EQ(vir.size(), 2048u + 4u * 2048u);
    for (int j : {5, 1023, 1024, 2047}) {
        const float value = ConvertRawToValue(RecordedValue(0, j), c);
        ASSERT_NE(value, 0.0f) << j;
        EXPECT_FLOAT_EQ(FloatAt(vir, 2048 + 4 * static_cast<size_t>(j)), value * -2.5f) << j;
    }
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(m_dir, "p", 1)));
}

// A playback reads the project's files: "应用" then only stores the list.
TEST_F(DerivedCommandsTest, EditorStoresOnlyWhilePlayingBack) {
    RecordAndOpen(2048);
    CMainFrame* f = Frame();
    g_bPlayback = true;
    EXPECT_TRUE(Enabled(ID_VIRTUAL_CHANNELS));
    SetModalDialogHook(DoubleFirstChannel(true));
    ASSERT_TRUE(f->Commands().Execute(ID_VIRTUAL_CHANNELS));
    SetModalDialogHook(nullptr);
    g_bPlayback = false;
    EXPECT_EQ(f->GetVirtualChannelCount(), 1);
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(m_dir, "p", 0)));
}

TEST_F(DerivedCommandsTest, EditorIsOfferedDuringARecording) {
    g_bSampling = true;
    EXPECT_TRUE(Enabled(ID_VIRTUAL_CHANNELS));
    g_bSampling = false;
}

TEST_F(DerivedCommandsTest, RecordingComputesTheFramesVirtualChannel) {
    CMainFrame* f = Frame();
    SetModalDialogHook(DoubleFirstChannel(false));
    ASSERT_TRUE(f->Commands().Execute(ID_VIRTUAL_CHANNELS));
    SetModalDialogHook(nullptr);
    ASSERT_EQ(f->GetVirtualChannelCount(), 1);

    const std::string projects = JoinPath(m_root, "projects");
    MakeDirs(projects);
    std::memset(g_zeroMean, 0, sizeof g_zeroMean);
    f->m_fStopDelay = 0.0f;
    f->m_fSampleFrequency = 200.0f;
    f->m_bMeasureTime = 1;
    f->m_fMeasureTime = 1500.5f / 200.0f;
    f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
    m_choices = {JoinPath(projects, "virt.v2p")};
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    ASSERT_TRUE(ServeUntil([f] { return !f->IsWorkerAlive(); }));
    f->JoinSampleThread(false);
    EXPECT_EQ(f->m_pVirtualTable->PreparedCount(), 0);

    const std::string dir = JoinPath(projects, "virt");
    const int c = g_channelList[0];
    const std::string tim = FileBytes(GetChannelDataFilePath(dir, "virt", c));
    ASSERT_EQ(tim.size(), 2048u + 2u * 1500u);
    const std::string vir = FileBytes(GetVirtualDataFilePath(dir, "virt", 0));
    ASSERT_EQ(vir.size(), 2048u + 4u * 1500u);
    EXPECT_EQ(Int32At(vir, 28), 1500);
    for (size_t j = 0; j < 1500; ++j) {
        int16_t raw = 0;
        std::memcpy(&raw, tim.data() + 2048 + 2 * j, 2);
        ASSERT_FLOAT_EQ(FloatAt(vir, 2048 + 4 * j), ConvertRawToValue(raw, c) * 2.0f) << j;
    }
    // The recorded project keeps the set it was recorded with, so its
    // reopening for review keeps the frame's virtual channel.
    EXPECT_TRUE(f->m_bRecordedThisRun);
    EXPECT_TRUE(FileExists(CVirtualTable::ProjectSetPath(dir, "virt")));
    EXPECT_EQ(f->GetVirtualChannelCount(), 1);
}

TEST_F(DerivedCommandsTest, RosetteSettingsWriteTheProjectAndComputeTheGroup) {
    RecordAndOpen(3000);
    CMainFrame* f = Frame();
    EXPECT_TRUE(Enabled(ID_ROSETTE_SETTINGS));
    g_bPlayback = true;
    EXPECT_FALSE(Enabled(ID_ROSETTE_SETTINGS));
    g_bPlayback = false;
    SetModalDialogHook([](QDialog& d) {
        auto& dlg = static_cast<CDlgRosetteSet&>(d);
        emit dlg.m_grid->cellClicked(0, 1);
        emit dlg.m_list->activated(1);  // "两片直角"
        emit dlg.m_grid->cellClicked(0, 2);
        emit dlg.m_list->activated(0);
        emit dlg.m_grid->cellClicked(0, 3);
        emit dlg.m_list->activated(1);
        dlg.m_buttonOk->click();
        return dlg.result();
    });
    ASSERT_TRUE(f->Commands().Execute(ID_ROSETTE_SETTINGS));
    SetModalDialogHook(nullptr);
    EXPECT_TRUE(m_sink.boxes.empty());
    EXPECT_EQ(f->m_nYBHShow, 1);
    EXPECT_EQ(f->YBHType[0], "两片直角");
    EXPECT_EQ(f->RealYBHCount, 1);

    CIniFile ini;
    ASSERT_TRUE(ini.Load(JoinPath(m_dir, "p.v2p")));
    EXPECT_EQ(ini.GetInt("SystemParam", "YBHShow", 0), 1);
    EXPECT_EQ(ini.GetString("SystemParam", "Str2-0", ""), GetChannelLabel(g_channelList[1]));
    for (int r = 1; r <= 6; ++r) {
        const std::string path = JoinPath(m_dir, StrFormat("pybh1.str%d", r));
        EXPECT_EQ(FileBytes(path).size(), 2048u + 4u * 3000u) << path;
    }
    // ε1 of a two-gauge group is the first gauge's strain.
    const std::string e1 = FileBytes(JoinPath(m_dir, "pybh1.str1"));
    EXPECT_FLOAT_EQ(FloatAt(e1, 2048 + 4 * 5), GaugeStrain(RecordedValue(0, 5), g_channelList[0]));
}

// The rosette command run again over a computed group: a Poisson ratio out of
// its range (as an old parameter file may hold) or a group set wrongly is
// named, and the group's results stay byte for byte.
TEST_F(DerivedCommandsTest, RosetteGroupRefusedKeepsItsResults) {
    RecordAndOpen(3000);
    CMainFrame* f = Frame();
    const int gauge1 = g_channelList[0];
    g_ChannelTable[gauge1].elasticModulus = 200.0f;
    g_ChannelTable[gauge1].poissonRatio = 0.25f;
    auto twoGauges = [](QDialog& d) {
        auto& dlg = static_cast<CDlgRosetteSet&>(d);
        emit dlg.m_grid->cellClicked(0, 1);
        emit dlg.m_list->activated(1);  // "两片直角"
        emit dlg.m_grid->cellClicked(0, 2);
        emit dlg.m_list->activated(0);
        emit dlg.m_grid->cellClicked(0, 3);
        emit dlg.m_list->activated(1);
        dlg.m_buttonOk->click();
        return dlg.result();
    };
    SetModalDialogHook(twoGauges);
    ASSERT_TRUE(f->Commands().Execute(ID_ROSETTE_SETTINGS));
    EXPECT_TRUE(m_sink.boxes.empty());

    std::vector<std::string> before;
    for (int r = 1; r <= 6; ++r) before.push_back(FileBytes(JoinPath(m_dir, StrFormat("pybh1.str%d", r))));
    // The shear of the two gauges: 0.1 E (e1 - e2) / (2 (1 + mu)), half of
    // the difference of the principal stresses.
    for (size_t j : {0u, 1500u, 2999u}) {
        const double e1 = FloatAt(before[0], 2048 + 4 * j), e2 = FloatAt(before[1], 2048 + 4 * j);
        EXPECT_NE(e1, e2) << j;
        const double s1 = 0.1 * 200.0 * (e1 + 0.25 * e2) / (1 - 0.0625);
        const double s2 = 0.1 * 200.0 * (e2 + 0.25 * e1) / (1 - 0.0625);
        EXPECT_NEAR(FloatAt(before[2], 2048 + 4 * j), s1, 1e-4 * std::max(1.0, std::fabs(s1))) << j;
        EXPECT_NEAR(FloatAt(before[4], 2048 + 4 * j), 0.1 * 200.0 * (e1 - e2) / 2.5, 1e-4 * std::max(1.0, std::fabs(s1 - s2)))
            << j;
        EXPECT_NEAR((s1 - s2) / 2, 0.1 * 200.0 * (e1 - e2) / 2.5, 1e-6 * std::max(1.0, std::fabs(s1)));
    }

    g_ChannelTable[gauge1].poissonRatio = 0.6f;
    SetModalDialogHook([](QDialog& d) {
        auto& dlg = static_cast<CDlgRosetteSet&>(d);
        dlg.m_buttonOk->click();  // the group as the project keeps it
        return dlg.result();
    });
    ASSERT_TRUE(f->Commands().Execute(ID_ROSETTE_SETTINGS));
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text,
              "应变花1：通道" + GetChannelLabel(gauge1) + "的泊松比0.600不可用，泊松比必须大于等于0且小于0.5");
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(FileBytes(JoinPath(m_dir, StrFormat("pybh1.str%d", r))), before[size_t(r - 1)]) << r;

    g_ChannelTable[gauge1].poissonRatio = 0.25f;
    m_sink.boxes.clear();
    SetModalDialogHook([](QDialog& d) {
        auto& dlg = static_cast<CDlgRosetteSet&>(d);
        emit dlg.m_grid->cellClicked(0, 3);
        emit dlg.m_list->activated(0);  // gauge 2 the same channel as gauge 1
        dlg.m_buttonOk->click();
        return dlg.result();
    });
    ASSERT_TRUE(f->Commands().Execute(ID_ROSETTE_SETTINGS));
    SetModalDialogHook(nullptr);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "应变花1：设置错误，请重新设置");
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(FileBytes(JoinPath(m_dir, StrFormat("pybh1.str%d", r))), before[size_t(r - 1)]) << r;
    for (const std::string& name : ListFiles(m_dir)) EXPECT_NE(name[0], '.') << name;
}

TEST_F(DerivedCommandsTest, ChannelArithmeticReplacesTheTargetAndReloadsTheWindow) {
    RecordAndOpen(2500);
    CMainFrame* f = Frame();
    ASSERT_TRUE(Enabled(ID_CHANNEL_ARITHMETIC));
    SetModalDialogHook([](QDialog& d) {
        auto& dlg = static_cast<CDlgChannelArith&>(d);
        dlg.m_checkOp[0]->click();  // the shown channel plus itself, over itself
        dlg.m_buttonOk->click();
        return dlg.result();
    });
    ASSERT_TRUE(f->Commands().Execute(ID_CHANNEL_ARITHMETIC));
    SetModalDialogHook(nullptr);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "该操作执行后无法恢复，确信要执行该操作");

    const std::string tim = FileBytes(GetChannelDataFilePath(m_dir, "p", g_channelList[1]));
    ASSERT_EQ(tim.size(), 2048u + 2u * 2500u);
    for (int j : {0, 1023, 1024, 2499}) {
        int16_t v = 0;
        std::memcpy(&v, tim.data() + 2048 + 2 * static_cast<size_t>(j), 2);
        EXPECT_EQ(v, static_cast<int16_t>(2 * RecordedValue(1, j))) << j;
    }
    // The window shows the new samples.
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    ASSERT_NE(m_view->m_pRawData[0], nullptr);
    EXPECT_EQ(m_view->m_pRawData[0][3], static_cast<int16_t>(2 * RecordedValue(1, m_view->NowStartData + 3)));
}

// A recording whose samples lie near the ends of the range: the shown
// channel doubled over itself (no box ticked: it adds) keeps the ends where
// the sum leaves the range, in the file and in the window.
TEST_F(DerivedCommandsTest, ChannelArithmeticHoldsSumsToTheRange) {
    auto value = [](int, int j) -> int16_t {
        if (j % 3 == 0) return static_cast<int16_t>(j % 1000 - 500);
        return static_cast<int16_t>(j % 2 ? 20000 + j % 1000 : -20000 - j % 1000);
    };
    RecordAndOpen(2500, value);
    CMainFrame* f = Frame();
    SetModalDialogHook([](QDialog& d) {
        auto& dlg = static_cast<CDlgChannelArith&>(d);
        dlg.m_buttonOk->click();
        return dlg.result();
    });
    ASSERT_TRUE(f->Commands().Execute(ID_CHANNEL_ARITHMETIC));
    SetModalDialogHook(nullptr);

    auto want = [&](int j) {
        const int doubled = 2 * value(1, j);
        return doubled > 32767 ? 32767 : doubled < -32768 ? -32768 : doubled;
    };
    const std::string tim = FileBytes(GetChannelDataFilePath(m_dir, "p", g_channelList[1]));
    ASSERT_EQ(tim.size(), 2048u + 2u * 2500u);
    for (int j = 0; j < 2500; ++j) {
        int16_t v = 0;
        std::memcpy(&v, tim.data() + 2048 + 2 * static_cast<size_t>(j), 2);
        ASSERT_EQ(v, want(j)) << j;
    }
    EXPECT_EQ(want(1), 32767);
    EXPECT_EQ(want(2), -32768);
    EXPECT_EQ(want(3), -994);
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    ASSERT_NE(m_view->m_pRawData[0], nullptr);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(m_view->m_pRawData[0][i], want(m_view->NowStartData + i)) << i;
}

// A new project writes the table's set into its folder; opening a project
// takes its set, and a project without one has no virtual channels.
TEST_F(DerivedCommandsTest, ProjectSetGoesWithTheProject) {
    RecordAndOpen(1024);
    CMainFrame* f = Frame();
    const std::string set = CVirtualTable::ProjectSetPath(m_dir, "p");
    ASSERT_TRUE(FileExists(set));
    CVirtualTable t;
    t.SetCount(1);
    VirtualChannelRecord r;
    r.SetFormula("Ch01 ");
    r.SetLabel("X");
    t.SetRecord(0, r);
    ASSERT_TRUE(t.SaveVit(set));
    const std::string project = m_app->m_strProjectFile;
    f->CloseProject(project);
    m_choices = {project};
    ASSERT_TRUE(f->Commands().Execute(ID_FILE_OPEN));
    ASSERT_EQ(f->GetVirtualChannelCount(), 1);
    EXPECT_EQ(f->GetVirtualChannelName(0), "X");

    // A damaged set is named and the table keeps its records.
    std::string bytes = FileBytes(set);
    bytes.resize(300);
    ASSERT_TRUE(WriteFileReplacing(set, bytes));
    f->CloseProject(project);
    m_choices = {project};
    m_sink.boxes.clear();
    ASSERT_TRUE(f->Commands().Execute(ID_FILE_OPEN));
    EXPECT_TRUE(m_sink.Saw("虚拟通道文件" + set + "已损坏，虚拟通道未读入"));
    EXPECT_EQ(f->GetVirtualChannelCount(), 1);

    ASSERT_TRUE(RemoveFile(set));
    f->CloseProject(project);
    m_choices = {project};
    ASSERT_TRUE(f->Commands().Execute(ID_FILE_OPEN));
    EXPECT_EQ(f->GetVirtualChannelCount(), 0);
}

// The default set beside the program is read when the frame is created.
class DerivedStartTest : public ShellTest {
protected:
    void TearDown() override {
        CloseAndExit();
        ShellTest::TearDown();
    }
};

TEST_F(DerivedStartTest, DefaultSetIsReadAtCreation) {
    CVirtualTable t;
    t.SetCount(2);
    VirtualChannelRecord r;
    r.SetFormula("Ch01 ");
    r.SetLabel("A");
    t.SetRecord(0, r);
    r.SetLabel("B");
    t.SetRecord(1, r);
    ASSERT_TRUE(t.SaveVit(CVirtualTable::DefaultSetPath(m_programDir)));
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->GetVirtualChannelCount(), 2);
    EXPECT_EQ(Frame()->GetVirtualChannelName(1), "B");
    EXPECT_EQ(Frame()->GetVirtualChannelName(-1), " ");
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(DerivedStartTest, DamagedDefaultSetIsNamedAndLeavesNoChannels) {
    // A count of 3 records in a file that holds none.
    std::string bytes(264, '\0');
    bytes[0] = 'V';
    bytes[1] = 'Q';
    bytes[4] = 8;
    bytes[5] = 1;
    bytes[10] = 3;
    bytes[12] = 8;
    bytes[13] = 1;
    const std::string path = CVirtualTable::DefaultSetPath(m_programDir);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->GetVirtualChannelCount(), 0);
    EXPECT_TRUE(m_sink.Saw("虚拟通道文件" + path + "已损坏，虚拟通道未读入"));
}

}  // namespace
