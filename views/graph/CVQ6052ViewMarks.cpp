// Marks, notes, bookmarks and sampling marks of the graph view: their
// commands with the update handlers, the jumps to a bookmark or a recorded
// sampling mark, and their drawing over the curves (mark symbols and text
// boxes, note boxes, bookmark and sampling-mark bars); the mouse cursor over
// a box. The tables themselves are kept by CGraphViewMarks.
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewMarks.h"
#include "views/graph/CGraphFrameHost.h"
#include "views/graph/CVQ6052View.h"
#include "views/graph/ViewRegistry.h"
#include "widgets/draw/CGraphDC.h"

namespace {
using Marks = CGraphViewMarks;

// Index into m_font of the mark text font. OnAddMark measures with this slot and DrawMarks draws
// with it, and the in-place editor in the mouse code uses 6 and 7 as plain numbers, so changing a
// slot here means changing it there too.
constexpr int kMarkFont = 6;
constexpr int kNoteFont = 7;

// Drops the fraction, so 3.7 gives 3 and -3.7 gives -3. NaN becomes 0 and values beyond the int
// range stop at its ends, because casting such a double to int is undefined in C++.
int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v > 2147483647.0) return 2147483647;
    // The smallest int is written as a difference because 2147483648 itself does not fit an int
    // literal.
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The recorded sampling marks of the open project (absolute samples) and
// their count, held to the list.
int SamplingMarks(const int32_t** samples) {
    // The frame is asked anew on each call and nothing is cached, so the count can differ from one
    // command to the next. Callers must check an index against this count before they read the
    // list; without a frame the pointer is null and the count 0.
    const CGraphFrameHost* frame = GetGraphFrameHost();
    if (!frame) {
        *samples = nullptr;
        return 0;
    }
    return frame->GetSamplingMarks(samples);
}

// The text box of a mark or note in the DC's current font.
void DrawAnnotationBox(CVQ6052View& v, CGraphDC* dc, CRectTracker* tracker, const std::string& text,
                       COLORREF textColor) {
    // Both measures are held to at least 1, so a font that reports nothing still gives the box
    // calculation usable units.
    const int w = std::max(1, dc->AverageCharWidth());
    const int h = std::max(1, dc->TextHeight());
    const std::vector<std::string> lines = Marks::SplitLines(text);
    const SIZE size = Marks::TextBoxSize(lines, w, h);
    // On the screen the stored box takes its size from the text; a print
    // draws a scaled copy and leaves the box in view pixels.
    CRectTracker shown = *tracker;
    // Only the corner is multiplied by the print scale. The size was measured in the DC's own font
    // and is used as it is: with a scale of 4 a box at left 100 is printed at 400, as wide as its
    // text measures there.
    if (v.m_bPrinting) {
        shown.m_rect.left = TruncToInt(tracker->m_rect.left * static_cast<double>(v.m_fPrintScaleX));
        shown.m_rect.top = TruncToInt(tracker->m_rect.top * static_cast<double>(v.m_fPrintScaleY));
    }
    shown.m_rect.right = shown.m_rect.left + size.cx;
    shown.m_rect.bottom = shown.m_rect.top + size.cy;
    // The size found while drawing goes back into the stored box, and that is the rectangle
    // BeginBoxDrag tests and moves. After a text edit the box therefore takes its new size with
    // the next screen drawing.
    if (!v.m_bPrinting) *tracker = shown;
    RECT rc;
    MakeRect(&rc, shown.m_rect.left, shown.m_rect.top, size.cx, size.cy);
    dc->FillRect(rc, v.InfoBackColor);
    for (size_t k = 0; k < lines.size(); ++k)
        dc->TextOut(rc.left + w / 2, rc.top + static_cast<int>(k) * h, lines[k], textColor);
    if (shown.m_nStyle & CRectTracker::hatchedBorder) {
        // The selected box: a hatched band of the handle size around it.
        if (QPainter* p = dc->Painter()) {
            // With a handle size of 5 the band is 4 pixels wide, so the outer rectangle is 8 wider
            // and 8 higher than the box. At least one pixel is kept for small handle sizes.
            const int band = std::max(1, shown.m_nHandleSize - 1);
            QPainterPath outer, inner;
            outer.addRect(rc.left - band, rc.top - band, rc.right - rc.left + 2 * band,
                          rc.bottom - rc.top + 2 * band);
            inner.addRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
            // Subtracting the inner rectangle leaves a ring, so the hatching does not run over the
            // text drawn just before.
            p->fillPath(outer.subtracted(inner), QBrush(Qt::black, Qt::BDiagPattern));
        }
    }
    // The tracker is drawn from the local copy, which carries the scaled corner during a print;
    // the stored box would be in view pixels.
    v.DrawTracker(dc, shown);
}

}  // namespace

