#pragma once
// A run of samples cut out of a record (the deletion between the cursors) and
// where every position kept on the record lands afterwards: a position before
// the run stays, one inside the run is gone with its sample, one after it
// moves back by the run's length. Marks, bookmarks and recorded sampling
// marks all follow this one rule, so what points at a sample still points at
// the same data after the cut.
//
// A plain value; any thread.
#include <cstdint>

class CRemovedSamples {
public:
    CRemovedSamples(int64_t first, int64_t count) : m_first(first), m_count(count < 0 ? 0 : count) {}

    int64_t First() const { return m_first; }
    int64_t Count() const { return m_count; }
    bool Removes(int64_t position) const { return position >= m_first && position < m_first + m_count; }
    // The position afterwards; -1 for one the cut took away.
    int64_t Moved(int64_t position) const {
        if (position < m_first) return position;
        return Removes(position) ? -1 : position - m_count;
    }
    // Moves the positions of a list in place, keeping their order, and drops
    // those that were cut away; the count that is left. When `current` is
    // given, the index it holds follows its entry (one that went takes the
    // next entry left, or the last); it is 0 for an empty list.
    int Apply(int32_t* positions, int count, int* current = nullptr) const;

private:
    int64_t m_first;
    int64_t m_count;
};
