/*
 * Plays the device driver in memory, with simulated instruments behind it. A client opens a
 * handle, allocates an address range, names it with an address frame and sends a start frame;
 * samples then gather in m_queue until READ_SAMPLES takes them. No thread runs here: CatchUp works
 * out from the clock which frames have fallen due, and it runs before a request changes the bus.
 * Calls from outside lock m_mutex, which is not recursive, so the helpers they use expect it held
 * and must not lock it again.
 */
#include "platform/CSimBusDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Driver1394.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// Bounds the lines kept in memory, the oldest going first; the log file keeps them all.
constexpr size_t kMaxLogLines = 100000;

// Two digits a byte with blanks between: 0x15, 0x0A gives "15 0A".
std::string Hex(const uint8_t* bytes, size_t n) {
    std::string s;
    s.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += StrFormat("%02X", bytes[i]);
    }
    return s;
}

int64_t ToMs(CClock::Duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

}  // namespace

CSimBusDriver::CSimBusDriver(const CSimBusConfig& config) : m_config(config) {
    // The pointer goes into the driver's own copy of the configuration, not the caller's, so it
    // lasts as long as the driver. Slot 1 starts at channel 8.
    for (int slot : m_config.occupiedSlots) m_instruments.emplace_back(slot, &m_config.channels[slot * 8], m_config.frameRate);
    if (!m_config.logFile.empty()) {
        // fopen makes no folders, so the log's folder has to exist first.
        MakeDirs(GetDirName(m_config.logFile));
        // Appended to: a log named by mistake after another file adds lines
        // to it instead of destroying it.
        m_logFile = std::fopen(m_config.logFile.c_str(), "a");
    }
}

CSimBusDriver::~CSimBusDriver() {
    if (m_logFile) std::fclose(m_logFile);
}

// These names appear in the log and are the ones matched against the configured failures. Null
// marks a code that IoControl refuses.
const char* CSimBusDriver::RequestName(uint32_t code) {
    switch (code) {
        case IOCTL_RANGE_ALLOC: return "RANGE_ALLOC";
        case IOCTL_RANGE_FREE: return "RANGE_FREE";
        case IOCTL_WRITE_COMMAND: return "WRITE_COMMAND";
        case IOCTL_GET_NODE: return "GET_NODE";
        case IOCTL_SET_DATA_EVENT: return "SET_DATA_EVENT";
        case IOCTL_SET_END_EVENT: return "SET_END_EVENT";
        case IOCTL_READ_SAMPLES: return "READ_SAMPLES";
        case IOCTL_READ_REPLY: return "READ_REPLY";
        case IOCTL_CLEAR_REPLY: return "CLEAR_REPLY";
        default: return nullptr;
    }
}

void CSimBusDriver::Log(const std::string& name, const uint8_t* bytes, size_t n) {
    // Times count from the first open, so that closing and opening again keeps one time line.
    const int64_t ms = m_everOpened ? ToMs(GetClock().Now() - m_firstOpen) : 0;
    std::string line = StrFormat("%lld ", static_cast<long long>(ms)) + name;
    if (n > 0) line += " " + Hex(bytes, n);
    // Null when no log file is configured or it could not be opened; the lines are then kept in
    // memory only.
    if (m_logFile) {
        std::fputs(line.c_str(), m_logFile);
        std::fputc('\n', m_logFile);
        // Flushed line by line, so that the file is up to date even if the program ends abruptly.
        std::fflush(m_logFile);
    }
    m_log.push_back(std::move(line));
    if (m_log.size() > kMaxLogLines) m_log.pop_front();
}

DeviceHandle CSimBusDriver::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_everOpened) {
        m_everOpened = true;
        m_firstOpen = GetClock().Now();
    }
    // Logged before the checks, so that a refused open is seen too.
    Log("OPEN", nullptr, 0);
    if (m_config.Fails("OPEN") || !EqualsNoCase(path, kFireWireDevicePath))
        return kInvalidDeviceHandle;
    // Numbers count upward and are not handed out again on close, so an old handle isn't taken for
    // a newer one.
    DeviceHandle h = m_nextHandle++;
    m_handles[h] = Handle{};
    return h;
}

