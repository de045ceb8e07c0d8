// The simulated instrument bus driven with raw driver requests: the stream's
// pacing on an injected clock, its exact values for every signal kind, the
// wire format, the checks on received frames, the module reply and the log.
#include "platform/CSimBusDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CSimBusConfig.h"
#include "platform/CSimInstrument.h"
#include "platform/Clock.h"
#include "platform/Driver1394.h"
#include "platform/Events.h"
#include "platform/IniFile.h"
#include "support/InstalledClock.h"
#include "support/ScratchDir.h"

namespace {

using std::chrono::milliseconds;

// M_PI is not part of standard C++; Expected uses this constant for its sines.
constexpr double kPi = 3.14159265358979323846;

// Each value is cut to its low 8 bits, so frames can be written as plain ints, including computed
// check bytes such as 0x80 ^ 0x03 ^ 0xE2.
std::vector<uint8_t> Frame(std::initializer_list<int> bytes) {
    std::vector<uint8_t> f;
    for (int b : bytes) f.push_back(static_cast<uint8_t>(b));
    return f;
}

// 23 bytes: six of header, 16 zeros and the end byte 0x7F at index 22. Write pads it with zeros to
// the 32 bytes of a block.
const std::vector<uint8_t> kStart = Frame({0x76, 0x06, 0x7C, 0x00, 0x00, 0x81, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0x7F});
const std::vector<uint8_t> kStop = Frame({0x7D});
// The 2 at index 4 is what LastQueryMode reports once the bus has taken this frame.
const std::vector<uint8_t> kQuery = Frame({0x76, 0x06, 0x71, 0x00, 0x02, 0x00, 0x00, 0x7F});

// The requests as the instrument object makes them, on one handle.
class Bus : public ::testing::Test {
protected:
    // The driver goes first because it may still hold event handles that it was given; closing
    // those earlier would leave it with dead ones.
    void TearDown() override {
        driver.reset();
        for (EventHandle e : m_events) CloseEventHandle(e);
    }

    // Changes to config have to come before this call. The new driver is built before the
    // assignment destroys the old one, so a test that needs the old one gone first resets it
    // itself.
    void Make(const CSimBusConfig& c) { driver = std::make_unique<CSimBusDriver>(c); }
    void Make() { Make(config); }

    DeviceHandle OpenHandle() {
        DeviceHandle h = driver->Open(kFireWireDevicePath);
        EXPECT_NE(h, kInvalidDeviceHandle);
        return h;
    }
    bool Io(DeviceHandle h, uint32_t code, const void* in, uint32_t inSize, void* out,
            uint32_t outSize, uint32_t* bytes = nullptr) {
        return driver->IoControl(h, code, in, inSize, out, outSize, bytes);
    }
    // Allocates a range and names it with the address frame: the bus then
    // delivers samples to this handle.
    DeviceHandle OpenConfigured() {
        DeviceHandle h = OpenHandle();
        uint8_t range[kRangeRequestSize] = {};
        PutLE32(range + kRangeAllocateFlags, 1);
        PutLE32(range + kRangeAccessType, 2);
        PutLE32(range + kRangeNotification, 2);
        // The same buffer is request and answer: the driver fills in the range's handle and its
        // offsets, which are read back from it below.
        EXPECT_TRUE(Io(h, IOCTL_RANGE_ALLOC, range, sizeof range, range, sizeof range));
        rangeHandle = GetLE32(range + kRangeHandle);
        // The address frame holds 0x15, the high part of the offset in little-endian order from
        // byte 4, and the lower three bytes of the low part in bytes 8 to 10. Byte 11 stays 0; a
        // byte other than 0 after the frame gets it ignored.
        std::vector<uint8_t> address(12, 0);
        address[0] = 0x15;
        PutLE32(address.data() + 4, GetLE16(range + kRangeOffHigh));
        const uint32_t low = GetLE32(range + kRangeOffLow);
        address[8] = low & 0xFF;
        address[9] = (low >> 8) & 0xFF;
        address[10] = (low >> 16) & 0xFF;
        EXPECT_TRUE(Write(h, address));
        EXPECT_TRUE(driver->IsConfigured());
        return h;
    }
    bool Write(DeviceHandle h, const std::vector<uint8_t>& frame,
               uint16_t node = CSimBusDriver::kInstrumentNode, uint32_t count = 32) {
        // The request always holds a block of 32 bytes: a shorter frame is followed by zeros and a
        // longer one is cut. node and count are parameters so that tests can make requests that
        // the bus refuses.
        uint8_t req[kWriteRequestSize] = {};
        PutLE32(req + kWriteOne, 1);
        PutLE16(req + kWriteNode, node);
        PutLE32(req + kWriteByteCount, count);
        PutLE32(req + kWriteBlockSize, 32);
        PutLE32(req + kWriteFlags, 1);
        std::memcpy(req + kWriteData, frame.data(), std::min<size_t>(frame.size(), 32));
        return Io(h, IOCTL_WRITE_COMMAND, req, sizeof req, req, sizeof req);
    }
    // One READ_SAMPLES; the bytes it returned.
    std::vector<uint8_t> Read(DeviceHandle h, uint32_t size = 4096) {
        std::vector<uint8_t> buf(size);
        // The start value is one that no test expects. If the driver left the count alone, the
        // result would have 12345 bytes and the size checks would fail.
        uint32_t n = 12345;
        EXPECT_TRUE(Io(h, IOCTL_READ_SAMPLES, nullptr, 0, buf.data(), size, &n));
        buf.resize(n);
        return buf;
    }
    // The fixture owns the event and closes it in TearDown, after the driver is gone.
    EventHandle NewEvent() {
        EventHandle e = CreateEventHandle(false, false);
        m_events.push_back(e);
        return e;
    }
    // Value of channel i of the instrument in `slot` in received frame f of a read.
    static int ValueIn(const std::vector<uint8_t>& bytes, int frameBytes, int f, int instrument,
                       int i) {
        // Each instrument takes 16 bytes of a frame. instrument is the position among the occupied
        // slots, not the slot number: with slots {1, 6}, slot 6 is read as 1.
        const uint8_t* p = bytes.data() + f * frameBytes + instrument * 16;
        // Channels i and i + 4 share a group of four bytes, low bytes first, then high bytes.
        // Channel 5 has its low byte at 4 * 1 + 1 = 5 and its high byte at 7.
        const int at = 4 * (i % 4) + (i < 4 ? 0 : 1);
        // Each byte carries 7 bits: 0x05 and 0x01 give 1 << 7 | 5 = 133.
        int v = (p[at + 2] & 0x7F) << 7 | (p[at] & 0x7F);
        // Data bytes have their top bit clear, so 0xBC can only be the overflow marker. It is read
        // as 0x3FFF, the negative zero, which the next line turns into 0.
        if (p[at] == 0xBC || p[at + 2] == 0xBC) v = 0x3FFF;
        // Ones' complement: with bit 13 set, the magnitude is the inverse of the lower 13 bits.
        // 0x3FFE gives -1 and 0x2000 gives -8191.
        return (v & 0x2000) ? -((~v) & 0x1FFF) : (v & 0x1FFF);
    }

