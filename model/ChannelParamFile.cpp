/*
 * Moves the channel table between memory and the binary parameter file. Writing lays header,
 * records and statistics rows into one buffer of the full file size and replaces the file with it.
 * Reading works on separate tables: the entries are fetched and checked, hardware-dependent values
 * are recomputed from g_pChannelTypes, and only then are the globals overwritten. The import wraps
 * both in a backup that it restores when the read fails. Before a read, g_pChannelTypes must be
 * filled and g_ChannelTable must carry the hardware's types, because the file's own types are
 * ignored.
 */
#include "model/ChannelParamFile.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "model/ChannelTypes.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

// Writer and reader both find entry i by multiplying this size, so a record or row that grew past
// 248 + 16 = 264 bytes would run into its neighbour.
static_assert(sizeof(ChannelRecord) + sizeof(ChannelStats) == kChannelParamEntryBytes);

namespace {

const char* const kWrongTypeText = "通道参数文件类型不符合!";
const char* const kFileFailedText = "操作通道参数文件失败!";

// The order indexes polyCoef, whose last element is 19: a file value of 25 becomes 19, and -3
// becomes 0.
int ClampPolyOrder(int32_t order) {
    return order < 0 ? 0 : (order > kMaxPolyOrder ? kMaxPolyOrder : order);
}

// Puts the hardware's view of a hardware channel back on a record just read:
// range within the type's list, the type's bases, the strain factor, the range
// values, and no polynomial or data correction.
void ReapplyHardwareChannel(ChannelRecord& r, int32_t* setPulseChannel) {
    // With a type outside the list, type stays null: the range index ends at 0 and the record
    // keeps its present bases.
    const bool typeKnown = r.type >= 0 && r.type < static_cast<int>(g_pChannelTypes.size());
    const ChannelTypeRecord* type = typeKnown ? &g_pChannelTypes[r.type] : nullptr;
    const int rangeCount = type ? static_cast<int>(type->fullVoltage.size()) : 0;
    // The upper bound goes first: an empty range list yields -1, which the next line lifts to 0.
    // With three ranges an index of 7 becomes 2.
    if (r.rangeIndex > rangeCount - 1) r.rangeIndex = rangeCount - 1;
    if (r.rangeIndex < 0) r.rangeIndex = 0;
    if (r.kind == kKindPulse && setPulseChannel) *setPulseChannel = 1;
    // The derived factors are computed from strainFactor and adBase, so both are set before either
    // range function runs. The factor 1 lets the range voltage of other kinds pass unscaled.
    r.strainFactor = r.kind == kKindStrain ? StrainFactorOf(r) : 1.0f;
    if (type) {
        r.voltageBase = type->voltageBase;
        r.adBase = type->adBase;
    }
    bool applied = false;
    if (r.kind == kKindStrain) {
        // The bar's rule, so that a value reads the same before and after a
        // reload.
        applied = ApplyStrainRange(r);
        // ApplyStrainRange leaves the line scale alone, whereas ApplyFullScaleRange resets it
        // itself.
        if (applied) r.lineScale = 1.0f;
    } else {
        applied = ApplyFullScaleRange(r);
    }
    // A range function that returns false has changed nothing, so the per-count factors are still
    // recomputed here, from the range voltage the record already has.
    if (!applied) UpdateDerivedFactors(r);
    r.polyEnabled = 0;
    r.spare7 = 0;
    r.correctionOffset = 0.0f;
    r.correctionScale = 1.0f;
    r.polyOrder = 0;
    // The last coefficient keeps what the file holds.
    for (int j = 0; j < kMaxPolyOrder; ++j) r.polyCoef[j] = 0.0f;
    r.polyCoef[1] = 1.0f;
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
    // A rename can't cross file systems. The copy covers that case, and the source is removed only
    // once the copy has succeeded.
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    return CopyFileSafe(from, to) && RemoveFile(from);
}

}  // namespace

int WriteChannelParamFile(const std::string& path) {
    std::string bytes(kChannelParamFileBytes, '\0');
    CommonFileHeader header;
    InitCommonFileHeader(&header);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (int i = 0; i < kMaxChannels; ++i) {
        // The gap before the first entry keeps the zeros of the buffer's fill. Channel 127 starts
        // at 264 + 264 * 127 = 33792 and ends at 34056, exactly the buffer's size.
        char* entry = bytes.data() + kChannelParamRecordOffset + kChannelParamEntryBytes * i;
        std::memcpy(entry, &g_ChannelTable[i], sizeof(ChannelRecord));
        std::memcpy(entry + sizeof(ChannelRecord), &g_channelStats[i], sizeof(ChannelStats));
    }
    return WriteFileReplacing(path, bytes) ? 1 : 0;
}

