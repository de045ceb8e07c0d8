#pragma once
// The program's clock: every fixed wait and every elapsed-time measurement goes
// through it, so tests run the waits instantly and deterministically.
//
// The real clock sleeps and reads std::chrono::steady_clock. CManualClock
// (for tests) advances its time by the requested amount instead of sleeping.
// Threads: any thread may call Now() and Sleep(); SetClock() only at start-up
// or in a test before threads run.
#include <chrono>
#include <cstdint>
#include <mutex>

class CClock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~CClock() = default;
    virtual TimePoint Now() = 0;
    virtual void Sleep(Duration d) = 0;
    void SleepMs(int64_t ms) { Sleep(std::chrono::milliseconds(ms)); }
    int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch())
            .count();
    }
};

class CSystemClock : public CClock {
public:
    TimePoint Now() override;
    void Sleep(Duration d) override;
};

// A clock that moves only when told (or when someone sleeps on it).
class CManualClock : public CClock {
public:
    TimePoint Now() override;
    void Sleep(Duration d) override;
    void Advance(Duration d);
    // Total time slept on this clock since it was made.
    Duration Slept();

private:
    std::mutex m_mutex;
    TimePoint m_now{};
    Duration m_slept{};
};

// The clock every part of the program uses.
CClock& GetClock();
// Replaces it (nullptr: the system clock). Returns the previous one.
CClock* SetClock(CClock* clock);
