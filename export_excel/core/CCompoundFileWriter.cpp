/*
 * Writes a compound file holding one stream, front to back through a buffer, without knowing the
 * stream's length in advance. Open reserves a blank header sector, Write appends data, Patch
 * corrects bytes already written, and Finish adds padding, the directory, the allocation table and
 * its index before filling in the header and committing. Until Finish, m_fileBytes (flushed) plus
 * m_used (buffered) equals the header sector plus m_streamSize, and Patch relies on this to find
 * its bytes. The first failure stays in m_error and makes later Write, Patch and Finish calls fail
 * until the next Open.
 */
#include "export_excel/core/CCompoundFileWriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFreeSect = 0xFFFFFFFFu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFatSect = 0xFFFFFFFDu;
constexpr uint32_t kDifSect = 0xFFFFFFFCu;
constexpr uint32_t kNoStream = 0xFFFFFFFFu;
constexpr uint32_t kEntriesPerSector = CCompoundFileWriter::kSectorSize / 4;  // 128
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr size_t kBufferSize = 1 << 20;

// The format is little-endian; writing byte by byte gives that order on any machine.
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put64(unsigned char* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

CCompoundFileWriter::CCompoundFileWriter(uint64_t maxStreamSize)
    : m_maxStreamSize(std::min(maxStreamSize, kMaxStreamSize)) {}

CCompoundFileWriter::~CCompoundFileWriter() { Abandon(); }

bool CCompoundFileWriter::Fail(const std::string& what, int err) {
    // Only the first failure is kept, so a follow-up cannot hide the cause. An err of 0 means
    // there is no system reason to add.
    if (m_error.empty()) {
        m_error = what;
        m_errorCode = err;
        if (err != 0) m_error += std::string(": ") + std::strerror(err);
    }
    return false;
}

bool CCompoundFileWriter::Open(const std::string& path, const std::string& streamName) {
    Abandon();
    m_error.clear();
    m_errorCode = 0;
    m_path = path;
    // A directory entry has room for 31 characters and a terminator.
    m_streamName = streamName.substr(0, 31);
    m_streamSize = 0;
    m_fileBytes = 0;
    m_used = 0;
    if (path.empty()) return Fail("no file name", 0);
    if (!m_out.Open(path)) return Fail("cannot create " + path, m_out.ErrorCode());
    m_buffer.assign(kBufferSize, 0);
    // Room for the header, which is written once the layout is known.
    unsigned char header[kSectorSize] = {};
    return WriteRaw(header, sizeof header);
}

bool CCompoundFileWriter::WriteRaw(const void* data, size_t size) {
    if (!m_error.empty()) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // The buffer is flushed only when it is full and more data waits, so data that exactly
        // fills it stays in memory.
        if (m_used == m_buffer.size() && !Flush()) return false;
        size_t n = std::min(size, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, p, n);
        m_used += n;
        p += n;
        size -= n;
    }
    return true;
}

bool CCompoundFileWriter::Flush() {
    if (!m_error.empty()) return false;
    if (!m_out.Write(m_buffer.data(), m_used)) return Fail("cannot write " + m_path, m_out.ErrorCode());
    // Advancing by what leaves the buffer keeps m_fileBytes equal to the file offset of the
    // buffer's first byte.
    m_fileBytes += m_used;
    m_used = 0;
    return true;
}

bool CCompoundFileWriter::PWriteAll(const void* data, size_t size, uint64_t fileOffset) {
    if (!m_out.WriteAt(fileOffset, data, size)) return Fail("cannot write " + m_path, m_out.ErrorCode());
    return true;
}

bool CCompoundFileWriter::Write(const void* data, size_t size) {
    if (!m_out.IsOpen()) return Fail("file not open", 0);
    if (!m_error.empty()) return false;
    // Compared by subtraction, as m_streamSize + size could wrap; m_streamSize does not exceed the
    // limit here.
    if (size > m_maxStreamSize - m_streamSize)
        return Fail("the file would exceed its format's size limit", 0);
    // Fast path for the many small records of a workbook.
    if (size <= m_buffer.size() - m_used) {
        std::memcpy(m_buffer.data() + m_used, data, size);
        m_used += size;
        m_streamSize += size;
        return true;
    }
    if (!WriteRaw(data, size)) return false;
    m_streamSize += size;
    return true;
}

