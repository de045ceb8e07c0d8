/*
 * Opens the lock file, creating it if needed, and tries for an exclusive flock without waiting;
 * m_fd keeps the file open while the lock is held and is -1 otherwise.
 */
#include "app/CSingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Files.h"

std::string CSingleInstanceLock::LockPath() {
    std::string dir;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r && DirExists(r)) {
        dir = r;
    } else if (const char* t = std::getenv("TMPDIR"); t && *t && DirExists(t)) {
        dir = t;
    } else {
        dir = "/tmp";
    }
    return JoinPath(dir, std::string(kName) + ".lock");
}

bool CSingleInstanceLock::Acquire() {
    if (m_fd >= 0) return true;
    m_alreadyExists = false;
    int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close can change it. Failures other than a lock held elsewhere
        // leave the flag false.
        m_alreadyExists = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CSingleInstanceLock::Release() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
