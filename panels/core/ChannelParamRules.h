#pragma once
// The display-free rules of the channel-parameter bar: its tabs and column
// titles, the texts its cells show, the numbers its edit box accepts and the
// messages that refuse the others, the full scales a change may give, the
// items of its three lists, and how a range chosen in one channel's list is
// found in another channel type's list.
//
// Free functions over g_ChannelTable and g_pChannelTypes; no state of their
// own. User-interface thread, while no recording or playback runs (they
// change or read records that the sampling thread reads).
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"

// Tabs of the bar, in the order of their items.
enum ParamBarTab : int { kParamTab = 0, kStrainTab = 1, kAlarmTab = 2 };
constexpr int kParamBarTabCount = 3;

extern const char* const g_paramTabTitles[7];
extern const char* const g_strainTabTitles[10];
extern const char* const g_alarmTabTitles[4];

// The tab item texts (" 通道参数", " 应变应力", "警戒参数").
const char* GetParamBarTabName(int tab);
// The column titles of a tab and their number (0 for an unknown tab).
const char* const* GetParamBarTitles(int tab, int* count);
// The grid's format string of a tab: "^", then "  |^  " and the title for
// every column.
std::string BuildParamBarFormatString(int tab);
// What the format string puts into the title row: one text per grid column,
// column 0 (the fixed column) first, alignment marks removed.
std::vector<std::string> SplitFormatString(const std::string& format);

// "%.3f".
std::string FormatParam3(double value);
// The edit box's opening text: "%.0f" when |value| > 100, else "%.3f".
std::string FormatEditValue(double value);
// A full scale or list value: "%.0f" when value > 100, else "%.3f".
std::string FormatScaleValue(double value);
// An edited number: the whole text a C decimal number (blanks around it
// allowed) and finite. Texts like "abc" or "nan" are not numbers, so they
// never turn into a 0 that replaces a parameter.
bool ParseParamNumber(const std::string& text, double* value);

// "√" when set, "×" when clear.
std::string AlarmFlagText(bool on);

// The kind list: "电压测量", "应变应力", and "脉冲记数" only in torsion-test
// mode (measure mode 1). Item i is kind i.
std::vector<std::string> BuildKindList(int measureMode);
// The bridge list "方式1".."方式6".
std::vector<std::string> BuildBridgeList();
// The range list of a channel: for every range of its type the full scale
// that range gives, a·v²+b·v+c of v = |range value x strain factor|, as
// FormatScaleValue. Empty when the type is unknown.
std::vector<std::string> BuildRangeList(const ChannelRecord& r);
// The unit list file: "TotalUnits" of "EngineerUnits", then "EU" of every
// section "UNIT%d" (the section's name when the key is missing), at most 127
// characters each. A missing file or a count of 0 or below is an empty list;
// a count above kMaxUnitCount is read as kMaxUnitCount.
constexpr int kMaxUnitCount = 1024;
std::vector<std::string> ReadUnitList(const std::string& unitsFile);

// What the edit box of a column accepts: a number from `low` to `high`; a and
// c have no bounds (any number, the full scale decides). `name` names the
// value in the refusal.
struct ParamNumberRule {
    const char* name;
    double low, high;
    const char* lowText;
    const char* highText;
    const char* refusal = nullptr;  // a refusal text of its own
};
// The rule of an edit column (column kind) of a tab, or nullptr for a column
// without an edit box.
const ParamNumberRule* GetParamNumberRule(int tab, int kind);
// A number (ParseParamNumber) within the rule's bounds.
bool CheckParamNumber(const std::string& text, const ParamNumberRule& rule, double* value);
// The refusal of a text the rule does not accept: what is accepted.
std::string ParamNumberRefusalText(const ParamNumberRule& rule);

// The refusal of the full scale a change would give channel `channel`
// (record r as it would become): empty when the full scale is a finite number
// other than zero and, for a strain channel, its strain factor is finite.
// A zero full scale would make every alarm limit and jump increment zero.
std::string FullScaleRefusalText(int channel, const ChannelRecord& r);

// The range value (the number before "=", in mV) of range `index` of channel
// type `type`: false when the type has no such range. The ranges end at the
// first empty text, as the range list does.
bool GetRangeValue(int type, int index, double* value);
// The index of the range of `type` whose value is `value`, or -1.
int FindRangeByValue(int type, double value);
// The notice of a range choice that some channels' types do not offer: the
// range's value and the labels of those channels, which keep their range.
std::string MissingRangeText(const std::vector<int>& channels, double value);
