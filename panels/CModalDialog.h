#pragma once
// The base of the program's modal dialogs: DoModal fills the controls from
// the members (InitModal, the dialog's OnInitDialog), runs the modal loop
// through RunModalDialog and turns the loop's end into the dialog's answer.
//
// RunModalDialog is the one place a modal loop starts, so a test sets one hook
// (SetModalDialogHook) that works the dialog's controls and returns its
// result, and every command that opens a dialog is tested whole.
//
// Owns nothing beyond QDialog. Threads: user-interface thread only.
#include <QDialog>

#include "panels/CDialogTemplate.h"
#include "platform/MessageBox.h"

class CModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit CModalDialog(QWidget* parent = nullptr) : QDialog(parent) {}

    // InitModal, the modal loop, then ModalResult of the loop's end.
    int DoModal();

protected:
    // The controls from the members before the loop starts.
    virtual void InitModal() {}
    // What DoModal answers for the loop's end (QDialog's result, or the
    // hook's): IDOK for an accepted dialog, IDCANCEL otherwise.
    virtual int ModalResult(int loopResult) const { return loopResult == IDOK ? IDOK : IDCANCEL; }
};
