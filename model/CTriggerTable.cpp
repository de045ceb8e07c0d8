/*
 * Converts between the table's arrays and the fixed-size records of the trigger file. Writing
 * loads the existing file, lays the new records over its start and replaces the whole file, so
 * later records survive; an oversized file is patched in place instead. PutRecords serves both
 * routes and needs a buffer of at least count records. Reading copies out the whole records and
 * rebuilds the numeric trigger value from its text.
 */
#include "model/CTriggerTable.h"

#include <algorithm>
#include <cstring>

#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

struct TriggerRecord {
    int32_t on;
    char value[kTriggerValueTextBytes];
    float level;
};
// Records are copied as raw bytes, so the struct must have no padding: 4 + 64 + 4 = 72.
static_assert(sizeof(TriggerRecord) == kTriggerRecordBytes);

int ClampCount(int count) { return std::clamp(count, 0, kMaxChannels); }

}  // namespace

CTriggerTable::CTriggerTable() : m_bChannelTrigger(0) {
    for (int k = 0; k < kMaxChannels; ++k) {
        m_bTriggerOn[k] = 0;
        m_fTriggerValue[k] = 0.0f;
        m_fTriggerLevel[k] = 1.0f;
    }
}

bool CTriggerTable::WriteTriggerFile(const std::string& path, int count) const {
    count = ClampCount(count);
    std::string bytes;
    if (FileExists(path)) {
        const FileReadResult r = ReadFileUpTo(path, kTriggerFileMaxBytes, &bytes);
        if (r == FileReadResult::kTooLarge) {
            // Longer than any trigger file: the records go in place, and what
            // follows them stays as it was.
            bytes.assign(static_cast<size_t>(count) * kTriggerRecordBytes, '\0');
            PutRecords(bytes.data(), count);
            CFile file;
            if (!file.Open(path, CFile::modeReadWrite) || !file.Write(bytes.data(), bytes.size()))
                return false;
            return file.Close();
        }
        // A file that exists but can't be read is not replaced, because its later records would be
        // lost.
        if (r != FileReadResult::kOk) return false;
    }
    const size_t needed = static_cast<size_t>(count) * kTriggerRecordBytes;
    // The buffer only grows. Writing 4 records (288 bytes) over a file of 10 (720 bytes) leaves
    // records 4 to 9 as they were.
    if (bytes.size() < needed) bytes.resize(needed, '\0');
    PutRecords(bytes.data(), count);
    return WriteFileReplacing(path, bytes);
}

void CTriggerTable::PutRecords(char* out, int count) const {
    for (int k = 0; k < count; ++k) {
        TriggerRecord rec;
        rec.on = m_bTriggerOn[k];
        // Only the text is stored; m_fTriggerValue has no place in the record.
        SetFixedText(rec.value, m_strTriggerValue[k]);
        rec.level = m_fTriggerLevel[k];
        std::memcpy(out + static_cast<size_t>(k) * kTriggerRecordBytes, &rec, sizeof rec);
    }
}

bool CTriggerTable::ReadTriggerFile(const std::string& path, int count) {
    if (!FileExists(path)) return false;
    std::string bytes;
    const FileReadResult r = ReadFileUpTo(path, kTriggerFileMaxBytes, &bytes);
    if (r == FileReadResult::kTooLarge)
        VQMessageBox(FileTooLargeText(path, kTriggerFileMaxBytes) + "\n通道触发参数未读入",
                     MsgButtons::Ok, MsgIcon::Warning);
    if (r != FileReadResult::kOk) return false;
    // The division ignores an incomplete last record: 200 bytes hold two records, and the
    // remaining 56 bytes are skipped.
    const int records = std::min(ClampCount(count), static_cast<int>(bytes.size() / kTriggerRecordBytes));
    for (int k = 0; k < records; ++k) {
        TriggerRecord rec;
        std::memcpy(&rec, bytes.data() + static_cast<size_t>(k) * kTriggerRecordBytes, sizeof rec);
        m_bTriggerOn[k] = rec.on;
        // At most 63 bytes of text, whatever the field holds.
        m_strTriggerValue[k] = GetFixedText(rec.value, kTriggerValueTextBytes - 1);
        m_fTriggerValue[k] = static_cast<float>(CAtof(m_strTriggerValue[k]));
        m_fTriggerLevel[k] = rec.level;
    }
    return true;
}

std::string GetTriggerFilePath(const std::string& programDir) {
    return JoinPath(programDir, kTriggerFileName);
}
