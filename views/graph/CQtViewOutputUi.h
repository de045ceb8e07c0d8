#pragma once
// The program's CViewOutputUi: the application's printer, Qt's print and
// preview dialogs and the primary screen's measures.
//
// Owns nothing (the printer is the application's, or its own when the
// program runs without one). User-interface thread only.
#include <memory>

#include "views/graph/CViewOutputUi.h"

class CQtViewOutputUi : public CViewOutputUi {
public:
    CQtViewOutputUi();
    ~CQtViewOutputUi() override;
    QPrinter* Printer() override;
    bool RunPrintDialog(QWidget* parent, QPrinter* printer) override;
    void RunPrintPreview(QWidget* parent, QPrinter* printer,
                         const std::function<void(QPrinter*)>& paint) override;
    int ScreenHeight() override;
    int CaptionHeight() override;

private:
    std::unique_ptr<QPrinter> m_ownPrinter;
};
