#pragma once
// Dialog 163 "定位数据": a slider over the whole record that moves the window
// of the view that opened it, at every move of the slider, and with the check
// box "同步移动所有窗口" the windows of the other registered views too. The
// window arithmetic is CLocateDataCore's; the dialog adds the controls and
// the endings of each move, which the opening view hands in (so a graph view
// and an overview each move through their own operations).
//
// Owns its controls; acts on the view it was made for. User-interface thread
// only; each move runs there too.
#include "panels/CModalDialog.h"
#include <functional>
#include <vector>

#include "views/core/GdiBool.h"

class CGraphViewState;
class QCheckBox;
class QPushButton;
class QSlider;

class CDlgLocateData : public CModalDialog {
    Q_OBJECT
public:
    // What a move asks of the views around the dialog.
    struct Hooks {
        // The other views of the registry, in registry order (a null entry
        // ends the walk).
        std::function<std::vector<CGraphViewState*>()> otherViews;
        // A view's window changed: repaint it.
        std::function<void(CGraphViewState*)> invalidate;
        // After every move: the status panes of the opening view.
        std::function<void()> moved;
        int blockCount = 0;  // the record's blocks (the main frame's)
    };
    CDlgLocateData(CGraphViewState* view, Hooks hooks, QWidget* parent = nullptr);

    // Control values from the view: slider range, position and steps, the
    // check box from MoveAll.
    void OnInitDialog();
    // One move of the slider to `position` (the slider's own moves arrive
    // here too).
    void OnHScroll(int position);
    // DDX: control values into the members (save) or back.
    void DoDataExchange(bool save);

    int m_nPosition = 0;
    BOOL m_bMoveAll = 0;
    int m_nRangeMax = 0;

    QSlider* m_slider;      // 1098
    QCheckBox* m_checkAll;  // 1099
    QPushButton* m_buttonClose;

protected:
    void InitModal() override { OnInitDialog(); }

private:
    CGraphViewState* m_pView;
    Hooks m_hooks;
    bool m_bInitialising = false;
};
