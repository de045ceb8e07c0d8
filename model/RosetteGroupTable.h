#pragma once
// The strain-rosette group table: how many groups the rosette dialog shows,
// how many of them are defined, each group's type text and the channel labels
// of its four gauges. It is kept in the project file (section SystemParam)
// and edited by the rosette dialog. The main frame derives from it, so the
// members are the frame's own (its m_nYBHShow says whether the results are
// shown).
//
// A plain value; the user-interface thread reads and writes it, no other
// thread touches it.
#include <string>

constexpr int kMaxRosetteGroups = 128;

// Type text of a group that is not defined (the blanks are part of the text).
inline const char* const kRosetteUndefined = "未 定 义";

struct RosetteGroupTable {
    int YBHCount = 0;      // groups (rows of the dialog)
    int RealYBHCount = 0;  // groups whose type is not "未 定 义"
    std::string YBHType[kMaxRosetteGroups];
    std::string Str1[kMaxRosetteGroups];
    std::string Str2[kMaxRosetteGroups];
    std::string Str3[kMaxRosetteGroups];
    std::string Str4[kMaxRosetteGroups];

    RosetteGroupTable() {
        for (std::string& t : YBHType) t = kRosetteUndefined;
    }
};
