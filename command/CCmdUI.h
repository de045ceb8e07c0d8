#pragma once
// The object an update handler receives: it enables, checks or renames the
// user-interface items of one command.
//
// The command table makes one for every update and looks afterwards whether a
// handler touched it. This base records what the handler decided and carries
// no item: a command about to run asks with it. The table's own kind
// (app/CActionCmdUI) passes the decisions on to the command's QAction, which
// its menu item and toolbar button share. Owns nothing.
//
// Threads: user-interface thread only.
#include <string>

class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    virtual ~CCmdUI() = default;
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;

    void Enable(bool on = true);
    // 0 unchecked, 1 checked (2, indeterminate, shows as checked).
    void SetCheck(int check = 1);
    void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
    void SetText(const std::string& text);

    // Set by Enable(): whether a handler decided the enabled state, and what
    // it decided (also without an item: a command about to run asks).
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    const int m_nID;

protected:
    // What the item shows; without an item there is nothing to show.
    virtual void ShowEnabled(bool on) {}
    virtual void ShowCheck(int check) {}
    virtual void ShowText(const std::string& text) {}
};
