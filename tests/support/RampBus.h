#pragma once
// The simulated bus of the recording tests: the instruments of the given
// slots, every channel a ramp of its own amplitude, period and offset, so
// that a sample taken from the wrong frame or the wrong channel shows.
//
// Threads: any.
#include <vector>

#include "platform/CSimBusDriver.h"

CSimBusConfig RampBus(const std::vector<int>& slotList);