    // Declared before the driver, so it is in place before a driver is made and outlives it.
    InstalledClock clock;
    CSimBusConfig config;
    std::unique_ptr<CSimBusDriver> driver;
    uint32_t rangeHandle = 0;

private:
    std::vector<EventHandle> m_events;
};

// --- Pacing --------------------------------------------------------------------

TEST_F(Bus, FramesFallDueAtTwoHundredASecondFromTheStartFrame) {
    Make();
    DeviceHandle h = OpenConfigured();
    EXPECT_TRUE(Read(h).empty());  // nothing before a start frame
    // Time that passes before the start frame must not count, or the first read after it would
    // return 140 frames at once.
    clock.Advance(milliseconds(700));
    EXPECT_TRUE(Read(h).empty());
    // From here frame k falls due at (k + 1) * 5 ms, so frame 0 needs a full interval.
    ASSERT_TRUE(Write(h, kStart));
    EXPECT_TRUE(Read(h).empty());  // at once: nothing due yet
    clock.Advance(milliseconds(4));
    EXPECT_TRUE(Read(h).empty());
    clock.Advance(milliseconds(1));  // 5 ms: frame 0
    EXPECT_EQ(Read(h).size(), 32u);
    clock.Advance(milliseconds(12));  // 17 ms: frames 1 and 2
    EXPECT_EQ(Read(h).size(), 64u);
    clock.Advance(milliseconds(983));  // 1 s: 200 frames in all
    // 17 + 983 ms make one second and 200 frames; three of them were read above, which leaves 197.
    EXPECT_EQ(driver->QueuedFrames(), 197);
    EXPECT_EQ(driver->FramesProduced(), 200);
    EXPECT_EQ(driver->LostFrames(), 0);
}

TEST_F(Bus, ReadReturnsAtMostFourKilobytesOfWholeFramesAndKeepsTheRest) {
    struct Case {
        std::vector<int> slots;
        uint32_t size;
        size_t first;  // bytes of the first read after 1 s (200 frames due)
    } cases[] = {
        {{0, 1}, 4096, 4096},         // 128 frames of 32 bytes
        {{0, 1, 2}, 4096, 4080},      // 85 frames of 48 bytes
        {{4}, 4096, 3200},            // all 200 frames of 16 bytes
        {{0, 1}, 100, 96},            // a small buffer takes what fits
        {{0, 1}, 20000, 4096},        // never more than 4096
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        config.occupiedSlots = c.slots;
        Make();
        DeviceHandle h = OpenConfigured();
        ASSERT_TRUE(Write(h, kStart));
        clock.Advance(milliseconds(1000));
        // Reads are counted in whole frames: 4096 / 48 is 85.3, so three instruments give 85 * 48
        // = 4080 bytes, and a buffer of 100 holds three frames of 32.
        const int frameBytes = 16 * static_cast<int>(c.slots.size());
        size_t total = 0;
        std::vector<uint8_t> got = Read(h, c.size);
        EXPECT_EQ(got.size(), c.first);
        // k runs on across the reads, so a frame lost or repeated between two reads fails the
        // comparison too.
        int64_t k = 0;
        // The clock stands still in this loop, so no further frame falls due and it ends once the
        // 200 frames are read.
        while (!got.empty()) {
            ASSERT_EQ(got.size() % frameBytes, 0u);
            // Frames come in order, none twice, none skipped.
            for (size_t f = 0; f < got.size() / frameBytes; ++f, ++k)
                ASSERT_EQ(ValueIn(got, frameBytes, static_cast<int>(f), 0, 0),
                          driver->Instrument(c.slots[0])->Value(0, k));
            total += got.size();
            got = Read(h, c.size);
        }
        EXPECT_EQ(total, 200u * frameBytes);
        driver.reset();
        clock.Advance(milliseconds(1));
    }
}

TEST_F(Bus, OtherFrameRates) {
    config.frameRate = 50;
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    // 50 frames a second are 20 ms apart. Nothing is read here, so the queue's length is the
    // number of frames due: none at 19 ms, one at 20 ms and 50 at 1000 ms.
    clock.Advance(milliseconds(19));
    EXPECT_EQ(driver->QueuedFrames(), 0);
    clock.Advance(milliseconds(1));
    EXPECT_EQ(driver->QueuedFrames(), 1);
    clock.Advance(milliseconds(980));
    EXPECT_EQ(driver->QueuedFrames(), 50);
}

TEST_F(Bus, StartAndStopDiscardWhatWasQueued) {
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(500));
    EXPECT_EQ(driver->QueuedFrames(), 100);
    ASSERT_TRUE(Write(h, kStart));  // a new start: counted from 0 again
    EXPECT_EQ(driver->QueuedFrames(), 0);
    clock.Advance(milliseconds(10));
    std::vector<uint8_t> got = Read(h);
    // 10 ms after the second start just two frames are due, and they must hold the values of
    // frames 0 and 1. Frames left from the first start would show up as a larger size.
    ASSERT_EQ(got.size(), 64u);
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(ValueIn(got, 32, f, 1, i), driver->Instrument(1)->Value(i, f));
    clock.Advance(milliseconds(333));
    ASSERT_TRUE(Write(h, kStop));
    EXPECT_FALSE(driver->IsStreaming());
    EXPECT_EQ(driver->QueuedFrames(), 0);
    clock.Advance(milliseconds(1000));
    // After a stop neither the 66 frames due in the 333 ms before it nor new ones may arrive.
    EXPECT_TRUE(Read(h).empty());
    EXPECT_EQ(driver->QueuedFrames(), 0);
}

TEST_F(Bus, FramesDueBeforeANewAddressFrameNeverReachTheNewRange) {
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(1000));  // 200 frames due, nobody reads
    DeviceHandle g = OpenConfigured();  // another range named: the queue starts empty
    EXPECT_EQ(driver->QueuedFrames(), 0);
    // The new address frame empties the queue but does not restart the stream. Frames 0 to 199 are
    // gone, and the next one, due at 1005 ms, is frame 200.
    clock.Advance(milliseconds(5));
    std::vector<uint8_t> got = Read(g);
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(ValueIn(got, 32, 0, 0, 0), driver->Instrument(0)->Value(0, 200));
    EXPECT_EQ(ValueIn(got, 32, 0, 1, 5), driver->Instrument(1)->Value(5, 200));
    (void)h;
}

