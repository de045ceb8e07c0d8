#pragma once
// The time column of the data exports and the start that "选定的数据" is typed
// in: one rule from a record index to the value the column shows, and back.
//
// In torsion tests (measure mode 1) a row's time is its record index x the
// time coefficient SetRate, the unit the view's axis counts pulses in; in the
// other modes it is seconds, record index x ms per sample x 0.001 x SetRate.
// Values are worked in double: at 1 ms per sample a float can no longer tell
// 16384.001 from 16384.002 s, and the period is taken as 1000 / the sample
// frequency in double when that is the frame's period (0.01 ms is no float).
// The column shows n + 3 decimals, n from the sample period (TimeDecimals).
//
// A plain value; any thread.
#include <cstdint>
#include <string>

class CGraphViewHost;

class CExportTimeColumn {
public:
    CExportTimeColumn(double msPerSample, float setRate, int measureMode);
    // The host's sampling values as they are now.
    static CExportTimeColumn FromHost(const CGraphViewHost& host);

    // n of the time column from the sample period (4 below 1 us ... -3 from 1 s).
    static int TimeDecimals(float msPerSample);
    int Decimals() const { return TimeDecimals(static_cast<float>(m_dMsPerSample)); }
    float MsPerSample() const { return static_cast<float>(m_dMsPerSample); }

    // The time of a record index, and its text in the column ("%.{n+3}f").
    double Value(int64_t index) const;
    std::string Text(int64_t index) const;

    // The record index a typed start (in the column's units) begins at:
    // typed x 1000 / (ms per sample x SetRate), or typed / SetRate in torsion
    // tests, truncated; the row after that when it is the one whose time the
    // column shows as the typed value (a start typed from the column must not
    // fall one row short by the rounding of a float period). Negative or not
    // a number: -1.
    double StartIndexOf(double typed) const;

private:
    double m_dMsPerSample;
    float m_fSetRate;
    bool m_bTorsion;
};
