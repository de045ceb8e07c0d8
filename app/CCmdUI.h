#pragma once
// The object an update handler receives: it enables, checks or renames the
// user-interface items of one command (its menu item and toolbar button share
// one QAction).
//
// The table makes one for every update and looks afterwards whether a handler
// touched it. Owns nothing.
//
// Threads: user-interface thread only.
#include <string>

class QAction;
class QMenu;

class CCmdUI {
public:
    CCmdUI(int id, QAction* action, QMenu* menu = nullptr)
        : m_nID(id), m_pAction(action), m_pMenu(menu) {}

    void Enable(bool on = true);
    // 0 unchecked, 1 checked (2, indeterminate, shows as checked).
    void SetCheck(int check = 1);
    void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
    void SetText(const std::string& text);

    // Set by Enable(): whether a handler decided the enabled state, and what
    // it decided (also without an action: a command about to run asks).
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    const int m_nID;
    QAction* const m_pAction;
    // The menu being opened, when the update comes from a menu about to show.
    QMenu* const m_pMenu;
};
