/*
 * Drives a level gate through scripted timelines on a manual clock, and checks the raw-count bands
 * that a channel's alarm limits turn into. Each timeline step moves the clock first and then feeds
 * a class, so dwell times are exact to the millisecond and no test really waits. The band cases
 * give a channel's conversion and two limits, and expect the count ranges in which the converted
 * value lies outside them. The band update works on process-wide globals, so its test saves the
 * table entry it changes and puts it back.
 */
#include "acquisition/CLevelGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "acquisition/AlarmSettings.h"
#include "acquisition/RawAlarmBands.h"
#include "model/ChannelModel.h"
#include "platform/Clock.h"

namespace {

using std::chrono::milliseconds;

// One step of a gate timeline: advance the clock, feed a class, expect a result.
struct GateStep {
    int advanceMs;
    int cls;
    bool changes;
    int stateAfter;
};

// The steps are played in order on one gate that starts at state 0, so each step depends on those
// before it.
struct GateCase {
    const char* name;
    float dwell;
    std::vector<GateStep> steps;
};

// Each of the n steps expects no change, and advanceMs applies to every one of them, not to the
// group.
std::vector<GateStep> Repeat(int n, int cls, int state, int advanceMs = 0) {
    return std::vector<GateStep>(static_cast<size_t>(n), GateStep{advanceMs, cls, false, state});
}

std::vector<GateStep> Join(std::initializer_list<std::vector<GateStep>> parts) {
    std::vector<GateStep> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(LevelGate, TimelinesOfRunsAndDwell) {
    const std::vector<GateCase> cases = {
        {"fifth equal class changes from 0 at once", 1.5f,
         Join({Repeat(4, 2, 0), {{0, 2, true, 2}}, Repeat(3, 2, 2)})},
        {"leaving 0 needs no dwell, even at once after a reset", 100.0f,
         Join({Repeat(4, 1, 0), {{0, 1, true, 1}}})},
        {"a broken run starts again", 0.0f,
         Join({Repeat(4, 2, 0), {{0, 0, false, 0}}, Repeat(4, 2, 0), {{0, 2, true, 2}}})},
        {"state 2 held 1.2 s of a 1.5 s dwell does not change", 1.5f,
         Join({Repeat(4, 2, 0), {{0, 2, true, 2}}, Repeat(4, 0, 2, 0), {{1200, 0, false, 2}},
               {{299, 0, false, 2}}, {{1, 0, true, 0}}})},
        {"dwell measured from the accepted change, not from the run", 1.0f,
         Join({Repeat(4, 1, 0), {{0, 1, true, 1}}, {{2000, 2, false, 1}}, Repeat(3, 2, 1),
               {{0, 2, true, 2}}, Repeat(4, 1, 2), {{999, 1, false, 2}}, {{1, 1, true, 1}}})},
    };
    for (const GateCase& c : cases) {
        // A new clock and gate for each case, so no run, state or acceptance time carries over
        // from the case before.
        CManualClock clock;
        CLevelGate gate(&clock);
        gate.SetLimits(10.0f, -10.0f, c.dwell);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const GateStep& s = c.steps[i];
            // The time moves before the class is judged. In the 1.5 s case the fifth 0 arrives at
            // 1200 ms and is refused, the next at 1499 ms too, and the one at exactly 1500 ms is
            // accepted.
            clock.Advance(milliseconds(s.advanceMs));
            EXPECT_EQ(gate.Update(s.cls), s.changes) << c.name << " step " << i;
            EXPECT_EQ(gate.GetState(), s.stateAfter) << c.name << " step " << i;
        }
    }
}

// A value equal to a limit still counts as inside, class 0; 2 is above the upper limit and 1 below
// the lower.
TEST(LevelGate, ClassifyIsStrictAtTheLimits) {
    CLevelGate gate;
    gate.SetLimits(5.0f, -5.0f, 0.0f);
    EXPECT_EQ(gate.Classify(5.0f), 0);
    EXPECT_EQ(gate.Classify(-5.0f), 0);
    EXPECT_EQ(gate.Classify(5.01f), 2);
    EXPECT_EQ(gate.Classify(-5.01f), 1);
}

TEST(LevelGate, RunCounterWrapsAtThousand) {
    CManualClock clock;
    CLevelGate gate(&clock);
    int last = 0;
    // The run reaches 1000 at the 1000th call and starts over, so calls 1001 to 1004 give 1 to 4.
    for (int i = 0; i < 1004; ++i) last = gate.CountRun(1);
    EXPECT_EQ(last, 4);
    // Class 7 gives 0, not the run of 1 that a change among the classes 0 to 2 starts with.
    EXPECT_EQ(gate.CountRun(7), 0);

    // After the wrap a change waits until the run reaches five again.
    CLevelGate g2(&clock);
    g2.SetLimits(1, -1, 0);
    // CountRun moves the run but not the state, so the gate is still at 0 after a thousand equal
    // classes and Update has a change left to report.
    for (int i = 0; i < 999; ++i) g2.CountRun(2);
    EXPECT_EQ(g2.CountRun(2), 1000);  // reported before the wrap
    EXPECT_FALSE(g2.Update(2));       // run 1
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g2.Update(2));
    EXPECT_TRUE(g2.Update(2));
}

