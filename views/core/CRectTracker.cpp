/*
 * Orders a tracker's corners and hit-tests points against the result, counting the right and
 * bottom edges as outside.
 */
#include "views/core/CRectTracker.h"

RECT CRectTracker::NormalizedRect() const {
    RECT r;
    MakeRect(&r, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    return r;
}

bool CRectTracker::HitTest(POINT pt) const {
    RECT r = NormalizedRect();
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}
