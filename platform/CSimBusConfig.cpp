/*
 * Turns the INI document of the simulated bus into plain values. The constructor gives every
 * channel its default signal, then Load reads the file and Parse lays the document over what is
 * already there. A number that NumberOr can't read keeps its former value; one out of range is
 * ignored or clamped, depending on the key.
 */
#include "platform/CSimBusConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

struct KindName {
    SimSignalKind kind;
    const char* name;
};
// Read in both directions, by name and by kind. A kind left out of this table can't be configured
// and is named "constant".
const KindName kKindNames[] = {
    {SimSignalKind::Constant, "constant"}, {SimSignalKind::Sine, "sine"},
    {SimSignalKind::Square, "square"},     {SimSignalKind::Triangle, "triangle"},
    {SimSignalKind::Ramp, "ramp"},         {SimSignalKind::Noise, "noise"},
};

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    size_t pos = 0;
    // pos may equal the size after a trailing comma, which substr allows. Blank items are dropped:
    // "0, ,5," gives "0" and "5".
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        std::string item =
            TrimBlanks(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        if (!item.empty()) items.push_back(item);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return items;
}

// Changes ASCII letters only, whatever the locale. Fails compares names exactly, so the configured
// ones are brought to capitals.
std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

double NumberOr(const CIniFile& ini, const std::string& section, const std::string& key,
                double def) {
    double v = 0.0;
    // Infinities and NaN count as unreadable, so the range checks and clamps in Parse meet finite
    // numbers only.
    if (!ini.HasKey(section, key) || !ParseWholeNumber(ini.GetString(section, key), &v) ||
        !std::isfinite(v))
        return def;
    return v;
}

}  // namespace

CSimBusConfig::CSimBusConfig() {
    for (int n = 0; n < kChannels; ++n) channels[n] = DefaultSignal(n);
}

std::string CSimBusConfig::DefaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VQ6052_BUS"); env && *env) return env;
    return JoinPath(GetProgramDir(), "SimulatedBus.ini");
}

// Distinct shapes within an instrument, distinct frequencies and sizes across
// instruments; every value stays inside the 14-bit range.
SimSignal CSimBusConfig::DefaultSignal(int channel) {
    static const SimSignalKind kShapes[8] = {
        SimSignalKind::Sine,  SimSignalKind::Triangle, SimSignalKind::Square, SimSignalKind::Ramp,
        SimSignalKind::Sine,  SimSignalKind::Noise,    SimSignalKind::Constant,
        SimSignalKind::Sine};
    // Channel 19 is position 3 of slot 2: a ramp with amplitude 2800, 0.2 * 4 + 0.1 * 2 = 1.0 Hz
    // and phase 135.
    const int slot = channel / 8;
    const int i = channel % 8;
    SimSignal s;
    s.kind = kShapes[i];
    s.amplitude = 2000.0 + 400.0 * (slot % 8);
    s.frequency = 0.2 * (i + 1) + 0.1 * slot;
    s.phase = 45.0 * i;
    s.offset = 0.0;
    s.seed = static_cast<uint32_t>(channel + 1);
    // A constant shows its offset alone, so the slot is told by it: 500 in slot 0, up to 8000 in
    // slot 15, still below kMaxCount.
    if (s.kind == SimSignalKind::Constant) s.offset = 500.0 * (slot + 1);
    if (s.kind == SimSignalKind::Noise) {
        s.amplitude = 300.0;
        s.offset = -2000.0;
    }
    return s;
}

// *kind is left as it was when no name matches.
bool CSimBusConfig::ParseSignalKind(const std::string& name, SimSignalKind* kind) {
    for (const KindName& k : kKindNames)
        if (EqualsNoCase(TrimBlanks(name), k.name)) {
            *kind = k.kind;
            return true;
        }
    return false;
}

const char* CSimBusConfig::SignalKindName(SimSignalKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "constant";
}

