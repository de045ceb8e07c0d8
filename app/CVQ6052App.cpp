#include "app/CVQ6052App.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QTranslator>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CRecentFileList.h"
#include "command/CommandIds.h"
#include "model/ChannelModel.h"
#include "model/ChannelParamFile.h"
#include "panels/CDialogTemplate.h"
#include "platform/CProfile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "views/bar/CBarIndicatorFrame.h"
#include "views/graph/CChildFrame.h"
#include "views/overview/CVQ6052COMPRESSView.h"

namespace {
CVQ6052App* g_app = nullptr;

constexpr const char* kMimeType = "application/x-v2p-project";
constexpr const char* kDesktopFile = "vq6052.desktop";
constexpr const char* kMimeFile = "vq6052-v2p.xml";

// A value of a desktop entry's Exec key, quoted as the desktop entry rules
// want: inside double quotes '"', '`', '$' and '\' take a backslash, and the
// whole value escapes its backslashes once more.
std::string QuoteExecArgument(const std::string& arg) {
    std::string q = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
        q += c;
    }
    q += '"';
    std::string escaped;
    for (char c : q) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Writes the file when its content differs. True when it was written.
bool WriteIfChanged(const std::string& path, const std::string& content) {
    // Only a file of the content's length can hold it: nothing larger is read.
    std::string old;
    if (ReadFileUpTo(path, static_cast<int64_t>(content.size()), &old) == FileReadResult::kOk &&
        old == content)
        return false;
    MakeDirs(GetDirName(path));
    return WriteFileReplacing(path, content);
}
}  // namespace

CVQ6052App* GetApp() { return g_app; }

CVQ6052App::CVQ6052App(const std::string& programDir, const std::string& commandLine)
    : m_strCommandLine(commandLine), m_strProgramDirOverride(programDir) {
    g_app = this;
    m_templates.resize(3);
    // The channel model starts empty: no instrument is known before detection.
    ResetChannelSets();
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] {
        QPageSetupDialog dlg(Printer(), m_pMainWnd);
        RunModalDialog(dlg);
    });
}

CVQ6052App::~CVQ6052App() {
    if (!m_bExited) ExitInstance();
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    if (g_app == this) g_app = nullptr;
}

