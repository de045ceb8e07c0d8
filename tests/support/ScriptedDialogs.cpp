/*
 * Takes over the modal hook, looks up each dialog's script by class and gives the earlier hook
 * back at the end.
 */
#include "support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() {
    m_previous = SetModalDialogHook([this](QDialog& dlg) { return Run(dlg); });
}

ScriptedDialogs::~ScriptedDialogs() { SetModalDialogHook(std::move(m_previous)); }

int ScriptedDialogs::Run(QDialog& dlg) {
    // typeid of a reference gives the dialog's real class, so a subclass does not match its base's
    // slot.
    const auto slot = m_slots.find(std::type_index(typeid(dlg)));
    if (slot == m_slots.end()) return m_previous ? m_previous(dlg) : static_cast<int>(QDialog::Rejected);
    ++runs;
    return slot->second->Run(dlg);
}