// ------------------------------------------------------------ commands

void CVQ6052View::RegisterMarkCommands() {
    // Each command id is tied to its method here, and the ids registered are what HasCommand finds
    // when the context menu decides between this view and the main frame. The two delete commands
    // get no update handler in this method; the context menu enables them by the current
    // selection.
    OnCommand(ID_ADD_MARK, [this] { OnAddMark(); });
    OnCommand(ID_CLEAR_MARKS, [this] { OnClearMarks(); });
    OnCommand(ID_ADD_NOTE, [this] { OnAddNote(); });
    OnCommand(ID_CLEAR_NOTES, [this] { OnClearNotes(); });
    OnCommand(ID_DELETE_MARK, [this] { OnDeleteMark(); });
    OnCommand(ID_DELETE_NOTE, [this] { OnDeleteNote(); });
    OnCommand(ID_TOGGLE_BOOKMARK, [this] { OnToggleBookmark(); });
    OnCommand(ID_NEXT_BOOKMARK, [this] { OnNextBookmark(); });
    OnCommand(ID_PREV_BOOKMARK, [this] { OnPrevBookmark(); });
    OnCommand(ID_CLEAR_BOOKMARKS, [this] { OnClearBookmarks(); });
    OnCommand(ID_SHOW_SAMPLING_MARKS, [this] { OnShowSamplingMarks(); });
    OnCommand(ID_NEXT_SAMPLING_MARK, [this] { OnNextSamplingMark(); });
    OnCommand(ID_PREV_SAMPLING_MARK, [this] { OnPrevSamplingMark(); });

    OnUpdate(ID_ADD_MARK, [this](CCmdUI* ui) { OnUpdateAddMark(ui); });
    OnUpdate(ID_CLEAR_MARKS, [this](CCmdUI* ui) { OnUpdateClearMarks(ui); });
    OnUpdate(ID_ADD_NOTE, [this](CCmdUI* ui) { OnUpdateAddNote(ui); });
    OnUpdate(ID_CLEAR_NOTES, [this](CCmdUI* ui) { OnUpdateClearNotes(ui); });
    // Toggling a bookmark shares its enabling rule with other review commands instead of having
    // one of its own.
    OnUpdate(ID_TOGGLE_BOOKMARK, [this](CCmdUI* ui) { OnUpdateReviewCommand(ui); });
    for (int id : {ID_NEXT_BOOKMARK, ID_PREV_BOOKMARK})
        OnUpdate(id, [this](CCmdUI* ui) { OnUpdateGoBookmark(ui); });
    OnUpdate(ID_CLEAR_BOOKMARKS, [this](CCmdUI* ui) { OnUpdateClearBookmarks(ui); });
    OnUpdate(ID_SHOW_SAMPLING_MARKS, [this](CCmdUI* ui) { OnUpdateShowSamplingMarks(ui); });
    OnUpdate(ID_NEXT_SAMPLING_MARK, [this](CCmdUI* ui) { OnUpdateNextSamplingMark(ui); });
    OnUpdate(ID_PREV_SAMPLING_MARK, [this](CCmdUI* ui) { OnUpdatePrevSamplingMark(ui); });
}

