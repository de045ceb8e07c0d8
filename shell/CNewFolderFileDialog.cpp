/*
 * Decides in accept() whether a typed name is chosen as it stands or left to QFileDialog. The
 * constructor insists on Qt's own dialog because the decision reads that dialog's name field.
 */
#include "shell/CNewFolderFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>

CNewFolderFileDialog::CNewFolderFileDialog(QWidget* parent, const QString& caption,
                                           const QString& directory, const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

QString CNewFolderFileDialog::TypedName() const {
    // Found by Qt's object name for the field; without it the name counts as empty and accept()
    // follows Qt's behaviour.
    const QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

void CNewFolderFileDialog::accept() {
    const QString typed = TypedName().trimmed();
    const QStringList files = selectedFiles();
    const bool moves = typed.isEmpty() || typed.endsWith(QLatin1Char('/')) || typed == QLatin1String(".") ||
                       typed == QLatin1String("..");
    if (!moves && files.size() == 1 &&
        QFileInfo(files.front()).isDir()) {
        // Bypasses QFileDialog::accept(), which would enter the folder and stay open.
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}
