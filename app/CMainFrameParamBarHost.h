#pragma once
// The main frame as the channel-parameter bar sees it: its measure mode,
// pulse channel, project state and trigger table, and the operations the bar
// calls after an edit. A recorded channel's data-file header is rewritten in
// the open project's folder with the frame's sampling values.
//
// Owned by the bar; it owns nothing. User-interface thread only.
#include "panels/core/CChannelParamHost.h"

class CMainFrame;

class CMainFrameParamBarHost : public CChannelParamHost {
public:
    explicit CMainFrameParamBarHost(CMainFrame& frame);

    int MeasureMode() const override;
    int& PulseChannel() override;
    int& SetPulseChannel() override;
    bool ProjectOpen() const override;
    bool RecordedThisRun() const override;
    CTriggerTable& Triggers() override;
    std::string UnitsFile() const override;

    int SendChannelCommand(int channel) override;
    int UpdateChannelDataFileHeader(int channel) override;
    bool ResetViewBuffers() override;
    int SaveDefaultChannelFile() override;
    bool RefreshAllViews() override;
    void SetWaitCursor(bool on) override;

private:
    CMainFrame& m_frame;
};
