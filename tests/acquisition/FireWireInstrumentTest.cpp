// The FireWire instrument against the simulated bus: opening with its failure
// codes, closing, the write request, detection, start and stop frames and the
// decoding of the sample stream.
#include "acquisition/CFireWireInstrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "acquisition/AlarmSettings.h"
#include "acquisition/CCommandSetEx.h"
#include "InstrumentTestSupport.h"
#include "model/ChannelModel.h"
#include "platform/CProfile.h"
#include "platform/CSimInstrument.h"
#include "platform/Driver1394.h"
#include "platform/Events.h"
#include "platform/IniFile.h"

namespace {

using insttest::BusFixture;
using insttest::HexOf;
using insttest::LoggedBytes;
using insttest::LoggedNames;
using std::chrono::milliseconds;

// Adds an initialised instrument to the bus fixture and preserves the alarm globals that the start
// frame is built from.
class FireWire : public BusFixture {
protected:
    void SetUp() override {
        BusFixture::SetUp();
        m_alarm = g_bAlarmSet;
        m_alarmChannel = g_nAlarmChannel;
        m_upper = g_fAlarmUpperLimit;
        m_lower = g_fAlarmLowerLimit;
        // Created after the base SetUp, so that the simulated bus is in place before the
        // instrument exists.
        inst = std::make_unique<CFireWireInstrument>();
        ASSERT_EQ(inst->Init(0, 0, 0, 2, 0, 0), 1);
    }
    void TearDown() override {
        // The destructor closes the device, so the instrument has to go before the base fixture
        // takes the bus down.
        inst.reset();
        g_bAlarmSet = m_alarm;
        g_nAlarmChannel = m_alarmChannel;
        g_fAlarmUpperLimit = m_upper;
        g_fAlarmLowerLimit = m_lower;
        ResetChannelSets();
        BusFixture::TearDown();
    }
    // A fresh instrument on a bus of this configuration.
    void Rebuild(const CSimBusConfig& c) {
        // The old instrument closes its handle before the bus is configured again.
        inst.reset();
        Configure(c);
        inst = std::make_unique<CFireWireInstrument>();
        ASSERT_EQ(inst->Init(0, 0, 0, 2, 0, 0), 1);
    }

