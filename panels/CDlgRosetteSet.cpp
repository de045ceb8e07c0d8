/*
 * Shows a table of groups in a grid and lets the user change cells through one combo box that is
 * moved over the clicked cell. A click goes to the model, which decides whether a list is offered;
 * a choice goes back to the model and the row is drawn again from it. The grid is therefore only a
 * view, and edits stay in the model until OK applies them to the caller's table. The combo box and
 * the remembered cell belong together: HideList clears both, and scrolling or losing the focus
 * leads there.
 */
#include "panels/CDlgRosetteSet.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/MessageBox.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }

// The column titles without the grid's alignment marks.
QString Title(const std::string& cell) {
    // Example: "^ab  " becomes "ab". One leading mark is removed, then the blanks at the end;
    // blanks at the front stay.
    std::string t = cell;
    if (!t.empty() && t[0] == '^') t.erase(0, 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return Q(t);
}

}  // namespace

// Table and channel list are borrowed pointers that must stay valid while the dialog is in use.
// The grid gets its titles and rows only in OnInitDialog.
CDlgRosetteSet::CDlgRosetteSet(RosetteGroupTable* table, const int* channelList, int channelCount,
                               QWidget* parent)
    : CModalDialog(parent), m_pTable(table), m_pChannelList(channelList), m_nChannelCount(channelCount) {
    setWindowTitle(Q("应变花设置"));
    setModal(true);
    QFont f(Q("宋体"));
    f.setPointSize(9);
    setFont(f);
    m_grid = new QTableWidget(this);
    m_grid->setColumnCount(CRosetteSetModel::kColumns);
    // Cells are neither typed into nor selected; their text changes only when ShowRow copies it
    // from the model.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 44);
    m_grid->setColumnWidth(1, 92);
    for (int c = 2; c < CRosetteSetModel::kColumns; ++c) m_grid->setColumnWidth(c, 72);
    // The drop-down list floats over the clicked cell, inside the grid's view.
    m_list = new QComboBox(m_grid->viewport());
    m_list->hide();
    m_buttonOk = new QPushButton(Q("处理"), this);
    m_buttonExit = new QPushButton(Q("退出"), this);
    m_buttonOk->setDefault(true);

    // The angle legend of the types.
    auto* legend = new QVBoxLayout;
    for (const char* line : {"两片直角  0  90", "三片直角  0  45  90", "等    角  0  60  120",
                             "伞    形  0  45  90  135", "扇    形  0  60  90  120"})
        legend->addWidget(new QLabel(Q(line), this));
    legend->addStretch();
    legend->addWidget(m_buttonOk);
    legend->addWidget(m_buttonExit);
    auto* main = new QHBoxLayout(this);
    main->addWidget(m_grid, 1);
    main->addLayout(legend);
    resize(600, 300);

    // The widget counts data rows from 0 and leaves its header out, while the model has the titles
    // in row 0. A click in the first data row thus arrives as row 1, and a click on a header as
    // row 0.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) { OnGridClick(row + 1, column); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { OnGridClick(0, column); });
    // The combo box sits at a fixed place in the viewport and would not move with its cell, so a
    // scroll hides it.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideList(); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideList(); });
    // "activated" also comes when the user picks the entry that is already current, so such a
    // choice closes the list too.
    connect(m_list, &QComboBox::activated, this, [this](int index) { OnListSelChange(index); });
    m_list->installEventFilter(this);
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonExit, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CDlgRosetteSet::OnInitDialog() {
    static const RosetteGroupTable kEmpty;
    // Without a table the model starts from an empty one, so the dialog can still open; OnOK then
    // has nothing to apply to.
    m_model.Init(m_pTable ? *m_pTable : kEmpty, m_pChannelList, m_nChannelCount);
    QStringList titles;
    for (int c = 0; c < CRosetteSetModel::kColumns; ++c) titles << Title(m_model.Cell(0, c));
    m_grid->setHorizontalHeaderLabels(titles);
    // The rows must exist before ShowRow can put items into them.
    m_grid->setRowCount(m_model.GroupCount());
    for (int row = 1; row <= m_model.GroupCount(); ++row) ShowRow(row);
    HideList();
}

void CDlgRosetteSet::ShowRow(int row) {
    for (int c = 0; c < CRosetteSetModel::kColumns; ++c) {
        auto* item = new QTableWidgetItem(Q(m_model.Cell(row, c)));
        item->setBackground(m_model.IsGrey(row, c) ? QColor(192, 192, 192) : QColor(255, 255, 255));
        if (c == 0) item->setTextAlignment(Qt::AlignCenter);
        // The grid takes ownership of the item and deletes the one it replaces, so a row can be
        // redrawn as often as needed.
        m_grid->setItem(row - 1, c, item);
    }
}

void CDlgRosetteSet::OnGridClick(int row, int column) {
    const CRosetteSetModel::ListRequest request = m_model.Click(row, column);
    if (request.action != CRosetteSetModel::ListRequest::kShow) {
        HideList();
        return;
    }
    // Clearing, filling and preselecting change the current index; while the flag is set,
    // OnListSelChange takes none of this for a user's choice.
    m_bFilling = true;
    m_list->clear();
    for (const std::string& item : request.items) m_list->addItem(Q(item));
    m_list->setCurrentIndex(request.selected);
    m_bFilling = false;
    // Over the clicked cell, as wide as its column.
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row - 1, column));
    // The list is at least 3 pixels taller than the cell, and never lower than its own size hint:
    // cell 30 and hint 24 give 33, cell 20 and hint 24 give 24.
    m_list->setGeometry(cell.left(), cell.top(), m_grid->columnWidth(column),
                        std::max(cell.height() + 3, m_list->sizeHint().height()));
    m_nListRow = row;
    m_nListColumn = column;
    m_list->show();
    m_list->raise();
    // The list needs the focus, because losing it is what makes eventFilter hide it.
    m_list->setFocus();
}

void CDlgRosetteSet::OnListSelChange(int index) {
    if (m_bFilling || m_nListRow < 0 || index < 0) return;
    m_model.Choose(m_nListRow, m_nListColumn, m_list->itemText(index).toStdString());
    // The whole row is redrawn, as a choice in one cell can change the text and colour of others.
    // This must come before HideList, which resets m_nListRow to -1.
    ShowRow(m_nListRow);
    HideList();
}

void CDlgRosetteSet::HideList() {
    m_list->hide();
    m_nListRow = -1;
    m_nListColumn = -1;
}

bool CDlgRosetteSet::eventFilter(QObject* watched, QEvent* event) {
    // The list goes when it loses the focus (not to its own popup).
    if (watched == m_list && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !m_list->view()->isVisible())
        HideList();
    // The event is only watched; it still reaches the combo box for its own handling.
    return QDialog::eventFilter(watched, event);
}

void CDlgRosetteSet::OnOK() {
    // This is the only place where the caller's table is written, so leaving by OnCancel needs no
    // undo.
    if (m_pTable) m_model.Apply(*m_pTable);
    done(IDOK);
}

void CDlgRosetteSet::OnCancel() { done(IDCANCEL); }
