/*
 * Edits the sampling, test and alarm settings. Frequency and glitch interval are exchanged
 * directly with the SampleParamValues the dialog refers to, while test and alarm settings are
 * copied in by the Set methods and read out by the Get methods. The Set calls must come before the
 * first show, because that is when the controls are filled from the members. OK reads all controls
 * back into the members, replaces an unusable test time and stays open on unusable alarm limits.
 */
#include "panels/CDlgSampleParam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "panels/core/SettingsDialogRules.h"
#include "panels/CDialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

using DialogUnits::Rect;

namespace {
// The parent owns the label, so the returned pointer matters only where the text changes later, as
// with the two unit labels.
QLabel* AddLabel(QWidget* parent, const char* text, QRect r) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(r);
    return l;
}
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
std::string Text(const QComboBox* c) { return c->currentText().toStdString(); }
// Positions in the result equal the combo box indexes, so an index found in it can be passed to
// setCurrentIndex.
std::vector<std::string> Items(const QComboBox* c) {
    std::vector<std::string> v;
    for (int i = 0; i < c->count(); ++i) v.push_back(c->itemText(i).toStdString());
    return v;
}
}  // namespace

// Only builds and connects the controls. The values must outlive the dialog, which keeps a
// reference to them.
CDlgSampleParam::CDlgSampleParam(SampleParamValues& values, QWidget* parent)
    : CModalDialog(parent), m_values(values) {
    DialogUnits::SetupDialog(this, 252, 195, "采样参数", 9);

    AddLabel(this, "采样频率", Rect(12, 14, 36, 9));
    m_frequency = new QComboBox(this);
    m_frequency->setGeometry(Rect(50, 11, 68, 14));
    AddLabel(this, "毛刺间隔", Rect(134, 14, 36, 9));
    m_glitch = new QComboBox(this);
    m_glitch->setGeometry(Rect(172, 11, 68, 14));
    // These items are fixed and are added once; the frequency and channel lists depend on the
    // current state and are filled in OnInitDialog.
    for (const std::string& item : GlitchIntervalItems()) m_glitch->addItem(QString::fromStdString(item));

    // The group box is only a frame: the controls on it are children of the dialog, so their
    // rectangles count from the dialog's corner. It must be created before them, as later siblings
    // lie on top and get the mouse clicks.
    auto* testGroup = new QGroupBox(QStringLiteral("测试方式"), this);
    testGroup->setGeometry(Rect(7, 30, 238, 36));
    m_tension = new QRadioButton(QStringLiteral(" 拉压测试"), this);
    m_tension->setGeometry(Rect(14, 44, 52, 12));
    m_torsion = new QRadioButton(QStringLiteral(" 扭转测试"), this);
    m_torsion->setGeometry(Rect(70, 44, 52, 12));
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_tension, 0);
    modes->addButton(m_torsion, 1);
    m_testTime = new QCheckBox(QStringLiteral("测试时间总长设置"), this);
    m_testTime->setGeometry(Rect(14, 70, 80, 10));
    // Nothing here shows the box again, but it still carries the flag: OnInitDialog sets it from
    // m_bTestTime and OnOK reads it back.
    m_testTime->hide();
    AddLabel(this, "实时压缩时间", Rect(130, 46, 52, 9));
    m_compressTime = new QLineEdit(this);
    m_compressTime->setGeometry(Rect(184, 43, 44, 13));
    // QLineEdit has no signal for every loss of focus, so the dialog watches the edit's events
    // itself.
    m_compressTime->installEventFilter(this);
    AddLabel(this, "S", Rect(231, 46, 8, 9));

    // The limits stand one above the other, each unit label with the rest of
    // the row to itself: a unit of the longest length (15 bytes) fits beside
    // its edit.
    auto* alarmGroup = new QGroupBox(this);
    alarmGroup->setGeometry(Rect(7, 72, 238, 92));
    m_alarm = new QCheckBox(QStringLiteral("报警参数"), this);
    // The box stands on the upper edge of the untitled frame and serves as its title.
    m_alarm->setGeometry(Rect(14, 70, 46, 10));
    AddLabel(this, "报警通道", Rect(14, 89, 44, 9));
    m_alarmChannel = new QComboBox(this);
    m_alarmChannel->setGeometry(Rect(60, 86, 56, 14));
    AddLabel(this, "换向判断通道", Rect(126, 89, 52, 9));
    m_directionChannel = new QComboBox(this);
    m_directionChannel->setGeometry(Rect(180, 86, 56, 14));
    AddLabel(this, "拉、扭上限", Rect(14, 110, 44, 9));
    m_upper = new QLineEdit(this);
    m_upper->setGeometry(Rect(60, 107, 44, 13));
    m_upperUnit = AddLabel(this, "mV", Rect(106, 110, 136, 9));
    AddLabel(this, "压、扭下限", Rect(14, 127, 44, 9));
    m_lower = new QLineEdit(this);
    m_lower->setGeometry(Rect(60, 124, 44, 13));
    m_lowerUnit = AddLabel(this, "mV", Rect(106, 127, 136, 9));
    AddLabel(this, "持续报警时间", Rect(14, 144, 52, 9));
    m_duration = new QLineEdit(this);
    m_duration->setGeometry(Rect(68, 141, 44, 13));
    AddLabel(this, "S", Rect(114, 144, 8, 9));

    m_ok = new QPushButton(QStringLiteral("确认"), this);
    m_ok->setGeometry(Rect(62, 173, 50, 14));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("退出"), this);
    m_cancel->setGeometry(Rect(140, 173, 50, 14));

    // "clicked" and "activated" come from user actions only, so setting the controls in
    // OnInitDialog does not run these handlers.
    connect(m_ok, &QPushButton::clicked, this, &CDlgSampleParam::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_testTime, &QCheckBox::clicked, this, &CDlgSampleParam::OnTestTimeCheck);
    connect(m_tension, &QRadioButton::clicked, this, &CDlgSampleParam::OnTensionTest);
    connect(m_torsion, &QRadioButton::clicked, this, &CDlgSampleParam::OnTorsionTest);
    connect(m_alarm, &QCheckBox::clicked, this, &CDlgSampleParam::OnAlarmCheck);
    connect(m_alarmChannel, &QComboBox::activated, this, &CDlgSampleParam::OnAlarmChannelChange);
    connect(m_directionChannel, &QComboBox::activated, this, &CDlgSampleParam::OnDirectionChannelChange);
}

