#pragma once
// The simulated instrument bus: our stand-in for the instruments' FireWire
// driver and the instruments behind it.
//
// It answers the driver requests of the FireWire instrument (Driver1394.h) on
// the device path kFireWireDevicePath: node addresses, an address range in the
// host, event handles, command writes, the module reply and sample reads.
// Behind it sits one CSimInstrument per configured slot. They check every
// frame they receive and ignore what is malformed; they answer the query
// frame with a module reply; after a start frame they stream frames at the
// configured frame rate (200 a second) into the address range that the
// address frame named, until a stop frame. Start and stop both discard what
// was queued. Frames are due by elapsed time on the program clock (Clock.h)
// since the start frame; READ_SAMPLES never waits: it returns up to 4096 bytes
// of whole frames queued so far, or 0 bytes. What is not read stays queued, up
// to QueueSeconds of frames; later frames are lost and counted.
//
// The log: one line per request (and per open and close of a handle),
// "<ms since the device was first opened> <REQUEST NAME> <hex bytes>": the
// frame's bytes for WRITE_COMMAND (the padding after a recognised frame left
// out), the input bytes for the others. Kept in memory (the last 100000
// lines) and written to the configured log file.
//
// Thread-safe: every member takes the driver's own lock.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CDeviceDriver.h"
#include "platform/CSimBusConfig.h"
#include "platform/CSimInstrument.h"
#include "platform/Clock.h"
#include "platform/Events.h"

class CSimBusDriver : public CDeviceDriver {
public:
    static constexpr uint16_t kHostNode = 0xFFC0;        // local bus 1023, node 0
    static constexpr uint16_t kInstrumentNode = 0xFFC1;  // local bus 1023, node 1

    explicit CSimBusDriver(const CSimBusConfig& config = CSimBusConfig());
    ~CSimBusDriver() override;
    CSimBusDriver(const CSimBusDriver&) = delete;
    CSimBusDriver& operator=(const CSimBusDriver&) = delete;

    DeviceHandle Open(const std::string& path) override;
    bool Close(DeviceHandle h) override;
    bool IoControl(DeviceHandle h, uint32_t code, const void* in, uint32_t inSize, void* out,
                   uint32_t outSize, uint32_t* bytesReturned) override;

    // Fault injection while running (names as CSimBusConfig::failing).
    void SetFailing(const std::string& requestName, bool fail);
    void SetSilence(int64_t fromMs, int64_t durationMs);

    std::vector<std::string> LogLines() const;
    void ClearLog();
    static const char* RequestName(uint32_t code);

    // State of the bus, for tests and diagnosis.
    int OpenHandleCount() const;
    bool IsStreaming() const;
    bool IsConfigured() const;  // an address frame named a live range
    int FrameBytes() const;     // 16 per instrument
    // Frames waiting to be read, with every frame due by now made first.
    int QueuedFrames();
    // Since the start frame: frames not delivered (queue full, silent, or no
    // range named), and of them those that found the queue full.
    int64_t LostFrames() const;
    int64_t OverflowFrames() const;
    int64_t FramesProduced() const;
    int64_t IgnoredFrames() const;  // malformed or unknown frames received
    int LastQueryMode() const;
    SimFrame LastStartFrame() const;
    // The instrument in `slot`, or nullptr. Valid for the driver's lifetime;
    // read it only while no request runs.
    const CSimInstrument* Instrument(int slot) const;
    const CSimBusConfig& Config() const { return m_config; }

private:
    struct Handle {
        EventHandle dataEvent = kNoEvent;
        EventHandle endEvent = kNoEvent;
    };
    struct Range {
        DeviceHandle owner;
        uint16_t offHigh;
        uint32_t offLow;
    };

    bool Request(DeviceHandle h, uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out,
                 uint32_t outSize, uint32_t* bytesReturned);
    bool WriteCommand(const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                      uint32_t* bytesReturned);
    void DeliverFrame(const uint8_t data[32]);
    void FreeRange(uint32_t id);
    void CatchUp(CClock::TimePoint now);
    bool InSilence(int64_t msSinceStart) const;
    int64_t MsSinceStart(CClock::TimePoint now) const;
    void SignalData();
    void Log(const std::string& name, const uint8_t* bytes, size_t n);

    mutable std::mutex m_mutex;
    CSimBusConfig m_config;
    std::vector<CSimInstrument> m_instruments;  // slot order
    std::map<DeviceHandle, Handle> m_handles;
    DeviceHandle m_nextHandle = 3;
    std::map<uint32_t, Range> m_ranges;
    uint32_t m_nextRange = 1;
    uint32_t m_target = 0;  // the range the instruments write into; 0: none

    bool m_streaming = false;
    CClock::TimePoint m_start{};
    int64_t m_nextFrame = 0;
    std::deque<uint8_t> m_queue;
    int64_t m_lost = 0;
    int64_t m_overflow = 0;
    int64_t m_produced = 0;
    int64_t m_ignored = 0;
    int m_lastQueryMode = -1;
    SimFrame m_lastStart;

    uint8_t m_reply[2048] = {};

    bool m_everOpened = false;
    CClock::TimePoint m_firstOpen{};
    std::deque<std::string> m_log;
    FILE* m_logFile = nullptr;
};
