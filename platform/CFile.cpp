#include "platform/CFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

CFile::CFile(CFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)),
      m_path(std::move(other.m_path)),
      m_buffer(std::exchange(other.m_buffer, nullptr)) {}

CFile& CFile::operator=(CFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_file = std::exchange(other.m_file, nullptr);
        m_path = std::move(other.m_path);
        m_buffer = std::exchange(other.m_buffer, nullptr);
    }
    return *this;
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
    struct stat st;
    if (::fstat(fileno(m_file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    m_path = path;
    m_buffer = new char[kBufferSize];
    std::setvbuf(m_file, m_buffer, _IOFBF, kBufferSize);
    return true;
}

bool CFile::Close() {
    if (!m_file) return true;
    bool ok = std::fclose(m_file) == 0;
    m_file = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    return ok;
}

bool CFile::Flush() { return m_file && std::fflush(m_file) == 0; }

size_t CFile::Read(void* buffer, size_t size) {
    if (!m_file || size == 0) return 0;
    return std::fread(buffer, 1, size, m_file);
}

bool CFile::Write(const void* data, size_t size) {
    if (!m_file) return false;
    if (size == 0) return true;
    return std::fwrite(data, 1, size, m_file) == size;
}

bool CFile::Seek(int64_t offset) {
    return m_file && fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool CFile::SeekToEnd() { return m_file && fseeko(m_file, 0, SEEK_END) == 0; }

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
    return ::ftruncate(fileno(m_file), static_cast<off_t>(length)) == 0;
}
