#pragma once
// The raw alarm bands: the alarm limits turned into raw-count intervals of the
// alarm channel, which the instruments compare their samples with. Four
// (high, low) pairs: 0 and 1 for the upper limit, 2 and 3 for the lower; a
// pair (0, 0) is empty.
//
// The conversion inverts the channel's quadratic a·v² + b·v + c of v = raw ×
// counts factor (a strain channel's a and c count as 0 here): the upper pairs
// hold the counts whose value lies above the upper limit, the lower pairs
// those below the lower limit, whichever way the conversion runs (a falling
// line or a downward parabola turns them round). Two intervals fill one pair
// each, the one nearer the top count first; one interval fills both. It
// works on local copies: the channel's record is never changed.
//
// Free functions without state; UpdateRawAlarmBands writes g_rawAlarmBands and
// runs on the user-interface thread before a start frame is sent.
#include <cstdint>

struct ChannelRecord;

void ComputeRawAlarmBands(const ChannelRecord& record, float upper, float lower,
                          int16_t bands[8]);
// g_rawAlarmBands from the record of g_nAlarmChannel and the global limits;
// an alarm channel outside 0..127 gives empty bands.
void UpdateRawAlarmBands();
