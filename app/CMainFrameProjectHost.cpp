/*
 * Carries the requests of the project commands to where the state lives: members of the main
 * frame, paths and lists of the application object, and globals for views, alarms and detected
 * channels. Opening a project sends its values through SetProjectValues into the frame and on to
 * the alarm globals, while saving or starting a recording collects them again through
 * GetProjectValues. The bookmark positions sit in one static array that outlasts each adapter
 * object, and the frame holds how many of them count. The array and the globals are reached
 * without a lock here.
 */
#include "app/CMainFrameProjectHost.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "acquisition/AlarmSettings.h"
#include "app/CMainFrame.h"
#include "app/CRecentFileList.h"
#include "app/CVQ6052App.h"
#include "command/CommandIds.h"
#include "derived/CVirtualTable.h"
#include "model/CBookmarkFile.h"
#include "model/CRemovedSamples.h"
#include "model/ChannelParamFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "views/graph/CChildFrame.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {

// The bookmark positions of the open project, for the whole run.
int32_t s_bookmarks[CBookmarkFile::kMaxBookmarks] = {};

}  // namespace

CMainFrameProjectHost::CMainFrameProjectHost(CMainFrame& frame) : m_frame(frame) {}

// The pointer stays good for the whole run, but ReadBookmarkFile and RemoveSamplesFromBookmarks
// change the numbers behind it. Entries from the frame's bookmark count onwards are leftovers and
// must not be read.
const int32_t* CMainFrameProjectHost::BookmarkSamples() { return s_bookmarks; }

// Being static, this can't reach the frame: the caller has to store the returned count as the new
// bookmark count, or the views would step onto stale entries.
int CMainFrameProjectHost::RemoveSamplesFromBookmarks(const CRemovedSamples& cut, int count) {
    // The clamp keeps Apply inside the array: a count of 70 is taken as 64 and -1 as 0. The limit
    // and the array's length are two separate constants, so the array must hold at least 64
    // entries.
    return cut.Apply(s_bookmarks, std::clamp(count, 0, kMaxBookmarkSamples));
}

// The pointer is followed unchecked, so the frame must have its application object before a path,
// default file or recent list is asked for.
CVQ6052App& CMainFrameProjectHost::App() const { return *m_frame.m_pApp; }

// These accessors hand out references, so an assignment by the caller lands in the frame itself:
// ViewIndex() = 3 sets m_nViewIndex to 3. Returning a copy would lose such writes.
bool& CMainFrameProjectHost::NoProject() { return m_frame.m_bNoProject; }
bool& CMainFrameProjectHost::ProjectOpen() { return m_frame.m_bProjectOpen; }
bool& CMainFrameProjectHost::ProjectHasData() { return m_frame.m_bProjectHasData; }
bool& CMainFrameProjectHost::RecordedThisRun() { return m_frame.m_bRecordedThisRun; }
bool& CMainFrameProjectHost::OpeningProjectViews() { return m_frame.m_bOpeningProjectViews; }
bool& CMainFrameProjectHost::OpeningLayoutWindows() { return m_frame.m_bOpeningLayoutWindows; }
bool& CMainFrameProjectHost::CreatingView() { return m_frame.m_bCreatingView; }
int& CMainFrameProjectHost::ViewIndex() { return m_frame.m_nViewIndex; }
int& CMainFrameProjectHost::BookmarkCount() { return m_frame.m_nBookmarkCount; }
std::string& CMainFrameProjectHost::DirPrjPath() { return m_frame.m_strDirPrjPath; }
std::string& CMainFrameProjectHost::ReSavePath() { return m_frame.m_strReSavePath; }
std::string& CMainFrameProjectHost::LayoutPath() { return m_frame.m_strLayoutPath; }
bool CMainFrameProjectHost::ChannelTrigger() const { return m_frame.m_bChannelTrigger != 0; }
int CMainFrameProjectHost::RosetteShow() const { return m_frame.m_nYBHShow; }

std::string& CMainFrameProjectHost::ProjectDir() { return App().m_strProjectDir; }
std::string& CMainFrameProjectHost::ProjectName() { return App().m_strProjectName; }
std::string& CMainFrameProjectHost::ProjectFile() { return App().m_strProjectFile; }
std::string& CMainFrameProjectHost::LayoutFile() { return App().m_strLayoutFile; }
std::string& CMainFrameProjectHost::ChannelFile() { return App().m_strChannelFile; }
std::string& CMainFrameProjectHost::BookmarkFile() { return App().m_strBookmarkFile; }
// From here on the folders and default files come back as copies; changing the result does not
// change the application's setting.
std::string CMainFrameProjectHost::ProgramDir() const { return App().m_strProgramDir; }
std::string CMainFrameProjectHost::ProjectsDir() const {
    // An empty setting means the user's own projects folder, the same fallback OnStartSampling
    // uses for its file dialog.
    return App().m_strProjectsDir.empty() ? CVQ6052App::UserProjectsDir() : App().m_strProjectsDir;
}
std::string CMainFrameProjectHost::DefaultChannelFile() const { return App().m_strDefaultChannelFile; }
// This is the file OnBalance and OnClearZero hand to their zero routines.
std::string CMainFrameProjectHost::DefaultZeroFile() const { return App().m_strZeroFile; }
std::string CMainFrameProjectHost::HelpFile() const { return App().m_strHelpFile; }

