// The command frames byte by byte, the gain word and range codes, and the
// module reply that fills the active channel set.
#include "acquisition/CCommandSetEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/AlarmSettings.h"
#include "model/ChannelModel.h"
#include "model/ChannelTypes.h"

namespace {

// Widens the first n frame bytes to int, so a mismatch prints as numbers. Pass the length the
// builder returned.
std::vector<int> Bytes(const CCommandSet& b, int n) {
    return std::vector<int>(b.FrameBuffer(), b.FrameBuffer() + n);
}

// The command set reads its inputs from globals, so the fixture saves the channel types and alarm
// settings, zeroes type and range of each channel, and resets the channel sets before and after a
// test.
class CommandSetEx : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedTypes = g_pChannelTypes;
        ResetChannelSets();
        for (int c = 0; c < kMaxChannels; ++c) {
            g_ChannelTable[c].type = 0;
            g_ChannelTable[c].rangeIndex = 0;
        }
        ChannelTypeRecord volt;
        volt.fullVoltage = {"5000=0", "2500=1", "1000=2", "500=3"};
        volt.fullVoltageCode = {0, 1, 2, 3};
        volt.fullVoltageCount = 4;
        ChannelTypeRecord bare;  // range texts without "=": the whole value is the code
        bare.fullVoltage = {"5000", "20"};
        bare.fullVoltageCode = {5000, 20};
        bare.fullVoltageCount = 2;
        // The position in this list is the type number: 0 selects volt with the codes 0 to 3, 1
        // selects bare with 5000 and 20.
        g_pChannelTypes = {volt, bare};
        m_alarm = g_bAlarmSet;
        m_alarmChannel = g_nAlarmChannel;
        std::memcpy(m_bands, g_rawAlarmBands, sizeof m_bands);
    }
    void TearDown() override {
        g_pChannelTypes = m_savedTypes;
        g_bAlarmSet = m_alarm;
        g_nAlarmChannel = m_alarmChannel;
        std::memcpy(g_rawAlarmBands, m_bands, sizeof m_bands);
        ResetChannelSets();
    }
    // Assigns ranges[i] to channel first + i and leaves the other channels alone. The indices are
    // not checked, so first plus the list's length must stay within the channel table.
    void SetRanges(int first, std::vector<int> ranges, int type = 0) {
        for (size_t i = 0; i < ranges.size(); ++i) {
            g_ChannelTable[first + static_cast<int>(i)].type = type;
            g_ChannelTable[first + static_cast<int>(i)].rangeIndex = ranges[i];
        }
    }
    // Puts a module reply into the reply buffer.
    void Reply(std::vector<int> bytes) {
        // Clearing the whole buffer first keeps slots or an end byte of an earlier, longer reply
        // from completing a shorter one.
        std::memset(b.ReplyBuffer(), 0, CCommandSet::kReplyBufferSize);
        for (size_t i = 0; i < bytes.size(); ++i) b.ReplyBuffer()[i] = static_cast<uint8_t>(bytes[i]);
    }
    // Marks the channel maps so that an untouched map can be recognised.
    void FillMapsWithSentinels() {
        for (int i = 0; i < kMaxChannels; ++i) {
            g_channelList[i] = 77;
            g_streamIndex[i] = 77;
        }
        for (int s = 0; s < kMaxInstruments; ++s) {
            g_slotPresent[s] = 77;
            g_instrumentSlots[s] = 77;
        }
        // 77 is no possible count, since channels come in eights and there are at most sixteen
        // instruments. In the channel maps it is also a real channel number (slot 9, channel 5),
        // so untouched maps are checked at index 0, where it cannot occur.
        g_channelCount = 77;
        g_projectInstrumentCount = 77;
    }

    CCommandSetEx b;

private:
    std::vector<ChannelTypeRecord> m_savedTypes;
    int32_t m_alarm = 0;
    int16_t m_alarmChannel = 0;
    int16_t m_bands[8] = {};
};

// The low bits hold the instrument, channel / 8, and 0x20 marks the upper four of its eight
// channels. Channel 13 is instrument 1, channel 5, hence 0x80 + 0x20 + 1 = 0xA1.
TEST_F(CommandSetEx, ModuleByteAddressesHalfAnInstrument) {
    struct Case {
        int channel;
        int module;
    } cases[] = {{0, 0x80}, {3, 0x80}, {4, 0xA0}, {7, 0xA0}, {8, 0x81},
                 {13, 0xA1}, {120, 0x8F}, {127, 0xAF}};
    for (const Case& c : cases) EXPECT_EQ(CCommandSetEx::ModuleByte(c.channel), c.module) << c.channel;
}

