// Writes the seed corpus of every harness with the program's own writers:
// vq_fuzz_seeds <corpus folder> makes <corpus folder>/<harness>/seed-*.
// Files the program only reads (Hardware.ini, SimulatedBus.ini) are seeded
// with the shipped ones and with documents made by the INI writer.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "derived/CVirtualTable.h"
#include "model/CBookmarkFile.h"
#include "model/CLayoutFile.h"
#include "model/CProjectFile.h"
#include "model/CTriggerTable.h"
#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"
#include "model/ChannelTypes.h"
#include "model/DataFileHeader.h"
#include "model/ZeroFile.h"
#include "panels/core/CUnitList.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// Set by main before any seed function runs, since the paths are built from it.
std::string g_root;
// Cleared by Check and never set again, so one failure decides the exit code.
bool g_ok = true;

// Also makes the harness folder, so a caller can write to the returned path at once.
// Seed("fuzz_ini", "profile") gives <root>/fuzz_ini/seed-profile.
std::string Seed(const std::string& harness, const std::string& name) {
    const std::string dir = JoinPath(g_root, harness);
    MakeDirs(dir);
    return JoinPath(dir, "seed-" + name);
}

// Reports a failure and goes on, so one run shows every seed that could not be made. Callers do
// the writing inside the argument, so it has happened before this body runs.
void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "vq_fuzz_seeds: %s failed\n", what.c_str());
        g_ok = false;
    }
}

void Copy(const std::string& harness, const std::string& name, const std::string& from) {
    Check(CopyFileSafe(from, Seed(harness, name)), from);
}

void Bytes(const std::string& harness, const std::string& name, const std::string& bytes) {
    Check(WriteFileReplacing(Seed(harness, name), bytes), harness + "/" + name);
}

// VQ_SOURCE_DIR comes from the build, so the program needs the source tree at run time.
std::string Shipped(const char* name) { return JoinPath(JoinPath(VQ_SOURCE_DIR, "resources"), name); }

// Puts the global type list and the channel records back to a known start. Seed functions that
// write from these globals call it first, directly or through RichTable, so that their files don't
// depend on the changes of an earlier one.
void ChannelTypes() {
    g_pChannelTypes.assign(1, ChannelTypeRecord{});
    ChannelTypeRecord& t = g_pChannelTypes[0];
    t.name = "VQ2471";
    t.adBase = 8192;
    t.voltageBase = 5000.0f;
    // The three fields have to agree: the number after each "=" is repeated in fullVoltageCode at
    // the same index, and the count is the length of both lists.
    t.fullVoltage = {"5000=0", "500=1", "50=2", "5=3"};
    t.fullVoltageCode = {0, 1, 2, 3};
    t.fullVoltageCount = 4;
    for (int c = 0; c < kMaxChannels; ++c) SetDefaultChannelParam(c);
}

// A table as a strain test leaves it: units, a strain channel, statistics.
void RichTable() {
    ChannelTypes();
    for (int c = 0; c < 16; ++c) {
        ChannelRecord& r = g_ChannelTable[c];
        r.inUse = 1;
        // Cycles through the four ranges of the single type, so the index stays within 0 to 3.
        r.rangeIndex = c % 4;
        SetFixedText(r.unit, c % 2 ? "με" : "mV");
        // Runs from -80 at channel 0 through 0 at channel 8 to 70 at channel 15, so both signs
        // occur.
        r.zeroValue = c * 10 - 80;
        g_channelStats[c].max = 100.0f + c;
        g_channelStats[c].min = -50.0f - c;
    }
    // Channels 3, 5 and 6 leave the default kind or correction, so one table holds strain, pulse
    // and polynomial channels next to plain ones.
    g_ChannelTable[3].kind = kKindStrain;
    g_ChannelTable[3].bridgeType = 1;
    g_ChannelTable[5].kind = kKindPulse;
    g_ChannelTable[6].polyEnabled = 1;
    g_ChannelTable[6].polyOrder = 3;
    // Index 3 is the highest one that order 3 uses; the other coefficients keep their defaults.
    g_ChannelTable[6].polyCoef[3] = 0.25f;
}

// The document holds Chinese section, key and value names, so the GBK conversion produces
// double-byte text. The zero byte of the second seed is added as a string of its own, because a C
// literal appended directly would end at its first zero.
void IniSeeds() {
    CIniFile ini;
    ini.WriteString("System", "DirPrjPath", "/home/user/Projects");
    ini.WriteInt("System", "SampleFrequency", 2);
    ini.WriteString("Recent Project List", "Project1", "/home/user/Projects/run1/run1.v2p");
    ini.WriteString("Colors", "View Back", "12632256");
    ini.WriteString("通道", "单位", "中文");
    Bytes("fuzz_ini", "profile", Utf8ToGbk(ini.ToText()));
    // The same with changes to replay after the zero byte.
    Bytes("fuzz_ini", "profile-changes",
          Utf8ToGbk(ini.ToText()) + std::string(1, '\0') + "\x10\x21\x33\x42\x13\x57\x60\x8a\xf3");
    Copy("fuzz_ini", "hardware", Shipped("Hardware.ini"));
}

