/*
 * Moves the two texts of a record in and out of fixed-size char fields and repairs fields read
 * without a terminator.
 */
#include "derived/VirtualChannelRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"

std::string VirtualChannelRecord::GetFormula() const {
    return std::string(formula, strnlen(formula, sizeof formula));
}

void VirtualChannelRecord::SetFormula(const std::string& text) {
    std::memset(formula, 0, sizeof formula);
    // The copy stops one byte short of the field, so a zero from the memset remains as terminator.
    std::memcpy(formula, text.data(), std::min(text.size(), sizeof formula - 1));
}

std::string VirtualChannelRecord::GetLabel() const { return GetFixedText(label); }

void VirtualChannelRecord::SetLabel(const std::string& utf8) { SetFixedText(label, utf8); }

void VirtualChannelRecord::TerminateTexts() {
    formula[sizeof formula - 1] = '\0';
    // An unterminated GBK label loses its last byte when that would split a
    // double-byte character.
    size_t len = strnlen(label, sizeof label);
    if (len == sizeof label) {
        size_t pos = 0;
        while (pos < len) {
            const size_t step = static_cast<unsigned char>(label[pos]) >= 0x81 ? 2 : 1;
            // Eight double-byte characters fill all 16 bytes: pos stops at 14, since 14 + 2
            // exceeds 15, and the last character is cleared.
            if (pos + step > sizeof label - 1) break;
            pos += step;
        }
        std::memset(label + pos, 0, sizeof label - pos);
    }
}
