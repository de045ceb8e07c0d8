/*
 * Shows the table kept by m_pCore as a grid with tabs below it, and edits cells through one line
 * edit and one drop-down list laid over the grid. User events are handed to the core; Sync then
 * redraws the grid if the core's revision has changed and shows the editor the core names. Core
 * indices are one higher than the grid's, because core row 0 holds the titles. m_bEditOpen and
 * m_bListOpen tell whether an editor is live, while m_bSyncing and m_bPlacing keep the bar's own
 * changes from being taken for user actions.
 */
#include "panels/CChannelParamBar.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/RunState.h"
#include "panels/core/CChannelParamHost.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The core is built on *m_pHost. Members are initialised in the order of their declaration, not of
// this list, so m_pHost has to be declared before m_pCore.
CChannelParamBar::CChannelParamBar(std::unique_ptr<CChannelParamHost> host, QWidget* parent)
    : QWidget(parent), m_pHost(std::move(host)), m_pCore(std::make_unique<CChannelParamBarCore>(*m_pHost)) {
    setObjectName(QStringLiteral("ChannelParamBar%1").arg(kTemplateId));
    setWindowTitle(QStringLiteral("通道参数栏"));

    m_pGrid = new QTableWidget(this);
    m_pGrid->setObjectName(QStringLiteral("Grid%1").arg(kGridId));
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pGrid->setWordWrap(false);
    m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pGrid->horizontalHeader()->setStretchLastSection(false);
    // sectionClicked is emitted only for clickable sections, and OnHeaderClicked depends on it.
    m_pGrid->horizontalHeader()->setSectionsClickable(true);
    m_pGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pGrid->verticalHeader()->setFixedWidth(14);
    m_pGrid->verticalHeader()->setDefaultSectionSize(m_pGrid->fontMetrics().height() + 10);
    // The grid's own background; filled cells are white.
    QPalette pal = m_pGrid->palette();
    pal.setColor(QPalette::Base, QColor(200, 200, 200));
    m_pGrid->setPalette(pal);
    m_pGrid->viewport()->installEventFilter(this);
    m_pGrid->installEventFilter(this);

    m_pTabs = new QTabBar(this);
    m_pTabs->setObjectName(QStringLiteral("Tabs%1").arg(kTabId));
    m_pTabs->setShape(QTabBar::RoundedSouth);
    m_pTabs->setExpanding(false);
    // A click on a tab therefore does not take the focus from an open edit; OnTabSelChange commits
    // the text itself.
    m_pTabs->setFocusPolicy(Qt::NoFocus);

    // Both editors are children of the viewport, so the rectangle from visualRect can be used as
    // their geometry without conversion.
    m_pEdit = new QLineEdit(m_pGrid->viewport());
    m_pEdit->setObjectName(QStringLiteral("Edit%1").arg(kEditId));
    m_pEdit->hide();
    m_pEdit->installEventFilter(this);

    m_pList = new QComboBox(m_pGrid->viewport());
    m_pList->setObjectName(QStringLiteral("List%1").arg(kListId));
    m_pList->setEditable(false);
    m_pList->hide();
    m_pList->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(m_pTabs, 0);

    BuildTabs();
    connect(m_pTabs, &QTabBar::currentChanged, this, &CChannelParamBar::OnTabSelChange);
    connect(m_pGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
    connect(m_pGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
    // activated reports a choice by the user, even of the entry already selected, and stays silent
    // when Sync sets the index in code.
    connect(m_pList, QOverload<int>::of(&QComboBox::activated), this, &CChannelParamBar::OnListActivated);
    connect(m_pGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CChannelParamBar::OnHeaderClicked);
    // Room for six rows and the tab bar: a font height of 16 gives rows of 26 and thus 156 pixels
    // plus the tabs.
    setMinimumHeight(m_pGrid->verticalHeader()->defaultSectionSize() * 6 + m_pTabs->sizeHint().height());
}

// The child widgets are destroyed by the QWidget base, after m_pCore and m_pHost are gone. A late
// signal or focus change would then run a handler on a dead core, so connections and event filters
// are cut here.
CChannelParamBar::~CChannelParamBar() {
    // Nothing may reach the core while the children go.
    disconnect(m_pGrid->verticalScrollBar(), nullptr, this, nullptr);
    disconnect(m_pGrid->horizontalScrollBar(), nullptr, this, nullptr);
    disconnect(m_pTabs, nullptr, this, nullptr);
    disconnect(m_pList, nullptr, this, nullptr);
    disconnect(m_pGrid->horizontalHeader(), nullptr, this, nullptr);
    m_bEditOpen = false;
    m_bListOpen = false;
    m_pEdit->removeEventFilter(this);
    m_pList->removeEventFilter(this);
    m_pGrid->viewport()->removeEventFilter(this);
    m_pGrid->removeEventFilter(this);
}

void CChannelParamBar::BuildTabs() {
    // Removing and adding tabs changes the current index; unblocked, that would run OnTabSelChange
    // and switch the core's tab while the bar is only being rebuilt.
    const QSignalBlocker block(m_pTabs);
    while (m_pTabs->count() > 0) m_pTabs->removeTab(0);
    for (int t = 0; t < kParamBarTabCount; ++t) m_pTabs->addTab(QString::fromUtf8(GetParamBarTabName(t)));
    m_pTabs->setCurrentIndex(m_pCore->CurrentTab());
}

void CChannelParamBar::Refresh() {
    setWindowTitle(QStringLiteral("通道参数栏"));
    // An editor still open when a run starts is closed: nothing it holds may
    // reach the table the run reads.
    if (g_bSampling || g_bPlayback) {
        // Both sides must be told: DropEditors discards the widgets' contents without a commit,
        // and the core is told because Sync below follows its OpenEditor.
        DropEditors();
        m_pCore->HideEditors();
    }
    BuildTabs();
    m_pCore->Refresh();
    Sync();
}

// Copies the core's texts into the grid. Core row 0 supplies the titles and core column 0 is not
// shown, so a 9 x 5 core table becomes 8 rows and 4 columns. An empty core table would give -1,
// which is raised to 0.
void CChannelParamBar::RenderGrid() {
    const CChannelParamBarCore& core = *m_pCore;
    const int rows = std::max(core.Rows() - 1, 0);
    const int cols = std::max(core.Cols() - 1, 0);
    if (m_pGrid->columnCount() != cols) m_pGrid->setColumnCount(cols);
    if (m_pGrid->rowCount() != rows) m_pGrid->setRowCount(rows);
    QStringList titles;
    for (int c = 1; c <= cols; ++c) titles << Q(core.TextMatrix(0, c));
    m_pGrid->setHorizontalHeaderLabels(titles);
    QStringList empty;
    for (int r = 0; r < rows; ++r) empty << QString();
    m_pGrid->setVerticalHeaderLabels(empty);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            // Cells are created on first use and then reused; a grid that has grown returns null
            // for its new cells.
            QTableWidgetItem* item = m_pGrid->item(r - 1, c - 1);
            if (!item) {
                item = new QTableWidgetItem();
                item->setTextAlignment(Qt::AlignCenter);
                item->setBackground(Qt::white);
                m_pGrid->setItem(r - 1, c - 1, item);
            }
            const QString text = Q(core.TextMatrix(r, c));
            if (item->text() != text) item->setText(text);
        }
    }
    // Marks this revision as shown, so that Sync skips the redraw until the core's number differs.
    m_nShownRevision = core.Revision();
}

