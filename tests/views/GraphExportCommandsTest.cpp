// The graph view's export and cut commands as the user runs them: the
// save-data settings dialog and the data-cut dialog driven through their
// controls, the file dialog's name, the libraries' calls, the update handlers
// and the messages; no dialog, box or library call ever blocks.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "app/CCmdUI.h"
#include "app/CommandIds.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/views/GraphUiTestSupport.h"
#include "views/graph/CDlgDataCut.h"
#include "views/graph/CDlgSaveDataSet.h"
#include "views/graph/CQtExportUi.h"

namespace vqui {
namespace {

struct ExcelCall {
    int channelsPerModule;
    std::string timeTitle;
    int withTime;
    int decimals;
    int withHeader;
    std::vector<short> ids;
    int rows;
    int columns;
    std::string path;
};

// Dialogs run their init and OK without a modal loop; the file dialog
// answers the scripted path; the workbook library is recorded; the MAT
// library is bound for real (from the build's program folder) unless a test
// scripts the binding.
class ScriptedExportUi : public CQtExportUi {
public:
    ScriptedExportUi() {
        m_strLibraryDir = VQ_BIN_DIR;
        m_previous = CVQ6052View::SetExportUi(this);
    }
    ~ScriptedExportUi() override { CVQ6052View::SetExportUi(m_previous); }

    int RunSaveDataDialog(CDlgSaveDataSet* dlg) override {
        ++saveDialogs;
        dlg->OnInitDialog();
        if (onSaveData && !onSaveData(dlg)) return IDCANCEL;
        dlg->OnOK();
        return dlg->Result() == IDOK ? IDOK : IDCANCEL;
    }
    int RunDataCutDialog(CDlgDataCut* dlg) override {
        dlg->OnInitDialog();
        if (onCut) onCut(dlg);
        dlg->OnOK();
        return dlg->Result() == IDOK ? IDOK : IDCANCEL;
    }
    std::string GetSaveFileName(QWidget*, const std::string& caption, const std::string& filter,
                                const std::string& startDir) override {
        fileDialogs.push_back({caption, filter, startDir});
        return path;
    }
    void BeginWaitCursor() override { ++waitBegun; }
    void EndWaitCursor() override { ++waitEnded; }
    int ExportExcel(int perModule, const std::string& title, int withTime, const float*, int decimals,
                    int withHeader, const short* ids, const double*, int rows, int columns,
                    const std::string& p) override {
        excel.push_back({perModule, title, withTime, decimals, withHeader,
                         std::vector<short>(ids, ids + columns), rows, columns, p});
        return 1;
    }
    int BindMatExport(PFN_CreateMatFileEx* fn, std::string* error) override {
        if (bindResult == 1) return CQtExportUi::BindMatExport(fn, error);
        *error = "no such library";
        return bindResult;
    }

    // Returns false to cancel the dialog.
    std::function<bool(CDlgSaveDataSet*)> onSaveData;
    std::function<void(CDlgDataCut*)> onCut;
    std::string path;
    int bindResult = 1;
    int saveDialogs = 0;
    int waitBegun = 0, waitEnded = 0;
    std::vector<std::vector<std::string>> fileDialogs;
    std::vector<ExcelCall> excel;

private:
    CExportUi* m_previous = nullptr;
};

class ScriptedSink : public CMessageSink {
public:
    ScriptedSink() { m_previous = SetMessageSink(this); }
    ~ScriptedSink() override { SetMessageSink(m_previous); }
    int Show(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon icon) override {
        messages.push_back(text);
        icons.push_back(icon);
        return buttons == MsgButtons::YesNo ? answer : IDOK;
    }
    std::vector<std::string> messages;
    std::vector<MsgIcon> icons;
    int answer = IDYES;

private:
    CMessageSink* m_previous = nullptr;
};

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
    void TearDown() override {
        for (auto& v : m_views) RemoveFromRegistry(v.get());
        m_views.clear();
        GraphUiTest::TearDown();
    }
    static std::vector<int16_t> Samples(int c) {
        std::vector<int16_t> v(5000);
        for (int i = 0; i < 5000; ++i) v[i] = static_cast<int16_t>((i * 7 + c * 100) % 4000 - 2000);
        return v;
    }
    // A registered view of the given lines over the whole recorded project.
    CVQ6052View* AddView(int lineType, const std::vector<int>& lines) {
        std::unique_ptr<CVQ6052View> v(MakeView(400, 300));
        if (!v) return nullptr;
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        v->LineType = lineType;
        v->LineCount = static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) v->LineData[i] = lines[i];
        v->m_nTotalPoints = 5000;
        v->m_nPoints = 3000;
        v->NowStartData = 1024;
        v->ScreenDataLeft = 0;
        v->ScreenDataRight = 2999;
        v->CursorNumber = 0;
        v->m_bDataValid = 1;
        v->OnCreate();
        m_views.push_back(std::move(v));
        return m_views.back().get();
    }
    static void RemoveFromRegistry(CVQ6052View* v) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nViewCount; ++i)
            if (g_pViews[i] == v) RemoveRegistryEntry(g_pViews, &g_nViewCount, i);
    }
    static bool Enabled(CVQ6052View* v, int id) {
        QAction action;
        action.setEnabled(!action.isEnabled());
        CCmdUI ui(id, &action);
        EXPECT_TRUE(v->OnUpdateCmdMsg(id, &ui));
        return action.isEnabled();
    }

    std::string m_out;
    std::vector<std::unique_ptr<CVQ6052View>> m_views;
    ScriptedExportUi ui;
    ScriptedSink scripted;
};

