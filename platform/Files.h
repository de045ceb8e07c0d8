#pragma once
// File and path services of the program.
//
// Paths are UTF-8 and joined with '/'. Writes that replace a file go through
// CReplacingOutputFile, so a failed write or copy never destroys the file it
// was meant to replace. All functions are free of
// shared state and may be called from any thread.
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

std::string JoinPath(const std::string& dir, const std::string& name);
std::string GetDirName(const std::string& path);        // "a/b/c.v2p" -> "a/b"
std::string GetFileName(const std::string& path);       // -> "c.v2p"
std::string GetFileTitle(const std::string& path);      // -> "c"
std::string GetFileExtension(const std::string& path);  // -> ".v2p" ("" when none)
std::string ReplaceExtension(const std::string& path, const std::string& ext);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// Creates the folder and its missing parents. True when it exists afterwards.
bool MakeDirs(const std::string& path);
bool RemoveFile(const std::string& path);
// Size in bytes, or -1 when the file can't be examined.
int64_t GetFileSize(const std::string& path);

// Gives the owner write permission, as files are overwritten in place.
bool ClearReadOnlyAttribute(const std::string& path);
// The permissions of a file written to replace `path`: those of `path` with
// the owner's write bit when it exists, else those a new file gets under the
// process's umask (read without changing it, so other threads creating files
// meanwhile are not affected).
mode_t GetReplacingFileMode(const std::string& path);
// Birth time where the file system keeps one, else the modification time;
// 0 when the file can't be examined.
time_t GetFileCreationTime(const std::string& path);

// Whole-file read; false when the file can't be read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

// A read bounded by what the file's format can hold: the size is checked on
// the opened file before anything is read, and a file that grows meanwhile is
// caught by reading one byte more than the bound. *bytes is set only on kOk.
enum class FileReadResult { kOk, kMissing, kUnreadable, kTooLarge };
FileReadResult ReadFileUpTo(const std::string& path, int64_t maxBytes, std::string* bytes);
// The first `count` bytes (fewer when the file is shorter), for readers that
// need only the head of a file.
FileReadResult ReadFileHead(const std::string& path, int64_t count, std::string* bytes);
// "文件<path>大于此类文件所能容纳的<max>字节，不予读取": the reason a reader
// gives before its own message when it refuses a file for its size.
std::string FileTooLargeText(const std::string& path, int64_t maxBytes);
// Writes `bytes` as the new content of `path` (CReplacingOutputFile).
bool WriteFileReplacing(const std::string& path, const std::string& bytes);
// Copies src to dst. With failIfExists an existing dst is left alone and the
// copy fails. A failed copy leaves dst as it was.
bool CopyFileSafe(const std::string& src, const std::string& dst, bool failIfExists = false);

// The folder of the running executable.
std::string GetProgramDir();
// Makes what was written to a file reach the disk, or, for a folder, its
// entries (files made, renamed or removed in it): fsync. False when the file
// can't be opened or the system refuses. Each call is told to the observer.
bool SyncToDisk(const std::string& path);
// The observer of SyncToDisk, for the tests; an empty function removes it.
// Install it while no other thread syncs.
void SetSyncObserver(std::function<void(const std::string& path)> observer);
// Files of `dir` (names only) whose names end with `suffix` (case-insensitive).
std::vector<std::string> ListFiles(const std::string& dir, const std::string& suffix = "");