TEST_F(Bus, StopSignalsTheEndEventAndFramesSignalTheDataEvent) {
    Make();
    DeviceHandle h = OpenConfigured();
    const EventHandle data = NewEvent(), end = NewEvent();
    uint8_t buf[4];
    // The event handle goes to the driver as four little-endian bytes.
    PutLE32(buf, data);
    ASSERT_TRUE(Io(h, IOCTL_SET_DATA_EVENT, buf, 4, nullptr, 0));
    PutLE32(buf, end);
    ASSERT_TRUE(Io(h, IOCTL_SET_END_EVENT, buf, 4, nullptr, 0));
    PutLE32(buf, 0xDEAD);  // not an event
    // The refused handle must not replace the event set before: the data event is still signalled
    // below.
    EXPECT_FALSE(Io(h, IOCTL_SET_DATA_EVENT, buf, 4, nullptr, 0));
    ASSERT_TRUE(Write(h, kStart));
    // The start frame alone brings no data; frame 0 falls due after 5 ms.
    EXPECT_FALSE(TakeEvent(data));
    clock.Advance(milliseconds(5));
    Read(h);
    EXPECT_TRUE(TakeEvent(data));
    EXPECT_FALSE(TakeEvent(end));
    ASSERT_TRUE(Write(h, kStop));
    EXPECT_TRUE(TakeEvent(end));
}

TEST_F(Bus, UnreadFramesAreKeptForTenSecondsAndTheOverflowIsCounted) {
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(12000));
    // 12 seconds make 2400 frames and the queue holds 10 seconds of them, 2000. The 400 that find
    // it full are dropped.
    EXPECT_EQ(driver->QueuedFrames(), 2000);
    // LostFrames counts all frames that never reach a reader, OverflowFrames just those that found
    // the queue full. They agree here and differ in the tests of silence and of a missing range.
    EXPECT_EQ(driver->LostFrames(), 400);
    EXPECT_EQ(driver->OverflowFrames(), 400);
    // The queue keeps the oldest frames; the lost ones never come.
    std::vector<uint8_t> got = Read(h);
    EXPECT_EQ(ValueIn(got, 32, 0, 0, 0), driver->Instrument(0)->Value(0, 0));
    // Empties the queue, so that the next read can hold only what falls due after it.
    while (!Read(h).empty()) {
    }
    // Dropped frames keep their numbers. After frame 1999 the reader gets frame 2400, due at 2401
    // * 5 = 12005 ms.
    clock.Advance(milliseconds(5));
    got = Read(h);
    ASSERT_EQ(got.size(), 32u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ValueIn(got, 32, 0, 0, i), driver->Instrument(0)->Value(i, 2400));
    // A new start begins with clean counters.
    ASSERT_TRUE(Write(h, kStart));
    EXPECT_EQ(driver->LostFrames(), 0);
    EXPECT_EQ(driver->OverflowFrames(), 0);
}

TEST_F(Bus, QueueLengthFollowsTheConfiguration) {
    config.queueSeconds = 0.5;
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(2000));
    // Half a second at 200 frames is a queue of 100; of the 400 frames due after 2 seconds the
    // other 300 overflow.
    EXPECT_EQ(driver->QueuedFrames(), 100);
    EXPECT_EQ(driver->OverflowFrames(), 300);
}

TEST_F(Bus, SilentReadsReturnNothingForAWhile) {
    Make();
    DeviceHandle h = OpenConfigured();
    // The times count from the start frame. The first end belongs to the silence and the last does
    // not: frame 199, due at 1000 ms, is lost, while frame 299, due at 1500 ms, arrives.
    driver->SetSilence(1000, 500);
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(900));
    // 180 frames are due, of which one read takes 128; the loop below fetches the other 52, so the
    // queue is empty before the silence.
    EXPECT_EQ(Read(h).size(), 4096u);
    while (!Read(h).empty()) {
    }
    clock.Advance(milliseconds(200));  // 1100 ms: silent
    // Frames 180 to 198 are waiting in the queue by now, but a read during the silence returns
    // nothing. They are held back, not dropped.
    EXPECT_TRUE(Read(h).empty());
    clock.Advance(milliseconds(300));  // 1400 ms: still silent
    EXPECT_TRUE(Read(h).empty());
    clock.Advance(milliseconds(200));  // 1600 ms: frames due after 1500 ms
    std::vector<uint8_t> got = Read(h);
    // Frames 180..198 fell due before the silence and waited in the queue;
    // those due from 1000 ms to 1500 ms (frames 199..298, frame k is due at
    // (k + 1) * 5 ms) are lost; 299..319 follow.
    ASSERT_EQ(got.size(), 40u * 32u);
    EXPECT_EQ(ValueIn(got, 32, 0, 0, 0), driver->Instrument(0)->Value(0, 180));
    EXPECT_EQ(ValueIn(got, 32, 18, 0, 0), driver->Instrument(0)->Value(0, 198));
    EXPECT_EQ(ValueIn(got, 32, 19, 0, 0), driver->Instrument(0)->Value(0, 299));
    EXPECT_EQ(driver->LostFrames(), 100);
    // The 100 silent frames were lost while the queue had room, so they don't count as overflow.
    EXPECT_EQ(driver->OverflowFrames(), 0);
}

TEST_F(Bus, SilenceForEver) {
    config.silentFromMs = 0;
    // A negative length means a silence without end; with a start at 0 no frame ever arrives. The
    // loop watches six seconds of it.
    config.silentMs = -1;
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    for (int i = 0; i < 60; ++i) {
        clock.Advance(milliseconds(100));
        ASSERT_TRUE(Read(h).empty());
    }
}

TEST_F(Bus, NothingStreamsWithoutANamedRange) {
    Make();
    DeviceHandle h = OpenHandle();
    // The start is accepted without an address frame, but the 20 frames of the next 100 ms have no
    // range to go to and count as lost.
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(100));
    EXPECT_TRUE(Read(h).empty());
    EXPECT_EQ(driver->LostFrames(), 20);
    // Closing the handle takes its range; the stream has nowhere to go.
    DeviceHandle g = OpenConfigured();
    // Starts again from 0, so the 50 ms that follow give exactly 10 frames.
    ASSERT_TRUE(Write(g, kStart));
    clock.Advance(milliseconds(50));
    EXPECT_EQ(driver->QueuedFrames(), 10);
    // Closing the handle frees the range it allocated. With that the bus is no longer configured
    // and the 10 waiting frames are discarded.
    EXPECT_TRUE(driver->Close(g));
    EXPECT_FALSE(driver->IsConfigured());
    EXPECT_EQ(driver->QueuedFrames(), 0);
    EXPECT_FALSE(driver->Close(g));  // gone
}

