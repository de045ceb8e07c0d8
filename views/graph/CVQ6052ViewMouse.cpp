// Mouse and keys of the graph view: moving the cursor readout, statistics,
// mark and note boxes, placing and dragging the cursors, the rubber-band zoom
// (Ctrl and drag), the in-place editor of mark and note texts, the active line
// from the legend and the keypad, the arrow keys, and the context menu.
//
// The boxes are moved by the press, the moves and the release of the left
// button (a modal tracking loop would block the worker threads' repaints);
// the band is a QRubberBand over the graph rather than an XOR rectangle,
// which leaves no trace on the view's image.
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRubberBand>
#include <algorithm>
#include <mutex>

#include "command/CommandIds.h"
#include "model/RunState.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewMarks.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CVQ6052View.h"

namespace {
// Serves only to build the editor's object name, which comes out as edit4000.
constexpr int kEditControlId = 4000;
constexpr int kStyleNormal = CRectTracker::solidLine;
// DrawAnnotationBox looks for this style bit and draws the hatched band around the box that
// carries it. OnLButtonDown gives it to the hit mark or note and sets the others back to the plain
// line.
constexpr int kStyleSelected = CRectTracker::hatchedBorder;

// Qt reports fractional positions; they are cut toward zero, so 10.9 becomes pixel 10.
POINT ToPoint(const QPointF& p) { return POINT{static_cast<int>(p.x()), static_cast<int>(p.y())}; }

}  // namespace

int CVQ6052View::CursorTextHeight() const { return QFontMetrics(m_font[4]).height(); }

// ------------------------------------------------------------ Qt events

void CVQ6052View::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->modifiers(), ToPoint(event->position()));
    else
        QWidget::mousePressEvent(event);
}

void CVQ6052View::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->modifiers(), ToPoint(event->position()));
    else
        QWidget::mouseReleaseEvent(event);
}

void CVQ6052View::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release. The double click stands in for the second
    // press, so OnLButtonDown runs once for the pair but OnLButtonUp twice.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->modifiers(), ToPoint(event->position()));
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CVQ6052View::mouseMoveEvent(QMouseEvent* event) {
    // The cursor shape is chosen only while the left button is up, so it does not change in the
    // middle of a drag. Moves without a button arrive only when the widget has mouse tracking on.
    if (!(event->buttons() & Qt::LeftButton)) OnSetCursor(ToPoint(event->position()));
    OnMouseMove(event->buttons(), event->modifiers(), ToPoint(event->position()));
    QWidget::mouseMoveEvent(event);
}

void CVQ6052View::keyPressEvent(QKeyEvent* event) {
    // Qt gives keypad digits and the top row the same key code; only the modifier tells them
    // apart, and OnKeyDown needs that for the digits.
    OnKeyDown(event->key(), (event->modifiers() & Qt::KeypadModifier) != 0);
    QWidget::keyPressEvent(event);
}

// Auto-repeat sends a release between repeated presses. Those are passed over, so the held flag
// set by the arrow keys drops only when the key really comes up.
void CVQ6052View::keyReleaseEvent(QKeyEvent* event) {
    // The sampling thread leaves the live cursor alone while a key is held.
    if (!event->isAutoRepeat()) m_bKeyHeld = 0;
    QWidget::keyReleaseEvent(event);
}

void CVQ6052View::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContextMenu();
    // The menu is built anew for each request, so its checks and enabled items match the present
    // state. exec returns after the menu has closed, and only then may it be deleted.
    menu->exec(event->globalPos());
    delete menu;
}

// ------------------------------------------------------------ boxes

bool CVQ6052View::BeginBoxDrag(CRectTracker* tracker, POINT point) {
    if (!tracker || !tracker->HitTest(point)) return false;
    // The grab point and the rectangle at that moment are kept, and OnMouseMove works out each
    // position from them. The pointer refers to a box stored in the view and stays set until the
    // release, which is what marks a drag as running.
    m_pDraggedBox = tracker;
    m_ptBoxGrab = point;
    m_rcBoxStart = tracker->m_rect;
    return true;
}