bool CSimBusDriver::Close(DeviceHandle h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_handles.find(h);
    if (it == m_handles.end()) return false;
    Log("CLOSE", nullptr, 0);
    // Frames due until now are settled while the handle's ranges still exist; afterwards they
    // would count as lost for want of a target.
    CatchUp(GetClock().Now());
    // The handle's address ranges go with it.
    std::vector<uint32_t> owned;
    // The ids are collected first, because FreeRange erases from the map this loop walks.
    for (const auto& [id, r] : m_ranges)
        if (r.owner == h) owned.push_back(id);
    for (uint32_t id : owned) FreeRange(id);
    m_handles.erase(it);
    return true;
}

// Takes the id by value: a caller may pass the map's own key, which the erase destroys. The stream
// itself runs on, and frames due without a target count as lost.
void CSimBusDriver::FreeRange(uint32_t id) {
    m_ranges.erase(id);
    if (m_target == id) {
        // Nowhere left to write to: what was queued there is gone.
        m_target = 0;
        m_queue.clear();
    }
}

bool CSimBusDriver::IoControl(DeviceHandle h, uint32_t code, const void* in, uint32_t inSize,
                              void* out, uint32_t outSize, uint32_t* bytesReturned) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (bytesReturned) *bytesReturned = 0;
    const uint8_t* input = static_cast<const uint8_t*>(in);
    // Without a buffer the size is zero, so the size checks further on refuse the request before
    // anything is read through null.
    if (!input) inSize = 0;
    const char* name = RequestName(code);
    std::string logName = name ? name : StrFormat("IOCTL_%06X", code);
    if (code == IOCTL_WRITE_COMMAND && inSize >= kWriteRequestSize) {
        // The frame's own bytes: the padding after a recognised frame is left
        // out, anything non-zero in it is shown.
        const uint8_t* data = input + kWriteData;
        SimFrame f = CSimInstrument::ParseFrame(data);
        int n = kCommandBytes;
        if (f.length > 0) {
            n = f.length;
            // Ends behind the last non-zero byte: an 8-byte frame with a stray byte at index 20 is
            // logged with 21 bytes.
            for (int i = f.length; i < kCommandBytes; ++i)
                if (data[i] != 0) n = i + 1;
        }
        Log(logName, data, static_cast<size_t>(n));
    } else {
        Log(logName, input, inSize);
    }
    // Checked after logging, so that unknown codes and closed handles leave a line as well.
    if (!m_handles.count(h) || !name) return false;
    return Request(h, code, input, inSize, static_cast<uint8_t*>(out), out ? outSize : 0,
                   bytesReturned);
}

