#include "platform/CFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "platform/CFileChangeLog.h"

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

CFile::CFile(CFile&& other) noexcept { *this = std::move(other); }

CFile& CFile::operator=(CFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_file = std::exchange(other.m_file, nullptr);
        m_path = std::move(other.m_path);
        m_buffer = std::exchange(other.m_buffer, nullptr);
        m_pos = other.m_pos;
        m_writeFrom = std::exchange(other.m_writeFrom, -1);
        m_writeTo = other.m_writeTo;
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

void CFile::NoteWrites() {
    if (m_writeFrom < 0) return;
    CFileChangeLog::Instance().NoteWritten(m_device, m_inode, m_writeFrom, m_writeTo);
    m_writeFrom = m_writeTo = -1;
}

CFile::~CFile() { Close(); }

bool CFile::Open(const std::string& path, unsigned flags) {
    Close();
    const char* mode = "rb";
    bool write = (flags & (modeWrite | modeReadWrite)) != 0;
    if (flags & modeCreate) {
        if (flags & modeNoTruncate) {
            struct stat st;
            mode = ::stat(path.c_str(), &st) == 0 ? "r+b" : "w+b";
        } else {
            mode = write && !(flags & modeReadWrite) ? "wb" : "w+b";
        }
    } else if (write) {
        mode = "r+b";
    }
    m_file = std::fopen(path.c_str(), mode);
    if (!m_file) return false;
    // A folder opens for reading here but is no file: every read would fail.
    struct stat st {};
    if (::fstat(fileno(m_file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    m_path = path;
    m_pos = 0;
    m_writeFrom = m_writeTo = -1;
    m_device = static_cast<uint64_t>(st.st_dev);
    m_inode = static_cast<uint64_t>(st.st_ino);
    if (mode[0] == 'w') CFileChangeLog::Instance().NoteWritten(m_device, m_inode, 0, INT64_MAX);
    m_buffer = new char[kBufferSize];
    std::setvbuf(m_file, m_buffer, _IOFBF, kBufferSize);
    return true;
}

bool CFile::Close() {
    if (!m_file) return true;
    bool ok = std::fclose(m_file) == 0;
    NoteWrites();
    m_file = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    return ok;
}

bool CFile::Flush() {
    if (!m_file) return false;
    const bool ok = std::fflush(m_file) == 0;
    NoteWrites();
    return ok;
}

size_t CFile::Read(void* buffer, size_t size) {
    if (!m_file || size == 0) return 0;
    const size_t got = std::fread(buffer, 1, size, m_file);
    m_pos += static_cast<int64_t>(got);
    return got;
}

size_t CFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
    if (!m_file || size == 0 || offset < 0) return 0;
    const int fd = fileno(m_file);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, static_cast<char*>(buffer) + done, size - done,
                                    static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

bool CFile::Write(const void* data, size_t size) {
    if (!m_file) return false;
    if (size == 0) return true;
    const size_t put = std::fwrite(data, 1, size, m_file);
    if (put > 0) {
        const int64_t end = m_pos + static_cast<int64_t>(put);
        if (m_writeFrom >= 0 && m_pos != m_writeTo) NoteWrites();
        if (m_writeFrom < 0) m_writeFrom = m_pos;
        m_writeTo = end;
        m_pos = end;
    }
    return put == size;
}

bool CFile::Seek(int64_t offset) {
    if (!m_file || fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    m_pos = offset;
    return true;
}

bool CFile::SeekToEnd() {
    if (!m_file || fseeko(m_file, 0, SEEK_END) != 0) return false;
    m_pos = static_cast<int64_t>(ftello(m_file));
    return true;
}

int64_t CFile::GetPosition() const { return m_file ? static_cast<int64_t>(ftello(m_file)) : -1; }

int64_t CFile::GetLength() const {
    if (!m_file) return -1;
    std::fflush(m_file);
    struct stat st;
    if (::fstat(fileno(m_file), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool CFile::SetLength(int64_t length) {
    if (!m_file) return false;
    std::fflush(m_file);
    NoteWrites();
    const bool ok = ::ftruncate(fileno(m_file), static_cast<off_t>(length)) == 0;
    if (ok) CFileChangeLog::Instance().NoteWritten(m_device, m_inode, length, INT64_MAX);
    return ok;
}
