#pragma once
// A file's bytes as the tests read them back and plant them, through the
// standard streams rather than the program's own file layer, so that the
// tests of that layer check it against an independent reader. A file that is
// missing or cannot be read gives no bytes.
//
// Threads: any; each call opens the file again.
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the file's contents with `bytes` (made when missing); false when
// it cannot be written.
inline bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace testsupport
