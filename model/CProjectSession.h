#pragma once
// The main frame's project commands without a display: new, open (by dialog,
// from the recent list, from a path), close, save, save as, the project
// template import and export and the help file.
//
// The frame keeps the state (its members, the application's project paths,
// the windows and bars); this class reaches all of it through CProjectHost,
// which the frame implements and a test implements with plain values. Message
// boxes go through VQMessageBox, file dialogs and the desktop opener through
// the host, so nothing here waits for a person in a test.
//
// An open reads and checks every file of the project (project file, channel
// file, layout, every data file's header) into values of its own first and
// makes them the program's only when all are good: a refused open leaves
// every value, the channel sets and the channel table as they were, names the
// file that is wrong and writes over none of them. A data file that is
// missing is no damage: the project opens and that channel's windows stay
// empty.
//
// Threads: user-interface thread only. OpenProjectFromPath and
// OnRecentProject hold g_csData around the open, as every opener does.
#include <string>
#include <vector>

#include "model/CProjectFile.h"
#include "model/CProjectFolder.h"
#include "model/DataFileHeader.h"
#include "model/LayoutViewRecord.h"
#include "model/ProjectFileData.h"

// One file dialog of the project commands. The filter is in the framework's
// "|" form ("数据采集项目(*.v2p)|*.v2p||"); an empty title is the default one.
// Every dialog here hides the read-only check box.
struct ProjectFileDialog {
    bool save = false;
    std::string filter;
    std::string title;
    std::string startDir;
    bool overwritePrompt = false;
};

struct ProjectFileChoice {
    bool ok = false;
    std::string path;       // as chosen
    std::string fileTitle;  // its name without extension
};

// What the project commands need of the main frame and the application
// object. The reference accessors name the members they stand for.
class CProjectHost {
public:
    virtual ~CProjectHost() = default;

    // CMainFrame project state.
    virtual bool& NoProject() = 0;            // m_bNoProject
    virtual bool& ProjectOpen() = 0;          // m_bProjectOpen
    virtual bool& ProjectHasData() = 0;       // m_bProjectHasData
    virtual bool& RecordedThisRun() = 0;      // m_bRecordedThisRun
    virtual bool& OpeningProjectViews() = 0;  // m_bOpeningProjectViews
    virtual bool& OpeningLayoutWindows() = 0; // m_bOpeningLayoutWindows
    virtual bool& CreatingView() = 0;         // m_bCreatingView
    virtual int& ViewIndex() = 0;             // m_nViewIndex
    virtual int& BookmarkCount() = 0;         // m_nBookmarkCount
    virtual std::string& DirPrjPath() = 0;    // m_strDirPrjPath
    virtual std::string& ReSavePath() = 0;    // m_strReSavePath
    virtual std::string& LayoutPath() = 0;    // m_strLayoutPath
    virtual bool ChannelTrigger() const = 0;  // m_bChannelTrigger
    virtual int RosetteShow() const = 0;      // m_nYBHShow

    // CVQ6052App paths.
    virtual std::string& ProjectDir() = 0;   // m_strProjectDir
    virtual std::string& ProjectName() = 0;  // m_strProjectName
    virtual std::string& ProjectFile() = 0;  // m_strProjectFile
    virtual std::string& LayoutFile() = 0;   // m_strLayoutFile
    virtual std::string& ChannelFile() = 0;  // m_strChannelFile
    virtual std::string& BookmarkFile() = 0; // m_strBookmarkFile
    virtual std::string ProgramDir() const = 0;
    // Where new projects go unless the user chooses otherwise: a folder in
    // the user's home, never one inside the program's folder.
    virtual std::string ProjectsDir() const = 0;
    virtual std::string DefaultChannelFile() const = 0;
    virtual std::string DefaultZeroFile() const = 0;
    virtual std::string HelpFile() const = 0;

    // The values of a project file: the frame's members and the active set
    // (GetProjectValues fills the channel list from g_channelList), and back
    // (SetProjectValues takes the members, the rosette table and copies the
    // alarm values into the sampling globals; the channel list is not made
    // active there, the callers do that where the commands ask for it).
    virtual ProjectFileData GetProjectValues() = 0;
    virtual void SetProjectValues(const ProjectFileData& values) = 0;
    virtual ProjectReadContext GetReadContext() = 0;

