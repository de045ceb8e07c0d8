#pragma once
// An output file that replaces its target only when it is complete: the bytes
// go to a temporary file in the target's folder, and Commit renames it over
// the target. A write that fails midway (full disk, lost folder) leaves the
// old file as it was and no temporary file behind.
//
// Owns the temporary file: destroyed without Commit it removes it.
// Threads: one thread uses an object at a time.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/CFile.h"

class CReplacingOutputFile {
public:
    CReplacingOutputFile() = default;
    ~CReplacingOutputFile();
    CReplacingOutputFile(const CReplacingOutputFile&) = delete;
    CReplacingOutputFile& operator=(const CReplacingOutputFile&) = delete;

    // false when no temporary file can be made in the target's folder.
    bool Open(const std::string& target);
    // false once any write has failed (later writes are not tried).
    bool Write(const void* data, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Closes and renames over the target (made writable first); false, with
    // the target untouched and the temporary file removed, when that fails.
    bool Commit();
    // Closes and removes the temporary file.
    void Abandon();
    // Commits every file or none: each target is moved aside before its new
    // version takes its name, and when any step fails the targets already
    // replaced get their old versions back. *failed (when given) is the
    // index of the file that stopped it. Every temporary file is gone
    // afterwards, whatever the outcome.
    static bool CommitAll(const std::vector<CReplacingOutputFile*>& files, size_t* failed = nullptr);
    bool IsOpen() const { return m_file.IsOpen(); }
    const std::string& Target() const { return m_target; }

private:
    CFile m_file;
    std::string m_target;
    std::string m_temp;
    bool m_failed = false;
};
