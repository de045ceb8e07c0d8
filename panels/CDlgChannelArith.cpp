/*
 * Lets the user pick two operand curves, a target curve, an operation and a data range, then hands
 * them to the channel arithmetic as one request. OnInitDialog fills the three lists from the view
 * and resets the choices; the control handlers then keep the m_n members up to date. OnOK turns
 * those members and the view's present state into a request, runs it and closes the dialog only on
 * success. Reads of the view take g_csData briefly, and this code has released it before the work
 * starts.
 */
#include "panels/CDlgChannelArith.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/core/CGraphViewState.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

CDlgChannelArith::CDlgChannelArith(const CGraphViewState* view, const std::string& projectDir,
                                   const std::string& projectName, QWidget* parent)
    : CModalDialog(parent), m_pView(view), m_strProjectDir(projectDir), m_strProjectName(projectName) {
    setWindowTitle(Q("通道运算"));
    setModal(true);
    QFont f(Q("宋体"));
    f.setPointSize(9);
    setFont(f);
    m_listFirst = new QComboBox(this);
    m_listSecond = new QComboBox(this);
    m_listTarget = new QComboBox(this);
    const char* ops[4] = {"通道相加(+)", "通道相减(-)", "通道相乘(*)", "通道相除(/)"};
    for (int i = 0; i < 4; ++i) m_checkOp[i] = new QCheckBox(Q(ops[i]), this);
    m_radioAll = new QRadioButton(Q("通道全部数据运算"), this);
    m_radioCursors = new QRadioButton(Q("双光标内数据运算"), this);
    m_buttonOk = new QPushButton(Q("处理"), this);
    m_buttonCancel = new QPushButton(Q("取消"), this);
    m_buttonOk->setDefault(true);

    auto* channels = new QGroupBox(Q("通道选择"), this);
    auto* cg = new QGridLayout(channels);
    cg->addWidget(m_listFirst, 0, 0);
    cg->addWidget(m_listSecond, 1, 0);
    auto* target = new QGroupBox(Q("覆盖通道选择"), this);
    (new QVBoxLayout(target))->addWidget(m_listTarget);
    auto* opBox = new QGroupBox(Q("运算方式"), this);
    auto* og = new QGridLayout(opBox);
    for (int i = 0; i < 4; ++i) og->addWidget(m_checkOp[i], i / 2, i % 2);
    auto* rangeBox = new QGroupBox(Q("数据范围"), this);
    auto* rg = new QVBoxLayout(rangeBox);
    rg->addWidget(m_radioAll);
    rg->addWidget(m_radioCursors);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(channels);
    main->addWidget(target);
    main->addWidget(opBox);
    main->addWidget(rangeBox);
    main->addLayout(buttons);

    // activated fires for the user's choices only, not when OnInitDialog fills the lists, which is
    // why that method sets the members itself.
    connect(m_listFirst, &QComboBox::activated, this, [this](int i) { OnFirstSelChange(i); });
    connect(m_listSecond, &QComboBox::activated, this, [this](int i) { OnSecondSelChange(i); });
    connect(m_listTarget, &QComboBox::activated, this, [this](int i) { OnTargetSelChange(i); });
    for (int i = 0; i < 4; ++i)
        connect(m_checkOp[i], &QCheckBox::clicked, this, [this, i] { SetOperation(i + 1); });
    connect(m_radioAll, &QRadioButton::clicked, this, [this] { OnAllData(); });
    connect(m_radioCursors, &QRadioButton::clicked, this, [this] { OnBetweenCursors(); });
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CDlgChannelArith::OnInitDialog() {
    m_radioAll->setChecked(true);
    m_radioAll->setEnabled(true);
    m_radioCursors->setChecked(false);
    m_nRange = kArithWholeRecord;
    m_nOperation = 0;
    for (QCheckBox* b : m_checkOp) b->setChecked(false);
    for (QComboBox* list : {m_listFirst, m_listSecond, m_listTarget}) list->clear();
    int cursorMode = 0;
    std::vector<int> lines;
    // The curve list is copied under the lock, and the lock is dropped before the widgets are
    // filled. The copy stops at kMaxLines even if LineCount is larger.
    if (m_pView) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_nLineType = m_pView->LineType;
        cursorMode = m_pView->CursorNumber;
        for (int i = 0; i < m_pView->LineCount && i < CGraphViewState::kMaxLines; ++i) lines.push_back(m_pView->LineData[i]);
    }
    // The range between cursors needs two of them, so the choice is offered only when the view
    // shows two.
    m_radioCursors->setEnabled(cursorMode == 2);
    for (int channel : lines) {
        const QString text = Q(ChannelArithItemText(m_nLineType, channel));
        for (QComboBox* list : {m_listFirst, m_listSecond, m_listTarget}) list->addItem(text);
    }
    for (QComboBox* list : {m_listFirst, m_listSecond, m_listTarget}) list->setCurrentIndex(lines.empty() ? -1 : 0);
    // All three lists hold the same items and start at the first, so one parse gives the starting
    // value for both operands and the target. With no curves that value is 0.
    const int first = lines.empty() ? 0 : ChannelArithParseItem(m_nLineType, m_listFirst->itemText(0).toStdString());
    m_nFirst = m_nSecond = m_nTarget = first;
}

