// The graph view's commands that change recorded data: the cursor edit (one
// sample replaced, or the samples between the cursors zeroed or deleted), the
// smoothing of the shown window and the data correction of a channel. The
// file work is display-free (CGraphDataEditCore); here are the questions,
// the dialogs, the lock and the reload and repaint of every view.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/CBookmarkFile.h"
#include "model/CLayoutFile.h"
#include "model/CRemovedSamples.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/CProfile.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "views/core/CGraphDataEditCore.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewMarks.h"
#include "views/graph/CDlgCursorEdit.h"
#include "views/graph/CDlgDataCorrect.h"
#include "views/graph/CDlgSmoothTimes.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {

const char kIrreversible[] = "该操作执行后无法恢复，确信要执行该操作";
const char kMissingFile[] = "文件不存在，无法打开。";
// A write that did not reach the file is said so: the views show the file's
// samples afterwards, and a silent failure would look like an edit that was
// undone by itself.
const char kWriteFailed[] = "数据文件写入失败，数据没有被修改：";
const char kNoRawValue[] = "输入的数值无法换算为通道的原始数据，请重新设置";

bool Confirm(const char* question, MsgIcon icon) {
    return VQMessageBox(question, MsgButtons::YesNo, icon) == IDYES;
}

std::string ChannelFile(int channel) {
    CGraphViewHost& host = GetGraphViewHost();
    return GetChannelDataFilePath(host.GetProjectDir(), host.GetProjectName(), channel);
}

std::vector<std::string> ProjectChannelFiles() {
    std::vector<std::string> paths;
    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    for (int k = 0; k < count; ++k)
        if (g_channelList[k] >= 0 && g_channelList[k] < kMaxChannels)
            paths.push_back(ChannelFile(g_channelList[k]));
    return paths;
}

// The file's failure in the words the user is shown; false when there was one.
bool ReportResult(int result, const std::string& path) {
    if (result == CGraphDataEditCore::kDone || result == CGraphDataEditCore::kNothing) return true;
    if (result == CGraphDataEditCore::kMissingFile)
        VQMessageBox(path + kMissingFile, MsgButtons::Ok, MsgIcon::Warning);
    else if (result == CGraphDataEditCore::kNoMemory)
        VQMessageBox("内存不足，无法完成该操作", MsgButtons::Ok, MsgIcon::Warning);
    else
        VQMessageBox(kWriteFailed + path, MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

std::string FormatValue(const std::string& fmt, double value) {
    // The view's formats are "%.<digits>f", built by the view itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return StrFormat(fmt.c_str(), value);
#pragma GCC diagnostic pop
}

// Every registered graph view (and this one, when it is not registered yet)
// reads its files again and, outside X-Y mode, repaints.
void ReloadAllViews(CVQ6052View* self) {
    std::vector<CVQ6052View*> views;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (g_pViews[i]) views.push_back(g_pViews[i]);
    }
    if (std::find(views.begin(), views.end(), self) == views.end()) views.push_back(self);
    for (CVQ6052View* view : views) {
        view->ReloadScreenData();
        // A peak or valley cursor goes to the extreme of what is shown now.
        if (view->m_bDataValid && (view->CursorNumber == 3 || view->CursorNumber == 4)) {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            view->CursorDataPosX1 = view->CursorNumber == 3
                                        ? view->FindPeakIndex(view->ScreenDataLeft, view->m_nPoints)
                                        : view->FindValleyIndex(view->ScreenDataLeft, view->m_nPoints);
            view->CursorDataToScreen();
        }
        if (view->DrawMode != 1) view->RenderScreen();
    }
}

// After the record shrank: every view's window (its start moved back when
// needed) and its cursors lie inside the new record.
void FitViewsToRecord(CVQ6052View* self) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    std::vector<CVQ6052View*> views;
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (g_pViews[i]) views.push_back(g_pViews[i]);
    if (std::find(views.begin(), views.end(), self) == views.end()) views.push_back(self);
    for (CVQ6052View* view : views) {
        view->m_nTotalPoints = self->m_nTotalPoints;
        view->m_nBlockCount = self->m_nBlockCount;
        view->FitWindowToRecord();
    }
}

