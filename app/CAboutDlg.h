#pragma once
// The About box: the program's name, version, release date and icon, and an
// OK button. It has no behaviour beyond closing.
//
// Threads: user-interface thread only.
#include "panels/CModalDialog.h"

class CAboutDlg : public CModalDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
