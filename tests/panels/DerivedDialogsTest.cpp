// The derived-channel dialogs driven through their controls, never modally:
// the virtual-channel editor (pad, list, "应用" over a recorded project, set
// files, leaving with and without writing back), the rosette settings and
// channel arithmetic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "derived/CVirtualTable.h"
#include "model/ChannelModel.h"
#include "panels/CDlgChannelArith.h"
#include "panels/CDlgRosetteSet.h"
#include "panels/CDlgVirtualChannel.h"
#include "panels/CVirtualChannelHost.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "shell/CShellServices.h"
#include "support/RecordingSink.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestApplication.h"
#include "tests/derived/DerivedTestSupport.h"
#include "views/core/CGraphViewState.h"

namespace {

using dertest::ChannelGuard;
using dertest::ReadBytes;
using dertest::ScratchDir;

// Stands in for the frame behind the virtual-channel editor. Tests set the project state in its
// fields before clicking, then read the counters to see which calls a button led to. The counters
// add up over the whole test, also across several dialogs.
class FakeHost : public CVirtualChannelHost {
public:
    bool IsProjectOpen() const override { return projectOpen; }
    std::string ProjectDir() const override { return dir; }
    std::string ProjectName() const override { return name; }
    // The rows are copied out one by one because the tests look at them after the dialog has
    // closed. The old copy is cleared first, so records holds the latest list while applied counts
    // the calls.
    void ApplyVirtualChannels(const CDlgVirtualChannel& dlg) override {
        ++applied;
        records.clear();
        for (int i = 0; i < dlg.GetCount(); ++i) records.push_back(dlg.GetRecord(i));
    }
    void ReloadViews() override { ++reloaded; }
    void Beep() override { ++beeps; }

    // Closed by default, so a test that wants computing must set this and also dir and name.
    bool projectOpen = false;
    std::string dir, name;
    int applied = 0, reloaded = 0, beeps = 0;
    std::vector<VirtualChannelRecord> records;
};

// v counts from 0 and the channel number starts at 128, so v = 1 gives channel 129, which the
// editor shows as row 2 and names 虚拟CH002.
VirtualChannelRecord Record(int v, const std::string& formula, int enabled = 1, const std::string& label = "") {
    VirtualChannelRecord r;
    r.channel = 128 + v;
    r.SetFormula(formula);
    r.enabled = enabled;
    r.SetLabel(label);
    return r;
}

// gridRow counts from 1, while the table widget counts from 0. A cell without an item reads as an
// empty string, so comparing with "" accepts both an absent item and a blank one.
std::string CellText(QTableWidget* grid, int gridRow, int column) {
    QTableWidgetItem* item = grid->item(gridRow - 1, column);
    return item ? item->text().toStdString() : std::string();
}

// Column 2 holds a combo box as a cell widget, not an item. The result is null where the row has
// no such widget, which the delete test uses to check that a freed row lost its mark.
QComboBox* Mark(QTableWidget* grid, int gridRow) {
    return qobject_cast<QComboBox*>(grid->cellWidget(gridRow - 1, 2));
}

// Holds one editor at a time together with what it talks to: the channel table, the message sink,
// the host and the scripted file dialogs. dlg is declared after host and therefore destroyed
// before it, so the dialog's host pointer stays valid for the dialog's whole life.
class VirtualEditorTest : public ::testing::Test {
protected:
    // The application object has to exist before the first widget is built, so it comes first.
    void SetUp() override {
        TestApplication();
        for (int c = 0; c < 4; ++c) {
            dertest::SetLinearChannel(c, 1.0f);
            SetFixedText(g_ChannelTable[c].unit, "mV");
        }
        // With channel index 2 out of use, the list shows Ch01, Ch02 and Ch04, and grid row 3
        // stands for Ch04.
        g_ChannelTable[2].inUse = 0;  // a gap in the project's range
        // The function gets the addresses of both containers, so a test can refill choices between
        // clicks and look at asked afterwards.
        CShellServices::SetFileDialogFunction(ChooseFrom(&choices, &asked));
    }
    // The installed function points into this fixture, so it is taken out before the members are
    // destroyed.
    void TearDown() override { CShellServices::SetFileDialogFunction(nullptr); }
    // The dialog as the main frame sets it up, with the given records.
    void Open(const std::vector<VirtualChannelRecord>& records, int first = 0, int last = 3) {
        // A second Open in the same test replaces the dialog but keeps the host, its counters and
        // the message sink. Tests that count boxes after reopening must allow for earlier ones.
        dlg = std::make_unique<CDlgVirtualChannel>(&host);
        // Both ends count from 0 and belong to the range: 0 to 3 takes in Ch04, 0 to 2 leaves it
        // out.
        dlg->SetChannelRange(first, last);
        dlg->SetCount(static_cast<int>(records.size()));
        for (size_t i = 0; i < records.size(); ++i) dlg->SetRecord(records[i], static_cast<int>(i));
        // The range and the records are in place before this call, so the grids can be checked as
        // soon as Open returns.
        dlg->OnInitDialog();
        dlg->show();
    }
    std::string Formula() const { return dlg->m_editFormula->toPlainText().toStdString(); }
    // Emits the grid's signal directly, so no mouse position or visible row is needed. gridRow
    // counts from 1 as in CellText.
    void DoubleClickChannel(int gridRow) {
        emit dlg->m_gridChannels->cellDoubleClicked(gridRow - 1, 0);
    }

