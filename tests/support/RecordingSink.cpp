/*
 * Both ways of showing a box end in ShowWithDefault, which records it, runs the callback and then
 * picks the answer. Saw and Texts read the record afterwards, and nothing here clears it.
 */
#include "support/RecordingSink.h"

int RecordingSink::Show(const std::string& text, const std::string& caption, MsgButtons buttons,
                        MsgIcon icon) {
    return ShowWithDefault(text, caption, buttons, icon, FirstAnswer(buttons));
}

int RecordingSink::ShowWithDefault(const std::string& text, const std::string& caption,
                                   MsgButtons buttons, MsgIcon icon, int defaultAnswer) {
    boxes.push_back({text, caption, buttons, icon, defaultAnswer});
    // The callback runs before the answer is chosen, so it can still queue or change the answer to
    // this very box.
    if (onShow) onShow(boxes.back());
    // Boxes without a question return here and use up no scripted answer.
    if (buttons != MsgButtons::YesNo && buttons != MsgButtons::YesNoCancel) return IDOK;
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return pressEnter ? defaultAnswer : answer;
}

// Matches the whole text exactly; the caption is not compared.
bool RecordingSink::Saw(const std::string& text) const {
    for (const auto& b : boxes)
        if (b.text == text) return true;
    return false;
}

std::vector<std::string> RecordingSink::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(boxes.size());
    for (const auto& b : boxes) texts.push_back(b.text);
    return texts;
}

InstalledSink::InstalledSink(int questionAnswer) : RecordingSink(questionAnswer) {
    m_previous = SetMessageSink(this);
}

InstalledSink::~InstalledSink() { SetMessageSink(m_previous); }
