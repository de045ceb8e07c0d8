/*
 * Converts between a channel's record in g_ChannelTable and the header of its data file. Saving
 * runs through BuildDataFileHeader and WriteDataFileHeader, loading through ReadDataFileHeader and
 * ApplyDataFileHeader. The two field lists mirror each other, so a field added to one belongs in
 * the other as well. The quadratic is split: c travels in the header, a and b in the coefficient
 * block behind it. InitCommonFileHeader stands apart and fills the short header that the channel
 * parameter file starts with.
 */
#include "model/DataFileHeader.h"

#include <sys/stat.h>

#include <cstring>

#include "model/ChannelModel.h"
#include "platform/CFile.h"
#include "platform/Files.h"

namespace {

// The header keeps the spare floats as 32-bit patterns. A bit cast preserves each pattern, while a
// numeric conversion would turn 1.5 into 1.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
float FromBits(uint32_t u) { return std::bit_cast<float>(u); }

// A read-only file is one without the owner's write bit, the attribute that
// ClearReadOnlyAttribute clears; checked by hand so that it counts whoever runs
// the program.
bool IsWritableFile(const std::string& path) {
    // A missing path fails stat and counts as not writable, as do directories and other
    // non-regular files.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR);
}

}  // namespace

// At most 15 bytes are taken and the rest is zeroed, so dst ends in a terminator and keeps nothing
// of its former text.
void CopyUnitField(char (&dst)[16], const char (&src)[16]) {
    size_t len = strnlen(src, sizeof src);
    if (len == sizeof src) {
        // No terminator: keep whole GBK characters within 15 bytes.
        size_t pos = 0;
        while (pos < len) {
            // A byte from 0x81 up leads a two-byte character. After 14 ASCII bytes such a
            // character is left out, since 14 + 2 exceeds 15 and half of it would remain.
            size_t step = static_cast<unsigned char>(src[pos]) >= 0x81 ? 2 : 1;
            if (pos + step > sizeof src - 1) break;
            pos += step;
        }
        len = pos;
    }
    // Building the result in a local lets dst and src be the same array, as the parameter file's
    // reader passes them; a direct memcpy must not overlap.
    char out[16] = {};
    std::memcpy(out, src, len);
    std::memcpy(dst, out, sizeof out);
}

int BuildDataFileHeader(DataFileHeader* header, CoefficientBlock* block, int channel,
                        const DataFileSampling& sampling) {
    // Both outputs are assigned only at the end, so a refused channel leaves them untouched.
    if (channel < 0 || channel >= kMaxChannels) return 0;
    const ChannelRecord& r = g_ChannelTable[channel];
    DataFileHeader h;
    // Clears padding and any field not assigned below, so no leftover stack bytes reach the file.
    std::memset(&h, 0, sizeof h);
    h.tag = 0;
    h.reserved4 = 0;
    h.reserved8 = 0;
    h.reserved12 = 1;
    h.channel = channel;
    h.SampleMode = sampling.SampleMode;
    h.SampleFrequency = sampling.SampleFrequency;
    h.TotalDataCount = sampling.TotalDataCount;
    h.blockSamples = kDataFileBlockSamples;
    h.DataBlockCount = sampling.DataBlockCount;
    h.TriggerMode = sampling.TriggerMode;
    h.TriggerTime = sampling.TriggerTime;
    h.DelayDepth = sampling.DelayDepth;
    CopyUnitField(h.unit, r.unit);
    h.adBase = r.adBase;
    h.voltageBase = r.voltageBase;
    h.rangeVoltage = r.rangeVoltage;
    h.fullScale = r.fullScale;
    h.zeroValue = r.zeroValue;
    h.lineScale = r.lineScale;
    h.strainFactor = r.strainFactor;
    h.kind = r.kind;
    h.bridgeType = r.bridgeType;
    h.gaugeFactor = r.gaugeFactor;
    h.gaugeResistance = r.gaugeResistance;
    h.leadResistance = r.leadResistance;
    h.poissonRatio = r.poissonRatio;
    h.correctionFactor = r.correctionFactor;
    h.elasticModulus = r.elasticModulus;
    h.spare1 = Bits(r.spare1);
    h.spare2 = Bits(r.spare2);
    h.spare3 = Bits(r.spare3);
    h.spare4 = Bits(r.spare4);
    h.spare5 = Bits(r.spare5);
    h.reserved148 = 0;
    h.polyEnabled = r.polyEnabled;
    h.spare7 = r.spare7;
    h.correctionScale = r.correctionScale;
    h.correctionOffset = r.correctionOffset;
    h.polyOrder = r.polyOrder;
    // The length comes from the header's array here and from the record's when loading, so the two
    // arrays must stay the same size.
    std::memcpy(h.polyCoef, r.polyCoef, sizeof h.polyCoef);
    h.alarmEnabled = r.alarmEnabled;
    h.jumpIncrement = r.jumpIncrement;
    h.alarmUpperLimit = r.alarmUpperLimit;
    h.quadC = r.quadC;

    CoefficientBlock b;
    std::memset(&b, 0, sizeof b);
    b.quadA = r.quadA;
    b.quadB = r.quadB;

    *header = h;
    *block = b;
    return 1;
}

int WriteDataFileHeader(const std::string& path, const DataFileHeader& header,
                        const CoefficientBlock& block) {
    if (!IsWritableFile(path)) return 0;
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite)) return 0;
    // The block follows the header directly, the order in which ReadDataFileHeader takes them. The
    // chain stops at the first failure.
    bool ok = file.Seek(0) && file.Write(&header, sizeof header) && file.Write(&block, sizeof block);
    // Close stands first so that it runs after a failed write too, and its own failure also makes
    // the result 0.
    ok = file.Close() && ok;
    return ok ? 1 : 0;
}