void CVQ6052View::OnAddMark() {
    // No DC exists at this point, so the character size comes from the font itself through
    // QFontMetrics, held to at least 1. A refused mark only beeps and the picture is not drawn
    // again.
    const QFontMetrics fm(m_font[kMarkFont]);
    const int r = Marks::AddMark(*this, std::max(1, fm.averageCharWidth()), std::max(1, fm.height()));
    if (r == Marks::kRefused) {
        MessageBeep();
        return;
    }
    RenderScreen();
}

void CVQ6052View::OnClearMarks() {
    Marks::ClearMarks(*this);
    RenderScreen();
}

void CVQ6052View::OnAddNote() {
    // Same course as OnAddMark but measured in the note font, the one DrawNotes selects, since the
    // two fonts can differ in size.
    const QFontMetrics fm(m_font[kNoteFont]);
    const int r = Marks::AddNote(*this, std::max(1, fm.averageCharWidth()), std::max(1, fm.height()));
    if (r == Marks::kRefused) {
        MessageBeep();
        return;
    }
    RenderScreen();
}

void CVQ6052View::OnClearNotes() {
    Marks::ClearNotes(*this);
    RenderScreen();
}

void CVQ6052View::OnDeleteMark() {
    Marks::DeleteSelectedMark(*this);
    RenderScreen();
}

void CVQ6052View::OnDeleteNote() {
    Marks::DeleteSelectedNote(*this);
    RenderScreen();
}

void CVQ6052View::OnToggleBookmark() {
    // ToggleSample picks the sample from the view's state and ToggleBookmark sets or removes the
    // bookmark there. A refusal beeps and skips the redraw.
    if (Marks::ToggleBookmark(*this, Marks::ToggleSample(*this)) == Marks::kRefused) {
        MessageBeep();
        return;
    }
    RenderScreen();
}

void CVQ6052View::OnNextBookmark() {
    // A negative index means there is no bookmark to jump to in this direction, and the command
    // then ends silently.
    const int i = Marks::NextBookmarkIndex(*this);
    if (i >= 0) GoToBookmark(i);
}

void CVQ6052View::OnPrevBookmark() {
    const int i = Marks::PrevBookmarkIndex(*this);
    if (i >= 0) GoToBookmark(i);
}

void CVQ6052View::OnClearBookmarks() {
    Marks::ClearBookmarks(*this);
    RenderScreen();
}

void CVQ6052View::OnShowSamplingMarks() {
    // Switching on starts over at the first mark and leaves the redraw to GoToSamplingMark, which
    // also draws when the list is empty, as index 0 is then outside it. Switching off jumps
    // nowhere and so draws the picture itself, without the bars.
    m_bShowSamplingMarks = !m_bShowSamplingMarks;
    m_nCurrentSamplingMark = 0;
    if (m_bShowSamplingMarks)
        GoToSamplingMark(0);
    else
        RenderScreen();
}

void CVQ6052View::OnNextSamplingMark() {
    const int32_t* samples = nullptr;
    const int count = SamplingMarks(&samples);
    // With 3 marks, index 2 is the last and the command stops there. An empty list gives 0 >= -1
    // and stops as well, so the jump is never tried without marks.
    if (m_nCurrentSamplingMark >= count - 1) return;
    GoToSamplingMark(std::max(0, m_nCurrentSamplingMark + 1));
}

void CVQ6052View::OnPrevSamplingMark() {
    const int32_t* samples = nullptr;
    const int count = SamplingMarks(&samples);
    if (m_nCurrentSamplingMark <= 0) return;
    // The upper bound brings an index left over from a longer list back into the present one:
    // index 7 with 3 marks goes to 2. An empty list gives -1, which GoToSamplingMark turns away
    // with a plain redraw.
    GoToSamplingMark(std::min(count - 1, m_nCurrentSamplingMark - 1));
}

