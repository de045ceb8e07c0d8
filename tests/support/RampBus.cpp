/*
 * Builds a bus configuration whose ramps depend on the channel number alone.
 */
#include "support/RampBus.h"

#include "model/ChannelModel.h"

CSimBusConfig RampBus(const std::vector<int>& slotList) {
    CSimBusConfig config;
    config.occupiedSlots = slotList;
    // Channels of unoccupied slots get a signal too.
    for (int c = 0; c < kMaxChannels; ++c) {
        SimSignal s;
        s.kind = SimSignalKind::Ramp;
        // Channel 10, for example, gets amplitude 4130, frequency 0.48 and offset -230.
        s.amplitude = 4000.0 + 13.0 * c;
        s.frequency = 0.37 + 0.011 * c;
        s.offset = 7.0 * c - 300.0;
        config.channels[c] = s;
    }
    return config;
}
