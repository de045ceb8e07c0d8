/*
 * Serves the samples of one line from raw 16-bit counts or from stored floats, whichever the
 * constructor was given. For counts, the constructor scans the announced window and may build a
 * table; Convert then picks the plain count, the table or the direct conversion. Once a table
 * exists, reads must stay within first..last, since it covers only the counts found there.
 */
#include "views/core/CLineValues.h"

#include <algorithm>

#include "model/ChannelModel.h"
#include "views/core/EnvelopeKernels.h"

CLineValues::CLineValues(const int16_t* raw, int channel, int first, int last)
    : m_raw(raw), m_channel(channel) {
    // The raw pointer and channel are already stored, so leaving here still gives a usable object
    // that reads without a table.
    if (!raw || channel < 0 || last < first) return;
    int16_t lo, hi;
    MinMaxInt16(raw + first, static_cast<size_t>(last - first) + 1, &lo, &hi);
    // Counts -3 to 4 give a span of 8, so a window of 7 samples gets no table and one of 8 does.
    const int span = hi - lo + 1;
    // Tabulating pays only when the window holds more samples than distinct
    // counts can occur in it.
    if (span > last - first + 1) return;
    m_tableBase = lo;
    m_table.resize(static_cast<size_t>(span));
    // Equal neighbours clear neither flag, so a constant table counts as monotonic; values 1, 3, 2
    // clear both.
    bool up = true, down = true;
    for (int r = 0; r < span; ++r) {
        m_table[static_cast<size_t>(r)] = ConvertRawToValue(static_cast<float>(lo + r), channel);
        if (r > 0) {
            const float a = NanAsZero(m_table[static_cast<size_t>(r) - 1]);
            const float b = NanAsZero(m_table[static_cast<size_t>(r)]);
            up = up && a <= b;
            down = down && a >= b;
        }
    }
    m_monotonic = up || down;
}

CLineValues::CLineValues(const float* data) : m_data(data) {}

float CLineValues::Convert(int16_t raw) const {
    if (m_channel < 0) return static_cast<float>(raw);
    if (!m_table.empty()) return m_table[static_cast<size_t>(raw - m_tableBase)];
    return ConvertRawToValue(static_cast<float>(raw), m_channel);
}

float CLineValues::At(int k) const {
    if (m_raw) return Convert(m_raw[k]);
    return m_data ? m_data[k] : 0.0f;
}

void CLineValues::Read(int k, int count, float* out) const {
    if (m_data) {
        std::copy(m_data + k, m_data + k + count, out);
    } else if (!m_raw) {
        std::fill(out, out + count, 0.0f);
    } else if (m_channel < 0) {
        for (int i = 0; i < count; ++i) out[i] = static_cast<float>(m_raw[k + i]);
    } else if (!m_table.empty()) {
        const float* table = m_table.data() - m_tableBase;
        for (int i = 0; i < count; ++i) out[i] = table[m_raw[k + i]];
    } else {
        for (int i = 0; i < count; ++i) out[i] = ConvertRawToValue(static_cast<float>(m_raw[k + i]), m_channel);
    }
}

void CLineValues::Extremes(int a, int b, float* lo, float* hi) const {
    const size_t n = static_cast<size_t>(b - a);
    if (m_data) {
        MinMaxFloat(m_data + a, n, lo, hi);
        return;
    }
    if (!m_raw) {
        *lo = *hi = 0.0f;
        return;
    }
    if (m_channel < 0 || m_monotonic) {
        int16_t rlo, rhi;
        MinMaxInt16(m_raw + a, n, &rlo, &rhi);
        // A falling conversion turns the lowest count into the largest value, hence the min and
        // max afterwards.
        const float u = NanAsZero(Convert(rlo)), v = NanAsZero(Convert(rhi));
        *lo = std::min(u, v);
        *hi = std::max(u, v);
        return;
    }
    float mn = NanAsZero(Convert(m_raw[a])), mx = mn;
    for (int k = a + 1; k < b; ++k) {
        const float v = NanAsZero(Convert(m_raw[k]));
        if (v < mn) mn = v;
        if (v > mx) mx = v;
    }
    *lo = mn;
    *hi = mx;
}
