/*
 * Turns the channel, type and alarm tables into command bytes, and the module reply back into
 * channel tables. Each builder overwrites the start of m_frame without clearing the rest, so the
 * returned length alone marks what is valid, and the caller must copy it before the next build.
 * ParseModuleReply expects m_reply to be filled already, and its result can change m_nQueryMode
 * and so the next query frame.
 */
#include "acquisition/CCommandSetEx.h"

#include <cstring>

#include "acquisition/AlarmSettings.h"
#include "model/ChannelModel.h"
#include "model/ChannelTypes.h"

// Channel 10 gives 0x81 and channel 13 gives 0xA1.
uint8_t CCommandSetEx::ModuleByte(int channel) {
    const int m = channel / 8;
    const int i = channel % 8;
    return static_cast<uint8_t>(m + (i < 4 ? 0x80 : 0xA0));
}

int CCommandSetEx::GetFullVoltageCode(int channel) const {
    if (channel < 0 || channel >= kMaxChannels) return 0;
    const ChannelRecord& r = g_ChannelTable[channel];
    if (r.type < 0 || static_cast<size_t>(r.type) >= g_pChannelTypes.size()) return 0;
    const ChannelTypeRecord& t = g_pChannelTypes[static_cast<size_t>(r.type)];
    if (r.rangeIndex < 0 || static_cast<size_t>(r.rangeIndex) >= t.fullVoltageCode.size()) return 0;
    return t.fullVoltageCode[static_cast<size_t>(r.rangeIndex)];
}

// Channels 4 to 7 all give g = 4 and thus the same word; codes 1, 0, 1, 1 make 1 + 4 + 8 = 13.
void CCommandSetEx::GetGainWord(int channel, int& word, int) {
    const int g = channel - channel % 4;
    word = GetFullVoltageCode(g) + 2 * GetFullVoltageCode(g + 1) + 4 * GetFullVoltageCode(g + 2) +
           8 * GetFullVoltageCode(g + 3);
}

int CCommandSetEx::BuildChannelFrame(int channel) {
    int word = 0;
    GetGainWord(channel, word, 0);
    const uint8_t f[8] = {0x76, 0x06, 0x72, 0xF4, ModuleByte(channel),
                          // The frame has one byte for the gain word: codes
                          // that make it larger than 255 (a range text
                          // without "=" is all code) are cut to the low byte.
                          static_cast<uint8_t>(word & 0xFF), 0x00, 0x7F};
    std::memcpy(m_frame, f, sizeof f);
    return sizeof f;
}

// For channel 5, M is 0xA0 and D is 2. With flag 0, E is 2 and X is 0x42; with flag 1, E is 0 and
// X is 0x40.
int CCommandSetEx::BuildOp75Frame(int channel, int flag) {
    const uint8_t M = ModuleByte(channel);
    const uint8_t D = static_cast<uint8_t>(1 << ((channel % 8) % 4));
    const uint8_t E = flag ? 0 : D;
    const uint8_t X = static_cast<uint8_t>(M ^ D ^ E ^ 0xE2);
    const uint8_t f[9] = {0x76, 0x06, 0x75, 0xE8, M, D, E, X, 0x7F};
    std::memcpy(m_frame, f, sizeof f);
    return sizeof f;
}

int CCommandSetEx::BuildBalanceFrame(int channel, int flag) { return BuildOp75Frame(channel, flag); }

int CCommandSetEx::BuildFrame10(int, int) {
    m_frame[0] = 0x10;
    return 1;
}

int CCommandSetEx::BuildFrame08(int, int, int, int, int, int) {
    m_frame[0] = 0x08;
    return 1;
}

int CCommandSetEx::BuildStartFrame(int, int, int, int, int) {
    uint8_t* f = m_frame;
    f[0] = 0x76;
    f[1] = 0x06;
    f[2] = 0x7C;
    f[3] = 0x00;
    f[4] = 0x00;
    f[5] = g_bAlarmSet ? static_cast<uint8_t>(g_nAlarmChannel & 0xFF) : 0x81;
    for (int b = 0; b < 8; ++b) {
        // The unsigned copy makes the shift yield the plain high byte: -2 goes out as FE FF.
        const uint16_t v = static_cast<uint16_t>(g_rawAlarmBands[b]);
        f[6 + 2 * b] = static_cast<uint8_t>(v & 0xFF);
        f[7 + 2 * b] = static_cast<uint8_t>(v >> 8);
    }
    f[22] = 0x7F;
    return kStartFrameLength;
}

int CCommandSetEx::BuildStopFrame(int) {
    m_frame[0] = 0x7D;
    return 1;
}

int CCommandSetEx::BuildQueryFrame() {
    const uint8_t f[8] = {0x76, 0x06, 0x71, 0x00, static_cast<uint8_t>(m_nQueryMode), 0x00, 0x00, 0x7F};
    std::memcpy(m_frame, f, sizeof f);
    return sizeof f;
}

int CCommandSetEx::BuildOutputStateFrame(int state) {
    m_frame[0] = 0x7E;
    m_frame[1] = static_cast<uint8_t>(state);
    return 2;
}

// Stream positions follow ascending slot numbers, not the order in the reply. The bytes 02 03 01
// 00 CF put slot 1 at positions 0 to 7 and slot 3 at 8 to 15, so g_channelCount becomes 16.
int CCommandSetEx::ParseModuleReply(int) {
    const int n = m_reply[0];
    // A zeroed buffer is refused here too, as its byte 2 is not 0xCF.
    if (n > kMaxInstruments || m_reply[n + 2] != 0xCF) return 0;
    std::memset(g_slotPresent, 0, sizeof g_slotPresent);
    std::memset(g_instrumentSlots, 0, sizeof g_instrumentSlots);
    // A slot number is an index into the 16-slot tables: larger ones are not
    // instruments of this bus, and a slot named twice is still one instrument.
    for (int j = 1; j <= n; ++j) {
        const int s = m_reply[j];
        if (s >= kMaxInstruments) continue;
        // Slot 0 stores 0, the same as an empty entry, so presence is read from g_slotPresent.
        g_instrumentSlots[s] = s;
        g_slotPresent[s] = 1;
    }
    int present = 0;
    for (int s = 0; s < kMaxInstruments; ++s) {
        if (!g_slotPresent[s]) continue;
        for (int i = 0; i < kChannelsPerInstrument; ++i) {
            const int c = s * kChannelsPerInstrument + i;
            g_channelList[present * kChannelsPerInstrument + i] = c;
            g_streamIndex[c] = present * kChannelsPerInstrument + i;
        }
        ++present;
    }
    g_channelCount = present * kChannelsPerInstrument;
    if (m_reply[n + 1] == 1) m_nQueryMode = 1;
    g_projectInstrumentCount = present;
    return present;
}
