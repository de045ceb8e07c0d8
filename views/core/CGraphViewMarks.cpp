/*
 * Keeps the marks, notes and bookmarks of a CGraphViewState in its fixed arrays, answers mouse
 * hits on their boxes and moves the shown window to a bookmarked sample. Functions that use a
 * stored count first clamp it with Held, so loops stay inside the tables even when the state
 * arrives damaged. Mark entries live in three parallel arrays (sample, text, box) that have to
 * shift together, which EraseEntry does for every single removal. The bookmark list is kept in
 * descending sample order by InsertBookmark, and the next and previous commands step through it by
 * position. A jump goes from GoToBookmark through GoToSample to CenteredWindow, and then reloads
 * the buffers before anything reads values from them.
 */
#include "views/core/CGraphViewMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/CRemovedSamples.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "views/core/CGraphViewState.h"

namespace {
// Handle size given to each box; TrueRect counts it only for styles with outside handles or a
// hatched border, so the plain solid-line boxes made here do not grow by it.
constexpr int kBoxHandleSize = 5;

// Casting a NaN or an out-of-range double to int is undefined behaviour, so NaN becomes 0 and
// large values stop at the int limits before the cast.
int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

std::string Format(const std::string& fmt, double value) {
    // The view's formats are "%.<digits>f", built by the view itself.
    return StrFormat(fmt.c_str(), value);
}

// Turns a stored count into one that is safe as a loop bound: with max 8, a count of -3 gives 0
// and 500 gives 8.
int Held(int count, int max) { return std::clamp(count, 0, max); }

// A box whose size follows from its text: (length + 1) characters wide, two
// lines high, until drawing sizes it exactly.
void SizeBox(CRectTracker* box, const std::string& text, int w, int h) {
    // The length is that of the whole text, not of its longest line, so a two-line text first gets
    // a box wider than it needs. A length of 5 with w = 8 gives (5 + 1) * 8 = 48 pixels.
    const int len = static_cast<int>(GbkLength(text));
    box->m_rect.right = box->m_rect.left + (len + 1) * w;
    box->m_rect.bottom = box->m_rect.top + 2 * h;
    box->m_nHandleSize = kBoxHandleSize;
}

// Removes entry i of a box table (its text and, for marks, its sample).
template <size_t N>
void EraseEntry(CRectTracker (&boxes)[N], std::string (&texts)[N], int* points, int* count, int i) {
    // The caller must have checked that i lies in 0..n-1; with an empty table the index n - 1
    // below would be -1.
    const int n = Held(*count, static_cast<int>(N));
    for (int k = i; k + 1 < n; ++k) {
        boxes[k] = boxes[k + 1];
        texts[k] = texts[k + 1];
        if (points) points[k] = points[k + 1];
    }
    // The last slot still holds a copy after the shift, so it is reset; slots past the count then
    // carry no stale text or box.
    boxes[n - 1] = CRectTracker();
    texts[n - 1].clear();
    if (points) points[n - 1] = 0;
    *count = n - 1;
}

// The top-left corner of a new box beside the cursor that gave its index.
POINT BesideCursor(const CGraphViewState& v, bool second) {
    const int line = std::clamp(v.m_nActiveLine, 0, CGraphViewState::kMaxLines - 1);
    if (second) return POINT{v.CursorPosX2 + 10, v.m_nCursorPixelY2[line] - 10};
    return POINT{v.CursorPosX1 + 10, v.m_nCursorPixelY1[line] - 10};
}
}  // namespace

// ------------------------------------------------------------ marks and notes

int CGraphViewMarks::CursorBufferIndex(const CGraphViewState& v) {
    // The order of the tests matters: X-Y display has its own cursor and wins over the others, and
    // a selected cursor 1 wins over cursor 2. AddMark picks text and corner by the same order, so
    // a change here has to be made there too.
    if (v.DrawMode == 1) return v.CursorData_XY;
    if (v.CursorNumber == 1 || v.m_bCursor1Selected) return v.CursorDataPosX1;
    if (v.CursorNumber == 2) return v.CursorDataPosX2;
    return -1;
}

