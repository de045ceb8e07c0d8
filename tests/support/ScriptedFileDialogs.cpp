/*
 * Each maker returns a function that answers a file dialog with a path or with a default
 * FileChoice, which stands for cancel. The scripts are held by pointer, so a test can refill them
 * between dialogs.
 */
#include "support/ScriptedFileDialogs.h"

#include "platform/Files.h"

namespace {
CShellServices::FileChoice Chosen(const std::string& path) {
    CShellServices::FileChoice c;
    c.ok = true;
    c.path = path;
    c.fileTitle = GetFileTitle(path);
    return c;
}
}  // namespace

CShellServices::FileDialogFunction ChooseFrom(std::deque<std::string>* choices,
                                              std::vector<CShellServices::FileDialog>* asked) {
    return [choices, asked](QWidget*, const CShellServices::FileDialog& d) {
        // Recorded before the script is checked, so cancelled dialogs are kept too.
        if (asked) asked->push_back(d);
        if (choices->empty()) return CShellServices::FileChoice();
        const std::string path = choices->front();
        choices->pop_front();
        return Chosen(path);
    };
}

CShellServices::FileDialogFunction ChooseAlways(const std::string& path) {
    // The path is captured by value, so the caller's string may go.
    return [path](QWidget*, const CShellServices::FileDialog&) { return Chosen(path); };
}

CShellServices::FileDialogFunction ChooseFromThen(std::deque<std::string>* choices, const std::string* otherwise,
                                                  FileDialogWatch watch) {
    return [choices, otherwise, watch](QWidget*, const CShellServices::FileDialog& d) {
        // A refused dialog leaves the script as it was.
        if (watch && !watch(d)) return CShellServices::FileChoice();
        // Read afresh for each dialog, so the test may change it meanwhile. An empty path cancels
        // from either source: with choices {"a", ""} the second dialog is cancelled.
        std::string path = *otherwise;
        if (!choices->empty()) {
            path = choices->front();
            choices->pop_front();
        }
        return path.empty() ? CShellServices::FileChoice() : Chosen(path);
    };
}