    ChannelGuard guard;
    InstalledSink sink;
    FakeHost host;
    std::unique_ptr<CDlgVirtualChannel> dlg;
    // The set files' dialogs: each takes the next path; none left, cancelled.
    std::deque<std::string> choices;
    std::vector<CShellServices::FileDialog> asked;
};

// Follows one formula through the pad, token by token, and uses the beep counter to tell a refused
// click from an accepted one.
TEST_F(VirtualEditorTest, ChannelListAndThePadBuildAFormula) {
    Open({});
    // Channels in use from the first to the last of the range, a row each.
    EXPECT_EQ(CellText(dlg->m_gridChannels, 1, 0), "Ch01");
    EXPECT_EQ(CellText(dlg->m_gridChannels, 2, 0), "Ch02");
    // Channel index 2 is skipped and leaves no blank row, so Ch04 moves up to row 3.
    EXPECT_EQ(CellText(dlg->m_gridChannels, 3, 0), "Ch04");
    EXPECT_EQ(CellText(dlg->m_gridChannels, 3, 1), "mV");
    EXPECT_EQ(dlg->m_gridChannels->rowCount(), 19);  // 20 with the title row
    EXPECT_EQ(dlg->m_gridVirtual->rowCount(), 19);

    DoubleClickChannel(1);
    dlg->m_buttonPlus->click();
    DoubleClickChannel(3);
    dlg->m_buttonTimes->click();
    dlg->m_editConstant->setText("2.5");
    dlg->m_buttonConstant->click();
    // Each token brings its own trailing space: "Ch01 ", "+ ", "Ch04 ", "* " and "2.5 " joined
    // give this text.
    EXPECT_EQ(Formula(), "Ch01 + Ch04 * 2.5 ");
    EXPECT_EQ(host.beeps, 0);

    // Operator after operator and channel after constant are refused.
    dlg->m_buttonPlus->click();
    // The plus is accepted after the constant, and the divide directly behind it is the click that
    // beeps.
    dlg->m_buttonDivide->click();
    EXPECT_EQ(host.beeps, 1);
    // Back removes a whole token, not a character: the first click takes "+ ", the second "2.5 ".
    dlg->m_buttonBack->click();
    dlg->m_buttonBack->click();
    EXPECT_EQ(Formula(), "Ch01 + Ch04 * ");
    // A row past the listed channels does nothing.
    DoubleClickChannel(4);
    EXPECT_EQ(Formula(), "Ch01 + Ch04 * ");
    dlg->m_buttonClear->click();
    EXPECT_EQ(Formula(), "");
    // On an empty formula there is nothing to take away, so the click beeps and the count goes
    // from 1 to 2.
    dlg->m_buttonBack->click();
    EXPECT_EQ(host.beeps, 2);

    // A constant that is not a number, or no finite float, is named and
    // appends nothing.
    for (const char* text : {"abc", "inf", "nan", "1e39"}) {
        // Emptied for each text, so the size check below proves that this very input raised one
        // box.
        sink.boxes.clear();
        dlg->m_editConstant->setText(text);
        dlg->m_buttonConstant->click();
        // An ASSERT, because the next line indexes the first box and must not run on an empty
        // list.
        ASSERT_EQ(sink.boxes.size(), 1u) << text;
        EXPECT_EQ(sink.boxes[0].text, "请输入一个数字。") << text;
        EXPECT_EQ(Formula(), "") << text;
    }

    // A negative constant after an operator is the number's sign, and a tiny
    // one keeps its value.
    DoubleClickChannel(1);
    dlg->m_buttonTimes->click();
    dlg->m_editConstant->setText("-0.0000001");
    dlg->m_buttonConstant->click();
    EXPECT_EQ(Formula(), "Ch01 * -1e-07 ");
    // Three tokens, Ch01, the operator and the constant, show that the minus went into the number
    // and did not become an operator.
    ASSERT_EQ(dlg->Core().Tokens().size(), 3u);
    // The exact comparison catches a constant rounded on its way through text. Six fixed decimals,
    // for example, would have turned it into zero.
    EXPECT_EQ(dlg->Core().Tokens()[2].constant, -1e-07f);
}

// One session from opening to exit. The steps build on each other: the selected row, the current
// formula and the text in the constant box all carry over from one block to the next.
TEST_F(VirtualEditorTest, ListRowsAreAddedModifiedAndWrittenBackOnExit) {
    Open({Record(0, "Ch01 ", 1, "速度")});
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 1, 0), "1");
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 1, 1), "Ch01 ");
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 1, 3), "速度");
    EXPECT_EQ(Mark(dlg->m_gridVirtual, 1)->currentText().toStdString(), "√");
    // Row 1 is selected: its formula is the current one, its cell yellow.
    EXPECT_EQ(Formula(), "Ch01 ");
    EXPECT_EQ(dlg->m_gridVirtual->item(0, 1)->background().color(), QColor(255, 255, 0));

    // The pad continues the formula of the selected row, so "Ch01 " grows to "Ch01 + Ch02 " before
    // it is added as a new row.
    dlg->m_buttonPlus->click();
    DoubleClickChannel(2);
    dlg->m_buttonAdd->click();
    EXPECT_EQ(dlg->Core().Count(), 2);
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 2, 0), "2");
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 2, 1), "Ch01 + Ch02 ");
    // Adding moves the selection to the new row, and the yellow goes with it; row 1 turns white
    // again.
    EXPECT_EQ(dlg->m_gridVirtual->item(1, 1)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(dlg->m_gridVirtual->item(0, 1)->background().color(), QColor(255, 255, 255));

    // "修改" with an open bracket is refused and names the row's virtual
    // channel; a sound formula replaces the row's.
    dlg->m_buttonOpen->click();
    dlg->m_buttonModify->click();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "虚拟CH002：运算公式解析错误!");
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 2, 1), "Ch01 + Ch02 ");
    // Three clicks take off "( ", "Ch02 " and "+ ". What is left is "Ch01 ", to which "* " and "3
    // " are added.
    dlg->m_buttonBack->click();
    dlg->m_buttonBack->click();
    dlg->m_buttonBack->click();
    dlg->m_buttonTimes->click();
    dlg->m_editConstant->setText("3");
    dlg->m_buttonConstant->click();
    dlg->m_buttonModify->click();
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 2, 1), "Ch01 * 3 ");

    // "增加" of a constant and a channel: the pad builds it, nothing computes
    // it, so it is refused and names the channel it would have been.
    dlg->m_buttonClear->click();
    // The constant box still holds the 3 typed above, so this click appends "3 ".
    dlg->m_buttonConstant->click();
    DoubleClickChannel(2);
    EXPECT_EQ(Formula(), "3 Ch02 ");
    // The refused modify left its box in the sink, so it is cleared to count the next one alone.
    sink.boxes.clear();
    dlg->m_buttonAdd->click();
    ASSERT_EQ(sink.boxes.size(), 1u);
    // Two rows exist, so the refused one would have been the third.
    EXPECT_EQ(sink.boxes[0].text, "虚拟CH003：运算公式解析错误!");
    EXPECT_EQ(dlg->Core().Count(), 2);
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 3, 1), "");
    // The refused add leaves the selection where it was, on row 2, as well as the row count.
    EXPECT_EQ(dlg->Core().Selected(), 2);

    // The mark and the label edited in place.
    Mark(dlg->m_gridVirtual, 2)->setCurrentIndex(1);
    // The label is changed through the grid item, as an in-place edit would leave it, and has to
    // reach the record without a further button.
    dlg->m_gridVirtual->item(1, 3)->setText("压力");
    // Double click on row 1 selects it again.
    emit dlg->m_gridVirtual->cellDoubleClicked(0, 1);
    EXPECT_EQ(Formula(), "Ch01 ");

    // Adding and modifying did not call the host, so the count of 1 comes from this click alone.
    dlg->m_buttonExit->click();
    EXPECT_EQ(host.applied, 1);
    ASSERT_EQ(host.records.size(), 2u);
    // The added row got its channel number from its place in the list: 128 plus index 1.
    EXPECT_EQ(host.records[1].channel, 129);
    EXPECT_EQ(host.records[1].GetFormula(), "Ch01 * 3 ");
    EXPECT_EQ(host.records[1].enabled, 0);
    EXPECT_EQ(host.records[1].GetLabel(), "压力");
    EXPECT_EQ(host.records[0].GetLabel(), "速度");
    EXPECT_FALSE(dlg->isVisible());
}

