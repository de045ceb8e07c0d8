#include "derived/RosetteCompute.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "derived/LineDataFilePath.h"
#include "model/ChannelModel.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

float GaugeStrain(int16_t raw, int channel) {
    if (channel < 0 || channel >= kMaxChannels) return 0.0f;
    const ChannelRecord& r = g_ChannelTable[channel];
    const float volts = static_cast<float>(raw) * r.voltsPerCount;
    const float x = r.polyEnabled == 1 ? EvalPolynomial(volts, r.polyCoef, r.polyOrder)
                                       : volts * r.strainFactor;
    return ApplyDataCorrection(x, channel);
}

void ComputeRosetteSample(RosetteType type, const double e[kRosetteMaxGauges], double E, double mu,
                          float results[kRosetteResultCount]) {
    const double k = kRosetteStressFactor;
    double out[kRosetteResultCount] = {};
    if (type == kRosetteTwoRect) {
        const double a = e[0], b = e[1];
        out[kResultE1] = a;
        out[kResultE2] = b;
        out[kResultS1] = k * E * (a + mu * b) / (1.0 - mu * mu);
        out[kResultS2] = k * E * (b + mu * a) / (1.0 - mu * mu);
    } else if (type == kRosetteThreeRect || type == kRosetteDelta || type == kRosetteFan ||
               type == kRosetteUmbrella) {
        const double sqrt3 = std::sqrt(3.0);
        double c = 0.0, d = 0.0, t = 0.0;
        switch (type) {
            case kRosetteThreeRect:  // 0, 45, 90
                c = (e[0] + e[2]) / 2.0;
                d = (e[0] - e[2]) / 2.0;
                t = (2.0 * e[1] - e[0] - e[2]) / 2.0;
                break;
            case kRosetteDelta:  // 0, 60, 120
                c = (e[0] + e[1] + e[2]) / 3.0;
                d = e[0] - c;
                t = (e[1] - e[2]) / sqrt3;
                break;
            case kRosetteFan:  // 0, 60, 90, 120
                c = (e[0] + e[2]) / 2.0;
                d = (e[0] - e[2]) / 2.0;
                t = (e[1] - e[3]) / sqrt3;
                break;
            default:  // umbrella: 0, 45, 90, 135
                c = (e[0] + e[1] + e[2] + e[3]) / 4.0;
                d = (e[0] - e[2]) / 2.0;
                t = (e[1] - e[3]) / 2.0;
                break;
        }
        const double R = std::sqrt(std::fabs(d * d + t * t));
        const double normal = k * E * c / (1.0 - mu);
        const double shear = k * E * R / (1.0 + mu);
        double dd = d;
        if (std::fabs(d) < kRosetteDirectionGuard) dd = d > 0.0 ? kRosetteDirectionGuard : -kRosetteDirectionGuard;
        out[kResultE1] = c + R;
        out[kResultE2] = c - R;
        out[kResultS1] = normal + shear;
        out[kResultS2] = normal - shear;
        out[kResultTauMax] = shear;
        out[kResultPsi] = 0.5 * std::atan(t / dd) * kRadToDeg;
    }
    for (int i = 0; i < kRosetteResultCount; ++i) results[i] = static_cast<float>(out[i]);
}

std::string RosetteMissingFileText(const std::string& path) {
    return "数据文件" + path + "不存在,无法打开";
}

