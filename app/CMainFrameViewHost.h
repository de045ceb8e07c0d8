#pragma once
// The main frame as the graph windows reach it (CGraphFrameHost): its
// commands, panes and printer, the test values the views' dialogs edit, the
// running recording those edits reach, and the record size a cut changes.
//
// A member of the frame, installed by the frame for its life. It owns
// nothing. User-interface thread only.
#include "views/graph/CGraphFrameHost.h"

class CMainFrame;

class CMainFrameViewHost : public CGraphFrameHost {
public:
    explicit CMainFrameViewHost(CMainFrame& frame) : m_frame(frame) {}

    CCommandTarget& FrameCommands() override;
    bool SetPaneText(int paneId, const std::string& text) override;
    void RepaintFrame() override;
    void SaveProject() override;
    void SaveProjectAs() override;
    void SetPrinting(bool on) override;
    QPrinter* Printer() override;

    int GetMeasureMode() const override;
    bool IsMeasureTime() const override;
    int GetCurrentBlock() const override;
    int GetRosetteDisplayState() const override;

    void GetChannelConstants(std::string* texts, float* inputs, float* constants) const override;
    void SetChannelConstants(const std::string* texts, const float* inputs, const float* constants) override;
    void GetPulseJudgement(std::string* threshold, std::string* rate) const override;
    void SetPulseJudgement(const std::string& threshold, const std::string& rate) override;

    int GetSamplingMarks(const int32_t** samples) const override;
    int RemoveSamplesFromSamplingMarks(const CRemovedSamples& cut) override;
    void RecordShortened(int blocks, int samples) override;

    std::string GetProjectFile() const override;
    std::string GetChannelFile() const override;
    std::string GetLayoutFile() const override;
    std::string GetAppProgramDir() const override;
    std::string GetProjectsDir() const override;

private:
    CMainFrame& m_frame;
};
