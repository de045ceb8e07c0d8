/*
 * Supplies the printer, the print dialogs and the screen measures through Qt. GetViewOutputUi
 * returns the object installed with SetViewOutputUi, or a built-in Qt one while none is installed.
 */
#include "views/graph/CQtViewOutputUi.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>

#include "platform/MessageBox.h"
#include "views/graph/CGraphFrameHost.h"

namespace {
CViewOutputUi* g_pViewOutputUi = nullptr;
}  // namespace

CViewOutputUi& GetViewOutputUi() {
    static CQtViewOutputUi qtUi;
    return g_pViewOutputUi ? *g_pViewOutputUi : qtUi;
}

CViewOutputUi* SetViewOutputUi(CViewOutputUi* ui) {
    CViewOutputUi* previous = g_pViewOutputUi;
    g_pViewOutputUi = ui;
    return previous;
}

// Defined here, where QPrinter is a complete type, as the unique_ptr member needs in order to
// delete it.
CQtViewOutputUi::CQtViewOutputUi() = default;
CQtViewOutputUi::~CQtViewOutputUi() = default;

QPrinter* CQtViewOutputUi::Printer() {
    // The application's printer carries the print setup's choices.
    if (CGraphFrameHost* frame = GetGraphFrameHost())
        if (QPrinter* printer = frame->Printer()) return printer;
    // Made on first need and then kept, so later calls without a frame printer get the same object
    // with its settings.
    if (!m_ownPrinter) m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_ownPrinter.get();
}

bool CQtViewOutputUi::RunPrintDialog(QWidget* parent, QPrinter* printer) {
    QPrintDialog dlg(printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

void CQtViewOutputUi::RunPrintPreview(QWidget* parent, QPrinter* printer,
                                      const std::function<void(QPrinter*)>& paint) {
    QPrintPreviewDialog dlg(printer, parent);
    // Capturing paint by reference holds because exec() blocks until the preview closes, and dlg
    // is destroyed before this function returns.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&paint](QPrinter* p) { paint(p); });
    dlg.exec();
}

int CQtViewOutputUi::ScreenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

int CQtViewOutputUi::CaptionHeight() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}
