#include "panels/core/ChannelParamRules.h"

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
        default: *count = 0; return nullptr;
    }
}

std::string BuildParamBarFormatString(int tab) {
    int n = 0;
    const char* const* titles = GetParamBarTitles(tab, &n);
    std::string format = "^";
    for (int i = 0; i < n; ++i) format += std::string("  |^  ") + titles[i];
    return format;
}

std::vector<std::string> SplitFormatString(const std::string& format) {
    std::vector<std::string> texts;
    size_t start = 0;
    for (;;) {
        size_t bar = format.find('|', start);
        std::string part = format.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!part.empty() && (part[0] == '^' || part[0] == '<' || part[0] == '>')) part.erase(0, 1);
        texts.push_back(part);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return texts;
}

std::string FormatParam3(double value) { return StrFormat("%.3f", value); }

std::string FormatEditValue(double value) {
    return std::fabs(value) > 100.0 ? StrFormat("%.0f", value) : StrFormat("%.3f", value);
}

std::string FormatScaleValue(double value) {
    return value > 100.0 ? StrFormat("%.0f", value) : StrFormat("%.3f", value);
}

bool ParseParamNumber(const std::string& text, double* value) {
    double v = 0.0;
    if (!ParseWholeNumber(text, &v) || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

std::string AlarmFlagText(bool on) { return on ? "√" : "×"; }

std::vector<std::string> BuildKindList(int measureMode) {
    std::vector<std::string> items = {GetMeasureKindName(kKindVoltage), GetMeasureKindName(kKindStrain)};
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
        const double value = r.quadA * v * v + r.quadB * v + r.quadC;
        items.push_back(FormatScaleValue(value));
    }
    return items;
}

std::vector<std::string> ReadUnitList(const std::string& unitsFile) {
    // The units dialog's own reader: both read the file alike.
    CUnitList list;
    list.Load(unitsFile);
    if (list.Count() > kMaxUnitCount) list.m_units.resize(kMaxUnitCount);
    return list.m_units;
}

float StrainFactorOf(const ChannelRecord& r) {
    return 1.0f / CalcStrainFactor(r.bridgeType, r.gaugeResistance, r.leadResistance, r.gaugeFactor,
                                   r.poissonRatio, r.correctionFactor);
}

bool ApplyStrainRange(ChannelRecord& r) {
    if (r.type < 0 || r.type >= static_cast<int>(g_pChannelTypes.size())) return false;
    const ChannelTypeRecord& type = g_pChannelTypes[r.type];
    if (r.rangeIndex < 0 || r.rangeIndex >= static_cast<int>(type.fullVoltage.size())) return false;
    r.rangeVoltage = static_cast<float>(ParseFullVoltageValue(type.fullVoltage[r.rangeIndex]));
    r.strainFactor = StrainFactorOf(r);
    // Volts per count follow the range voltage just taken, so that a range
    // change on the strain tab converts with the new range.
    UpdateDerivedFactors(r);
    const double v = CAtof(FormatScaleValue(static_cast<double>(r.strainFactor) * r.rangeVoltage));
    r.fullScale = static_cast<float>(r.quadA * v * v + r.quadB * v + r.quadC);
    return true;
}
