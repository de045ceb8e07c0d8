/*
 * Reduces a data file's samples to levels of minima and maxima and answers column queries from
 * them. Update reads the file in chunks, makes one finest entry of each block and then recomputes
 * the coarser levels from the first changed entry on. ComputeColumns splits a column into partial
 * blocks at its ends, which ReadExtremes takes from the file, and whole blocks between, which
 * BlockExtremes takes from the levels. Update and ReadExtremes share ReduceSamples, which goes by
 * the sample size Update stored.
 */
#include "views/core/CDataFileEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/DataFileHeader.h"
#include "views/core/EnvelopeKernels.h"

namespace {
constexpr int64_t kSampleOffset = kDataFileHeaderArea;
constexpr int64_t kChunkBlocks = 1024;  // blocks of samples read at a time
}  // namespace

size_t CDataFileEnvelope::Bytes() const {
    size_t n = (m_first.size() + m_last.size()) * sizeof(float);
    for (size_t l = 0; l < m_min.size(); ++l) n += (m_min[l].size() + m_max[l].size()) * sizeof(float);
    return n;
}

// n must be at least 1, since p[0] and p[n - 1] are read without a check. Counts of 16 bits
// convert to float exactly.
void CDataFileEnvelope::ReduceSamples(const unsigned char* bytes, size_t n, Column* c) const {
    if (m_sampleSize == 2) {
        const auto* p = reinterpret_cast<const int16_t*>(bytes);
        int16_t lo, hi;
        MinMaxInt16(p, n, &lo, &hi);
        *c = Column{static_cast<float>(p[0]), static_cast<float>(lo), static_cast<float>(hi),
                    static_cast<float>(p[n - 1])};
    } else {
        const auto* p = reinterpret_cast<const float*>(bytes);
        MinMaxFloat(p, n, &c->min, &c->max);
        c->first = p[0];
        c->last = p[n - 1];
    }
}

bool CDataFileEnvelope::Update(const CFile& file, int sampleSize, int64_t from, int64_t fileSamples) {
    if (sampleSize != m_sampleSize || from <= 0) {
        m_sampleSize = sampleSize;
        from = 0;
    }
    // A from beyond the samples held, such as INT64_MAX from CEnvelopeCache, becomes an append at
    // m_samples.
    from = std::min(from, m_samples);
    fileSamples = std::max<int64_t>(0, fileSamples);
    // Rounded down so that the block holding from is reduced again as a whole: from = 1000 keeps
    // blocks 0 to 2 and reads on from sample 768.
    const int64_t firstBlock = std::min(from, fileSamples) / kBlock;
    m_first.resize(static_cast<size_t>(firstBlock));
    m_last.resize(static_cast<size_t>(firstBlock));
    if (m_min.empty()) m_min.resize(1), m_max.resize(1);
    m_min[0].resize(static_cast<size_t>(firstBlock));
    m_max[0].resize(static_cast<size_t>(firstBlock));
    m_samples = firstBlock * kBlock;

    // The finest level, from the block that holds `from` on.
    const size_t size = static_cast<size_t>(sampleSize);
    std::vector<unsigned char> chunk(static_cast<size_t>(kChunkBlocks * kBlock) * size);
    // With blocks kept or an empty file, a failed read only leaves the envelope shorter and Update
    // still returns true.
    bool readAny = firstBlock > 0 || fileSamples == 0;
    for (int64_t s = m_samples; s < fileSamples;) {
        const int64_t want = std::min<int64_t>(kChunkBlocks * kBlock, fileSamples - s);
        const size_t got = file.ReadAt(kSampleOffset + s * sampleSize, chunk.data(), static_cast<size_t>(want) * size);
        const int64_t samples = static_cast<int64_t>(got / size);
        if (samples > 0) readAny = true;
        for (int64_t k = 0; k < samples; k += kBlock) {
            Column c;
            ReduceSamples(chunk.data() + static_cast<size_t>(k) * size,
                          static_cast<size_t>(std::min<int64_t>(kBlock, samples - k)), &c);
            m_first.push_back(c.first);
            m_last.push_back(c.last);
            m_min[0].push_back(c.min);
            m_max[0].push_back(c.max);
        }
        s += samples;
        m_samples = s;
        if (samples < want) break;  // the file ended early
    }

    // The levels above, from the first entry that changed on.
    int64_t changed = firstBlock;
    // The changed index rounds down and the count up: with 20 entries below and changed = 13, this
    // level has 3 entries, of which 1 and 2 are recomputed. A level added here starts at entry 0,
    // because the one below had at most one entry before and changed divides to 0.
    for (size_t l = 1;; ++l) {
        const int64_t below = static_cast<int64_t>(m_min[l - 1].size());
        if (below <= 1) {
            m_min.resize(l);
            m_max.resize(l);
            break;
        }
        if (m_min.size() <= l) m_min.emplace_back(), m_max.emplace_back();
        changed /= kFactor;
        const int64_t count = (below + kFactor - 1) / kFactor;
        // These references are taken after emplace_back, which can move the inner vectors.
        std::vector<float>& mn = m_min[l];
        std::vector<float>& mx = m_max[l];
        mn.resize(static_cast<size_t>(count));
        mx.resize(static_cast<size_t>(count));
        const float* bmn = m_min[l - 1].data();
        const float* bmx = m_max[l - 1].data();
        for (int64_t k = changed; k < count; ++k) {
            const int64_t a = k * kFactor, b = std::min(below, a + kFactor);
            float lo = bmn[a], hi = bmx[a];
            for (int64_t j = a + 1; j < b; ++j) {
                lo = std::min(lo, bmn[j]);
                hi = std::max(hi, bmx[j]);
            }
            mn[static_cast<size_t>(k)] = lo;
            mx[static_cast<size_t>(k)] = hi;
        }
    }
    return readAny;
}