std::vector<int> CSimBusConfig::ParseSlots(const std::string& text) {
    // One flag per slot sorts the list and drops repeats: "5,1,5,20,2.5" gives 1 and 5.
    bool present[kSlots] = {};
    for (const std::string& item : SplitList(text)) {
        double v = 0.0;
        // The range is checked before the cast below, because converting a double that doesn't fit
        // an int is undefined.
        if (!ParseWholeNumber(item, &v) || v != std::floor(v) || v < 0 || v >= kSlots) continue;
        present[static_cast<int>(v)] = true;
    }
    std::vector<int> occupied;
    for (int s = 0; s < kSlots; ++s)
        if (present[s]) occupied.push_back(s);
    return occupied;
}

bool CSimBusConfig::Load(const std::string& path) {
    CIniFile ini;
    const FileReadResult r = ini.Load(path, kMaxFileBytes);
    if (r == FileReadResult::kTooLarge)
        VQMessageBox(FileTooLargeText(path, kMaxFileBytes) + "\n模拟总线使用默认配置", MsgButtons::Ok,
                     MsgIcon::Warning);
    // Apart from the size message above, a failed read is told by the return value alone, and
    // nothing has been changed by then.
    if (r != FileReadResult::kOk) return false;
    Parse(ini, GetDirName(path));
    return true;
}

void CSimBusConfig::Parse(const CIniFile& ini, const std::string& baseDir) {
    // Without the key the former list stays; a key with no valid number in it gives an empty bus.
    if (ini.HasKey("Bus", "Slots")) occupiedSlots = ParseSlots(ini.GetString("Bus", "Slots"));
    replyFlag = ini.GetInt("Bus", "ReplyFlag", replyFlag);
    double rate = NumberOr(ini, "Bus", "FrameRate", frameRate);
    // Must be above zero: the driver divides by the frame rate to find when a frame is due.
    if (rate > 0.0 && rate <= 100000.0) frameRate = rate;
    double queue = NumberOr(ini, "Bus", "QueueSeconds", queueSeconds);
    if (queue > 0.0 && queue <= 3600.0) queueSeconds = queue;

    for (int n = 0; n < kChannels; ++n) {
        const std::string section = StrFormat("Channel%d", n);
        if (!ini.HasSection(section)) continue;
        SimSignal& s = channels[n];
        // Has no value until ParseSignalKind succeeds, so it is read only behind that check.
        SimSignalKind kind;
        if (ini.HasKey(section, "Signal") && ParseSignalKind(ini.GetString(section, "Signal"), &kind))
            s.kind = kind;
        s.amplitude = std::clamp(NumberOr(ini, section, "Amplitude", s.amplitude), -kMaxCount, kMaxCount);
        s.frequency = NumberOr(ini, section, "Frequency", s.frequency);
        s.offset = std::clamp(NumberOr(ini, section, "Offset", s.offset), -kMaxCount, kMaxCount);
        s.phase = NumberOr(ini, section, "Phase", s.phase);
        // Passes through int and back with its bits kept, so -1 is the seed 4294967295.
        s.seed = static_cast<uint32_t>(ini.GetInt(section, "Seed", static_cast<int>(s.seed)));
        int every = ini.GetInt(section, "OverflowEvery", s.overflowEvery);
        s.overflowEvery = every > 0 ? every : 0;
    }

    // Unlike the other settings, a missing name clears the former one, which turns the log file
    // off.
    std::string log = TrimBlanks(ini.GetString("Log", "File"));
    if (log.empty())
        logFile.clear();
    else
        logFile = (log[0] == '/' || baseDir.empty()) ? log : JoinPath(baseDir, log);

    if (ini.HasKey("Faults", "Fail")) {
        // The key replaces the whole set; names are not added to earlier ones.
        failing.clear();
        for (const std::string& name : SplitList(ini.GetString("Faults", "Fail")))
            failing.insert(UpperAscii(name));
    }
    silentFromMs = ini.GetInt("Faults", "SilentFromMs", static_cast<int>(silentFromMs));
    silentMs = ini.GetInt("Faults", "SilentMs", static_cast<int>(silentMs));
}