bool CSimBusDriver::Request(DeviceHandle h, uint32_t code, const uint8_t* in, uint32_t inSize,
                            uint8_t* out, uint32_t outSize, uint32_t* bytesReturned) {
    // The stream runs on between requests: what fell due until now is made
    // with the bus as it was, before this request changes anything.
    CatchUp(GetClock().Now());
    // IoControl has already refused codes without a name; a null here would be undefined for the
    // string.
    const std::string name = RequestName(code);
    if (m_config.Fails(name)) return false;
    // Reports the byte count and gives true, so that a case can succeed with a single return.
    auto set = [&](uint32_t n) {
        if (bytesReturned) *bytesReturned = n;
        return true;
    };
    switch (code) {
        case IOCTL_GET_NODE: {
            if (inSize < 4 || outSize < 8) return false;
            const uint32_t which = GetLE32(in);
            if (which == kNodeOfInstrument) {
                // No instrument answers on an empty bus.
                if (m_config.Fails("GET_DEVICE_NODE") || m_instruments.empty()) return false;
                PutLE32(out, 0);
                PutLE32(out + 4, kInstrumentNode);
            } else if (which == kNodeOfHost) {
                if (m_config.Fails("GET_HOST_NODE")) return false;
                PutLE32(out, 0);
                PutLE32(out + 4, kHostNode);
            } else {
                return false;
            }
            return set(8);
        }
        case IOCTL_SET_DATA_EVENT:
        case IOCTL_SET_END_EVENT: {
            if (inSize < 4) return false;
            const EventHandle e = GetLE32(in);
            // Events belong to the handle, and a later request replaces the earlier event. A value
            // that is no event handle leaves the old one in place.
            if (!IsEventHandle(e)) return false;
            (code == IOCTL_SET_DATA_EVENT ? m_handles[h].dataEvent : m_handles[h].endEvent) = e;
            return set(0);
        }
        case IOCTL_RANGE_ALLOC: {
            if (inSize < kRangeRequestSize || outSize < kRangeRequestSize) return false;
            if (GetLE32(in + kRangeAllocateFlags) != 1) return false;
            const uint32_t id = 0x5A000000u + m_nextRange;
            // The low part runs from 0x00C00000 in steps of 0x1000 up to 0x00EFF000, then starts
            // over. It stays within 24 bits, which is all an address frame carries of it.
            Range r{h, 0x0001, 0x00C00000u + 0x1000u * (m_nextRange % 0x300)};
            ++m_nextRange;
            m_ranges[id] = r;
            // memmove, because a caller may pass one buffer as both input and output. The results
            // are written after it, or the copied request would cover them.
            std::memmove(out, in, kRangeRequestSize);
            PutLE32(out + kRangeOffHigh, r.offHigh);
            PutLE32(out + kRangeOffLow, r.offLow);
            PutLE32(out + kRangeHandle, id);
            return set(kRangeRequestSize);
        }
        case IOCTL_RANGE_FREE: {
            if (inSize < 4) return false;
            auto it = m_ranges.find(GetLE32(in));
            // A handle can free only ranges it allocated itself.
            if (it == m_ranges.end() || it->second.owner != h) return false;
            FreeRange(it->first);
            return set(0);
        }
        case IOCTL_WRITE_COMMAND: return WriteCommand(in, inSize, out, outSize, bytesReturned);
        case IOCTL_READ_SAMPLES: {
            if (!out) return false;
            const CClock::TimePoint now = GetClock().Now();
            const int frameBytes = FrameBytes();
            // Silence is a successful read of zero bytes. The queue is left alone, so frames made
            // before the window can still be read after it.
            if (!m_streaming || frameBytes == 0 || InSilence(MsSinceStart(now))) return set(0);
            const uint32_t room = std::min<uint32_t>(outSize, kMaxSampleRead);
            // Only whole frames are handed out: if a frame had 100 bytes, room for 250 would take
            // two and leave the rest queued.
            const size_t frames = std::min<size_t>(room / frameBytes, m_queue.size() / frameBytes);
            const size_t n = frames * frameBytes;
            std::copy(m_queue.begin(), m_queue.begin() + static_cast<long>(n), out);
            m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(n));
            return set(static_cast<uint32_t>(n));
        }
        case IOCTL_READ_REPLY: {
            if (!out) return false;
            // Reading doesn't clear the reply; it stays until the next query or CLEAR_REPLY.
            const uint32_t n = std::min<uint32_t>(outSize, sizeof m_reply);
            std::memcpy(out, m_reply, n);
            return set(n);
        }
        case IOCTL_CLEAR_REPLY:
            std::memset(m_reply, 0, sizeof m_reply);
            return set(0);
        default: return false;
    }
}

bool CSimBusDriver::WriteCommand(const uint8_t* in, uint32_t inSize, uint8_t* out,
                                 uint32_t outSize, uint32_t* bytesReturned) {
    // The output must hold the whole request as well, because it is copied back as the
    // acknowledgement.
    if (inSize < kWriteRequestSize || outSize < kWriteRequestSize) return false;
    const uint32_t count = GetLE32(in + kWriteByteCount);
    if (count == 0 || count > kCommandBytes) return false;
    // A write to a node that is not on the bus is not acknowledged.
    if (m_instruments.empty() || GetLE16(in + kWriteNode) != kInstrumentNode) return false;
    // Bytes beyond the given count are zero, so a short write is parsed without leftovers.
    uint8_t data[kCommandBytes] = {};
    std::memcpy(data, in + kWriteData, count);
    // Refused before delivery, so the range named earlier stays the target.
    if (data[0] == 0x15 && m_config.Fails("ADDRESS_FRAME")) return false;
    std::memmove(out, in, kWriteRequestSize);
    if (bytesReturned) *bytesReturned = kWriteRequestSize;
    // The write succeeds even when the frame is not understood; that shows only in the ignored
    // count.
    DeliverFrame(data);
    return true;
}

