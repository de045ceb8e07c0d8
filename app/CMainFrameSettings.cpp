// The main frame's system settings (profile section "System"), the project
// folders, and the files beside the program that the frame reads at start.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "acquisition/AlarmSettings.h"
#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "model/ChannelParamFile.h"
#include "model/DataFileHeader.h"
#include "model/ZeroFile.h"
#include "platform/CProfile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {
constexpr const char* kSystem = "System";

// The section's keys, as the program has always named them.
constexpr const char* kFrequencyIndex = "Sample Frequency Index";
constexpr const char* kSampleFrequency = "Sample Frequency";
constexpr const char* kSampleMode = "Sample Mode";
constexpr const char* kTriggerMode = "Trigger Mode";
constexpr const char* kDataBlockCount = "Data Block Count";
constexpr const char* kDelayDepth = "Delay Depth";
constexpr const char* kTriggerTime = "Trigger Time";
constexpr const char* kBreakInterval = "Break Interval";

// The app's own folder wins when it is set; a null app or an empty folder falls back to the user's
// projects folder, so callers may pass the app pointer unchecked.
std::string ProjectsDir(const CVQ6052App* app) {
    return app && !app->m_strProjectsDir.empty() ? app->m_strProjectsDir
                                                 : CVQ6052App::UserProjectsDir();
}
}  // namespace

