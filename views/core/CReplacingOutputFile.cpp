/*
 * Writes output under a temporary name and renames it over the target at the end, so a failed
 * write leaves the old target in place. Open comes first, then the Write calls, then Commit for
 * one file or CommitAll for a group replaced together. Abandon, also run by the destructor and by
 * Open, drops whatever was not committed.
 */
#include "views/core/CReplacingOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/Files.h"

CReplacingOutputFile::~CReplacingOutputFile() { Abandon(); }

bool CReplacingOutputFile::Open(const std::string& target) {
    Abandon();
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    std::string dir = GetDirName(target);
    if (dir.empty()) dir = ".";
    std::string templ = JoinPath(dir, ".vqexport.XXXXXX");
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; the export gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    m_temp = buf.data();
    if (!m_file.Open(m_temp, CFile::modeCreate | CFile::modeWrite)) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_target = target;
    m_failed = false;
    return true;
}

bool CReplacingOutputFile::Write(const void* data, size_t size) {
    if (m_failed || !m_file.IsOpen()) return false;
    // A failure sticks until the next Open, so later writes are refused and the commit fails; a
    // size of 0 writes nothing and succeeds.
    if (size && !m_file.Write(data, size)) m_failed = true;
    return !m_failed;
}

bool CReplacingOutputFile::Commit() {
    if (!m_file.IsOpen()) return false;
    const bool closed = m_file.Close();
    bool ok = closed && !m_failed;
    if (ok) {
        if (FileExists(m_target)) ClearReadOnlyAttribute(m_target);
        ok = std::rename(m_temp.c_str(), m_target.c_str()) == 0;
    }
    if (!ok) ::unlink(m_temp.c_str());
    // Cleared on both outcomes, so a later Abandon has no stale name to delete.
    m_temp.clear();
    return ok;
}

namespace {
// A fresh name in the folder of target, held by an empty file that a rename
// may replace; "" when none can be made.
std::string MakeSpareName(const std::string& target, const char* stem) {
    std::string dir = GetDirName(target);
    if (dir.empty()) dir = ".";
    std::string templ = JoinPath(dir, stem);
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) return std::string();
    ::close(fd);
    return buf.data();
}
}  // namespace

bool CReplacingOutputFile::CommitAll(const std::vector<CReplacingOutputFile*>& files, size_t* failed) {
    auto stop = [&](size_t i) {
        if (failed) *failed = i;
        for (CReplacingOutputFile* f : files)
            if (f) f->Abandon();
        return false;
    };
    // Every temporary is closed and checked before the first target is touched, so a failure in
    // this pass leaves all targets as they were.
    for (size_t i = 0; i < files.size(); ++i) {
        CReplacingOutputFile* f = files[i];
        if (!f || !f->m_file.IsOpen()) return stop(i);
        if (!f->m_file.Close() || f->m_failed) return stop(i);
    }
    // The old versions stay under spare names until every new one is in place.
    std::vector<std::string> saved(files.size());
    size_t placed = 0;
    bool ok = true;
    size_t bad = 0;
    for (; placed < files.size(); ++placed) {
        CReplacingOutputFile* f = files[placed];
        if (FileExists(f->m_target)) {
            ClearReadOnlyAttribute(f->m_target);
            const std::string spare = MakeSpareName(f->m_target, ".vqkeep.XXXXXX");
            if (spare.empty() || std::rename(f->m_target.c_str(), spare.c_str()) != 0) {
                if (!spare.empty()) ::unlink(spare.c_str());
                ok = false;
                bad = placed;
                break;
            }
            saved[placed] = spare;
        }
        // If this rename fails, the file's own old version goes back at once, because the rollback
        // below covers only the indices before placed.
        if (std::rename(f->m_temp.c_str(), f->m_target.c_str()) != 0) {
            if (!saved[placed].empty() && std::rename(saved[placed].c_str(), f->m_target.c_str()) == 0)
                saved[placed].clear();
            ok = false;
            bad = placed;
            break;
        }
        // The temporary name no longer exists, so Abandon must not try to delete it.
        f->m_temp.clear();
    }
    if (!ok) {
        // Undoes the files already replaced: if index 2 of three fails, 0 and 1 get their old
        // versions back, or are deleted if they had none.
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
    for (const std::string& s : saved)
        if (!s.empty()) ::unlink(s.c_str());
    return true;
}

void CReplacingOutputFile::Abandon() {
    if (m_file.IsOpen()) m_file.Close();
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
}
