// Pieces of the shell without a full start: the command line, the settings'
// defaults and clamps, the command route and the recent-project list.
#include "ShellTestSupport.h"
#include <QMenu>

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "app/CAboutDlg.h"
#include "app/CCommandTable.h"
#include "app/CRecentFileList.h"
#include "command/CCmdUI.h"
#include "command/CCommandTarget.h"
#include "command/CommandIds.h"

TEST(ShellCommandLine, ProjectPathIsFoundWithoutCaseAndKeptAsWritten) {
    struct Case {
        const char* line;
        const char* path;
    } cases[] = {
        {"", ""},
        {"\"/home/Test Engineer/Run 1/Bridge.V2P\"", "/home/Test Engineer/Run 1/Bridge.V2P"},
        {"\"/data/a.v2p\" \"--extra\"", "/data/a.v2p"},
        {"/data/plain.v2p", "/data/plain.v2p"},
        {"\"/data/notes.txt\"", ""},
        {"\"-x\" \"/d/P.v2p\"", "/d/P.v2p"},
    };
    for (const Case& c : cases) EXPECT_EQ(CVQ6052App::ExtractProjectPath(c.line), c.path) << c.line;
}

TEST(ShellCommandLine, ArgumentsAreJoinedQuoted) {
    char a0[] = "VQ6052", a1[] = "/x/My Run.v2p";
    char* argv[] = {a0, a1, nullptr};
    // The program's own name, argv[0], is left out. The quotes keep the space in "My Run" from
    // splitting the path when the joined line is searched below.
    std::string line = CVQ6052App::JoinCommandLine(2, argv);
    EXPECT_EQ(line, "\"/x/My Run.v2p\"");
    EXPECT_EQ(CVQ6052App::ExtractProjectPath(line), "/x/My Run.v2p");
}

// Gives each test an application and a main frame that have read their hardware file but not gone
// through the whole start. InitPaths has to run first, because ReadHardwareFile takes its path
// from m_strHardwareFile.
class ShellSettingsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_app = std::make_unique<CVQ6052App>(m_programDir);
        ASSERT_TRUE(m_app->InitPaths());
        m_frame = std::make_unique<CMainFrame>(m_app.get());
        ASSERT_EQ(m_frame->ReadHardwareFile(m_app->m_strHardwareFile), 1);
    }
    void TearDown() override {
        // The frame was built on a raw pointer to m_app, so it goes while the application still
        // exists.
        m_frame.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(ShellSettingsTest, EmptyProfileGivesTheDefaults) {
    ASSERT_EQ(m_frame->LoadSystemSettings(""), 1);
    CMainFrame& f = *m_frame;
    EXPECT_EQ(f.m_nFrequencyIndex, 5);
    EXPECT_FLOAT_EQ(f.m_fSampleFrequency, 50.0f);
    EXPECT_EQ(f.m_strSampleFrequency, "50.00");
    EXPECT_FLOAT_EQ(f.m_fMeasureTime, 300.0f);
    EXPECT_FLOAT_EQ(f.m_fSetRate, 1.0f);
    EXPECT_FLOAT_EQ(f.m_fJudgePulseData, 2.0f);
    EXPECT_EQ(f.m_nPlaybackInterval, 100);
    EXPECT_FLOAT_EQ(f.m_fBreakInterval, 1.0f);
    EXPECT_EQ(f.m_nDataBlockCount, 1);
    EXPECT_EQ(f.m_nTriggerTime, 1);
    EXPECT_FLOAT_EQ(f.m_fAlarmUpperLimit, 0.0f);
    EXPECT_FLOAT_EQ(f.m_fAlarmLowerLimit, 0.0f);
    EXPECT_EQ(f.m_bAlarmSet, 0);
    // 300 s at 50 Hz make 15000 samples. Fourteen blocks of 1024 hold only 14336, so the record
    // length below is 15 blocks, 15360.
    EXPECT_EQ(f.m_nMeasureSamples, 300 * 50);
    // 15000 samples round up to the next whole block.
    EXPECT_EQ(f.m_nRecordLength, 15360);
    // 1000 ms divided by 50 Hz.
    EXPECT_FLOAT_EQ(f.m_fMsPerSample, 20.0f);
}

TEST_F(ShellSettingsTest, FrequencyIndexStaysInTheList) {
    struct Case {
        int stored;
        int loaded;
    } cases[] = {{-1, 5}, {0, 0}, {7, 7}, {8, 7}, {9, 7}, {-3, 0}};
    // A stored -1 counts as not set and gives the default 5, while another negative such as -3 is
    // clamped to 0. Indexes above 7, the last one, come back as 7.
    for (const Case& c : cases) {
        WriteProfileInt("System", "Sample Frequency Index", c.stored);
        ASSERT_EQ(m_frame->LoadSystemSettings(""), 1);
        EXPECT_EQ(m_frame->m_nFrequencyIndex, c.loaded) << c.stored;
    }
}

TEST_F(ShellSettingsTest, NonPositiveCountsBecomeOne) {
    WriteProfileInt("System", "Data Block Count", 0);
    WriteProfileInt("System", "Trigger Time", -4);
    ASSERT_EQ(m_frame->LoadSystemSettings(""), 1);
    EXPECT_EQ(m_frame->m_nDataBlockCount, 1);
    EXPECT_EQ(m_frame->m_nTriggerTime, 1);
}

TEST_F(ShellSettingsTest, SaveAndLoadKeepTheBlockCount) {
    ASSERT_EQ(m_frame->LoadSystemSettings(""), 1);
    m_frame->m_nDataBlockCount = 4;
    m_frame->m_nTriggerTime = 3;
    // Several rounds show a value that drifts with each save. If the block count were stored
    // multiplied by the trigger count, 4 would become 12 after one round and 108 after three.
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(m_frame->SaveSystemSettings(""), 1);
        ASSERT_EQ(m_frame->LoadSystemSettings(""), 1);
    }
    EXPECT_EQ(m_frame->m_nDataBlockCount, 4);
    EXPECT_EQ(m_frame->m_nTriggerTime, 3);
}

