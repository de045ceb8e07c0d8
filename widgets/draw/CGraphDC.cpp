/*
 * Draws lines, rectangles and text with GDI conventions through a QPainter. Pen, font, position,
 * dash phase and clip are kept in the object, and the painter's own state is saved on construction
 * and restored on destruction, so the painter must outlive the object. Lines and single pixels are
 * written straight into the picture's memory where that is possible and otherwise go through the
 * painter. The clip is therefore held twice, in the painter and in m_clip, and both must agree.
 */
#include "widgets/draw/CGraphDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

// A COLORREF has red in its lowest byte, the reverse of QRgb, so the channels are taken out one by
// one: 0x0000FF is red.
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
    // A cosmetic pen stays one pixel wide under any transform of the painter.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Entries alternate stroke and gap, in units of the pen width, which is 1 here. RasterLine
    // reads them the same way, so each pattern needs an even number of whole entries.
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
    // The sign of the height is dropped: -16 and 16 both give 16 pixels, and 0 falls back to 13.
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
        // Direct writing takes coordinates as pixel positions, which holds only without a
        // transform, and stores 32-bit values, hence the format test. This is decided once: a
        // transform set on the painter later is not noticed.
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
    // A newly selected pen starts at the beginning of its dash pattern, even if it equals the old
    // one.
    m_dashPos = 0;
}

void CGraphDC::SelectFont(const QFont& font, int escapement) {
    m_font = font;
    m_escapement = escapement;
}

void CGraphDC::LineTo(int x, int y) {
    const POINT from = m_pos;
    // The position moves before any early return, so that the next line starts here even when this
    // one paints nothing.
    m_pos = POINT{x, y};
    if (!m_painter || m_pen.style() == Qt::NoPen) return;
    if (from.x == x && from.y == y) return;  // nothing to paint
    if (RasterLine(from.x, from.y, x, y)) return;
    m_painter->setPen(m_pen);
    m_painter->drawLine(from.x, from.y, x, y);
}

