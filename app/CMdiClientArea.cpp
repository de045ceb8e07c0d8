/*
 * Paints a gradient behind the child windows and, while there are none, an icon, a title and an
 * optional hint stacked around the centre. A changed hint only schedules a repaint, which then
 * draws it.
 */
#include "app/CMdiClientArea.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/CToolIcons.h"

CMdiClientArea::CMdiClientArea(QWidget* parent) : QMdiArea(parent) {
    setBackground(QColor(0x8f, 0x9b, 0xab));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CMdiClientArea::SetHint(const QString& hint) {
    if (hint == m_hint) return;
    m_hint = hint;
    // QMdiArea paints on its viewport, so that is the widget to update.
    viewport()->update();
}

void CMdiClientArea::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    QRect r = viewport()->rect();
    // The gradient spans the whole viewport though only the exposed part is filled, so partial
    // repaints match their surroundings.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x9a, 0xa7, 0xb8));
    g.setColorAt(1, QColor(0x7b, 0x88, 0x9a));
    p.fillRect(event->rect(), g);
    if (!subWindowList().isEmpty()) return;

    // The program's mark in the middle of the empty area.
    p.setRenderHint(QPainter::Antialiasing);
    const int icon = 72;
    // With the centre at y = 300 the icon covers 188 to 260 and the title starts at 272.
    QPoint c = r.center() - QPoint(0, 40);
    p.setOpacity(0.55);
    CToolIcons::AppIcon().paint(&p, QRect(c.x() - icon / 2, c.y() - icon, icon, icon));
    p.setOpacity(1.0);
    QFont f = font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 200));
    QRect title(r.left(), c.y() + 12, r.width(), 36);
    p.drawText(title, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("VKT-3数据采集分析系统"));
    if (!m_hint.isEmpty()) {
        f.setPixelSize(14);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 170));
        p.drawText(QRect(r.left(), title.bottom() + 8, r.width(), 60),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_hint);
    }
}
