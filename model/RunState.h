#pragma once
// The run flags and the data lock that the user-interface thread shares with
// the sampling and playback threads.
//
// The flags are polled without a lock (atomics). g_csData guards the view
// registries and every view's buffers, window members and image: a worker
// thread touches a view only while holding it; the user-interface thread holds
// it whenever it adds or removes a registry entry, frees or reallocates a
// view's buffers, applies appearance settings or reopens a project.
#include <atomic>
#include <mutex>

extern std::recursive_mutex g_csData;

extern std::atomic<bool> g_bSampling;     // a recording runs
extern std::atomic<bool> g_bPaused;       // the recording is paused
extern std::atomic<bool> g_bStopPending;  // the stop delay runs
extern std::atomic<bool> g_bPlayback;     // a playback runs
extern std::atomic<bool> g_bBookmarkRequest;  // the next kept sample gets a bookmark