int CGraphViewMarks::AddMark(CGraphViewState& v, int w, int h) {
    // The cursors' indexes count from the buffers' first sample; without a
    // cursor the mark goes on the first shown sample.
    const int cursorIndex = CursorBufferIndex(v);
    // Added in 64 bits and clamped afterwards, because a window start near the int limit plus an
    // index would overflow int.
    const int64_t wide = static_cast<int64_t>(v.NowStartData) +
                         (cursorIndex >= 0 ? cursorIndex : std::max(0, v.ScreenDataLeft));
    const int sample = static_cast<int>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
    const int count = Held(v.MarkCount, CGraphViewState::kMaxMarks);
    v.MarkCount = count;
    if (count >= CGraphViewState::kMaxMarks) return kRefused;
    // A sample carries one mark at most, so a second one on the same sample is refused before
    // anything but the clamped count is written.
    for (int i = 0; i < count; ++i)
        if (v.MarkPoint[i] == sample) return kRefused;

    const int line = std::clamp(v.m_nActiveLine, 0, CGraphViewState::kMaxLines - 1);
    std::string text;
    POINT corner;
    if (v.DrawMode == 1) {
        text = "X: " + Format(v.m_strFormatX, v.m_fXYCursorX) + "\r\n" + "Y: " +
               Format(v.m_strFormatY, v.m_fXYCursorY);
        corner = POINT{v.m_ptXYCursor.x + 10, v.m_ptXYCursor.y};
    } else if (v.CursorNumber == 1 || v.m_bCursor1Selected) {
        text = "X: " + Format(v.m_strFormatX, v.m_fCursorX1) + "\r\n" + "Y: " +
               Format(v.m_strFormatY, v.m_fCursorY1[line]);
        corner = BesideCursor(v, false);
    } else if (v.CursorNumber == 2) {
        text = "X: " + Format(v.m_strFormatX, v.m_fCursorX2) + "\r\n" + "Y: " +
               Format(v.m_strFormatY, v.m_fCursorY2[line]);
        corner = BesideCursor(v, true);
    } else {
        // The number comes from the current count, not from a running counter: after deleting
        // Mark1 of three, the next default name is Mark3 again.
        text = StrFormat("Mark%d", count + 1);
        corner = BesideCursor(v, false);
    }
    v.MarkPoint[count] = sample;
    v.MarkText[count] = text;
    CRectTracker& box = v.m_pMarkTrackers[count];
    // The slot is reset first so that no style or handle setting of an earlier box survives in it.
    box = CRectTracker();
    box.m_nStyle = CRectTracker::solidLine;
    // The rectangle starts empty at its corner; SizeBox derives right and bottom from left and
    // top, so the corner has to be set before it runs.
    box.m_rect = RECT{corner.x, corner.y, corner.x, corner.y};
    v.MarkCount = count + 1;
    // Sizes the older boxes again as well, so all of them follow the w and h passed in now.
    for (int i = 0; i < v.MarkCount; ++i) SizeBox(&v.m_pMarkTrackers[i], v.MarkText[i], w, h);
    return kAdded;
}

int CGraphViewMarks::AddNote(CGraphViewState& v, int w, int h) {
    const int count = Held(v.NoteCount, CGraphViewState::kMaxNotes);
    v.NoteCount = count;
    if (count >= CGraphViewState::kMaxNotes) return kRefused;
    // This corner stands when neither cursor condition below holds. A selected cursor 1 counts
    // only while CursorNumber is above 0.
    POINT corner{10, 10};
    if (v.CursorNumber == 1 || (v.CursorNumber > 0 && v.m_bCursor1Selected))
        corner = BesideCursor(v, false);
    else if (v.CursorNumber == 2)
        corner = BesideCursor(v, true);
    v.NoteText[count] = StrFormat("Note%d", count + 1);
    CRectTracker& box = v.m_pNoteTrackers[count];
    box = CRectTracker();
    box.m_nStyle = CRectTracker::solidLine;
    box.m_rect = RECT{corner.x, corner.y, corner.x, corner.y};
    v.NoteCount = count + 1;
    // As in AddMark, every note box is sized anew from its text, not just the added one.
    for (int i = 0; i < v.NoteCount; ++i) SizeBox(&v.m_pNoteTrackers[i], v.NoteText[i], w, h);
    return kAdded;
}

