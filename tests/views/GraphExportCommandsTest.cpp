// The graph view's export and cut commands as the user runs them: the
// save-data settings dialog and the data-cut dialog driven through their
// controls, the file dialog's name, the libraries' calls, the update handlers
// and the messages; no dialog, box or library call ever blocks.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/CActionCmdUI.h"
#include "command/CommandIds.h"
#include "export_excel/VQExportExcel.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "support/DataFileSamples.h"
#include "tests/views/ExportUiTestSupport.h"
#include "tests/views/GraphUiTestSupport.h"
#include "views/core/CGraphDataExport.h"
#include "views/graph/CDlgDataCut.h"
#include "views/graph/CDlgSaveDataSet.h"
#include "views/graph/CQtExportUi.h"

namespace vqui {
namespace {

// Common ground for the tests below: a recorded project of 5000 samples at 1 ms each, with
// channels 0, 4 and 9 active and their files on disk. Channel numbers count from 0 while the names
// count from 1, so these three appear as CH001, CH005 and CH010 in lists and file names. Exports
// go to m_out, which starts empty, so a test can prove that nothing was written by listing it.
class GraphExportCommands : public GraphUiTest {
protected:
    void SetUp() override {
        GraphUiTest::SetUp();
        OpenRecordedProject(5000);
        host.m_fMsPerSample = 1.0f;
        SetActiveChannels({0, 4, 9});
        for (int c : {0, 4, 9}) WriteChannelFile(c, Samples(c));
        m_out = m_dir.File("out");
        ASSERT_TRUE(MakeDirs(m_out));
    }
    // The views leave the registry before they are destroyed, since the registry holds plain
    // pointers that would otherwise outlive them; the base class is torn down last, once no view
    // is left.
    void TearDown() override {
        for (auto& v : m_views) RemoveFromRegistry(v.get());
        m_views.clear();
        GraphUiTest::TearDown();
    }
    // A sawtooth that stays within -2000 to 1999 and differs between channels by an offset:
    // channel 0 has -1993 at sample 1, channel 4 has -1593 there. Because the function is pure, a
    // test can call it again for the expected values instead of reading the channel file back.
    static std::vector<int16_t> Samples(int c) {
        std::vector<int16_t> v(5000);
        for (int i = 0; i < 5000; ++i) v[i] = static_cast<int16_t>((i * 7 + c * 100) % 4000 - 2000);
        return v;
    }
    // A registered view of the given lines over the whole recorded project.
    CVQ6052View* AddView(int lineType, const std::vector<int>& lines) {
        // Owned here until the push_back below, so a view is not leaked on an early return. The
        // caller gets a plain pointer that stays good when m_views grows, because the vector moves
        // the owners and not the views.
        std::unique_ptr<CVQ6052View> v(MakeView(400, 300));
        if (!v) return nullptr;
        // Held through the whole setup and OnCreate, so the registry and the view's fields change
        // under one lock.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->LineType = lineType;
        v->LineCount = static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) v->LineData[i] = lines[i];
        v->m_nTotalPoints = 5000;
        v->m_nPoints = 3000;
        // The window starts at sample 1024 of the record and shows 3000 points. The screen limits
        // below count from the window's start, so 0 to 2999 means samples 1024 to 4023. Many
        // expected values in the tests derive from this 1024.
        v->NowStartData = 1024;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 2999;
        v->CursorNumber = 0;
        v->m_bDataValid = 1;
        v->OnCreate();
        m_views.push_back(std::move(v));
        return m_views.back().get();
    }
    // Finds the view by its address under the data lock; a view that is not in the list leaves the
    // registry as it is.
    static void RemoveFromRegistry(CVQ6052View* v) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nViewCount; ++i)
            if (g_pViews[i] == v) RemoveRegistryEntry(g_pViews, &g_nViewCount, i);
    }
    static std::string ReadWhole(const std::string& path) {
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. A
        // missing file is therefore reported with its path and the read still goes ahead.
        EXPECT_TRUE(FileExists(path)) << path;
        return testsupport::ReadBytes(path);
    }

    std::string m_out;
    std::vector<std::unique_ptr<CVQ6052View>> m_views;
    // Plays the user in the dialogs and records what the commands ask for. onSaveData and onCut
    // work the dialog's controls, path or paths supplies the file dialog's result, and an empty
    // name means cancel. With no onSaveData set, the settings dialog is accepted as it opened.
    ScriptedExportUi ui;
    // Collects the message boxes and answers them from its answers queue; when that is empty a
    // question gets Yes. The boxes add up during a test, so tests with several steps clear them
    // before counting again.
    InstalledSink scripted;
};

