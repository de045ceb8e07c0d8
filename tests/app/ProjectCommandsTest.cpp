// The project commands in the running program, as a new user meets them:
// make a project, close it, open it by dialog and from the recent list, save
// it under another name, export it as a template and import it again, and the
// help command. File dialogs and the desktop opener are replaced through
// CShellServices; message boxes go to a recording sink. Nothing waits.
#include "ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CRecentFileList.h"
#include "app/CVQ6052App.h"
#include "command/CommandIds.h"
#include "shell/CShellServices.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "model/CProjectFile.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "support/ChannelDataFile.h"
#include "support/ScriptedFileDialogs.h"

namespace {

class ProjectCommandsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CShellServices::SetFileDialogFunction(ChooseFrom(&m_choices, &m_dialogs));
        CShellServices::SetOpenDocumentFunction([this](const std::string& path) {
            m_opened.push_back(path);
            return true;
        });
        ASSERT_TRUE(Start());
        m_sink.boxes.clear();
    }

    void TearDown() override {
        CloseAndExit();
        CShellServices::SetFileDialogFunction(nullptr);
        CShellServices::SetOpenDocumentFunction(nullptr);
        ShellTest::TearDown();
    }

    CMainFrame& Frame() { return *m_app->GetMainFrame(); }
    bool Run(int id) { return Frame().Commands().Execute(id); }
    bool Enabled(int id) {
        Frame().Commands().Update(id);
        QAction* a = Frame().Commands().FindAction(id);
        return a && a->isEnabled();
    }

    // What a recording would have left: a data file of 2048 samples for every
    // active channel and the sample counts in the project file.
    void Record(const std::string& dir, const std::string& name) {
        DataFileSampling s;
        s.SampleFrequency = 100.0f;
        s.TotalDataCount = 2048;
        s.DataBlockCount = 2;
        for (int k = 0; k < g_channelCount; ++k) {
            const int channel = g_channelList[k];
            ASSERT_TRUE(WriteChannelDataFile(GetChannelDataFilePath(dir, name, channel), channel,
                                             std::vector<int16_t>(2048), s));
        }
        CIniFile ini;
        const std::string project = JoinPath(dir, name + ".v2p");
        ASSERT_TRUE(ini.Load(project));
        ini.WriteInt("SystemParam", "TotalDataCount", 2048);
        ini.WriteInt("SystemParam", "DataBlockCount", 2);
        ASSERT_TRUE(ini.Save(project));
    }

    std::deque<std::string> m_choices;
    std::vector<CShellServices::FileDialog> m_dialogs;
    std::vector<std::string> m_opened;
};

}  // namespace

