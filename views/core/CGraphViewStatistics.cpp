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
    // The values are taken a piece at a time, four lines side by side; each
    // line's sums still run in sample order, as one loop over the window adds
    // them, so the four additions in flight do not wait for each other.
    constexpr int kGroup = 4, kPiece = 2048;
    float piece[kGroup][kPiece];
    for (int g = 0; g < lines; g += kGroup) {
        std::vector<CLineValues> values;
        values.reserve(kGroup);
        for (int q = 0; q < kGroup; ++q)
            values.push_back(g + q < lines ? LineValues(g + q, start, end)
                                           : CLineValues(static_cast<const float*>(nullptr)));
        float mx[kGroup], mn[kGroup];
        double sum[kGroup] = {}, mean[kGroup], dev[kGroup] = {};
        for (int q = 0; q < kGroup; ++q) mx[q] = mn[q] = values[q].At(start);
        for (int k = start; k <= end; k += kPiece) {
            const int count = std::min(kPiece, end - k + 1);
            for (int q = 0; q < kGroup; ++q) values[q].Read(k, count, piece[q]);
            for (int j = 0; j < count; ++j) {
                for (int q = 0; q < kGroup; ++q) {
                    const float v = piece[q][j];
                    if (v > mx[q]) mx[q] = v;
                    if (v < mn[q]) mn[q] = v;
                    sum[q] += v;
                }
            }
        }
        for (int q = 0; q < kGroup; ++q) mean[q] = sum[q] / n;
        // The deviation about the mean, over n (not n - 1).
        for (int k = start; k <= end; k += kPiece) {
            const int count = std::min(kPiece, end - k + 1);
            for (int q = 0; q < kGroup; ++q) values[q].Read(k, count, piece[q]);
            for (int j = 0; j < count; ++j) {
                for (int q = 0; q < kGroup; ++q) {
                    const double d = piece[q][j] - mean[q];
                    dev[q] += d * d;
                }
            }
        }
        for (int q = 0; q < kGroup && g + q < lines; ++q) {
            m_fLineMax[g + q] = mx[q];
            m_fLineMin[g + q] = mn[q];
            m_fLineMean[g + q] = static_cast<float>(mean[q]);
            m_fLineRms[g + q] = static_cast<float>(std::sqrt(dev[q] / n));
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
