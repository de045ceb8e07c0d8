/*
 * Compacts a position list in place by asking Moved about each entry, and tracks where the
 * caller's index ends up.
 */
#include "model/CRemovedSamples.h"

int CRemovedSamples::Apply(int32_t* positions, int count, int* current) const {
    if (!positions || count < 0) count = 0;
    int kept = 0;
    int newCurrent = -1;
    const int old = current ? *current : -1;
    for (int i = 0; i < count; ++i) {
        const int64_t moved = Moved(positions[i]);
        // Set before the drop test: if entry 2 goes, index 2 then names the former entry 3.
        if (i == old) newCurrent = kept;  // this entry, or the one that takes its place
        if (moved < 0) continue;
        positions[kept++] = static_cast<int32_t>(moved);
    }
    if (current) {
        if (newCurrent < 0 || newCurrent >= kept) newCurrent = kept > 0 ? kept - 1 : 0;
        if (old < 0 || old >= count) newCurrent = 0;
        *current = newCurrent;
    }
    return kept;
}
