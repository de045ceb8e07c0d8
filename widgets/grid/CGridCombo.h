#pragma once
// The editable grid's in-place drop-down list (id 3001): opened over one cell
// by CMsExternGrid with the column's items. Choosing an item, Enter and
// leaving it finish it, Esc finishes it cancelled; it then reports Done once
// to the grid, which writes the chosen item back (or not, when cancelled).
//
// Owned by its grid (a child of the grid's viewport). User-interface thread.
#include <QComboBox>

class CGridCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kId = 3001;
    CGridCombo(int row, int column, QWidget* parent);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    bool Cancelled() const { return m_bCancel; }

signals:
    void Done();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_nRow;
    int m_nColumn;
    bool m_bCancel = false;
};
