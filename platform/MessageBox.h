#pragma once
// Message boxes of the program, behind one small interface.
//
// The core library reports failures and asks Yes/No questions through
// VQMessageBox(); it never talks to a widget. The Qt program installs a sink
// that shows a QMessageBox (on the GUI thread only); tests install a sink that
// records the texts and gives scripted answers. Without a sink the text goes to
// stderr and the default answer is returned.
//
// Threads: the sink is process-wide. Install it once at start-up, before any
// worker thread runs. Worker threads never show message boxes.
#include <string>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };

// Answers as the Windows message-box ids, which the callers compare against.
enum MsgAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // text and caption are UTF-8. Returns one of MsgAnswer.
    virtual int Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                     MsgIcon icon) = 0;
    // The same box with its default button: defaultAnswer is the answer of
    // the button Enter presses, always one of the set's. A sink that has no
    // use for it shows the box as Show does.
    virtual int ShowWithDefault(const std::string& text, const std::string& caption,
                                MsgButtons buttons, MsgIcon icon, int defaultAnswer) {
        (void)defaultAnswer;
        return Show(text, caption, buttons, icon);
    }
};

// The answer of the first button of a set (IDOK or IDYES).
int FirstAnswer(MsgButtons buttons);
// The default button's answer for a requested one: the request when the set
// has that button, else the first button's.
int DefaultAnswerOf(MsgButtons buttons, int requested);

// Installs the sink (nullptr restores the stderr default). Returns the previous one.
CMessageSink* SetMessageSink(CMessageSink* sink);

// The caption used when a caller gives none (the program's title).
void SetDefaultMessageCaption(const std::string& caption);
const std::string& GetDefaultMessageCaption();

// defaultAnswer: the answer of the button Enter presses (0: the first button).
int VQMessageBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::Warning, const std::string& caption = std::string(),
                 int defaultAnswer = 0);
