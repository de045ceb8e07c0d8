#pragma once
// The one way the program replaces a file: the new bytes go to a temporary
// file in the target's folder, and Commit moves it over the target only when
// it is complete. Commit hands the bytes to the file, syncs the file, gives it
// the target's permissions (a new file gets those the user's umask gives),
// renames it over the target and syncs the folder, so that neither a failed
// write (full disk, lost folder) nor a crash right after leaves a broken or
// empty file where the old one was. On any failure, and when the object is
// destroyed without a Commit, the temporary file is removed and the target
// stays as it was, byte for byte.
//
// Writes append (buffered) or go to a given offset (a header patched once the
// counts are known, blocks placed by their number); a writer that can only
// write by a path (a library) is given the temporary path by OpenByPath and
// commits what it wrote there.
//
// Owns the temporary file. Threads: one thread uses an object at a time; the
// short-disk seam for tests is process-wide.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CReplacingOutputFile {
public:
    CReplacingOutputFile() = default;
    ~CReplacingOutputFile();
    CReplacingOutputFile(const CReplacingOutputFile&) = delete;
    CReplacingOutputFile& operator=(const CReplacingOutputFile&) = delete;

    // false when no temporary file can be made in the target's folder.
    bool Open(const std::string& target);
    // The temporary file for a writer that opens it by TempPath() itself;
    // Write and WriteAt are not used then.
    bool OpenByPath(const std::string& target);
    // false once any write has failed (later writes are not tried).
    bool Write(const void* data, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Writes at `offset` of the new file; bytes between the end and offset
    // read as zeros. Appends go on after the furthest byte written.
    bool WriteAt(uint64_t offset, const void* data, size_t size);
    // Bytes the new file holds so far.
    uint64_t Size() const { return m_size; }
    // Completes the file and moves it over the target (made writable first,
    // as a file is overwritten in place); false, with the target untouched
    // and the temporary file removed, when any step fails.
    bool Commit();
    // Closes and removes the temporary file.
    void Abandon();
    // Commits every file or none: each target is moved aside before its new
    // version takes its name, and when any step fails the targets already
    // replaced get their old versions back. *failed (when given) is the
    // index of the file that stopped it. Every temporary file is gone
    // afterwards, whatever the outcome.
    static bool CommitAll(const std::vector<CReplacingOutputFile*>& files, size_t* failed = nullptr);

    bool IsOpen() const { return m_fd >= 0 || m_byPath; }
    bool Failed() const { return m_errorCode != 0; }
    // The system's error number of the first failure (0: none).
    int ErrorCode() const { return m_errorCode; }
    // Whether the last Commit failed at the rename, with the new file complete.
    bool FailedToPlace() const { return m_failedToPlace; }
    const std::string& Target() const { return m_target; }
    const std::string& TempPath() const { return m_temp; }

    // Tests: while one lives, every file written this way holds at most
    // `bytes` bytes, as on a disk that fills up; a write beyond fails with
    // ENOSPC after the part that fits, and a file written by path that grew
    // beyond fails its Commit.
    class ShortDiskForTest {
    public:
        explicit ShortDiskForTest(uint64_t bytes);
        ~ShortDiskForTest();
        ShortDiskForTest(const ShortDiskForTest&) = delete;
        ShortDiskForTest& operator=(const ShortDiskForTest&) = delete;
    };

private:
    bool Fail(int err);
    bool FlushBuffer();
    bool WriteFully(const char* data, size_t size, uint64_t offset);
    // Everything up to the rename: bytes flushed, mode set, file synced and
    // closed. On failure the temporary file is removed.
    bool Finish();
    // Renames the finished temporary file over the target.
    bool Place();

    int m_fd = -1;
    bool m_byPath = false;
    std::string m_target;
    std::string m_temp;
    std::vector<char> m_buffer;  // appended bytes not yet handed to the file
    uint64_t m_flushed = 0;      // where the buffer goes in the file
    uint64_t m_size = 0;
    int m_errorCode = 0;
    bool m_failedToPlace = false;
};