    std::unique_ptr<CFireWireInstrument> inst;

private:
    int32_t m_alarm = 0;
    int16_t m_alarmChannel = 0;
    float m_upper = 0, m_lower = 0;
};

// --- Decoding -------------------------------------------------------------

TEST(FireWireDecode, ValueEdgeCases) {
    // Each byte carries seven bits, low byte first, forming a 14-bit ones' complement number. With
    // bit 13 set the value is the word minus 0x3FFF, so 0x2000 gives 8192 - 16383 = -8191. A 0xBC
    // in either byte stands for an overflow and decodes to 0.
    struct Case {
        uint8_t low, high;
        int value;
    } cases[] = {
        {0x05, 0x01, 133},     // (1 << 7) | 5
        {0x00, 0x00, 0},
        {0x7F, 0x3F, 8191},    // 0x1FFF
        {0x00, 0x40, -8191},   // 0x2000
        {0x7E, 0x7F, -1},      // 0x3FFE, ones' complement of 1
        {0x7F, 0x7F, 0},       // 0x3FFF is the negative zero
        {0xBC, 0x00, 0},       // overflow marker in the low byte: 0x3FFF
        {0x00, 0xBC, 0},       // and in the high byte
        {0xBC, 0xBC, 0},
        {0x85, 0x81, 133},     // the top bit of each byte is not part of the value
        {0x3C, 0x3C, 0x3C << 7 | 0x3C},  // 0x3C is not the marker
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFireWireInstrument::DecodeValue(c.low, c.high), c.value)
            << std::hex << int(c.low) << " " << int(c.high);
}

TEST(FireWireDecode, EveryValueOfTheSimulatorComesBack) {
    // Covers the full 14-bit ones' complement range. Splitting the word into seven-bit halves
    // keeps both bytes at or below 0x7F, so no ordinary value can look like the 0xBC marker.
    for (int v = -8191; v <= 8191; ++v) {
        const uint16_t w = CSimInstrument::EncodeRaw(v);
        ASSERT_EQ(CFireWireInstrument::DecodeValue(w & 0x7F, (w >> 7) & 0x7F), v);
    }
}

TEST(FireWireDecode, FirstQuadrupleGivesChannelsZeroAndFour) {
    CFireWireInstrument inst;
    // Two channels are interleaved in four bytes: bytes 0 and 2 are the low and high half of
    // channel 0, bytes 1 and 3 those of channel 4. Here channel 0 reads (1 << 7) | 5 = 133.
    uint8_t raw[16] = {0x05, 0x00, 0x01, 0x00};
    const float zero[8] = {0.0f, 0, 0, 0, 0, 0, 0, 0};
    float out[8];
    inst.Decode(8, 1, zero, raw, out);
    EXPECT_EQ(out[0], 133.0f);
    EXPECT_EQ(out[4], 0.0f);
    // The zero value is subtracted after decoding: 133 - 33 = 100 for channel 0, and 0 - 2.5 for
    // channel 4.
    const float zero2[8] = {33.0f, 0, 0, 0, 2.5f, 0, 0, 0};
    inst.Decode(8, 1, zero2, raw, out);
    EXPECT_EQ(out[0], 100.0f);
    EXPECT_EQ(out[4], -2.5f);
}

TEST(FireWireDecode, ChannelMajorOutputOverGroupsOfEight) {
    // 16 channels, 3 frames: value of position c in frame s = 100 * s + c - 8,
    // with position 9 of frame 1 carrying the overflow marker.
    const int channels = 16, frames = 3;
    std::vector<uint8_t> raw(static_cast<size_t>(frames * channels * 2));
    // Frame 0 runs from -8 to 7, so both signs pass through the decoder.
    auto value = [](int s, int c) { return 100 * s + c - 8; };
    for (int s = 0; s < frames; ++s)
        for (int c = 0; c < channels; ++c) {
            const uint16_t w = CSimInstrument::EncodeRaw(value(s, c));
            const int j = c % 8;
            // A frame takes 32 bytes, a group of eight 16, and a quadruple 4, with channels 4 to 7
            // of a group on the odd bytes. Position 13 of frame 1 has its low byte at 32 + 16 + 4
            // + 1 = 53 and its high byte two further on, at 55.
            const size_t at = static_cast<size_t>(s * 32 + (c / 8) * 16 + 4 * (j % 4) + (j < 4 ? 0 : 1));
            raw[at] = w & 0x7F;
            raw[at + 2] = (w >> 7) & 0x7F;
        }
    // Byte 52 is the low byte of that sample. Its high byte keeps ordinary data, so one marked
    // byte must be enough to void the value.
    raw[32 + 16 + 4 * 1 + 0] = 0xBC;  // frame 1, position 9 (group 1, j = 1)
    std::vector<float> zero(channels);
    for (int c = 0; c < channels; ++c) zero[static_cast<size_t>(c)] = 0.5f * c;
    // No expected result comes near -1e9, so an output that Decode skips is noticed.
    std::vector<float> out(static_cast<size_t>(frames * channels), -1e9f);
    CFireWireInstrument inst;
    inst.Decode(channels, frames, zero.data(), raw.data(), out.data());
    for (int c = 0; c < channels; ++c)
        for (int s = 0; s < frames; ++s) {
            // The zero value is subtracted from an overflowed sample too: position 9 in frame 1
            // becomes 0 - 4.5 rather than 101 - 4.5. These multiples of 0.5 are exact in float,
            // which permits the comparison by equality.
            const float expected = (s == 1 && c == 9 ? 0.0f : static_cast<float>(value(s, c))) - 0.5f * c;
            // The input is ordered by frame, the output by channel. Position 9 of frame 1 lands at
            // 9 * 3 + 1 = 28.
            EXPECT_EQ(out[static_cast<size_t>(c * frames + s)], expected) << "c " << c << " s " << s;
        }
}

// A zero frame or channel count must leave the output alone, and a null zero array means that
// nothing is subtracted.
TEST(FireWireDecode, NothingToDecodeWritesNothing) {
    CFireWireInstrument inst;
    uint8_t raw[16] = {1, 2, 3, 4};
    float out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    inst.Decode(8, 0, nullptr, raw, out);
    inst.Decode(0, 1, nullptr, raw, out);
    for (float v : out) EXPECT_EQ(v, 7.0f);
    CInstrument* base = &inst;
    base->Decode(8, 1, nullptr, raw, out);  // the FireWire version runs through the interface
    // Bytes 0 and 2 are 1 and 3, so channel 0 is 3 * 128 + 1 = 385.
    EXPECT_EQ(out[0], static_cast<float>(3 << 7 | 1));
}

// --- The simple operations --------------------------------------------------

TEST_F(FireWire, ErrorTextsOfOpen) {
    const char* texts[] = {"",
                           "打开设备错误",
                           "获取1394设备地址失败",
                           "获取计算机1394端点地址失败",
                           "发送事件句柄失败",
                           "发送结束句柄失败",
                           "计算机1394端点分配DMA地址失败",
                           "配置1394设备失败",
                           ""};
    // The index is the code Open returns. Success, the first code past the table and a negative
    // code all give an empty text.
    for (int code = 0; code <= 8; ++code) EXPECT_EQ(inst->GetErrorText(code), texts[code]) << code;
    EXPECT_EQ(inst->GetErrorText(-1), "");
}

TEST_F(FireWire, BlockCountAndInit) {
    int a = 0, b = 0;
    // The second result rounds up to whole blocks of 1024: 1025 needs 2, while exactly 1024 needs
    // 1.
    inst->GetBlockCount(4, 1025, a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2);
    inst->GetBlockCount(0, 1024, a, b);
    EXPECT_EQ(b, 1);
    ASSERT_NE(inst->CommandSet(), nullptr);
    EXPECT_EQ(inst->m_nReadSize, 4096);
    EXPECT_EQ(inst->m_nBlockCount, 2);
}

// The operations must not open the device themselves: they fail without a driver request. Close
// still returns 1 when there is nothing to close.
TEST_F(FireWire, EverythingFailsWhileTheDeviceIsNotOpen) {
    const uint8_t frame[2] = {0x7E, 0x00};
    EXPECT_FALSE(inst->IsOpen());
    EXPECT_FALSE(inst->WriteCommand(2, frame));
    EXPECT_FALSE(inst->SendBytes(2, frame));
    EXPECT_FALSE(inst->Start(200.0f));
    EXPECT_FALSE(inst->Stop());
    EXPECT_EQ(inst->DetectInstruments(), 0);
    uint8_t buf[4096];
    // Starts at 99 to show that a failed read sets the byte count to 0.
    uint32_t bytes = 99;
    EXPECT_FALSE(inst->ReadSamples(buf, sizeof buf, &bytes));
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(inst->Close(), 1);
    // Nothing reached the driver.
    EXPECT_TRUE(bus->LogLines().empty());
}

// --- Open ----------------------------------------------------------------------

TEST_F(FireWire, OpenSetsUpNodeEventsRangeAndAddress) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    // The clock is simulated, so this adds up the requested waits and the test does not really
    // sleep.
    EXPECT_EQ(clock.Slept(), milliseconds(200));  // after the range and the address frame
    EXPECT_TRUE(inst->IsOpen());
    EXPECT_TRUE(inst->IsConfigured());
    EXPECT_TRUE(bus->IsConfigured());
    EXPECT_EQ(inst->DeviceNodeAddress(), CSimBusDriver::kInstrumentNode);
    EXPECT_EQ(inst->HostNodeAddress(), CSimBusDriver::kHostNode);
    EXPECT_EQ(LoggedNames(*bus), (std::vector<std::string>{"OPEN", "GET_NODE", "GET_NODE",
                                                           "SET_DATA_EVENT", "SET_END_EVENT",
                                                           "RANGE_ALLOC", "WRITE_COMMAND"}));
    // The first byte selects the node: 0 asks for the instrument, 1 for the host. The instrument
    // is asked first.
    const auto nodes = LoggedBytes(*bus, "GET_NODE");
    EXPECT_EQ(nodes[0], "00 00 00 00 00 00 00 00");
    EXPECT_EQ(nodes[1], "01 00 00 00 00 00 00 00");
    uint8_t handle[4];
    // The driver receives the event handles as four little-endian bytes, and they must be the very
    // handles stored in the globals.
    PutLE32(handle, g_hDataEvent);
    EXPECT_EQ(LoggedBytes(*bus, "SET_DATA_EVENT")[0], HexOf(handle, 4));
    PutLE32(handle, g_hEndEvent);
    EXPECT_EQ(LoggedBytes(*bus, "SET_END_EVENT")[0], HexOf(handle, 4));
    EXPECT_TRUE(IsEventHandle(g_hDataEvent));
    EXPECT_TRUE(IsEventHandle(g_hEndEvent));
    EXPECT_NE(g_hDataEvent, g_hEndEvent);

