// A virtual channel's data file (".vir") as the text export reads it: the
// floats it hands over are the file's samples from byte 2048 on, and a read
// past the end leaves the rest of the caller's buffer as it was.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "derived/CVirtualTable.h"
#include "model/DataFileHeader.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::Sink();
    const std::string dir = vqfuzz::ScratchDir();
    const std::string path = GetVirtualDataFilePath(dir, "p", 0);
    vqfuzz::WriteInput(path, data, size);
    // Where to read and how much, from the input's length: windows at the
    // start, across the end and beyond it.
    const int start = static_cast<int>((size * 7) % 1500);
    const int m = static_cast<int>((size * 13) % 700);
    std::vector<float> out(size_t(m) + 1, 1234.5f);
    FUZZ_CHECK(ReadVirtualData(dir, "p", 0, m, start, out.data()) == 1, "an existing file refused");
    for (int i = 0; i < m; ++i) {
        const size_t at = size_t(kDataFileHeaderArea) + 4 * (size_t(start) + size_t(i));
        if (at + 4 <= size) {
            FUZZ_CHECK(std::memcmp(&out[size_t(i)], data + at, 4) == 0, "sample " + std::to_string(i));
        } else if (at >= size) {
            FUZZ_CHECK(out[size_t(i)] == 1234.5f, "a sample beyond the file");
        }
    }
    FUZZ_CHECK(out[size_t(m)] == 1234.5f, "written beyond the buffer");
    FUZZ_CHECK(ReadVirtualData(dir, "p", 1, m, start, out.data()) == 0, "a missing file read");
    FUZZ_CHECK(ReadVirtualData(dir, "p", 0, -1, start, out.data()) == 0, "a negative count read");
    return 0;
}