// The view draws channel 0 alone, yet the list must offer all three active channels: the selection
// starts from the project and not from the window's lines.
TEST_F(GraphExportCommands, SettingsDialogStartsWithEveryChannelSelectedAndTheViewsTexts) {
    CVQ6052View* view = AddView(1, {0});
    ASSERT_TRUE(view);
    // Set before the dialog is made, so that the start in seconds differs from the plain sample
    // number over 1000, and a dialog that ignored the sampling interval would fail.
    host.m_fMsPerSample = 0.5f;
    CDlgSaveDataSet dlg(view);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.m_radioCurrentWindow->isChecked());
    EXPECT_TRUE(dlg.m_radioShownData->isChecked());
    EXPECT_TRUE(dlg.m_radioPerChannel->isChecked());
    EXPECT_FALSE(dlg.m_radioPerWindow->isEnabled());
    EXPECT_TRUE(dlg.m_radioAllWindows->isEnabled());
    EXPECT_FALSE(dlg.m_listSelected->isEnabled());
    EXPECT_EQ(CDlgSaveDataSet::ItemTexts(dlg.m_listSelected), (std::vector<std::string>{"CH001", "CH005", "CH010"}));
    EXPECT_EQ(dlg.m_listAvailable->count(), 0);
    EXPECT_EQ(dlg.m_editStart->text().toStdString(), "0.5120");  // 1024 x 0.5 ms
    EXPECT_EQ(dlg.m_editLength->text().toStdString(), "2");      // 3000 points
    EXPECT_FALSE(dlg.m_editStart->isEnabled());
    EXPECT_TRUE(dlg.m_checkLabels->isEnabled());

    // Any rosette window: no "all windows" and no labels.
    AddView(3, {1});
    // The dialog still belongs to the first view, which is no rosette. The disabled controls
    // therefore come from a look at the other registered windows, not just at the dialog's own.
    CDlgSaveDataSet withRosette(view);
    withRosette.OnInitDialog();
    EXPECT_FALSE(withRosette.m_radioAllWindows->isEnabled());
    EXPECT_FALSE(withRosette.m_checkLabels->isEnabled());
    EXPECT_TRUE(withRosette.m_checkTime->isEnabled());

    // The MAT export's enables.
    CDlgSaveDataSet mat(view);
    // The flags must be set before OnInitDialog, which turns them into enabled states. The rosette
    // window is still registered here, but the dialog above kept its time box enabled beside it,
    // so the disabled time box can be put down to the flag.
    mat.m_bEnableLabels = 0;
    mat.m_bEnableTime = 0;
    mat.OnInitDialog();
    EXPECT_FALSE(mat.m_checkTime->isEnabled());
    EXPECT_TRUE(mat.m_checkFolder->isEnabled());
}

// click() runs the radio's handler before it returns, so the range fields and the enabled states
// can be checked straight after each click, with no event loop.
TEST_F(GraphExportCommands, RadiosEnableTheirControlsAndAPerWindowChoiceSurvives) {
    CVQ6052View* view = AddView(1, {0});
    CDlgSaveDataSet dlg(view);
    dlg.OnInitDialog();
    dlg.m_radioSelected->click();
    EXPECT_EQ(dlg.m_nChannelRange, 2);
    EXPECT_TRUE(dlg.m_listAvailable->isEnabled());
    EXPECT_FALSE(dlg.m_radioPerWindow->isEnabled());
    dlg.m_radioSelectedData->click();
    EXPECT_EQ(dlg.m_nDataRange, 2);
    EXPECT_TRUE(dlg.m_editStart->isEnabled());
    dlg.m_radioAllWindows->click();
    EXPECT_TRUE(dlg.m_radioPerWindow->isEnabled());
    EXPECT_FALSE(dlg.m_listSelected->isEnabled());
    dlg.m_radioPerWindow->click();
    dlg.m_radioCurrentWindow->click();  // disables the radio, keeps its check
    EXPECT_FALSE(dlg.m_radioPerWindow->isEnabled());
    EXPECT_TRUE(dlg.m_radioPerWindow->isChecked());
    // "Selected data" is still chosen, so OK checks the proposed section as well: 3 s from 1.024 s
    // ends at sample 4024, inside the 5000 of the record, and the dialog closes without a
    // question.
    dlg.OnOK();
    EXPECT_EQ(dlg.Result(), IDOK);
    // The save mode is read from the radio's check and not from its enabled state, so the
    // per-window choice comes through even though the current-window range greyed it out.
    EXPECT_EQ(dlg.m_nSaveMode, 1);
}

TEST_F(GraphExportCommands, ChannelsMoveBetweenTheListsAndAnEmptySelectionKeepsTheDialogOpen) {
    CVQ6052View* view = AddView(1, {0});
    CDlgSaveDataSet dlg(view);
    dlg.OnInitDialog();
    dlg.m_radioSelected->click();
    dlg.m_listSelected->item(1)->setSelected(true);  // CH005
    dlg.m_buttonRemove->click();
    EXPECT_EQ(CDlgSaveDataSet::ItemTexts(dlg.m_listSelected), (std::vector<std::string>{"CH001", "CH010"}));
    EXPECT_EQ(CDlgSaveDataSet::ItemTexts(dlg.m_listAvailable), (std::vector<std::string>{"CH005"}));
    dlg.m_listSelected->setCurrentRow(0);
    // Moves the current row without a selection, a second way besides the button. CH001 arrives
    // after CH005 but is listed before it, so the target list keeps channel order and not the
    // order of arrival.
    dlg.OnMoveCurrent(dlg.m_listSelected);
    EXPECT_EQ(CDlgSaveDataSet::ItemTexts(dlg.m_listAvailable), (std::vector<std::string>{"CH001", "CH005"}));
    dlg.OnOK();
    ASSERT_EQ(dlg.Result(), IDOK);
    // The result is indexed by channel number from 0: CH010, the one name left in the selected
    // list, sets entry 9, and the moved CH001 leaves entry 0 clear.
    EXPECT_EQ(dlg.m_bChannelSelected[9], 1);
    EXPECT_EQ(dlg.m_bChannelSelected[0], 0);

    // A fresh dialog, because the first one has already closed with IDOK and its result could hide
    // a failure here.
    CDlgSaveDataSet empty(view);
    empty.OnInitDialog();
    empty.m_radioSelected->click();
    empty.m_listSelected->selectAll();
    empty.m_buttonRemove->click();
    EXPECT_EQ(empty.m_listSelected->count(), 0);
    empty.OnOK();
    EXPECT_NE(empty.Result(), IDOK);
    // Exactly one box in the whole test: the OK of the first dialog, which had a channel left,
    // raised none.
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "您没有选择要保存的通道，无法进行保存");
}

