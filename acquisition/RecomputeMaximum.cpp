#include "acquisition/RecomputeMaximum.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

namespace {

// Marks in seen[] (indexed by raw value + 32768) every raw value among the
// first `count` samples; reads stop at the file's end. False when the file
// can't be read from its first sample on.
bool MarkRawValues(CFile& file, int count, std::vector<bool>& seen) {
    int16_t block[kDataFileBlockSamples];
    int done = 0;
    if (!file.Seek(kDataFileHeaderArea)) return false;
    while (done < count) {
        const int want = count - done < kDataFileBlockSamples ? count - done : kDataFileBlockSamples;
        const size_t got = file.Read(block, static_cast<size_t>(want) * 2) / 2;
        for (size_t i = 0; i < got; ++i) seen[static_cast<size_t>(block[i] + 32768)] = true;
        if (got < static_cast<size_t>(want)) break;
        done += want;
    }
    return true;
}

// The largest |value| of the raw values marked in seen[], each converted as
// the views show it. A conversion with an offset or a falling slope takes
// its largest magnitude at another raw value than the largest |raw|, so
// every raw value present is converted (each once).
float LargestValueMagnitude(const std::vector<bool>& seen, int channel) {
    float largest = 0.0f;
    for (int raw = -32768; raw <= 32767; ++raw) {
        if (!seen[static_cast<size_t>(raw + 32768)]) continue;
        const float a = std::fabs(ConvertRawToValue(static_cast<float>(raw), channel));
        if (a > largest) largest = a;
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
        std::vector<bool> seen(65536, false);
        if (!file.Open(path, CFile::modeRead) ||
            !MarkRawValues(file, totalDataCount > 0 ? totalDataCount : 0, seen)) {
            VQMessageBox("数据文件 " + path + " 无法读取，无法继续完成该操作", MsgButtons::Ok,
                         MsgIcon::Warning);
            ok = false;
            break;
        }
        g_channelStats[c].max = LargestValueMagnitude(seen, c);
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