namespace {
constexpr int kBlock = kDataFileBlockSamples;

std::string GaugeLabel(const RosetteGroupTable& table, int group, int gauge) {
    switch (gauge) {
        case 0: return table.Str1[group];
        case 1: return table.Str2[group];
        case 2: return table.Str3[group];
        default: return table.Str4[group];
    }
}

void ShowWarning(const std::string& text) { VQMessageBox(text, MsgButtons::Ok, MsgIcon::Warning); }

std::string WriteErrorText(const std::string& path) { return "数据文件" + path + "写入失败"; }

// Reads n int16 samples at `offset`; what the file does not hold reads as 0,
// so a short gauge file never repeats the previous block's samples.
bool ReadSamples(CFile& f, int64_t offset, int16_t* out, int n) {
    std::fill(out, out + n, int16_t(0));
    if (!f.Seek(offset)) return false;
    f.Read(out, static_cast<size_t>(n) * sizeof(int16_t));
    return true;
}

RosetteRunResult ComputeGroup(const RosetteGroupTable& table, int group,
                              const std::string& projectDir, const std::string& projectName,
                              int totalSamples, const DataFileSampling& sampling) {
    const RosetteType type = RosetteTypeFromText(table.YBHType[group]);
    const int gaugeCount = RosetteGaugeCount(type);

    // 1. The six result files with the gauge-1 channel's header.
    DataFileHeader header;
    CoefficientBlock block;
    std::memset(&header, 0, sizeof header);
    std::memset(&block, 0, sizeof block);
    BuildDataFileHeader(&header, &block, ParseChannelLabel(table.Str1[group]), sampling);
    CFile results[kRosetteResultCount];
    for (int i = 0; i < kRosetteResultCount; ++i) {
        const std::string path = GetLineDataFilePath(3, group, projectDir, projectName, kRosetteResultTexts[i]);
        if (FileExists(path)) ClearReadOnlyAttribute(path);
        if (!results[i].Open(path, CFile::modeCreate | CFile::modeReadWrite) ||
            !results[i].Write(&header, sizeof header) || !results[i].Write(&block, sizeof block)) {
            ShowWarning(WriteErrorText(path));
            return RosetteRunResult::kFileError;
        }
    }

    // 2. Every gauge the type uses names a channel, each a different one.
    int channels[kRosetteMaxGauges] = {-1, -1, -1, -1};
    bool ok = gaugeCount > 0;
    for (int g = 0; ok && g < gaugeCount; ++g) {
        channels[g] = ParseChannelLabel(GaugeLabel(table, group, g));
        if (channels[g] < 0) ok = false;
        for (int h = 0; ok && h < g; ++h)
            if (channels[h] == channels[g]) ok = false;
    }
    if (!ok) {
        ShowWarning(kRosetteSettingErrorText);
        return RosetteRunResult::kSettingError;
    }

    // 3. The gauges' data files.
    CFile gauges[kRosetteMaxGauges];
    for (int g = 0; g < gaugeCount; ++g) {
        const std::string path = GetLineDataFilePath(1, channels[g], projectDir, projectName, "");
        if (!FileExists(path)) {
            ShowWarning(RosetteMissingFileText(path));
            return RosetteRunResult::kMissingFile;
        }
        if (!gauges[g].Open(path, CFile::modeRead)) {
            ShowWarning(RosetteMissingFileText(path));
            return RosetteRunResult::kFileError;
        }
    }

    // 4. Block by block; the material constants are gauge 1's.
    const double E = g_ChannelTable[channels[0]].elasticModulus;
    const double mu = g_ChannelTable[channels[0]].poissonRatio;
    std::vector<int16_t> raw(static_cast<size_t>(kRosetteMaxGauges) * kBlock);
    std::vector<float> out(static_cast<size_t>(kRosetteResultCount) * kBlock);
    const int fullBlocks = totalSamples / kBlock;
    const int rest = totalSamples % kBlock;
    for (int b = 0; b <= fullBlocks; ++b) {
        const int m = b < fullBlocks ? kBlock : rest;
        if (m == 0) break;
        for (int g = 0; g < gaugeCount; ++g)
            if (!ReadSamples(gauges[g], kDataFileHeaderArea + int64_t(2) * kBlock * b,
                             raw.data() + size_t(g) * kBlock, m)) {
                ShowWarning(RosetteMissingFileText(gauges[g].GetFilePath()));
                return RosetteRunResult::kFileError;
            }
        for (int s = 0; s < m; ++s) {
            double strains[kRosetteMaxGauges] = {};
            for (int g = 0; g < gaugeCount; ++g)
                strains[g] = GaugeStrain(raw[size_t(g) * kBlock + size_t(s)], channels[g]);
            float r[kRosetteResultCount];
            ComputeRosetteSample(type, strains, E, mu, r);
            for (int i = 0; i < kRosetteResultCount; ++i) out[size_t(i) * kBlock + size_t(s)] = r[i];
        }
        for (int i = 0; i < kRosetteResultCount; ++i) {
            if (!results[i].Seek(kDataFileHeaderArea + int64_t(4) * kBlock * b) ||
                !results[i].Write(out.data() + size_t(i) * kBlock, size_t(m) * sizeof(float))) {
                ShowWarning(WriteErrorText(results[i].GetFilePath()));
                return RosetteRunResult::kFileError;
            }
        }
    }
    for (CFile& f : results)
        if (!f.Close()) {
            ShowWarning(WriteErrorText(f.GetFilePath()));
            return RosetteRunResult::kFileError;
        }
    return RosetteRunResult::kDone;
}
}  // namespace

RosetteRunResult ComputeRosetteFiles(const RosetteGroupTable& table, const std::string& projectDir,
                                     const std::string& projectName, int totalSamples,
                                     const DataFileSampling& sampling) {
    totalSamples = std::max(totalSamples, 0);
    const int groups = std::clamp(table.YBHCount, 0, kMaxRosetteGroups);
    for (int i = 0; i < groups; ++i) {
        if (table.YBHType[i] == kRosetteUndefined) continue;
        const RosetteRunResult r = ComputeGroup(table, i, projectDir, projectName, totalSamples, sampling);
        if (r != RosetteRunResult::kDone) return r;
    }
    return RosetteRunResult::kDone;
}

RosetteRunResult RunRosetteComputation(CRosetteComputeHost& host) {
    if (!host.ActiveViewHasData()) return RosetteRunResult::kNoData;
    host.SetRosetteResultText(host.ActiveViewResultText());
    const RosetteRunResult r = ComputeRosetteFiles(host.RosetteTable(), host.ProjectDir(), host.ProjectName(),
                                                   host.TotalDataCount(), host.SamplingValues());
    if (r == RosetteRunResult::kDone) host.RefreshGraphViews();
    return r;
}
