/*
 * Supplies the channel-parameter bar's fixed texts, drop-down lists and number checks, holding no
 * state of its own beyond constant tables. Column titles are joined into one format string and
 * split again into cell texts. A typed number goes through the rule found by tab and column kind,
 * and the same rule words the refusal. Range lookups read g_pChannelTypes and number the ranges
 * the way the drop-down lists them.
 */
#include "panels/core/ChannelParamRules.h"

#include <algorithm>
#include <cmath>

#include "model/ChannelTypes.h"
#include "panels/core/CUnitList.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

const char* const g_paramTabTitles[7] = {"  通道号  ",   "  测量内容  ", " 工程单位(EU) ", " b(x) ",
                                         " 满度值 ", " c ", " a(x^2) "};
const char* const g_strainTabTitles[10] = {"  通道号  ",   "  桥路类型  ", " 应变计电阻 ", " 导线电阻 ",
                                           " 灵敏度系数 ", " 泊松比 ",    " 弹性模量 ",   " 修正系数 ",
                                           " 工程单位 ",   " 满度值   "};
const char* const g_alarmTabTitles[4] = {"  通道号  ", "  参加警戒  ", " 突变增量(EU) ",
                                         " 警戒上限(EU) "};

const char* GetParamBarTabName(int tab) {
    switch (tab) {
        case kParamTab: return " 通道参数";
        case kStrainTab: return " 应变应力";
        case kAlarmTab: return "警戒参数";
        default: return "";
    }
}

const char* const* GetParamBarTitles(int tab, int* count) {
    switch (tab) {
        case kParamTab: *count = 7; return g_paramTabTitles;
        case kStrainTab: *count = 10; return g_strainTabTitles;
        case kAlarmTab: *count = 4; return g_alarmTabTitles;
        // An unknown tab gives a count of 0 with the null pointer, so a caller looping over the
        // count never touches it.
        default: *count = 0; return nullptr;
    }
}

std::string BuildParamBarFormatString(int tab) {
    int n = 0;
    const char* const* titles = GetParamBarTitles(tab, &n);
    std::string format = "^";
    // Column 0 comes from the leading "^" and stays blank, so n titles make n + 1 columns: 8 for
    // the parameter tab's 7 titles.
    for (int i = 0; i < n; ++i) format += std::string("  |^  ") + titles[i];
    return format;
}