void CChannelParamBar::Sync() {
    // Moving the focus between editors can lead back here through CommitEdit; the nested call must
    // not start a second pass.
    if (m_bSyncing) return;
    m_bSyncing = true;
    if (m_nShownRevision != m_pCore->Revision()) RenderGrid();
    switch (m_pCore->OpenEditor()) {
        case CChannelParamBarCore::Editor::None: DropEditors(); break;
        case CChannelParamBarCore::Editor::Edit:
            if (m_bListOpen) {
                m_bListOpen = false;
                m_pList->hide();
            }
            m_pEdit->setText(Q(m_pCore->EditText()));
            m_bEditOpen = true;
            PlaceEditor(m_pEdit);
            m_pEdit->selectAll();
            break;
        case CChannelParamBarCore::Editor::List: {
            if (m_bEditOpen) {
                // Lowered before hide, because hiding a focused edit sends FocusOut, and
                // CommitEdit would otherwise commit text that the core has already moved on from.
                m_bEditOpen = false;
                m_pEdit->hide();
            }
            const QSignalBlocker block(m_pList);
            m_pList->clear();
            for (const std::string& item : m_pCore->ListItems()) m_pList->addItem(Q(item));
            m_pList->setCurrentIndex(m_pCore->ListSelection());
            m_bListOpen = true;
            PlaceEditor(m_pList);
            break;
        }
    }
    m_bSyncing = false;
}

