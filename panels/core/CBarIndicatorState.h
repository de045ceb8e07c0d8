#pragma once
// The display-free half of a bar-indicator view: the channels it shows (up to
// 32, in display order), their current values, maxima and minima since the
// start of the live display, full scales, alarm limits and marks, the bar
// rectangles of the last drawing and the twelve colours; the rules that fill
// them (channel list from the profile text, the channels' limits, the colours
// of section "BarColors") and the live feeding of a recorded frame or of a
// played-back block.
//
// The Qt widget CBarIndicatorView derives from this class and adds the
// drawing and the commands.
//
// Threads: the user-interface thread owns the object. The sampling and
// playback threads call FeedFrame and FeedBlock, and draw, only while holding
// g_csData; the user-interface thread holds g_csData when it changes the
// channel list. Nothing here takes the lock itself.
#include <cstdint>
#include <string>
#include <vector>

#include "views/core/GraphTypes.h"

class CBarIndicatorState {
public:
    static constexpr int kMaxBars = 32;
    // One cell per channel: 80 x 130 pixels; its bar 10 x 50 pixels at
    // (35, 25) inside the cell.
    static constexpr int kCellWidth = 80;
    static constexpr int kCellHeight = 130;
    static constexpr int kBarLeft = 35;
    static constexpr int kBarTop = 25;
    static constexpr int kBarWidth = 10;
    static constexpr int kBarHeight = 50;

    // The colours in the order of the view's members.
    enum ColorIndex {
        kBarBack,
        kBarFore,
        kMaxFore,
        kMinFore,
        kBarFrame,
        kBarScale,
        kBarPost,
        kViewBack,
        kChannelTag,
        kValMax,
        kValMin,
        kValNow,
        kColorCount
    };
    // Profile key and default of each colour (section "BarColors").
    static const char* ColorKey(int index);
    static COLORREF ColorDefault(int index);
    static constexpr const char* kColorSection = "BarColors";
    static constexpr const char* kChannelSection = "BarChannel";

    CBarIndicatorState();
    virtual ~CBarIndicatorState() = default;

    // The construction's steps: value arrays 0, channels from the profile key
    // "BarView<registeredBarViews + 1>", their limits, the alarm marks while a
    // recording or playback runs, the colours, first-value flag 1.
    void InitBarState(int registeredBarViews);

    // Reads "BarChannel"/"BarView<n>" and takes its channels (SetChannelText).
    int LoadBarChannels(int n);
    // Consecutive three-digit global channel numbers: every complete group
    // that names an active channel is taken (at most 32, later ones are
    // ignored). An empty text takes the first min(g_channelCount, 32) active
    // channels in active order. Returns the channel count.
    int SetChannelText(const std::string& text);
    // The text of the shown channels in the same form ("000001017").
    std::string GetChannelText() const;
    // The chosen channels of the signal dialog (flags by global channel
    // number): ascending, at most 32. Then their limits.
    void SetChosenChannels(const int chosen[128]);
    // fullScale, alarmEnabled and alarmUpperLimit of every shown channel.
    void CacheChannelLimits();

    void LoadBarColors();
    void SaveBarColors() const;

    // One kept frame of a recording, raw counts by active position: value,
    // maximum, minimum, alarm and jump marks of every shown channel.
    void FeedFrame(const int16_t* cur, int positions);
    // One played-back block of `samples` raw counts by active position and
    // the block means: the extremes follow every sample, the shown value is
    // the block mean's.
    void FeedBlock(const int16_t* const* blocks, const int* means, int positions, int samples);

    // The cell geometry: bar rectangle of channel i in a client `width` wide.
    static RECT BarRect(int i, int clientWidth);
    // Columns per row (client width / 80, at least 1).
    static int Columns(int clientWidth);
    // The tag of a global channel: "CH%02d" of channel + 1.
    static std::string TagText(int channel);
    // Pixels of a bar for value v against full scale fs: |v / fs| of the
    // bar's 50, no more than the whole bar; 0 without a full scale or a
    // number. The value itself is never changed: the texts show it.
    static int BarPixels(float v, float fs);
    // The maximum, current-value and minimum texts of bar i ("%.2f", signed).
    std::vector<std::string> ValueTexts(int i) const;

    // ---- members (the live code and the dialogs use them directly) ----
    int m_nChannelCount = 0;
    int m_nChannels[kMaxBars] = {};
    float m_fValue[kMaxBars] = {};
    float m_fFullScale[kMaxBars] = {};
    float m_fMax[kMaxBars] = {};
    float m_fMin[kMaxBars] = {};
    float m_fAlarmLimit[kMaxBars] = {};
    int m_nAlarmEnabled[kMaxBars] = {};
    int m_nAlarmMark[kMaxBars] = {};
    // The channel's jump alarm, taken with the alarm mark: both stay on the
    // bars after the run, when the run's alarm tables are cleared.
    int m_nJumpMark[kMaxBars] = {};
    RECT m_rcBar[kMaxBars] = {};
    COLORREF m_colors[kColorCount] = {};
    int m_bValuesComplete = 0;
    int m_bFirstValue = 1;

private:
    void AppendChannel(int channel);
};
