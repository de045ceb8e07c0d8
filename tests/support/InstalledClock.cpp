/*
 * Swaps the program's clock in and out, so nested clocks must end in reverse order.
 */
#include "support/InstalledClock.h"

InstalledClock::InstalledClock() { m_previous = SetClock(this); }

InstalledClock::~InstalledClock() { SetClock(m_previous); }
