#pragma once
// Page "颜色" of the graph property sheet: the 22 colours of the active graph
// or overview view (copied when the page is made), each shown by a swatch
// and changed by a click through the standard colour dialog. The sheet's
// apply hands them to the view.
//
// Owns its swatches; the view belongs to the sheet's caller. User-interface
// thread only.
#include <QWidget>

#include "views/core/GraphTypes.h"

class CGraphViewState;
class QPushButton;

class CPropPageColor : public QWidget {
    Q_OBJECT
public:
    explicit CPropPageColor(const CGraphViewState* view, QWidget* parent = nullptr);

    static constexpr int kSwatchCount = 22;
    // A click on swatch `index` (0..21: member order, see Color).
    void OnPickColor(int index);
    void OnPaint();

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }


    // In member order.
    COLORREF m_crViewBack = 0, m_crGraphBack = 0, m_crGrid = 0, m_crAxis = 0, m_crScale = 0,
             m_crCursor1 = 0, m_crCursor2 = 0, m_crCoordX = 0, m_crCoordY = 0, m_crInfoBack = 0,
             m_crInfoText = 0, m_crMark = 0, m_crNote = 0, m_crCursorValue = 0;
    COLORREF m_crLine[8] = {};

    // The colour of swatch index, and its control (ids 1024..1046 as laid out).
    COLORREF* Color(int index);
    QPushButton* Swatch(int index) const { return m_swatch[index]; }
    int SwatchId(int index) const;

private:
    void PaintSwatch(int index);
    QPushButton* m_swatch[kSwatchCount] = {};
    bool m_bModified = false;
};
