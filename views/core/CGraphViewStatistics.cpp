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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Every line is taken side by side, one instruction taking a sample of
    // four lines. Each line's sums still run in sample order, as one loop
    // over the window adds them, but the additions of different lines in
    // flight do not wait for each other. The values are read once for both
    // passes, each line's one after the other.
    constexpr int kSlots = kMaxLines;
    static_assert(kSlots == 8, "the loops below take eight lines a sample");
    const int count = end - start + 1;
    thread_local std::vector<float> store;
    if (store.size() < static_cast<size_t>(kSlots) * count) store.resize(static_cast<size_t>(kSlots) * count);
    const float* p[kSlots];
    for (int q = 0; q < kSlots; ++q) {
        float* column = store.data() + static_cast<size_t>(q) * count;
        if (q < lines)
            LineValues(q, start, end).Read(start, count, column);
        else
            std::fill(column, column + count, 0.0f);
        p[q] = column;
    }
    float hi[kSlots], lo[kSlots];
    double mean[kSlots], dev[kSlots];
#if defined(__SSE2__)
    {
        // max(v, hi) keeps hi unless v is larger, a NaN never winning, as
        // `if (v > hi) hi = v` does; min likewise.
        const float *p0 = p[0], *p1 = p[1], *p2 = p[2], *p3 = p[3], *p4 = p[4], *p5 = p[5], *p6 = p[6],
                    *p7 = p[7];
        __m128 hiA = _mm_setr_ps(p0[0], p1[0], p2[0], p3[0]), hiB = _mm_setr_ps(p4[0], p5[0], p6[0], p7[0]);
        __m128 loA = hiA, loB = hiB;
        __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
        for (int j = 0; j < count; ++j) {
            const __m128 a = _mm_setr_ps(p0[j], p1[j], p2[j], p3[j]);
            const __m128 b = _mm_setr_ps(p4[j], p5[j], p6[j], p7[j]);
            hiA = _mm_max_ps(a, hiA);
            loA = _mm_min_ps(a, loA);
            hiB = _mm_max_ps(b, hiB);
            loB = _mm_min_ps(b, loB);
            s0 = _mm_add_pd(s0, _mm_cvtps_pd(a));
            s1 = _mm_add_pd(s1, _mm_cvtps_pd(_mm_movehl_ps(a, a)));
            s2 = _mm_add_pd(s2, _mm_cvtps_pd(b));
            s3 = _mm_add_pd(s3, _mm_cvtps_pd(_mm_movehl_ps(b, b)));
        }
        const __m128d nn = _mm_set1_pd(n);
        const __m128d m0 = _mm_div_pd(s0, nn), m1 = _mm_div_pd(s1, nn), m2 = _mm_div_pd(s2, nn),
                      m3 = _mm_div_pd(s3, nn);
        // The effective value (有效值) is the root of the mean square, so a
        // steady value shows itself and a sine of amplitude A about an
        // offset O shows sqrt(O^2 + A^2 / 2). It is taken as the mean plus
        // the spread about it (over n), which loses no digits to a large
        // offset.
        __m128d d0 = _mm_setzero_pd(), d1 = d0, d2 = d0, d3 = d0;
        for (int j = 0; j < count; ++j) {
            const __m128 a = _mm_setr_ps(p0[j], p1[j], p2[j], p3[j]);
            const __m128 b = _mm_setr_ps(p4[j], p5[j], p6[j], p7[j]);
            const __m128d e0 = _mm_sub_pd(_mm_cvtps_pd(a), m0);
            const __m128d e1 = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), m1);
            const __m128d e2 = _mm_sub_pd(_mm_cvtps_pd(b), m2);
            const __m128d e3 = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(b, b)), m3);
            d0 = _mm_add_pd(d0, _mm_mul_pd(e0, e0));
            d1 = _mm_add_pd(d1, _mm_mul_pd(e1, e1));
            d2 = _mm_add_pd(d2, _mm_mul_pd(e2, e2));
            d3 = _mm_add_pd(d3, _mm_mul_pd(e3, e3));
        }
        _mm_storeu_ps(hi, hiA);
        _mm_storeu_ps(hi + 4, hiB);
        _mm_storeu_ps(lo, loA);
        _mm_storeu_ps(lo + 4, loB);
        _mm_storeu_pd(mean, m0);
        _mm_storeu_pd(mean + 2, m1);
        _mm_storeu_pd(mean + 4, m2);
        _mm_storeu_pd(mean + 6, m3);
        _mm_storeu_pd(dev, d0);
        _mm_storeu_pd(dev + 2, d1);
        _mm_storeu_pd(dev + 4, d2);
        _mm_storeu_pd(dev + 6, d3);
    }
#else
    for (int q = 0; q < kSlots; ++q) {
        hi[q] = lo[q] = p[q][0];
        double sum = 0.0;
        for (int j = 0; j < count; ++j) {
            const float v = p[q][j];
            if (v > hi[q]) hi[q] = v;
            if (v < lo[q]) lo[q] = v;
            sum += v;
        }
        mean[q] = sum / n;
        // The spread about the mean, as above.
        double d = 0.0;
        for (int j = 0; j < count; ++j) {
            const double e = p[q][j] - mean[q];
            d += e * e;
        }
        dev[q] = d;
    }
#endif
    for (int q = 0; q < lines; ++q) {
        m_fLineMax[q] = hi[q];
        m_fLineMin[q] = lo[q];
        m_fLineMean[q] = static_cast<float>(mean[q]);
        m_fLineRms[q] = static_cast<float>(std::sqrt(mean[q] * mean[q] + dev[q] / n));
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
