/*
 * Drives the instrument through device requests on one handle and decodes its raw frames into
 * sample values. The handle has two states: OpenDevice makes it usable for commands, and Open adds
 * nodes, events and an address range for streaming. Start, Stop and DetectInstruments take frames
 * from m_pCommandSet and pass them to WriteCommand, which builds the request. The recursive
 * m_mutex guards handle, buffers and node data; frames are copied to a local array under it, and
 * the pauses after requests run once the lock scope has ended.
 */
#include "acquisition/CFireWireInstrument.h"

#include <cmath>
#include <cstring>

#include "acquisition/AlarmSettings.h"
#include "acquisition/CCommandSetEx.h"
#include "platform/CProfile.h"
#include "platform/Clock.h"
#include "platform/Driver1394.h"

EventHandle g_hDataEvent = kNoEvent;
EventHandle g_hEndEvent = kNoEvent;

namespace {

constexpr int kRequestWaitMs = 100;
constexpr int kReplyWaitMs = 1000;
const char* const kInterfaceSection = "1394Interface";

void WaitAfterRequest(int ms) { GetClock().SleepMs(ms); }

}  // namespace

CFireWireInstrument::CFireWireInstrument() : m_pWriteRequest(new uint8_t[kWriteRequestBytes]()) {}

// Close returns early when no device is open, yet events may remain from a failed Open, so
// CloseEvents runs here as well; a second call finds kNoEvent and does nothing.
CFireWireInstrument::~CFireWireInstrument() {
    Close();
    CloseEvents();
    delete[] m_pWriteRequest;
}

bool CFireWireInstrument::IsConfigured() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_hDevice != kInvalidDeviceHandle && m_bConfigured;
}

bool CFireWireInstrument::OpenDevice() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_hDevice != kInvalidDeviceHandle) return true;
    m_hDevice = CreateDeviceFile(kFireWireDevicePath);
    m_bConfigured = false;
    return m_hDevice != kInvalidDeviceHandle;
}

void CFireWireInstrument::CloseDevice() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_hDevice != kInvalidDeviceHandle) CloseDeviceHandle(m_hDevice);
    m_hDevice = kInvalidDeviceHandle;
    // The driver releases the handle's address range with it.
    m_hAddressRange = 0;
    m_bConfigured = false;
}

void CFireWireInstrument::CloseEvents() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (g_hEndEvent != kNoEvent) CloseEventHandle(g_hEndEvent);
    if (g_hDataEvent != kNoEvent) CloseEventHandle(g_hDataEvent);
    g_hEndEvent = kNoEvent;
    g_hDataEvent = kNoEvent;
}

int CFireWireInstrument::Open(int mode) {
    if (IsConfigured()) return kInstrumentOk;
    // A handle opened only for command frames is set up here instead of being
    // taken for a configured one: without the range nothing would stream.
    if (!OpenDevice()) return kInstrumentOpenFailed;
    (void)GetProfileInt(kInterfaceSection, "Device Status", 0);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (g_hDataEvent == kNoEvent) g_hDataEvent = CreateEventHandle(false, false);
        if (g_hEndEvent == kNoEvent) g_hEndEvent = CreateEventHandle(false, false);
    }
    // The order matters: the address frame goes to the node found by GetDeviceNode and carries the
    // offsets obtained by AllocateRange. The chain ends at the first step that fails, and Open
    // returns that step's code.
    int code = kInstrumentOk;
    if (!GetDeviceNode())
        code = kInstrumentDeviceNodeFailed;
    else if (!GetHostNode())
        code = kInstrumentHostNodeFailed;
    else if (!SetDataEvent())
        code = kInstrumentDataEventFailed;
    else if (!SetEndEvent())
        code = kInstrumentEndEventFailed;
    else if (!AllocateRange(mode))
        code = kInstrumentRangeFailed;
    else if (!SendAddressFrame()) {
        FreeRange();
        code = kInstrumentAddressFrameFailed;
    }
    if (code != kInstrumentOk) {
        // Closing the handle makes the next Open repeat the whole set-up; the events are kept for
        // it.
        CloseDevice();
        return code;
    }
    uint32_t range = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_bConfigured = true;
        range = m_hAddressRange;
    }
    WriteProfileInt(kInterfaceSection, "Device Status", 1);
    WriteProfileInt(kInterfaceSection, "1394 Address", static_cast<int>(range));
    return kInstrumentOk;
}

