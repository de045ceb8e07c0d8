#pragma once
// The save-file dialog of a name that becomes a new folder (the data cut's
// project folder). Qt's own dialog opens a folder whose name is typed; here a
// typed name that is an existing folder is chosen as it stands, so the command
// can say it cannot make it. A name ending in '/' still opens the folder, and
// double-clicks move through folders as usual. No overwrite question: the
// command refuses an existing name itself.
//
// Owns its Qt widgets (Qt's own, not the platform's dialog, so the choice
// rule holds everywhere). User-interface thread only.
#include <QFileDialog>

class CNewFolderFileDialog : public QFileDialog {
public:
    CNewFolderFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter);

    // The typed name, as the name field holds it.
    QString TypedName() const;

    void accept() override;
};
