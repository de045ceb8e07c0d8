#pragma once
// What a graph or overview view reads from the program around it (the main
// frame, the application object and the derived-channel tables), and the few
// values it hands back. The view's display-free state (CGraphViewState) asks
// for these through this interface only, so it builds and is tested without the
// main frame; the main frame implements it and installs itself at start-up.
//
// Threads: the getters are called by the user-interface thread and, while
// they hold g_csData, by the sampling and playback threads; an implementation
// answers from plain members (the main frame's values are read without a lock,
// as the worker threads poll them). SetGraphViewHost() only at start-up or in a
// test before any view exists.
#include <ctime>
#include <string>

class CGraphViewHost {
public:
    virtual ~CGraphViewHost() = default;

    // Sampling parameters and the record (CMainFrame members).
    virtual int GetMeasureMode() const = 0;         // m_nMeasureMode: 1 torsion
    virtual int GetPulseChannel() const = 0;        // m_nPulseChannel
    virtual int GetMaxADBase() const = 0;           // m_nMaxADBase
    virtual int GetDataBlockCount() const = 0;      // m_nDataBlockCount
    virtual int GetTotalDataCount() const = 0;      // m_nTotalDataCount
    virtual float GetMsPerSample() const = 0;       // m_fMsPerSample
    virtual float GetSetRate() const = 0;           // m_fSetRate
    virtual float GetSampleFrequency() const = 0;   // m_fSampleFrequency
    virtual float GetMeasureTime() const = 0;       // m_fMeasureTime
    virtual int GetSampleMode() const { return 0; }  // m_nSampleMode
    virtual time_t GetStartTime() const = 0;        // GetStartTime(): start of the recording
    // While sampling: the envelope columns filled so far in the compression
    // period and the samples each column stands for.
    virtual int GetCompressColumns() const = 0;
    virtual int GetCompressSamplesPerColumn() const = 0;
    // The overview's compression: points per curve (m_nOverviewPoints) and
    // the samples of one compression period (m_nRecordLength).
    virtual int GetOverviewPoints() const { return 1024; }
    virtual int GetRecordLength() const { return 1024; }

    // Project and window-creation state.
    virtual bool IsProjectOpen() const = 0;           // m_bProjectOpen
    virtual bool IsBuffersReset() const = 0;          // m_bBuffersReset
    virtual bool IsOpeningProjectViews() const = 0;   // m_bOpeningProjectViews
    virtual bool IsOpeningLayoutWindows() const = 0;  // m_bOpeningLayoutWindows
    virtual bool IsCreatingView() const = 0;          // m_bCreatingView
    virtual std::string GetLayoutPath() const = 0;    // m_strLayoutPath
    virtual int GetViewIndex() const = 0;             // m_nViewIndex
    virtual std::string GetAppLayoutFile() const = 0; // CVQ6052App::m_strLayoutFile
    virtual std::string GetProjectDir() const = 0;    // CVQ6052App::m_strProjectDir
    virtual std::string GetProjectName() const = 0;   // CVQ6052App::m_strProjectName

    // Derived channels: virtual channel v has the line number 128 + v; rosette
    // groups are numbered from 1.
    virtual int GetVirtualChannelCount() const = 0;
    virtual std::string GetVirtualChannelName(int index) const = 0;
    virtual int GetRosetteGroupCount() const = 0;
    virtual bool IsRosetteGroupDefined(int group) const = 0;

    // Handed back by the view when it names its files (the main frame's own
    // file reading uses them) and when a layout makes measured windows.
    virtual void SetReadLineKind(int kind) = 0;                   // m_nReadLineKind
    virtual void SetRosetteResultText(const std::string& text) = 0;  // m_strYBHShowType
    virtual void SetRosetteDisplayState(int state) = 0;           // m_nYBHShow
};

// The installed host, or a CGraphViewHostValues with the main frame's
// constructor values when none is installed.
CGraphViewHost& GetGraphViewHost();
// Installs a host (nullptr: the built-in values). Returns the previous one
// (nullptr when it was the built-in one).
CGraphViewHost* SetGraphViewHost(CGraphViewHost* host);