// The test has a side effect: a handle opened here stays open but unconfigured until Open
// completes it.
bool CFireWireInstrument::IsUnavailable() {
    if (IsOpen()) return false;
    return !OpenDevice();
}

// Freeing the range needs the handle, so it comes first; the events go last because the driver was
// given them. The result is 1 in every case.
int CFireWireInstrument::Close() {
    if (!IsOpen()) return 1;
    FreeRange();
    CloseDevice();
    CloseEvents();
    return 1;
}

int CFireWireInstrument::CloseHandleOnly() {
    CloseDevice();
    return 1;
}

// One buffer serves as request and answer: the selector goes in at offset 0, and the flags come
// back there with the node at offset 4, cut to 16 bits.
bool CFireWireInstrument::GetDeviceNode() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint8_t buf[kNodeRequestSize] = {};
    PutLE32(buf, kNodeOfInstrument);
    if (!DeviceRequest(IOCTL_GET_NODE, buf, sizeof buf, buf, sizeof buf)) return false;
    m_deviceFlags = GetLE32(buf);
    m_deviceNode = static_cast<uint16_t>(GetLE32(buf + 4));
    return true;
}

bool CFireWireInstrument::GetHostNode() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint8_t buf[kNodeRequestSize] = {};
    PutLE32(buf, kNodeOfHost);
    if (!DeviceRequest(IOCTL_GET_NODE, buf, sizeof buf, buf, sizeof buf)) return false;
    m_hostFlags = GetLE32(buf);
    m_hostNode = static_cast<uint16_t>(GetLE32(buf + 4));
    return true;
}

bool CFireWireInstrument::SetDataEvent() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint8_t buf[4];
    PutLE32(buf, g_hDataEvent);
    return DeviceRequest(IOCTL_SET_DATA_EVENT, buf, sizeof buf, nullptr, 0);
}

bool CFireWireInstrument::SetEndEvent() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint8_t buf[4];
    PutLE32(buf, g_hEndEvent);
    return DeviceRequest(IOCTL_SET_END_EVENT, buf, sizeof buf, nullptr, 0);
}

bool CFireWireInstrument::AllocateRange(int mode) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Mode 1 gives 1 and every other mode 2, so the 0 passed by AcquireZero puts 2 in both
        // fields.
        const uint32_t t = mode == 1 ? 1 : 2;
        uint8_t req[kRangeRequestSize] = {};
        PutLE32(req + kRangeAllocateFlags, 1);
        PutLE32(req + kRangeAccessType, t);
        PutLE32(req + kRangeNotification, t);
        if (!DeviceRequest(IOCTL_RANGE_ALLOC, req, sizeof req, req, sizeof req)) return false;
        m_offHigh = GetLE16(req + kRangeOffHigh);
        m_offLow = GetLE32(req + kRangeOffLow);
        m_hAddressRange = GetLE32(req + kRangeHandle);
    }
    WaitAfterRequest(kRequestWaitMs);
    return true;
}

bool CFireWireInstrument::FreeRange() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // No range is held by a handle that was opened only for commands.
        if (m_hAddressRange == 0) return false;
        uint8_t buf[4];
        PutLE32(buf, m_hAddressRange);
        const bool ok = DeviceRequest(IOCTL_RANGE_FREE, buf, sizeof buf, nullptr, 0);
        // Forgotten even if the request failed, so the same range is not freed twice.
        m_hAddressRange = 0;
        m_bConfigured = false;
        if (!ok) return false;
    }
    WaitAfterRequest(kRequestWaitMs);
    return true;
}

// Bytes 1 to 3 stay 0, the high part starts at byte 4, and the low three bytes of m_offLow follow
// from byte 8: 0x123456 goes out as 56 34 12.
bool CFireWireInstrument::SendAddressFrame() {
    uint8_t frame[kAddressFrameLength] = {};
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        frame[0] = 0x15;
        PutLE32(frame + 4, m_offHigh);
        frame[8] = static_cast<uint8_t>(m_offLow);
        frame[9] = static_cast<uint8_t>(m_offLow >> 8);
        frame[10] = static_cast<uint8_t>(m_offLow >> 16);
    }
    return WriteCommand(kAddressFrameLength, frame);
}

