#pragma once
// What the crash test's recording is made of, shared by the test and the
// child program it kills: the instruments' signals, the run's frequency, the
// project, the virtual channel and the moments of the bookmarks.
#include <string>

#include "platform/CSimBusConfig.h"

namespace crashrun {

constexpr float kFrequency = 50.0f;  // every fourth frame kept
constexpr int kDecimation = 4;
constexpr const char* kProjectName = "crash";
constexpr const char* kFormula = "Ch01 * 2.000000 ";
// The bookmark command is given once the run has written this many samples.
constexpr int kBookmarkAt[] = {500, 1500, 2600};

// Two instruments, every channel a ramp of its own, so that a sample of the
// wrong frame or channel shows.
inline CSimBusConfig Bus() {
    CSimBusConfig config;
    config.occupiedSlots = {0, 1};
    for (int c = 0; c < CSimBusConfig::kChannels; ++c) {
        SimSignal s;
        s.kind = SimSignalKind::Ramp;
        s.amplitude = 3000.0 + 11.0 * c;
        s.frequency = 0.29 + 0.013 * c;
        s.offset = 5.0 * c - 200.0;
        config.channels[c] = s;
    }
    return config;
}

inline std::string ProjectFolder(const std::string& root) { return root + "/projects/" + kProjectName; }

}  // namespace crashrun
