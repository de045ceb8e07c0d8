/*
 * Returns the existing application, or makes one that is never deleted.
 */
#include "support/TestApplication.h"

#include <errno.h>

#include <QApplication>
#include <QByteArray>

QApplication& TestApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    // Must precede the constructor, which reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QApplication keeps referring to argc and argv.
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    return *new QApplication(argc, argv);
}
