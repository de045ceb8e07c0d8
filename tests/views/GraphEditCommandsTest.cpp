// The graph view's editing commands through their dialogs: the cursor edit of
// one sample, zeroing and deleting between the cursors, smoothing of the shown
// window, the data correction, and the update handlers. The dialogs run from
// scripts through the modal hook (never modally) and the questions are
// answered by a sink.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "GraphUiTestSupport.h"
#include "app/CActionCmdUI.h"
#include "command/CommandIds.h"
#include "platform/Numbers.h"
#include "support/DataFileSamples.h"
#include "support/RecordingSink.h"
#include "support/ScriptedDialogs.h"
#include "views/graph/CDlgCursorEdit.h"
#include "views/graph/CDlgDataCorrect.h"
#include "views/graph/CDlgSmoothTimes.h"

namespace vqui {
namespace {

// Each script gets the dialog after it filled its controls and returns the
// loop's end; no script: cancelled.
struct ScriptedEditDialogs : ScriptedDialogs {
    // References to the base's script slots, so a test that assigns a lambda here changes what the
    // modal hook runs. The base is constructed before these members, which lets their initialisers
    // call Script().
    std::function<int(CDlgCursorEdit&)>& cursorEdit = Script<CDlgCursorEdit>();
    std::function<int(CDlgDataCorrect&)>& dataCorrect = Script<CDlgDataCorrect>();
    std::function<int(CDlgSmoothTimes&)>& smoothTimes = Script<CDlgSmoothTimes>();
};

class GraphEditCommands : public GraphUiTest {
protected:
    void SetUp() override {
        GraphUiTest::SetUp();
        // 5120 samples are five blocks of 1024, the counts that AddView gives its views.
        OpenRecordedProject(5120);
        SetActiveChannels({0, 4});
        // Channel 0 converts raw r to 2 (0.5 r) + 1; its header says so, as
        // the views take the records from the headers when they load.
        ChannelRecord& r = g_ChannelTable[0];
        // With these values a raw count r is first scaled by 4096 / 8192 = 0.5 and then goes
        // through 0 x^2 + 2 x + 1. A count of 4 therefore shows as 5, and in general r shows as r
        // + 1.
        r.kind = kKindVoltage;
        r.quadA = 0.0f;
        r.quadB = 2.0f;
        r.quadC = 1.0f;
        r.adBase = 8192;
        r.rangeVoltage = 4096.0f;
        // Comes after the base and the range are set, since the factors are derived from the
        // record's values.
        UpdateDerivedFactors(r);
        // A scale of 1 and an offset of 0 change nothing, so the linear correction does not enter
        // the expected counts.
        r.correctionScale = 1.0f;
        r.correctionOffset = 0.0f;
        // The copy in memory is the reference for later comparisons with the files. The files are
        // written after the record is complete, so that their headers carry it.
        for (int c : {0, 4}) m_samples[c] = Samples(c);
        for (int c : {0, 4}) WriteChannelFile(c, m_samples[c]);
        // The correction tables are global. They are reset for every channel, since a dirty entry
        // from elsewhere would override the header's values.
        for (int c = 0; c < kMaxChannels; ++c) {
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
            g_PendingCorrection[c] = {1.0f, 1.0f, 0.0f, 0};
        }
    }
    void TearDown() override {
        // Takes each view out of the global list before it is destroyed, so the list never holds a
        // pointer to a deleted view. The lock is the one that AddView also holds while it fills a
        // view.
        for (auto& v : m_views) {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            for (int i = 0; i < g_nViewCount; ++i)
                if (g_pViews[i] == v.get()) RemoveRegistryEntry(g_pViews, &g_nViewCount, i);
        }
        m_views.clear();
        // The corrections would win over the headers in the next tests' views.
        for (int c = 0; c < kMaxChannels; ++c) {
            g_CorrectionDirty[c] = 0;
            g_CorrectionCopy[c] = {0.0f, 1.0f};
            g_PendingCorrection[c] = {1.0f, 1.0f, 0.0f, 0};
        }
        // The base is torn down last, after the views that work on its project are gone.
        GraphUiTest::TearDown();
    }
    static std::vector<int16_t> Samples(int c) {
        std::vector<int16_t> v(5120);
        // Values run from 1 to 4000 and are never 0, so a zeroed sample cannot be mistaken for a
        // recorded one. Channels differ at the same index: sample 0 is 1 in channel 0 and 401 in
        // channel 4.
        for (int i = 0; i < 5120; ++i) v[i] = static_cast<int16_t>(1 + (i * 7 + c * 100) % 4000);
        return v;
    }
    // A registered view of the lines, its window loaded from the files.
    CVQ6052View* AddView(const std::vector<int>& lines, int start, int cursors) {
        std::unique_ptr<CVQ6052View> v(MakeView(400, 300));
        if (!v) return nullptr;
        {
            // The view's shared state is filled under the data lock, as one step for any code that
            // takes the same lock.
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            v->LineType = 1;
            v->LineCount = static_cast<int>(lines.size());
            for (size_t i = 0; i < lines.size(); ++i) v->LineData[i] = lines[i];
            v->m_nTotalPoints = 5120;
            v->m_nBlockCount = 5;
            v->NowStartData = start;
            v->ScreenDataLeft = 0;
            // Indices count from NowStartData, so 0 to 1023 is a full window wherever it starts.
            v->ScreenDataRight = 1023;
            v->CursorNumber = cursors;
            v->m_bDataValid = 1;
            v->OnCreate();
        }
        // Loads the buffers from the files, so the lines, the start and the record's length have
        // to be set before. The lock taken above is released by now.
        EXPECT_EQ(v->ReloadScreenData(), 1);
        m_views.push_back(std::move(v));
        // The fixture keeps the ownership. The plain pointer stays valid until TearDown, also when
        // more views are added, because the vector moves the unique_ptrs and not the views.
        return m_views.back().get();
    }
    // Reads the file anew on each call, so the tests compare what is on disk and not what a view
    // has in its buffers.
    std::vector<int16_t> FileSamples(int channel) {
        const std::string path = GetChannelDataFilePath(m_dir.Path(), "test", channel);
        EXPECT_TRUE(FileExists(path)) << path;
        return testsupport::Samples(path);
    }

