#pragma once
// What the save-data settings dialog hands to an export: which channels, which
// samples, how the output is split into files, and the options. Plain values,
// copied by the export command after the dialog closed with OK.
#include <cstdint>

#include "views/core/GraphTypes.h"

struct SaveDataChoices {
    static constexpr int kFlagCount = 128;
    int m_nChannelRange = 0;  // 0 current window, 1 all windows, 2 selected channels
    int m_nDataRange = 0;     // 0 shown data, 1 all data, 2 selected data
    int m_nSaveMode = 0;      // 0 one file per channel, 1 per window, 2 one file
    BOOL m_bSaveLabels = 0;
    BOOL m_bCreateFolder = 0;
    BOOL m_bSaveTime = 0;
    int m_nWindowSuffix = 0;  // per-window names: 0 "Win%d", 1 the channels of the window
    int m_nStartSample = 0;   // data range 2
    int m_nSampleCount = 0;   // data range 2
    // Channel range 2: by global channel, or by rosette group (from 1) when the
    // view shows rosette results.
    int m_bChannelSelected[kFlagCount] = {};
};
