// The main frame's child windows and its status panes.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CMainFrameGraphHost.h"
#include "app/CVQ6052App.h"
#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/CLayoutFile.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"

namespace {
// The pane index 1..3 of a pane id or index; 0 for the message pane, -1 for
// anything else.
int PaneIndex(int paneIdOrIndex) {
    // Plain indexes are tested first, then the id range, which must run without gaps:
    // ID_INDICATOR_BLOCKS gives 1 and the id two above it gives 3.
    if (paneIdOrIndex >= 0 && paneIdOrIndex <= 3) return paneIdOrIndex;
    if (paneIdOrIndex >= ID_INDICATOR_BLOCKS && paneIdOrIndex <= ID_INDICATOR_SHOWN_DATA)
        return paneIdOrIndex - ID_INDICATOR_BLOCKS + 1;
    return -1;
}
}  // namespace

bool CMainFrame::ResetStatusPanes() {
    bool ok = SetPaneText(ID_INDICATOR_BLOCKS, "0");
    // The call stands before "&& ok" so that a pane is still set after an earlier one has failed.
    ok = SetPaneText(ID_INDICATOR_CURRENT_BLOCK, "0") && ok;
    ok = SetPaneText(ID_INDICATOR_SHOWN_DATA, "1024") && ok;
    return ok;
}

bool CMainFrame::SetPaneText(int paneIdOrIndex, const std::string& text) {
    int i = PaneIndex(paneIdOrIndex);
    // Index 0 is the message pane and 1..3 map to m_pPanes[0..2]. An unknown id (-1) ends as null,
    // like a pane that has not been made, and the method returns false.
    QLabel* pane = i == 0 ? m_pMessagePane : i > 0 ? m_pPanes[i - 1] : nullptr;
    if (!pane) return false;
    pane->setText(QString::fromStdString(text));
    return true;
}

std::string CMainFrame::GetPaneText(int paneIdOrIndex) const {
    int i = PaneIndex(paneIdOrIndex);
    QLabel* pane = i == 0 ? m_pMessagePane : i > 0 ? m_pPanes[i - 1] : nullptr;
    // An unknown or unmade pane reads as an empty string, the same as a pane with no text.
    return pane ? pane->text().toStdString() : std::string();
}

// The menus and the title are refreshed only once a child window exists. Exceptions are not caught
// here; the callers handle them, each with its own cleanup.
bool CMainFrame::OpenNewWindow(int templateIndex, const std::string& documentPath) {
    if (!m_pApp || !m_pApp->HasDocTemplate(templateIndex)) return false;
    QMdiSubWindow* child = m_pApp->OpenDocumentFile(templateIndex, documentPath);
    if (!child) return false;
    UpdateDocumentMenus();
    UpdateTitle();
    return true;
}

// ---------------------------------------------------------------- window commands

void CMainFrame::RegisterWindowCommands() {
    // The host is made only when the frame has no direct child of that type yet.
    if (!findChild<CMainFrameGraphHost*>(QString(), Qt::FindDirectChildrenOnly))
        new CMainFrameGraphHost(*this);
    OnCommand(ID_WINDOW_NEW, [this] { OnNewWindow(); });
    OnUpdate(ID_WINDOW_NEW, [this](CCmdUI* ui) { OnUpdateNewWindow(ui); });
    OnCommand(ID_NEW_BAR_WINDOW, [this] { OnNewBarWindow(); });
    OnUpdate(ID_NEW_BAR_WINDOW, [this](CCmdUI* ui) {
        ui->Enable(m_pApp && m_pApp->HasDocTemplate(CVQ6052App::kBarTemplate));
    });
    OnCommand(ID_OVERVIEW_WINDOW, [this] { OnOverviewWindow(); });
    OnUpdate(ID_OVERVIEW_WINDOW, [this](CCmdUI* ui) { OnUpdateOverviewWindow(ui); });
}

namespace {
constexpr const char* kOutOfMemory = "内存不足，请关闭其它一些程序";
}  // namespace

void CMainFrame::OnNewWindow() {
    m_bCreatingView = true;
    // The count before the call is also the registry index the new view would take. If it was 2
    // and has become 3 when memory runs out, g_pViews[2] is the view of the failed window.
    const int oldCount = g_nViewCount;
    try {
        if (!OpenNewWindow(CVQ6052App::kGraphTemplate))
            VQMessageBox(kOutOfMemory, MsgButtons::Ok, MsgIcon::Error);
    } catch (const std::bad_alloc&) {
        // If the count has not grown, the failure came before the view was registered and there is
        // nothing to close here. Otherwise the view's parent frame is closed before the message
        // appears.
        if (oldCount < g_nViewCount && g_pViews[oldCount]) {
            if (QWidget* frame = g_pViews[oldCount]->parentWidget()) frame->close();
        }
        VQMessageBox(kOutOfMemory, MsgButtons::Ok, MsgIcon::Error);
    }
    m_bCreatingView = false;
}

