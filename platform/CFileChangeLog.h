#pragma once
// Which parts of which files this process has written, for the readers that
// keep something computed from a file (the envelopes of the data files) and
// must know whether, and from where on, to compute it again.
//
// Files are known by device and inode, so every path to a file and every
// rename of it name the same entry. Every write, truncation or truncating
// open made through CFile is noted with the byte range it touched and a
// process-wide generation number; a reader keeps the generation it saw and
// later asks for the lowest byte touched since. Each file keeps a few ranges:
// beyond them the oldest are joined, so an answer may reach lower than the
// writes did, never higher. Changes made by other processes are not here
// (the readers compare the file's size and times for those).
//
// Owns its table. Any thread: one mutex guards it.
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

class CFileChangeLog {
public:
    static CFileChangeLog& Instance();

    // Bytes [from, to) of the file (device, inode) were written; to may be
    // INT64_MAX for "from here to the end" (a truncation).
    void NoteWritten(uint64_t device, uint64_t inode, int64_t from, int64_t to);
    // The generation now: a reader that reads the file after taking it sees
    // every change noted up to it.
    uint64_t Generation() const;
    // The lowest byte at or after floor touched by a change noted after the
    // generation since; INT64_MAX when there was none.
    int64_t LowestChangedSince(uint64_t device, uint64_t inode, uint64_t since, int64_t floor) const;

private:
    struct Change {
        uint64_t generation;
        int64_t from, to;
    };
    static constexpr size_t kRangesPerFile = 16;
    mutable std::mutex m_mutex;
    uint64_t m_generation = 0;
    std::map<std::pair<uint64_t, uint64_t>, std::vector<Change>> m_files;
};
