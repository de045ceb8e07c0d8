// Message boxes through a sink: tests record what the core would show.
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// One box as the sink received it, after the caption has been settled.
struct Shown {
    std::string text, caption;
    MsgButtons buttons;
    MsgIcon icon;
};

// Stands in for the user: it records each box and replies from a prepared queue. shown and
// defaults grow together, so the same index in both describes the same box.
class RecordingSink : public CMessageSink {
public:
    int Show(const std::string& text, const std::string& caption, MsgButtons buttons,
             MsgIcon icon) override {
        shown.push_back({text, caption, buttons, icon});
        // The marker -1 is no button id, so a box that arrives through Show can't pass for one
        // with a default button.
        defaults.push_back(-1);  // shown without a default button
        return Answer();
    }
    int ShowWithDefault(const std::string& text, const std::string& caption, MsgButtons buttons,
                        MsgIcon icon, int defaultAnswer) override {
        shown.push_back({text, caption, buttons, icon});
        defaults.push_back(defaultAnswer);
        return Answer();
    }
    int Answer() {
        // With no prepared answers left the reply is IDOK, so tests that ignore the answer need
        // not fill the queue.
        if (answers.empty()) return IDOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<Shown> shown;
    std::vector<int> defaults;
    // Consumed from the front, in the order in which the boxes appear.
    std::deque<int> answers;
};

// A sink that overrides Show alone.
class PlainSink : public CMessageSink {
public:
    int Show(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        ++shown;
        return IDNO;
    }
    int shown = 0;
};

// The answers come back in queue order: IDNO, IDYES, then IDOK once the queue is empty. The third
// call passes only a text and so shows the defaults, an Ok button and the warning icon.
TEST(MessageBox, SinkRecordsTextsAndGivesAnswers) {
    RecordingSink sink;
    sink.answers = {IDNO, IDYES};
    // The sink is process-wide and held by pointer, while this one lives on the stack. Each test
    // therefore puts the previous sink back before its own goes out of scope.
    CMessageSink* previous = SetMessageSink(&sink);
    EXPECT_EQ(VQMessageBox("该操作执行后无法恢复，确信要执行该操作", MsgButtons::YesNo,
                           MsgIcon::Question),
              IDNO);
    EXPECT_EQ(VQMessageBox("平滑操作将覆盖原始数据，是否平滑？", MsgButtons::YesNo,
                           MsgIcon::Question, "提示"),
              IDYES);
    EXPECT_EQ(VQMessageBox("另存为文本文件失败"), IDOK);
    ASSERT_EQ(sink.shown.size(), 3u);
    EXPECT_EQ(sink.shown[0].text, "该操作执行后无法恢复，确信要执行该操作");
    EXPECT_EQ(sink.shown[0].caption, GetDefaultMessageCaption());
    EXPECT_EQ(sink.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(sink.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(sink.shown[1].caption, "提示");
    EXPECT_EQ(sink.shown[2].buttons, MsgButtons::Ok);
    EXPECT_EQ(sink.shown[2].icon, MsgIcon::Warning);
    // SetMessageSink returns the sink it replaces, so this both restores the old one and shows
    // that ours was still installed.
    EXPECT_EQ(SetMessageSink(previous), &sink);
}

// The caption is looked up when a box is shown: "x" gets the temporary caption and "y", shown
// after the reset, gets the old one.
TEST(MessageBox, DefaultCaptionIsUsedWhenNoneIsGiven) {
    RecordingSink sink;
    CMessageSink* previous = SetMessageSink(&sink);
    const std::string old = GetDefaultMessageCaption();
    SetDefaultMessageCaption("VKT-3数据采集分析系统");
    VQMessageBox("x");
    SetDefaultMessageCaption(old);
    VQMessageBox("y");
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].caption, "VKT-3数据采集分析系统");
    EXPECT_EQ(sink.shown[1].caption, old);
    SetMessageSink(previous);
}

// With nobody to ask, the call returns at once with the default button: the requested one, or the
// first of the set (IDYES or IDOK) when none is named.
TEST(MessageBox, WithoutASinkTheDefaultAnswerIsGiven) {
    CMessageSink* previous = SetMessageSink(nullptr);
    EXPECT_EQ(VQMessageBox("question", MsgButtons::YesNo), IDYES);
    EXPECT_EQ(VQMessageBox("question", MsgButtons::YesNoCancel), IDYES);
    EXPECT_EQ(VQMessageBox("note", MsgButtons::Ok), IDOK);
    EXPECT_EQ(VQMessageBox("note", MsgButtons::OkCancel), IDOK);
    EXPECT_EQ(VQMessageBox("question", MsgButtons::YesNo, MsgIcon::Question, "", IDNO), IDNO);
    EXPECT_EQ(VQMessageBox("question", MsgButtons::YesNoCancel, MsgIcon::Question, "", IDCANCEL),
              IDCANCEL);
    SetMessageSink(previous);
}

struct DefaultCase {
    MsgButtons buttons;
    // 0 asks for no particular button.
    int requested;
    int expected;  // the default button the sink is given
};

// The sink is told the button Enter presses: the one asked for when the box
// has it, otherwise the first of the set.
TEST(MessageBox, SinkIsGivenTheDefaultButton) {
    const std::vector<DefaultCase> cases = {
        {MsgButtons::YesNo, 0, IDYES},
        {MsgButtons::YesNo, IDNO, IDNO},
        {MsgButtons::YesNo, IDCANCEL, IDYES},  // no such button
        {MsgButtons::YesNoCancel, IDNO, IDNO},
        {MsgButtons::YesNoCancel, IDCANCEL, IDCANCEL},
        {MsgButtons::Ok, IDNO, IDOK},
        {MsgButtons::OkCancel, IDCANCEL, IDCANCEL},
        {MsgButtons::OkCancel, 0, IDOK},
    };
    RecordingSink sink;
    CMessageSink* previous = SetMessageSink(&sink);
    // The queue is empty, so each call returns IDOK; only the defaults recorded by the sink matter
    // here.
    for (const DefaultCase& c : cases) VQMessageBox("q", c.buttons, MsgIcon::Question, "", c.requested);
    SetMessageSink(previous);
    // A fatal check, because the loop below indexes defaults by the positions in cases.
    ASSERT_EQ(sink.defaults.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(sink.defaults[i], cases[i].expected) << i;

    // A sink that knows only Show still shows every box.
    PlainSink plain;
    previous = SetMessageSink(&plain);
    // IDNO is both the requested default and PlainSink's answer, so the return value alone
    // wouldn't prove that the box was shown; the counter below does.
    EXPECT_EQ(VQMessageBox("q", MsgButtons::YesNo, MsgIcon::Question, "", IDNO), IDNO);
    SetMessageSink(previous);
    EXPECT_EQ(plain.shown, 1);
}

}  // namespace
