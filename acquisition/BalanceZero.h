#pragma once
// Balancing, zero clearing and hardware initialisation over the detected
// channels: the bodies of the main frame's balance, clear-zero and
// initialise-hardware commands (their confirmation questions and the wait
// cursor stay with the commands).
//
// Balancing sends one balance frame per channel and then clears every
// accepted zero. The zero acquisition reads 200 frames from the device itself
// (outside any sampling thread) into g_zeroMean, g_zeroMin and g_zeroMax; the
// acceptance turns them into each channel's zeroValue, asking about channels
// whose zero is too large or unsteady; the zero file keeps the result.
//
// User-interface thread only, while neither sampling nor playback runs; the
// acquisition sets g_bSampling for its duration so that the other commands
// stay disabled, and every way out of it clears the flag again and closes the
// device. Status texts go to the caller's callback (status pane 0).
#include <functional>
#include <string>

class CInstrument;

struct ZeroBalanceContext {
    int measureMode = 0;       // 1: torsion test, whose direction channel is special
    int directionChannel = 0;  // global channel number
    float sampleFrequency = 0.0f;
    std::function<void(const std::string&)> status;  // status pane 0
    // Called while the work goes on (every channel, every read, before every
    // question): the caller's windows repaint there.
    std::function<void()> idle;
};

constexpr int kZeroFrames = 200;
constexpr int kZeroMaxEmptyReads = 10;

inline constexpr const char* kZeroFailedText = "清除零点失败，请检查仪器是否正常";
inline constexpr const char* kZeroTooLargeText = "通道不正常，零点太大。是否接受该通道的清零结果？";
inline constexpr const char* kZeroUnsteadyText = "通道不正常，信号不稳定。是否接受该通道的清零结果？";

// The balance loop: flag 0 for the direction channel of a torsion test, 1 for
// every other channel, 10 ms apart.
void BalanceChannels(CInstrument& instrument, const int* list, int count,
                     const ZeroBalanceContext& context);
// The balance command after its question: every detected channel balanced,
// then every zeroValue 0 and the zero file written. False when the file could
// not be written.
bool BalanceAll(CInstrument& instrument, const ZeroBalanceContext& context,
                const std::string& zeroFile);

// The 200-frame zero acquisition over the listed channels (positions by
// g_streamIndex in the active stream). On success the three zero tables of
// the listed channels hold the new results; on any failure they are as they
// were, the failure has been shown, and false is returned.
bool AcquireZero(CInstrument& instrument, const int* list, int count,
                 const ZeroBalanceContext& context);
// Each listed channel's zeroValue from the zero tables (questions through the
// message box; a No keeps the channel's value).
void AcceptZeroValues(const int* list, int count, const ZeroBalanceContext& context);
// The clear-zero command after its question: acquisition over the detected
// channels, acceptance and the zero file. A failed acquisition changes no
// zero value and leaves the zero file alone (false).
bool ClearZero(CInstrument& instrument, const ZeroBalanceContext& context,
               const std::string& zeroFile);

// Sends every detected channel's parameters, 5 ms apart.
void InitHardware(CInstrument& instrument, const ZeroBalanceContext& context);
