/*
 * Keeps one pointer to the installed host without owning it; with none installed, callers share a
 * built-in instance constructed on first use.
 */
#include "views/core/CGraphViewHost.h"

#include "views/core/CGraphViewHostValues.h"

namespace {
CGraphViewHost* g_pHost = nullptr;

CGraphViewHost& BuiltInHost() {
    static CGraphViewHostValues values;
    return values;
}
}  // namespace

CGraphViewHost& GetGraphViewHost() { return g_pHost ? *g_pHost : BuiltInHost(); }

CGraphViewHost* SetGraphViewHost(CGraphViewHost* host) {
    CGraphViewHost* previous = g_pHost;
    g_pHost = host;
    return previous;
}
