#pragma once
// The min/max envelope of one data file's samples, kept as a small pyramid:
// the finest level holds the smallest and largest sample (and the first and
// last one) of every block of kBlock samples, each level above combines
// kFactor entries of the one below. A full-record column of any width then
// costs a few entries of each level plus the samples of its two partial
// blocks, read from the file, instead of all its samples.
//
// Samples are the 16-bit counts of a measured channel or the floats of a
// virtual or rosette file, from byte kDataFileHeaderArea on. Extremes are of
// the stored values; a NaN counts as 0 (the row it is drawn on), first and
// last are the samples as stored.
//
// Owns its levels. Not shared while it changes: CEnvelopeCache builds or
// extends a copy and hands out finished ones; a finished one may be read by
// several threads at once.
#include <cstdint>
#include <vector>

#include "platform/CFile.h"

class CDataFileEnvelope {
public:
    static constexpr int kBlock = 256;  // samples of an entry of the finest level
    static constexpr int kFactor = 8;   // entries of a level that one above combines

    struct Column {
        float first, min, max, last;
    };

    int SampleSize() const { return m_sampleSize; }
    int64_t Samples() const { return m_samples; }
    // Bytes the levels take.
    size_t Bytes() const;

    // Computes the envelope again from sample `from` on (everything before
    // it stays) up to the file's samples: the samples appended to a file or
    // rewritten from some point on are read, the rest is not. A file that
    // ends before fileSamples ends the envelope with it. False when the file
    // could not be read at all.
    bool Update(const CFile& file, int sampleSize, int64_t from, int64_t fileSamples);

    // The first n samples (n <= Samples()) in columns of perColumn samples,
    // the last of the `columns` taking what is left. Fills out[0..filled) and
    // returns filled, the count of columns that hold samples.
    int ComputeColumns(const CFile& file, int64_t n, int columns, int64_t perColumn, Column* out) const;

private:
    // Extremes of finest-level entries [from, to) through the levels.
    void BlockExtremes(int64_t from, int64_t to, float* lo, float* hi) const;
    // Extremes, first and last of samples [from, to) read from the file.
    bool ReadExtremes(const CFile& file, int64_t from, int64_t to, Column* c) const;
    // Extremes, first and last of n samples in memory.
    void ReduceSamples(const unsigned char* bytes, size_t n, Column* c) const;

    int m_sampleSize = 2;
    int64_t m_samples = 0;
    std::vector<float> m_first, m_last;            // finest level only
    std::vector<std::vector<float>> m_min, m_max;  // [level][entry]
};
