/*
 * Builds a file's new content under a temporary name and renames it over the target once it is
 * complete. Open makes the temporary file, Write and WriteAt fill it through one append buffer,
 * and Commit runs Finish, Place and the folder's sync in that order. CommitAll takes a whole group
 * through Finish before it touches the first target. The first error sticks in m_errorCode and
 * turns later writes away until the next Open, while a non-empty m_temp marks a temporary file
 * that Abandon still has to remove.
 */
#include "platform/CReplacingOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <set>

#include "platform/Files.h"

namespace {

constexpr size_t kBufferBytes = 1 << 16;
// Enough of the target's name to tell whose temporary file it is, short
// enough that the name stays within the file system's limit.
constexpr size_t kNameKept = 96;

// -1 means no limit; 0 and above caps every file of the process. Atomic, since a test may set it
// while another thread writes.
std::atomic<int64_t> g_shortDiskBytes{-1};

std::string FolderOf(const std::string& path) {
    const std::string dir = GetDirName(path);
    return dir.empty() ? std::string(".") : dir;
}

// A new file with a fresh name beside `target`, made with the permissions a
// new file gets (the umask applies); its descriptor, or -1 with errno set.
int CreateBeside(const std::string& target, const char* kind, std::string* name) {
    static std::atomic<uint64_t> counter{0};
    // The spare name must lie in the target's own folder, because a rename can't cross file
    // systems.
    const std::string stem =
        JoinPath(FolderOf(target), "." + GetFileName(target).substr(0, kNameKept) + kind);
    for (int attempt = 0; attempt < 64; ++attempt) {
        struct timespec ts;
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        uint64_t r = (static_cast<uint64_t>(::getpid()) << 40) ^ static_cast<uint64_t>(ts.tv_nsec) ^
                     (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
        char suffix[16];
        // 24 bits give exactly six digits: 0x1A2B becomes "001a2b".
        std::snprintf(suffix, sizeof suffix, "%06llx", static_cast<unsigned long long>(r & 0xFFFFFF));
        const std::string candidate = stem + suffix;
        // O_EXCL fails with EEXIST when the name is taken, so an existing file is never opened
        // here; that error alone leads to another attempt.
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Gives fd the permissions of the file it replaces (GetReplacingFileMode)
// and, where we may, its owner.
bool TakeTargetMode(int fd, const std::string& target) {
    // The owner comes before the mode, because a change of owner may clear mode bits. Its failure
    // is ignored: an ordinary user can't give files away, and only the mode decides the result.
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    return ::fchmod(fd, GetReplacingFileMode(target)) == 0;
}

// After the rename the folder's entry is what must last. Its own sync, not
// SyncToDisk: that one is what the project's stop and close report.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Closes fd whichever way the sync goes. An error of close counts too, since some file systems
// report a delayed write error only there.
bool SyncAndClose(int fd) {
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // a file system that can't sync
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace

CReplacingOutputFile::ShortDiskForTest::ShortDiskForTest(uint64_t bytes) {
    // Held to INT64_MAX: a larger value would turn negative in the cast and read as "no limit".
    g_shortDiskBytes.store(static_cast<int64_t>(std::min<uint64_t>(bytes, INT64_MAX)));
}

CReplacingOutputFile::ShortDiskForTest::~ShortDiskForTest() { g_shortDiskBytes.store(-1); }

CReplacingOutputFile::~CReplacingOutputFile() { Abandon(); }

bool CReplacingOutputFile::Open(const std::string& target) {
    // An object can be opened again; whatever an earlier run left unfinished is removed first.
    Abandon();
    m_errorCode = 0;
    m_failedToPlace = false;
    m_size = 0;
    m_flushed = 0;
    m_buffer.clear();
    m_fd = CreateBeside(target, ".", &m_temp);
    if (m_fd < 0) {
        m_errorCode = errno ? errno : EIO;
        m_temp.clear();
        return false;
    }
    m_target = target;
    return true;
}

bool CReplacingOutputFile::OpenByPath(const std::string& target) {
    if (!Open(target)) return false;
    ::close(m_fd);
    // The empty file stays on disk and keeps the name reserved. With m_fd negative, Write and
    // WriteAt refuse, and IsOpen goes by m_byPath.
    m_fd = -1;
    m_byPath = true;
    return true;
}

bool CReplacingOutputFile::Fail(int err) {
    // Keeps the first cause only. EIO stands in for a zero errno, so that Failed() is true after
    // every failure.
    if (m_errorCode == 0) m_errorCode = err ? err : EIO;
    return false;
}

bool CReplacingOutputFile::WriteFully(const char* data, size_t size, uint64_t offset) {
    const int64_t limit = g_shortDiskBytes.load();
    size_t allowed = size;
    if (limit >= 0) {
        // With a limit of 100, 20 bytes at offset 90 have room for 10: those are written, then
        // ENOSPC is reported.
        const uint64_t room = offset < static_cast<uint64_t>(limit) ? limit - offset : 0;
        allowed = static_cast<size_t>(std::min<uint64_t>(size, room));
    }
    size_t done = 0;
    while (done < allowed) {
        // pwrite may take fewer bytes than asked, hence the loop; it leaves the file position
        // alone, so appends and patches don't disturb each other.
        const ssize_t w = ::pwrite(m_fd, data + done, allowed - done, static_cast<off_t>(offset + done));
        if (w < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        done += static_cast<size_t>(w);
    }
    if (allowed < size) return Fail(ENOSPC);
    return true;
}

bool CReplacingOutputFile::FlushBuffer() {
    if (m_buffer.empty()) return !Failed();
    const bool ok = !Failed() && WriteFully(m_buffer.data(), m_buffer.size(), m_flushed);
    // The buffer is dropped even after a failure: the sticky error keeps later writes from leaving
    // a gap.
    m_flushed += m_buffer.size();
    m_buffer.clear();
    return ok;
}

bool CReplacingOutputFile::Write(const void* data, size_t size) {
    if (Failed() || m_fd < 0) return false;
    if (size == 0) return true;
    const char* p = static_cast<const char*>(data);
    // While the buffer holds bytes, m_flushed + m_buffer.size() equals m_size. An empty buffer
    // starts at the present end, which WriteAt may have moved.
    if (m_buffer.empty()) m_flushed = m_size;
    // With 65000 bytes buffered, 1000 more would pass 65536: the old ones go out first and the
    // 1000 start a new buffer. A piece that alone fills the buffer is written directly.
    if (m_buffer.size() + size > kBufferBytes) {
        if (!FlushBuffer()) return false;
        m_flushed = m_size;
        if (size >= kBufferBytes) {
            if (!WriteFully(p, size, m_size)) return false;
            m_size += size;
            return true;
        }
    }
    if (m_buffer.capacity() < kBufferBytes) m_buffer.reserve(kBufferBytes);
    m_buffer.insert(m_buffer.end(), p, p + size);
    m_size += size;
    return true;
}

bool CReplacingOutputFile::WriteAt(uint64_t offset, const void* data, size_t size) {
    if (Failed() || m_fd < 0) return false;
    if (offset == m_size) return Write(data, size);  // blocks placed in order stay buffered
    // Buffered bytes go out first; flushed later, they could overwrite what is patched here.
    if (!FlushBuffer()) return false;
    if (size == 0) return true;
    if (!WriteFully(static_cast<const char*>(data), size, offset)) return false;
    m_size = std::max<uint64_t>(m_size, offset + size);
    return true;
}

bool CReplacingOutputFile::Finish() {
    if (!IsOpen()) return false;
    bool ok = true;
    if (m_byPath) {
        m_byPath = false;
        // The writer worked by name, so the file is opened again by name to get its mode and its
        // sync.
        m_fd = ::open(m_temp.c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0) ok = Fail(errno);
        struct stat st;
        const int64_t limit = g_shortDiskBytes.load();
        if (ok && limit >= 0 && ::fstat(m_fd, &st) == 0 && st.st_size > limit) ok = Fail(ENOSPC);
    } else {
        ok = FlushBuffer();
    }
    // Set before the sync, so that the sync covers the mode as well.
    if (ok && !TakeTargetMode(m_fd, m_target)) ok = Fail(errno);
    if (m_fd >= 0) {
        const int fd = m_fd;
        // Forgotten before the close, so that Abandon can't close the same number twice.
        m_fd = -1;
        if (ok) {
            if (!SyncAndClose(fd)) ok = Fail(errno);
        } else {
            ::close(fd);
        }
    }
    if (!ok) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    return ok;
}

bool CReplacingOutputFile::Place() {
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
        m_failedToPlace = true;
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    return true;
}

bool CReplacingOutputFile::Commit() {
    if (!Finish()) return false;
    if (!Place()) return false;
    // The rename has happened: a folder that can't be synced is no failure.
    SyncFolder(FolderOf(m_target));
    return true;
}

bool CReplacingOutputFile::CommitAll(const std::vector<CReplacingOutputFile*>& files, size_t* failed) {
    auto stop = [&](size_t i) {
        if (failed) *failed = i;
        for (CReplacingOutputFile* f : files)
            if (f) f->Abandon();
        return false;
    };
    // A full disk shows up in this first pass, while no target has been moved yet. A null entry
    // stops the group like a failed file.
    for (size_t i = 0; i < files.size(); ++i) {
        CReplacingOutputFile* f = files[i];
        if (!f || !f->Finish()) return stop(i);
    }
    // The old versions stay under spare names until every new one is in place.
    std::vector<std::string> saved(files.size());
    size_t placed = 0;
    bool ok = true;
    size_t bad = 0;
    for (; placed < files.size(); ++placed) {
        CReplacingOutputFile* f = files[placed];
        if (FileExists(f->m_target)) {
            std::string spare;
            // The empty file only reserves the spare name; the rename below replaces it with the
            // old version.
            const int fd = CreateBeside(f->m_target, ".keep.", &spare);
            if (fd >= 0) ::close(fd);
            if (fd < 0 || std::rename(f->m_target.c_str(), spare.c_str()) != 0) {
                if (fd >= 0) ::unlink(spare.c_str());
                ok = false;
                bad = placed;
                break;
            }
            saved[placed] = spare;
        }
        if (std::rename(f->m_temp.c_str(), f->m_target.c_str()) != 0) {
            // This file's old version goes back here, because the loop below covers only the files
            // before it: a failure at index 2 leaves it 0 and 1.
            if (!saved[placed].empty() && std::rename(saved[placed].c_str(), f->m_target.c_str()) == 0)
                saved[placed].clear();
            ok = false;
            bad = placed;
            break;
        }
        f->m_temp.clear();
    }
    if (!ok) {
        for (size_t j = 0; j < placed; ++j) {
            CReplacingOutputFile* f = files[j];
            if (!saved[j].empty()) {
                if (std::rename(saved[j].c_str(), f->m_target.c_str()) == 0) saved[j].clear();
            } else {
                ::unlink(f->m_target.c_str());  // it did not exist before
            }
        }
        // A spare that could not go back holds the only old version: it stays.
        return stop(bad);
    }
    // Old versions are deleted only now, when no step is left that could need them.
    for (const std::string& s : saved)
        if (!s.empty()) ::unlink(s.c_str());
    std::set<std::string> folders;
    for (const CReplacingOutputFile* f : files) folders.insert(FolderOf(f->m_target));
    for (const std::string& folder : folders) SyncFolder(folder);
    return true;
}

// May be called at any time and repeatedly: after a successful Commit m_temp is empty, so the
// placed file is not touched.
void CReplacingOutputFile::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_byPath = false;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    m_buffer.clear();
}
