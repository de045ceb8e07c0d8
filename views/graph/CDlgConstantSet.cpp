/*
 * Builds a modal two-column table of channels and typed constants, and edits it through one line
 * edit that is moved over the clicked cell or the column heading. Load hands the texts to m_core,
 * opening the dialog fills the grid from it, and the click handlers note the target in m_bAllRows
 * and m_nEditRow before PlaceEdit shows the edit. OnKillFocusEdit passes the typed text to m_core
 * and redraws the cells. OnOK closes only when m_core reports no value out of range; the caller
 * then fetches the results with Store.
 */
#include "views/graph/CDlgConstantSet.h"

#include "panels/CDialogTemplate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ChannelModel.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {
constexpr const char* kRangeText = "参数超出合理范围，请重新设置";
}

CDlgConstantSet::CDlgConstantSet(QWidget* parent) : CModalDialog(parent) {
    setWindowTitle(QString::fromUtf8("常数设置"));
    setModal(true);
    m_grid = new QTableWidget(this);
    m_grid->setColumnCount(2);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_editValue = new QLineEdit(m_grid->viewport());
    m_editValue->hide();
    m_editValue->installEventFilter(this);
    m_buttonOk = new QPushButton(QString::fromUtf8("确定"), this);
    m_buttonCancel = new QPushButton(QString::fromUtf8("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_grid);
    main->addLayout(buttons);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnGridClick(column); });
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { OnGridRowColChange(row, column); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnGridScroll(); });
    connect(m_editValue, &QLineEdit::editingFinished, this, [this] { OnKillFocusEdit(); });
    connect(m_buttonOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Call this before the dialog opens, since FillGrid takes its row count from m_core. Position i
// belongs to g_channelList[i], so the list must not change until the rows are labelled.
void CDlgConstantSet::Load(const std::string* texts) {
    m_core.Load(texts, g_channelCount);
}

// m_core keeps what was typed even after a cancel, so call this only when the result is IDOK.
void CDlgConstantSet::Store(std::string* texts, float* inputs, float* constants) const {
    m_core.Store(texts, inputs, constants);
}

void CDlgConstantSet::OnInitDialog() {
    m_nResult = 0;
    FillGrid();
}

void CDlgConstantSet::FillGrid() {
    m_grid->setHorizontalHeaderLabels({QString::fromUtf8("通道号"), QString::fromUtf8("常数设置")});
    m_grid->setRowCount(m_core.Count());
    for (int i = 0; i < m_core.Count(); ++i) {
        const int c = g_channelList[i];
        m_grid->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(GetChannelLabel(c))));
    }
    ShowCellTexts();
    m_editValue->hide();
}

// Redraws every row, because an edit from the heading can change them all. setRowCount creates no
// items, so a missing one is made here and the grid then owns it.
void CDlgConstantSet::ShowCellTexts() {
    for (int i = 0; i < m_core.Count(); ++i) {
        QTableWidgetItem* item = m_grid->item(i, 1);
        if (!item) {
            item = new QTableWidgetItem;
            m_grid->setItem(i, 1, item);
        }
        item->setText(QString::fromStdString(m_core.Text(i)));
    }
}

void CDlgConstantSet::OnGridClick(int column) {
    m_bAllRows = 1;
    m_nEditCol = column;
    m_nEditRow = -1;
    if (column != 1) return;
    PlaceEdit();
    m_editValue->clear();
    m_editValue->setFocus();
}

// A press on another cell first takes the focus from an open edit, so its text is entered for the
// old row before the click arrives here and changes m_nEditRow.
void CDlgConstantSet::OnGridRowColChange(int row, int column) {
    m_bAllRows = 0;
    m_editValue->hide();
    m_nEditCol = column;
    m_nEditRow = row;
    const QTableWidgetItem* label = m_grid->item(row, 0);
    m_nEditChannel = label ? ParseChannelLabel(label->text().toStdString()) : -1;
    if (column != 1) return;
    PlaceEdit();
    m_editValue->clear();
    m_editValue->setFocus();
}

// Hides the edit instead of moving it, since its rectangle was computed for the old scroll
// position.
void CDlgConstantSet::OnGridScroll() { m_editValue->hide(); }

BOOL CDlgConstantSet::PlaceEdit() {
    if (!m_grid || !m_editValue) return 0;
    m_editValue->hide();
    QRect r;
    if (m_bAllRows) {
        // Over the column's heading, in the viewport's coordinates above it.
        QHeaderView* h = m_grid->horizontalHeader();
        // With a first column 100 wide, a second 120 wide and a heading 24 high, unscrolled, the
        // edit gets x 100, y 0, width 120 and height 24.
        r = QRect(h->sectionViewportPosition(1), 0, h->sectionSize(1), h->height());
        m_editValue->setParent(h->viewport());
    } else {
        r = m_grid->visualRect(m_grid->model()->index(m_nEditRow, 1));
        m_editValue->setParent(m_grid->viewport());
    }
    m_editValue->setGeometry(r);
    // setParent leaves a widget hidden, so show must come after it.
    m_editValue->show();
    m_editValue->raise();
    return 1;
}

void CDlgConstantSet::OnKillFocusEdit() {
    // Hiding the focused edit can emit editingFinished again; the flag and the hidden test stop
    // that second pass from entering the text twice.
    if (m_bClosingEdit || m_editValue->isHidden()) return;
    m_bClosingEdit = true;
    const std::string text = m_editValue->text().toStdString();
    m_editValue->hide();
    m_bClosingEdit = false;
    // The edit opens empty, so leaving it without typing keeps the old constant.
    if (text.empty()) return;
    // A value outside the range is said at once; it stays in its cell and
    // OK refuses it until it is typed anew.
    if (m_nEditCol == 1 && !CConstantSetCore::InRange(CAtof(text)))
        VQMessageBox(kRangeText, MsgButtons::Ok, MsgIcon::Warning);
    if (m_core.Enter(text, m_bAllRows != 0, m_nEditRow)) ShowCellTexts();
}

bool CDlgConstantSet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editValue && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) return true;  // swallowed: the dialog stays
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter ends the edit as the focus leaving it does.
            OnKillFocusEdit();
            m_grid->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgConstantSet::keyPressEvent(QKeyEvent* event) {
    // Esc does not close the table: a half-typed constant stays to be ended.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void CDlgConstantSet::OnOK() {
    // An edit still open when OK comes is entered first, so the check below covers its text too.
    if (!m_editValue->isHidden()) OnKillFocusEdit();
    const int bad = m_core.FirstOutOfRange();
    if (bad >= 0) {
        VQMessageBox(kRangeText, MsgButtons::Ok, MsgIcon::Warning);
        m_grid->setCurrentCell(bad, 1);
        return;
    }
    m_nResult = IDOK;
    done(QDialog::Accepted);
}

void CDlgConstantSet::OnCancel() {
    m_nResult = IDCANCEL;
    // done is called directly, because reject() is overridden to come back here.
    done(QDialog::Rejected);
}
