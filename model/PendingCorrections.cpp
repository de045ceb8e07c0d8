/*
 * Walks the active channel list, asks about each channel still marked dirty and, on Yes, rewrites
 * that channel's header at once. Failed labels are gathered for a single warning after the last
 * question.
 */
#include "model/PendingCorrections.h"

#include <algorithm>

#include "model/ChannelModel.h"
#include "platform/MessageBox.h"

int OfferToSavePendingCorrections(const std::string& projectDir, const std::string& projectName,
                                  const DataFileSampling& sampling) {
    std::string failed;
    int failures = 0;
    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    for (int k = 0; k < count; ++k) {
        const int channel = g_channelList[k];
        if (channel < 0 || channel >= kMaxChannels || !g_CorrectionDirty[channel]) continue;
        if (VQMessageBox(GetChannelLabel(channel) + " 通道被修正后没有保存，是否保存", MsgButtons::YesNo,
                         MsgIcon::Question) != IDYES)
            continue;
        if (UpdateChannelDataFileHeader(projectDir, projectName, channel, sampling) != 1) {
            failed += (failures ? " " : "") + GetChannelLabel(channel);
            ++failures;
        }
    }
    if (failures) VQMessageBox("保存项目失败\n" + failed, MsgButtons::Ok, MsgIcon::Warning);
    // Covers the whole table, not just the active list; corrections answered No or failing to save
    // lose their mark too, so a second call asks nothing.
    for (int c = 0; c < kMaxChannels; ++c) {
        g_CorrectionDirty[c] = 0;
        g_CorrectionCopy[c] = {0.0f, 1.0f};
    }
    return failures;
}
