#pragma once
// Helpers of the derived-channel tests: a guard that puts the channel model
// back, channels with simple known conversions, and the sample files of a
// small project written and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/ChannelFileTestSupport.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "support/ChannelDataFile.h"
#include "support/DataFileSamples.h"
#include "support/RecordingSink.h"

namespace dertest {

using vqtest::ReadBytes;
using vqtest::ScratchDir;

class ChannelGuard {
public:
    ChannelGuard() {
        std::memcpy(m_table, g_ChannelTable, sizeof m_table);
        std::memcpy(m_list, g_channelList, sizeof m_list);
        m_count = g_channelCount;
        for (int c = 0; c < kMaxChannels; ++c) SetDefaultChannelParam(c);
    }
    ~ChannelGuard() {
        std::memcpy(g_ChannelTable, m_table, sizeof m_table);
        std::memcpy(g_channelList, m_list, sizeof m_list);
        g_channelCount = m_count;
    }

private:
    ChannelRecord m_table[kMaxChannels];
    int32_t m_list[kMaxChannels];
    int32_t m_count;
};

// A voltage channel whose value is raw x voltsPerCount x b + c, then x scale
// + offset.
inline void SetLinearChannel(int channel, float voltsPerCount, float b = 1.0f, float c = 0.0f,
                             float scale = 1.0f, float offset = 0.0f) {
    ChannelRecord& r = g_ChannelTable[channel];
    r.inUse = 1;
    r.kind = kKindVoltage;
    r.voltsPerCount = voltsPerCount;
    r.polyEnabled = 0;
    r.quadA = 0.0f;
    r.quadB = b;
    r.quadC = c;
    r.correctionScale = scale;
    r.correctionOffset = offset;
}

inline void SetChannelList(std::initializer_list<int> channels) {
    g_channelCount = 0;
    for (int c : channels) g_channelList[g_channelCount++] = c;
}

// A data file of int16 samples with the channel's header, as a recording
// leaves it.
inline void WriteTimFile(const std::string& path, int channel, const std::vector<int16_t>& samples) {
    DataFileSampling s;
    s.TotalDataCount = static_cast<int32_t>(samples.size());
    s.DataBlockCount = s.TotalDataCount / kDataFileBlockSamples;
    ASSERT_TRUE(WriteChannelDataFile(path, channel, samples, s)) << path;
}

inline void WriteFloatFile(const std::string& path, const std::vector<float>& samples) {
    ASSERT_TRUE(WriteFloatDataFile(path, samples)) << path;
}

using testsupport::DataFileValues;

inline int32_t Int32At(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

}  // namespace dertest
