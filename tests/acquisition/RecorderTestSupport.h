#pragma once
// Helpers of the recording tests: the simulated bus on a manual clock, a
// driver in front of it that hands the samples out in chunks of chosen sizes
// (as the real driver does, cutting through frames) and can pause the run at
// chosen reads, a host that records what the main frame would have been told,
// and a guard that puts the channel model and the run flags back.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/AlarmSettings.h"
#include "acquisition/CFireWireInstrument.h"
#include "acquisition/CSampleRecorder.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/CDeviceDriver.h"
#include "platform/CSimBusDriver.h"
#include "platform/Clock.h"
#include "platform/Driver1394.h"
#include "platform/MessageBox.h"
#include "support/InstalledClock.h"
#include "support/RecordingSink.h"

namespace rectest {

// Saves what a run changes in the global model and restores it.
class ModelGuard {
public:
    ModelGuard() {
        std::memcpy(m_table, g_ChannelTable, sizeof m_table);
        std::memcpy(m_list, g_channelList, sizeof m_list);
        std::memcpy(m_stream, g_streamIndex, sizeof m_stream);
        std::memcpy(m_zeroMean, g_zeroMean, sizeof m_zeroMean);
        std::memcpy(m_zeroMin, g_zeroMin, sizeof m_zeroMin);
        std::memcpy(m_zeroMax, g_zeroMax, sizeof m_zeroMax);
        std::memcpy(m_detected, g_detectedChannels, sizeof m_detected);
        m_count = g_channelCount;
        m_detectedCount = g_detectedChannelCount;
        m_alarmSet = g_bAlarmSet;
        m_alarmChannel = g_nAlarmChannel;
        m_upper = g_fAlarmUpperLimit;
        m_lower = g_fAlarmLowerLimit;
        std::memcpy(m_bands, g_rawAlarmBands, sizeof m_bands);
    }
    ~ModelGuard() {
        std::memcpy(g_ChannelTable, m_table, sizeof m_table);
        std::memcpy(g_channelList, m_list, sizeof m_list);
        std::memcpy(g_streamIndex, m_stream, sizeof m_stream);
        std::memcpy(g_zeroMean, m_zeroMean, sizeof m_zeroMean);
        std::memcpy(g_zeroMin, m_zeroMin, sizeof m_zeroMin);
        std::memcpy(g_zeroMax, m_zeroMax, sizeof m_zeroMax);
        std::memcpy(g_detectedChannels, m_detected, sizeof m_detected);
        g_channelCount = m_count;
        g_detectedChannelCount = m_detectedCount;
        g_bAlarmSet = m_alarmSet;
        g_nAlarmChannel = m_alarmChannel;
        g_fAlarmUpperLimit = m_upper;
        g_fAlarmLowerLimit = m_lower;
        std::memcpy(g_rawAlarmBands, m_bands, sizeof m_bands);
        g_bSampling = false;
        g_bPaused = false;
        g_bStopPending = false;
        g_bBookmarkRequest = false;
    }

private:
    ChannelRecord m_table[kMaxChannels];
    int32_t m_list[kMaxChannels], m_stream[kMaxChannels], m_detected[kMaxChannels];
    float m_zeroMean[kMaxChannels], m_zeroMin[kMaxChannels], m_zeroMax[kMaxChannels];
    int32_t m_count, m_detectedCount, m_alarmSet;
    int16_t m_alarmChannel;
    float m_upper, m_lower;
    int16_t m_bands[8];
};

// Makes the instruments of `occupied` the active and the detected set, every
// channel with its default record.
inline void UseSlots(const std::vector<int>& occupied) {
    int n = 0;
    for (int s : occupied)
        for (int i = 0; i < kChannelsPerInstrument; ++i) {
            const int c = s * kChannelsPerInstrument + i;
            g_channelList[n] = c;
            g_detectedChannels[n] = c;
            g_streamIndex[c] = n;
            ++n;
        }
    g_channelCount = n;
    g_detectedChannelCount = n;
    for (int c = 0; c < kMaxChannels; ++c) SetDefaultChannelParam(c);
    std::memset(g_zeroMean, 0, sizeof g_zeroMean);
}

// Whether a request's input carries a command frame 76 06 <op> (the frame
// lies inside the driver's write request).
inline bool RequestHasFrame(const uint8_t* in, uint32_t n, uint8_t op) {
    for (uint32_t i = 0; in && i + 3 <= n; ++i)
        if (in[i] == 0x76 && in[i + 1] == 0x06 && in[i + 2] == op) return true;
    return false;
}

// The command frames in the bus's request log (its WRITE_COMMAND lines
// without their time).
inline std::vector<std::string> LoggedCommands(const CSimBusDriver& bus) {
    std::vector<std::string> out;
    for (const std::string& line : bus.LogLines()) {
        const size_t at = line.find(" WRITE_COMMAND ");
        if (at != std::string::npos) out.push_back(line.substr(at + 15));
    }
    return out;
}

// In front of the simulated bus: sample reads are served from what the bus
// delivered, in chunks whose sizes cycle through `chunks` (cutting through
// frames); the other requests go through unchanged.
class ChunkingDriver : public CDeviceDriver {
public:
    explicit ChunkingDriver(CSimBusDriver& bus) : m_bus(bus) {}
    DeviceHandle Open(const std::string& path) override { return m_bus.Open(path); }
    bool Close(DeviceHandle h) override { return m_bus.Close(h); }
    bool IoControl(DeviceHandle h, uint32_t code, const void* in, uint32_t inSize, void* out,
                   uint32_t outSize, uint32_t* bytesReturned) override {
        if (code != IOCTL_READ_SAMPLES) {
            if (onRequest) onRequest(code, static_cast<const uint8_t*>(in), inSize);
            return m_bus.IoControl(h, code, in, inSize, out, outSize, bytesReturned);
        }
        uint8_t buf[4096];
        uint32_t got = 0;
        while (m_bus.IoControl(h, code, nullptr, 0, buf, sizeof buf, &got) && got > 0)
            m_pending.insert(m_pending.end(), buf, buf + got);
        ++m_reads;
        if (onRead) onRead(m_reads, m_delivered);
        size_t n = chunks.empty() ? outSize : chunks[m_next++ % chunks.size()];
        if (n > outSize) n = outSize;
        if (n > m_pending.size()) n = m_pending.size();
        std::copy(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n),
                  static_cast<uint8_t*>(out));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
        m_delivered += n;
        if (bytesReturned) *bytesReturned = static_cast<uint32_t>(n);
        return true;
    }
    std::vector<size_t> chunks;
    // Called before each sample read with its number (from 1) and the bytes
    // delivered before it.
    std::function<void(int, size_t)> onRead;
    // Called before every other request with its code and input bytes.
    std::function<void(uint32_t, const uint8_t*, uint32_t)> onRequest;
    size_t Delivered() const { return m_delivered; }
    int Reads() const { return m_reads; }  // sample reads served so far

private:
    CSimBusDriver& m_bus;
    std::deque<uint8_t> m_pending;
    size_t m_next = 0;
    int m_reads = 0;
    size_t m_delivered = 0;
};

