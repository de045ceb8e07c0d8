#pragma once
// The MDI child frame of a graph view or an overview view: places itself in
// a cascade (20 pixels per open graph view, half the MDI area wide and high
// and at least 400 x 200, kept inside the area) or at the placement a layout
// file keeps for it, refuses a ninth view of either kind, and removes its
// view from the registry when it closes. The placement it reports (for the
// layout file) is its restored rectangle, also while it is maximised.
//
// Owns its view widget and its document (deleted with the frame).
// Threads: user-interface thread only; the registry change on close holds
// g_csData.
#include <QMdiSubWindow>
#include <functional>
#include <string>

#include "views/core/GdiBool.h"

class QMdiArea;
class CGraphViewState;
class CVQ6052Doc;
class CVQ6052View;

// Placement flags and show commands with the values the layout file keeps.
constexpr unsigned WPF_RESTORETOMAXIMIZED = 2;
constexpr unsigned SW_SHOWNORMAL = 1;
constexpr unsigned SW_SHOWMINIMIZED = 2;
constexpr unsigned SW_SHOWMAXIMIZED = 3;

struct WINDOWPLACEMENT {
    unsigned length = 44;
    unsigned flags = 0;
    unsigned showCmd = SW_SHOWNORMAL;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;  // MDI client coordinates, right and bottom exclusive
};

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // The cascade placement for the views open now; then, while the main
    // frame opens a project's windows or a layout's, the placement that the
    // layout file keeps for the view being made.
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

    // FALSE when 8 graph views or 8 overview views are registered; otherwise
    // takes the view, enters the MDI area and applies the placement.
    BOOL Create(QWidget* view, QMdiArea* area);
    // The view's window creation (registration); -1 on failure.
    int OnCreate();
    // Removes the frame's view from its registry under g_csData.
    void OnClose();
    // Section "View<index>" of a layout file: WindowFlags, ShowCommand and the
    // restored rectangle. FALSE for an empty path.
    BOOL ReadPlacement(const std::string& layoutPath, int index);
    const WINDOWPLACEMENT& GetPlacement() const { return m_placement; }
    // The placement now: show command and the restored rectangle.
    WINDOWPLACEMENT GetWindowPlacement() const;

    CVQ6052View* GetGraphView() const;
    CVQ6052Doc* GetDocument() const { return m_pDocument; }
    void SetDocument(CVQ6052Doc* doc);

    // The graph document template: document, frame and graph view for a
    // document path ("" for a new document), appearance from the active
    // graph view of the area. nullptr when the window is refused (registry
    // full, the document's file not readable, the view's live buffers not
    // available, registration failed); nothing is left behind then.
    static CChildFrame* OpenGraphWindow(QMdiArea* area, const std::string& documentPath);
    // The same for any view of a child frame (the overview's template):
    // makeView is given the active graph view and returns the constructed
    // view, or nullptr when it is refused; registerView is its window
    // creation (the registry entry: 0, or -1 when it failed).
    using ViewFactory = std::function<CVQ6052View*(const CGraphViewState* activeView)>;
    using ViewRegistration = std::function<int(CVQ6052View* view)>;
    static CChildFrame* OpenViewWindow(QMdiArea* area, const std::string& documentPath,
                                       const ViewFactory& makeView,
                                       const ViewRegistration& registerView);

    // How a frame removes a view that is not a graph view (the overview's
    // registry); set by the overview window (CVQ6052COMPRESSView.cpp).
    static std::function<void(QWidget* view)> s_removeOtherView;

protected:
    // The area's first real size, for a window placed before it had it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RememberRestoredRect();
    // The size and place of a window no layout places, from the area it
    // opens in.
    void PlaceInArea(QMdiArea* area);

    WINDOWPLACEMENT m_placement;
    RECT m_rcRestored;
    CVQ6052Doc* m_pDocument = nullptr;
    bool m_bClosed = false;
    bool m_bPlacedByLayout = false;  // the placement came from a layout file
    RECT m_rcCascade;                // the cascade place of a new window
    bool m_bAreaWatched = false;     // waits for the area's real size
};
