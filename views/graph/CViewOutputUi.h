#pragma once
// What the graph view's print and bitmap commands ask of the user interface:
// the printer and its dialogs, the print preview and the screen measures of
// the page layout. (The bitmap's file dialog goes through the shell's,
// shell/CShellServices.h.)
//
// The program uses CQtViewOutputUi; tests install one that answers from a
// script, so no dialog ever blocks a test. Owns nothing.
//
// Threads: user-interface thread only (the commands run there).
#include <functional>
#include <string>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

class CViewOutputUi {
public:
    virtual ~CViewOutputUi() = default;

    // The program's printer (kept between jobs, set up by print setup).
    virtual QPrinter* Printer() = 0;
    // The print dialog; true when the user chose to print.
    virtual bool RunPrintDialog(QWidget* parent, QPrinter* printer) = 0;
    // The preview window; it calls paint for every page it shows.
    virtual void RunPrintPreview(QWidget* parent, QPrinter* printer,
                                 const std::function<void(QPrinter*)>& paint) = 0;
    // SM_CYSCREEN and SM_CYCAPTION.
    virtual int ScreenHeight() = 0;
    virtual int CaptionHeight() = 0;
};

// The installed one, or the program's Qt one. Set returns the previous one
// (nullptr: the Qt one was in use).
CViewOutputUi& GetViewOutputUi();
CViewOutputUi* SetViewOutputUi(CViewOutputUi* ui);