void CSimBusDriver::DeliverFrame(const uint8_t data[32]) {
    const SimFrame f = CSimInstrument::ParseFrame(data);
    if (!f.valid) {
        ++m_ignored;
        return;
    }
    const CClock::TimePoint now = GetClock().Now();
    switch (f.kind) {
        case SimFrameKind::Address: {
            // Cleared before the search: an address that matches no range leaves the bus without a
            // target, and frames are lost until a good one comes.
            m_target = 0;
            for (const auto& [id, r] : m_ranges)
                if (r.offHigh == f.offHigh && (r.offLow & 0xFFFFFF) == f.offLow24) m_target = id;
            if (!m_target) ++m_ignored;
            // What is queued was meant for the former target.
            m_queue.clear();
            break;
        }
        case SimFrameKind::Start:
            // A start during a running stream begins anew, with the clock, frame number and counts
            // at zero. The target is not touched, so the address frame may come before it.
            m_streaming = true;
            m_start = now;
            m_nextFrame = 0;
            m_lost = 0;
            m_overflow = 0;
            m_produced = 0;
            m_queue.clear();
            m_lastStart = f;
            break;
        case SimFrameKind::Stop:
            m_streaming = false;
            // Unread samples are dropped, while the counts stay readable until the next start.
            m_queue.clear();
            for (const auto& [h, state] : m_handles)
                if (state.endEvent) SetEventHandle(state.endEvent);
            break;
        case SimFrameKind::Query: {
            m_lastQueryMode = f.queryMode;
            std::memset(m_reply, 0, sizeof m_reply);
            const int n = static_cast<int>(m_instruments.size());
            // The reply is the count, the slots, the flag and an end byte: slots 0 and 1 with flag
            // 0 give 02 00 01 00 CF. All 16 slots need 19 bytes.
            m_reply[0] = static_cast<uint8_t>(n);
            for (int i = 0; i < n; ++i) m_reply[1 + i] = static_cast<uint8_t>(m_instruments[i].Slot());
            m_reply[n + 1] = static_cast<uint8_t>(m_config.replyFlag);
            m_reply[n + 2] = 0xCF;
            break;
        }
        case SimFrameKind::Channel:
        case SimFrameKind::Balance: {
            bool taken = false;
            for (CSimInstrument& inst : m_instruments) {
                if (inst.Slot() != f.slot) continue;
                if (f.kind == SimFrameKind::Channel)
                    inst.ApplyChannelFrame(f);
                else
                    inst.ApplyBalanceFrame(f);
                taken = true;
            }
            // A frame for an empty slot is acknowledged all the same, but counted as ignored.
            if (!taken) ++m_ignored;
            break;
        }
        case SimFrameKind::OutputState:
            // Carries no slot that is looked at here: every instrument takes the state.
            for (CSimInstrument& inst : m_instruments) inst.SetOutputState(f.state);
            break;
        default: break;  // one-byte frames without a known effect
    }
}

int64_t CSimBusDriver::MsSinceStart(CClock::TimePoint now) const { return ToMs(now - m_start); }

bool CSimBusDriver::InSilence(int64_t ms) const {
    // The window includes its start and not its end: from 2000 for 500 covers 2000 to 2499. Zero
    // means no window, a negative length one without end.
    if (m_config.silentMs == 0) return false;
    if (ms < m_config.silentFromMs) return false;
    return m_config.silentMs < 0 || ms < m_config.silentFromMs + m_config.silentMs;
}