// Compares the two ways of leaving by keyboard. The handlers are called directly, and one host
// counter runs through both halves.
TEST_F(VirtualEditorTest, EnterClosesWithoutWritingBackAndEscWritesBack) {
    Open({Record(0, "Ch01 ")});
    // The added row makes the list differ from what was opened, so OnOK has something to drop.
    dlg->m_buttonAdd->click();
    dlg->OnOK();
    EXPECT_EQ(host.applied, 0);
    Open({Record(0, "Ch01 ")});
    // QDialog calls reject for the Esc key, so this is the path of that key.
    dlg->reject();
    EXPECT_EQ(host.applied, 1);
    EXPECT_EQ(host.records.size(), 1u);
}

TEST_F(VirtualEditorTest, TheHundredAndTwentyNinthChannelIsRefused) {
    std::vector<VirtualChannelRecord> full;
    for (int v = 0; v < 128; ++v) full.push_back(Record(v, "Ch01 "));
    // Row 1 is selected on opening and its formula "Ch01 " is sound, so the refusal below comes
    // from the full list and not from parsing.
    Open(full);
    // The grid shows 19 rows for short lists and grows to one row per channel when there are more.
    EXPECT_EQ(dlg->m_gridVirtual->rowCount(), 128);
    dlg->m_buttonAdd->click();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "虚拟通道个数最大不能超过128个!\n增加虚拟通道失败!\n");
    EXPECT_EQ(sink.boxes[0].caption, "VKT-3数据采集分析系统");
    EXPECT_EQ(dlg->Core().Count(), 128);
}

