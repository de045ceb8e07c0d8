/*
 * Defines the shared alarm settings, starting with the watch off and no bands.
 */
#include "acquisition/AlarmSettings.h"

int32_t g_bAlarmSet = 0;
int16_t g_nAlarmChannel = 0;
int16_t g_nDirectionChannel = 0;
float g_fAlarmUpperLimit = 0.0f;
float g_fAlarmLowerLimit = 0.0f;
float g_fAlarmDelayTime = 0.0f;
int16_t g_rawAlarmBands[8] = {};
