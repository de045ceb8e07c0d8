/*
 * Provides the real and the manual clock and the process-wide pointer that selects one. The
 * pointer is not owning, so an installed clock must outlive its use.
 */
#include "platform/Clock.h"

#include <atomic>
#include <thread>

CClock::TimePoint CSystemClock::Now() { return std::chrono::steady_clock::now(); }
void CSystemClock::Sleep(Duration d) { std::this_thread::sleep_for(d); }

CClock::TimePoint CManualClock::Now() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}
void CManualClock::Sleep(Duration d) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now += d;
    // Counted apart from m_now, so Advance does not add to Slept.
    m_slept += d;
}
void CManualClock::Advance(Duration d) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now += d;
}
CClock::Duration CManualClock::Slept() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slept;
}

namespace {
CSystemClock g_systemClock;
std::atomic<CClock*> g_clock{&g_systemClock};
}  // namespace

CClock& GetClock() { return *g_clock.load(); }
// The returned clock can be passed back to restore it.
CClock* SetClock(CClock* clock) { return g_clock.exchange(clock ? clock : &g_systemClock); }
