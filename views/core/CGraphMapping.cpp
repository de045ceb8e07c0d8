/*
 * Maps points and single columns between logical and device units, one linear formula per axis:
 * subtract the source origin, scale by the ratio of the extents, add the target origin.
 */
#include "views/core/CGraphMapping.h"

#include <cmath>
#include <cstdint>

namespace {
int NonZero(int v) { return v == 0 ? 1 : v; }

// v * num / den rounded to the nearest integer, halves away from zero.
int MulDivRound(int64_t v, int64_t num, int64_t den) {
    // The product is formed in double and divided once, so there is only one rounding: 3 * 1 / 2
    // gives 1.5 and returns 2, and -3 returns -2.
    double r = static_cast<double>(v) * static_cast<double>(num) / static_cast<double>(den);
    return static_cast<int>(std::llround(r));
}
}  // namespace

CGraphMapping::CGraphMapping(SIZE windowExt, POINT windowOrg, SIZE viewportExt,
                             POINT viewportOrg)
    : m_windowExt{NonZero(windowExt.cx), NonZero(windowExt.cy)},
      m_windowOrg(windowOrg),
      m_viewportExt{NonZero(viewportExt.cx), NonZero(viewportExt.cy)},
      m_viewportOrg(viewportOrg) {}

int CGraphMapping::LPtoDPX(int x) const {
    // The extents are public fields and may be set to 0 after construction, so the divisor is
    // guarded again here.
    return MulDivRound(static_cast<int64_t>(x) - m_windowOrg.x, m_viewportExt.cx,
                       NonZero(m_windowExt.cx)) +
           m_viewportOrg.x;
}

int CGraphMapping::DPtoLPX(int x) const {
    return MulDivRound(static_cast<int64_t>(x) - m_viewportOrg.x, m_windowExt.cx,
                       NonZero(m_viewportExt.cx)) +
           m_windowOrg.x;
}

POINT CGraphMapping::LPtoDP(POINT p) const {
    POINT d;
    d.x = LPtoDPX(p.x);
    d.y = MulDivRound(static_cast<int64_t>(p.y) - m_windowOrg.y, m_viewportExt.cy,
                      NonZero(m_windowExt.cy)) +
          m_viewportOrg.y;
    return d;
}

POINT CGraphMapping::DPtoLP(POINT p) const {
    POINT l;
    l.x = DPtoLPX(p.x);
    l.y = MulDivRound(static_cast<int64_t>(p.y) - m_viewportOrg.y, m_windowExt.cy,
                      NonZero(m_viewportExt.cy)) +
          m_windowOrg.y;
    return l;
}