    // The range request: allocate flags 1, access and notification 2 (mode 0).
    uint8_t range[kRangeRequestSize] = {};
    PutLE32(range + kRangeAllocateFlags, 1);
    PutLE32(range + kRangeAccessType, 2);
    PutLE32(range + kRangeNotification, 2);
    EXPECT_EQ(LoggedBytes(*bus, "RANGE_ALLOC")[0], HexOf(range, sizeof range));

    // The address frame: 15 00 00 00, Off_High in four bytes, the low three
    // bytes of Off_low, 00.
    uint8_t address[12] = {0x15};
    PutLE32(address + 4, inst->OffHigh());
    address[8] = inst->OffLow() & 0xFF;
    address[9] = (inst->OffLow() >> 8) & 0xFF;
    address[10] = (inst->OffLow() >> 16) & 0xFF;
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND")[0], HexOf(address, 12));
    // Rules out that the address comparison passed merely because the offset was left at zero.
    EXPECT_NE(inst->OffLow(), 0u);

    EXPECT_EQ(GetProfileInt("1394Interface", "Device Status", 0), 1);
    // The profile returns a signed int, so the cast restores handles that have their top bit set.
    EXPECT_EQ(static_cast<uint32_t>(GetProfileInt("1394Interface", "1394 Address", 0)),
              inst->AddressRangeHandle());
    EXPECT_NE(inst->AddressRangeHandle(), 0u);
}