TEST_F(ProjectCommandsTest, NewCloseOpenRecentSaveAsExportAndImport) {
    ASSERT_GE(g_instrumentCount, 1);
    const int channels = g_channelCount;
    ASSERT_GT(channels, 0);
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));

    // New project "run1" typed in the projects folder, which is in the
    // user's home and made when missing.
    const std::string projects = UserProjects();
    ASSERT_FALSE(DirExists(projects));
    m_choices = {JoinPath(projects, "run1")};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_TRUE(m_dialogs[0].save);
    EXPECT_EQ(m_dialogs[0].title, "保存项目为");
    EXPECT_EQ(m_dialogs[0].filter, "数据采集项目(*.v2p)|*.v2p||");
    EXPECT_EQ(m_dialogs[0].startDir, projects);
    EXPECT_TRUE(DirExists(projects));
    EXPECT_FALSE(DirExists(JoinPath(m_programDir, "Projects")));
    const std::string dir = JoinPath(projects, "run1");
    EXPECT_TRUE(FileExists(JoinPath(dir, "run1.v2p")));
    EXPECT_TRUE(FileExists(JoinPath(dir, "run1.chn")));
    EXPECT_EQ(m_app->m_strProjectFile, JoinPath(dir, "run1.v2p"));
    EXPECT_TRUE(Frame().m_bNoProject);
    EXPECT_FALSE(Frame().m_bProjectOpen);
    // A fresh program folder got its zero file of zeros at the start: no warning.
    EXPECT_TRUE(m_sink.boxes.empty());
    m_sink.boxes.clear();

    // It is recorded (as the recording part would leave it), then closed.
    Record(dir, "run1");
    Frame().CloseProject(m_app->m_strProjectFile);
    EXPECT_TRUE(m_app->m_strProjectFile.empty());

    // Opened through the open dialog.
    Frame().m_strDirPrjPath = projects;
    m_choices = {JoinPath(dir, "run1.v2p")};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(m_dialogs.back().title, "打开项目");
    // Without a default layout the new project got none; its close writes one.
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "未找到项目布局参数文件" + JoinPath(dir, "run1.v2p") + ", 请新建绘图窗口");
    m_sink.boxes.clear();
    EXPECT_TRUE(Frame().m_bProjectOpen);
    EXPECT_TRUE(Frame().m_bProjectHasData);
    EXPECT_EQ(Frame().m_nTotalDataCount, 2048);
    EXPECT_EQ(Frame().GetPaneText(ID_INDICATOR_BLOCKS), "2");
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    EXPECT_TRUE(Enabled(ID_FILE_SAVE_AS));
    ASSERT_NE(m_app->m_pRecentProjects, nullptr);
    EXPECT_EQ((*m_app->m_pRecentProjects)[0], JoinPath(dir, "run1.v2p"));

    // Closed, and opened again from the recent list.
    Frame().CloseProject(m_app->m_strProjectFile);
    Frame().m_bProjectOpen = false;
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));
    ASSERT_TRUE(Run(ID_FILE_MRU_FIRST));
    EXPECT_TRUE(Frame().m_bProjectOpen);
    EXPECT_EQ(m_app->m_strProjectName, "run1");

    // Saved under another name.
    Frame().m_strReSavePath = JoinPath(m_root, "copies");
    m_choices = {JoinPath(m_root, "copies/run2")};
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    EXPECT_EQ(m_dialogs.back().filter, "数据采集项目||");
    EXPECT_TRUE(DirExists(JoinPath(m_root, "copies")));
    EXPECT_TRUE(FileExists(JoinPath(m_root, "copies/run2/run2.v2p")));
    EXPECT_TRUE(FileExists(GetChannelDataFilePath(JoinPath(m_root, "copies/run2"), "run2", g_channelList[0])));
    EXPECT_EQ(m_app->m_strProjectName, "run1");  // the copy is not opened

    // Exported as a template, then imported.
    const std::string templates = JoinPath(m_programDir, "Templates");
    m_choices = {JoinPath(templates, "T1")};
    ASSERT_TRUE(Run(ID_EXPORT_PROJECT));
    EXPECT_EQ(m_dialogs.back().title, "导出项目");
    for (const char* f : {"T1/T1.v2p", "T1/T1.lyt", "T1/T1.chn"})
        EXPECT_TRUE(FileExists(JoinPath(templates, f))) << f;
    m_choices = {JoinPath(templates, "T1/T1.v2p")};
    ASSERT_TRUE(Run(ID_IMPORT_PROJECT));
    EXPECT_EQ(m_dialogs.back().title, "引入项目");
    EXPECT_EQ(Frame().m_strLayoutPath, JoinPath(templates, "T1/T1.lyt"));
    EXPECT_EQ(Frame().m_nTotalDataCount, 2048);  // the open project keeps its record
    EXPECT_EQ(g_channelCount, channels);
    EXPECT_EQ(m_app->m_strProjectName, "run1");
    EXPECT_TRUE(m_sink.boxes.empty()) << (m_sink.boxes.empty() ? "" : m_sink.boxes.front().text);
}

TEST_F(ProjectCommandsTest, RecentEntryWhoseProjectIsGoneIsDropped) {
    ASSERT_NE(m_app->m_pRecentProjects, nullptr);
    const std::string gone = JoinPath(m_root, "gone/gone.v2p");
    m_app->m_pRecentProjects->Add(gone);
    EXPECT_FALSE(Run(ID_FILE_MRU_FIRST));
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "工程文件" + gone + "不存在");
    EXPECT_EQ(m_app->m_pRecentProjects->GetCount(), 0);
}

TEST_F(ProjectCommandsTest, HelpOpensTheHelpFileBesideTheProgram) {
    ASSERT_TRUE(Run(ID_HELP_FILE));
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "未找到相应的帮助文件，无法显示帮助信息");
    EXPECT_TRUE(m_opened.empty());

    m_sink.boxes.clear();
    ASSERT_TRUE(WriteFileReplacing(JoinPath(m_programDir, "VQ6052.chm"), "chm"));
    ASSERT_TRUE(Run(ID_HELP_FILE));
    EXPECT_TRUE(m_sink.boxes.empty());
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], JoinPath(m_programDir, "VQ6052.chm"));
}

TEST_F(ProjectCommandsTest, ExportWithoutProjectAsksForNoFile) {
    ASSERT_TRUE(Run(ID_EXPORT_PROJECT));
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, "没有项目可以导出。");
    EXPECT_TRUE(m_dialogs.empty());
}