// Takes a snapshot by value: OnStartSampling puts it into the run's settings, and later changes in
// the frame don't reach it. The list mirrors SetProjectValues, so a new project value needs a line
// in both, or it is lost on saving or on opening.
ProjectFileData CMainFrameProjectHost::GetProjectValues() {
    const CMainFrame& f = m_frame;
    ProjectFileData d;
    d.m_fSampleFrequency = f.m_fSampleFrequency;
    d.m_strSampleFrequency = f.m_strSampleFrequency;
    d.m_nFrequencyIndex = f.m_nFrequencyIndex;
    d.m_fMsPerSample = f.m_fMsPerSample;
    d.m_fSamplesPerMs = f.m_fSamplesPerMs;
    d.m_nSampleMode = f.m_nSampleMode;
    d.m_nTriggerMode = f.m_nTriggerMode;
    d.m_nCurrentBlock = f.m_nCurrentBlock;
    d.m_nDataBlockCount = f.m_nDataBlockCount;
    d.m_nDelayDepth = f.m_nDelayDepth;
    d.m_nTriggerTime = f.m_nTriggerTime;
    d.m_nTotalDataCount = f.m_nTotalDataCount;
    // The frame derives from the rosette table; the cast picks out just that base part for the
    // copy.
    d.m_rosettes = static_cast<const RosetteGroupTable&>(f);
    d.m_nYBHShow = f.m_nYBHShow;
    // The active channels are not read from the frame like the other values, and SetProjectValues
    // has no matching step for them.
    d.TakeActiveChannels();
    d.m_nPulseChannel = f.m_nPulseChannel;
    d.m_bSetPulseChannel = f.m_bSetPulseChannel;
    d.m_strJudgePulseData = f.m_strJudgePulseData;
    d.m_fJudgePulseData = f.m_fJudgePulseData;
    d.m_strSetRate = f.m_strSetRate;
    d.m_fSetRate = f.m_fSetRate;
    d.m_nMeasureMode = f.m_nMeasureMode;
    d.m_bMeasureTime = f.m_bMeasureTime;
    d.m_strMeasureTime = f.m_strMeasureTime;
    d.m_fMeasureTime = f.m_fMeasureTime;
    d.m_nMeasureSamples = f.m_nMeasureSamples;
    d.m_bAlarmSet = f.m_bAlarmSet;
    d.m_nAlarmChannel = f.m_nAlarmChannel;
    d.m_nDirectionChannel = f.m_nDirectionChannel;
    d.m_fAlarmUpperLimit = f.m_fAlarmUpperLimit;
    d.m_fAlarmLowerLimit = f.m_fAlarmLowerLimit;
    d.m_timeStart = f.m_timeStart;
    return d;
}

void CMainFrameProjectHost::SetProjectValues(const ProjectFileData& d) {
    CMainFrame& f = m_frame;
    f.m_fSampleFrequency = d.m_fSampleFrequency;
    f.m_strSampleFrequency = d.m_strSampleFrequency;
    f.m_nFrequencyIndex = d.m_nFrequencyIndex;
    f.m_fMsPerSample = d.m_fMsPerSample;
    f.m_fSamplesPerMs = d.m_fSamplesPerMs;
    f.m_nSampleMode = d.m_nSampleMode;
    f.m_nTriggerMode = d.m_nTriggerMode;
    f.m_nCurrentBlock = d.m_nCurrentBlock;
    f.m_nDataBlockCount = d.m_nDataBlockCount;
    f.m_nDelayDepth = d.m_nDelayDepth;
    f.m_nTriggerTime = d.m_nTriggerTime;
    f.m_nTotalDataCount = d.m_nTotalDataCount;
    // The cast must be to a reference: a cast to a plain value would fill a temporary and leave
    // the frame's rosettes unchanged.
    static_cast<RosetteGroupTable&>(f) = d.m_rosettes;
    f.m_nYBHShow = d.m_nYBHShow;
    f.m_nPulseChannel = d.m_nPulseChannel;
    f.m_bSetPulseChannel = d.m_bSetPulseChannel;
    f.m_strJudgePulseData = d.m_strJudgePulseData;
    f.m_fJudgePulseData = d.m_fJudgePulseData;
    f.m_strSetRate = d.m_strSetRate;
    f.m_fSetRate = d.m_fSetRate;
    f.m_nMeasureMode = d.m_nMeasureMode;
    f.m_bMeasureTime = d.m_bMeasureTime;
    f.m_strMeasureTime = d.m_strMeasureTime;
    f.m_fMeasureTime = d.m_fMeasureTime;
    f.m_nMeasureSamples = d.m_nMeasureSamples;
    f.m_bAlarmSet = d.m_bAlarmSet;
    f.m_nAlarmChannel = d.m_nAlarmChannel;
    f.m_nDirectionChannel = d.m_nDirectionChannel;
    f.m_fAlarmUpperLimit = d.m_fAlarmUpperLimit;
    f.m_fAlarmLowerLimit = d.m_fAlarmLowerLimit;
    f.m_timeStart = d.m_timeStart;
    // What the sampling code reads; the direction channel and the alarm delay
    // are not project values.
    g_bAlarmSet = f.m_bAlarmSet;
    // The global is 16 bits wide, so a channel number above 32767 would not survive the cast.
    // These copies read from the frame and must stay below the assignments that fill it.
    g_nAlarmChannel = static_cast<int16_t>(f.m_nAlarmChannel);
    g_fAlarmUpperLimit = f.m_fAlarmUpperLimit;
    g_fAlarmLowerLimit = f.m_fAlarmLowerLimit;
}