// The mode changes the access and notification words together, from 2 to 1, while the allocate
// flags stay 1.
TEST_F(FireWire, OpenModeOneAsksForAccessAndNotificationOne) {
    ASSERT_EQ(inst->Open(1), kInstrumentOk);
    const std::string range = LoggedBytes(*bus, "RANGE_ALLOC")[0];
    uint8_t expected[kRangeRequestSize] = {};
    PutLE32(expected + kRangeAllocateFlags, 1);
    PutLE32(expected + kRangeAccessType, 1);
    PutLE32(expected + kRangeNotification, 1);
    EXPECT_EQ(range, HexOf(expected, sizeof expected));
}

TEST_F(FireWire, OpenOnAnOpenDeviceMakesNoRequest) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    // An unchanged line count shows that the second Open returned without asking the driver for
    // anything.
    const size_t lines = bus->LogLines().size();
    EXPECT_EQ(inst->Open(0), kInstrumentOk);
    EXPECT_EQ(bus->LogLines().size(), lines);
}

// Each step of Open has its own code, in the order the steps run. GET_NODE fails both node
// requests, so the instrument's, which comes first, decides the code 2.
TEST_F(FireWire, OpenFailureCodesThroughFaultInjection) {
    struct Case {
        const char* fault;
        int code;
    } cases[] = {{"OPEN", 1},           {"GET_DEVICE_NODE", 2}, {"GET_HOST_NODE", 3},
                 {"SET_DATA_EVENT", 4}, {"SET_END_EVENT", 5},   {"RANGE_ALLOC", 6},
                 {"ADDRESS_FRAME", 7},  {"GET_NODE", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        bus->SetFailing(c.fault, true);
        bus->ClearLog();
        EXPECT_EQ(inst->Open(0), c.code);
        EXPECT_FALSE(inst->IsOpen());
        EXPECT_FALSE(inst->IsConfigured());
        // A failure at a later step must also give back the handle opened in the first one.
        EXPECT_EQ(bus->OpenHandleCount(), 0);
        const auto names = LoggedNames(*bus);
        // At this step the address range already exists, and freeing it is a driver request that
        // needs the handle still open.
        if (c.code == 7) {
            // The range is freed before the handle is closed.
            ASSERT_GE(names.size(), 2u);
            EXPECT_EQ(names[names.size() - 2], "RANGE_FREE");
            EXPECT_EQ(names.back(), "CLOSE");
        }
        EXPECT_EQ(GetProfileInt("1394Interface", "Device Status", 0), 0);
        // With the fault gone, the next Open starts again with the device.
        bus->SetFailing(c.fault, false);
        bus->ClearLog();
        EXPECT_EQ(inst->Open(0), kInstrumentOk);
        ASSERT_GE(bus->LogLines().size(), 2u);
        // The log has to begin with OPEN again, which shows that nothing of the failed attempt is
        // reused.
        EXPECT_EQ(LoggedNames(*bus)[0], "OPEN");
        EXPECT_EQ(LoggedNames(*bus)[1], "GET_NODE");
        EXPECT_TRUE(inst->IsConfigured());
        inst->Close();
        // Without the key the next round reads the default 0. A 1 stored by this successful Open
        // could otherwise be taken for the status after the next failure.
        CProfile::Instance().DeleteKey("1394Interface", "Device Status");
    }
}

TEST_F(FireWire, EmptyBusFailsAtTheInstrumentsNode) {
    CSimBusConfig empty;
    empty.occupiedSlots = {};
    Rebuild(empty);
    // Opening the handle works without instruments. It is the request for the instrument's node
    // that fails, so the code is not the one for a failed open.
    EXPECT_EQ(inst->Open(0), kInstrumentDeviceNodeFailed);
    EXPECT_FALSE(inst->IsOpen());
}

TEST_F(FireWire, FailedOpenFromTheConfigurationFile) {
    // The faults can come from the bus's file as well.
    CSimBusConfig c;
    CIniFile ini;
    // The name is in lower case here, while SetFailing is given upper case; both lead to the same
    // fault.
    ini.Parse("[Faults]\nFail=range_alloc\n");
    c.Parse(ini, "");
    Rebuild(c);
    EXPECT_EQ(inst->Open(0), kInstrumentRangeFailed);
}

TEST_F(FireWire, OpenAfterIsUnavailableConfiguresTheDevice) {
    // The check opens the handle as a side effect but sets up neither node addresses, events nor
    // range. IsOpen alone therefore does not mean that the device can stream.
    EXPECT_FALSE(inst->IsUnavailable());
    EXPECT_TRUE(inst->IsOpen());
    EXPECT_FALSE(inst->IsConfigured());
    EXPECT_FALSE(bus->IsConfigured());
    EXPECT_EQ(LoggedNames(*bus), (std::vector<std::string>{"OPEN"}));
    // The handle alone is not a configured device: Open sets it up.
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    EXPECT_TRUE(inst->IsConfigured());
    EXPECT_TRUE(bus->IsConfigured());
    EXPECT_EQ(bus->OpenHandleCount(), 1);  // the same handle, set up
    const auto names = LoggedNames(*bus);
    EXPECT_EQ(std::count(names.begin(), names.end(), "OPEN"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "RANGE_ALLOC"), 1);
    // And it streams.
    ASSERT_TRUE(inst->Start(200.0f));
    // The simulated bus produces frames as the clock moves, so there has to be some elapsed time
    // to read.
    clock.Advance(milliseconds(100));
    uint8_t buf[4096];
    uint32_t bytes = 0;
    ASSERT_TRUE(inst->ReadSamples(buf, sizeof buf, &bytes));
    EXPECT_GT(bytes, 0u);
}

TEST_F(FireWire, OpenAfterAnOutputStateOnTheBareHandleConfigures) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);  // a detection leaves the node address known
    inst->Close();
    ASSERT_FALSE(inst->IsUnavailable());
    const int n = inst->CommandSet()->BuildOutputStateFrame(3);
    // A write needs the open handle and the node address, not the address range, so it works
    // before the device is configured.
    ASSERT_TRUE(inst->SendBytes(n, inst->CommandSet()->FrameBuffer()));
    EXPECT_EQ(bus->Instrument(0)->OutputState(), 3);
    EXPECT_FALSE(inst->IsConfigured());
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    EXPECT_TRUE(inst->IsConfigured());
    EXPECT_TRUE(bus->IsConfigured());
}

