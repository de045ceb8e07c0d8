#include "model/CProjectSession.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "model/CLayoutFile.h"
#include "model/CProjectTemplate.h"
#include "model/ChannelParamFile.h"
#include "model/ChannelModel.h"
#include "model/PendingCorrections.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {

const char kProjectFilter[] = "数据采集项目(*.v2p)|*.v2p||";
const char kNamedOnlyFilter[] = "数据采集项目||";
const char kBadProject[] = "当前项目参数不正确，打开失败";
const char kNoData[] = "当前项目没有数据或已经损坏，打开失败";

void ResetCorrection(int channel) {
    g_CorrectionDirty[channel] = 0;
    g_CorrectionCopy[channel] = {0.0f, 1.0f};
}

// True when a file of the project named `name` lies in `dir`: the name
// followed by one of the suffixes a project gives its files.
bool HoldsFilesOf(const std::string& dir, const std::string& name) {
    for (const std::string& file : ListFiles(dir)) {
        if (file.size() <= name.size() || file.compare(0, name.size(), name) != 0) continue;
        const std::string rest = file.substr(name.size());
        if (rest[0] == '.' || rest.compare(0, 2, "CH") == 0 || rest.compare(0, 2, "_V") == 0 ||
            rest.compare(0, 3, "ybh") == 0)
            return true;
    }
    return false;
}

}  // namespace

std::string CProjectSession::ProgramSubDir(const std::string& sub) const {
    const std::string dir = JoinPath(m_host.ProgramDir(), sub);
    MakeDirs(dir);
    return dir;
}

// ---- files ------------------------------------------------------------------

int CProjectSession::ReadProjectFile(const std::string& path) {
    ProjectFileData values = m_host.GetProjectValues();
    if (CProjectFile::Read(path, m_host.GetReadContext(), &values) != CProjectFile::kOk) return 0;
    m_host.SetProjectValues(values);
    values.ApplyActiveChannels();
    return 1;
}

int CProjectSession::WriteProjectFile(const std::string& path) {
    ProjectFileData values = m_host.GetProjectValues();
    const bool ok = CProjectFile::Write(path, values);
    // The writer keeps the frequency's text; the frame keeps it too.
    m_host.SetProjectValues(values);
    return ok ? 1 : 0;
}

int CProjectSession::SaveLayout(const std::string& path) {
    if (path.empty()) return 1;
    return CLayoutFile::Save(path, m_host.GetLayoutRecords()) ? 1 : 0;
}

int CProjectSession::ReadLayoutViewCount(const std::string& path) {
    // The count stands in the graph-view registry's count until the windows
    // open: it never names more entries than the registry has.
    m_host.ViewCount() = std::clamp(CLayoutFile::ReadViewCount(path), 0, CLayoutFile::kMaxViews);
    return 1;
}

// ---- projects ---------------------------------------------------------------

void CProjectSession::SetProjectPaths(const CProjectFolder& folder) {
    m_host.ProjectDir() = folder.dir;
    m_host.ProjectName() = folder.name;
    m_host.ProjectFile() = folder.ProjectFile();
    m_host.LayoutFile() = folder.LayoutFile();
    m_host.ChannelFile() = folder.ChannelFile();
    m_host.BookmarkFile() = folder.BookmarkFile();
}

DataFileSampling CProjectSession::Sampling() {
    const ProjectFileData v = m_host.GetProjectValues();
    DataFileSampling s;
    s.SampleMode = v.m_nSampleMode;
    s.SampleFrequency = v.m_fSampleFrequency;
    s.TotalDataCount = v.m_nTotalDataCount;
    s.DataBlockCount = v.m_nDataBlockCount;
    s.TriggerMode = v.m_nTriggerMode;
    s.TriggerTime = v.m_nTriggerTime;
    s.DelayDepth = v.m_nDelayDepth;
    return s;
}