// Puts the editor over the anchor cell of the core's selection. An anchor outside the grid, for
// example core row 0, leaves the editor where it is.
void CChannelParamBar::PlaceEditor(QWidget* editor) {
    const int row = m_pCore->AnchorRow() - 1;
    const int col = m_pCore->CurrentColumn() - 1;
    if (row < 0 || row >= m_pGrid->rowCount() || col < 0 || col >= m_pGrid->columnCount()) return;
    const QModelIndex index = m_pGrid->model()->index(row, col);
    // scrollTo may move the scroll bars, and OnGridScroll would drop the very editor being placed.
    // The cell's rectangle is read only afterwards, since scrolling changes it.
    m_bPlacing = true;
    m_pGrid->scrollTo(index);
    m_bPlacing = false;
    editor->setGeometry(m_pGrid->visualRect(index));
    editor->raise();
    editor->show();
    editor->setFocus();
}

// Closes both editors and throws their contents away. The flags go down first, so the focus loss
// caused by hide finds nothing to commit.
void CChannelParamBar::DropEditors() {
    m_bEditOpen = false;
    m_bListOpen = false;
    m_pEdit->clear();
    m_pEdit->hide();
    {
        const QSignalBlocker block(m_pList);
        m_pList->clear();
    }
    m_pList->hide();
}

void CChannelParamBar::CommitEdit() {
    if (!m_bEditOpen) return;
    // Cleared before hide, whose FocusOut event calls this method again; the second call then
    // returns at once and the text reaches the core a single time. For the same reason callers may
    // call this whether or not an edit is open.
    m_bEditOpen = false;
    const std::string text = m_pEdit->text().toStdString();
    m_pEdit->hide();
    m_pCore->OnEditKillFocus(text);
    Sync();
}

// Passes the selected range to the core in its one-based indices: grid rows 2 to 4 in column 1
// become row 3, rowSel 5, col 2 and colSel 2. Without a selection nothing is sent. If no range
// holds the current cell, the last one is used.
void CChannelParamBar::ForwardClick(bool doubleClick) {
    const QList<QTableWidgetSelectionRange> ranges = m_pGrid->selectedRanges();
    if (ranges.isEmpty()) return;
    // The range that holds the current cell is the one just made.
    QTableWidgetSelectionRange range = ranges.last();
    const QModelIndex current = m_pGrid->currentIndex();
    for (const auto& r : ranges)
        if (current.isValid() && current.row() >= r.topRow() && current.row() <= r.bottomRow() &&
            current.column() >= r.leftColumn() && current.column() <= r.rightColumn())
            range = r;
    const int row = range.topRow() + 1, rowSel = range.bottomRow() + 1;
    const int col = range.leftColumn() + 1, colSel = range.rightColumn() + 1;
    if (doubleClick)
        m_pCore->OnGridDblClick(row, col, rowSel, colSel);
    else
        m_pCore->OnGridClick(row, col, rowSel, colSel);
    Sync();
}

void CChannelParamBar::OnHeaderClicked(int section) {
    // A title selects the whole column: the edit goes to every row.
    CommitEdit();
    // Without rows the call below would pass a range from 1 to 0. With eight rows, section 2 gives
    // OnGridClick(1, 3, 8, 3).
    if (m_pGrid->rowCount() < 1) return;
    m_pCore->OnGridClick(1, section + 1, m_pGrid->rowCount(), section + 1);
    Sync();
}

void CChannelParamBar::OnTabSelChange(int index) {
    // Comes first, while the core is still on the tab the text was typed for.
    CommitEdit();
    // Another tab's columns: the old selection means nothing there.
    m_pGrid->clearSelection();
    m_pCore->OnTabSelChange(index);
    Sync();
}

