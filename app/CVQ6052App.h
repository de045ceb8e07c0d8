#pragma once
// The application object: the start-up sequence, the fixed program paths, the
// open project's paths, the recent-project list, the three kinds of document
// window (graph, bar indicator, overview, in that order), the main frame, the
// registration of the project file type, the About box and the exit.
//
// main() makes one after the QApplication; a test may make several in turn
// (never two at once), each with a program folder of its own. GetApp() finds
// the current one.
//
// Owns the single-instance lock, the recent-project list, the main frame and
// the printer settings. Threads: user-interface thread only; the path members
// are set at start (and by the project commands) and then read by any thread.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CSingleInstanceLock.h"
#include "command/CCommandTarget.h"

class QMdiSubWindow;
class QPrinter;
class QTranslator;
class CMainFrame;
class CRecentFileList;

// One kind of document window: makes the window in the frame's MDI area for
// a document path ("" for a new, empty document); nullptr when it fails.
struct CDocTemplate {
    std::string name;
    std::function<QMdiSubWindow*(CMainFrame& frame, const std::string& documentPath)> create;
};

class CVQ6052App : public QObject, public CCommandTarget {
    Q_OBJECT
public:
    // programDir: the program folder ("" for the folder of the executable).
    // commandLine: the raw command line after the program name.
    explicit CVQ6052App(const std::string& programDir = std::string(),
                        const std::string& commandLine = std::string());
    ~CVQ6052App() override;

    bool InitInstance();
    bool InitPaths();
    void RegisterProjectFileType();
    void OnAppAbout();
    int ExitInstance(int exitCode = 0);

    // Marks the active channels in use and writes the default channel file.
    int SaveChannelParamFile();

    // Document kinds, by position: 0 graph, 1 bar indicator, 2 overview.
    static constexpr int kGraphTemplate = 0;
    static constexpr int kBarTemplate = 1;
    static constexpr int kOverviewTemplate = 2;
    void SetDocTemplate(int position, CDocTemplate docTemplate);
    bool HasDocTemplate(int position) const;
    QMdiSubWindow* OpenDocumentFile(int position, const std::string& documentPath);

    // The project path named on a raw command line ("" when none): up to and
    // including the first ".v2p" (found without regard to case), after the
    // last double quote before it; the path keeps its case as written.
    static std::string ExtractProjectPath(const std::string& commandLine);
    // argv after the program name as one raw line, every argument quoted.
    static std::string JoinCommandLine(int argc, char** argv);

    CMainFrame* GetMainFrame() const { return m_pMainWnd; }
    QPrinter* Printer();

    // Where the file type is registered: $XDG_DATA_HOME, else ~/.local/share.
    static std::string UserDataDir();
    // Where new projects go by default: ~/VQ6052/Projects. The program
    // folder may be a build folder that a clean rebuild empties, so the
    // user's recordings never go there.
    static std::string UserProjectsDir();

    // Qt's own texts (the file dialogs' buttons and questions, the standard
    // buttons) in Chinese, from Qt's translation of its base module. The
    // translator belongs to `owner`; nullptr when the translation is not
    // installed, and Qt's texts then stay in English.
    static QTranslator* LoadQtTranslation(QObject* owner);

    // ---- members ------------------------------------------------------------
    CRecentFileList* m_pRecentProjects = nullptr;
    std::string m_strWindowsDir;
    std::string m_strSystemDir;
    std::string m_strProgramDir;
    std::string m_strProgramFile;
    std::string m_strLayoutFile;
    std::string m_strHelpFile;
    std::string m_strDefaultChannelFile;
    std::string m_strHardwareFile;
    std::string m_strZeroFile;
    std::string m_strUnitsFile;
    std::string m_strProjectDir;
    std::string m_strProjectName;
    std::string m_strProjectFile;
    std::string m_strChannelFile;
    std::string m_strBookmarkFile;
    std::string m_strProjectParentDir;
    std::string m_strProjectsDir;  // UserProjectsDir(), made when first used
    CSingleInstanceLock m_hMutex;

    // The raw command line: the project it names opens at the end of the start.
    std::string m_strCommandLine;

private:
    // Enters the kinds of document window that are built.
    void RegisterDocTemplates();
    // The framework's handling of the command line when no layout opened:
    // a new window of the first kind.
    bool ProcessShellCommand();

    std::string m_strProgramDirOverride;
    CMainFrame* m_pMainWnd = nullptr;
    std::vector<CDocTemplate> m_templates;
    std::unique_ptr<QPrinter> m_printer;
    bool m_bExited = false;
};

// The current application object (nullptr before one is made).
CVQ6052App* GetApp();
