#pragma once
// One simulated measuring instrument of the simulated bus: eight channels
// whose raw counts follow configured signals, the wire format in which it
// delivers a frame, the checks it makes on every command frame it receives and
// the settings those frames leave in it.
//
// Owned by CSimBusDriver and used only under the driver's lock.
#include <cstdint>

#include "platform/CSimBusConfig.h"

enum class SimFrameKind { Unknown, Address, Start, Stop, Query, Channel, Balance, OutputState, Byte10, Byte08 };

// A command frame as the instruments read it from the 32 data bytes of a write.
struct SimFrame {
    SimFrameKind kind = SimFrameKind::Unknown;
    int length = 0;      // bytes of the frame; 0 when the frame is not recognised
    bool valid = false;  // well formed: the instruments act on it
    int slot = -1;       // channel and balance frames: the addressed instrument
    int half = -1;       // 0: channels 0..3, 1: channels 4..7
    int gainWord = 0;    // channel frame
    int bit = -1;        // balance frame: the channel within its half
    bool balanceFlag = false;  // balance frame: E = 0
    int state = -1;      // output-state frame
    int queryMode = -1;  // query frame
    uint8_t alarmByte = 0;                 // start frame
    int16_t bands[8] = {};                 // start frame: the raw alarm bands
    uint8_t alarmTail[9] = {};             // start frame: the appended alarm bytes
    uint32_t offHigh = 0, offLow24 = 0;    // address frame
};

class CSimInstrument {
public:
    static constexpr int kFrameBytes = 16;
    static constexpr int kMaxRaw = 8191;

    CSimInstrument(int slot, const SimSignal signals[8], double frameRate);

    int Slot() const { return m_slot; }
    const SimSignal& Signal(int i) const { return m_signals[i]; }

    // Raw count of channel i (0..7) in frame k (counted from 0 at the start
    // frame), clamped to -8191..8191.
    int Value(int i, int64_t k) const;
    // The instrument's 16 bytes of frame k: quadruple q holds channel q in its
    // bytes 0 (low 7 bits) and 2 (high 7 bits) and channel q + 4 in bytes 1
    // and 3; 14-bit ones' complement; an overflow shows 0xBC as the low byte.
    void EncodeFrame(int64_t k, uint8_t out[kFrameBytes]) const;
    static uint16_t EncodeRaw(int value);

    static SimFrame ParseFrame(const uint8_t data[32]);

    // What the frames addressed to it have set.
    void ApplyChannelFrame(const SimFrame& f) { m_gainWord[f.half] = f.gainWord; }
    void ApplyBalanceFrame(const SimFrame& f);
    void SetOutputState(int state) { m_outputState = state; }
    int GainWord(int half) const { return m_gainWord[half]; }  // -1: none received
    int BalanceCount(int i) const { return m_balanceCount[i]; }
    bool LastBalanceFlag(int i) const { return m_balanceFlag[i]; }
    int OutputState() const { return m_outputState; }

private:
    int m_slot;
    double m_frameRate;
    SimSignal m_signals[8];
    int m_gainWord[2] = {-1, -1};
    int m_balanceCount[8] = {};
    bool m_balanceFlag[8] = {};
    int m_outputState = 0;
};