bool CVQ6052App::InitInstance() {
    // One copy of the program at a time.
    if (!m_hMutex.Acquire() && m_hMutex.AlreadyExists()) {
        VQMessageBox("已存在使用相同资源的软件在运行!", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    // The profile of the program: the default profile, whose folder is
    // named by the program's key "VKT-3数据采集分析系统".
    CProfile::Instance().SetPath(std::string());
    if (!InitPaths()) return false;
    // The recent-project list of the file menu.
    m_pRecentProjects =
        new CRecentFileList(ID_FILE_MRU_FIRST, "Recent Project List", "Project%d",
                            kRecentProjectCount, 30);
    m_pRecentProjects->ReadList();
    RegisterDocTemplates();
    m_pMainWnd = new CMainFrame(this);
    if (m_pMainWnd->OnCreate() != 0) {
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
        return false;
    }
    RegisterProjectFileType();
    // The command line is kept raw (m_strCommandLine); the project on it is
    // opened last and nothing else of it is processed.
    // With instruments, the windows of the saved layout, else one new graph window.
    if (g_instrumentCount > 0) {
        m_pMainWnd->m_bCreatingView = true;
        if (!m_pMainWnd->OpenLayoutWindows(m_strLayoutFile) && !ProcessShellCommand()) {
            m_pMainWnd->m_bCreatingView = false;
            return false;
        }
        m_pMainWnd->m_bCreatingView = false;
    }
    m_pMainWnd->showMaximized();
    m_pMainWnd->update();
    // The project named on the command line.
    std::string project = ExtractProjectPath(m_strCommandLine);
    if (!project.empty()) m_pMainWnd->OpenProjectFromPath(project, std::string());
    return true;
}

bool CVQ6052App::InitPaths() {
    // The folders the system keeps its shared data and libraries in.
    m_strWindowsDir = "/usr/share";
    m_strSystemDir = "/usr/lib";
    // The program's folder: the one set beforehand, else the executable's.
    if (!m_strProgramDirOverride.empty()) {
        m_strProgramDir = m_strProgramDirOverride;
        while (m_strProgramDir.size() > 1 && m_strProgramDir.back() == '/') m_strProgramDir.pop_back();
        m_strProgramFile = JoinPath(m_strProgramDir, "VQ6052");
    } else {
        m_strProgramDir = GetProgramDir();
        m_strProgramFile = JoinPath(m_strProgramDir, "VQ6052");
        char buf[4096];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) m_strProgramFile.assign(buf, static_cast<size_t>(n));
    }
    // The program's own files, beside it.
    m_strLayoutFile = JoinPath(m_strProgramDir, "VQ6052.lyt");
    m_strHelpFile = JoinPath(m_strProgramDir, "VQ6052.chm");
    m_strDefaultChannelFile = JoinPath(m_strProgramDir, kDefaultChannelFileName);
    m_strHardwareFile = JoinPath(m_strProgramDir, "Hardware.ini");
    m_strZeroFile = JoinPath(m_strProgramDir, "ZeroValue.zer");
    m_strUnitsFile = JoinPath(m_strProgramDir, "VQ6052.nut");
    m_strProjectsDir = UserProjectsDir();
    if (!FileExists(m_strHardwareFile)) {
        VQMessageBox("硬件参数文件不存在，无法启动应用程序", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    // Later writes must succeed.
    ClearReadOnlyAttribute(m_strHardwareFile);
    ClearReadOnlyAttribute(m_strDefaultChannelFile);
    return true;
}

std::string CVQ6052App::UserProjectsDir() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) home = ".";
    return JoinPath(JoinPath(home, "VQ6052"), "Projects");
}

QTranslator* CVQ6052App::LoadQtTranslation(QObject* owner) {
    auto* translator = new QTranslator(owner);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

std::string CVQ6052App::UserDataDir() {
    if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d) return d;
    const char* home = std::getenv("HOME");
    return JoinPath(JoinPath(home && *home ? home : ".", ".local"), "share");
}

void CVQ6052App::RegisterProjectFileType() {
    // The desktop's way of a file association: a MIME type for "*.v2p" and a
    // desktop entry that opens the program with the file. Errors are ignored:
    // the program runs without the association.
    std::string data = UserDataDir();
    std::string mimeXml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + std::string(kMimeType) + "\">\n"
        "    <comment>v2p_Project</comment>\n"
        "    <comment xml:lang=\"zh_CN\">数据采集项目</comment>\n"
        "    <glob pattern=\"*.v2p\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    std::string desktop =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=VKT-3数据采集分析系统\n"
        "Comment=多通道数据采集与分析\n"
        "Exec=" + QuoteExecArgument(m_strProgramFile) + " %f\n"
        "MimeType=" + std::string(kMimeType) + ";\n"
        "Terminal=false\n"
        "Categories=Science;Engineering;\n";
    std::string mimeDir = JoinPath(data, "mime");
    std::string appDir = JoinPath(data, "applications");
    bool mimeChanged = WriteIfChanged(JoinPath(JoinPath(mimeDir, "packages"), kMimeFile), mimeXml);
    bool appChanged = WriteIfChanged(JoinPath(appDir, kDesktopFile), desktop);
    // The desktop's caches learn of the change; the tools may be missing.
    if (mimeChanged)
        QProcess::startDetached("update-mime-database", {QString::fromStdString(mimeDir)});
    if (appChanged)
        QProcess::startDetached("update-desktop-database", {QString::fromStdString(appDir)});
}

void CVQ6052App::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

int CVQ6052App::ExitInstance(int exitCode) {
    if (m_bExited) return exitCode;
    m_bExited = true;
    // The list goes back to the profile as the framework keeps it at exit.
    if (m_pRecentProjects) m_pRecentProjects->WriteList();
    delete m_pRecentProjects;
    m_pRecentProjects = nullptr;
    m_hMutex.Release();
    CProfile::Instance().Flush();
    return exitCode;
}

int CVQ6052App::SaveChannelParamFile() { return ::SaveChannelParamFile(m_strDefaultChannelFile); }

void CVQ6052App::SetDocTemplate(int position, CDocTemplate docTemplate) {
    if (position < 0 || position >= static_cast<int>(m_templates.size())) return;
    m_templates[position] = std::move(docTemplate);
}

bool CVQ6052App::HasDocTemplate(int position) const {
    return position >= 0 && position < static_cast<int>(m_templates.size()) &&
           static_cast<bool>(m_templates[position].create);
}

QMdiSubWindow* CVQ6052App::OpenDocumentFile(int position, const std::string& documentPath) {
    if (!HasDocTemplate(position) || !m_pMainWnd) return nullptr;
    return m_templates[position].create(*m_pMainWnd, documentPath);
}

void CVQ6052App::RegisterDocTemplates() {
    // In this order: graph window, bar-indicator window, overview window.
    // A kind without a template is not offered (its commands stay disabled).
    SetDocTemplate(kGraphTemplate,
                   CDocTemplate{"graph", [](CMainFrame& frame, const std::string& path) -> QMdiSubWindow* {
                       return CChildFrame::OpenGraphWindow(frame.MdiArea(), path);
                   }});
    SetDocTemplate(kBarTemplate,
                   CDocTemplate{"bar", [](CMainFrame& frame, const std::string& path) -> QMdiSubWindow* {
                       return CBarIndicatorFrame::OpenBarWindow(frame.MdiArea(), path);
                   }});
    SetDocTemplate(kOverviewTemplate,
                   CDocTemplate{"overview", [](CMainFrame& frame, const std::string& path) -> QMdiSubWindow* {
                       return CVQ6052COMPRESSView::OpenOverviewWindow(frame.MdiArea(), path);
                   }});
}

bool CVQ6052App::ProcessShellCommand() {
    if (HasDocTemplate(kGraphTemplate)) OpenDocumentFile(kGraphTemplate, std::string());
    return m_pMainWnd != nullptr;
}

QPrinter* CVQ6052App::Printer() {
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

std::string CVQ6052App::ExtractProjectPath(const std::string& commandLine) {
    if (commandLine.empty()) return std::string();
    // Found without regard to case, taken as written: a path keeps its case.
    std::string lower = ToLowerAscii(commandLine);
    size_t at = lower.find(".v2p");
    if (at == std::string::npos) return std::string();
    std::string path = commandLine.substr(0, at + 4);
    size_t quote = path.rfind('"');
    if (quote != std::string::npos) path = path.substr(quote + 1);
    return path;
}

std::string CVQ6052App::JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // Every argument quoted: the project path is then always the text
        // after the last quote before its extension.
        if (!line.empty()) line += ' ';
        line += "\"" + std::string(argv[i]) + "\"";
    }
    return line;
}
