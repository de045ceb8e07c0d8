// The sampling-parameters dialog through the frame's command: what it shows,
// what OK gives the frame, what it refuses, and its locks.
#include "panels/SettingsDialogFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <cstring>
#include <thread>

#include "acquisition/AlarmSettings.h"
#include "model/DataFileHeader.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "panels/CDlgSampleParam.h"
#include "platform/Text.h"
#include "shell/CShellServices.h"
#include "support/ScriptedFileDialogs.h"

namespace {
// Opens the sampling-parameters dialog through the frame's command and checks what it shows and
// what it leaves in the frame, the alarm globals and the project. A test sets the frame's fields
// first, since the dialog fills its controls from them, then gives RunWithDialog a lambda that
// works the controls, and checks the frame once the command has returned. A dialog the lambda
// leaves open is hidden by the fixture and counts as rejected. The cast is unchecked, so it suits
// only dialogs opened by this command.
CDlgSampleParam& Dlg(QDialog& d) { return static_cast<CDlgSampleParam&>(d); }
QStringList Items(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}
}  // namespace

class SampleParamDialogTest : public SettingsDialogTest {};

TEST_F(SampleParamDialogTest, ListsTheHardwareFrequenciesAndOkSetsTheFrameTiming) {
    CMainFrame* f = Frame();
    f->m_pFrequencyTexts = {"500", "2000", "10000"};
    // The level count is a field of its own and has to match the number of texts.
    f->m_nFrequencyLevelCount = 3;
    f->m_nFrequencyIndex = 0;
    f->m_fSampleFrequency = 500.0f;
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        CDlgSampleParam& dlg = Dlg(d);
        Shot(dlg, "sample_param");
        // From 1000 Hz up the items read in KHz: 2000 becomes 2KHz, while 500 stays 500Hz.
        EXPECT_EQ(Items(dlg.m_frequency), (QStringList{"500Hz", "2KHz", "10KHz"}));
        EXPECT_EQ(dlg.m_frequency->currentIndex(), 0);
        dlg.m_frequency->setCurrentIndex(1);
        Click(dlg.m_ok);
    });
    EXPECT_EQ(f->m_nFrequencyIndex, 1);
    EXPECT_FLOAT_EQ(f->m_fSampleFrequency, 2000.0f);
    EXPECT_EQ(f->m_strSampleFrequency, "2000.00");
    // 1000 ms / 2000 samples = 0.5 ms per sample; the next field is its reciprocal, 2 samples per
    // ms.
    EXPECT_FLOAT_EQ(f->m_fMsPerSample, 0.5f);
    EXPECT_FLOAT_EQ(f->m_fSamplesPerMs, 2.0f);
}

TEST_F(SampleParamDialogTest, AlarmValuesGoToTheFrameTheGlobalsAndTheGate) {
    CMainFrame* f = Frame();
    // The test picks list position 2 below, which needs three active channels.
    ASSERT_GE(g_channelCount, 3);
    f->m_bAlarmSet = 0;
    f->m_nAlarmChannel = g_channelList[0];
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        CDlgSampleParam& dlg = Dlg(d);
        // The alarm starts switched off, so the limit edit is locked until the click on the alarm
        // box.
        EXPECT_FALSE(dlg.m_upper->isEnabled());
        dlg.m_alarm->click();
        EXPECT_TRUE(dlg.m_upper->isEnabled());
        dlg.m_alarmChannel->setCurrentIndex(2);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it to run whatever the dialog does on a real selection.
        emit dlg.m_alarmChannel->activated(2);
        dlg.m_directionChannel->setCurrentIndex(1);
        emit dlg.m_directionChannel->activated(1);
        dlg.m_upper->setText("12.5");
        dlg.m_lower->setText("-3");
        dlg.m_duration->setText("abc");  // reads as 0
        dlg.m_torsion->click();
        Click(dlg.m_ok);
    });
    EXPECT_EQ(f->m_bAlarmSet, 1);
    // The frame holds the channel number from the active list, not the position in the combo box.
    EXPECT_EQ(f->m_nAlarmChannel, g_channelList[2]);
    EXPECT_EQ(f->m_nDirectionChannel, g_channelList[1]);
    EXPECT_FLOAT_EQ(f->m_fAlarmUpperLimit, 12.5f);
    EXPECT_FLOAT_EQ(f->m_fAlarmLowerLimit, -3.0f);
    EXPECT_FLOAT_EQ(f->m_fAlarmDelayTime, 0.0f);
    EXPECT_EQ(f->m_nMeasureMode, 1);
    // OK has to reach the frame, the globals and the level gate alike; with one left out, the
    // copies of the limits would disagree.
    EXPECT_EQ(g_bAlarmSet, 1);
    EXPECT_FLOAT_EQ(g_fAlarmUpperLimit, 12.5f);
    EXPECT_FLOAT_EQ(f->m_levelGate.Upper(), 12.5f);
}

