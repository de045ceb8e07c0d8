#pragma once
// A scripted stand-in for the graph view's print and bitmap user interface:
// answers the print dialog, runs the preview's paint at once, answers the
// file dialogs (through the shell's) with chosen names and gives fixed screen
// measures; and the locate dialog
// driven by a script through the modal hook. Each is installed for the life
// of the object.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "shell/CShellServices.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedDialogs.h"
#include "views/graph/CDlgLocateData.h"
#include "views/graph/CViewOutputUi.h"

namespace vqui {

class ScriptedOutputUi : public CViewOutputUi {
public:
    ScriptedOutputUi() {
        m_previous = SetViewOutputUi(this);
        // The scripted answers first, then fileAnswer every time (a command
        // that keeps asking for another name gets a cancel after many
        // dialogs, so a wrong script fails instead of never ending).
        m_previousFileDialog = CShellServices::SetFileDialogFunction(
            ChooseFromThen(&fileAnswers, &fileAnswer, [this](const CShellServices::FileDialog& d) {
                fileDialogs.push_back({d.title, d.filter, d.startDir});
                requests.push_back(d);
                return fileDialogs.size() <= 50;
            }));
    }
    ~ScriptedOutputUi() override {
        CShellServices::SetFileDialogFunction(m_previousFileDialog);
        SetViewOutputUi(m_previous);
    }

    QPrinter* Printer() override { return printer; }
    bool RunPrintDialog(QWidget*, QPrinter*) override {
        ++printDialogs;
        return printAnswer;
    }
    void RunPrintPreview(QWidget*, QPrinter* p, const std::function<void(QPrinter*)>& paint) override {
        ++previews;
        paint(p);
    }
    int ScreenHeight() override { return screenHeight; }
    int CaptionHeight() override { return captionHeight; }

    struct FileDialog {
        std::string caption, filter, startDir;
    };
    QPrinter* printer = nullptr;
    bool printAnswer = true;
    int printDialogs = 0;
    int previews = 0;
    std::string fileAnswer;
    std::deque<std::string> fileAnswers;
    std::vector<FileDialog> fileDialogs;
    std::vector<CShellServices::FileDialog> requests;  // every file dialog's request as asked
    int screenHeight = 1000;
    int captionHeight = 20;

private:
    CViewOutputUi* m_previous = nullptr;
    CShellServices::FileDialogFunction m_previousFileDialog;
};

// The locate dialog, its controls filled, runs locateScript (if any) and
// closes.
struct ScriptedLocateDialog : ScriptedDialogs {
    ScriptedLocateDialog() {
        Script<CDlgLocateData>() = [this](CDlgLocateData& dlg) {
            if (locateScript) locateScript(&dlg);
            return static_cast<int>(IDOK);
        };
    }
    std::function<void(CDlgLocateData*)> locateScript;
};

}  // namespace vqui
