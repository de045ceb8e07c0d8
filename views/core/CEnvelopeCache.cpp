/*
 * Fills requests for columns in three steps: under the mutex it matches each request with a kept
 * entry, with the mutex free it reads files and computes columns on several threads, and under the
 * mutex again it stores the results and trims the list. Stat and the change log together decide
 * how much of an envelope can be reused. Kept envelopes are shared as const, so a thread can go on
 * using one after its entry is replaced or erased.
 */
#include "views/core/CEnvelopeCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <thread>

#include "model/DataFileHeader.h"
#include "platform/CFileChangeLog.h"

CEnvelopeCache& CEnvelopeCache::Instance() {
    static CEnvelopeCache cache;
    return cache;
}

bool CEnvelopeCache::Stat(const std::string& path, Identity* id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id->device = static_cast<uint64_t>(st.st_dev);
    id->inode = static_cast<uint64_t>(st.st_ino);
    id->size = static_cast<int64_t>(st.st_size);
    id->mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id->ctime = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

void CEnvelopeCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

// The caller holds m_mutex. The front entry stays even when it alone exceeds the budget. An entry
// that doesn't fit is erased and the walk goes on, so of 200, 100 and 40 MiB the second goes and
// the third stays.
void CEnvelopeCache::Trim() {
    size_t bytes = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const size_t b = it->envelope ? it->envelope->Bytes() : 0;
        if (bytes + b > kBudgetBytes && it != m_entries.begin()) {
            it = m_entries.erase(it);
        } else {
            bytes += b;
            ++it;
        }
    }
}

void CEnvelopeCache::Fill(std::vector<Request>* requests) {
    // What each request needs: a copy of the columns kept, columns from the
    // envelope kept, or the file read (from `from` on) first.
    struct Job {
        Request* request = nullptr;
        Identity identity;
        uint64_t generation = 0;
        std::shared_ptr<const CDataFileEnvelope> base;  // null: read the whole file
        int64_t from = 0;
        bool read = true;
        std::shared_ptr<const CDataFileEnvelope> result;
    };
    std::vector<Job> jobs;
    const int64_t floor = kDataFileHeaderArea;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken before any file is read, like the Stat below, so that a write made during the
        // reading shows as a change at the next Fill.
        const uint64_t generation = CFileChangeLog::Instance().Generation();
        for (Request& r : *requests) {
            r.filled = 0;
            r.ok = false;
            Job job;
            job.request = &r;
            job.generation = generation;
            if (!r.file || !r.file->IsOpen() || !Stat(r.path, &job.identity)) {
                continue;  // nothing to read: no columns
            }
            auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.path == r.path; });
            if (it != m_entries.end() && it->envelope && it->envelope->SampleSize() == r.sampleSize &&
                it->identity.device == job.identity.device && it->identity.inode == job.identity.inode) {
                const CFileChangeLog& log = CFileChangeLog::Instance();
                const uint64_t dev = job.identity.device, ino = job.identity.inode;
                // Asked before the identities are compared, because this process's own writes
                // alter the file's times as well and would otherwise force a full read.
                if (log.LowestChangedSince(dev, ino, it->generation, 0) != INT64_MAX) {
                    // This process changed the file: from its first changed
                    // sample on, or only its header.
                    const int64_t changed = log.LowestChangedSince(dev, ino, it->generation, floor);
                    job.base = it->envelope;
                    // Byte offsets become sample indexes: a change at floor + 1001 in a file of
                    // 2-byte samples gives sample 500. Header-only changes give INT64_MAX, which
                    // Update cuts to the samples held if the size changed too.
                    job.from = changed == INT64_MAX ? INT64_MAX : (changed - floor) / r.sampleSize;
                    job.read = changed != INT64_MAX || job.identity.size != it->identity.size;
                } else if (it->identity == job.identity) {
                    job.base = it->envelope;
                    job.read = false;
                    job.generation = it->generation;
                    // Only a request for the same columns is answered here, without a job; another
                    // layout is computed from base without Update.
                    if (it->samples == r.samples && it->columns == r.columns && it->perColumn == r.perColumn) {
                        std::copy(it->shown.begin(), it->shown.end(), r.out);
                        r.filled = it->filled;
                        r.ok = true;
                        m_entries.splice(m_entries.begin(), m_entries, it);
                        continue;
                    }
                }
            }
            // A file that matched neither case keeps base null and read true, so it is read whole.
            jobs.push_back(std::move(job));
        }
    }

    auto run = [&](Job& job) {
        Request& r = *job.request;
        const int64_t fileSamples = std::max<int64_t>(0, (job.identity.size - floor) / r.sampleSize);
        if (job.read) {
            // Works on a copy, since other threads may be reading base.
            auto envelope = job.base ? std::make_shared<CDataFileEnvelope>(*job.base)
                                     : std::make_shared<CDataFileEnvelope>();
            if (!envelope->Update(*r.file, r.sampleSize, job.base ? job.from : 0, fileSamples)) return;
            job.result = envelope;
        } else {
            job.result = job.base;
        }
        r.filled = job.result->ComputeColumns(*r.file, std::min(r.samples, job.result->Samples()), r.columns,
                                              r.perColumn, r.out);
        r.ok = true;
    };
    std::vector<std::thread> threads;
    const size_t width = std::max<size_t>(1, std::thread::hardware_concurrency());
    // Job 0 is left for the calling thread, which also runs each job that gets no thread; with 4
    // hardware threads at most 3 are started.
    for (size_t k = 1; k < jobs.size(); ++k) {
        bool started = false;
        if (threads.size() + 1 < width) {
            try {
                threads.emplace_back([&run, &job = jobs[k]] { run(job); });
                started = true;
            } catch (const std::system_error&) {
                // No thread to be had: this one reads the file itself.
            }
        }
        if (!started) run(jobs[k]);
    }
    if (!jobs.empty()) run(jobs[0]);
    for (std::thread& t : threads) t.join();

    std::lock_guard<std::mutex> lock(m_mutex);
    for (Job& job : jobs) {
        if (!job.result) continue;
        const Request& r = *job.request;
        // Searched again, as the list may have changed while the mutex was free. A path requested
        // twice ends in one entry holding the later job's columns.
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry& e) { return e.path == r.path; });
        if (it == m_entries.end()) it = m_entries.emplace(m_entries.begin());
        it->path = r.path;
        it->identity = job.identity;
        it->generation = job.generation;
        it->envelope = job.result;
        it->samples = r.samples;
        it->columns = r.columns;
        it->perColumn = r.perColumn;
        it->filled = r.filled;
        it->shown.assign(r.out, r.out + std::max(0, r.filled));
        m_entries.splice(m_entries.begin(), m_entries, it);
    }
    Trim();
}
