#pragma once
// Converts a block of a measured channel's raw counts to the values every
// reader of the program shows (ConvertRawToValue: the kind's factor and the
// quadratic, or the polynomial, then the data correction), value for value
// the same float results, without a call per sample.
//
// Takes a copy of the channel's record when made, so it can be used on worker
// threads while the channel model stays as it is; any number of threads may
// call Convert on one object at once.
#include <cstddef>
#include <cstdint>

#include "model/ChannelModel.h"

class CRawValueConverter {
public:
    CRawValueConverter() = default;
    // The channel's record as it is now (a channel outside 0..127 converts
    // nothing meaningful: every value is 0).
    explicit CRawValueConverter(int channel);

    void Convert(const int16_t* raw, size_t count, float* values) const;
    void Convert(const int16_t* raw, size_t count, double* values) const;

private:
    template <typename T>
    void ConvertTo(const int16_t* raw, size_t count, T* values) const;

    ChannelRecord m_record{};
    bool m_bValid = false;
};
