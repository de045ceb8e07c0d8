/*
 * Gives the harnesses process-wide state that is set up on demand: the first ScratchDir() call
 * makes the folder and the first Sink() call installs the message sink. The channel model lives in
 * globals, so ResetChannelModel has to run before each input that uses it, or a result would
 * depend on earlier inputs. Failures end in abort(), which skips static destructors, so the
 * scratch folder stays on disk after a failed check.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "model/ChannelModel.h"
#include "model/ChannelTypes.h"
#include "model/PendingCorrections.h"
#include "platform/Files.h"

namespace vqfuzz {

namespace {

struct Scratch {
    Scratch() {
        std::string templ = (std::filesystem::temp_directory_path() / "vqfuzz.XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        // mkdtemp replaces the X characters in place and needs a writable, zero-terminated buffer.
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) {
            std::perror("vqfuzz: no scratch folder");
            std::abort();
        }
        path = buf.data();
    }
    ~Scratch() {
        // The error_code overload reports a failed removal without throwing, which would end the
        // process from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace

const std::string& ScratchDir() {
    static Scratch scratch;
    return scratch.path;
}

std::string ScratchFile(const std::string& name) { return JoinPath(ScratchDir(), name); }

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    WriteInput(path, std::string(reinterpret_cast<const char*>(data), size));
}

void WriteInput(const std::string& path, const std::string& bytes) {
    // A plain write: the input needs no safe replacement, and a run should
    // cost the reader's work, not the disk's.
    FILE* f = std::fopen(path.c_str(), "wb");
    // The tests run in order: a failed open skips the write, and fclose counts too because
    // buffered bytes may fail only there.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        Fail(__FILE__, __LINE__, "cannot write " + path);
}

std::string ReadFileOrEmpty(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, &bytes);
    return bytes;
}

int CountingSink::Show(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon) {
    ++count;
    last = text;
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? IDYES : IDOK;
}

CountingSink& Sink() {
    static CountingSink* sink = [] {
        // Never freed, so the pointer given to SetMessageSink stays valid while other statics are
        // destroyed at exit.
        auto* s = new CountingSink;
        SetMessageSink(s);
        return s;
    }();
    return *sink;
}

void ResetChannelModel() {
    Sink();
    g_pChannelTypes.assign(1, ChannelTypeRecord{});
    ChannelTypeRecord& t = g_pChannelTypes[0];
    t.name = "VQ2471";
    t.adBase = 8192;
    t.voltageBase = 5000.0f;
    t.fullVoltage = {"5000=0", "500=1", "50=2", "5=3"};
    t.fullVoltageCode = {0, 1, 2, 3};
    t.fullVoltageCount = 4;
    for (int c = 0; c < kMaxChannels; ++c) {
        SetDefaultChannelParam(c);
        g_channelStats[c] = ChannelStats{};
        g_CorrectionDirty[c] = 0;
        g_CorrectionCopy[c] = CorrectionCopy{0.0f, 1.0f};
        g_PendingCorrection[c] = PendingCorrection{};
    }
    ResetChannelSets();
}

void Fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace vqfuzz
