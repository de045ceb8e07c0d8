#include "model/CProjectTemplate.h"

#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

bool CProjectTemplate::CheckImport(const std::string& chosen, ImportFiles* files) {
    std::string ext = GetFileExtension(chosen);
    if (!ext.empty()) ext = ext.substr(1);
    if (!EqualsNoCase(ext, "V2P") && !EqualsNoCase(ext, "TRF")) {
        VQMessageBox("工程类型不符，无法引入", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    const std::string folder = GetDirName(chosen);
    const std::string name = GetFileTitle(chosen);
    ImportFiles f;
    f.projectFile = chosen;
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
                                                       bool projectOpen, ProjectFileData* data) {
    ProjectReadContext anyChannel = context;
    anyChannel.channelFirst = 0;
    anyChannel.channelLast = kMaxChannels - 1;
    ProjectFileData d = *data;
    CProjectFile::Result result = CProjectFile::Read(path, anyChannel, &d);
    if (result != CProjectFile::kOk) return result;
    if (projectOpen) {
        // The record of the open project stays what it is: its views and its
        // next project-file write rely on these.
        d.m_nTotalDataCount = data->m_nTotalDataCount;
        d.m_nDataBlockCount = data->m_nDataBlockCount;
        d.m_nCurrentBlock = data->m_nCurrentBlock;
        d.m_timeStart = data->m_timeStart;
    }
    *data = d;
    return result;
}

void CProjectTemplate::UseDetectedChannels(int count) {
    if (count < 0) count = 0;
    if (count > kMaxChannels) count = kMaxChannels;
    g_channelCount = count;
    for (int k = 0; k < count && k < g_detectedChannelCount; ++k) {
        const int channel = g_detectedChannels[k];
        g_channelList[k] = channel;
        if (channel >= 0 && channel < kMaxChannels) g_streamIndex[channel] = g_detectedStreamIndex[channel];
    }
}

CProjectFolder CProjectTemplate::ExportFolder(const std::string& chosen) {
    CProjectFolder f;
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
