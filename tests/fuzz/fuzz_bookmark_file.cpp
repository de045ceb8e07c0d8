// The bookmark file (".mrk"): at most 64 bookmarks, none beyond the record,
// in the order the file keeps them; what the sampling thread's writer makes
// of them reads back to the same bookmarks.
#include <cstring>

#include "FuzzSupport.h"
#include "model/CBookmarkFile.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::Sink();
    const std::string path = vqfuzz::ScratchFile("p.mrk");
    vqfuzz::WriteInput(path, data, size);
    // The record length from the input's first bytes, so that the cut of
    // bookmarks beyond it is exercised at every length.
    int32_t total = 5000;
    if (size >= 24) std::memcpy(&total, data + 20, 4);
    int32_t samples[CBookmarkFile::kMaxBookmarks];
    std::memset(samples, 0x33, sizeof samples);
    const int n = CBookmarkFile::Read(path, total, samples);
    FUZZ_CHECK(n >= 0 && n <= CBookmarkFile::kMaxBookmarks, "count");
    for (int i = 0; i < n; ++i) {
        int32_t inFile;
        FUZZ_CHECK(size >= size_t(CBookmarkFile::kFirstOffset + 4 * (i + 1)), "a bookmark the file does not hold");
        std::memcpy(&inFile, data + CBookmarkFile::kFirstOffset + 4 * i, 4);
        FUZZ_CHECK(samples[i] == inFile, "bookmark " + std::to_string(i));
    }
    if (n > 0)
        FUZZ_CHECK(static_cast<uint32_t>(samples[n - 1]) <= static_cast<uint32_t>(total),
                   "a bookmark beyond the record");

    const std::string again = vqfuzz::ScratchFile("again.mrk");
    CBookmarkFile writer;
    FUZZ_CHECK(writer.Begin(again), "begin");
    for (int i = 0; i < n; ++i) FUZZ_CHECK(writer.Add(samples[i]), "add");
    FUZZ_CHECK(writer.Finish(), "finish");
    int32_t back[CBookmarkFile::kMaxBookmarks];
    FUZZ_CHECK(CBookmarkFile::Read(again, total, back) == n, "written, read another count");
    FUZZ_CHECK(std::memcmp(back, samples, sizeof(int32_t) * size_t(n)) == 0, "read back otherwise");
    return 0;
}
