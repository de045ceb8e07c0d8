/*
 * Cuts paths at the last '/' or '.' as plain strings, and goes to the file system through POSIX
 * calls for the rest. Bounded reads pass through OpenForReading, which refuses what is not a
 * regular file, and then ReadOpened, which loops until the limit or the end of the file. Writes
 * and copies fill a CReplacingOutputFile and reach its Commit only when the steps before it
 * succeeded. File system failures come back as return values; the state kept between calls is the
 * observer of SyncToDisk.
 */
#include "platform/Files.h"

#include "platform/CReplacingOutputFile.h"
#include "platform/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// An empty `dir` gives `name` alone, since a '/' in front would make it a path from the root. A
// `dir` that ends in '/' gets no second one: "/" and "a" give "/a".
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string GetDirName(const std::string& path) {
    size_t p = path.find_last_of('/');
    if (p == std::string::npos) return std::string();
    // The last slash is the first character: "/a" gives "/", as cutting there would give "", which
    // means no folder.
    if (p == 0) return "/";
    return path.substr(0, p);
}

std::string GetFileName(const std::string& path) {
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string GetFileTitle(const std::string& path) {
    std::string name = GetFileName(path);
    // Searched in the name only, so a dot in a folder does not count: "a.b/c" has the title "c".
    // The last dot decides: "c.tar.gz" gives "c.tar", and ".cfg" gives "".
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFileExtension(const std::string& path) {
    std::string name = GetFileName(path);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
    std::string dir = GetDirName(path);
    std::string title = GetFileTitle(path);
    return dir.empty() && path.find('/') == std::string::npos ? title + ext
                                                              : JoinPath(dir, title + ext);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirs(const std::string& path) {
    if (path.empty()) return false;
    if (DirExists(path)) return true;
    std::string parent = GetDirName(path);
    // The result of the recursion is not needed, as the mkdir below fails without the parent. For
    // "a/b/" the parent is "a/b"; once that is made, mkdir on "a/b/" fails because the folder
    // exists, and the last check still returns true. The root is its own parent, which `parent !=
    // path` stops.
    if (!parent.empty() && parent != path && !DirExists(parent)) MakeDirs(parent);
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    // mkdir also fails when another thread or process made the folder in the meantime; that counts
    // as success.
    return DirExists(path);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

int64_t GetFileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool ClearReadOnlyAttribute(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    if (st.st_mode & S_IWUSR) return true;
    return ::chmod(path.c_str(), st.st_mode | S_IWUSR) == 0;
}

namespace {

// The process's umask from /proc/self/status; setting and restoring it would
// change it for a moment for every thread. Where the kernel does not tell it,
// that is the only way left.
mode_t CurrentUmask() {
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

mode_t GetReplacingFileMode(const std::string& path) {
    struct stat st;
    // The mask drops the file type and keeps the permission bits: a read-only 0100444 becomes
    // 0444, and with the owner's write bit 0644.
    if (::stat(path.c_str(), &st) == 0) return (st.st_mode & 07777) | S_IWUSR;
    return 0666 & ~CurrentUmask();
}

time_t GetFileCreationTime(const std::string& path) {
#ifdef STATX_BTIME
    struct statx sx;
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        // The call can succeed without a birth time; stx_mask tells which fields were really
        // filled in.
        if (sx.stx_mask & STATX_BTIME) return static_cast<time_t>(sx.stx_btime.tv_sec);
        return static_cast<time_t>(sx.stx_mtime.tv_sec);
    }
    return 0;
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mtime;
#endif
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart. After an error *bytes keeps its old content.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok && bytes) *bytes = std::move(out);
    return ok;
}

namespace {

FileReadResult ReadOpened(int fd, int64_t limit, std::string* bytes) {
    std::string out;
    char buf[65536];
    // One read may return less than asked for, so the loop goes on until the limit is reached or
    // read returns 0. With a limit of 100000 the first request is for 65536 bytes and, if that is
    // filled, the next for 34464, so `out` never exceeds the limit.
    while (static_cast<int64_t>(out.size()) < limit) {
        const size_t want = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(sizeof buf), limit - static_cast<int64_t>(out.size())));
        ssize_t n = ::read(fd, buf, want);
        // A signal interrupted the call before any byte was read, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileReadResult::kUnreadable;
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    if (bytes) *bytes = std::move(out);
    return FileReadResult::kOk;
}

int OpenForReading(const std::string& path, FileReadResult* failure) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *failure = errno == ENOENT || errno == ENOTDIR ? FileReadResult::kMissing
                                                       : FileReadResult::kUnreadable;
        return -1;
    }
    // Examined through the descriptor, not the path, so the answer is about the very file that
    // will be read even if the path is renamed meanwhile. A folder can be opened read-only too,
    // and is turned away here.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *failure = FileReadResult::kUnreadable;
        return -1;
    }
    return fd;
}

}  // namespace