std::string CDlgSampleParam::ChannelToLabel(int channel) { return SampleChannelToLabel(channel); }
int CDlgSampleParam::LabelToChannel(const std::string& label) { return SampleLabelToChannel(label); }

// The text is kept as given for display and return; the number parsed from it is what OnOK checks.
void CDlgSampleParam::SetTestParams(int testMode, int testTimeFlag, const std::string& compressTimeText) {
    m_nTestMode = testMode;
    m_bTestTime = testTimeFlag;
    m_strCompressTime = compressTimeText;
    m_fCompressTime = static_cast<float>(CAtof(compressTimeText));
}

// Stores the values without touching the controls, so a call after the first show changes nothing
// on the screen.
void CDlgSampleParam::SetAlarmParams(int alarmOn, int alarmChannel, float upperLimit, float lowerLimit,
                                     int directionChannel, float alarmDuration) {
    m_bAlarmOn = alarmOn;
    m_nAlarmChannel = alarmChannel;
    m_fUpperLimit = upperLimit;
    m_fLowerLimit = lowerLimit;
    m_nDirectionChannel = directionChannel;
    m_fAlarmDuration = alarmDuration;
}

// Returns the members, not what the controls show at the moment; they match the controls once OnOK
// has accepted. No pointer may be null.
void CDlgSampleParam::GetTestParams(int* testMode, int* testTimeFlag, std::string* compressTimeText) const {
    *testMode = m_nTestMode;
    *testTimeFlag = m_bTestTime;
    *compressTimeText = m_strCompressTime;
}