// Sets the line's pixels in the picture. False means nothing was drawn and the dash phase is
// unchanged, so the caller can draw with the painter; a line wholly outside the picture still
// returns true.
bool CGraphDC::RasterLine(int x0, int y0, int x1, int y1) {
    // A painter clip that SetClip did not set has a shape unknown here, so the painter must do the
    // drawing.
    if (!m_image || m_pen.width() > 1 || (m_painter->hasClipping() && !m_bClip)) return false;
    const QRgb color = m_pen.color().rgb() | 0xFF000000u;
    const QVector<qreal> dashes =
        m_pen.style() == Qt::SolidLine ? QVector<qreal>() : m_pen.dashPattern();
    int64_t period = 0;
    // The length of one dash cycle, 18 + 6 = 24 for PS_DASH. Zero marks a solid line and selects
    // the run-wise path below.
    for (qreal d : dashes) period += static_cast<int64_t>(d);
    // The pixels that may be set: the picture's, within the clip if set.
    int64_t left = 0, top = 0, right = m_image->width(), bottom = m_image->height();
    if (m_bClip) {
        left = std::max<int64_t>(left, m_clip.left);
        top = std::max<int64_t>(top, m_clip.top);
        right = std::min<int64_t>(right, m_clip.right);
        bottom = std::min<int64_t>(bottom, m_clip.bottom);
    }
    // Curves zoomed far out of the picture give lines of up to 2e9 pixels:
    // the arithmetic is 64-bit and only the steps whose pixel can lie inside
    // the picture are walked.
    const int64_t dx = std::abs(int64_t{x1} - x0), dy = std::abs(int64_t{y1} - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int64_t steps = std::max(dx, dy);  // the end point is not set
    const int64_t dashStart = m_dashPos;
    // Every step moves the longer axis by one pixel; the steps that keep it
    // inside the picture (or the clip) form one range.
    const bool alongY = dy > dx;
    const int64_t major0 = alongY ? y0 : x0;
    const int64_t majorLo = alongY ? top : left, majorHi = alongY ? bottom : right;
    const int majorStep = alongY ? sy : sx;
    int64_t first = 0, end = steps;
    if (majorStep > 0) {
        first = std::max<int64_t>(0, majorLo - major0);
        end = std::min<int64_t>(steps, majorHi - major0);
    } else {
        // Walking towards lower coordinates: from x = 150 in a picture 100 wide, the first visible
        // step is 150 - 100 + 1 = 51, at x = 99, and step 150 at x = 0 is the last.
        first = std::max<int64_t>(0, major0 - majorHi + 1);
        end = std::min<int64_t>(steps, major0 - majorLo + 1);
    }
    if (first < end) {
        int64_t x = x0, y = y0;
        int64_t err = dx - dy;
        if (first > 0) {
            // The state the loop below has after `first` steps: the shorter
            // axis has moved m times, m = ceil((2 d k + D) / 2D) - 1.
            const int64_t D = steps, d = std::min(dx, dy);
            // For dx = 10, dy = 3 and first = 4: (24 + 9) / 20 = 1, so the line has moved one row
            // by step 4, and err becomes 7 - 12 + 10 = 5, just what four single steps give. The
            // product of two lengths near the int range can pass 64 bits, hence the 128-bit
            // arithmetic.
            const int64_t m = static_cast<int64_t>(
                (static_cast<__int128>(2) * d * first + D - 1) / (static_cast<__int128>(2) * D));
            if (alongY) {
                y += static_cast<int64_t>(sy) * first;
                x += static_cast<int64_t>(sx) * m;
                err = dx - dy + first * dx - m * dy;
            } else {
                x += static_cast<int64_t>(sx) * first;
                y += static_cast<int64_t>(sy) * m;
                err = dx - dy - first * dy + m * dx;
            }
        }
        auto* bits = reinterpret_cast<QRgb*>(m_image->bits());
        const qsizetype stride = m_image->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        auto step = [&] {
            // Both tests use the error from before the step; testing the updated err would change
            // which steps go diagonally.
            const int64_t e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        };
        if (period == 0) {
            // A solid line is set a straight piece at a time: the shorter
            // axis stands still from step k while m is unchanged, up to the
            // step where m reaches m + 1, k = ceil((2D(m + 1) - D + 1) / 2d).
            const int64_t D = steps, d = std::min(dx, dy);
            const int64_t minor0 = alongY ? x0 : y0;
            const int64_t minorLo = alongY ? left : top, minorHi = alongY ? right : bottom;
            const int minorStep = alongY ? sx : sy;
            int64_t m = static_cast<int64_t>(
                (static_cast<__int128>(2) * d * first + D - 1) / (static_cast<__int128>(2) * D));
            for (int64_t k = first; k < end; ++m) {
                int64_t next = end;
                if (d > 0) {
                    const __int128 num = static_cast<__int128>(2) * D * (m + 1) - D + 1;
                    const __int128 den = static_cast<__int128>(2) * d;
                    // The same line, dx = 10 and dy = 3, changes rows at steps 2, 6 and 9: for m =
                    // 0, num = 11 and den = 6 round up to 2. With d = 0 a single run reaches to
                    // the end.
                    next = std::min<int64_t>(end, static_cast<int64_t>((num + den - 1) / den));
                }
                const int64_t minor = minor0 + minorStep * m;
                // Only the longer axis was limited beforehand, so a run beside the picture is
                // skipped here while k still moves on.
                if (minor >= minorLo && minor < minorHi && next > k) {
                    const int64_t from = major0 + majorStep * k;  // inside the picture
                    const int64_t count = next - k;
                    if (alongY) {
                        QRgb* q = bits + from * stride + minor;
                        const qsizetype advance = majorStep * stride;
                        for (int64_t i = 0; i < count; ++i, q += advance) *q = color;
                    } else {
                        // fill_n runs upward only, so a leftward run starts from its lowest
                        // column: from = 9 and count = 3 fill columns 7 to 9.
                        const int64_t lowest = majorStep > 0 ? from : from - count + 1;
                        std::fill_n(bits + minor * stride + lowest, count, color);
                    }
                }
                k = std::max(k, next);
            }
        } else {
            for (int64_t i = first; i < end; ++i) {
                // i counts from the line's true start, so cutting off hidden steps does not shift
                // the pattern. With a phase of 20 and period 24, step 0 lies in the gap and step 5
                // at position 1 of the next stroke.
                int64_t p = (dashStart + i) % period;
                bool on = false;
                for (int k = 0; k < dashes.size(); ++k) {
                    const int64_t len = static_cast<int64_t>(dashes[k]);
                    if (p < len) {
                        on = (k % 2) == 0;
                        break;
                    }
                    p -= len;
                }
                if (on && x >= left && y >= top && x < right && y < bottom)
                    bits[y * stride + x] = color;
                step();
            }
        }
    }
    // All steps count, hidden ones too, so dashes run on through the corners of a polyline: phase
    // 20 plus 10 steps gives 6.
    if (period > 0) m_dashPos = static_cast<int>((dashStart + steps) % period);
    return true;
}

// Replaces any earlier clip instead of narrowing it. Right and bottom are exclusive, and an
// inverted rectangle becomes an empty one.
void CGraphDC::SetClip(const RECT& r) {
    if (!m_painter) return;
    m_bClip = true;
    m_clip = r;
    m_painter->setClipRect(r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)),
                           std::max(0, static_cast<int>(r.bottom - r.top)), Qt::ReplaceClip);
}