// Turns a list entry back into its channel by parsing the displayed text with the line type read
// at opening. An index outside the list, or a text that parses to a negative value, leaves the
// choice at `current`.
int CDlgChannelArith::ParseList(QComboBox* list, int index, int current) const {
    if (index < 0 || index >= list->count()) return current;
    const int v = ChannelArithParseItem(m_nLineType, list->itemText(index).toStdString());
    return v < 0 ? current : v;
}

void CDlgChannelArith::OnFirstSelChange(int index) { m_nFirst = ParseList(m_listFirst, index, m_nFirst); }
void CDlgChannelArith::OnSecondSelChange(int index) { m_nSecond = ParseList(m_listSecond, index, m_nSecond); }
void CDlgChannelArith::OnTargetSelChange(int index) { m_nTarget = ParseList(m_listTarget, index, m_nTarget); }

void CDlgChannelArith::OnAllData() {
    if (m_radioAll->isChecked()) m_nRange = kArithWholeRecord;
}

void CDlgChannelArith::OnBetweenCursors() {
    if (m_radioCursors->isChecked()) m_nRange = kArithBetweenCursors;
}

void CDlgChannelArith::SetOperation(int operation) {
    if (operation < 1 || operation > 4) return;
    m_nOperation = operation;
    // setChecked does not emit clicked, so this does not re-enter. It clears the other boxes and
    // ticks the chosen one again if the click had just unticked it: a second click on box 3 leaves
    // operation 3 ticked.
    for (int i = 0; i < 4; ++i) m_checkOp[i]->setChecked(i + 1 == operation);
}

ChannelArithRequest CDlgChannelArith::BuildRequest() const {
    ChannelArithRequest r;
    r.projectDir = m_strProjectDir;
    r.projectName = m_strProjectName;
    r.lineType = m_nLineType;
    r.first = m_nFirst;
    r.second = m_nSecond;
    r.target = m_nTarget;
    r.operation = m_nOperation;
    r.range = m_nRange;
    // These fields are read afresh on each call, together under one lock, so that the cursors, the
    // first shown sample and the total belong to the same moment. Without a view they keep the
    // request's own defaults.
    if (m_pView) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        r.rosetteResult = m_pView->YBHShowType;
        r.totalSamples = m_pView->m_nTotalPoints;
        r.firstShown = m_pView->NowStartData;
        r.cursorIndex1 = m_pView->CursorDataPosX1;
        r.cursorIndex2 = m_pView->CursorDataPosX2;
    }
    return r;
}

void CDlgChannelArith::OnOK() {
    const ChannelArithRequest request = BuildRequest();
    m_lastResult = RunChannelArithmetic(request);
    if (m_lastResult == ChannelArithResult::kDone) done(IDOK);
}

// done() rather than reject(), since reject() is overridden to call this method.
void CDlgChannelArith::OnCancel() { done(IDCANCEL); }
