/*
 * Draws the program's icons with QPainter calls instead of loading pictures. The shape helpers
 * work in a 24 x 24 box with y growing downwards, and Painters() maps command ids to small
 * functions that combine them. Icon() looks up an id and hands its function to a
 * CPaintedIconEngine, which scales the box to the size Qt asks for and runs the function at that
 * moment. The helpers leave their pen and brush set on the painter, so the order of calls matters
 * within an icon; the engine's save and restore keep those changes from the caller.
 */
#include "app/CToolIcons.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <map>

#include "command/CommandIds.h"

namespace {

// Palette of the icons.
const QColor kInk(0x3b, 0x45, 0x54);
const QColor kBlue(0x2b, 0x6c, 0xb0);
const QColor kLightBlue(0xd6, 0xe6, 0xf5);
const QColor kGreen(0x2f, 0x85, 0x5a);
const QColor kLightGreen(0xd7, 0xef, 0xe0);
const QColor kRed(0xc5, 0x30, 0x30);
const QColor kOrange(0xdd, 0x6b, 0x20);
const QColor kYellow(0xf2, 0xc1, 0x4e);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kGray(0x8a, 0x94, 0xa3);

using Painter = std::function<void(QPainter&)>;

// Widths are in units of the 24-unit box and grow with the icon: 1.6 is drawn 3.2 pixels wide in a
// 48-pixel icon.
QPen Pen(const QColor& c, double w = 1.6) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page with a folded corner, in a 24 x 24 box.
void Page(QPainter& p, const QColor& fill = kPaper, QRectF r = QRectF(5, 2.5, 14, 19)) {
    QPainterPath path;
    // The fold has a fixed size whatever r is. For the default box the cut runs from (14.5, 2.5)
    // to (19, 7).
    double fold = 4.5;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(fill);
    p.drawPath(path);
    // These two lines are the inner edges of the fold and meet at (14.5, 7) in the default box.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void Folder(QPainter& p) {
    QPainterPath back;
    back.moveTo(2.5, 6);
    back.lineTo(9, 6);
    back.lineTo(11, 8);
    back.lineTo(20.5, 8);
    back.lineTo(20.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kYellow.darker(110));
    p.drawPath(back);
    QPolygonF front;
    // The front is drawn over the back with the same pen. Its upper edge reaches x 22.5, past the
    // back's 20.5, which makes the folder look open.
    front << QPointF(2.5, 19.5) << QPointF(5.5, 11) << QPointF(22.5, 11) << QPointF(20.5, 19.5);
    p.setBrush(kYellow);
    p.drawPolygon(front);
}

void Disk(QPainter& p, const QColor& body = kBlue) {
    QPainterPath d;
    d.moveTo(3.5, 3.5);
    d.lineTo(17.5, 3.5);
    d.lineTo(20.5, 6.5);
    d.lineTo(20.5, 20.5);
    d.lineTo(3.5, 20.5);
    d.closeSubpath();
    p.setPen(Pen(body.darker(140), 1.2));
    p.setBrush(body);
    p.drawPath(d);
    p.setBrush(kPaper);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(7, 4.5, 9, 5.5));
    p.setBrush(kLightBlue);
    // This light plate, x 6.5 to 17.5 and y 13 to 19.5, is where the zero-export and save-to-file
    // icons put their "0" and wave; if it moves, their rectangles must move too.
    p.drawRoundedRect(QRectF(6.5, 13, 11, 6.5), 1, 1);
    p.setBrush(body.darker(140));
    p.drawRect(QRectF(13, 5.2, 2, 4));
}

