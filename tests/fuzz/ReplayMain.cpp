// The harnesses' driver under the normal compiler: every file of the corpus
// folders given on the command line, then a fixed set of mutations of each,
// the same on every run, so that a reader that breaks on the inputs the
// fuzzer found, or on their near neighbours, fails the test at once.
//
// Mutations are stacks of one to four edits drawn from a generator seeded by
// the file's name and content: a bit flipped, a byte set to a value readers
// treat specially, bytes inserted, removed or repeated, the input cut, and a
// run of digits replaced by a number at the edges of the types files hold.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Files.h"

namespace {

constexpr int kMutationsPerFile = 96;

struct Rng {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

uint64_t Fnv(const std::string& a, const std::string& b) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string* s : {&a, &b})
        for (unsigned char c : *s) h = (h ^ c) * 1099511628211ull;
    return h;
}

const unsigned char kSpecialBytes[] = {0x00, 0xFF, 0x7F, 0x80, '=', '[', ']', '\r', '\n',
                                       ';',  '"',  ' ',  '-',  '0', '9', 0xB5, 0xC0};
const char* const kNumbers[] = {"0", "-1", "1", "8", "127", "128", "129", "1024", "1025",
                                "2147483647", "2147483648", "-2147483648", "4294967295",
                                "99999999999999999999", "1e39", "-1e39", "nan", "inf",
                                "0.000001", "5e18", "-5e18", "65535", "65536"};

void Mutate(std::string& s, Rng& rng) {
    switch (rng.Below(7)) {
        case 0:  // one bit
            if (!s.empty()) s[rng.Below(s.size())] ^= static_cast<char>(1u << rng.Below(8));
            break;
        case 1:  // a byte readers treat specially
            if (!s.empty())
                s[rng.Below(s.size())] =
                    static_cast<char>(kSpecialBytes[rng.Below(sizeof kSpecialBytes)]);
            break;
        case 2: {  // bytes inserted
            const size_t at = rng.Below(s.size() + 1);
            std::string ins;
            for (size_t n = 1 + rng.Below(8); n > 0; --n) ins += static_cast<char>(rng.Next());
            s.insert(at, ins);
            break;
        }
        case 3:  // bytes removed
            if (!s.empty()) {
                const size_t at = rng.Below(s.size());
                s.erase(at, 1 + rng.Below(std::min<size_t>(64, s.size() - at)));
            }
            break;
        case 4:  // a piece repeated
            if (!s.empty() && s.size() < (1u << 16)) {
                const size_t at = rng.Below(s.size());
                const std::string piece = s.substr(at, 1 + rng.Below(std::min<size_t>(256, s.size() - at)));
                s.insert(rng.Below(s.size() + 1), piece);
            }
            break;
        case 5:  // cut
            s.resize(rng.Below(s.size() + 1));
            break;
        default: {  // a number replaced by one at the edges
            std::vector<std::pair<size_t, size_t>> runs;
            for (size_t i = 0; i < s.size();) {
                if (s[i] >= '0' && s[i] <= '9') {
                    size_t j = i;
                    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
                    runs.emplace_back(i, j - i);
                    i = j;
                } else {
                    ++i;
                }
            }
            const char* number = kNumbers[rng.Below(sizeof kNumbers / sizeof kNumbers[0])];
            if (runs.empty()) {
                s.insert(rng.Below(s.size() + 1), number);
            } else {
                const auto [at, len] = runs[rng.Below(runs.size())];
                s.replace(at, len, number);
            }
            break;
        }
    }
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::vector<std::string> FilesOf(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != ".." && FileExists(JoinPath(dir, name))) names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    long inputs = 0, runs = 0;
    for (const std::string& empty : {std::string(), std::string(1, '\0'), std::string("\n")}) {
        Run(empty);
        ++runs;
    }
    for (int a = 1; a < argc; ++a) {
        const std::string dir = argv[a];
        const std::vector<std::string> names = FilesOf(dir);
        if (names.empty()) {
            std::fprintf(stderr, "no corpus in %s\n", dir.c_str());
            return 1;
        }
        for (const std::string& name : names) {
            std::string bytes;
            if (!ReadWholeFile(JoinPath(dir, name), &bytes)) {
                std::fprintf(stderr, "cannot read %s/%s\n", dir.c_str(), name.c_str());
                return 1;
            }
            ++inputs;
            Run(bytes);
            ++runs;
            Rng rng{Fnv(name, bytes)};
            for (int m = 0; m < kMutationsPerFile; ++m) {
                std::string mutated = bytes;
                for (size_t edits = 1 + rng.Below(4); edits > 0; --edits) Mutate(mutated, rng);
                Run(mutated);
                ++runs;
            }
        }
    }
    std::printf("%ld corpus files, %ld runs\n", inputs, runs);
    return 0;
}
