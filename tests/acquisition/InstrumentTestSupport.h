#pragma once
// Helpers of the instrument tests: a simulated bus installed as the device
// driver, the program clock replaced by a manual one (every wait of the
// instrument code returns at once and moves the bus's time), the profile in a
// scratch file and a message sink that records what the user would have seen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "platform/CDeviceDriver.h"
#include "platform/CProfile.h"
#include "platform/CSimBusConfig.h"
#include "platform/CSimBusDriver.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "support/InstalledClock.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

namespace insttest {

// One log line of the bus split into its three parts.
struct LogLine {
    long long ms = -1;
    std::string name;
    std::string hex;  // "" when the request had no bytes
};

inline LogLine SplitLogLine(const std::string& line) {
    LogLine l;
    std::istringstream in(line);
    in >> l.ms >> l.name;
    std::getline(in, l.hex);
    if (!l.hex.empty() && l.hex[0] == ' ') l.hex.erase(0, 1);
    return l;
}

// The hex texts of the bus's log lines of one request, in order.
inline std::vector<std::string> LoggedBytes(const CSimBusDriver& bus, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& line : bus.LogLines()) {
        LogLine l = SplitLogLine(line);
        if (l.name == name) out.push_back(l.hex);
    }
    return out;
}

inline std::vector<std::string> LoggedNames(const CSimBusDriver& bus) {
    std::vector<std::string> out;
    for (const std::string& line : bus.LogLines()) out.push_back(SplitLogLine(line).name);
    return out;
}

inline std::string HexOf(const uint8_t* bytes, size_t n) {
    std::string s;
    static const char* digits = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

// The installed simulated bus and manual clock of one test.
class BusFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_scratch.Path().empty());
        m_dir = m_scratch.Path();
        m_oldProfile = CProfile::Instance().GetPath();
        CProfile::Instance().SetPath(JoinPath(m_dir, "VQ6052.ini"));
        ResetChannelSets();
        std::memset(g_slotPresent, 0, sizeof g_slotPresent);
        std::memset(g_streamIndex, 0, sizeof g_streamIndex);
        config.occupiedSlots = {0, 1};
        Configure(config);
    }
    void TearDown() override {
        SetDeviceDriver(m_oldDriver);
        bus.reset();
        CProfile::Instance().SetPath(m_oldProfile);
    }
    // Replaces the bus by one with this configuration (only while nothing is open).
    void Configure(const CSimBusConfig& c) {
        auto next = std::make_unique<CSimBusDriver>(c);
        CDeviceDriver* previous = SetDeviceDriver(next.get());
        if (!bus) m_oldDriver = previous;
        bus = std::move(next);
    }
    std::string Scratch(const std::string& name) const { return JoinPath(m_dir, name); }

    InstalledClock clock;
    CSimBusConfig config;
    std::unique_ptr<CSimBusDriver> bus;
    InstalledSink sink{IDOK};  // every box answered OK

private:
    ScratchDir m_scratch{"vqinst"};
    std::string m_dir;
    std::string m_oldProfile;
    CDeviceDriver* m_oldDriver = nullptr;
};

}  // namespace insttest