// The request declares kCommandLength bytes whatever n is, with zeros behind the command, so n
// itself is not passed on. An n of 0 is accepted and sends only zeros.
bool CFireWireInstrument::WriteCommand(int n, const uint8_t* bytes) {
    if (n < 0 || n > m_nCommandLength || (n > 0 && !bytes)) return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        uint8_t* r = m_pWriteRequest;
        std::memset(r, 0, kWriteRequestBytes);
        PutLE32(r + kWriteZero, 0);
        PutLE32(r + kWriteOne, 1);
        PutLE16(r + kWriteNode, m_deviceNode);
        PutLE16(r + kWriteOffsetHigh, 0);
        PutLE32(r + kWriteOffsetLow, 0);
        PutLE32(r + kWriteByteCount, kCommandLength);
        PutLE32(r + kWriteBlockSize, kCommandLength);
        PutLE32(r + kWriteFlags, 1);
        PutLE32(r + kWriteGeneration, 0);
        // Cleared first, or the end of a longer earlier command would go out behind a shorter one.
        std::memset(m_data, 0, sizeof m_data);
        if (n > 0) std::memcpy(m_data, bytes, static_cast<size_t>(n));
        std::memcpy(r + kWriteData, m_data, sizeof m_data);
        if (m_hDevice == kInvalidDeviceHandle) return false;
        if (!DeviceRequest(IOCTL_WRITE_COMMAND, r, kWriteRequestBytes, r, kWriteRequestBytes))
            return false;
    }
    WaitAfterRequest(kRequestWaitMs);
    return true;
}

bool CFireWireInstrument::SendBytes(int n, const uint8_t* bytes) {
    uint8_t local[sizeof m_command];
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (n < 0 || n > static_cast<int>(sizeof m_command) || (n > 0 && !bytes)) return false;
        std::memset(m_command, 0, sizeof m_command);
        if (n > 0) std::memcpy(m_command, bytes, static_cast<size_t>(n));
        // A local copy is sent, because another thread could overwrite m_command once the lock is
        // released.
        std::memcpy(local, m_command, sizeof local);
    }
    return WriteCommand(n, local);
}

// The bytes are not in argument order: 1, 2, 3 goes out as 02 01 01 03.
int CFireWireInstrument::SendCommand4(int p1, int p2, int p3) {
    const uint8_t f[4] = {static_cast<uint8_t>(p2), static_cast<uint8_t>(p1), 1,
                          static_cast<uint8_t>(p3)};
    return WriteCommand(sizeof f, f) ? 1 : 0;
}

int CFireWireInstrument::SendCommand5(int p1, int p2, int p3) {
    const uint8_t f[5] = {0, static_cast<uint8_t>(p1), 1, static_cast<uint8_t>(p2),
                          static_cast<uint8_t>(p3)};
    return WriteCommand(sizeof f, f) ? 1 : 0;
}

// Takes at least 1.1 seconds once the query is sent: 100 ms in WriteCommand and 1000 ms for the
// reply. A result of 0 stands for a failed request as well as for no instruments.
int CFireWireInstrument::DetectInstruments() {
    uint8_t frame[sizeof m_command];
    int n = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_pCommandSet) return 0;
        n = m_pCommandSet->BuildQueryFrame();
        if (n <= 0 || n > static_cast<int>(sizeof m_command)) return 0;
        std::memset(m_command, 0, sizeof m_command);
        std::memcpy(m_command, m_pCommandSet->FrameBuffer(), static_cast<size_t>(n));
        std::memcpy(frame, m_command, sizeof frame);
        DeviceRequest(IOCTL_CLEAR_REPLY, nullptr, 0, nullptr, 0);
    }
    if (!WriteCommand(n, frame)) return 0;
    WaitAfterRequest(kReplyWaitMs);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint8_t* reply = m_pCommandSet->ReplyBuffer();
    // Zeroed so that a reply cut short is not completed by bytes of the previous one, such as its
    // end byte.
    std::memset(reply, 0, CCommandSet::kReplyBufferSize);
    if (!DeviceRequest(IOCTL_READ_REPLY, nullptr, 0, reply, CCommandSet::kReplyBufferSize))
        return 0;
    return m_pCommandSet->ParseModuleReply(0);
}

// The product is limited before the cast, as converting a value outside the int16_t range is
// undefined. A limit of 150 gives 151 with 1.01 and 148 with 0.99; 40000 gives 32767 with either
// factor, and NaN gives 0.
int16_t CFireWireInstrument::AlarmLimitWord(float limit, double factor) {
    const double v = std::trunc(static_cast<double>(limit) * factor);
    if (std::isnan(v)) return 0;
    if (v >= 32767.0) return 32767;
    if (v <= -32768.0) return -32768;
    return static_cast<int16_t>(v);
}