    std::map<int, std::vector<int16_t>> m_samples;
    std::vector<std::unique_ptr<CVQ6052View>> m_views;
    ScriptedEditDialogs ui;
    InstalledSink answers;
};

TEST_F(GraphEditCommands, UpdateHandlersFollowTheRunFlagsCursorsAndLines) {
    CVQ6052View* view = AddView({0}, 0, 1);
    // Each row gives the state and then the three expected answers. The cursor edit needs one or
    // two cursors; smoothing does not look at the cursors; the correction stays available during
    // sampling and playback but not for a full record. Line types 2 and 3 refuse all three.
    struct Case {
        int lineType, cursors;
        bool valid, sampling, playback, full;
        bool edit, smooth, correct;
    } cases[] = {
        {1, 1, true, false, false, false, true, true, true},
        {1, 2, true, false, false, false, true, true, true},
        {0, 2, true, false, false, false, true, true, true},
        {1, 0, true, false, false, false, false, true, true},  // no cursor: no edit
        {1, 3, true, false, false, false, false, true, true},  // peak cursor
        {1, 1, false, false, false, false, false, false, false},
        {1, 1, true, true, false, false, false, false, true},  // the correction while sampling
        {1, 1, true, false, true, false, false, false, true},
        {1, 1, true, false, false, true, false, false, false},  // full record
        {2, 1, true, false, false, false, false, false, false},  // virtual lines
        {3, 1, true, false, false, false, false, false, false},
    };
    // Each turn sets every input anew, so no state carries over from the row before.
    for (const Case& k : cases) {
        view->LineType = k.lineType;
        view->CursorNumber = k.cursors;
        view->m_bDataValid = k.valid;
        view->m_bFullRecord = k.full;
        g_bSampling = k.sampling;
        g_bPlayback = k.playback;
        const std::string what = StrFormat("type %d cursors %d valid %d sampling %d playback %d full %d",
                                           k.lineType, k.cursors, k.valid, k.sampling, k.playback, k.full);
        EXPECT_EQ(Enabled(view, ID_EDIT_DATA), k.edit) << what;
        EXPECT_EQ(Enabled(view, ID_SMOOTH), k.smooth) << what;
        EXPECT_EQ(Enabled(view, ID_DATA_CORRECT), k.correct) << what;
    }
    // A command message while sampling does not touch the recording's files.
    view->LineType = 1;
    view->CursorNumber = 1;
    view->m_bFullRecord = 0;
    g_bSampling = true;
    // The command is claimed even though its menu entry is disabled at this point. What counts is
    // that neither a dialog nor a question came up, which the two checks below show.
    EXPECT_TRUE(view->OnCmdMsg(ID_EDIT_DATA));
    EXPECT_TRUE(view->OnCmdMsg(ID_SMOOTH));
    g_bSampling = false;
    EXPECT_EQ(ui.runs, 0);
    EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(GraphEditCommands, SingleCursorEditStoresTheRawCountOfTheTypedValue) {
    CVQ6052View* view = AddView({4, 0}, 1024, 1);
    view->m_nActiveLine = 1;
    // Counted from the window's start at 1024, so the edited sample is number 1034 of the record.
    view->CursorDataPosX1 = 10;
    // More decimals than the dialog shows, so the check can tell the formatted value from the
    // stored one.
    view->m_fCursorX1 = 1.23456f;
    view->m_fCursorY1[1] = 7.891f;
    bool newEnabled = false, radiosEnabled = true;
    float shownX = 0, shownY = 0;
    ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
        newEnabled = dlg.m_editNewY->isEnabled();
        // With one cursor there is no range to zero or delete, so the choices for it are disabled
        // and the new value is what can be entered.
        radiosEnabled = dlg.m_radioZero->isEnabled() || dlg.m_radioAll->isEnabled();
        shownX = dlg.m_fX;
        shownY = dlg.m_fOldY;
        dlg.m_editNewY->setText("5.0");
        dlg.OnOK();
        return dlg.Result();
    };
    ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_DATA));
    EXPECT_TRUE(newEnabled);
    EXPECT_FALSE(radiosEnabled);
    EXPECT_FLOAT_EQ(shownX, 1.23f);  // through the view's "%.2f"
    EXPECT_FLOAT_EQ(shownY, 7.89f);
    // The confirmation comes once per edit.
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].text, "该操作执行后无法恢复，确信要执行该操作");
    EXPECT_EQ(answers.boxes[0].icon, MsgIcon::Question);
    std::vector<int16_t> expected = m_samples[0];
    // Runs the conversion backwards: 5 - 1 = 4, divided by 2 is 2, divided by 0.5 is the count 4.
    expected[1034] = 4;  // (5 - 1) / 2 / 0.5
    EXPECT_EQ(FileSamples(0), expected);
    // Channel 4 is the view's first line but not the active one, so its file must not change.
    EXPECT_EQ(FileSamples(4), m_samples[4]);
    // The first index is the line and the second counts from the window's start.
    EXPECT_EQ(view->m_pRawData[1][10], 4);  // reloaded from the file

    // No: nothing is written.
    answers.answer = IDNO;
    ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
        dlg.m_editNewY->setText("9");
        dlg.OnOK();
        return dlg.Result();
    };
    view->OnEditData();
    EXPECT_EQ(FileSamples(0), expected);
}