void Magnifier(QPainter& p, int sign, QPointF c = QPointF(10, 10)) {
    p.setPen(Pen(kInk, 2.4));
    // The handle comes before the lens. It starts about 7.1 from the centre, just outside the
    // radius of 6.5, and its round end reaches back under the rim, which the lens then covers.
    p.drawLine(c + QPointF(5, 5), c + QPointF(10, 10));
    p.setPen(Pen(kInk, 1.5));
    p.setBrush(kLightBlue);
    p.drawEllipse(c, 6.5, 6.5);
    p.setPen(Pen(kBlue, 2));
    // A positive sign draws a plus, a negative one a minus, and 0 leaves the lens empty.
    if (sign != 0) p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    if (sign > 0) p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double w = 2.0,
           double head = 4.0) {
    p.setPen(Pen(c, w));
    p.drawLine(from, to);
    // The head's two sides are head long and lie 0.6 radians either side of the shaft. For an
    // arrow from (14, 21) to (22.5, 21) with head 3, the rear corners fall near (20.0, 22.7) and
    // (20.0, 19.3).
    double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPointF l = to - QPointF(std::cos(a - 0.6) * head, std::sin(a - 0.6) * head);
    QPointF r = to - QPointF(std::cos(a + 0.6) * head, std::sin(a + 0.6) * head);
    p.setBrush(c);
    p.drawPolygon(QPolygonF() << to << l << r);
}

// Zoom with the axis it acts on: a small double arrow under the lens.
void AxisZoom(QPainter& p, int sign, bool horizontal) {
    Magnifier(p, sign, QPointF(9.5, 9.5));
    QColor c = sign > 0 ? kGreen : kOrange;
    if (horizontal) {
        // Two arrows from one starting point make the double arrow, here from x 8.5 to 22.5. Green
        // goes with zooming in, orange with zooming out.
        Arrow(p, QPointF(14, 21), QPointF(22.5, 21), c, 1.4, 3);
        Arrow(p, QPointF(14, 21), QPointF(8.5, 21), c, 1.4, 3);
    } else {
        Arrow(p, QPointF(21, 14), QPointF(21, 22.5), c, 1.4, 3);
        Arrow(p, QPointF(21, 14), QPointF(21, 8.5), c, 1.4, 3);
    }
}

// The tip is the fixed point and the base lies w behind it. Tip (20, 12) with w 13, h 15 and right
// set gives base corners (7, 4.5) and (7, 19.5); with right false the base lies to the right of
// the tip.
void Triangle(QPainter& p, QPointF tip, double w, double h, bool right, const QColor& c) {
    QPolygonF t;
    if (right)
        t << tip << tip + QPointF(-w, -h / 2) << tip + QPointF(-w, h / 2);
    else
        t << tip << tip + QPointF(w, -h / 2) << tip + QPointF(w, h / 2);
    p.setPen(Pen(c.darker(130), 1));
    p.setBrush(c);
    p.drawPolygon(t);
}

void Wave(QPainter& p, QRectF r, const QColor& c, double w = 1.6, double cycles = 1.5) {
    QPainterPath path;
    // The curve is 40 straight pieces however many cycles it has. The 5 cycles of the full-record
    // icon leave 8 pieces each; many more cycles would look angular.
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
        double x = r.left() + r.width() * i / n;
        // The sine is subtracted because y grows downwards, so the wave rises first. The height of
        // r is the full swing from crest to trough.
        double y = r.center().y() - std::sin(i * 2 * M_PI * cycles / n) * r.height() / 2;
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    p.setPen(Pen(c, w));
    // drawPath fills an open path as if it were closed, so a brush left by an earlier shape would
    // fill the wave.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Window(QPainter& p, QRectF r, const QColor& title = kBlue) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(title);
    // The inset of 0.6 is half the frame's pen width, so the title bar doesn't cover the border.
    // The bar ends 3.8 below the top of r, and the callers draw their content below that.
    p.drawRect(QRectF(r.left() + 0.6, r.top() + 0.6, r.width() - 1.2, 3.2));
}

