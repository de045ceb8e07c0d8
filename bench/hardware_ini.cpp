// Start-up cost of the hardware description: the whole read of a Hardware.ini
// with 1024 channel types (accepted, and refused at its last channel), the
// INI document's parse and lookups on its own, and beside them the same
// lookups done by scanning the lines from the top, as a document without an
// index would do them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/CHardwareSettings.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// Shared by the generated text and the key list. It must stay above 1016, the type given to
// channel 127 (127 * 8), or the file meant to be accepted would name a type it doesn't describe.
constexpr int kTypes = 1024;

// About 100 bytes per type, as an installation with many instrument variants
// describes them.
std::string HardwareText(bool unknownLastType) {
    std::string t = "[Channel]\r\nChannelsPerCase=8\r\nChannelFirst=0\r\nChannelLast=127\r\n";
    t += StrFormat("ChannelTypeCount=%d\r\n", kTypes);
    // Spreads the 128 channels over every eighth type. In the refused variant channel 127 gets
    // type 1024, one past the last section, so the bad entry comes only after 127 good ones.
    for (int n = 0; n < 128; ++n)
        t += StrFormat("ChannelType%d=%d\r\n", n, unknownLastType && n == 127 ? kTypes : n * 8);
    for (int i = 0; i < kTypes; ++i)
        t += StrFormat(
            "[ChannelType%d]\r\nChannelName=VQ%d\r\nVoltageBase=5000\r\nADBase=8192\r\n"
            "FullVoltageCount=2\r\nFullVoltage0=5000=0\r\nFullVoltage1=500=1\r\n",
            i, 2000 + i);
    t += "[SampleFrequency]\r\nFrequencyLevelCount=5\r\n";
    for (int k = 0; k < 5; ++k) t += StrFormat("Frequency%d=%d\r\n", k, 100 << k);
    t += "[StopSample]\r\nDelayTime=5\r\n";
    return t;
}

// Answers each message with OK at once, so a message raised while reading can't wait for a user
// inside the timed loop.
class QuietSink : public CMessageSink {
public:
    int Show(const std::string&, const std::string&, MsgButtons, MsgIcon) override { return IDOK; }
};

// A temporary folder that lives as long as the object; paths returned by Write are useless after
// that.
class Scratch {
public:
    Scratch() {
        std::string templ = (std::filesystem::temp_directory_path() / "vqbench.XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
        // terminating zero.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        m_dir = ::mkdtemp(buf.data());
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = JoinPath(m_dir, name);
        WriteFileReplacing(path, text);
        return path;
    }

private:
    std::string m_dir;
};

// Times reading the file into a fresh CHardwareSettings each time, so nothing is carried over from
// the previous read. The "accepted" counter shows the last return value.
void ReadHardware(benchmark::State& state, bool unknownLastType) {
    QuietSink sink;
    CMessageSink* previous = SetMessageSink(&sink);
    Scratch dir;
    const std::string path = dir.Write("Hardware.ini", HardwareText(unknownLastType));
    int result = -1;
    for (auto _ : state) {
        CHardwareSettings hw;
        result = hw.ReadHardwareFile(path);
        benchmark::DoNotOptimize(result);
    }
    state.counters["accepted"] = result;
    state.counters["bytes"] = static_cast<double>(GetFileSize(path));
    // sink is a local object, so the previous sink has to be back in place before this function
    // returns.
    SetMessageSink(previous);
}

void BM_ReadHardwareFile1024Types(benchmark::State& state) { ReadHardware(state, false); }
void BM_ReadHardwareFile1024TypesRefused(benchmark::State& state) { ReadHardware(state, true); }

// The keys the reader asks for, in its order.
std::vector<std::pair<std::string, std::string>> ReaderKeys() {
    // Gives 1024 * 8 + 128 = 8320 lookups. The repeated FullVoltage keys are separate entries and
    // are looked up twice.
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < kTypes; ++i) {
        const std::string s = StrFormat("ChannelType%d", i);
        for (const char* k : {"ChannelName", "VoltageBase", "ADBase", "FullVoltageCount",
                              "FullVoltage0", "FullVoltage0", "FullVoltage1", "FullVoltage1"})
            keys.emplace_back(s, k);
    }
    for (int n = 0; n < 128; ++n) keys.emplace_back("Channel", StrFormat("ChannelType%d", n));
    return keys;
}

void BM_IndexedLookups(benchmark::State& state) {
    const std::string text = HardwareText(false);
    const auto keys = ReaderKeys();
    for (auto _ : state) {
        CIniFile ini;
        // Parsing is inside the loop, so the figure covers building the document as well as the
        // lookups. BM_ScanningLookups splits its lines before timing starts.
        ini.Parse(text);
        size_t total = 0;
        for (const auto& [s, k] : keys) total += ini.GetString(s, k, "", 128).size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["lookups"] = static_cast<double>(keys.size());
}

// Reference only: each lookup walks the lines from the top to its section,
// then through the section to its key.
void BM_ScanningLookups(benchmark::State& state) {
    const std::string text = HardwareText(false);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        // Relies on the text ending with a line break, as HardwareText's does: otherwise nl would
        // be npos at the last line and pos would wrap round to 0, repeating the split forever.
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = nl + 1;
    }
    const auto keys = ReaderKeys();
    for (auto _ : state) {
        size_t total = 0;
        for (const auto& [s, k] : keys) {
            size_t i = 0;
            while (i < lines.size() && !EqualsNoCase(lines[i], "[" + s + "]")) ++i;
            // Steps past the section header and stops at the next one, so a key is never taken
            // from another section. Type i's header is at index 133 + 7 * i, so each key of type
            // 1023 first passes 7294 lines.
            for (++i; i < lines.size() && lines[i][0] != '['; ++i) {
                const size_t eq = lines[i].find('=');
                if (eq != std::string::npos && EqualsNoCase(lines[i].substr(0, eq), k)) {
                    // Counts the characters after the first '=', since a value may contain
                    // another: "FullVoltage0=5000=0" has 19 characters with '=' at 12, which
                    // leaves 6 for "5000=0".
                    total += lines[i].size() - eq - 1;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["lookups"] = static_cast<double>(keys.size());
}

}  // namespace

BENCHMARK(BM_ReadHardwareFile1024Types)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHardwareFile1024TypesRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanningLookups)->Unit(benchmark::kMillisecond);
