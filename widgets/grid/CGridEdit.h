#pragma once
// The editable grid's in-place edit box (id 3000): opened over one cell by
// CMsExternGrid, at most 20 characters. Enter and leaving it finish it, Esc
// finishes it cancelled; it then reports Done once to the grid, which writes
// the text back (or not, when cancelled) and hides it.
//
// Owned by its grid (a child of the grid's viewport). User-interface thread.
#include <QLineEdit>

class CGridEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kId = 3000;
    CGridEdit(int row, int column, QWidget* parent);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    bool Cancelled() const { return m_bCancel; }
    // Brings the edit to the top and gives it the focus.
    virtual void Activate();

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
