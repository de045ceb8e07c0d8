/*
 * Lets the user sort channels into a shown and an available list and turns the result into flags
 * by channel number. The constructor builds the controls and then calls OnInitDialog, which fills
 * both lists from the view's channels and the active channel list. Moves work on the label texts
 * alone; only OnOK parses the shown labels back into channel numbers and rewrites m_nChosen, which
 * the caller reads after an accepted dialog.
 */
#include "views/bar/CDlgBarSignalSelect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ChannelModel.h"
#include "panels/core/CBarIndicatorState.h"
#include "platform/MessageBox.h"

CDlgBarSignalSelect::CDlgBarSignalSelect(const CBarIndicatorState* view, QWidget* parent)
    : CModalDialog(parent), m_pView(view) {
    setWindowTitle(QStringLiteral("信号选择"));
    auto* top = new QHBoxLayout;
    // Both columns are built alike; the new list is handed back through the pointer, so the member
    // is set before the signals are connected.
    auto column = [](const char* label, QListWidget** list) {
        auto* v = new QVBoxLayout;
        v->addWidget(new QLabel(QString::fromUtf8(label)));
        *list = new QListWidget;
        (*list)->setSortingEnabled(true);
        (*list)->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->addWidget(*list);
        return v;
    };
    top->addLayout(column("可选信号", &m_listAvailable));
    auto* mid = new QVBoxLayout;
    mid->addStretch();
    m_btnAdd = new QPushButton(QStringLiteral(">>"));
    m_btnRemove = new QPushButton(QStringLiteral("<<"));
    mid->addWidget(m_btnAdd);
    mid->addWidget(m_btnRemove);
    mid->addStretch();
    top->addLayout(mid);
    top->addLayout(column("已选信号", &m_listChosen));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnOk = new QPushButton(QStringLiteral("确认"));
    m_btnCancel = new QPushButton(QStringLiteral("取消"));
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_listAvailable, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveItem(m_listAvailable, m_listChosen, item); });
    connect(m_listChosen, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveItem(m_listChosen, m_listAvailable, item); });
    // Must come last, because it fills the two lists created above.
    OnInitDialog();
}

// m_nChosen doubles as a "seen" mark here. With the view showing 3, 5, 3 and channels 3, 4, 5
// active, the shown list gets 3 and 5 once each and the available list gets 4. A shown channel is
// listed even if it is no longer active.
void CDlgBarSignalSelect::OnInitDialog() {
    m_listAvailable->clear();
    m_listChosen->clear();
    std::fill(std::begin(m_nChosen), std::end(m_nChosen), 0);
    if (m_pView) {
        for (int j = 0; j < m_pView->m_nChannelCount; ++j) {
            const int c = m_pView->m_nChannels[j];
            // The range test has to precede the array access; a repeated channel is dropped by the
            // flag.
            if (c < 0 || c >= kMaxChannels || m_nChosen[c]) continue;
            m_nChosen[c] = 1;
            m_listChosen->addItem(QString::fromStdString(GetChannelLabel(c)));
        }
    }
    const int n = std::clamp(static_cast<int>(g_channelCount), 0, kMaxChannels);
    for (int k = 0; k < n; ++k) {
        const int c = g_channelList[k];
        if (c >= 0 && c < kMaxChannels && !m_nChosen[c])
            m_listAvailable->addItem(QString::fromStdString(GetChannelLabel(c)));
    }
}

void CDlgBarSignalSelect::MoveItem(QListWidget* from, QListWidget* to, QListWidgetItem* item) {
    if (!item) return;
    // The text is copied first because the next line frees the item. takeItem passes ownership to
    // the caller, hence the delete.
    const QString text = item->text();
    delete from->takeItem(from->row(item));
    if (to->findItems(text, Qt::MatchExactly).isEmpty()) to->addItem(text);
}

// The first loop only adds, so the selected item pointers stay valid; deletion waits for the
// second pass. That pass matches by text, so it also clears an unselected item of `from` that `to`
// already holds.
void CDlgBarSignalSelect::MoveSelected(QListWidget* from, QListWidget* to) {
    // Every selected item goes over; then whatever `to` holds leaves `from`.
    for (QListWidgetItem* item : from->selectedItems())
        if (to->findItems(item->text(), Qt::MatchExactly).isEmpty()) to->addItem(item->text());
    for (int i = to->count() - 1; i >= 0; --i)
        for (QListWidgetItem* same : from->findItems(to->item(i)->text(), Qt::MatchExactly))
            delete from->takeItem(from->row(same));
}

void CDlgBarSignalSelect::OnAdd() { MoveSelected(m_listAvailable, m_listChosen); }

void CDlgBarSignalSelect::OnRemove() { MoveSelected(m_listChosen, m_listAvailable); }

void CDlgBarSignalSelect::OnOK() {
    // Exactly kMaxBars channels pass and one more is refused. The return comes before m_nChosen is
    // touched, so the lists and flags stay as they were.
    if (m_listChosen->count() >= CBarIndicatorState::kMaxBars + 1) {
        VQMessageBox(kTooManyText, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    std::fill(std::begin(m_nChosen), std::end(m_nChosen), 0);
    for (int i = 0; i < m_listChosen->count(); ++i) {
        // The label is the only link back to the channel, so GetChannelLabel and ParseChannelLabel
        // must agree; a result out of range is skipped.
        const int c = ParseChannelLabel(m_listChosen->item(i)->text().toStdString());
        if (c >= 0 && c < kMaxChannels) m_nChosen[c] = 1;
    }
    // The base method is named outright because the accept() of this class calls OnOK again.
    QDialog::accept();
}
