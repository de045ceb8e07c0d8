#pragma once
// Event objects known by handle, as the driver interface passes them: a
// non-zero 32-bit number that stays valid until it is closed.
//
// The table is process-wide and locked; any thread may call these functions.
#include <cstdint>

using EventHandle = uint32_t;
constexpr EventHandle kNoEvent = 0;

// A new event, non-signalled unless `signalled`. An auto-reset event is reset
// by the one TakeEvent that finds it set.
EventHandle CreateEventHandle(bool manualReset, bool signalled);
bool CloseEventHandle(EventHandle h);
bool IsEventHandle(EventHandle h);
bool SetEventHandle(EventHandle h);
bool ResetEventHandle(EventHandle h);
// True when the event was set (an auto-reset event is then reset). Never waits.
bool TakeEvent(EventHandle h);
