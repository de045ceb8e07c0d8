#pragma once
// Placement of a settings dialog's controls from its template's dialog units,
// and the one way the main frame runs a settings dialog modally.
//
// Dialog units become pixels at 3/2 (the template fonts' average character
// of 6 x 12 pixels); the dialogs keep their templates' fixed layout.
//
// RunModalDialog runs exec() unless a hook is set: the tests set one that
// shows the dialog without blocking, works its controls and returns its
// result, so the commands that open the dialogs are tested whole.
//
// Threads: user-interface thread.
#include <QFont>
#include <QRect>
#include <functional>

class QDialog;
class QWidget;

namespace DialogUnits {
inline int X(int du) { return du * 3 / 2; }
inline int Y(int du) { return du * 3 / 2; }
inline QRect Rect(int x, int y, int w, int h) { return QRect(X(x), Y(y), X(w), Y(h)); }
// The template's font ("宋体" at the given point size), with the CJK
// fallbacks of this platform.
QFont TemplateFont(int pointSize);
// Gives the dialog its template size, caption and font.
void SetupDialog(QDialog* dlg, int widthDu, int heightDu, const char* caption, int pointSize);
}  // namespace DialogUnits

using ModalDialogHook = std::function<int(QDialog&)>;
// Sets the hook (empty: exec()); returns the previous one.
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);
// QDialog::Accepted (IDOK) or QDialog::Rejected.
int RunModalDialog(QDialog& dlg);
