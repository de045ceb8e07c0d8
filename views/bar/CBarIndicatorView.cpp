/*
 * Draws the channels of a bar view as framed bars with tags, values, limit markers and lamps into
 * an off-screen image, and answers the view's menu commands. A redraw goes through DrawBars, which
 * locks g_csData, fits the image to the last known size, lets Paint draw the whole picture and
 * then schedules a repaint; paintEvent copies the finished image. Signal selection and graph
 * properties change the inherited state under the same lock and then redraw. The registry lists a
 * view only after OnCreate, and the destructor takes it out again.
 */
#include "views/bar/CBarIndicatorView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

#include "command/CommandIds.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "pages/CPropSheetBarGraph.h"
#include "platform/Numbers.h"
#include "views/bar/CDlgBarSignalSelect.h"
#include "views/graph/CVQ6052Doc.h"
#include "views/graph/ViewRegistry.h"

namespace {
// False also while no application object exists; DrawBars then leaves the widget's geometry alone
// and queues its repaint.
bool OnGuiThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A COLORREF keeps red in its lowest byte, so 0x000000FF becomes QColor(255, 0, 0).
QColor Color(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

CBarIndicatorView::CBarIndicatorView(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the background, which is sound only because paintEvent covers the
    // whole widget with the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Paint may run on a sampling thread, so it uses this copy and never asks the widget for its
    // font.
    m_font = font();
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // The count does not yet include this view: with one view registered, the second is set up
        // with 1.
        InitBarState(g_nBarViewCount);
    }
    OnCommand(ID_GRAPH_PROPERTIES, [this] { OnGraphProperties(); });
    OnCommand(ID_SIGNAL_SELECT, [this] { OnSignalSelect(); });
    // Both stay as they are; the sampling-mark commands are not the bars'.
    OnUpdate(ID_GRAPH_PROPERTIES, [](CCmdUI*) {});
    OnUpdate(ID_SIGNAL_SELECT, [](CCmdUI*) {});
    for (int id : {ID_SHOW_SAMPLING_MARKS, ID_NEXT_SAMPLING_MARK, ID_PREV_SAMPLING_MARK})
        OnUpdate(id, [](CCmdUI* ui) { ui->Enable(false); });
}

CBarIndicatorView::~CBarIndicatorView() {
    // A view destroyed without its frame's close leaves no dangling entry.
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    for (int i = 0; i < g_nBarViewCount && i < kMaxBarViews; ++i)
        if (g_pBarViews[i] == this) {
            // The loop ends right after the removal, because the entries and the count it runs
            // over have just changed.
            RemoveRegistryEntry(g_pBarViews, &g_nBarViewCount, i);
            break;
        }
}

int CBarIndicatorView::OnCreate() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    // With the registry full the view is still created and still returns 0; it just has no entry.
    if (g_nBarViewCount < kMaxBarViews) g_pBarViews[g_nBarViewCount++] = this;
    return 0;
}