// Channel 0 shows raw r as r + 1 and its instrument sends -8191..8191: a
// value beyond that stores the range's end.
TEST_F(GraphEditCommands, SingleCursorEditSaturatesToTheInstrumentsRange) {
    CVQ6052View* view = AddView({0}, 0, 1);
    view->CursorDataPosX1 = 7;
    struct Case {
        const char* typed;
        // The typed value less 1 is the wanted count. 8192 gives 8191 and -8190 gives -8191, the
        // two limits themselves; 10000 would give 9999 and is cut to 8191; -8189 gives -8190 and
        // is stored unchanged.
        int16_t stored;
    } cases[] = {{"10000", 8191}, {"8192", 8191}, {"-20000", -8191}, {"-8190", -8191}, {"-8189", -8190}};
    // The same sample is overwritten in each turn. Neighbouring cases on the same limit expect the
    // same count, so the last case, one inside the limit, shows that values are still being
    // stored.
    for (const Case& t : cases) {
        ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
            dlg.m_editNewY->setText(t.typed);
            dlg.OnOK();
            return dlg.Result();
        };
        view->OnEditData();
        EXPECT_EQ(FileSamples(0)[7], t.stored) << t.typed;
        EXPECT_EQ(view->m_pRawData[0][7], t.stored) << t.typed;
    }
}

