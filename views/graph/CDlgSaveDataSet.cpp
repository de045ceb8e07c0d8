/*
 * Collects the settings of a data export and turns them into channel flags and a sample range.
 * OnInitDialog sets the controls from the view and the members; the radio handlers note the
 * channel and data range and enable what belongs to them. OnOK copies the rest into the members,
 * passes a SaveDataChoices built from them through the core's rules, and takes the results back.
 * Callers then read the members or Choices(). The view is read under g_csData when the controls
 * are filled.
 */
#include "views/graph/CDlgSaveDataSet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <mutex>

#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"
#include "views/core/CExportTimeColumn.h"
#include "views/core/CSaveDataSetCore.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The registered views of the view's kind (graph views or overviews).
std::vector<const CGraphViewState*> RegisteredViews(const CGraphViewState* view) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    std::vector<const CGraphViewState*> views;
    // The array isn't initialised, so only the first n entries, those GetPeerViews reports, may be
    // read. Null entries among them are dropped, so the callers need no check.
    CVQ6052View* peers[kMaxGraphViews];
    const int n = GetPeerViews(view, peers);
    for (int i = 0; i < n; ++i)
        if (peers[i]) views.push_back(peers[i]);
    return views;
}
}  // namespace

CDlgSaveDataSet::CDlgSaveDataSet(const CGraphViewState* view, QWidget* parent)
    : CModalDialog(parent), m_pView(view) {
    setWindowTitle(Q("另存数据设置"));
    setModal(true);
    m_editStart = new QLineEdit(this);
    m_editLength = new QLineEdit(this);
    m_checkLabels = new QCheckBox(Q("保存通道标记"), this);
    m_checkFolder = new QCheckBox(Q("建立文件夹"), this);
    m_checkTime = new QCheckBox(Q("保存对应时间"), this);
    m_comboChannelSuffix = new QComboBox(this);
    m_comboChannelSuffix->addItem("CH001");
    m_comboWindowSuffix = new QComboBox(this);
    // The order of the entries matters: the index is what m_nWindowSuffix stores, 0 for Win1 and 1
    // for CH001_CH002.
    m_comboWindowSuffix->addItems({"Win1", "CH001_CH002"});
    m_radioCurrentWindow = new QRadioButton(Q("当前窗口"), this);
    m_radioAllWindows = new QRadioButton(Q("所有窗口"), this);
    m_radioSelected = new QRadioButton(Q("选定通道"), this);
    m_radioShownData = new QRadioButton(Q("显示的数据"), this);
    m_radioAllData = new QRadioButton(Q("全部的数据"), this);
    m_radioSelectedData = new QRadioButton(Q("选定的数据"), this);
    m_radioPerChannel = new QRadioButton(Q("各通道的数据分别保存"), this);
    m_radioPerWindow = new QRadioButton(Q("各窗口的数据分别保存"), this);
    m_radioOneFile = new QRadioButton(Q("所有通道的数据保存于同一个文件"), this);
    m_listAvailable = new QListWidget(this);
    m_listSelected = new QListWidget(this);
    for (QListWidget* list : {m_listAvailable, m_listSelected}) {
        // With sorting on, an added item goes to its sorted place whatever the order of the calls.
        // ItemTexts therefore returns sorted texts, and a row number is good only until the next
        // insertion.
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    m_buttonAdd = new QPushButton(">>", this);
    m_buttonRemove = new QPushButton("<<", this);
    m_buttonOk = new QPushButton(Q("确定"), this);
    m_buttonCancel = new QPushButton(Q("取消"), this);
    m_buttonOk->setDefault(true);

    // Three radio groups, each exclusive on its own.
    auto group = [this](std::initializer_list<QRadioButton*> radios) {
        // The dialog owns the groups, and no pointer is kept: the handlers and OnOK work with the
        // radios themselves.
        auto* g = new QButtonGroup(this);
        for (QRadioButton* r : radios) g->addButton(r);
    };
    group({m_radioCurrentWindow, m_radioAllWindows, m_radioSelected});
    group({m_radioShownData, m_radioAllData, m_radioSelectedData});
    group({m_radioPerChannel, m_radioPerWindow, m_radioOneFile});

    auto box = [this](const char* title, std::initializer_list<QWidget*> widgets) {
        auto* g = new QGroupBox(Q(title), this);
        // Made on the group box, so the layout is installed there and the widgets added to it
        // become the box's children.
        auto* l = new QVBoxLayout(g);
        for (QWidget* w : widgets) l->addWidget(w);
        return g;
    };
    auto* range = new QGridLayout;
    range->addWidget(new QLabel(Q("起点"), this), 0, 0);
    range->addWidget(m_editStart, 0, 1);
    range->addWidget(new QLabel(Q("秒"), this), 0, 2);
    range->addWidget(new QLabel(Q("长度"), this), 1, 0);
    range->addWidget(m_editLength, 1, 1);
    range->addWidget(new QLabel("K", this), 1, 2);
    auto* suffixes = new QGridLayout;
    suffixes->addWidget(new QLabel(Q("通道后缀"), this), 0, 0);
    suffixes->addWidget(m_comboChannelSuffix, 0, 1);
    suffixes->addWidget(new QLabel(Q("窗口后缀"), this), 1, 0);
    suffixes->addWidget(m_comboWindowSuffix, 1, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(m_buttonAdd);
    moves->addWidget(m_buttonRemove);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(Q("可选通道"), this));
    left->addWidget(m_listAvailable);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(Q("已选通道"), this));
    right->addWidget(m_listSelected);
    lists->addLayout(left);
    lists->addLayout(moves);
    lists->addLayout(right);
    auto* top = new QHBoxLayout;
    top->addWidget(box("通道", {m_radioCurrentWindow, m_radioAllWindows, m_radioSelected}));
    auto* dataBox = box("数据", {m_radioShownData, m_radioAllData, m_radioSelectedData});
    // The cast holds because box() gives its group box a QVBoxLayout; layout() returns a plain
    // QLayout, which offers no addLayout.
    static_cast<QVBoxLayout*>(dataBox->layout())->addLayout(range);
    top->addWidget(dataBox);
    top->addWidget(box("保存方式", {m_radioPerChannel, m_radioPerWindow, m_radioOneFile}));
    auto* options = new QHBoxLayout;
    options->addWidget(m_checkTime);
    options->addWidget(m_checkLabels);
    options->addWidget(m_checkFolder);
    options->addLayout(suffixes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(lists);
    main->addLayout(options);
    main->addLayout(buttons);

    // clicked comes from the user or click(), not from setChecked. Code that checks one of these
    // radios must call the handler itself, or the range member and the enabled states stay behind.
    // The third group has no handler, as OnOK reads it.
    connect(m_radioCurrentWindow, &QRadioButton::clicked, this, [this] { OnChannelRange(0); });
    connect(m_radioAllWindows, &QRadioButton::clicked, this, [this] { OnChannelRange(1); });
    connect(m_radioSelected, &QRadioButton::clicked, this, [this] { OnChannelRange(2); });
    connect(m_radioShownData, &QRadioButton::clicked, this, [this] { OnDataRange(0); });
    connect(m_radioAllData, &QRadioButton::clicked, this, [this] { OnDataRange(1); });
    connect(m_radioSelectedData, &QRadioButton::clicked, this, [this] { OnDataRange(2); });
    connect(m_buttonAdd, &QPushButton::clicked, this, [this] { OnAddSelected(); });
    connect(m_buttonRemove, &QPushButton::clicked, this, [this] { OnRemoveSelected(); });
    // A double-click makes the item current first, so OnMoveCurrent can work from currentItem().
    connect(m_listAvailable, &QListWidget::itemDoubleClicked, this,
            [this] { OnMoveCurrent(m_listAvailable); });
    connect(m_listSelected, &QListWidget::itemDoubleClicked, this,
            [this] { OnMoveCurrent(m_listSelected); });
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Line types from 3 up count as rosettes; 2 and below don't, and neither does a missing view.
bool CDlgSaveDataSet::ViewShowsRosettes() const { return m_pView && m_pView->LineType > 2; }

void CDlgSaveDataSet::OnInitDialog() {
    // Cleared so that a dialog shown a second time doesn't start with the answer of the first.
    m_nResult = 0;
    // These three checks run no handler. They agree with the zeros that m_nChannelRange,
    // m_nDataRange and m_nSaveMode start with, and the enabled states that go with them are set by
    // hand below.
    m_radioCurrentWindow->setChecked(true);
    m_radioShownData->setChecked(true);
    m_radioPerChannel->setChecked(true);
    m_radioPerWindow->setEnabled(false);
    // The dialog's own view is tested as well, so the answer doesn't depend on it being among the
    // registered ones. One rosette view is enough to bar the choice of all windows and the channel
    // labels.
    const bool anyRosette = CSaveDataSetCore::AnyRosetteView(RegisteredViews(m_pView)) || ViewShowsRosettes();
    if (anyRosette) m_radioAllWindows->setEnabled(false);
    m_listAvailable->setEnabled(false);
    m_listSelected->setEnabled(false);
    m_listAvailable->clear();
    m_listSelected->clear();
    CGraphViewHost& host = GetGraphViewHost();
    if (m_pView) {
        // One lock spans the items, the start and the length, so all three describe the same state
        // of the view even if another thread moves its window.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (const std::string& item : CSaveDataSetCore::InitialSelectedItems(*m_pView))
            m_listSelected->addItem(QString::fromStdString(item));
        m_editStart->setText(QString::fromStdString(
            CSaveDataSetCore::StartText(m_pView->NowStartData, CExportTimeColumn::FromHost(host))));
        m_editLength->setText(QString::fromStdString(CSaveDataSetCore::LengthText(m_pView->m_nPoints)));
    } else {
        // OnOK parses both edits even while they are disabled, so they need valid numbers when
        // there is no view too.
        m_editStart->setText("0");
        m_editLength->setText("1");
    }
    m_editStart->setEnabled(false);
    m_editLength->setEnabled(false);
    m_comboChannelSuffix->setCurrentIndex(0);
    m_comboWindowSuffix->setCurrentIndex(0);
    m_checkTime->setEnabled(m_bEnableTime);
    m_checkLabels->setEnabled(m_bEnableLabels);
    m_checkFolder->setEnabled(m_bEnableFolder);
    // Must follow the line that applies m_bEnableLabels, which would otherwise switch the box on
    // again.
    if (anyRosette) m_checkLabels->setEnabled(false);
    m_checkLabels->setChecked(m_bSaveLabels);
    m_checkFolder->setChecked(m_bCreateFolder);
    m_checkTime->setChecked(m_bSaveTime);
}

// 0 is the current window, 1 all windows, 2 the selected channels. The lists can be used only with
// 2, and one file per window can be chosen only with 1.
void CDlgSaveDataSet::OnChannelRange(int range) {
    m_nChannelRange = range;
    m_listAvailable->setEnabled(range == 2);
    m_listSelected->setEnabled(range == 2);
    // A per-window choice made before keeps its check while disabled.
    m_radioPerWindow->setEnabled(range == 1);
}

// 0 is the shown data, 1 all of it, 2 the section typed in. Disabling an edit keeps its text, so a
// typed section is still there when the user comes back to 2.
void CDlgSaveDataSet::OnDataRange(int range) {
    m_nDataRange = range;
    m_editStart->setEnabled(range == 2);
    m_editLength->setEnabled(range == 2);
}

std::vector<std::string> CDlgSaveDataSet::ItemTexts(const QListWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

void CDlgSaveDataSet::MoveSelected(QListWidget* from, QListWidget* to) {
    // Items are identified by their text. The first pass copies the selected texts to the target;
    // the second deletes each source row whose text the target now holds, so an unselected row
    // with such a text goes too.
    for (QListWidgetItem* item : from->selectedItems()) to->addItem(item->text());
    // Runs from the end because taking a row shifts those after it: with rows 1 and 2 to remove,
    // taking 1 first would turn 2 into 1 and the loop would step over it.
    for (int i = from->count() - 1; i >= 0; --i)
        if (!to->findItems(from->item(i)->text(), Qt::MatchExactly).isEmpty()) delete from->takeItem(i);
}

void CDlgSaveDataSet::OnAddSelected() { MoveSelected(m_listAvailable, m_listSelected); }
void CDlgSaveDataSet::OnRemoveSelected() { MoveSelected(m_listSelected, m_listAvailable); }

void CDlgSaveDataSet::OnMoveCurrent(QListWidget* from) {
    QListWidget* to = from == m_listAvailable ? m_listSelected : m_listAvailable;
    QListWidgetItem* item = from->currentItem();
    if (!item) return;
    // The text is copied before the item is deleted. takeItem gives up the list's ownership, so
    // the delete is needed to free the item.
    const QString text = item->text();
    delete from->takeItem(from->row(item));
    to->addItem(text);
}

void CDlgSaveDataSet::OnOK() {
    double seconds = 0.0;
    int lengthK = 1;
    // Both edits are parsed into locals first, so a refused text returns with no member changed
    // and the dialog still open.
    if (!CSaveDataSetCore::ParseStartSeconds(m_editStart->text().toStdString(), &seconds)) return;
    if (!CSaveDataSetCore::ParseLengthK(m_editLength->text().toStdString(), &lengthK)) return;
    m_fStartSeconds = seconds;
    m_nLengthK = lengthK;
    m_bSaveLabels = m_checkLabels->isChecked();
    m_bCreateFolder = m_checkFolder->isChecked();
    m_bSaveTime = m_checkTime->isChecked();
    m_nChannelSuffix = m_comboChannelSuffix->currentIndex();
    m_nWindowSuffix = m_comboWindowSuffix->currentIndex();
    // Read from the radios: a per-window choice survives a later change of
    // the channel range that disabled its radio.
    m_nSaveMode = m_radioPerWindow->isChecked() ? 1 : m_radioOneFile->isChecked() ? 2 : 0;
    // A working copy made by Choices(), which reads the members, so it has to come after the
    // assignments above. If ApplyOk refuses, the flags, start sample and count in the members keep
    // their former values.
    SaveDataChoices c = Choices();
    CGraphViewHost& host = GetGraphViewHost();
    if (!CSaveDataSetCore::ApplyOk(&c, m_fStartSeconds, m_nLengthK, ItemTexts(m_listSelected),
                                   ViewShowsRosettes(), host.GetTotalDataCount(),
                                   CExportTimeColumn::FromHost(host)))
        return;
    // The flags, the start sample and the count are what comes back from the working copy. Any
    // further result of ApplyOk has to be copied here as well to reach Choices().
    std::copy(std::begin(c.m_bChannelSelected), std::end(c.m_bChannelSelected), m_bChannelSelected);
    m_nStartSample = c.m_nStartSample;
    m_nSampleCount = c.m_nSampleCount;
    // Set before closing, as ModalResult ignores the code it is given and answers from m_nResult.
    m_nResult = IDOK;
    accept();
}

void CDlgSaveDataSet::OnCancel() {
    m_nResult = IDCANCEL;
    // The base class's version on purpose: the override calls OnCancel, and going through it would
    // never end.
    QDialog::reject();
}

// Built from the members, not the controls, so changes to edits, check boxes and save mode show
// here only after OnOK has taken them. m_nChannelSuffix isn't passed on.
SaveDataChoices CDlgSaveDataSet::Choices() const {
    SaveDataChoices c;
    c.m_nChannelRange = m_nChannelRange;
    c.m_nDataRange = m_nDataRange;
    c.m_nSaveMode = m_nSaveMode;
    c.m_bSaveLabels = m_bSaveLabels;
    c.m_bCreateFolder = m_bCreateFolder;
    c.m_bSaveTime = m_bSaveTime;
    // -1, the value before any OK and the index of a combo box with nothing chosen, becomes 0, the
    // first entry.
    c.m_nWindowSuffix = m_nWindowSuffix < 0 ? 0 : m_nWindowSuffix;
    c.m_nStartSample = m_nStartSample;
    c.m_nSampleCount = m_nSampleCount;
    // std::copy doesn't check the target's length, so the array in SaveDataChoices must hold at
    // least kFlagCount entries, the size of the member copied here.
    std::copy(std::begin(m_bChannelSelected), std::end(m_bChannelSelected), c.m_bChannelSelected);
    return c;
}