// Only an empty path selects the profile: with any other path nothing is read and 1 comes back. On
// failure it shows a message and returns 0, and members assigned before the throw keep their new
// values. The order matters, since the sampling frequency feeds the time factors and the record
// length, and the channels must be settled before the alarm globals are copied.
int CMainFrame::LoadSystemSettings(const std::string& path) {
    if (!path.empty()) return 1;
    try {
        CProfileBatch batch;
        // The index is cut to the level count below and then used on the text list, so the list
        // must hold at least that many entries and the count must be above zero.
        if (m_nFrequencyLevelCount <= 0 ||
            static_cast<int>(m_pFrequencyTexts.size()) < m_nFrequencyLevelCount)
            throw std::runtime_error("no sampling frequencies");
        m_nFrequencyIndex = GetProfileInt(kSystem, kFrequencyIndex, -1);
        // -1 is the default for a missing key and stands for index 5, which the next check may
        // still lower: with 4 frequencies it ends as 3.
        if (m_nFrequencyIndex == -1) m_nFrequencyIndex = 5;
        if (m_nFrequencyIndex >= m_nFrequencyLevelCount) m_nFrequencyIndex = m_nFrequencyLevelCount - 1;
        // Any other negative index would read before the list.
        if (m_nFrequencyIndex < 0) m_nFrequencyIndex = 0;
        m_fSampleFrequency = static_cast<float>(CAtof(m_pFrequencyTexts[m_nFrequencyIndex]));
        m_strSampleFrequency = StrFormat("%.2f", m_fSampleFrequency);
        // Written as a negation so that NaN is refused as well as zero and negative values; the
        // frequency is a divisor further down.
        if (!(m_fSampleFrequency > 0.0f)) throw std::runtime_error("sampling frequency");

        m_bAlarmSet = GetProfileInt(kSystem, "AlarmSet", 0);
        m_nMeasureMode = GetProfileInt(kSystem, "MeasureMode", 0);
        m_nSampleMode = GetProfileInt(kSystem, kSampleMode, 0);
        m_nTriggerMode = GetProfileInt(kSystem, kTriggerMode, 0);
        m_nDataBlockCount = GetProfileInt(kSystem, kDataBlockCount, 1);
        m_nDelayDepth = GetProfileInt(kSystem, kDelayDepth, 0);
        m_nTriggerTime = GetProfileInt(kSystem, kTriggerTime, 1);
        if (m_nDataBlockCount <= 0) m_nDataBlockCount = 1;
        if (m_nTriggerTime <= 0) m_nTriggerTime = 1;
        // At 2000 samples per second this gives 0.5 ms per sample, and the next line turns it into
        // 2 samples per ms.
        m_fMsPerSample = 1000.0f / m_fSampleFrequency;
        m_fSamplesPerMs = 1.0f / m_fMsPerSample;
        m_nPlaybackInterval = GetProfileInt(kSystem, "PlaybackInterval", 100);
        m_fBreakInterval = static_cast<float>(CAtof(GetProfileString(kSystem, kBreakInterval, "1.0")));
        // This is only a first value: it is moved into the active set further down, once the flag
        // on the next line has been read, because that later step may set the flag to 1.
        m_nPulseChannel = GetProfileInt(kSystem, "PulseChannel", g_channelList[0]);
        m_bSetPulseChannel = GetProfileInt(kSystem, "SetPulseChannel", 0);
        m_strJudgePulseData = GetProfileString(kSystem, "JudgePulseData", "2");
        m_fJudgePulseData = static_cast<float>(CAtof(m_strJudgePulseData));
        m_strSetRate = GetProfileString(kSystem, "SetRate", "1");
        m_fSetRate = static_cast<float>(CAtof(m_strSetRate));
        m_bMeasureTime = 0;
        m_strMeasureTime = GetProfileString(kSystem, "MeasureTime", "300");
        m_fMeasureTime = static_cast<float>(CAtof(m_strMeasureTime));
        m_nMeasureSamples = static_cast<int>(m_fMeasureTime * m_fSampleFrequency);
        // Needs the measuring time and the sampling frequency already in the members, as it takes
        // no arguments.
        ComputeRecordLength();
        m_nOverviewPoints = 1024;
        // The channels of the profile belong to an earlier channel set: they
        // move into the current one.
        m_nAlarmChannel = ClampToActiveSet(GetProfileInt(kSystem, "AlarmChannel", g_channelList[0]));
        m_nDirectionChannel =
            ClampToActiveSet(GetProfileInt(kSystem, "DirectionChannel", g_channelList[0]));
        // The channel of kind 脉冲记数 is the pulse channel, whatever an
        // older profile says (a new project reads the profile again).
        m_nPulseChannel = PulseChannelFromKinds(ClampToActiveSet(m_nPulseChannel));
        m_fAlarmUpperLimit = static_cast<float>(CAtof(GetProfileString(kSystem, "AlarmUpperLimit", "0.0")));
        m_fAlarmLowerLimit = static_cast<float>(CAtof(GetProfileString(kSystem, "AlarmLowerLimit", "0.0")));
        m_fAlarmDelayTime = static_cast<float>(CAtof(GetProfileString(kSystem, "AlarmDelayTime", "0.0")));
        // Comes last so that the globals receive the channels already moved into the active set
        // and the limits just read.
        CopyAlarmGlobals();
    } catch (...) {
        // Any exception ends here, including those from the calls above, not just the two thrown
        // in this function.
        VQMessageBox("硬件配置参数不正确，请检查硬件配置文件", MsgButtons::Ok, MsgIcon::Error);
        return 0;
    }
    return 1;
}