TEST(LevelGate, ResetKeepsTheLastClass) {
    CManualClock clock;
    CLevelGate gate(&clock);
    gate.SetLimits(1, -1, 60.0f);
    for (int i = 0; i < 5; ++i) gate.Update(2);
    ASSERT_EQ(gate.GetState(), 2);
    // The 60 s dwell does not hold Reset back: no time has passed on the clock when the state
    // returns to 0.
    gate.Reset();
    EXPECT_EQ(gate.GetState(), 0);
    // Last class 2 stays: the run goes on from 1.
    EXPECT_EQ(gate.CountRun(2), 1);
}

// The value is a v² + b v + c with v = (count - zero) x voltsPerCount. The memset leaves the
// fields not set here at 0.
ChannelRecord VoltageRecord(float voltsPerCount, int zero, float a, float b, float c) {
    ChannelRecord r;
    std::memset(&r, 0, sizeof r);
    r.kind = kKindVoltage;
    r.voltsPerCount = voltsPerCount;
    r.zeroValue = zero;
    r.quadA = a;
    r.quadB = b;
    r.quadC = c;
    return r;
}

// The bands are four pairs of counts, higher end first: two pairs for values above the upper
// limit, then two for values below the lower. If one range is enough, both pairs hold it. If a
// quadratic or constant cannot pass the limit, its four numbers are 0; a line that passes it only
// beyond the range gives the end of the range twice.
struct BandCase {
    const char* name;
    ChannelRecord record;
    float upper, lower;
    int16_t bands[8];
};