void CGraphViewMarks::ClearMarks(CGraphViewState& v) {
    // Runs over the full capacity instead of the count, so entries beyond a wrong count are
    // emptied too.
    for (int i = 0; i < CGraphViewState::kMaxMarks; ++i) {
        v.MarkPoint[i] = 0;
        v.MarkText[i].clear();
        v.m_pMarkTrackers[i] = CRectTracker();
    }
    v.MarkCount = 0;
    // -1 means no selection; an old index would otherwise point at whatever mark is added into
    // that slot next.
    v.m_nSelectedMark = -1;
}

void CGraphViewMarks::ClearNotes(CGraphViewState& v) {
    for (int i = 0; i < CGraphViewState::kMaxNotes; ++i) {
        v.NoteText[i].clear();
        v.m_pNoteTrackers[i] = CRectTracker();
    }
    v.NoteCount = 0;
    v.m_nSelectedNote = -1;
}

BOOL CGraphViewMarks::DeleteMarkAt(CGraphViewState& v, int index) {
    const int count = Held(v.MarkCount, CGraphViewState::kMaxMarks);
    v.MarkCount = count;
    if (count == 0) return 1;
    if (index < 0 || index >= count) return 0;
    // Shifts the later entries down by one but leaves m_nSelectedMark and m_nEditMark as they are;
    // a caller holding those indexes has to adjust them, as RemoveSamples does.
    EraseEntry(v.m_pMarkTrackers, v.MarkText, v.MarkPoint, &v.MarkCount, index);
    return 1;
}

BOOL CGraphViewMarks::DeleteNoteAt(CGraphViewState& v, int index) {
    const int count = Held(v.NoteCount, CGraphViewState::kMaxNotes);
    v.NoteCount = count;
    if (count == 0) return 1;
    if (index < 0 || index >= count) return 0;
    // Notes have no sample, hence the null points array.
    EraseEntry(v.m_pNoteTrackers, v.NoteText, nullptr, &v.NoteCount, index);
    return 1;
}

int CGraphViewMarks::DeleteSelectedMark(CGraphViewState& v) {
    if (v.m_nSelectedMark == -1) return 0;
    const int i = v.m_nSelectedMark;
    // Cleared before the removal, so the selection is gone even when the index turns out to be
    // outside the table.
    v.m_nSelectedMark = -1;
    // A selection left over from a table that has shrunk since removes nothing.
    return (v.MarkCount > 0 && i >= 0 && i < Held(v.MarkCount, CGraphViewState::kMaxMarks))
               ? (DeleteMarkAt(v, i), 1)
               : 0;
}

int CGraphViewMarks::DeleteSelectedNote(CGraphViewState& v) {
    if (v.m_nSelectedNote == -1) return 0;
    const int i = v.m_nSelectedNote;
    v.m_nSelectedNote = -1;
    return (v.NoteCount > 0 && i >= 0 && i < Held(v.NoteCount, CGraphViewState::kMaxNotes))
               ? (DeleteNoteAt(v, i), 1)
               : 0;
}

void CGraphViewMarks::RemoveSamples(CGraphViewState& v, const CRemovedSamples& cut) {
    v.MarkCount = Held(v.MarkCount, CGraphViewState::kMaxMarks);
    // An index that follows an entry: -1 when the entry went, one less for
    // every entry before it that went.
    auto follow = [](int* index, int erased) {
        if (*index == erased)
            *index = -1;
        else if (*index > erased)
            --*index;
    };
    // Goes from the last mark to the first: erasing entry i only shifts entries above it, which
    // have already been handled, so none is skipped or moved twice.
    for (int i = v.MarkCount - 1; i >= 0; --i) {
        // A negative result stands for a sample that was cut out; any other is the sample's new
        // position.
        const int64_t moved = cut.Moved(v.MarkPoint[i]);
        if (moved >= 0) {
            v.MarkPoint[i] = static_cast<int>(moved);
            continue;
        }
        EraseEntry(v.m_pMarkTrackers, v.MarkText, v.MarkPoint, &v.MarkCount, i);
        // With mark 2 erased, a selected index of 5 becomes 4, 2 becomes -1 and 1 stays. An index
        // of -1 is neither equal nor greater, so it stays -1.
        follow(&v.m_nSelectedMark, i);
        follow(&v.m_nEditMark, i);
    }
    // Apply rewrites the list in place, returns the new count and is handed the current index so
    // that it can follow its entry.
    v.BookmarkCount = cut.Apply(v.BookmarkPoint, Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks),
                                &v.CurrentBookmark);
}

