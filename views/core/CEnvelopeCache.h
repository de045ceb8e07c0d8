#pragma once
// The envelopes of the data files the full-record display has shown, kept
// between draws so that a redraw, a reload or another view of the same file
// reads the envelope's levels instead of the samples.
//
// An envelope is taken again only when its file changed: a file replaced by
// another (its device and inode differ) or changed by another program (its
// size or times differ) is read whole; a file this process wrote through
// CFile since (CFileChangeLog) is read again from the first sample it wrote,
// so a recording's appended blocks or an edit from some point on cost only
// the samples from there. The files to read are read side by side, one
// thread each. The columns last asked of an envelope are kept with it.
// Envelopes beyond kBudgetBytes go, the longest unused first.
//
// Owns the envelopes. Any thread: one mutex guards the table; files are read
// outside it.
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CFile.h"
#include "views/core/CDataFileEnvelope.h"

class CEnvelopeCache {
public:
    static constexpr size_t kBudgetBytes = size_t{256} << 20;

    static CEnvelopeCache& Instance();

    // One line's full-record columns: the first `samples` samples of the
    // file at path (open for reading in file) in `columns` columns of
    // perColumn samples, the last one taking what is left.
    struct Request {
        const CFile* file = nullptr;
        std::string path;
        int sampleSize = 2;
        int64_t samples = 0;
        int columns = 0;
        int64_t perColumn = 1;
        CDataFileEnvelope::Column* out = nullptr;
        int filled = 0;  // out: the columns that hold samples
        bool ok = false;  // out: the file could be read
    };
    void Fill(std::vector<Request>* requests);

    // Forgets every envelope (the next request reads its file again).
    void Clear();

private:
    struct Identity {
        uint64_t device = 0, inode = 0;
        int64_t size = -1, mtime = 0, ctime = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        std::string path;
        Identity identity;
        uint64_t generation = 0;  // of the change log when the file was read
        std::shared_ptr<const CDataFileEnvelope> envelope;
        // The columns last asked for.
        int64_t samples = -1, perColumn = 0;
        int columns = 0, filled = 0;
        std::vector<CDataFileEnvelope::Column> shown;
    };
    static bool Stat(const std::string& path, Identity* id);
    void Trim();

    std::mutex m_mutex;
    std::list<Entry> m_entries;  // the most recently used first
};
