// The render pipeline of the graph view: the picture composed in the back
// buffer (or on a printer), frame and grid, margins and axes, the curves and
// the legend.
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <mutex>

#include "model/RunState.h"
#include "platform/MessageBox.h"
#include "views/core/CGraphViewHost.h"
#include "views/graph/CVQ6052View.h"
#include "widgets/draw/CGraphDC.h"

namespace {
// Composes the whole graph picture and hands it to the window or a printer. RenderScreen takes
// g_csData, has PaintWholeImage draw into m_image through RenderInto, and then queues a repaint;
// RenderForPrint sends the same RenderInto to a page. RenderInto fixes the layer order:
// background, frame, curves, axes, legend, then cursors, marks and boxes as the mode allows.
// Drawing may run on a worker thread, so the shared picture and data are used under the recursive
// lock, while widget updates and message boxes are left to the user-interface thread.
bool OnGuiThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

BOOL CVQ6052View::RenderScreen(QPainter* target) {
    {
        // The lock covers both the drawing and the copy to target, so another thread that renders
        // under it cannot change m_image between the two.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        if (!PaintWholeImage()) return FALSE;  // the window keeps its old picture
        if (target) target->drawImage(0, 0, m_image);
    }
    QueueRepaint(nullptr);
    // This must come after the block that holds the lock: a message box runs its own event loop,
    // and workers waiting for g_csData would stand still until the user closes it.
    if (OnGuiThread()) ShowPendingDrawError();
    return TRUE;
}

bool CVQ6052View::PaintWholeImage() {
    // A print leaves its scales and offsets in these members, and the drawing methods read them,
    // so they go back to neutral before the screen is drawn.
    m_fPrintScaleX = m_fPrintScaleY = 1.0f;
    m_nPrintOffsetX = m_nPrintOffsetY = 0;
    // Stays at -1 when an early return below ends the drawing; the real right edge is stored only
    // after the picture is complete.
    m_nLivePictureRight = -1;
    // The client size the view last took (set by OnSize): the widget's
    // own geometry is not read off the user-interface thread.
    const int w = std::max(1, m_rcClient.right - m_rcClient.left);
    const int h = std::max(1, m_rcClient.bottom - m_rcClient.top);
    if (m_image.isNull() || m_image.width() != w || m_image.height() != h) {
        // The new image replaces m_image only once it is known to be good; if it cannot be
        // allocated, the old picture survives. Its pixels start undefined, which does no harm as
        // RenderInto first fills the whole area.
        QImage image(w, h, QImage::Format_RGB32);
        if (image.isNull()) return false;
        m_image = std::move(image);
    }
    {
        QPainter painter(&m_image);
        if (!painter.isActive()) return false;
        CGraphDC dc(&painter);
        RenderInto(&dc, false);
    }
    TakeLiveSignature(&m_liveSignature);
    m_nLivePictureRight = ScreenDataRight;
    return true;
}

void CVQ6052View::QueueRepaint(const QRect* r) {
    // The rectangle is copied because the queued call runs after this method has returned, when
    // the caller's pointer may no longer be valid. A null pointer becomes a null QRect, which
    // stands for the whole view.
    const QRect rect = r ? *r : QRect();
    if (OnGuiThread()) {
        if (r)
            update(rect);
        else
            update();
    } else {
        // A worker only queues the repaint; the widget is touched on its own
        // thread (the call is dropped when the view is gone by then).
        QMetaObject::invokeMethod(
            this, [this, rect] { rect.isNull() ? update() : update(rect); }, Qt::QueuedConnection);
    }
}

// The print scales and offsets, and m_bPrinting, which DrawTextBox reads, are used as they stand
// and must be set beforehand. A screen drawing in between would put the scales back to 1.
BOOL CVQ6052View::RenderForPrint(QPainter* printer) {
    if (!printer) return FALSE;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        printer->save();
        // Translation comes before the clip, so the clip rectangle is relative to the view's own
        // corner. A client area of 800 by 600 at scale 2.5 gets 2000 by 1500 units; save and
        // restore keep both settings from reaching the next view on the page.
        printer->translate(m_nPrintOffsetX, m_nPrintOffsetY);
        // The view's rectangle on the page: what would fall outside the
        // window on the screen stays out of the neighbouring view on paper.
        printer->setClipRect(0, 0,
                             static_cast<int>((m_rcClient.right - m_rcClient.left) * m_fPrintScaleX),
                             static_cast<int>((m_rcClient.bottom - m_rcClient.top) * m_fPrintScaleY),
                             Qt::IntersectClip);
        {
            CGraphDC dc(printer);
            RenderInto(&dc, true);
        }
        printer->restore();
    }
    ShowPendingDrawError();
    return TRUE;
}

