#include "views/graph/ViewRegistry.h"

CVQ6052View* g_pViews[kMaxGraphViews] = {};
int g_nViewCount = 0;
CVQ6052COMPRESSView* g_pCompressViews[kMaxCompressViews] = {};
int g_nCompressViewCount = 0;
CBarIndicatorView* g_pBarViews[kMaxBarViews] = {};
int g_nBarViewCount = 0;