void CMainFrame::OnWindowCascade() {
    if (!m_pMdiArea) return;
    // Back to front, so that the active window ends in front at the end of
    // the cascade.
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::StackingOrder))
        if (w->isVisible() && !w->isMinimized()) windows.push_back(w);
    if (windows.empty()) return;
    // Taken before the loop, which raises every listed window in turn; the active one is put back
    // in front at the end.
    QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
    const QSize space = m_pMdiArea->viewport()->size();
    QStyleOptionTitleBar option;
    option.initFrom(windows.front());
    // One title bar per step leaves the title of each window visible under the next; 10 pixels is
    // the least offset, whatever the style reports.
    const int step = std::max(
        10, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, windows.front()));
    const int n = static_cast<int>(windows.size());
    // Each window as large as the cascade leaves room for; a long cascade
    // does not shrink them below a size that shows a graph.
    const int w = std::max(std::min(space.width(), 400), space.width() - (n - 1) * step);
    // With 5 windows, a step of 30 and 800 pixels of height, this gives 800 - 120 = 680. With 30
    // windows the difference would be negative, so the height stays at 200.
    const int h = std::max(std::min(space.height(), 200), space.height() - (n - 1) * step);
    // The room is the largest offset at which a window still fits inside the viewport.
    const int roomX = std::max(0, space.width() - w), roomY = std::max(0, space.height() - h);
    for (int k = 0; k < n; ++k) {
        QMdiSubWindow* window = windows[static_cast<size_t>(k)];
        // A maximized window must return to its normal state before it takes the cascade's
        // geometry.
        if (window->isMaximized()) window->showNormal();
        // Offsets wrap round when the room is used up. With a room of 600 and a step of 30, window
        // 20 sits at 600, flush with the edge, and window 21 at 630 % 601 = 29. The + 1 is what
        // lets the offset reach 600 itself.
        const int x = roomX > 0 ? (k * step) % (roomX + 1) : 0;
        const int y = roomY > 0 ? (k * step) % (roomY + 1) : 0;
        window->setGeometry(x, y, w, h);
        window->raise();
    }
    if (active && !active->isMinimized()) {
        active->raise();
        m_pMdiArea->setActiveSubWindow(active);
    }
}

void CMainFrame::OnWindowArrangeIcons() {
    if (!m_pMdiArea) return;
    const QSize space = m_pMdiArea->viewport()->size();
    // y starts at the bottom edge and "first" forces a row to begin with the first icon. In an
    // area 500 wide and 600 high, icons of 160 by 30 stand three to a row at y = 570, and the
    // fourth starts a row at y = 540.
    int x = 0, y = space.height();
    bool first = true;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || !window->isMinimized()) continue;
        const QSize size = window->size();
        if (first || x + size.width() > space.width()) {
            // A new row above the last one.
            x = 0;
            y -= size.height();
            first = false;
        }
        // Rows that would rise above the area are held at its top edge.
        window->move(x, std::max(0, y));
        x += size.width();
    }
}

void CMainFrame::OnUpdateNewWindow(CCmdUI* cmdUI) {
    // Once the registry holds kMaxGraphViews views the command is off in both cases. Without an
    // open project there must also be at least one detected channel.
    const bool room = g_nViewCount < kMaxGraphViews;
    if (m_bProjectOpen)
        cmdUI->Enable(room);
    else
        cmdUI->Enable(room && g_detectedChannelCount > 0);
}

void CMainFrame::OnNewBarWindow() {
    // A missing template ends the command silently here; otherwise OpenNewWindow would return
    // false for it and the memory message would appear.
    if (!m_pApp || !m_pApp->HasDocTemplate(CVQ6052App::kBarTemplate)) return;
    m_bCreatingView = true;
    try {
        if (!OpenNewWindow(CVQ6052App::kBarTemplate))
            VQMessageBox(kOutOfMemory, MsgButtons::Ok, MsgIcon::Error);
    } catch (const std::bad_alloc&) {
        // The bar-indicator window's own creation closes what it made.
        VQMessageBox(kOutOfMemory, MsgButtons::Ok, MsgIcon::Error);
    }
    m_bCreatingView = false;
}

// Same course as the bar window's command: template check, creation flag, then one message for a
// failed or throwing creation.
void CMainFrame::OnOverviewWindow() {
    if (!m_pApp || !m_pApp->HasDocTemplate(CVQ6052App::kOverviewTemplate)) return;
    m_bCreatingView = true;
    try {
        if (!OpenNewWindow(CVQ6052App::kOverviewTemplate))
            VQMessageBox(kOutOfMemory, MsgButtons::Ok, MsgIcon::Error);
    } catch (const std::bad_alloc&) {
        // The overview window's own creation closes what it made.
        VQMessageBox(kOutOfMemory, MsgButtons::Ok, MsgIcon::Error);
    }
    m_bCreatingView = false;
}

void CMainFrame::OnUpdateOverviewWindow(CCmdUI* cmdUI) {
    // The overview window is offered only while sampling runs.
    cmdUI->Enable(g_bSampling && m_pApp && m_pApp->HasDocTemplate(CVQ6052App::kOverviewTemplate));
}

bool CMainFrame::OpenLayoutWindows(const std::string& path) {
    if (path.empty() || !FileExists(path)) return false;
    try {
        ClearReadOnlyAttribute(path);
        // Both view counts go back to zero and the path is stored before any window is made, since
        // the views read the layout while they are being created.
        g_nViewCount = 0;
        g_nBarViewCount = 0;
        m_strLayoutPath = path;
        // A count of zero opens no window and still returns true; a count above kMaxGraphViews is
        // cut off by the loop.
        const int count = CLayoutFile::ReadViewCount(path);
        {
            // Each view reads its own section and its frame its placement;
            // the lock is taken again by every view's registration.
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            m_bOpeningLayoutWindows = true;
            m_bCreatingView = true;
            for (int i = 0; i < count && i < kMaxGraphViews; ++i) {
                // Set before the window is made, so that the new view can tell which section is
                // its own. The result of OpenNewWindow is not used: one window that fails to open
                // does not stop the rest.
                m_nViewIndex = i;
                OpenNewWindow(CVQ6052App::kGraphTemplate);
            }
            m_bOpeningLayoutWindows = false;
            m_bCreatingView = false;
        }
        RepaintBars();
        return true;
    } catch (const std::exception&) {
        // A throw skips the resets above, so both flags are cleared again here; the lock has
        // already been released by unwinding. Windows opened before the throw stay open.
        m_bOpeningLayoutWindows = false;
        m_bCreatingView = false;
        return false;
    }
}
