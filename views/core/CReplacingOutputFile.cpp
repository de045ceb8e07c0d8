#include "views/core/CReplacingOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/Files.h"

CReplacingOutputFile::~CReplacingOutputFile() { Abandon(); }

bool CReplacingOutputFile::Open(const std::string& target) {
    Abandon();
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
    m_temp.clear();
    return ok;
}

void CReplacingOutputFile::Abandon() {
    if (m_file.IsOpen()) m_file.Close();
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
}