TEST_F(VirtualEditorTest, DeleteAsksAndRenumbersTheRowsBelow) {
    Open({Record(0, "Ch01 "), Record(1, "Ch02 "), Record(2, "Ch04 ")});
    // The signal counts rows from 0, so this selects row 2, the one holding "Ch02 ".
    emit dlg->m_gridVirtual->cellDoubleClicked(1, 1);
    sink.answers = {IDNO};
    dlg->m_buttonDelete->click();
    // After No the list is untouched, and row 2 stays selected for the second attempt.
    EXPECT_EQ(dlg->Core().Count(), 3);
    sink.answers = {IDYES};
    dlg->m_buttonDelete->click();
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"是否确认删除数据?", "是否确认删除数据?"}));
    EXPECT_EQ(dlg->Core().Count(), 2);
    // The former row 3 moved up: its number cell now says 2 while its formula is still "Ch04 ".
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 2, 0), "2");
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 2, 1), "Ch04 ");
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 3, 1), "");
    // The freed row must lose its combo box as well as its texts, or a mark would remain for a
    // channel that no longer exists.
    EXPECT_EQ(Mark(dlg->m_gridVirtual, 3), nullptr);
    EXPECT_EQ(dlg->m_gridVirtual->rowCount(), 19);
    // Row 1 is selected afterwards.
    EXPECT_EQ(dlg->Core().Selected(), 1);
    EXPECT_EQ(Formula(), "Ch01 ");
    // The marks of the moved rows still act on their own rows.
    Mark(dlg->m_gridVirtual, 2)->setCurrentIndex(1);
    EXPECT_FALSE(dlg->Core().GetRow(2).enabled);
    EXPECT_TRUE(dlg->Core().GetRow(1).enabled);
}

TEST_F(VirtualEditorTest, ApplyComputesTheProjectAndStaysOpen) {
    ScratchDir dir;
    // The project holds channels 0 and 1, which matches the range 0 to 1 given to Open below.
    dertest::SetChannelList({0, 1});
    std::vector<int16_t> a(3000), b(3000);
    for (int i = 0; i < 3000; ++i) {
        // A sawtooth from 0 to 499 makes the sum depend on the position, so a shifted or repeated
        // block would give a wrong value at the end.
        a[static_cast<size_t>(i)] = static_cast<int16_t>(i % 500);
        b[static_cast<size_t>(i)] = static_cast<int16_t>(7);
    }
    // The sample files must lie in the project folder under the project name plus channel label,
    // and they must be there before the apply click.
    dertest::WriteTimFile(JoinPath(dir.Path(), "P" + GetChannelLabel(0) + ".tim"), 0, a);
    dertest::WriteTimFile(JoinPath(dir.Path(), "P" + GetChannelLabel(1) + ".tim"), 1, b);
    host.projectOpen = true;
    host.dir = dir.Path();
    host.name = "P";
    Open({Record(0, "Ch01 + Ch02 ")}, 0, 1);
    dlg->m_buttonApply->click();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(dlg->m_progress->maximum(), 3);
    EXPECT_EQ(dlg->m_progress->value(), 3);
    const std::string vir = ReadBytes(GetVirtualDataFilePath(dir.Path(), "P", 0));
    // The result has 2048 bytes ahead of the data and a 4-byte float for each sample: 2048 + 12000
    // = 14048 bytes.
    ASSERT_EQ(vir.size(), 2048u + 4u * 3000u);
    float v = 0.0f;
    // Takes the last sample, index 2999, to show that computing reached the end: 2999 % 500 is
    // 499, plus 7 makes 506. The copy avoids reading a float at an address that may not be aligned
    // for it.
    std::memcpy(&v, vir.data() + 2048 + 4 * 2999, 4);
    EXPECT_FLOAT_EQ(v, static_cast<float>(2999 % 500 + 7));
    EXPECT_EQ(host.applied, 1);
    EXPECT_EQ(host.reloaded, 1);
    EXPECT_TRUE(dlg->isVisible());

    // Without a project only the list is stored.
    host.projectOpen = false;
    // With the project closed, the list goes to the host a second time but the views are not
    // reloaded, so reloaded stays at 1.
    dlg->m_buttonApply->click();
    EXPECT_EQ(host.applied, 2);
    EXPECT_EQ(host.reloaded, 1);
}