TEST_F(GraphExportCommands, SettingsDialogStartsWithEveryChannelSelectedAndTheViewsTexts) {
    CVQ6052View* view = AddView(1, {0});
    ASSERT_TRUE(view);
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
    CDlgSaveDataSet withRosette(view);
    withRosette.OnInitDialog();
    EXPECT_FALSE(withRosette.m_radioAllWindows->isEnabled());
    EXPECT_FALSE(withRosette.m_checkLabels->isEnabled());
    EXPECT_TRUE(withRosette.m_checkTime->isEnabled());

    // The MAT export's enables.
    CDlgSaveDataSet mat(view);
    mat.m_bEnableLabels = 0;
    mat.m_bEnableTime = 0;
    mat.OnInitDialog();
    EXPECT_FALSE(mat.m_checkTime->isEnabled());
    EXPECT_TRUE(mat.m_checkFolder->isEnabled());
}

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
    dlg.OnOK();
    EXPECT_EQ(dlg.Result(), IDOK);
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
    dlg.OnMoveCurrent(dlg.m_listSelected);
    EXPECT_EQ(CDlgSaveDataSet::ItemTexts(dlg.m_listAvailable), (std::vector<std::string>{"CH001", "CH005"}));
    dlg.OnOK();
    ASSERT_EQ(dlg.Result(), IDOK);
    EXPECT_EQ(dlg.m_bChannelSelected[9], 1);
    EXPECT_EQ(dlg.m_bChannelSelected[0], 0);

    CDlgSaveDataSet empty(view);
    empty.OnInitDialog();
    empty.m_radioSelected->click();
    empty.m_listSelected->selectAll();
    empty.m_buttonRemove->click();
    EXPECT_EQ(empty.m_listSelected->count(), 0);
    empty.OnOK();
    EXPECT_NE(empty.Result(), IDOK);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0], "您没有选择要保存的通道，无法进行保存");
}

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
    dlg.m_editStart->setText("4.5");
    dlg.m_editLength->setText("1");
    dlg.OnOK();
    ASSERT_EQ(dlg.Result(), IDOK);  // the shortfall question answered Yes
    EXPECT_EQ(dlg.m_nStartSample, 4500);
    EXPECT_EQ(dlg.m_nSampleCount, 500);
    EXPECT_EQ(scripted.messages.size(), 3u);
}