// The project's files that point at samples, as they read after the cut:
// the recorded sampling marks and the windows' marks and bookmarks in the
// layout. A file that does not change, or that can't be read (it then
// changes nothing when it is read either), is left out.
std::vector<CGraphDataEditCore::ReplacedFile> FilesPointingAtSamples(const CRemovedSamples& cut,
                                                                     int recordSamples) {
    std::vector<CGraphDataEditCore::ReplacedFile> files;
    CGraphViewHost& host = GetGraphViewHost();
    const std::string marks = CBookmarkFile::PathFor(host.GetProjectDir(), host.GetProjectName());
    if (FileExists(marks)) {
        int32_t samples[CBookmarkFile::kMaxBookmarks] = {};
        const int count = CBookmarkFile::Read(marks, recordSamples, samples);
        int32_t moved[CBookmarkFile::kMaxBookmarks];
        std::copy(samples, samples + count, moved);
        const int kept = cut.Apply(moved, count);
        if (kept != count || !std::equal(moved, moved + kept, samples))
            files.push_back({marks, CBookmarkFile::Image(moved, kept)});
    }
    const std::string layout = host.GetAppLayoutFile();
    if (!layout.empty() && FileExists(layout)) {
        CIniFile ini;
        if (CLayoutFile::Load(layout, &ini) == FileReadResult::kOk && CLayoutFile::RemoveSamples(ini, cut))
            files.push_back({layout, Utf8ToGbk(ini.ToText())});
    }
    return files;
}

// The marks and bookmarks of every graph view and the recorded sampling
// marks the main frame keeps follow their samples.
void MoveAnnotations(CVQ6052View* self, const CRemovedSamples& cut) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    int samplingMarks = 0;
    if (CGraphFrameHost* frame = GetGraphFrameHost()) samplingMarks = frame->RemoveSamplesFromSamplingMarks(cut);
    std::vector<CVQ6052View*> views;
    for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
        if (g_pViews[i]) views.push_back(g_pViews[i]);
    if (std::find(views.begin(), views.end(), self) == views.end()) views.push_back(self);
    for (CVQ6052View* view : views) {
        CGraphViewMarks::RemoveSamples(*view, cut);
        view->m_nCurrentSamplingMark = std::clamp(view->m_nCurrentSamplingMark, 0, std::max(0, samplingMarks - 1));
        if (samplingMarks == 0) view->m_bShowSamplingMarks = 0;
    }
}

bool EditAllowed(const CGraphViewState& v) {
    return v.LineType <= 1 && v.m_bDataValid && !g_bSampling && !g_bPlayback && !v.m_bFullRecord;
}

}  // namespace

void CVQ6052View::RegisterEditCommands() {
    OnCommand(ID_EDIT_DATA, [this] { OnEditData(); });
    OnUpdate(ID_EDIT_DATA, [this](CCmdUI* ui) { OnUpdateEditData(ui); });
    OnCommand(ID_SMOOTH, [this] { OnSmooth(); });
    OnUpdate(ID_SMOOTH, [this](CCmdUI* ui) { OnUpdateSmooth(ui); });
    OnCommand(ID_DATA_CORRECT, [this] { OnDataCorrect(); });
    OnUpdate(ID_DATA_CORRECT, [this](CCmdUI* ui) { OnUpdateDataCorrect(ui); });
}

void CVQ6052View::OnUpdateEditData(CCmdUI* cmdUI) {
    cmdUI->Enable(EditAllowed(*this) && (CursorNumber == 1 || CursorNumber == 2));
}

void CVQ6052View::OnUpdateSmooth(CCmdUI* cmdUI) { cmdUI->Enable(EditAllowed(*this)); }

void CVQ6052View::OnUpdateDataCorrect(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bDataValid && LineType <= 1 && !m_bFullRecord);
}

// ------------------------------------------------------------ cursor edit

