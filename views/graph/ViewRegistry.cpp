/*
 * Defines the fixed arrays and counts of the view registries and finds the peers of a view by
 * asking the window itself.
 */
#include "views/graph/ViewRegistry.h"

#include "views/graph/CVQ6052View.h"

CVQ6052View* g_pViews[kMaxGraphViews] = {};
int g_nViewCount = 0;
CVQ6052COMPRESSView* g_pCompressViews[kMaxCompressViews] = {};
int g_nCompressViewCount = 0;
CBarIndicatorView* g_pBarViews[kMaxBarViews] = {};
int g_nBarViewCount = 0;

bool IsOverviewView(const CGraphViewState* view) {
    // A null view, or a state that is no window, fails the cast and gives false.
    const auto* window = dynamic_cast<const CVQ6052View*>(view);
    return window && window->IsOverview();
}

int GetPeerViews(const CGraphViewState* view, CVQ6052View** out) {
    // A state that is no window is counted with the graph views.
    const auto* window = dynamic_cast<const CVQ6052View*>(view);
    const int n = window ? window->GetRegisteredPeers(out)
                         : CopyRegistryEntries(g_pViews, g_nViewCount, kMaxGraphViews, out);
    // Clears the unused slots, so no stale pointer remains in out.
    for (int i = n; i < kMaxGraphViews; ++i) out[i] = nullptr;
    return n;
}
