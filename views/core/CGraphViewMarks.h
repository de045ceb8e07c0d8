#pragma once
// The annotations of a graph view, on its display-free state: the marks on
// samples with their text boxes, the free notes, the sorted bookmark list and
// the jumps to a bookmark or a recorded sampling mark; the hit tests the mouse
// handling asks, the clamp that keeps a dragged box in the window and the
// geometry of the text boxes the painter draws.
//
// Every function works on the CGraphViewState it is given and keeps its
// tables consistent: the counts stay within 0..8 (marks, notes) and 0..64
// (bookmarks), and a count that came in out of range (a damaged layout) is
// taken as what the tables can hold.
//
// Threads: user-interface thread, like the commands that call it. The jumps
// reload the buffers through ReloadScreenData, which takes g_csData itself.
#include <string>
#include <vector>

#include "views/core/GraphTypes.h"

class CGraphViewState;
class CRectTracker;
class CRemovedSamples;

class CGraphViewMarks {
public:
    // What an add command asks of the view afterwards.
    enum AddResult : int {
        kAdded = 0,    // repaint
        kRefused = 1,  // beep, nothing changed
        kFailed = 2,   // tables could not grow: none left, repaint
    };

    // ---- marks and notes ----
    // The buffer index the mark and bookmark commands take from the cursors:
    // the X-Y cursor, cursor 1 (single mode or selected), cursor 2 (dual
    // mode); -1 when none applies.
    static int CursorBufferIndex(const CGraphViewState& v);
    // Adds a mark at the cursor's sample (NowStartData + its buffer index;
    // the first shown sample without one) with the cursor's values as its
    // text. w and h: average character width and text height of the mark
    // font (the boxes' first size; drawing sizes them from their text).
    static int AddMark(CGraphViewState& v, int w, int h);
    // Adds a note near the cursor (or at the corner without cursors).
    static int AddNote(CGraphViewState& v, int w, int h);
    static void ClearMarks(CGraphViewState& v);
    static void ClearNotes(CGraphViewState& v);
    // TRUE (nothing done) when there are none, FALSE for an index outside
    // 0..count-1, else the entry is removed.
    static BOOL DeleteMarkAt(CGraphViewState& v, int index);
    static BOOL DeleteNoteAt(CGraphViewState& v, int index);
    // The selected mark (note) removed, the selection cleared; 0 when none
    // was selected.
    static int DeleteSelectedMark(CGraphViewState& v);
    static int DeleteSelectedNote(CGraphViewState& v);
    // First index whose box, with its frame and handles, holds the point
    // (borders included); -1 for none.
    static int HitTestMark(const CGraphViewState& v, int x, int y);
    static int HitTestNote(const CGraphViewState& v, int x, int y);
    // The box's area as the mouse finds it: its rectangle widened by the
    // frame and, for a hatched or outside-resizing box, by its handles.
    static RECT TrueRect(const CRectTracker& tracker);
    // Keeps a dragged box's top-left corner inside the client area.
    static void ClampTrackerRect(POINT* topLeft, const RECT& client);
    // Marks and notes gone, counts 0, no bookmarks, no valid data.
    static BOOL FreeMarksAndNotes(CGraphViewState& v);
    // After samples were cut out of the record: the marks and bookmarks on
    // later samples move back with their samples, those on cut samples go
    // (a mark with its text and box); the selected, edited and current
    // entries follow theirs. Notes are boxes on the window and stay.
    static void RemoveSamples(CGraphViewState& v, const CRemovedSamples& cut);

    // ---- text boxes ----
    // The text split into its lines at "\r\n".
    static std::vector<std::string> SplitLines(const std::string& text);
    // Size of a mark's or note's box: one character more than its longest
    // line (at least two), one text height per line.
    static SIZE TextBoxSize(const std::vector<std::string>& lines, int w, int h);
    // Where the mark symbol of mark i sits in Y-t or X-Y display; false when
    // the mark is outside the shown window (then neither symbol nor box is
    // drawn). The row may lie outside the graph.
    static bool MarkAnchor(const CGraphViewState& v, int i, POINT* anchor);

    // ---- bookmarks ----
    // FALSE with 64 present; else inserted before the first smaller entry
    // and made current.
    static BOOL InsertBookmark(CGraphViewState& v, int sample);
    static BOOL DeleteBookmarkAt(CGraphViewState& v, int index);
    static int FindBookmark(const CGraphViewState& v, int sample);
    // The sample the toggle command takes: the cursor's (NowStartData + its
    // buffer index), else the middle of the shown window.
    static int ToggleSample(const CGraphViewState& v);
    // Removes the bookmark at the sample or inserts one. kRefused with 64.
    static int ToggleBookmark(CGraphViewState& v, int sample);
    static void ClearBookmarks(CGraphViewState& v);
    // The index after (before) the current one, wrapping; -1 with none.
    static int NextBookmarkIndex(const CGraphViewState& v);
    static int PrevBookmarkIndex(const CGraphViewState& v);

    // ---- jumps ----
    // The window of `width` samples centred on `sample`, cut to a record of
    // `total` samples (near the end it ends at the record's last sample):
    // its first sample and its last window index.
    static void CenteredWindow(int sample, int width, int total, int* start, int* right);
    // Centres the window on the sample, reloads the buffers, rescales when
    // automatic and searches a peak or valley cursor again. FALSE when the
    // reload failed.
    static BOOL GoToSample(CGraphViewState& v, int sample);
    // The same for bookmark `index` (made current); FALSE for an index
    // outside the list.
    static BOOL GoToBookmark(CGraphViewState& v, int index);
};
