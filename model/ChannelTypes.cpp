/*
 * Holds the channel-type table and reads a range text's two halves, the value before '=' and the
 * code after.
 */
#include "model/ChannelTypes.h"

#include "platform/Numbers.h"

std::vector<ChannelTypeRecord> g_pChannelTypes;

int ParseFullVoltageCode(const std::string& rangeText) {
    size_t eq = rangeText.find('=');
    return CAtoi(eq == std::string::npos ? rangeText : rangeText.substr(eq + 1));
}

double ParseFullVoltageValue(const std::string& rangeText) { return CAtof(rangeText); }