RECT CGraphViewMarks::TrueRect(const CRectTracker& tracker) {
    RECT r = tracker.NormalizedRect();
    int by = 0;
    // Handles of size 5 on a hatched border widen the box by 4, and a solid line adds 1 more, 5 in
    // all. A box with only a solid line widens by 1.
    if (tracker.m_nStyle & (CRectTracker::resizeOutside | CRectTracker::hatchedBorder))
        by += std::max(0, tracker.m_nHandleSize - 1);
    if (tracker.m_nStyle & (CRectTracker::solidLine | CRectTracker::dottedLine)) ++by;
    r.left -= by;
    r.top -= by;
    r.right += by;
    r.bottom += by;
    return r;
}

namespace {
int HitFirst(const CRectTracker* boxes, int count, int x, int y) {
    // Where boxes overlap, the lowest index wins, which is the entry added earliest.
    for (int i = 0; i < count; ++i) {
        const RECT r = CGraphViewMarks::TrueRect(boxes[i]);
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
    }
    return -1;
}
}  // namespace

int CGraphViewMarks::HitTestMark(const CGraphViewState& v, int x, int y) {
    return HitFirst(v.m_pMarkTrackers, Held(v.MarkCount, CGraphViewState::kMaxMarks), x, y);
}

int CGraphViewMarks::HitTestNote(const CGraphViewState& v, int x, int y) {
    return HitFirst(v.m_pNoteTrackers, Held(v.NoteCount, CGraphViewState::kMaxNotes), x, y);
}

void CGraphViewMarks::ClampTrackerRect(POINT* topLeft, const RECT& client) {
    if (!topLeft) return;
    if (topLeft->x < 1) topLeft->x = 1;
    if (topLeft->y < 1) topLeft->y = 1;
    // The right and bottom limits are applied last, so they win over the minimum of 1 when both
    // apply. The 10 pixels keep part of the box within reach of the mouse.
    if (topLeft->x > client.right - 10) topLeft->x = client.right - 10;
    if (topLeft->y > client.bottom - 10) topLeft->y = client.bottom - 10;
}

BOOL CGraphViewMarks::FreeMarksAndNotes(CGraphViewState& v) {
    // Reset along with the tables, so ComputeYRange will not take extremes from the buffers until
    // data is marked valid again.
    v.m_bDataValid = 0;
    ClearMarks(v);
    ClearNotes(v);
    v.BookmarkCount = 0;
    v.CurrentBookmark = 0;
    return 1;
}

// ------------------------------------------------------------ text boxes

std::vector<std::string> CGraphViewMarks::SplitLines(const std::string& text) {
    // The result is never empty: "" gives one empty line, "a\r\nb" gives two lines, and a trailing
    // "\r\n" adds an empty last one.
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find("\r\n", from);
        if (at == std::string::npos) {
            out.push_back(text.substr(from));
            return out;
        }
        out.push_back(text.substr(from, at - from));
        from = at + 2;
    }
}

SIZE CGraphViewMarks::TextBoxSize(const std::vector<std::string>& lines, int w, int h) {
    size_t longest = 0;
    for (const std::string& s : lines) longest = std::max(longest, GbkLength(s));
    const int64_t textWidth = static_cast<int64_t>(longest) * w;
    // With w = 8, a longest line of 9 gives 8 + 72 = 80, while an empty text still gives 8 + 8 =
    // 16. The 64-bit product is cut to the int range below.
    const int64_t width = w + std::max<int64_t>(w, textWidth);
    return SIZE{static_cast<int>(std::min<int64_t>(width, INT32_MAX)),
                h * static_cast<int>(std::max<size_t>(1, lines.size()))};
}

