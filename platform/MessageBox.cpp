/*
 * Sends a message to the process-wide sink, or to stderr when none is installed. VQMessageBox
 * settles the caption and a default that the button set really has before it looks at the sink, so
 * both routes get the same values.
 */
#include "platform/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<CMessageSink*> g_sink{nullptr};
std::string g_defaultCaption = "VQ6052";
}  // namespace

CMessageSink* SetMessageSink(CMessageSink* sink) { return g_sink.exchange(sink); }

void SetDefaultMessageCaption(const std::string& caption) { g_defaultCaption = caption; }
const std::string& GetDefaultMessageCaption() { return g_defaultCaption; }

int FirstAnswer(MsgButtons buttons) {
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? IDYES : IDOK;
}

int DefaultAnswerOf(MsgButtons buttons, int requested) {
    bool present = false;
    switch (buttons) {
        case MsgButtons::Ok: present = requested == IDOK; break;
        case MsgButtons::OkCancel: present = requested == IDOK || requested == IDCANCEL; break;
        case MsgButtons::YesNo: present = requested == IDYES || requested == IDNO; break;
        case MsgButtons::YesNoCancel:
            present = requested == IDYES || requested == IDNO || requested == IDCANCEL;
            break;
    }
    // A request of 0 matches no button, so YesNo with 0 gives IDYES; OkCancel with IDNO gives
    // IDOK.
    return present ? requested : FirstAnswer(buttons);
}

int VQMessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                 const std::string& caption, int defaultAnswer) {
    const std::string& cap = caption.empty() ? g_defaultCaption : caption;
    const int def = DefaultAnswerOf(buttons, defaultAnswer);
    // Loaded once, so the null test and the call use the same pointer even if the sink is
    // exchanged in between.
    if (CMessageSink* sink = g_sink.load()) return sink->ShowWithDefault(text, cap, buttons, icon, def);
    std::fprintf(stderr, "[%s] %s\n", cap.c_str(), text.c_str());
    return def;
}
