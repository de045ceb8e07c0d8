#pragma once
// The program's message boxes: shows every VQMessageBox() of the program as a
// modal QMessageBox over the active window, with the caption the caller gave
// (the program's title when none), Chinese button texts and the default
// button the caller named (Enter presses it, Escape the Cancel or No button).
//
// A call from a worker thread is carried to the user-interface thread and
// waits for the answer there (the program's own code never does this; it is
// the safe path should a report slip through).
//
// Threads: installed once on the user-interface thread; Show from any thread.
#include "platform/MessageBox.h"

class CQtMessageSink : public CMessageSink {
public:
    int Show(const std::string& text, const std::string& caption, MsgButtons buttons,
             MsgIcon icon) override;
    int ShowWithDefault(const std::string& text, const std::string& caption, MsgButtons buttons,
                        MsgIcon icon, int defaultAnswer) override;

private:
    int ShowHere(const std::string& text, const std::string& caption, MsgButtons buttons,
                 MsgIcon icon, int defaultAnswer);
};