TEST_F(SampleParamDialogTest, LowerLimitAboveUpperKeepsTheDialogOpenAndTheAlarmUnchanged) {
    CMainFrame* f = Frame();
    f->m_bAlarmSet = 1;
    f->m_fAlarmUpperLimit = 5.0f;
    f->m_fAlarmLowerLimit = 1.0f;
    bool stayedOpen = false;
    RunWithDialog(ID_SAMPLING_PARAMETERS, [&](QDialog& d) {
        CDlgSampleParam& dlg = Dlg(d);
        // Limits are shown with three decimals.
        EXPECT_EQ(dlg.m_upper->text(), "5.000");
        dlg.m_upper->setText("1");
        dlg.m_lower->setText("2");
        Click(dlg.m_ok);
        // Read inside the lambda, because the fixture hides the dialog as soon as the lambda
        // returns.
        stayedOpen = dlg.isVisible();
        // The refused entry stays in the edit for correction, while the frame keeps its 5 and 1.
        EXPECT_EQ(dlg.m_upper->text(), "1");
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(m_sink.Saw("报警值设置不正确，请重新设置！"));
    EXPECT_FLOAT_EQ(f->m_fAlarmUpperLimit, 5.0f);
    EXPECT_FLOAT_EQ(f->m_fAlarmLowerLimit, 1.0f);
}

TEST_F(SampleParamDialogTest, UnlistedGlitchIntervalIsReplacedAtOnceEvenWhenCancelled) {
    CMainFrame* f = Frame();
    // 0.7 s is not in the list: the dialog shows 0.5s instead and writes 0.5 to the frame without
    // waiting for OK, so Cancel does not bring 0.7 back.
    f->m_fBreakInterval = 0.7f;
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        EXPECT_EQ(Dlg(d).m_glitch->currentText(), "0.5s");
        Click(Dlg(d).m_cancel);
    });
    EXPECT_FLOAT_EQ(f->m_fBreakInterval, 0.5f);
    f->m_fBreakInterval = 2.0f;
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        EXPECT_EQ(Dlg(d).m_glitch->currentText(), "2.0s");
        Dlg(d).m_glitch->setCurrentIndex(9);
        Click(Dlg(d).m_ok);
    });
    EXPECT_FLOAT_EQ(f->m_fBreakInterval, 5.0f);
}

