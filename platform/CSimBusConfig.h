#pragma once
// The configuration of the simulated instrument bus: which slots hold an
// instrument, how they answer the module query, the frame rate, the signal of
// every channel, the request log and the faults to inject.
//
// Read from an INI file: SimulatedBus.ini beside the program, or the file
// named by $VQ6052_BUS.
//   [Bus]       Slots=0,1  ReplyFlag=0  FrameRate=200  QueueSeconds=10
//   [Channel<n>] Signal=constant|sine|square|triangle|ramp|noise
//               Amplitude= Frequency= (Hz) Offset= Phase= (degrees)
//               Seed= (noise)  OverflowEvery= (every n-th frame reads 0xBC)
//   [Log]       File= (empty: no log file; relative to the configuration file)
//   [Faults]    Fail=<request names, comma separated>
//               SilentFromMs= SilentMs= (reads return nothing in that window
//               after the start frame; SilentMs=-1: for ever)
// Signal values are raw counts; amplitudes and offsets beyond the counts'
// range are read as its ends. A channel without a section gets its default
// signal, so every channel shows a waveform of its own. The log file is
// appended to, never cut.
//
// A plain value type; one thread uses an object at a time.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CIniFile;

enum class SimSignalKind { Constant, Sine, Square, Triangle, Ramp, Noise };

struct SimSignal {
    SimSignalKind kind = SimSignalKind::Constant;
    double amplitude = 0.0;
    double frequency = 0.0;  // Hz
    double offset = 0.0;
    double phase = 0.0;      // degrees
    uint32_t seed = 1;       // noise
    int overflowEvery = 0;   // 0: never; n: frames 0, n, 2n, ... carry 0xBC
};

class CSimBusConfig {
public:
    static constexpr int kChannels = 128;
    static constexpr int kSlots = 16;
    // 128 channel sections of eight keys stay far below this; a larger file
    // is refused unread.
    static constexpr int64_t kMaxFileBytes = 1ll << 20;
    // The instruments' counts: 14-bit ones' complement, -8191..8191. A
    // signal's amplitude and offset are held to this range as they are read.
    static constexpr double kMaxCount = 8191.0;

    CSimBusConfig();

    // Reads the file; a missing file, and one larger than kMaxFileBytes (named
    // in a message), leave the defaults (false is returned).
    bool Load(const std::string& path);
    // Takes the settings of a document; relative log paths are taken from
    // `baseDir`.
    void Parse(const CIniFile& ini, const std::string& baseDir);

    // $VQ6052_BUS when set, else SimulatedBus.ini in the program folder.
    static std::string DefaultPath();
    static SimSignal DefaultSignal(int channel);
    static bool ParseSignalKind(const std::string& name, SimSignalKind* kind);
    static const char* SignalKindName(SimSignalKind kind);
    // The slot list of "0,1,5": numbers 0..15, each once, ascending; others
    // are left out.
    static std::vector<int> ParseSlots(const std::string& text);

    bool Fails(const std::string& requestName) const { return failing.count(requestName) > 0; }

    // The slots that hold an instrument, ascending (the key Slots).
    std::vector<int> occupiedSlots{0, 1};
    int replyFlag = 0;
    double frameRate = 200.0;
    double queueSeconds = 10.0;
    SimSignal channels[kChannels];
    std::string logFile;
    // Request names that fail: OPEN, GET_NODE (both), GET_DEVICE_NODE,
    // GET_HOST_NODE, SET_DATA_EVENT, SET_END_EVENT, RANGE_ALLOC, RANGE_FREE,
    // WRITE_COMMAND, ADDRESS_FRAME (the write of the address frame),
    // READ_SAMPLES, READ_REPLY, CLEAR_REPLY.
    std::set<std::string> failing;
    int64_t silentFromMs = 0;
    int64_t silentMs = 0;
};
