#pragma once
// The channel-type table read from the hardware description file: one entry
// per channel type (name, AD base, voltage base and the measuring ranges).
//
// g_pChannelTypes is filled once by CHardwareSettings::ReadHardwareFile when
// the main window is created and then only read, by any thread, for the whole
// run. A channel record's `type` indexes it; check the index against its size.
#include <cstdint>
#include <string>
#include <vector>

struct ChannelTypeRecord {
    std::string name;      // UTF-8 (the file keeps it in GBK)
    int32_t adBase = 0;    // the count that corresponds to a range value
    float voltageBase = 0.0f;
    int32_t fullVoltageCount = 0;          // number of ranges (== fullVoltage.size())
    std::vector<std::string> fullVoltage;  // range texts: "value" or "value=code"
    // The instrument's gain code of each range, taken from the range texts
    // once, so that building a command frame never rereads the file.
    std::vector<int32_t> fullVoltageCode;
};

extern std::vector<ChannelTypeRecord> g_pChannelTypes;

// The gain code written in a range text: atoi of what follows the first '=',
// or of the whole text when it has none ("10=3" gives 3, "5000" gives 5000).
int ParseFullVoltageCode(const std::string& rangeText);
// The range value of a range text (atof: "10=3" gives 10).
double ParseFullVoltageValue(const std::string& rangeText);
