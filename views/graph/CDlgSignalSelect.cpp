/*
 * Lets the user pick which signals a graph view draws, moving them between list boxes as display
 * text and turning that text back into channel numbers on OK. OnInitDialog runs at the end of the
 * constructor and fills the lists from the view, which is read and not written. The add and remove
 * handlers then keep the lists, the mode m_nXYMode and the common kind m_nKind in step; kind 0
 * means that no kind is fixed yet. OnOK validates the lists and rebuilds m_nChannels and
 * m_nSelected from them, so the result is complete after an accepted close.
 */
#include "views/graph/CDlgSignalSelect.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "model/ChannelModel.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"
#include "views/graph/CGraphFrameHost.h"

namespace {
// The prefix and the mark are written into item texts and searched for again by KindOf and OnOK,
// so formatting and parsing must change together.
constexpr const char* kRosettePrefix = "应变花";
constexpr const char* kVirtualMark = "虚拟";
constexpr const char* kMixedKinds = "同一窗口内必须显示相同类型的信号";

QString Q(const std::string& s) { return QString::fromStdString(s); }

QListWidget* MakeList() {
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}
}  // namespace

CDlgSignalSelect::CDlgSignalSelect(QWidget* parent, const CGraphViewState* view)
    : CModalDialog(parent), m_pView(view) {
    setWindowTitle(QStringLiteral("显示信号选择"));
    m_listAvailable = MakeList();
    m_listX = MakeList();
    m_listY = MakeList();
    m_radioNormal = new QRadioButton(QStringLiteral("普通绘图方式"));
    m_radioXY = new QRadioButton(QStringLiteral("X-Y记录方式"));
    m_radioSameX = new QRadioButton(QStringLiteral("同一X轴记录方式"));
    m_radioSameX->hide();  // never shown: the mode comes only from a view that has it
    // The hidden button belongs to the exclusive group too, so a click on a visible one unchecks
    // it.
    auto* group = new QButtonGroup(this);
    group->addButton(m_radioNormal);
    group->addButton(m_radioXY);
    group->addButton(m_radioSameX);
    m_btnAddX = new QPushButton(QStringLiteral(">>"));
    m_btnRemoveX = new QPushButton(QStringLiteral("<<"));
    m_btnAddY = new QPushButton(QStringLiteral(">>"));
    m_btnRemoveY = new QPushButton(QStringLiteral("<<"));
    m_labelY = new QLabel(QStringLiteral("(Y轴通道)"));
    m_btnOk = new QPushButton(QStringLiteral("确认(&S)"));
    m_btnCancel = new QPushButton(QStringLiteral("取消(&C)"));
    m_btnOk->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("可选信号")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("已选信号(X轴通道)")), 0, 2);
    grid->addWidget(m_labelY, 0, 4);
    grid->addWidget(m_listAvailable, 1, 0);
    auto* mid1 = new QVBoxLayout;
    mid1->addStretch();
    mid1->addWidget(m_btnAddX);
    mid1->addWidget(m_btnRemoveX);
    mid1->addStretch();
    grid->addLayout(mid1, 1, 1);
    grid->addWidget(m_listX, 1, 2);
    auto* mid2 = new QVBoxLayout;
    mid2->addStretch();
    mid2->addWidget(m_btnAddY);
    mid2->addWidget(m_btnRemoveY);
    mid2->addStretch();
    grid->addLayout(mid2, 1, 3);
    grid->addWidget(m_listY, 1, 4);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_radioNormal);
    bottom->addWidget(m_radioXY);
    bottom->addWidget(m_radioSameX);
    bottom->addStretch();
    bottom->addWidget(m_btnOk);
    bottom->addWidget(m_btnCancel);
    // The lists and buttons were made without a parent; joining their layouts to the one installed
    // on the dialog makes the dialog own them.
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(bottom);

    connect(m_radioNormal, &QRadioButton::clicked, this, [this] { OnNormalMode(); });
    connect(m_radioXY, &QRadioButton::clicked, this, [this] { OnXYMode(); });
    connect(m_listAvailable, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { OnDblClkAvailable(i); });
    connect(m_listX, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { OnDblClkChosen(i); });
    connect(m_listY, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { OnDblClkY(i); });
    connect(m_btnAddX, &QPushButton::clicked, this, [this] { OnAddX(); });
    connect(m_btnRemoveX, &QPushButton::clicked, this, [this] { OnRemoveX(); });
    connect(m_btnAddY, &QPushButton::clicked, this, [this] { OnAddY(); });
    connect(m_btnRemoveY, &QPushButton::clicked, this, [this] { OnRemoveY(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must be set before OnInitDialog, which offers rosette groups depending on it; without a
    // frame the flag stays false.
    if (CGraphFrameHost* frame = GetGraphFrameHost()) m_bShowRosettes = frame->GetRosetteDisplayState() == 1;
    OnInitDialog();
}

CDlgSignalSelect::~CDlgSignalSelect() = default;

// The chosen lists are filled before the offered one, because the rosette loop looks in m_listX
// for groups already taken.
int CDlgSignalSelect::OnInitDialog() {
    m_listAvailable->clear();
    m_listX->clear();
    m_listY->clear();
    if (!m_pView) return 0;
    const CGraphViewState& v = *m_pView;
    m_nKind = v.LineType;
    m_nXYMode = v.DrawMode;
    m_nSameX = v.XYIsSameX;

    if (m_nXYMode == 0) {
        m_radioNormal->setChecked(true);
    } else if (m_nSameX) {
        m_radioSameX->setEnabled(true);
        m_radioSameX->setChecked(true);
    } else {
        m_radioXY->setChecked(true);
    }

    // m_nChannels has eight entries, so at most eight lines are taken over; a negative count gives
    // none.
    const int lines = std::clamp(v.LineCount, 0, 8);
    for (int i = 0; i < lines; ++i) {
        const int c = v.LineData[i];
        // LineData alternates X and Y channels: 5, 9, 5, 12 puts the labels of 5 and 5 into the X
        // list and those of 9 and 12 into the Y list.
        if (m_nXYMode) {
            if (c < 0 || c >= kMaxChannels) continue;
            (i % 2 == 0 ? m_listX : m_listY)->addItem(Q(GetChannelLabel(c)));
            m_nSelected[c] = 1;
        } else if (m_nKind >= 3) {
            m_listX->addItem(Q(StrFormat("%s%d", kRosettePrefix, c)));
        } else if (m_nKind == 2 && c >= 128 && c <= 255) {
            // Virtual channels are stored as 128 to 255 and shown from 1: 128 reads CH001, 139
            // reads CH012. OnOK reverses this by adding 127.
            m_listX->addItem(Q(StrFormat("%sCH%03d", kVirtualMark, c - 127)));
        } else {
            m_listX->addItem(Q(GetChannelLabel(c)));
            if (c >= 0 && c < kMaxChannels) m_nSelected[c] = 1;
        }
    }

    const int n = std::clamp(static_cast<int>(g_channelCount), 0, kMaxChannels);
    // Measured and virtual channels are offered even when already chosen, so one signal can be
    // chosen twice; rosette groups in the chosen list are left out below.
    for (int k = 0; k < n; ++k) m_listAvailable->addItem(Q(GetChannelLabel(g_channelList[k])));
    CGraphViewHost& host = GetGraphViewHost();
    for (int i = 0; i < host.GetVirtualChannelCount(); ++i)
        m_listAvailable->addItem(Q(StrFormat("%sCH%03d", kVirtualMark, i + 1)));
    if (m_bShowRosettes) {
        for (int j = 1; j <= host.GetRosetteGroupCount(); ++j) {
            if (!host.IsRosetteGroupDefined(j)) continue;
            const QString text = Q(StrFormat("%s%d", kRosettePrefix, j));
            if (m_listX->findItems(text, Qt::MatchExactly).isEmpty()) m_listAvailable->addItem(text);
        }
    }
    // Derived signals have no X-Y display: the choice stays off until the
    // chosen list is emptied, as after a double click on one.
    if (m_nKind == 2 || m_nKind == 3) m_radioXY->setEnabled(false);
    UpdateYControls();
    return 1;
}

// Must follow a change of m_nXYMode, which does not touch the Y controls by itself.
void CDlgSignalSelect::UpdateYControls() {
    const bool xy = m_nXYMode != 0;
    m_labelY->setEnabled(xy);
    m_listY->setEnabled(xy);
    m_btnAddY->setEnabled(xy);
    m_btnRemoveY->setEnabled(xy);
}

// The whole text must equal a defined group's name, so group 1 does not claim the text of group
// 12. Text that matches no defined group and lacks the virtual mark counts as measured without
// being parsed.
int CDlgSignalSelect::KindOf(const std::string& text) const {
    CGraphViewHost& host = GetGraphViewHost();
    for (int j = 1; j <= host.GetRosetteGroupCount(); ++j)
        if (host.IsRosetteGroupDefined(j) && text == StrFormat("%s%d", kRosettePrefix, j)) return 3;
    if (text.find(kVirtualMark) != std::string::npos) return 2;
    return 1;
}

bool CDlgSignalSelect::Inform(const char* text) {
    VQMessageBox(text, MsgButtons::Ok, MsgIcon::Information);
    return false;
}

// Must run before the signal is added and before the caller tests m_nXYMode, which it may reset.
// The first signal fixes the kind; a refused one changes nothing.
bool CDlgSignalSelect::TakeKind(const QString& text) {
    const int kind = KindOf(text.toStdString());
    if (m_nKind != 0 && m_nKind != kind) {
        VQMessageBox(kMixedKinds, MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    m_nKind = kind;
    if (kind == 2 || kind == 3) {
        // Derived signals have no X-Y display.
        m_radioNormal->setChecked(true);
        m_radioXY->setChecked(false);
        m_radioXY->setEnabled(false);
        // setChecked does not emit clicked, so OnNormalMode does not run and the mode and Y
        // controls are set here.
        m_nXYMode = 0;
        UpdateYControls();
    }
    return true;
}

void CDlgSignalSelect::OnDblClkAvailable(QListWidgetItem* item) {
    if (!item) return;
    const QString text = item->text();
    if (!TakeKind(text)) return;
    // In the normal mode the X list alone carries the choice; OnOK takes no signal from the Y list
    // then.
    if (m_nXYMode == 0) {
        m_listX->addItem(text);
    } else if (m_nSameX) {
        (m_listX->count() > 0 ? m_listY : m_listX)->addItem(text);
        // The shared X channel is repeated once per Y row so that rows pair by index: with A in X,
        // adding B and then C gives X as A, A and Y as B, C. Its text is copied before clear()
        // deletes the items.
        if (m_listY->count() > 0) {
            const QString x = m_listX->item(0)->text();
            m_listX->clear();
            for (int i = 0; i < m_listY->count(); ++i) m_listX->addItem(x);
        }
    } else {
        // X and Y alternate.
        (m_listX->count() > m_listY->count() ? m_listY : m_listX)->addItem(text);
    }
}

// takeItem hands the item to the caller, hence the delete. Going from the end keeps the rows still
// to be visited in place.
void CDlgSignalSelect::RemoveText(QListWidget* list, const QString& text) {
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->text() == text) delete list->takeItem(i);
}

// Takes one X row, but every Y row that names the same signal; other X rows with that text stay.
// Once the X list is empty the kind is free again and X-Y can be chosen.
void CDlgSignalSelect::RemoveXRow(int row) {
    if (row < 0 || row >= m_listX->count()) return;
    const QString text = m_listX->item(row)->text();
    delete m_listX->takeItem(row);
    RemoveText(m_listY, text);
    if (m_listX->count() == 0) {
        m_nKind = 0;
        m_radioXY->setEnabled(true);
    }
}

void CDlgSignalSelect::OnDblClkChosen(QListWidgetItem* item) {
    if (item) RemoveXRow(m_listX->row(item));
}

// The text is copied first because RemoveText deletes the clicked item itself. The signal leaves
// both lists in all its rows, whereas OnRemoveY takes just the selected Y rows.
void CDlgSignalSelect::OnDblClkY(QListWidgetItem* item) {
    if (!item) return;
    const QString text = item->text();
    RemoveText(m_listY, text);
    RemoveText(m_listX, text);
    if (m_listX->count() == 0) {
        m_nKind = 0;
        m_radioXY->setEnabled(true);
    }
}

void CDlgSignalSelect::OnAddX() {
    // Each signal is checked as a double click checks it: the first of
    // another kind stops the adding with the same message.
    for (int row = 0; row < m_listAvailable->count(); ++row) {
        QListWidgetItem* item = m_listAvailable->item(row);
        if (!item->isSelected()) continue;
        // Signals added before the refused one stay chosen.
        if (!TakeKind(item->text())) break;
        m_listX->addItem(item->text());
    }
}

void CDlgSignalSelect::OnRemoveX() {
    // The selected X items go as a double click on each would take them.
    for (int row = m_listX->count() - 1; row >= 0; --row)
        if (m_listX->item(row)->isSelected()) RemoveXRow(row);
}

// Y channels come from the rows selected in the X list, which stay there; no kind check is made,
// since they were already part of the choice.
void CDlgSignalSelect::OnAddY() {
    for (QListWidgetItem* item : m_listX->selectedItems()) m_listY->addItem(item->text());
}

void CDlgSignalSelect::OnRemoveY() {
    for (int row = m_listY->count() - 1; row >= 0; --row)
        if (m_listY->item(row)->isSelected()) delete m_listY->takeItem(row);
}

// Undoes the repetition of a shared X channel: two equal leading rows are its sign, and A, A, A
// shrinks to A. With fewer than two rows, or different leading ones, the list is untouched.
void CDlgSignalSelect::ReduceSameXList() {
    if (m_listX->count() >= 2 && m_listX->item(0)->text() == m_listX->item(1)->text())
        while (m_listX->count() > 1) delete m_listX->takeItem(m_listX->count() - 1);
}

// m_nSameX keeps its value; OnDblClkAvailable tests m_nXYMode first, so it has no effect there
// while the mode is 0.
void CDlgSignalSelect::OnNormalMode() {
    m_nXYMode = 0;
    UpdateYControls();
    ReduceSameXList();
}

// Choosing X-Y by hand ends the shared X mode, so later double clicks alternate between the lists.
void CDlgSignalSelect::OnXYMode() {
    m_nXYMode = 1;
    m_nSameX = 0;
    UpdateYControls();
    ReduceSameXList();
}

// Counts are checked before kinds, and each early return leaves the dialog open. The limit of
// eight matches the size of m_nChannels.
void CDlgSignalSelect::OnOK() {
    const int nX = m_listX->count();
    const int nY = m_listY->count();
    if (m_nXYMode) {
        if (nX == 0) return void(Inform("X轴未选择通道!"));
        if (nY == 0) return void(Inform("Y轴未选择通道!"));
        if (nX + nY > 8) return void(Inform("最多允许选择八个通道的信号"));
        if ((nX + nY) % 2 != 0) return void(Inform("X-Y记录方式下必须要选择偶数个通道"));
    } else {
        if (nX == 0) return void(Inform("至少要选择一个通道的信号"));
        if (nX > 8) return void(Inform("最多允许选择八个通道的信号"));
    }

    // No chosen signal is left out without a word: a list that holds
    // signals of two kinds (or, for X-Y, anything but measured channels)
    // stays open with the message of the double click.
    auto measured = [](const QListWidget* list, int n) {
        for (int i = 0; i < n; ++i) {
            const int c = ParseChannelLabel(list->item(i)->text().toStdString());
            if (c < 0 || c >= kMaxChannels) return false;
        }
        return true;
    };
    // Both lists are parsed in full here because the pair loop below indexes m_nSelected with the
    // channel numbers without testing them.
    if (m_nXYMode) {
        if (!measured(m_listX, nX) || !measured(m_listY, nY)) return void(Inform(kMixedKinds));
    } else {
        // Kind 0 can remain here when the view's lines came with it and no signal was added since;
        // the first row then decides.
        const int kind = m_nKind != 0 ? m_nKind : KindOf(m_listX->item(0)->text().toStdString());
        for (int i = 0; i < nX; ++i)
            if (KindOf(m_listX->item(i)->text().toStdString()) != kind) return void(Inform(kMixedKinds));
        m_nKind = kind;
    }

    // OnInitDialog marked the view's channels and removals do not clear those marks, so the table
    // is rebuilt from the lists.
    std::fill(std::begin(m_nSelected), std::end(m_nSelected), 0);
    int count = 0;
    if (m_nXYMode) {
        // An X-Y display shows measured pairs, whatever the lists were
        // filled with last.
        m_nKind = 1;
        // Pairs are stored in the order OnInitDialog reads: X rows 5, 6 with Y rows 9, 12 give 5,
        // 9, 6, 12.
        for (int i = 0; i < std::min(nX, nY); ++i) {
            const int x = ParseChannelLabel(m_listX->item(i)->text().toStdString());
            const int y = ParseChannelLabel(m_listY->item(i)->text().toStdString());
            m_nChannels[count++] = x;
            m_nChannels[count++] = y;
            m_nSelected[x] = m_nSelected[y] = 1;
        }
    } else {
        const std::string prefix = kRosettePrefix;
        for (int i = 0; i < nX; ++i) {
            const std::string text = m_listX->item(i)->text().toStdString();
            int c = -1;
            if (m_nKind >= 3) {
                // atoi gives 0 when no digits follow the prefix; the next test turns that into -1,
                // which is not stored.
                if (text.compare(0, prefix.size(), prefix) == 0) c = std::atoi(text.c_str() + prefix.size());
                if (c < 1) c = -1;
            } else if (m_nKind == 2) {
                // The last three characters are the digits written by CH%03d: CH012 gives 12 + 127
                // = 139. Number 0 would give 127, below the virtual range, and is dropped.
                if (text.find(kVirtualMark) != std::string::npos && text.size() >= 3)
                    c = std::atoi(text.substr(text.size() - 3).c_str()) + 127;
                if (c < 128) c = -1;
            } else {
                c = ParseChannelLabel(text);
                if (c >= 0) m_nSelected[c] = 1;
            }
            if (c >= 0) m_nChannels[count++] = c;
        }
    }
    // Only lines that name a signal count; a list of nothing usable stays open.
    if (count == 0) return void(Inform("至少要选择一个通道的信号"));
    m_nLineCount = count;
    // The qualified call bypasses this class's accept(), which calls OnOK and would recurse
    // without end.
    QDialog::accept();
}
