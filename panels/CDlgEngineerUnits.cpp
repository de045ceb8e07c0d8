/*
 * Edits the list of unit names in a two-column grid, number and name, and writes the file only
 * when OnOK runs. Clicking a single cell lays one shared line edit over it; m_nRow and m_nCol
 * remember which cell it belongs to, and losing the focus or pressing Enter stores its text there.
 * Loading, adding and deleting keep m_nCount equal to the grid's row count. Scrolling throws the
 * open edit's text away.
 */
#include "panels/CDlgEngineerUnits.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "panels/CDialogTemplate.h"
#include "panels/core/CUnitList.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

using DialogUnits::Rect;

namespace {
constexpr const char* kSaveFailedText = "工程单位文件保存失败，请检查文件是否可写";
}

CDlgEngineerUnits::CDlgEngineerUnits(const std::string& unitsFile, QWidget* parent)
    : CModalDialog(parent), m_strAppUnitsFile(unitsFile) {
    DialogUnits::SetupDialog(this, 191, 179, "工程单位", 10);
    m_grid = new QTableWidget(this);
    m_grid->setGeometry(Rect(7, 7, 177, 126));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1187"));
    m_edit->setGeometry(Rect(66, 82, 40, 14));
    m_edit->installEventFilter(this);
    m_add = new QPushButton(QStringLiteral("添加(&A)"), this);
    m_add->setGeometry(Rect(34, 152, 44, 15));
    // Auto-default is off for this button and the delete button; otherwise the focused one would
    // become the default and take Enter from the OK button.
    m_add->setAutoDefault(false);
    m_delete = new QPushButton(QStringLiteral("删除(&D)"), this);
    m_delete->setGeometry(Rect(84, 152, 44, 15));
    m_delete->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("确定(&C)"), this);
    m_ok->setGeometry(Rect(134, 152, 44, 15));
    m_ok->setDefault(true);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(Rect(9, 141, 172, 2));

    connect(m_add, &QPushButton::clicked, this, &CDlgEngineerUnits::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CDlgEngineerUnits::OnDelete);
    connect(m_ok, &QPushButton::clicked, this, &CDlgEngineerUnits::OnOK);
    connect(m_grid, &QTableWidget::cellClicked, this, &CDlgEngineerUnits::OnGridClick);
    for (QScrollBar* bar : {m_grid->verticalScrollBar(), m_grid->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &CDlgEngineerUnits::OnGridScroll);
}

void CDlgEngineerUnits::showEvent(QShowEvent* event) {
    // Loads once; showing the dialog again must not replace unsaved edits with the file's content.
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

bool CDlgEngineerUnits::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && m_edit->isVisible()) {
        if (event->type() == QEvent::FocusOut) {
            OnEditKillFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter keeps the text and stays in the dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                OnEditKillFocus();
                m_grid->setFocus();
                // Returning true stops the key here; passed on, Enter could press the dialog's
                // default button and close it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgEngineerUnits::OnInitDialog() {
    m_strUnitsFile = m_strAppUnitsFile;
    m_edit->hide();
    LoadUnits(m_strUnitsFile);
}

void CDlgEngineerUnits::SetCell(int row, int column, const std::string& text) {
    QTableWidgetItem* item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(row, column, item);
    }
    item->setText(QString::fromStdString(text));
}

std::string CDlgEngineerUnits::CellText(int row, int column) const {
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

void CDlgEngineerUnits::LoadUnits(const std::string& path) {
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("    编号    "), QStringLiteral("    工程单位    ")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    CUnitList list;
    list.Load(path);  // a missing file is an empty list
    m_nCount = list.Count();
    m_grid->setRowCount(m_nCount);
    for (int i = 0; i < m_nCount; ++i) {
        SetCell(i, 0, StrFormat("%d", i + 1));
        SetCell(i, 1, list.m_units[static_cast<size_t>(i)]);
    }
}

// Appends one row with a name made from the new count: with three units the new row has index 3
// and number 4.
void CDlgEngineerUnits::OnAdd() {
    ++m_nCount;
    m_grid->setRowCount(m_nCount);
    SetCell(m_nCount - 1, 0, StrFormat("%d", m_nCount));
    SetCell(m_nCount - 1, 1, UnitSectionName(m_nCount));
}

void CDlgEngineerUnits::OnDelete() {
    // An empty list has nothing to lose; the count never goes below zero.
    if (m_nCount <= 0) return;
    int i = m_grid->currentRow();
    // With no current row the first unit is the one removed.
    if (i < 0) i = 0;
    // Only the names move up, so the number column needs no renumbering. Deleting row 0 of m, kg,
    // s copies kg and s one row up and drops the last row.
    for (; i + 1 < m_nCount; ++i) SetCell(i, 1, CellText(i + 1, 1));
    --m_nCount;
    m_grid->setRowCount(m_nCount);
}

void CDlgEngineerUnits::OnGridClick(int row, int column) {
    m_edit->hide();  // a focused edit has stored its text already
    // Set only after the old edit has stored its text, which needs the previous row and column.
    m_nRow = row;
    m_nCol = column;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    m_nRowSel = row;
    m_nColSel = column;
    if (ranges.size() == 1) {
        const QTableWidgetSelectionRange& r = ranges.front();
        // Finds the corner of the selected block opposite the clicked cell. With rows 2 to 4
        // selected and row 4 clicked, m_nRowSel becomes 2 and differs from m_nRow, so no edit
        // opens over a block.
        m_nRowSel = r.topRow() == row ? r.bottomRow() : r.topRow();
        m_nColSel = r.leftColumn() == column ? r.rightColumn() : r.leftColumn();
    }
    if (ranges.size() > 1 || m_nRowSel != m_nRow || m_nColSel != m_nCol) return;
    m_edit->setText(QString::fromStdString(CellText(row, column)));
    PlaceEdit();
    m_edit->setFocus();
    m_edit->selectAll();
}

void CDlgEngineerUnits::PlaceEdit() {
    m_edit->hide();
    QTableWidgetItem* item = m_grid->item(m_nRow, m_nCol);
    if (!item) return;
    QRect cell = m_grid->visualItemRect(item);
    // visualItemRect is relative to the grid's viewport, while the edit is a child of the dialog.
    cell.moveTopLeft(m_grid->viewport()->mapTo(this, cell.topLeft()));
    m_edit->setGeometry(cell.adjusted(0, 0, -1, 0));
    m_edit->raise();
    m_edit->show();
}

void CDlgEngineerUnits::OnEditKillFocus() {
    const std::string text = m_edit->text().toStdString();
    m_edit->hide();
    // An empty text leaves the cell as it was. The row test covers a cell whose row has been
    // deleted meanwhile.
    if (!text.empty() && m_nRow >= 0 && m_nRow < m_nCount) SetCell(m_nRow, m_nCol, text);
}

void CDlgEngineerUnits::OnGridScroll() {
    // Cleared before hiding, so that a focus loss caused by the hiding finds an empty text, which
    // OnEditKillFocus does not store.
    m_edit->clear();
    m_edit->hide();
}

void CDlgEngineerUnits::OnOK() {
    // An open edit holds text the grid does not have yet, and the saved list is built from the
    // grid.
    if (m_edit->isVisible()) OnEditKillFocus();
    CUnitList list;
    for (int i = 0; i < m_nCount; ++i) list.m_units.push_back(CellText(i, 1));
    // On failure the dialog stays open with the grid intact, so the user can try again.
    if (!list.Save(m_strUnitsFile)) {
        VQMessageBox(kSaveFailedText, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    done(QDialog::Accepted);
}