TEST_F(ShellSettingsTest, PathOtherThanTheProfileDoesNothing) {
    // 7 differs from the default of 100, so a load that touched the settings would show.
    m_frame->m_nPlaybackInterval = 7;
    EXPECT_EQ(m_frame->LoadSystemSettings("/elsewhere.ini"), 1);
    EXPECT_EQ(m_frame->m_nPlaybackInterval, 7);
    EXPECT_EQ(m_frame->SaveSystemSettings("/elsewhere.ini"), 1);
    // The fallback -1 comes back, so the save wrote no key, although both calls report success
    // with 1.
    EXPECT_EQ(GetProfileInt("System", "PlaybackInterval", -1), -1);
}

TEST_F(ShellSettingsTest, EmptyProjectFoldersBecomeTheProjectsFolderInTheHome) {
    m_frame->LoadProjectFolders();
    EXPECT_EQ(m_frame->m_strDirPrjPath, UserProjects());
    // The folders are settled one by one: a stored DirPrjPath is taken as it is, while
    // m_strReSavePath, still empty in the profile, falls back to the home folder.
    WriteProfileString("System", "DirPrjPath", "/data/tests");
    m_frame->LoadProjectFolders();
    EXPECT_EQ(m_frame->m_strDirPrjPath, "/data/tests");
    EXPECT_EQ(m_frame->m_strReSavePath, UserProjects());
}

TEST(ShellClamp, ChannelMovesIntoTheActiveSet) {
    ResetChannelSets();
    // Active: 8..15 and 32..39 (slots 1 and 4).
    int k = 0;
    for (int c = 8; c < 16; ++c) g_channelList[k++] = c;
    for (int c = 32; c < 40; ++c) g_channelList[k++] = c;
    g_channelCount = k;
    struct Case {
        int in, out;
    } cases[] = {{0, 8}, {8, 8}, {12, 12}, {15, 15}, {16, 32}, {31, 32}, {39, 39}, {40, 39}, {127, 39}};
    // A channel outside the set moves up to the next active one, not to the nearest: 16 lies
    // beside 15 but becomes 32. Above the last active channel there is nothing to move up to, so
    // 40 and 127 become 39.
    for (const Case& c : cases) EXPECT_EQ(CMainFrame::ClampToActiveSet(c.in), c.out) << c.in;
    // After the reset the limits are 0 and 127. It also keeps the two-slot set out of later tests,
    // since the channel list is global.
    ResetChannelSets();
    EXPECT_EQ(CMainFrame::ClampToActiveSet(200), 127);
    EXPECT_EQ(CMainFrame::ClampToActiveSet(-5), 0);
}

namespace {
// Notes its name in a shared list whenever it handles the zoom command, so the list shows who was
// reached and in what order. The list is held by pointer and must outlive the target.
class Target : public CCommandTarget {
public:
    explicit Target(std::vector<std::string>* calls, std::string name) {
        OnCommand(ID_ZOOM_IN_X, [calls, name] { calls->push_back(name); });
    }
};
}  // namespace

