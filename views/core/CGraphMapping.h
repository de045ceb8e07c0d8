#pragma once
// The logical mapping of a graph (MM_ANISOTROPIC): logical X runs across the
// graph (0..1023 in the Y-t display), logical Y grows upwards over the raw AD
// range, and the viewport is the graph's pixel rectangle. Mouse columns become
// data indexes through it and back.
//
// Conversions round to the nearest device or logical unit, as the GDI does. No
// extent is ever 0 (a degenerate one is taken as 1). A plain value; any thread.
#include "views/core/GraphTypes.h"

class CGraphMapping {
public:
    CGraphMapping() = default;
    CGraphMapping(SIZE windowExt, POINT windowOrg, SIZE viewportExt, POINT viewportOrg);

    POINT LPtoDP(POINT logical) const;
    POINT DPtoLP(POINT device) const;
    int LPtoDPX(int x) const;
    int DPtoLPX(int x) const;

    SIZE m_windowExt{1, 1};
    POINT m_windowOrg;
    SIZE m_viewportExt{1, 1};
    POINT m_viewportOrg;
};