TEST_F(CommandSetEx, GainWordWeighsTheFourCodesOfTheGroup) {
    SetRanges(12, {1, 0, 1, 1});  // codes 1, 0, 1, 1: 1 + 0 + 4 + 8
    // The group starts at the channel rounded down to a multiple of four, so each of its members
    // yields the same word.
    for (int channel = 12; channel < 16; ++channel) {
        int word = -1;
        b.GetGainWord(channel, word, 0);
        EXPECT_EQ(word, 13) << channel;
    }
    // The weights 1, 2, 4 and 8 multiply whole codes and the products are added. Codes above 1
    // therefore overlap, and the codes cannot be read back out of the word.
    SetRanges(0, {3, 2, 1, 0});  // 3 + 4 + 4 + 0
    int word = -1;
    b.GetGainWord(2, word, 0);
    EXPECT_EQ(word, 11);
    EXPECT_EQ(b.GetFullVoltageCode(0), 3);
    EXPECT_EQ(b.GetFullVoltageCode(1), 2);
}

// Type 9 lies beyond the two records, index 4 is one past the four ranges, and 128 is one past the
// last channel. Such lookups must fall back to 0 instead of indexing the tables.
TEST_F(CommandSetEx, RangeCodeIsZeroForAnUnknownTypeOrRange) {
    g_ChannelTable[5].type = 9;
    g_ChannelTable[6].rangeIndex = 4;
    g_ChannelTable[7].rangeIndex = -1;
    EXPECT_EQ(b.GetFullVoltageCode(5), 0);
    EXPECT_EQ(b.GetFullVoltageCode(6), 0);
    EXPECT_EQ(b.GetFullVoltageCode(7), 0);
    EXPECT_EQ(b.GetFullVoltageCode(-1), 0);
    EXPECT_EQ(b.GetFullVoltageCode(128), 0);
}

TEST_F(CommandSetEx, RangeCodesComeFromTheTableNotFromTheFile) {
    // The table holds the codes read once; changing a range text afterwards
    // changes nothing (the hardware description is not read again per frame).
    SetRanges(0, {2, 2, 2, 2});
    g_pChannelTypes[0].fullVoltage[2] = "1000=9";
    int word = 0;
    b.GetGainWord(0, word, 0);
    // Code 2 under the weights 1 + 2 + 4 + 8 gives 30. Had the changed text been parsed again,
    // code 9 would have given 135.
    EXPECT_EQ(word, 2 * 15);
}

TEST_F(CommandSetEx, ChannelFrameByteByByte) {
    SetRanges(12, {1, 0, 1, 1});
    ASSERT_EQ(b.BuildChannelFrame(13), 8);
    // Byte 4 is the module byte and byte 5 the gain word of the group. The 0x0D is 1 + 4 + 8 from
    // the codes and matches channel number 13 by coincidence.
    EXPECT_EQ(Bytes(b, 8), (std::vector<int>{0x76, 0x06, 0x72, 0xF4, 0xA1, 0x0D, 0x00, 0x7F}));
    ASSERT_EQ(b.BuildChannelFrame(0), 8);
    EXPECT_EQ(Bytes(b, 8), (std::vector<int>{0x76, 0x06, 0x72, 0xF4, 0x80, 0x00, 0x00, 0x7F}));
}

TEST_F(CommandSetEx, GainWordAboveOneByteIsCutToItsLowByte) {
    // "5000" has no "=": its code is 5000, the group's word 75000 = 0x124F8,
    // of which the frame's one gain byte keeps 0xF8.
    SetRanges(0, {0, 0, 0, 0}, 1);
    int word = 0;
    b.GetGainWord(0, word, 0);
    // GetGainWord returns the full sum, 5000 * 15. The cut happens when the frame is built.
    EXPECT_EQ(word, 75000);
    ASSERT_EQ(b.BuildChannelFrame(1), 8);
    EXPECT_EQ(b.FrameBuffer()[5], 0xF8);
    // 20 + 2*20 + 4*20 + 8*20 = 300 = 0x12C: 0x2C.
    SetRanges(0, {1, 1, 1, 1}, 1);
    ASSERT_EQ(b.BuildChannelFrame(3), 8);
    EXPECT_EQ(b.FrameBuffer()[5], 0x2C);
}