void CVQ6052View::RenderInto(CGraphDC* dc, bool print) {
    // Pens and fonts are made at the first drawing, before anything below selects them.
    if (!m_bGdiCreated) CreateGdiObjects();
    // Background of the whole picture, then the graph's frame and grid.
    {
        const RECT all{0, 0, static_cast<int>((m_rcClient.right - m_rcClient.left) * m_fPrintScaleX),
                       static_cast<int>((m_rcClient.bottom - m_rcClient.top) * m_fPrintScaleY)};
        dc->FillRect(all, ViewBackColor);
    }
    DrawGraphFrame(dc);
    if (print) {
        // Curves come before the axes because DrawAxisLayout fills its bands with the background
        // colour and would wipe out whatever a curve had drawn there; the labels then go on top.
        if (m_bDataValid) DrawCurves(dc);
        DrawAxes(dc);
        if (Legend) DrawLegend(dc);
        if (MarkCount > 0) DrawMarks(dc);
        if (NoteCount > 0) DrawNotes(dc);
        if (BookmarkCount > 0) DrawBookmarks(dc);
        if (m_bShowSamplingMarks) DrawSamplingMarks(dc);
        if (Stat) {
            ComputeStatistics();
            DrawStatisticsBox(dc);
        }
        if (CursorNumber > 0) {
            // Paper uses the cursor positions already stored; neither the peak search nor
            // ComputeXYCursor runs for it.
            DrawCursors(dc);
            ComputeCursorValues();
            DrawCursorReadout(dc);
        }
        return;
    }

    // The overview draws its buffers whatever the data-valid flag says.
    if (m_bDataValid || !CurvesNeedValidData()) {
        // While sampling, the X-Y display wins over the full record. Otherwise the full record
        // comes first, and LineType separates plain curves (below 3) from rosette results.
        if (g_bSampling) {
            if (DrawMode == 1)
                DrawXYFull(dc);
            else if (m_bFullRecord)
                DrawFullRecordCurves(dc);
            else
                DrawCurves(dc);
        } else if (m_bFullRecord) {
            DrawFullRecordCurves(dc);
        } else if (LineType < 3) {
            DrawCurves(dc);
        } else {
            DrawRosetteCurves(dc);
        }
    }
    if (m_bFullRecord)
        DrawFullRecordAxes(dc);
    else
        DrawAxes(dc);
    if (Legend) DrawLegend(dc);
    // A full-record picture ends here, without cursors, marks or boxes.
    if (m_bFullRecord) return;

    const int points = m_nPoints;
    if (CursorNumber > 0) {
        // During sampling or playback, cursor 3 follows the peak and cursor 4 the valley. The
        // index has to be set before CursorDataToScreen, and both before DrawCursors.
        if ((g_bSampling || g_bPlayback) && (CursorNumber == 3 || CursorNumber == 4)) {
            if (m_bDataValid)
                CursorDataPosX1 = CursorNumber == 3 ? FindPeakIndex(ScreenDataLeft, points)
                                                    : FindValleyIndex(ScreenDataLeft, points);
            else
                CursorDataPosX1 = 0;
            CursorDataToScreen();
        }
        if (DrawMode == 1) {
            // The number of points can change between drawings, and ComputeXYCursor uses this
            // index without a check of its own, so one out of range falls back to the first point.
            if (CursorData_XY < 0 || CursorData_XY >= points) CursorData_XY = 0;
            ComputeXYCursor();
        }
        DrawCursors(dc);
    }
    if (MarkCount > 0 && m_bDataValid) DrawMarks(dc);
    if (NoteCount > 0 && m_bDataValid) DrawNotes(dc);
    if (BookmarkCount > 0 && m_bDataValid) DrawBookmarks(dc);
    if (m_bShowSamplingMarks && m_bDataValid) DrawSamplingMarks(dc);
    // The statistics are worked out anew for every picture that shows them, and left out while
    // sampling.
    if (Stat && m_bDataValid && !g_bSampling) {
        ComputeStatistics();
        DrawStatisticsBox(dc);
    }
    // Drawn last, so the readout lies over curves, marks and the statistics box.
    if (CursorNumber > 0) {
        ComputeCursorValues();
        DrawCursorReadout(dc);
    }
}

void CVQ6052View::ReportDrawError(const std::string& text) {
    // A later error replaces an earlier one, so a picture with several failures leads to one
    // message with the last text.
    m_strLastDrawError = text;
    // Shown by the user-interface thread once it has left the lock; a worker
    // thread only keeps the text.
    if (OnGuiThread()) m_strPendingError = text;
}

void CVQ6052View::ShowPendingDrawError() {
    std::string text;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // The swap empties the member under the lock, so a text is shown once; the box itself
        // opens after the lock is gone.
        text.swap(m_strPendingError);
    }
    if (!text.empty()) VQMessageBox(text, MsgButtons::Ok, MsgIcon::Warning);
}