// Widens *lo and *hi, so the caller seeds them with infinities. Below the top level it takes
// single entries until both ends are multiples of kFactor, then moves up: [5, 30) takes 5 to 7 and
// 24 to 29 and leaves [1, 3) of the next level.
void CDataFileEnvelope::BlockExtremes(int64_t from, int64_t to, float* lo, float* hi) const {
    for (size_t l = 0; from < to && l < m_min.size(); ++l) {
        const std::vector<float>& mn = m_min[l];
        const std::vector<float>& mx = m_max[l];
        auto take = [&](int64_t k) {
            *lo = std::min(*lo, mn[static_cast<size_t>(k)]);
            *hi = std::max(*hi, mx[static_cast<size_t>(k)]);
        };
        if (l + 1 == m_min.size()) {
            for (int64_t k = from; k < to; ++k) take(k);
            return;
        }
        while (from < to && from % kFactor != 0) take(from++);
        while (from < to && to % kFactor != 0) take(--to);
        from /= kFactor;
        to /= kFactor;
    }
}

bool CDataFileEnvelope::ReadExtremes(const CFile& file, int64_t from, int64_t to, Column* c) const {
    const size_t size = static_cast<size_t>(m_sampleSize);
    const size_t n = static_cast<size_t>(to - from);
    unsigned char stack[kBlock * 4];
    std::vector<unsigned char> heap;
    unsigned char* bytes = stack;
    if (n * size > sizeof stack) {
        heap.resize(n * size);
        bytes = heap.data();
    }
    if (file.ReadAt(kSampleOffset + from * m_sampleSize, bytes, n * size) != n * size) return false;
    ReduceSamples(bytes, n, c);
    return true;
}

int CDataFileEnvelope::ComputeColumns(const CFile& file, int64_t n, int columns, int64_t perColumn,
                                      Column* out) const {
    n = std::min(n, m_samples);
    if (n <= 0 || columns <= 0 || perColumn <= 0) return 0;
    // n = 1000 and perColumn = 300 fill 999 / 300 + 1 = 4 of five columns; with three columns the
    // last covers samples 600 to 999.
    const int filled = static_cast<int>(std::min<int64_t>((n - 1) / perColumn, columns - 1)) + 1;
    for (int t = 0; t < filled; ++t) {
        const int64_t a = t * perColumn;
        const int64_t b = t == columns - 1 ? n : std::min(n, a + perColumn);
        // The partial block at each end comes from the file, the blocks in
        // between from the levels.
        const int64_t headEnd = std::min(b, (a + kBlock - 1) / kBlock * kBlock);
        // For a = 300 and b = 1200 the bounds are 512 and 1024, so blocks 2 and 3 come from the
        // levels. Rounding down here also keeps a short last block out of the levels' share.
        const int64_t tailStart = std::max(headEnd, b / kBlock * kBlock);
        Column c{0, INFINITY, -INFINITY, 0};
        bool haveFirst = false;
        auto merge = [&](const Column& part) {
            if (!haveFirst) c.first = part.first;
            haveFirst = true;
            c.min = std::min(c.min, part.min);
            c.max = std::max(c.max, part.max);
            c.last = part.last;
        };
        Column part;
        if (headEnd > a) {
            if (!ReadExtremes(file, a, headEnd, &part)) return t;
            merge(part);
        }
        if (tailStart > headEnd) {
            const int64_t i0 = headEnd / kBlock, i1 = tailStart / kBlock;
            part = Column{m_first[static_cast<size_t>(i0)], INFINITY, -INFINITY, m_last[static_cast<size_t>(i1 - 1)]};
            BlockExtremes(i0, i1, &part.min, &part.max);
            merge(part);
        }
        if (b > tailStart) {
            if (!ReadExtremes(file, tailStart, b, &part)) return t;
            merge(part);
        }
        out[t] = c;
    }
    return filled;
}
