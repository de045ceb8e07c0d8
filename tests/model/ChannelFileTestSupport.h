#pragma once
// Helpers of the channel-file tests: a scratch folder per test, a message sink
// that records what the user would have seen, and whole-file byte access.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "support/FileBytes.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

namespace vqtest {

using ::ScratchDir;

using testsupport::ReadBytes;

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileReplacing(path, bytes)) << path;
}

inline void ResetAllChannels() {
    for (int c = 0; c < kMaxChannels; ++c) {
        SetDefaultChannelParam(c);
        g_channelStats[c] = ChannelStats{};
        g_CorrectionDirty[c] = 0;
        g_CorrectionCopy[c] = CorrectionCopy{0.0f, 1.0f};
        g_PendingCorrection[c] = PendingCorrection{};
    }
    ResetChannelSets();
}

}  // namespace vqtest
