#include "panels/core/SettingsDialogRules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/Numbers.h"

std::string FrequencyItemText(double hertz) {
    if (hertz >= 1000.0) return StrFormat("%.0fKHz", hertz * 0.001);
    return StrFormat("%.0fHz", hertz);
}

std::string FrequencyItemText(const std::string& hertzText) { return FrequencyItemText(CAtof(hertzText)); }

const std::vector<std::string>& GlitchIntervalItems() {
    static const std::vector<std::string> items = {"0.5s", "1.0s", "1.5s", "2.0s", "2.5s",
                                                   "3.0s", "3.5s", "4.0s", "4.5s", "5.0s"};
    return items;
}

std::string GlitchIntervalPrefix(float seconds) { return StrFormat("%.1fs", static_cast<double>(seconds)); }

int PreselectFrequency(const std::vector<std::string>& hertzTexts, int index, float frequency,
                       bool noProject) {
    const int n = static_cast<int>(hertzTexts.size());
    const bool indexValid = index >= 0 && index < n;
    auto frequencyOf = [&](int i) { return static_cast<float>(CAtof(hertzTexts[static_cast<size_t>(i)])); };
    if (noProject) return indexValid ? index : -1;
    if (indexValid && frequencyOf(index) == frequency) return index;
    for (int i = 0; i < n; ++i)
        if (frequencyOf(i) == frequency) return i;
    return -1;
}

int FindItemByPrefix(const std::vector<std::string>& items, const std::string& prefix) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    return -1;
}

int FindItemExact(const std::vector<std::string>& items, const std::string& text) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    return -1;
}

std::string SampleChannelToLabel(int channel) { return StrFormat("CH%03d", channel + 1); }

int SampleLabelToChannel(const std::string& label) {
    if (label.size() <= 2) return -1;
    return CAtoi(label.substr(2)) - 1;
}

bool FrequencyTimingFromText(const std::string& hertzText, FrequencyTiming* out) {
    const float f = static_cast<float>(CAtof(hertzText));
    if (!(f > 0.0f) || !std::isfinite(f)) return false;
    out->frequency = f;
    out->text = StrFormat("%.2f", static_cast<double>(f));
    out->msPerSample = 1000.0f / f;
    out->samplesPerMs = 1.0f / out->msPerSample;
    return true;
}

bool AlarmLimitsAcceptable(bool alarmOn, float upperLimit, float lowerLimit) {
    return !(alarmOn && lowerLimit > upperLimit);
}

bool TestTimeAcceptable(bool testTimeFlag, float compressionTime) {
    return !(testTimeFlag && !(compressionTime > 0.0f));
}

const std::vector<std::string>& TriggerParticipationItems() {
    static const std::vector<std::string> items = {kTriggerYes, kTriggerNo};
    return items;
}

const std::vector<std::string>& TriggerLevelItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        for (int i = 1; i <= 100; ++i) v.push_back(StrFormat("%d%%", i));
        return v;
    }();
    return items;
}

std::string TriggerLevelText(float level) { return StrFormat("%.0f%%", static_cast<double>(level) * 100.0); }

float TriggerLevelFromText(const std::string& text) { return static_cast<float>(CAtof(text) * 0.01); }

std::string TriggerValueText(float fullScale, float level) {
    return StrFormat("%.0f", static_cast<double>(fullScale * level));
}

IntervalCheck CheckPlaybackInterval(const std::string& text, unsigned* value) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return IntervalCheck::NotUnsigned;
    unsigned long long v = 0;
    for (size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return IntervalCheck::NotUnsigned;
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Larger than any 32-bit value: no longer a number of the field.
        if (v > 0xFFFFFFFFull) return IntervalCheck::NotUnsigned;
    }
    if (v < kMinPlaybackInterval || v > kMaxPlaybackInterval) return IntervalCheck::OutOfRange;
    *value = static_cast<unsigned>(v);
    return IntervalCheck::Ok;
}

std::string IntervalRangeText() {
    return StrFormat("请输入一个在 %u 和 %u 之间的整数。", kMinPlaybackInterval, kMaxPlaybackInterval);
}