TEST_F(SampleParamDialogTest, TestTimeOfZeroIsReportedAndReturnedAsTenAndTheDialogCloses) {
    CMainFrame* f = Frame();
    f->m_bMeasureTime = 1;
    f->m_strMeasureTime = "0";
    // -1 is neither Accepted nor Rejected, so an unchanged value would show that the lambda never
    // ran.
    int result = -1;
    RunWithDialog(ID_SAMPLING_PARAMETERS, [&](QDialog& d) {
        EXPECT_TRUE(Dlg(d).m_testTime->isChecked());
        // Unlike wrong alarm limits, a wrong test time does not hold the dialog open: the message
        // appears, 10 takes the place of 0 and OK still accepts.
        Click(Dlg(d).m_ok);
        result = d.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(m_sink.Saw("测试时间设置不正确,请重新设置!"));
    // The frame keeps the time both as text and as a number, and the two must agree.
    EXPECT_EQ(f->m_strMeasureTime, "10");
    EXPECT_FLOAT_EQ(f->m_fMeasureTime, 10.0f);
}

TEST_F(SampleParamDialogTest, WhileSamplingOnlyTheAlarmValueEditsAndButtonsAreUsable) {
    // With the alarm off the value edits would be locked anyway; switching it on leaves sampling
    // as the only reason for a lock.
    Frame()->m_bAlarmSet = 1;
    g_bSampling = true;
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        CDlgSampleParam& dlg = Dlg(d);
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.m_frequency, dlg.m_glitch, dlg.m_tension, dlg.m_torsion,
                                                          dlg.m_testTime, dlg.m_compressTime, dlg.m_alarm,
                                                          dlg.m_alarmChannel, dlg.m_directionChannel})
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.m_upper, dlg.m_lower, dlg.m_duration, dlg.m_ok,
                                                          dlg.m_cancel})
            EXPECT_TRUE(w->isEnabled());
        Click(dlg.m_cancel);
    });
    g_bSampling = false;
}

TEST_F(SampleParamDialogTest, ReviewingLocksFrequencyGlitchAndTestModeButNotTheCompressionTime) {
    CMainFrame* f = Frame();
    // These three flags together make the frame count as reviewing: a project is open and nothing
    // was recorded in this run.
    f->m_bNoProject = false;
    f->m_bProjectOpen = true;
    f->m_bRecordedThisRun = false;
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        CDlgSampleParam& dlg = Dlg(d);
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.m_frequency, dlg.m_glitch, dlg.m_tension,
                                                          dlg.m_torsion, dlg.m_testTime})
            EXPECT_FALSE(w->isEnabled());
        // This is the difference from sampling, which locks the compression time as well.
        EXPECT_TRUE(dlg.m_compressTime->isEnabled());
        Click(dlg.m_cancel);
    });
    // Put back before TearDown closes the frame, which should not find a project that was never
    // really opened.
    f->m_bNoProject = true;
    f->m_bProjectOpen = false;
}

TEST_F(SampleParamDialogTest, UnknownAlarmChannelSelectsTheFirstActiveChannelWithItsUnit) {
    CMainFrame* f = Frame();
    ASSERT_GT(g_channelCount, 0);
    f->m_nAlarmChannel = 127 + 5;  // no such channel
    SetFixedText(g_ChannelTable[g_channelList[0]].unit, "με");
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        CDlgSampleParam& dlg = Dlg(d);
        EXPECT_EQ(dlg.m_alarmChannel->currentIndex(), 0);
        EXPECT_EQ(dlg.m_alarmChannel->currentText().toStdString(), GetChannelLabel(g_channelList[0]));
        // Index 0 is already selected; the signal stands for the user choosing it again, after
        // which both unit labels must show the channel's unit.
        emit dlg.m_alarmChannel->activated(0);
        EXPECT_EQ(dlg.m_upperUnit->text(), "με");
        EXPECT_EQ(dlg.m_lowerUnit->text(), "με");
        Click(dlg.m_ok);
    });
    // OK stores the channel shown, so the unknown number 132 is gone from the frame.
    EXPECT_EQ(f->m_nAlarmChannel, g_channelList[0]);
}

TEST_F(SampleParamDialogTest, SwitchToTensionClosesThePulseCounter) {
    CMainFrame* f = Frame();
    f->m_nMeasureMode = 1;
    // Opened before the dialog, so that the change from mode 1 to mode 0 has a window to close.
    Frame()->Commands().Execute(ID_PULSE_COUNTER_WINDOW);
    ASSERT_TRUE(f->m_bPulseWindowOpen);
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        Dlg(d).m_tension->click();
        Click(Dlg(d).m_ok);
    });
    EXPECT_EQ(f->m_nMeasureMode, 0);
    EXPECT_FALSE(f->m_bPulseWindowOpen);
    // The pointer must be cleared along with the flag, so the window is destroyed and not just
    // hidden.
    EXPECT_TRUE(f->m_pPulseDialog.isNull());
}

