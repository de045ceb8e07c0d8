/*
 * Translates rosette types and result names to their display texts and back by exact comparison
 * against two tables, whose positions double as the enum values and result indices.
 */
#include "derived/RosetteTypes.h"

#include "model/ChannelModel.h"

const char* const kRosetteTypeTexts[kRosetteTypeCount] = {
    "未 定 义", "两片直角", "三片直角", "等    角", "扇    形", "伞    形"};

const char* const kRosetteResultTexts[kRosetteResultCount] = {"ε1", "ε2", "σ1", "σ2", "τ_Max", "ψ"};

RosetteType RosetteTypeFromText(const std::string& text) {
    for (int i = 0; i < kRosetteTypeCount; ++i)
        if (text == kRosetteTypeTexts[i]) return static_cast<RosetteType>(i);
    return kRosetteUnknown;
}

const char* RosetteTypeText(RosetteType type) {
    // Keeps kRosetteUnknown (-1) from indexing before the table.
    if (type < 0 || type >= kRosetteTypeCount) return "";
    return kRosetteTypeTexts[type];
}

int RosetteGaugeCount(RosetteType type) {
    switch (type) {
        case kRosetteTwoRect: return 2;
        case kRosetteThreeRect:
        case kRosetteDelta: return 3;
        case kRosetteFan:
        case kRosetteUmbrella: return 4;
        default: return 0;
    }
}

int RosetteResultIndex(const std::string& resultText) {
    for (int i = 0; i < kRosetteResultCount; ++i)
        if (resultText == kRosetteResultTexts[i]) return i;
    return -1;
}

std::string RosetteResultExtension(const std::string& resultText) {
    // "σ1" has index 2 and so asks for number 3; an unknown text gives -1 + 1 = 0, the number of
    // the plain data file.
    return GetDataFileExt(RosetteResultIndex(resultText) + 1);
}