TEST_F(GraphEditCommands, SingleCursorEditRefusesAValueNoCountGives) {
    CVQ6052View* view = AddView({0}, 0, 1);
    // With the quadratic factor also 0, each count shows as 1 and no count can give 5; solving for
    // it would divide by zero. The factor is changed after the view is loaded, because loading
    // takes the records from the file headers.
    g_ChannelTable[0].quadB = 0.0f;  // every count gives c
    view->CursorDataPosX1 = 3;
    ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
        dlg.m_editNewY->setText("5");
        dlg.OnOK();
        return dlg.Result();
    };
    view->OnEditData();
    // The confirmation is the first box and the refusal the second, so the value is found
    // impossible after the user has agreed.
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[1].icon, MsgIcon::Warning);
    EXPECT_EQ(FileSamples(0), m_samples[0]);
}

TEST_F(GraphEditCommands, ZeroBetweenTheCursorsInTheActiveChannelOrInAll) {
    struct Case {
        bool all;
        bool zeroOther;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& k : cases) {
        // Restores both files, as the round before has zeroed samples in them.
        for (int c : {0, 4}) WriteChannelFile(c, m_samples[c]);
        CVQ6052View* view = AddView({0}, 1024, 2);
        view->CursorDataPosX1 = 199;  // the cursors in either order
        view->CursorDataPosX2 = 100;
        bool radiosEnabled = false, valuesDisabled = false;
        ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
            // The reverse of the single cursor: the range choices are open and both value fields
            // closed. Zeroing the active channel is the preset.
            radiosEnabled = dlg.m_radioZero->isEnabled() && dlg.m_radioActive->isEnabled();
            valuesDisabled = !dlg.m_editOldY->isEnabled() && !dlg.m_editNewY->isEnabled();
            EXPECT_TRUE(dlg.m_radioZero->isChecked());
            EXPECT_TRUE(dlg.m_radioActive->isChecked());
            if (k.all) dlg.m_radioAll->setChecked(true);
            dlg.OnOK();
            return dlg.Result();
        };
        view->OnEditData();
        EXPECT_TRUE(radiosEnabled);
        EXPECT_TRUE(valuesDisabled);
        std::vector<int16_t> zeroed = m_samples[0], other = m_samples[4];
        // The window starts at 1024, so cursors 100 and 199 mean samples 1124 to 1223. Both ends
        // are included, which makes 100 samples.
        for (int i = 1124; i <= 1223; ++i) {
            zeroed[i] = 0;
            if (k.zeroOther) other[i] = 0;
        }
        EXPECT_EQ(FileSamples(0), zeroed) << k.all;
        EXPECT_EQ(FileSamples(4), other) << k.all;
        EXPECT_EQ(view->m_pRawData[0][100], 0);
        // The last sample before the range, window index 99, keeps its value; an interval begun
        // one too early would fail here.
        EXPECT_EQ(view->m_pRawData[0][99], m_samples[0][1123]);
    }
}