// Three presses of OK on the same dialog: a refusal leaves it open with its fields editable, so
// the next text can be typed straight in.
TEST_F(GraphExportCommands, SelectedDataOutsideTheRecordIsRefusedByTheDialog) {
    CVQ6052View* view = AddView(1, {0});
    CDlgSaveDataSet dlg(view);
    dlg.OnInitDialog();
    dlg.m_radioSelectedData->click();
    dlg.m_editStart->setText("5");  // 5 s = sample 5000 = the record length
    dlg.OnOK();
    EXPECT_NE(dlg.Result(), IDOK);
    dlg.m_editStart->setText("abc");
    dlg.OnOK();
    EXPECT_NE(dlg.Result(), IDOK);
    // 4.5 s is sample 4500 and 1 s asks for 1000 samples, but the record has 500 left. This is a
    // question and not a refusal, and Yes shortens the count to those 500.
    dlg.m_editStart->setText("4.5");
    dlg.m_editLength->setText("1");
    dlg.OnOK();
    ASSERT_EQ(dlg.Result(), IDOK);  // the shortfall question answered Yes
    EXPECT_EQ(dlg.m_nStartSample, 4500);
    EXPECT_EQ(dlg.m_nSampleCount, 500);
    // One box for each OK: two refusals and the shortfall question.
    EXPECT_EQ(scripted.boxes.size(), 3u);
}

TEST_F(GraphExportCommands, TextCommandWritesTheChosenFileUnderTheWaitCursor) {
    CVQ6052View* view = AddView(1, {4, 0});
    ui.path = m_out + "/run.Txt";
    // Returning true stands for OK. The data range is left alone, so the export covers the shown
    // window, which is the dialog's default.
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_radioOneFile->click();
        d->m_checkTime->setChecked(true);
        d->m_checkLabels->setChecked(true);
        return true;
    };
    ASSERT_TRUE(view->OnCmdMsg(ID_SAVE_AS_TEXT));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0][1], "Text Files(*.txt)");
    // Equal counts show that the wait cursor was taken down again after the export.
    EXPECT_EQ(ui.waitBegun, 1);
    EXPECT_EQ(ui.waitEnded, 1);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(m_out + "/run.Txt", &bytes));  // the name as typed
    // Title line, blank line, then the shown window (3000 samples from 1024).
    EXPECT_EQ(bytes.substr(0, 20), Utf8ToGbk("时间(s)") + std::string(13, ' '));
    // Counts line ends by stepping two bytes past each match. Two heading lines and 3000 rows each
    // end in CR LF, the last row included, hence 3002.
    size_t lines = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 2u + 3000u);
    // The first row's time is 1024 samples x 1 ms = 1.024 s, left-aligned in a column of 20
    // characters. The heading fills the same width in bytes: its GBK form takes 7 and 13 spaces
    // follow.
    EXPECT_NE(bytes.find("\r\n1.024               "), std::string::npos);
    EXPECT_TRUE(scripted.boxes.empty());
}

// A range that holds no sample (here a view that knows no record) is
// reported by every export, and nothing is made: no file, no folder, no call
// of a library, no wait cursor.
TEST_F(GraphExportCommands, RangeWithoutSamplesIsReportedAndWritesNothing) {
    CVQ6052View* view = AddView(1, {0, 4});
    // The view's record length alone is zeroed; its window still claims 3000 points. The
    // shown-data cases thus prove that the range is checked against the record and not against the
    // window.
    view->m_nTotalPoints = 0;
    const struct {
        int id;
        bool allData;
    } cases[] = {{ID_SAVE_AS_TEXT, false}, {ID_SAVE_AS_TEXT, true}, {ID_SAVE_AS_MAT, false},
                 {ID_SAVE_AS_MAT, true},   {ID_SAVE_AS_EXCEL, false}, {ID_SAVE_AS_EXCEL, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.id << " all " << k.allData);
        scripted.boxes.clear();
        ui.path = m_out + "/empty.dat";
        // The lambda keeps a reference to the loop's case, which is fine because the dialog runs
        // inside OnCmdMsg of the same round. Ticking the folder box gives a wrongly continued
        // export the chance to leave a folder.
        ui.onSaveData = [&k](CDlgSaveDataSet* d) {
            (k.allData ? d->m_radioAllData : d->m_radioShownData)->click();
            d->m_checkFolder->setChecked(true);
            return true;
        };
        ASSERT_TRUE(view->OnCmdMsg(k.id));
        ASSERT_EQ(scripted.boxes.size(), 1u);
        EXPECT_EQ(scripted.boxes[0].text, CGraphDataExport::kNoSamplesText);
        EXPECT_EQ(scripted.boxes[0].icon, MsgIcon::Warning);
    }
    // Checked once after the loop: neither the folder nor the records of ui are cleared between
    // rounds, so a trace from any of the six cases would still be here.
    EXPECT_TRUE(ListFiles(m_out).empty());
    EXPECT_TRUE(ui.excel.empty());
    EXPECT_EQ(ui.waitBegun, 0);
}