ProjectReadContext CMainFrameProjectHost::GetReadContext() {
    ProjectReadContext c;
    const int levels = m_frame.m_nFrequencyLevelCount;
    // Both bounds are needed, as the level count and the number of texts are kept separately: 10
    // levels with 8 texts give 8 entries, and a count of 0 gives none.
    for (int i = 0; i < levels && i < static_cast<int>(m_frame.m_pFrequencyTexts.size()); ++i)
        c.frequencyTexts.push_back(m_frame.m_pFrequencyTexts[i]);
    c.channelFirst = m_frame.m_nChannelFirst;
    c.channelLast = m_frame.m_nChannelLast;
    return c;
}

int CMainFrameProjectHost::LoadSystemSettings(const std::string& path) {
    return m_frame.LoadSystemSettings(path);
}

int CMainFrameProjectHost::ReadChannelParamFile(const std::string& path) {
    return m_frame.ReadChannelParamFile(path);
}

int CMainFrameProjectHost::ImportChannelParamFile(const std::string& path) {
    // The leading :: selects the free function; without it the name would find this one-argument
    // member and not compile. The callback captures this adapter, which lives on a command's
    // stack, so it must not be kept for later use.
    return ::ImportChannelParamFile(path, App().m_strDefaultChannelFile, m_frame.m_nChannelFirst,
                                    m_frame.m_nChannelLast, &m_frame.m_bSetPulseChannel,
                                    [this] { m_frame.RefreshParamBar(); });
}

int CMainFrameProjectHost::ReadZeroFile(const std::string& path) { return m_frame.ReadZeroFile(path); }

int CMainFrameProjectHost::ReadBookmarkFile(const std::string& path) {
    // The total sample count comes from the frame, so the project's values must be set first, or
    // the previous record's total would be used. The result is only returned; the frame's bookmark
    // count is left to the caller.
    return CBookmarkFile::Read(path, m_frame.m_nTotalDataCount, s_bookmarks);
}

// The project's set replaces the table's records (a project without one has
// none); a damaged set is named and the records stay.
void CMainFrameProjectHost::LoadVirtualSet(const std::string& path) {
    if (!m_frame.m_pVirtualTable) return;
    // Only the damaged result raises a box; any other outcome passes silently.
    if (m_frame.m_pVirtualTable->LoadVit(path) == CVirtualTable::kDamaged)
        VQMessageBox("虚拟通道文件" + path + "已损坏，虚拟通道未读入", MsgButtons::Ok, MsgIcon::Warning);
}
void CMainFrameProjectHost::SaveVirtualSet(const std::string& path) {
    // Without a table nothing is written and nothing is reported. A failed write shows the box,
    // but the caller gets no sign of it.
    if (m_frame.m_pVirtualTable && !m_frame.m_pVirtualTable->SaveVit(path))
        VQMessageBox("虚拟通道文件" + path + "写入失败", MsgButtons::Ok, MsgIcon::Warning);
}

void CMainFrameProjectHost::RefreshParamBar() { m_frame.RefreshParamBar(); }
void CMainFrameProjectHost::ResetStatusPanes() { m_frame.ResetStatusPanes(); }
void CMainFrameProjectHost::SetBlockCountPane(const std::string& text) {
    m_frame.SetPaneText(ID_INDICATOR_BLOCKS, text);
}
void CMainFrameProjectHost::RepaintBars() { m_frame.RepaintBars(); }