TEST_F(FireWire, IsUnavailableWhenTheDeviceCannotBeOpened) {
    bus->SetFailing("OPEN", true);
    EXPECT_TRUE(inst->IsUnavailable());
    EXPECT_FALSE(inst->IsOpen());
    bus->SetFailing("OPEN", false);
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    // With the fault set, a new attempt to open would fail. The false result shows that the
    // existing handle is used.
    bus->SetFailing("OPEN", true);
    EXPECT_FALSE(inst->IsUnavailable());  // already open: no new handle needed
}

// --- Close -----------------------------------------------------------------------

TEST_F(FireWire, CloseFreesTheRangeAndClosesHandleAndEvents) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    // Copies are needed because Close resets the globals to kNoEvent, and the old handles must
    // still be checked afterwards.
    const EventHandle data = g_hDataEvent, end = g_hEndEvent;
    const uint32_t range = inst->AddressRangeHandle();
    bus->ClearLog();
    EXPECT_EQ(inst->Close(), 1);
    uint8_t h[4];
    PutLE32(h, range);
    // The order matters: the range is freed through the handle, so the handle closes last.
    EXPECT_EQ(LoggedNames(*bus), (std::vector<std::string>{"RANGE_FREE", "CLOSE"}));
    EXPECT_EQ(LoggedBytes(*bus, "RANGE_FREE")[0], HexOf(h, 4));
    EXPECT_FALSE(inst->IsOpen());
    EXPECT_EQ(bus->OpenHandleCount(), 0);
    EXPECT_FALSE(IsEventHandle(data));
    EXPECT_FALSE(IsEventHandle(end));
    EXPECT_EQ(g_hDataEvent, kNoEvent);
    EXPECT_EQ(g_hEndEvent, kNoEvent);
    // Open makes them again and hands the new ones to the driver.
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    EXPECT_TRUE(IsEventHandle(g_hDataEvent));
    EXPECT_TRUE(IsEventHandle(g_hEndEvent));
    // The driver must be told the new handle, or it would go on signalling an event that no longer
    // exists.
    PutLE32(h, g_hDataEvent);
    EXPECT_EQ(LoggedBytes(*bus, "SET_DATA_EVENT").back(), HexOf(h, 4));
}

TEST_F(FireWire, CloseHandleOnlyKeepsTheEvents) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    const EventHandle data = g_hDataEvent;
    bus->ClearLog();
    // No RANGE_FREE is sent, and the simulated bus drops its configuration when the handle closes.
    // The next Open must therefore configure the device again, but it reuses the surviving events.
    EXPECT_EQ(inst->CloseHandleOnly(), 1);
    EXPECT_EQ(LoggedNames(*bus), (std::vector<std::string>{"CLOSE"}));
    EXPECT_FALSE(inst->IsOpen());
    EXPECT_TRUE(IsEventHandle(data));
    EXPECT_FALSE(bus->IsConfigured());  // the range went with the handle
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    EXPECT_EQ(g_hDataEvent, data);
}

