#include "model/CHardwareSettings.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "model/ChannelModel.h"
#include "model/ChannelTypes.h"
#include "model/ZeroFile.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {

// Text values are read as into the 128-character buffer of the profile calls.
constexpr int kTextBuffer = 128;
// The gain code is read from the range text as the command builder reads it,
// with a buffer of 255.
constexpr int kCodeBuffer = 255;

std::string Text(const CIniFile& ini, const std::string& section, const std::string& key,
                 const char* def) {
    return ini.GetString(section, key, def, kTextBuffer);
}

// Why the file could not be read, in the user's words (the system's own
// texts are English).
std::string UnreadableHardwareFileText(const std::string& path, FileReadResult result, int err) {
    std::string why = "读取时出错";
    if (result == FileReadResult::kMissing || err == ENOENT)
        why = "文件不存在";
    else if (err == EISDIR || DirExists(path))
        why = "该路径是一个文件夹";
    else if (err == EACCES || err == EPERM)
        why = "没有读取该文件的权限";
    return "无法读取硬件参数文件" + path + "：" + why;
}

}  // namespace

int CHardwareSettings::ReadHardwareFile(const std::string& path) {
    CIniFile ini;
    errno = 0;
    const FileReadResult loaded = ini.Load(path, kMaxHardwareFileBytes);
    if (loaded != FileReadResult::kOk) {
        const int err = errno;
        VQMessageBox(loaded == FileReadResult::kTooLarge ? FileTooLargeText(path, kMaxHardwareFileBytes)
                                                         : UnreadableHardwareFileText(path, loaded, err),
                     MsgButtons::Ok, MsgIcon::Warning);
        VQMessageBox("读取硬件参数失败，请检查硬件参数文件是否正确", MsgButtons::Ok,
                     MsgIcon::Warning);
        return 0;
    }

    const int perCase = ini.GetInt("Channel", "ChannelsPerCase", 8);
    if (perCase < 0) return 0;
    const int first = ini.GetInt("Channel", "ChannelFirst", 0);
    if (first < 0) return 0;
    const int last = ini.GetInt("Channel", "ChannelLast", 7);
    if (last > kMaxChannels - 1 || last < first) return 0;
    const int typeCount = ini.GetInt("Channel", "ChannelTypeCount", 1);
    if (typeCount < 0 || typeCount > kMaxHardwareListCount) return 0;

    std::vector<ChannelTypeRecord> types(static_cast<size_t>(typeCount));
    int maxAdBase = 0;
    for (int i = 0; i < typeCount; ++i) {
        const std::string section = StrFormat("ChannelType%d", i);
        ChannelTypeRecord& t = types[static_cast<size_t>(i)];
        t.name = Text(ini, section, "ChannelName", "VQ2471");
        t.voltageBase = static_cast<float>(CAtof(Text(ini, section, "VoltageBase", "5000")));
        t.adBase = CAtoi(Text(ini, section, "ADBase", "2048"));
        t.fullVoltageCount = CAtoi(Text(ini, section, "FullVoltageCount", "1"));
        // Every conversion divides by the AD base and every channel needs a range.
        if (t.adBase == 0) return 0;
        if (t.fullVoltageCount <= 0 || t.fullVoltageCount > kMaxHardwareListCount) return 0;
        if (t.adBase > maxAdBase) maxAdBase = t.adBase;
    }
    for (int i = 0; i < typeCount; ++i) {
        const std::string section = StrFormat("ChannelType%d", i);
        ChannelTypeRecord& t = types[static_cast<size_t>(i)];
        for (int j = 0; j < t.fullVoltageCount; ++j) {
            const std::string key = StrFormat("FullVoltage%d", j);
            t.fullVoltage.push_back(Text(ini, section, key, "5000"));
            // The builder reads the key without a default: a missing range
            // is 5000 as a range but has code 0, not 5000.
            t.fullVoltageCode.push_back(
                ParseFullVoltageCode(ini.GetString(section, key, "", kCodeBuffer)));
        }
    }

    std::vector<int32_t> channelTypes;
    for (int n = first; n <= last; ++n) {
        int type = CAtoi(Text(ini, "Channel", StrFormat("ChannelType%d", n), "0"));
        if (type < 0 || type >= typeCount) {
            VQMessageBox("系统参数错误，请重新安装软件或与供应商联系", MsgButtons::Ok,
                         MsgIcon::Warning);
            return 0;
        }
        channelTypes.push_back(type);
    }

    // The sampling thread and the dialogs divide by the chosen frequency: every
    // entry of the list must be a usable one.
    const int frequencyCount = CAtoi(Text(ini, "SampleFrequency", "FrequencyLevelCount", "5"));
    if (frequencyCount <= 0 || frequencyCount > kMaxHardwareListCount) return 0;
    std::vector<std::string> frequencies;
    for (int k = 0; k < frequencyCount; ++k) {
        std::string text = Text(ini, "SampleFrequency", StrFormat("Frequency%d", k), "");
        double hz = CAtof(text);
        if (!std::isfinite(hz) || hz <= 0.0) return 0;
        frequencies.push_back(text);
    }
    const float stopDelay = static_cast<float>(CAtof(Text(ini, "StopSample", "DelayTime", "5")));

    // Consistent: take it all over.
    m_nChannelsPerCase = perCase;
    m_nChannelFirst = first;
    m_nChannelLast = last;
    m_nHardwareChannelCount = last - first + 1;
    m_nChannelTypeCount = typeCount;
    m_nMaxADBase = maxAdBase;
    g_pChannelTypes = std::move(types);
    for (int n = first; n <= last; ++n)
        g_ChannelTable[n].type = channelTypes[static_cast<size_t>(n - first)];
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = 0;
    // A backup of the zero file at every start, from a good file only; a
    // failed copy is of no concern. A damaged file is reported when the main
    // frame reads it.
    BackupZeroFile(JoinPath(GetDirName(path), kZeroFileName), maxAdBase);
    m_nFrequencyLevelCount = frequencyCount;
    m_pFrequencyTexts = std::move(frequencies);
    m_fStopDelay = stopDelay;
    return 1;
}
