#pragma once
// A drawing context with the conventions the graph views are drawn by, on a
// QPainter (the view's back-buffer image or a printer): a line does not paint
// its end point and a line to the point it starts at paints nothing; filled
// rectangles exclude their right and bottom edges; pens wider than one pixel
// draw solid with round ends; no antialiasing. Coordinates are device pixels.
//
// Also turns the profile's values into Qt objects: 0x00BBGGRR colours, pen
// style and width, and the LOGFONT record (pixel height, weight, italic,
// escapement 900 as text written upwards).
//
// The graph and overview windows draw with it; the property pages take
// its colour, pen and font conversions for their swatches and previews.
//
// Owns nothing but its current pen position; the painter stays the caller's.
// Used by the thread that renders (user-interface thread, or a worker holding
// g_csData while it paints a view's image).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <string>

#include "platform/LogFont.h"
#include "views/core/GdiBool.h"

class QPainter;

QColor ToQColor(COLORREF c);
// A pen as the program's pen records describe it (PS_ style, width).
QPen MakeGdiPen(int style, int width, COLORREF color);
QFont MakeGdiFont(const LOGFONT& lf);

class CGraphDC {
public:
    explicit CGraphDC(QPainter* painter);
    ~CGraphDC();
    CGraphDC(const CGraphDC&) = delete;
    CGraphDC& operator=(const CGraphDC&) = delete;

    QPainter* Painter() const { return m_painter; }

    void SelectPen(const QPen& pen);
    const QPen& CurrentPen() const { return m_pen; }
    // escapement in tenths of a degree, counter-clockwise (900: upwards).
    void SelectFont(const QFont& font, int escapement = 0);
    const QFont& CurrentFont() const { return m_font; }

    void MoveTo(int x, int y) { m_pos = POINT{x, y}; }
    void MoveTo(POINT p) { m_pos = p; }
    // From the current position to (x, y), end point excluded; the position
    // moves there.
    void LineTo(int x, int y);
    void LineTo(POINT p) { LineTo(p.x, p.y); }
    void Line(POINT from, POINT to) { MoveTo(from); LineTo(to); }
    POINT CurrentPosition() const { return m_pos; }
    void SetPixel(int x, int y, COLORREF color);

    // Right and bottom exclusive.
    void FillRect(const RECT& r, COLORREF color);
    // The outline in the current pen on the rectangle's edge pixels (right and
    // bottom exclusive) and its inside filled with the colour.
    void Rectangle(const RECT& r, COLORREF fill);
    void FrameRect(const RECT& r, COLORREF color);

    // Transparent text, the point being the text cell's top-left corner
    // (escapement 900: the start of text that runs upwards). UTF-8.
    void TextOut(int x, int y, const std::string& text, COLORREF color);
    // The same, clipped to a rectangle.
    void TextOutClipped(const RECT& clip, int x, int y, const std::string& text, COLORREF color);
    // Metrics of the current font.
    int TextHeight() const;
    int AverageCharWidth() const;

    // Limits everything drawn from now on to r (right and bottom exclusive):
    // the pixels inside r are exactly those that drawing without the limit
    // leaves there, and what lies wholly outside it costs next to nothing
    // (a line's dash pattern still goes on as if it had been drawn). Kept
    // until the context ends.
    void SetClip(const RECT& r);

private:
    // One-pixel lines on the back-buffer image are set pixel by pixel, so
    // that every line leaves out exactly its end point whatever its
    // direction (the painter's own thin lines leave out the end that lies
    // right or below); on other devices the painter draws them.
    bool RasterLine(int x0, int y0, int x1, int y1);

    // Whether text drawn at (x, y) may reach into the clip (a bound that
    // errs on the side of drawing).
    bool TextMayMeetClip(int x, int y, int length, const class QFontMetrics& fm) const;

    QPainter* m_painter;
    QImage* m_image = nullptr;  // the painter's image, when it draws untransformed on one
    bool m_bClip = false;
    RECT m_clip{0, 0, 0, 0};
    int m_dashPos = 0;          // pixels of the dash pattern used so far
    QPen m_pen;
    QFont m_font;
    int m_escapement = 0;
    POINT m_pos;
};