// Dropping the object without calling Close must release both the driver handle and the events.
TEST_F(FireWire, DestructorClosesTheDevice) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    inst.reset();
    EXPECT_EQ(bus->OpenHandleCount(), 0);
    EXPECT_EQ(g_hDataEvent, kNoEvent);
}

// --- Writes ---------------------------------------------------------------------

TEST_F(FireWire, WriteRequestBlockByteByByte) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    const uint8_t frame[8] = {0x76, 0x06, 0x71, 0x00, 0x02, 0x00, 0x00, 0x7F};
    // Open has waited already, so the write's own 100 ms is measured as a difference.
    const auto slept = clock.Slept();
    ASSERT_TRUE(inst->WriteCommand(8, frame));
    EXPECT_EQ(clock.Slept() - slept, milliseconds(100));
    // The block has a fixed 72 bytes with the frame copied in at offset 36. The words at 20 and 24
    // hold 32 although this frame has 8 bytes, and the unused bytes must be zero.
    uint8_t expected[72] = {};
    PutLE32(expected + 4, 1);
    PutLE16(expected + 8, CSimBusDriver::kInstrumentNode);
    PutLE32(expected + 20, 32);
    PutLE32(expected + 24, 32);
    PutLE32(expected + 28, 1);
    std::memcpy(expected + 36, frame, sizeof frame);
    EXPECT_EQ(HexOf(inst->WriteRequestBlock(), 72), HexOf(expected, 72));
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND").back(), "76 06 71 00 02 00 00 7F");
}

TEST_F(FireWire, WritesOfMoreThanThirtyTwoBytesFail) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    // 33 is one byte over the limit. The contents begin with a valid output state frame, so the
    // length alone is the reason for the refusal.
    uint8_t bytes[33] = {0x7E, 0x01};
    const size_t lines = bus->LogLines().size();
    EXPECT_FALSE(inst->WriteCommand(33, bytes));
    EXPECT_FALSE(inst->SendBytes(33, bytes));
    // The refusal comes before the driver is reached, so no log line is added.
    EXPECT_EQ(bus->LogLines().size(), lines);
    EXPECT_TRUE(inst->SendBytes(2, bytes));
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND").back(), "7E 01");
    // The frame names no slot. The state arrives at the second instrument as well.
    EXPECT_EQ(bus->Instrument(1)->OutputState(), 1);
}

// The device stays open here; the failing write alone must make the three calls report failure,
// detection with a count of 0.
TEST_F(FireWire, FailedWriteIsReported) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    bus->SetFailing("WRITE_COMMAND", true);
    EXPECT_FALSE(inst->Stop());
    EXPECT_FALSE(inst->Start(200.0f));
    EXPECT_EQ(inst->DetectInstruments(), 0);
}

TEST_F(FireWire, SendCommandFourAndFiveFrames) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    EXPECT_EQ(inst->SendCommand4(0x11, 0x22, 0x33), 1);
    // The second argument leads, followed by the first, a fixed 01 and the third. SendCommand5
    // instead begins with 00 and keeps the arguments in order around the 01. Eleven characters
    // cover four bytes, fourteen cover five.
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND").back().substr(0, 11), "22 11 01 33");
    EXPECT_EQ(inst->SendCommand5(0x11, 0x22, 0x33), 1);
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND").back().substr(0, 14), "00 11 01 22 33");
}

// --- Detection ---------------------------------------------------------------

TEST_F(FireWire, DetectsTheDefaultTwoInstruments) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    bus->ClearLog();
    const auto slept = clock.Slept();
    EXPECT_EQ(inst->DetectInstruments(), 2);
    // The reply is cleared before the query is written, so that an answer from an earlier
    // detection cannot be read as the new one.
    EXPECT_EQ(LoggedNames(*bus),
              (std::vector<std::string>{"CLEAR_REPLY", "WRITE_COMMAND", "READ_REPLY"}));
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND")[0], "76 06 71 00 02 00 00 7F");
    EXPECT_EQ(clock.Slept() - slept, milliseconds(1100));  // the write's 100 ms, the reply's 1 s
    EXPECT_EQ(g_channelCount, 16);
    EXPECT_EQ(g_projectInstrumentCount, 2);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(g_channelList[k], k);
        EXPECT_EQ(g_streamIndex[k], k);
    }
    EXPECT_EQ(inst->CommandSet()->ReplyBuffer()[0], 2);
}

