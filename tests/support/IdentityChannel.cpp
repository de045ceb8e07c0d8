/*
 * Resets one record of the shared channel table, then overrides its conversion, full-scale and
 * alarm fields.
 */
#include "support/IdentityChannel.h"

#include "model/ChannelModel.h"

void IdentityChannel(int channel, float fullScale, int alarm, float limit) {
    // Defaults go first, so that they cannot overwrite the fields set below.
    SetDefaultChannelParam(channel);
    ChannelRecord& r = g_ChannelTable[channel];
    r.kind = kKindPulse;
    r.quadA = 0.0f;
    r.quadB = 1.0f;
    r.quadC = 0.0f;
    r.polyEnabled = 0;
    r.correctionScale = 1.0f;
    r.correctionOffset = 0.0f;
    r.fullScale = fullScale;
    r.alarmEnabled = alarm;
    r.alarmUpperLimit = limit;
}
