/*
 * Shows message boxes and turns the clicked button into an ID answer, from whichever thread asks.
 * Both public calls settle a default answer first. On the user-interface thread the box is then
 * shown directly; from another thread it goes through the dispatcher, and the caller gets the
 * answer back from there.
 */
#include "app/CQtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "app/CGuiDispatcher.h"

int CQtMessageSink::Show(const std::string& text, const std::string& caption,
                         MsgButtons buttons, MsgIcon icon) {
    return ShowWithDefault(text, caption, buttons, icon, FirstAnswer(buttons));
}

int CQtMessageSink::ShowWithDefault(const std::string& text, const std::string& caption,
                                    MsgButtons buttons, MsgIcon icon, int defaultAnswer) {
    defaultAnswer = DefaultAnswerOf(buttons, defaultAnswer);
    if (QThread::currentThread() == qApp->thread())
        return ShowHere(text, caption, buttons, icon, defaultAnswer);
    // The answer given when there is no dispatcher to show the box: No where that button is
    // offered, otherwise Cancel, even for a box with only OK.
    int answer = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? IDNO
                                                                                    : IDCANCEL;
    // The lambda holds references to this call's locals and writes the answer into one, so it
    // relies on Send returning only after the box has closed.
    if (CGuiDispatcher* d = CGuiDispatcher::Instance())
        d->Send([&] { answer = ShowHere(text, caption, buttons, icon, defaultAnswer); });
    return answer;
}

int CQtMessageSink::ShowHere(const std::string& text, const std::string& caption,
                             MsgButtons buttons, MsgIcon icon, int defaultAnswer) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (icon) {
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Buttons that are not offered stay null; the default choice and the answer checks below
    // depend on that.
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (buttons) {
        case MsgButtons::Ok:
            ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
            box.setEscapeButton(ok);
            break;
        case MsgButtons::OkCancel:
            ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
        case MsgButtons::YesNo:
            // No escape button is named here; Qt takes the only button with NoRole, so Escape
            // answers No.
            yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
            break;
        case MsgButtons::YesNoCancel:
            yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
    }
    QPushButton* byAnswer = defaultAnswer == IDNO       ? no
                            : defaultAnswer == IDCANCEL ? cancel
                            : defaultAnswer == IDYES    ? yes
                                                        : ok;
    // A default that is not among the buttons falls back to OK, or to Yes in the sets without OK.
    if (!byAnswer) byAnswer = ok ? ok : yes;
    box.setDefaultButton(byAnswer);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The null check on "clicked" matters: without it, no click at all would equal a button that
    // was never made.
    if (clicked && clicked == yes) return IDYES;
    if (clicked && clicked == no) return IDNO;
    if (clicked && clicked == ok) return IDOK;
    // Reached for Cancel and when no button was recorded: Yes/No gives No, a lone OK gives OK, and
    // the other sets give Cancel.
    if (buttons == MsgButtons::YesNo) return IDNO;
    return buttons == MsgButtons::Ok ? IDOK : IDCANCEL;
}
