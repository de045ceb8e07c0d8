#pragma once
// The desktop services the project commands use: the file dialogs (open and
// save a project, choose a template) and handing a document to the desktop's
// default opener (the help file).
//
// Both go through replaceable functions, so tests run the commands without a
// modal dialog and without starting another program: a test installs its own
// functions and restores the real ones (nullptr) afterwards.
//
// Threads: user-interface thread only.
#include <functional>
#include <string>

class QWidget;

class CShellServices {
public:
    // One file dialog as the commands describe it: the filter in the
    // framework's "|" form ("数据采集项目(*.v2p)|*.v2p||"), the title ("" for the
    // default title), the folder it opens in.
    struct FileDialog {
        bool save = false;
        std::string filter;
        std::string title;
        std::string startDir;
        bool overwritePrompt = false;  // a save dialog asks before replacing a file
    };
    // OK with a path: `path` as chosen, `fileTitle` its name without extension.
    struct FileChoice {
        bool ok = false;
        std::string path;
        std::string fileTitle;
    };

    using FileDialogFunction = std::function<FileChoice(QWidget* parent, const FileDialog& dialog)>;
    using OpenDocumentFunction = std::function<bool(const std::string& path)>;

    static FileChoice RunFileDialog(QWidget* parent, const FileDialog& dialog);
    // Opens the file with the desktop's default application. The result says
    // whether the desktop accepted it.
    static bool OpenDocument(const std::string& path);

    // nullptr restores the real dialog / opener. Return the previous function
    // (empty when it was the real one).
    static FileDialogFunction SetFileDialogFunction(FileDialogFunction f);
    static OpenDocumentFunction SetOpenDocumentFunction(OpenDocumentFunction f);

    // "数据采集项目(*.v2p)|*.v2p||" -> "数据采集项目(*.v2p)"; an entry without a
    // pattern matches every file ("数据采集项目||" -> "数据采集项目 (*)").
    static std::string QtNameFilters(const std::string& mfcFilter);
};
