// The header of a channel data file: a refused header changes no record; an
// accepted one changes only the record of the channel it names, and the header
// built from that record and written over the file reads back to the same
// record.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/Files.h"

namespace {

std::vector<char> Table() {
    const char* p = reinterpret_cast<const char*>(g_ChannelTable);
    return std::vector<char>(p, p + sizeof g_ChannelTable);
}

// Bit for bit, but for the unit field's bytes after its terminator, which
// carry nothing.
bool SameRecord(ChannelRecord a, ChannelRecord b) {
    for (ChannelRecord* r : {&a, &b}) {
        const size_t n = strnlen(r->unit, sizeof r->unit);
        std::memset(r->unit + n, 0, sizeof r->unit - n);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::ResetChannelModel();
    // An unsaved correction on every other channel: it wins over the file.
    for (int c = 0; c < kMaxChannels; c += 2) {
        g_CorrectionDirty[c] = 1;
        g_CorrectionCopy[c] = CorrectionCopy{float(c), 3.0f};
    }
    const std::string path = vqfuzz::ScratchFile("pCH001.tim");
    vqfuzz::WriteInput(path, data, size);
    const std::vector<char> before = Table();

    DataFileHeader h;
    CoefficientBlock b;
    std::memset(&h, 0x5A, sizeof h);
    if (ReadDataFileHeader(path, &h, &b) != 1) {
        FUZZ_CHECK(Table() == before, "a refused header changed the table");
        return 0;
    }
    FUZZ_CHECK(size >= sizeof h + sizeof b, "a short file gave a header");
    FUZZ_CHECK(std::memcmp(&h, data, sizeof h) == 0, "header bytes");
    const int c = h.channel;
    FUZZ_CHECK(c >= 0 && c < kMaxChannels, "channel");
    FUZZ_CHECK(ApplyDataFileHeader(h, b) == 1, "apply");
    for (int other = 0; other < kMaxChannels; ++other) {
        if (other == c) continue;
        FUZZ_CHECK(std::memcmp(&g_ChannelTable[other], before.data() + other * sizeof(ChannelRecord),
                               sizeof(ChannelRecord)) == 0,
                   "the header changed channel " + std::to_string(other));
    }
    const ChannelRecord applied = g_ChannelTable[c];
    FUZZ_CHECK(applied.polyOrder >= 0 && applied.polyOrder <= kMaxPolyOrder, "polynomial order");
    FUZZ_CHECK(std::memchr(applied.unit, 0, sizeof applied.unit), "unit text");
    if (g_CorrectionDirty[c]) {
        FUZZ_CHECK(applied.correctionOffset == float(c) && applied.correctionScale == 3.0f,
                   "an unsaved correction lost");
    }

    // Built from the record, written over the file, read again.
    DataFileSampling sampling;
    sampling.SampleMode = h.SampleMode;
    sampling.SampleFrequency = h.SampleFrequency;
    sampling.TotalDataCount = h.TotalDataCount;
    sampling.DataBlockCount = h.DataBlockCount;
    sampling.TriggerMode = h.TriggerMode;
    sampling.TriggerTime = h.TriggerTime;
    sampling.DelayDepth = h.DelayDepth;
    DataFileHeader h2;
    CoefficientBlock b2;
    FUZZ_CHECK(BuildDataFileHeader(&h2, &b2, c, sampling) == 1, "build");
    FUZZ_CHECK(WriteDataFileHeader(path, h2, b2) == 1, "write");
    const std::string after = vqfuzz::ReadFileOrEmpty(path);
    FUZZ_CHECK(after.size() == size, "the file's length changed");
    FUZZ_CHECK(std::memcmp(after.data() + 284, data + 284, size - 284) == 0,
               "bytes after the header changed");
    DataFileHeader h3;
    CoefficientBlock b3;
    FUZZ_CHECK(ReadDataFileHeader(path, &h3, &b3) == 1, "written, refused");
    FUZZ_CHECK(std::memcmp(&h3, &h2, sizeof h3) == 0 && std::memcmp(&b3, &b2, sizeof b3) == 0,
               "written otherwise");
    FUZZ_CHECK(ApplyDataFileHeader(h3, b3) == 1, "apply again");
    ChannelRecord again = g_ChannelTable[c];
    FUZZ_CHECK(SameRecord(again, applied), "read back otherwise");
    return 0;
}
