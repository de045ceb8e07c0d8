// The simulated bus's configuration (SimulatedBus.ini): whatever it says, the
// slots are distinct instruments 0..15 in order, the rates are usable, and
// every channel of every instrument gives counts inside the 14-bit range at
// any frame, with no undefined arithmetic on the way.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/CSimBusConfig.h"
#include "platform/CSimInstrument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::Sink();
    const std::string path = vqfuzz::ScratchFile("SimulatedBus.ini");
    vqfuzz::WriteInput(path, data, size);
    CSimBusConfig config;
    config.Load(path);

    int previous = -1;
    for (int slot : config.occupiedSlots) {
        FUZZ_CHECK(slot > previous && slot < CSimBusConfig::kSlots, "slot list");
        previous = slot;
    }
    FUZZ_CHECK(config.frameRate > 0.0 && config.frameRate <= 100000.0, "frame rate");
    FUZZ_CHECK(config.queueSeconds > 0.0 && config.queueSeconds <= 3600.0, "queue");
    for (const SimSignal& s : config.channels) {
        FUZZ_CHECK(std::isfinite(s.amplitude) && std::fabs(s.amplitude) <= CSimInstrument::kMaxRaw,
                   "amplitude beyond the counts");
        FUZZ_CHECK(std::isfinite(s.offset) && std::fabs(s.offset) <= CSimInstrument::kMaxRaw,
                   "offset beyond the counts");
        FUZZ_CHECK(s.overflowEvery >= 0, "overflow period");
    }
    const int64_t frames[] = {0, 1, 2, 199, 200, 12345, int64_t(1) << 31, int64_t(1) << 40,
                              INT64_MAX / 2};
    for (int slot = 0; slot < CSimBusConfig::kSlots; ++slot) {
        CSimInstrument instrument(slot, &config.channels[slot * 8], config.frameRate);
        for (int64_t k : frames) {
            for (int i = 0; i < 8; ++i) {
                const int v = instrument.Value(i, k);
                FUZZ_CHECK(v >= -CSimInstrument::kMaxRaw && v <= CSimInstrument::kMaxRaw, "count");
            }
            uint8_t frame[CSimInstrument::kFrameBytes];
            instrument.EncodeFrame(k, frame);
        }
    }
    return 0;
}