void HardwareSeeds() {
    Copy("fuzz_hardware_ini", "shipped", Shipped("Hardware.ini"));
    CIniFile ini;
    ini.WriteInt("Channel", "ChannelsPerCase", 8);
    ini.WriteInt("Channel", "ChannelFirst", 0);
    ini.WriteInt("Channel", "ChannelLast", 15);
    ini.WriteInt("Channel", "ChannelTypeCount", 2);
    // Eight channels for each type: 0 to 7 get type 0 and 8 to 15 get type 1, in line with
    // ChannelsPerCase 8 and ChannelTypeCount 2.
    for (int n = 0; n <= 15; ++n) ini.WriteInt("Channel", StrFormat("ChannelType%d", n), n / 8);
    for (int i = 0; i < 2; ++i) {
        const std::string s = StrFormat("ChannelType%d", i);
        ini.WriteString(s, "ChannelName", i ? "VQ2472应变" : "VQ2471");
        ini.WriteString(s, "VoltageBase", "5000");
        ini.WriteInt(s, "ADBase", i ? 8192 : 2048);
        ini.WriteInt(s, "FullVoltageCount", 3);
        // Integer division gives 5000 / 1, 5000 / 10 and 5000 / 19, so the entries are "5000=0",
        // "500=1" and "263=2".
        for (int j = 0; j < 3; ++j) ini.WriteString(s, StrFormat("FullVoltage%d", j), StrFormat("%d=%d", 5000 / (j * 9 + 1), j));
    }
    ini.WriteInt("SampleFrequency", "FrequencyLevelCount", 3);
    // Doubles at each level: 100, 200, 400.
    for (int k = 0; k < 3; ++k) ini.WriteInt("SampleFrequency", StrFormat("Frequency%d", k), 100 << k);
    ini.WriteString("StopSample", "DelayTime", "2.5");
    Bytes("fuzz_hardware_ini", "two-types", Utf8ToGbk(ini.ToText()));
}

void ProjectSeeds() {
    ProjectFileData d;
    d.m_fSampleFrequency = 200.0f;
    d.m_nTotalDataCount = 10240;
    d.m_nCurrentBlock = 10;
    d.m_nChannelCount = 16;
    // Fills as many entries as m_nChannelCount says, each equal to its position.
    for (int i = 0; i < 16; ++i) d.m_channelList[i] = i;
    // The two counts differ on purpose of coverage: 2 against 1, with names given for entry 0
    // alone.
    d.m_rosettes.YBHCount = 2;
    d.m_rosettes.RealYBHCount = 1;
    d.m_rosettes.YBHType[0] = "直角应变花";
    d.m_rosettes.Str1[0] = "CH001";
    d.m_rosettes.Str2[0] = "CH002";
    d.m_rosettes.Str3[0] = "CH003";
    d.m_strJudgePulseData = "2";
    d.m_strSetRate = "1";
    d.m_strMeasureTime = "60";
    d.m_bAlarmSet = 1;
    d.m_fAlarmUpperLimit = 4000.0f;
    d.m_fAlarmLowerLimit = -4000.0f;
    // A constant instead of the clock, so this field is the same in every run.
    d.m_timeStart = 1767000000;
    Check(CProjectFile::Write(Seed("fuzz_project_file", "recorded"), d), "v2p");
    ProjectFileData small;
    small.m_fSampleFrequency = 50.0f;
    small.m_nChannelCount = 1;
    // Here position 0 holds channel 5, so position and channel number differ, unlike in the first
    // project.
    small.m_channelList[0] = 5;
    small.m_strJudgePulseData = "2";
    small.m_strSetRate = "1";
    small.m_strMeasureTime = "300";
    Check(CProjectFile::Write(Seed("fuzz_project_file", "one-channel"), small), "v2p");
}

