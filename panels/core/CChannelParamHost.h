#pragma once
// What the channel-parameter bar needs of the main frame: the members it
// reads and writes (measure mode, pulse channel, project state, the trigger
// table) and the operations it calls after an edit (send a channel's
// parameters, rewrite a recorded channel's data-file header, reset the view
// buffers, save the default channel file, refresh the views, the wait cursor).
//
// The Qt bar implements it over CMainFrame; the tests script it. Called on the
// user-interface thread only.
#include <string>

class CTriggerTable;

class CChannelParamHost {
public:
    virtual ~CChannelParamHost() = default;

    virtual int MeasureMode() const = 0;
    virtual int& PulseChannel() = 0;
    virtual int& SetPulseChannel() = 0;
    virtual bool ProjectOpen() const = 0;
    virtual bool RecordedThisRun() const = 0;
    virtual CTriggerTable& Triggers() = 0;
    virtual std::string UnitsFile() const = 0;

    virtual int SendChannelCommand(int channel) = 0;
    virtual int UpdateChannelDataFileHeader(int channel) = 0;
    virtual bool ResetViewBuffers() = 0;
    virtual int SaveDefaultChannelFile() = 0;
    virtual bool RefreshAllViews() = 0;
    virtual void SetWaitCursor(bool on) = 0;
};
