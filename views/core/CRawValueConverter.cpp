/*
 * Copies one channel's record at construction and turns blocks of raw 16-bit counts into
 * engineering values from that copy. Both Convert overloads run the same template, which picks the
 * formula once per block, so the sample loops carry no test of the channel's kind.
 */
#include "views/core/CRawValueConverter.h"

CRawValueConverter::CRawValueConverter(int channel) {
    if (channel < 0 || channel >= kMaxChannels) return;
    m_record = g_ChannelTable[channel];
    m_bValid = true;
}

// The float operations are those of RawToEU, EvalPolynomial and
// ApplyDataCorrection in the same order, so every value is bit for bit the
// one ConvertRawToValue gives.
template <typename T>
void CRawValueConverter::ConvertTo(const int16_t* raw, size_t count, T* values) const {
    if (!m_bValid) {
        for (size_t i = 0; i < count; ++i) values[i] = 0;
        return;
    }
    const ChannelRecord& r = m_record;
    const float scale = r.correctionScale;
    const float offset = r.correctionOffset;
    // Here quadC is added to the volts before the polynomial, and quadA and quadB play no part:
    // raw 100 at 0.01 volts per count with quadC 0.5 evaluates the polynomial at 1.5.
    if (r.polyEnabled == 1) {
        const float vpc = r.voltsPerCount;
        const float c0 = r.quadC;
        for (size_t i = 0; i < count; ++i) {
            const float x = static_cast<float>(raw[i]) * vpc + c0;
            values[i] = EvalPolynomial(x, r.polyCoef, r.polyOrder) * scale + offset;
        }
        return;
    }
    const float a = r.quadA, b = r.quadB, c = r.quadC;
    if (r.kind == kKindPulse) {
        for (size_t i = 0; i < count; ++i) {
            const float v = static_cast<float>(raw[i]);
            values[i] = (a * v * v + b * v + c) * scale + offset;
        }
        return;
    }
    const float k = r.kind == kKindStrain ? r.strainPerCount : r.voltsPerCount;
    for (size_t i = 0; i < count; ++i) {
        // The factor and the sample stay float even for double output, since wider arithmetic
        // would round differently from ConvertRawToValue.
        const float v = static_cast<float>(raw[i]) * k;
        values[i] = (a * v * v + b * v + c) * scale + offset;
    }
}

void CRawValueConverter::Convert(const int16_t* raw, size_t count, float* values) const {
    ConvertTo(raw, count, values);
}

void CRawValueConverter::Convert(const int16_t* raw, size_t count, double* values) const {
    ConvertTo(raw, count, values);
}