void CDlgSampleParam::GetAlarmParams(int* alarmOn, int* alarmChannel, float* upperLimit, float* lowerLimit,
                                     int* directionChannel, float* alarmDuration) const {
    *alarmOn = m_bAlarmOn;
    *alarmChannel = m_nAlarmChannel;
    *upperLimit = m_fUpperLimit;
    *lowerLimit = m_fLowerLimit;
    *directionChannel = m_nDirectionChannel;
    *alarmDuration = m_fAlarmDuration;
}

void CDlgSampleParam::showEvent(QShowEvent* event) {
    // A dialog can be shown more than once, for example after being hidden. The flag keeps a later
    // show from overwriting what the user has entered.
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

bool CDlgSampleParam::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_compressTime && event->type() == QEvent::FocusOut) OnCompressTimeKillFocus();
    // The focus event is passed on, as the edit needs it to drop its cursor.
    return QDialog::eventFilter(watched, event);
}

void CDlgSampleParam::OnInitDialog() {
    SampleParamValues& f = m_values;
    m_nFrequencyIndex = f.m_nFrequencyIndex;
    m_fFrequency = f.m_fSampleFrequency;
    m_strFrequency = StrFormat("%.2f", static_cast<double>(m_fFrequency));
    // The frequency list of the hardware.
    m_frequency->clear();
    // The stored count may exceed the number of texts, so the smaller one wins: a count of 12 with
    // 10 texts gives 10 items.
    const int levels = std::min<int>(f.m_nFrequencyLevelCount, static_cast<int>(f.m_pFrequencyTexts.size()));
    for (int i = 0; i < levels; ++i)
        m_frequency->addItem(QString::fromStdString(FrequencyItemText(f.m_pFrequencyTexts[static_cast<size_t>(i)])));
    // By the stored index, not by the item's wording: OK then keeps the
    // frequency the dialog opened with.
    const std::vector<std::string> texts(f.m_pFrequencyTexts.begin(), f.m_pFrequencyTexts.begin() + levels);
    m_frequency->setCurrentIndex(PreselectFrequency(texts, m_nFrequencyIndex, m_fFrequency, f.m_bNoProject));
    // An interval the list does not offer is replaced at once.
    m_fGlitchInterval = f.m_fBreakInterval;
    int glitch = FindItemByPrefix(Items(m_glitch), GlitchIntervalPrefix(m_fGlitchInterval));
    if (glitch < 0) {
        glitch = 0;
        // The replacement is read from the first item's own text, so the list and the stored
        // interval agree.
        m_fGlitchInterval = static_cast<float>(CAtof(m_glitch->itemText(0).toStdString()));
        // This goes straight into the shared values and so remains even if the user then cancels.
        f.m_fBreakInterval = m_fGlitchInterval;
    }
    m_glitch->setCurrentIndex(glitch);
    // A project under review keeps its frequency and glitch interval.
    const bool reviewing = f.m_bProjectOpen && !f.m_bRecordedThisRun;
    // Review means a project is open that was not recorded in this run. Both controls are set
    // either way, so they are usable again outside a review.
    m_frequency->setEnabled(!reviewing);
    m_glitch->setEnabled(!reviewing);
    // Everything is enabled first and restricted afterwards: by the review, then the alarm switch,
    // then a running sampling. Moving this below any of them would undo its locks.
    for (QWidget* w : {static_cast<QWidget*>(m_testTime), static_cast<QWidget*>(m_compressTime),
                       static_cast<QWidget*>(m_tension), static_cast<QWidget*>(m_torsion)})
        w->setEnabled(true);
    m_compressTime->setText(QString::fromStdString(m_strCompressTime));
    m_testTime->setChecked(m_bTestTime != 0);
    if (m_bTestTime) m_compressTime->setEnabled(true);
    (m_nTestMode == 1 ? m_torsion : m_tension)->setChecked(true);
    // Under review the measuring mode stays too.
    if (reviewing)
        for (QWidget* w : {static_cast<QWidget*>(m_testTime), static_cast<QWidget*>(m_tension),
                           static_cast<QWidget*>(m_torsion)})
            w->setEnabled(false);
    // The alarm and direction channels among the active ones.
    m_alarm->setChecked(m_bAlarmOn != 0);
    m_alarmChannel->clear();
    m_directionChannel->clear();
    // The second condition stops the loop at kMaxChannels even if the channel count is larger.
    for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k) {
        const QString label = QString::fromStdString(GetChannelLabel(g_channelList[k]));
        m_alarmChannel->addItem(label);
        m_directionChannel->addItem(label);
    }
    int a = FindItemExact(Items(m_alarmChannel), ChannelToLabel(m_nAlarmChannel));
    // A channel that is not in the list falls back to the first item; with an empty list the index
    // stays -1. Not found among 4 items gives 0, among none gives -1.
    m_alarmChannel->setCurrentIndex(a < 0 && m_alarmChannel->count() > 0 ? 0 : a);
    int d = FindItemExact(Items(m_directionChannel), ChannelToLabel(m_nDirectionChannel));
    m_directionChannel->setCurrentIndex(d < 0 && m_directionChannel->count() > 0 ? 0 : d);
    // The alarm limits.
    m_upper->setText(QString::fromStdString(StrFormat("%.3f", static_cast<double>(m_fUpperLimit))));
    // OnOK reads these texts back, so three decimals are all that survive: a limit of 0.12345 is
    // shown, and then stored, as 0.123.
    m_lower->setText(QString::fromStdString(StrFormat("%.3f", static_cast<double>(m_fLowerLimit))));
    m_duration->setText(QString::fromStdString(StrFormat("%.3f", static_cast<double>(m_fAlarmDuration))));
    ShowAlarmUnit();
    EnableAlarmControls(m_bAlarmOn != 0);
    // Must be last, because EnableAlarmControls could otherwise switch the alarm channel on again
    // during sampling.
    LockWhileSampling();
}

