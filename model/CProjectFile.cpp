/*
 * Carries a project's settings between ProjectFileData and the two sections of its INI file. The
 * path forms of Read and Write do the file work and hand a CIniFile to the forms that know the
 * keys. Read works through SystemParam before ChannelParam because the sample count of a
 * measurement needs the frequency, and it derives further values as it goes. Write stores mostly
 * the plain values and for some settings the text instead of the number, so the two directions are
 * not exact mirrors.
 */
#include "model/CProjectFile.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {

const char kSystem[] = "SystemParam";
const char kChannel[] = "ChannelParam";

// C's truncation toward zero, kept inside the target's range so that a
// damaged value cannot make the conversion undefined.
template <typename T>
T TruncSaturated(double v) {
    // NaN fails both range comparisons below and would reach the cast, so it is caught here and
    // becomes 0.
    if (std::isnan(v)) return 0;
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    // For a 64-bit T the maximum is not exact as a double and rounds up to 2^63, which T cannot
    // hold. The test below therefore has to be >= and not >. For int, 3e9 gives 2147483647 and
    // -2.7 gives -2.
    const double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (v <= lo) return std::numeric_limits<T>::min();
    if (v >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

}  // namespace

CProjectFile::Result CProjectFile::Read(const std::string& path, const ProjectReadContext& context,
                                        ProjectFileData* data) {
    CIniFile ini;
    // A missing file reads as all defaults (and then fails on its channel
    // count), as the profile functions would read it.
    if (FileExists(path)) {
        const FileReadResult r = ini.Load(path, kMaxFileBytes);
        if (r != FileReadResult::kOk) {
            const std::string reason = r == FileReadResult::kTooLarge
                                           ? FileTooLargeText(path, kMaxFileBytes)
                                           : "无法读取文件" + path;
            VQMessageBox(reason + "。\n项目文件可能已经损坏，无法打开", MsgButtons::Ok,
                         MsgIcon::Warning);
            return kUnreadable;
        }
    }
    return Read(ini, context, data);
}

CProjectFile::Result CProjectFile::Read(const CIniFile& ini, const ProjectReadContext& context,
                                        ProjectFileData* data) {
    // All work goes into this copy, so an early return needs no undoing. It also carries over what
    // the file does not supply.
    ProjectFileData d = *data;

    // SystemParam.
    d.m_fSampleFrequency =
        static_cast<float>(CAtof(ini.GetString(kSystem, "SampleFrequency", "1000", kTextBuffer)));
    // Every time axis and sample count divides by the frequency.
    if (!(d.m_fSampleFrequency > 0.0f) || !std::isfinite(d.m_fSampleFrequency)) return kBadFrequency;
    // Normalises the text to two decimals, so a file value of "1000" is shown as "1000.00".
    d.m_strSampleFrequency = StrFormat("%.2f", d.m_fSampleFrequency);
    // The list is matched on whole numbers: 2000.5 selects the entry that reads 2000. The first
    // match wins, and without a match m_nFrequencyIndex keeps the caller's value.
    const int whole = TruncSaturated<int>(d.m_fSampleFrequency);
    for (size_t i = 0; i < context.frequencyTexts.size(); ++i) {
        if (CAtoi(context.frequencyTexts[i]) == whole) {
            d.m_nFrequencyIndex = static_cast<int>(i);
            break;
        }
    }
    // 1000 / frequency gives milliseconds per sample: at 2000 samples a second this is 0.5, and
    // its reciprocal is 2 samples per millisecond. The check above rules out a division by zero.
    d.m_fMsPerSample = 1000.0f / d.m_fSampleFrequency;
    d.m_fSamplesPerMs = 1.0f / d.m_fMsPerSample;
    d.m_nSampleMode = ini.GetInt(kSystem, "SampleMode", 0);
    d.m_nTriggerMode = ini.GetInt(kSystem, "TriggerMode", 0);
    d.m_nDataBlockCount = ini.GetInt(kSystem, "DataBlockCount", 1);
    d.m_nDelayDepth = ini.GetInt(kSystem, "DelayDepth", 0);
    d.m_nTriggerTime = ini.GetInt(kSystem, "TriggerTime", 1);
    // Zero and negative trigger times are raised to 1, which is also the default.
    if (d.m_nTriggerTime < 1) d.m_nTriggerTime = 1;
    d.m_nTotalDataCount = ini.GetInt(kSystem, "TotalDataCount", 0);
    if (d.m_nDataBlockCount < 0) d.m_nDataBlockCount = 0;
    // A block is 1024 samples, and the count may not promise more than the total holds: 5 blocks
    // need 5120 samples, so a total of 3000 lowers the count to 2. The product is formed in 64
    // bits because 3000000 blocks would already overflow an int.
    if (static_cast<int64_t>(d.m_nTotalDataCount) < static_cast<int64_t>(d.m_nDataBlockCount) * 1024)
        d.m_nDataBlockCount = d.m_nTotalDataCount / 1024;

    // Refers to the table inside the copy, so a later failed check still discards the groups read
    // here.
    RosetteGroupTable& r = d.m_rosettes;
    r.YBHCount = ini.GetInt(kSystem, "YBHCount", 0);
    // Has to come before the loop, which uses YBHCount as the bound for indexing the table's
    // arrays.
    if (r.YBHCount < 0 || r.YBHCount > kMaxRosetteGroups) return kBadRosetteCount;
    r.RealYBHCount = ini.GetInt(kSystem, "RealYBHCount", 0);
    for (int i = 0; i < r.YBHCount; ++i) {
        r.YBHType[i] = ini.GetString(kSystem, StrFormat("YBHType%d", i), kRosetteUndefined, kTextBuffer);
        r.Str1[i] = ini.GetString(kSystem, StrFormat("Str1-%d", i), "", kTextBuffer);
        r.Str2[i] = ini.GetString(kSystem, StrFormat("Str2-%d", i), "", kTextBuffer);
        r.Str3[i] = ini.GetString(kSystem, StrFormat("Str3-%d", i), "", kTextBuffer);
        r.Str4[i] = ini.GetString(kSystem, StrFormat("Str4-%d", i), "", kTextBuffer);
    }
    d.m_nYBHShow = ini.GetInt(kSystem, "YBHShow", 0);

    // ChannelParam.
    d.m_nChannelCount = ini.GetInt(kChannel, "ChannelCount", 0);
    // Besides bounding the list, the lower limit guarantees that m_channelList[0] is filled, which
    // the channel defaults below rely on.
    if (d.m_nChannelCount < 1 || d.m_nChannelCount > kMaxChannels) return kBadChannelCount;
    bool listed[kMaxChannels] = {};
    for (int i = 0; i < d.m_nChannelCount; ++i) {
        // The default of -1 makes a missing ChannelID fail the range check; a default of 0 would
        // pass as channel 0.
        int channel = ini.GetInt(kChannel, StrFormat("ChannelID%d", i), -1);
        if (channel < 0 || channel >= kMaxChannels) return kBadChannel;
        // A channel listed twice would have two positions in the stream.
        if (listed[channel]) return kBadChannel;
        listed[channel] = true;
        d.m_channelList[i] = channel;
    }
    // The first listed channel stands in when PulseChannel or AlarmChannel is missing. It is first
    // in file order, not necessarily the lowest number.
    const int first = d.m_channelList[0];
    d.m_nPulseChannel = ini.GetInt(kChannel, "PulseChannel", first);
    // With a list starting at 4, a stored PulseChannel of 2 is raised to 4.
    if (d.m_nPulseChannel < first) d.m_nPulseChannel = first;
    d.m_bSetPulseChannel = ini.GetInt(kChannel, "SetPulseChannel", 0);
    // This setting, SetRate and MeasureTime are kept both as text and as number. Write stores the
    // text, so code that changes only the number would lose the change on saving.
    d.m_strJudgePulseData = ini.GetString(kChannel, "JudgePulseData", "2", kTextBuffer);
    d.m_fJudgePulseData = static_cast<float>(CAtof(d.m_strJudgePulseData));
    d.m_strSetRate = ini.GetString(kChannel, "SetRate", "1", kTextBuffer);
    d.m_fSetRate = static_cast<float>(CAtof(d.m_strSetRate));
    d.m_nMeasureMode = ini.GetInt(kChannel, "MeasureMode", 0);
    // Reading always starts with this flag off, although Write stores it under bMeasureTime.
    d.m_bMeasureTime = 0;
    d.m_strMeasureTime = ini.GetString(kChannel, "MeasureTime", "60", kTextBuffer);
    d.m_fMeasureTime = static_cast<float>(CAtof(d.m_strMeasureTime));
    // Time times frequency gives samples: 60 at 1000 is 60000. A product beyond the int range
    // stops at its limit. The frequency has to be settled by now.
    d.m_nMeasureSamples = TruncSaturated<int>(d.m_fMeasureTime * d.m_fSampleFrequency);
    d.m_bAlarmSet = ini.GetInt(kChannel, "AlarmSet", 1);
    d.m_nAlarmChannel = ini.GetInt(kChannel, "AlarmChannel", first);
    d.m_fAlarmUpperLimit =
        static_cast<float>(CAtof(ini.GetString(kChannel, "AlarmUpperLimit", "0", kTextBuffer)));
    d.m_fAlarmLowerLimit =
        static_cast<float>(CAtof(ini.GetString(kChannel, "AlarmLowerLimit", "0", kTextBuffer)));
    d.m_timeStart = TruncSaturated<time_t>(
        CAtof(ini.GetString(kChannel, "StartTime", "0", kStartTimeBuffer)));

    *data = d;
    return kOk;
}

// Takes the data by non-const reference because the frequency text is refreshed before it is
// stored. Two decimals are kept, so 1234.567 goes out as 1234.57.
void CProjectFile::Write(CIniFile& ini, ProjectFileData& d) {
    d.m_strSampleFrequency = StrFormat("%.2f", d.m_fSampleFrequency);
    ini.WriteString(kSystem, "SampleFrequency", d.m_strSampleFrequency);
    ini.WriteInt(kSystem, "SampleMode", d.m_nSampleMode);
    ini.WriteInt(kSystem, "TriggerMode", d.m_nTriggerMode);
    // The key is filled from m_nCurrentBlock, while Read puts it into m_nDataBlockCount.
    ini.WriteInt(kSystem, "DataBlockCount", d.m_nCurrentBlock);
    ini.WriteInt(kSystem, "DelayDepth", d.m_nDelayDepth);
    ini.WriteInt(kSystem, "TriggerTime", d.m_nTriggerTime);
    ini.WriteInt(kSystem, "TotalDataCount", d.m_nTotalDataCount);
    const RosetteGroupTable& r = d.m_rosettes;
    ini.WriteInt(kSystem, "YBHCount", r.YBHCount);
    ini.WriteInt(kSystem, "RealYBHCount", r.RealYBHCount);
    // The loops for groups and channels are bounded by the table sizes, while the count keys take
    // the members' values unchanged.
    const int groups = r.YBHCount < kMaxRosetteGroups ? r.YBHCount : kMaxRosetteGroups;
    for (int i = 0; i < groups; ++i) {
        ini.WriteString(kSystem, StrFormat("YBHType%d", i), r.YBHType[i]);
        ini.WriteString(kSystem, StrFormat("Str1-%d", i), r.Str1[i]);
        ini.WriteString(kSystem, StrFormat("Str2-%d", i), r.Str2[i]);
        ini.WriteString(kSystem, StrFormat("Str3-%d", i), r.Str3[i]);
        ini.WriteString(kSystem, StrFormat("Str4-%d", i), r.Str4[i]);
    }
    ini.WriteInt(kSystem, "YBHShow", d.m_nYBHShow);

    ini.WriteInt(kChannel, "ChannelCount", d.m_nChannelCount);
    const int count = d.m_nChannelCount < kMaxChannels ? d.m_nChannelCount : kMaxChannels;
    for (int i = 0; i < count; ++i)
        ini.WriteInt(kChannel, StrFormat("ChannelID%d", i), d.m_channelList[i]);
    ini.WriteInt(kChannel, "PulseChannel", d.m_nPulseChannel);
    ini.WriteInt(kChannel, "SetPulseChannel", d.m_bSetPulseChannel);
    ini.WriteString(kChannel, "JudgePulseData", d.m_strJudgePulseData);
    ini.WriteString(kChannel, "SetRate", d.m_strSetRate);
    ini.WriteInt(kChannel, "MeasureMode", d.m_nMeasureMode);
    ini.WriteInt(kChannel, "bMeasureTime", d.m_bMeasureTime);
    ini.WriteString(kChannel, "MeasureTime", d.m_strMeasureTime);
    ini.WriteInt(kChannel, "AlarmSet", d.m_bAlarmSet);
    ini.WriteInt(kChannel, "AlarmChannel", d.m_nAlarmChannel);
    ini.WriteInt(kChannel, "DirectionChannel", d.m_nDirectionChannel);
    ini.WriteString(kChannel, "AlarmUpperLimit", StrFormat("%f", d.m_fAlarmUpperLimit));
    ini.WriteString(kChannel, "AlarmLowerLimit", StrFormat("%f", d.m_fAlarmLowerLimit));
    // The cast makes the argument match "%ld" whatever type time_t is.
    ini.WriteString(kChannel, "StartTime", StrFormat("%ld", static_cast<long>(d.m_timeStart)));
}

// Loads the old file first so that keys not written here survive. A failed load leaves data
// untouched, but after a failed save m_strSampleFrequency has already been refreshed.
bool CProjectFile::Write(const std::string& path, ProjectFileData& data) {
    CIniFile ini;
    // Never replace what could not be read.
    if (FileExists(path) && ini.Load(path, kMaxFileBytes) != FileReadResult::kOk) return false;
    Write(ini, data);
    return ini.Save(path);
}