std::vector<std::string> SplitFormatString(const std::string& format) {
    std::vector<std::string> texts;
    size_t start = 0;
    for (;;) {
        size_t bar = format.find('|', start);
        std::string part = format.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Only one leading alignment mark is dropped; the blanks around the title stay. A format
        // of just "^" gives a single empty text.
        if (!part.empty() && (part[0] == '^' || part[0] == '<' || part[0] == '>')) part.erase(0, 1);
        texts.push_back(part);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return texts;
}

std::string FormatParam3(double value) { return StrFormat("%.3f", value); }

std::string FormatEditValue(double value) {
    // The magnitude decides here, so -250.4 shows as "-250", while FormatScaleValue tests the
    // signed value and shows "-250.400". Exactly 100 keeps its decimals in both: "100.000".
    return std::fabs(value) > 100.0 ? StrFormat("%.0f", value) : StrFormat("%.3f", value);
}

std::string FormatScaleValue(double value) {
    return value > 100.0 ? StrFormat("%.0f", value) : StrFormat("%.3f", value);
}

bool ParseParamNumber(const std::string& text, double* value) {
    double v = 0.0;
    // Infinity and NaN are refused along with text that is not a number, and *value is then left
    // untouched.
    if (!ParseWholeNumber(text, &v) || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

std::string AlarmFlagText(bool on) { return on ? "√" : "×"; }

std::vector<std::string> BuildKindList(int measureMode) {
    std::vector<std::string> items = {GetMeasureKindName(kKindVoltage), GetMeasureKindName(kKindStrain)};
    // The pulse entry goes last, so the positions of the other two are the same in every measure
    // mode.
    if (measureMode == 1) items.push_back(GetMeasureKindName(kKindPulse));
    return items;
}

std::vector<std::string> BuildBridgeList() {
    std::vector<std::string> items;
    for (int i = 0; i < 6; ++i) items.push_back(GetBridgeTypeName(i));
    return items;
}

std::vector<std::string> BuildRangeList(const ChannelRecord& r) {
    std::vector<std::string> items;
    if (r.type < 0 || r.type >= static_cast<int>(g_pChannelTypes.size())) return items;
    for (const std::string& text : g_pChannelTypes[r.type].fullVoltage) {
        // The range texts are "value" or "value=code"; an empty text ends the list.
        if (TrimBlanks(text).empty()) break;
        const double v = std::fabs(ParseFullVoltageValue(text) * r.strainFactor);
        // The range goes through the factor first, its sign dropped, and then through the
        // quadratic. A range of -5 with strainFactor 2, a = 0, b = 3 and c = 1 gives v = 10 and
        // the item "31.000".
        const double value = r.quadA * v * v + r.quadB * v + r.quadC;
        items.push_back(FormatScaleValue(value));
    }
    return items;
}

std::vector<std::string> ReadUnitList(const std::string& unitsFile) {
    // The units dialog's own reader: both read the file alike.
    CUnitList list;
    // The result is not needed: a failed load leaves the list empty, and the caller then gets no
    // units.
    list.Load(unitsFile);
    if (list.Count() > kMaxUnitCount) list.m_units.resize(kMaxUnitCount);
    return list.m_units;
}

namespace {

constexpr double kHuge = 1e300;

const ParamNumberRule kRuleB = {"b(x)", -1e12, 1e12, "-1e12", "1e12"};
// The null limit texts make ParamNumberRefusalText ask for a number without naming a range.
const ParamNumberRule kRuleC = {"c", -kHuge, kHuge, nullptr, nullptr};
const ParamNumberRule kRuleA = {"a(x^2)", -kHuge, kHuge, nullptr, nullptr};
// The low limit of 1e-12 keeps zero and negative values out; rules that start at 0.0 accept zero
// itself.
const ParamNumberRule kRuleGauge = {"应变计电阻", 1e-12, 1e12, "1e-12", "1e12"};
const ParamNumberRule kRuleLead = {"导线电阻", 0.0, 1e12, "0", "1e12"};
const ParamNumberRule kRuleFactor = {"灵敏度系数", 1e-12, 1e12, "1e-12", "1e12"};
// Below 0.5 as well: IsValidPoissonRatio decides on the value as stored.
const ParamNumberRule kRulePoisson = {"泊松比", 0.0, 0.5, "0", "0.5", kPoissonRatioRangeText};
const ParamNumberRule kRuleModulus = {"弹性模量", 0.0, 1e12, "0", "1e12"};
const ParamNumberRule kRuleCorrection = {"修正系数", 1e-12, 1e12, "1e-12", "1e12"};
const ParamNumberRule kRuleJump = {"突变增量", 0.0, 1e12, "0", "1e12"};
const ParamNumberRule kRuleUpper = {"警戒上限", 0.0, 1e12, "0", "1e12"};

// The range texts a type lists: up to the first empty one.
int ListedRangeCount(const ChannelTypeRecord& type) {
    int n = 0;
    for (const std::string& text : type.fullVoltage) {
        if (TrimBlanks(text).empty()) break;
        ++n;
    }
    return n;
}

}  // namespace

// A column kind means something only together with its tab: kind 4 is b(x), the lead resistance or
// the alarm's upper limit. Null means that no number rule applies to the column.
const ParamNumberRule* GetParamNumberRule(int tab, int kind) {
    switch (tab) {
        case kParamTab:
            switch (kind) {
                case 4: return &kRuleB;
                case 6: return &kRuleC;
                case 7: return &kRuleA;
            }
            break;
        case kStrainTab:
            switch (kind) {
                case 3: return &kRuleGauge;
                case 4: return &kRuleLead;
                case 5: return &kRuleFactor;
                case 6: return &kRulePoisson;
                case 7: return &kRuleModulus;
                case 8: return &kRuleCorrection;
            }
            break;
        case kAlarmTab:
            switch (kind) {
                case 3: return &kRuleJump;
                case 4: return &kRuleUpper;
            }
            break;
    }
    return nullptr;
}

bool CheckParamNumber(const std::string& text, const ParamNumberRule& rule, double* value) {
    double v = 0.0;
    // Both limits are inclusive, so a lead resistance of exactly 0 passes. *value is written only
    // on success.
    if (!ParseParamNumber(text, &v) || v < rule.low || v > rule.high) return false;
    *value = v;
    return true;
}

std::string ParamNumberRefusalText(const ParamNumberRule& rule) {
    // A rule's own refusal text wins over the built sentences, even when limit texts are given
    // too.
    if (rule.refusal) return rule.refusal;
    if (!rule.lowText) return StrFormat("%s须为数值，请重新输入", rule.name);
    return StrFormat("%s须为%s到%s之间的数值，请重新输入", rule.name, rule.lowText, rule.highText);
}

std::string FullScaleRefusalText(int channel, const ChannelRecord& r) {
    // The strain factor counts only for strain channels; for other kinds a factor that is not
    // finite refuses nothing.
    const bool factorOk = r.kind != kKindStrain || std::isfinite(r.strainFactor);
    // An empty string means the full scale is acceptable, so callers can test the text itself.
    if (std::isfinite(r.fullScale) && r.fullScale != 0.0f && factorOk) return std::string();
    const char* what = std::isfinite(r.fullScale) && factorOk ? "为零" : "超出数值范围";
    return StrFormat("%s的满度值将%s，满度值须为不等于零的有限数值，请重新设置",
                     GetChannelLabel(channel).c_str(), what);
}

bool GetRangeValue(int type, int index, double* value) {
    if (type < 0 || type >= static_cast<int>(g_pChannelTypes.size())) return false;
    const ChannelTypeRecord& t = g_pChannelTypes[type];
    // ListedRangeCount stops at the first blank text just as BuildRangeList does, so an index into
    // that list names the same range here.
    if (index < 0 || index >= ListedRangeCount(t)) return false;
    *value = ParseFullVoltageValue(t.fullVoltage[index]);
    return true;
}

int FindRangeByValue(int type, double value) {
    if (type < 0 || type >= static_cast<int>(g_pChannelTypes.size())) return -1;
    const ChannelTypeRecord& t = g_pChannelTypes[type];
    const int n = ListedRangeCount(t);
    for (int i = 0; i < n; ++i) {
        const double v = ParseFullVoltageValue(t.fullVoltage[i]);
        // The tolerance is relative above 1 and absolute below it: 5e-6 for a value of 5000, 1e-9
        // for 0.5. When several ranges match, the first one is returned.
        if (std::fabs(v - value) <= 1e-9 * std::max(1.0, std::fabs(value))) return i;
    }
    return -1;
}

std::string MissingRangeText(const std::vector<int>& channels, double value) {
    std::string labels;
    for (int c : channels) {
        if (!labels.empty()) labels += "、";
        labels += GetChannelLabel(c);
    }
    return StrFormat("以下通道的类型没有%gmV的量程，满度值未更改：%s", value, labels.c_str());
}
