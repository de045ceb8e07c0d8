// The channel parameter file (".chn"): a refused file changes no record, no
// statistics row and no pending correction; an accepted one, written by the
// program and read again, gives the same table.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"
#include "model/PendingCorrections.h"
#include "platform/Files.h"

namespace {

struct Snapshot {
    std::vector<char> bytes;
    int32_t pulse = 0;
    bool operator==(const Snapshot& o) const { return bytes == o.bytes && pulse == o.pulse; }
};

Snapshot Take(int32_t pulse) {
    Snapshot s;
    auto add = [&](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        s.bytes.insert(s.bytes.end(), c, c + n);
    };
    add(g_ChannelTable, sizeof g_ChannelTable);
    add(g_channelStats, sizeof g_channelStats);
    add(g_PendingCorrection, sizeof g_PendingCorrection);
    s.pulse = pulse;
    return s;
}

// Hardware channels 0..15 on the one type of four ranges; the records not
// at their defaults, so that a change shows.
void Start() {
    vqfuzz::ResetChannelModel();
    for (int c = 0; c < kMaxChannels; ++c) {
        g_ChannelTable[c].zeroValue = c;
        g_ChannelTable[c].rangeIndex = c % 4;
        g_channelStats[c].max = float(c);
        g_PendingCorrection[c].a = 2.0f;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Start();
    const std::string path = vqfuzz::ScratchFile("p.chn");
    vqfuzz::WriteInput(path, data, size);
    int32_t pulse = 0;
    const Snapshot before = Take(pulse);
    if (ReadChannelParamFile(path, 0, 15, &pulse) != 1) {
        FUZZ_CHECK(Take(pulse) == before, "a refused file changed the table");
        return 0;
    }
    for (int c = 0; c < kMaxChannels; ++c) {
        FUZZ_CHECK(g_ChannelTable[c].channel == c, "record number");
        FUZZ_CHECK(g_ChannelTable[c].type == 0, "type from the file");
        FUZZ_CHECK(g_ChannelTable[c].polyOrder >= 0 && g_ChannelTable[c].polyOrder <= kMaxPolyOrder,
                   "polynomial order");
        FUZZ_CHECK(std::memchr(g_ChannelTable[c].unit, 0, sizeof g_ChannelTable[c].unit), "unit text");
    }
    for (int c = 0; c <= 15; ++c)
        FUZZ_CHECK(g_ChannelTable[c].rangeIndex >= 0 && g_ChannelTable[c].rangeIndex < 4,
                   "range of hardware channel " + std::to_string(c));

    const Snapshot first = Take(pulse);
    const std::string written = vqfuzz::ScratchFile("written.chn");
    FUZZ_CHECK(WriteChannelParamFile(written) == 1, "write");
    FUZZ_CHECK(GetFileSize(written) == kChannelParamFileBytes, "size written");
    FUZZ_CHECK(ReadChannelParamFile(written, 0, 15, &pulse) == 1, "written, refused");
    FUZZ_CHECK(Take(pulse) == first, "read back otherwise");
    return 0;
}
