#pragma once
// The kinds of strain rosette, the six results computed for a group and the
// result files they go to.
//
// Free functions without state; any thread.
#include <string>

enum RosetteType : int {
    kRosetteNone = 0,      // "未 定 义"
    kRosetteTwoRect,       // "两片直角": 0°, 90°
    kRosetteThreeRect,     // "三片直角": 0°, 45°, 90°
    kRosetteDelta,         // "等    角": 0°, 60°, 120°
    kRosetteFan,           // "扇    形": 0°, 60°, 90°, 120°
    kRosetteUmbrella,      // "伞    形": 0°, 45°, 90°, 135°
    kRosetteUnknown = -1,  // a text that is none of the six (a hand-edited project file)
};

constexpr int kRosetteTypeCount = 6;

// Group n is shown as "应变花" + n.
inline const char* const kRosetteGroupName = "应变花";
constexpr int kRosetteResultCount = 6;
constexpr int kRosetteMaxGauges = 4;

// The six type texts in the order the settings list offers them (the blanks
// are part of the texts).
extern const char* const kRosetteTypeTexts[kRosetteTypeCount];
// "ε1", "ε2", "σ1", "σ2", "τ_Max", "ψ": the result a rosette line shows.
extern const char* const kRosetteResultTexts[kRosetteResultCount];

RosetteType RosetteTypeFromText(const std::string& text);
const char* RosetteTypeText(RosetteType type);  // "" for kRosetteUnknown
// Gauges a type uses: 0, 2, 3 or 4; 0 for an unknown type.
int RosetteGaugeCount(RosetteType type);
// Whether gauge g (0-3) is used by the type.
inline bool RosetteUsesGauge(RosetteType type, int g) { return g >= 0 && g < RosetteGaugeCount(type); }

// ".str1" to ".str6" for the six result texts; ".tim" for any other text.
std::string RosetteResultExtension(const std::string& resultText);
// The index (0-5) of a result text, -1 for any other.
int RosetteResultIndex(const std::string& resultText);
