#pragma once
// The instrument interface: one object reaches all instruments on the bus
// (CFireWireInstrument is its implementation). It owns the device handle, the
// instrument mutex and the command-frame builder (CCommandSetEx, created by
// Init), sends command frames, detects the instrument modules and decodes raw
// sample bytes.
//
// Threads: the user-interface thread (commands, balancing, output state) and
// the sampling thread (start, sample reads, stop, close) share the object.
// The recursive instrument mutex serialises every driver request and every
// open or close of the handle; the waits that follow a request are made with
// the mutex released. Decode touches no shared state.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/CDeviceDriver.h"

class CCommandSetEx;

// Results of Open: 0 success, else the step that failed (GetErrorText).
enum InstrumentError {
    kInstrumentOk = 0,
    kInstrumentOpenFailed = 1,
    kInstrumentDeviceNodeFailed = 2,
    kInstrumentHostNodeFailed = 3,
    kInstrumentDataEventFailed = 4,
    kInstrumentEndEventFailed = 5,
    kInstrumentRangeFailed = 6,
    kInstrumentAddressFrameFailed = 7,
};

class CInstrument {
public:
    virtual ~CInstrument();
    CInstrument(const CInstrument&) = delete;
    CInstrument& operator=(const CInstrument&) = delete;

    // out2 = (b + 1023) / 1024, out1 = a + 1.
    virtual void GetBlockCount(int a, int b, int& out1, int& out2);
    virtual std::string GetErrorText(int code);
    // Keeps p1..p5 and the values derived from p4, creates the command builder
    // and hands it p2, p3 and p6. 0 when the builder can't be created.
    virtual int Init(int p1, int p2, int p3, int p4, int p5, int p6);
    virtual int SendCommand4(int p1, int p2, int p3);
    virtual int SendCommand5(int p1, int p2, int p3);
    virtual int Open(int mode);
    // False (available) when the handle is open or can be opened now.
    virtual bool IsUnavailable();
    virtual int Close();
    virtual int CloseHandleOnly();
    virtual bool SendBytes(int n, const uint8_t* bytes);
    // The number of instrument modules found; fills the active channel set.
    // This version reads the first 16 bytes of the builder's reply buffer, one
    // per slot, 0xFF for an empty slot.
    virtual int DetectInstruments();
    virtual bool Start(float frequency);
    virtual bool Stop();
    // Turns `frames` raw frames of `channels` channels into values minus
    // zero[position], channel-major: out[position * frames + frame].
    virtual void Decode(int channels, int frames, const float zero[], const uint8_t* raw,
                        float* out);

    // "未检测到任何仪器，请检查。", or the numbers of the present slots.
    void ShowDetectedInstruments(int count);

    // The sample read of the sampling thread and the zero acquisition: one
    // IOCTL_READ_SAMPLES under the mutex into `buffer`; the byte count goes to
    // m_nBytes and *bytes. False when it failed or the device is not open.
    bool ReadSamples(void* buffer, uint32_t size, uint32_t* bytes = nullptr);

    std::recursive_mutex& Mutex() { return m_mutex; }
    bool IsOpen();
    CCommandSetEx* CommandSet() { return m_pCommandSet.get(); }

    // Read parameters of the sampling thread: the read size, the block count,
    // a further word, and the channel count it sets for its run.
    int m_nReadSize = 4096;
    int m_nBlockCount = 2;
    int m_nReadWord = 512;
    int m_nChannelCount = 0;
    uint32_t m_nBytes = 0;  // byte count of the last driver request

protected:
    CInstrument();
    // One driver request under the mutex; false when the device is not open.
    bool DeviceRequest(uint32_t code, const void* in, uint32_t inSize, void* out,
                       uint32_t outSize);

    DeviceHandle m_hDevice = kInvalidDeviceHandle;
    std::recursive_mutex m_mutex;
    std::unique_ptr<CCommandSetEx> m_pCommandSet;
    uint8_t m_command[32];
    int m_nInitParam[5] = {};
    int m_nD = 0, m_nDMinus1 = 0, m_n2D = 0;
};
