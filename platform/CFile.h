#pragma once
// A binary file opened for one operation, with buffered reads and writes.
//
// Owns its FILE stream; closes it when destroyed. Writes go through a 64 KiB
// buffer, so a recording that writes one sample at a time makes no system call
// per sample. Failures are reported by return values (no exceptions).
// What a file opened for writing changes (its writes, truncations and a
// truncating open) is noted in CFileChangeLog, a range at a time: when the
// writes stop running on, and at Flush, SetLength and Close.
// Threads: one thread uses a file at a time.
#include <cstdint>
#include <cstdio>
#include <string>

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,    // create, or truncate an existing file
        modeNoTruncate = 0x2000 // with modeCreate: open an existing file as it is
    };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    CFile(CFile&& other) noexcept;
    CFile& operator=(CFile&& other) noexcept;
    ~CFile();

    bool Open(const std::string& path, unsigned flags);
    bool IsOpen() const { return m_file != nullptr; }
    // Flushes and closes; false when buffered data could not be written.
    bool Close();
    bool Flush();

    // Bytes read (short at the end of the file or on error).
    size_t Read(void* buffer, size_t size);
    // Bytes read at offset, past the stream and its position (for a file
    // opened for reading; short at the end of the file or on error).
    size_t ReadAt(int64_t offset, void* buffer, size_t size) const;
    // True only when every byte was written.
    bool Write(const void* data, size_t size);
    bool Seek(int64_t offset);  // from the start
    bool SeekToEnd();
    int64_t GetPosition() const;
    int64_t GetLength() const;
    bool SetLength(int64_t length);
    const std::string& GetFilePath() const { return m_path; }

private:
    void NoteWrites();

    FILE* m_file = nullptr;
    std::string m_path;
    char* m_buffer = nullptr;
    // The stream's position as the calls moved it, and the byte range
    // written since the last note (m_writeFrom < 0: none).
    int64_t m_pos = 0;
    int64_t m_writeFrom = -1, m_writeTo = -1;
    uint64_t m_device = 0, m_inode = 0;
};
