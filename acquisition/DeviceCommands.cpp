/*
 * Turns each device operation into one frame: the command builder writes it to its own buffer,
 * BuildFrame copies it to the caller's array under the instrument's mutex, and the send works on
 * that copy once the lock is released. Each operation checks availability first, and a frame
 * length of 0 skips the send and counts as a failed result. SendStopDelayState reuses
 * SetOutputState between a start and a stop.
 */
#include "acquisition/DeviceCommands.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#include "acquisition/CCommandSetEx.h"
#include "acquisition/CInstrument.h"
#include "platform/Clock.h"

namespace {

// Builds a frame under the instrument's mutex and copies it out; 0 when there
// is no builder or the frame doesn't fit a command.
template <typename Build>
int BuildFrame(CInstrument& instrument, uint8_t (&frame)[32], Build build) {
    std::lock_guard<std::recursive_mutex> lock(instrument.Mutex());
    CCommandSetEx* set = instrument.CommandSet();
    if (!set) return 0;
    const int n = build(*set);
    // The length is checked before the copy because 33 bytes would overrun the 32-byte array; a
    // length of 33, 0 or less gives 0 and leaves the caller's zeroed frame untouched.
    if (n <= 0 || n > static_cast<int>(sizeof frame)) return 0;
    std::memcpy(frame, set->FrameBuffer(), static_cast<size_t>(n));
    return n;
}

}  // namespace

int SendChannelCommand(CInstrument& instrument, int channel) {
    if (instrument.IsUnavailable()) return channel;
    uint8_t frame[32] = {};
    const int n =
        BuildFrame(instrument, frame, [&](CCommandSetEx& s) { return s.BuildChannelFrame(channel); });
    const int result = n > 0 && instrument.SendBytes(n, frame) ? 1 : 0;
    instrument.CloseHandleOnly();
    return result;
}

int SendBalanceCommand(CInstrument& instrument, int a, int b) {
    if (instrument.IsUnavailable()) return 0;
    uint8_t frame[32] = {};
    const int n = BuildFrame(instrument, frame, [&](CCommandSetEx& s) { return s.BuildOp75Frame(a, b); });
    const int result = n > 0 && instrument.SendBytes(n, frame) ? 1 : 0;
    // The wait runs before the handle is closed, and also when nothing was sent.
    GetClock().SleepMs(300);
    instrument.CloseHandleOnly();
    return result;
}

int SetOutputState(CInstrument& instrument, int state) {
    if (instrument.IsUnavailable()) return 0;
    uint8_t frame[32] = {};
    const int n = BuildFrame(instrument, frame,
                             [&](CCommandSetEx& s) { return s.BuildOutputStateFrame(state); });
    return n > 0 && instrument.SendBytes(n, frame) ? 1 : 0;
}

bool SendStopDelayState(CInstrument& instrument, float sampleFrequency, int state) {
    if (instrument.IsUnavailable()) return false;
    instrument.Start(sampleFrequency);
    GetClock().SleepMs(100);
    SetOutputState(instrument, state);
    instrument.Stop();
    instrument.CloseHandleOnly();
    return true;
}
