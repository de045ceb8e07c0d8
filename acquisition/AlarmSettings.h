#pragma once
// The alarm settings as the sampling code and the start frame read them:
// copies of the main frame's alarm members, made when the settings are loaded
// or changed, and the raw alarm bands that the instruments compare with.
//
// Written by the user-interface thread while no recording runs; read by the
// sampling thread and the instrument object.
#include <cstdint>

extern int32_t g_bAlarmSet;            // alarm watch on
extern int16_t g_nAlarmChannel;        // global channel number of the alarm channel
extern int16_t g_nDirectionChannel;    // direction channel of torsion tests
extern float g_fAlarmUpperLimit;       // engineering units
extern float g_fAlarmLowerLimit;       // engineering units
extern float g_fAlarmDelayTime;        // minimum dwell of a gate state, seconds
// Four (high, low) pairs of raw counts: 0 and 1 for the upper limit, 2 and 3
// for the lower; (0, 0) is empty.
extern int16_t g_rawAlarmBands[8];