bool CCompoundFileWriter::Patch(uint64_t offset, const void* data, size_t size) {
    if (!m_out.IsOpen()) return Fail("file not open", 0);
    if (!m_error.empty()) return false;
    // offset is tested first so that the subtraction cannot go below zero.
    if (offset > m_streamSize || size > m_streamSize - offset)
        return Fail("patch outside the written stream", 0);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t fileOffset = kSectorSize + offset;
    // Bytes already flushed are corrected in the file, the rest in the buffer. With 1048576 bytes
    // flushed, 8 bytes at stream offset 1048060 have file offset 1048572: four go to the file and
    // four to the start of the buffer.
    if (fileOffset < m_fileBytes) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(size, m_fileBytes - fileOffset));
        if (!PWriteAll(p, n, fileOffset)) return false;
        p += n;
        size -= n;
        fileOffset += n;
    }
    if (size > 0) std::memcpy(m_buffer.data() + (fileOffset - m_fileBytes), p, size);
    return true;
}

void CCompoundFileWriter::WriteDirectorySector(uint32_t streamSectors) {
    unsigned char sector[kSectorSize] = {};
    auto entry = [&](int index, const std::string& name, uint8_t type, uint32_t child,
                     uint32_t start, uint64_t size) {
        unsigned char* e = sector + 128 * index;
        size_t len = std::min<size_t>(name.size(), 31);
        // Each byte is widened to one 16-bit unit, which suits ASCII names.
        for (size_t i = 0; i < len; ++i) Put16(e + 2 * i, static_cast<unsigned char>(name[i]));
        // The length is in bytes and includes the terminator: "Root Entry" gives 2 * 11 = 22.
        Put16(e + 64, static_cast<uint16_t>(2 * (len + 1)));
        e[66] = type;
        e[67] = 1;  // black: a tree of one node
        Put32(e + 68, kNoStream);
        Put32(e + 72, kNoStream);
        Put32(e + 76, child);
        Put32(e + 116, start);
        Put64(e + 120, size);
    };
    // The root names entry 1 as its child; with no mini stream it has no sectors and size 0.
    entry(0, "Root Entry", 5, 1, kEndOfChain, 0);
    // The class id of an Excel workbook, as Excel puts it on the root storage.
    static const unsigned char kWorkbookClsid[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00,
                                                     0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
                                                     0x00, 0x00, 0x00, 0x46};
    std::memcpy(sector + 80, kWorkbookClsid, 16);
    // The stream starts at sector 0, the one right after the header, as sector numbers do not
    // count the header.
    entry(1, m_streamName, 2, kNoStream, streamSectors > 0 ? 0 : kEndOfChain, m_streamSize);
    // Unused entries: empty, with no links.
    for (int i = 2; i < 4; ++i) {
        unsigned char* e = sector + 128 * i;
        Put32(e + 68, kNoStream);
        Put32(e + 72, kNoStream);
        Put32(e + 76, kNoStream);
    }
    WriteRaw(sector, sizeof sector);
}

// Fills the allocation table, where a chained sector's entry names the next sector. For n = 8 with
// one table sector, entries 0 to 6 hold 1 to 7, entries 7 and 8 end the stream and the directory,
// entry 9 marks the table itself and 10 to 127 are free.
void CCompoundFileWriter::WriteAllocationSectors(uint32_t n, uint32_t fatSectors,
                                                 uint32_t difatSectors) {
    const uint32_t dirSector = n;
    const uint32_t fatStart = n + 1;
    const uint32_t difatStart = fatStart + fatSectors;
    const uint32_t used = difatStart + difatSectors;
    unsigned char sector[kSectorSize];
    uint32_t index = 0;
    for (uint32_t s = 0; s < fatSectors; ++s) {
        for (uint32_t k = 0; k < kEntriesPerSector; ++k, ++index) {
            uint32_t v;
            if (index + 1 < n) v = index + 1;
            else if (index + 1 == n) v = kEndOfChain;
            else if (index == dirSector) v = kEndOfChain;
            else if (index < difatStart) v = kFatSect;
            else if (index < used) v = kDifSect;
            else v = kFreeSect;
            Put32(sector + 4 * k, v);
        }
        WriteRaw(sector, sizeof sector);
    }
    // Index sectors for the allocation-table sectors the header has no room for.
    uint32_t fat = kHeaderDifatEntries;
    for (uint32_t d = 0; d < difatSectors; ++d) {
        // An index sector lists 127 table sectors, since its last slot links to the next index
        // sector. fat runs on across the sectors from 109, where the header's list ends.
        for (uint32_t k = 0; k + 1 < kEntriesPerSector; ++k, ++fat)
            Put32(sector + 4 * k, fat < fatSectors ? fatStart + fat : kFreeSect);
        Put32(sector + 4 * (kEntriesPerSector - 1),
              d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
        WriteRaw(sector, sizeof sector);
    }
}

void CCompoundFileWriter::WriteHeader(uint32_t n, uint32_t fatSectors, uint32_t difatSectors) {
    unsigned char h[kSectorSize] = {};
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h, kSignature, 8);
    Put16(h + 24, 0x003E);  // minor version
    Put16(h + 26, 0x0003);  // major version 3: 512-byte sectors
    Put16(h + 28, 0xFFFE);  // little-endian
    Put16(h + 30, 9);       // sector size 2^9
    Put16(h + 32, 6);       // mini sector size 2^6
    Put32(h + 44, fatSectors);
    Put32(h + 48, n);       // the directory follows the stream
    Put32(h + 56, kMiniStreamCutoff);
    Put32(h + 60, kEndOfChain);  // no mini stream
    Put32(h + 68, difatSectors > 0 ? n + 1 + fatSectors : kEndOfChain);
    Put32(h + 72, difatSectors);
    // The first 109 table sectors are listed in the header itself; with n = 8 the first slot holds
    // 9.
    for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        Put32(h + 76 + 4 * i, i < fatSectors ? n + 1 + i : kFreeSect);
    PWriteAll(h, sizeof h, 0);
}

