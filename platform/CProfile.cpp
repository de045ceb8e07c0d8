#include "platform/CProfile.h"

#include <cstdlib>

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

CProfile& CProfile::Instance() {
    static CProfile profile;
    return profile;
}

CProfile::CProfile() = default;

std::string CProfile::DefaultPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else {
        const char* home = std::getenv("HOME");
        base = JoinPath(home && *home ? home : ".", ".config");
    }
    return JoinPath(JoinPath(base, "VKT-3数据采集分析系统"), "VQ6052.ini");
}

void CProfile::SetPath(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_path = path;
    m_loaded = false;
    m_dirty = false;
}

std::string CProfile::GetPath() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_path.empty() ? DefaultPath() : m_path;
}

void CProfile::Reload() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_loaded = false;
    EnsureLoaded();
}

void CProfile::EnsureLoaded() {
    if (m_loaded) return;
    const std::string path = m_path.empty() ? DefaultPath() : m_path;
    m_refused = m_ini.Load(path, kMaxFileBytes) == FileReadResult::kTooLarge;
    m_loaded = true;
    m_dirty = false;
    if (m_refused)
        VQMessageBox(FileTooLargeText(path, kMaxFileBytes) +
                         "\n本次运行使用默认设置，设置的改动不写入该文件，请检查或删除该文件",
                     MsgButtons::Ok, MsgIcon::Warning);
}

bool CProfile::Written() {
    m_dirty = true;
    if (m_batchDepth > 0) return true;
    return Flush();
}

bool CProfile::Flush() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_dirty) return true;
    // A profile refused for its size stays on disk as it is.
    if (m_refused) return false;
    std::string path = m_path.empty() ? DefaultPath() : m_path;
    MakeDirs(GetDirName(path));
    bool ok = m_ini.Save(path);
    if (ok) m_dirty = false;
    return ok;
}

int CProfile::GetInt(const std::string& section, const std::string& key, int def) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    EnsureLoaded();
    return m_ini.GetInt(section, key, def);
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& def) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    EnsureLoaded();
    // Profile texts are not limited by a caller's buffer.
    return m_ini.GetString(section, key, def, 1 << 20);
}

bool CProfile::GetBinary(const std::string& section, const std::string& key,
                         std::vector<uint8_t>* data) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    EnsureLoaded();
    if (!m_ini.HasKey(section, key)) return false;
    std::string hex = m_ini.GetString(section, key, "", 1 << 24);
    if (hex.size() % 2 != 0) return false;
    std::vector<uint8_t> out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto nib = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int hi = nib(hex[i]), lo = nib(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    if (data) *data = std::move(out);
    return true;
}

bool CProfile::WriteInt(const std::string& section, const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    EnsureLoaded();
    m_ini.WriteInt(section, key, value);
    return Written();
}

bool CProfile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    EnsureLoaded();
    m_ini.WriteString(section, key, value);
    return Written();
}

bool CProfile::WriteBinary(const std::string& section, const std::string& key, const void* data,
                           size_t size) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(size * 2);
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hex += digits[p[i] >> 4];
        hex += digits[p[i] & 15];
    }
    return WriteString(section, key, hex);
}

void CProfile::DeleteKey(const std::string& section, const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    EnsureLoaded();
    m_ini.DeleteKey(section, key);
    Written();
}

CProfileBatch::CProfileBatch() {
    CProfile& p = CProfile::Instance();
    std::lock_guard<std::recursive_mutex> lock(p.m_mutex);
    ++p.m_batchDepth;
}

CProfileBatch::~CProfileBatch() {
    CProfile& p = CProfile::Instance();
    std::lock_guard<std::recursive_mutex> lock(p.m_mutex);
    if (--p.m_batchDepth == 0) p.Flush();
}

int GetProfileInt(const std::string& s, const std::string& k, int def) {
    return CProfile::Instance().GetInt(s, k, def);
}
std::string GetProfileString(const std::string& s, const std::string& k, const std::string& def) {
    return CProfile::Instance().GetString(s, k, def);
}
bool WriteProfileInt(const std::string& s, const std::string& k, int v) {
    return CProfile::Instance().WriteInt(s, k, v);
}
bool WriteProfileString(const std::string& s, const std::string& k, const std::string& v) {
    return CProfile::Instance().WriteString(s, k, v);
}
