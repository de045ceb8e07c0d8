#pragma once
// The registries of the open views: graph views (at most 8), overview views
// (at most 8) and bar-indicator views (at most 4). A view enters itself when
// its window is created; its frame removes it when it closes.
//
// Guarded by g_csData: every change and every walk by a worker thread holds
// it; the user-interface thread may read the counts without it.
class CVQ6052View;
class CVQ6052COMPRESSView;
class CBarIndicatorView;
class CGraphViewState;

constexpr int kMaxGraphViews = 8;
constexpr int kMaxCompressViews = 8;
constexpr int kMaxBarViews = 4;

extern CVQ6052View* g_pViews[kMaxGraphViews];
extern int g_nViewCount;
extern CVQ6052COMPRESSView* g_pCompressViews[kMaxCompressViews];
extern int g_nCompressViewCount;
extern CBarIndicatorView* g_pBarViews[kMaxBarViews];
extern int g_nBarViewCount;

// The registered views of view's own kind, in registry order: the overviews
// for an overview, else the graph views. What the operations on "all windows"
// (moving together, cursor coupling) walk, so that they never mix the two
// kinds. out holds kMaxGraphViews entries; returns the count. A window kind
// answers for itself (CVQ6052View::GetRegisteredPeers), so that the registry
// needs to know no kind above the graph window.
int GetPeerViews(const CGraphViewState* view, CVQ6052View** out);
// Whether view is an overview (CVQ6052View::IsOverview).
bool IsOverviewView(const CGraphViewState* view);

// The used entries of a registry of graph-like views into out, which holds
// `capacity` entries; returns the count.
template <typename T>
int CopyRegistryEntries(T* const* entries, int count, int capacity, CVQ6052View** out) {
    int n = 0;
    for (int i = 0; i < count && i < capacity; ++i) out[n++] = entries[i];
    return n;
}

// Removes entry `index` of a registry by moving the following entries down;
// false when the index is outside the used part.
template <typename T>
bool RemoveRegistryEntry(T** entries, int* count, int index) {
    if (index < 0 || index >= *count) return false;
    for (int i = index; i + 1 < *count; ++i) entries[i] = entries[i + 1];
    --*count;
    entries[*count] = nullptr;
    return true;
}
