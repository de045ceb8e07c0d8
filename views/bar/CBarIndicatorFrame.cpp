/*
 * Opens, places and closes the MDI window of a bar-indicator view. OpenBarWindow builds document,
 * frame and view in that order and calls Create before OnCreate, because OnCreate reaches the view
 * through the frame's widget. Closing goes through OnClose, which takes the view out of the
 * registry that the bar views share; closeEvent calls it, or else the destructor.
 */
#include "views/bar/CBarIndicatorFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <mutex>

#include "model/RunState.h"
#include "views/bar/CBarIndicatorView.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/graph/ViewRegistry.h"

CBarIndicatorFrame::CBarIndicatorFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}

CBarIndicatorFrame::~CBarIndicatorFrame() {
    // A frame deleted without a close event, as after a failed OnCreate, must still leave the
    // registry. Its widget is alive here, since Qt's base destructors run later.
    if (!m_bClosed) OnClose();
}

BOOL CBarIndicatorFrame::Create(CBarIndicatorView* view, QMdiArea* area) {
    if (g_nBarViewCount >= kMaxBarViews || !view || !area) return FALSE;
    setWidget(view);
    area->addSubWindow(this);
    const int n = g_nBarViewCount;
    setGeometry(20 * n, 20 * n, 660, 300);
    return TRUE;
}

int CBarIndicatorFrame::OnCreate() {
    if (g_nBarViewCount >= kMaxBarViews) return -1;
    if (CBarIndicatorView* view = GetBarView()) return view->OnCreate();
    return 0;
}

void CBarIndicatorFrame::OnClose() {
    m_bClosed = true;
    try {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        CBarIndicatorView* view = GetBarView();
        // Only an entry that is this frame's goes: a frame whose view never
        // got registered leaves the others' count alone.
        for (int i = 0; view && i < g_nBarViewCount && i < kMaxBarViews; ++i)
            if (g_pBarViews[i] == view) {
                RemoveRegistryEntry(g_pBarViews, &g_nBarViewCount, i);
                break;
            }
    } catch (...) {
        // The lock is left; the frame closes whatever happened.
    }
}

void CBarIndicatorFrame::closeEvent(QCloseEvent* event) {
    OnClose();
    if (m_pDocument) m_pDocument->OnCloseDocument();
    QMdiSubWindow::closeEvent(event);
}

CBarIndicatorView* CBarIndicatorFrame::GetBarView() const {
    return qobject_cast<CBarIndicatorView*>(widget());
}

CBarIndicatorFrame* CBarIndicatorFrame::OpenBarWindow(QMdiArea* area, const std::string& documentPath) {
    if (!area || g_nBarViewCount >= kMaxBarViews) return nullptr;
    auto* doc = new CVQ6052Doc;
    const bool opened = documentPath.empty() ? doc->OnNewDocument() : doc->OnOpenDocument(documentPath);
    if (!opened) {
        delete doc;
        return nullptr;
    }
    auto* frame = new CBarIndicatorFrame;
    frame->m_pDocument = doc;
    // As the frame's child the document is deleted with it, so the failure paths below do not
    // delete it themselves.
    doc->setParent(frame);
    doc->SetFrame(frame);
    auto* view = new CBarIndicatorView;
    view->SetDocument(doc);
    if (!frame->Create(view, area)) {
        // Create returns FALSE before setWidget, so the view has no parent yet and would outlive
        // the frame.
        delete view;
        delete frame;
        return nullptr;
    }
    if (frame->OnCreate() < 0) {
        area->removeSubWindow(frame);
        delete frame;
        return nullptr;
    }
    doc->SetTitle(CBarIndicatorView::kTitle);
    frame->show();
    return frame;
}