// Rows of an older set whose formulas do not parse are named, with their
// formulas, and not computed; the others are.
TEST_F(VirtualEditorTest, ApplyNamesTheRowsThatDoNotParse) {
    ScratchDir dir;
    dertest::SetChannelList({0, 1});
    dertest::WriteTimFile(JoinPath(dir.Path(), "P" + GetChannelLabel(0) + ".tim"), 0, std::vector<int16_t>(100, 4));
    dertest::WriteTimFile(JoinPath(dir.Path(), "P" + GetChannelLabel(1) + ".tim"), 1, std::vector<int16_t>(100, 3));
    // An earlier result of the second row stays as it was.
    const std::string old = GetVirtualDataFilePath(dir.Path(), "P", 1);
    // Known text is put where the second row's result would go, so an attempt to compute or clear
    // that row would show.
    ASSERT_TRUE(WriteFileReplacing(old, "earlier"));
    host.projectOpen = true;
    host.dir = dir.Path();
    host.name = "P";
    // Rows 1 and 3 are sound, rows 2 and 4 are not. Mixing them shows that a bad row does not stop
    // the sound one after it.
    Open({Record(0, "Ch01 * -2 "), Record(1, "3 Ch02 "), Record(2, "Ch02 - 1 "), Record(3, "( Ch01 ")}, 0, 1);
    dlg->m_buttonApply->click();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text,
              "下列虚拟通道的运算公式解析错误，未计算：\n虚拟CH002：3 Ch02\n虚拟CH004：( Ch01");
    // Reads sample j of virtual channel v, counted from 0. A file too short for that sample gives
    // 0, which differs from both values expected below, so a truncated result fails the check.
    auto sample = [&](int v, size_t j) {
        const std::string bytes = ReadBytes(GetVirtualDataFilePath(dir.Path(), "P", v));
        float x = 0.0f;
        if (bytes.size() >= 2048 + 4 * (j + 1)) std::memcpy(&x, bytes.data() + 2048 + 4 * j, 4);
        return x;
    };
    // Channel 1 holds 4 throughout, so 4 * -2 gives -8; row 3 takes 3 - 1 = 2 from channel 2.
    EXPECT_FLOAT_EQ(sample(0, 99), -8.0f);
    EXPECT_FLOAT_EQ(sample(2, 0), 2.0f);
    EXPECT_EQ(ReadBytes(old), "earlier");
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(dir.Path(), "P", 3)));
    // The list is still stored once, although two of its rows could not be computed.
    EXPECT_EQ(host.applied, 1);
}

TEST_F(VirtualEditorTest, ApplyWithoutTheFirstChannelFileWritesNothingBack) {
    ScratchDir dir;
    // The channels are listed but no sample file is written for them, so the input of "Ch01 " is
    // absent.
    dertest::SetChannelList({0, 1});
    host.projectOpen = true;
    host.dir = dir.Path();
    host.name = "P";
    Open({Record(0, "Ch01 ")}, 0, 1);
    dlg->m_buttonApply->click();
    EXPECT_TRUE(sink.boxes.empty());
    // Unlike the case without a project, the list is not handed to the host here, and no message
    // appears.
    EXPECT_EQ(host.applied, 0);
    EXPECT_FALSE(FileExists(GetVirtualDataFilePath(dir.Path(), "P", 0)));
}

TEST_F(VirtualEditorTest, ExportAndImportOfSets) {
    ScratchDir dir;
    // An unrelated set whose name differs only in case.
    const std::string other = JoinPath(dir.Path(), "myset.vit");
    ASSERT_TRUE(WriteFileReplacing(other, "other set"));
    Open({Record(0, "Ch01 + Ch04 ", 0, "A")});
    // The chosen name has no extension; the editor adds ".vit" before it writes.
    choices = {JoinPath(dir.Path(), "MySet")};
    dlg->m_buttonExport->click();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().title, "导出虚拟通道文件");
    EXPECT_EQ(asked.back().filter, "虚拟通道文件(*.vit)|*.vit||");
    const std::string path = JoinPath(dir.Path(), "MySet.vit");
    ASSERT_TRUE(FileExists(path));
    EXPECT_TRUE(sink.boxes.empty()) << "nothing to replace";
    EXPECT_EQ(ReadBytes(other), "other set");

    // Exporting again asks about the file that will be written; No keeps it.
    const std::string written = ReadBytes(path);
    Open({Record(0, "Ch02 ")});
    sink.answers = {IDNO};
    choices = {JoinPath(dir.Path(), "MySet")};
    dlg->m_buttonExport->click();
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, path + " 已存在。\n要替换它吗?");
    EXPECT_EQ(ReadBytes(path), written);
    // A name with an extension of its own is written as it stands.
    choices = {JoinPath(dir.Path(), "Sets.2024")};
    // The question answered with No is still in the sink, so it is removed before checking that
    // this export asks nothing.
    sink.boxes.clear();
    dlg->m_buttonExport->click();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(FileExists(JoinPath(dir.Path(), "Sets.2024")));
    EXPECT_FALSE(FileExists(JoinPath(dir.Path(), "Sets.2024.vit")));
    EXPECT_EQ(ReadBytes(other), "other set");
    // Yes replaces the file asked about.
    const std::string old = JoinPath(dir.Path(), "Old.vit");
    ASSERT_TRUE(WriteFileReplacing(old, "old"));
    choices = {JoinPath(dir.Path(), "Old")};
    sink.answers = {IDYES};
    dlg->m_buttonExport->click();
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{old + " 已存在。\n要替换它吗?"}));
    // One row gives 1316 bytes. The three bytes of the old file are gone; had the set been
    // appended, the size would be 1319.
    EXPECT_EQ(ReadBytes(old).size(), 264u + 1052u);
    sink.boxes.clear();

    // Imported into an editor whose range holds channel 4: the list is the set's.
    Open({Record(0, "Ch02 "), Record(1, "Ch02 ")});
    choices = {path};
    dlg->m_buttonImport->click();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().title, "引入虚拟通道文件");
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(dlg->Core().Count(), 1);
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 1, 1), "Ch01 + Ch04 ");
    // The set was exported with enabled = 0, and the mark shows that the flag survived the file.
    EXPECT_EQ(Mark(dlg->m_gridVirtual, 1)->currentText().toStdString(), "×");
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 2, 1), "");

    // A range without channel 4 refuses it once and keeps the list.
    Open({Record(0, "Ch02 ")}, 0, 2);
    choices = {path};
    dlg->m_buttonImport->click();
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"设置了并不存在的通道!"}));
    EXPECT_EQ(dlg->Core().Count(), 1);
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 1, 1), "Ch02 ");
}