void CDlgSampleParam::ShowAlarmUnit() {
    // A channel outside the table has no unit to show.
    if (m_nAlarmChannel < 0 || m_nAlarmChannel >= kMaxChannels) return;
    const QString unit = QString::fromStdString(GetFixedText(g_ChannelTable[m_nAlarmChannel].unit));
    // Both limits are in the alarm channel's unit, so the two labels change together. When the
    // channel is out of range they keep their former text, at first "mV".
    m_upperUnit->setText(unit);
    m_lowerUnit->setText(unit);
}

// The direction channel is not included and can be chosen with the alarm off.
void CDlgSampleParam::EnableAlarmControls(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(m_alarmChannel), static_cast<QWidget*>(m_upper),
                       static_cast<QWidget*>(m_lower), static_cast<QWidget*>(m_duration)})
        w->setEnabled(on);
}

// Only disables and never enables. The two limits and the duration are left out, so they can still
// be adjusted during sampling if the alarm is on.
void CDlgSampleParam::LockWhileSampling() {
    if (!g_bSampling) return;
    // The pointers have different types, so the list needs its element type spelled out; the casts
    // in the other loops serve the same purpose.
    for (QWidget* w : std::initializer_list<QWidget*>{m_frequency, m_glitch, m_tension, m_torsion, m_testTime,
                                                      m_alarm, m_alarmChannel, m_directionChannel, m_compressTime})
        w->setEnabled(false);
}

void CDlgSampleParam::OnTestTimeCheck() {
    if (m_testTime->isChecked()) {
        m_bTestTime = 1;
        m_compressTime->setEnabled(true);
    } else {
        m_bTestTime = 0;
    }
}

// Runs from eventFilter and again from OnOK. Text and number are updated together, so the check in
// OnOK judges what the user typed.
void CDlgSampleParam::OnCompressTimeKillFocus() {
    m_strCompressTime = Text(m_compressTime);
    m_fCompressTime = static_cast<float>(CAtof(m_strCompressTime));
}

// Changes only which controls are usable; m_bAlarmOn follows in OnOK.
void CDlgSampleParam::OnAlarmCheck() { EnableAlarmControls(m_alarm->isChecked()); }