TEST_F(GraphExportCommands, TextCommandWritesTheChosenFileUnderTheWaitCursor) {
    CVQ6052View* view = AddView(1, {4, 0});
    ui.path = m_out + "/run.Txt";
    ui.onSaveData = [](CDlgSaveDataSet* d) {
        d->m_radioOneFile->click();
        d->m_checkTime->setChecked(true);
        d->m_checkLabels->setChecked(true);
        return true;
    };
    ASSERT_TRUE(view->OnCmdMsg(ID_SAVE_AS_TEXT));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0][1], "Text Files(*.txt)");
    EXPECT_EQ(ui.waitBegun, 1);
    EXPECT_EQ(ui.waitEnded, 1);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(m_out + "/run.TXT", &bytes));
    // Title line, blank line, then the shown window (3000 samples from 1024).
    EXPECT_EQ(bytes.substr(0, 20), Utf8ToGbk("时间(s)") + std::string(13, ' '));
    size_t lines = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 2u + 3000u);
    EXPECT_NE(bytes.find("\r\n1.024               "), std::string::npos);
    EXPECT_TRUE(scripted.messages.empty());
}

TEST_F(GraphExportCommands, CancelInEitherDialogWritesNothing) {
    CVQ6052View* view = AddView(1, {0});
    ui.onSaveData = [](CDlgSaveDataSet*) { return false; };
    ui.path = m_out + "/run.txt";
    view->OnSaveAsText();
    EXPECT_TRUE(ui.fileDialogs.empty());
    ui.onSaveData = nullptr;
    ui.path.clear();
    view->OnSaveAsText();
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.waitBegun, 0);
    EXPECT_TRUE(ListFiles(m_out).empty());
}

TEST_F(GraphExportCommands, ExcelCommandHandsTheWorkbookLibraryItsArguments) {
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
    EXPECT_EQ(call.withHeader, 0);
    EXPECT_EQ(call.decimals, 0);
    EXPECT_EQ(call.ids, (std::vector<short>{0, 9}));
    EXPECT_EQ(call.rows, 3000);
    EXPECT_EQ(call.columns, 2);
    EXPECT_EQ(call.path, m_out + "/book.XLS");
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
    ASSERT_TRUE(ReadWholeFile(m_out + "/m.MAT", &bytes));
    EXPECT_EQ(bytes.compare(0, 10, "MATLAB 5.0"), 0);
    EXPECT_TRUE(scripted.messages.empty());
}

TEST_F(GraphExportCommands, MatCommandReportsALibraryItCannotBind) {
    CVQ6052View* view = AddView(1, {0});
    ui.path = m_out + "/m.mat";
    ui.bindResult = 0;
    view->OnSaveAsMat();
    ui.bindResult = -1;
    view->OnSaveAsMat();
    ASSERT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[0], "no such library");
    EXPECT_EQ(scripted.icons[0], MsgIcon::Information);
    EXPECT_EQ(scripted.messages[1], "不能加载相应的程序，无法完成该操作");
    EXPECT_EQ(ui.waitBegun, 0);
    EXPECT_TRUE(ListFiles(m_out).empty());

    CQtExportUi real;
    real.m_strLibraryDir = m_dir.Path();  // no library there
    PFN_CreateMatFileEx fn = nullptr;
    std::string error;
    EXPECT_EQ(real.BindMatExport(&fn, &error), 0);
    EXPECT_NE(error.find("libVQMat32.so"), std::string::npos) << error;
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
    view->CursorNumber = 2;
    view->CursorDataPosX1 = 100;
    view->CursorDataPosX2 = 1300;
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
    CIniFile project(m_dir.File("Projects/cut/cut.v2p"));
    EXPECT_EQ(project.GetInt("SystemParam", "DataBlockCount", 0), 1);
    EXPECT_EQ(GetFileSize(m_dir.File("Projects/cut/cutCH010.tim")), 2048 + 2048);
    EXPECT_TRUE(FileExists(m_dir.File("Projects/cut/cut.lyt")));
    EXPECT_TRUE(scripted.messages.empty());

    // A section past the record keeps the dialog open: the cut does not run.
    ui.fileDialogs.clear();
    ui.onCut = [](CDlgDataCut* d) { d->m_editBlocks->setText("5"); };
    view->OnCutData();
    EXPECT_TRUE(ui.fileDialogs.empty());
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0], "截取的数据量超出允许范围，请重新设置");
}

TEST_F(GraphExportCommands, UpdateHandlersFollowTheRunFlagsAndTheLines) {
    CVQ6052View* view = AddView(1, {0});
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
    g_bSampling = false;
    g_bPlayback = false;
}

}  // namespace
}  // namespace vqui