// Writes the section under the keys that the load reads; a key renamed on one side would make the
// load fall back to its default. As in the load, a path that isn't empty does nothing and returns
// 1.
int CMainFrame::SaveSystemSettings(const std::string& path) {
    if (!path.empty()) return 1;
    CProfileBatch batch;  // one write of the profile for the whole section
    WriteProfileInt(kSystem, kFrequencyIndex, m_nFrequencyIndex);
    // The load doesn't read this text back: it takes the frequency from the saved index.
    WriteProfileString(kSystem, kSampleFrequency, StrFormat("%.2f", m_fSampleFrequency));
    WriteProfileInt(kSystem, kSampleMode, m_nSampleMode);
    WriteProfileInt(kSystem, kTriggerMode, m_nTriggerMode);
    // The block count alone: the load takes it back as the block count, so a
    // product with the trigger count would grow at every start.
    WriteProfileInt(kSystem, kDataBlockCount, m_nDataBlockCount);
    WriteProfileInt(kSystem, kDelayDepth, m_nDelayDepth);
    WriteProfileInt(kSystem, kTriggerTime, m_nTriggerTime);
    WriteProfileInt(kSystem, "PlaybackInterval", m_nPlaybackInterval);
    // One decimal is kept, so 1.26 comes back as 1.3 at the next load.
    WriteProfileString(kSystem, kBreakInterval, StrFormat("%.1f", m_fBreakInterval));
    WriteProfileInt(kSystem, "PulseChannel", m_nPulseChannel);
    WriteProfileInt(kSystem, "SetPulseChannel", m_bSetPulseChannel);
    // This value, the rate and the measuring time are written from their text members, so they
    // return exactly as held there, without a rounding through float.
    WriteProfileString(kSystem, "JudgePulseData", m_strJudgePulseData);
    WriteProfileString(kSystem, "SetRate", m_strSetRate);
    WriteProfileInt(kSystem, "MeasureMode", m_nMeasureMode);
    WriteProfileInt(kSystem, "bMeasureTime", m_bMeasureTime);
    WriteProfileString(kSystem, "MeasureTime", m_strMeasureTime);
    WriteProfileInt(kSystem, "AlarmSet", m_bAlarmSet);
    WriteProfileInt(kSystem, "AlarmChannel", m_nAlarmChannel);
    WriteProfileInt(kSystem, "DirectionChannel", m_nDirectionChannel);
    WriteProfileString(kSystem, "AlarmUpperLimit", StrFormat("%f", m_fAlarmUpperLimit));
    WriteProfileString(kSystem, "AlarmLowerLimit", StrFormat("%f", m_fAlarmLowerLimit));
    WriteProfileString(kSystem, "AlarmDelayTime", StrFormat("%f", m_fAlarmDelayTime));
    return 1;
}

// A key that is missing and one that is stored empty are treated alike: both give the default
// projects folder.
void CMainFrame::LoadProjectFolders() {
    m_strDirPrjPath = GetProfileString(kSystem, "DirPrjPath", std::string());
    m_strReSavePath = GetProfileString(kSystem, "ReSavePath", std::string());
    if (m_strDirPrjPath.empty()) m_strDirPrjPath = ProjectsDir(m_pApp);
    if (m_strReSavePath.empty()) m_strReSavePath = ProjectsDir(m_pApp);
}

void CMainFrame::SaveProjectFolders() {
    CProfileBatch batch;
    WriteProfileString(kSystem, "DirPrjPath", m_strDirPrjPath);
    WriteProfileString(kSystem, "ReSavePath", m_strReSavePath);
}

// Rounds the number of samples in the measuring time up to a multiple of 1024, with 1024 as the
// minimum. For 300 s at 1000 samples per second, 300000 becomes 293 * 1024 = 300032.
void CMainFrame::ComputeRecordLength() {
    double product = static_cast<double>(m_fMeasureTime) * static_cast<double>(m_fSampleFrequency);
    // A period beyond what an int holds is cut to the largest whole multiple.
    constexpr double kMax = 2147483647.0 - 1023.0;
    // The negated test also turns NaN into 0, which then yields the minimum length. Both limits
    // must be applied before the cast, since converting a double outside the range of int is
    // undefined.
    if (!(product >= 0.0)) product = 0.0;
    if (product > kMax) product = kMax;
    int n = static_cast<int>(product);
    // An exact multiple stays as it is, while 1025 becomes 2048. The upper limit above leaves room
    // for the added 1023, so the sum can't overflow.
    if (n < 1024)
        m_nRecordLength = 1024;
    else
        m_nRecordLength = (n + 1023) / 1024 * 1024;
}

// The globals are copies: a later change to one of these members reaches them only when this runs
// again. The channels are narrowed to 16 bits.
void CMainFrame::CopyAlarmGlobals() {
    g_bAlarmSet = m_bAlarmSet;
    g_nAlarmChannel = static_cast<int16_t>(m_nAlarmChannel);
    g_nDirectionChannel = static_cast<int16_t>(m_nDirectionChannel);
    g_fAlarmUpperLimit = m_fAlarmUpperLimit;
    g_fAlarmLowerLimit = m_fAlarmLowerLimit;
    g_fAlarmDelayTime = m_fAlarmDelayTime;
}