void CDlgSampleParam::OnAlarmChannelChange() {
    // The member must be set first, since ShowAlarmUnit looks up the unit by it and not by the
    // combo box.
    m_nAlarmChannel = LabelToChannel(Text(m_alarmChannel));
    ShowAlarmUnit();
}

void CDlgSampleParam::OnDirectionChannelChange() {
    m_nDirectionChannel = LabelToChannel(Text(m_directionChannel));
}

// Takes the settings from the controls in order: frequency, glitch interval, test time, alarm.
// Only unusable alarm limits keep the dialog open.
void CDlgSampleParam::OnOK() {
    SampleParamValues& f = m_values;
    // The edit's text counts even when it never lost the focus.
    m_nFrequencyIndex = m_frequency->currentIndex();
    m_nTestMode = m_torsion->isChecked() ? 1 : 0;
    m_bTestTime = m_testTime->isChecked() ? 1 : 0;
    OnCompressTimeKillFocus();
    // Without a chosen frequency (the current one has no item) the frame
    // keeps its frequency; a frequency of 0 would make the timing infinite.
    FrequencyTiming t;
    if (m_nFrequencyIndex >= 0 && m_nFrequencyIndex < static_cast<int>(f.m_pFrequencyTexts.size()) &&
        FrequencyTimingFromText(f.m_pFrequencyTexts[static_cast<size_t>(m_nFrequencyIndex)], &t)) {
        // Index, number, text and both timing factors come from one conversion and must change
        // together; if the conversion fails, none of them is touched.
        f.m_nFrequencyIndex = m_nFrequencyIndex;
        m_fFrequency = t.frequency;
        m_strFrequency = t.text;
        f.m_fSampleFrequency = t.frequency;
        f.m_strSampleFrequency = t.text;
        f.m_fMsPerSample = t.msPerSample;
        f.m_fSamplesPerMs = t.samplesPerMs;
    }
    // An index of -1 means nothing is selected; its empty text must not be converted, so the
    // interval stays as it was.
    if (m_glitch->currentIndex() >= 0) {
        m_fGlitchInterval = static_cast<float>(CAtof(Text(m_glitch)));
        f.m_fBreakInterval = m_fGlitchInterval;
    }
    // The dialog goes on with the fallback text.
    if (!TestTimeAcceptable(m_bTestTime != 0, m_fCompressTime)) {
        VQMessageBox(kBadTestTimeText, MsgButtons::Ok, MsgIcon::Warning);
        // A bad test time does not stop OK: after the message the fallback text takes its place in
        // the member, which GetTestParams returns, and in the edit.
        m_strCompressTime = kTestTimeFallbackText;
        m_compressTime->setText(QString::fromUtf8(kTestTimeFallbackText));
    }
    m_bAlarmOn = m_alarm->isChecked() ? 1 : 0;
    // Without a selection the earlier channel number is kept. This happens when there are no
    // active channels and the list is empty.
    if (m_alarmChannel->currentIndex() >= 0) m_nAlarmChannel = LabelToChannel(Text(m_alarmChannel));
    if (m_directionChannel->currentIndex() >= 0) m_nDirectionChannel = LabelToChannel(Text(m_directionChannel));
    // Duration and limits have no handlers of their own, so their texts are read only here, even
    // when the alarm is off and the edits are disabled.
    m_fAlarmDuration = static_cast<float>(CAtof(Text(m_duration)));
    m_fUpperLimit = static_cast<float>(CAtof(Text(m_upper)));
    m_fLowerLimit = static_cast<float>(CAtof(Text(m_lower)));
    // Limits the alarm cannot use keep the dialog open.
    if (!AlarmLimitsAcceptable(m_bAlarmOn != 0, m_fUpperLimit, m_fLowerLimit)) {
        VQMessageBox(kBadAlarmLimitsText, MsgButtons::Ok, MsgIcon::Warning);
        // The user can correct the limits and press OK again; every control is then read anew,
        // including a test time already replaced by the fallback.
        return;
    }
    // From here on the Get methods return the accepted settings.
    done(QDialog::Accepted);
}
