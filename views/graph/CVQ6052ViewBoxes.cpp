// The on-screen boxes of the graph view: the cursor lines with their ticks
// and handles, the cursor readout box and the statistics box.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/Text.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CVQ6052View.h"
#include "widgets/draw/CGraphDC.h"

namespace {
// Draws the cursors and the two text boxes on top of the graph, for screen and paper alike.
// ComputeXYCursor turns a data index into the pixel point that DrawCursors later clamps and draws,
// and DrawCursors leaves clamped positions and curve heights behind in the view's members. Both
// boxes go through DrawTextBox, which sizes them from their text and lets DrawTracker add the
// border. Cursor positions are kept in unscaled view pixels; the print scales come in only while
// drawing. Computed pixel values pass through TruncToInt, which gives 0 for NaN and stops at the
// int limits.
int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace

// ------------------------------------------------------------ cursor lines

BOOL CVQ6052View::DrawCursors(CGraphDC* dc) {
    if (!dc) return FALSE;
    // No cursor, or a number outside 1 to 4, counts as success; only a null dc gives FALSE.
    if (CursorNumber < 1 || CursorNumber > 4) return TRUE;
    const QPen saved = dc->CurrentPen();
    const double sx = m_fPrintScaleX, sy = m_fPrintScaleY;
    // All geometry below is in view pixels and is scaled here, on the way to the dc. At a print
    // scale of 2.5 the arm from x - 9 to x + 9 around x = 100 runs from 227 to 272.
    auto X = [&](int x) { return TruncToInt(x * sx); };
    auto Y = [&](int y) { return TruncToInt(y * sy); };
    auto line = [&](int x0, int y0, int x1, int y1) {
        dc->Line(POINT{X(x0), Y(y0)}, POINT{X(x1), Y(y1)});
    };
    const int L = m_nGraphLeft, R = m_nGraphRight, T = m_nGraphTop, B = m_nGraphBottom;

    if (DrawMode == 1) {
        dc->SelectPen(MakeGdiPen(CursorStyle, CursorWidth, Cursor1Color));
        // The clamped point is written back to the member. std::max(L, R) keeps the upper bound
        // from falling below the lower one, which std::clamp does not allow.
        m_ptXYCursor.x = std::clamp(m_ptXYCursor.x, L, std::max(L, R));
        m_ptXYCursor.y = std::clamp(m_ptXYCursor.y, T, std::max(T, B));
        const int x = m_ptXYCursor.x, y = m_ptXYCursor.y;
        line(x - 9, y, x + 9, y);
        line(x, y - 9, x, y + 9);
        dc->MoveTo(X(x - 9), Y(y));
        dc->LineTo(X(x), Y(y - 9));
        dc->LineTo(X(x + 9), Y(y));
        dc->LineTo(X(x), Y(y + 9));
        dc->LineTo(X(x - 9), Y(y));
        dc->SelectPen(saved);
        return TRUE;
    }

    const int lines = std::clamp(LineCount, 0, kMaxLines);
    auto drawOne = [&](int* posX, int dataPos, int* pixelY, COLORREF color, bool second) {
        dc->SelectPen(MakeGdiPen(CursorStyle, CursorWidth, color));
        *posX = std::clamp(*posX, L, std::max(L, R));
        const int x = *posX;
        line(x, T, x, B + 1);
        // With no valid data index the vertical line and its handles are still drawn, and pixelY
        // keeps its earlier values.
        if (m_bDataValid && dataPos >= 0 && dataPos < m_nPoints) {
            for (int i = 0; i < lines; ++i) {
                // The height is stored even when it lies outside the graph; only the marks are
                // skipped then. With the origin at 300, m_fPixelY 2, ZoomY 1.5 and a value of
                // 10.4, the product 31.2 is cut to 31 and y becomes 269.
                const int y = m_nOriginY -
                              TruncToInt(static_cast<double>(m_fPixelY) * ZoomY * LineValue(i, dataPos));
                pixelY[i] = y;
                if (y < T || y > B) continue;
                line(x - 9, y, x + 9, y);
                if (CursorNumber == 3) {
                    line(x - 4, y - 4, x + 5, y + 5);
                    line(x - 4, y + 4, x + 5, y - 5);
                } else {
                    const int in = second ? 4 : 5;
                    dc->MoveTo(X(x - 5), Y(y - 4));
                    dc->LineTo(X(x - 9), Y(y));
                    dc->LineTo(X(x - 5), Y(y + 5));
                    dc->MoveTo(X(x + in), Y(y - 4));
                    dc->LineTo(X(x + 9), Y(y));
                    dc->LineTo(X(x + in), Y(y + 5));
                }
            }
        }
        dc->Rectangle(RECT{X(x - 4), Y(T - 8), X(x + 5), Y(T)}, color);
        dc->Rectangle(RECT{X(x - 4), Y(B + 2), X(x + 5), Y(B + 8)}, color);
    };
    drawOne(&CursorPosX1, CursorDataPosX1, m_nCursorPixelY1, Cursor1Color, false);
    if (CursorNumber == 2) drawOne(&CursorPosX2, CursorDataPosX2, m_nCursorPixelY2, Cursor2Color, true);
    dc->SelectPen(saved);
    return TRUE;
}

// ------------------------------------------------------------ X-Y cursor

void CVQ6052View::ComputeXYCursor() {
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    const int xLine = m_nActiveLine < 2 ? 0 : 2;
    if (!m_bDataValid) {
        // No buffers: the cursor waits at the corner rather than at a point
        // of data that is gone.
        m_ptXYCursor = POINT{0, 0};
        return;
    }
    // When the pair is incomplete the cursor stays where it was.
    if (xLine + 1 >= lines) return;
    const double xf = static_cast<double>(ZoomX) * m_fPixelX;
    const double yf = static_cast<double>(ZoomY) * m_fPixelY;
    const double X = LineValue(xLine, CursorData_XY), Y = LineValue(xLine + 1, CursorData_XY);
    m_ptXYCursor = POINT{TruncToInt(X * xf + m_nOriginX), TruncToInt(m_nOriginY - Y * yf)};
}

// ------------------------------------------------------------ boxes

void CVQ6052View::DrawTracker(CGraphDC* dc, const CRectTracker& tracker) {
    if (!(tracker.m_nStyle & (CRectTracker::solidLine | CRectTracker::dottedLine))) return;
    // The border runs just outside the box. A box from 10 to 50 grows to 9 and 51, and the right
    // side is drawn at 51 - 1 = 50, the first column past the box.
    RECT r = tracker.NormalizedRect();
    r.left -= 1;
    r.top -= 1;
    r.right += 1;
    r.bottom += 1;
    const QPen saved = dc->CurrentPen();
    dc->SelectPen(MakeGdiPen((tracker.m_nStyle & CRectTracker::dottedLine) ? PS_DOT : PS_SOLID, 1,
                             RGB(0, 0, 0)));
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right - 1, r.top);
    dc->LineTo(r.right - 1, r.bottom - 1);
    dc->LineTo(r.left, r.bottom - 1);
    dc->LineTo(r.left, r.top);
    dc->SelectPen(saved);
}

