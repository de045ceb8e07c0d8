#pragma once
// The bookmark file of a project (project name + ".mrk"): the sample positions
// the user marked while recording.
//
// Layout, little-endian: int32 magic 2000000001 at 0 (written after the
// count, so a file that never got its count is one the reader ignores), int32
// count at 10, zero padding, then count int32 sample positions from byte 20,
// ascending.
//
// A writer object belongs to the sampling thread for one run: Begin at setup,
// Add at kept frames, Checkpoint while the run goes on (the bookmarks so far
// then read back should the run never end), Finish in the end sequence. Add
// goes through the file's buffer, so a bookmark makes no system call. The
// reader is static and runs on the user-interface thread when a project opens.
#include <cstdint>
#include <string>

#include "platform/CFile.h"

class CBookmarkFile {
public:
    static constexpr int32_t kMagic = 2000000001;
    static constexpr int kMaxBookmarks = 64;
    static constexpr int kCountOffset = 10;
    static constexpr int kFirstOffset = 20;
    // The header area and 64 positions: the most a bookmark file holds.
    static constexpr int64_t kMaxFileBytes = kFirstOffset + 4 * kMaxBookmarks;  // 276

    // Deletes an old file and creates the new one, positioned for the first
    // bookmark. False when it can't be created; the recording goes on without
    // bookmarks then (Add and Finish do nothing).
    bool Begin(const std::string& path);
    // Appends one position; false (nothing written) once 64 are written or
    // when there is no file.
    bool Add(int32_t samplePosition);
    // The bookmarks so far made a complete file (positions, count, then the
    // magic), the file positioned for the next one. False when it could not
    // be written.
    bool Checkpoint();
    // Writes the count and then the magic, and closes. False when the file
    // could not be completed (it then reads as having no bookmarks).
    bool Finish();
    int Count() const { return m_nCount; }
    bool IsOpen() const { return m_file.IsOpen(); }

    // Reads up to 64 positions into samples[]; returns how many are valid.
    // A file without the magic gives 0, and so does one longer than
    // kMaxFileBytes (named in a message). The count is held to 64 and to the
    // positions the file really holds, and trailing positions beyond the
    // record (above totalDataCount) are dropped, all but the first.
    static int Read(const std::string& path, int32_t totalDataCount,
                    int32_t samples[kMaxBookmarks]);

    // The bytes of a complete file holding count positions (0..64): magic,
    // count, zero padding, positions. What a rewrite of a finished file
    // writes.
    static std::string Image(const int32_t* samples, int count);

    static std::string PathFor(const std::string& projectDir, const std::string& projectName);

private:
    CFile m_file;
    int m_nCount = 0;
};