void CVQ6052View::OnEditData() {
    // The command id can arrive without its menu item (a command message):
    // a recording's files are never edited under it.
    if (!EditAllowed(*this) || (CursorNumber != 1 && CursorNumber != 2)) return;
    const int line = m_nActiveLine;
    if (line < 0 || line >= std::min<int>(LineCount, kMaxLines) || !m_pRawData[line]) return;

    CDlgCursorEdit dlg(this, this);
    dlg.m_fX = static_cast<float>(CAtof(FormatValue(m_strFormatX, m_fCursorX1)));
    dlg.m_fOldY = dlg.m_fNewY = static_cast<float>(CAtof(FormatValue(m_strFormatY, m_fCursorY1[line])));
    if (dlg.DoModal() != IDOK) return;

    const int points = std::min(m_nPoints, m_nBufferLength);
    if (CursorNumber == 1) {
        if (!Confirm(kIrreversible, MsgIcon::Question)) return;
        const int index = CursorDataPosX1;
        if (index < 0 || index >= points) return;
        const int channel = LineData[line];
        // The neighbour decides between the two roots of a quadratic; at the
        // window's first sample the sample itself stands in for it.
        const short neighbour = m_pRawData[line][index > 0 ? index - 1 : index];
        int16_t raw = 0;
        if (!EditedValueToRaw(line, dlg.m_fNewY, neighbour, &raw)) {
            VQMessageBox(kNoRawValue, MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        const std::string path = ChannelFile(channel);
        const int result = CGraphDataEditCore::WriteSample(path, static_cast<int64_t>(NowStartData) + index, raw);
        if (result == CGraphDataEditCore::kDone) m_pRawData[line][index] = raw;
        ReportResult(result, path);
        ReloadAllViews(this);
        return;
    }

    const int lo = std::min(CursorDataPosX1, CursorDataPosX2);
    const int hi = std::max(CursorDataPosX1, CursorDataPosX2);
    const int n = hi - lo + 1;
    if (n < 1 || lo < 0) return;
    const int64_t first = static_cast<int64_t>(NowStartData) + lo;

    if (dlg.m_nOperation == 1) {
        if (!Confirm(kIrreversible, MsgIcon::Question)) return;
        int blocks = 0, samples = 0;
        CGraphDataEditCore::CountsAfterDelete(m_nTotalPoints, n, &blocks, &samples);
        CGraphViewHost& host = GetGraphViewHost();
        const auto files = CGraphDataEditCore::ProjectDataFiles(
            host.GetProjectDir(), host.GetProjectName(), g_channelList,
            std::clamp<int>(g_channelCount, 0, kMaxChannels));
        const CRemovedSamples cut(first, n);
        std::string failed;
        const int result = CGraphDataEditCore::DeleteSamples(files, first, n, m_nTotalPoints, &failed,
                                                             FilesPointingAtSamples(cut, m_nTotalPoints));
        if (!ReportResult(result, failed) || result != CGraphDataEditCore::kDone) {
            ReloadAllViews(this);
            return;
        }
        MoveAnnotations(this, cut);
        m_nBlockCount = blocks;
        m_nTotalPoints = samples;
        if (CGraphFrameHost* frame = GetGraphFrameHost()) frame->RecordShortened(blocks, samples);
        FitViewsToRecord(this);
        ReloadAllViews(this);
        UpdateStatusPanes();
        return;
    }

    if (!Confirm(kIrreversible, MsgIcon::Question)) return;
    std::vector<std::string> paths;
    if (dlg.m_nChannelRange == 1)
        paths = ProjectChannelFiles();
    else
        paths.push_back(ChannelFile(LineData[line]));
    std::string failed;
    ReportResult(CGraphDataEditCore::ZeroSamples(paths, first, n, &failed), failed);
    ReloadAllViews(this);
}

// ------------------------------------------------------------ smoothing

void CVQ6052View::OnSmooth() {
    if (!EditAllowed(*this)) return;
    const int line = m_nActiveLine;
    if (line < 0 || line >= std::min<int>(LineCount, kMaxLines)) return;
    if (!Confirm("平滑操作将覆盖原始数据，是否平滑？", MsgIcon::Warning)) return;
    m_nSmoothTimes = GetProfileInt("System", "SmoothTimes", 1);
    CDlgSmoothTimes dlg(this);
    dlg.SetTimes(m_nSmoothTimes);
    if (dlg.DoModal() != IDOK) return;
    m_nSmoothTimes = dlg.GetTimes();

    const std::string path = ChannelFile(LineData[line]);
    if (!FileExists(path)) {
        VQMessageBox(path + kMissingFile, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    std::vector<int16_t> smoothed;
    const int result = CGraphDataEditCore::SmoothSamples(path, NowStartData, m_nPoints, m_nSmoothTimes, &smoothed);
    if (!ReportResult(result, path)) return;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        if (m_pRawData[line]) {
            const size_t n = std::min(smoothed.size(), static_cast<size_t>(std::max(m_nBufferLength, 0)));
            std::copy(smoothed.begin(), smoothed.begin() + static_cast<std::ptrdiff_t>(n), m_pRawData[line]);
        }
    }
    RenderScreen();
    WriteProfileInt("System", "SmoothTimes", m_nSmoothTimes);
}

// ------------------------------------------------------------ data correction

void CVQ6052View::OnDataCorrect() {
    CDlgDataCorrect dlg(this, this);
    if (dlg.DoModal() != IDOK) return;
    if (dlg.m_nChannel < 0 || dlg.m_nChannel >= kMaxChannels) return;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        CalibrationType = dlg.m_nMode;
        if (dlg.m_nMode == 1)
            CGraphDataEditCore::ApplyLinearCorrection(dlg.m_nChannel, dlg.m_fA, dlg.m_fB);
        else
            CGraphDataEditCore::SetQuadraticCorrection(dlg.m_nChannel, dlg.m_fA, dlg.m_fB, dlg.m_fC);
        ComputeYRange();
        ComputePixelFactors();
    }
    std::vector<CVQ6052View*> views;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        for (int i = 0; i < g_nViewCount && i < kMaxGraphViews; ++i)
            if (g_pViews[i]) views.push_back(g_pViews[i]);
    }
    if (std::find(views.begin(), views.end(), this) == views.end()) views.push_back(this);
    // The views draw into their own images: invalidating one is drawing it anew.
    for (CVQ6052View* view : views) view->RenderScreen();
}