FileReadResult ReadFileUpTo(const std::string& path, int64_t maxBytes, std::string* bytes) {
    FileReadResult failure = FileReadResult::kUnreadable;
    const int fd = OpenForReading(path, &failure);
    if (fd < 0) return failure;
    struct stat st;
    if (maxBytes < 0 || ::fstat(fd, &st) != 0 || static_cast<int64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return FileReadResult::kTooLarge;
    }
    std::string out;
    // With maxBytes 100 up to 101 bytes are asked for: a file that grew to 150 after the size
    // check yields 101 and is refused below, while one of exactly 100 passes.
    FileReadResult r = ReadOpened(fd, maxBytes + 1, &out);
    ::close(fd);
    if (r != FileReadResult::kOk) return r;
    if (static_cast<int64_t>(out.size()) > maxBytes) return FileReadResult::kTooLarge;
    if (bytes) *bytes = std::move(out);
    return FileReadResult::kOk;
}

FileReadResult ReadFileHead(const std::string& path, int64_t count, std::string* bytes) {
    FileReadResult failure = FileReadResult::kUnreadable;
    const int fd = OpenForReading(path, &failure);
    if (fd < 0) return failure;
    FileReadResult r = ReadOpened(fd, count < 0 ? 0 : count, bytes);
    ::close(fd);
    return r;
}

std::string FileTooLargeText(const std::string& path, int64_t maxBytes) {
    return "文件" + path + "大于此类文件所能容纳的" +
           std::to_string(static_cast<long long>(maxBytes)) + "字节，不予读取";
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes) {
    CReplacingOutputFile out;
    return out.Open(path) && out.Write(bytes) && out.Commit();
}

bool CopyFileSafe(const std::string& src, const std::string& dst, bool failIfExists) {
    if (failIfExists && (FileExists(dst) || DirExists(dst))) return false;
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    CReplacingOutputFile out;
    bool ok = out.Open(dst);
    char buf[1 << 16];
    while (ok) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the source and leaves `ok` true for the Commit below; a negative result
        // is a read error, and the partial copy is then not committed.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.Write(buf, static_cast<size_t>(n));
    }
    ::close(in);
    return ok && out.Commit();
}

std::string GetProgramDir() {
    char buf[4096];
    // readlink writes no terminating zero, so one byte of the buffer is held back for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return GetDirName(buf);
}

namespace {
// Built on the first call, so it can be used whatever the order in which static objects are
// initialised.
std::function<void(const std::string&)>& SyncObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}
}  // namespace

bool SyncToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // EINVAL: a file system that keeps nothing to sync.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    // Told also when fsync failed, but not when the file could not be opened.
    if (SyncObserver()) SyncObserver()(path);
    return ok;
}

void SetSyncObserver(std::function<void(const std::string& path)> observer) {
    SyncObserver() = std::move(observer);
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    // Folded once here; each name's ending is folded in the loop to match. An empty suffix lets
    // every name through.
    std::string low = ToLowerAscii(suffix);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!low.empty() && (name.size() < low.size() ||
                             ToLowerAscii(name.substr(name.size() - low.size())) != low))
            continue;
        // stat needs the joined path, as a bare name would be looked up in the working directory.
        // It follows links, so a link to a regular file is listed and a subfolder is not. Names
        // come in the order readdir gives them, unsorted.
        if (FileExists(JoinPath(dir, name))) out.push_back(name);
    }
    ::closedir(d);
    return out;
}