// --- Values ---------------------------------------------------------------------

// The signal values written out from their definitions, k the frame number.
int Expected(const SimSignal& s, double rate, int64_t k) {
    // t is the time in periods, with the phase as a part of a full turn: 90 degrees add 0.25.
    const double t = s.frequency * static_cast<double>(k) / rate + s.phase / 360.0;
    // The position within the period, from 0 up to but not including 1. At 1 Hz and 200 frames a
    // second, frame 50 has u = 0.25, and a ramp of amplitude 2000 gives 2000 * (0.5 - 1) = -1000.
    const double u = t - std::floor(t);
    double v = 0;
    switch (s.kind) {
        case SimSignalKind::Constant: v = s.offset; break;
        case SimSignalKind::Sine: v = s.offset + s.amplitude * std::sin(2 * kPi * t); break;
        case SimSignalKind::Square: v = u < 0.5 ? s.offset + s.amplitude : s.offset - s.amplitude; break;
        case SimSignalKind::Triangle: v = s.offset + s.amplitude * (1 - 4 * std::fabs(u - 0.5)); break;
        case SimSignalKind::Ramp: v = s.offset + s.amplitude * (2 * u - 1); break;
        // Noise has no formula to compare with, so it must not be passed here; it has tests of its
        // own below.
        case SimSignalKind::Noise: return 0;
    }
    // Halves go away from zero, so -20.5 gives -21. The value is rounded first and then held to
    // the counts.
    v = std::round(v);
    return static_cast<int>(std::fmin(8191.0, std::fmax(-8191.0, v)));
}

// The seed and overflowEvery keep the defaults of SimSignal; tests that need others set them
// afterwards.
SimSignal Sig(SimSignalKind kind, double a, double f, double o, double p) {
    SimSignal s;
    s.kind = kind;
    s.amplitude = a;
    s.frequency = f;
    s.offset = o;
    s.phase = p;
    return s;
}