TEST_F(SampleParamDialogTest, TheStoredFrequencyIsPreselectedAndOkKeepsItWhenTwoItemsReadAlike) {
    // 1500 and 2000 Hz both read "2KHz".
    CMainFrame* f = Frame();
    f->m_pFrequencyTexts = {"500", "1500", "2000", "2500"};
    f->m_nFrequencyLevelCount = 4;
    struct Case {
        bool noProject;
        int index;
        float frequency;
        int selected;       // the item the dialog opens with
        int indexAfter;     // after OK
        float frequencyAfter;
    } cases[] = {
        {true, 2, 2000.0f, 2, 2, 2000.0f},
        {false, 2, 2000.0f, 2, 2, 2000.0f},
        {false, 1, 1500.0f, 1, 1, 1500.0f},
        // A reviewed project's frequency the stored index does not give:
        // the item of that frequency.
        {false, 0, 2000.0f, 2, 2, 2000.0f},
        // One the list does not have: nothing chosen, the frequency stays.
        {false, 1, 1800.0f, -1, 1, 1800.0f},
    };
    // All cases share one frame, so each sets the project flag, index and frequency anew before
    // the dialog opens.
    for (const Case& c : cases) {
        f->m_bNoProject = c.noProject;
        f->m_nFrequencyIndex = c.index;
        f->m_fSampleFrequency = c.frequency;
        RunWithDialog(ID_SAMPLING_PARAMETERS, [&](QDialog& d) {
            CDlgSampleParam& dlg = Dlg(d);
            EXPECT_EQ(dlg.m_frequency->itemText(1), "2KHz");
            EXPECT_EQ(dlg.m_frequency->itemText(2), "2KHz");
            // The text cannot decide between items 1 and 2. For index 0 with 2000 Hz, the index
            // gives 500, so the dialog looks for the frequency itself and must land on item 2, not
            // on item 1 that reads the same.
            EXPECT_EQ(dlg.m_frequency->currentIndex(), c.selected) << c.frequency;
            // OK without touching the list must not round or replace anything: with nothing
            // selected, 1800 Hz and index 1 both stay.
            Click(dlg.m_ok);
        });
        EXPECT_EQ(f->m_nFrequencyIndex, c.indexAfter) << c.frequency;
        EXPECT_FLOAT_EQ(f->m_fSampleFrequency, c.frequencyAfter) << c.frequency;
    }
    f->m_bNoProject = true;
}

TEST_F(SampleParamDialogTest, AUnitOfTheLongestLengthFitsBesideItsEdit) {
    // 15 bytes is what the channel record holds of a unit.
    const char* units[] = {"WWWWWWWWWWWWWWW", "千牛顿每平方米m", "kN·m/s", "mV"};
    ASSERT_GT(g_channelCount, 0);
    Frame()->m_nAlarmChannel = g_channelList[0];
    for (const char* unit : units) {
        SetFixedText(g_ChannelTable[g_channelList[0]].unit, unit);
        // Shows that the record took the unit whole; a shortened one would make the width check
        // below too easy.
        ASSERT_EQ(GetFixedText(g_ChannelTable[g_channelList[0]].unit), unit);
        RunWithDialog(ID_SAMPLING_PARAMETERS, [&](QDialog& d) {
            CDlgSampleParam& dlg = Dlg(d);
            Shot(dlg, "sample_param_unit");
            for (QLabel* label : {dlg.m_upperUnit, dlg.m_lowerUnit}) {
                // A failing ASSERT leaves only the lambda; the fixture then hides the dialog and
                // the loop goes on to the next unit.
                ASSERT_EQ(label->text().toStdString(), unit);
                const QRect r = label->geometry();
                // Compares the label's width with that of its text in the label's own font, so a
                // cut-off unit fails.
                EXPECT_GE(r.width(), label->fontMetrics().horizontalAdvance(label->text())) << unit;
                EXPECT_LE(r.right(), dlg.width()) << unit;
                // No other control of the dialog lies under the label.
                for (QWidget* w : dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                    // Group boxes are passed over because they surround other controls and may
                    // overlap the label by design.
                    if (w == label || !w->isVisible() || qobject_cast<QGroupBox*>(w)) continue;
                    EXPECT_FALSE(r.intersects(w->geometry()))
                        << unit << " over " << w->metaObject()->className() << " "
                        << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text().toStdString() : "");
                }
            }
            Click(dlg.m_cancel);
        });
    }
}