TEST(RawAlarmBands, InvertTheChannelConversion) {
    ChannelRecord strain = VoltageRecord(0.5f, 0, 3.0f, 2.0f, 7.0f);
    strain.kind = kKindStrain;
    strain.strainPerCount = 0.25f;
    ChannelRecord pulse = VoltageRecord(0.5f, 0, 0.0f, 1.0f, 0.0f);
    pulse.kind = kKindPulse;
    // 1 V is 1024 counts, and the factor is a power of two, hence exact in a float. With zero 100,
    // b 2 and c 1 the limit 5 gives v = 2 and the count 2048 + 100 = 2148.
    const float vpc = 1.0f / 1024.0f;
    const std::vector<BandCase> cases = {
        {"linear voltage", VoltageRecord(vpc, 0, 0, 1, 0), 2.0f, -1.0f,
         {8191, 2048, 8191, 2048, -1024, -8191, -1024, -8191}},
        {"linear with zero and offset", VoltageRecord(vpc, 100, 0, 2, 1), 5.0f, 0.0f,
         {8191, 2148, 8191, 2148, -412, -8191, -412, -8191}},
        {"limit beyond the range clamps", VoltageRecord(vpc, 0, 0, 1, 0), 100.0f, -100.0f,
         {8191, 8191, 8191, 8191, -8191, -8191, -8191, -8191}},
        // v² = U: the two roots ±√U; below the lower limit L < 0 nothing is reachable.
        {"quadratic", VoltageRecord(vpc, 0, 1, 0, 0), 4.0f, -1.0f,
         {8191, 2048, -2048, -8191, 0, 0, 0, 0}},
        {"quadratic without real roots", VoltageRecord(vpc, 0, 1, 0, 10), 4.0f, 2.0f,
         {8191, -8191, 8191, -8191, 0, 0, 0, 0}},
        // A strain channel's a and c don't count; its factor is strain per count.
        {"strain ignores a and c", strain, 1.0f, -1.0f,
         {8191, 2, 8191, 2, -2, -8191, -2, -8191}},
        {"pulse counts one per count", pulse, 300.0f, 10.0f,
         {8191, 300, 8191, 300, 10, -8191, 10, -8191}},
        {"zero factor gives no finite count", VoltageRecord(0.0f, 0, 0, 1, 0), 1.0f, -1.0f,
         {8191, 8191, 8191, 8191, -8191, -8191, -8191, -8191}},
        // value = -v: above 2 are the counts below -2048, below -1 those above 1024.
        {"falling line", VoltageRecord(vpc, 0, 0, -1, 0), 2.0f, -1.0f,
         {-2048, -8191, -2048, -8191, 8191, 1024, 8191, 1024}},
        // value = 4 - v²: above 3 for |v| < 1, below -5 for |v| > 3.
        {"downward parabola", VoltageRecord(vpc, 0, -1, 0, 4), 3.0f, -5.0f,
         {1024, -1024, 1024, -1024, 8191, 3072, -3072, -8191}},
        // value = -v² never exceeds 1 and is always below 1.
        {"downward parabola without roots", VoltageRecord(vpc, 0, -1, 0, 0), 1.0f, 1.0f,
         {0, 0, 0, 0, 8191, -8191, 8191, -8191}},
        // value = 5 whatever the count.
        {"constant", VoltageRecord(vpc, 0, 0, 0, 5), 2.0f, 1.0f, {8191, -8191, 8191, -8191, 0, 0, 0, 0}},
    };
    for (const BandCase& c : cases) {
        int16_t bands[8] = {};
        ComputeRawAlarmBands(c.record, c.upper, c.lower, bands);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(bands[i], c.bands[i]) << c.name << " band " << i;
    }
}

TEST(RawAlarmBands, UpdateLeavesTheChannelRecordUnchanged) {
    const int ch = 9;
    const ChannelRecord saved = g_ChannelTable[ch];
    ChannelRecord r = VoltageRecord(0.25f, 0, 3.0f, 2.0f, 7.0f);
    r.kind = kKindStrain;
    r.strainPerCount = 0.25f;
    g_ChannelTable[ch] = r;
    g_nAlarmChannel = ch;
    g_fAlarmUpperLimit = 1.0f;
    g_fAlarmLowerLimit = -1.0f;
    UpdateRawAlarmBands();
    EXPECT_EQ(g_ChannelTable[ch].quadA, 3.0f);
    EXPECT_EQ(g_ChannelTable[ch].quadC, 7.0f);
    // The lower edge of the band above the limit: 1 / (2 x 0.25) = 2 counts.
    EXPECT_EQ(g_rawAlarmBands[1], 2);

    // Channel 200 yields no bands: all eight become 0, also those the first update filled.
    g_nAlarmChannel = 200;
    UpdateRawAlarmBands();
    for (int16_t b : g_rawAlarmBands) EXPECT_EQ(b, 0);
    // EXPECT lets the test run on after a failure, so the saved entry is put back in that case
    // too.
    g_ChannelTable[ch] = saved;
    g_nAlarmChannel = 0;
    std::memset(g_rawAlarmBands, 0, sizeof g_rawAlarmBands);
}

}  // namespace
