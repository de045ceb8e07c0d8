// The zero-value commands in the running program: export the channels' zero
// values into a chosen file, import a file of the user's choice into the
// records and the default zero file, and refuse a damaged file without
// touching either. File dialogs go through CShellServices; nothing waits.
#include "ShellTestSupport.h"  // first: see there

#include <gtest/gtest.h>

#include <QAction>
#include <fstream>
#include <iterator>

#include "app/CCommandTable.h"
#include "command/CommandIds.h"
#include "model/ChannelModel.h"
#include "model/ZeroFile.h"
#include "model/RunState.h"
#include "shell/CShellServices.h"

namespace vqtest {
namespace {

class ZeroCommandsTest : public ShellTest {
protected:
    void TearDown() override {
        CShellServices::SetFileDialogFunction(nullptr);
        ShellTest::TearDown();
    }
    // The next file dialog answers with `path` (empty: cancelled) and keeps what it was asked.
    void Answer(const std::string& path) {
        CShellServices::SetFileDialogFunction(
            [this, path](QWidget*, const CShellServices::FileDialog& d) {
                m_asked = d;
                CShellServices::FileChoice c;
                c.ok = !path.empty();
                c.path = path;
                return c;
            });
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    CShellServices::FileDialog m_asked;
};

TEST_F(ZeroCommandsTest, ExportThenImportBringsTheValuesBackAndKeepsThemInTheDefaultFile) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    for (int c = 0; c < 4; ++c) g_ChannelTable[c].zeroValue = 100.0f * (c + 1);

    const std::string exported = JoinPath(m_root, "zeros");
    Answer(exported);
    ASSERT_TRUE(frame->Commands().Execute(ID_EXPORT_ZERO));
    EXPECT_TRUE(m_asked.save);
    EXPECT_EQ(m_asked.title, "导出通道零点");
    EXPECT_EQ(m_asked.filter, "通道零点文件(*.zer)|*.zer||");
    EXPECT_EQ(m_asked.startDir, m_programDir);
    EXPECT_EQ(Bytes(exported + ".zer").size(), 640u);  // ".zer" appended

    for (int c = 0; c < 4; ++c) g_ChannelTable[c].zeroValue = 0.0f;
    Answer(exported + ".ZER");  // any case of the extension is taken as it is
    std::rename((exported + ".zer").c_str(), (exported + ".ZER").c_str());
    ASSERT_TRUE(frame->Commands().Execute(ID_IMPORT_ZERO));
    EXPECT_EQ(m_asked.title, "引入通道零点");
    EXPECT_FALSE(m_asked.save);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(g_ChannelTable[c].zeroValue, 100.0f * (c + 1)) << c;
    EXPECT_EQ(Bytes(JoinPath(m_programDir, "ZeroValue.zer")), Bytes(exported + ".ZER"));
    EXPECT_TRUE(m_sink.boxes.empty());
}

TEST_F(ZeroCommandsTest, DamagedFileIsRefusedAndChangesNothing) {
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    g_ChannelTable[0].zeroValue = 7.0f;
    const std::string defaultFile = JoinPath(m_programDir, "ZeroValue.zer");
    ASSERT_EQ(WriteZeroFile(defaultFile), 1);
    const std::string before = Bytes(defaultFile);

    const std::string damaged = JoinPath(m_root, "short.zer");
    std::ofstream(damaged, std::ios::binary) << std::string(200, '\0');
    Answer(damaged);
    ASSERT_TRUE(frame->Commands().Execute(ID_IMPORT_ZERO));
    EXPECT_TRUE(m_sink.Saw("通道零点文件不正确，引入通道零点失败"));
    EXPECT_FLOAT_EQ(g_ChannelTable[0].zeroValue, 7.0f);
    EXPECT_EQ(Bytes(defaultFile), before);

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
