#include "views/graph/CChildFrame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <algorithm>
#include <mutex>

#include "model/CLayoutFile.h"
#include "model/RunState.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

std::function<void(QWidget*)> CChildFrame::s_removeOtherView;

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    const int n = g_nViewCount;
    m_placement.flags = WPF_RESTORETOMAXIMIZED;
    m_placement.showCmd = SW_SHOWNORMAL;
    m_placement.ptMinPosition = POINT{0, 0};
    m_placement.ptMaxPosition = POINT{-1, -1};
    m_placement.rcNormalPosition = RECT{20 * n, 20 * n, 20 * n + 400, 20 * n + 200};
    CGraphViewHost& host = GetGraphViewHost();
    if (host.IsOpeningProjectViews() && !host.GetAppLayoutFile().empty())
        ReadPlacement(host.GetAppLayoutFile(), host.GetViewIndex());
    if (host.IsOpeningLayoutWindows()) ReadPlacement(host.GetLayoutPath(), host.GetViewIndex());
    m_rcRestored = m_placement.rcNormalPosition;
    m_rcCascade = m_placement.rcNormalPosition;
}

CChildFrame::~CChildFrame() {
    // A frame deleted without its close still leaves no dangling entry.
    if (!m_bClosed) OnClose();
}

BOOL CChildFrame::ReadPlacement(const std::string& layoutPath, int index) {
    if (layoutPath.empty()) return FALSE;
    CIniFile ini;
    CLayoutFile::Load(layoutPath, &ini);  // a file that can't be read reads as a missing section
    const std::string section = StrFormat("View%d", index);
    // A layout that keeps this window's place gives its size; without the
    // section the window is placed as a new one.
    if (ini.HasSection(section)) m_bPlacedByLayout = true;
    m_placement.flags = static_cast<unsigned>(ini.GetInt(section, "WindowFlags", 0));
    m_placement.showCmd = static_cast<unsigned>(ini.GetInt(section, "ShowCommand", 0));
    RECT& r = m_placement.rcNormalPosition;
    r.left = ini.GetInt(section, "WindowLeft", 0);
    r.right = ini.GetInt(section, "WindowRight", 400);
    r.top = ini.GetInt(section, "WindowTop", 0);
    r.bottom = ini.GetInt(section, "WindowBottom", 200);
    return TRUE;
}

BOOL CChildFrame::Create(QWidget* view, QMdiArea* area) {
    if (g_nViewCount >= kMaxGraphViews || g_nCompressViewCount >= kMaxCompressViews) return FALSE;
    if (!view || !area) return FALSE;
    setWidget(view);
    area->addSubWindow(this);
    if (!m_bPlacedByLayout) PlaceInArea(area);
    const RECT& r = m_placement.rcNormalPosition;
    // A rectangle turned inside out still gives a window that can be seen.
    const int w = r.right > r.left ? r.right - r.left : 400;
    const int h = r.bottom > r.top ? r.bottom - r.top : 200;
    setGeometry(r.left, r.top, w, h);
    m_rcRestored = RECT{r.left, r.top, r.left + w, r.top + h};
    return TRUE;
}