TEST_F(GraphEditCommands, DeleteBetweenTheCursorsShortensEveryChannelAndTheRecord) {
    CVQ6052View* view = AddView({0}, 0, 2);
    view->CursorDataPosX1 = 100;
    view->CursorDataPosX2 = 199;
    bool activeDisabled = false, allChecked = false;
    ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
        dlg.m_radioDelete->setChecked(true);
        // Checking a radio button from code does not count as a click in Qt, so the script calls
        // the handler itself to get the dialog's reaction.
        dlg.OnDeleteRadio();
        // Deleting applies to all channels. Done in one alone it would leave the files with
        // different lengths and their samples no longer side by side.
        activeDisabled = !dlg.m_radioActive->isEnabled() && !dlg.m_radioActive->isChecked();
        allChecked = dlg.m_radioAll->isEnabled() && dlg.m_radioAll->isChecked();
        dlg.OnOK();
        EXPECT_EQ(dlg.m_nOperation, 1);
        EXPECT_EQ(dlg.m_nChannelRange, 1);
        return dlg.Result();
    };
    view->OnEditData();
    EXPECT_TRUE(activeDisabled);
    EXPECT_TRUE(allChecked);
    for (int c : {0, 4}) {
        const std::vector<int16_t> now = FileSamples(c);
        // 5120 - 100 = 5020. Sample 99 stays, what was 200 moves to 100, and the old last sample
        // 5119 is now 5019.
        ASSERT_EQ(now.size(), 5020u);  // every sample left is kept
        EXPECT_EQ(now[99], m_samples[c][99]);
        EXPECT_EQ(now[100], m_samples[c][200]);
        EXPECT_EQ(now[5019], m_samples[c][5119]);
    }
    EXPECT_EQ(view->m_nTotalPoints, 5020);
    // Whole blocks are counted: 5020 / 1024 is 4, and the remaining 924 samples do not make a
    // fifth.
    EXPECT_EQ(view->m_nBlockCount, 4);
    EXPECT_EQ(view->m_pRawData[0][100], m_samples[0][200]);
}

// The first deleted sample is the window's start plus the lower cursor
// index, whichever cursor that is; every other open window ends up inside
// the shorter record, showing the samples the files now hold.
TEST_F(GraphEditCommands, DeleteFromAMovedWindowKeepsEveryWindowInsideTheRecord) {
    CVQ6052View* view = AddView({0}, 2000, 2);
    // Shows the other channel, in a window that would reach past the end once 300 samples are
    // gone.
    CVQ6052View* late = AddView({4}, 4000, 1);  // shows 4000..5023 of 5120
    ASSERT_NE(late, nullptr);
    late->CursorDataPosX1 = 400;  // sample 4400
    view->CursorDataPosX1 = 349;
    view->CursorDataPosX2 = 50;  // samples 2050 .. 2349
    ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
        dlg.m_radioDelete->setChecked(true);
        dlg.OnDeleteRadio();
        dlg.OnOK();
        return dlg.Result();
    };
    view->OnEditData();
    for (int c : {0, 4}) {
        std::vector<int16_t> expected = m_samples[c];
        // The end of an erase is exclusive, so 2350 removes samples 2050 to 2349.
        expected.erase(expected.begin() + 2050, expected.begin() + 2350);
        EXPECT_EQ(FileSamples(c), expected) << c;
    }
    const std::vector<int16_t> now4 = FileSamples(4);
    for (CVQ6052View* v : {view, late}) {
        // 5120 - 300 = 4820 samples, of which 4 * 1024 = 4096 fill whole blocks. Both windows get
        // the new numbers, not just the one the command ran in.
        EXPECT_EQ(v->m_nTotalPoints, 4820);
        EXPECT_EQ(v->m_nBlockCount, 4);
        EXPECT_GE(v->NowStartData, 0);
        EXPECT_LE(v->NowStartData + v->ScreenDataRight, 4819);
        EXPECT_TRUE(v->m_bDataValid);
    }
    EXPECT_EQ(view->NowStartData, 2000);  // still inside: it stays
    EXPECT_EQ(late->NowStartData, 4820 - 1024);  // moved back to the last full window
    // The window keeps its full width and moves back by 4000 - 3796 = 204 samples instead. The
    // cursor's index has to grow by the same amount, from 400 to 604, to stay at the same position
    // of the record.
    EXPECT_EQ(late->ScreenDataRight, 1023);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(late->m_pRawData[0][i], now4[static_cast<size_t>(3796 + i)]) << i;
    // Its cursor stays on sample 4400 of the record.
    EXPECT_EQ(late->NowStartData + late->CursorDataPosX1, 4400);
    EXPECT_EQ(late->CurrentBlock, 3796 / 1024);
}