// The set files' dialogs: a save in the current folder that asks nothing
// about an existing file, an open of an existing one, both for ".vit" files.
// Cancelled, neither asks anything nor changes the list.
TEST_F(VirtualEditorTest, SetFileDialogsAndTheirCancel) {
    // choices stays empty in this test, so both dialogs come back as cancelled.
    Open({Record(0, "Ch01 + Ch04 ", 1, "A")});
    dlg->m_buttonExport->click();
    dlg->m_buttonImport->click();
    ASSERT_EQ(asked.size(), 2u);
    // Listed in the order of the clicks, export before import, to match the order in asked.
    const struct {
        bool save;
        const char* title;
    } expected[] = {{true, "导出虚拟通道文件"}, {false, "引入虚拟通道文件"}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(asked[i].save, expected[i].save) << i;
        EXPECT_EQ(asked[i].title, expected[i].title) << i;
        EXPECT_EQ(asked[i].filter, "虚拟通道文件(*.vit)|*.vit||") << i;
        EXPECT_EQ(asked[i].startDir, "") << i;
        // The file dialog must not ask about overwriting, because the editor puts that question
        // itself once the final name is known.
        EXPECT_FALSE(asked[i].overwritePrompt) << i;
        EXPECT_EQ(asked[i].defaultSuffix, "") << i;
        EXPECT_FALSE(asked[i].newFolder) << i;
    }
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(dlg->Core().Count(), 1);
    EXPECT_EQ(CellText(dlg->m_gridVirtual, 1, 1), "Ch01 + Ch04 ");
}

// ---- rosette settings ----------------------------------------------------------

class RosetteDialogTest : public ::testing::Test {
protected:
    // Channel k sits at index k, so choosing list entry 4 must show CH005.
    void SetUp() override {
        TestApplication();
        for (int k = 0; k < 16; ++k) channels[k] = k;
    }
    ChannelGuard guard;
    int channels[16];
    // The dialogs get a pointer to this table, which outlives them, so tests can check it after
    // the dialog has closed.
    RosetteGroupTable table;
};