TEST_F(GraphExportCommands, CancelInEitherDialogWritesNothing) {
    CVQ6052View* view = AddView(1, {0});
    // False is Cancel in the settings dialog, and the command must end before it opens the file
    // dialog.
    ui.onSaveData = [](CDlgSaveDataSet*) { return false; };
    ui.path = m_out + "/run.txt";
    view->OnSaveAsText();
    EXPECT_TRUE(ui.fileDialogs.empty());
    // Now the settings are accepted unchanged and the empty path cancels the file dialog instead.
    // The count of one below belongs to this second run, as the first opened none.
    ui.onSaveData = nullptr;
    ui.path.clear();
    view->OnSaveAsText();
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.waitBegun, 0);
    EXPECT_TRUE(ListFiles(m_out).empty());
}

// Every export's file dialog is a save in the current folder with the
// export's title and Qt-form filter, asking nothing about an existing file
// (the command asks about the files it writes) and putting nothing on the
// typed name; the cut's is the new-folder dialog over the projects folder.
// Cancelled, none writes anything.
TEST_F(GraphExportCommands, EachCommandsFileDialogAsksWhatTheCommandNeeds) {
    // One table drives the four commands. Its startDir members are references, so the two strings
    // below must be declared before the table and live as long as it does.
    CVQ6052View* view = AddView(1, {0});
    const std::string here = QDir::currentPath().toStdString();
    const std::string projects = JoinPath(GetProgramDir(), "Projects");
    const struct {
        int id;
        const char* title;
        const char* filter;
        const std::string& startDir;
        bool newFolder;
    } cases[] = {
        {ID_SAVE_AS_TEXT, "", "Text Files(*.txt)", here, false},
        {ID_SAVE_AS_EXCEL, "保存为Excel文件", "Microsoft Excel Workbook (*.xls)", here, false},
        {ID_SAVE_AS_MAT, "", "Matlab Workspace Files(*.mat)", here, false},
        {ID_CUT_DATA, "", "VQ6052测试项目 (*)", projects, true},
    };
    // An empty name cancels each file dialog, so the request can be examined while the command
    // goes no further.
    ui.path.clear();
    for (const auto& c : cases) {
        ui.requests.clear();
        ASSERT_TRUE(view->OnCmdMsg(c.id)) << c.id;
        ASSERT_EQ(ui.requests.size(), 1u) << c.id;
        const CShellServices::FileDialog& d = ui.requests[0];
        EXPECT_TRUE(d.save) << c.id;
        EXPECT_EQ(d.title, c.title) << c.id;
        EXPECT_EQ(d.filter, c.filter) << c.id;
        EXPECT_EQ(d.startDir, c.startDir) << c.id;
        EXPECT_FALSE(d.overwritePrompt) << c.id;
        EXPECT_EQ(d.defaultSuffix, "") << c.id;
        EXPECT_EQ(d.newFolder, c.newFolder) << c.id;
    }
    // Not reset in the loop, so it counts over the four commands: the cut alone took the
    // new-folder dialog.
    EXPECT_EQ(ui.folderDialogs, 1);
    EXPECT_TRUE(ListFiles(m_out).empty());
    EXPECT_TRUE(ui.excel.empty());
    EXPECT_TRUE(scripted.boxes.empty());
}

TEST_F(GraphExportCommands, ExcelCommandHandsTheWorkbookLibraryItsArguments) {
    // The lines are given as 9, 0 on purpose: the library must receive the channels in ascending
    // order, 0 before 9.
    CVQ6052View* view = AddView(1, {9, 0});
    ui.path = m_out + "/book.xls";
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_radioOneFile->click();
        d->m_checkTime->setChecked(true);
        return true;
    };
    view->OnSaveAsExcel();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0][0], "保存为Excel文件");
    EXPECT_EQ(ui.fileDialogs[0][1], "Microsoft Excel Workbook (*.xls)");
    ASSERT_EQ(ui.excel.size(), 1u);
    const ExcelCall& call = ui.excel[0];
    EXPECT_EQ(call.channelsPerModule, 8);
    EXPECT_EQ(call.timeTitle, "时间(s)");
    EXPECT_EQ(call.withTime, 1);
    // The labels box was not ticked, so no header is asked for.
    EXPECT_EQ(call.withHeader, 0);
    EXPECT_EQ(call.decimals, 0);
    EXPECT_EQ(call.ids, (std::vector<short>{0, 9}));
    EXPECT_EQ(call.rows, 3000);
    // Two channels give two columns although the time is written too; the time column travels in
    // withTime and is not counted here.
    EXPECT_EQ(call.columns, 2);
    EXPECT_EQ(call.path, m_out + "/book.xls");
}

