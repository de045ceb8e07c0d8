/*
 * Answers the graph windows' requests by going straight to the main frame's fields and methods,
 * and to the application object for the printer and the file and directory paths. Reads hand back
 * copies, except the sampling marks, which are reached through a pointer. Writes go to the frame
 * first; while g_bSampling is set and a recorder exists, new constants and pulse limits are then
 * passed on to it. After a cut, the frame's counts are replaced before its views and project file
 * follow.
 */
#include "app/CMainFrameViewHost.h"

#include <algorithm>

#include "acquisition/CSampleRecorder.h"
#include "app/CMainFrame.h"
#include "app/CMainFrameProjectHost.h"
#include "app/CVQ6052App.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/Numbers.h"

CCommandTarget& CMainFrameViewHost::FrameCommands() { return m_frame; }

bool CMainFrameViewHost::SetPaneText(int paneId, const std::string& text) {
    return m_frame.SetPaneText(paneId, text);
}

void CMainFrameViewHost::RepaintFrame() { m_frame.repaint(); }

void CMainFrameViewHost::SaveProject() { m_frame.OnFileSave(); }

void CMainFrameViewHost::SaveProjectAs() { m_frame.OnFileSaveAs(); }

void CMainFrameViewHost::SetPrinting(bool on) { m_frame.m_bPrinting = on; }

QPrinter* CMainFrameViewHost::Printer() {
    CVQ6052App* app = GetApp();
    // Without an application object there is no printer, so callers must be ready for null.
    return app ? app->Printer() : nullptr;
}

int CMainFrameViewHost::GetMeasureMode() const { return m_frame.m_nMeasureMode; }

bool CMainFrameViewHost::IsMeasureTime() const { return m_frame.m_bMeasureTime != 0; }

int CMainFrameViewHost::GetCurrentBlock() const { return m_frame.m_nCurrentBlock; }

int CMainFrameViewHost::GetRosetteDisplayState() const { return m_frame.m_nYBHShow; }

// Each of the three arrays must have room for kMaxChannels elements; all of them are copied,
// however many channels are in use.
void CMainFrameViewHost::GetChannelConstants(std::string* texts, float* inputs, float* constants) const {
    std::copy_n(m_frame.m_strChannelConstant, kMaxChannels, texts);
    std::copy_n(m_frame.m_fChannelConstantInput, kMaxChannels, inputs);
    std::copy_n(m_frame.m_fChannelConstant, kMaxChannels, constants);
}

void CMainFrameViewHost::SetChannelConstants(const std::string* texts, const float* inputs,
                                             const float* constants) {
    // The text, the input value and the resulting constant of a channel share one index, so the
    // three arrays are replaced together. The recorder is then given the frame's copy, not the
    // caller's arrays.
    std::copy_n(texts, kMaxChannels, m_frame.m_strChannelConstant);
    std::copy_n(inputs, kMaxChannels, m_frame.m_fChannelConstantInput);
    std::copy_n(constants, kMaxChannels, m_frame.m_fChannelConstant);
    // The running recording takes the new constants at its next sample.
    if (g_bSampling && m_frame.m_pRecorder)
        m_frame.m_pRecorder->SetChannelConstants(m_frame.m_fChannelConstant,
                                                 std::clamp<int>(g_channelCount, 0, kMaxChannels));
}

void CMainFrameViewHost::GetPulseJudgement(std::string* threshold, std::string* rate) const {
    *threshold = m_frame.m_strJudgePulseData;
    *rate = m_frame.m_strSetRate;
}

void CMainFrameViewHost::SetPulseJudgement(const std::string& threshold, const std::string& rate) {
    m_frame.m_strJudgePulseData = threshold;
    m_frame.m_strSetRate = rate;
    // The numbers are parsed from the same texts just stored, which keeps each text and its float
    // in step.
    m_frame.m_fJudgePulseData = static_cast<float>(CAtof(threshold));
    m_frame.m_fSetRate = static_cast<float>(CAtof(rate));
    // A running recording judges its pulses by the new threshold at once,
    // and its project file keeps the values in force at its end.
    if (g_bSampling && m_frame.m_pRecorder)
        m_frame.m_pRecorder->SetPulseJudgement(m_frame.m_strJudgePulseData, m_frame.m_strSetRate);
}

int CMainFrameViewHost::GetSamplingMarks(const int32_t** samples) const {
    *samples = CMainFrameProjectHost::BookmarkSamples();
    // The stored count is limited to the array's capacity, so a caller may index the samples up to
    // the result; a count of -1 gives 0.
    return std::clamp(m_frame.m_nBookmarkCount, 0, CMainFrameProjectHost::kMaxBookmarkSamples);
}

int CMainFrameViewHost::RemoveSamplesFromSamplingMarks(const CRemovedSamples& cut) {
    // The marks live in the project host but their count lives in the frame, so the new count must
    // be stored back.
    m_frame.m_nBookmarkCount = CMainFrameProjectHost::RemoveSamplesFromBookmarks(cut, m_frame.m_nBookmarkCount);
    return m_frame.m_nBookmarkCount;
}

void CMainFrameViewHost::RecordShortened(int blocks, int samples) {
    // The last remaining block becomes the current one. All three counts are set before the ranges
    // are reset and the project file is written.
    m_frame.m_nDataBlockCount = blocks;
    m_frame.m_nCurrentBlock = blocks;
    m_frame.m_nTotalDataCount = samples;
    m_frame.ResetAllViewsRange();
    const std::string project = GetProjectFile();
    if (!project.empty()) m_frame.WriteProjectFile(project);
}

std::string CMainFrameViewHost::GetProjectFile() const {
    const CVQ6052App* app = GetApp();
    // An empty result means either no application object or no path set; callers can't tell the
    // two apart.
    return app ? app->m_strProjectFile : std::string();
}

std::string CMainFrameViewHost::GetChannelFile() const {
    const CVQ6052App* app = GetApp();
    return app ? app->m_strChannelFile : std::string();
}

std::string CMainFrameViewHost::GetLayoutFile() const {
    const CVQ6052App* app = GetApp();
    return app ? app->m_strLayoutFile : std::string();
}

std::string CMainFrameViewHost::GetAppProgramDir() const {
    const CVQ6052App* app = GetApp();
    return app ? app->m_strProgramDir : std::string();
}

std::string CMainFrameViewHost::GetProjectsDir() const {
    const CVQ6052App* app = GetApp();
    return app ? app->m_strProjectsDir : std::string();
}
