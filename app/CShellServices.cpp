/*
 * Runs the file dialogs and opens documents, each through a stored function that is asked first;
 * while that function is empty, the Qt dialog or QDesktopServices does the work. RealFileDialog
 * turns the request into Qt's terms, with QtNameFilters translating the filter, and turns the
 * chosen path back into a FileChoice.
 */
#include "app/CShellServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/Files.h"

namespace {

// The static inside the function is the one shared slot: RunFileDialog reads it and
// SetFileDialogFunction replaces it through the reference. It starts empty, which tests as false.
CShellServices::FileDialogFunction& DialogFunction() {
    static CShellServices::FileDialogFunction f;
    return f;
}

CShellServices::OpenDocumentFunction& OpenFunction() {
    static CShellServices::OpenDocumentFunction f;
    return f;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.c_str(), static_cast<int>(s.size())); }

CShellServices::FileChoice RealFileDialog(QWidget* parent, const CShellServices::FileDialog& d) {
    QFileDialog::Options options;
    // Qt asks before replacing a file unless told not to, so the option is set when the caller
    // wants no question.
    if (!d.overwritePrompt) options |= QFileDialog::DontConfirmOverwrite;
    const QString filters = Q(CShellServices::QtNameFilters(d.filter));
    QString chosen;
    if (d.save) {
        chosen = QFileDialog::getSaveFileName(parent, Q(d.title.empty() ? "另存为" : d.title),
                                              Q(d.startDir), filters, nullptr, options);
    } else {
        chosen = QFileDialog::getOpenFileName(parent, Q(d.title.empty() ? "打开" : d.title),
                                              Q(d.startDir), filters, nullptr, options);
    }
    CShellServices::FileChoice c;
    // Qt returns an empty string when the user cancels; c then goes back with ok still false.
    if (chosen.isEmpty()) return c;
    c.ok = true;
    c.path = chosen.toStdString();
    c.fileTitle = GetFileTitle(c.path);
    return c;
}

}  // namespace

std::string CShellServices::QtNameFilters(const std::string& mfcFilter) {
    std::vector<std::string> parts;
    size_t pos = 0;
    // The <= also yields the empty part after a final bar: "A|*.a||" gives "A", "*.a", "" and "".
    // The loop below stops at the first empty label.
    while (pos <= mfcFilter.size()) {
        size_t bar = mfcFilter.find('|', pos);
        if (bar == std::string::npos) bar = mfcFilter.size();
        parts.push_back(mfcFilter.substr(pos, bar - pos));
        pos = bar + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size() && !parts[i].empty(); i += 2) {
        const std::string& label = parts[i];
        std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
        // Qt separates the patterns of one filter with spaces: "*.a;*.b" becomes "*.a *.b".
        for (char& ch : pattern)
            if (ch == ';') ch = ' ';
        if (pattern.empty()) pattern.assign(1, '*');
        std::string entry = label;
        const std::string tail = "(" + pattern + ")";
        // A label that already ends in its pattern is left alone, so "A(*.a)" doesn't become
        // "A(*.a) (*.a)".
        if (entry.size() < tail.size() || entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
            entry += " " + tail;
        if (!out.empty()) out += ";;";
        out += entry;
    }
    return out;
}

CShellServices::FileChoice CShellServices::RunFileDialog(QWidget* parent, const FileDialog& dialog) {
    if (DialogFunction()) return DialogFunction()(parent, dialog);
    return RealFileDialog(parent, dialog);
}

bool CShellServices::OpenDocument(const std::string& path) {
    if (OpenFunction()) return OpenFunction()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

CShellServices::FileDialogFunction CShellServices::SetFileDialogFunction(FileDialogFunction f) {
    FileDialogFunction old = DialogFunction();
    DialogFunction() = std::move(f);
    return old;
}

CShellServices::OpenDocumentFunction CShellServices::SetOpenDocumentFunction(OpenDocumentFunction f) {
    OpenDocumentFunction old = OpenFunction();
    OpenFunction() = std::move(f);
    return old;
}
