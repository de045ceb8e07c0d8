// The statistics of the shown data and the peak and valley search, as the
// render pipeline and the cursor modes use them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "views/graph/CVQ6052View.h"

// Two passes over the chosen samples: the first finds the extremes and the mean, the second the
// spread about that mean. TRUE comes back on every path; without valid data all figures are zero.
BOOL CVQ6052View::ComputeStatistics() {
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    if (!m_bDataValid) {
        for (int i = 0; i < kMaxLines; ++i) m_fLineMax[i] = m_fLineMin[i] = m_fLineMean[i] = m_fLineRms[i] = 0.0f;
        std::fill(std::begin(m_fStatValue), std::end(m_fStatValue), 0.0f);
        return TRUE;
    }
    // Both ends are inclusive. With two cursors the span between them counts instead of the
    // screen, and min/max order them because either may be the left one.
    int start = ScreenDataLeft, end = ScreenDataRight;
    if (CursorNumber == 2) {
        start = std::min(CursorDataPosX1, CursorDataPosX2);
        end = std::max(CursorDataPosX1, CursorDataPosX2);
    }
    // Only what the buffers hold.
    start = std::max(0, start);
    // With 1000 points and a buffer of 800 the last index is 799.
    end = std::min(end, std::min(m_nPoints, m_nBufferLength) - 1);
    if (end < start) {
        std::fill(std::begin(m_fStatValue), std::end(m_fStatValue), 0.0f);
        return TRUE;
    }
    // At least 1 here, and a double so that both divisions keep their fractions.
    const double n = end - start + 1;
    for (int i = 0; i < lines; ++i) {
        float mx = LineValue(i, start), mn = mx;
        double sum = 0.0;
        for (int k = start; k <= end; ++k) {
            const float v = LineValue(i, k);
            if (v > mx) mx = v;
            if (v < mn) mn = v;
            sum += v;
        }
        const double mean = sum / n;
        double dev = 0.0;
        for (int k = start; k <= end; ++k) {
            const double d = LineValue(i, k) - mean;
            dev += d * d;
        }
        m_fLineMax[i] = mx;
        m_fLineMin[i] = mn;
        m_fLineMean[i] = static_cast<float>(mean);
        // The deviation about the mean, divided by n: samples 1 and 3 have mean 2 and give 1.
        m_fLineRms[i] = static_cast<float>(std::sqrt(dev / n));
    }
    // The inner max keeps the upper bound at 0 when there are no lines, since clamp needs ordered
    // bounds.
    const int a = std::clamp(m_nActiveLine, 0, std::max(0, lines - 1));
    m_fStatValue[0] = m_fLineMax[a];
    m_fStatValue[1] = m_fLineMin[a];
    m_fStatValue[2] = m_fLineMean[a];
    m_fStatValue[3] = m_fLineRms[a];
    m_fStatValue[4] = m_fLineMax[a] - m_fLineMin[a];
    return TRUE;
}

namespace {
double TruncTowardZero(double v) { return std::trunc(v); }
}  // namespace

// Returns a buffer index, the first one among equal peaks. An empty count or a start outside the
// buffer gives start back, so a caller can't tell that from a peak found there.
int CVQ6052View::FindPeakIndex(int start, int count) const {
    if (count <= 0) return start;
    const int end = std::min(start + count, m_nBufferLength);
    int best = start;
    if (start < 0 || start >= end) return start;
    // Other line types compare whole parts only: 2.1 followed by 2.9 is a tie, and the first
    // stays.
    const bool measured = LineType <= 1;
    double bestValue = measured ? LineValue(m_nActiveLine, start) : TruncTowardZero(LineValue(m_nActiveLine, start));
    for (int k = start + 1; k < end; ++k) {
        double v = LineValue(m_nActiveLine, k);
        if (!measured) v = TruncTowardZero(v);
        if (v > bestValue) {
            bestValue = v;
            best = k;
        }
    }
    return best;
}

int CVQ6052View::FindValleyIndex(int start, int count) const {
    if (count <= 0) return start;
    const int end = std::min(start + count, m_nBufferLength);
    int best = start;
    if (start < 0 || start >= end) return start;
    // The current smallest value is kept truncated; only a value strictly
    // below it replaces it.
    double bestValue = TruncTowardZero(LineValue(m_nActiveLine, start));
    for (int k = start + 1; k < end; ++k) {
        const double raw = LineValue(m_nActiveLine, k);
        const double v = LineType <= 1 ? raw : TruncTowardZero(raw);
        if (v < bestValue) {
            // For samples 2.7, 2.1, 1.9 of a measured line, 2 is kept first; 2.1 does not replace
            // it, 1.9 does.
            bestValue = TruncTowardZero(v);
            best = k;
        }
    }
    return best;
}