// Byte 5 has one bit set for the channel within its module, 1 << (channel % 4). Byte 6 repeats
// that bit for flag 0 and is 0 for the nonzero flags tried here, so 5 acts like 1.
TEST_F(CommandSetEx, BalanceFramesByteByByte) {
    struct Case {
        int channel, flag;
        std::vector<int> bytes;
    } cases[] = {
        {13, 1, {0x76, 0x06, 0x75, 0xE8, 0xA1, 0x02, 0x00, 0x41, 0x7F}},
        {0, 0, {0x76, 0x06, 0x75, 0xE8, 0x80, 0x01, 0x01, 0x62, 0x7F}},
        {7, 1, {0x76, 0x06, 0x75, 0xE8, 0xA0, 0x08, 0x00, 0x4A, 0x7F}},
        {7, 0, {0x76, 0x06, 0x75, 0xE8, 0xA0, 0x08, 0x08, 0x42, 0x7F}},
        {126, 5, {0x76, 0x06, 0x75, 0xE8, 0xAF, 0x04, 0x00, 0xAF ^ 0x04 ^ 0xE2, 0x7F}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(b.BuildBalanceFrame(c.channel, c.flag), 9);
        EXPECT_EQ(Bytes(b, 9), c.bytes) << c.channel << " flag " << c.flag;
        // The check byte is the exclusive-or of bytes 2 to 6 and the end byte.
        int x = 0;
        // For channel 13 with flag 1 the bytes 75 E8 A1 02 00 combine to 0x3E, and the end byte
        // 0x7F turns that into 0x41.
        for (int i = 2; i <= 6; ++i) x ^= b.FrameBuffer()[i];
        EXPECT_EQ(b.FrameBuffer()[7], x ^ 0x7F);
        // Both builders must give identical bytes for the same channel and flag.
        ASSERT_EQ(b.BuildOp75Frame(c.channel, c.flag), 9);
        EXPECT_EQ(Bytes(b, 9), c.bytes);
    }
}

// Six header bytes, eight band words and the end byte make 23. Byte 5 is 0x81 while the watch is
// off and the alarm channel's low byte while it is on. The five arguments do not affect the frame.
TEST_F(CommandSetEx, StartFrameWithTheAlarmWatchOffAndOn) {
    g_bAlarmSet = 0;
    g_nAlarmChannel = 0x105;
    const int16_t bands[8] = {1000, -1000, 0, 0, -8191, 8191, 0x1234, 1};
    std::memcpy(g_rawAlarmBands, bands, sizeof bands);
    ASSERT_EQ(b.BuildStartFrame(1, 2, 3, 4, 5), 23);
    // The bands go out low byte first in two's complement: -1000 is 0xFC18, sent as 18 FC, and
    // -8191 is 0xE001, sent as 01 E0.
    const std::vector<int> tail = {0xE8, 0x03, 0x18, 0xFC, 0x00, 0x00, 0x00, 0x00,
                                   0x01, 0xE0, 0xFF, 0x1F, 0x34, 0x12, 0x01, 0x00, 0x7F};
    std::vector<int> expected = {0x76, 0x06, 0x7C, 0x00, 0x00, 0x81};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Bytes(b, 23), expected);
    g_bAlarmSet = 1;
    ASSERT_EQ(b.BuildStartFrame(0, 0, 0, 0, 0), 23);
    expected[5] = 0x05;  // the alarm channel's low byte
    EXPECT_EQ(Bytes(b, 23), expected);
}

// Byte 4 of the query is the query mode, 2 on a fresh object. The stop and output state frames
// carry no 0x7F end byte, so their length comes from the return value alone.
TEST_F(CommandSetEx, ShortFramesByteByByte) {
    ASSERT_EQ(b.BuildQueryFrame(), 8);
    EXPECT_EQ(Bytes(b, 8), (std::vector<int>{0x76, 0x06, 0x71, 0x00, 0x02, 0x00, 0x00, 0x7F}));
    ASSERT_EQ(b.BuildStopFrame(9), 1);
    EXPECT_EQ(b.FrameBuffer()[0], 0x7D);
    for (int state = 0; state <= 3; ++state) {
        ASSERT_EQ(b.BuildOutputStateFrame(state), 2);
        EXPECT_EQ(Bytes(b, 2), (std::vector<int>{0x7E, state}));
    }
    ASSERT_EQ(b.BuildFrame10(1, 2), 1);
    EXPECT_EQ(b.FrameBuffer()[0], 0x10);
    ASSERT_EQ(b.BuildFrame08(1, 2, 3, 4, 5, 6), 1);
    EXPECT_EQ(b.FrameBuffer()[0], 0x08);
}