TEST(ShellCommands, ActiveViewGetsTheCommandBeforeTheFrame) {
    TestApplication();
    std::vector<std::string> calls;
    Target view(&calls, "view"), frame(&calls, "frame");
    CCommandTarget app;
    bool viewActive = true;
    CCommandTable table(nullptr);
    // The route is asked for anew with each command and reads viewActive by reference, so clearing
    // the flag is enough to redirect the next one. With no active view the first entry is null and
    // is skipped.
    table.SetRoute([&] {
        return std::vector<CCommandTarget*>{viewActive ? &view : nullptr, &frame, &app};
    });
    QAction* zoom = table.Action(ID_ZOOM_IN_X);
    QAction* smooth = table.Action(ID_SMOOTH);
    EXPECT_TRUE(table.Execute(ID_ZOOM_IN_X));
    viewActive = false;
    EXPECT_TRUE(table.Execute(ID_ZOOM_IN_X));
    // One entry per command: the first stopped at the view and did not go on to the frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"view", "frame"}));
    // A command nobody handles is grayed; an update handler decides over that.
    EXPECT_FALSE(table.Execute(ID_SMOOTH));
    table.UpdateAll();
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_FALSE(smooth->isEnabled());
    // The frame still handles the command, yet its update handler grays it.
    frame.OnUpdate(ID_ZOOM_IN_X, [](CCmdUI* ui) { ui->Enable(false); });
    table.UpdateAll();
    EXPECT_FALSE(zoom->isEnabled());
    // The texts are the menu's own, with the accelerator.
    EXPECT_EQ(table.MenuText(ID_FILE_NEW), "新建(&N)\tCtrl+N");
    EXPECT_EQ(table.Action(ID_FILE_NEW)->shortcut().toString().toStdString(), "Ctrl+N");
}

TEST_F(ShellTest, RecentListKeepsFourNewestInTheProfile) {
    CRecentFileList list(ID_FILE_MRU_FIRST, "Recent Project List", "Project%d", 4, 30);
    // The fifth path pushes out a.v2p. The sixth equals b.v2p apart from case, so it replaces that
    // entry at the front in its new spelling, leaving B, e, d, c.
    for (const char* p : {"/p/a.v2p", "/p/b.v2p", "/p/c.v2p", "/p/d.v2p", "/p/e.v2p", "/P/B.v2p"})
        list.Add(p);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0], "/P/B.v2p");
    EXPECT_EQ(list[1], "/p/e.v2p");
    EXPECT_EQ(list[3], "/p/c.v2p");
    list.WriteList();
    // Profile keys count from 1 while the list counts from 0, so list[3] is stored as Project4.
    EXPECT_EQ(GetProfileString("Recent Project List", "Project1"), "/P/B.v2p");
    EXPECT_EQ(GetProfileString("Recent Project List", "Project4"), "/p/c.v2p");
    CRecentFileList again(ID_FILE_MRU_FIRST, "Recent Project List", "Project%d", 4, 30);
    again.ReadList();
    EXPECT_EQ(again.GetCount(), 4);
    EXPECT_EQ(again[2], "/p/d.v2p");
    // The path has 47 characters, so it really has to be shortened.
    EXPECT_LE(CRecentFileList::ShortenPath("/very/long/folder/name/that/goes/on/project.v2p", 30).size(), 30u);
}

TEST(ShellAbout, BoxShowsTheProgramAndItsVersion) {
    TestApplication();
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle().toStdString(), "关于 VKT-3数据采集分析系统");
    QStringList texts;
    for (QLabel* l : dlg.findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("VKT-3数据采集分析系统 3.0.0 版")));
    EXPECT_TRUE(texts.contains(QStringLiteral("版本:3.00.00.0")));
    bool ok = false;
    for (QPushButton* b : dlg.findChildren<QPushButton*>()) ok = ok || b->text() == QStringLiteral("确定");
    EXPECT_TRUE(ok);
}

// Qt's own texts come in Chinese: the file dialogs' buttons and the question
// before a file is replaced.
TEST(ShellTranslation, QtsOwnDialogTextsAreChinese) {
    TestApplication();
    QTranslator* translator = CVQ6052App::LoadQtTranslation(qApp);
    ASSERT_NE(translator, nullptr) << "Qt's Chinese translation is not installed";
    // One character from the CJK ideograph block is enough, so a label that also carries a Latin
    // accelerator letter still passes.
    auto chinese = [](const QString& text) {
        for (QChar ch : text)
            if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF) return true;
        return false;
    };
    // The source text must match Qt's own exactly, because translate returns it unchanged when it
    // finds no entry.
    const QString replace =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    EXPECT_TRUE(chinese(replace)) << replace.toStdString();

    QFileDialog dialog;
    // A native dialog would have no QPushButton children to look at.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    int checked = 0;
    for (QPushButton* b : buttons) {
        // The dialog is never shown, so isVisible would be false for every button; isVisibleTo
        // asks whether it would appear along with the dialog.
        if (b->text().isEmpty() || !b->isVisibleTo(&dialog)) continue;
        EXPECT_TRUE(chinese(b->text())) << b->text().toStdString();
        ++checked;
    }
    // Without this count the loop would also pass if it found no button to check.
    EXPECT_GE(checked, 2);  // save and cancel
    // The translator is taken out of the application before it is deleted, so that later tests see
    // Qt's untranslated texts again.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}