    // Operations of the frame's other parts; each returns 1 on success.
    virtual int LoadSystemSettings(const std::string& path) = 0;
    virtual int ReadChannelParamFile(const std::string& path) = 0;
    virtual int ImportChannelParamFile(const std::string& path) = 0;
    virtual int ReadZeroFile(const std::string& path) = 0;
    virtual int ReadBookmarkFile(const std::string& path) = 0;  // the bookmark count
    virtual void LoadVirtualSet(const std::string& path) = 0;
    virtual void SaveVirtualSet(const std::string& path) = 0;
    virtual void RefreshParamBar() = 0;
    virtual void ResetStatusPanes() = 0;
    virtual void SetBlockCountPane(const std::string& text) = 0;  // pane 61452
    virtual void RepaintBars() = 0;
    virtual void InitHardware() = 0;
    virtual void RefreshAllViews() = 0;
    virtual void SetWaitCursor(bool on) = 0;

    // Windows. The registries: g_nViewCount (graph views) and g_nBarViewCount.
    virtual int& ViewCount() = 0;
    virtual int& BarViewCount() = 0;
    // Sends every child window WM_CLOSE until none is left.
    virtual void CloseAllChildWindows() = 0;
    // A new graph window through the first document template.
    virtual bool OpenGraphWindow(const std::string& documentPath) = 0;
    // The windows a layout file describes (the default layout's command).
    virtual bool OpenLayoutWindows(const std::string& layoutFile) = 0;
    // The registered graph views' layout records, in registry order, each with
    // its frame's flags, show command and restored rectangle.
    virtual std::vector<LayoutViewRecord> GetLayoutRecords() = 0;

    // The recent-project list (written to the profile after every change).
    virtual std::vector<std::string> RecentProjects() = 0;
    virtual void AddRecentProject(const std::string& path) = 0;
    virtual void RemoveRecentProject(int index) = 0;

    // Desktop services.
    virtual ProjectFileChoice RunFileDialog(const ProjectFileDialog& dialog) = 0;
    virtual bool OpenDocument(const std::string& path) = 0;
};

class CProjectSession {
public:
    static constexpr int kFirstRecentId = 32870;

    explicit CProjectSession(CProjectHost& host) : m_host(host) {}

    // ---- files --------------------------------------------------------------
    // CMainFrame::ReadProjectFile: 1 when the file passed every check (the
    // values are then the frame's), 0 with nothing changed.
    int ReadProjectFile(const std::string& path);
    // CMainFrame::WriteProjectFile: 1 written, 0 when the file could not be saved.
    int WriteProjectFile(const std::string& path);
    // CMainFrame::SaveLayout: the registered graph views into the file (an
    // empty path writes nothing). 1, or 0 when the file could not be saved.
    int SaveLayout(const std::string& path);
    // CMainFrame::ReadLayoutViewCount: g_nViewCount = the file's ViewCount,
    // held to the 0..8 windows the registry can have.
    int ReadLayoutViewCount(const std::string& path);

    // ---- projects -----------------------------------------------------------
    int OpenProject(const std::string& path);
    void OpenProjectFromPath(const std::string& path, const std::string& currentProjectFile);
    int CloseProject(const std::string& path);
    // The open project's unsaved data corrections: each is offered for its
    // header, then all are cleared (the close and the main window's close).
    void OfferToSavePendingCorrections();
    // CMainFrame::RepairProjectFromDataFile: a project file without samples
    // takes its counts from the shortest of its channels' data files (those
    // that exist) and is written again. 0, changing nothing, when none
    // exists or one holds no sample.
    int RepairProjectFromDataFile(const std::string& projectFile);

    // ---- commands -----------------------------------------------------------
    void OnFileNew();
    void OnFileOpen();
    // False when id names no entry of the list (the command is not handled).
    bool OnRecentProject(int id);
    void OnFileSave();
    void OnFileSaveAs();
    void OnImportProject();
    void OnExportProject();
    void OnHelpFile();

    // program folder + "/" + sub, made when missing.
    std::string ProgramSubDir(const std::string& sub) const;

private:
    // The project's paths from a folder and a name.
    void SetProjectPaths(const CProjectFolder& folder);
    struct OpenStage;
    // Reads and checks the project's files into *stage, changing nothing
    // else; false (the reason shown) when the open must be refused.
    bool StageOpen(const std::string& path, const CProjectFolder& folder, OpenStage* stage);
    DataFileSampling Sampling();
    // The folder the save-as dialog starts in: the last folder a copy was
    // made in, but never the open project's folder or another project's.
    std::string SaveAsStartDir();
    // The new-project command's question when the chosen folder holds files
    // the dialog did not ask about. False: the user said No.
    bool ConfirmNewProjectFolder(const std::string& chosen, const CProjectFolder& folder);

    CProjectHost& m_host;
};