namespace {

// The samples a channel data file holds after its header area (16 bits each);
// 0 when it holds none or does not exist.
int SamplesInDataFile(const std::string& path) {
    const int64_t size = GetFileSize(path);
    if (size <= kDataFileHeaderArea) return 0;
    const int64_t samples = (size - kDataFileHeaderArea) / 2;
    return samples > INT32_MAX ? INT32_MAX : static_cast<int>(samples);
}

// The record a project without counts can claim: the fewest whole samples
// any of its channels' data files holds, so that no channel is counted past
// its own samples (a recording that ended abnormally may have written its
// channels to different lengths). A missing file is passed over: its channel
// opens empty. 0 when no file exists or one holds no sample.
int SmallestRecordOfDataFiles(const std::string& dir, const std::string& name, const int* channels,
                              int count) {
    int smallest = -1;
    for (int k = 0; k < count; ++k) {
        const std::string data = GetChannelDataFilePath(dir, name, channels[k]);
        if (!FileExists(data)) continue;
        const int samples = SamplesInDataFile(data);
        if (smallest < 0 || samples < smallest) smallest = samples;
    }
    return std::max(smallest, 0);
}

void RefuseOpen(const std::string& kind, const std::string& file) {
    VQMessageBox(std::string(kBadProject) + "\n" + kind + file + "已损坏", MsgButtons::Ok,
                 MsgIcon::Warning);
}

}  // namespace

// Everything an open takes from the project's files, read and checked before
// any of it becomes the program's.
struct CProjectSession::OpenStage {
    ProjectFileData values;
    bool repaired = false;  // the sample counts came from a data file
    ChannelParamTables tables;
    int windows = 0;
    std::vector<std::string> missingDataFiles;
};