// 200 Hz chosen and confirmed, then a new project: the new project reads the
// profile again and records at 200 Hz.
TEST_F(SampleParamDialogTest, ANewProjectRecordsAtTheFrequencyChosenInTheDialog) {
    CMainFrame* f = Frame();
    // The test builds on the frequency list the frame starts with: eight levels, the last 200 Hz,
    // and another one in force. If that changes, it stops here and not at a puzzling later check.
    ASSERT_EQ(f->m_pFrequencyTexts.size(), 8u);
    ASSERT_EQ(f->m_pFrequencyTexts[7], "200");
    ASSERT_NE(f->m_fSampleFrequency, 200.0f);
    RunWithDialog(ID_SAMPLING_PARAMETERS, [](QDialog& d) {
        CDlgSampleParam& dlg = Dlg(d);
        ASSERT_EQ(dlg.m_frequency->itemText(7), "200Hz");
        dlg.m_frequency->setCurrentIndex(7);
        Click(dlg.m_ok);
    });
    ASSERT_FLOAT_EQ(f->m_fSampleFrequency, 200.0f);

    const std::string dir = JoinPath(m_root, "p200");
    // Answers each file dialog with this directory until the function is taken out again after the
    // run.
    CShellServices::SetFileDialogFunction(ChooseAlways(dir));
    ASSERT_TRUE(f->Commands().Execute(ID_FILE_NEW));
    EXPECT_FLOAT_EQ(f->m_fSampleFrequency, 200.0f);
    EXPECT_EQ(f->m_nFrequencyIndex, 7);
    CIniFile project;
    ASSERT_TRUE(project.Load(JoinPath(dir, "p200.v2p")));
    // The "?" default sets a missing key apart from a wrong value.
    EXPECT_EQ(project.GetString("SystemParam", "SampleFrequency", "?"), "200.00");

    // The recording into it: 300 samples at 200 Hz.
    std::memset(g_zeroMean, 0, sizeof g_zeroMean);
    f->m_bAlarmSet = 0;
    f->m_bMeasureTime = 1;
    // Half a sample more than 300: 1.5025 s x 200 Hz = 300.5, so float rounding cannot drop the
    // count to 299.
    f->m_fMeasureTime = 300.5f / 200.0f;
    // Six decimals keep the text at the same time as the number; fewer could lose the half sample.
    f->m_strMeasureTime = StrFormat("%.6f", f->m_fMeasureTime);
    ASSERT_TRUE(f->Commands().Execute(ID_START_SAMPLING));
    // A worker that never ends fails the assertion after 60 seconds and does not hang the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (f->IsWorkerAlive() && std::chrono::steady_clock::now() < limit) {
        // Calls the worker queues for this thread are served while it runs, since no event loop
        // does it here.
        CGuiDispatcher::Instance()->RunPending();
        std::this_thread::yield();
    }
    ASSERT_FALSE(f->IsWorkerAlive());
    f->JoinSampleThread(false);
    // Serves what the worker queued after the loop's last round, before the totals are read.
    CGuiDispatcher::Instance()->RunPending();
    CShellServices::SetFileDialogFunction(nullptr);
    EXPECT_EQ(f->m_nTotalDataCount, 300);
    DataFileHeader h;
    CoefficientBlock b;
    ASSERT_EQ(ReadDataFileHeader(GetChannelDataFilePath(dir, "p200", g_channelList[0]), &h, &b), 1);
    EXPECT_FLOAT_EQ(h.SampleFrequency, 200.0f);
    // The count in the file's header must equal the frame's total, so the header was completed at
    // the end of the run.
    EXPECT_EQ(h.TotalDataCount, 300);
}
