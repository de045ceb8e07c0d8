#pragma once
// The docked channel-parameter bar "通道参数栏": a grid of the active
// channels' parameters with three tabs at its bottom (" 通道参数",
// " 应变应力", "警戒参数"), an edit box and a drop-down list that open over
// the clicked cell, and a context menu with "剩余通道重复一致" (command 33013).
//
// The rules live in CChannelParamBarCore; this widget shows the core's grid
// and editors and hands it the user's clicks, keys, scrolling and editor
// results. Owns the core and the host it was given.
//
// User-interface thread only. While a recording or playback runs no editor
// opens; the grid can still be read, scrolled and switched between tabs.
#include <QWidget>
#include <memory>

#include "panels/core/CChannelParamBarCore.h"

class QComboBox;
class QLineEdit;
class QTabBar;
class QTableWidget;

class CChannelParamBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 202;
    static constexpr int kTabId = 1210;
    static constexpr int kGridId = 1211;
    static constexpr int kListId = 1166;
    static constexpr int kEditId = 1187;
    static constexpr int kRepeatCommand = 33013;

    explicit CChannelParamBar(std::unique_ptr<CChannelParamHost> host, QWidget* parent = nullptr);
    ~CChannelParamBar() override;

    // After the channel set, the project or the channel table changed.
    void Refresh();

    CChannelParamBarCore& Core() { return *m_pCore; }
    QTableWidget* Grid() const { return m_pGrid; }
    QTabBar* Tabs() const { return m_pTabs; }
    QLineEdit* Edit() const { return m_pEdit; }
    QComboBox* List() const { return m_pList; }
    // The context menu's item, for the tests: toggles the repeat mode.
    void OnRepeatForRemaining();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildTabs();
    // Brings the grid and the editors in line with the core.
    void Sync();
    void RenderGrid();
    void PlaceEditor(QWidget* editor);
    // Reads the grid's selection into the core's terms and runs a click or a
    // double-click.
    void ForwardClick(bool doubleClick);
    // The open edit's text goes to the core (an empty text cancels).
    void CommitEdit();
    // Closes the editors without committing.
    void DropEditors();
    bool HandleEditorKey(QObject* editor, int key);
    void OnTabSelChange(int index);
    void OnGridScroll();
    void OnListActivated(int index);
    void OnHeaderClicked(int section);

    std::unique_ptr<CChannelParamHost> m_pHost;
    std::unique_ptr<CChannelParamBarCore> m_pCore;
    QTabBar* m_pTabs = nullptr;
    QTableWidget* m_pGrid = nullptr;
    QComboBox* m_pList = nullptr;
    QLineEdit* m_pEdit = nullptr;
    unsigned m_nShownRevision = ~0u;
    bool m_bEditOpen = false;    // the edit holds a value that goes to the core when left
    bool m_bListOpen = false;
    bool m_bPlacing = false;     // scrolling done to show an editor is no user scroll
    bool m_bSyncing = false;
};