void LayoutSeeds() {
    LayoutViewRecord plain;
    Check(CLayoutFile::Save(Seed("fuzz_layout_file", "one-window"), {plain}), "lyt");
    LayoutViewRecord rich;
    // Matches the three LineData entries set below.
    rich.LineCount = 3;
    rich.LineData[0] = 2;
    rich.LineData[1] = 5;
    rich.LineData[2] = 7;
    rich.CursorNumber = 2;
    rich.CursorDataPosX1 = 100;
    rich.CursorDataPosX2 = 900;
    rich.ScaleType = 2;
    rich.CoordMaxY = 1234.5f;
    rich.CoordMinY = -20.25f;
    // The mark text contains a line break and Chinese characters, which a plain one-line text
    // would not exercise.
    rich.marks.push_back({300, "第一\r\n行", {10, 10, 90, 40}});
    rich.notes.push_back({"note", {5, 50, 80, 70}});
    rich.bookmarks = {100, 2500};
    LayoutViewRecord virt;
    virt.LineType = 2;
    // 128 is also the number VirtualSeeds gives its first virtual channel.
    virt.LineData[0] = 128;
    virt.YBHShowType = "σ1";
    Check(CLayoutFile::Save(Seed("fuzz_layout_file", "three-windows"), {plain, rich, virt}), "lyt");
}

void ChannelFileSeeds() {
    ChannelTypes();
    // Has to be written before RichTable, which changes the same global records in place.
    Check(WriteChannelParamFile(Seed("fuzz_channel_file", "defaults")) == 1, "chn");
    RichTable();
    Check(WriteChannelParamFile(Seed("fuzz_channel_file", "strain-test")) == 1, "chn");
}

void DataHeaderSeeds() {
    RichTable();
    // Channel 0 is a plain channel and channel 3 the strain channel of RichTable, so the two
    // headers are built from different kinds.
    for (int channel : {0, 3}) {
        const std::string path = Seed("fuzz_data_header", StrFormat("channel%d", channel));
        CFile f;
        // The header area is first filled with zeros so that the samples start right behind it;
        // the real header is written over it afterwards.
        std::string area(kDataFileHeaderArea, '\0');
        for (int i = 0; i < 16; ++i) {
            // Samples rise from -800 through 0 at i = 8 to 700, two bytes each in the machine's
            // byte order.
            const int16_t v = int16_t(i * 100 - 800);
            area.append(reinterpret_cast<const char*>(&v), 2);
        }
        Check(WriteFileReplacing(path, area), "tim");
        DataFileSampling s;
        s.SampleFrequency = 200.0f;
        // Equals the number of samples appended above.
        s.TotalDataCount = 16;
        DataFileHeader h;
        CoefficientBlock b;
        // The && keeps a header that could not be built from being written.
        Check(BuildDataFileHeader(&h, &b, channel, s) == 1 && WriteDataFileHeader(path, h, b) == 1, "header");
    }
}

void ZeroSeeds() {
    ChannelTypes();
    Check(WriteZeroFile(Seed("fuzz_zero_file", "zeros")) == 1, "zer");
    // Values close to both ends of the AD base 8192: channel 0 gets -8192, channel 1 gets 8191,
    // channel 2 gets -8190.
    for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = c % 2 ? 8192 - c : -8192 + c;
    Check(WriteZeroFile(Seed("fuzz_zero_file", "edges")) == 1, "zer");
}

void TriggerSeeds() {
    CTriggerTable t;
    for (int k = 0; k < 16; ++k) {
        t.m_bTriggerOn[k] = k % 2;
        t.m_fTriggerLevel[k] = 0.1f * k;
        // The text is the level times 5000: k = 3 has level 0.1 * 3 and text "1500".
        t.m_strTriggerValue[k] = StrFormat("%.0f", 0.1 * k * 5000);
    }
    Check(t.WriteTriggerFile(Seed("fuzz_trigger_file", "sixteen"), 16), "trg");
    // The same table with a count of 1, so the two files differ by the count passed.
    Check(t.WriteTriggerFile(Seed("fuzz_trigger_file", "one"), 1), "trg");
}

void BookmarkSeeds() {
    // An empty list and a filled one, which become seed-0-marks and seed-3-marks.
    for (const std::vector<int32_t>& marks : {std::vector<int32_t>{}, std::vector<int32_t>{100, 2500, 9000}}) {
        CBookmarkFile w;
        Check(w.Begin(Seed("fuzz_bookmark_file", StrFormat("%zu-marks", marks.size()))), "mrk");
        for (int32_t m : marks) w.Add(m);
        Check(w.Finish(), "mrk");
    }
}

