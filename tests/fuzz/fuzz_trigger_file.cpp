// The trigger file (VQ6052.trg): a refused file changes no entry of the
// table; an accepted one, written back over itself and read again, gives the
// same table, and the writer leaves every byte after the records it writes.
#include <algorithm>
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "model/CTriggerTable.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace {

std::string Describe(const CTriggerTable& t) {
    std::string s;
    for (int k = 0; k < kMaxChannels; ++k)
        s += StrFormat("%d|%s|%a|%a;", t.m_bTriggerOn[k], t.m_strTriggerValue[k].c_str(),
                       t.m_fTriggerValue[k], t.m_fTriggerLevel[k]);
    return s;
}

std::unique_ptr<CTriggerTable> Table() {
    auto t = std::make_unique<CTriggerTable>();
    for (int k = 0; k < kMaxChannels; ++k) {
        t->m_bTriggerOn[k] = k % 3 == 0;
        t->m_strTriggerValue[k] = std::to_string(100 + k);
        t->m_fTriggerValue[k] = float(100 + k);
        t->m_fTriggerLevel[k] = 0.5f;
    }
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::Sink();
    const std::string path = vqfuzz::ScratchFile(kTriggerFileName);
    vqfuzz::WriteInput(path, data, size);
    // The active positions from the input's length, 0 to 128.
    const int count = static_cast<int>(size % (kMaxChannels + 1));
    auto t = Table();
    const std::string before = Describe(*t);
    if (!t->ReadTriggerFile(path, count)) {
        FUZZ_CHECK(Describe(*t) == before, "a refused file changed the table");
        FUZZ_CHECK(size > size_t(kTriggerFileMaxBytes), "a file the format holds refused");
        return 0;
    }
    FUZZ_CHECK(size <= size_t(kTriggerFileMaxBytes), "a file longer than 128 records taken");
    const std::string first = Describe(*t);
    FUZZ_CHECK(t->WriteTriggerFile(path, count), "write back");
    const std::string after = vqfuzz::ReadFileOrEmpty(path);
    const size_t records = size_t(count) * kTriggerRecordBytes;
    FUZZ_CHECK(after.size() == std::max(size, records), "length after writing");
    if (size > records)
        FUZZ_CHECK(std::memcmp(after.data() + records, data + records, size - records) == 0,
                   "bytes after the records changed");
    auto back = Table();
    FUZZ_CHECK(back->ReadTriggerFile(path, count), "written, refused");
    FUZZ_CHECK(Describe(*back) == first, "read back otherwise");
    return 0;
}
