/*
 * Turns a sample index into the time text of an export row, and a typed start time back into an
 * index. StartIndexOf truncates first and then compares texts made by Text, so both directions
 * round alike.
 */
#include "views/core/CExportTimeColumn.h"

#include <cmath>

#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"

CExportTimeColumn::CExportTimeColumn(double msPerSample, float setRate, int measureMode)
    : m_dMsPerSample(msPerSample), m_fSetRate(setRate), m_bTorsion(measureMode == 1) {}

CExportTimeColumn CExportTimeColumn::FromHost(const CGraphViewHost& host) {
    const float ms = host.GetMsPerSample();
    const double frequency = host.GetSampleFrequency();
    double period = ms;
    // The float period drifts over long records: at 300 Hz it is about 8e-8 ms short, 0.08 ms by
    // row 1,000,000. The frequency is used only if its period rounds to the same float.
    if (frequency > 0.0 && static_cast<float>(1000.0 / frequency) == ms) period = 1000.0 / frequency;
    return CExportTimeColumn(period, host.GetSetRate(), host.GetMeasureMode());
}

int CExportTimeColumn::TimeDecimals(float p) {
    if (p < 0.001f) return 4;
    if (p < 0.01f) return 3;
    if (p < 0.1f) return 2;
    if (p < 1.0f) return 1;
    if (p < 10.0f) return 0;
    if (p < 100.0f) return -1;
    if (p < 1000.0f) return -2;
    return -3;
}

double CExportTimeColumn::Value(int64_t index) const {
    if (m_bTorsion) return static_cast<double>(index) * static_cast<double>(m_fSetRate);
    return static_cast<double>(index) * m_dMsPerSample * 0.001 * static_cast<double>(m_fSetRate);
}

std::string CExportTimeColumn::Text(int64_t index) const {
    return StrFormat("%.*f", Decimals() + 3, Value(index));
}

double CExportTimeColumn::StartIndexOf(double typed) const {
    // Negated so that NaN also gives -1.
    if (!(typed >= 0.0)) return -1.0;
    const double rate = m_fSetRate;
    const double ms = m_dMsPerSample;
    if (!(rate > 0.0) || (!m_bTorsion && !(ms > 0.0))) return 0.0;
    const double k = std::trunc(m_bTorsion ? typed / rate : typed * 1000.0 / (ms * rate));
    // Beyond what an index can be the check against the record decides.
    if (!(k < 9e15)) return k;
    // Only a start with no more decimals than the column can be one of its
    // values; a finer one keeps the truncation.
    const std::string typedText = StrFormat("%.*f", Decimals() + 3, typed);
    if (CAtof(typedText) != typed) return k;
    const int64_t row = static_cast<int64_t>(k);
    // At 3.3333 ms, rate 1 and three decimals, typed 0.003 truncates to row 0, but row 1 is the
    // one shown as 0.003.
    if (Text(row) != typedText && Text(row + 1) == typedText) return k + 1.0;
    return k;
}