bool CGraphViewMarks::MarkAnchor(const CGraphViewState& v, int i, POINT* anchor) {
    if (i < 0 || i >= Held(v.MarkCount, CGraphViewState::kMaxMarks) || !anchor) return false;
    int x = -1;
    v.DataToScreenX(&v.MarkPoint[i], &x, 1);
    // A negative column counts as outside the shown window, which is also what x holds before the
    // call.
    if (x < 0) return false;
    const int64_t k = static_cast<int64_t>(v.MarkPoint[i]) - v.NowStartData;
    // The buffers hold the shown window only; a mark beyond them has no value.
    if (k < 0 || k >= v.m_nBufferLength) return false;
    const int index = static_cast<int>(k);
    const double yf = static_cast<double>(v.ZoomY) * v.m_fPixelY;
    const int lines = Held(v.LineCount, CGraphViewState::kMaxLines);
    if (v.DrawMode == 1) {
        const int xLine = v.m_nActiveLine < 2 ? 0 : 2;
        if (xLine + 1 >= lines) return false;
        const double xv = v.LineValue(xLine, index), yv = v.LineValue(xLine + 1, index);
        x = v.m_nOriginX + TruncToInt(static_cast<double>(v.ZoomX) * v.m_fPixelX * xv);
        anchor->x = x;
        // Pixel rows grow downward, so the value is subtracted: with the origin at row 200, a
        // factor of 2 and a value of 30, the anchor sits at row 140.
        anchor->y = v.m_nOriginY - TruncToInt(yf * yv);
        return true;
    }
    const int line = v.m_nActiveLine;
    if (line < 0 || line >= lines) return false;
    anchor->x = x;
    anchor->y = v.m_nOriginY - TruncToInt(yf * v.LineValue(line, index));
    return true;
}

// ------------------------------------------------------------ bookmarks

BOOL CGraphViewMarks::InsertBookmark(CGraphViewState& v, int sample) {
    const int count = Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks);
    v.BookmarkCount = count;
    if (count >= CGraphViewState::kMaxBookmarks) return 0;
    // The list runs from the largest sample to the smallest. Inserting 50 into 90, 70, 10 stops at
    // j = 2 and gives 90, 70, 50, 10. An equal sample is not refused here; ToggleBookmark looks
    // for it first.
    int j = 0;
    while (j < count && v.BookmarkPoint[j] >= sample) ++j;
    // Copies from the end backwards so that no entry is overwritten before it has moved; the
    // capacity test above leaves room for the extra slot.
    for (int k = count; k > j; --k) v.BookmarkPoint[k] = v.BookmarkPoint[k - 1];
    v.BookmarkPoint[j] = sample;
    v.CurrentBookmark = j;
    v.BookmarkCount = count + 1;
    return 1;
}

BOOL CGraphViewMarks::DeleteBookmarkAt(CGraphViewState& v, int index) {
    const int count = Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks);
    v.BookmarkCount = count;
    if (index < 0 || index >= count) return 0;
    for (int k = index; k + 1 < count; ++k) v.BookmarkPoint[k] = v.BookmarkPoint[k + 1];
    v.BookmarkPoint[count - 1] = 0;
    v.BookmarkCount = count - 1;
    // The current bookmark keeps pointing into the list.
    if (v.CurrentBookmark >= v.BookmarkCount) v.CurrentBookmark = std::max(0, v.BookmarkCount - 1);
    return 1;
}

int CGraphViewMarks::FindBookmark(const CGraphViewState& v, int sample) {
    const int count = Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks);
    for (int i = 0; i < count; ++i)
        if (v.BookmarkPoint[i] == sample) return i;
    return -1;
}

int CGraphViewMarks::ToggleSample(const CGraphViewState& v) {
    // Buffer indexes, like the cursors'.
    int64_t index;
    if (v.CursorNumber == 1 || v.m_bCursor1Selected)
        index = v.CursorDataPosX1;
    else if (v.CursorNumber == 2)
        index = v.CursorDataPosX2;
    else
        index = int64_t{v.ScreenDataLeft} + (int64_t{v.ScreenDataRight} - v.ScreenDataLeft + 1) / 2;
    // Without a cursor, a window of 0..1023 gives index 0 + 1024 / 2 = 512, which is then counted
    // from the window's start in the record.
    const int64_t s = static_cast<int64_t>(v.NowStartData) + index;
    return static_cast<int>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

int CGraphViewMarks::ToggleBookmark(CGraphViewState& v, int sample) {
    if (Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks) >= CGraphViewState::kMaxBookmarks)
        return kRefused;
    const int at = FindBookmark(v, sample);
    if (at >= 0)
        DeleteBookmarkAt(v, at);
    else
        InsertBookmark(v, sample);
    // A removal returns kAdded as well, since both outcomes ask the view for a repaint.
    return kAdded;
}

