/*
 * Runs file dialogs, colour dialogs and document opening through three replaceable functions, each
 * held in a static slot that is empty by default. A filled slot takes the whole request; an empty
 * one leads to the Qt implementation. File requests pass through MakeFileDialog, which translates
 * the filter and sets the modes, and the result is returned as a FileChoice whose ok stays false
 * on cancel.
 */
#include "shell/CShellServices.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/Files.h"
#include "shell/CNewFolderFileDialog.h"

namespace {

// A function-local static is built on first use, so a function can be installed at any time, even
// during static initialisation. The reference lets callers both test and replace the slot.
CShellServices::FileDialogFunction& DialogFunction() {
    static CShellServices::FileDialogFunction f;
    return f;
}

CShellServices::OpenDocumentFunction& OpenFunction() {
    static CShellServices::OpenDocumentFunction f;
    return f;
}

CShellServices::ColorDialogFunction& ColorFunction() {
    static CShellServices::ColorDialogFunction f;
    return f;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.c_str(), static_cast<int>(s.size())); }

CShellServices::FileChoice RealFileDialog(QWidget* parent, const CShellServices::FileDialog& d) {
    const std::unique_ptr<QFileDialog> dialog = CShellServices::MakeFileDialog(parent, d);
    CShellServices::FileChoice c;
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return c;
    const QString chosen = dialog->selectedFiles().front();
    if (chosen.isEmpty()) return c;
    c.ok = true;
    c.path = chosen.toStdString();
    c.fileTitle = GetFileTitle(c.path);
    return c;
}

}  // namespace

std::string CShellServices::QtNameFilters(const std::string& filter) {
    if (filter.find('|') == std::string::npos) return filter;
    std::vector<std::string> parts;
    size_t pos = 0;
    // The bound includes size() so that text ending in a bar yields a last empty part: "A|*.a||"
    // splits into "A", "*.a", "" and "".
    while (pos <= filter.size()) {
        size_t bar = filter.find('|', pos);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(pos, bar - pos));
        pos = bar + 1;
    }
    std::string out;
    // Parts go in pairs of label and pattern, and the first empty label ends the list. For
    // "A|*.a||" that happens at index 2, after one entry.
    for (size_t i = 0; i < parts.size() && !parts[i].empty(); i += 2) {
        const std::string& label = parts[i];
        std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
        for (char& ch : pattern)
            if (ch == ';') ch = ' ';
        if (pattern.empty()) pattern.assign(1, '*');
        std::string entry = label;
        const std::string tail = "(" + pattern + ")";
        // The pattern is added only when the label does not already end with it:
        // "Text(*.txt)|*.txt" stays "Text(*.txt)", while "Text|*.txt;*.log" becomes "Text (*.txt
        // *.log)". The size test comes first because the start position would wrap for a label
        // shorter than the tail.
        if (entry.size() < tail.size() || entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
            entry += " " + tail;
        if (!out.empty()) out += ";;";
        out += entry;
    }
    return out;
}

std::unique_ptr<QFileDialog> CShellServices::MakeFileDialog(QWidget* parent, const FileDialog& d) {
    const QString title = Q(!d.title.empty() ? d.title : d.save || d.newFolder ? "另存为" : "打开");
    const QString filters = Q(QtNameFilters(d.filter));
    std::unique_ptr<QFileDialog> dialog;
    if (d.newFolder) {
        // Save mode and the missing overwrite question come from this class's constructor, so
        // d.save and d.overwritePrompt have no effect here.
        dialog = std::make_unique<CNewFolderFileDialog>(parent, title, Q(d.startDir), filters);
    } else {
        dialog = std::make_unique<QFileDialog>(parent, title, Q(d.startDir), filters);
        dialog->setAcceptMode(d.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(d.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !d.overwritePrompt);
    }
    if (!d.defaultSuffix.empty()) dialog->setDefaultSuffix(Q(d.defaultSuffix));
    return dialog;
}

CShellServices::FileChoice CShellServices::RunFileDialog(QWidget* parent, const FileDialog& dialog) {
    if (DialogFunction()) return DialogFunction()(parent, dialog);
    return RealFileDialog(parent, dialog);
}

std::string CShellServices::GetSaveFileName(QWidget* parent, const std::string& title,
                                            const std::string& filter, const std::string& startDir) {
    FileDialog dialog;  // no question about an existing file
    dialog.save = true;
    dialog.filter = filter;
    dialog.title = title;
    dialog.startDir = startDir;
    const FileChoice choice = RunFileDialog(parent, dialog);
    return choice.ok ? choice.path : std::string();
}

bool CShellServices::OpenDocument(const std::string& path) {
    if (OpenFunction()) return OpenFunction()(path);
    // fromLocalFile takes the text as a path, so a '#' or '%' in a file name is not read as URL
    // syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

bool CShellServices::RunColorDialog(QWidget* parent, uint32_t* color) {
    if (ColorFunction()) return ColorFunction()(parent, color);
    const uint32_t c = *color;
    // Red is the low byte: 0x00FF8000 opens the dialog on red 0, green 128, blue 255. Cancelling
    // gives an invalid colour, and the return below then comes before *color is written.
    const QColor chosen = QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), parent);
    if (!chosen.isValid()) return false;
    *color = uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
    return true;
}

CShellServices::FileDialogFunction CShellServices::SetFileDialogFunction(FileDialogFunction f) {
    // Copied before the slot is overwritten, so the caller can hand it back later to restore the
    // former state.
    FileDialogFunction old = DialogFunction();
    DialogFunction() = std::move(f);
    return old;
}

CShellServices::OpenDocumentFunction CShellServices::SetOpenDocumentFunction(OpenDocumentFunction f) {
    OpenDocumentFunction old = OpenFunction();
    OpenFunction() = std::move(f);
    return old;
}

CShellServices::ColorDialogFunction CShellServices::SetColorDialogFunction(ColorDialogFunction f) {
    ColorDialogFunction old = ColorFunction();
    ColorFunction() = std::move(f);
    return old;
}
