#pragma once
// The MDI client area of the main frame: holds the child windows and, while
// none is open, shows the program's name and what to do next on its
// background.
//
// Threads: user-interface thread only.
#include <QMdiArea>

class CMdiClientArea : public QMdiArea {
    Q_OBJECT
public:
    explicit CMdiClientArea(QWidget* parent = nullptr);

    // The line under the name (what the user can do now).
    void SetHint(const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
};