// Works channel by channel through the frame, unlike CMainFrame::OnInitHardware, which makes one
// call on the instrument. With no detected channels nothing is sent.
void CMainFrameProjectHost::InitHardware() {
    // Every detected channel's parameters go to the instruments.
    for (int k = 0; k < g_detectedChannelCount && k < kMaxChannels; ++k)
        m_frame.SendChannelCommand(g_detectedChannels[k]);
}

void CMainFrameProjectHost::RefreshAllViews() { m_frame.RefreshAllViews(); }

// Qt stacks override cursors, so each call with true needs its own call with false: two on and one
// off still leave the wait cursor showing.
void CMainFrameProjectHost::SetWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

int& CMainFrameProjectHost::ViewCount() { return g_nViewCount; }
int& CMainFrameProjectHost::BarViewCount() { return g_nBarViewCount; }

// The list is a copy, so windows leaving the area do not disturb the loop. Each window is asked
// once and no result is returned, so the view count may still be above zero afterwards.
void CMainFrameProjectHost::CloseAllChildWindows() {
    QMdiArea* area = m_frame.MdiArea();
    if (!area) return;
    // A window that refuses to close must not keep this loop going.
    for (QMdiSubWindow* child : area->subWindowList()) {
        QPointer<QMdiSubWindow> guard(child);
        if (guard) guard->close();
    }
}

bool CMainFrameProjectHost::OpenGraphWindow(const std::string& documentPath) {
    return m_frame.OpenNewWindow(CVQ6052App::kGraphTemplate, documentPath);
}

bool CMainFrameProjectHost::OpenLayoutWindows(const std::string& layoutFile) {
    return m_frame.OpenLayoutWindows(layoutFile);
}

std::vector<LayoutViewRecord> CMainFrameProjectHost::GetLayoutRecords() {
    std::vector<LayoutViewRecord> records;
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i) {
        CVQ6052View* view = g_pViews[i];
        // Empty slots are skipped, so positions can shift: with views in slots 0 and 2 only, slot
        // 2 becomes record 1.
        if (!view) continue;
        LayoutViewRecord r = view->GetLayoutRecord();
        // The frame's placement now: a maximised or minimised window keeps
        // the rectangle it has when restored.
        CChildFrame* frame = nullptr;
        // Climbs the parents and stops at the nearest child frame, since the view need not be its
        // direct child.
        for (QWidget* w = view->parentWidget(); w && !frame; w = w->parentWidget())
            frame = qobject_cast<CChildFrame*>(w);
        // Without a frame the record keeps the placement the view itself supplied; otherwise the
        // fields below overwrite it.
        if (frame) {
            const WINDOWPLACEMENT p = frame->GetWindowPlacement();
            r.WindowFlags = static_cast<int>(p.flags);
            r.ShowCommand = static_cast<int>(p.showCmd);
            r.window.left = p.rcNormalPosition.left;
            r.window.top = p.rcNormalPosition.top;
            r.window.right = p.rcNormalPosition.right;
            r.window.bottom = p.rcNormalPosition.bottom;
        }
        records.push_back(r);
    }
    return records;
}

// Position i in this copy is the index RemoveRecentProject expects, as long as the list has not
// changed in between.
std::vector<std::string> CMainFrameProjectHost::RecentProjects() {
    std::vector<std::string> list;
    CRecentFileList* recent = App().m_pRecentProjects;
    if (!recent) return list;
    for (int i = 0; i < recent->GetCount(); ++i) list.push_back((*recent)[i]);
    return list;
}

void CMainFrameProjectHost::AddRecentProject(const std::string& path) {
    CRecentFileList* recent = App().m_pRecentProjects;
    if (!recent) return;
    recent->Add(path);
    // Written out straight after the change, as in RemoveRecentProject, rather than left for a
    // later save.
    recent->WriteList();
}

void CMainFrameProjectHost::RemoveRecentProject(int index) {
    CRecentFileList* recent = App().m_pRecentProjects;
    if (!recent) return;
    recent->Remove(index);
    recent->WriteList();
}

ProjectFileChoice CMainFrameProjectHost::RunFileDialog(const ProjectFileDialog& d) {
    CShellServices::FileDialog dialog;
    dialog.save = d.save;
    dialog.filter = d.filter;
    dialog.title = d.title;
    dialog.startDir = d.startDir;
    dialog.overwritePrompt = d.overwritePrompt;
    const CShellServices::FileChoice c = CShellServices::RunFileDialog(&m_frame, dialog);
    // The values are matched by position: the path and the title are both text, so swapping them
    // would compile unnoticed. Callers must test ok before using the path.
    return {c.ok, c.path, c.fileTitle};
}

bool CMainFrameProjectHost::OpenDocument(const std::string& path) {
    return CShellServices::OpenDocument(path);
}