// The bus, its driver, the clock and an instrument, installed for one test.
class SimBench {
public:
    explicit SimBench(const CSimBusConfig& config, bool chunking = false)
        : m_bus(std::make_unique<CSimBusDriver>(config)) {
        if (chunking) {
            m_chunker = std::make_unique<ChunkingDriver>(*m_bus);
            m_previousDriver = SetDeviceDriver(m_chunker.get());
        } else {
            m_previousDriver = SetDeviceDriver(m_bus.get());
        }
        instrument.Init(0, 0, 0, 0, 0, 0);
    }
    ~SimBench() {
        instrument.Close();
        SetDeviceDriver(m_previousDriver);
    }
    CSimBusDriver& Bus() { return *m_bus; }
    ChunkingDriver& Chunker() { return *m_chunker; }
    // The logged command frames.
    std::vector<std::string> Commands() const {
        return LoggedCommands(*m_bus);
    }

    InstalledClock clock;
    CFireWireInstrument instrument;

private:
    std::unique_ptr<CSimBusDriver> m_bus;
    std::unique_ptr<ChunkingDriver> m_chunker;
    CDeviceDriver* m_previousDriver = nullptr;
};

struct Shown {
    std::string text;
    std::string caption;
    MsgIcon icon;
    int defaultAnswer = 0;  // the button Enter presses
};

// Records the messages of the core (VQMessageBox); questions take the next
// scripted answer, then No.
class ScriptedSink : public InstalledSink {
public:
    ScriptedSink() : InstalledSink(IDNO) {}
};

// What the main frame would have been told by a run.
class RecordingHost : public CSampleLoopHost {
public:
    void OnSamplingStarted() override { events.push_back("started"); }
    void OnKeptFrame(const KeptFrame& f) override {
        ++keptFrames;
        if (onKept) onKept(f);
    }
    void OnBlockEnd(int block) override { events.push_back("block " + std::to_string(block)); }
    void OnRestart() override { events.push_back("restart"); }
    void OnPulse() override { ++pulses; }
    void ShowMessage(const std::string& text, const std::string& caption, MsgIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    void OnSampleEnd() override {
        events.push_back("end");
        samplingAtEnd = g_bSampling;
    }
    void OnSampleStopped() override { events.push_back("stopped"); }

    std::vector<std::string> events;
    std::vector<Shown> messages;
    std::function<void(const KeptFrame&)> onKept;
    int keptFrames = 0;
    int pulses = 0;
    bool samplingAtEnd = false;
};

}  // namespace rectest
