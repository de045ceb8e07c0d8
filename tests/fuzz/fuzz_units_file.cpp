// The engineering-unit list (VQ6052.nut): at most 1024 units of at most 127
// bytes; the list the units dialog writes over the file reads back as the
// same list, and the channel-parameter bar reads it as the dialog does.
#include "FuzzSupport.h"
#include "panels/core/CUnitList.h"
#include "panels/core/ChannelParamRules.h"
#include "platform/Files.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::Sink();
    const std::string path = vqfuzz::ScratchFile(kUnitsFileName);
    vqfuzz::WriteInput(path, data, size);
    CUnitList list;
    list.m_units = {"old"};
    if (!list.Load(path)) {
        FUZZ_CHECK(list.Count() == 0, "a list from a refused file");
        return 0;
    }
    FUZZ_CHECK(list.Count() <= kMaxUnitCount, "count");
    for (const std::string& u : list.m_units) FUZZ_CHECK(GbkLength(u) <= 127, "unit longer than 127 bytes");
    FUZZ_CHECK(ReadUnitList(path) == list.m_units, "the bar reads another list");

    // The dialog's OK: the list written into the same file.
    FUZZ_CHECK(list.Save(path), "save");
    CUnitList back;
    FUZZ_CHECK(back.Load(path), "written, refused");
    FUZZ_CHECK(back.m_units == list.m_units, "read back otherwise");
    return 0;
}