// Paints the complete picture from the bar state, later steps over earlier ones. The caller holds
// g_csData, since the method reads the value arrays and also writes m_rcBar and m_fMin.
void CBarIndicatorView::Paint(QPainter& p, int w, int h) {
    // The view's background, framed by the default black pen.
    p.setPen(QPen(Qt::black));
    p.setBrush(Color(m_colors[kViewBack]));
    // An outline one pixel wide covers one pixel more than the rectangle's size, hence the minus
    // 1: a width of 100 fills columns 0 to 99.
    p.drawRect(QRect(0, 0, w - 1, h - 1));

    // Cells and bar rectangles.
    const QPen framePen(Color(m_colors[kBarFrame]));
    const QPen scalePen(Color(m_colors[kBarScale]));
    p.setPen(framePen);
    p.setBrush(Color(m_colors[kBarBack]));
    for (int i = 0; i < m_nChannelCount; ++i) {
        // The rectangles follow the current width and are stored first, because all later loops
        // place their parts by m_rcBar.
        m_rcBar[i] = BarRect(i, w);
        const RECT& r = m_rcBar[i];
        p.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    }

    // Tags and scale ticks.
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    p.setBackgroundMode(Qt::TransparentMode);
    for (int i = 0; i < m_nChannelCount; ++i) {
        const RECT& r = m_rcBar[i];
        p.setPen(Color(m_colors[kChannelTag]));
        // drawText expects the baseline, so the ascent is added to the wanted top edge of the
        // text.
        p.drawText(QPoint(r.left - 15, r.top - 20 + fm.ascent()),
                   QString::fromStdString(TagText(m_nChannels[i])));
        p.setPen(scalePen);
        // Ten ticks, 5 pixels apart, from the bar's top to 45 pixels below it.
        for (int y = r.top; y <= r.top + 45; y += 5) p.drawLine(r.left - 5, y, r.left - 2, y);
    }

    // Maximum, current and minimum bars from the bar bottom up, each
    // as high as its value's size. The taller ones go first, so that each
    // shows above the next: for positive values the maximum, the value and
    // the minimum, for negative ones the other way round.
    auto fill = [&](int i, int pixels, COLORREF c) {
        const RECT& r = m_rcBar[i];
        // The row at r.bottom itself stays free: with bottom 100 and 20 pixels, rows 80 to 99 are
        // filled.
        if (pixels > 0) p.fillRect(QRect(r.left, r.bottom - pixels, r.Width(), pixels), Color(c));
    };
    for (int i = 0; i < m_nChannelCount; ++i) {
        // A maximum that is not a number sets the stored minimum to 0, not just the drawn one.
        if (std::isnan(m_fMax[i])) m_fMin[i] = 0.0f;
        struct Bar {
            int pixels;
            COLORREF colour;
        } bars[3] = {{BarPixels(m_fMax[i], m_fFullScale[i]), m_colors[kMaxFore]},
                     {BarPixels(m_fValue[i], m_fFullScale[i]), m_colors[kBarFore]},
                     {BarPixels(m_fMin[i], m_fFullScale[i]), m_colors[kMinFore]}};
        // Equal heights keep the order maximum, value, minimum, so the minimum's colour ends on
        // top. Heights 40, 25 and 10 leave 15 pixels of the first colour, 15 of the second and 10
        // of the third visible.
        std::stable_sort(std::begin(bars), std::end(bars),
                         [](const Bar& a, const Bar& b) { return a.pixels > b.pixels; });
        for (const Bar& b : bars) fill(i, b.pixels, b.colour);
    }

    // Alarm-limit markers.
    p.setPen(scalePen);
    p.setBrush(Color(m_colors[kBarPost]));
    for (int i = 0; i < m_nChannelCount; ++i) {
        if (!m_nAlarmEnabled[i]) continue;
        const RECT& r = m_rcBar[i];
        const float limit = m_fAlarmLimit[i];
        // The limit uses the same scale as the bars, so the marker lines up with the top of a bar
        // of equal value.
        const int y = r.bottom - BarPixels(limit, m_fFullScale[i]);
        p.drawLine(r.right, y, r.right + 3, y);
        const QPoint tri[3] = {QPoint(r.right + 3, y - 3), QPoint(r.right + 7, y),
                               QPoint(r.right + 3, y + 3)};
        p.drawPolygon(tri, 3);
    }

    // The three values, centred on the bar.
    const int th = fm.height();
    const int avg = fm.averageCharWidth();
    auto text = [&](const RECT& r, int top, const std::string& s, COLORREF c) {
        // Six characters at an average width of 7 start at r.left - 21 + 5, which is 16 pixels
        // left of the bar's edge.
        const int x = r.left - avg * static_cast<int>(s.size()) / 2 + 5;
        p.setPen(Color(c));
        p.drawText(QPoint(x, top + fm.ascent()), QString::fromStdString(s));
    };
    for (int i = 0; i < m_nChannelCount; ++i) {
        const RECT& r = m_rcBar[i];
        // The texts are taken by position as maximum, current value and minimum, so ValueTexts
        // must keep that order.
        const std::vector<std::string> texts = ValueTexts(i);
        text(r, r.bottom + 1, texts[0], m_colors[kValMax]);
        text(r, r.bottom + th + 1, texts[1], m_colors[kValNow]);
        text(r, r.bottom + 2 * th + 1, texts[2], m_colors[kValMin]);
    }

    // Alarm lamps, then jump marks.
    for (int i = 0; i < m_nChannelCount; ++i) {
        // This skips the jump mark as well as the lamp for a channel whose alarm is off.
        if (!m_nAlarmEnabled[i]) continue;
        const RECT& r = m_rcBar[i];
        if (m_nAlarmMark[i]) {
            p.setPen(scalePen);
            p.setBrush(QColor(255, 0, 0));
            p.drawEllipse(QRect(r.right + 3, r.top, 9, 9));
        }
        if (m_nJumpMark[i]) {
            p.setPen(scalePen);
            const QPoint step[4] = {QPoint(r.right + 15, r.top + 10), QPoint(r.right + 20, r.top + 10),
                                    QPoint(r.right + 20, r.top), QPoint(r.right + 25, r.top)};
            p.drawPolyline(step, 4);
        }
    }
}

