/*
 * Turns raw counts into the figures and geometry a bar-indicator view draws. InitBarState prepares
 * the channel list, limits, marks and colours; FeedFrame and FeedBlock then update the per-bar
 * arrays, which share one index, the bar's place in the channel list. Raw data is ordered by
 * active position instead, so both feeds translate the channel number through ActivePosition
 * first.
 */
#include "panels/core/CBarIndicatorState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/CProfile.h"
#include "platform/Numbers.h"

namespace {
struct ColorEntry {
    const char* key;
    COLORREF def;
};
// In the order of CBarIndicatorState::ColorIndex.
constexpr ColorEntry kColors[CBarIndicatorState::kColorCount] = {
    {"Bar Back", 0xFFFFFF},  {"Bar Fore", 0x00FF00},  {"Max Fore", 0x0000FF},
    {"Min Fore", 0x00FFFF},  {"Bar Frame", 0x008080}, {"Bar Scale", 0x808000},
    {"Bar Post", 0x808080},  {"View Back", 0xC0C0C0}, {"Channel Tag", 0x000000},
    {"Val Max", 0x000000},   {"Val Min", 0x000000},   {"Val Now", 0x000000},
};

// Position of a global channel in the active set, -1 when it is not active.
int ActivePosition(int channel) {
    const int n = std::clamp(static_cast<int>(g_channelCount), 0, kMaxChannels);
    for (int k = 0; k < n; ++k)
        if (g_channelList[k] == channel) return k;
    return -1;
}
}  // namespace

const char* CBarIndicatorState::ColorKey(int index) {
    return index >= 0 && index < kColorCount ? kColors[index].key : "";
}

COLORREF CBarIndicatorState::ColorDefault(int index) {
    return index >= 0 && index < kColorCount ? kColors[index].def : 0;
}

CBarIndicatorState::CBarIndicatorState() {
    for (int i = 0; i < kColorCount; ++i) m_colors[i] = kColors[i].def;
}

// The channel list must be loaded before the limits and marks, because both loops run over
// m_nChannelCount.
void CBarIndicatorState::InitBarState(int registeredBarViews) {
    std::fill(std::begin(m_fValue), std::end(m_fValue), 0.0f);
    std::fill(std::begin(m_fMax), std::end(m_fMax), 0.0f);
    std::fill(std::begin(m_fMin), std::end(m_fMin), 0.0f);
    std::fill(std::begin(m_nAlarmMark), std::end(m_nAlarmMark), 0);
    std::fill(std::begin(m_nJumpMark), std::end(m_nJumpMark), 0);
    LoadBarChannels(registeredBarViews + 1);
    CacheChannelLimits();
    // A view set up in the middle of a run takes over the marks already raised instead of starting
    // blank.
    if (g_bSampling || g_bPlayback) {
        for (int j = 0; j < m_nChannelCount; ++j) {
            const int c = m_nChannels[j];
            const bool valid = c >= 0 && c < kMaxChannels;
            m_nAlarmMark[j] = valid ? g_alarmFlags[c] : 0;
            m_nJumpMark[j] = valid ? g_mutationAlarmFlags[c] : 0;
        }
    }
    LoadBarColors();
    // Makes the next feed replace the zeroed extremes rather than compare with them; otherwise a
    // signal that stays at 5 would show a minimum of 0.
    m_bFirstValue = 1;
}

int CBarIndicatorState::LoadBarChannels(int n) {
    return SetChannelText(GetProfileString(kChannelSection, StrFormat("BarView%d", n), ""));
}

// Indexes the channel table without a check, so the caller must pass a valid channel. Number and
// limits are written together to keep the arrays in step.
void CBarIndicatorState::AppendChannel(int channel) {
    if (m_nChannelCount >= kMaxBars) return;
    const int j = m_nChannelCount++;
    m_nChannels[j] = channel;
    m_fFullScale[j] = g_ChannelTable[channel].fullScale;
    m_nAlarmEnabled[j] = g_ChannelTable[channel].alarmEnabled;
    m_fAlarmLimit[j] = g_ChannelTable[channel].alarmUpperLimit;
}

int CBarIndicatorState::SetChannelText(const std::string& text) {
    m_nChannelCount = 0;
    if (!text.empty()) {
        // Steps through whole groups of three: "00000101" yields 000 and 001, and the leftover
        // "01" is dropped. A non-empty text naming no active channel leaves the list empty; the
        // default list is for empty text only.
        for (size_t at = 0; at + 3 <= text.size() && m_nChannelCount < kMaxBars; at += 3) {
            const int value = std::atoi(text.substr(at, 3).c_str());
            if (ActivePosition(value) >= 0) AppendChannel(value);
        }
    } else {
        const int n = std::min(std::clamp(static_cast<int>(g_channelCount), 0, kMaxChannels), kMaxBars);
        for (int k = 0; k < n; ++k)
            if (g_channelList[k] >= 0 && g_channelList[k] < kMaxChannels) AppendChannel(g_channelList[k]);
    }
    return m_nChannelCount;
}

std::string CBarIndicatorState::GetChannelText() const {
    std::string text;
    for (int j = 0; j < m_nChannelCount; ++j) text += StrFormat("%03d", m_nChannels[j]);
    return text;
}

// Fills the numbers alone, so the limits, still those of the former bars, must be cached again
// afterwards.
void CBarIndicatorState::SetChosenChannels(const int chosen[128]) {
    m_nChannelCount = 0;
    for (int c = 0; c < kMaxChannels && m_nChannelCount < kMaxBars; ++c)
        if (chosen[c]) m_nChannels[m_nChannelCount++] = c;
    CacheChannelLimits();
}

