#pragma once
// The one QApplication of a test program, made on first use (offscreen
// unless QT_QPA_PLATFORM says otherwise) and kept for the whole process. An
// application made before is used as it is.
//
// Threads: the test's main thread.
class QApplication;

QApplication& TestApplication();
