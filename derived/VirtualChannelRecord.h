#pragma once
// VirtualChannelRecord: one virtual channel as the virtual-channel table, the
// editor and the ".vit" set files keep it (the same 1052 bytes in memory and
// in the file).
//
// A plain value; whoever holds a copy may use it on its own thread.
#include <cstddef>
#include <cstdint>
#include <string>

struct VirtualChannelRecord {
    static constexpr int kFormulaBytes = 1024;  // at most 1023 characters and the terminator
    static constexpr int kLabelBytes = 16;      // GBK, at most 15 bytes and the terminator

    int32_t channel = 0;   // 128 + index of the record
    float scale = 1.0f;    // always 1.0
    char formula[kFormulaBytes] = {};
    char label[kLabelBytes] = {};
    int32_t enabled = 0;   // 1 when the editor's list marks it "√"

    // The formula is ASCII (channel words, numbers, operators); a longer text
    // is cut to 1023 characters.
    std::string GetFormula() const;
    void SetFormula(const std::string& text);
    // The label in UTF-8; stored as GBK cut between characters.
    std::string GetLabel() const;
    void SetLabel(const std::string& utf8);
    // Terminates both text fields inside their size, as a record read from a
    // file may lack the terminators.
    void TerminateTexts();
};
static_assert(sizeof(VirtualChannelRecord) == 1052, "VirtualChannelRecord is stored byte for byte");
static_assert(offsetof(VirtualChannelRecord, formula) == 8);
static_assert(offsetof(VirtualChannelRecord, label) == 1032);
static_assert(offsetof(VirtualChannelRecord, enabled) == 1048);
