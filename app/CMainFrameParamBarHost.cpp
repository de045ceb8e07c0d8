#include "app/CMainFrameParamBarHost.h"

#include <QApplication>

#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "model/DataFileHeader.h"

CMainFrameParamBarHost::CMainFrameParamBarHost(CMainFrame& frame) : m_frame(frame) {}

int CMainFrameParamBarHost::MeasureMode() const { return m_frame.m_nMeasureMode; }
int& CMainFrameParamBarHost::PulseChannel() { return m_frame.m_nPulseChannel; }
int& CMainFrameParamBarHost::SetPulseChannel() { return m_frame.m_bSetPulseChannel; }
bool CMainFrameParamBarHost::ProjectOpen() const { return m_frame.m_bProjectOpen; }
bool CMainFrameParamBarHost::RecordedThisRun() const { return m_frame.m_bRecordedThisRun; }
CTriggerTable& CMainFrameParamBarHost::Triggers() { return m_frame; }

std::string CMainFrameParamBarHost::UnitsFile() const {
    return m_frame.m_pApp ? m_frame.m_pApp->m_strUnitsFile : std::string();
}

int CMainFrameParamBarHost::SendChannelCommand(int channel) { return m_frame.SendChannelCommand(channel); }

int CMainFrameParamBarHost::UpdateChannelDataFileHeader(int channel) {
    if (!m_frame.m_pApp) return 0;
    return ::UpdateChannelDataFileHeader(m_frame.m_pApp->m_strProjectDir, m_frame.m_pApp->m_strProjectName,
                                         channel, m_frame.GetDataFileSampling());
}

bool CMainFrameParamBarHost::ResetViewBuffers() { return m_frame.ResetViewBuffers(); }
int CMainFrameParamBarHost::SaveDefaultChannelFile() { return m_frame.SaveDefaultChannelFile(); }
bool CMainFrameParamBarHost::RefreshAllViews() { return m_frame.RefreshAllViews(); }

void CMainFrameParamBarHost::SetWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
