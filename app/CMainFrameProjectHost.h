#pragma once
// The main frame and the application object as the project commands see
// them: CProjectSession works through this adapter on the frame's members,
// the application's project paths and recent list, the MDI area and the
// desktop services (file dialogs and the default opener through
// CShellServices, whose functions a test replaces).
//
// Made on the stack by each project command; it owns nothing. User-interface
// thread only.
#include <cstdint>

#include "model/CProjectSession.h"

class CMainFrame;
class CRemovedSamples;
class CVQ6052App;

class CMainFrameProjectHost : public CProjectHost {
public:
    explicit CMainFrameProjectHost(CMainFrame& frame);

    // The open project's recorded bookmarks (absolute samples), read from its
    // bookmark file when it opened; CMainFrame::m_nBookmarkCount of them are
    // valid. The views step through them as sampling marks.
    static constexpr int kMaxBookmarkSamples = 64;
    static const int32_t* BookmarkSamples();
    // After samples were cut out of the record: the first `count` bookmarks
    // follow their samples (those on cut samples go); the count left.
    static int RemoveSamplesFromBookmarks(const CRemovedSamples& cut, int count);

    bool& NoProject() override;
    bool& ProjectOpen() override;
    bool& ProjectHasData() override;
    bool& RecordedThisRun() override;
    bool& OpeningProjectViews() override;
    bool& OpeningLayoutWindows() override;
    bool& CreatingView() override;
    int& ViewIndex() override;
    int& BookmarkCount() override;
    std::string& DirPrjPath() override;
    std::string& ReSavePath() override;
    std::string& LayoutPath() override;
    bool ChannelTrigger() const override;
    int RosetteShow() const override;

    std::string& ProjectDir() override;
    std::string& ProjectName() override;
    std::string& ProjectFile() override;
    std::string& LayoutFile() override;
    std::string& ChannelFile() override;
    std::string& BookmarkFile() override;
    std::string ProgramDir() const override;
    std::string ProjectsDir() const override;
    std::string DefaultChannelFile() const override;
    std::string DefaultZeroFile() const override;
    std::string HelpFile() const override;

    ProjectFileData GetProjectValues() override;
    void SetProjectValues(const ProjectFileData& values) override;
    ProjectReadContext GetReadContext() override;

    int LoadSystemSettings(const std::string& path) override;
    int ReadChannelParamFile(const std::string& path) override;
    int ImportChannelParamFile(const std::string& path) override;
    int ReadZeroFile(const std::string& path) override;
    int ReadBookmarkFile(const std::string& path) override;
    void LoadVirtualSet(const std::string& path) override;
    void SaveVirtualSet(const std::string& path) override;
    void RefreshParamBar() override;
    void ResetStatusPanes() override;
    void SetBlockCountPane(const std::string& text) override;
    void RepaintBars() override;
    void InitHardware() override;
    void RefreshAllViews() override;
    void SetWaitCursor(bool on) override;

    int& ViewCount() override;
    int& BarViewCount() override;
    void CloseAllChildWindows() override;
    bool OpenGraphWindow(const std::string& documentPath) override;
    bool OpenLayoutWindows(const std::string& layoutFile) override;
    std::vector<LayoutViewRecord> GetLayoutRecords() override;

    std::vector<std::string> RecentProjects() override;
    void AddRecentProject(const std::string& path) override;
    void RemoveRecentProject(int index) override;

    ProjectFileChoice RunFileDialog(const ProjectFileDialog& dialog) override;
    bool OpenDocument(const std::string& path) override;

private:
    CVQ6052App& App() const;

    CMainFrame& m_frame;
};
