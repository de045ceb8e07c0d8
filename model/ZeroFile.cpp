#include "model/ZeroFile.h"

#include <cstdint>
#include <cstring>

#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

int WriteZeroFile(const std::string& path) {
    std::string bytes;
    if (FileExists(path)) {
        ClearReadOnlyAttribute(path);
        if (!ReadWholeFile(path, &bytes)) return 0;
    }
    if (bytes.size() < static_cast<size_t>(kZeroFileBytes)) bytes.resize(kZeroFileBytes, '\0');
    for (int c = 0; c < kMaxChannels; ++c) {
        int32_t v = g_ChannelTable[c].zeroValue;
        std::memcpy(bytes.data() + kZeroFileValuesOffset + 4 * c, &v, 4);
    }
    return WriteFileReplacing(path, bytes) ? 1 : 0;
}

int ReadZeroFile(const std::string& path, int maxADBase) {
    if (!FileExists(path)) return 0;
    std::string bytes;
    if (!ReadWholeFile(path, &bytes)) return 0;
    // A short file has no values for its last channels.
    if (bytes.size() < static_cast<size_t>(kZeroFileBytes)) return 0;
    int32_t values[kMaxChannels];
    std::memcpy(values, bytes.data() + kZeroFileValuesOffset, sizeof values);
    for (int32_t v : values) {
        int64_t magnitude = v < 0 ? -static_cast<int64_t>(v) : v;
        if (magnitude > maxADBase) return 0;
    }
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = values[c];
    return 1;
}

std::string GetZeroBackupPath(const std::string& zeroFile) {
    return JoinPath(GetDirName(zeroFile), kZeroBackupFileName);
}

bool BackupZeroFile(const std::string& zeroFile) {
    return CopyFileSafe(zeroFile, GetZeroBackupPath(zeroFile));
}

std::string AddZeroFileExtension(const std::string& path) {
    if (path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".zer")) return path;
    return path + ".zer";
}

int ImportZeroValues(const std::string& chosenPath, const std::string& defaultZeroFile,
                     int maxADBase) {
    if (chosenPath.empty()) return 0;
    if (!ReadZeroFile(AddZeroFileExtension(chosenPath), maxADBase)) {
        VQMessageBox("通道零点文件不正确，引入通道零点失败", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    if (!WriteZeroFile(defaultZeroFile)) {
        VQMessageBox("保存通道零点失败", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    return 1;
}

int ExportZeroValues(const std::string& chosenPath) {
    if (chosenPath.empty()) return 0;
    if (!WriteZeroFile(AddZeroFileExtension(chosenPath))) {
        VQMessageBox("导出通道零点失败", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    return 1;
}
