// The main frame's own command map: the commands this file handles, with
// their update handlers. The frame's other files enter theirs themselves
// (RegisterCommands calls them in turn).
#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "app/CActionCmdUI.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CRecentFileList.h"
#include "app/CVQ6052App.h"
#include "command/CommandIds.h"
#include "model/RunState.h"

void CMainFrame::RegisterCommands() {
    // Device session.
    OnCommand(ID_DETECT_INSTRUMENTS, [this] { OnDetectInstruments(); });
    for (int id : {ID_DETECT_INSTRUMENTS, ID_IMPORT_PROJECT, ID_EXPORT_PROJECT})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateWhenIdle(ui); });
    OnUpdate(ID_FILE_NEW, [this](CCmdUI* ui) { OnUpdateFileNew(ui); });
    // Opening a project would close the one being recorded or played back.
    OnUpdate(ID_FILE_OPEN, [this](CCmdUI* ui) {
        ui->Enable(!g_bSampling && !g_bPlayback && !g_bStopPending && !IsWorkerBusy());
    });

    // The recent-project list fills its menu; its entries' command is handled
    // in CMainFrameProject.cpp.
    OnUpdateRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST,
                  [this](CCmdUI* ui) { OnUpdateRecentProject(ui); });

    OnCommand(ID_APP_EXIT, [this] { close(); });

    // Projects, templates and help (CMainFrameProject.cpp).
    RegisterProjectCommands();

    // New windows and the windows of a layout (CMainFrameWindows.cpp).
    RegisterWindowCommands();

    // Recording, balance and zero, and the commands around them
    // (CMainFrameSampling.cpp).
    RegisterSamplingCommands();

    // Playback (CMainFrameReplay.cpp).
    RegisterPlaybackCommands();

    // The graph views' cursor commands for the active view (CMainFrameCursors.cpp).
    RegisterCursorCommands();

    // The settings dialogs and the pulse-counter window (CMainFrameDialogs.cpp).
    RegisterDialogCommands();

    // Zero-value import and export (CMainFrameZero.cpp).
    RegisterZeroCommands();

    // Virtual channels, rosettes and channel arithmetic (CMainFrameDerived.cpp).
    RegisterDerivedCommands();

    // The bars.
    OnCommand(ID_VIEW_TOOLBAR, [this] {
        bool show = !m_wndToolBar->isVisible();
        for (QToolBar* bar : {m_wndToolBar, m_wndViewToolBar, m_wndSampleToolBar}) bar->setVisible(show);
    });
    OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(m_wndToolBar && m_wndToolBar->isVisible() ? 1 : 0);
    });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(m_wndStatusBar && m_wndStatusBar->isVisible() ? 1 : 0);
    });
    OnCommand(ID_VIEW_PARAM_BAR, [this] { m_wndParamBar->setVisible(!m_wndParamBar->isVisible()); });
    OnUpdate(ID_VIEW_PARAM_BAR, [this](CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(m_wndParamBar && m_wndParamBar->isVisible() ? 1 : 0);
    });

    // The arrangement of the child windows.
    OnCommand(ID_WINDOW_CASCADE, [this] { OnWindowCascade(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { m_pMdiArea->tileSubWindows(); });
    OnCommand(ID_WINDOW_ARRANGE, [this] { OnWindowArrangeIcons(); });
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        OnUpdate(id, [this](CCmdUI* ui) {
            ui->Enable(m_pMdiArea && !m_pMdiArea->subWindowList().isEmpty());
        });
}

void CMainFrame::OnUpdateRecentProject(CCmdUI* cmdUI) {
    CRecentFileList* list = m_pApp ? m_pApp->m_pRecentProjects : nullptr;
    if (!list || IsWorkerBusy() || g_bSampling || g_bPlayback) {
        cmdUI->Enable(false);
        return;
    }
    // The list is put into the menu only when the menu opens.
    auto* item = dynamic_cast<CActionCmdUI*>(cmdUI);
    if (item && item->m_pMenu && cmdUI->m_nID == ID_FILE_MRU_FIRST)
        list->UpdateMenu(item->m_pMenu, item->m_pAction,
                         [this](int id) { return m_pCommands->Action(id); });
    cmdUI->Enable(cmdUI->m_nID - ID_FILE_MRU_FIRST < list->GetCount());
}
