/*
 * Ends in-place text entry on Enter, Esc or loss of focus, setting the cancel flag first because
 * the receiver reads it while Done is being emitted.
 */
#include "widgets/grid/CGridEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

CGridEdit::CGridEdit(int row, int column, QWidget* parent) : QLineEdit(parent), m_nRow(row), m_nColumn(column) {
    setObjectName(QStringLiteral("GridEdit%1").arg(kId));
    setMaxLength(20);
}

void CGridEdit::Activate() {
    raise();
    show();
    setFocus();
}

void CGridEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        m_bCancel = event->key() == Qt::Key_Escape;
        emit Done();
        // Returning here keeps the key from QLineEdit, whose own Enter handling would emit
        // returnPressed and editingFinished.
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CGridEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The edit's own context menu takes the focus for a while only.
    if (event->reason() == Qt::PopupFocusReason) return;
    m_bCancel = false;
    emit Done();
}
