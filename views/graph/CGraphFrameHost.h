#pragma once
// The main frame as the graph windows and their dialogs reach it: the frame's
// commands, status panes and printer, the running test's values the
// dialogs of a view edit, and what a cut of the record changes in the frame
// and its project file. The display-free questions of a view go to
// CGraphViewHost; these are the ones that touch the frame's windows or its
// recording.
//
// The main frame makes its implementation (app/CMainFrameViewHost) and
// installs it for its life; without a frame (a view in a test, a view closing
// after the frame) GetGraphFrameHost() is nullptr and the view does without.
//
// Threads: user-interface thread only.
#include <cstdint>
#include <string>

class CCommandTarget;
class CRemovedSamples;
class QPrinter;

class CGraphFrameHost {
public:
    virtual ~CGraphFrameHost() = default;

    // The frame's own commands: what a view's context menu offers beyond the
    // view's handlers.
    virtual CCommandTarget& FrameCommands() = 0;
    virtual bool SetPaneText(int paneId, const std::string& text) = 0;
    virtual void RepaintFrame() = 0;
    // The file menu's save and save-as of the project.
    virtual void SaveProject() = 0;
    virtual void SaveProjectAs() = 0;
    // Set while a view prints (the frame keeps its idle updates out of it).
    virtual void SetPrinting(bool on) = 0;
    // The application's printer; nullptr without one.
    virtual QPrinter* Printer() = 0;

    // The running test.
    virtual int GetMeasureMode() const = 0;      // 1: torsion
    virtual bool IsMeasureTime() const = 0;      // the test runs for a set time
    virtual int GetCurrentBlock() const = 0;     // the block the recording writes
    virtual int GetRosetteDisplayState() const = 0;  // 1: rosette results shown

    // The channel constants (kMaxChannels of each): their texts, the values
    // typed and the constants in force. A running recording takes new ones at
    // its next sample.
    virtual void GetChannelConstants(std::string* texts, float* inputs, float* constants) const = 0;
    virtual void SetChannelConstants(const std::string* texts, const float* inputs, const float* constants) = 0;
    // The pulse judgement of a torsion test as typed: the threshold and the
    // rate factor. A running recording judges by new ones at once.
    virtual void GetPulseJudgement(std::string* threshold, std::string* rate) const = 0;
    virtual void SetPulseJudgement(const std::string& threshold, const std::string& rate) = 0;

    // The recorded sampling marks of the open project (absolute samples):
    // *samples points at them, the count valid is returned.
    virtual int GetSamplingMarks(const int32_t** samples) const = 0;
    // Samples were cut out of the record: the sampling marks follow theirs
    // (those on cut samples go); the count left.
    virtual int RemoveSamplesFromSamplingMarks(const CRemovedSamples& cut) = 0;
    // The record now has `blocks` blocks of `samples` samples: the frame takes
    // the size, resets every view's range and rewrites the project file.
    virtual void RecordShortened(int blocks, int samples) = 0;

    // The application's files and folders (empty where it has none).
    virtual std::string GetProjectFile() const = 0;
    virtual std::string GetChannelFile() const = 0;
    virtual std::string GetLayoutFile() const = 0;
    virtual std::string GetAppProgramDir() const = 0;
    virtual std::string GetProjectsDir() const = 0;
};

// The installed frame, or nullptr.
CGraphFrameHost* GetGraphFrameHost();
// Installs a frame (nullptr: none). Returns the previous one.
CGraphFrameHost* SetGraphFrameHost(CGraphFrameHost* host);
