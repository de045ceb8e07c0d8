#pragma once
// Writes a compound file (the structured-storage container of Excel 97-2003
// workbooks, version 3 with 512-byte sectors) that holds a single stream, and
// streams that stream straight to disk.
//
// The stream occupies sectors 0..n-1 in order as its bytes arrive, so its
// allocation chain is known without keeping anything in memory; when the
// stream is finished the directory, the allocation table and (for streams
// beyond about 7 MB) the extra allocation-table index sectors are written
// behind it, and the header last. Memory use is one fixed buffer whatever the
// stream size.
//
// A stream shorter than the container's small-stream cutoff (4096 bytes) is
// padded with zero bytes up to it, so that it always lives in regular sectors;
// the workbook format ignores bytes after its last record.
//
// The file is written through CReplacingOutputFile and moved over the target
// only by a successful Finish(), so a failed or abandoned write never leaves a
// broken file and never destroys a file that was there before.
//
// Owns the temporary file while open. Not thread-safe: one thread uses an object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CReplacingOutputFile.h"

class CCompoundFileWriter {
public:
    // Largest stream a version 3 compound file may hold.
    static constexpr uint64_t kMaxStreamSize = 0x80000000ull;
    static constexpr uint32_t kSectorSize = 512;
    static constexpr uint32_t kMiniStreamCutoff = 4096;

    // maxStreamSize lowers the limit (tests); it is never raised above kMaxStreamSize.
    explicit CCompoundFileWriter(uint64_t maxStreamSize = kMaxStreamSize);
    ~CCompoundFileWriter();  // abandons an unfinished file
    CCompoundFileWriter(const CCompoundFileWriter&) = delete;
    CCompoundFileWriter& operator=(const CCompoundFileWriter&) = delete;

    // Starts a new file at `path` (UTF-8) with one stream named `streamName`
    // (ASCII, at most 31 characters). False, with Error() set, when the file
    // can't be created.
    bool Open(const std::string& path, const std::string& streamName);
    bool IsOpen() const { return m_out.IsOpen(); }

    // Appends to the stream. False once anything has failed (a write error or
    // the stream growing beyond the size limit); the first failure is kept.
    bool Write(const void* data, size_t size);
    // Overwrites bytes already written at `offset` of the stream.
    bool Patch(uint64_t offset, const void* data, size_t size);
    uint64_t StreamSize() const { return m_streamSize; }

    // Completes the container, flushes it to disk and moves it over the target.
    // False, with Error() set and no file left behind, on any failure.
    bool Finish();
    // Closes and removes the unfinished file; the target is left as it was.
    void Abandon();

    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // The system's error number of the first failure (0: none, or a failure
    // of the format rather than of the file).
    int ErrorCode() const { return m_errorCode; }

private:
    bool Flush();
    bool WriteRaw(const void* data, size_t size);
    bool PWriteAll(const void* data, size_t size, uint64_t fileOffset);
    bool Fail(const std::string& what, int err);
    void WriteDirectorySector(uint32_t streamSectors);
    void WriteAllocationSectors(uint32_t streamSectors, uint32_t fatSectors, uint32_t difatSectors);
    void WriteHeader(uint32_t streamSectors, uint32_t fatSectors, uint32_t difatSectors);

    uint64_t m_maxStreamSize;
    CReplacingOutputFile m_out;
    std::string m_path;
    std::string m_streamName;
    std::vector<unsigned char> m_buffer;  // bytes not yet handed to the file
    size_t m_used = 0;
    uint64_t m_fileBytes = 0;    // bytes handed to the file so far
    uint64_t m_streamSize = 0;
    std::string m_error;
    int m_errorCode = 0;
};
