#pragma once
// Writes the MAT file of a channel-data export through libmatio: the real
// double matrices "SampleFrequency" (1 x 1), "DataCount" (1 x 1, the row count),
// optionally "LineCount" (1 x 1, the column count) and "Data" (rows x columns,
// column-major as the caller holds it), in this order.
//
// The file is a MAT 5 file without compression, the caller's data written
// straight from its buffer (no copy). When "Data" would go beyond the MAT 5 limit
// of one variable (2 GiB) the whole file is written as MAT 7.3 (HDF5) instead.
//
// The file is written through the platform's replace-write (a temporary file
// beside the target, synced and moved over it with the target's mode) only when
// it is complete (for MAT 5 its size is checked against the size the four
// variables must take, which catches a disk that filled up unnoticed); so a
// failure leaves no broken file and keeps a file that was there before.
//
// Holds nothing between calls; any thread may use its own object.
#include <cstdint>
#include <string>

class CMatFileWriter {
public:
    // Largest matrix element a MAT 5 file holds: its byte count is a 32-bit
    // field and MATLAB refuses variables of 2 GiB and more.
    static constexpr uint64_t kMat5VariableLimit = 0x7FFFFFFFull;

    // mat5Limit lowers the switch to MAT 7.3 (tests).
    explicit CMatFileWriter(uint64_t mat5Limit = kMat5VariableLimit) : m_mat5Limit(mat5Limit) {}

    // True when the file was written completely. Negative counts, a null path
    // or (with rows and columns) null data write nothing.
    bool Write(const char* path, double sampleFrequency, const double* data, int rows, int columns,
               bool withLineCount);

    // Whether the last Write() chose MAT 7.3.
    bool UsedMat73() const { return m_usedMat73; }
    const std::string& Error() const { return m_error; }

    // Whether a rows x cols "Data" goes beyond `mat5Limit` and so needs MAT 7.3.
    static bool NeedsMat73(uint64_t rows, uint64_t cols, uint64_t mat5Limit = kMat5VariableLimit);
    // Bytes a real double rows x cols matrix named `name` takes in a MAT 5 file,
    // its tag included.
    static uint64_t Mat5MatrixBytes(const std::string& name, uint64_t rows, uint64_t cols);

private:
    uint64_t m_mat5Limit;
    bool m_usedMat73 = false;
    std::string m_error;
};
