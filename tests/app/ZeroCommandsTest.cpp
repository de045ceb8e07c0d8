// The zero-value commands in the running program: export the channels' zero
// values into a chosen file, import a file of the user's choice into the
// records and the default zero file, and refuse a damaged file without
// touching either. File dialogs go through CShellServices; nothing waits.
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <deque>
#include <vector>

#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "model/ChannelModel.h"
#include "model/ZeroFile.h"
#include "model/RunState.h"
#include "shell/CShellServices.h"
#include "support/FileBytes.h"
#include "support/ScriptedFileDialogs.h"

namespace vqtest {
namespace {

class ZeroCommandsTest : public ShellTest {
protected:
    void TearDown() override {
        CShellServices::SetFileDialogFunction(nullptr);
        ShellTest::TearDown();
    }
    // The next file dialog answers with `path` (empty: cancelled); every
    // dialog's request is kept.
    void Answer(const std::string& path) {
        m_choices.clear();
        if (!path.empty()) m_choices.push_back(path);
        CShellServices::SetFileDialogFunction(ChooseFrom(&m_choices, &m_dialogs));
    }
    // What the last file dialog was asked.
    CShellServices::FileDialog Asked() const {
        return m_dialogs.empty() ? CShellServices::FileDialog() : m_dialogs.back();
    }
    std::deque<std::string> m_choices;
    std::vector<CShellServices::FileDialog> m_dialogs;
};

TEST_F(ZeroCommandsTest, ExportThenImportBringsTheValuesBackAndKeepsThemInTheDefaultFile) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    for (int c = 0; c < 4; ++c) g_ChannelTable[c].zeroValue = 100.0f * (c + 1);

    const std::string exported = JoinPath(m_root, "zeros");
    Answer(exported);
    ASSERT_TRUE(frame->Commands().Execute(ID_EXPORT_ZERO));
    EXPECT_TRUE(Asked().save);
    EXPECT_EQ(Asked().title, "导出通道零点");
    EXPECT_EQ(Asked().filter, "通道零点文件(*.zer)|*.zer||");
    EXPECT_EQ(Asked().startDir, m_programDir);
    EXPECT_EQ(testsupport::ReadBytes(exported + ".zer").size(), 640u);  // ".zer" appended

    for (int c = 0; c < 4; ++c) g_ChannelTable[c].zeroValue = 0.0f;
    Answer(exported + ".ZER");  // any case of the extension is taken as it is
    std::rename((exported + ".zer").c_str(), (exported + ".ZER").c_str());
    ASSERT_TRUE(frame->Commands().Execute(ID_IMPORT_ZERO));
    EXPECT_EQ(Asked().title, "引入通道零点");
    EXPECT_FALSE(Asked().save);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(g_ChannelTable[c].zeroValue, 100.0f * (c + 1)) << c;
    EXPECT_EQ(testsupport::ReadBytes(JoinPath(m_programDir, "ZeroValue.zer")), testsupport::ReadBytes(exported + ".ZER"));
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(ZeroCommandsTest, DamagedFileIsRefusedAndChangesNothing) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    g_ChannelTable[0].zeroValue = 7.0f;
    const std::string defaultFile = JoinPath(m_programDir, "ZeroValue.zer");
    ASSERT_EQ(WriteZeroFile(defaultFile), 1);
    const std::string before = testsupport::ReadBytes(defaultFile);

    const std::string damaged = JoinPath(m_root, "short.zer");
    std::ofstream(damaged, std::ios::binary) << std::string(200, '\0');
    Answer(damaged);
    ASSERT_TRUE(frame->Commands().Execute(ID_IMPORT_ZERO));
    EXPECT_TRUE(m_sink.Saw("通道零点文件不正确，引入通道零点失败"));
    EXPECT_FLOAT_EQ(g_ChannelTable[0].zeroValue, 7.0f);
    EXPECT_EQ(testsupport::ReadBytes(defaultFile), before);

    // Cancel does nothing at all.
    m_sink.boxes.clear();
    Answer("");
    ASSERT_TRUE(frame->Commands().Execute(ID_IMPORT_ZERO));
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(ZeroCommandsTest, ImportIsOffWhileAWorkerRunsOrAnOlderProjectIsOpen) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    QAction* import = frame->Commands().Action(ID_IMPORT_ZERO);
    QAction* exportZero = frame->Commands().Action(ID_EXPORT_ZERO);
    frame->Commands().Update(ID_IMPORT_ZERO);
    frame->Commands().Update(ID_EXPORT_ZERO);
    EXPECT_TRUE(import->isEnabled());  // no project open
    EXPECT_TRUE(exportZero->isEnabled());

    frame->m_bNoProject = false;
    frame->m_bRecordedThisRun = false;
    frame->Commands().Update(ID_IMPORT_ZERO);
    EXPECT_FALSE(import->isEnabled());
    frame->m_bRecordedThisRun = true;
    frame->Commands().Update(ID_IMPORT_ZERO);
    EXPECT_TRUE(import->isEnabled());

    // The sampling thread reads the zero values: nothing changes them meanwhile.
    g_bStopPending = true;
    frame->Commands().Update(ID_IMPORT_ZERO);
    frame->Commands().Update(ID_EXPORT_ZERO);
    EXPECT_FALSE(import->isEnabled());
    EXPECT_FALSE(exportZero->isEnabled());
    g_bStopPending = false;
    frame->m_bNoProject = true;
    frame->m_bRecordedThisRun = false;
}

}  // namespace
}  // namespace vqtest
