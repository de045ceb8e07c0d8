#include "platform/CFileChangeLog.h"

#include <algorithm>

CFileChangeLog& CFileChangeLog::Instance() {
    static CFileChangeLog log;
    return log;
}

void CFileChangeLog::NoteWritten(uint64_t device, uint64_t inode, int64_t from, int64_t to) {
    if (to <= from) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint64_t generation = ++m_generation;
    std::vector<Change>& changes = m_files[{device, inode}];
    // A write that runs on from the last one widens it (a file written from
    // start to end stays one range); any other write is a range of its own,
    // so that an old large change does not look new.
    if (!changes.empty()) {
        Change& last = changes.back();
        if (from == last.to) {
            last.to = std::max(last.to, to);
            last.generation = generation;
            return;
        }
    }
    changes.push_back(Change{generation, from, to});
    if (changes.size() > kRangesPerFile) {
        // The two oldest become one range as recent as the newer of them.
        changes[1].from = std::min(changes[0].from, changes[1].from);
        changes[1].to = std::max(changes[0].to, changes[1].to);
        changes.erase(changes.begin());
    }
}

uint64_t CFileChangeLog::Generation() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_generation;
}

int64_t CFileChangeLog::LowestChangedSince(uint64_t device, uint64_t inode, uint64_t since,
                                           int64_t floor) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_files.find({device, inode});
    if (it == m_files.end()) return INT64_MAX;
    int64_t lowest = INT64_MAX;
    for (const Change& c : it->second)
        if (c.generation > since && c.to > floor) lowest = std::min(lowest, std::max(c.from, floor));
    return lowest;
}
