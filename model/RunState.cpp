/*
 * Defines the shared data lock and the run flags, which start false.
 */
#include "model/RunState.h"

std::recursive_mutex g_csData;
std::atomic<bool> g_bSampling{false};
std::atomic<bool> g_bPaused{false};
std::atomic<bool> g_bStopPending{false};
std::atomic<bool> g_bPlayback{false};
std::atomic<bool> g_bBookmarkRequest{false};