void CVQ6052View::OnUpdateAddMark(CCmdUI* ui) {
    // A mark needs valid data, one or two cursors and a free place in the table, and neither
    // playback nor the full record may be showing.
    ui->Enable(m_bDataValid && !g_bPlayback && (CursorNumber == 1 || CursorNumber == 2) &&
               MarkCount < kMaxMarks && !m_bFullRecord);
}

void CVQ6052View::OnUpdateClearMarks(CCmdUI* ui) { ui->Enable(!g_bPlayback && MarkCount > 0); }

void CVQ6052View::OnUpdateAddNote(CCmdUI* ui) {
    ui->Enable(m_bDataValid && GetGraphViewHost().IsProjectOpen() && !g_bPlayback &&
               NoteCount < kMaxNotes && !m_bFullRecord);
}

void CVQ6052View::OnUpdateClearNotes(CCmdUI* ui) {
    // Notes cannot be cleared while sampling, whereas the rule for clearing marks checks playback
    // only.
    ui->Enable(!g_bSampling && !g_bPlayback && NoteCount > 0);
}

void CVQ6052View::OnUpdateGoBookmark(CCmdUI* ui) {
    // Jumping needs more than clearing does: it is also barred while the full record is shown, a
    // state in which bookmarks can still be cleared.
    ui->Enable(BookmarkCount > 0 && !g_bSampling && !g_bPlayback && !m_bFullRecord);
}

void CVQ6052View::OnUpdateClearBookmarks(CCmdUI* ui) {
    ui->Enable(BookmarkCount > 0 && !g_bSampling && !g_bPlayback);
}

void CVQ6052View::OnUpdateShowSamplingMarks(CCmdUI* ui) {
    const int32_t* samples = nullptr;
    const int count = SamplingMarks(&samples);
    ui->Enable(g_nViewCount > 0 && count > 0 && !m_bFullRecord);
    // The check follows the flag only while there are marks, so a flag still set with an empty
    // list does not show as active.
    ui->SetCheck(count > 0 && m_bShowSamplingMarks);
}

void CVQ6052View::OnUpdateNextSamplingMark(CCmdUI* ui) {
    const int32_t* samples = nullptr;
    const int count = SamplingMarks(&samples);
    ui->Enable(g_nViewCount > 0 && m_bShowSamplingMarks && m_nCurrentSamplingMark < count &&
               !m_bFullRecord);
}

void CVQ6052View::OnUpdatePrevSamplingMark(CCmdUI* ui) {
    ui->Enable(g_nViewCount > 0 && m_bShowSamplingMarks && m_nCurrentSamplingMark > 0 &&
               !m_bFullRecord);
}

// ------------------------------------------------------------ operations

int CVQ6052View::HitTestMark(int x, int y) const { return Marks::HitTestMark(*this, x, y); }
int CVQ6052View::HitTestNote(int x, int y) const { return Marks::HitTestNote(*this, x, y); }
BOOL CVQ6052View::DeleteMarkAt(int index) { return Marks::DeleteMarkAt(*this, index); }
BOOL CVQ6052View::DeleteNoteAt(int index) { return Marks::DeleteNoteAt(*this, index); }
BOOL CVQ6052View::DeleteBookmarkAt(int index) { return Marks::DeleteBookmarkAt(*this, index); }
BOOL CVQ6052View::InsertBookmark(int sample) { return Marks::InsertBookmark(*this, sample); }

BOOL CVQ6052View::GoToBookmark(int index) {
    // The picture and the status panes are renewed only after a successful jump; a refused one
    // leaves both as they were.
    if (!Marks::GoToBookmark(*this, index)) return FALSE;
    RenderScreen();
    UpdateStatusPanes();
    return TRUE;
}

