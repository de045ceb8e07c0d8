// The simulated bus's configuration file: keys, defaults, the shipped file and
// where the file is looked for.
#include "platform/CSimBusConfig.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "support/ScratchDir.h"

namespace {

// Parses the text in memory and applies it to a default-constructed configuration, so a key that
// the text leaves out keeps its default. The tests compare the result with those defaults. base is
// the folder that a relative log file name is joined to: "bus.log" becomes "/cfg/bus.log".
CSimBusConfig FromText(const std::string& text, const std::string& base = "/cfg") {
    CIniFile ini;
    ini.Parse(text);
    CSimBusConfig c;
    c.Parse(ini, base);
    return c;
}

TEST(SimBusConfig, SlotListsKeepValidSlotsOnceInOrder) {
    // Slots run from 0 to 15 and come back ascending, whatever their order in the text: "5, 2,5"
    // gives {2, 5}. An entry that isn't a whole number in range is dropped alone, so "3.5" does
    // not become 3 and the 4 after it still counts.
    struct Case {
        const char* text;
        std::vector<int> slots;
    } cases[] = {
        {"0,1", {0, 1}},       {"5, 2,5", {2, 5}},    {" 15 ,0", {0, 15}},
        {"16,-1,x,3.5,4", {4}}, {"", {}},             {",,7,", {7}},
    };
    for (const Case& c : cases) EXPECT_EQ(CSimBusConfig::ParseSlots(c.text), c.slots) << c.text;
}

TEST(SimBusConfig, BusChannelLogAndFaultKeys) {
    const CSimBusConfig c = FromText(
        "[Bus]\nSlots=3,1\nReplyFlag=1\nFrameRate=100\nQueueSeconds=2.5\n"
        "[Channel9]\nSignal=Square\nAmplitude=1500\nFrequency=0.5\nOffset=-20\nPhase=30\n"
        "Seed=44\nOverflowEvery=10\n"
        "[Channel10]\nSignal=nonsense\nAmplitude=abc\n"
        "[Log]\nFile=bus.log\n"
        "[Faults]\nFail=get_host_node, READ_REPLY\nSilentFromMs=200\nSilentMs=-1\n");
    EXPECT_EQ(c.occupiedSlots, (std::vector<int>{1, 3}));
    EXPECT_EQ(c.replyFlag, 1);
    EXPECT_EQ(c.frameRate, 100.0);
    EXPECT_EQ(c.queueSeconds, 2.5);
    // channels is indexed by the number in the section's name, counted through all slots with 8
    // channels each; 9 is channel 1 of slot 1.
    const SimSignal& s = c.channels[9];
    EXPECT_EQ(s.kind, SimSignalKind::Square);
    EXPECT_EQ(s.amplitude, 1500.0);
    EXPECT_EQ(s.frequency, 0.5);
    EXPECT_EQ(s.offset, -20.0);
    EXPECT_EQ(s.phase, 30.0);
    EXPECT_EQ(s.seed, 44u);
    EXPECT_EQ(s.overflowEvery, 10);
    // A channel's unreadable keys keep its default signal.
    const SimSignal d = CSimBusConfig::DefaultSignal(10);
    EXPECT_EQ(c.channels[10].kind, d.kind);
    EXPECT_EQ(c.channels[10].amplitude, d.amplitude);
    EXPECT_EQ(c.channels[11].frequency, CSimBusConfig::DefaultSignal(11).frequency);
    EXPECT_EQ(c.logFile, "/cfg/bus.log");
    // The text has this name in small letters, so the names of failing requests match without
    // regard to case.
    EXPECT_TRUE(c.Fails("GET_HOST_NODE"));
    EXPECT_TRUE(c.Fails("READ_REPLY"));
    EXPECT_FALSE(c.Fails("OPEN"));
    EXPECT_EQ(c.silentFromMs, 200);
    // Unlike the negative QueueSeconds in the next test, -1 is a real value here: the silence has
    // no end.
    EXPECT_EQ(c.silentMs, -1);
}

// A rate of 0 would give no interval between frames and a negative queue time no length, so both
// fall back to 200 frames a second and 10 seconds.
TEST(SimBusConfig, UnusableNumbersKeepTheDefaults) {
    const CSimBusConfig c = FromText("[Bus]\nFrameRate=0\nQueueSeconds=-3\n[Log]\nFile=/var/x.log\n");
    EXPECT_EQ(c.frameRate, 200.0);
    EXPECT_EQ(c.queueSeconds, 10.0);
    EXPECT_EQ(c.occupiedSlots, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.logFile, "/var/x.log");  // an absolute path stays
    // An empty name stays empty and is not joined to the base folder, which would otherwise turn
    // "no log" into a path.
    EXPECT_TRUE(FromText("[Log]\nFile=\n").logFile.empty());
}

// Amplitudes and offsets are counts: beyond the instruments' range they are
// read as its ends.
TEST(SimBusConfig, SignalValuesAreHeldToTheCounts) {
    // 8191 is the largest magnitude of a 14-bit ones' complement count. Values are only held to
    // the ends, not rounded: 4000.5 stays as it is, while 8192, one too many, becomes 8191.
    struct Case {
        const char* text;
        double amplitude, offset;
    } cases[] = {
        {"Amplitude=5e18\nOffset=-1e30", 8191, -8191},
        {"Amplitude=-9000\nOffset=8192", -8191, 8191},
        {"Amplitude=8191\nOffset=-8191", 8191, -8191},
        {"Amplitude=4000.5\nOffset=-20", 4000.5, -20},
    };
    for (const Case& c : cases) {
        const CSimBusConfig cfg = FromText(std::string("[Channel5]\nSignal=noise\n") + c.text + "\n");
        EXPECT_EQ(cfg.channels[5].amplitude, c.amplitude) << c.text;
        EXPECT_EQ(cfg.channels[5].offset, c.offset) << c.text;
    }
}

TEST(SimBusConfig, FileLargerThanAnyConfigurationKeepsTheDefaults) {
    ScratchDir dir("vqbuscfg");
    const std::string path = dir.File("SimulatedBus.ini");
    ASSERT_TRUE(WriteFileReplacing(path, "[Bus]\nSlots=3\n"));
    // truncate lengthens the file with zero bytes and leaves the text at its start alone. One byte
    // over the limit is refused although the keys are readable; exactly the limit, below, is
    // loaded and the padding does no harm.
    ASSERT_EQ(::truncate(path.c_str(), CSimBusConfig::kMaxFileBytes + 1), 0);
    CSimBusConfig c;
    EXPECT_FALSE(c.Load(path));
    EXPECT_EQ(c.occupiedSlots, (std::vector<int>{0, 1}));
    ASSERT_EQ(::truncate(path.c_str(), CSimBusConfig::kMaxFileBytes), 0);
    EXPECT_TRUE(c.Load(path));
    EXPECT_EQ(c.occupiedSlots, (std::vector<int>{3}));
    RemoveFile(path);
}

TEST(SimBusConfig, SignalNames) {
    for (SimSignalKind k : {SimSignalKind::Constant, SimSignalKind::Sine, SimSignalKind::Square,
                            SimSignalKind::Triangle, SimSignalKind::Ramp, SimSignalKind::Noise}) {
        SimSignalKind back = SimSignalKind::Constant;
        // Name and kind must convert both ways, so a new kind needs its name in both functions and
        // a place in this list.
        ASSERT_TRUE(CSimBusConfig::ParseSignalKind(CSimBusConfig::SignalKindName(k), &back));
        EXPECT_EQ(back, k);
    }
    SimSignalKind k;
    // Blanks around the name and its case don't matter.
    EXPECT_TRUE(CSimBusConfig::ParseSignalKind(" TRIANGLE ", &k));
    EXPECT_EQ(k, SimSignalKind::Triangle);
    EXPECT_FALSE(CSimBusConfig::ParseSignalKind("saw", &k));
}

TEST(SimBusConfig, ShippedFileHasTwoInstrumentsAndNoFaults) {
    CSimBusConfig c;
    // VQ_SOURCE_DIR comes from the build, so the test reads the file in the source tree.
    ASSERT_TRUE(c.Load(JoinPath(JoinPath(VQ_SOURCE_DIR, "resources"), "SimulatedBus.ini")));
    EXPECT_EQ(c.occupiedSlots, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.replyFlag, 0);
    EXPECT_EQ(c.frameRate, 200.0);
    EXPECT_TRUE(c.logFile.empty());
    EXPECT_TRUE(c.failing.empty());
    EXPECT_EQ(c.silentMs, 0);
    for (int n = 0; n < CSimBusConfig::kChannels; ++n)
        EXPECT_EQ(c.channels[n].kind, CSimBusConfig::DefaultSignal(n).kind) << n;
}

TEST(SimBusConfig, FileNamedByTheEnvironmentComesFirst) {
    const char* old = std::getenv("VQ6052_BUS");
    // The text is copied because setenv and unsetenv may invalidate the pointer from getenv. After
    // that, old only tells whether there was a value to put back.
    const std::string saved = old ? old : "";
    ::setenv("VQ6052_BUS", "/somewhere/bus.ini", 1);
    EXPECT_EQ(CSimBusConfig::DefaultPath(), "/somewhere/bus.ini");
    ::unsetenv("VQ6052_BUS");
    EXPECT_EQ(CSimBusConfig::DefaultPath(), JoinPath(GetProgramDir(), "SimulatedBus.ini"));
    if (old) ::setenv("VQ6052_BUS", saved.c_str(), 1);
    CSimBusConfig missing;
    EXPECT_FALSE(missing.Load("/nonexistent/SimulatedBus.ini"));
    // A failed Load leaves the object usable with its default slots.
    EXPECT_EQ(missing.occupiedSlots, (std::vector<int>{0, 1}));
}

}  // namespace
