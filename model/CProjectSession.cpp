#include "model/CProjectSession.h"

#include <cstdint>
#include <mutex>

#include "model/CLayoutFile.h"
#include "model/CProjectTemplate.h"
#include "model/ChannelParamFile.h"
#include "model/ChannelModel.h"
#include "model/PendingCorrections.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewState.h"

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
    m_host.ViewCount() = CLayoutFile::ReadViewCount(path);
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

bool CProjectSession::ApplyChannelHeaders(const CProjectFolder& folder) {
    for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k) {
        if (!LoadChannelHeaderFromFile(folder.dir, folder.name, g_channelList[k])) return false;
    }
    return true;
}

int CProjectSession::OpenProject(const std::string& path) {
    const CProjectFolder folder = CProjectFolder::ForProjectFile(path);
    if (!FileExists(path)) {
        VQMessageBox("未找到项目文件" + path + "，打开失败", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    SetProjectPaths(folder);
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

    auto fail = [&](const char* message) {
        VQMessageBox(message, MsgButtons::Ok, MsgIcon::Warning);
        CloseProject(path);
        return 0;
    };
    if (!ReadProjectFile(path)) return fail(kBadProject);

    ProjectFileData values = m_host.GetProjectValues();
    if (values.m_timeStart == 0) {
        values.m_timeStart = GetFileCreationTime(path);
        m_host.SetProjectValues(values);
    }
    if (values.m_nTotalDataCount < 1) {
        if (m_host.ChannelTrigger()) return fail(kNoData);
        if (!RepairProjectFromDataFile(path)) return fail(kNoData);
    }

    const int channelFileRead = m_host.ReadChannelParamFile(folder.ChannelFile());
    m_host.ViewCount() = 0;
    ReadLayoutViewCount(folder.LayoutFile());
    if (!ApplyChannelHeaders(folder)) return fail(kBadProject);

    // The table, now taken from the data files, becomes the project's channel
    // file. A file that was missing or unreadable is read back so that every
    // record gets the hardware's ranges; that read resets polynomial and data
    // correction, which only the data files know, so their headers go over
    // the table once more.
    WriteChannelParamFile(folder.ChannelFile());
    if (channelFileRead != 1) {
        m_host.ReadChannelParamFile(folder.ChannelFile());
        ApplyChannelHeaders(folder);
    }

    m_host.BookmarkCount() = 0;
    if (FileExists(folder.BookmarkFile())) {
        ClearReadOnlyAttribute(folder.BookmarkFile());
        m_host.BookmarkCount() = m_host.ReadBookmarkFile(folder.BookmarkFile());
    }
    m_host.LoadVirtualSet(folder.VirtualSetFile());
    m_host.RefreshParamBar();

    const int count = m_host.ViewCount();
    m_host.ViewCount() = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_host.OpeningProjectViews() = true;
        m_host.CreatingView() = true;
        for (int j = 0; j < count; ++j) {
            m_host.ViewIndex() = j;
            m_host.OpenGraphWindow(path);
        }
        m_host.OpeningProjectViews() = false;
        m_host.CreatingView() = false;
    }
    m_host.AddRecentProject(path);
    m_host.SetBlockCountPane(StrFormat("%d", m_host.GetProjectValues().m_nDataBlockCount));
    m_host.RepaintBars();
    return 1;
}

int CProjectSession::RepairProjectFromDataFile(const std::string& projectFile) {
    if (g_channelCount < 1) return 0;
    const std::string data =
        GetChannelDataFilePath(m_host.ProjectDir(), m_host.ProjectName(), g_channelList[0]);
    const int64_t size = GetFileSize(data);
    if (size <= kDataFileHeaderArea) return 0;
    // Samples are 16-bit after the header area.
    const int64_t samples = (size - kDataFileHeaderArea) / 2;
    ProjectFileData values = m_host.GetProjectValues();
    values.m_nTotalDataCount = samples > INT32_MAX ? INT32_MAX : static_cast<int>(samples);
    values.m_nDataBlockCount = values.m_nTotalDataCount / 1024;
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
    return VQMessageBox("文件夹" + folder.dir + "中已有项目文件，确信要覆盖原来的项目",
                        MsgButtons::YesNo, MsgIcon::Question) == IDYES;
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
    dialog.startDir = ProgramSubDir("Projects");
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
    dialog.startDir = m_host.ReSavePath();
    if (!dialog.startDir.empty()) MakeDirs(dialog.startDir);
    const ProjectFileChoice choice = m_host.RunFileDialog(dialog);
    if (!choice.ok || choice.path.empty()) return;
    CProjectFolder target;
    target.dir = choice.path;
    while (target.dir.size() > 1 && target.dir.back() == '/') target.dir.pop_back();
    target.name = choice.fileTitle;
    m_host.ReSavePath() = choice.path;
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

    // The template is read whole before anything changes; a damaged one is
    // reported and leaves the program as it was.
    ProjectFileData values = m_host.GetProjectValues();
    const int activeCount = g_channelCount;
    if (CProjectTemplate::ReadProjectFile(files.projectFile, m_host.GetReadContext(),
                                          !m_host.ProjectFile().empty(), &values) != CProjectFile::kOk) {
        VQMessageBox("项目文件" + files.projectFile + "不正确，无法引入工程", MsgButtons::Ok,
                     MsgIcon::Warning);
        return;
    }

    m_host.OpeningLayoutWindows() = true;
    m_host.SetWaitCursor(true);
    // The template's channel list gives way to the channels detected now.
    m_host.SetProjectValues(values);
    CProjectTemplate::UseDetectedChannels(activeCount);
    m_host.ImportChannelParamFile(files.channelFile);
    m_host.CloseAllChildWindows();
    ReadLayoutViewCount(files.layoutFile);
    m_host.LayoutPath() = files.layoutFile;
    const int count = m_host.ViewCount();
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

void CProjectSession::ResetAllViewsRange() {
    const ProjectFileData values = m_host.GetProjectValues();
    for (CGraphViewState* view : m_host.GetGraphViews()) {
        if (!view) continue;
        view->m_nBlockCount = values.m_nDataBlockCount;
        view->m_nTotalPoints = values.m_nTotalDataCount;
        view->ScreenDataLeft = 0;
        view->ScreenDataRight = 1023;
        view->m_nWindowWidth = view->ScreenDataRight - view->ScreenDataLeft + 1;
        view->m_nPoints = 1024;
        view->m_fPixelX = view->m_fPixelY = 1.0f;
        view->ZoomX = view->ZoomY = 1.0f;
    }
}