TEST(SimInstrument, ExactValuesOfEverySignalKind) {
    // The points are worked out by hand, so they also guard against a mistake shared by Expected
    // and the instrument.
    struct Point {
        int64_t k;
        int value;
    };
    struct Case {
        const char* name;
        SimSignal s;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"constant", Sig(SimSignalKind::Constant, 999, 3, 1234.4, 90), {{0, 1234}, {77, 1234}}},
        {"constant rounds", Sig(SimSignalKind::Constant, 0, 0, -20.5, 0), {{0, -21}}},
        {"sine", Sig(SimSignalKind::Sine, 4000, 1, 0, 0), {{0, 0}, {50, 4000}, {100, 0}, {150, -4000}, {200, 0}}},
        {"sine with phase and offset", Sig(SimSignalKind::Sine, 1000, 2, 500, 90),
         {{0, 1500}, {25, 500}, {50, -500}, {100, 1500}}},
        {"sine rounds", Sig(SimSignalKind::Sine, 1000, 1, 0, 0), {{1, 31}, {2, 63}, {25, 707}}},
        {"square", Sig(SimSignalKind::Square, 1000, 2, 100, 0),
         {{0, 1100}, {49, 1100}, {50, -900}, {99, -900}, {100, 1100}}},
        {"square with phase", Sig(SimSignalKind::Square, 1000, 1, 0, 180), {{0, -1000}, {100, 1000}}},
        {"triangle", Sig(SimSignalKind::Triangle, 3000, 1, 0, 0),
         {{0, -3000}, {50, 0}, {100, 3000}, {150, 0}, {199, -2940}}},
        {"triangle rounds", Sig(SimSignalKind::Triangle, 1000, 0.3, 7, 0), {{1, -987}, {2, -981}}},
        {"ramp", Sig(SimSignalKind::Ramp, 2000, 1, 0, 0), {{0, -2000}, {50, -1000}, {100, 0}, {199, 1980}, {200, -2000}}},
        {"ramp with phase", Sig(SimSignalKind::Ramp, 2000, 1, 10, 90), {{0, -990}, {150, -1990}}},
        {"clamped above", Sig(SimSignalKind::Sine, 10000, 1, 0, 0), {{50, 8191}, {150, -8191}}},
        {"clamped offset", Sig(SimSignalKind::Constant, 0, 0, -9000, 0), {{0, -8191}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimSignal signals[8];
        for (SimSignal& s : signals) s = c.s;
        CSimInstrument inst(0, signals, 200.0);
        for (const Point& p : c.points) EXPECT_EQ(inst.Value(3, p.k), p.value) << "k " << p.k;
        // Steps of 7 share no factor with the 200 frames of a 1 Hz period, so the 143 frames
        // checked fall on 143 different places in it.
        for (int64_t k = 0; k < 1000; k += 7) ASSERT_EQ(inst.Value(3, k), Expected(c.s, 200.0, k)) << k;
    }
}

TEST(SimInstrument, FrameRateIsTheTimeBase) {
    SimSignal signals[8];
    for (SimSignal& s : signals) s = Sig(SimSignalKind::Ramp, 1000, 1, 0, 0);
    // At 100 frames a second a frame number means twice the time it does at 200: frame 50 is at
    // 0.5 s and frame 25 at 0.25 s, a quarter of the ramp.
    CSimInstrument at100(0, signals, 100.0);
    EXPECT_EQ(at100.Value(0, 50), 0);  // half a period after 0.5 s
    EXPECT_EQ(at100.Value(0, 25), -500);
}

TEST(SimInstrument, NoiseIsRepeatableAndWithinItsAmplitude) {
    SimSignal signals[8];
    for (int i = 0; i < 8; ++i) {
        signals[i] = Sig(SimSignalKind::Noise, 300, 0, -2000, 0);
        // Channels 0 to 3 share one seed and 4 to 7 another, so one instrument shows both equal
        // and different noise.
        signals[i].seed = static_cast<uint32_t>(i < 4 ? 7 : 8);
    }
    // The second instrument sits in another slot. Noise must depend on the seed and the frame
    // number, not on the slot or the channel.
    CSimInstrument a(0, signals, 200.0), b(5, signals, 200.0);
    int differs = 0, distinct = 0, previous = 0;
    bool low = false, high = false;
    for (int64_t k = 0; k < 4000; ++k) {
        const int v = a.Value(0, k);
        ASSERT_GE(v, -2300);
        ASSERT_LE(v, -1700);
        // The range is -2000 plus or minus 300. Draws within 50 of each end show that the whole
        // amplitude is used.
        low |= v < -2250;
        high |= v > -1750;
        ASSERT_EQ(v, b.Value(0, k));   // same seed, same values
        ASSERT_EQ(v, a.Value(3, k));
        differs += v != a.Value(4, k);  // another seed
        // Counts changes from one frame to the next, not different values. The range has just 601
        // whole values, so a few chance repeats are normal; the limit of 3900 in 4000 leaves room
        // for them.
        distinct += v != previous;
        previous = v;
    }
    EXPECT_TRUE(low && high);
    EXPECT_GT(differs, 3900);
    EXPECT_GT(distinct, 3900);
}

// Noise of any amplitude a signal may hold draws within its range without
// overflow, and the counts stay inside the 14-bit range.
TEST(SimInstrument, HugeNoiseAmplitudesStayInsideTheCounts) {
    // 9.3e18 lies just above the largest signed 64-bit integer and 1e300 beyond any integer type,
    // so drawing must not go through a plain conversion to an integer. A negative amplitude has to
    // work as well.
    const double amplitudes[] = {5e18, -5e18, 9.3e18, 1e300, 2e15};
    for (double a : amplitudes) {
        SimSignal signals[8];
        for (int i = 0; i < 8; ++i) {
            signals[i] = Sig(SimSignalKind::Noise, a, 0, 0, 0);
            signals[i].seed = static_cast<uint32_t>(i + 1);
        }
        CSimInstrument instrument(0, signals, 200.0);
        bool low = false, high = false;
        for (int64_t k = 0; k < 200; ++k) {
            // k % 8 goes through the eight channels and so through eight seeds.
            const int v = instrument.Value(k % 8, k);
            ASSERT_GE(v, -8191) << a;
            ASSERT_LE(v, 8191) << a;
            low |= v == -8191;
            high |= v == 8191;
        }
        // Nearly every draw of so wide a range lies beyond the counts.
        EXPECT_TRUE(low && high) << a;
    }
}

TEST(SimInstrument, WireFormatOfAFrame) {
    SimSignal signals[8];
    const int values[8] = {133, -1, 8191, -8191, 0, 4096, -4096, 77};
    // A constant signal gives its offset, so channel i holds exactly values[i].
    for (int i = 0; i < 8; ++i) signals[i] = Sig(SimSignalKind::Constant, 0, 0, values[i], 0);
    signals[6].overflowEvery = 3;
    CSimInstrument inst(0, signals, 200.0);
    uint8_t f[16];
    // Frame 1 carries no overflow marker, since 1 is not a multiple of 3; in frame 0 channel 6
    // would fail the comparison below.
    inst.EncodeFrame(1, f);
    // Quadruple q: channel q low, channel q + 4 low, channel q high, channel q + 4 high.
    for (int q = 0; q < 4; ++q) {
        const uint16_t a = CSimInstrument::EncodeRaw(values[q]);
        const uint16_t b = CSimInstrument::EncodeRaw(values[q + 4]);
        EXPECT_EQ(f[4 * q + 0], a & 0x7F) << q;
        EXPECT_EQ(f[4 * q + 1], b & 0x7F) << q;
        EXPECT_EQ(f[4 * q + 2], (a >> 7) & 0x7F) << q;
        EXPECT_EQ(f[4 * q + 3], (b >> 7) & 0x7F) << q;
    }
    EXPECT_EQ(f[0], 0x05);  // 133 = (1 << 7) | 5
    EXPECT_EQ(f[2], 0x01);
    // 14-bit ones' complement.
    EXPECT_EQ(CSimInstrument::EncodeRaw(-1), 0x3FFE);
    EXPECT_EQ(CSimInstrument::EncodeRaw(-8191), 0x2000);
    EXPECT_EQ(CSimInstrument::EncodeRaw(8191), 0x1FFF);
    EXPECT_EQ(CSimInstrument::EncodeRaw(0), 0);
    // Frames 0, 3, 6, ... carry the overflow marker in channel 6's low byte.
    for (int64_t k = 0; k < 7; ++k) {
        inst.EncodeFrame(k, f);
        // Index 9 is the second byte of group 2, the low byte of channel 6. A data byte stays
        // below 0x80, so 0xBC there can't be a value.
        EXPECT_EQ(f[4 * 2 + 1] == 0xBC, k % 3 == 0) << k;
    }
}

TEST_F(Bus, StreamedFramesHoldEveryInstrumentInSlotOrder) {
    config.occupiedSlots = {1, 6};
    // Channels are numbered through all slots: 8 is slot 1, channel 0, and 55 = 6 * 8 + 7 is slot
    // 6, channel 7.
    config.channels[8] = Sig(SimSignalKind::Constant, 0, 0, 111, 0);
    config.channels[55] = Sig(SimSignalKind::Constant, 0, 0, -222, 0);
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(5));
    std::vector<uint8_t> got = Read(h);
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(ValueIn(got, 32, 0, 0, 0), 111);   // slot 1, channel 0
    // Slot 6 is the second occupied slot, so its 16 bytes follow directly after those of slot 1;
    // empty slots take no room in a frame.
    EXPECT_EQ(ValueIn(got, 32, 0, 1, 7), -222);  // slot 6, channel 7
}

TEST(SimBusDefaults, EveryChannelHasADistinctWaveformWithinRange) {
    CSimBusConfig c;
    EXPECT_EQ(c.occupiedSlots, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.frameRate, 200.0);
    EXPECT_TRUE(c.logFile.empty());
    EXPECT_TRUE(c.failing.empty());
    // The default two instruments: 16 channels whose first 400 frames all
    // differ from one another and stay inside the 14-bit range.
    CSimInstrument a(0, &c.channels[0], 200.0), b(1, &c.channels[8], 200.0);
    std::vector<std::vector<int>> series;
    for (int ch = 0; ch < 16; ++ch) {
        std::vector<int> s;
        for (int64_t k = 0; k < 400; ++k) s.push_back((ch < 8 ? a : b).Value(ch % 8, k));
        series.push_back(s);
    }
    for (int x = 0; x < 16; ++x) {
        bool moves = false;
        for (int v : series[x]) moves |= v != series[x][0];
        const bool constant = c.channels[x].kind == SimSignalKind::Constant;
        EXPECT_EQ(moves, !constant) << x;
        // Compares each pair of channels once.
        for (int y = 0; y < x; ++y) EXPECT_NE(series[x], series[y]) << x << " " << y;
    }
    for (int ch = 0; ch < 128; ++ch) {
        const SimSignal& s = c.channels[ch];
        // A constant signal ignores its amplitude. For the others offset and amplitude together
        // must stay within 8191, or the default waveform would be cut off at its peaks. All 16
        // slots of 8 channels are checked, not just the two in use.
        const double amplitude = s.kind == SimSignalKind::Constant ? 0.0 : std::fabs(s.amplitude);
        EXPECT_LE(std::fabs(s.offset) + amplitude, 8191.0) << ch;
    }
}

