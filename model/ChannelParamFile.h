#pragma once
// The channel parameter file (".chn"): the whole channel table in binary, all
// 128 ChannelRecords each followed by its g_channelStats row. The default file
// VQ6052.chn beside the program carries the parameters from run to run; every
// project has its own copy (project name + ".chn").
//
// Layout, little-endian, 34056 bytes as written: the 16-byte CommonFileHeader
// ("VQ", record offset 264), 248 zero bytes, then for channel i at
// 264 + 264 * i its 248-byte record and its 16-byte statistics row. The reader
// takes the first entry from the header's record offset.
//
// These are the operations the application object and the main frame name
// (CVQ6052App::SaveChannelParamFile, CMainFrame::ReadChannelParamFile, ...);
// they take the paths and main-frame members they need as arguments. They run
// on the user-interface thread while no recording runs and rewrite
// g_ChannelTable and g_channelStats in place; only the import takes g_csData.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/ChannelModel.h"

constexpr int kChannelParamRecordOffset = 264;
constexpr int kChannelParamEntryBytes = 264;  // record and statistics row
constexpr int kChannelParamFileBytes =
    kChannelParamRecordOffset + kMaxChannels * kChannelParamEntryBytes;  // 34056

inline constexpr const char* kDefaultChannelFileName = "VQ6052.chn";

// Writes the table and the statistics rows. The file is replaced whole, so a
// failed write leaves the old file as it was. 1 written, 0 failed; no message.
int WriteChannelParamFile(const std::string& path);
// CVQ6052App::SaveChannelParamFile: marks the active channels in use (and no
// others), then writes the default file.
int SaveChannelParamFile(const std::string& defaultChannelFile);
// CMainFrame::SaveDefaultChannelFile: writes the default file with the in-use
// flags as they are.
int SaveDefaultChannelFile(const std::string& defaultChannelFile);

// CMainFrame::ReadChannelParamFile. Reads the header and the 128 entries and
// checks them before anything changes: 0 with the table unchanged when the
// file is missing (no message), has another magic ("通道参数文件类型不符合!"),
// can't be read or holds fewer than its 128 entries ("操作通道参数文件失败!"),
// or is longer than the entries after its record offset (refused unread, the
// reason before the same message). Otherwise every
// record and statistics row comes from the file, except `type` (the hardware's)
// and `channel` (the record's own number); for the hardware channels
// channelFirst..channelLast the range, the type's bases, the strain factor and
// the full scale are applied again (a strain channel's by ApplyStrainRange,
// as the bar computes it) and the polynomial and data correction are reset. A pulse channel among them sets *setPulseChannel to 1
// (CMainFrame::m_bSetPulseChannel); nothing clears it. Returns 1.
int ReadChannelParamFile(const std::string& path, int channelFirst, int channelLast,
                         int32_t* setPulseChannel);

// What a start without a default channel file gives the hardware's channels
// channelFirst..channelLast: their built-in defaults with the bases and the
// first range of their own type (a strain module's first range is 20 mV, not
// the defaults' 5000 mV), so that the full scale shown and the conversion of
// the first recording agree with the instrument.
void ApplyHardwareDefaults(int channelFirst, int channelLast);

// The table and statistics rows of a channel parameter file, held apart from
// g_ChannelTable and g_channelStats until the caller makes them the program's
// (a project open checks all its files before it changes anything).
struct ChannelParamTables {
    std::vector<ChannelRecord> records;  // all 128, by channel
    std::vector<ChannelStats> stats;
};
enum class ChannelParamReadResult {
    kOk,
    kMissing,     // no such file
    kWrongType,   // not the magic "VQ"
    kUnreadable,  // can't be read, or holds fewer than its 128 entries
    kTooLarge,    // longer than its 128 entries after the header's record offset
};
// ReadChannelParamFile's reading and checking without a message and without
// touching the program's table: on kOk *tables holds what the read would make
// the table (the types are the table's), *setPulseChannel is set as the read
// sets it; on any other result neither changes.
ChannelParamReadResult ReadChannelParamTables(const std::string& path, int channelFirst,
                                              int channelLast, int32_t* setPulseChannel,
                                              ChannelParamTables* tables);
// The program's table and statistics rows as they are now.
ChannelParamTables CurrentChannelParamTables();
// What the reader does to the hardware channels channelFirst..channelLast of
// a table just read (range, bases, strain factor, full scale; no polynomial
// or data correction), on tables already in memory.
void ReapplyHardwareChannels(ChannelParamTables* tables, int channelFirst, int channelLast,
                             int32_t* setPulseChannel);
// Makes the tables the program's, and clears the pending data correction of
// the hardware channels as a read does.
void ApplyChannelParamTables(const ChannelParamTables& tables, int channelFirst, int channelLast);

// The range application of a record (CChannelParamBar::ApplyFullScaleRange
// performs it too): range voltage from the type's range list at rangeIndex,
// volts and strain per count, line scale 1 and the full scale. False, with the
// record unchanged, when its type or range is not in g_pChannelTypes.
bool ApplyFullScaleRange(ChannelRecord& r);

// 1 / CalcStrainFactor of the record's bridge data.
float StrainFactorOf(const ChannelRecord& r);
// The range application of a strain channel, the one rule of the
// channel-parameter bar and of this file's reader: range voltage from the
// type's range list, strain factor from the bridge data, volts and strain per
// count, and the full scale a·v²+b·v+c of v = strain factor x range voltage
// rounded through its display text ("%.0f" above 100, else "%.3f"), so that
// a bridge factor of 999.99994 gives the full scale the list shows. The line
// scale is left as it is. False, with the record unchanged, when the type or
// range is not in g_pChannelTypes.
bool ApplyStrainRange(ChannelRecord& r);

// CMainFrame::CopyDefaultChannelFile: the default file becomes the project's
// channel file at `target`. With overwriteProject set (recording over the open
// project) nothing happens and 1 is returned. A copy that fails shows
// "保存通道参数失败" and returns 0, and no file is lost: the target is replaced
// only by a whole copy, and the open project's channel file is deleted (when it
// is another file than the target) only after the copy succeeded.
int CopyDefaultChannelFile(const std::string& defaultChannelFile,
                           const std::string& projectChannelFile, const std::string& target,
                           bool overwriteProject);

// The backup beside the default file during an import: VQ6052.chn gives
// VQ6052bak.chn.
std::string GetChannelParamBackupPath(const std::string& defaultChannelFile);
// The chosen name with ".chn" appended unless its last four characters are
// ".chn" in any case.
std::string AddChannelParamExtension(const std::string& path);

// CMainFrame::ImportChannelParamFile: makes the chosen file the default file
// and reads it, holding g_csData throughout. The default file is first backed
// up; when the chosen file can't be read, the backup is put back and read
// again, so table and default file are those of before the import. refreshBar
// (the channel-parameter bar's Refresh) runs after each read. 1 imported;
// 0 for an empty path, a backup or copy that fails (nothing changed; a chosen
// file that can't be copied shows "操作通道参数文件失败!") or an unreadable
// file (the reader's message).
int ImportChannelParamFile(const std::string& path, const std::string& defaultChannelFile,
                           int channelFirst, int channelLast, int32_t* setPulseChannel,
                           const std::function<void()>& refreshBar);