void Label(QPainter& p, QRectF r, const QString& text, const QColor& c, double px,
           bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // QFont takes whole pixel sizes, so the fraction is dropped: 8.5 sets 8. The size is in box
    // units and is scaled with the rest of the icon.
    f.setPixelSize(static_cast<int>(px));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// A page with a coloured badge carrying a short text (export formats).
void BadgePage(QPainter& p, const QString& text, const QColor& c) {
    Page(p, kPaper, QRectF(6, 2, 13, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The badge is drawn over the page's lower part and sticks out on the left, from x 2 where the
    // page starts at 6. Three-letter texts get the smaller size so that they fit its width of 17.
    p.drawRoundedRect(QRectF(2, 11, 17, 10), 2, 2);
    Label(p, QRectF(2, 11, 17, 10), text, kPaper, text.size() > 2 ? 7 : 8.5);
}

void Circle(QPainter& p, const QColor& c, const QString& glyph) {
    p.setPen(Pen(c.darker(130), 1.2));
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    // The text box is centred on (12, 12) like the disc, so a centred glyph sits in its middle.
    Label(p, QRectF(2, 2, 20, 20), glyph, kPaper, 14);
}

void Bars(QPainter& p, QRectF r) {
    const double h[] = {0.45, 0.8, 0.6, 0.95};
    const QColor cs[] = {kBlue, kGreen, kOrange, kRed};
    double w = r.width() / 4;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(cs[i]);
        // Bars stand on the bottom of r, and h gives each one's share of the height. In QRectF(5,
        // 9, 14, 9) a column is 3.5 wide, and the first bar starts at x 5.6, is 2.3 wide and 4.05
        // high.
        p.drawRect(QRectF(r.left() + i * w + 0.6, r.bottom() - r.height() * h[i], w - 1.2,
                          r.height() * h[i]));
    }
}

void Scale(QPainter& p) {
    p.setPen(Pen(kInk, 1.6));
    p.drawLine(QPointF(12, 4), QPointF(12, 20));
    p.drawLine(QPointF(7, 20.5), QPointF(17, 20.5));
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.setBrush(kLightBlue);
    p.setPen(Pen(kBlue, 1.3));
    QPainterPath l, r;
    l.moveTo(1.5, 13);
    // Qt counts arc angles anticlockwise from three o'clock, so 180 plus 180 runs from the left
    // edge through the bottom to the right. The path already stands at the arc's start, (1.5, 13),
    // so no extra line appears, and closing it draws the flat rim.
    l.arcTo(QRectF(1.5, 9, 7, 8), 180, 180);
    l.closeSubpath();
    r.moveTo(15.5, 13);
    r.arcTo(QRectF(15.5, 9, 7, 8), 180, 180);
    r.closeSubpath();
    p.drawPath(l);
    p.drawPath(r);
    p.drawLine(QPointF(5, 7), QPointF(2, 13));
    p.drawLine(QPointF(5, 7), QPointF(8, 13));
    p.drawLine(QPointF(19, 7), QPointF(16, 13));
    p.drawLine(QPointF(19, 7), QPointF(22, 13));
}

void Flag(QPainter& p, const QColor& c) {
    p.setPen(Pen(kInk, 1.6));
    p.drawLine(QPointF(6, 3), QPointF(6, 21));
    QPolygonF f;
    f << QPointF(6.5, 4) << QPointF(19, 7.5) << QPointF(6.5, 11.5);
    p.setPen(Pen(c.darker(130), 1));
    p.setBrush(c);
    p.drawPolygon(f);
}

void Instrument(QPainter& p) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(0xe8, 0xec, 0xf1));
    p.drawRoundedRect(QRectF(2.5, 8.5, 15, 12), 1.5, 1.5);
    p.setBrush(kLightGreen);
    p.drawRect(QRectF(4.5, 10.5, 7.5, 5));
    Wave(p, QRectF(5, 11.5, 6.5, 3), kGreen, 1, 1);
    // Wave has cleared the brush, so it is set again for the two knobs.
    p.setBrush(kInk);
    p.drawEllipse(QPointF(15, 12), 1, 1);
    p.drawEllipse(QPointF(15, 16.5), 1, 1);
    p.setPen(Pen(kBlue, 1.4));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, hence the factor 16: both arcs are quarter circles
    // from the right to the top. Their boxes share the centre (18.5, 6), with radii 4.5 and 2.
    p.drawArc(QRectF(14, 1.5, 9, 9), 0 * 16, 90 * 16);
    p.drawArc(QRectF(16.5, 4, 4, 4), 0 * 16, 90 * 16);
}

