#pragma once
// The values of one line over a part of its buffer, exactly as the view's
// LineValue gives them one by one, for the loops that take every sample of a
// window (the curve reduced per pixel column, the statistics).
//
// A measured line's counts go through the channel's conversion; over a long
// window that conversion is tabulated once for the counts the window holds,
// so each sample costs one table look-up. When the table is monotonic the
// extremes of a run come from the extremes of its counts.
//
// Owns its table; borrows the buffer, which must outlive it and not change
// while it is used. Any thread, one at a time (the caller holds g_csData
// where the buffer is a live one).
#include <cstdint>
#include <vector>

class CLineValues {
public:
    // Measured line: raw counts converted through channel (-1: the counts
    // themselves). first..last (inclusive) are the indexes that will be read.
    CLineValues(const int16_t* raw, int channel, int first, int last);
    // Virtual or rosette line: the stored floats.
    explicit CLineValues(const float* data);

    float At(int k) const;
    // count values from index k on into out.
    void Read(int k, int count, float* out) const;
    // Smallest and largest value of indexes [a, b) (a < b), a NaN taken as 0:
    // the values whose pixel rows bound the rows of the run.
    void Extremes(int a, int b, float* lo, float* hi) const;

private:
    float Convert(int16_t raw) const;

    const int16_t* m_raw = nullptr;
    const float* m_data = nullptr;
    int m_channel = -1;
    // Values of counts m_tableBase .. m_tableBase + size - 1, when tabulated.
    std::vector<float> m_table;
    int m_tableBase = 0;
    bool m_monotonic = false;  // the table, NaN as 0, never turns back
};
