/*
 * Opens an in-place editor over the clicked cell and writes its result back into the table. A left
 * press goes through mousePressEvent(), where m_core decides on the editor and its row; the
 * editor's Done signal then leads to OnEditDone() or OnListDone(), which write at most once and
 * hide it. The hidden editor stays allocated until DestroyEditors(), run by the next press, a
 * scroll or a new column count. Row numbers passed between these methods are grid rows, one above
 * the table rows QTableWidget uses.
 */
#include "widgets/grid/CMsExternGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include "widgets/grid/CGridCombo.h"
#include "widgets/grid/CGridEdit.h"

CMsExternGrid::CMsExternGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("MsExternGrid"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // An editor is placed once, when it opens, so scrolling finishes it instead of leaving it over
    // another cell.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { DestroyEditors(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { DestroyEditors(); });
}

// Members such as m_core are destroyed before the base class deletes the child widgets, so a late
// signal would reach handlers whose state is gone.
CMsExternGrid::~CMsExternGrid() {
    // The scroll bars go with the base classes and may signal on their way.
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    disconnect(horizontalScrollBar(), nullptr, this, nullptr);
    FreeColumnTables();
    // An editor going with the grid (also one waiting for its deletion)
    // reports nothing any more.
    for (QObject* child : viewport()->children())
        if (qobject_cast<CGridEdit*>(child) || qobject_cast<CGridCombo*>(child)) disconnect(child, nullptr, this, nullptr);
}

void CMsExternGrid::FreeColumnTables() { m_core.FreeColumnTables(); }

void CMsExternGrid::SetColumnCount(int n) {
    // The tables go before the editors: DestroyEditors() reports an open editor, and its handler
    // asks HasColumnTables() before writing.
    FreeColumnTables();
    DestroyEditors();
    m_core.SetColumnCount(n);
}

void CMsExternGrid::SetColumnKind(int column, int kind) { m_core.SetColumnKind(column, kind); }

void CMsExternGrid::SetColumnItems(int column, const std::vector<std::string>& texts) {
    m_core.SetColumnItems(column, texts);
}

std::string CMsExternGrid::TextMatrix(int row, int column) const {
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(column);
        return h ? h->text().toStdString() : std::string();
    }
    // Grid row 1 is table row 0; a cell without an item reads as empty.
    const QTableWidgetItem* it = item(row - kFixedRows, column);
    return it ? it->text().toStdString() : std::string();
}

void CMsExternGrid::SetTextMatrix(int row, int column, const std::string& text) {
    if (column < 0 || column >= columnCount()) return;
    if (row == 0) {
        setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromStdString(text)));
        return;
    }
    const int r = row - kFixedRows;
    if (r < 0 || r >= rowCount()) return;
    QTableWidgetItem* it = item(r, column);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(r, column, it);
    }
    it->setText(QString::fromStdString(text));
}

bool CMsExternGrid::CellWhollyInView(const QRect& rect) const {
    const QRect view = viewport()->rect();
    // QRect::right() is the last pixel inside: in a view 100 wide, a cell at 60 fits with width 40
    // (right 99) but not with 41.
    return rect.isValid() && rect.left() >= view.left() && rect.right() <= view.right() &&
           rect.top() >= view.top() && rect.bottom() <= view.bottom();
}