int SaveChannelParamFile(const std::string& defaultChannelFile) {
    // Every flag is cleared first, since the list names only the channels in use; one dropped from
    // the active set would otherwise keep its 1.
    for (ChannelRecord& r : g_ChannelTable) r.inUse = 0;
    // Count and list entries both end up as indexes into arrays of 128, so the count is clamped
    // and an entry outside 0..127 is skipped.
    const int count = g_channelCount < 0 ? 0 : (g_channelCount > kMaxChannels ? kMaxChannels : g_channelCount);
    for (int k = 0; k < count; ++k) {
        const int c = g_channelList[k];
        if (c >= 0 && c < kMaxChannels) g_ChannelTable[c].inUse = 1;
    }
    return WriteChannelParamFile(defaultChannelFile);
}

int SaveDefaultChannelFile(const std::string& defaultChannelFile) {
    return WriteChannelParamFile(defaultChannelFile);
}

bool ApplyFullScaleRange(ChannelRecord& r) {
    if (r.type < 0 || r.type >= static_cast<int>(g_pChannelTypes.size())) return false;
    const ChannelTypeRecord& type = g_pChannelTypes[r.type];
    if (r.rangeIndex < 0 || r.rangeIndex >= static_cast<int>(type.fullVoltage.size())) return false;
    r.rangeVoltage = static_cast<float>(ParseFullVoltageValue(type.fullVoltage[r.rangeIndex]));
    UpdateDerivedFactors(r);
    r.lineScale = 1.0f;
    // strainFactor is used as it stands, so the caller must have set it. With factor 1, range
    // 5000, a = 0, b = 1 and c = 0 the full scale is 5000.
    const float v = r.strainFactor * r.rangeVoltage;
    r.fullScale = r.quadA * v * v + r.quadB * v + r.quadC;
    return true;
}

// Works directly on the global table and passes null because it has no pulse flag to report. A
// span of 126..200 covers 126 and 127; 0..-1 covers nothing.
void ApplyHardwareDefaults(int channelFirst, int channelLast) {
    const int from = channelFirst < 0 ? 0 : channelFirst;
    const int to = channelLast >= kMaxChannels ? kMaxChannels - 1 : channelLast;
    for (int n = from; n <= to; ++n) ReapplyHardwareChannel(g_ChannelTable[n], nullptr);
}

float StrainFactorOf(const ChannelRecord& r) {
    return 1.0f / CalcStrainFactor(r.bridgeType, r.gaugeResistance, r.leadResistance, r.gaugeFactor,
                                   r.poissonRatio, r.correctionFactor);
}

bool ApplyStrainRange(ChannelRecord& r) {
    if (r.type < 0 || r.type >= static_cast<int>(g_pChannelTypes.size())) return false;
    const ChannelTypeRecord& type = g_pChannelTypes[r.type];
    if (r.rangeIndex < 0 || r.rangeIndex >= static_cast<int>(type.fullVoltage.size())) return false;
    r.rangeVoltage = static_cast<float>(ParseFullVoltageValue(type.fullVoltage[r.rangeIndex]));
    // Must come before UpdateDerivedFactors, which reads the strain factor.
    r.strainFactor = StrainFactorOf(r);
    // Volts per count follow the range voltage just taken, so that a range
    // change on the strain tab converts with the new range.
    UpdateDerivedFactors(r);
    const double exact = static_cast<double>(r.strainFactor) * r.rangeVoltage;
    // Exactly 100 still takes three decimals. A product of 12.34567 becomes 12.346; with a = 0, b
    // = 2 and c = 1 the full scale is then 25.692.
    const double v = CAtof(StrFormat(exact > 100.0 ? "%.0f" : "%.3f", exact));
    r.fullScale = static_cast<float>(r.quadA * v * v + r.quadB * v + r.quadC);
    return true;
}

// The vectors are copies, so later changes to the globals don't reach the returned tables.
ChannelParamTables CurrentChannelParamTables() {
    ChannelParamTables t;
    t.records.assign(g_ChannelTable, g_ChannelTable + kMaxChannels);
    t.stats.assign(g_channelStats, g_channelStats + kMaxChannels);
    return t;
}

void ReapplyHardwareChannels(ChannelParamTables* tables, int channelFirst, int channelLast,
                             int32_t* setPulseChannel) {
    const int from = channelFirst < 0 ? 0 : channelFirst;
    const int to = channelLast >= kMaxChannels ? kMaxChannels - 1 : channelLast;
    // The vector's size bounds the loop too, so tables with fewer than 128 records are worked
    // through as far as they go.
    for (int n = from; n <= to && n < static_cast<int>(tables->records.size()); ++n)
        ReapplyHardwareChannel(tables->records[n], setPulseChannel);
}