// Moves a channel into the active list: a number outside its ends goes to the nearer end, and one
// in a gap goes up. With the list 2, 5, 9, channel 1 gives 2, 6 gives 9 and 12 gives 9.
int CMainFrame::ClampToActiveSet(int channel) {
    // With no active channels the list has no valid entry to read, so the number is just kept
    // within the channel table.
    if (g_channelCount <= 0) return std::clamp(channel, 0, kMaxChannels - 1);
    int count = std::min<int>(g_channelCount, kMaxChannels);
    if (channel <= g_channelList[0]) return g_channelList[0];
    if (channel >= g_channelList[count - 1]) return g_channelList[count - 1];
    // The list is ascending: the first active channel at or above it.
    for (int k = 0; k < count; ++k)
        if (g_channelList[k] >= channel) return g_channelList[k];
    // The loop has already returned by here, because the last entry is above the channel; the line
    // gives every path a return value.
    return g_channelList[count - 1];
}

// The first active channel of the pulse kind wins, in list order, and finding one also sets the
// pulse flag. When there is none, the fallback is returned and the flag keeps its value.
int CMainFrame::PulseChannelFromKinds(int fallback) {
    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    for (int k = 0; k < count; ++k) {
        const int c = g_channelList[k];
        if (c >= 0 && c < kMaxChannels && g_ChannelTable[c].kind == kKindPulse) {
            m_bSetPulseChannel = 1;
            return c;
        }
    }
    return fallback;
}

// True only if the pulse channel is in the active list and its table entry is of the pulse kind;
// being selected alone isn't enough.
bool CMainFrame::PulseChannelCounts() const {
    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    for (int k = 0; k < count; ++k)
        if (g_channelList[k] == m_nPulseChannel)
            return m_nPulseChannel >= 0 && m_nPulseChannel < kMaxChannels &&
                   g_ChannelTable[m_nPulseChannel].kind == kKindPulse;
    return false;
}

int CMainFrame::ReadChannelParamFile(const std::string& path) {
    // The leading :: is needed: without it the name would find this member instead of the free
    // function. The flag goes by address, so the reader can change it.
    return ::ReadChannelParamFile(path, m_nChannelFirst, m_nChannelLast, &m_bSetPulseChannel);
}

// Uses the app pointer without a check, so it must be set before the call, as for the trigger file
// methods below.
int CMainFrame::SaveDefaultChannelFile() {
    return ::SaveDefaultChannelFile(m_pApp->m_strDefaultChannelFile);
}

int CMainFrame::ReadZeroFile(const std::string& path) { return ::ReadZeroFile(path, m_nMaxADBase); }

void CMainFrame::ReadTriggerFile() {
    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    // When the read reports failure, the trigger values and their texts are left as they are.
    if (!CTriggerTable::ReadTriggerFile(GetTriggerFilePath(m_pApp->m_strProgramDir), count)) return;
    // The file keeps a value only as its rounded text: the value is the level
    // of the channel's full scale ("0" for 1% of 3 would fire on any sample).
    for (int k = 0; k < count; ++k) {
        // Levels and values are indexed by position in the active list, the full scale by channel
        // number. A level of 0.01 with a full scale of 3 gives the value 0.03 and the text "0".
        const int c = g_channelList[k];
        if (c < 0 || c >= kMaxChannels) continue;
        m_fTriggerValue[k] = m_fTriggerLevel[k] * g_ChannelTable[c].fullScale;
        m_strTriggerValue[k] = StrFormat("%.0f", static_cast<double>(m_fTriggerValue[k]));
    }
}

void CMainFrame::WriteTriggerFile() {
    CTriggerTable::WriteTriggerFile(GetTriggerFilePath(m_pApp->m_strProgramDir), g_channelCount);
}

// Returns a copy of the current sampling members, so later changes to the frame don't alter a
// header already filled from it.
DataFileSampling CMainFrame::GetDataFileSampling() const {
    DataFileSampling s;
    s.SampleMode = m_nSampleMode;
    s.SampleFrequency = m_fSampleFrequency;
    s.TotalDataCount = m_nTotalDataCount;
    s.DataBlockCount = m_nDataBlockCount;
    s.TriggerMode = m_nTriggerMode;
    s.TriggerTime = m_nTriggerTime;
    s.DelayDepth = m_nDelayDepth;
    return s;
}
