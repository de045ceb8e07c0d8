/*
 * Turns recorded gauge counts into strains and the strains into six results per sample, each
 * result going to its own file. RunRosetteComputation passes the host's values to
 * ComputeRosetteFiles, which makes a fresh GroupRun for each defined group. A GroupRun goes
 * through three stages, each entered only if the one before succeeded: Check validates the
 * settings and opens the inputs, Compute fills pending files, and Replace copies them to their
 * final names. The group's type, channels, material and open files pass from stage to stage in its
 * members.
 */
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
#include "platform/Numbers.h"

float GaugeStrain(int16_t raw, int channel) {
    // A channel outside the table gives strain 0 instead of an index past g_ChannelTable.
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
    // Zeroed first because not every branch sets every entry: two gauges leave the direction
    // alone, and an unknown type sets nothing.
    double out[kRosetteResultCount] = {};
    if (type == kRosetteTwoRect) {
        const double a = e[0], b = e[1];
        out[kResultE1] = a;
        out[kResultE2] = b;
        // Hooke's law for plane stress. With mu from 0 to below 0.5 the divisor stays above 0.75.
        out[kResultS1] = k * E * (a + mu * b) / (1.0 - mu * mu);
        out[kResultS2] = k * E * (b + mu * a) / (1.0 - mu * mu);
        // The gauges lie along the principal directions: the largest shear
        // is half the difference of the principal stresses.
        out[kResultTauMax] = k * E * (a - b) / (2.0 * (1.0 + mu));
    } else if (type == kRosetteThreeRect || type == kRosetteDelta || type == kRosetteFan ||
               type == kRosetteUmbrella) {
        const double sqrt3 = std::sqrt(3.0);
        // c, d and t describe Mohr's circle of strain: c is its centre, d the strain along gauge 1
        // measured from that centre, and t half the shear strain. A gauge layout only has to
        // supply these three values; the code after the switch is common to all four.
        double c = 0.0, d = 0.0, t = 0.0;
        switch (type) {
            case kRosetteThreeRect:  // 0, 45, 90
                c = (e[0] + e[2]) / 2.0;
                d = (e[0] - e[2]) / 2.0;
                // Gauges of 300, 300 and 100 give c = 200, d = 100 and t = 100. R is then 141.4,
                // the principal strains are 341.4 and 58.6, and the direction is 22.5 degrees.
                t = (2.0 * e[1] - e[0] - e[2]) / 2.0;
                break;
            case kRosetteDelta:  // 0, 60, 120
                c = (e[0] + e[1] + e[2]) / 3.0;
                d = e[0] - c;
                // The gauges at 60 and 120 degrees see the shear with opposite signs, so their
                // difference cancels c and d and leaves sqrt(3) times t. The fan uses the same
                // pair as gauges 2 and 4.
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
        // Centre and radius of the stress circle. The mean strain scales with 1 / (1 - mu) and the
        // radius with 1 / (1 + mu), so the radius is also the largest shear stress.
        const double normal = k * E * c / (1.0 - mu);
        const double shear = k * E * R / (1.0 + mu);
        double dd = d;
        // Keeps the divisor of t / dd away from zero when d vanishes; d = t = 0 then gives
        // direction 0.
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

bool InProject(int channel) {
    // The clamp keeps a stray channel count from running the search beyond kMaxChannels entries.
    const int n = std::clamp(g_channelCount, 0, kMaxChannels);
    return std::find(g_channelList, g_channelList + n, channel) != g_channelList + n;
}

// Reads n int16 samples at `offset`; what the file does not hold reads as 0,
// so a short gauge file never repeats the previous block's samples.
bool ReadSamples(CFile& f, int64_t offset, int16_t* out, int n) {
    std::fill(out, out + n, int16_t(0));
    if (!f.Seek(offset)) return false;
    f.Read(out, static_cast<size_t>(n) * sizeof(int16_t));
    return true;
}

// The results of one group are written beside their files under a hidden
// name and take the files' place only once all six are complete.
std::string PendingPath(const std::string& path) {
    return JoinPath(GetDirName(path), "." + GetFileName(path) + ".new");
}

// One group's run. It refers to the caller's table without copying it, so the table must outlive
// the object.
class GroupRun {
public:
    GroupRun(const RosetteGroupTable& table, int group, const std::string& projectDir,
             const std::string& projectName)
        : m_table(table), m_group(group), m_dir(projectDir), m_name(projectName) {}
    ~GroupRun() {
        // Whatever did not reach its file goes.
        for (CFile& f : m_pending) f.Close();
        // An empty path was either never set by Compute or already cleared by Replace, so there is
        // nothing to remove.
        for (const std::string& p : m_pendingPaths)
            if (!p.empty()) RemoveFile(p);
    }

    RosetteRunResult Run(int totalSamples, const DataFileSampling& sampling) {
        RosetteRunResult r = Check();
        if (r == RosetteRunResult::kDone) r = Compute(totalSamples, sampling);
        if (r == RosetteRunResult::kDone) r = Replace();
        return r;
    }

private:
    // The whole group before any file: its settings, its material and its
    // gauges' data files.
    RosetteRunResult Check() {
        m_type = RosetteTypeFromText(m_table.YBHType[m_group]);
        m_gauges = RosetteGaugeCount(m_type);
        bool ok = m_gauges > 0;
        // ok is part of both loop conditions, so the first bad gauge ends the check and later
        // labels are not parsed.
        for (int g = 0; ok && g < m_gauges; ++g) {
            m_channels[g] = ParseChannelLabel(GaugeLabel(m_table, m_group, g));
            if (m_channels[g] < 0 || !InProject(m_channels[g])) ok = false;
            // Comparing with the earlier gauges is enough to meet each pair once. A repeated
            // channel would enter the formulas as two different directions.
            for (int h = 0; ok && h < g; ++h)
                if (m_channels[h] == m_channels[g]) ok = false;
        }
        if (!ok) return Fail(kRosetteSettingErrorText, RosetteRunResult::kSettingError);

        // Gauge 1's record supplies E and mu for the whole group. The loop above has already
        // refused a negative channel number, so the index can be used here.
        const ChannelRecord& first = g_ChannelTable[m_channels[0]];
        m_E = first.elasticModulus;
        m_mu = first.poissonRatio;
        // The formulas divide by 1 - mu and 1 - mu * mu, so the ratio has to pass before Compute
        // runs.
        if (!IsValidPoissonRatio(m_mu))
            return Fail(RosettePoissonRatioText(GetChannelLabel(m_channels[0]), m_mu),
                        RosetteRunResult::kSettingError);
        // Every stress is a multiple of E: without a positive, finite modulus
        // the results would be zeros, negatives or infinities.
        if (!(std::isfinite(m_E) && m_E > 0.0))
            return Fail(RosetteElasticModulusText(GetChannelLabel(m_channels[0]), m_E),
                        RosetteRunResult::kSettingError);

        // All gauge files are opened before any result file is created, so a missing fourth gauge
        // leaves no pending files behind. They stay open for Compute.
        for (int g = 0; g < m_gauges; ++g) {
            const std::string path = GetLineDataFilePath(1, m_channels[g], m_dir, m_name, "");
            if (!FileExists(path)) return Fail(RosetteMissingFileText(path), RosetteRunResult::kMissingFile);
            if (!m_files[g].Open(path, CFile::modeRead))
                return Fail(RosetteUnreadableFileText(path), RosetteRunResult::kFileError);
        }
        return RosetteRunResult::kDone;
    }

    RosetteRunResult Compute(int totalSamples, const DataFileSampling& sampling) {
        DataFileHeader header;
        CoefficientBlock block;
        // Both structures go to disk as raw bytes. Clearing them first gives padding, and any
        // field the builder leaves alone, a defined value.
        std::memset(&header, 0, sizeof header);
        std::memset(&block, 0, sizeof block);
        BuildDataFileHeader(&header, &block, m_channels[0], sampling);
        for (int i = 0; i < kRosetteResultCount; ++i) {
            m_paths[i] = GetLineDataFilePath(3, m_group, m_dir, m_name, kRosetteResultTexts[i]);
            // Stored before the open, so the destructor can remove the file even when writing its
            // header fails.
            m_pendingPaths[i] = PendingPath(m_paths[i]);
            if (!m_pending[i].Open(m_pendingPaths[i], CFile::modeCreate | CFile::modeReadWrite) ||
                !m_pending[i].Write(&header, sizeof header) || !m_pending[i].Write(&block, sizeof block))
                return WriteFailed(m_paths[i]);
        }

        // Both buffers hold one run of kBlock values per gauge or per result, so each read and
        // write is a single contiguous piece.
        std::vector<int16_t> raw(static_cast<size_t>(kRosetteMaxGauges) * kBlock);
        std::vector<float> out(static_cast<size_t>(kRosetteResultCount) * kBlock);
        const int fullBlocks = totalSamples / kBlock;
        const int rest = totalSamples % kBlock;
        // The extra pass at b == fullBlocks handles the remainder. If a block held 1000 samples,
        // 2500 would take two full passes and one of 500, while 2000 would leave a rest of 0 and
        // stop at the break. With no samples the files keep just their headers.
        for (int b = 0; b <= fullBlocks; ++b) {
            const int m = b < fullBlocks ? kBlock : rest;
            if (m == 0) break;
            for (int g = 0; g < m_gauges; ++g)
                if (!ReadSamples(m_files[g], kDataFileHeaderArea + int64_t(2) * kBlock * b,
                                 raw.data() + size_t(g) * kBlock, m))
                    return Fail(RosetteUnreadableFileText(m_files[g].GetFilePath()), RosetteRunResult::kFileError);
            for (int s = 0; s < m; ++s) {
                // Gauges the type does not use stay 0.
                double strains[kRosetteMaxGauges] = {};
                for (int g = 0; g < m_gauges; ++g)
                    strains[g] = GaugeStrain(raw[size_t(g) * kBlock + size_t(s)], m_channels[g]);
                float r[kRosetteResultCount];
                ComputeRosetteSample(m_type, strains, m_E, m_mu, r);
                for (int i = 0; i < kRosetteResultCount; ++i) out[size_t(i) * kBlock + size_t(s)] = r[i];
            }
            // Results are 4-byte floats where the inputs are 2-byte integers, so block b starts
            // twice as far behind the header area here as it does in the gauge files.
            for (int i = 0; i < kRosetteResultCount; ++i)
                if (!m_pending[i].Seek(kDataFileHeaderArea + int64_t(4) * kBlock * b) ||
                    !m_pending[i].Write(out.data() + size_t(i) * kBlock, size_t(m) * sizeof(float)))
                    return WriteFailed(m_paths[i]);
        }
        // Replace copies these files by path, so they have to be closed first. A close that fails
        // counts as a failed write.
        for (int i = 0; i < kRosetteResultCount; ++i)
            if (!m_pending[i].Close()) return WriteFailed(m_paths[i]);
        return RosetteRunResult::kDone;
    }

    // Each complete result replaces its file through the platform's
    // replace-write: a failed copy leaves the old file as it was.
    RosetteRunResult Replace() {
        for (int i = 0; i < kRosetteResultCount; ++i) {
            if (!CopyFileSafe(m_pendingPaths[i], m_paths[i])) return WriteFailed(m_paths[i]);
            RemoveFile(m_pendingPaths[i]);
            m_pendingPaths[i].clear();
        }
        return RosetteRunResult::kDone;
    }

    // Shows the message and hands the result back, so a stage can report and leave in one
    // statement. Pending files go later, with the GroupRun.
    RosetteRunResult Fail(const std::string& text, RosetteRunResult result) {
        VQMessageBox(RosetteGroupMessage(m_group, text), MsgButtons::Ok, MsgIcon::Warning);
        return result;
    }
    // Callers pass the final path, not the pending one, so the message names the result file
    // itself.
    RosetteRunResult WriteFailed(const std::string& path) {
        return Fail("数据文件" + path + "写入失败", RosetteRunResult::kFileError);
    }

    const RosetteGroupTable& m_table;
    const int m_group;
    const std::string m_dir;
    const std::string m_name;
    RosetteType m_type = kRosetteUnknown;
    int m_gauges = 0;
    // -1 means no channel has been assigned yet.
    int m_channels[kRosetteMaxGauges] = {-1, -1, -1, -1};
    double m_E = 0.0;
    double m_mu = 0.0;
    CFile m_files[kRosetteMaxGauges];
    std::string m_paths[kRosetteResultCount];
    std::string m_pendingPaths[kRosetteResultCount];
    CFile m_pending[kRosetteResultCount];
};
}  // namespace

// Groups count from 0 in the code and from 1 in messages: group 0 reads "应变花1：".
std::string RosetteGroupMessage(int group, const std::string& text) {
    return kRosetteGroupName + StrFormat("%d", group + 1) + "：" + text;
}

std::string RosettePoissonRatioText(const std::string& label, double mu) {
    return "通道" + label + "的泊松比" + StrFormat("%.3f", mu) + "不可用，" + kPoissonRatioRangeText;
}

std::string RosetteElasticModulusText(const std::string& label, double modulus) {
    return "通道" + label + "的弹性模量" + StrFormat("%g", modulus) + "不可用，弹性模量必须大于0";
}

std::string RosetteUnreadableFileText(const std::string& path) { return "数据文件" + path + "无法读取"; }

RosetteRunResult ComputeRosetteFiles(const RosetteGroupTable& table, const std::string& projectDir,
                                     const std::string& projectName, int totalSamples,
                                     const DataFileSampling& sampling, int* groupsWritten) {
    if (groupsWritten) *groupsWritten = 0;
    // A negative count is treated as an empty record.
    totalSamples = std::max(totalSamples, 0);
    const int groups = std::clamp(table.YBHCount, 0, kMaxRosetteGroups);
    for (int i = 0; i < groups; ++i) {
        // Undefined groups are passed over silently. A type text that is merely unknown goes on to
        // Check, which refuses it with a message.
        if (table.YBHType[i] == kRosetteUndefined) continue;
        // Declared inside the loop so that its destructor clears up before the next group starts.
        GroupRun run(table, i, projectDir, projectName);
        const RosetteRunResult r = run.Run(totalSamples, sampling);
        if (r != RosetteRunResult::kDone) return r;
        if (groupsWritten) ++*groupsWritten;
    }
    return RosetteRunResult::kDone;
}

RosetteRunResult RunRosetteComputation(CRosetteComputeHost& host) {
    if (!host.ActiveViewHasData()) return RosetteRunResult::kNoData;
    // Set before the computation, so the frame keeps the view's result text even if a group fails.
    host.SetRosetteResultText(host.ActiveViewResultText());
    int written = 0;
    const RosetteRunResult r = ComputeRosetteFiles(host.RosetteTable(), host.ProjectDir(), host.ProjectName(),
                                                   host.TotalDataCount(), host.SamplingValues(), &written);
    // The groups before a failing one have new results: the views show them.
    if (written > 0) host.RefreshGraphViews();
    return r;
}