// The base class returns length 0 from these builders and leaves the caller's gain word as it was,
// which the 42 makes visible.
TEST_F(CommandSetEx, DefaultBuilderBuildsNothing) {
    CCommandSet base;
    int word = 42;
    base.GetGainWord(0, word, 0);
    EXPECT_EQ(word, 42);
    EXPECT_EQ(base.BuildBalanceFrame(0, 0), 0);
    EXPECT_EQ(base.BuildStartFrame(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(base.BuildStopFrame(0), 0);
    EXPECT_EQ(base.BuildQueryFrame(), 0);
    EXPECT_EQ(base.ParseModuleReply(0), 0);
    EXPECT_EQ(base.BuildChannelFrame(0), 0);
    EXPECT_EQ(base.BuildOutputStateFrame(1), 0);
}

struct ReplyCase {
    const char* name;
    std::vector<int> reply;
    // Counts distinct slots below 16, which can be fewer than the number in the reply's first
    // byte.
    int modules;
    std::vector<int> slots;  // present slots in order
};

// A reply is a count n, n slot bytes, a flag byte and 0xCF at index n + 2. Slots end up in
// ascending order whatever their order in the reply, and a well-formed reply with no usable slot
// still clears the old set.
TEST_F(CommandSetEx, ModuleReplyFillsTheChannelSet) {
    const ReplyCase cases[] = {
        {"two modules", {0x02, 0x00, 0x03, 0x00, 0xCF}, 2, {0, 3}},
        {"slots in any order", {0x02, 0x03, 0x00, 0x00, 0xCF}, 2, {0, 3}},
        {"a slot named twice is one module", {0x03, 0x01, 0x01, 0x02, 0x00, 0xCF}, 2, {1, 2}},
        {"slots of 16 or more are not on this bus", {0x03, 0x00, 0x10, 0xFF, 0x00, 0xCF}, 1, {0}},
        {"no valid slot", {0x01, 0x20, 0x00, 0xCF}, 0, {}},
        {"no module", {0x00, 0x00, 0xCF}, 0, {}},
        {"sixteen modules",
         {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0x00, 0xCF},
         16,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillMapsWithSentinels();
        Reply(c.reply);
        EXPECT_EQ(b.ParseModuleReply(0), c.modules);
        EXPECT_EQ(g_projectInstrumentCount, c.modules);
        EXPECT_EQ(g_channelCount, 8 * c.modules);
        for (int s = 0; s < kMaxInstruments; ++s) {
            bool present = false;
            for (int p : c.slots) present |= p == s;
            EXPECT_EQ(g_slotPresent[s], present ? 1 : 0) << s;
            // An absent slot and slot 0 both hold 0 here, so presence has to be read from
            // g_slotPresent.
            EXPECT_EQ(g_instrumentSlots[s], present ? s : 0) << s;
        }
        for (size_t p = 0; p < c.slots.size(); ++p)
            for (int i = 0; i < 8; ++i) {
                // k is the dense position in the stream, channel the physical number. With slots 0
                // and 3, position 10 is channel 26, and the two maps must be inverses of each
                // other.
                const int k = static_cast<int>(p) * 8 + i;
                const int channel = c.slots[p] * 8 + i;
                EXPECT_EQ(g_channelList[k], channel);
                EXPECT_EQ(g_streamIndex[channel], k);
            }
    }
}

TEST_F(CommandSetEx, BadModuleReplyChangesNothing) {
    // The third reply has its 0xCF at the right place, index 17 + 2, so the count above sixteen is
    // what refuses it.
    const std::vector<int> bad[] = {
        {0x02, 0x00, 0x03, 0x00, 0xCE},                          // end byte missing
        {0x02, 0x00, 0x03, 0xCF, 0x00},                          // end byte one early
        {17, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 0, 0xCF},  // 17 modules
        {0xFF},
    };
    for (const auto& reply : bad) {
        FillMapsWithSentinels();
        Reply(reply);
        // 0 is also the result of a valid reply without modules. The untouched sentinels are what
        // tell a refused reply apart.
        EXPECT_EQ(b.ParseModuleReply(0), 0);
        EXPECT_EQ(g_channelCount, 77);
        EXPECT_EQ(g_projectInstrumentCount, 77);
        EXPECT_EQ(g_channelList[0], 77);
        EXPECT_EQ(g_streamIndex[0], 77);
        EXPECT_EQ(g_slotPresent[0], 77);
        EXPECT_EQ(b.m_nQueryMode, 2);
    }
}

// With one module the flag is at index 2. Flag 1 moves the mode from 2 to 1, and a later 0 does
// not move it back.
TEST_F(CommandSetEx, ReplyFlagOneSwitchesTheQueryMode) {
    Reply({0x01, 0x00, 0x02, 0xCF});  // another flag leaves the mode
    ASSERT_EQ(b.ParseModuleReply(0), 1);
    EXPECT_EQ(b.m_nQueryMode, 2);
    Reply({0x01, 0x00, 0x01, 0xCF});
    ASSERT_EQ(b.ParseModuleReply(0), 1);
    EXPECT_EQ(b.m_nQueryMode, 1);
    ASSERT_EQ(b.BuildQueryFrame(), 8);
    // The new mode shows up in byte 4 of the next query.
    EXPECT_EQ(b.FrameBuffer()[4], 0x01);
    Reply({0x01, 0x00, 0x00, 0xCF});  // the mode stays 1
    ASSERT_EQ(b.ParseModuleReply(0), 1);
    EXPECT_EQ(b.m_nQueryMode, 1);
}

}  // namespace