// ------------------------------------------------------------ frame and axes

int CVQ6052View::DrawGraphFrame(CGraphDC* dc) {
    if (!dc) return 0;
    const GraphFrameGeometry g = GetFrameGeometry();
    dc->SelectPen(MakeGdiPen(PS_SOLID, 1, AxisColor));
    dc->Rectangle(g.frame, GraphBackColor);
    if (!g.grid.empty()) {
        dc->SelectPen(m_penGrid);
        for (const GraphLine& l : g.grid) dc->Line(l.from, l.to);
    }
    // Leaves a black solid pen selected for whatever is drawn next.
    dc->SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
    return 1;
}

AxisTextMetrics CVQ6052View::MeasureAxisText(CGraphDC* dc) const {
    AxisTextMetrics m;
    // Measuring against the painter's own device gives sizes in that device's resolution, so
    // labels fit on paper as well; without one the screen's metrics serve. The font slots must
    // match those DrawAxisLayout draws with.
    QPaintDevice* device = dc && dc->Painter() ? dc->Painter()->device() : nullptr;
    auto measure = [&](const QFont& f, int* avg, int* height) {
        QFontMetrics fm = device ? QFontMetrics(f, device) : QFontMetrics(f);
        *avg = std::max(1, fm.averageCharWidth());
        *height = std::max(1, fm.height());
    };
    measure(m_font[0], &m.xLabelAvgCharWidth, &m.xLabelHeight);
    measure(m_font[1], &m.yLabelAvgCharWidth, &m.yLabelHeight);
    measure(m_font[2], &m.unitXAvgCharWidth, &m.unitXHeight);
    measure(m_font[3], &m.unitYAvgCharWidth, &m.unitYHeight);
    return m;
}

int CVQ6052View::DrawAxisLayout(CGraphDC* dc, bool fullRecord) {
    if (!dc) return 0;
    try {
        const GraphAxisLayout a = BuildAxisLayout(fullRecord, MeasureAxisText(dc));
        // The bands must be filled before ticks and labels, which would otherwise be painted over.
        for (const RECT& band : a.bands) dc->FillRect(band, ViewBackColor);
        dc->SelectPen(MakeGdiPen(ScaleStyle, ScaleWidth, ScaleColor));
        for (const GraphLine& l : a.ticks) dc->Line(l.from, l.to);
        dc->SelectFont(m_font[0]);
        for (const AxisText& t : a.xLabels) dc->TextOut(t.topLeft.x, t.topLeft.y, t.text, CoordXColor);
        dc->SelectFont(m_font[1]);
        for (const AxisText& t : a.yLabels) dc->TextOut(t.topLeft.x, t.topLeft.y, t.text, CoordXColor);
        if (!a.unitX.text.empty()) {
            dc->SelectFont(m_font[2]);
            dc->TextOut(a.unitX.topLeft.x, a.unitX.topLeft.y, a.unitX.text, CoordXColor);
        }
        if (!a.unitY.text.empty()) {
            // lfEscapement counts tenths of a degree, so 900 turns the unit by 90 degrees.
            dc->SelectFont(m_font[3], FontUnitY.lfEscapement);
            dc->TextOut(a.unitY.topLeft.x, a.unitY.topLeft.y, a.unitY.text, CoordYColor);
        }
        dc->SelectFont(m_font[0]);
        // DrawLegend outlines its squares with the pen it finds, which is this one when the axes
        // have just been drawn.
        dc->SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
    } catch (const std::exception&) {
        // What was drawn before the failure stays, and RenderInto carries on with the next layer.
        dc->SelectPen(MakeGdiPen(PS_SOLID, 1, RGB(0, 0, 0)));
        return 0;
    }
    return 1;
}

int CVQ6052View::DrawAxes(CGraphDC* dc) { return DrawAxisLayout(dc, false); }

int CVQ6052View::DrawFullRecordAxes(CGraphDC* dc) { return DrawAxisLayout(dc, true); }

// ------------------------------------------------------------ curves

QPen CVQ6052View::CurvePen(int line) const { return m_penLine[std::clamp(line, 0, kMaxLines - 1)]; }

void CVQ6052View::StrokePoints(CGraphDC* dc, const std::vector<POINT>& points) {
    // A single point only moves the pen and leaves no mark.
    if (points.empty()) return;
    dc->MoveTo(points.front());
    for (size_t k = 1; k < points.size(); ++k) dc->LineTo(points[k]);
}

