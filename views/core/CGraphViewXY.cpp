// X-Y record mode of the graph view, display-free: the points of a pair's
// trace (the live ring while recording, the increment since the last one)
// and the record-amount steps with their command states.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/RunState.h"
#include "views/core/CGraphViewState.h"

namespace {
int TruncXY(double v) {
    if (!(v == v)) return 0;
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace

int CGraphViewState::XYRingLength() const {
    return g_bSampling ? LiveBufferLength() : m_nCompressPoints;
}

POINT CGraphViewState::XYPoint(int line, int k) const {
    const double xf = static_cast<double>(ZoomX) * m_fPixelX;
    const double yf = static_cast<double>(ZoomY) * m_fPixelY;
    const double X = LineValue(line, k), Y = LineValue(line + 1, k);
    return POINT{TruncXY(static_cast<double>(TruncXY(X * xf)) + m_nOriginX),
                 TruncXY(m_nOriginY - static_cast<double>(TruncXY(Y * yf)))};
}

bool CGraphViewState::HasXYPair(int line) const {
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    return line >= 0 && line + 1 < lines && m_pRawData[line] && m_pRawData[line + 1] &&
           LineType == 1;
}

void CGraphViewState::AppendXYIndices(int line, int first, int last, int ring,
                                      std::vector<POINT>* points) const {
    const int length = std::min(ring, m_nBufferLength);
    if (length <= 0) return;
    for (int64_t j = first; j <= last; ++j) {
        const int k = static_cast<int>(j % ring);
        if (k >= length) continue;
        const POINT p = XYPoint(line, k);
        if (!points->empty() && points->back() == p) continue;
        points->push_back(p);
    }
}

void CGraphViewState::BuildXYIncrement(int line, std::vector<POINT>* points) const {
    points->clear();
    if (!HasXYPair(line)) return;
    const int ring = XYRingLength();
    const int last = m_nXYLastDrawn, newest = m_nXYNewest;
    if (last == newest || last < 0 || newest < 0 || last >= ring || newest >= ring ||
        last >= m_nBufferLength)
        return;
    points->push_back(XYPoint(line, last));
    if (last < newest)
        AppendXYIndices(line, last + 1, newest, ring, points);
    else
        // The ring wrapped: on through its end into its start, taken modulo
        // the ring's length (its last entry is a sample like any other).
        AppendXYIndices(line, last + 1, newest + ring, ring, points);
    if (points->size() < 2) points->clear();
}

void CGraphViewState::BuildXYRingCurve(int line, std::vector<POINT>* points) const {
    points->clear();
    if (!HasXYPair(line)) return;
    const int ring = XYRingLength();
    if (ScreenDataRight < ring - 1) {
        // Not wrapped yet: from the first sample through the newest.
        AppendXYIndices(line, 0, std::max(0, ScreenDataRight), ring, points);
    } else {
        // Wrapped: from the oldest sample round to the newest.
        const int newest = std::clamp(m_nXYNewest, 0, ring - 1);
        AppendXYIndices(line, newest + 1, newest + ring, ring, points);
    }
}

int CGraphViewState::StepDataMultipleXY(bool more) {
    if (DrawMode != 1) return kWindowKept;
    if (DataMultiple_XY < kMinDataMultipleXY) DataMultiple_XY = kMinDataMultipleXY;
    const double P = m_nCompressPoints;
    if (more) {
        if (DataMultiple_XY >= kMaxDataMultipleXY) return kWindowKept;
        if (!(m_nTotalPoints > NowStartData + DataMultiple_XY * P)) return kWindowKept;
        DataMultiple_XY = std::min(kMaxDataMultipleXY, DataMultiple_XY * 2.0f);
    } else {
        // Below the smallest amount the window would hold a handful of
        // samples; the command is off there and does nothing when sent.
        if (DataMultiple_XY <= kMinDataMultipleXY) return kWindowKept;
        DataMultiple_XY = std::max(kMinDataMultipleXY, DataMultiple_XY * 0.5f);
    }
    int64_t right = static_cast<int64_t>(std::floor(P * DataMultiple_XY)) - 1;
    const int64_t limit = int64_t{m_nTotalPoints} - NowStartData - 1;
    if (right > limit) right = limit;
    if (right < 0) right = 0;
    ScreenDataRight = static_cast<int>(right);
    m_nWindowWidth = m_nPoints = ScreenDataRight - ScreenDataLeft + 1;
    CurrentBlock = NowStartData / m_nCompressPoints;
    return kWindowMoved;
}

CGraphViewState::CommandState CGraphViewState::GetXYCommandState(bool more) const {
    CommandState s;
    if (g_bSampling || g_bPlayback || !m_bDataValid || DrawMode != 1) return s;
    if (more)
        s.enabled = DataMultiple_XY < kMaxDataMultipleXY &&
                    m_nTotalPoints > NowStartData + DataMultiple_XY * m_nCompressPoints;
    else
        s.enabled = DataMultiple_XY > kMinDataMultipleXY;
    return s;
}