// --- Frames received ---------------------------------------------------------------

TEST_F(Bus, MalformedFramesAreIgnored) {
    // The balance frames with two bits or a bad E carry a correct check byte, 0x80 ^ 0x03 ^ 0xE2 =
    // 0x61 in both, so that they are ignored for the flaw in their name and not for the check.
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
    } cases[] = {
        {"start without end byte", Frame({0x76, 0x06, 0x7C, 0x00, 0x00, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7E})},
        {"start with operand", Frame({0x76, 0x06, 0x7C, 0x01, 0x00, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F})},
        {"query without end byte", Frame({0x76, 0x06, 0x71, 0x00, 0x02, 0x00, 0x00, 0x7E})},
        {"query with trailing bytes", Frame({0x76, 0x06, 0x71, 0x00, 0x02, 0x00, 0x00, 0x7F, 0x01})},
        {"second byte", Frame({0x76, 0x07, 0x71, 0x00, 0x02, 0x00, 0x00, 0x7F})},
        {"balance check byte", Frame({0x76, 0x06, 0x75, 0xE8, 0xA1, 0x02, 0x00, 0x40, 0x7F})},
        {"balance two bits", Frame({0x76, 0x06, 0x75, 0xE8, 0x80, 0x03, 0x00, 0x80 ^ 0x03 ^ 0xE2, 0x7F})},
        {"balance E neither 0 nor D", Frame({0x76, 0x06, 0x75, 0xE8, 0x80, 0x01, 0x02, 0x80 ^ 0x01 ^ 0x02 ^ 0xE2, 0x7F})},
        {"channel frame module byte", Frame({0x76, 0x06, 0x72, 0xF4, 0x90, 0x05, 0x00, 0x7F})},
        {"channel frame operand", Frame({0x76, 0x06, 0x72, 0xF5, 0x80, 0x05, 0x00, 0x7F})},
        {"output state 4", Frame({0x7E, 0x04})},
        {"stop with trailing byte", Frame({0x7D, 0x01})},
        {"address with trailing byte", Frame({0x15, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xC0, 0, 1})},
        {"unknown operation", Frame({0x76, 0x06, 0x70, 0x00, 0x7F})},
        {"unknown first byte", Frame({0x42})},
    };
    Make();
    DeviceHandle h = OpenConfigured();
    // A good query and a good start set up the state that the bad frames must leave alone: a
    // reply, a query mode and a running stream with 10 frames queued.
    ASSERT_TRUE(Write(h, kQuery));
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(50));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t ignored = driver->IgnoredFrames();
        // The clock doesn't move in the loop, so the queue's length may not change by even one
        // frame.
        const int queued = driver->QueuedFrames();
        EXPECT_TRUE(Write(h, c.frame));  // the write itself is acknowledged
        EXPECT_EQ(driver->IgnoredFrames(), ignored + 1);
        // Nothing changed: the stream runs on with its queue, the reply stays.
        EXPECT_TRUE(driver->IsStreaming());
        EXPECT_TRUE(driver->IsConfigured());
        EXPECT_EQ(driver->QueuedFrames(), queued);
        EXPECT_EQ(driver->LastQueryMode(), 2);
        for (int slot : {0, 1}) {
            // -1 means that no gain word has arrived yet.
            EXPECT_EQ(driver->Instrument(slot)->GainWord(0), -1);
            EXPECT_EQ(driver->Instrument(slot)->OutputState(), 0);
            for (int i = 0; i < 8; ++i) EXPECT_EQ(driver->Instrument(slot)->BalanceCount(i), 0);
        }
    }
    uint8_t reply[2048];
    ASSERT_TRUE(Io(h, IOCTL_READ_REPLY, nullptr, 0, reply, sizeof reply));
    // The reply to the query is still whole: the count 2, the slots 0 and 1, the flag 0 and the
    // end byte 0xCF at index 4.
    EXPECT_EQ(reply[0], 2);
    EXPECT_EQ(reply[3], 0);
    EXPECT_EQ(reply[4], 0xCF);
}

TEST_F(Bus, WellFormedFramesReachTheirInstrument) {
    Make();
    DeviceHandle h = OpenConfigured();
    // The module byte holds 0x80, the slot in its low bits and 0x20 for the upper four channels.
    // 0xA1 is slot 1, upper half, so the word lands in GainWord(1) and GainWord(0) stays -1.
    ASSERT_TRUE(Write(h, Frame({0x76, 0x06, 0x72, 0xF4, 0xA1, 0x0D, 0x00, 0x7F})));
    // Bit 1 in the upper half is channel 4 + 1 = 5 of slot 1. The check byte is 0xA1 ^ 0x02 ^ 0x00
    // ^ 0xE2 = 0x41; the same frame with 0x40 is ignored in the test above.
    ASSERT_TRUE(Write(h, Frame({0x76, 0x06, 0x75, 0xE8, 0xA1, 0x02, 0x00, 0x41, 0x7F})));
    // The byte after the channel bits is 1 here and 0 in the frame before: 0 sets the balance flag
    // and 1 clears it. The check is 0x80 ^ 0x01 ^ 0x01 ^ 0xE2 = 0x62.
    ASSERT_TRUE(Write(h, Frame({0x76, 0x06, 0x75, 0xE8, 0x80, 0x01, 0x01, 0x62, 0x7F})));
    // The output frame names no slot and goes to all instruments on the bus.
    ASSERT_TRUE(Write(h, Frame({0x7E, 0x02})));
    const CSimInstrument* one = driver->Instrument(1);
    const CSimInstrument* zero = driver->Instrument(0);
    EXPECT_EQ(one->GainWord(1), 0x0D);
    EXPECT_EQ(one->GainWord(0), -1);
    EXPECT_EQ(one->BalanceCount(5), 1);  // channel 13
    EXPECT_TRUE(one->LastBalanceFlag(5));
    EXPECT_EQ(zero->BalanceCount(0), 1);
    EXPECT_FALSE(zero->LastBalanceFlag(0));
    EXPECT_EQ(zero->OutputState(), 2);
    EXPECT_EQ(one->OutputState(), 2);
    EXPECT_EQ(driver->IgnoredFrames(), 0);
    // A frame for an instrument that is not on the bus is ignored.
    ASSERT_TRUE(Write(h, Frame({0x76, 0x06, 0x72, 0xF4, 0x85, 0x01, 0x00, 0x7F})));
    EXPECT_EQ(driver->IgnoredFrames(), 1);
}