BOOL CVQ6052View::GoToSamplingMark(int index) {
    const int32_t* samples = nullptr;
    const int count = SamplingMarks(&samples);
    // An index outside the recorded list (the list changed since) jumps nowhere.
    if (index < 0 || index >= count) {
        RenderScreen();
        return FALSE;
    }
    // The index is stored before the jump, so the next and previous commands count on from this
    // mark even when GoToSample refuses.
    m_nCurrentSamplingMark = index;
    if (!Marks::GoToSample(*this, samples[index])) return FALSE;
    RenderScreen();
    UpdateStatusPanes();
    return TRUE;
}

BOOL CVQ6052View::FreeMarksAndNotes() {
    Marks::FreeMarksAndNotes(*this);
    RenderScreen();
    return TRUE;
}

void CVQ6052View::ClampTrackerRect(POINT* topLeft) const {
    Marks::ClampTrackerRect(topLeft, RECT{0, 0, width(), height()});
}

BOOL CVQ6052View::OnSetCursor(POINT point) {
    // All four edges count as inside. The readout box counts only while a cursor is in use and the
    // statistics box only while Stat is set, so a hidden box does not change the mouse cursor.
    auto inside = [&](const CRectTracker& t) {
        const RECT r = Marks::TrueRect(t);
        return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
    };
    bool over = (CursorNumber != 0 && inside(m_trackerCursor)) || (Stat && inside(m_trackerStat));
    if (!over) over = HitTestMark(point.x, point.y) >= 0 || HitTestNote(point.x, point.y) >= 0;
    if (!over) {
        unsetCursor();
        return FALSE;
    }
    // The boxes move as a whole; the moving cursor says so.
    setCursor(Qt::SizeAllCursor);
    return TRUE;
}

// ------------------------------------------------------------ drawing

BOOL CVQ6052View::DrawMarks(CGraphDC* dc) {
    // The upper bound protects the mark tables, which are indexed up to MarkCount below. Without
    // marks the result is FALSE and the DC is not touched.
    if (!dc || MarkCount < 1 || MarkCount > kMaxMarks) return FALSE;
    // Pen and font are kept here and put back on both the normal and the exception path, because
    // the DC goes on to be used by its caller.
    const QPen savedPen = dc->CurrentPen();
    const QFont savedFont = dc->CurrentFont();
    try {
        dc->SelectFont(m_font[kMarkFont]);
        dc->SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 255, 0)));
        const double sx = m_fPrintScaleX, sy = m_fPrintScaleY;
        // Offsets are added in view pixels before scaling, so the symbol grows with a print. At x
        // = 100 and a scale of 2 its sides lie at 190 and 210, 20 pixels apart rather than 10.
        auto X = [&](int x) { return TruncToInt(x * sx); };
        auto Y = [&](int y) { return TruncToInt(y * sy); };
        for (int i = 0; i < MarkCount; ++i) {
            POINT a{};
            // A mark without an anchor is skipped whole, symbol and box.
            if (!Marks::MarkAnchor(*this, i, &a)) continue;
            // An anchor above or below the graph drops the symbol only; the text box is still
            // drawn at its own place.
            if (a.y >= m_nGraphTop && a.y <= m_nGraphBottom) {
                const int x = a.x, y = a.y;
                // One pen path runs left, top, right, bottom and back to the left corner, closing
                // a diamond; the last LineTo goes straight across it. The separate Line adds the
                // upright stroke of the cross.
                dc->MoveTo(X(x - 5), Y(y));
                dc->LineTo(X(x), Y(y - 5));
                dc->LineTo(X(x + 5), Y(y));
                dc->LineTo(X(x), Y(y + 5));
                dc->LineTo(X(x - 5), Y(y));
                dc->LineTo(X(x + 5), Y(y));
                dc->Line(POINT{X(x), Y(y - 5)}, POINT{X(x), Y(y + 5)});
            }
            DrawAnnotationBox(*this, dc, &m_pMarkTrackers[i], MarkText[i], MarkColor);
        }
    } catch (const std::exception& e) {
        dc->SelectPen(savedPen);
        dc->SelectFont(savedFont);
        ReportDrawError(e.what());
        return FALSE;
    }
    dc->SelectPen(savedPen);
    dc->SelectFont(savedFont);
    return TRUE;
}