TEST_F(GraphEditCommands, DeleteWithAMissingChannelFileSaysSoAndChangesNothing) {
    // The channel is active, so the delete has to include it, but it comes after 0 and 4 in the
    // list.
    SetActiveChannels({0, 4, 9});  // channel 9 has no data file
    CVQ6052View* view = AddView({0}, 0, 2);
    view->CursorDataPosX1 = 100;
    view->CursorDataPosX2 = 199;
    ui.cursorEdit = [&](CDlgCursorEdit& dlg) {
        dlg.m_radioDelete->setChecked(true);
        dlg.OnDeleteRadio();
        dlg.OnOK();
        return dlg.Result();
    };
    view->OnEditData();
    // The question was answered first; the second box names the file that could not be found.
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[1].text,
              GetChannelDataFilePath(m_dir.Path(), "test", 9) + "文件不存在，无法打开。");
    // The files of the channels before it must be untouched. A delete that stopped halfway would
    // leave the channels with different lengths.
    EXPECT_EQ(FileSamples(0), m_samples[0]);
    EXPECT_EQ(FileSamples(4), m_samples[4]);
    EXPECT_EQ(view->m_nTotalPoints, 5120);
    EXPECT_EQ(view->m_nBlockCount, 5);
}

TEST_F(GraphEditCommands, SmoothingAsksTakesTheCountAndWritesTheWindowBack) {
    CVQ6052View* view = AddView({4, 0}, 1024, 1);
    view->m_nActiveLine = 1;
    // The stored count is what the dialog shows at first. It differs from the 2 typed later, so
    // the check below can tell that a new value was saved.
    WriteProfileInt("System", "SmoothTimes", 3);
    std::string shown;
    std::vector<std::string> refusals;
    ui.smoothTimes = [&](CDlgSmoothTimes& dlg) {
        shown = dlg.m_editTimes->text().toStdString();
        dlg.m_editTimes->setText("0");
        dlg.OnOK();  // refused: the dialog stays
        // A result of 0 means the dialog has not ended. In the real loop the user would now
        // correct the entry, which the script does next.
        EXPECT_EQ(dlg.Result(), 0);
        // Taken while the dialog is open, which shows that the refusal came at the first OK: one
        // question before the dialog and one message in it.
        refusals = answers.Texts();
        dlg.m_editTimes->setText("2");
        dlg.OnOK();
        return dlg.Result();
    };
    view->OnSmooth();
    EXPECT_EQ(shown, "3");
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0], "平滑操作将覆盖原始数据，是否平滑？");
    EXPECT_EQ(answers.boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(refusals[1], "平滑次数设置错误。");
    EXPECT_EQ(view->m_nSmoothTimes, 2);
    // The default of 1 would come back if nothing had been stored.
    EXPECT_EQ(GetProfileInt("System", "SmoothTimes", 1), 2);

    // The reference is built from the window's 1024 samples alone, so samples 1023 and 2048 of the
    // record have no influence on the edges.
    std::vector<int16_t> window(m_samples[0].begin() + 1024, m_samples[0].begin() + 2048), once(1024),
        twice(1024);
    // Two passes, the second on the result of the first and with separate buffers, so no pass
    // reads samples it has already replaced.
    Smooth5Point(window.data(), once.data(), 1024);
    Smooth5Point(once.data(), twice.data(), 1024);
    std::vector<int16_t> expected = m_samples[0];
    // Puts the window back at its place; the 1024 samples before it and all after 2047 must be as
    // recorded.
    std::copy(twice.begin(), twice.end(), expected.begin() + 1024);
    EXPECT_EQ(FileSamples(0), expected);
    EXPECT_EQ(FileSamples(4), m_samples[4]);
    EXPECT_TRUE(std::equal(twice.begin(), twice.end(), view->m_pRawData[1]));

    // No to the question: no dialog, no change.
    answers.answer = IDNO;
    const int runs = ui.runs;
    view->OnSmooth();
    // The number of dialogs has not grown: the question comes before the dialog, and No ends the
    // command there.
    EXPECT_EQ(ui.runs, runs);
    EXPECT_EQ(FileSamples(0), expected);
}

