#pragma once
// The single-instance lock: a lock file named by the program's fixed GUID in
// the user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder),
// locked exclusively for as long as the object holds it. A second copy of the
// program finds the file locked and stops. The lock is the kernel's (flock),
// so it goes with the process: a crashed copy leaves no stale lock behind.
//
// Owns the open lock file. Threads: the user-interface thread, at start and exit.
#include <string>

class CSingleInstanceLock {
public:
    static constexpr const char* kName = "{3E8B5F20-7A41-4C6D-9E07-B2D4F61A8C35}";

    CSingleInstanceLock() = default;
    ~CSingleInstanceLock() { Release(); }
    CSingleInstanceLock(const CSingleInstanceLock&) = delete;
    CSingleInstanceLock& operator=(const CSingleInstanceLock&) = delete;

    // True when this process now holds the lock; false when another holds it
    // (AlreadyExists() then says so) or the file can't be made.
    bool Acquire();
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    bool AlreadyExists() const { return m_alreadyExists; }

    static std::string LockPath();

private:
    int m_fd = -1;
    bool m_alreadyExists = false;
};
