#pragma once
// The hardware description of the main frame: which channels the hardware has,
// its channel types, the sampling frequencies the instruments offer and the
// stop delay, as read from Hardware.ini beside the program.
//
// The main frame derives from this class and takes its members over as they
// are; the rest of the program reads them directly. ReadHardwareFile runs once,
// on the user-interface thread, while the main window is created; afterwards the
// members and g_pChannelTypes are only read (by any thread).
#include <cstdint>
#include <string>
#include <vector>

class CHardwareSettings {
public:
    CHardwareSettings() = default;
    virtual ~CHardwareSettings() = default;

    // Reads the hardware description file. Returns 1 when the whole file was
    // read and is consistent; then the members, g_pChannelTypes, the `type` of
    // every hardware channel and the `zeroValue` of all 128 channel records are
    // set, and ZeroValue.zer of the file's folder is copied to ZeroValuePrv.zer
    // when it is a valid zero file.
    // Returns 0 otherwise and changes nothing; an unknown channel type and an
    // unreadable file have messages of their own, every other inconsistency is
    // left to the caller's message.
    int ReadHardwareFile(const std::string& path);

    int32_t m_nChannelsPerCase = 0;
    int32_t m_nChannelFirst = 0;
    int32_t m_nChannelLast = 0;
    int32_t m_nHardwareChannelCount = 0;
    int32_t m_nChannelTypeCount = 0;
    int32_t m_nMaxADBase = 0;
    int32_t m_nFrequencyLevelCount = 0;
    std::vector<std::string> m_pFrequencyTexts;  // sampling frequencies in Hz, as texts
    float m_fStopDelay = 1.0f;                   // seconds
};

// Counts in the file above this are refused: a list that long is damage, and
// reading it would only exhaust memory.
constexpr int kMaxHardwareListCount = 1024;
// A description of 1024 types with 32 ranges each and 1024 frequencies, every
// value at the full 127 characters of its buffer, stays below 6 MB; a larger
// file is refused unread.
constexpr int64_t kMaxHardwareFileBytes = 8ll << 20;