TEST_F(FireWire, DetectsConfiguredSlotsAndTheReplyFlag) {
    CSimBusConfig c;
    c.replyFlag = 1;
    c.occupiedSlots = CSimBusConfig::ParseSlots("5,2");
    Rebuild(c);
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    EXPECT_EQ(inst->DetectInstruments(), 2);
    // This query still went out in mode 2. The flag in its reply changes the mode for the
    // following one.
    EXPECT_EQ(bus->LastQueryMode(), 2);
    EXPECT_EQ(inst->CommandSet()->m_nQueryMode, 1);
    // The slots are configured as 5,2 but are listed in ascending order: slot 2 gives channels 16
    // to 23, slot 5 gives 40 to 47.
    const int expected[16] = {16, 17, 18, 19, 20, 21, 22, 23, 40, 41, 42, 43, 44, 45, 46, 47};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(g_channelList[k], expected[k]);
        EXPECT_EQ(g_streamIndex[expected[k]], k);
    }
    EXPECT_EQ(g_slotPresent[2], 1);
    EXPECT_EQ(g_slotPresent[5], 1);
    EXPECT_EQ(g_instrumentSlots[5], 5);
    // The next query goes out in mode 1.
    EXPECT_EQ(inst->DetectInstruments(), 2);
    EXPECT_EQ(bus->LastQueryMode(), 1);
}

TEST_F(FireWire, DetectionFailsWhenTheReplyCannotBeRead) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    // 5 is not a multiple of eight, so no detection could produce it. It must survive the failed
    // read.
    g_channelCount = 5;
    bus->SetFailing("READ_REPLY", true);
    EXPECT_EQ(inst->DetectInstruments(), 0);
    EXPECT_EQ(g_channelCount, 5);
}

TEST_F(FireWire, BaseDetectionReadsOneByteAPerSlot) {
    // The interface's own version: byte s of the reply buffer, 0xFF for an
    // empty slot.
    uint8_t* reply = inst->CommandSet()->ReplyBuffer();
    std::memset(reply, 0xFF, 16);
    // Both 0 and 7 count as present, as they differ from 0xFF. Slots 1 and 4 then fill stream
    // positions 0 to 7 with channels 8 to 15 and positions 8 to 15 with channels 32 to 39.
    reply[1] = 0;
    reply[4] = 7;
    // The qualified name bypasses the override, so the base version works on the prepared buffer
    // without an open device.
    EXPECT_EQ(inst->CInstrument::DetectInstruments(), 2);
    EXPECT_EQ(g_channelCount, 16);
    EXPECT_EQ(g_channelList[0], 8);
    EXPECT_EQ(g_channelList[8], 32);
    EXPECT_EQ(g_streamIndex[32], 8);
    EXPECT_EQ(g_slotPresent[4], 1);
    EXPECT_EQ(g_slotPresent[0], 0);
}

TEST_F(FireWire, ShowsTheDetectedInstruments) {
    inst->ShowDetectedInstruments(0);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, "未检测到任何仪器，请检查。");
    // The user sees slot numbers counted from one, so slots 2 and 5 appear as 3 and 6.
    g_slotPresent[2] = 1;
    g_slotPresent[5] = 1;
    inst->ShowDetectedInstruments(2);
    ASSERT_EQ(sink.boxes.size(), 2u);
    EXPECT_EQ(sink.boxes[1].text, "检测到以下编号仪器：3 6 ");
    EXPECT_EQ(sink.boxes[1].icon, MsgIcon::Information);
}

// --- Start and stop ------------------------------------------------------------

TEST_F(FireWire, StartFrameCarriesTheAlarmChannelAndLimits) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    g_bAlarmSet = 1;
    g_nAlarmChannel = 0x10D;
    g_fAlarmUpperLimit = 1000.0f;
    g_fAlarmLowerLimit = -500.0f;
    const int16_t bands[8] = {};
    std::memcpy(g_rawAlarmBands, bands, sizeof bands);
    ASSERT_TRUE(inst->Start(50.0f));
    // 23 frame bytes, then 0D, 1010, 990, -505, -495.
    uint8_t expected[32] = {0x76, 0x06, 0x7C, 0x00, 0x00, 0x0D};
    expected[22] = 0x7F;
    // Each limit is sent as a pair, multiplied by 1.01 and by 0.99, low byte first: 1010 is
    // 0x03F2, sent as F2 03, and -505 is 0xFE07, sent as 07 FE. These 9 bytes after the 23 of the
    // frame fill the 32-byte limit of a write exactly.
    const uint8_t alarm[9] = {0x0D, 0xF2, 0x03, 0xDE, 0x03, 0x07, 0xFE, 0x11, 0xFE};
    std::memcpy(expected + 23, alarm, sizeof alarm);
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND").back(), HexOf(expected, 32));
    EXPECT_TRUE(bus->IsStreaming());
    EXPECT_EQ(bus->LastStartFrame().alarmByte, 0x0D);
}

