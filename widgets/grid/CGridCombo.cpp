/*
 * Turns a choice from the list, a finishing key or a loss of focus into the cancel flag and the
 * Done signal, setting the flag before each emit.
 */
#include "widgets/grid/CGridCombo.h"

#include <QFocusEvent>
#include <QKeyEvent>

CGridCombo::CGridCombo(int row, int column, QWidget* parent)
    : QComboBox(parent), m_nRow(row), m_nColumn(column) {
    setObjectName(QStringLiteral("GridCombo%1").arg(kId));
    setEditable(false);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        setCurrentIndex(index);
        m_bCancel = false;
        emit Done();
    });
}

void CGridCombo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        m_bCancel = event->key() == Qt::Key_Escape;
        emit Done();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CGridCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the drop-down moves the focus into it; that is no leaving.
    if (event->reason() == Qt::PopupFocusReason) return;
    // Hiding the list after Esc can lead here and clear the flag, so a receiver must act on the
    // first Done only.
    m_bCancel = false;
    emit Done();
}
