/*
 * Sends single commands through the DeviceCommands functions to an instrument on a simulated bus
 * and checks the logged writes. The first test detects and closes the device, then expects a start
 * frame, the output state and a stop frame per stop-delay call, with no handle left open. The
 * second makes opening fail and expects an empty log.
 */
#include "acquisition/DeviceCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/RecorderTestSupport.h"

namespace {

using rectest::SimBench;

TEST(DeviceCommands, StopDelaySignalsAroundTheOutputState) {
    rectest::ModelGuard guard;
    CSimBusConfig config;
    config.occupiedSlots = {0};
    SimBench bench(config);
    rectest::UseSlots({0});
    ASSERT_EQ(bench.instrument.Open(0), 0);  // the start-up detection
    bench.instrument.Close();
    bench.Bus().ClearLog();

    ASSERT_TRUE(SendStopDelayState(bench.instrument, 100.0f, 3));
    EXPECT_EQ(bench.Bus().Instrument(0)->OutputState(), 3);
    ASSERT_TRUE(SendStopDelayState(bench.instrument, 100.0f, 0));
    EXPECT_EQ(bench.Bus().Instrument(0)->OutputState(), 0);
    const std::vector<std::string> cmds = bench.Commands();
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0].substr(0, 8), "76 06 7C");
    EXPECT_EQ(cmds[1], "7E 03");
    EXPECT_EQ(cmds[2], "7D");
    EXPECT_EQ(cmds[3].substr(0, 8), "76 06 7C");
    EXPECT_EQ(cmds[4], "7E 00");
    EXPECT_EQ(cmds[5], "7D");
    EXPECT_EQ(bench.Bus().OpenHandleCount(), 0);
}

TEST(DeviceCommands, UnavailableDeviceGetsNothing) {
    rectest::ModelGuard guard;
    CSimBusConfig config;
    config.occupiedSlots = {0};
    config.failing = {"OPEN"};
    SimBench bench(config);
    // Gives back the channel passed in although nothing was sent, so the result does not show
    // success.
    EXPECT_EQ(SendChannelCommand(bench.instrument, 7), 7);
    EXPECT_EQ(SendBalanceCommand(bench.instrument, 7, 1), 0);
    EXPECT_EQ(SetOutputState(bench.instrument, 2), 0);
    EXPECT_FALSE(SendStopDelayState(bench.instrument, 100.0f, 3));
    EXPECT_TRUE(bench.Commands().empty());
}

}  // namespace