TEST_F(ProjectCommandsTest, NewProjectClosesEveryChildWindow) {
    // Windows opened while no project is known (neither prepared nor open):
    // the new project must not leave them outside the registries.
    Frame().CloseProject(m_app->m_strProjectFile);
    ASSERT_FALSE(Frame().m_bNoProject);
    std::vector<QPointer<QMdiSubWindow>> old;
    for (int i = 0; i < 3; ++i) {
        QMdiSubWindow* child = Frame().MdiArea()->addSubWindow(new QWidget);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->show();
        old.emplace_back(child);
    }
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 3);
    m_choices = {JoinPath(m_root, "fresh")};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& child : old) EXPECT_TRUE(child.isNull());
    // What is open now is the new project's own window, if any.
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), g_nViewCount);
    EXPECT_TRUE(FileExists(JoinPath(m_root, "fresh/fresh.v2p")));
}

// A new project named after a recorded one: the question before its files
// are taken over defaults to No, so Enter keeps every file as it was and
// makes no project; Yes goes on.
TEST_F(ProjectCommandsTest, NewProjectOverARecordedOneDefaultsToKeepingIt) {
    const std::string dir = JoinPath(m_root, "kept");
    m_choices = {dir};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    Record(dir, "kept");
    Frame().CloseProject(m_app->m_strProjectFile);
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(e.path().string(), &bytes));
        before[e.path().filename().string()] = bytes;
    }
    ASSERT_GT(before.size(), 2u);

    const std::string question = "文件夹" + dir + "中已有项目文件，确信要覆盖原来的项目";
    m_sink.boxes.clear();
    m_sink.pressEnter = true;
    m_choices = {dir};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0].text, question);
    EXPECT_EQ(m_sink.boxes[0].defaultAnswer, IDNO);
    EXPECT_TRUE(m_app->m_strProjectFile.empty());
    EXPECT_FALSE(Frame().m_bNoProject);
    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(e.path().string(), &bytes));
        after[e.path().filename().string()] = bytes;
    }
    EXPECT_TRUE(after == before);

    m_sink.pressEnter = false;
    m_sink.boxes.clear();
    m_choices = {dir};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_FALSE(m_sink.boxes.empty());
    EXPECT_EQ(m_sink.boxes[0].text, question);
    EXPECT_EQ(m_app->m_strProjectFile, JoinPath(dir, "kept.v2p"));
    EXPECT_TRUE(Frame().m_bNoProject);
}

TEST_F(ProjectCommandsTest, ProjectWindowsComeFromItsLayoutAndGoBackWithTheirRestoredPlacement) {
    m_app->SetDocTemplate(CVQ6052App::kGraphTemplate,
                          CDocTemplate{"graph", [](CMainFrame& frame, const std::string& path) -> QMdiSubWindow* {
                              return CChildFrame::OpenGraphWindow(frame.MdiArea(), path);
                          }});
    const std::string dir = JoinPath(m_root, "p");
    m_choices = {dir};
    ASSERT_TRUE(Run(ID_FILE_NEW));
    Record(dir, "p");
    // Two windows in the project's layout.
    ASSERT_TRUE(WriteFileReplacing(JoinPath(dir, "p.lyt"),
                                   "[Layout]\r\nViewCount=2\r\n"
                                   "[View0]\r\nWindowLeft=10\r\nWindowTop=20\r\nWindowRight=410\r\nWindowBottom=220\r\n"
                                   "[View1]\r\nWindowLeft=30\r\nWindowTop=40\r\nWindowRight=330\r\nWindowBottom=240\r\n"));
    Frame().CloseProject(m_app->m_strProjectFile);
    m_sink.boxes.clear();
    m_choices = {JoinPath(dir, "p.v2p")};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    ASSERT_TRUE(Frame().m_bProjectOpen);
    ASSERT_EQ(g_nViewCount, 2);
    ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);

    // The second window maximised: the layout keeps its show command and the
    // rectangle it comes back to.
    auto* second = qobject_cast<CChildFrame*>(g_pViews[1]->parentWidget());
    for (QWidget* w = g_pViews[1]->parentWidget(); w && !second; w = w->parentWidget())
        second = qobject_cast<CChildFrame*>(w);
    ASSERT_NE(second, nullptr);
    second->showMaximized();
    Frame().CloseProject(m_app->m_strProjectFile);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g_nViewCount, 0);
    EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty());
    CIniFile ini;
    ASSERT_TRUE(ini.Load(JoinPath(dir, "p.lyt")));
    EXPECT_EQ(ini.GetInt("Layout", "ViewCount", -1), 2);
    EXPECT_EQ(ini.GetInt("View1", "ShowCommand", -1), 3);
    EXPECT_EQ(ini.GetInt("View1", "WindowLeft", -1), 30);
    EXPECT_EQ(ini.GetInt("View1", "WindowRight", -1), 330);
    EXPECT_EQ(ini.GetInt("View0", "ShowCommand", -1), 1);
    EXPECT_EQ(ini.GetInt("View0", "WindowBottom", -1), 220);
}