void CVQ6052View::ClampBoxToClient(CRectTracker* tracker) {
    // A box 100 wide in a view 400 wide may have its left edge from 0 to 300. One 500 wide leaves
    // no room, so the range shrinks to 0 and it starts at the left edge. The absolute size is used
    // because a tracker's rectangle can be turned around.
    RECT& r = tracker->m_rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int cw = width(), ch = height();
    // The whole box stays in view where it fits; its corner always stays
    // where the mouse can take it again.
    POINT corner{std::clamp(static_cast<int>(r.left), 0, std::max(0, cw - std::abs(w))),
                 std::clamp(static_cast<int>(r.top), 0, std::max(0, ch - std::abs(h)))};
    CGraphViewMarks::ClampTrackerRect(&corner, RECT{0, 0, cw, ch});
    // The rectangle is rebuilt from the corner with its old width and height, so clamping moves
    // the box but never resizes it.
    r = RECT{corner.x, corner.y, corner.x + w, corner.y + h};
}

void CVQ6052View::FinishInPlaceEdit() {
    // A null pointer means no editor is open, which makes the call harmless at every left press.
    if (!m_editText) return;
    // The text must be read before the widget is deleted on the next line.
    m_strEditText = m_editText->toPlainText().toStdString();
    delete m_editText;
    m_editText = nullptr;
    // The index is checked against the present count, since marks may have been removed while the
    // editor was open. An empty text deletes the mark; any other replaces the old one.
    if (m_nEditMark >= 0 && m_nEditMark < MarkCount) {
        if (m_strEditText.empty())
            CGraphViewMarks::DeleteMarkAt(*this, m_nEditMark);
        else
            MarkText[m_nEditMark] = m_strEditText;
        m_nSelectedMark = -1;
    }
    if (m_nEditNote >= 0 && m_nEditNote < NoteCount) {
        if (m_strEditText.empty())
            CGraphViewMarks::DeleteNoteAt(*this, m_nEditNote);
        else
            NoteText[m_nEditNote] = m_strEditText;
        m_nSelectedNote = -1;
    }
    m_nEditMark = m_nEditNote = -1;
}

// ------------------------------------------------------------ buttons

void CVQ6052View::OnLButtonDown(Qt::KeyboardModifiers flags, POINT point) {
    m_bButtonHeld = 1;
    // An open editor is closed first, because storing an empty text can delete a mark or note and
    // the hit tests below must see the tables after that.
    FinishInPlaceEdit();

    // The order sets which box wins where several overlap: cursor readout, statistics, marks, then
    // notes. The first one hit starts its drag and ends the press, so the graph below gets
    // nothing.
    if (CursorNumber > 0 && BeginBoxDrag(&m_trackerCursor, point)) return;
    if (Stat && BeginBoxDrag(&m_trackerStat, point)) return;
    const int marks = std::clamp(MarkCount, 0, kMaxMarks);
    if (marks > 0) {
        // The styles of all marks are set from the hit index. A press beside them gives -1 and so
        // takes the selection off the mark that had it.
        m_nSelectedMark = CGraphViewMarks::HitTestMark(*this, point.x, point.y);
        for (int i = 0; i < marks; ++i)
            m_pMarkTrackers[i].m_nStyle = i == m_nSelectedMark ? kStyleSelected : kStyleNormal;
        RenderScreen();
        if (m_nSelectedMark >= 0 && BeginBoxDrag(&m_pMarkTrackers[m_nSelectedMark], point)) return;
    }
    const int notes = std::clamp(NoteCount, 0, kMaxNotes);
    if (notes > 0) {
        // This is reached only if no mark was grabbed, so pressing a mark leaves the selected note
        // as it was.
        m_nSelectedNote = CGraphViewMarks::HitTestNote(*this, point.x, point.y);
        for (int i = 0; i < notes; ++i)
            m_pNoteTrackers[i].m_nStyle = i == m_nSelectedNote ? kStyleSelected : kStyleNormal;
        RenderScreen();
        if (m_nSelectedNote >= 0 && BeginBoxDrag(&m_pNoteTrackers[m_nSelectedNote], point)) return;
    }

    // Only the columns are checked: a press above or below the graph but between its left and
    // right edge still starts a band or takes a cursor.
    if (point.x < m_nGraphLeft || point.x > m_nGraphRight) return;
    // Start and end coincide, and the band flag stays off until the mouse has moved far enough, so
    // a plain Ctrl click does not zoom.
    m_ptDragStart = m_ptDragEnd = point;
    m_bRubberBand = 0;
    if (flags & Qt::ControlModifier) {
        // Ctrl starts a zoom band and moves no cursor.
        m_bCursor1Selected = m_bCursor2Selected = 0;
    } else if (PressCursorAt(point.x)) {
        SyncCursorsToViews();
    }
    RenderScreen();
}