BOOL CVQ6052View::DrawTextBox(CGraphDC* dc, CRectTracker* tracker,
                              const std::vector<std::string>& lines, const QFont& font,
                              COLORREF textColor, int textIndentDivisor) {
    if (!dc) return FALSE;
    const QFont savedFont = dc->CurrentFont();
    try {
        dc->SelectFont(font);
        const int h = dc->TextHeight();
        const int w = dc->AverageCharWidth();
        size_t longest = 0;
        for (const std::string& s : lines) longest = std::max(longest, GbkLength(s));
        // Only the corner is the user's: the size follows from the text.
        const bool readout = tracker == &m_trackerCursor;
        // One character more than the longest line leaves room for the indent: 12 characters of
        // width 8 give 104 pixels.
        const int width = readout ? w + w * static_cast<int>(longest) : static_cast<int>(longest) * w + w;
        // The statistics box takes its height from m_nStatItemCount, not from the number of lines
        // passed in.
        const int count = readout ? static_cast<int>(lines.size()) : m_nStatItemCount;
        const int height = h * count;
        // The user's corner is in view pixels; on paper the box goes to the
        // scaled corner with the size of its printed text, and the stored box
        // stays as the screen has it.
        CRectTracker shown = *tracker;
        if (m_bPrinting) {
            shown.m_rect.left = TruncToInt(tracker->m_rect.left * static_cast<double>(m_fPrintScaleX));
            shown.m_rect.top = TruncToInt(tracker->m_rect.top * static_cast<double>(m_fPrintScaleY));
        }
        shown.m_rect.right = shown.m_rect.left + width;
        shown.m_rect.bottom = shown.m_rect.top + height;
        if (!m_bPrinting) *tracker = shown;
        RECT rc;
        MakeRect(&rc, shown.m_rect.left, shown.m_rect.top, width, height);
        dc->FillRect(rc, InfoBackColor);
        // Integer division, so the divisor must not be 0; a character width of 8 indents by 2 for
        // the readout and by 4 for the statistics.
        const int x = rc.left + w / textIndentDivisor;
        for (size_t k = 0; k < lines.size(); ++k)
            dc->TextOutClipped(rc, x, rc.top + static_cast<int>(k) * h, lines[k], textColor);
        DrawTracker(dc, shown);
    } catch (const std::exception& e) {
        // The caller's font comes back on failure too. The text is only handed over here, because
        // RenderInto runs under the data lock and a message box must wait until that is released.
        dc->SelectFont(savedFont);
        ReportDrawError(e.what());
        return FALSE;
    }
    dc->SelectFont(savedFont);
    return TRUE;
}

BOOL CVQ6052View::DrawCursorReadout(CGraphDC* dc) {
    // RenderInto calls ComputeCursorValues just before this, so that the lines show the cursor's
    // present position.
    return DrawTextBox(dc, &m_trackerCursor, CursorReadoutLines(), m_font[4], m_crCursorValue, 4);
}

BOOL CVQ6052View::DrawStatisticsBox(CGraphDC* dc) {
    return DrawTextBox(dc, &m_trackerStat, StatisticsLines(), m_font[5], InfoTextColor, 2);
}