TEST_F(Bus, WritesThatTheBusDoesNotAcknowledge) {
    Make();
    DeviceHandle h = OpenConfigured();
    EXPECT_FALSE(Write(h, kQuery, 0x0000));                  // no such node
    EXPECT_FALSE(Write(h, kQuery, CSimBusDriver::kHostNode));
    EXPECT_FALSE(Write(h, kQuery, CSimBusDriver::kInstrumentNode, 0));   // no bytes
    // One byte more than the block of 32 that a request can carry.
    EXPECT_FALSE(Write(h, kQuery, CSimBusDriver::kInstrumentNode, 33));  // too many
    uint8_t shortRequest[40] = {};
    EXPECT_FALSE(Io(h, IOCTL_WRITE_COMMAND, shortRequest, 40, shortRequest, 40));
    // None of the refused writes may have delivered its query on the way to failing.
    EXPECT_EQ(driver->LastQueryMode(), -1);
    EXPECT_FALSE(Write(h + 100, kQuery));  // no such handle
    EXPECT_FALSE(Io(h, 0x222FF0, nullptr, 0, nullptr, 0));  // no such request
}

TEST_F(Bus, ModuleReplyOfTheConfiguredSlotsAndFlag) {
    config.occupiedSlots = CSimBusConfig::ParseSlots("7, 2 ,12");
    config.replyFlag = 1;
    Make();
    DeviceHandle h = OpenConfigured();
    uint8_t reply[2048];
    // The filling makes sure that zeros found later were written by the driver.
    std::memset(reply, 0xAA, sizeof reply);
    ASSERT_TRUE(Io(h, IOCTL_CLEAR_REPLY, nullptr, 0, nullptr, 0));
    uint32_t n = 0;
    ASSERT_TRUE(Io(h, IOCTL_READ_REPLY, nullptr, 0, reply, sizeof reply, &n));
    // The whole buffer is returned whether or not there is a reply; an empty one has 0 as its
    // count.
    EXPECT_EQ(n, 2048u);
    EXPECT_EQ(reply[0], 0);  // nothing until the query
    ASSERT_TRUE(Write(h, kQuery));
    ASSERT_TRUE(Io(h, IOCTL_READ_REPLY, nullptr, 0, reply, sizeof reply, &n));
    // The count of instruments, their slots in ascending order whatever the order in the text, the
    // reply flag and the end byte 0xCF.
    EXPECT_EQ(std::vector<int>(reply, reply + 6), (std::vector<int>{3, 2, 7, 12, 1, 0xCF}));
    EXPECT_EQ(reply[6], 0);
    EXPECT_EQ(driver->LastQueryMode(), 2);
    ASSERT_TRUE(Io(h, IOCTL_CLEAR_REPLY, nullptr, 0, nullptr, 0));
    ASSERT_TRUE(Io(h, IOCTL_READ_REPLY, nullptr, 0, reply, sizeof reply, &n));
    EXPECT_EQ(reply[0], 0);
    // Index 4 held the flag 1 before, so the clearing reaches the whole reply and not just its
    // count.
    EXPECT_EQ(reply[4], 0);
}

TEST_F(Bus, NodesAndRanges) {
    Make();
    EXPECT_EQ(driver->Open("\\\\.\\SomethingElse"), kInvalidDeviceHandle);
    DeviceHandle h = OpenHandle();
    uint8_t node[8] = {};
    uint32_t n = 0;
    // The first four bytes choose the node, 0 for the instrument and 1 for the host, and the
    // answer comes back in the next four. Any other choice, such as 2 below, is refused.
    ASSERT_TRUE(Io(h, IOCTL_GET_NODE, node, 8, node, 8, &n));
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(GetLE32(node + 4), CSimBusDriver::kInstrumentNode);
    PutLE32(node, 1);
    ASSERT_TRUE(Io(h, IOCTL_GET_NODE, node, 8, node, 8));
    EXPECT_EQ(GetLE32(node + 4), CSimBusDriver::kHostNode);
    // Bus number in bits 6..15, node number in bits 0..5.
    EXPECT_EQ(CSimBusDriver::kHostNode >> 6, 1023);
    EXPECT_EQ(CSimBusDriver::kInstrumentNode & 0x3F, 1);
    PutLE32(node, 2);
    EXPECT_FALSE(Io(h, IOCTL_GET_NODE, node, 8, node, 8));

    uint8_t range[kRangeRequestSize] = {};
    EXPECT_FALSE(Io(h, IOCTL_RANGE_ALLOC, range, sizeof range, range, sizeof range));  // flags 0
    PutLE32(range, 1);
    ASSERT_TRUE(Io(h, IOCTL_RANGE_ALLOC, range, sizeof range, range, sizeof range));
    const uint32_t id = GetLE32(range + kRangeHandle);
    EXPECT_NE(id, 0u);
    EXPECT_NE(GetLE32(range + kRangeOffLow), 0u);
    // Another handle can't free it; its own handle can, once.
    DeviceHandle g = OpenHandle();
    uint8_t idBytes[4];
    PutLE32(idBytes, id);
    // The order matters: the other handle tries while the range is still live, so its failure is
    // about ownership. The last call fails because the range is already gone.
    EXPECT_FALSE(Io(g, IOCTL_RANGE_FREE, idBytes, 4, nullptr, 0));
    EXPECT_TRUE(Io(h, IOCTL_RANGE_FREE, idBytes, 4, nullptr, 0));
    EXPECT_FALSE(Io(h, IOCTL_RANGE_FREE, idBytes, 4, nullptr, 0));
    // An address frame naming no live range configures nothing.
    ASSERT_TRUE(Write(h, Frame({0x15, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x00})));
    EXPECT_FALSE(driver->IsConfigured());
    // Neither the failed requests nor the failed open at the top changed the number of handles; h
    // and g are still open.
    EXPECT_EQ(driver->OpenHandleCount(), 2);
}

