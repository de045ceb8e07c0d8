#pragma once
// A data file's values as the tests read them back, independently of the
// program's readers: everything after the header area, as 16-bit counts
// (channel files) or floats (virtual and rosette files). A file shorter than
// its header gives no values.
//
// Threads: any; each call reads the file again.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/DataFileHeader.h"
#include "support/FileBytes.h"

namespace testsupport {

template <typename T>
std::vector<T> DataFileValues(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    std::vector<T> out;
    if (bytes.size() < static_cast<size_t>(kDataFileHeaderArea)) return out;
    out.resize((bytes.size() - kDataFileHeaderArea) / sizeof(T));
    std::memcpy(out.data(), bytes.data() + kDataFileHeaderArea, out.size() * sizeof(T));
    return out;
}

inline std::vector<int16_t> Samples(const std::string& path) { return DataFileValues<int16_t>(path); }
inline std::vector<float> Floats(const std::string& path) { return DataFileValues<float>(path); }

}  // namespace testsupport
