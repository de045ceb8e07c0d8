#pragma once
// The project file (".v2p"): an INI file in GBK with the sections SystemParam
// and ChannelParam, written and read key by key in a fixed order.
//
// The writer replaces its keys in the file and leaves every other key and
// section as it was. The reader reads into a copy of the caller's values and
// checks every value it meets that the program divides by or counts with
// (SampleFrequency above 0, ChannelCount 1..128, every ChannelID 0..127 and
// listed once, YBHCount 0..128); only a file that passes all checks reaches
// the caller, so a damaged file changes nothing. A ChannelID outside the
// hardware's range is not refused here: detection takes every channel the bus
// answers for, so a recording may hold such channels, and the project open
// checks each one against its data file.
//
// Stateless; called on the user-interface thread (the values it fills belong
// to the main frame).
#include <cstdint>
#include <string>

#include "model/ProjectFileData.h"

class CIniFile;

class CProjectFile {
public:
    enum Result {
        kOk = 0,
        kUnreadable,       // the file exists but cannot be read or is too large (message shown)
        kBadFrequency,     // SampleFrequency zero, negative or not a number
        kBadChannelCount,  // ChannelCount missing, below 1 or above 128
        kBadChannel,       // a ChannelID missing, negative, above 127 or listed twice
        kBadRosetteCount,  // YBHCount below 0 or above 128
    };

    // 128 rosette groups and 128 channels with every text at the 253 bytes it
    // is read with stay below 256 KB: a larger file is refused unread.
    static constexpr int64_t kMaxFileBytes = 1ll << 20;
    static constexpr int kTextBuffer = 254;       // texts are read into 254 characters
    static constexpr int kStartTimeBuffer = 128;  // StartTime into 128

    // Reads the file at path. On kOk *data holds the file's values (members the
    // file does not keep, such as m_nDirectionChannel, as the caller gave
    // them); on any other result *data is unchanged. A file that cannot be read
    // shows the reason followed by "项目文件可能已经损坏，无法打开".
    static Result Read(const std::string& path, const ProjectReadContext& context,
                       ProjectFileData* data);
    static Result Read(const CIniFile& ini, const ProjectReadContext& context,
                       ProjectFileData* data);

    // Writes both sections into the file at path (m_strSampleFrequency takes the
    // "%.2f" text first). False when the file could not be saved; the old file
    // then stays as it was.
    static bool Write(const std::string& path, ProjectFileData& data);
    static void Write(CIniFile& ini, ProjectFileData& data);
};
