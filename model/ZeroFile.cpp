/*
 * Moves the zero values between g_ChannelTable and a file. Reads go through ReadValues, which
 * checks the whole file in the caller's local array before a record changes. Writes gather the
 * values from the records and either replace a small file whole or patch a long one in place. The
 * start-up read, import and export build on these two paths and add the messages; an import fills
 * the records first and then saves them to the default file.
 */
#include "model/ZeroFile.h"

#include <cstdint>
#include <cstring>

#include "model/ChannelModel.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace {

// out must have room for 4 * kMaxChannels bytes but needs no alignment, thanks to memcpy. Channel
// 5 lands at bytes 20..23.
void GatherZeroValues(char* out) {
    for (int c = 0; c < kMaxChannels; ++c) {
        int32_t v = g_ChannelTable[c].zeroValue;
        std::memcpy(out + 4 * c, &v, 4);
    }
}

// The values of a file the reader takes; false for a file that is missing,
// unreadable, of another size than a zero file or holding a value above
// maxADBase in magnitude.
bool ReadValues(const std::string& path, int maxADBase, int32_t values[kMaxChannels],
                FileReadResult* result) {
    std::string bytes;
    *result = ReadFileUpTo(path, kZeroFileBytes, &bytes);
    // A file longer than the limit already ends here, so together with the size check below
    // exactly 640 bytes pass.
    if (*result != FileReadResult::kOk) return false;
    // A short file has no values for its last channels.
    if (bytes.size() < static_cast<size_t>(kZeroFileBytes)) return false;
    std::memcpy(values, bytes.data() + kZeroFileValuesOffset, sizeof(int32_t) * kMaxChannels);
    for (int c = 0; c < kMaxChannels; ++c) {
        const int32_t v = values[c];
        // Widened before negating, since -2147483648 has no positive int32 counterpart. With
        // maxADBase 1000, -1000 passes and -1001 is refused.
        int64_t magnitude = v < 0 ? -static_cast<int64_t>(v) : v;
        if (magnitude > maxADBase) return false;
    }
    return true;
}

}  // namespace

int WriteZeroFile(const std::string& path) {
    std::string bytes;
    if (FileExists(path)) {
        ClearReadOnlyAttribute(path);
        const FileReadResult r = ReadFileUpTo(path, kZeroFileBytes, &bytes);
        if (r == FileReadResult::kTooLarge) {
            // Another file chosen as the target, longer than a zero file: its
            // bytes 128..639 are written in place and the rest stays as it was.
            CFile file;
            char values[4 * kMaxChannels];
            GatherZeroValues(values);
            if (!file.Open(path, CFile::modeReadWrite) || !file.Seek(kZeroFileValuesOffset) ||
                !file.Write(values, sizeof values))
                return 0;
            return file.Close() ? 1 : 0;
        }
        // An existing file that can't be read is not replaced, because its other bytes could not
        // be carried over.
        if (r != FileReadResult::kOk) return 0;
    }
    // A missing file starts as 640 zero bytes; a 200-byte one keeps its bytes 0..127 and is padded
    // so that the values fit.
    if (bytes.size() < static_cast<size_t>(kZeroFileBytes)) bytes.resize(kZeroFileBytes, '\0');
    GatherZeroValues(bytes.data() + kZeroFileValuesOffset);
    return WriteFileReplacing(path, bytes) ? 1 : 0;
}

int ReadZeroFile(const std::string& path, int maxADBase) {
    if (!FileExists(path)) return 0;
    int32_t values[kMaxChannels];
    FileReadResult result;
    if (!ReadValues(path, maxADBase, values, &result)) return 0;
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = values[c];
    return 1;
}

bool IsValidZeroFile(const std::string& path, int maxADBase) {
    int32_t values[kMaxChannels];
    FileReadResult result;
    return ReadValues(path, maxADBase, values, &result);
}

int ReadZeroFileAtStart(const std::string& zeroFile, int maxADBase) {
    if (!FileExists(zeroFile)) return 0;
    if (ReadZeroFile(zeroFile, maxADBase)) return 1;
    const std::string backup = GetZeroBackupPath(zeroFile);
    std::string text = "通道零点文件" + zeroFile + "已损坏，所有通道的零点都被置成零，请重新进行清零。\n" +
                       "该文件保留原样以便检查";
    // The backup is only tested here, not loaded; bringing its values back is left to the user.
    if (IsValidZeroFile(backup, maxADBase))
        text += "；上次的零点保存在备份文件" + backup + "中，未被覆盖，可用“引入零点”取回";
    VQMessageBox(text, MsgButtons::Ok, MsgIcon::Warning);
    return 0;
}

int WriteDefaultZeroFile(const std::string& zeroFile) {
    if (FileExists(zeroFile) || FileExists(GetZeroBackupPath(zeroFile))) return 0;
    return WriteFileReplacing(zeroFile, std::string(kZeroFileBytes, '\0')) ? 1 : 0;
}

std::string GetZeroBackupPath(const std::string& zeroFile) {
    return JoinPath(GetDirName(zeroFile), kZeroBackupFileName);
}

bool BackupZeroFile(const std::string& zeroFile, int maxADBase) {
    if (!IsValidZeroFile(zeroFile, maxADBase)) return false;
    return CopyFileSafe(zeroFile, GetZeroBackupPath(zeroFile));
}

std::string AddZeroFileExtension(const std::string& path) {
    // The size test keeps the subtraction from wrapping on short names. "a.ZER" stays as it is,
    // "a.txt" becomes "a.txt.zer".
    if (path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".zer")) return path;
    return path + ".zer";
}

int ImportZeroValues(const std::string& chosenPath, const std::string& defaultZeroFile,
                     int maxADBase) {
    // Without this an empty path would turn into the file name ".zer".
    if (chosenPath.empty()) return 0;
    if (!ReadZeroFile(AddZeroFileExtension(chosenPath), maxADBase)) {
        VQMessageBox("通道零点文件不正确，引入通道零点失败", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    // The records already hold the imported values here, so a failure from now on means not saved,
    // while the one above means unchanged.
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
