#pragma once
// The display-free rules of the settings dialogs (sampling parameters,
// channel triggers, playback interval): how their lists are worded, how their
// texts turn into values and which values they refuse. The dialogs in panels/
// only show and collect; these functions decide.
//
// Threads: pure functions, any thread.
#include <string>
#include <vector>

// ---- sampling parameters -------------------------------------------------

// The frequency list's wording of a frequency text of the hardware
// description (Hz): "%.0fKHz" of value / 1000 from 1000 Hz up, else "%.0fHz".
std::string FrequencyItemText(const std::string& hertzText);
// The same wording for a frequency value.
std::string FrequencyItemText(double hertz);

// The glitch-interval choices "0.5s" .. "5.0s".
const std::vector<std::string>& GlitchIntervalItems();
// "%.1fs" of the interval, the prefix the dialog looks for in its list.
std::string GlitchIntervalPrefix(float seconds);

// The frequency item the dialog opens with, from the hardware's frequency
// texts: in the no-project state the stored index; otherwise the stored index
// when its frequency is the current one, else the first item of the current
// frequency, else none (-1). Never chosen by the item's wording, which two
// frequencies may share (1500 and 2000 Hz both read "2KHz").
int PreselectFrequency(const std::vector<std::string>& hertzTexts, int index, float frequency,
                       bool noProject);

// Index of the first item that begins with `prefix`, or -1.
int FindItemByPrefix(const std::vector<std::string>& items, const std::string& prefix);
// Index of the first item equal to `text`, or -1.
int FindItemExact(const std::vector<std::string>& items, const std::string& text);

// "CH%03d" of channel + 1, and back: atoi of the text after its first two
// characters, minus 1 (a text too short for a number reads as channel -1).
std::string SampleChannelToLabel(int channel);
int SampleLabelToChannel(const std::string& label);

// What a chosen frequency text sets in the main frame.
struct FrequencyTiming {
    float frequency = 0.0f;      // Hz, atof of the text
    std::string text;            // "%.2f"
    float msPerSample = 0.0f;    // 1000 / frequency
    float samplesPerMs = 0.0f;   // 1 / msPerSample
};
// False (nothing to apply) when the text's frequency is not above 0: a
// division by it would make the sample timing infinite.
bool FrequencyTimingFromText(const std::string& hertzText, FrequencyTiming* out);

// Alarm limits are refused only with the alarm on and the lower limit above
// the upper limit.
bool AlarmLimitsAcceptable(bool alarmOn, float upperLimit, float lowerLimit);
// A fixed test time needs a compression time above 0.
bool TestTimeAcceptable(bool testTimeFlag, float compressionTime);
inline constexpr const char* kTestTimeFallbackText = "10";

inline constexpr const char* kBadTestTimeText = "测试时间设置不正确,请重新设置!";
inline constexpr const char* kBadAlarmLimitsText = "报警值设置不正确，请重新设置！";

// ---- channel triggers ----------------------------------------------------

inline constexpr const char* kTriggerYes = "是";
inline constexpr const char* kTriggerNo = "否";
// The participation choices "是", "否".
const std::vector<std::string>& TriggerParticipationItems();
// The level choices "1%" .. "100%".
const std::vector<std::string>& TriggerLevelItems();
// "%.0f%%" of level x 100.
std::string TriggerLevelText(float level);
// atof of the text (the number in front of "%") x 0.01.
float TriggerLevelFromText(const std::string& text);
// "%.0f" of full scale x level: the trigger value as the table shows and keeps it.
std::string TriggerValueText(float fullScale, float level);

// ---- playback interval ---------------------------------------------------

inline constexpr unsigned kMinPlaybackInterval = 1;
inline constexpr unsigned kMaxPlaybackInterval = 10000;
enum class IntervalCheck { Ok, NotUnsigned, OutOfRange };
// The edit's text as an unsigned decimal number within 1 .. 10000. Leading
// and trailing blanks are allowed, nothing else (no sign, no fraction).
IntervalCheck CheckPlaybackInterval(const std::string& text, unsigned* value);
// The standard texts of the two refusals.
inline constexpr const char* kNotUnsignedText = "请输入一个正整数。";
std::string IntervalRangeText();
