/*
 * Keeps one global pointer that the setter swaps and the getter reads; nothing here deletes it.
 */
#include "views/graph/CGraphFrameHost.h"

namespace {
CGraphFrameHost* g_pFrameHost = nullptr;
}

CGraphFrameHost* GetGraphFrameHost() { return g_pFrameHost; }

CGraphFrameHost* SetGraphFrameHost(CGraphFrameHost* host) {
    CGraphFrameHost* previous = g_pFrameHost;
    g_pFrameHost = host;
    return previous;
}
