#pragma once
// The program's icons: the toolbar images of every command and the program
// icon, drawn with QPainter from simple shapes (so they stay sharp at any
// scale and need no image files).
//
// Threads: user-interface thread only (QPixmap).
#include <QIcon>

class CToolIcons {
public:
    // The image of a command's toolbar button; a null icon when it has none.
    static QIcon Icon(int commandId);
    // The program's own icon (window, About box, desktop entry).
    static QIcon AppIcon();
};
