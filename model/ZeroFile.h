#pragma once
// The zero file: the accepted raw zero value of each of the 128 channels (the
// zeroValue of its record), kept beside the program as ZeroValue.zer between
// runs, with a backup ZeroValuePrv.zer made at every start, and saved to or
// taken back from a file of the user's choice.
//
// Layout, little-endian: 128 bytes the program never writes (zero in a file it
// creates), then int32[128], channel 0 first; a created file is 640 bytes and
// nothing beyond byte 639 is touched. A file is valid when it is 640 bytes long
// and none of its values has a magnitude above the largest AD base of the
// hardware.
//
// These functions read and write g_ChannelTable's zeroValue fields and take no
// lock; they run on the user-interface thread while no recording runs. The file
// dialogs and the view-buffer reset of the import belong to the main frame's
// commands, which call ImportZeroValues and ExportZeroValues with the chosen path.
#include <string>

constexpr int kZeroFileValuesOffset = 128;
constexpr int kZeroFileBytes = 640;

inline constexpr const char* kZeroFileName = "ZeroValue.zer";
inline constexpr const char* kZeroBackupFileName = "ZeroValuePrv.zer";
// The file dialogs of the import and export commands.
inline constexpr const char* kZeroFileFilter = "通道零点文件(*.zer)|*.zer||";
inline constexpr const char* kImportZeroTitle = "引入通道零点";
inline constexpr const char* kExportZeroTitle = "导出通道零点";

// Writes the 128 zero values into bytes 128..639 of the file; every other byte
// of an existing file stays. A file of at most 640 bytes is replaced whole, so
// a failed write leaves the old file as it was; a longer file (another file
// chosen as the target) is written in place. 1 written, 0 failed.
int WriteZeroFile(const std::string& path);
// The main frame's ReadZeroFile: takes the file's 128 values into the records,
// or none of them. 0, with every record unchanged, when the file is missing,
// can't be read, is not 640 bytes long (it is refused unread when longer) or
// holds a value whose magnitude is above maxADBase (a magnitude equal to it is
// taken).
int ReadZeroFile(const std::string& path, int maxADBase);
// Whether ReadZeroFile would take the file; nothing changes.
bool IsValidZeroFile(const std::string& path, int maxADBase);
// The read of the default zero file when the main frame is created. A missing
// file is no failure to report; a file that is there but not valid is named
// in a message, stays on disk as it is, and the message says whether the
// backup still holds the zero values of before. 1 when the values were taken.
int ReadZeroFileAtStart(const std::string& zeroFile, int maxADBase);

// A fresh installation's zero file: when neither zeroFile nor its backup
// exists, a valid file of 128 zeros is written, so that what a new project
// reads is a sound file and its warning means a damaged one. An existing file
// (whatever it holds) and a kept backup are left alone. 1 when written.
int WriteDefaultZeroFile(const std::string& zeroFile);

// The backup made at start: zeroFile copied over ZeroValuePrv.zer in the same
// folder, only when it is a valid zero file, so that a damaged file never
// replaces the last good copy. False when nothing was copied (the old backup
// then stays).
bool BackupZeroFile(const std::string& zeroFile, int maxADBase);
std::string GetZeroBackupPath(const std::string& zeroFile);

// The chosen name with ".zer" appended unless its last four characters are
// ".zer" in any case.
std::string AddZeroFileExtension(const std::string& path);

// The file part of the import command, run after the main frame has reset the
// views of a project recorded in this run. Reads the chosen file (extension
// rule applied); when it is valid the values are saved into the default zero
// file, so that they stay for the next start. A file that is not valid shows
// "通道零点文件不正确，引入通道零点失败" and changes nothing; a default file that
// can't be written shows "保存通道零点失败". 1 when imported and saved.
int ImportZeroValues(const std::string& chosenPath, const std::string& defaultZeroFile,
                     int maxADBase);
// The file part of the export command: writes the zero values into the chosen
// file (extension rule applied). A failed write shows "导出通道零点失败".
int ExportZeroValues(const std::string& chosenPath);
