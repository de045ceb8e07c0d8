#pragma once
// The rows of the text export as the bytes of the file: the time text ("%.*f"
// with the time column's decimals) left-aligned in 20 bytes when the rows
// have a time column, then every value as "%-20.<digits>f" and a tab, then
// CR LF. The numbers are written with std::to_chars, which gives exactly the
// digits of C's printf, into large buffers; the rows of a chunk are shared
// out among worker threads by consecutive runs, each run in its own buffer,
// so the file is the same whatever the number of threads.
//
// Raw counts are converted here, block by block, by the columns' converters.
//
// Owns the buffers of the last chunk, reused for the next. Format is called
// by one thread (the export's); the workers it starts for a chunk end before
// Format returns and touch only the chunk's sources and their own buffers.
// The text it returns may be read by another thread (the file's writer)
// until the next Format on the same object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CExportTimeColumn;
class CRawValueConverter;

class CExportTextRows {
public:
    // One column of a chunk: its raw counts and their channel's converter,
    // or its values as they are written.
    struct Source {
        const int16_t* raw = nullptr;
        const CRawValueConverter* converter = nullptr;
        const float* values = nullptr;
    };

    // time: the rows' time column, or null when they have none (it must
    // outlive this object). digits: the decimals of the values, held to
    // 0..20. maxThreads: the most threads a chunk is shared among, the
    // calling one included (at least 1).
    CExportTextRows(const CExportTimeColumn* time, int digits, int maxThreads);
    ~CExportTextRows();
    CExportTextRows(const CExportTextRows&) = delete;
    CExportTextRows& operator=(const CExportTextRows&) = delete;

    // The threads an export may use on this machine.
    static int DefaultThreads();

    // Rows a chunk of `columns` columns should have: enough to keep every
    // thread busy, few enough that the buffers stay a few MiB.
    size_t ChunkRows(size_t columns) const;

    // Formats rows 0 .. rows-1 of the sources, row r at record index
    // first + r. The text is the returned pieces in order; they stay valid
    // until the next call. Throws std::bad_alloc when a buffer can't be had.
    const std::vector<std::string_view>& Format(int64_t first, size_t rows, const std::vector<Source>& sources);

private:
    struct Part;
    void FormatPart(Part& part, int64_t first, size_t begin, size_t end, const std::vector<Source>& sources) const;

    const CExportTimeColumn* m_pTime;
    int m_nTimeDecimals;
    int m_nDigits;
    int m_nMaxThreads;
    std::vector<std::unique_ptr<Part>> m_parts;
    std::vector<std::string_view> m_pieces;
};
