#pragma once
// The main frame as the graph views see it: answers the views' questions
// (sampling parameters, record size, project and window-creation state, the
// derived channels) from the frame's and the application's members, and
// takes back the few values the views hand to the frame.
//
// Made by the frame (RegisterWindowCommands) as a child object of the frame
// and installed as the views' host for the frame's life (the built-in values
// come back when it is deleted). Threads: the getters read plain members without a
// lock (the worker threads poll them while they hold g_csData); the setters
// run on the user-interface thread.
#include <QObject>

#include "views/core/CGraphViewHost.h"

class CMainFrame;

class CMainFrameGraphHost : public QObject, public CGraphViewHost {
    Q_OBJECT
public:
    explicit CMainFrameGraphHost(CMainFrame& frame);
    ~CMainFrameGraphHost() override;

    int GetMeasureMode() const override;
    int GetSampleMode() const override;
    int GetPulseChannel() const override;
    int GetMaxADBase() const override;
    int GetDataBlockCount() const override;
    int GetTotalDataCount() const override;
    float GetMsPerSample() const override;
    float GetSetRate() const override;
    float GetSampleFrequency() const override;
    float GetMeasureTime() const override;
    time_t GetStartTime() const override;
    int GetCompressColumns() const override;
    int GetCompressSamplesPerColumn() const override;
    int GetOverviewPoints() const override;
    int GetRecordLength() const override;
    bool IsProjectOpen() const override;
    bool IsBuffersReset() const override;
    bool IsOpeningProjectViews() const override;
    bool IsOpeningLayoutWindows() const override;
    bool IsCreatingView() const override;
    std::string GetLayoutPath() const override;
    int GetViewIndex() const override;
    std::string GetAppLayoutFile() const override;
    std::string GetProjectDir() const override;
    std::string GetProjectName() const override;
    int GetVirtualChannelCount() const override;
    std::string GetVirtualChannelName(int index) const override;
    int GetRosetteGroupCount() const override;
    bool IsRosetteGroupDefined(int group) const override;
    void SetReadLineKind(int kind) override;
    void SetRosetteResultText(const std::string& text) override;
    void SetRosetteDisplayState(int state) override;

private:
    CMainFrame& m_frame;
    CGraphViewHost* m_previous = nullptr;
};
