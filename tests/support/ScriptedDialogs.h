#pragma once
// The program's modal dialogs answered from scripts through the one modal
// hook, for the life of the object: every dialog whose DoModal runs is handed,
// its controls already filled, to the script set for its class, and the
// script's answer ends the loop (the dialog's own OK or cancel decides what
// DoModal answers). A dialog of a class with a script slot but no script is
// cancelled; one of any other class goes to the hook set before (none:
// cancelled), so a test may script the other dialogs as it likes.
//
// Owns the scripts. Threads: user-interface thread (where the commands run).
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "panels/CDialogTemplate.h"

class ScriptedDialogs {
public:
    ScriptedDialogs();
    virtual ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The script slot of the dialogs of class Dlg (exactly that class). The
    // script gets the dialog and returns the loop's end.
    template <typename Dlg>
    std::function<int(Dlg&)>& Script() {
        std::unique_ptr<Slot>& slot = m_slots[std::type_index(typeid(Dlg))];
        if (!slot) slot = std::make_unique<TypedSlot<Dlg>>();
        return static_cast<TypedSlot<Dlg>&>(*slot).script;
    }

    // The dialogs that ran with a slot of their class.
    int runs = 0;

private:
    struct Slot {
        virtual ~Slot() = default;
        virtual int Run(QDialog& dlg) = 0;
    };
    template <typename Dlg>
    struct TypedSlot : Slot {
        std::function<int(Dlg&)> script;
        int Run(QDialog& dlg) override { return script ? script(static_cast<Dlg&>(dlg)) : QDialog::Rejected; }
    };

    int Run(QDialog& dlg);

    std::map<std::type_index, std::unique_ptr<Slot>> m_slots;
    ModalDialogHook m_previous;
};