bool CProjectSession::StageOpen(const std::string& path, const CProjectFolder& folder,
                                OpenStage* stage) {
    const ProjectReadContext context = m_host.GetReadContext();
    ProjectFileData& values = stage->values;
    values = m_host.GetProjectValues();
    if (CProjectFile::Read(path, context, &values) != CProjectFile::kOk) {
        RefuseOpen("项目文件", path);
        return false;
    }
    if (values.m_timeStart == 0) values.m_timeStart = GetFileCreationTime(path);
    const int channels = std::clamp(values.m_nChannelCount, 0, kMaxChannels);

    if (values.m_nTotalDataCount < 1) {
        // Without its counts (a recording that ended abnormally) the record
        // is as long as its shortest data file.
        const int samples =
            m_host.ChannelTrigger()
                ? 0
                : SmallestRecordOfDataFiles(folder.dir, folder.name, values.m_channelList, channels);
        if (samples < 1) {
            VQMessageBox(kNoData, MsgButtons::Ok, MsgIcon::Warning);
            return false;
        }
        values.m_nTotalDataCount = samples;
        values.m_nDataBlockCount = samples / kDataFileBlockSamples;
        values.m_nCurrentBlock = values.m_nDataBlockCount;
        stage->repaired = true;
    }

    // The channel file; when it is missing the program's table stands in, as
    // it did when the recording wrote it.
    const bool channelFileRead = FileExists(folder.ChannelFile());
    if (channelFileRead) {
        if (ReadChannelParamTables(folder.ChannelFile(), context.channelFirst, context.channelLast,
                                   &values.m_bSetPulseChannel,
                                   &stage->tables) != ChannelParamReadResult::kOk) {
            RefuseOpen("通道参数文件", folder.ChannelFile());
            return false;
        }
    } else {
        stage->tables = CurrentChannelParamTables();
    }

    if (FileExists(folder.LayoutFile())) {
        CIniFile layout;
        if (CLayoutFile::Load(folder.LayoutFile(), &layout) != FileReadResult::kOk) {
            RefuseOpen("布局参数文件", folder.LayoutFile());
            return false;
        }
        // No more windows than the program can open, whatever the file says.
        stage->windows = std::clamp(CLayoutFile::ReadViewCount(layout), 0, CLayoutFile::kMaxViews);
    }

    // Every data file's header; a missing file is no damage (its windows stay
    // empty), a header that can't be read or names another channel is.
    struct Header {
        DataFileHeader h;
        CoefficientBlock b;
    };
    std::vector<Header> headers;
    for (int k = 0; k < channels; ++k) {
        const int channel = values.m_channelList[k];
        const std::string data = GetChannelDataFilePath(folder.dir, folder.name, channel);
        if (!FileExists(data)) {
            stage->missingDataFiles.push_back(data);
            continue;
        }
        Header header;
        if (!ReadDataFileHeader(data, &header.h, &header.b) || header.h.channel != channel) {
            RefuseOpen("数据文件", data);
            return false;
        }
        headers.push_back(header);
    }
    // Not one data file: a project that was made but never recorded, or
    // whose recording is gone.
    if (headers.empty()) {
        VQMessageBox(kNoData, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    auto applyHeaders = [&] {
        for (const Header& header : headers)
            ApplyDataFileHeaderTo(stage->tables.records[header.h.channel], header.h, header.b);
    };
    applyHeaders();
    if (!channelFileRead) {
        // The table becomes the project's channel file and is read back from
        // it, which gives every hardware channel the hardware's ranges; that
        // read resets polynomial and data correction, which only the data
        // files know, so their headers go over the table once more.
        ReapplyHardwareChannels(&stage->tables, context.channelFirst, context.channelLast,
                                &values.m_bSetPulseChannel);
        applyHeaders();
    }
    return true;
}

int CProjectSession::OpenProject(const std::string& path) {
    const CProjectFolder folder = CProjectFolder::ForProjectFile(path);
    if (!FileExists(path)) {
        VQMessageBox("未找到项目文件" + path + "，打开失败", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    m_host.DirPrjPath() = folder.dir;
    ClearReadOnlyAttribute(path);
    if (!FileExists(folder.LayoutFile()))
        VQMessageBox("未找到项目布局参数文件" + path + ", 请新建绘图窗口", MsgButtons::Ok,
                     MsgIcon::Warning);
    else
        ClearReadOnlyAttribute(folder.LayoutFile());
    if (!FileExists(folder.ChannelFile()))
        VQMessageBox("未找到项目通道参数文件" + path + ",\n使用数据文件中的参数", MsgButtons::Ok,
                     MsgIcon::None);
    else
        ClearReadOnlyAttribute(folder.ChannelFile());

    // A refused open leaves every value, the channel sets and the table as
    // they were, and never writes over a file it found damaged.
    OpenStage stage;
    if (!StageOpen(path, folder, &stage)) {
        CloseProject(path);
        return 0;
    }

    const ProjectReadContext context = m_host.GetReadContext();
    SetProjectPaths(folder);
    m_host.SetProjectValues(stage.values);
    stage.values.ApplyActiveChannels();
    ApplyChannelParamTables(stage.tables, context.channelFirst, context.channelLast);
    if (stage.repaired && !WriteProjectFile(path))
        VQMessageBox("修复项目参数失败，该项目可能无法被打开", MsgButtons::Ok, MsgIcon::Warning);
    WriteChannelParamFile(folder.ChannelFile());

    m_host.BookmarkCount() = 0;
    if (FileExists(folder.BookmarkFile())) {
        ClearReadOnlyAttribute(folder.BookmarkFile());
        m_host.BookmarkCount() = m_host.ReadBookmarkFile(folder.BookmarkFile());
    }
    m_host.LoadVirtualSet(folder.VirtualSetFile());
    m_host.RefreshParamBar();
    if (!stage.missingDataFiles.empty()) {
        std::string files;
        for (const std::string& f : stage.missingDataFiles) files += (files.empty() ? "" : "\n") + f;
        VQMessageBox("数据文件" + files + "不存在，无法打开", MsgButtons::Ok, MsgIcon::Warning);
    }

    m_host.ViewCount() = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_host.OpeningProjectViews() = true;
        m_host.CreatingView() = true;
        for (int j = 0; j < stage.windows; ++j) {
            m_host.ViewIndex() = j;
            m_host.OpenGraphWindow(path);
        }
        m_host.OpeningProjectViews() = false;
        m_host.CreatingView() = false;
    }
    m_host.AddRecentProject(path);
    const ProjectFileData& opened = m_host.GetProjectValues();
    m_host.SetBlockCountPane(
        StrFormat("%d", RecordBlocksReached(opened.m_nTotalDataCount, opened.m_nDataBlockCount)));
    m_host.RepaintBars();
    return 1;
}

int CProjectSession::RepairProjectFromDataFile(const std::string& projectFile) {
    if (g_channelCount < 1) return 0;
    const int samples = SmallestRecordOfDataFiles(m_host.ProjectDir(), m_host.ProjectName(), g_channelList,
                                                  std::min(g_channelCount, kMaxChannels));
    if (samples < 1) return 0;
    ProjectFileData values = m_host.GetProjectValues();
    values.m_nTotalDataCount = samples;
    values.m_nDataBlockCount = values.m_nTotalDataCount / kDataFileBlockSamples;
    values.m_nCurrentBlock = values.m_nDataBlockCount;
    m_host.SetProjectValues(values);
    if (!WriteProjectFile(projectFile))
        VQMessageBox("修复项目参数失败，该项目可能无法被打开", MsgButtons::Ok, MsgIcon::Warning);
    return 1;
}

void CProjectSession::OpenProjectFromPath(const std::string& path,
                                          const std::string& currentProjectFile) {
    CloseProject(currentProjectFile);
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    m_host.OpeningProjectViews() = true;
    m_host.ProjectOpen() = true;
    m_host.ProjectHasData() = false;
    m_host.RecordedThisRun() = false;
    const bool ok = OpenProject(path) == 1;
    m_host.ProjectHasData() = ok;
    m_host.ProjectOpen() = ok;
    m_host.OpeningProjectViews() = false;
}

int CProjectSession::CloseProject(const std::string&) {
    if (m_host.ProjectOpen() && m_host.ProjectHasData()) SaveLayout(m_host.LayoutFile());
    OfferToSavePendingCorrections();
    // What the project's commands wrote (edits, corrections, derived files)
    // reaches the disk before the project is let go.
    if (!CProjectFolder{m_host.ProjectDir(), m_host.ProjectName()}.SyncToDisk())
        VQMessageBox("项目文件夹" + m_host.ProjectDir() + "中的文件未能全部写入磁盘", MsgButtons::Ok,
                     MsgIcon::Warning);
    if (m_host.NoProject() || m_host.ProjectOpen()) m_host.CloseAllChildWindows();
    m_host.ProjectFile().clear();
    m_host.ProjectName().clear();
    m_host.ProjectDir().clear();
    m_host.LayoutFile().clear();
    m_host.ChannelFile().clear();
    m_host.BookmarkFile().clear();
    m_host.NoProject() = false;
    m_host.ProjectOpen() = false;
    m_host.RecordedThisRun() = false;
    m_host.BookmarkCount() = 0;
    return 1;
}

void CProjectSession::OfferToSavePendingCorrections() {
    ::OfferToSavePendingCorrections(m_host.ProjectDir(), m_host.ProjectName(), Sampling());
}

// ---- commands ---------------------------------------------------------------

bool CProjectSession::ConfirmNewProjectFolder(const std::string& chosen,
                                              const CProjectFolder& folder) {
    // A chosen project file that exists was confirmed by the dialog's own
    // question; anything else of this name, or a typed folder that exists and
    // holds files, would be taken over by the new project without a word.
    bool ask;
    if (folder.ProjectFile() == chosen && FileExists(chosen))
        ask = false;
    else if (GetDirName(chosen) == folder.dir)
        ask = HoldsFilesOf(folder.dir, folder.name);
    else
        ask = CProjectFolder::FolderHasEntries(folder.dir);
    if (!ask) return true;
    // Yes takes the old project's files over, so Enter answers No.
    return VQMessageBox("文件夹" + folder.dir + "中已有项目文件，确信要覆盖原来的项目",
                        MsgButtons::YesNo, MsgIcon::Question, std::string(), IDNO) == IDYES;
}

void CProjectSession::OnFileNew() {
    if (g_instrumentCount < 1) {
        VQMessageBox("未检测到仪器，不能建立新项目", MsgButtons::Ok, MsgIcon::None);
        return;
    }
    CloseProject(m_host.ProjectFile());
    // Every child window goes, not only those of a project: a window left
    // open here would outlive its registry entry.
    m_host.CloseAllChildWindows();

    g_projectInstrumentCount = g_instrumentCount;
    for (int s = 0; s < kMaxInstruments; ++s) g_instrumentSlots[s] = g_detectedSlots[s];
    g_channelCount = g_detectedChannelCount;
    for (int k = 0; k < g_detectedChannelCount && k < kMaxChannels; ++k) {
        const int channel = g_detectedChannels[k];
        g_channelList[k] = channel;
        if (channel >= 0 && channel < kMaxChannels) g_streamIndex[channel] = g_detectedStreamIndex[channel];
    }
    m_host.ViewCount() = 0;
    m_host.BarViewCount() = 0;

    ProjectFileDialog dialog;
    dialog.save = true;
    dialog.overwritePrompt = true;
    dialog.filter = kProjectFilter;
    dialog.title = "保存项目为";
    dialog.startDir = m_host.ProjectsDir();
    MakeDirs(dialog.startDir);
    const ProjectFileChoice choice = m_host.RunFileDialog(dialog);
    if (!choice.ok || choice.path.empty()) return;
    const CProjectFolder folder = CProjectFolder::ForNewProject(choice.path, choice.fileTitle);
    if (!ConfirmNewProjectFolder(choice.path, folder)) return;

    m_host.NoProject() = true;
    if (!m_host.LoadSystemSettings("")) return;
    m_host.ResetStatusPanes();
    if (!m_host.ReadChannelParamFile(m_host.DefaultChannelFile())) return;
    if (!m_host.ReadZeroFile(m_host.DefaultZeroFile())) {
        VQMessageBox("通道零点文件不正确，所有通道的零点都被置成零，请重新进行清零", MsgButtons::Ok,
                     MsgIcon::Warning);
        for (int c = 0; c < kMaxChannels; ++c) g_ChannelTable[c].zeroValue = 0;
    }

    SetProjectPaths(folder);
    if (!MakeDirs(folder.dir)) {
        VQMessageBox("无法建立项目文件夹" + folder.dir, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    if (!WriteProjectFile(folder.ProjectFile())) {
        VQMessageBox("无法写入项目文件" + folder.ProjectFile(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    if (!CopyDefaultChannelFile(m_host.DefaultChannelFile(), std::string(), folder.ChannelFile(), false))
        return;

    const std::string defaultLayout = JoinPath(m_host.ProgramDir(), "VQ6052.lyt");
    if (FileExists(defaultLayout) && CopyFileSafe(defaultLayout, folder.LayoutFile())) {
        m_host.OpenLayoutWindows(folder.LayoutFile());
    } else {
        m_host.CreatingView() = true;
        m_host.OpenGraphWindow(folder.ProjectFile());
        m_host.CreatingView() = false;
    }
    m_host.SaveVirtualSet(folder.VirtualSetFile());
    m_host.RefreshParamBar();
    m_host.RepaintBars();
}

void CProjectSession::OnFileOpen() {
    ProjectFileDialog dialog;
    dialog.filter = kProjectFilter;
    dialog.title = "打开项目";
    dialog.startDir = m_host.DirPrjPath();
    if (!dialog.startDir.empty()) MakeDirs(dialog.startDir);
    const ProjectFileChoice choice = m_host.RunFileDialog(dialog);
    if (!choice.ok || choice.path.empty()) return;
    OpenProjectFromPath(choice.path, m_host.ProjectFile());
}

bool CProjectSession::OnRecentProject(int id) {
    const std::vector<std::string> list = m_host.RecentProjects();
    const int index = id - kFirstRecentId;
    if (list.empty() || index < 0 || index >= static_cast<int>(list.size()) || list[index].empty())
        return false;
    const std::string path = list[index];
    CloseProject(m_host.ProjectFile());
    if (!FileExists(path)) {
        VQMessageBox("工程文件" + path + "不存在", MsgButtons::Ok, MsgIcon::Warning);
        m_host.RemoveRecentProject(index);
        return false;
    }
    ClearReadOnlyAttribute(path);
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    m_host.OpeningProjectViews() = true;
    m_host.ProjectOpen() = true;
    m_host.ProjectHasData() = false;
    m_host.RecordedThisRun() = false;
    const bool ok = OpenProject(path) == 1;
    m_host.ProjectHasData() = ok;
    m_host.ProjectOpen() = ok;
    m_host.OpeningProjectViews() = false;
    return true;
}

void CProjectSession::OnFileSave() {
    if (VQMessageBox("确信要执行保存操作", MsgButtons::YesNo, MsgIcon::Question) != IDYES) return;
    const DataFileSampling sampling = Sampling();
    std::string failed;
    for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k) {
        const int channel = g_channelList[k];
        if (channel < 0 || channel >= kMaxChannels) continue;
        if (UpdateChannelDataFileHeader(m_host.ProjectDir(), m_host.ProjectName(), channel, sampling)) {
            ResetCorrection(channel);
        } else {
            // The correction stays pending, so the close asks again.
            failed += (failed.empty() ? "" : " ") + GetChannelLabel(channel);
        }
    }
    if (!failed.empty())
        VQMessageBox("保存项目失败\n" + failed, MsgButtons::Ok, MsgIcon::Warning);
}

void CProjectSession::OnFileSaveAs() {
    ProjectFileDialog dialog;
    dialog.save = true;
    dialog.overwritePrompt = true;
    dialog.filter = kNamedOnlyFilter;
    dialog.startDir = SaveAsStartDir();
    if (!dialog.startDir.empty()) MakeDirs(dialog.startDir);
    const ProjectFileChoice choice = m_host.RunFileDialog(dialog);
    if (!choice.ok || choice.path.empty()) return;
    CProjectFolder target;
    target.dir = choice.path;
    while (target.dir.size() > 1 && target.dir.back() == '/') target.dir.pop_back();
    target.name = choice.fileTitle;
    // The next copy is offered beside this one, not inside it.
    m_host.ReSavePath() = GetDirName(target.dir);
    if (!CProjectFolder::CreateNewFolder(target.dir)) {
        VQMessageBox("另存项目失败", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    SaveLayout(m_host.LayoutFile());
    const CProjectFolder source{m_host.ProjectDir(), m_host.ProjectName()};
    std::string failedFile;
    if (!CProjectFolder::CopyProject(source, target, m_host.RosetteShow() == 1, &failedFile))
        VQMessageBox("另存项目失败\n" + failedFile, MsgButtons::Ok, MsgIcon::Warning);
}

std::string CProjectSession::SaveAsStartDir() {
    std::string start = m_host.ReSavePath();
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    const std::string project = m_host.ProjectDir();
    // A copy typed under its own name in a project's folder would land in a
    // folder of the same name inside it (p2/p2): the dialog starts in the
    // folder that holds the project instead, the open one's or one the last
    // start folder turns out to be.
    auto inside = [](const std::string& path, const std::string& dir) {
        return !dir.empty() && (path == dir || (path.size() > dir.size() &&
                                                path.compare(0, dir.size(), dir) == 0 &&
                                                path[dir.size()] == '/'));
    };
    auto isProjectFolder = [](const std::string& dir) {
        return !dir.empty() && FileExists(JoinPath(dir, GetFileName(dir) + ".v2p"));
    };
    if (start.empty() || inside(start, project)) start = GetDirName(project);
    while (isProjectFolder(start) && GetDirName(start) != start && !GetDirName(start).empty())
        start = GetDirName(start);
    if (start.empty()) start = m_host.ProjectsDir();
    return start;
}

void CProjectSession::OnImportProject() {
    ProjectFileDialog dialog;
    dialog.filter = kProjectFilter;
    dialog.title = "引入项目";
    dialog.startDir = ProgramSubDir("Templates");
    const ProjectFileChoice choice = m_host.RunFileDialog(dialog);
    if (!choice.ok) return;
    m_host.RefreshAllViews();
    if (choice.path.empty()) return;
    CProjectTemplate::ImportFiles files;
    if (!CProjectTemplate::CheckImport(choice.path, &files)) return;

    // The template is read and checked whole before anything changes; a
    // damaged one is named and leaves the program as it was.
    const bool recorded = m_host.ProjectOpen();
    ProjectFileData values = m_host.GetProjectValues();
    const int activeCount = g_channelCount;
    if (CProjectTemplate::ReadProjectFile(files.projectFile, m_host.GetReadContext(), recorded,
                                          &values) != CProjectFile::kOk) {
        VQMessageBox("项目文件" + files.projectFile + "不正确，无法引入工程", MsgButtons::Ok,
                     MsgIcon::Warning);
        return;
    }
    {
        const ProjectReadContext context = m_host.GetReadContext();
        ChannelParamTables probe;
        int32_t pulse = 0;
        if (ReadChannelParamTables(AddChannelParamExtension(files.channelFile), context.channelFirst,
                                   context.channelLast, &pulse,
                                   &probe) != ChannelParamReadResult::kOk) {
            VQMessageBox("通道参数文件" + files.channelFile + "已损坏，无法引入工程", MsgButtons::Ok,
                         MsgIcon::Warning);
            return;
        }
    }
    CIniFile layout;
    if (CLayoutFile::Load(files.layoutFile, &layout) != FileReadResult::kOk) {
        VQMessageBox("布局参数文件" + files.layoutFile + "已损坏，无法引入工程", MsgButtons::Ok,
                     MsgIcon::Warning);
        return;
    }
    // No more windows than the program can open, whatever the file says.
    const int count = std::clamp(CLayoutFile::ReadViewCount(layout), 0, CLayoutFile::kMaxViews);

    m_host.OpeningLayoutWindows() = true;
    m_host.SetWaitCursor(true);
    // A recorded project keeps its channels and their records, which its data
    // files hold; without one the template's channel list gives way to the
    // channels detected now.
    std::vector<ChannelRecord> recordedChannels;
    if (recorded) {
        for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k) {
            const int c = g_channelList[k];
            if (c >= 0 && c < kMaxChannels) recordedChannels.push_back(g_ChannelTable[c]);
        }
    }
    m_host.SetProjectValues(values);
    if (!recorded) CProjectTemplate::UseDetectedChannels(activeCount);
    m_host.ImportChannelParamFile(files.channelFile);
    if (recorded) {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (const ChannelRecord& r : recordedChannels)
            if (r.channel >= 0 && r.channel < kMaxChannels) g_ChannelTable[r.channel] = r;
        m_host.RefreshParamBar();
    }
    m_host.CloseAllChildWindows();
    m_host.LayoutPath() = files.layoutFile;
    m_host.ViewCount() = 0;
    m_host.CreatingView() = true;
    for (int i = 0; i < count; ++i) {
        m_host.ViewIndex() = i;
        m_host.OpenGraphWindow(std::string());
    }
    m_host.CreatingView() = false;
    m_host.InitHardware();
    m_host.RefreshAllViews();
    m_host.SetWaitCursor(false);
    m_host.OpeningLayoutWindows() = false;
}

void CProjectSession::OnExportProject() {
    if (m_host.ProjectFile().empty()) {
        VQMessageBox("没有项目可以导出。", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    ProjectFileDialog dialog;
    dialog.save = true;
    dialog.overwritePrompt = true;
    dialog.filter = kNamedOnlyFilter;
    dialog.title = "导出项目";
    dialog.startDir = ProgramSubDir("Templates");
    const ProjectFileChoice choice = m_host.RunFileDialog(dialog);
    if (!choice.ok || choice.path.empty()) return;
    const CProjectFolder target = CProjectTemplate::ExportFolder(choice.path);
    if (!CProjectFolder::CreateNewFolder(target.dir)) {
        VQMessageBox("导出项目失败", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    SaveLayout(m_host.LayoutFile());
    if (!CProjectTemplate::CopyExportFiles(m_host.ProjectFile(), m_host.LayoutFile(),
                                           m_host.DefaultChannelFile(), target))
        VQMessageBox("导出项目失败", MsgButtons::Ok, MsgIcon::Warning);
}

void CProjectSession::OnHelpFile() {
    const std::string help = m_host.HelpFile();
    if (!FileExists(help)) {
        VQMessageBox("未找到相应的帮助文件，无法显示帮助信息", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    m_host.OpenDocument(help);
}
