/*
 * Keeps event states in one map behind one mutex; each function holds the lock for its whole body.
 * A number that is not in the map makes the functions that take a handle return false and adds no
 * entry.
 */
#include "platform/Events.h"

#include <map>
#include <mutex>

namespace {

struct EventState {
    bool manualReset = false;
    bool signalled = false;
};

std::mutex g_eventMutex;
std::map<EventHandle, EventState> g_events;
EventHandle g_nextEvent = 0x100;

}  // namespace

EventHandle CreateEventHandle(bool manualReset, bool signalled) {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    EventHandle h = g_nextEvent++;
    // After 0xFFFFFFFF the unsigned counter wraps to 0, which is kNoEvent, so it starts over at
    // 0x100.
    if (g_nextEvent == kNoEvent) g_nextEvent = 0x100;
    g_events[h] = EventState{manualReset, signalled};
    return h;
}

bool CloseEventHandle(EventHandle h) {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    return g_events.erase(h) > 0;
}

bool IsEventHandle(EventHandle h) {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    return g_events.count(h) > 0;
}

bool SetEventHandle(EventHandle h) {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    auto it = g_events.find(h);
    if (it == g_events.end()) return false;
    it->second.signalled = true;
    return true;
}

bool ResetEventHandle(EventHandle h) {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    auto it = g_events.find(h);
    if (it == g_events.end()) return false;
    it->second.signalled = false;
    return true;
}

bool TakeEvent(EventHandle h) {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    auto it = g_events.find(h);
    if (it == g_events.end() || !it->second.signalled) return false;
    // Test and reset share one lock, so when two threads take the same set auto-reset event, just
    // one gets true.
    if (!it->second.manualReset) it->second.signalled = false;
    return true;
}