int CVQ6052View::DrawCurves(CGraphDC* dc) {
    if (!dc) return 0;
    // Having nothing to draw is not an error: 1 is returned, and 0 is kept for a null dc.
    if (!m_bDataValid && CurvesNeedValidData()) return 1;
    const QPen saved = dc->CurrentPen();
    ComputeCurvePixelX();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    if (DrawMode == 1 && LineType == 1) {
        for (int i = 0; i + 1 < lines; i += 2) {
            BuildXYCurve(i, &m_points);
            dc->SelectPen(CurvePen(i));
            StrokePoints(dc, m_points);
        }
    } else {
        // Y-t curves; virtual lines are drawn so in the X-Y display too.
        // A live picture drawn in part takes a solid curve from the run
        // that ends left of the columns it draws (a dashed one goes on with
        // the pattern of the whole curve).
        const int from = m_nLiveFromColumn >= 0 && DrawMode == 0
                             ? CurveRunStartAtOrBefore(m_nLiveFromColumn)
                             : ScreenDataLeft;
        for (int i = 0; i < lines; ++i) {
            // m_points is a buffer shared by all curves, so each one must be stroked before the
            // next is built.
            BuildLineCurve(i, &m_points, CurvePen(i).style() == Qt::SolidLine ? from : -1);
            dc->SelectPen(CurvePen(i));
            StrokePoints(dc, m_points);
        }
    }
    dc->SelectPen(saved);
    return 1;
}

int CVQ6052View::DrawFullRecordCurves(CGraphDC* dc) {
    if (!dc) return 0;
    if (!m_bDataValid) return 1;
    const QPen saved = dc->CurrentPen();
    ComputeFullRecordPixelX();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        BuildFullRecordCurve(i, &m_ops);
        dc->SelectPen(CurvePen(i));
        for (const CurveOp& op : m_ops) {
            switch (op.op) {
            case kMoveTo: dc->MoveTo(op.x, op.y); break;
            case kLineTo: dc->LineTo(op.x, op.y); break;
            case kSetPixel:
                dc->SetPixel(op.x, op.y, LineColor[i]);
                // Setting a pixel does not move the pen, so the position is moved by hand for a
                // following kLineTo to start from this point.
                dc->MoveTo(op.x, op.y);
                break;
            }
        }
    }
    dc->SelectPen(saved);
    return 1;
}

int CVQ6052View::DrawRosetteCurves(CGraphDC* dc) {
    if (!dc) return 0;
    if (!m_bDataValid) return 1;
    if (DrawMode == 1) return 1;  // rosette results have no X-Y display
    const QPen saved = dc->CurrentPen();
    ComputeCurvePixelX();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        // No start column is passed, so a partial live redraw does not shorten these curves as it
        // can in DrawCurves.
        BuildLineCurve(i, &m_points);
        dc->SelectPen(CurvePen(i));
        StrokePoints(dc, m_points);
    }
    dc->SelectPen(saved);
    return 1;
}

// ------------------------------------------------------------ legend

BOOL CVQ6052View::DrawLegend(CGraphDC* dc) {
    if (!dc) {
        // Without a DC the legend goes onto the window's own picture, which
        // is then shown.
        BOOL drawn = FALSE;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            if (m_image.isNull()) return FALSE;
            QPainter painter(&m_image);
            if (!painter.isActive()) return FALSE;
            CGraphDC windowDC(&painter);
            // Calls itself with a real dc, still under the lock; painter and dc are gone before
            // the repaint is asked for.
            drawn = DrawLegend(&windowDC);
        }
        if (OnGuiThread())
            update();
        else
            QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
        return drawn;
    }
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    if (lines == 0) return FALSE;
    const QPen saved = dc->CurrentPen();
    const double sx = m_fPrintScaleX, sy = m_fPrintScaleY;
    auto X = [sx](int x) { return static_cast<int>(x * sx); };
    auto Y = [sy](int y) { return static_cast<int>(y * sy); };
    const int R = m_nGraphRight, T = m_nGraphTop;
    for (int i = 0; i < lines; ++i) {
        const int top = T + 18 * i;
        // The active line's cross leaves its curve pen selected, so the outline pen is put back
        // for each row.
        dc->SelectPen(saved);
        dc->Rectangle(RECT{X(R + 5), Y(top), X(R + 19), Y(top + 14)}, LineColor[i]);
        if (i == m_nActiveLine) {
            // The active line's square is hollowed out and crossed in the curve's own pen, which
            // sets it apart from the filled ones.
            dc->FillRect(RECT{X(R + 8), Y(top + 3), X(R + 16), Y(top + 11)}, ViewBackColor);
            dc->SelectPen(CurvePen(i));
            dc->Line(POINT{X(R + 8), Y(top + 3)}, POINT{X(R + 16), Y(top + 11)});
            dc->Line(POINT{X(R + 7), Y(top + 11)}, POINT{X(R + 15), Y(top + 3)});
        }
    }
    dc->SelectPen(saved);
    return TRUE;
}
