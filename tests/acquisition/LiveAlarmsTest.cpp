/*
 * Feeds short frame sequences to the live alarms and checks the limit, jump and combined flags and
 * the statistics they leave in process-wide arrays. The run length, break interval times sample
 * rate, decides how many frames in a row an excursion must last before it counts. The arrays are
 * cleared before each case, and the statistics are put back after it.
 */
#include "acquisition/CLiveAlarms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acquisition/RecorderTestSupport.h"

namespace {

// One channel's frames through the alarms; the flags and statistics after.
struct AlarmCase {
    const char* name;
    float breakInterval;  // at 100 Hz
    bool alarmOn;
    std::vector<int16_t> values;  // counts = EU (1 volt per count)
    // Update gets the count including the current frame, so 0 here makes the first frame sample 1,
    // which is not tested for a jump.
    int startTotal;               // samples written before the first frame
    int32_t limitFlag, jumpFlag;
    float max;
};

TEST(LiveAlarms, GlitchFilterOfLimitAndJumpAlarms) {
    const std::vector<AlarmCase> cases = {
        {"R 1: one frame at the limit alarms at once", 0.0f, true, {10, 100, 10}, 1, 1, 1, 100},
        {"R 5: four above and one below leave no alarm and no maximum", 0.05f, true,
         {10, 200, 200, 200, 200, 10}, 1000, 0, 0, 10},
        // The step is also a jump held for five frames: both alarms count.
        {"R 5: five above alarm and keep the maximum", 0.05f, true,
         {10, 200, 200, 200, 200, 200, 10}, 1000, 1, 1, 200},
        {"R 5: a short jump leaves no trace", 0.05f, true, {10, 60, 60, 60, 10}, 1000, 0, 0, 10},
        // The first written sample is no jump from 0; the second is tested.
        {"jumps tested from the second written sample", 0.0f, true, {70, 75}, 0, 0, 0, 75},
        {"second written sample jumps", 0.0f, true, {10, 70}, 0, 0, 1, 70},
        {"alarm off: statistics only", 0.0f, false, {10, 500, -700}, 1, 0, 0, 700},
    };
    for (const AlarmCase& tc : cases) {
        rectest::ModelGuard guard;
        rectest::UseSlots({0});
        ChannelStats savedStats[kMaxChannels];
        std::memcpy(savedStats, g_channelStats, sizeof savedStats);
        std::memset(g_channelStats, 0, sizeof g_channelStats);
        std::memset(g_limitAlarmFlags, 0, sizeof g_limitAlarmFlags);
        std::memset(g_mutationAlarmFlags, 0, sizeof g_mutationAlarmFlags);
        std::memset(g_alarmFlags, 0, sizeof g_alarmFlags);
        g_ChannelTable[0].alarmEnabled = tc.alarmOn;
        g_ChannelTable[0].alarmUpperLimit = 100.0f;
        g_ChannelTable[0].jumpIncrement = 50.0f;
        CLiveAlarms alarms;
        // 0.05 s at 100 Hz is a run of 5, and an interval of 0 still gives a run of 1.
        alarms.Start(8, tc.breakInterval, 100.0f);
        int total = tc.startTotal;
        for (int16_t v : tc.values) {
            // Position 0 carries the value, the other seven stay 0.
            int16_t cur[8] = {v};
            alarms.Update(cur, ++total);
        }
        EXPECT_EQ(g_limitAlarmFlags[0], tc.limitFlag) << tc.name;
        EXPECT_EQ(g_mutationAlarmFlags[0], tc.jumpFlag) << tc.name;
        EXPECT_EQ(g_alarmFlags[0], tc.limitFlag | tc.jumpFlag) << tc.name;
        // A jump shorter than the run is kept out of the maximum as well: 10, 60, 60, 60, 10 with
        // a run of 5 ends at 10, although 60 is below the limit of 100.
        EXPECT_EQ(g_channelStats[0].max, tc.max) << tc.name;
        EXPECT_EQ(g_channelStats[0].min, 0.0f) << tc.name;  // starts at 0 and |EU| >= 0
        EXPECT_EQ(g_alarmFlags[1], 0) << tc.name;
        std::memcpy(g_channelStats, savedStats, sizeof savedStats);
    }
}

TEST(LiveAlarms, RunLengthFromTheBreakInterval) {
    rectest::ModelGuard guard;
    rectest::UseSlots({0});
    CLiveAlarms alarms;
    alarms.Start(8, 0.25f, 200.0f);
    EXPECT_EQ(alarms.RunLength(), 50);
    // 0.2 frames is raised to 1, as is the negative interval below.
    alarms.Start(8, 0.001f, 200.0f);
    EXPECT_EQ(alarms.RunLength(), 1);
    alarms.Start(8, -3.0f, 200.0f);
    EXPECT_EQ(alarms.RunLength(), 1);
}

}  // namespace
