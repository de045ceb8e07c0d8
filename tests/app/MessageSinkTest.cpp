// The program's message boxes as the user meets them: the box shows the
// default button the caller named, and Enter presses that button.
#include "ShellTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/CQtMessageSink.h"

namespace {

struct EnterCase {
    MsgButtons buttons;
    int requested;
    const char* defaultText;  // the button that must be the default
    int answer;               // what Enter gives
};

// Presses Enter on the box once it is up and notes its default button.
void PressEnterOnNextBox(std::string* defaultText) {
    QTimer::singleShot(0, [defaultText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Not up yet: look again once the box's own loop runs.
            PressEnterOnNextBox(defaultText);
            return;
        }
        if (QPushButton* b = box->defaultButton()) *defaultText = b->text().toStdString();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    });
}

TEST(QtMessageSink, EnterPressesTheDefaultButtonTheCallerNamed) {
    TestApplication();
    const std::vector<EnterCase> cases = {
        {MsgButtons::YesNoCancel, IDNO, "否(&N)", IDNO},
        {MsgButtons::YesNo, IDNO, "否(&N)", IDNO},
        {MsgButtons::YesNo, 0, "是(&Y)", IDYES},
        {MsgButtons::YesNoCancel, IDCANCEL, "取消", IDCANCEL},
        {MsgButtons::OkCancel, 0, "确定", IDOK},
    };
    CQtMessageSink sink;
    CMessageSink* previous = SetMessageSink(&sink);
    for (const EnterCase& c : cases) {
        std::string shownDefault;
        PressEnterOnNextBox(&shownDefault);
        const int answer = VQMessageBox("您没有建立新项目，是否覆盖原来的项目", c.buttons,
                                        MsgIcon::Question, "操作确认", c.requested);
        EXPECT_EQ(shownDefault, c.defaultText) << c.defaultText;
        EXPECT_EQ(answer, c.answer) << c.defaultText;
    }
    SetMessageSink(previous);
}

}  // namespace
