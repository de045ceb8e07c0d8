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

int VQMessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                 const std::string& caption) {
    const std::string& cap = caption.empty() ? g_defaultCaption : caption;
    if (CMessageSink* sink = g_sink.load()) return sink->Show(text, cap, buttons, icon);
    std::fprintf(stderr, "[%s] %s\n", cap.c_str(), text.c_str());
    switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return IDYES;
        default: return IDOK;
    }
}