// Takes one row through choosing a type, filling its gauges and narrowing the type again, and then
// checks what OK puts into the table.
TEST_F(RosetteDialogTest, GroupsTypesAndGaugesThroughTheGrid) {
    CDlgRosetteSet dlg(&table, channels, 16);
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_EQ(dlg.m_grid->rowCount(), 8);
    EXPECT_EQ(dlg.m_grid->item(7, 0)->text().toStdString(), "8");
    EXPECT_EQ(dlg.m_grid->item(0, 1)->text().toStdString(), "未 定 义");
    EXPECT_EQ(dlg.m_grid->horizontalHeaderItem(1)->text().toStdString(), "应变花类型");
    // Without a type no gauge can be chosen, so the gauge cell starts grey.
    EXPECT_EQ(dlg.m_grid->item(0, 2)->background().color(), QColor(192, 192, 192));
    EXPECT_FALSE(dlg.m_list->isVisible());

    // The type list over the type cell.
    emit dlg.m_grid->cellClicked(0, 1);
    ASSERT_TRUE(dlg.m_list->isVisible());
    ASSERT_EQ(dlg.m_list->count(), 6);
    EXPECT_EQ(dlg.m_list->itemText(2).toStdString(), "三片直角");
    emit dlg.m_list->activated(2);
    EXPECT_FALSE(dlg.m_list->isVisible());
    EXPECT_EQ(dlg.m_grid->item(0, 1)->text().toStdString(), "三片直角");
    // A type with three gauges uses columns 2 to 4, so column 4 turns white and column 5 stays
    // grey.
    EXPECT_EQ(dlg.m_grid->item(0, 4)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(dlg.m_grid->item(0, 5)->background().color(), QColor(192, 192, 192));

    // Gauges from the project's channels; column 5 of this type shows nothing.
    for (int c = 2; c <= 4; ++c) {
        emit dlg.m_grid->cellClicked(0, c);
        ASSERT_TRUE(dlg.m_list->isVisible()) << c;
        ASSERT_EQ(dlg.m_list->count(), 16);
        // The column number doubles as the list index: column 2 gets CH003, column 3 CH004 and
        // column 4 CH005.
        emit dlg.m_list->activated(c);
    }
    EXPECT_EQ(dlg.m_grid->item(0, 4)->text().toStdString(), "CH005");
    emit dlg.m_grid->cellClicked(0, 5);
    EXPECT_FALSE(dlg.m_list->isVisible());
    emit dlg.m_grid->cellClicked(0, 1);
    ASSERT_TRUE(dlg.m_list->isVisible());
    // A click on the number column closes a list that is still open.
    emit dlg.m_grid->cellClicked(0, 0);
    EXPECT_FALSE(dlg.m_list->isVisible());

    // "两片直角" empties and greys gauges 3 and 4.
    emit dlg.m_grid->cellClicked(0, 1);
    emit dlg.m_list->activated(1);
    EXPECT_EQ(dlg.m_grid->item(0, 4)->text().toStdString(), "");
    EXPECT_EQ(dlg.m_grid->item(0, 4)->background().color(), QColor(192, 192, 192));
    // Narrowing the type keeps the gauges that the new type still uses.
    EXPECT_EQ(dlg.m_grid->item(0, 3)->text().toStdString(), "CH004");

    dlg.m_buttonOk->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(table.YBHCount, 8);
    // All eight rows are counted in YBHCount, but just the one given a type in RealYBHCount.
    EXPECT_EQ(table.RealYBHCount, 1);
    EXPECT_EQ(table.YBHType[0], "两片直角");
    EXPECT_EQ(table.Str1[0], "CH003");
    EXPECT_EQ(table.Str3[0], "");
}

TEST_F(RosetteDialogTest, ExitLeavesTheTableAndOneChannelGivesNoRow) {
    CDlgRosetteSet dlg(&table, channels, 16);
    dlg.OnInitDialog();
    emit dlg.m_grid->cellClicked(2, 1);
    // A type is chosen in the third row so that leaving by exit has a change to discard.
    emit dlg.m_list->activated(4);
    dlg.m_buttonExit->click();
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(table.YBHCount, 0);
    EXPECT_EQ(table.YBHType[2], "未 定 义");

    // A single channel cannot fill even a rosette of two gauges, so the grid offers no row.
    CDlgRosetteSet one(&table, channels, 1);
    one.OnInitDialog();
    EXPECT_EQ(one.m_grid->rowCount(), 0);
}

// ---- channel arithmetic -----------------------------------------------------------

class ChannelArithDialogTest : public ::testing::Test {
protected:
    // Sets up a view of three lines over channels 0 to 2 and gives each channel 2500 equal
    // samples: 10, 20 and 30. Constant values let a test work out a result from the operands
    // alone.
    void SetUp() override {
        TestApplication();
        view.LineType = 1;
        view.LineCount = 3;
        view.LineData[0] = 0;
        view.LineData[1] = 1;
        view.LineData[2] = 2;
        view.m_nTotalPoints = 2500;
        view.NowStartData = 0;
        // With one cursor there is no span to choose, so the cursor range starts out disabled.
        view.CursorNumber = 1;
        for (int c = 0; c < 3; ++c) {
            std::vector<int16_t> s(2500, static_cast<int16_t>(10 * (c + 1)));
            dertest::WriteTimFile(Path(c), c, s);
        }
    }
    std::string Path(int c) const { return JoinPath(dir.Path(), "P" + GetChannelLabel(c) + ".tim"); }
    // Skips the 2048 bytes ahead of the data and returns the rest as 16-bit samples. The file must
    // be at least that long, since the subtraction is unsigned and would wrap.
    std::vector<int16_t> Samples(int c) const {
        const std::string bytes = ReadBytes(Path(c));
        std::vector<int16_t> s((bytes.size() - 2048) / 2);
        std::memcpy(s.data(), bytes.data() + 2048, s.size() * 2);
        return s;
    }

    ChannelGuard guard;
    InstalledSink sink;
    ScratchDir dir;
    CGraphViewState view;
};

TEST_F(ChannelArithDialogTest, ListsOperationAndTheWholeRecord) {
    CDlgChannelArith dlg(&view, dir.Path(), "P");
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_EQ(dlg.m_listFirst->count(), 3);
    EXPECT_EQ(dlg.m_listTarget->itemText(2).toStdString(), "CH003");
    EXPECT_TRUE(dlg.m_radioAll->isChecked());
    EXPECT_FALSE(dlg.m_radioCursors->isEnabled());

    // The first list is left alone and stays on the first line, so the operands are channel 0 with
    // 10 and channel 1 with 20.
    emit dlg.m_listSecond->activated(1);
    emit dlg.m_listTarget->activated(2);
    dlg.m_checkOp[0]->click();
    // The boxes act like radio buttons: ticking the third clears the first. The operation number
    // counts from 1, so box index 2 gives 3.
    dlg.m_checkOp[2]->click();
    EXPECT_FALSE(dlg.m_checkOp[0]->isChecked());
    EXPECT_TRUE(dlg.m_checkOp[2]->isChecked());
    EXPECT_EQ(dlg.m_nOperation, 3);

    // No to the question changes nothing and leaves the dialog open.
    sink.answers = {IDNO};
    dlg.m_buttonOk->click();
    EXPECT_EQ(dlg.LastResult(), ChannelArithResult::kCancelled);
    EXPECT_EQ(Samples(2)[0], 30);
    EXPECT_TRUE(dlg.isVisible());

    // No answer is scripted this time and the operation goes ahead with the choices made before
    // the refused attempt.
    dlg.m_buttonOk->click();
    EXPECT_EQ(dlg.LastResult(), ChannelArithResult::kDone);
    EXPECT_EQ(dlg.result(), IDOK);
    const std::vector<int16_t> t = Samples(2);
    ASSERT_EQ(t.size(), 2500u);
    // 10 * 20 = 200, checked at both ends to show that the whole record was processed.
    EXPECT_EQ(t[0], 200);
    EXPECT_EQ(t[2499], 200);
    // The operand's file keeps its samples; the result went to the target's file.
    EXPECT_EQ(Samples(0)[0], 10);
}

// No box ticked: "处理" asks as for any operation and adds.
TEST_F(ChannelArithDialogTest, NoBoxTickedAdds) {
    CDlgChannelArith dlg(&view, dir.Path(), "P");
    dlg.OnInitDialog();
    dlg.show();
    for (QCheckBox* box : dlg.m_checkOp) EXPECT_FALSE(box->isChecked());
    emit dlg.m_listFirst->activated(2);
    emit dlg.m_listSecond->activated(1);
    dlg.m_buttonOk->click();
    ASSERT_EQ(dlg.LastResult(), ChannelArithResult::kDone);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "该操作执行后无法恢复，确信要执行该操作");
    const std::vector<int16_t> t = Samples(0);  // the target stayed the first line
    ASSERT_EQ(t.size(), 2500u);
    EXPECT_EQ(t[0], 50);  // 30 + 20
    EXPECT_EQ(t[2499], 50);
    EXPECT_EQ(Samples(2)[0], 30);
}

