#pragma once
// The state of a movable box on a view (the cursor readout, the statistics
// box, the text boxes of marks and notes): its rectangle in view pixels, its
// style, its minimum size and the size of its handles. The layout file keeps
// style and rectangle; the Qt view draws the box and moves it with the mouse.
//
// A plain value owned by its view; it follows the view's threading (see
// CGraphViewState).
#include "views/core/GraphTypes.h"

class CRectTracker {
public:
    enum StyleFlags : int {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };

    CRectTracker() = default;
    CRectTracker(const RECT& rect, int style) : m_rect(rect), m_nStyle(style) {}

    // The rectangle with left <= right and top <= bottom.
    RECT NormalizedRect() const;
    bool HitTest(POINT pt) const;

    RECT m_rect;
    int m_nStyle = 0;
    SIZE m_sizeMin;
    int m_nHandleSize = 0;
};