void CVQ6052View::OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers flags, POINT point) {
    if (!(buttons & Qt::LeftButton)) return;
    if (m_pDraggedBox) {
        // The shift is counted from the press, not from the last move, so nothing adds up over a
        // long drag. Grabbed at x = 50 and now at 62, a box that began at 100 stands at 112. It
        // may leave the view until the release clamps it.
        const int dx = point.x - m_ptBoxGrab.x, dy = point.y - m_ptBoxGrab.y;
        m_pDraggedBox->m_rect = RECT{m_rcBoxStart.left + dx, m_rcBoxStart.top + dy,
                                     m_rcBoxStart.right + dx, m_rcBoxStart.bottom + dy};
        RenderScreen();
        return;
    }
    // No band while a playback feeds the buffers either: its zoom would
    // reallocate them under the thread.
    if (m_bDataValid && (flags & Qt::ControlModifier) && !g_bSampling && !g_bPlayback &&
        DrawMode != 1 &&
        !m_bCursor1Selected && !m_bCursor2Selected && point.x >= m_nGraphLeft &&
        point.x <= m_nGraphRight) {
        m_ptDragEnd = POINT{std::clamp(point.x, m_nGraphLeft, m_nGraphRight), point.y};
        // The band is created at the first use and then kept. As a child of the view it is deleted
        // along with it.
        if (!m_pRubberBand) m_pRubberBand = new QRubberBand(QRubberBand::Rectangle, this);
        // Dragging left or up puts the end before the start; normalizing swaps the edges, so the
        // geometry has a positive size.
        m_pRubberBand->setGeometry(QRect(QPoint(m_ptDragStart.x, m_ptDragStart.y),
                                         QPoint(m_ptDragEnd.x, m_ptDragEnd.y))
                                       .normalized());
        m_pRubberBand->show();
        // More than 5 pixels are needed: from 200, column 205 is still a click and 206 a band.
        // Once set, the flag stays for this drag even if the mouse goes back.
        if (std::abs(m_ptDragEnd.x - m_ptDragStart.x) > 5) m_bRubberBand = 1;
    }
    if (DragCursorTo(point.x)) {
        RenderScreen();
        SyncCursorsToViews();
    }
}

void CVQ6052View::OnLButtonUp(Qt::KeyboardModifiers, POINT point) {
    m_bButtonHeld = 0;
    if (GetGraphViewHost().IsOpeningProjectViews()) return;
    m_ptButtonUp = point;
    if (m_pDraggedBox) {
        // The box is brought back into view only now, at the end of the drag. Clearing the pointer
        // then ends it, or the next drag would go on moving this box.
        ClampBoxToClient(m_pDraggedBox);
        m_pDraggedBox = nullptr;
        RenderScreen();
        return;
    }
    if (m_pRubberBand) m_pRubberBand->hide();
    if (m_bDataValid && m_bRubberBand && DrawMode != 1) {
        int reloaded = 1;
        int r;
        {
            // The zoom changes the data window, so it runs under the data lock that the live
            // drawing takes too. The inner block ends the lock before RenderScreen is called.
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            // The band runs from the press to the column of the release, not to the last end
            // drawn, which stops changing when the mouse leaves the graph.
            r = ZoomToPixels(m_ptDragStart.x, point.x, &reloaded);
        }
        if (r == kWindowMoved && reloaded) {
            RenderScreen();
            UpdateStatusPanes();
        }
    }
    m_bRubberBand = 0;
    RenderScreen();
}

