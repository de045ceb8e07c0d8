#include "model/CBookmarkFile.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/MessageBox.h"

bool CBookmarkFile::Begin(const std::string& path) {
    m_file.Close();
    m_nCount = 0;
    if (FileExists(path)) {
        ClearReadOnlyAttribute(path);
        RemoveFile(path);
    }
    if (!m_file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    // The header area is written in full now, so a file whose run never ended
    // still has its zero padding and no magic.
    const char zeros[kFirstOffset] = {};
    if (!m_file.Write(zeros, sizeof zeros)) {
        m_file.Close();
        return false;
    }
    return true;
}

bool CBookmarkFile::Add(int32_t samplePosition) {
    if (!m_file.IsOpen() || m_nCount >= kMaxBookmarks) return false;
    if (!m_file.Write(&samplePosition, sizeof samplePosition)) return false;
    ++m_nCount;
    return true;
}

bool CBookmarkFile::Checkpoint() {
    if (!m_file.IsOpen()) return false;
    const int32_t count = m_nCount;
    const int32_t magic = kMagic;
    // The positions reach the file before the count that covers them.
    bool ok = m_file.Flush() && m_file.Seek(kCountOffset) && m_file.Write(&count, sizeof count) &&
              m_file.Flush();
    ok = ok && m_file.Seek(0) && m_file.Write(&magic, sizeof magic) && m_file.Flush();
    const bool back = m_file.Seek(kFirstOffset + static_cast<int64_t>(sizeof(int32_t)) * m_nCount);
    return ok && back;
}

bool CBookmarkFile::Finish() {
    if (!m_file.IsOpen()) return false;
    const int32_t count = m_nCount;
    const int32_t magic = kMagic;
    // The count goes first: the magic is what marks the file complete.
    bool ok = m_file.Seek(kCountOffset) && m_file.Write(&count, sizeof count) && m_file.Flush();
    ok = ok && m_file.Seek(0) && m_file.Write(&magic, sizeof magic);
    ok = m_file.Close() && ok;
    return ok;
}

int CBookmarkFile::Read(const std::string& path, int32_t totalDataCount,
                        int32_t samples[kMaxBookmarks]) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return 0;
    if (file.GetLength() > kMaxFileBytes) {
        VQMessageBox(FileTooLargeText(path, kMaxFileBytes) + "\n项目的书签未读入", MsgButtons::Ok,
                     MsgIcon::Warning);
        return 0;
    }
    int32_t magic = 0;
    if (file.Read(&magic, sizeof magic) != sizeof magic || magic != kMagic) return 0;
    uint32_t count = 0;
    if (!file.Seek(kCountOffset) || file.Read(&count, sizeof count) != sizeof count) return 0;
    if (count > static_cast<uint32_t>(kMaxBookmarks)) count = kMaxBookmarks;
    int32_t read[kMaxBookmarks] = {};
    size_t got = 0;
    if (file.Seek(kFirstOffset)) got = file.Read(read, sizeof read);
    // A cut-short file holds fewer positions than its count claims: only
    // whole positions that are really there count.
    const uint32_t present = static_cast<uint32_t>(got / sizeof(int32_t));
    if (count > present) count = present;
    // Trailing positions beyond the record (a cut record) are dropped; the
    // last bookmark may sit at the record's end, and the first one always
    // stays.
    int n = static_cast<int>(count);
    while (n > 1 && static_cast<uint32_t>(read[n - 1]) > static_cast<uint32_t>(totalDataCount)) --n;
    std::memcpy(samples, read, sizeof read);
    return n;
}

std::string CBookmarkFile::Image(const int32_t* samples, int count) {
    if (!samples || count < 0) count = 0;
    if (count > kMaxBookmarks) count = kMaxBookmarks;
    std::string bytes(static_cast<size_t>(kFirstOffset + 4 * count), '\0');
    const int32_t magic = kMagic, n = count;
    std::memcpy(&bytes[0], &magic, 4);
    std::memcpy(&bytes[kCountOffset], &n, 4);
    if (count > 0) std::memcpy(&bytes[kFirstOffset], samples, 4 * static_cast<size_t>(count));
    return bytes;
}

std::string CBookmarkFile::PathFor(const std::string& projectDir, const std::string& projectName) {
    return JoinPath(projectDir, projectName + ".mrk");
}