int ReadDataFileHeader(const std::string& path, DataFileHeader* header, CoefficientBlock* block) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return 0;
    DataFileHeader h;
    CoefficientBlock b;
    // Both structures must be complete: a file that ends inside the coefficient block is refused,
    // with the outputs unchanged.
    if (file.Read(&h, sizeof h) != sizeof h) return 0;
    if (file.Read(&b, sizeof b) != sizeof b) return 0;
    file.Close();
    // The channel later serves as an array index, so 128 is already out of range.
    if (h.channel < 0 || h.channel >= kMaxChannels) return 0;
    *header = h;
    *block = b;
    return 1;
}

int ApplyDataFileHeader(const DataFileHeader& h, const CoefficientBlock& b) {
    const int c = h.channel;
    if (c < 0 || c >= kMaxChannels) return 0;
    return ApplyDataFileHeaderTo(g_ChannelTable[c], h, b);
}

// The record r may lie outside g_ChannelTable; the header's channel is used only for the range
// check and to find the correction tables' row. Fields the header lacks, such as type, rangeIndex
// and inUse, keep what r held.
int ApplyDataFileHeaderTo(ChannelRecord& r, const DataFileHeader& h, const CoefficientBlock& b) {
    const int c = h.channel;
    if (c < 0 || c >= kMaxChannels) return 0;
    CopyUnitField(r.unit, h.unit);
    r.adBase = h.adBase;
    r.voltageBase = h.voltageBase;
    r.rangeVoltage = h.rangeVoltage;
    r.fullScale = h.fullScale;
    r.zeroValue = h.zeroValue;
    r.lineScale = h.lineScale;
    r.strainFactor = h.strainFactor;
    r.kind = h.kind;
    r.bridgeType = h.bridgeType;
    r.gaugeFactor = h.gaugeFactor;
    r.gaugeResistance = h.gaugeResistance;
    r.leadResistance = h.leadResistance;
    r.poissonRatio = h.poissonRatio;
    r.correctionFactor = h.correctionFactor;
    r.elasticModulus = h.elasticModulus;
    r.spare1 = FromBits(h.spare1);
    r.spare2 = FromBits(h.spare2);
    r.spare3 = FromBits(h.spare3);
    r.spare4 = FromBits(h.spare4);
    r.spare5 = FromBits(h.spare5);
    // The per-count factors are not in the header. They are derived here, after adBase,
    // rangeVoltage and strainFactor have been taken over.
    UpdateDerivedFactors(r);
    r.polyEnabled = h.polyEnabled;
    r.spare7 = h.spare7;
    r.correctionScale = h.correctionScale;
    r.correctionOffset = h.correctionOffset;
    // The order indexes the 20 coefficients: a damaged file must not reach past them.
    r.polyOrder = h.polyOrder < 0 ? 0 : (h.polyOrder > kMaxPolyOrder ? kMaxPolyOrder : h.polyOrder);
    std::memcpy(r.polyCoef, h.polyCoef, sizeof r.polyCoef);
    // The last correction command wins over the file: with scale 1 and offset 0 in the header but
    // 2 and 5 in the copy, the record gets 2 and 5. The mark stays set, so later loads do the
    // same.
    if (g_CorrectionDirty[c]) {
        r.correctionOffset = g_CorrectionCopy[c].offset;
        r.correctionScale = g_CorrectionCopy[c].scale;
    }
    r.alarmEnabled = h.alarmEnabled;
    r.jumpIncrement = h.jumpIncrement;
    r.alarmUpperLimit = h.alarmUpperLimit;
    r.quadC = h.quadC;
    r.quadA = b.quadA;
    r.quadB = b.quadB;
    return 1;
}

void InitCommonFileHeader(CommonFileHeader* header) {
    CommonFileHeader h;
    std::memset(&h, 0, sizeof h);
    h.magic[0] = 'V';
    h.magic[1] = 'Q';
    h.reserved2 = 0;
    h.reserved4 = 264;
    h.reserved8 = 0;
    h.recordCount = 0;
    // The parameter file's reader seeks to this offset, so it must equal
    // kChannelParamRecordOffset, where the writer puts the first entry.
    h.recordOffset = 264;
    *header = h;
}

std::string GetChannelDataFilePath(const std::string& projectDir, const std::string& projectName,
                                   int channel) {
    // Loading and updating both get their path here, so a changed naming scheme would apply to
    // both, and files recorded under the old names would not be found.
    return JoinPath(projectDir, projectName + GetChannelLabel(channel) + GetDataFileExt(0));
}

int LoadChannelHeaderFromFile(const std::string& projectDir, const std::string& projectName,
                              int channel) {
    DataFileHeader h;
    CoefficientBlock b;
    if (!ReadDataFileHeader(GetChannelDataFilePath(projectDir, projectName, channel), &h, &b))
        return 0;
    // A header of another channel would overwrite a record this file has no
    // say in: the file is damaged or foreign.
    if (h.channel != channel) return 0;
    return ApplyDataFileHeader(h, b);
}

// The whole header is rewritten from g_ChannelTable, not just changed fields, so the record must
// be up to date and sampling must describe the data already in the file.
int UpdateChannelDataFileHeader(const std::string& projectDir, const std::string& projectName,
                                int channel, const DataFileSampling& sampling) {
    DataFileHeader h;
    CoefficientBlock b;
    if (!BuildDataFileHeader(&h, &b, channel, sampling)) return 0;
    return WriteDataFileHeader(GetChannelDataFilePath(projectDir, projectName, channel), h, b);
}