BOOL CVQ6052View::DrawNotes(CGraphDC* dc) {
    // The count is checked against the table size as for marks. Notes have no anchor in the data,
    // so each box is drawn wherever its tracker stands, whatever window is shown.
    if (!dc || NoteCount < 1 || NoteCount > kMaxNotes) return FALSE;
    const QPen savedPen = dc->CurrentPen();
    const QFont savedFont = dc->CurrentFont();
    try {
        dc->SelectFont(m_font[kNoteFont]);
        for (int i = 0; i < NoteCount; ++i)
            DrawAnnotationBox(*this, dc, &m_pNoteTrackers[i], NoteText[i], NoteColor);
    } catch (const std::exception&) {
        dc->SelectPen(savedPen);
        dc->SelectFont(savedFont);
        return FALSE;
    }
    dc->SelectPen(savedPen);
    dc->SelectFont(savedFont);
    return TRUE;
}

namespace {
// Bars over the graph's top margin at the samples inside the shown window;
// numbered from 1 when asked. In view pixels times the print scales.
int DrawBars(const CGraphViewState& v, CGraphDC* dc, const int* samples, int count,
             COLORREF fill, bool numbered) {
    if (count <= 0) return 0;
    // Every column starts as -1, and an entry still negative after DataToScreenX is taken as a
    // sample outside the window and gets no bar.
    std::vector<int> x(static_cast<size_t>(count), -1);
    v.DataToScreenX(samples, x.data(), count);
    const double sx = v.m_fPrintScaleX, sy = v.m_fPrintScaleY;
    auto X = [sx](int px) { return TruncToInt(px * sx); };
    const QPen saved = dc->CurrentPen();
    dc->SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        if (x[static_cast<size_t>(i)] < 0) continue;
        const int px = x[static_cast<size_t>(i)];
        // The bar reaches from the picture's top edge to the graph's. For column 100 it spans 96
        // to 105 before scaling, and its number starts at 106.
        dc->Rectangle(RECT{X(px - 4), 0, X(px + 5), TruncToInt(v.m_nGraphTop * sy)}, fill);
        // The number is the place in the whole list, not among the visible bars: with the first
        // two marks off the window, the third still shows 3.
        if (numbered) dc->TextOut(X(px + 6), 0, StrFormat("%d", i + 1), RGB(0, 0, 0));
        ++drawn;
    }
    dc->SelectPen(saved);
    return drawn;
}
}  // namespace

BOOL CVQ6052View::DrawBookmarks(CGraphDC* dc) {
    if (!dc || BookmarkCount < 1) return FALSE;
    try {
        // The count is held to the table size, so a larger BookmarkCount cannot make DrawBars read
        // past the array.
        DrawBars(*this, dc, BookmarkPoint, std::min(BookmarkCount, kMaxBookmarks), RGB(0, 0, 255), false);
    } catch (const std::exception&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CVQ6052View::DrawSamplingMarks(CGraphDC* dc) {
    if (!dc) return FALSE;
    const int32_t* samples = nullptr;
    const int count = SamplingMarks(&samples);
    if (count <= 0 || !samples) return FALSE;
    try {
        // DrawBars takes plain int samples, so the frame's list is copied into a vector first. The
        // result is TRUE even when none of the marks falls inside the window.
        std::vector<int> list(samples, samples + count);
        DrawBars(*this, dc, list.data(), count, RGB(255, 0, 0), true);
    } catch (const std::exception&) {
        return FALSE;
    }
    return TRUE;
}
