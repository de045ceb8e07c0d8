// The one file-dialog seam: both filter forms, the real dialog each kind of
// request sets up (title, filters, open or save, the overwrite question, the
// suffix put on, the new-folder dialog), read from the dialog itself, and the
// new-folder dialog's choice of a typed name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "shell/CNewFolderFileDialog.h"
#include "shell/CShellServices.h"
#include "support/ScratchDir.h"
#include "support/TestApplication.h"

namespace {

// A filter in the "|" form is a run of text and pattern pairs closed by "||". A pattern is put in
// parentheses after its text unless the text already ends with it, ";" inside it becomes a space,
// and pairs are joined by ";;". So "两种|*.a;*.b|全部 (*)|*||" gives "两种 (*.a *.b);;全部 (*)". A text
// with no pattern gets "(*)", and a string without "|" passes through unchanged.
TEST(ShellFileDialog, FiltersOfBothFormsBecomeQtNameFilters) {
    const struct {
        const char* given;
        const char* qt;
    } cases[] = {
        {"数据采集项目(*.v2p)|*.v2p||", "数据采集项目(*.v2p)"},
        {"数据采集项目||", "数据采集项目 (*)"},
        {"零点文件|*.zer||", "零点文件 (*.zer)"},
        {"两种|*.a;*.b|全部 (*)|*||", "两种 (*.a *.b);;全部 (*)"},
        {"Text Files(*.txt)", "Text Files(*.txt)"},
        {"VQ6052测试项目 (*)", "VQ6052测试项目 (*)"},
        {"Bitmap Files(*.bmp);;All (*)", "Bitmap Files(*.bmp);;All (*)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CShellServices::QtNameFilters(c.given), c.qt) << c.given;
}

// An empty title in a request stands for the default one: the rows expect "另存为" when saving and
// "打开" when opening. The overwrite question follows its own flag and not the save flag, as the
// workbook row saves without asking.
TEST(ShellFileDialog, EachRequestSetsUpTheRealDialogItDescribes) {
    // Qt needs an application object before the first widget is constructed, so this comes ahead
    // of any dialog.
    TestApplication();
    ScratchDir dir("vqshell");
    struct Case {
        const char* what;
        CShellServices::FileDialog request;
        const char* title;
        QStringList filters;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
        bool asksToReplace;
        const char* suffix;
        bool newFolder;
    };
    // Holds the scratch directory by reference, so it may only be called while dir is alive.
    auto request = [&dir](bool save, const char* filter, const char* title, bool prompt, const char* suffix,
                          bool newFolder) {
        CShellServices::FileDialog d;
        d.save = save;
        d.filter = filter;
        d.title = title;
        d.startDir = dir.Path();
        d.overwritePrompt = prompt;
        d.defaultSuffix = suffix;
        d.newFolder = newFolder;
        return d;
    };
    const Case cases[] = {
        {"project save", request(true, "数据采集项目(*.v2p)|*.v2p||", "", true, "", false), "另存为",
         {"数据采集项目(*.v2p)"}, QFileDialog::AcceptSave, QFileDialog::AnyFile, true, "", false},
        {"set file open", request(false, "虚拟通道文件(*.vit)|*.vit||", "引入虚拟通道文件", false, "", false),
         "引入虚拟通道文件", {"虚拟通道文件(*.vit)"}, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, false,
         "", false},
        {"open by default", request(false, "数据采集项目(*.v2p)|*.v2p||", "", false, "", false), "打开",
         {"数据采集项目(*.v2p)"}, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, false, "", false},
        {"workbook export", request(true, "Microsoft Excel Workbook (*.xls)", "保存为Excel文件", false, "", false),
         "保存为Excel文件", {"Microsoft Excel Workbook (*.xls)"}, QFileDialog::AcceptSave, QFileDialog::AnyFile,
         false, "", false},
        {"maximum statistics", request(true, "Text Files(*.txt)", "", true, "txt", false), "另存为",
         {"Text Files(*.txt)"}, QFileDialog::AcceptSave, QFileDialog::AnyFile, true, "txt", false},
        {"data cut", request(true, "VQ6052测试项目 (*)", "", false, "", true), "另存为", {"VQ6052测试项目 (*)"},
         QFileDialog::AcceptSave, QFileDialog::AnyFile, false, "", true},
    };
    for (const Case& c : cases) {
        // The dialog is built but never shown, so its settings can be read without an event loop
        // or a user.
        const std::unique_ptr<QFileDialog> dlg = CShellServices::MakeFileDialog(nullptr, c.request);
        // Stops the whole test on null, because the checks below dereference the pointer.
        ASSERT_NE(dlg, nullptr) << c.what;
        EXPECT_EQ(dlg->windowTitle().toStdString(), c.title) << c.what;
        EXPECT_EQ(dlg->nameFilters(), c.filters) << c.what;
        EXPECT_EQ(dlg->acceptMode(), c.accept) << c.what;
        EXPECT_EQ(dlg->fileMode(), c.mode) << c.what;
        // Qt's option is the negative one, set when no question is asked, hence the negation.
        EXPECT_EQ(!dlg->testOption(QFileDialog::DontConfirmOverwrite), c.asksToReplace) << c.what;
        EXPECT_EQ(dlg->defaultSuffix().toStdString(), c.suffix) << c.what;
        // The cast yields null for a plain QFileDialog, so this also catches a new-folder dialog
        // where none was requested.
        EXPECT_EQ(dynamic_cast<CNewFolderFileDialog*>(dlg.get()) != nullptr, c.newFolder) << c.what;
        // Both sides pass through QDir so that they are compared in the same normalized form.
        EXPECT_EQ(dlg->directory().absolutePath().toStdString(), QDir(QString::fromStdString(dir.Path()))
                                                                      .absolutePath()
                                                                      .toStdString())
            << c.what;
    }
}

// The cut's file dialog hands back a typed name that is an existing folder
// instead of opening it; "name/" still opens the folder.
TEST(ShellFileDialog, TheCutsFileDialogChoosesAnExistingFolderByItsName) {
    TestApplication();
    ScratchDir dir("vqshell");
    // Only "old" is created; "new" must stay absent to cover a typed name that matches nothing on
    // disk.
    ASSERT_TRUE(MakeDirs(dir.File("Projects/old")));
    struct Case {
        const char* typed;
        bool accepted;
        const char* chosen;
    };
    const Case cases[] = {{"old", true, "Projects/old"}, {"new", true, "Projects/new"}, {"old/", false, ""}};
    // Each name gets a fresh dialog, since accepting "old/" moves the dialog into that folder and
    // leaves its result at rejected.
    for (const Case& k : cases) {
        CNewFolderFileDialog dlg(nullptr, "", QString::fromStdString(dir.File("Projects")),
                                 "VQ6052测试项目 (*)");
        // This is the object name of the name box in Qt's own widget dialog; a native platform
        // dialog would have no such child to find.
        auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(k.typed);
        EXPECT_EQ(dlg.TypedName().toStdString(), k.typed);
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, k.accepted) << k.typed;
        if (k.accepted) {
            // The size is asserted first because front() on an empty list is undefined.
            ASSERT_EQ(dlg.selectedFiles().size(), 1) << k.typed;
            EXPECT_EQ(dlg.selectedFiles().front().toStdString(), dir.File(k.chosen)) << k.typed;
        } else {
            EXPECT_EQ(QDir(dlg.directory()).absolutePath().toStdString(), dir.File("Projects/old"));
        }
    }
}

// A test's function answers in place of the dialog until nullptr brings the
// real one back; each call hands back the function it replaced.
TEST(ShellFileDialog, TheInstalledFunctionAnswersInPlaceOfTheDialog) {
    // The installed function writes here through a reference, so this variable has to outlive the
    // installation.
    CShellServices::FileDialog asked;
    CShellServices::FileDialogFunction previous =
        CShellServices::SetFileDialogFunction([&asked](QWidget*, const CShellServices::FileDialog& d) {
            asked = d;
            CShellServices::FileChoice c;
            c.ok = true;
            c.path = "/data/run.v2p";
            c.fileTitle = "run";
            return c;
        });
    // An empty function converts to false, which is how the real dialog shows up as the previous
    // one.
    EXPECT_FALSE(previous) << "the real dialog was in use";
    CShellServices::FileDialog d;
    d.save = true;
    d.title = "保存项目";
    d.defaultSuffix = "v2p";
    const CShellServices::FileChoice c = CShellServices::RunFileDialog(nullptr, d);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.path, "/data/run.v2p");
    EXPECT_EQ(asked.title, "保存项目");
    EXPECT_EQ(asked.defaultSuffix, "v2p");
    EXPECT_TRUE(asked.save);
    // Besides checking the returned function, this call removes the one that refers to the local
    // request, which would dangle once the test returns.
    EXPECT_TRUE(CShellServices::SetFileDialogFunction(nullptr)) << "the test's function was in use";
}

}  // namespace
