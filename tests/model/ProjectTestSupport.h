#pragma once
// Helpers of the project, layout and template tests: whole-file text access
// and a saved-and-restored channel model so that a test's active set does not
// leak into the next. The scratch folders and the message sink (InstalledSink)
// come from tests/support.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "support/FileBytes.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

namespace vqproj {

using ::ScratchDir;

// The file's bytes (GBK as stored).
using testsupport::ReadBytes;
// The file's text, converted to UTF-8.
inline std::string ReadText(const std::string& path) { return GbkToUtf8(ReadBytes(path)); }

inline void WriteText(const std::string& path, const std::string& utf8) {
    ASSERT_TRUE(WriteFileReplacing(path, Utf8ToGbk(utf8)));
}

// Keeps the active and detected channel sets of the model and puts them back.
class ChannelSetGuard {
public:
    ChannelSetGuard() { Save(); }
    ~ChannelSetGuard() { Restore(); }

private:
    void Save() {
        m_count = g_channelCount;
        std::memcpy(m_list, g_channelList, sizeof m_list);
        std::memcpy(m_stream, g_streamIndex, sizeof m_stream);
        m_detectedCount = g_detectedChannelCount;
        std::memcpy(m_detected, g_detectedChannels, sizeof m_detected);
        std::memcpy(m_detectedStream, g_detectedStreamIndex, sizeof m_detectedStream);
    }
    void Restore() {
        g_channelCount = m_count;
        std::memcpy(g_channelList, m_list, sizeof m_list);
        std::memcpy(g_streamIndex, m_stream, sizeof m_stream);
        g_detectedChannelCount = m_detectedCount;
        std::memcpy(g_detectedChannels, m_detected, sizeof m_detected);
        std::memcpy(g_detectedStreamIndex, m_detectedStream, sizeof m_detectedStream);
    }
    int32_t m_count = 0;
    int32_t m_list[kMaxChannels];
    int32_t m_stream[kMaxChannels];
    int32_t m_detectedCount = 0;
    int32_t m_detected[kMaxChannels];
    int32_t m_detectedStream[kMaxChannels];
};

}  // namespace vqproj
