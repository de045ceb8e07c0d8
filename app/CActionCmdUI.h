#pragma once
// The update object of a command that has a QAction: what the update handler
// decides goes on to the action, so the menu item and the toolbar button that
// share it follow. The command table makes one for every item it updates.
// Owns nothing: the action and the menu belong to the main frame.
//
// Threads: user-interface thread only.
#include "command/CCmdUI.h"

class QAction;
class QMenu;

class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(int id, QAction* action, QMenu* menu = nullptr)
        : CCmdUI(id), m_pAction(action), m_pMenu(menu) {}

    QAction* const m_pAction;
    // The menu being opened, when the update comes from a menu about to show.
    QMenu* const m_pMenu;

protected:
    void ShowEnabled(bool on) override;
    void ShowCheck(int check) override;
    void ShowText(const std::string& text) override;
};