void Cursor(QPainter& p, int count) {
    p.setPen(Pen(kGray, 1));
    // No brush is set here, so the frame is filled with the current one. A new painter has none; a
    // shape drawn before this call could leave one behind.
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    Wave(p, QRectF(3, 7, 18, 10), kBlue, 1.3, 1.2);
    p.setPen(Pen(kRed, 1.4));
    p.drawLine(QPointF(9, 3.5), QPointF(9, 20.5));
    if (count > 1) p.drawLine(QPointF(16, 3.5), QPointF(16, 20.5));
}

const std::map<int, Painter>& Painters() {
    // Built at the first call and kept until the program ends. The functions run later, at each
    // painting, and capture nothing. An id may appear once: of two entries with the same id, the
    // map keeps only one.
    static const std::map<int, Painter> m = {
        {ID_FILE_NEW, [](QPainter& p) {
             Page(p);
             p.setPen(Pen(kYellow.darker(120), 1.4));
             QPointF c(18.5, 18.5);
             // Each line runs 4 units both ways through the centre, so four lines at 45-degree
             // steps make eight rays.
             for (int i = 0; i < 4; ++i) {
                 double a = i * M_PI / 4;
                 p.drawLine(c + QPointF(std::cos(a) * 4, std::sin(a) * 4),
                            c - QPointF(std::cos(a) * 4, std::sin(a) * 4));
             }
         }},
        {ID_FILE_OPEN, [](QPainter& p) { Folder(p); }},
        {ID_FILE_SAVE, [](QPainter& p) { Disk(p); }},
        {ID_EDIT_COPY, [](QPainter& p) {
             Page(p, QColor(0xee, 0xf1, 0xf5), QRectF(3, 2.5, 12, 15));
             Page(p, kPaper, QRectF(9, 7, 12, 15));
         }},
        {ID_FILE_PRINT, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawRect(QRectF(7, 3, 10, 7));
             p.setBrush(QColor(0xcf, 0xd6, 0xdf));
             p.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2);
             p.setBrush(kPaper);
             // Drawn after the body so that the printed sheet lies over it, while the body covers
             // the lower end of the sheet above.
             p.drawRect(QRectF(7, 14, 10, 7.5));
             p.setBrush(kGreen);
             p.setPen(Qt::NoPen);
             p.drawEllipse(QPointF(18.5, 11.5), 1, 1);
         }},
        {ID_WINDOW_NEW, [](QPainter& p) {
             Window(p, QRectF(2.5, 3.5, 19, 16));
             Wave(p, QRectF(4, 10, 16, 7), kBlue, 1.5, 1.5);
         }},
        {ID_NEW_BAR_WINDOW, [](QPainter& p) {
             Window(p, QRectF(2.5, 3.5, 19, 16), kGreen);
             Bars(p, QRectF(5, 9, 14, 9));
         }},
        {ID_OVERVIEW_WINDOW, [](QPainter& p) {
             Window(p, QRectF(2.5, 3.5, 19, 16), kOrange);
             Wave(p, QRectF(4, 9, 16, 8), kOrange, 1.1, 4.5);
         }},
        {ID_SAVE_AS_TEXT, [](QPainter& p) { BadgePage(p, "TXT", kInk); }},
        {ID_SAVE_BITMAP, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(kLightBlue);
             p.drawRect(QRectF(2.5, 4.5, 19, 15));
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF() << QPointF(3, 19) << QPointF(9, 10) << QPointF(14, 19));
             // The lighter hill is drawn second and overlaps the first from x 10 to 14.
             p.setBrush(kGreen.lighter(130));
             p.drawPolygon(QPolygonF() << QPointF(10, 19) << QPointF(15.5, 12) << QPointF(21, 19));
             p.setBrush(kYellow);
             p.drawEllipse(QPointF(17, 8.5), 2, 2);
         }},
        {ID_SAVE_AS_EXCEL, [](QPainter& p) { BadgePage(p, "XLS", kGreen); }},
        {ID_SAVE_AS_MAT, [](QPainter& p) { BadgePage(p, "MAT", kOrange); }},
        {ID_EXPORT_ZERO, [](QPainter& p) {
             Disk(p, kGreen);
             Label(p, QRectF(6.5, 12.5, 11, 7.5), "0", kGreen.darker(150), 8);
         }},
        {ID_CONSTANTS, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(QColor(0xee, 0xf1, 0xf5));
             p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
             Label(p, QRectF(3, 3, 18, 18), "K", kBlue, 13);
         }},
        {ID_HELP_FILE, [](QPainter& p) { Circle(p, kBlue, "?"); }},
        {ID_APP_ABOUT, [](QPainter& p) { Circle(p, kGreen, "i"); }},
        // Sampling toolbar
        {ID_DETECT_INSTRUMENTS, [](QPainter& p) { Instrument(p); }},
        {ID_START_SAMPLING, [](QPainter& p) {
             p.setPen(Pen(kRed.darker(130), 1.2));
             p.setBrush(kRed);
             p.drawEllipse(QPointF(12, 12), 8, 8);
             p.setBrush(kPaper);
             p.setPen(Qt::NoPen);
             p.drawEllipse(QPointF(12, 12), 3, 3);
         }},
        {ID_PAUSE_SAMPLING, [](QPainter& p) {
             p.setPen(Pen(kOrange.darker(130), 1));
             p.setBrush(kOrange);
             p.drawRoundedRect(QRectF(6, 4.5, 4.5, 15), 1, 1);
             p.drawRoundedRect(QRectF(13.5, 4.5, 4.5, 15), 1, 1);
         }},
        {ID_STOP_SAMPLING, [](QPainter& p) {
             p.setPen(Pen(kInk.darker(110), 1));
             p.setBrush(kInk);
             p.drawRoundedRect(QRectF(5.5, 5.5, 13, 13), 1.5, 1.5);
         }},
        {ID_ADD_BOOKMARK, [](QPainter& p) { Flag(p, kRed); }},
        {ID_SAVE_TO_FILE, [](QPainter& p) {
             Disk(p);
             Wave(p, QRectF(7, 14, 10, 4.5), kBlue.darker(120), 1.2, 1);
         }},
        {ID_NO_SAVE_TO_FILE, [](QPainter& p) {
             Disk(p, kGray);
             p.setPen(Pen(kRed, 2.2));
             p.drawLine(QPointF(14, 13), QPointF(21.5, 20.5));
             p.drawLine(QPointF(21.5, 13), QPointF(14, 20.5));
         }},
        {ID_START_PLAYBACK, [](QPainter& p) {
             Triangle(p, QPointF(20, 12), 13, 15, true, kGreen);
         }},
        {ID_STOP_PLAYBACK, [](QPainter& p) {
             Triangle(p, QPointF(14, 12), 9, 12, true, kGreen.lighter(140));
             p.setPen(Pen(kInk, 1));
             p.setBrush(kInk);
             // Drawn last, the square covers the triangle's tip at x 14.
             p.drawRect(QRectF(13, 11.5, 9, 9));
         }},
        {ID_BALANCE, [](QPainter& p) { Scale(p); }},
        {ID_CLEAR_ZERO, [](QPainter& p) {
             Label(p, QRectF(1, 1, 16, 20), "0", kBlue, 17);
             p.setPen(Pen(kRed, 2));
             p.drawLine(QPointF(3, 20), QPointF(16, 4));
             p.setPen(Pen(kInk, 1));
             p.setBrush(QColor(0xf4, 0x9a, 0xb0));
             p.drawRoundedRect(QRectF(14, 14, 8, 7), 1.5, 1.5);
         }},
        {ID_IMPORT_ZERO, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(kLightBlue);
             p.drawRoundedRect(QRectF(8, 6, 14, 15), 2, 2);
             Label(p, QRectF(8, 7, 14, 14), "0", kBlue, 11);
             // The arrow ends at x 9.5, inside the box that starts at 8, and is drawn after the
             // box so that its head stays visible.
             Arrow(p, QPointF(1.5, 4), QPointF(9.5, 11), kGreen, 2.0, 4.5);
         }},
        // View toolbar
        {ID_SIGNAL_SELECT, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawRect(QRectF(2.5, 3.5, 19, 17));
             const QColor cs[] = {kBlue, kGreen, kOrange};
             for (int i = 0; i < 3; ++i) {
                 // The rows lie at y 7.5, 12.5 and 17.5, each a coloured line with a tick mark to
                 // its left.
                 double y = 7.5 + i * 5;
                 p.setPen(Pen(cs[i], 2));
                 p.drawLine(QPointF(10, y), QPointF(19, y));
                 p.setPen(Pen(kInk, 1.3));
                 p.drawLine(QPointF(4.5, y), QPointF(6, y + 1.5));
                 p.drawLine(QPointF(6, y + 1.5), QPointF(8.5, y - 1.5));
             }
         }},
        {ID_GRAPH_PROPERTIES, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(QColor(0xf3, 0xe6, 0xc8));
             QPainterPath pal;
             pal.addEllipse(QRectF(2.5, 3.5, 19, 17));
             QPainterPath hole;
             hole.addEllipse(QRectF(13, 13, 5, 4.5));
             // The hole is cut out of the path rather than painted over, so the toolbar's own
             // background shows through it.
             p.drawPath(pal.subtracted(hole));
             const QColor cs[] = {kRed, kBlue, kGreen, kYellow};
             const QPointF at[] = {{7.5, 9}, {12, 7}, {16.5, 9}, {7, 14.5}};
             p.setPen(Qt::NoPen);
             for (int i = 0; i < 4; ++i) {
                 p.setBrush(cs[i]);
                 p.drawEllipse(at[i], 1.9, 1.9);
             }
         }},
        {ID_ZOOM_IN_X, [](QPainter& p) { AxisZoom(p, 1, true); }},
        {ID_ZOOM_OUT_X, [](QPainter& p) { AxisZoom(p, -1, true); }},
        {ID_ZOOM_IN_Y, [](QPainter& p) { AxisZoom(p, 1, false); }},
        {ID_ZOOM_OUT_Y, [](QPainter& p) { AxisZoom(p, -1, false); }},
        {ID_EDIT_UNDO, [](QPainter& p) {
             p.setPen(Pen(kBlue, 2.2));
             // The open curve needs an empty brush; the blue one is set afterwards for the arrow
             // head.
             p.setBrush(Qt::NoBrush);
             QPainterPath a;
             a.moveTo(7, 10);
             a.cubicTo(11, 5, 21, 6, 19, 15);
             a.cubicTo(18, 18, 15, 19, 12, 19);
             p.drawPath(a);
             p.setBrush(kBlue);
             p.setPen(Pen(kBlue, 1));
             p.drawPolygon(QPolygonF() << QPointF(3, 6) << QPointF(10, 6.5) << QPointF(5, 13));
         }},
        {ID_EDIT_REDO, [](QPainter& p) {
             p.setPen(Pen(kBlue, 2.2));
             p.setBrush(Qt::NoBrush);
             QPainterPath a;
             // The redo arrow is the undo arrow mirrored, each x replaced by 24 - x: 7 becomes 17
             // and 21 becomes 3. A change to one needs the same change in the other.
             a.moveTo(17, 10);
             a.cubicTo(13, 5, 3, 6, 5, 15);
             a.cubicTo(6, 18, 9, 19, 12, 19);
             p.drawPath(a);
             p.setBrush(kBlue);
             p.setPen(Pen(kBlue, 1));
             p.drawPolygon(QPolygonF() << QPointF(21, 6) << QPointF(14, 6.5) << QPointF(19, 13));
         }},
        {ID_BIG_STEP_EARLIER, [](QPainter& p) {
             // The big steps use two triangles and the small ones a single lighter one. The later
             // steps mirror these about x 12, so the tips at 2.5 and 11.5 become 21.5 and 12.5.
             Triangle(p, QPointF(2.5, 12), 9.5, 13, false, kBlue);
             Triangle(p, QPointF(11.5, 12), 9.5, 13, false, kBlue);
         }},
        {ID_SMALL_STEP_EARLIER, [](QPainter& p) {
             Triangle(p, QPointF(6.5, 12), 10, 13, false, kBlue.lighter(125));
         }},
        {ID_SMALL_STEP_LATER, [](QPainter& p) {
             Triangle(p, QPointF(17.5, 12), 10, 13, true, kBlue.lighter(125));
         }},
        {ID_BIG_STEP_LATER, [](QPainter& p) {
             Triangle(p, QPointF(12.5, 12), 9.5, 13, true, kBlue);
             Triangle(p, QPointF(21.5, 12), 9.5, 13, true, kBlue);
         }},
        {ID_MOVE_ALL, [](QPainter& p) {
             Window(p, QRectF(2.5, 2.5, 13, 9));
             Window(p, QRectF(8.5, 8.5, 13, 9));
             Arrow(p, QPointF(5, 20.5), QPointF(21, 20.5), kGreen, 1.6, 3.5);
         }},
        {ID_AUTO_SCALE, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.3));
             p.drawLine(QPointF(4, 3), QPointF(4, 21));
             // The scale marks stand at y 4, 8, 12, 16 and 20.
             for (int i = 0; i < 5; ++i) p.drawLine(QPointF(4, 4 + i * 4), QPointF(6.5, 4 + i * 4));
             Label(p, QRectF(7, 4, 15, 16), "A", kBlue, 15);
         }},
        {ID_RESTORE_DEFAULT, [](QPainter& p) {
             p.setPen(Pen(kInk, 1.3));
             p.setBrush(kLightBlue);
             p.drawPolygon(QPolygonF() << QPointF(12, 3) << QPointF(21.5, 11.5)
                                       << QPointF(19, 11.5) << QPointF(19, 20.5)
                                       << QPointF(5, 20.5) << QPointF(5, 11.5)
                                       << QPointF(2.5, 11.5));
             p.setBrush(kBlue);
             p.drawRect(QRectF(10, 14, 4, 6.5));
         }},
        {ID_FULL_RECORD, [](QPainter& p) {
             p.setPen(Pen(kGray, 1));
             p.drawRect(QRectF(2.5, 3.5, 19, 17));
             Wave(p, QRectF(3.5, 7, 17, 10), kBlue, 1, 5);
             // Both arrows start in the centre and end on the frame's left and right edges.
             Arrow(p, QPointF(12, 12), QPointF(2.5, 12), kOrange, 1.3, 3);
             Arrow(p, QPointF(12, 12), QPointF(21.5, 12), kOrange, 1.3, 3);
         }},
        {ID_CURSOR_READOUT, [](QPainter& p) { Cursor(p, 1); }},
        {ID_CURSOR_SINGLE, [](QPainter& p) { Cursor(p, 1); }},
        {ID_CURSOR_DUAL, [](QPainter& p) { Cursor(p, 2); }},
        {ID_SHOW_SAMPLING_MARKS, [](QPainter& p) {
             p.setPen(Pen(kGray, 1));
             p.drawLine(QPointF(2, 20.5), QPointF(22, 20.5));
             Flag(p, kOrange);
             Label(p, QRectF(11, 11, 11, 10), "M", kInk, 8);
         }},
        {ID_PREV_SAMPLING_MARK, [](QPainter& p) {
             Flag(p, kOrange);
             Triangle(p, QPointF(10, 17), 8, 8, false, kBlue);
         }},
        {ID_NEXT_SAMPLING_MARK, [](QPainter& p) {
             Flag(p, kOrange);
             Triangle(p, QPointF(22, 17), 8, 8, true, kBlue);
         }},
        {ID_XY_MORE, [](QPainter& p) {
             Label(p, QRectF(0, 2, 17, 14), "XY", kBlue, 10);
             p.setPen(Pen(kGreen, 2.2));
             p.drawLine(QPointF(14, 18), QPointF(22, 18));
             p.drawLine(QPointF(18, 14), QPointF(18, 22));
         }},
        {ID_XY_LESS, [](QPainter& p) {
             Label(p, QRectF(0, 2, 17, 14), "XY", kBlue, 10);
             p.setPen(Pen(kOrange, 2.2));
             p.drawLine(QPointF(14, 18), QPointF(22, 18));
         }},
    };
    return m;
}