TEST_F(GraphExportCommands, MatCommandLoadsTheLibraryAndWritesTheFile) {
    CVQ6052View* view = AddView(1, {0, 4});
    ui.path = m_out + "/m.mat";
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_radioOneFile->click();
        return true;
    };
    view->OnSaveAsMat();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(m_out + "/m.mat", &bytes));
    // Ten bytes of the opening header text are enough to show that a MAT file was written; the
    // rest of the header and the data are not compared.
    EXPECT_EQ(bytes.compare(0, 10, "MATLAB 5.0"), 0);
    EXPECT_TRUE(scripted.boxes.empty());
}

TEST_F(GraphExportCommands, MatCommandReportsALibraryItCannotBind) {
    CVQ6052View* view = AddView(1, {0});
    ui.path = m_out + "/m.mat";
    // Two ways to fail: 0 comes with a text of the binder's own, which is shown as it is, while -1
    // makes the command show its fixed message. Neither may reach the wait cursor or leave a file.
    ui.bindResult = 0;
    view->OnSaveAsMat();
    ui.bindResult = -1;
    view->OnSaveAsMat();
    ASSERT_EQ(scripted.boxes.size(), 2u);
    EXPECT_EQ(scripted.boxes[0].text, "no such library");
    EXPECT_EQ(scripted.boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(scripted.boxes[1].text, "不能加载相应的程序，无法完成该操作");
    EXPECT_EQ(ui.waitBegun, 0);
    EXPECT_TRUE(ListFiles(m_out).empty());

    // With "建立文件夹": the library is found missing before the file dialog,
    // and no folder is left behind.
    scripted.boxes.clear();
    ui.fileDialogs.clear();
    ui.path = m_out + "/inside.mat";
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_checkFolder->setChecked(true);
        return true;
    };
    ui.bindResult = 0;
    view->OnSaveAsMat();
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "no such library");
    EXPECT_TRUE(ui.fileDialogs.empty());
    // is_empty also sees subfolders, so a folder made too early would be caught here as well as a
    // file.
    EXPECT_TRUE(std::filesystem::is_empty(m_out));
    ui.onSaveData = nullptr;
    ui.bindResult = 1;

    // From here the real binder is tried, without a view, against three states of the library
    // folder: no file, a file that cannot be loaded, and the built library. The first two both
    // return 0 and differ in the message, which names the full path.
    CQtExportUi real;
    real.m_strLibraryDir = m_dir.Path();  // no library there
    PFN_CreateMatFileEx fn = nullptr;
    std::string error;
    EXPECT_EQ(real.BindMatExport(&fn, &error), 0);
    EXPECT_EQ(error, "找不到指定的模块 " + m_dir.File("libVQMat32.so"));
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("libVQMat32.so"), "not a library"));
    EXPECT_EQ(real.BindMatExport(&fn, &error), 0);
    EXPECT_EQ(error, "不能加载模块 " + m_dir.File("libVQMat32.so"));
    real.m_strLibraryDir = VQ_BIN_DIR;
    EXPECT_EQ(real.BindMatExport(&fn, &error), 1);
    EXPECT_NE(fn, nullptr);
}

TEST_F(GraphExportCommands, CutCommandMakesTheNamedProject) {
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("test.v2p"),
                                   "[SystemParam]\r\nDataBlockCount=4\r\nTotalDataCount=5000\r\n"));
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("test.chn"), "chn"));
    host.m_strLayoutFile = m_dir.File("default.lyt");
    ASSERT_TRUE(WriteFileReplacing(host.m_strLayoutFile, "[View0]\r\n"));
    CVQ6052View* view = AddView(1, {0});
    // Two cursors mark the section. Their positions count from the window's start, so the proposal
    // begins at 1024 + 100 = 1124, which at 1 ms per sample is also the text in the start field.
    // The 1200 samples between them give one block.
    view->CursorNumber = 2;
    view->CursorDataPosX1 = 100;
    view->CursorDataPosX2 = 1300;
    // Values the dialog cannot propose, so the checks below fail if the callback never ran.
    int proposedStart = -1, proposedBlocks = -1;
    ui.onCut = [&](CDlgDataCut* d) {
        proposedStart = d->m_nCutStartSample;
        proposedBlocks = d->m_nCutBlocks;
        EXPECT_EQ(d->m_editStartMs->text().toStdString(), "1124");
    };
    ui.path = m_dir.File("Projects/cut");
    view->OnCutData();
    EXPECT_EQ(proposedStart, 1124);
    EXPECT_EQ(proposedBlocks, 1);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0][2], JoinPath(GetProgramDir(), "Projects"));
    // The name typed in the dialog becomes a folder, and the same name is the stem of the files
    // inside it: cut/cut.v2p, cut/cut.lyt and cut/cutCH010.tim.
    CIniFile project(m_dir.File("Projects/cut/cut.v2p"));
    EXPECT_EQ(project.GetInt("SystemParam", "DataBlockCount", 0), 1);
    EXPECT_EQ(GetFileSize(m_dir.File("Projects/cut/cutCH010.tim")), 2048 + 2048);
    EXPECT_TRUE(FileExists(m_dir.File("Projects/cut/cut.lyt")));
    EXPECT_TRUE(scripted.boxes.empty());

    // A section past the record keeps the dialog open: the cut does not run.
    ui.fileDialogs.clear();
    // Five blocks from sample 1124 run past the end of the record. No file dialog may follow,
    // because the name is asked for after the section has been accepted.
    ui.onCut = [](CDlgDataCut* d) { d->m_editBlocks->setText("5"); };
    view->OnCutData();
    EXPECT_TRUE(ui.fileDialogs.empty());
    ASSERT_EQ(scripted.boxes.size(), 1u);
    EXPECT_EQ(scripted.boxes[0].text, "截取的数据量超出允许范围，请重新设置");
}

