#pragma once
// The manual clock of a test, installed as the program's clock (SetClock) for
// its lifetime; the clock it replaced comes back when it goes. Sleeping on it
// advances its time at once, Advance moves it: nothing waits real time.
//
// Threads: made and destroyed on the test's main thread while no worker runs;
// Now, Sleep and Advance from any thread (CManualClock).
#include "platform/Clock.h"

class InstalledClock : public CManualClock {
public:
    InstalledClock();
    ~InstalledClock() override;
    InstalledClock(const InstalledClock&) = delete;
    InstalledClock& operator=(const InstalledClock&) = delete;

private:
    CClock* m_previous = nullptr;
};
