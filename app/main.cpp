// VQ6052: the program's entry. Makes the Qt application, the dispatcher that
// carries the worker threads' reports to this thread, the message boxes, and
// then the application object, whose start-up decides whether the program
// runs.
#include <QApplication>
#include <QIcon>

#include "app/CGuiDispatcher.h"
#include "app/CQtMessageSink.h"
#include "app/CToolIcons.h"
#include "app/CVQ6052App.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Qt has set the user's locale; numbers keep C rules in every library.
    UseCNumericLocale();
    QApplication::setApplicationName(QStringLiteral("VQ6052"));
    QApplication::setWindowIcon(CToolIcons::AppIcon());
    // The user interface is Chinese, Qt's own dialogs and buttons too.
    CVQ6052App::LoadQtTranslation(&qapp);

    CGuiDispatcher dispatcher;
    CQtMessageSink sink;
    SetMessageSink(&sink);
    SetDefaultMessageCaption("VQ6052");

    int code = 0;
    {
        CVQ6052App app(std::string(), CVQ6052App::JoinCommandLine(argc, argv));
        if (!app.InitInstance()) {
            app.ExitInstance(0);
            SetMessageSink(nullptr);
            return 0;
        }
        // The program ends when the main window has closed.
        code = QApplication::exec();
        code = app.ExitInstance(code);
    }
    SetMessageSink(nullptr);
    return code;
}
