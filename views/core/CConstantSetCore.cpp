/*
 * Holds an editable copy of the constants' texts between Load and Store; values are converted from
 * text only when checked or stored.
 */
#include "views/core/CConstantSetCore.h"

#include <algorithm>

#include "model/ChannelModel.h"
#include "platform/Numbers.h"

void CConstantSetCore::Load(const std::string* texts, int count) {
    const int n = std::clamp(count, 0, kMaxChannels);
    m_texts.assign(static_cast<size_t>(n), std::string());
    // A null source still gives n rows, all empty.
    for (int i = 0; i < n && texts; ++i) m_texts[static_cast<size_t>(i)] = texts[i];
}

bool CConstantSetCore::Enter(const std::string& text, bool allRows, int row) {
    if (text.empty()) return false;
    if (allRows) {
        for (std::string& t : m_texts) t = text;
        return !m_texts.empty();
    }
    if (row < 0 || row >= Count()) return false;
    m_texts[static_cast<size_t>(row)] = text;
    return true;
}

int CConstantSetCore::FirstOutOfRange() const {
    // Rows are checked in order, so the caller gets the topmost offending one.
    for (int i = 0; i < Count(); ++i)
        if (!InRange(CAtof(m_texts[static_cast<size_t>(i)]))) return i;
    return -1;
}

void CConstantSetCore::Store(std::string* texts, float* inputs, float* constants) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& t = m_texts[static_cast<size_t>(i)];
        // Inputs and constants get the same float; a null target array is skipped.
        const float value = static_cast<float>(CAtof(t));
        if (texts) texts[i] = t;
        if (inputs) inputs[i] = value;
        if (constants) constants[i] = value;
    }
}
