#pragma once
// The FireWire instrument: the instruments reached through their FireWire
// driver (platform/CDeviceDriver.h; by default the simulated bus). It owns the
// device handle's set-up: the node addresses of the instrument and of the host,
// the data and end events handed to the driver, the address range in the host
// that the instruments write their samples into, and the 72-byte write request
// that carries every command frame.
//
// Threads: as CInstrument. Every driver request and every change of the
// handle's state is made under the instrument mutex; the fixed waits after a
// request (100 ms, 1000 ms for the module reply) are made with the mutex
// released, on the program clock (platform/Clock.h). Decode touches no state
// of the object and may run on any thread.
#include <cstdint>

#include "acquisition/CInstrument.h"
#include "platform/Events.h"

// The events handed to the driver (auto-reset, created non-signalled by Open,
// closed by Close). Nothing in the program waits on them.
extern EventHandle g_hDataEvent;
extern EventHandle g_hEndEvent;

class CFireWireInstrument : public CInstrument {
public:
    static constexpr int kCommandLength = 32;
    static constexpr int kWriteRequestBytes = 72;
    static constexpr int kAddressFrameLength = 12;
    static constexpr int kStartAlarmBytes = 9;

    CFireWireInstrument();
    ~CFireWireInstrument() override;

    int SendCommand4(int p1, int p2, int p3) override;  // frame {p2, p1, 1, p3}
    int SendCommand5(int p1, int p2, int p3) override;  // frame {0, p1, 1, p2, p3}
    // 0, or the InstrumentError of the step that failed; the device then
    // counts as not open. A handle that is open but was not set up (opened by
    // IsUnavailable, or left by CloseHandleOnly's caller) is set up now.
    int Open(int mode) override;
    // False when the handle is open or could be opened now; a handle opened
    // here has no node or range set-up (enough for command frames).
    bool IsUnavailable() override;
    // Frees the address range, closes the handle and the two events. 1.
    int Close() override;
    // Closes the device handle only (its address range goes with it). 1.
    int CloseHandleOnly() override;
    // Copies n (at most 32) bytes into the zeroed command buffer and writes them.
    bool SendBytes(int n, const uint8_t* bytes) override;
    // Sends the module query and reads the module reply; the number of
    // modules found, with the active channel set filled (0 on any failure).
    int DetectInstruments() override;
    // The start frame with the alarm channel and the four alarm limits
    // appended. The frequency is not sent: the instruments stream at their own
    // frame rate.
    bool Start(float frequency) override;
    bool Stop() override;
    void Decode(int channels, int frames, const float zero[], const uint8_t* raw,
                float* out) override;

    // The steps of Open, each one request (false when it failed or the device
    // is not open).
    bool OpenDevice();
    bool GetDeviceNode();
    bool GetHostNode();
    bool SetDataEvent();
    bool SetEndEvent();
    bool AllocateRange(int mode);
    bool FreeRange();
    bool SendAddressFrame();
    // The command's n bytes (at most 32) in the write request, written with
    // IOCTL_WRITE_COMMAND. False when n is out of range or the device is not
    // open or the request failed.
    bool WriteCommand(int n, const uint8_t* bytes);

    // The value of one channel: 14 bits from (high & 0x7F) << 7 | (low & 0x7F),
    // 0x3FFF when either byte is the overflow marker 0xBC, read as ones'
    // complement with bit 13 the sign: -8191..8191.
    static int DecodeValue(uint8_t low, uint8_t high);
    // The nine bytes appended to the start frame: the alarm channel's low byte
    // and the alarm limits x 1.01 and x 0.99 (upper, then lower) as 16-bit
    // little-endian numbers, truncated toward zero and saturated to the 16-bit
    // range.
    static void BuildStartAlarmBytes(uint8_t out[kStartAlarmBytes]);
    // A limit times a factor as the instrument takes it: truncated toward
    // zero, -32768..32767 (0 for a value that is not a number).
    static int16_t AlarmLimitWord(float limit, double factor);

    // The handle is open and set up by Open.
    bool IsConfigured();
    uint16_t DeviceNodeAddress() const { return m_deviceNode; }
    uint16_t HostNodeAddress() const { return m_hostNode; }
    uint32_t AddressRangeHandle() const { return m_hAddressRange; }
    uint16_t OffHigh() const { return m_offHigh; }
    uint32_t OffLow() const { return m_offLow; }
    // The write request of the last command (72 bytes).
    const uint8_t* WriteRequestBlock() const { return m_pWriteRequest; }

private:
    // Closes the handle under the mutex; the range goes with it.
    void CloseDevice();
    void CloseEvents();

    int m_nCommandLength = kCommandLength;
    uint8_t m_data[kCommandLength] = {};
    uint8_t* m_pWriteRequest = nullptr;  // kWriteRequestBytes, zero-filled
    uint32_t m_hAddressRange = 0;        // 0: no range held
    uint16_t m_offHigh = 0;              // Required1394Offset.Off_High
    uint32_t m_offLow = 0;               // Required1394Offset.Off_low
    uint32_t m_deviceFlags = 0;
    uint16_t m_deviceNode = 0;
    uint32_t m_hostFlags = 0;
    uint16_t m_hostNode = 0;
    bool m_bConfigured = false;
};
