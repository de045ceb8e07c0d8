/*
 * Draws lines, rectangles and text through a QPainter by GDI-like rules: a current position, a
 * selected pen and font, and rectangles that leave out their right and bottom edges. The
 * constructor saves the painter's state and the destructor restores it, so the painter must
 * outlive the object. LineTo hands thin lines to RasterLine, which writes straight into a 32-bit
 * image, and falls back to the painter where that is not possible. With a null painter nothing is
 * drawn, but the position and font measures still work.
 */
#include "views/graph/CGraphDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QPen MakeGdiPen(int style, int width, COLORREF color) {
    if (style == PS_NULL) return QPen(Qt::NoPen);
    QPen pen(ToQColor(color));
    if (width > 1) {
        // Wide pens are geometric: always solid, round ends and joins.
        pen.setWidth(width);
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    // One-pixel pens: flat ends leave a line's last pixel unpainted; the dash
    // patterns are the ones the files' style numbers stand for, in pixels.
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // setDashPattern also gives the pen a custom dash style, so RasterLine sees it as not solid
    // and reads the pattern.
    switch (style) {
    case PS_DASH: pen.setDashPattern({18, 6}); break;
    case PS_DOT: pen.setDashPattern({3, 3}); break;
    case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

QFont MakeGdiFont(const LOGFONT& lf) {
    QFont f(QString::fromUtf8(lf.lfFaceName));
    // The sign of the height is ignored: 16 and -16 both give 16 pixels, and 0 falls back to 13.
    int px = std::abs(lf.lfHeight);
    f.setPixelSize(px > 0 ? px : 13);
    int weight = lf.lfWeight > 0 ? lf.lfWeight : 400;
    if (weight < 100) weight = 100;
    if (weight > 900) weight = 900;
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    // Text is drawn like the rest of the graph: without antialiasing, so the
    // picture is the same on every machine and in every test.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

CGraphDC::CGraphDC(QPainter* painter) : m_painter(painter), m_pen(Qt::black) {
    m_pen.setWidth(1);
    m_pen.setCosmetic(true);
    m_pen.setCapStyle(Qt::FlatCap);
    if (m_painter) {
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, false);
        m_painter->setBrush(Qt::NoBrush);
        m_font = m_painter->font();
        QPaintDevice* device = m_painter->device();
        // RasterLine writes device pixels as QRgb values, so it needs an untransformed painter and
        // a 32-bit format. The transform is tested just here; it must stay the identity while this
        // object draws lines.
        if (device && device->devType() == QInternal::Image && m_painter->transform().isIdentity()) {
            auto* image = static_cast<QImage*>(device);
            if (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32)
                m_image = image;
        }
    }
}

CGraphDC::~CGraphDC() {
    if (m_painter) m_painter->restore();
}

void CGraphDC::SelectPen(const QPen& pen) {
    m_pen = pen;
    // A newly selected pen starts its pattern afresh; otherwise the dashes run on from one LineTo
    // to the next, so a polyline keeps an even pattern.
    m_dashPos = 0;
}

void CGraphDC::SelectFont(const QFont& font, int escapement) {
    m_font = font;
    m_escapement = escapement;
}

void CGraphDC::LineTo(int x, int y) {
    const POINT from = m_pos;
    // The position moves before the early returns, so a null pen or painter still leaves the next
    // line starting at the right point.
    m_pos = POINT{x, y};
    if (!m_painter || m_pen.style() == Qt::NoPen) return;
    if (from.x == x && from.y == y) return;  // nothing to paint
    if (RasterLine(from.x, from.y, x, y)) return;
    m_painter->setPen(m_pen);
    m_painter->drawLine(from.x, from.y, x, y);
}

bool CGraphDC::RasterLine(int x0, int y0, int x1, int y1) {
    // Direct writes would ignore a clip region, and the loop paints single pixels, so clipped and
    // wide lines go back to the painter.
    if (!m_image || m_pen.width() > 1 || m_painter->hasClipping()) return false;
    const QRgb color = m_pen.color().rgb();
    const QVector<qreal> dashes =
        m_pen.style() == Qt::SolidLine ? QVector<qreal>() : m_pen.dashPattern();
    int period = 0;
    for (qreal d : dashes) period += static_cast<int>(d);
    const int w = m_image->width(), h = m_image->height();
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    int x = x0, y = y0;
    // One step per pixel along the longer axis, with err deciding when the shorter one moves:
    // (0,0) to (5,2) sets (0,0), (1,0), (2,1), (3,1) and (4,2). The next line can then start on
    // (5,2) without painting it twice.
    const int steps = std::max(dx, dy);  // the end point is not set
    for (int i = 0; i < steps; ++i) {
        bool on = true;
        if (period > 0) {
            // Even entries of the pattern are dashes, odd ones gaps. With 9, 6, 3, 6 the period is
            // 24; position 16 passes 9 and 6, leaving 1 inside the third entry, so the pixel is
            // on.
            int p = m_dashPos % period;
            on = false;
            for (int k = 0; k < dashes.size(); ++k) {
                const int len = static_cast<int>(dashes[k]);
                if (p < len) {
                    on = (k % 2) == 0;
                    break;
                }
                p -= len;
            }
            // Counted for gaps and for pixels outside the image too, so the pattern does not shift
            // where a line enters the picture.
            ++m_dashPos;
        }
        if (on && x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb*>(m_image->scanLine(y))[x] = color | 0xFF000000u;
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    return true;
}

void CGraphDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_painter) return;
    m_painter->fillRect(x, y, 1, 1, ToQColor(color));
}

void CGraphDC::FillRect(const RECT& r, COLORREF color) {
    // The right and bottom edges are excluded: left 10 and right 14 fill columns 10 to 13. An
    // empty or inverted rectangle draws nothing.
    if (!m_painter || r.right <= r.left || r.bottom <= r.top) return;
    m_painter->fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, ToQColor(color));
}

void CGraphDC::Rectangle(const RECT& r, COLORREF fill) {
    if (!m_painter || r.right <= r.left || r.bottom <= r.top) return;
    if (m_pen.style() == Qt::NoPen) {
        FillRect(r, fill);
        return;
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The fill stays one pixel inside, leaving the border to the outline; up to two pixels wide or
    // high there is no inside.
    if (w > 2 && h > 2) m_painter->fillRect(r.left + 1, r.top + 1, w - 2, h - 2, ToQColor(fill));
    QPen outline = m_pen;
    if (outline.width() <= 1) {
        outline.setWidth(1);
        outline.setCosmetic(true);
    }
    m_painter->setPen(outline);
    m_painter->setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than its size, hence w - 1 and h - 1. A
    // side of one pixel would make that size 0, so the strip is filled in the pen's colour.
    if (w == 1 || h == 1)
        m_painter->fillRect(r.left, r.top, w, h, outline.color());
    else
        m_painter->drawRect(r.left, r.top, w - 1, h - 1);
}

void CGraphDC::FrameRect(const RECT& r, COLORREF color) {
    if (!m_painter || r.right <= r.left || r.bottom <= r.top) return;
    const QColor c = ToQColor(color);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Four filled strips make the frame, so the selected pen plays no part.
    m_painter->fillRect(r.left, r.top, w, 1, c);
    m_painter->fillRect(r.left, r.bottom - 1, w, 1, c);
    m_painter->fillRect(r.left, r.top, 1, h, c);
    m_painter->fillRect(r.right - 1, r.top, 1, h, c);
}

void CGraphDC::TextOut(int x, int y, const std::string& text, COLORREF color) {
    if (!m_painter || text.empty()) return;
    m_painter->save();
    m_painter->setFont(m_font);
    m_painter->setPen(ToQColor(color));
    // y is the top of the text while drawText expects the baseline, so the ascent is added.
    const int ascent = QFontMetrics(m_font, m_painter->device()).ascent();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (m_escapement != 0) {
        m_painter->translate(x, y);
        // Escapement counts tenths of a degree counterclockwise and rotate() turns clockwise: 900
        // becomes -90, text reading upwards. The restore below also brings back the untransformed
        // state RasterLine depends on.
        m_painter->rotate(-m_escapement / 10.0);
        m_painter->drawText(0, ascent, s);
    } else {
        m_painter->drawText(x, y + ascent, s);
    }
    m_painter->restore();
}

void CGraphDC::TextOutClipped(const RECT& clip, int x, int y, const std::string& text,
                              COLORREF color) {
    if (!m_painter) return;
    m_painter->save();
    // Narrows a clip already set instead of replacing it; the restore removes it again, so later
    // lines can use RasterLine.
    m_painter->setClipRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                           Qt::IntersectClip);
    TextOut(x, y, text, color);
    m_painter->restore();
}

// Measures for the painter's device when there is one, as TextOut does; the escapement is not
// taken into account.
int CGraphDC::TextHeight() const {
    return m_painter ? QFontMetrics(m_font, m_painter->device()).height()
                     : QFontMetrics(m_font).height();
}

int CGraphDC::AverageCharWidth() const {
    return m_painter ? QFontMetrics(m_font, m_painter->device()).averageCharWidth()
                     : QFontMetrics(m_font).averageCharWidth();
}