void ApplyChannelParamTables(const ChannelParamTables& tables, int channelFirst, int channelLast) {
    // Both copies below read 128 full rows, so tables of another size are refused whole, without a
    // message.
    if (tables.records.size() != kMaxChannels || tables.stats.size() != kMaxChannels) return;
    std::memcpy(g_ChannelTable, tables.records.data(), sizeof g_ChannelTable);
    std::memcpy(g_channelStats, tables.stats.data(), sizeof g_channelStats);
    const int from = channelFirst < 0 ? 0 : channelFirst;
    const int to = channelLast >= kMaxChannels ? kMaxChannels - 1 : channelLast;
    // A correction entered for the old records must not be applied to the new ones. Channels
    // outside the span keep theirs.
    for (int n = from; n <= to; ++n) g_PendingCorrection[n] = PendingCorrection{1.0f, 1.0f, 0.0f, 0};
}

namespace {

// 128 * 264 = 33792, held in 64 bits so that adding a large record offset from a file does not
// wrap.
constexpr int64_t kEntriesBytes = int64_t(kMaxChannels) * kChannelParamEntryBytes;

// The header, then the 128 entries from the header's record offset, and
// nothing else of the file. *maxBytes is the most a file with that header
// holds (0 before the header is read).
ChannelParamReadResult ReadEntries(const std::string& path, std::string* entries,
                                   int64_t* maxBytes) {
    *maxBytes = 0;
    if (!FileExists(path)) return ChannelParamReadResult::kMissing;
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return ChannelParamReadResult::kUnreadable;
    CommonFileHeader header;
    const size_t got = file.Read(&header, sizeof header);
    const char* magic = reinterpret_cast<const char*>(&header);
    // Two bytes are enough to judge the magic, so it is tested before the header's length: an
    // empty file counts as the wrong type, a five-byte file starting with VQ as unreadable.
    if (got < 2 || magic[0] != 'V' || magic[1] != 'Q') return ChannelParamReadResult::kWrongType;
    if (got < sizeof header) return ChannelParamReadResult::kUnreadable;
    *maxBytes = int64_t(header.recordOffset) + kEntriesBytes;
    // Tested before the entries are allocated. With record offset 264 the limit is 264 + 33792 =
    // 34056 bytes; a shorter file passes here and fails at the read below.
    if (file.GetLength() > *maxBytes) return ChannelParamReadResult::kTooLarge;
    // Fewer entries than channels: a damaged file, taken not at all.
    entries->assign(static_cast<size_t>(kEntriesBytes), '\0');
    if (!file.Seek(header.recordOffset) ||
        file.Read(entries->data(), entries->size()) != entries->size())
        return ChannelParamReadResult::kUnreadable;
    return ChannelParamReadResult::kOk;
}

ChannelParamReadResult ReadTables(const std::string& path, int channelFirst, int channelLast,
                                  int32_t* setPulseChannel, ChannelParamTables* tables,
                                  int64_t* maxBytes) {
    std::string bytes;
    const ChannelParamReadResult r = ReadEntries(path, &bytes, maxBytes);
    if (r != ChannelParamReadResult::kOk) return r;

    ChannelParamTables t;
    t.records.resize(kMaxChannels);
    t.stats.resize(kMaxChannels);
    // Collecting the flag in a local allows the caller's pointer to be null, and starting from the
    // caller's value keeps a 1 set earlier.
    int32_t pulse = setPulseChannel ? *setPulseChannel : 0;
    for (int i = 0; i < kMaxChannels; ++i) {
        const char* entry = bytes.data() + uint64_t(kChannelParamEntryBytes) * i;
        ChannelRecord& r = t.records[i];
        std::memcpy(&r, entry, sizeof r);
        std::memcpy(&t.stats[i], entry + sizeof r, sizeof t.stats[i]);
        // Has to precede ReapplyHardwareChannels, which looks up ranges and bases by type.
        r.type = g_ChannelTable[i].type;
        r.channel = i;
        // Copying the field onto itself terminates a unit that fills all 16 bytes in the file, at
        // a whole character.
        CopyUnitField(r.unit, r.unit);
        r.polyOrder = ClampPolyOrder(r.polyOrder);
    }
    ReapplyHardwareChannels(&t, channelFirst, channelLast, &pulse);
    *tables = std::move(t);
    if (setPulseChannel) *setPulseChannel = pulse;
    return ChannelParamReadResult::kOk;
}

}  // namespace