void CMsExternGrid::mousePressEvent(QMouseEvent* event) {
    // The grid moves its current cell and selection first.
    QTableWidget::mousePressEvent(event);
    DestroyEditors();
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    // Without a matching range the selection's other end is the current cell itself. With the
    // current cell in table row 2 of a range from 2 to 5, rowSel becomes 5 and the core gets grid
    // rows 3 and 6.
    int rowSel = current.row(), colSel = current.column();
    for (const QTableWidgetSelectionRange& r : selectedRanges()) {
        if (current.row() < r.topRow() || current.row() > r.bottomRow() || current.column() < r.leftColumn() ||
            current.column() > r.rightColumn())
            continue;
        // The selection's other end from the current cell.
        rowSel = current.row() == r.topRow() ? r.bottomRow() : r.topRow();
        colSel = current.column() == r.leftColumn() ? r.rightColumn() : r.leftColumn();
    }
    const int row = current.row() + kFixedRows, col = current.column();
    m_core.m_nEditableRows = m_nEditableRows;
    const CMsExternGridCore::Decision d =
        m_core.DecideEditor(row, col, rowSel + kFixedRows, colSel, kFixedRows, rowCount() + kFixedRows);
    if (d.editor == CMsExternGridCore::Editor::None || d.row < kFixedRows) return;
    const QRect rect = visualRect(model()->index(d.row - kFixedRows, col));
    if (!CellWhollyInView(rect)) return;
    const std::string cellText = TextMatrix(d.row, col);
    if (d.editor == CMsExternGridCore::Editor::List) {
        auto* combo = new CGridCombo(d.row, col, viewport());
        for (const std::string& text : m_core.ColumnItems(col)) combo->addItem(QString::fromStdString(text));
        combo->setCurrentIndex(m_core.ItemIndex(col, cellText));
        combo->setGeometry(rect.adjusted(1, 0, -1, 0));
        m_pCombo = combo;
        m_bListReported = false;
        connect(combo, &CGridCombo::Done, this, &CMsExternGrid::OnListDone);
        combo->raise();
        combo->show();
        combo->setFocus();
    } else {
        auto* edit = new CGridEdit(d.row, col, viewport());
        edit->setText(QString::fromStdString(cellText));
        edit->setGeometry(rect.adjusted(1, 0, -1, 0));
        m_pEdit = edit;
        m_bEditReported = false;
        connect(edit, &CGridEdit::Done, this, &CMsExternGrid::OnEditDone);
        edit->Activate();
    }
}

void CMsExternGrid::WriteBack(int row, int column, const std::string& text) {
    if (row > 0) {
        SetTextMatrix(row, column, text);
        return;
    }
    // With three table rows this writes grid rows 1 to 3 and leaves the title.
    for (int r = kFixedRows; r < rowCount() + kFixedRows; ++r) SetTextMatrix(r, column, text);
}

void CMsExternGrid::OnEditDone() {
    if (!m_pEdit || m_bEditReported) return;
    // Set before hiding: HideEditors() can take the focus from the edit, whose focusOutEvent()
    // clears the cancel flag and emits Done again; after Esc that would write the text.
    m_bEditReported = true;
    if (m_core.HasColumnTables() && !m_pEdit->Cancelled())
        WriteBack(m_pEdit->Row(), m_pEdit->Column(),
                  m_core.WriteBackText(m_pEdit->Column(), m_pEdit->text().toStdString()));
    HideEditors();
}

void CMsExternGrid::OnListDone() {
    if (!m_pCombo || m_bListReported) return;
    m_bListReported = true;
    if (m_core.HasColumnTables() && !m_pCombo->Cancelled()) {
        const int index = m_pCombo->currentIndex();
        // With no current item (index -1) an empty text is written.
        const std::string text = index >= 0 ? m_pCombo->itemText(index).toStdString() : std::string();
        const int row = m_pCombo->Row(), column = m_pCombo->Column();
        WriteBack(row, column, text);
        emit CellChanged(row, column);
    }
    HideEditors();
}

void CMsExternGrid::HideEditors() {
    // The editors have reported by now; hiding hands the focus on.
    if (m_pEdit) m_pEdit->hide();
    // Tested again because a CellChanged receiver may have called DestroyEditors(), which clears
    // the pointer.
    if (m_pCombo) {
        m_pCombo->hidePopup();
        m_pCombo->hide();
    }
}

void CMsExternGrid::DestroyEditors() {
    if (CGridEdit* edit = m_pEdit) {
        // Finishing comes first, while m_pEdit still points at the edit; with the pointer cleared
        // OnEditDone() would return without writing. deleteLater() frees the edit only once
        // control is back in the event loop, so a handler of it still running keeps a live object.
        OnEditDone();
        disconnect(edit, nullptr, this, nullptr);
        m_pEdit = nullptr;
        edit->hide();
        edit->deleteLater();
    }
    if (CGridCombo* combo = m_pCombo) {
        OnListDone();
        disconnect(combo, nullptr, this, nullptr);
        m_pCombo = nullptr;
        combo->hide();
        combo->deleteLater();
    }
}