void VirtualSeeds() {
    CVirtualTable empty;
    Check(empty.SaveVit(Seed("fuzz_virtual_set", "empty")), "vit");
    CVirtualTable t;
    // Every token, the last one included, is followed by a blank.
    const char* formulas[] = {"Ch01 + Ch02 ", "( Ch01 - Ch02 ) / ( Ch05 + 1.000000 ) ", "Ch05 "};
    const char* labels[] = {"和", "比值", "CH5"};
    t.SetCount(3);
    for (int v = 0; v < 3; ++v) {
        VirtualChannelRecord r;
        r.channel = 128 + v;
        r.SetFormula(formulas[v]);
        r.SetLabel(labels[v]);
        // Leaves the middle record switched off, so both states are in the file.
        r.enabled = v != 1;
        t.SetRecord(v, r);
    }
    Check(t.SaveVit(Seed("fuzz_virtual_set", "three")), "vit");

    // A ".vir" as a live recording leaves it: zeros, one block of results
    // from byte 2048, then the header of the end of the run.
    ChannelTypes();
    g_channelCount = 1;
    g_channelList[0] = 0;
    CVirtualTable one;
    one.SetCount(1);
    // Record 2 is the one with the formula "Ch05 ", which is enabled.
    one.SetRecord(0, t.GetRecord(2));
    Check(one.PrepareRealtime(1, 1024), "prepare");
    const std::string dir = JoinPath(g_root, "fuzz_virtual_data");
    // The path below comes from GetVirtualDataFilePath and not from Seed, so the folder has to be
    // made here.
    MakeDirs(dir);
    std::string bytes(kDataFileHeaderArea, '\0');
    for (int i = 0; i < 1024; ++i) {
        // Results run from -100 through 0 at i = 200 to 411.5 at i = 1023, four bytes each.
        const float v = 0.5f * float(i) - 100.0f;
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    }
    const std::string vir = GetVirtualDataFilePath(dir, "seed-live", 0);
    Check(WriteFileReplacing(vir, bytes), "vir");
    // Comes after the data is written and before FreeBuffers, and takes the same 1024 that
    // PrepareRealtime was given.
    Check(one.WriteVirHeaders(dir, "seed-live", 1024), "vir header");
    one.FreeBuffers(1);
}

void UnitSeeds() {
    CUnitList list;
    list.m_units = {"V", "mm", "kN", "με", "MPa"};
    Check(list.Save(Seed("fuzz_units_file", "five")), "nut");
    // Holds just what two Add() calls put in, unlike the list above, whose units are assigned
    // directly.
    CUnitList added;
    added.Add();
    added.Add();
    Check(added.Save(Seed("fuzz_units_file", "added")), "nut");
}

void SimBusSeeds() {
    Copy("fuzz_sim_bus_config", "shipped", Shipped("SimulatedBus.ini"));
    CIniFile ini;
    ini.WriteString("Bus", "Slots", "0,1,5");
    ini.WriteString("Bus", "FrameRate", "1000");
    const char* kinds[] = {"sine", "square", "triangle", "ramp", "noise", "constant"};
    for (int n = 0; n < 6; ++n) {
        // Sections are three apart: Channel0, Channel3 and so on to Channel15, one for each signal
        // kind.
        const std::string s = StrFormat("Channel%d", n * 3);
        ini.WriteString(s, "Signal", kinds[n]);
        ini.WriteString(s, "Amplitude", StrFormat("%d", 1000 * (n + 1)));
        ini.WriteString(s, "Frequency", "2.5");
        ini.WriteString(s, "Offset", "-300");
        ini.WriteString(s, "Phase", "90");
        ini.WriteInt(s, "Seed", n + 1);
        // Only the triangle signal, in section Channel6, gets a non-zero value.
        ini.WriteInt(s, "OverflowEvery", n == 2 ? 50 : 0);
    }
    ini.WriteString("Faults", "Fail", "READ_REPLY, CLEAR_REPLY");
    ini.WriteInt("Faults", "SilentFromMs", 500);
    ini.WriteInt("Faults", "SilentMs", 200);
    Bytes("fuzz_sim_bus_config", "signals", Utf8ToGbk(ini.ToText()));
}

void FormulaSeeds() {
    const char* formulas[] = {"Ch01 + Ch02 ", "( Ch01 - Ch02 ) / ( Ch05 + 1.000000 ) ", "Ch05 ",
                              "Ch128 * 2.500000 - Ch09 ", "( ( Ch01 + Ch02 ) * ( Ch10 - 3.000000 ) ) / Ch64 "};
    int i = 0;
    // Each file is one byte of value 8 followed by the formula text, and the files are numbered
    // seed-0 to seed-4.
    for (const char* f : formulas) Bytes("fuzz_formula", StrFormat("%d", i++), std::string(1, char(8)) + f);
}

}  // namespace

// Returns 2 for wrong arguments, 1 when any seed failed and 0 otherwise. The seed functions share
// the global channel model and run one after another on one thread.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "use: vq_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_root = argv[1];
    IniSeeds();
    HardwareSeeds();
    ProjectSeeds();
    LayoutSeeds();
    ChannelFileSeeds();
    DataHeaderSeeds();
    ZeroSeeds();
    TriggerSeeds();
    BookmarkSeeds();
    VirtualSeeds();
    UnitSeeds();
    SimBusSeeds();
    FormulaSeeds();
    return g_ok ? 0 : 1;
}