void CChannelParamBar::OnGridScroll() {
    // Scrolling done by PlaceEditor or during Sync is the bar's own and must not close the editor.
    if (m_bPlacing || m_bSyncing) return;
    if (!m_bEditOpen && !m_bListOpen) return;
    // What the edit held is dropped.
    DropEditors();
    m_pCore->OnGridScroll();
}

void CChannelParamBar::OnListActivated(int index) {
    if (!m_bListOpen) return;
    // Marks the list closed before it is hidden and before the core acts; Sync raises the flag
    // again if the core still wants a list.
    m_bListOpen = false;
    m_pList->hide();
    m_pCore->OnListSelChange(index);
    Sync();
    m_pGrid->setFocus();
}

void CChannelParamBar::OnRepeatForRemaining() { m_pCore->OnRepeatForRemaining(); }

// The menu is built anew each time and takes its tick from the core. exec returns null when the
// menu is dismissed, so the setting changes only if the entry is chosen.
void CChannelParamBar::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* repeat = menu.addAction(QStringLiteral("剩余通道重复一致"));
    repeat->setData(kRepeatCommand);
    repeat->setCheckable(true);
    repeat->setChecked(m_pCore->RepeatForRemaining());
    if (menu.exec(event->globalPos()) == repeat) OnRepeatForRemaining();
    event->accept();
}

// Returns true when the key is used up and must not reach the editor. Enter commits the edit but
// closes the list without taking its entry; Escape discards either one. Left and Right stay with
// the edit and are swallowed for the list, and Up and Down move the editor to another row through
// the core.
bool CChannelParamBar::HandleEditorKey(QObject* editor, int key) {
    const bool isEdit = editor == m_pEdit;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (isEdit) {
                CommitEdit();
            } else {
                DropEditors();
                m_pCore->HideEditors();
            }
            m_pGrid->setFocus();
            return true;
        case Qt::Key_Escape:
            DropEditors();
            m_pCore->HideEditors();
            m_pGrid->setFocus();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right: return !isEdit;  // the caret moves in the edit
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // The text travels to the core with the key; a list has none and sends an empty
            // string. Once m_bEditOpen is down, neither a focus loss nor a scroll caused by
            // setCurrentCell handles the edit a second time. Sync raises the flag again if the
            // core opens the edit at its new cell.
            const std::string text = isEdit ? m_pEdit->text().toStdString() : std::string();
            // The core commits the edit itself before it moves the editor.
            m_bEditOpen = false;
            if (key == Qt::Key_Up)
                m_pCore->OnKeyUp(text);
            else
                m_pCore->OnKeyDown(text);
            const int row = m_pCore->AnchorRow() - 1, col = m_pCore->CurrentColumn() - 1;
            if (row >= 0 && row < m_pGrid->rowCount() && col >= 0 && col < m_pGrid->columnCount()) {
                const QSignalBlocker block(m_pGrid);
                m_pGrid->setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
            }
            Sync();
            return true;
        }
        default: return false;
    }
}

bool CChannelParamBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pGrid->viewport()) {
        // The release is forwarded and not the press, because a drag has its full range only by
        // then. The event still goes on to the grid, whereas a double click is used up here.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The edit has lost the focus to the grid by now (its value is in).
            CommitEdit();
            ForwardClick(false);
        } else if (event->type() == QEvent::MouseButtonDblClick &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            CommitEdit();
            ForwardClick(true);
            return true;
        }
        return false;
    }
    if (watched == m_pEdit && event->type() == QEvent::FocusOut) {
        // Leaving the edit commits it; focus going to the edit's own popup
        // (its context menu) does not.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) CommitEdit();
        return false;
    }
    if ((watched == m_pEdit || watched == m_pList) && event->type() == QEvent::KeyPress) {
        // A closed editor gets no special key handling; its keys pass through, so they cannot
        // commit or move anything in the core.
        if ((watched == m_pEdit && !m_bEditOpen) || (watched == m_pList && !m_bListOpen)) return false;
        return HandleEditorKey(watched, static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}