TEST_F(ChannelArithDialogTest, BetweenTheCursorsOfATwoCursorView) {
    view.CursorNumber = 2;
    view.NowStartData = 2048;
    // The cursors are given in reverse order and count from NowStartData: 2048 + 3 = 2051 and 2048
    // + 10 = 2058 bound the span.
    view.CursorDataPosX1 = 10;
    view.CursorDataPosX2 = 3;
    CDlgChannelArith dlg(&view, dir.Path(), "P");
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.m_radioCursors->isEnabled());
    dlg.m_radioCursors->click();
    EXPECT_EQ(dlg.m_nRange, 2);
    emit dlg.m_listFirst->activated(1);
    emit dlg.m_listSecond->activated(2);
    dlg.m_checkOp[0]->click();
    dlg.m_buttonOk->click();
    ASSERT_EQ(dlg.LastResult(), ChannelArithResult::kDone);
    const std::vector<int16_t> t = Samples(0);
    // Sample 2050 and sample 2059 lie just outside the span and keep the target's 10. Both ends of
    // the span belong to it and hold 20 + 30 = 50.
    EXPECT_EQ(t[2050], 10);
    for (int i = 2051; i <= 2058; ++i) EXPECT_EQ(t[static_cast<size_t>(i)], 50) << i;
    EXPECT_EQ(t[2059], 10);
}

TEST_F(ChannelArithDialogTest, ARosetteViewNamesItsGroups) {
    view.LineType = 3;
    view.LineCount = 1;
    // In this view the number is that of a rosette group and counts from 1, while the dialog's own
    // selection counts from 0, hence 11 below.
    view.LineData[0] = 12;
    CDlgChannelArith dlg(&view, dir.Path(), "P");
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.m_listFirst->count(), 1);
    EXPECT_EQ(dlg.m_listFirst->itemText(0).toStdString(), "应变花12");
    EXPECT_EQ(dlg.m_nFirst, 11);
    EXPECT_EQ(dlg.m_nTarget, 11);
}

}  // namespace