// Each limit becomes two words, so an upper limit of 150 and a lower one of 50 give 151, 148, 50
// and 49 after the channel byte.
void CFireWireInstrument::BuildStartAlarmBytes(uint8_t out[kStartAlarmBytes]) {
    out[0] = static_cast<uint8_t>(g_nAlarmChannel & 0xFF);
    const int16_t words[4] = {AlarmLimitWord(g_fAlarmUpperLimit, 1.01),
                              AlarmLimitWord(g_fAlarmUpperLimit, 0.99),
                              AlarmLimitWord(g_fAlarmLowerLimit, 1.01),
                              AlarmLimitWord(g_fAlarmLowerLimit, 0.99)};
    for (int i = 0; i < 4; ++i) PutLE16(out + 1 + 2 * i, static_cast<uint16_t>(words[i]));
}

// The alarm bytes are appended behind the complete frame; with CCommandSetEx they begin at byte
// 23, after its end byte. The argument is ignored, so the sampling frequency has no effect on what
// is sent.
bool CFireWireInstrument::Start(float) {
    uint8_t frame[sizeof m_command];
    int n = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_pCommandSet) return false;
        std::memset(m_command, 0, sizeof m_command);
        n = m_pCommandSet->BuildStartFrame(0, 0, 0, 0, 0);
        if (n < 0 || n + kStartAlarmBytes > static_cast<int>(sizeof m_command)) return false;
        std::memcpy(m_command, m_pCommandSet->FrameBuffer(), static_cast<size_t>(n));
        BuildStartAlarmBytes(m_command + n);
        std::memcpy(frame, m_command, sizeof frame);
    }
    return WriteCommand(n + kStartAlarmBytes, frame);
}

bool CFireWireInstrument::Stop() {
    uint8_t frame[sizeof m_command] = {};
    int n = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_pCommandSet) return false;
        n = m_pCommandSet->BuildStopFrame(0);
        if (n <= 0 || n > static_cast<int>(sizeof frame)) return false;
        std::memcpy(frame, m_pCommandSet->FrameBuffer(), static_cast<size_t>(n));
    }
    return WriteCommand(n, frame);
}

// The two bytes carry seven bits each of a 14-bit ones' complement number: low 05 and high 01 give
// 133, low 7E and high 7F give -1, and the range is -8191 to 8191. A byte of 0xBC selects 0x3FFF,
// the negative zero, which decodes to 0.
int CFireWireInstrument::DecodeValue(uint8_t low, uint8_t high) {
    int v = (low == 0xBC || high == 0xBC) ? 0x3FFF : ((high & 0x7F) << 7) | (low & 0x7F);
    if (v & 0x2000) return -((~v) & 0x1FFF);
    return v & 0x1FFF;
}

// Input is ordered by frame and output by channel, so out needs room for channels * frames floats.
// Without a zero array nothing is subtracted; a null buffer or a count of 0 leaves out untouched.
void CFireWireInstrument::Decode(int channels, int frames, const float zero[], const uint8_t* raw,
                                 float* out) {
    if (channels <= 0 || frames <= 0 || !raw || !out) return;
    const int frameBytes = 2 * channels;
    for (int s = 0; s < frames; ++s) {
        const uint8_t* f = raw + static_cast<size_t>(s) * frameBytes;
        for (int c = 0; c < channels; ++c) {
            // Quadruple q of the channel's group of eight holds channel q in
            // its bytes 0 and 2 and channel q + 4 in its bytes 1 and 3.
            const int j = c % 8;
            // Channel 13 has j = 5 in group 1, so its low byte is at 16 + 4 + 1 = 21 and its high
            // byte at 23.
            const int at = (c / 8) * 16 + 4 * (j % 4) + (j < 4 ? 0 : 1);
            // Channels of an incomplete group of eight have no bytes of their
            // own in the frame: they read as 0.
            const int v = at + 2 < frameBytes ? DecodeValue(f[at], f[at + 2]) : 0;
            out[static_cast<size_t>(c) * frames + s] =
                static_cast<float>(v) - (zero ? zero[c] : 0.0f);
        }
    }
}
