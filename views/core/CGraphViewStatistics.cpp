// Statistics of the shown window and the search for the largest and smallest
// value of the active line (the peak and valley cursors).
//
// Values are LineValue's (through LineValues), so measured lines are
// converted and corrected sample by sample, and the searches compare exactly those values: a peak of
// 7.9 beats 7.2 although both would truncate to 7, and the valley of a
// measured line is its true minimum.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/RunState.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

namespace {
// Ties keep the first index; a NaN never wins against a number but gives way
// to one.
bool Better(float candidate, float best, bool larger) {
    if (std::isnan(candidate)) return false;
    if (std::isnan(best)) return true;
    return larger ? candidate > best : candidate < best;
}
}  // namespace

int CGraphViewState::ComputeStatistics() {
    if (g_bSampling && GetGraphViewHost().GetSampleMode() == 2) return 1;
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    auto clearAll = [&] {
        for (int i = 0; i < kMaxLines; ++i)
            m_fLineMax[i] = m_fLineMin[i] = m_fLineMean[i] = m_fLineRms[i] = 0.0f;
        std::fill(std::begin(m_fStatValue), std::end(m_fStatValue), 0.0f);
    };
    if (!m_bDataValid) {
        clearAll();
        return 1;
    }
    int start = ScreenDataLeft, end = ScreenDataRight;
    if (CursorNumber == 2) {
        start = std::min(CursorDataPosX1, CursorDataPosX2);
        end = std::max(CursorDataPosX1, CursorDataPosX2);
    }
    // Only what the buffers hold.
    start = std::max(0, start);
    end = std::min(end, std::min(m_nPoints, m_nBufferLength) - 1);
    if (end < start) {
        clearAll();
        return 1;
    }
    const double n = static_cast<double>(end) - start + 1;
    // Four lines are taken side by side: each line's sums still run in
    // sample order, as one loop over the window adds them, but the four
    // additions in flight do not wait for each other. Their values are read
    // once for both passes.
    constexpr int kGroup = 4;
    const int count = end - start + 1;
    thread_local std::vector<float> store;
    if (store.size() < static_cast<size_t>(kGroup) * count) store.resize(static_cast<size_t>(kGroup) * count);
    for (int g = 0; g < lines; g += kGroup) {
        const float* p[kGroup];
        for (int q = 0; q < kGroup; ++q) {
            float* column = store.data() + static_cast<size_t>(q) * count;
            if (g + q < lines)
                LineValues(g + q, start, end).Read(start, count, column);
            else
                std::fill(column, column + count, 0.0f);
            p[q] = column;
        }
        const float *p0 = p[0], *p1 = p[1], *p2 = p[2], *p3 = p[3];
        float hi0 = p0[0], hi1 = p1[0], hi2 = p2[0], hi3 = p3[0];
        float lo0 = hi0, lo1 = hi1, lo2 = hi2, lo3 = hi3;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (int j = 0; j < count; ++j) {
            const float v0 = p0[j], v1 = p1[j], v2 = p2[j], v3 = p3[j];
            if (v0 > hi0) hi0 = v0;
            if (v0 < lo0) lo0 = v0;
            if (v1 > hi1) hi1 = v1;
            if (v1 < lo1) lo1 = v1;
            if (v2 > hi2) hi2 = v2;
            if (v2 < lo2) lo2 = v2;
            if (v3 > hi3) hi3 = v3;
            if (v3 < lo3) lo3 = v3;
            s0 += v0;
            s1 += v1;
            s2 += v2;
            s3 += v3;
        }
        const double m0 = s0 / n, m1 = s1 / n, m2 = s2 / n, m3 = s3 / n;
        // The effective value (有效值) is the root of the mean square, so a
        // steady value shows itself and a sine of amplitude A about an
        // offset O shows sqrt(O^2 + A^2 / 2). It is taken as the mean plus
        // the spread about it (over n), which loses no digits to a large
        // offset.
        double d0 = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0;
        for (int j = 0; j < count; ++j) {
            const double e0 = p0[j] - m0, e1 = p1[j] - m1, e2 = p2[j] - m2, e3 = p3[j] - m3;
            d0 += e0 * e0;
            d1 += e1 * e1;
            d2 += e2 * e2;
            d3 += e3 * e3;
        }
        const float hi[kGroup] = {hi0, hi1, hi2, hi3}, lo[kGroup] = {lo0, lo1, lo2, lo3};
        const double mean[kGroup] = {m0, m1, m2, m3}, dev[kGroup] = {d0, d1, d2, d3};
        for (int q = 0; q < kGroup && g + q < lines; ++q) {
            m_fLineMax[g + q] = hi[q];
            m_fLineMin[g + q] = lo[q];
            m_fLineMean[g + q] = static_cast<float>(mean[q]);
            m_fLineRms[g + q] = static_cast<float>(std::sqrt(mean[q] * mean[q] + dev[q] / n));
        }
    }
    for (int i = lines; i < kMaxLines; ++i)
        m_fLineMax[i] = m_fLineMin[i] = m_fLineMean[i] = m_fLineRms[i] = 0.0f;
    if (lines == 0) {
        std::fill(std::begin(m_fStatValue), std::end(m_fStatValue), 0.0f);
        return 1;
    }
    const int a = std::clamp(m_nActiveLine, 0, lines - 1);
    m_fStatValue[0] = m_fLineMax[a];
    m_fStatValue[1] = m_fLineMin[a];
    m_fStatValue[2] = m_fLineMean[a];
    m_fStatValue[3] = m_fLineRms[a];
    m_fStatValue[4] = m_fLineMax[a] - m_fLineMin[a];
    return 1;
}

namespace {
int FindExtremeIndex(const CGraphViewState& v, int start, int count, bool larger) {
    if (count <= 0 || start < 0) return start;
    const int lines = std::clamp(v.LineCount, 0, CGraphViewState::kMaxLines);
    if (lines == 0) return start;
    const int line = std::clamp(v.m_nActiveLine, 0, lines - 1);
    const int end = static_cast<int>(
        std::min<long long>(static_cast<long long>(start) + count, v.m_nBufferLength));
    if (start >= end) return start;
    int best = start;
    float bestValue = v.SearchValue(line, start);
    for (int k = start + 1; k < end; ++k) {
        const float value = v.SearchValue(line, k);
        if (Better(value, bestValue, larger)) {
            bestValue = value;
            best = k;
        }
    }
    return best;
}
}  // namespace

int CGraphViewState::FindPeakIndex(int start, int count) const {
    return FindExtremeIndex(*this, start, count, true);
}

int CGraphViewState::FindValleyIndex(int start, int count) const {
    return FindExtremeIndex(*this, start, count, false);
}
