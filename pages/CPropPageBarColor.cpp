/*
 * Keeps a private copy of a bar view's colours in m_colors and draws both the swatches and a
 * sample cell from it. A click writes one entry, then repaints that swatch and the sample. The
 * caller sees nothing of this until OnApply passes the array to the apply function. The
 * constructor copies the colours before it paints and creates the sample label last, so each
 * drawing step finds its input ready.
 */
#include "pages/CPropPageBarColor.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <utility>

#include "shell/CShellServices.h"

namespace {
// A COLORREF keeps red in its lowest byte, so 0x000080FF gives red 255, green 128 and blue 0.
// Passing the raw number to QColor would swap red and blue.
QColor Color(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

struct Swatch {
    int index;
    const char* label;
};
// The page's swatches, as the template lays them out (1174, 1167, 1169,
// 1173, 1031, 1168, 1175, 1176, 1172, 1171, 1177, 1170).
constexpr Swatch kSwatches[] = {
    {CBarIndicatorState::kViewBack, "窗口背景"},   {CBarIndicatorState::kBarBack, "背景"},
    {CBarIndicatorState::kBarFrame, "边框"},       {CBarIndicatorState::kBarScale, "刻度"},
    {CBarIndicatorState::kBarPost, "标杆"},        {CBarIndicatorState::kBarFore, "当前值前景"},
    {CBarIndicatorState::kMaxFore, "最大值前景"},  {CBarIndicatorState::kMinFore, "最小值前景"},
    {CBarIndicatorState::kChannelTag, "通道标记"}, {CBarIndicatorState::kValMax, "最大值"},
    {CBarIndicatorState::kValMin, "最小值"},       {CBarIndicatorState::kValNow, "当前值"},
};
}  // namespace

CPropPageBarColor::CPropPageBarColor(const Colors& colors, ApplyFunction apply, QWidget* parent)
    : QWidget(parent), m_apply(std::move(apply)) {
    std::copy(std::begin(colors), std::end(colors), std::begin(m_colors));
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const Swatch& s : kSwatches) {
        auto* button = new QPushButton;
        button->setFixedSize(36, 18);
        // Stored by colour index, not by layout position, so one index serves both m_colors and
        // m_swatch.
        m_swatch[s.index] = button;
        const int index = s.index;
        connect(button, &QPushButton::clicked, this, [this, index] { OnPickColor(index); });
        // Six rows of button and label: the entry at position 7 goes to row 1, columns 2 and 3.
        // The sample takes column 4.
        grid->addWidget(button, row % 6, (row / 6) * 2);
        grid->addWidget(new QLabel(QString::fromUtf8(s.label)), row % 6, (row / 6) * 2 + 1);
        PaintSwatch(index);
        ++row;
    }
    m_sample = new QLabel;
    m_sample->setFixedSize(CBarIndicatorState::kCellWidth + 40, CBarIndicatorState::kCellHeight);
    grid->addWidget(m_sample, 0, 4, 6, 1);
    DrawSample();
}

void CPropPageBarColor::PaintSwatch(int index) {
    if (!m_swatch[index]) return;
    QPixmap pm(30, 12);
    pm.fill(Color(m_colors[index]));
    m_swatch[index]->setIcon(QIcon(pm));
    m_swatch[index]->setIconSize(pm.size());
}

void CPropPageBarColor::OnPickColor(int index) {
    if (index < 0 || index >= CBarIndicatorState::kColorCount) return;
    COLORREF color = 0;  // the dialog starts from black
    if (!CShellServices::RunColorDialog(this, &color)) return;
    m_colors[index] = color;
    PaintSwatch(index);
    DrawSample();
}

void CPropPageBarColor::DrawSample() {
    if (!m_sample) return;
    const int w = m_sample->width(), h = m_sample->height();
    QPixmap pm(w, h);
    pm.fill(Color(m_colors[CBarIndicatorState::kViewBack]));
    QPainter p(&pm);
    const QFontMetrics fm(p.font());
    // One cell, centred: the bar, tag, ticks, the three bars and values.
    const int left = (w - CBarIndicatorState::kCellWidth) / 2;
    const int top = (h - CBarIndicatorState::kCellHeight) / 2;
    const QRect bar(left + CBarIndicatorState::kBarLeft, top + CBarIndicatorState::kBarTop,
                    CBarIndicatorState::kBarWidth, CBarIndicatorState::kBarHeight);
    p.setPen(Color(m_colors[CBarIndicatorState::kBarFrame]));
    p.setBrush(Color(m_colors[CBarIndicatorState::kBarBack]));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so the
    // rectangle is shrunk to keep the frame inside the bar.
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.setPen(Color(m_colors[CBarIndicatorState::kChannelTag]));
    p.drawText(QPoint(bar.left() - 15, bar.top() - 20 + fm.ascent()), QStringLiteral("CH02"));
    p.setPen(Color(m_colors[CBarIndicatorState::kBarScale]));
    for (int y = bar.top(); y <= bar.top() + 45; y += 5) p.drawLine(bar.left() - 5, y, bar.left() - 2, y);
    const int bottom = bar.top() + bar.height();
    auto fill = [&](int pixels, int color) {
        p.fillRect(QRect(bar.left(), bottom - pixels, bar.width(), pixels), Color(m_colors[color]));
    };
    // Painted from tallest to shortest, all standing on the bar's bottom edge, so 10 pixels of
    // kMaxFore, 10 of kBarFore and 20 of kMinFore stay visible. The reverse order would hide the
    // shorter ones.
    fill(40, CBarIndicatorState::kMaxFore);
    fill(30, CBarIndicatorState::kBarFore);
    fill(20, CBarIndicatorState::kMinFore);
    const int th = fm.height();
    auto text = [&](int y, const char* s, int color) {
        // Roughly centres the text by average character width: seven characters of 6 pixels give
        // 42 / 2 = 21 to the left, then 5 to the right, so x is bar.left() - 16.
        const int x = bar.left() - fm.averageCharWidth() * static_cast<int>(strlen(s)) / 2 + 5;
        p.setPen(Color(m_colors[color]));
        p.drawText(QPoint(x, y + fm.ascent()), QString::fromLatin1(s));
    };
    text(bottom + 1, "4000.00", CBarIndicatorState::kValMax);
    text(bottom + th + 1, "4000.00", CBarIndicatorState::kValNow);
    text(bottom + 2 * th + 1, "2500.00", CBarIndicatorState::kValMin);
    p.end();
    m_sample->setPixmap(pm);
}

void CPropPageBarColor::OnApply() {
    // An empty std::function throws when called, hence the test.
    if (m_apply) m_apply(m_colors);
    m_bModified = true;
}
