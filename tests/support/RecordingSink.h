#pragma once
// The message sink of the tests: it records every box the code shows (text,
// caption, buttons, icon and the button Enter presses) and answers as told.
// A box without a question (OK, OK/Cancel) is answered IDOK; a Yes/No
// question takes the next scripted answer, then `answer` (or, with
// pressEnter, its default button).
//
// RecordingSink is installed by its owner (SetMessageSink); InstalledSink
// installs itself for its lifetime and puts the previous sink back.
//
// Threads: the thread that runs the code under test; not synchronised.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

struct RecordedBox {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
    int defaultAnswer;  // the button Enter presses
};

class RecordingSink : public CMessageSink {
public:
    explicit RecordingSink(int questionAnswer = IDYES) : answer(questionAnswer) {}

    int Show(const std::string& text, const std::string& caption, MsgButtons buttons,
             MsgIcon icon) override;
    int ShowWithDefault(const std::string& text, const std::string& caption, MsgButtons buttons,
                        MsgIcon icon, int defaultAnswer) override;

    bool Saw(const std::string& text) const;
    // The texts of the boxes, in the order they were shown.
    std::vector<std::string> Texts() const;

    std::vector<RecordedBox> boxes;
    std::deque<int> answers;  // the next questions' answers, then `answer` for the rest
    int answer = IDYES;
    bool pressEnter = false;  // every question answered with Enter: its default button
    std::function<void(const RecordedBox&)> onShow;  // called as each box is shown
};

class InstalledSink : public RecordingSink {
public:
    explicit InstalledSink(int questionAnswer = IDYES);
    ~InstalledSink() override;
    InstalledSink(const InstalledSink&) = delete;
    InstalledSink& operator=(const InstalledSink&) = delete;

private:
    CMessageSink* m_previous = nullptr;
};
