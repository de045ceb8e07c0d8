// The main frame's child windows and its status panes.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "app/CMainFrame.h"
#include "app/CVQ6052App.h"
#include "app/CommandIds.h"

namespace {
// The pane index 1..3 of a pane id or index; 0 for the message pane, -1 for
// anything else.
int PaneIndex(int paneIdOrIndex) {
    if (paneIdOrIndex >= 0 && paneIdOrIndex <= 3) return paneIdOrIndex;
    if (paneIdOrIndex >= ID_INDICATOR_BLOCKS && paneIdOrIndex <= ID_INDICATOR_SHOWN_DATA)
        return paneIdOrIndex - ID_INDICATOR_BLOCKS + 1;
    return -1;
}
}  // namespace

bool CMainFrame::ResetStatusPanes() {
    bool ok = SetPaneText(ID_INDICATOR_BLOCKS, "0");
    ok = SetPaneText(ID_INDICATOR_CURRENT_BLOCK, "0") && ok;
    ok = SetPaneText(ID_INDICATOR_SHOWN_DATA, "1024") && ok;
    return ok;
}

bool CMainFrame::SetPaneText(int paneIdOrIndex, const std::string& text) {
    int i = PaneIndex(paneIdOrIndex);
    QLabel* pane = i == 0 ? m_pMessagePane : i > 0 ? m_pPanes[i - 1] : nullptr;
    if (!pane) return false;
    pane->setText(QString::fromStdString(text));
    return true;
}

std::string CMainFrame::GetPaneText(int paneIdOrIndex) const {
    int i = PaneIndex(paneIdOrIndex);
    QLabel* pane = i == 0 ? m_pMessagePane : i > 0 ? m_pPanes[i - 1] : nullptr;
    return pane ? pane->text().toStdString() : std::string();
}

bool CMainFrame::OpenNewWindow(int templateIndex, const std::string& documentPath) {
    if (!m_pApp || !m_pApp->HasDocTemplate(templateIndex)) return false;
    QMdiSubWindow* child = m_pApp->OpenDocumentFile(templateIndex, documentPath);
    if (!child) return false;
    UpdateDocumentMenus();
    UpdateTitle();
    return true;
}
