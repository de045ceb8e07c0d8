#pragma once
// The engineering-unit list and its file VQ6052.nut beside the program (an
// INI file): "TotalUnits" of section "EngineerUnits" is the count n, and the
// "EU" value of section "UNIT1" .. "UNITn" is each unit. The channel-parameter
// bar offers these units; the units dialog edits the list.
//
// Reading takes n (0 for a missing file, section or key, and for a negative
// count; at most 1024) and unit i as the "EU" value cut to 127 bytes, or the section's own
// name when the key is missing. Writing puts "TotalUnits" first and then the n
// units in order; sections above n that an earlier, longer list wrote stay in
// the file unread.
//
// Threads: user-interface thread (one caller at a time).
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kUnitsFileName = "VQ6052.nut";
inline constexpr int kUnitTextBuffer = 128;
// 1024 units of 127 bytes each stay below 200 KB: a larger file is refused
// unread.
inline constexpr int64_t kMaxUnitsFileBytes = 1ll << 20;

class CUnitList {
public:
    // Replaces the list by the file's; false (an empty list) when the file
    // can't be read, or is larger than any unit list (named in a message).
    bool Load(const std::string& path);
    // Writes the list into the file, keeping the file's other lines. False
    // when the file can't be written, or can't be read first (it then stays).
    bool Save(const std::string& path) const;

    // Appends "UNIT%d" of the new count.
    void Add();
    // Removes unit `index` (0-based): the units below move up one place.
    // Nothing happens outside the list (an empty list stays empty).
    void Delete(int index);

    int Count() const { return static_cast<int>(m_units.size()); }
    std::vector<std::string> m_units;  // UTF-8
};

// "UNIT%d" of the one-based number.
std::string UnitSectionName(int number);
// program folder + "/" + "VQ6052.nut".
std::string GetUnitsFilePath(const std::string& programDir);
