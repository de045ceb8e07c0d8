// Hardware.ini: a refused description changes nothing (the channel types, the
// channel records, the reader's members); an accepted one is consistent in
// every count and index the program later uses, and the same document
// written out and read again gives the same description.
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "model/CHardwareSettings.h"
#include "model/ChannelModel.h"
#include "model/ChannelTypes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace {

// Flattens the reader's members, the global type list and two fields of the channel records into
// one string, so that a test for change is a plain string comparison. A field left out here can
// change without these comparisons noticing; of a channel record, type and zeroValue are what
// counts.
std::string Describe(const CHardwareSettings& hw) {
    std::string d = std::to_string(hw.m_nChannelsPerCase) + " " + std::to_string(hw.m_nChannelFirst) +
                    " " + std::to_string(hw.m_nChannelLast) + " " +
                    std::to_string(hw.m_nHardwareChannelCount) + " " +
                    std::to_string(hw.m_nChannelTypeCount) + " " + std::to_string(hw.m_nMaxADBase) +
                    " " + std::to_string(hw.m_nFrequencyLevelCount) + " " +
                    std::to_string(hw.m_fStopDelay) + "\n";
    for (const std::string& f : hw.m_pFrequencyTexts) d += "f " + f + "\n";
    for (const ChannelTypeRecord& t : g_pChannelTypes) {
        d += "t " + t.name + " " + std::to_string(t.adBase) + " " + std::to_string(t.voltageBase) +
             " " + std::to_string(t.fullVoltageCount) + "\n";
        // Ranges and codes are parallel lists. This also runs on states that the count checks
        // below have not passed, so a missing code prints as -1 instead of being read past the
        // end.
        for (size_t j = 0; j < t.fullVoltage.size(); ++j)
            d += "  " + t.fullVoltage[j] + " " +
                 std::to_string(j < t.fullVoltageCode.size() ? t.fullVoltageCode[j] : -1) + "\n";
    }
    for (int c = 0; c < kMaxChannels; ++c)
        d += std::to_string(g_ChannelTable[c].type) + "/" + std::to_string(g_ChannelTable[c].zeroValue) + " ";
    return d;
}

// The channel table is global and outlives a read, so this runs before each of the two. Channel 0
// starts at -64 and channel 1 at -63; an accepted file must bring them to 0, which a table already
// full of zeros could not show.
void Start() {
    vqfuzz::ResetChannelModel();
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = c - 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Start();
    const std::string path = vqfuzz::ScratchFile("Hardware.ini");
    vqfuzz::WriteInput(path, data, size);
    CHardwareSettings hw;
    const std::string before = Describe(hw);
    if (hw.ReadHardwareFile(path) == 0) {
        FUZZ_CHECK(Describe(hw) == before, "a refused description changed the program");
        return 0;
    }

    // Every count and index the program relies on.
    FUZZ_CHECK(hw.m_nChannelFirst >= 0 && hw.m_nChannelFirst <= hw.m_nChannelLast &&
                   hw.m_nChannelLast < kMaxChannels,
               "channel range");
    FUZZ_CHECK(hw.m_nHardwareChannelCount == hw.m_nChannelLast - hw.m_nChannelFirst + 1, "count");
    FUZZ_CHECK(hw.m_nChannelTypeCount == int(g_pChannelTypes.size()) && hw.m_nChannelTypeCount > 0,
               "type count");
    // Starts at 0, so a base below zero, which the check on adBase lets through, never becomes the
    // maximum: -5 alone would call for an m_nMaxADBase of 0.
    int maxAdBase = 0;
    for (const ChannelTypeRecord& t : g_pChannelTypes) {
        FUZZ_CHECK(t.adBase != 0, "AD base");
        // The sign is tested before the cast, since a negative count would turn into a huge
        // size_t.
        FUZZ_CHECK(t.fullVoltageCount > 0 && size_t(t.fullVoltageCount) == t.fullVoltage.size() &&
                       t.fullVoltage.size() == t.fullVoltageCode.size(),
                   "ranges of " + t.name);
        FUZZ_CHECK(GbkLength(t.name) <= 127, "name longer than its buffer");
        if (t.adBase > maxAdBase) maxAdBase = t.adBase;
    }
    FUZZ_CHECK(hw.m_nMaxADBase == maxAdBase, "largest AD base");
    for (int n = hw.m_nChannelFirst; n <= hw.m_nChannelLast; ++n)
        FUZZ_CHECK(g_ChannelTable[n].type >= 0 && g_ChannelTable[n].type < hw.m_nChannelTypeCount,
                   "type of channel " + std::to_string(n));
    FUZZ_CHECK(hw.m_nFrequencyLevelCount == int(hw.m_pFrequencyTexts.size()) &&
                   hw.m_nFrequencyLevelCount > 0,
               "frequency count");
    for (const std::string& f : hw.m_pFrequencyTexts) {
        // atof gives 0.0 for text without a number and accepts "inf" and "nan", so both tests are
        // needed; "50 Hz" passes as 50.
        const double hz = std::atof(f.c_str());
        FUZZ_CHECK(std::isfinite(hz) && hz > 0.0, "frequency " + f);
    }
    for (int c = 0; c < kMaxChannels; ++c) FUZZ_CHECK(g_ChannelTable[c].zeroValue == 0, "zero values");

    // The document as the INI layer holds it, written out, reads the same.
    const std::string first = Describe(hw);
    CIniFile ini;
    FUZZ_CHECK(ini.Load(path), "loaded once");
    const std::string again = vqfuzz::ScratchFile("Hardware2.ini");
    FUZZ_CHECK(ini.Save(again), "written out");
    // The first description is taken before this point because Describe reads globals that Start
    // overwrites. Without the reset, values left by the first read could pass for values read from
    // Hardware2.ini.
    Start();
    CHardwareSettings hw2;
    FUZZ_CHECK(hw2.ReadHardwareFile(again) == 1, "written out, refused");
    FUZZ_CHECK(Describe(hw2) == first, "written out, read otherwise");
    return 0;
}
