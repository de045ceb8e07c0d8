/*
 * Passes an update handler's decisions on to the QAction, setting a state or text only where it
 * differs, so repeated updates cause no needless change signals.
 */
#include "app/CActionCmdUI.h"

#include <QAction>
#include <QString>

void CActionCmdUI::ShowEnabled(bool on) {
    if (m_pAction && m_pAction->isEnabled() != on) m_pAction->setEnabled(on);
}

void CActionCmdUI::ShowCheck(int check) {
    if (!m_pAction) return;
    if (!m_pAction->isCheckable()) m_pAction->setCheckable(true);
    bool on = check != 0;
    if (m_pAction->isChecked() != on) m_pAction->setChecked(on);
}

void CActionCmdUI::ShowText(const std::string& text) {
    if (!m_pAction) return;
    QString t = QString::fromStdString(text);
    if (m_pAction->text() != t) m_pAction->setText(t);
}