TEST_F(Bus, InjectedFaultsFailTheirRequest) {
    Make();
    DeviceHandle h = OpenConfigured();
    ASSERT_TRUE(Write(h, kStart));
    clock.Advance(milliseconds(100));
    driver->SetFailing("READ_SAMPLES", true);
    uint8_t buf[4096];
    // Starts at 7, so the 0 checked below shows that a failing request still sets the count.
    uint32_t n = 7;
    EXPECT_FALSE(Io(h, IOCTL_READ_SAMPLES, nullptr, 0, buf, sizeof buf, &n));
    EXPECT_EQ(n, 0u);
    driver->SetFailing("READ_SAMPLES", false);
    // The failed request took nothing from the queue: all 20 frames of the 100 ms are still there.
    EXPECT_EQ(Read(h).size(), 20u * 32u);  // the frames waited
    driver->SetFailing("OPEN", true);
    EXPECT_EQ(driver->Open(kFireWireDevicePath), kInvalidDeviceHandle);
}

// --- The log ------------------------------------------------------------------------

TEST_F(Bus, LogHasOneLineForEveryRequest) {
    Make();
    clock.Advance(milliseconds(5000));  // the log counts from the first open
    DeviceHandle h = OpenHandle();
    clock.Advance(milliseconds(250));
    // The remaining seven bytes are zeros; the first asks for the host's node.
    uint8_t node[8] = {1};
    Io(h, IOCTL_GET_NODE, node, 8, node, 8);
    clock.Advance(milliseconds(1));
    ASSERT_TRUE(Write(h, kQuery));
    uint8_t padded[32] = {0x7E, 0x01};
    // A known frame is logged without its padding, as the query's eight bytes show. A byte other
    // than 0 at the very end makes the line show all 32.
    padded[31] = 0x09;  // junk in the padding is shown
    std::vector<uint8_t> junk(padded, padded + 32);
    ASSERT_TRUE(Write(h, junk));
    ASSERT_TRUE(Write(h, Frame({0x22, 0x11, 0x01, 0x33})));  // unknown: all 32 bytes
    ASSERT_TRUE(Write(h, kStart));
    uint8_t reply[2048];
    Io(h, IOCTL_READ_REPLY, nullptr, 0, reply, sizeof reply);
    // No range was allocated on this handle, so this id can't be a live one. The request is logged
    // all the same, its bytes in the order they lie in memory.
    uint8_t id[4] = {0x78, 0x56, 0x34, 0x12};
    Io(h, IOCTL_RANGE_FREE, id, 4, nullptr, 0);
    // A request without a name is logged under its code in hex.
    Io(h, 0x222FF0, nullptr, 0, nullptr, 0);
    driver->Close(h);
    std::string unknown = "22 11 01 33";
    for (int i = 4; i < 32; ++i) unknown += " 00";
    std::string start = "76 06 7C 00 00 81";
    // 16 zeros bring the text up to index 22 for 0x7F, and nine more fill the block: the start
    // frame is logged with its padding.
    for (int i = 6; i < 22; ++i) start += " 00";
    start += " 7F";
    for (int i = 23; i < 32; ++i) start += " 00";
    std::string junkText = "7E 01";
    for (int i = 2; i < 31; ++i) junkText += " 00";
    junkText += " 09";
    std::vector<std::string> lines = driver->LogLines();
    // The open, the node request, four writes, the reply, the range, the unknown code and the
    // close.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "0 OPEN");
    EXPECT_EQ(lines[1], "250 GET_NODE 01 00 00 00 00 00 00 00");
    EXPECT_EQ(lines[2], "251 WRITE_COMMAND 76 06 71 00 02 00 00 7F");
    EXPECT_EQ(lines[3], "251 WRITE_COMMAND " + junkText);
    EXPECT_EQ(lines[4], "251 WRITE_COMMAND " + unknown);
    EXPECT_EQ(lines[5], "251 WRITE_COMMAND " + start);
    EXPECT_EQ(lines[6], "251 READ_REPLY");
    EXPECT_EQ(lines[7], "251 RANGE_FREE 78 56 34 12");
    EXPECT_EQ(lines[8], "251 IOCTL_222FF0");
    EXPECT_EQ(lines[9], "251 CLOSE");
}

TEST_F(Bus, LogFileHoldsTheSameLines) {
    ScratchDir scratch("vqbuslog");
    const std::string dir = scratch.Path();
    CIniFile ini;
    // The name is relative and the test makes no folder "logs", so the folder has to be created
    // along with the file.
    ini.Parse("[Log]\nFile=logs/bus.log\n");
    config.Parse(ini, dir);
    EXPECT_EQ(config.logFile, dir + "/logs/bus.log");
    Make();
    DeviceHandle h = OpenConfigured();
    clock.Advance(milliseconds(42));
    ASSERT_TRUE(Write(h, kStop));
    // The lines are taken before the driver is destroyed. Destroying it closes the log, so the
    // file is complete when it is read.
    const std::vector<std::string> lines = driver->LogLines();
    driver.reset();
    std::ifstream in(dir + "/logs/bus.log");
    std::vector<std::string> fileLines;
    for (std::string line; std::getline(in, line);) fileLines.push_back(line);
    EXPECT_EQ(fileLines, lines);
    ASSERT_FALSE(fileLines.empty());
    EXPECT_EQ(fileLines.back(), "42 WRITE_COMMAND 7D");
}

// A log named after a file that is there already adds its lines after that
// file's own: a wrong [Log] File= can't destroy another file.
TEST_F(Bus, LogFileIsAppendedToNeverCut) {
    ScratchDir scratch("vqbuslog-a");
    const std::string dir = scratch.Path();
    const std::string other = dir + "/Hardware.ini";
    { std::ofstream(other, std::ios::binary) << "[Channel]\nChannelLast=7\n"; }
    CIniFile ini;
    ini.Parse("[Log]\nFile=Hardware.ini\n");
    config.Parse(ini, dir);
    // Two drivers one after the other open the same file, so the second must add to the first
    // one's lines as well as to the text that was there before.
    for (int run = 0; run < 2; ++run) {
        Make();
        DeviceHandle h = OpenConfigured();
        ASSERT_TRUE(Write(h, kStop));
        driver.reset();
    }
    std::ifstream in(other);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[Channel]");
    EXPECT_EQ(lines[1], "ChannelLast=7");
    int stops = 0;
    // Adds 1 for each line that holds the stop frame, which each run sends once.
    for (const std::string& l : lines) stops += l.find("WRITE_COMMAND 7D") != std::string::npos;
    EXPECT_EQ(stops, 2);  // both runs' lines are there
}

}  // namespace
