#pragma once
// The application profile: the program's own settings store, in sections and
// keys named as the program names them ("System", "Recent Project List",
// "Sample Mode", ...), with integer, text and binary values.
//
// Stored as one INI file, $XDG_CONFIG_HOME/VKT-3数据采集分析系统/VQ6052.ini
// (~/.config when the variable is unset). Every write is saved at once unless a
// CProfileBatch is alive, which saves once when the last batch ends.
// Binary values are kept as hexadecimal text.
//
// Threads: all members lock the profile's own mutex; any thread may call them.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/IniFile.h"

class CProfile {
public:
    static CProfile& Instance();

    // No profile of the program comes near this: a larger file is read as
    // empty, named in a message and left on disk as it is (nothing is saved
    // over it).
    static constexpr int64_t kMaxFileBytes = 16ll << 20;

    // Folder and file of the profile ("" path: the default location). Reloads.
    void SetPath(const std::string& path);
    std::string GetPath();
    static std::string DefaultPath();
    void Reload();

    int GetInt(const std::string& section, const std::string& key, int def);
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def = std::string());
    bool GetBinary(const std::string& section, const std::string& key, std::vector<uint8_t>* data);

    bool WriteInt(const std::string& section, const std::string& key, int value);
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteBinary(const std::string& section, const std::string& key, const void* data,
                     size_t size);
    void DeleteKey(const std::string& section, const std::string& key);

    bool Flush();

private:
    friend class CProfileBatch;
    CProfile();
    void EnsureLoaded();
    bool Written();

    std::recursive_mutex m_mutex;
    CIniFile m_ini;
    std::string m_path;
    bool m_loaded = false;
    bool m_refused = false;  // larger than kMaxFileBytes: read as empty, never written
    bool m_dirty = false;
    int m_batchDepth = 0;
};

// Defers the profile's saving to the end of a group of writes.
class CProfileBatch {
public:
    CProfileBatch();
    ~CProfileBatch();
    CProfileBatch(const CProfileBatch&) = delete;
    CProfileBatch& operator=(const CProfileBatch&) = delete;
};

// The application's calls, as the program's code names them.
int GetProfileInt(const std::string& section, const std::string& key, int def);
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def = std::string());
bool WriteProfileInt(const std::string& section, const std::string& key, int value);
bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value);