// One row per data export: the command, the extension it adds to a bare name, and the same letters
// in upper case for the neighbouring file.
struct DataKind {
    int command;
    const char* ext;
    const char* upper;
};
const DataKind kDataKinds[] = {
    {ID_SAVE_AS_TEXT, "txt", "TXT"}, {ID_SAVE_AS_EXCEL, "xls", "XLS"}, {ID_SAVE_AS_MAT, "mat", "MAT"}};

// The file written is the name as typed (an extension added only when it is
// missing), and the question before replacing is about that file: an upper-
// case file of the same letters is another file and is never touched.
TEST_F(GraphExportCommands, TheTypedNameIsWrittenAndTheQuestionIsAboutThatFile) {
    // The steps in the loop build on each other: the first leaves a lower-case file, the second is
    // asked about it and declines, the third replaces the upper-case one. The test relies on a
    // file system that tells a.txt from a.TXT.
    CVQ6052View* view = AddView(1, {0, 4});
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_radioOneFile->click();
        return true;
    };
    for (const DataKind& k : kDataKinds) {
        SCOPED_TRACE(k.ext);
        const std::string lower = m_out + "/a." + k.ext;
        const std::string upper = m_out + "/a." + k.upper;
        ASSERT_TRUE(WriteFileReplacing(upper, "old"));
        // Typed "a.ext" beside "a.EXT": no question, "a.ext" written.
        scripted.boxes.clear();
        ui.excel.clear();
        ui.paths = {lower};
        ASSERT_TRUE(view->OnCmdMsg(k.command));
        EXPECT_TRUE(scripted.boxes.empty());
        if (k.command == ID_SAVE_AS_EXCEL) {
            ASSERT_EQ(ui.excel.size(), 1u);
            EXPECT_EQ(ui.excel[0].path, lower);
            // The scripted workbook call is recorded but writes no file, so the test puts one
            // there; the next step needs it to exist for the question to come up.
            ASSERT_TRUE(WriteFileReplacing(lower, "old"));  // as the library would have left it
        } else {
            EXPECT_NE(ReadWhole(lower), "old");
        }
        EXPECT_EQ(ReadWhole(upper), "old");

        // Typed "a": asked about "a.ext", No goes back to the file dialog.
        const std::string before = ReadWhole(lower);
        scripted.boxes.clear();
        scripted.answers = {IDNO};
        ui.fileDialogs.clear();
        ui.excel.clear();
        // Each file dialog takes the next entry: the first gives the bare name, and after the No
        // the empty one cancels the reopened dialog, which ends the command.
        ui.paths = {m_out + "/a", ""};
        ASSERT_TRUE(view->OnCmdMsg(k.command));
        EXPECT_EQ(scripted.Texts(), (std::vector<std::string>{lower + " 已存在。\n要替换它吗?"}));
        EXPECT_EQ(ui.fileDialogs.size(), 2u);
        EXPECT_EQ(ui.fileDialogs[1][2], m_out);  // the second dialog starts where the first ended
        EXPECT_TRUE(ui.excel.empty());
        EXPECT_EQ(ReadWhole(lower), before);

        // Typed "a.EXT": asked about "a.EXT"; Yes replaces it.
        scripted.boxes.clear();
        // The single queued No has been used up, so this question gets the default Yes.
        ui.paths = {upper};
        ASSERT_TRUE(view->OnCmdMsg(k.command));
        EXPECT_EQ(scripted.Texts(), (std::vector<std::string>{upper + " 已存在。\n要替换它吗?"}));
        if (k.command == ID_SAVE_AS_EXCEL) {
            ASSERT_EQ(ui.excel.size(), 1u);
            EXPECT_EQ(ui.excel[0].path, upper);
        } else {
            EXPECT_NE(ReadWhole(upper), "old");
        }
        EXPECT_EQ(ReadWhole(lower), before);
    }
}