// Only the count goes to 0; the old samples and CurrentBookmark stay behind, so readers have to go
// by the count.
void CGraphViewMarks::ClearBookmarks(CGraphViewState& v) { v.BookmarkCount = 0; }

int CGraphViewMarks::NextBookmarkIndex(const CGraphViewState& v) {
    const int count = Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks);
    if (count == 0) return -1;
    // The list is descending, so the next entry is an earlier sample. With 8 entries, index 7
    // wraps to 0, and a stale index beyond the list also lands on 0.
    const int i = v.CurrentBookmark + 1;
    return (i < 0 || i >= count) ? 0 : i;
}

int CGraphViewMarks::PrevBookmarkIndex(const CGraphViewState& v) {
    const int count = Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks);
    if (count == 0) return -1;
    const int i = v.CurrentBookmark - 1;
    // Stepping back from index 0 gives -1, which wraps to the last entry, the smallest sample.
    return (i < 0 || i >= count) ? count - 1 : i;
}

// ------------------------------------------------------------ jumps

void CGraphViewMarks::CenteredWindow(int sample, int width, int total, int* start, int* right) {
    // For width 1000 and total 10000, sample 5000 gives start 4500 and right 999. Sample 9900
    // would start at 9400, so the window is pulled back to 9000. With total 600 the result is
    // start 0 and right 599.
    const int64_t w = std::max(1, width);
    const int64_t n = std::max(0, total);
    int64_t s = static_cast<int64_t>(sample) - w / 2;
    if (s < 0) s = 0;
    int64_t r = w - 1;
    // Near the end the window ends at the record's last sample, as a step's
    // does; a record shorter than the window is shown whole.
    if (s + w > n) {
        s = std::max<int64_t>(0, n - w);
        r = std::max<int64_t>(0, std::min(w, n - s) - 1);
    }
    *start = static_cast<int>(s);
    *right = static_cast<int>(r);
}

BOOL CGraphViewMarks::GoToSample(CGraphViewState& v, int sample) {
    int start = 0, right = 0;
    CenteredWindow(sample, v.m_nWindowWidth, v.m_nTotalPoints, &start, &right);
    // The window is stored before the zoom and the reload, since ZoomXForWindow works from
    // ScreenDataLeft and ScreenDataRight. If the reload fails, the view keeps the new window.
    v.NowStartData = start;
    v.ScreenDataLeft = 0;
    v.ScreenDataRight = right;
    // A record shorter than the window narrows the stored width, and later jumps start from that
    // narrower width.
    v.m_nWindowWidth = v.m_nPoints = right + 1;
    v.CurrentBlock = start / std::max(1, v.m_nCompressPoints);
    if (v.DrawMode != 1) v.ZoomX = v.ZoomXForWindow();
    if (!v.ReloadScreenData()) return 0;
    v.RescaleIfAuto();
    // Cursor types 3 and 4 sit on a peak or a valley of the shown data, so they are searched only
    // after the reload; the pixel position then follows from the found index.
    if (v.CursorNumber == 3 || v.CursorNumber == 4) {
        v.CursorDataPosX1 = v.CursorNumber == 3 ? v.FindPeakIndex(v.ScreenDataLeft, v.m_nPoints)
                                                : v.FindValleyIndex(v.ScreenDataLeft, v.m_nPoints);
        v.CursorDataToScreen();
    }
    return 1;
}

BOOL CGraphViewMarks::GoToBookmark(CGraphViewState& v, int index) {
    const int count = Held(v.BookmarkCount, CGraphViewState::kMaxBookmarks);
    if (index < 0 || index >= count) return 0;
    // Set before the jump, so the entry stays current even when the reload fails.
    v.CurrentBookmark = index;
    return GoToSample(v, v.BookmarkPoint[index]);
}
