// The virtual-channel set (".vit"): a refused set leaves the table's records
// as they were; an accepted one holds at most 128 terminated records, and the
// set the program writes of it loads to the same records.
#include <cstring>

#include "FuzzSupport.h"
#include "derived/CVirtualTable.h"
#include "platform/Files.h"

namespace {

// Gives two tables the same two records, on channels 128 and 129, so that one can be loaded into
// and the other kept for comparison.
void Fill(CVirtualTable& t) {
    t.SetCount(2);
    for (int v = 0; v < 2; ++v) {
        VirtualChannelRecord r;
        r.channel = 128 + v;
        r.SetFormula(v == 0 ? "Ch01 + Ch02 " : "Ch03 * 2.000000 ");
        r.SetLabel(v == 0 ? "和" : "倍");
        r.enabled = 1;
        t.SetRecord(v, r);
    }
}

// Compares every slot up to kMaxRecords, also those past the count, and every byte of a record,
// including what follows the terminator of a text.
bool SameRecords(const CVirtualTable& a, const CVirtualTable& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int v = 0; v < CVirtualTable::kMaxRecords; ++v)
        if (std::memcmp(&a.GetRecord(v), &b.GetRecord(v), sizeof(VirtualChannelRecord)) != 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::Sink();
    const std::string path = vqfuzz::ScratchFile("p.vit");
    vqfuzz::WriteInput(path, data, size);
    CVirtualTable table, before;
    Fill(table);
    Fill(before);
    if (table.LoadVit(path) != CVirtualTable::kLoaded) {
        FUZZ_CHECK(SameRecords(table, before), "a refused set changed the table");
        return 0;
    }
    FUZZ_CHECK(table.GetCount() >= 0 && table.GetCount() <= CVirtualTable::kMaxRecords, "count");
    for (int v = 0; v < CVirtualTable::kMaxRecords; ++v) {
        const VirtualChannelRecord& r = table.GetRecord(v);
        // The search stops at the field's own size, so a terminator that lies only in a later
        // field doesn't count.
        FUZZ_CHECK(std::memchr(r.formula, 0, sizeof r.formula) && std::memchr(r.label, 0, sizeof r.label),
                   "texts of record " + std::to_string(v));
    }
    const std::string written = vqfuzz::ScratchFile("written.vit");
    FUZZ_CHECK(table.SaveVit(written), "save");
    // back starts without the records of Fill, while table was loaded over them. A leftover
    // channel 129 in slot 1 after loading a shorter set would show as a difference, unless the
    // writer had saved it too.
    CVirtualTable back;
    FUZZ_CHECK(back.LoadVit(written) == CVirtualTable::kLoaded, "written, refused");
    FUZZ_CHECK(SameRecords(back, table), "read back otherwise");
    return 0;
}