// Draws a painter at the asked size, so the icon stays sharp at every scale.
class CPaintedIconEngine : public QIconEngine {
public:
    explicit CPaintedIconEngine(Painter painter) : m_painter(std::move(painter)) {}
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->translate(rect.topLeft());
        // The origin is moved before scaling, so the offset stays in the caller's units. In a 32 x
        // 32 rectangle one box unit becomes 1.33 pixels; a rectangle that isn't square stretches
        // the icon, as each axis has its own factor.
        p->scale(rect.width() / 24.0, rect.height() / 24.0);
        // Only the disabled mode looks different, by fading; the active and selected modes look
        // like the normal one, and the on/off state is ignored.
        if (mode == QIcon::Disabled) p->setOpacity(0.35);
        m_painter(*p);
        p->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new QPixmap has undefined content, so it must be cleared before painting. The painter
        // is declared after pm and so is destroyed before it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // QIcon clones its engine when a shared icon has to be changed; the caller owns the copy,
    // which carries its own painter function.
    QIconEngine* clone() const override { return new CPaintedIconEngine(m_painter); }

private:
    Painter m_painter;
};

}  // namespace

QIcon CToolIcons::Icon(int commandId) {
    const auto& m = Painters();
    auto it = m.find(commandId);
    // A command without a drawing gets a null icon, which callers can test with isNull().
    if (it == m.end()) return QIcon();
    // QIcon takes ownership of the engine, so nothing here deletes it.
    return QIcon(new CPaintedIconEngine(it->second));
}