void CChildFrame::PlaceInArea(QMdiArea* area) {
    // 400 x 200 leaves a graph of 335 x 160 pixels, too small for its labels
    // and boxes: a window no layout places takes a quarter of the area (the
    // area tiled by four), and never less than the cascade's size.
    const QSize space = area->viewport() ? area->viewport()->size() : area->size();
    const RECT& c = m_rcCascade;
    const int w = std::max(c.right - c.left, space.width() / 2);
    const int h = std::max(c.bottom - c.top, space.height() / 2);
    // The cascade step stays; a window that would reach past the area's
    // right or bottom edge starts the cascade again from the corner.
    auto start = [](int offset, int size, int room) {
        const int span = room - size;
        return span > 0 ? offset % (span + 1) : 0;
    };
    const int x = start(c.left, w, space.width());
    const int y = start(c.top, h, space.height());
    m_placement.rcNormalPosition = RECT{x, y, x + w, y + h};
    // A window opened before the program's window is on the screen (the
    // first one at the start) sees the area at its size of then, and the
    // area gets its size in steps as the window is shown and maximised: the
    // window takes its place again at each, until the user moves or sizes it.
    if (!m_bAreaWatched && area->viewport() && !area->window()->isVisible()) {
        m_bAreaWatched = true;
        area->viewport()->installEventFilter(this);
    }
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    auto* area = qobject_cast<QMdiArea*>(mdiArea());
    if (m_bAreaWatched && area && watched == area->viewport() && event->type() == QEvent::Resize) {
        const RECT& r = m_placement.rcNormalPosition;
        const bool untouched =
            !isMaximized() && !isMinimized() &&
            geometry() == QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (!untouched) {
            m_bAreaWatched = false;
            area->viewport()->removeEventFilter(this);
        } else {
            PlaceInArea(area);
            const RECT& p = m_placement.rcNormalPosition;
            setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

int CChildFrame::OnCreate() {
    if (CVQ6052View* view = GetGraphView()) return view->OnCreate();
    return 0;
}

void CChildFrame::OnClose() {
    m_bClosed = true;
    try {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        bool removed = false;
        if (CVQ6052View* view = GetGraphView()) {
            for (int i = 0; i < g_nViewCount; ++i) {
                if (g_pViews[i] == view) {
                    removed = RemoveRegistryEntry(g_pViews, &g_nViewCount, i);
                    break;
                }
            }
        }
        // A view of another kind (the overview, itself a graph widget) is
        // taken out of its own registry.
        if (!removed && s_removeOtherView && widget()) s_removeOtherView(widget());
    } catch (...) {
        // The lock is left; the frame closes whatever happened.
    }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    OnClose();
    if (m_pDocument) m_pDocument->OnCloseDocument();
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::RememberRestoredRect() {
    if (isMaximized() || isMinimized() || isShaded()) return;
    const QRect g = geometry();
    m_rcRestored = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void CChildFrame::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    RememberRestoredRect();
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    RememberRestoredRect();
}

WINDOWPLACEMENT CChildFrame::GetWindowPlacement() const {
    WINDOWPLACEMENT wp = m_placement;
    wp.showCmd = isMaximized() ? SW_SHOWMAXIMIZED : isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    wp.rcNormalPosition = m_rcRestored;
    return wp;
}

CVQ6052View* CChildFrame::GetGraphView() const { return qobject_cast<CVQ6052View*>(widget()); }

void CChildFrame::SetDocument(CVQ6052Doc* doc) {
    m_pDocument = doc;
    if (doc) {
        doc->setParent(this);
        doc->SetFrame(this);
    }
}

CChildFrame* CChildFrame::OpenGraphWindow(QMdiArea* area, const std::string& documentPath) {
    return OpenViewWindow(
        area, documentPath,
        [](const CGraphViewState* active) { return CVQ6052View::CreateObject(active); },
        [](CVQ6052View* view) { return view->OnCreate(); });
}

CChildFrame* CChildFrame::OpenViewWindow(QMdiArea* area, const std::string& documentPath,
                                         const ViewFactory& makeView,
                                         const ViewRegistration& registerView) {
    if (!area || !makeView || !registerView) return nullptr;
    auto* doc = new CVQ6052Doc;
    const bool opened = documentPath.empty() ? doc->OnNewDocument() : doc->OnOpenDocument(documentPath);
    if (!opened) {
        delete doc;
        return nullptr;
    }
    auto* frame = new CChildFrame;
    frame->SetDocument(doc);
    if (g_nViewCount >= kMaxGraphViews || g_nCompressViewCount >= kMaxCompressViews) {
        delete frame;  // the document goes with it
        return nullptr;
    }
    // The appearance of the active graph window, never that of an overview
    // (which is a graph widget too, with colours of its own).
    const CGraphViewState* active = nullptr;
    if (QMdiSubWindow* sub = area->activeSubWindow())
        active = qobject_cast<CVQ6052View*>(sub->widget());
    if (active && IsOverviewView(active)) active = nullptr;
    CVQ6052View* view = makeView(active);
    if (!view) {  // refused before its frame is shown
        delete frame;
        return nullptr;
    }
    view->SetDocument(doc);
    if (!frame->Create(view, area)) {
        delete view;
        delete frame;
        return nullptr;
    }
    if (registerView(view) < 0) {
        area->removeSubWindow(frame);
        delete frame;
        return nullptr;
    }
    view->OnInitialUpdate();
    const unsigned cmd = frame->m_placement.showCmd;
    if (cmd == SW_SHOWMAXIMIZED)
        frame->showMaximized();
    else if (cmd == SW_SHOWMINIMIZED)
        frame->showMinimized();
    else
        frame->show();
    return frame;
}