// A cheap, generous estimate: true may still mean that nothing shows, but false must be certain,
// because TextOut then skips the text.
bool CGraphDC::TextMayMeetClip(int x, int y, int length, const QFontMetrics& fm) const {
    if (!m_bClip) return true;
    // No glyph is wider than the font's widest, nor reaches beyond its line
    // (the length is in bytes, at least the glyphs' count).
    const int w = length * std::max(1, fm.maxWidth()) + fm.height();
    const int h = fm.height() + 2;
    RECT box;
    // Rotated text can run in any direction from its origin, so its box reaches the full width to
    // every side.
    if (m_escapement == 0)
        box = RECT{x - h, y - h, x + w, y + 2 * h};
    else
        box = RECT{x - w - h, y - w - h, x + w + h, y + w + h};
    return box.left < m_clip.right && box.right > m_clip.left && box.top < m_clip.bottom &&
           box.bottom > m_clip.top;
}

void CGraphDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_painter) return;
    // As in RasterLine, a clip not set through SetClip leaves the pixel to the painter.
    if (m_image && (!m_painter->hasClipping() || m_bClip)) {
        const bool inClip =
            !m_bClip || (x >= m_clip.left && y >= m_clip.top && x < m_clip.right && y < m_clip.bottom);
        if (inClip && x >= 0 && y >= 0 && x < m_image->width() && y < m_image->height())
            reinterpret_cast<QRgb*>(m_image->scanLine(y))[x] = ToQColor(color).rgb() | 0xFF000000u;
        return;
    }
    m_painter->fillRect(x, y, 1, 1, ToQColor(color));
}

void CGraphDC::FillRect(const RECT& r, COLORREF color) {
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
    // Only the interior is filled; the outline covers the border pixels.
    if (w > 2 && h > 2) m_painter->fillRect(r.left + 1, r.top + 1, w - 2, h - 2, ToQColor(fill));
    QPen outline = m_pen;
    if (outline.width() <= 1) {
        outline.setWidth(1);
        outline.setCosmetic(true);
    }
    m_painter->setPen(outline);
    m_painter->setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than its size, hence w - 1 and h - 1:
    // left 10 and right 20 paint columns 10 to 19. A rectangle one pixel thick would have size 0
    // there and is filled instead.
    if (w == 1 || h == 1)
        m_painter->fillRect(r.left, r.top, w, h, outline.color());
    else
        m_painter->drawRect(r.left, r.top, w - 1, h - 1);
}

void CGraphDC::FrameRect(const RECT& r, COLORREF color) {
    if (!m_painter || r.right <= r.left || r.bottom <= r.top) return;
    const QColor c = ToQColor(color);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Four one-pixel strips inside r; the selected pen plays no part.
    m_painter->fillRect(r.left, r.top, w, 1, c);
    m_painter->fillRect(r.left, r.bottom - 1, w, 1, c);
    m_painter->fillRect(r.left, r.top, 1, h, c);
    m_painter->fillRect(r.right - 1, r.top, 1, h, c);
}

void CGraphDC::TextOut(int x, int y, const std::string& text, COLORREF color) {
    if (!m_painter || text.empty()) return;
    const QFontMetrics fm(m_font, m_painter->device());
    if (!TextMayMeetClip(x, y, static_cast<int>(text.size()), fm)) return;
    m_painter->save();
    m_painter->setFont(m_font);
    m_painter->setPen(ToQColor(color));
    // y is the top of the text, while Qt places text by its baseline, so the ascent is added.
    const int ascent = fm.ascent();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (m_escapement != 0) {
        m_painter->translate(x, y);
        // Escapement is in tenths of a degree counter-clockwise and Qt turns clockwise, hence the
        // minus: 900 becomes -90 and the text reads upward.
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
    // Outside the clip of a picture drawn in part nothing of it would show.
    if (m_bClip && !(clip.left < m_clip.right && clip.right > m_clip.left &&
                     clip.top < m_clip.bottom && clip.bottom > m_clip.top))
        return;
    m_painter->save();
    // This narrower clip exists only in the painter; m_clip is unchanged. Only drawing that goes
    // through the painter, as TextOut does, may stand before the restore.
    m_painter->setClipRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                           Qt::IntersectClip);
    TextOut(x, y, text, color);
    m_painter->restore();
}

int CGraphDC::TextHeight() const {
    // Measured for the painter's device, as TextOut does, so that layout and drawn text agree.
    return m_painter ? QFontMetrics(m_font, m_painter->device()).height()
                     : QFontMetrics(m_font).height();
}

int CGraphDC::AverageCharWidth() const {
    return m_painter ? QFontMetrics(m_font, m_painter->device()).averageCharWidth()
                     : QFontMetrics(m_font).averageCharWidth();
}
