/*
 * Holds what is common to every way of reaching the instruments: the derived parameters and
 * command builder that Init sets up, the search for present modules in the builder's reply buffer,
 * and the locked path to the driver. ReadSamples goes through DeviceRequest, which leaves the byte
 * count in m_nBytes. DetectInstruments finds nothing until Init has run, since it reads the
 * builder's buffer. The remaining virtual methods only return fixed results here.
 */
#include "acquisition/CInstrument.h"

#include <cstring>
#include <new>

#include "acquisition/CCommandSetEx.h"
#include "model/ChannelModel.h"
#include "platform/Driver1394.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

CInstrument::CInstrument() {
    std::memset(m_command, 0, sizeof m_command);
    for (int i = 0; i < 16; ++i) m_command[i] = static_cast<uint8_t>(i);
}

CInstrument::~CInstrument() = default;

void CInstrument::GetBlockCount(int a, int b, int& out1, int& out2) {
    // Rounds b up to whole blocks of 1024: 1024 gives 1, 1025 gives 2, and 0 gives 0.
    out2 = (b + 1023) / 1024;
    out1 = a + 1;
}

std::string CInstrument::GetErrorText(int code) {
    switch (code) {
        case kInstrumentOpenFailed: return "打开设备错误";
        case kInstrumentDeviceNodeFailed: return "获取1394设备地址失败";
        case kInstrumentHostNodeFailed: return "获取计算机1394端点地址失败";
        case kInstrumentDataEventFailed: return "发送事件句柄失败";
        case kInstrumentEndEventFailed: return "发送结束句柄失败";
        case kInstrumentRangeFailed: return "计算机1394端点分配DMA地址失败";
        case kInstrumentAddressFrameFailed: return "配置1394设备失败";
        default: return std::string();
    }
}

int CInstrument::Init(int p1, int p2, int p3, int p4, int p5, int p6) {
    const int params[5] = {p1, p2, p3, p4, p5};
    std::memcpy(m_nInitParam, params, sizeof params);
    // A p4 of 11 gives 1024, 1023 and 2048 for the three values; a p4 outside 1..31 gives 0, -1
    // and 0, because the shift is not made.
    m_nD = (p4 >= 1 && p4 <= 31) ? 1 << (p4 - 1) : 0;
    m_nDMinus1 = m_nD - 1;
    m_n2D = 2 * m_nD;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The nothrow form turns a failed allocation into a null pointer and a result of 0. A repeated
    // Init destroys the earlier builder, so a pointer taken from CommandSet before it must not be
    // used afterwards.
    m_pCommandSet.reset(new (std::nothrow) CCommandSetEx);
    if (!m_pCommandSet) return 0;
    m_pCommandSet->SetParams(p2, p3, p6);
    return 1;
}

int CInstrument::SendCommand4(int, int, int) { return 0; }
int CInstrument::SendCommand5(int, int, int) { return 1; }
int CInstrument::Open(int) { return 1; }
bool CInstrument::IsUnavailable() { return true; }
int CInstrument::Close() { return 1; }
int CInstrument::CloseHandleOnly() { return 1; }
bool CInstrument::SendBytes(int, const uint8_t*) { return true; }
bool CInstrument::Start(float) { return true; }
bool CInstrument::Stop() { return true; }
void CInstrument::Decode(int, int, const float[], const uint8_t*, float*) {}

int CInstrument::DetectInstruments() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_pCommandSet) return 0;
    const uint8_t* reply = m_pCommandSet->ReplyBuffer();
    std::memset(g_slotPresent, 0, sizeof g_slotPresent);
    std::memset(g_instrumentSlots, 0, sizeof g_instrumentSlots);
    int present = 0;
    for (int s = 0; s < kMaxInstruments; ++s) {
        if (reply[s] == 0xFF) continue;
        g_slotPresent[s] = 1;
        g_instrumentSlots[s] = s;
        for (int i = 0; i < kChannelsPerInstrument; ++i) {
            const int c = s * kChannelsPerInstrument + i;
            // Positions are packed while channel numbers keep the gaps of empty slots: with slots
            // 0 and 2 present, the channels of slot 2 take the positions right after those of slot
            // 0. g_channelList maps position to channel and g_streamIndex maps back, so the latter
            // is refreshed only for channels of present slots.
            g_channelList[present * kChannelsPerInstrument + i] = c;
            g_streamIndex[c] = present * kChannelsPerInstrument + i;
        }
        ++present;
    }
    g_channelCount = present * kChannelsPerInstrument;
    return present;
}

void CInstrument::ShowDetectedInstruments(int count) {
    if (count == 0) {
        VQMessageBox("未检测到任何仪器，请检查。", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    std::string text = "检测到以下编号仪器：";
    for (int s = 0; s < kMaxInstruments; ++s)
        if (g_slotPresent[s]) text += StrFormat("%d ", s + 1);
    VQMessageBox(text, MsgButtons::Ok, MsgIcon::Information);
}

bool CInstrument::IsOpen() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_hDevice != kInvalidDeviceHandle;
}

bool CInstrument::DeviceRequest(uint32_t code, const void* in, uint32_t inSize, void* out,
                                uint32_t outSize) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Cleared first, so that a request refused because the device is closed does not leave the
    // count of an earlier one.
    m_nBytes = 0;
    if (m_hDevice == kInvalidDeviceHandle) return false;
    return DeviceIoControl(m_hDevice, code, in, inSize, out, outSize, &m_nBytes);
}

bool CInstrument::ReadSamples(void* buffer, uint32_t size, uint32_t* bytes) {
    // Held over both the request and the copy of m_nBytes, otherwise a request from another thread
    // could replace the count in between. DeviceRequest locks again, which works only because the
    // mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    bool ok = DeviceRequest(IOCTL_READ_SAMPLES, nullptr, 0, buffer, size);
    if (bytes) *bytes = ok ? m_nBytes : 0;
    return ok;
}