void CVQ6052View::OnLButtonDblClk(Qt::KeyboardModifiers, POINT point) {
    m_nEditMark = m_nEditNote = -1;
    // The first press of the double click went through OnLButtonDown, which has stored and closed
    // an editor opened earlier, so a new one can be made here.
    if (!m_editText) {
        const int mark = CGraphViewMarks::HitTestMark(*this, point.x, point.y);
        // A mark lying over a note wins, so at most one of the two indexes is set and
        // FinishInPlaceEdit stores the text in one table only.
        const int note = mark >= 0 ? -1 : CGraphViewMarks::HitTestNote(*this, point.x, point.y);
        if (mark >= 0 || note >= 0) {
            m_nEditMark = mark;
            m_nEditNote = note;
            const CRectTracker& box = mark >= 0 ? m_pMarkTrackers[mark] : m_pNoteTrackers[note];
            m_strEditText = mark >= 0 ? MarkText[mark] : NoteText[note];
            // The rectangle is normalized because the editor's width and height are taken as
            // differences of its edges.
            const RECT r = box.NormalizedRect();
            m_editText = new QPlainTextEdit(this);
            m_editText->setObjectName(QStringLiteral("edit%1").arg(kEditControlId));
            m_editText->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
            // These are the font slots the box texts are drawn with, so the text keeps its look
            // while it is edited.
            m_editText->setFont(m_font[mark >= 0 ? 6 : 7]);
            m_editText->setPlainText(QString::fromStdString(m_strEditText));
            m_editText->show();
            m_editText->raise();
            m_editText->setFocus();
        }
    }
    // The legend is tested whether or not a box was hit; a negative line means the point is not on
    // it.
    const int line = LegendLineAt(point);
    if (line >= 0) {
        m_nActiveLine = line;
        RenderScreen();
    }
}

// ------------------------------------------------------------ keys

void CVQ6052View::OnKeyDown(int key, bool keypad) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Holding the flag keeps the sampling thread off the cursor while the key moves it;
        // keyReleaseEvent clears it. In DrawMode 1 it is not set.
        if (DrawMode != 1) m_bKeyHeld = 1;
        const int r = MoveCursorByKey(key == Qt::Key_Right);
        // A beep does not end the step: the picture and the other views are still brought up to
        // date. Only kWindowKept, where nothing changed, returns early.
        if (r == kWindowBeep) MessageBeep();
        if (r == kWindowKept) return;
        RenderScreen();
        SyncCursorsToViews();
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (DrawMode == 1) return;
        // Down steps forward and Up back. The data is loaded again only if the window really
        // moved, for all views when MoveAll is set and otherwise for this one.
        if (StepBlock(key == Qt::Key_Down) != kWindowMoved) return;
        if (MoveAll)
            MoveAllViews();
        else
            ReloadFromStart();
        return;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
        // The digit codes follow one another in Qt, so Key_3 minus Key_0 gives 3. Digits of the
        // top row do nothing here.
        if (keypad && OnKeypad(key - Qt::Key_0) == kWindowMoved) RenderScreen();
        return;
    default:
        return;
    }
}

// ------------------------------------------------------------ context menu

