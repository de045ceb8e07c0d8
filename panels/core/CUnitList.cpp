/*
 * Loads the unit list from an INI file into m_units, edits it in memory and writes it back. Add
 * and Delete touch only m_units, so the file changes only when Save runs. The list is 0-based
 * while the sections are numbered from 1, so m_units[0] belongs to UNIT1.
 */
#include "panels/core/CUnitList.h"

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {
constexpr const char* kSection = "EngineerUnits";
constexpr const char* kTotalKey = "TotalUnits";
constexpr const char* kUnitKey = "EU";
// No real list comes near this; a damaged count must not make the dialog
// build millions of rows.
constexpr int kMaxUnits = 1024;
}  // namespace

std::string UnitSectionName(int number) { return StrFormat("UNIT%d", number); }

std::string GetUnitsFilePath(const std::string& programDir) { return JoinPath(programDir, kUnitsFileName); }

bool CUnitList::Load(const std::string& path) {
    // Cleared before the read, so a failed load leaves an empty list and not the previous file's
    // units.
    m_units.clear();
    CIniFile ini;
    const FileReadResult r = ini.Load(path, kMaxUnitsFileBytes);
    if (r == FileReadResult::kTooLarge)
        VQMessageBox(FileTooLargeText(path, kMaxUnitsFileBytes) + "\n工程单位未读入", MsgButtons::Ok,
                     MsgIcon::Warning);
    if (r != FileReadResult::kOk) return false;
    int n = ini.GetInt(kSection, kTotalKey, 0);
    if (n < 0) n = 0;
    if (n > kMaxUnits) n = kMaxUnits;
    for (int i = 1; i <= n; ++i) {
        const std::string section = UnitSectionName(i);
        m_units.push_back(ini.GetString(section, kUnitKey, section, kUnitTextBuffer));
    }
    return true;
}

bool CUnitList::Save(const std::string& path) const {
    CIniFile ini;
    // A missing file starts empty; one that can't be read is not replaced.
    if (FileExists(path) && ini.Load(path, kMaxUnitsFileBytes) != FileReadResult::kOk) return false;
    // Load is skipped when the file does not exist yet, so the path is set here for both cases.
    ini.SetPath(path);
    ini.WriteString(kSection, kTotalKey, StrFormat("%d", Count()));
    for (int i = 1; i <= Count(); ++i)
        ini.WriteString(UnitSectionName(i), kUnitKey, m_units[static_cast<size_t>(i - 1)]);
    return ini.Save(path);
}

// The name follows the count and is not checked against the list: with UNIT1, UNIT2 and UNIT3,
// deleting index 0 and adding gives a second UNIT3.
void CUnitList::Add() { m_units.push_back(UnitSectionName(Count() + 1)); }

void CUnitList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    m_units.erase(m_units.begin() + index);
}
