#pragma once
// The command-frame builder of the instruments: start, stop, query, channel
// (gain), balance and output-state frames byte by byte, and the parsing of the
// module reply into the active channel set (ChannelModel.h).
//
// Frame shape: 0x76 0x06, an operation byte, operands, the end byte 0x7F. A
// module byte addresses half an instrument: m + 0x80 for channels 0..3 of
// instrument m, m + 0xA0 for channels 4..7.
// The gain codes come from the channel-type table (ChannelTypes.h), read once
// from the hardware description. Used under the instrument's mutex; the start
// frame reads the alarm settings (AlarmSettings.h), ParseModuleReply writes the
// channel sets, so neither runs while a recording does.
#include "acquisition/CCommandSet.h"

class CCommandSetEx : public CCommandSet {
public:
    static constexpr int kStartFrameLength = 23;

    // The gain word of the channel's group of four: c(g) + 2c(g+1) + 4c(g+2) +
    // 8c(g+3), g the first channel of the group, c the range code.
    void GetGainWord(int channel, int& word, int unused) override;
    // 76 06 75 E8 M D E X 7F; see BuildOp75Frame.
    int BuildBalanceFrame(int channel, int flag) override;
    int BuildFrame10(int a, int b) override;  // 10
    // 76 06 7C 00 00 A, the eight raw alarm bands (little-endian), 7F;
    // A = the alarm channel's low byte with the alarm watch on, else 0x81.
    int BuildStartFrame(int a, int b, int c, int d, int e) override;
    int BuildFrame08(int a, int b, int c, int d, int e, int f) override;  // 08
    int BuildStopFrame(int unused) override;                              // 7D
    int BuildQueryFrame() override;  // 76 06 71 00 Q 00 00 7F, Q = m_nQueryMode
    // Reads the ModuleReply in the reply buffer: n, n slot numbers, a flag,
    // 0xCF. Fills g_slotPresent, g_instrumentSlots, g_channelList,
    // g_channelCount, g_streamIndex and g_projectInstrumentCount from the
    // distinct slots below 16 and returns their number; a reply of more than
    // 16 modules or without its end byte gives 0 and changes nothing.
    int ParseModuleReply(int unused) override;
    // 76 06 72 F4 M G 00 7F, G the gain word's low byte.
    int BuildChannelFrame(int channel) override;
    int BuildOutputStateFrame(int state) override;  // 7E S

    // The range code of the channel's range: the number after the first "="
    // of its range text, or the whole text's number without one; 0 when the
    // channel, its type or its range is not in the hardware description.
    int GetFullVoltageCode(int channel) const;
    // The balance frame: D = the channel's bit in its group of four, E = 0
    // when `flag` is set, else D; X = M ^ D ^ E ^ 0xE2 (the exclusive-or of
    // bytes 2 to 6 and the end byte). Returns 9.
    int BuildOp75Frame(int channel, int flag);
    static uint8_t ModuleByte(int channel);

    int m_nQueryMode = 2;
};