bool CCompoundFileWriter::Finish() {
    if (!m_out.IsOpen()) return Fail("file not open", 0);
    if (!m_error.empty()) {
        Abandon();
        return false;
    }
    // Short streams are padded into regular sectors (see the header comment).
    static const unsigned char kZeros[kSectorSize] = {};
    while (m_streamSize < kMiniStreamCutoff) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(kSectorSize, kMiniStreamCutoff - m_streamSize));
        WriteRaw(kZeros, n);
        // The padding counts as stream data, so the directory records the cutoff size and readers
        // look in regular sectors. With a cutoff of 4096, 1000 bytes grow to 4072 in six steps and
        // the last 24 complete them.
        m_streamSize += n;
    }
    const uint32_t n = static_cast<uint32_t>((m_streamSize + kSectorSize - 1) / kSectorSize);
    // This filler is not added to m_streamSize, so it does not show in the length the directory
    // records.
    if (uint32_t tail = static_cast<uint32_t>(m_streamSize % kSectorSize))
        WriteRaw(kZeros, kSectorSize - tail);

    // The allocation table covers every sector, its own and its index's included.
    uint32_t fatSectors = 0, difatSectors = 0;
    // The table has entries for its own sectors too, so its size depends on itself: the counts
    // grow until a round changes nothing. For n = 8 the first round finds 9 sectors and one table
    // sector, the second 10 sectors and still one.
    for (;;) {
        uint64_t total = uint64_t(n) + 1 + fatSectors + difatSectors;
        uint32_t f = static_cast<uint32_t>((total + kEntriesPerSector - 1) / kEntriesPerSector);
        // 110 table sectors need one index sector, 236 still fit with one, and 237 need two.
        uint32_t d = f > kHeaderDifatEntries
                         ? (f - kHeaderDifatEntries + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                         : 0;
        if (f == fatSectors && d == difatSectors) break;
        fatSectors = std::max(fatSectors, f);
        difatSectors = std::max(difatSectors, d);
    }
    // Results are not tested here: a failed write stays in m_error and makes the Flush below
    // return false.
    WriteDirectorySector(n);
    WriteAllocationSectors(n, fatSectors, difatSectors);
    if (!Flush()) {
        Abandon();
        return false;
    }
    // The blank header may still be in the buffer until Flush, so the real one has to come after
    // it.
    WriteHeader(n, fatSectors, difatSectors);
    if (!m_error.empty()) {
        Abandon();
        return false;
    }
    if (!m_out.Commit()) {
        // FailedToPlace tells a failure to put the finished file in place from a failure to write
        // it.
        Fail((m_out.FailedToPlace() ? "cannot replace " : "cannot write ") + m_path, m_out.ErrorCode());
        Abandon();
        return false;
    }
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return true;
}

// m_error is left alone, so the cause is still known after Finish has given up.
void CCompoundFileWriter::Abandon() {
    m_out.Abandon();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_used = 0;
}
