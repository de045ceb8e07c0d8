#pragma once
// The per-channel alarms of a recording and the running statistics: for every
// kept frame, each channel's |EU| is tested against its alarm upper limit and
// its jump increment, and kept in g_channelStats (maximum and minimum of |EU|).
//
// A limit or a jump counts only when it lasts R frames in a row (R, the glitch
// filter, is the break interval in frames, at least 1); a shorter excursion
// raises no alarm and leaves no trace in the maximum, which goes back to its
// value before the excursion. A counted alarm sets g_limitAlarmFlags or
// g_mutationAlarmFlags and g_alarmFlags of the channel; the flags stay until
// cleared elsewhere.
//
// Owned by the sampling loop's host for one run; fixed-size state, so a frame
// allocates nothing. Sampling thread only (the flags and statistics it writes
// are single 32-bit values that the user-interface thread reads for display).
#include <cstdint>

#include "model/ChannelModel.h"

class CLiveAlarms {
public:
    // The start of a run: the participation of each active position is
    // copied from its record, every run is empty, R is computed.
    void Start(int channels, float breakInterval, float sampleFrequency);
    // One kept frame (cur by active position); totalDataCount is the number
    // of samples written so far, after this frame.
    void Update(const int16_t* cur, int totalDataCount);
    int RunLength() const { return m_nRunLength; }

private:
    struct Position {
        bool alarmOn = false;
        bool inLimitRun = false;
        int limitRun = 0;
        float limitSavedMax = 0.0f;
        bool inJumpRun = false;
        int jumpRun = 0;
        float jumpSavedMax = 0.0f;
        float lastValue = 0.0f;
    };
    int m_nChannels = 0;
    int m_nRunLength = 1;
    Position m_pos[kMaxChannels];
};
