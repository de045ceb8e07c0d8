#include "views/graph/ViewRegistry.h"

#include "views/overview/CVQ6052COMPRESSView.h"

CVQ6052View* g_pViews[kMaxGraphViews] = {};
int g_nViewCount = 0;
CVQ6052COMPRESSView* g_pCompressViews[kMaxCompressViews] = {};
int g_nCompressViewCount = 0;
CBarIndicatorView* g_pBarViews[kMaxBarViews] = {};
int g_nBarViewCount = 0;

bool IsOverviewView(const CGraphViewState* view) {
    return dynamic_cast<const CVQ6052COMPRESSView*>(view) != nullptr;
}

int GetPeerViews(const CGraphViewState* view, CVQ6052View** out) {
    int n = 0;
    if (IsOverviewView(view)) {
        for (int i = 0; i < g_nCompressViewCount && i < kMaxCompressViews; ++i)
            out[n++] = g_pCompressViews[i];
    } else {
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) out[n++] = g_pViews[i];
    }
    for (int i = n; i < kMaxGraphViews; ++i) out[i] = nullptr;
    return n;
}
