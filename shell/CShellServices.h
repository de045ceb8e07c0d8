#pragma once
// The desktop services of every window: the file dialogs (the project's, the
// templates', the zero tables', the set files', the exports', the data cut's,
// the bitmap's, the maximum statistics'), the colour dialog of the property
// pages, and handing a document to the desktop's default opener (the help
// file).
//
// Each goes through a replaceable function, so tests run the commands without a
// modal dialog and without starting another program: a test installs its own
// functions and restores the real ones (nullptr) afterwards.
//
// Threads: user-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QFileDialog;
class QWidget;

class CShellServices {
public:
    // One file dialog as a command describes it.
    struct FileDialog {
        bool save = false;
        // The framework's "|" form ("数据采集项目(*.v2p)|*.v2p||") or Qt's form
        // ("Text Files(*.txt)", entries apart by ";;"): a filter without '|'
        // is Qt's and taken as it stands.
        std::string filter;
        std::string title;     // "" for the default title, "另存为" or "打开"
        std::string startDir;  // "" for the current folder
        bool overwritePrompt = false;  // a save dialog asks before replacing a file
        // Put on a typed name without extension ("txt"); "" puts nothing on.
        std::string defaultSuffix;
        // A save dialog whose name becomes a new folder (the data cut's
        // project): a typed name that is an existing folder is chosen as it
        // stands instead of opening it, and nothing is asked about it.
        bool newFolder = false;
    };
    // OK with a path: `path` as chosen, `fileTitle` its name without extension.
    struct FileChoice {
        bool ok = false;
        std::string path;
        std::string fileTitle;
    };

    using FileDialogFunction = std::function<FileChoice(QWidget* parent, const FileDialog& dialog)>;
    using OpenDocumentFunction = std::function<bool(const std::string& path)>;
    // The colour in and out as 0x00BBGGRR (the pages' COLORREF).
    using ColorDialogFunction = std::function<bool(QWidget* parent, uint32_t* color)>;

    static FileChoice RunFileDialog(QWidget* parent, const FileDialog& dialog);
    // A save dialog that asks nothing about an existing file, for a command
    // that asks about the file it really writes: the chosen path, "" when
    // cancelled.
    static std::string GetSaveFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                       const std::string& startDir);
    // Opens the file with the desktop's default application. The result says
    // whether the desktop accepted it.
    static bool OpenDocument(const std::string& path);
    // The colour dialog, opening on *color; false when it was cancelled, and
    // *color is then unchanged.
    static bool RunColorDialog(QWidget* parent, uint32_t* color);

    // nullptr restores the real dialog / opener. Return the previous function
    // (empty when it was the real one).
    static FileDialogFunction SetFileDialogFunction(FileDialogFunction f);
    static OpenDocumentFunction SetOpenDocumentFunction(OpenDocumentFunction f);
    static ColorDialogFunction SetColorDialogFunction(ColorDialogFunction f);

    // The real dialog of a request, set up and not yet shown.
    static std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialog& dialog);

    // "数据采集项目(*.v2p)|*.v2p||" -> "数据采集项目(*.v2p)"; an entry without a
    // pattern matches every file ("数据采集项目||" -> "数据采集项目 (*)"); a
    // filter in Qt's form comes back as it stands.
    static std::string QtNameFilters(const std::string& filter);
};
