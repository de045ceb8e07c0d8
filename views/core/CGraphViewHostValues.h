/*
 * Answers the host queries straight from public members, which the owner of the object fills in
 * directly, and stores what a view hands back in further members of the same object. Nothing is
 * computed or cached in between, so a changed member shows in the next call. GetGraphViewHost()
 * falls back to one shared instance of this class when no host is installed, so values handed back
 * there stay for the views that come later.
 */
#pragma once
// A CGraphViewHost that answers from public members: the program's values
// before the main frame exists, and the host that tests fill in.
//
// Threads: as CGraphViewHost; the members are plain values, set them before
// the views that read them are used.
#include <ctime>
#include <string>
#include <vector>

#include "views/core/CGraphViewHost.h"

// No member is checked against another: changing m_nTotalDataCount, for example, leaves
// m_nDataBlockCount as it was, so related values have to be set together.
class CGraphViewHostValues : public CGraphViewHost {
public:
    int GetMeasureMode() const override { return m_nMeasureMode; }
    int GetPulseChannel() const override { return m_nPulseChannel; }
    int GetMaxADBase() const override { return m_nMaxADBase; }
    int GetDataBlockCount() const override { return m_nDataBlockCount; }
    int GetTotalDataCount() const override { return m_nTotalDataCount; }
    float GetMsPerSample() const override { return m_fMsPerSample; }
    float GetSetRate() const override { return m_fSetRate; }
    float GetSampleFrequency() const override { return m_fSampleFrequency; }
    float GetMeasureTime() const override { return m_fMeasureTime; }
    int GetSampleMode() const override { return m_nSampleMode; }
    time_t GetStartTime() const override { return m_timeStart; }
    int GetCompressColumns() const override { return m_nCompressColumns; }
    int GetCompressSamplesPerColumn() const override { return m_nCompressSamplesPerColumn; }
    int GetOverviewPoints() const override { return m_nOverviewPoints; }
    int GetRecordLength() const override { return m_nRecordLength; }
    bool IsProjectOpen() const override { return m_bProjectOpen; }
    bool IsBuffersReset() const override { return m_bBuffersReset; }
    bool IsOpeningProjectViews() const override { return m_bOpeningProjectViews; }
    bool IsOpeningLayoutWindows() const override { return m_bOpeningLayoutWindows; }
    bool IsCreatingView() const override { return m_bCreatingView; }
    std::string GetLayoutPath() const override { return m_strLayoutPath; }
    int GetViewIndex() const override { return m_nViewIndex; }
    std::string GetAppLayoutFile() const override { return m_strLayoutFile; }
    std::string GetProjectDir() const override { return m_strProjectDir; }
    std::string GetProjectName() const override { return m_strProjectName; }
    // Taken from the name list so that count and names can't disagree. Three names give a count of
    // 3, which makes 128 to 130 the valid virtual line numbers.
    int GetVirtualChannelCount() const override { return static_cast<int>(m_virtualNames.size()); }
    std::string GetVirtualChannelName(int index) const override;
    int GetRosetteGroupCount() const override { return m_nRosetteGroupCount; }
    bool IsRosetteGroupDefined(int group) const override;
    void SetReadLineKind(int kind) override { m_nReadLineKind = kind; }
    void SetRosetteResultText(const std::string& text) override { m_strYBHShowType = text; }
    void SetRosetteDisplayState(int state) override { m_nYBHShow = state; }

    int m_nMeasureMode = 0;
    int m_nPulseChannel = 0;
    int m_nMaxADBase = 8192;
    int m_nDataBlockCount = 0;
    int m_nTotalDataCount = 1024;
    float m_fMsPerSample = 1.0f;
    float m_fSetRate = 1.0f;
    float m_fSampleFrequency = 1000.0f;
    float m_fMeasureTime = 60.0f;
    int m_nSampleMode = 0;
    time_t m_timeStart = 0;
    int m_nCompressColumns = 0;
    int m_nCompressSamplesPerColumn = 1;
    int m_nOverviewPoints = 1024;
    int m_nRecordLength = 1024;
    bool m_bProjectOpen = false;
    bool m_bBuffersReset = false;
    bool m_bOpeningProjectViews = false;
    bool m_bOpeningLayoutWindows = false;
    bool m_bCreatingView = false;
    std::string m_strLayoutPath;
    int m_nViewIndex = 0;
    std::string m_strLayoutFile;
    std::string m_strProjectDir;
    std::string m_strProjectName;
    // The position is the channel number, so removing an earlier name renumbers the channels
    // behind it.
    std::vector<std::string> m_virtualNames;  // one per virtual channel
    // Groups 1 up to this count are defined unless listed below: a count of 3 with 2 in the list
    // leaves groups 1 and 3. Listing a number above the count changes nothing.
    int m_nRosetteGroupCount = 0;
    std::vector<int> m_undefinedRosetteGroups;  // groups (from 1) whose type is "未 定 义"
    // This and the two members below are written by the setters and returned by no getter; read
    // them directly to see what a view handed back.
    int m_nReadLineKind = 1;
    std::string m_strYBHShowType;
    int m_nYBHShow = 0;
};