// One file per channel: one question names every file that would be
// replaced; the chosen name itself is not written and not asked about.
TEST_F(GraphExportCommands, PerChannelFilesToBeReplacedAreAskedAboutTogether) {
    // Three channels but two existing channel files: CH005 has none and so must not appear in the
    // question. The one Yes then covers both named files.
    CVQ6052View* view = AddView(1, {0, 4, 9});
    for (const char* name : {"t.txt", "t_CH001.txt", "t_CH010.txt"})
        ASSERT_TRUE(WriteFileReplacing(m_out + "/" + name, "old"));
    ui.path = m_out + "/t.txt";
    scripted.answers = {IDYES};
    ASSERT_TRUE(view->OnCmdMsg(ID_SAVE_AS_TEXT));
    EXPECT_EQ(scripted.Texts(),
              (std::vector<std::string>{m_out + "/t_CH001.txt\n" + m_out + "/t_CH010.txt\n已存在。\n要替换它们吗?"}));
    EXPECT_NE(ReadWhole(m_out + "/t_CH001.txt"), "old");
    EXPECT_NE(ReadWhole(m_out + "/t_CH010.txt"), "old");
    EXPECT_TRUE(FileExists(m_out + "/t_CH005.txt"));
    EXPECT_EQ(ReadWhole(m_out + "/t.txt"), "old");

    // "建立文件夹" writes into a new folder: nothing there to ask about.
    scripted.boxes.clear();
    // The same name as before, t.txt, now gives the folder t and keeps t_ as the stem of the files
    // in it. The files beside that folder still exist and must not raise the question.
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_checkFolder->setChecked(true);
        return true;
    };
    ASSERT_TRUE(view->OnCmdMsg(ID_SAVE_AS_TEXT));
    EXPECT_TRUE(scripted.boxes.empty());
    EXPECT_TRUE(FileExists(m_out + "/t/t_CH005.txt"));
}

// "选定的数据" is typed in the time column's units: with SetRate 2.5 (and in
// torsion tests) the first row's time is the typed start, and OK on the
// proposed start exports from the window's first sample.
TEST_F(GraphExportCommands, SelectedDataStartsAtTheTypedTime) {
    CVQ6052View* view = AddView(1, {0});
    const std::vector<int16_t> samples = Samples(0);
    struct Case {
        int mode;
        const char* typed;   // nullptr: the proposal
        const char* proposal;
        int firstSample;
        const char* firstTime;
    };
    const Case cases[] = {
        {0, "5", "2.560", 2000, "5.000"},        // rows 2.5 ms apart
        {0, nullptr, "2.560", 1024, "2.560"},
        {1, "5", "2560.000", 2, "5.000"},       // torsion: index x 2.5
        {1, "12.5", "2560.000", 5, "12.500"},
        {1, nullptr, "2560.000", 1024, "2560.000"},
    };
    // The time axis follows this rate while m_fMsPerSample stays at 1. In mode 0 a row is 2.5 ms,
    // so 5 s is sample 5000 / 2.5 = 2000 and the window's start is 1024 x 2.5 ms = 2.560 s. In
    // mode 1 the axis is the index times 2.5, so a typed 5 is sample 2 and 12.5 is sample 5.
    host.m_fSetRate = 2.5f;
    for (const Case& k : cases) {
        host.m_nMeasureMode = k.mode;
        std::string proposal;
        ui.onSaveData = [&](CDlgSaveDataSet* d) {
            d->m_radioOneFile->click();
            d->m_radioSelectedData->click();
            d->m_checkTime->setChecked(true);
            // Read before the field is overwritten, so the proposal is checked in the cases that
            // type their own start too.
            proposal = d->m_editStart->text().toStdString();
            if (k.typed) d->m_editStart->setText(k.typed);
            d->m_editLength->setText("1");
            return true;
        };
        ui.path = m_out + "/sel.txt";
        ASSERT_TRUE(view->OnCmdMsg(ID_SAVE_AS_TEXT));
        EXPECT_EQ(proposal, k.proposal);
        const std::string bytes = ReadWhole(m_out + "/sel.txt");
        // The labels box stays off, so the file has no heading and its first line is already the
        // first data row.
        const std::string first = bytes.substr(0, bytes.find("\r\n"));
        // Builds the time column by hand, padded to 20 characters. The sample value that follows
        // is the check on the index: the right time beside the wrong sample would fail.
        const std::string time = std::string(k.firstTime) + std::string(20 - std::strlen(k.firstTime), ' ');
        EXPECT_EQ(first, time + StrFormat("%-20.2f\t", static_cast<double>(
                                                           ConvertRawToValue(samples[k.firstSample], 0))))
            << k.mode << " " << (k.typed ? k.typed : "proposal");
    }
    host.m_nMeasureMode = 0;
}