QMenu* CVQ6052View::BuildContextMenu() {
    // The caller gets the menu and deletes it, although the view is also its parent.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ViewMenu"));
    auto add = [&](QMenu* m, int id, const char* text) {
        QAction* a = m->addAction(QString::fromUtf8(text));
        // The id is stored in the action so that the last loop can find the command behind each
        // item.
        a->setData(id);
        // Commands the view has no handler for go on to the main frame; the
        // target's update handler decides first, as for any command.
        connect(a, &QAction::triggered, this, [this, id] {
            if (HasCommand(id)) {
                RunIfEnabled(id);
                return;
            }
            if (CGraphFrameHost* frame = GetGraphFrameHost()) frame->FrameCommands().RunIfEnabled(id);
        });
        return a;
    };
    add(menu, ID_SIGNAL_SELECT, "信号选择(&S)");
    menu->addSeparator();
    add(menu, ID_GRAPH_PROPERTIES, "图形属性(&A)...");
    menu->addSeparator();
    add(menu, ID_AUTO_SCALE, "自动刻度(&T)");
    menu->addSeparator();
    QMenu* cursors = menu->addMenu(QString::fromUtf8("光标(&C)"));
    QAction* single = add(cursors, ID_CURSOR_SINGLE, "单光标(&S)");
    QAction* dual = add(cursors, ID_CURSOR_DUAL, "双光标(&D)");
    QAction* peak = add(cursors, ID_CURSOR_PEAK, "峰值搜索光标(&P)");
    QAction* valley = add(cursors, ID_CURSOR_VALLEY, "谷值搜索光标(&N)");
    cursors->addSeparator();
    QAction* sync = add(cursors, ID_CURSOR_SYNC, "光标同步(&A)");
    menu->addSeparator();
    QAction* addMark = add(menu, ID_ADD_MARK, "添加标注(&M)");
    QAction* addNote = add(menu, ID_ADD_NOTE, "添加注释(&N)");
    QAction* delMark = add(menu, ID_DELETE_MARK, "删除标注(&E)");
    QAction* delNote = add(menu, ID_DELETE_NOTE, "删除注释(&O)");
    menu->addSeparator();
    QAction* copy = add(menu, ID_EDIT_COPY, "复制(&D)");

    QAction* modes[4] = {single, dual, peak, valley};
    for (int i = 0; i < 4; ++i) {
        modes[i]->setCheckable(true);
        // The items stand in the order of CursorNumber: 1 single, 2 dual, 3 peak, 4 valley. With
        // 0, no cursor, none is checked.
        modes[i]->setChecked(CursorNumber == i + 1);
    }
    // Marks, notes and copying are offered only for an open project that is not sampling; the
    // other branch grays all three.
    const bool reviewing = GetGraphViewHost().IsProjectOpen() && !g_bSampling;
    const bool yt = DrawMode != 1;
    if (reviewing) {
        for (QAction* a : {dual, peak, valley}) a->setEnabled(yt);
        addMark->setEnabled(CursorNumber >= 1 && CursorNumber <= 3);
        addNote->setEnabled(true);
        copy->setEnabled(true);
    } else {
        // In sample mode 2 the whole group of cursor items is off, the single cursor and the
        // synchronization included.
        if (GetGraphViewHost().GetSampleMode() == 2) {
            for (QAction* a : {single, dual, peak, valley, sync}) a->setEnabled(false);
        } else {
            for (QAction* a : {dual, peak, valley}) a->setEnabled(yt);
        }
        for (QAction* a : {addMark, addNote, copy}) a->setEnabled(false);
    }
    sync->setCheckable(true);
    sync->setChecked(CursorSync != 0);
    // -1 stands for no selection, so the delete items are usable only after a press has picked a
    // box.
    delMark->setEnabled(m_nSelectedMark != -1);
    delNote->setEnabled(m_nSelectedNote != -1);
    // An item stays grayed where the command's own update handler disables
    // it: the menu never offers what would do nothing.
    for (QAction* a : menu->findChildren<QAction*>()) {
        bool ok = false;
        const int id = a->data().toInt(&ok);
        // findChildren goes down into the cursor submenu as well. Separators and submenu titles
        // carry no id, and items already gray are passed over, so this loop can only take items
        // away and never enables one.
        if (!ok || !a->isEnabled() || a->isSeparator() || a->menu()) continue;
        CGraphFrameHost* frame = GetGraphFrameHost();
        // The same choice as when an item is triggered: this view if it has the command, otherwise
        // the frame. The cast gives both branches one pointer type, and without a target the item
        // stays as it is.
        CCommandTarget* target = HasCommand(id) ? static_cast<CCommandTarget*>(this)
                                 : frame ? &frame->FrameCommands() : nullptr;
        if (target && !target->IsEnabledHere(id)) a->setEnabled(false);
    }
    return menu;
}