ChannelParamReadResult ReadChannelParamTables(const std::string& path, int channelFirst,
                                              int channelLast, int32_t* setPulseChannel,
                                              ChannelParamTables* tables) {
    int64_t maxBytes = 0;
    return ReadTables(path, channelFirst, channelLast, setPulseChannel, tables, &maxBytes);
}

int ReadChannelParamFile(const std::string& path, int channelFirst, int channelLast,
                         int32_t* setPulseChannel) {
    // Everything is worked out in a copy; the table changes only once the
    // whole file has proved readable.
    ChannelParamTables tables;
    int64_t maxBytes = 0;
    switch (ReadTables(path, channelFirst, channelLast, setPulseChannel, &tables, &maxBytes)) {
    case ChannelParamReadResult::kOk:
        break;
    case ChannelParamReadResult::kMissing:
        return 0;
    case ChannelParamReadResult::kWrongType:
        VQMessageBox(kWrongTypeText, MsgButtons::Ok, MsgIcon::Error);
        return 0;
    case ChannelParamReadResult::kUnreadable:
        VQMessageBox(kFileFailedText, MsgButtons::Ok, MsgIcon::Error);
        return 0;
    case ChannelParamReadResult::kTooLarge:
        VQMessageBox(FileTooLargeText(path, maxBytes) + "\n" + kFileFailedText, MsgButtons::Ok,
                     MsgIcon::Error);
        return 0;
    }
    ApplyChannelParamTables(tables, channelFirst, channelLast);
    return 1;
}

int CopyDefaultChannelFile(const std::string& defaultChannelFile,
                           const std::string& projectChannelFile, const std::string& target,
                           bool overwriteProject) {
    if (overwriteProject) return 1;
    if (!CopyFileSafe(defaultChannelFile, target)) {
        VQMessageBox("保存通道参数失败", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    // When both names are equal, deleting would remove the copy just made.
    if (!projectChannelFile.empty() && projectChannelFile != target && FileExists(projectChannelFile))
        RemoveFile(projectChannelFile);
    return 1;
}

std::string GetChannelParamBackupPath(const std::string& defaultChannelFile) {
    // The last four characters are dropped whatever they are, so the path is expected to end in a
    // three-letter extension and its dot. A path shorter than four gives "bak.chn".
    const size_t keep = defaultChannelFile.size() >= 4 ? defaultChannelFile.size() - 4 : 0;
    return defaultChannelFile.substr(0, keep) + "bak" + ".chn";
}

std::string AddChannelParamExtension(const std::string& path) {
    // "a.CHN" stays as it is and "a.txt" becomes "a.txt.chn". The length test keeps size() - 4
    // from wrapping on short names.
    if (path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".chn")) return path;
    return path + ".chn";
}

int ImportChannelParamFile(const std::string& path, const std::string& defaultChannelFile,
                           int channelFirst, int channelLast, int32_t* setPulseChannel,
                           const std::function<void()>& refreshBar) {
    if (path.empty()) return 0;
    const std::string chosen = AddChannelParamExtension(path);
    // The mutex is recursive, so refreshBar may take it again on this thread.
    std::lock_guard<std::recursive_mutex> lock(g_csData);

    const std::string backup = GetChannelParamBackupPath(defaultChannelFile);
    // Decides how a failed import is undone: by restoring the backup, or by deleting the default
    // file that the import created.
    const bool hadDefault = FileExists(defaultChannelFile);
    // Without a backup a failed import could not be undone.
    if (hadDefault && !CopyFileSafe(defaultChannelFile, backup)) return 0;
    // Without an earlier default file no backup was made, so a file of that name is left alone.
    auto dropBackup = [&] {
        if (hadDefault) RemoveFile(backup);
    };

    if (!CopyFileSafe(chosen, defaultChannelFile)) {
        dropBackup();
        VQMessageBox(kFileFailedText, MsgButtons::Ok, MsgIcon::Error);
        return 0;
    }
    const int ok = ReadChannelParamFile(defaultChannelFile, channelFirst, channelLast,
                                        setPulseChannel);
    // Also runs after a failed read. The table is then still the old one, so the refused copy is
    // overwritten with the old parameters even before the backup returns. After a good read it
    // stores the recomputed values and the current in-use flags.
    SaveChannelParamFile(defaultChannelFile);
    if (refreshBar) refreshBar();
    if (ok) {
        dropBackup();
        return 1;
    }
    if (hadDefault) {
        // The move uses up the backup, so dropBackup isn't needed on this path.
        if (MoveFileReplacing(backup, defaultChannelFile))
            ReadChannelParamFile(defaultChannelFile, channelFirst, channelLast, setPulseChannel);
    } else {
        RemoveFile(defaultChannelFile);
    }
    if (refreshBar) refreshBar();
    return 0;
}