// Several files into a folder that cannot be written: one message, the
// command's own text with the file's path (the workbook library's for a
// workbook), and nothing more is tried.
TEST_F(GraphExportCommands, SeveralFilesIntoAFolderThatCannotBeWrittenGiveOneMessage) {
    CVQ6052View* view = AddView(1, {0, 4, 9});
    // Sends the workbook calls on to the real library, because the expected message is the
    // library's own.
    ui.realExcel = true;
    // Never created: the exports must fail on it and not make it, which the last check confirms.
    const std::string gone = m_out + "/gone";
    struct Case {
        int command;
        std::string message;
    };
    const Case cases[] = {
        {ID_SAVE_AS_TEXT, "另存为文本文件失败\n" + gone + "/book_CH001.txt"},
        {ID_SAVE_AS_EXCEL, "无法建立Excel文件 " + gone + "/book_CH001.xls：文件夹不存在"},
        {ID_SAVE_AS_MAT, "另存为Matlab Workspace文件失败\n" + gone + "/book_CH001.mat"},
    };
    for (const Case& k : cases) {
        scripted.boxes.clear();
        ui.excel.clear();
        ui.paths = {gone + "/book"};
        ASSERT_TRUE(view->OnCmdMsg(k.command));
        EXPECT_EQ(scripted.Texts(), (std::vector<std::string>{k.message})) << k.command;
        // With three channels a command that carried on would call the library three times. Text
        // and MAT make no workbook call, hence "at most one".
        EXPECT_LE(ui.excel.size(), 1u);
        // The messages are for the user, so no English system error text may slip into them.
        for (const std::string& m : scripted.Texts())
            for (const char* english : {"cannot", "No such", "error"}) EXPECT_EQ(m.find(english), std::string::npos) << m;
    }
    EXPECT_FALSE(DirExists(gone));
}

// The cut's name is a new folder: one that exists is refused with the
// message, and its content stays as it was.
TEST_F(GraphExportCommands, CutIntoAnExistingFolderIsRefused) {
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("test.v2p"), "[SystemParam]\r\nDataBlockCount=4\r\n"));
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("test.chn"), "chn"));
    CVQ6052View* view = AddView(1, {0});
    const std::string existing = m_dir.File("Projects/old");
    ASSERT_TRUE(MakeDirs(existing));
    ASSERT_TRUE(WriteFileReplacing(existing + "/keep.txt", "keep"));
    // The name given is the folder that already exists. The single folder dialog counted below
    // shows that the refusal ends the command and does not ask for another name.
    ui.path = existing;
    view->OnCutData();
    EXPECT_EQ(ui.folderDialogs, 1);
    EXPECT_EQ(scripted.Texts(), (std::vector<std::string>{"另存项目失败"}));
    EXPECT_EQ(ListFiles(existing), (std::vector<std::string>{"keep.txt"}));
}

// A late start in the cut dialog names its own sample: proposed, shown and
// read back in double.
TEST_F(GraphExportCommands, TheCutDialogKeepsALateStartExact) {
    CVQ6052View* view = AddView(1, {0});
    // Both record lengths are raised, the project's and the view's, so that the late start lies
    // inside the record.
    host.m_nTotalDataCount = 20000000;
    view->m_nTotalPoints = 20000000;
    // 2^24 + 1, the first whole number a float cannot hold: passed through a float it would become
    // 16777216, one sample early. At 1 ms per sample the text in the field is the sample number
    // itself, so a loss in either direction shows.
    view->NowStartData = 16777217;
    // Without cursors the proposal starts at the window's first sample.
    view->CursorNumber = 0;
    CDlgDataCut dlg(view);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_editStartMs->text().toStdString(), "16777217");
    dlg.OnOK();
    ASSERT_EQ(dlg.Result(), IDOK);
    EXPECT_EQ(dlg.m_nCutStartSample, 16777217);
}

TEST_F(GraphExportCommands, UpdateHandlersFollowTheRunFlagsAndTheLines) {
    CVQ6052View* view = AddView(1, {0});
    // A line type and three run flags go in, and the expected enabled state of each of the four
    // commands comes out.
    struct Case {
        int lineType;
        bool valid, sampling, playback;
        bool text, excel, mat, cut;
    };
    const Case cases[] = {
        {1, true, false, false, true, true, true, true},
        {0, true, false, false, true, true, true, true},
        {1, false, false, false, false, false, false, false},
        {1, true, true, false, false, false, false, false},
        {1, true, false, true, false, false, false, true},  // playback leaves the cut on
        {2, true, false, false, true, false, false, true},  // virtual lines: text only
        {3, true, false, false, true, false, false, true},  // rosette results: text only
    };
    // The state is written straight into the view and the globals, and each command's update
    // handler is asked afresh. EXPECT keeps the loop going after a mismatch, so the flags below
    // are reset in that case too.
    for (const Case& k : cases) {
        view->LineType = k.lineType;
        view->m_bDataValid = k.valid;
        g_bSampling = k.sampling;
        g_bPlayback = k.playback;
        EXPECT_EQ(Enabled(view, ID_SAVE_AS_TEXT), k.text) << k.lineType << k.valid << k.sampling << k.playback;
        EXPECT_EQ(Enabled(view, ID_SAVE_AS_EXCEL), k.excel) << k.lineType << k.valid << k.sampling << k.playback;
        EXPECT_EQ(Enabled(view, ID_SAVE_AS_MAT), k.mat) << k.lineType << k.valid << k.sampling << k.playback;
        EXPECT_EQ(Enabled(view, ID_CUT_DATA), k.cut) << k.lineType << k.valid << k.sampling << k.playback;
    }
    // These are globals and not part of the fixture, so a value left set would carry over into
    // later tests in the same process.
    g_bSampling = false;
    g_bPlayback = false;
}

}  // namespace
}  // namespace vqui
