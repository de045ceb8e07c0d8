/*
 * Records an enable decision and passes every change to overridable Show hooks.
 */
#include "command/CCmdUI.h"

void CCmdUI::Enable(bool on) {
    m_bEnableChanged = true;
    m_bEnabled = on;
    ShowEnabled(on);
}

void CCmdUI::SetCheck(int check) { ShowCheck(check); }

void CCmdUI::SetText(const std::string& text) { ShowText(text); }
