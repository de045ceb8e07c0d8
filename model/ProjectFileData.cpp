/*
 * Copies the active channel list from the channel model and back, clamping the count only on the
 * way back.
 */
#include "model/ProjectFileData.h"

void ProjectFileData::TakeActiveChannels() {
    m_nChannelCount = g_channelCount;
    for (int i = 0; i < kMaxChannels; ++i) m_channelList[i] = g_channelList[i];
}

void ProjectFileData::ApplyActiveChannels() const {
    int count = m_nChannelCount;
    if (count < 0) count = 0;
    if (count > kMaxChannels) count = kMaxChannels;
    g_channelCount = count;
    for (int i = 0; i < kMaxChannels; ++i) g_channelList[i] = m_channelList[i];
    for (int i = 0; i < count; ++i) {
        int channel = m_channelList[i];
        // A channel listed twice gets its later position; unlisted channels keep their old one.
        if (channel >= 0 && channel < kMaxChannels) g_streamIndex[channel] = i;
    }
}