// The mutex is recursive, so a thread that already holds g_csData can call this without blocking
// itself.
BOOL CBarIndicatorView::DrawBars(QPainter* dc) {
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // The size the view last took: the widget's geometry is read on the
        // user-interface thread only.
        if (OnGuiThread()) {
            m_nClientWidth = width();
            m_nClientHeight = height();
        }
        const int w = std::max(1, m_nClientWidth);
        const int h = std::max(1, m_nClientHeight);
        if (m_image.isNull() || m_image.width() != w || m_image.height() != h) {
            // The new image is made aside and moved in only when it is valid, so a failed
            // allocation keeps the old picture.
            QImage image(w, h, QImage::Format_RGB32);
            if (image.isNull()) return FALSE;
            m_image = std::move(image);
        }
        {
            // The inner block ends this painter before the image is used as a source for dc.
            QPainter p(&m_image);
            if (!p.isActive()) return FALSE;
            Paint(p, w, h);
        }
        if (dc) dc->drawImage(0, 0, m_image);
    }
    // A widget may be updated only on its own thread; other threads post the call, and Qt drops it
    // if the view is destroyed first.
    if (OnGuiThread())
        update();
    else
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    return TRUE;
}

void CBarIndicatorView::UpdateBars() {
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        CacheChannelLimits();
    }
    DrawBars();
}

void CBarIndicatorView::OnDraw(QPainter* dc) {
    if (m_pDocument) m_pDocument->SetTitle(kTitle);
    DrawBars(dc);
}

// copy() is deep, so the caller can use the result without the lock while the bars are redrawn.
QImage CBarIndicatorView::GetImage() const {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    return m_image.copy();
}

// Stores the size for threads that may not ask the widget, then redraws at once so that the next
// paintEvent finds a fitting image.
void CBarIndicatorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        m_nClientWidth = width();
        m_nClientHeight = height();
    }
    DrawBars();
}

void CBarIndicatorView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    bool stale;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // Covers a first paint without an image and a size change not drawn yet. The update()
        // requested by DrawBars leads to another paintEvent, which then finds the sizes equal and
        // only copies.
        stale = m_image.isNull() || m_image.width() != width() || m_image.height() != height();
        if (stale) {
            m_nClientWidth = width();
            m_nClientHeight = height();
        }
    }
    if (m_pDocument) m_pDocument->SetTitle(kTitle);
    if (stale) DrawBars();
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    p.drawImage(0, 0, m_image);
}

QMenu* CBarIndicatorView::BuildContextMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("信号选择(&S)"), this, [this] { OnSignalSelect(); });
    menu->addAction(QStringLiteral("图形属性(&A)..."), this, [this] { OnGraphProperties(); });
    return menu;
}

void CBarIndicatorView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContextMenu();
    // exec returns after the chosen action has run; without the delete, each menu would stay a
    // child of the view until the view goes.
    menu->exec(event->globalPos());
    delete menu;
}

// The lock is taken only after the dialog has closed, so an open dialog does not hold up the
// threads that draw the bars.
void CBarIndicatorView::OnSignalSelect() {
    CDlgBarSignalSelect dlg(this, this);
    if (dlg.DoModal() != IDOK) return;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        SetChosenChannels(dlg.m_nChosen);
    }
    DrawBars();
}

void CBarIndicatorView::OnGraphProperties() {
    // Apply takes the page's colours under g_csData: the sampling and playback
    // threads draw the bars.
    CPropSheetBarGraph sheet(
        m_colors,
        [this](const CPropPageBarColor::Colors& colors) {
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                std::copy(std::begin(colors), std::end(colors), std::begin(m_colors));
            }
            DrawBars();
        },
        this);
    // Applied colours are already in m_colors through the callback; only OK goes on to save them.
    if (sheet.DoModal() != IDOK) return;
    SaveBarColors();
    DrawBars();
}
