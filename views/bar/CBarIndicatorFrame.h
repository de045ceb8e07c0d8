#pragma once
// The MDI child frame of a bar-indicator view: refuses a fifth bar view,
// cascades 20 pixels per open bar view, and takes its view out of
// g_pBarViews when it closes (the later entries move down).
//
// Owns its view widget and its document (deleted with the frame).
// Threads: user-interface thread only; the registry change on close holds
// g_csData.
#include <QMdiSubWindow>
#include <string>

#include "views/core/GdiBool.h"

class QMdiArea;
class CBarIndicatorView;
class CVQ6052Doc;

class CBarIndicatorFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CBarIndicatorFrame(QWidget* parent = nullptr);
    ~CBarIndicatorFrame() override;

    // FALSE while 4 bar views are registered; otherwise takes the view and
    // enters the MDI area.
    BOOL Create(CBarIndicatorView* view, QMdiArea* area);
    // The frame's creation: -1 while 4 bar views are registered, else the
    // view's window creation (its registration).
    int OnCreate();
    // Removes the frame's view from g_pBarViews under g_csData.
    void OnClose();

    CBarIndicatorView* GetBarView() const;
    CVQ6052Doc* GetDocument() const { return m_pDocument; }

    // The bar-indicator document template: document, frame and view for a
    // document path ("" for a new document). nullptr when the window is
    // refused (4 bar views open, the document's file not readable); nothing
    // is left behind then.
    static CBarIndicatorFrame* OpenBarWindow(QMdiArea* area, const std::string& documentPath);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CVQ6052Doc* m_pDocument = nullptr;
    bool m_bClosed = false;
};