TEST_F(GraphEditCommands, SmoothingOfAMissingFileNamesIt) {
    CVQ6052View* view = AddView({0}, 0, 1);
    const std::string path = GetChannelDataFilePath(m_dir.Path(), "test", 0);
    // Removed after the view has loaded, so the buffers are still valid and the command is not
    // refused for lack of data.
    ASSERT_TRUE(RemoveFile(path));
    ui.smoothTimes = [](CDlgSmoothTimes& dlg) {
        dlg.OnOK();
        return dlg.Result();
    };
    view->OnSmooth();
    ASSERT_FALSE(answers.boxes.empty());
    EXPECT_EQ(answers.boxes.back().text, path + "文件不存在，无法打开。");
    // The failed command must not leave a new, empty file behind under the channel's name.
    EXPECT_FALSE(FileExists(path));
}

TEST_F(GraphEditCommands, LinearCorrectionsAccumulateOnTheChosenChannel) {
    CVQ6052View* view = AddView({0, 4}, 0, 1);
    struct Step {
        const char* a;
        const char* b;
    } steps[] = {{"2", "1"}, {"3", "0"}};
    for (const Step& s : steps) {
        ui.dataCorrect = [&](CDlgDataCorrect& dlg) {
            EXPECT_EQ(dlg.m_comboChannel->count(), 2);
            // The list shows channels counted from 1, so channel index 4 appears as CH005.
            EXPECT_EQ(dlg.m_comboChannel->itemText(1).toStdString(), "CH005");
            // The fields start at 1 and 0 in both steps, although the channel already has a
            // correction in the second. What is typed is applied on top of it, so 1 and 0 mean no
            // further change.
            EXPECT_EQ(dlg.m_editA->text().toStdString(), "1");
            EXPECT_EQ(dlg.m_editB->text().toStdString(), "0");
            EXPECT_FALSE(dlg.m_editC->isEnabled());
            dlg.m_comboChannel->setCurrentIndex(1);
            // Selecting from code is followed by a direct call of the handler, which makes the
            // dialog take over the channel before the coefficients are read.
            dlg.OnSelChangeChannel();
            EXPECT_EQ(dlg.m_nChannel, 4);
            dlg.m_editA->setText(s.a);
            dlg.m_editB->setText(s.b);
            dlg.OnOK();
            return dlg.Result();
        };
        view->OnDataCorrect();
    }
    // 3 (2 x + 1) + 0.
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionScale, 6.0f);
    // The offset of the first step is scaled by the second as well: 3 * 1 + 0 = 3, next to a scale
    // of 3 * 2 = 6. Plain addition of the offsets would give 1.
    EXPECT_FLOAT_EQ(g_ChannelTable[4].correctionOffset, 3.0f);
    // The mark is set for the corrected channel alone, although both are shown in the view.
    EXPECT_EQ(g_CorrectionDirty[4], 1);
    EXPECT_EQ(g_CorrectionDirty[0], 0);
    EXPECT_EQ(view->CalibrationType, 1);

    std::string shownText;
    ui.dataCorrect = [&](CDlgDataCorrect& dlg) {
        dlg.m_comboChannel->setCurrentIndex(1);
        dlg.OnSelChangeChannel();
        shownText = dlg.m_textCurrent->text().toStdString();
        // Cancelled, as this run serves just to read the text with the accumulated correction.
        return IDCANCEL;
    };
    view->OnDataCorrect();
    EXPECT_EQ(shownText, "Y = 6.000000X + 3.000000");
}

