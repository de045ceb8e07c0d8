// The zero file (".zer"): a refused file changes no zero value; an accepted
// one gives the values its bytes hold, and written back over itself the file
// keeps every byte. The start-up read names a damaged file and leaves it as it
// was; the backup is made from a valid file only.
#include <cstring>

#include "FuzzSupport.h"
#include "model/ChannelModel.h"
#include "model/ZeroFile.h"
#include "platform/Files.h"

namespace {
constexpr int kMaxAdBase = 8192;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::ResetChannelModel();
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = 7 * c - 300;
    const std::string path = vqfuzz::ScratchFile(kZeroFileName);
    const std::string backup = vqfuzz::ScratchFile(kZeroBackupFileName);
    vqfuzz::WriteInput(path, data, size);
    const std::string kept = "the backup of the last good start";
    vqfuzz::WriteInput(backup, kept);

    const bool valid = IsValidZeroFile(path, kMaxAdBase);
    FUZZ_CHECK(BackupZeroFile(path, kMaxAdBase) == valid, "backup");
    FUZZ_CHECK((vqfuzz::ReadFileOrEmpty(backup) == kept) == !valid, "backup from a damaged file");

    const int messages = vqfuzz::Sink().count;
    if (ReadZeroFileAtStart(path, kMaxAdBase) != 1) {
        FUZZ_CHECK(!valid, "a valid file refused");
        for (int c = 0; c < kMaxChannels; ++c)
            FUZZ_CHECK(g_ChannelTable[c].zeroValue == 7 * c - 300, "a refused file changed channel " + std::to_string(c));
        FUZZ_CHECK(vqfuzz::Sink().count == messages + 1, "a damaged file not named");
        FUZZ_CHECK(vqfuzz::Sink().last.find(path) != std::string::npos, "the message names another file");
        FUZZ_CHECK(vqfuzz::ReadFileOrEmpty(path) == std::string(reinterpret_cast<const char*>(data), size),
                   "the damaged file changed");
        return 0;
    }
    FUZZ_CHECK(valid && size == size_t(kZeroFileBytes), "an invalid file taken");
    FUZZ_CHECK(vqfuzz::Sink().count == messages, "a message for a good file");
    for (int c = 0; c < kMaxChannels; ++c) {
        int32_t v;
        std::memcpy(&v, data + kZeroFileValuesOffset + 4 * c, 4);
        FUZZ_CHECK(g_ChannelTable[c].zeroValue == v, "value of channel " + std::to_string(c));
        FUZZ_CHECK(v >= -kMaxAdBase && v <= kMaxAdBase, "value out of range");
    }
    FUZZ_CHECK(WriteZeroFile(path) == 1, "write back");
    FUZZ_CHECK(vqfuzz::ReadFileOrEmpty(path) == std::string(reinterpret_cast<const char*>(data), size),
               "written back otherwise");
    return 0;
}
