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

namespace vqtest {

class ScratchDir {
public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "vqfiles.XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) m_path = buf.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return JoinPath(m_path, name); }

private:
    std::string m_path;
};

struct ShownMessage {
    std::string text;
    MsgIcon icon;
};

class RecordingSink : public CMessageSink {
public:
    RecordingSink() { m_previous = SetMessageSink(this); }
    ~RecordingSink() override { SetMessageSink(m_previous); }
    int Show(const std::string& text, const std::string&, MsgButtons, MsgIcon icon) override {
        messages.push_back({text, icon});
        return IDOK;
    }
    std::vector<ShownMessage> messages;

private:
    CMessageSink* m_previous = nullptr;
};

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, &bytes);
    return bytes;
}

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