TEST_F(GraphEditCommands, CorrectionDialogRefusesCoefficientsOutOfRange) {
    CVQ6052View* view = AddView({0}, 0, 1);
    struct Case {
        const char* a;
        const char* b;
        const char* message;
    } cases[] = {{"0.00005", "0", "系数 a 超出系统允许的范围，请重新设置"},
                 {"abc", "0", "系数 a 超出系统允许的范围，请重新设置"},
                 {"1", "20000000", "系数 b 超出系统允许的范围，请重新设置"}};
    for (const Case& k : cases) {
        // Emptied for each case, so the single box expected below is this case's refusal. No
        // confirmation comes before this dialog.
        answers.boxes.clear();
        ui.dataCorrect = [&](CDlgDataCorrect& dlg) {
            dlg.m_editA->setText(k.a);
            dlg.m_editB->setText(k.b);
            dlg.OnOK();
            // OK was refused and the result is still 0. The script then returns a cancel to end
            // the loop, since it will not type anything better.
            EXPECT_EQ(dlg.Result(), 0) << "the dialog stays";
            return IDCANCEL;
        };
        view->OnDataCorrect();
        ASSERT_EQ(answers.boxes.size(), 1u) << k.a;
        EXPECT_EQ(answers.boxes[0].text, k.message);
        EXPECT_EQ(answers.boxes[0].icon, MsgIcon::Warning);
    }
    // None of the three refusals may have changed the scale or marked the channel.
    EXPECT_FLOAT_EQ(g_ChannelTable[0].correctionScale, 1.0f);
    EXPECT_EQ(g_CorrectionDirty[0], 0);
}

TEST_F(GraphEditCommands, QuadraticModeOfTheViewKeepsTheCorrectionPending) {
    CVQ6052View* view = AddView({0}, 0, 1);
    view->CalibrationType = 0;
    // Order of the values: a, b, c and the pending mark. The dialog's text below shows the first
    // three.
    g_PendingCorrection[0] = {1.0f, 1.0f, 0.0f, 0};
    std::string text;
    ui.dataCorrect = [&](CDlgDataCorrect& dlg) {
        EXPECT_EQ(dlg.m_nMode, 0);
        // The fields start at 0, 1 and 0, which stand for Y = X, and not at the coefficients that
        // the text line shows.
        EXPECT_EQ(dlg.m_editA->text().toStdString(), "0");
        EXPECT_EQ(dlg.m_editB->text().toStdString(), "1");
        EXPECT_TRUE(dlg.m_editC->isEnabled());
        EXPECT_TRUE(dlg.m_radioQuadratic->isChecked());
        text = dlg.m_textCurrent->text().toStdString();
        dlg.m_editA->setText("0.5");
        dlg.m_editB->setText("2");
        dlg.m_editC->setText("-3");
        dlg.OnOK();  // no range check in this mode
        return dlg.Result();
    };
    view->OnDataCorrect();
    EXPECT_EQ(text, "Y = 1.000000X^2 + 1.000000X + 0.000000");
    // The coefficients are stored as typed and take the place of the earlier 1, 1 and 0; they are
    // not combined with them as linear steps are.
    EXPECT_FLOAT_EQ(g_PendingCorrection[0].a, 0.5f);
    EXPECT_FLOAT_EQ(g_PendingCorrection[0].b, 2.0f);
    EXPECT_FLOAT_EQ(g_PendingCorrection[0].c, -3.0f);
    EXPECT_EQ(g_PendingCorrection[0].pending, 1);
    EXPECT_EQ(g_CorrectionDirty[0], 1);
    // The channel's linear scale is left alone: the quadratic correction is just noted as pending.
    EXPECT_FLOAT_EQ(g_ChannelTable[0].correctionScale, 1.0f);
    EXPECT_EQ(view->CalibrationType, 0);

    // Switching the dialog to linear gives the linear defaults and a check.
    ui.dataCorrect = [&](CDlgDataCorrect& dlg) {
        dlg.OnLinear();
        EXPECT_EQ(dlg.m_editA->text().toStdString(), "1");
        EXPECT_EQ(dlg.m_editB->text().toStdString(), "0");
        EXPECT_FALSE(dlg.m_editC->isEnabled());
        dlg.m_editA->setText("2");
        dlg.OnOK();
        return dlg.Result();
    };
    view->OnDataCorrect();
    // OK carries the dialog's mode over to the view. The linear factor goes into the channel at
    // once, as 2 * 1 = 2, and the quadratic correction that was waiting is dropped.
    EXPECT_EQ(view->CalibrationType, 1);
    EXPECT_FLOAT_EQ(g_ChannelTable[0].correctionScale, 2.0f);
    EXPECT_EQ(g_PendingCorrection[0].pending, 0);
}

}  // namespace
}  // namespace vqui
