#include "app/CMainFrameGraphHost.h"

#include <algorithm>

#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "platform/Numbers.h"

CMainFrameGraphHost::CMainFrameGraphHost(CMainFrame& frame) : QObject(&frame), m_frame(frame) {
    m_previous = SetGraphViewHost(this);
}

CMainFrameGraphHost::~CMainFrameGraphHost() {
    if (&GetGraphViewHost() == this) SetGraphViewHost(m_previous);
}

int CMainFrameGraphHost::GetMeasureMode() const { return m_frame.m_nMeasureMode; }
int CMainFrameGraphHost::GetSampleMode() const { return m_frame.m_nSampleMode; }
int CMainFrameGraphHost::GetPulseChannel() const { return m_frame.m_nPulseChannel; }
int CMainFrameGraphHost::GetMaxADBase() const {
    // Before the hardware description is read the views keep a usable extent.
    return m_frame.m_nMaxADBase > 0 ? m_frame.m_nMaxADBase : 8192;
}
int CMainFrameGraphHost::GetDataBlockCount() const { return m_frame.m_nDataBlockCount; }
int CMainFrameGraphHost::GetTotalDataCount() const { return m_frame.m_nTotalDataCount; }
float CMainFrameGraphHost::GetMsPerSample() const { return m_frame.m_fMsPerSample; }
float CMainFrameGraphHost::GetSetRate() const { return m_frame.m_fSetRate; }
float CMainFrameGraphHost::GetSampleFrequency() const { return m_frame.m_fSampleFrequency; }
float CMainFrameGraphHost::GetMeasureTime() const { return m_frame.m_fMeasureTime; }
time_t CMainFrameGraphHost::GetStartTime() const { return m_frame.m_timeStart; }
int CMainFrameGraphHost::GetCompressColumns() const {
    return std::clamp(m_frame.m_nColumnCount.load(), 0, 1024);
}
int CMainFrameGraphHost::GetCompressSamplesPerColumn() const {
    return std::max(1, m_frame.m_nSamplesPerColumn.load());
}
int CMainFrameGraphHost::GetOverviewPoints() const { return m_frame.m_nOverviewPoints; }
int CMainFrameGraphHost::GetRecordLength() const { return m_frame.m_nRecordLength; }
bool CMainFrameGraphHost::IsProjectOpen() const { return m_frame.m_bProjectOpen; }
bool CMainFrameGraphHost::IsBuffersReset() const { return m_frame.m_bBuffersReset; }
bool CMainFrameGraphHost::IsOpeningProjectViews() const { return m_frame.m_bOpeningProjectViews; }
bool CMainFrameGraphHost::IsOpeningLayoutWindows() const { return m_frame.m_bOpeningLayoutWindows; }
bool CMainFrameGraphHost::IsCreatingView() const { return m_frame.m_bCreatingView; }
std::string CMainFrameGraphHost::GetLayoutPath() const { return m_frame.m_strLayoutPath; }
int CMainFrameGraphHost::GetViewIndex() const { return m_frame.m_nViewIndex; }
std::string CMainFrameGraphHost::GetAppLayoutFile() const {
    return m_frame.m_pApp ? m_frame.m_pApp->m_strLayoutFile : std::string();
}
std::string CMainFrameGraphHost::GetProjectDir() const {
    return m_frame.m_pApp ? m_frame.m_pApp->m_strProjectDir : std::string();
}
std::string CMainFrameGraphHost::GetProjectName() const {
    return m_frame.m_pApp ? m_frame.m_pApp->m_strProjectName : std::string();
}
int CMainFrameGraphHost::GetVirtualChannelCount() const { return m_frame.GetVirtualChannelCount(); }
std::string CMainFrameGraphHost::GetVirtualChannelName(int index) const {
    return m_frame.GetVirtualChannelName(index);
}
int CMainFrameGraphHost::GetRosetteGroupCount() const { return m_frame.YBHCount; }
bool CMainFrameGraphHost::IsRosetteGroupDefined(int group) const {
    if (group < 1 || group > m_frame.YBHCount || group > kMaxRosetteGroups) return false;
    return m_frame.YBHType[group - 1] != kRosetteUndefined;
}
void CMainFrameGraphHost::SetReadLineKind(int kind) { m_frame.m_nReadLineKind = kind; }
void CMainFrameGraphHost::SetRosetteResultText(const std::string& text) { m_frame.m_strYBHShowType = text; }
void CMainFrameGraphHost::SetRosetteDisplayState(int state) { m_frame.m_nYBHShow = state; }
