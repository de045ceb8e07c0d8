#include "acquisition/RecomputeMaximum.h"

#include <cstdint>
#include <cstdlib>

#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

namespace {

// Largest |sample| of the first `count` samples; reads stop at the file's end.
int LargestMagnitude(CFile& file, int count) {
    int16_t block[kDataFileBlockSamples];
    int largest = 0;
    int done = 0;
    if (!file.Seek(kDataFileHeaderArea)) return 0;
    while (done < count) {
        const int want = count - done < kDataFileBlockSamples ? count - done : kDataFileBlockSamples;
        const size_t got = file.Read(block, static_cast<size_t>(want) * 2) / 2;
        for (size_t i = 0; i < got; ++i) {
            const int m = std::abs(static_cast<int>(block[i]));
            if (m > largest) largest = m;
        }
        if (got < static_cast<size_t>(want)) break;
        done += want;
    }
    return largest;
}

}  // namespace

bool RecomputeChannelMaxima(const std::string& projectDir, const std::string& projectName,
                            int totalDataCount, const std::string& projectChannelFile,
                            const std::function<void(const std::string&)>& status) {
    if (status) status(kRecomputeMaximumStatus);
    bool ok = true;
    for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k) {
        const int c = g_channelList[k];
        if (c < 0 || c >= kMaxChannels) continue;
        const std::string path = GetChannelDataFilePath(projectDir, projectName, c);
        if (!FileExists(path)) {
            VQMessageBox("数据文件 " + path + " 不存在，无法继续完成该操作", MsgButtons::Ok,
                         MsgIcon::Warning);
            ok = false;
            break;
        }
        ClearReadOnlyAttribute(path);
        CFile file;
        if (!file.Open(path, CFile::modeRead)) continue;
        const ChannelRecord& r = g_ChannelTable[c];
        const float m = static_cast<float>(LargestMagnitude(file, totalDataCount > 0 ? totalDataCount : 0));
        const float v = r.polyEnabled ? EvalPolynomial(m * r.voltsPerCount, r.polyCoef, r.polyOrder)
                                      : RawToEU(m, c);
        g_channelStats[c].max = ApplyDataCorrection(v, c);
    }
    if (ok && !WriteChannelParamFile(projectChannelFile)) {
        VQMessageBox("保存通道参数失败", MsgButtons::Ok, MsgIcon::Warning);
        ok = false;
    }
    if (status) status("");
    return ok;
}

bool CountsFromFirstDataFile(const std::string& projectDir, const std::string& projectName,
                             int* totalDataCount, int* blockCount) {
    if (g_channelCount <= 0) return false;
    const int c = g_channelList[0];
    if (c < 0 || c >= kMaxChannels) return false;
    const int64_t size = GetFileSize(GetChannelDataFilePath(projectDir, projectName, c));
    if (size <= kDataFileHeaderArea) return false;
    int64_t samples = (size - kDataFileHeaderArea) / 2;
    if (samples > INT32_MAX) samples = INT32_MAX;
    *totalDataCount = static_cast<int>(samples);
    *blockCount = static_cast<int>(samples / kDataFileBlockSamples);
    return true;
}