// Produces every frame that is due by now: frame k is due once (k + 1) frame
// periods have passed since the start frame. A frame that falls due while no
// range is named or while the bus is silent is lost; one that finds the queue
// full is lost and counted as an overflow, and so is every later one until
// the queue is read.
void CSimBusDriver::CatchUp(CClock::TimePoint now) {
    if (!m_streaming) return;
    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    // At 200 frames a second, 27 ms give 5.4, so frames 0 to 4 are due. The small addend keeps a
    // product that rounding left just below a whole number from losing its frame.
    const int64_t due = static_cast<int64_t>(std::floor(elapsed * m_config.frameRate + 1e-6));
    if (due <= m_nextFrame) return;
    const int frameBytes = FrameBytes();
    // Ten seconds at 200 frames a second hold 2000 frames, whatever the number of instruments.
    const size_t capacity =
        static_cast<size_t>(std::ceil(m_config.queueSeconds * m_config.frameRate)) *
        static_cast<size_t>(frameBytes);
    bool added = false;
    // Sized for an instrument in every slot, the largest bus that ParseSlots can give.
    uint8_t frame[CSimInstrument::kFrameBytes * CSimBusConfig::kSlots];
    for (int64_t k = m_nextFrame; k < due; ++k) {
        if (!m_target || frameBytes == 0) {
            // The target can't change within this call, so the remaining frames are counted in one
            // step.
            m_lost += due - k;
            break;
        }
        // Silence is judged by the frame's own due time, not by now, so a late call gives the same
        // frames as a prompt one. At 200 a second, frame 0 is due at 5 ms.
        const int64_t dueMs = static_cast<int64_t>(
            std::floor(static_cast<double>(k + 1) * 1000.0 / m_config.frameRate));
        if (InSilence(dueMs)) {
            ++m_lost;
            continue;
        }
        if (m_queue.size() + static_cast<size_t>(frameBytes) > capacity) {
            // Silent frames after this one would be lost as well: all count.
            m_lost += due - k;
            // Overflows are part of the lost frames: with three due and room for one, both counts
            // grow by 2.
            m_overflow += due - k;
            break;
        }
        // The instruments' parts follow each other in ascending slot order. The signal is made
        // from the frame number, so lost frames leave a gap and don't shift what follows.
        for (size_t i = 0; i < m_instruments.size(); ++i)
            m_instruments[i].EncodeFrame(k, frame + CSimInstrument::kFrameBytes * i);
        m_queue.insert(m_queue.end(), frame, frame + frameBytes);
        ++m_produced;
        added = true;
    }
    // Moves on past lost frames too; they are not tried again.
    m_nextFrame = due;
    // One signal for the whole batch, however many frames it holds, so a reader has to empty the
    // queue and not count signals.
    if (added) SignalData();
}

void CSimBusDriver::SignalData() {
    // Every handle with a data event is told, not just the owner of the target range.
    for (const auto& [h, state] : m_handles)
        if (state.dataEvent) SetEventHandle(state.dataEvent);
}

// Applies from the next request on. The name is stored as given and compared exactly, so it has to
// be in capitals like those of RequestName.
void CSimBusDriver::SetFailing(const std::string& requestName, bool fail) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (fail)
        m_config.failing.insert(requestName);
    else
        m_config.failing.erase(requestName);
}

void CSimBusDriver::SetSilence(int64_t fromMs, int64_t durationMs) {
    // Frames are judged when they are made, so those due but not yet caught up with fall under the
    // new window.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config.silentFromMs = fromMs;
    m_config.silentMs = durationMs;
}

std::vector<std::string> CSimBusDriver::LogLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy, so the caller can walk it while other threads go on logging.
    return {m_log.begin(), m_log.end()};
}

void CSimBusDriver::ClearLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empties the lines in memory only; the log file keeps its own.
    m_log.clear();
}

int CSimBusDriver::OpenHandleCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_handles.size());
}

bool CSimBusDriver::IsStreaming() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_streaming;
}

bool CSimBusDriver::IsConfigured() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Configured means that an address frame has named a range that still exists.
    return m_target != 0;
}

// Takes no lock, because it is called with the mutex held. Zero on an empty bus, which callers
// check before dividing by it.
int CSimBusDriver::FrameBytes() const {
    return CSimInstrument::kFrameBytes * static_cast<int>(m_instruments.size());
}

int CSimBusDriver::QueuedFrames() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Makes the due frames first, so the answer is current; this can also signal the data events.
    CatchUp(GetClock().Now());
    const int fb = FrameBytes();
    return fb ? static_cast<int>(m_queue.size() / fb) : 0;
}

int64_t CSimBusDriver::LostFrames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // This count and the ones below stand as of the last catch-up: frames that fell due since then
    // are not in them yet.
    return m_lost;
}

int64_t CSimBusDriver::OverflowFrames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_overflow;
}

int64_t CSimBusDriver::FramesProduced() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_produced;
}

int64_t CSimBusDriver::IgnoredFrames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ignored;
}

int CSimBusDriver::LastQueryMode() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastQueryMode;
}

SimFrame CSimBusDriver::LastStartFrame() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastStart;
}

const CSimInstrument* CSimBusDriver::Instrument(int slot) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The list is filled in the constructor and not changed afterwards, so the pointer stays valid
    // for the driver's lifetime. The lock covers the search only.
    for (const CSimInstrument& inst : m_instruments)
        if (inst.Slot() == slot) return &inst;
    return nullptr;
}
