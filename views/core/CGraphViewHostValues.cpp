/*
 * Answers the two queries that need a range check: a bad channel index gives a single space, an
 * out-of-range rosette group counts as undefined.
 */
#include "views/core/CGraphViewHostValues.h"

#include <algorithm>

std::string CGraphViewHostValues::GetVirtualChannelName(int index) const {
    if (index < 0 || index >= static_cast<int>(m_virtualNames.size())) return " ";
    return m_virtualNames[index];
}

bool CGraphViewHostValues::IsRosetteGroupDefined(int group) const {
    if (group < 1 || group > m_nRosetteGroupCount) return false;
    return std::find(m_undefinedRosetteGroups.begin(), m_undefinedRosetteGroups.end(), group) ==
           m_undefinedRosetteGroups.end();
}
