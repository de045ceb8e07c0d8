/*
 * Brings a template in and sends one out. An import first has CheckImport settle the three paths,
 * then ReadProjectFile merges the template's project data into the current data, and
 * UseDetectedChannels points the active set at the channels found now. An export gets its target
 * from ExportFolder and hands it to CopyExportFiles. The two import steps that can fail fill a
 * local object and assign the caller's last, while UseDetectedChannels writes the channel model's
 * globals directly.
 */
#include "model/CProjectTemplate.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

bool CProjectTemplate::CheckImport(const std::string& chosen, ImportFiles* files) {
    std::string ext = GetFileExtension(chosen);
    // Drops the leading dot before the comparison. The empty test is needed because substr(1) on
    // an empty string throws.
    if (!ext.empty()) ext = ext.substr(1);
    if (!EqualsNoCase(ext, "V2P") && !EqualsNoCase(ext, "TRF")) {
        VQMessageBox("工程类型不符，无法引入", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    const std::string folder = GetDirName(chosen);
    const std::string name = GetFileTitle(chosen);
    ImportFiles f;
    f.projectFile = chosen;
    // Choosing /t/Rig.v2p looks for /t/Rig.lyt and, below, /t/Rig.chn.
    f.layoutFile = JoinPath(folder, name + ".lyt");
    f.channelFile = JoinPath(folder, name + ".chn");
    if (!FileExists(f.layoutFile)) {
        VQMessageBox("布局参数文件" + f.layoutFile + "不存在，无法引入工程", MsgButtons::Ok,
                     MsgIcon::Error);
        return false;
    }
    ClearReadOnlyAttribute(f.layoutFile);
    if (!FileExists(f.channelFile)) {
        VQMessageBox("通道参数文件" + f.channelFile + "不存在，无法引入工程", MsgButtons::Ok,
                     MsgIcon::Error);
        return false;
    }
    ClearReadOnlyAttribute(f.channelFile);
    *files = f;
    return true;
}

CProjectFile::Result CProjectTemplate::ReadProjectFile(const std::string& path,
                                                       const ProjectReadContext& context,
                                                       bool recordedProjectOpen,
                                                       ProjectFileData* data) {
    // The reader starts from a copy of the current values, so whatever it does not set keeps its
    // present value.
    ProjectFileData d = *data;
    CProjectFile::Result result = CProjectFile::Read(path, context, &d);
    if (result != CProjectFile::kOk) return result;
    if (recordedProjectOpen) {
        // What the recording fixed stays what it is: its views, its data-file
        // headers and its next project-file write rely on these.
        const ProjectFileData& rec = *data;
        // The frequency has to be put back before the sample count further down, which multiplies
        // by it.
        d.m_fSampleFrequency = rec.m_fSampleFrequency;
        d.m_strSampleFrequency = rec.m_strSampleFrequency;
        d.m_nFrequencyIndex = rec.m_nFrequencyIndex;
        d.m_fMsPerSample = rec.m_fMsPerSample;
        d.m_fSamplesPerMs = rec.m_fSamplesPerMs;
        d.m_nSampleMode = rec.m_nSampleMode;
        d.m_nTriggerMode = rec.m_nTriggerMode;
        d.m_nTriggerTime = rec.m_nTriggerTime;
        d.m_nDelayDepth = rec.m_nDelayDepth;
        d.m_nTotalDataCount = rec.m_nTotalDataCount;
        d.m_nDataBlockCount = rec.m_nDataBlockCount;
        d.m_nCurrentBlock = rec.m_nCurrentBlock;
        d.m_timeStart = rec.m_timeStart;
        d.m_nChannelCount = rec.m_nChannelCount;
        std::memcpy(d.m_channelList, rec.m_channelList, sizeof d.m_channelList);
        // The template's measuring time, counted at the recording's frequency.
        const double samples = static_cast<double>(d.m_fMeasureTime) * d.m_fSampleFrequency;
        // Converting a NaN or an out-of-range double to int is undefined in C++, so those cases
        // are settled first. A time of 2.5 at frequency 1000 gives 2500; a product of 3e9 becomes
        // INT32_MAX.
        d.m_nMeasureSamples = std::isnan(samples)         ? 0
                              : samples >= INT32_MAX      ? INT32_MAX
                              : samples <= INT32_MIN      ? INT32_MIN
                                                          : static_cast<int>(samples);
    }
    *data = d;
    return result;
}

void CProjectTemplate::UseDetectedChannels(int count) {
    if (count < 0) count = 0;
    if (count > kMaxChannels) count = kMaxChannels;
    g_channelCount = count;
    // With count 4 and two detected channels, positions 0 and 1 are rewritten, 2 and 3 keep their
    // entries, and the active count is still 4.
    for (int k = 0; k < count && k < g_detectedChannelCount; ++k) {
        const int channel = g_detectedChannels[k];
        g_channelList[k] = channel;
        // The stream index arrays are indexed by channel number, not by position k, hence the
        // separate range test.
        if (channel >= 0 && channel < kMaxChannels) g_streamIndex[channel] = g_detectedStreamIndex[channel];
    }
}

CProjectFolder CProjectTemplate::ExportFolder(const std::string& chosen) {
    CProjectFolder f;
    // Trailing slashes go first, since the name is taken from the last path part: "/t/Rig//"
    // becomes "/t/Rig". A lone "/" is kept.
    f.dir = chosen;
    while (f.dir.size() > 1 && f.dir.back() == '/') f.dir.pop_back();
    f.name = GetFileTitle(f.dir);
    return f;
}

bool CProjectTemplate::CopyExportFiles(const std::string& projectFile, const std::string& layoutFile,
                                       const std::string& defaultChannelFile,
                                       const CProjectFolder& target) {
    return CopyFileSafe(projectFile, target.ProjectFile()) &&
           CopyFileSafe(layoutFile, target.LayoutFile()) &&
           CopyFileSafe(defaultChannelFile, target.ChannelFile());
}