void CBarIndicatorState::CacheChannelLimits() {
    for (int j = 0; j < m_nChannelCount; ++j) {
        const int c = m_nChannels[j];
        if (c < 0 || c >= kMaxChannels) continue;
        m_fFullScale[j] = g_ChannelTable[c].fullScale;
        m_nAlarmEnabled[j] = g_ChannelTable[c].alarmEnabled;
        m_fAlarmLimit[j] = g_ChannelTable[c].alarmUpperLimit;
    }
}

void CBarIndicatorState::LoadBarColors() {
    for (int i = 0; i < kColorCount; ++i)
        m_colors[i] = static_cast<COLORREF>(
            GetProfileInt(kColorSection, kColors[i].key, static_cast<int>(kColors[i].def)));
}

void CBarIndicatorState::SaveBarColors() const {
    CProfileBatch batch;
    for (int i = 0; i < kColorCount; ++i)
        WriteProfileInt(kColorSection, kColors[i].key, static_cast<int>(m_colors[i]));
}

// A null frame changes nothing. With active channels 3, 7, 12, the bar of channel 7 reads cur[1];
// a bar whose position is not below `positions` keeps its last values.
void CBarIndicatorState::FeedFrame(const int16_t* cur, int positions) {
    if (!cur) return;
    m_bValuesComplete = 0;
    for (int j = 0; j < m_nChannelCount; ++j) {
        const int b = m_nChannels[j];
        const int k = ActivePosition(b);
        if (k < 0 || k >= positions) continue;  // not in this run's stream
        const float value = ConvertRawToValue(static_cast<float>(cur[k]), b);
        m_fValue[j] = value;
        // The first frame seeds both extremes with its own value.
        if (m_bFirstValue) m_fMax[j] = m_fMin[j] = value;
        m_fMax[j] = std::max(m_fMax[j], value);
        m_fMin[j] = std::min(m_fMin[j], value);
        m_nAlarmMark[j] = g_alarmFlags[b];
        m_nJumpMark[j] = g_mutationAlarmFlags[b];
    }
    m_bFirstValue = 0;
    m_bValuesComplete = 1;
}

void CBarIndicatorState::FeedBlock(const int16_t* const* blocks, const int* means, int positions,
                                   int samples) {
    if (!blocks || !means) return;
    m_bValuesComplete = 0;
    for (int j = 0; j < m_nChannelCount; ++j) {
        const int c = m_nChannels[j];
        const int k = ActivePosition(c);
        if (k < 0 || k >= positions || !blocks[k]) continue;
        const int16_t* row = blocks[k];
        for (int s = 0; s < samples; ++s) {
            // Counts are converted before they are compared, since a conversion of negative slope
            // turns the largest count into the smallest value.
            const float value = ConvertRawToValue(static_cast<float>(row[s]), c);
            // Only the very first sample of the first block seeds the extremes; later blocks widen
            // them.
            if (m_bFirstValue && s == 0) m_fMax[j] = m_fMin[j] = value;
            m_fMax[j] = std::max(m_fMax[j], value);
            m_fMin[j] = std::min(m_fMin[j], value);
        }
        m_fValue[j] = ConvertRawToValue(static_cast<float>(means[k]), c);
        m_nAlarmMark[j] = g_alarmFlags[c];
        m_nJumpMark[j] = g_mutationAlarmFlags[c];
    }
    m_bFirstValue = 0;
    m_bValuesComplete = 1;
}

int CBarIndicatorState::Columns(int clientWidth) { return std::max(1, clientWidth / kCellWidth); }

// Cells fill row by row. With a client 400 wide there are 5 columns, so i = 7 falls in column 2,
// row 1: the cell starts at (160, 130) and the bar spans (195, 155) to (205, 205).
RECT CBarIndicatorState::BarRect(int i, int clientWidth) {
    const int w = Columns(clientWidth);
    const int left = i % w * kCellWidth;
    const int top = i / w * kCellHeight;
    return RECT{left + kBarLeft, top + kBarTop, left + kBarLeft + kBarWidth, top + kBarTop + kBarHeight};
}

std::string CBarIndicatorState::TagText(int channel) { return StrFormat("CH%02d", channel + 1); }

int CBarIndicatorState::BarPixels(float v, float fs) {
    // A conversion of negative slope gives a negative full scale: the range
    // is its size. A value beyond it fills the bar and no more.
    const float range = std::fabs(fs);
    // Written as a negated comparison so that a NaN range is refused along with zero.
    if (!(range > 0.0f) || !std::isfinite(range) || !std::isfinite(v)) return 0;
    const float ratio = std::fabs(v / range);
    // The fraction is cut off: -2.5 against 5 gives 25 pixels, 12 against -5 gives the full 50.
    return static_cast<int>(std::min(ratio, 1.0f) * kBarHeight);
}

// The order is maximum, current, minimum; an index outside the arrays gives an empty vector, so
// check the size before indexing.
std::vector<std::string> CBarIndicatorState::ValueTexts(int i) const {
    if (i < 0 || i >= kMaxBars) return {};
    return {StrFormat("%.2f", static_cast<double>(m_fMax[i])),
            StrFormat("%.2f", static_cast<double>(m_fValue[i])),
            StrFormat("%.2f", static_cast<double>(m_fMin[i]))};
}
