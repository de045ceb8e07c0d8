/*
 * Applies a dialog template's font, caption and fixed pixel size, and runs modal dialogs through
 * one replaceable hook that is consulted before the ordinary exec() loop.
 */
#include "panels/CDialogTemplate.h"

#include <QDialog>
#include <QString>

QFont DialogUnits::TemplateFont(int pointSize) {
    QFont f(QStringLiteral("宋体"), pointSize);
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("Noto Sans CJK SC")});
    return f;
}

void DialogUnits::SetupDialog(QDialog* dlg, int widthDu, int heightDu, const char* caption, int pointSize) {
    dlg->setWindowTitle(QString::fromUtf8(caption));
    dlg->setFont(TemplateFont(pointSize));
    dlg->setFixedSize(X(widthDu), Y(heightDu));
}

namespace {
ModalDialogHook& Hook() {
    static ModalDialogHook hook;
    return hook;
}
}  // namespace

ModalDialogHook SetModalDialogHook(ModalDialogHook hook) {
    // The old hook is moved out before the new one is stored, so a caller can put it back
    // afterwards.
    ModalDialogHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

int RunModalDialog(QDialog& dlg) {
    if (Hook()) return Hook()(dlg);
    return dlg.exec();
}