QIcon CToolIcons::AppIcon() {
    return QIcon(new CPaintedIconEngine([](QPainter& p) {
        // The gradient runs from y 0 to 24 in box units and so stretches with the icon.
        QLinearGradient g(0, 0, 0, 24);
        g.setColorAt(0, kBlue.lighter(120));
        g.setColorAt(1, kBlue.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, 22, 22), 4.5, 4.5);
        p.setPen(QPen(QColor(255, 255, 255, 70), 0.6));
        for (int i = 1; i < 4; ++i) {
            // The lines fall at 6.5, 12 and 17.5 and divide the 22-unit plate into quarters; they
            // stop 2 units short of its edges, clear of the rounded corners.
            p.drawLine(QPointF(3, 1 + i * 5.5), QPointF(21, 1 + i * 5.5));
            p.drawLine(QPointF(1 + i * 5.5, 3), QPointF(1 + i * 5.5, 21));
        }
        Wave(p, QRectF(3, 6, 18, 9), QColor(0xff, 0xe0, 0x82), 1.8, 1.5);
        // The second wave's box overlaps the first from y 11 to 15, so the curves cross, with this
        // one on top.
        Wave(p, QRectF(3, 11, 18, 7), QColor(0x9a, 0xf0, 0xb8), 1.4, 2.5);
    }));
}