TEST_F(FireWire, AlarmLimitsSaturateToSixteenBits) {
    // The product is cut toward zero and then held within 16 bits: 100.5 * 1.01 = 101.505 gives
    // 101, and 32500 * 1.01 = 32825 gives 32767. A limit that is not a number gives 0.
    struct Case {
        float limit;
        double factor;
        int16_t word;
    } cases[] = {
        {40000.0f, 1.01, 32767},  {40000.0f, 0.99, 32767},   {-40000.0f, 1.01, -32768},
        {-40000.0f, 0.99, -32768}, {32767.0f, 0.99, 32439},  {32500.0f, 1.01, 32767},
        {100.5f, 1.01, 101},       {-100.5f, 1.01, -101},    {0.5f, 0.99, 0},
        {1e30f, 1.01, 32767},      {std::numeric_limits<float>::quiet_NaN(), 1.01, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFireWireInstrument::AlarmLimitWord(c.limit, c.factor), c.word) << c.limit;

    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    g_nAlarmChannel = 3;
    g_fAlarmUpperLimit = 40000.0f;
    g_fAlarmLowerLimit = -40000.0f;
    ASSERT_TRUE(inst->Start(200.0f));
    const SimFrame f = bus->LastStartFrame();
    const std::vector<int> tail(f.alarmTail, f.alarmTail + 9);
    // Both upper words saturate to 0x7FFF and both lower ones to 0x8000, so the one percent band
    // around the limits collapses.
    EXPECT_EQ(tail, (std::vector<int>{0x03, 0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}));
}

TEST_F(FireWire, StopWritesTheStopFrame) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    ASSERT_TRUE(inst->Start(200.0f));
    ASSERT_TRUE(inst->Stop());
    EXPECT_EQ(LoggedBytes(*bus, "WRITE_COMMAND").back(), "7D");
    EXPECT_FALSE(bus->IsStreaming());
}

// --- The stream, decoded ---------------------------------------------------------

TEST_F(FireWire, DecodedStreamHasTheSimulatorsExactValues) {
    CSimBusConfig c;
    c.occupiedSlots = {0, 3};
    // Channel 2 carries the overflow marker in frames 0, 7, 14 and so on, which the decoder must
    // turn into 0.
    c.channels[2].overflowEvery = 7;
    Rebuild(c);
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    ASSERT_EQ(inst->DetectInstruments(), 2);
    ASSERT_TRUE(inst->Start(200.0f));
    clock.Advance(milliseconds(2000));

    const int channels = g_channelCount;
    std::vector<float> zero(static_cast<size_t>(channels), 0.0f);
    // Position 9 is the second channel of slot 3, physical channel 25. The zero array is indexed
    // by stream position, not by channel number.
    zero[9] = 10.0f;
    std::vector<uint8_t> buf(4096);
    std::vector<float> out(4096);
    int64_t k = 0;
    // A read holds at most 4096 / 32 = 128 frames, so the 420 expected frames need at least four
    // reads.
    for (int read = 0; read < 5; ++read) {
        uint32_t bytes = 0;
        ASSERT_TRUE(inst->ReadSamples(buf.data(), 4096, &bytes));
        if (bytes == 0) break;
        // A read must end on a frame boundary, otherwise the next one would start in the middle of
        // a frame and shift the channels.
        ASSERT_EQ(bytes % (2 * channels), 0u);
        const int frames = static_cast<int>(bytes / (2 * channels));
        inst->Decode(channels, frames, zero.data(), buf.data(), out.data());
        // k keeps counting across reads, so a frame lost or repeated between two of them would
        // disturb the values that follow.
        for (int s = 0; s < frames; ++s, ++k)
            for (int p = 0; p < channels; ++p) {
                const int channel = g_channelList[p];
                const CSimInstrument* si = bus->Instrument(channel / 8);
                ASSERT_NE(si, nullptr);
                int expected = si->Value(channel % 8, k);
                if (channel == 2 && k % 7 == 0) expected = 0;  // the overflow marker
                // The output stride is the frame count of this read, which may differ from one
                // read to the next.
                ASSERT_EQ(out[static_cast<size_t>(p * frames + s)],
                          static_cast<float>(expected) - zero[static_cast<size_t>(p)])
                    << "position " << p << " frame " << k;
            }
    }
    // 2 s of frames plus those due during the start frame's 100 ms wait.
    EXPECT_EQ(k, 420);
}

TEST_F(FireWire, ReadsAreSerialisedByTheRecursiveMutex) {
    ASSERT_EQ(inst->Open(0), kInstrumentOk);
    // A thread that holds the instrument's mutex can still make requests.
    std::lock_guard<std::recursive_mutex> lock(inst->Mutex());
    // Start and ReadSamples lock the same mutex again on this thread; a plain mutex would block
    // here.
    ASSERT_TRUE(inst->Start(200.0f));
    uint8_t buf[4096];
    uint32_t bytes = 0;
    EXPECT_TRUE(inst->ReadSamples(buf, sizeof buf, &bytes));
    // 200 frames per second over 0.1 s make 20 frames, each with 16 channels of 2 bytes.
    EXPECT_EQ(bytes, 20u * 32u);  // the 100 ms after the start frame
    EXPECT_EQ(inst->m_nBytes, bytes);
}

}  // namespace
