// X-Y record mode of the graph view: the live trace while recording (the
// increment a read brought, drawn onto the view's picture by the sampling
// thread, and the whole ring of a full repaint), and the two commands that
// double and halve the amount of record an X-Y review shows.
#include <QApplication>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <exception>
#include <mutex>

#include "command/CCmdUI.h"
#include "command/CommandIds.h"
#include "model/RunState.h"
#include "views/graph/CVQ6052View.h"
#include "widgets/draw/CGraphDC.h"

void CVQ6052View::RegisterXYCommands() {
    OnCommand(ID_XY_MORE, [this] { OnXYMore(); });
    OnCommand(ID_XY_LESS, [this] { OnXYLess(); });
    OnUpdate(ID_XY_MORE, [this](CCmdUI* ui) { OnUpdateXYMore(ui); });
    OnUpdate(ID_XY_LESS, [this](CCmdUI* ui) { OnUpdateXYLess(ui); });
}

void CVQ6052View::StrokeXYPairs(CGraphDC* dc, bool increment) {
    const QPen saved = dc->CurrentPen();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i + 1 < lines; i += 2) {
        if (increment)
            BuildXYIncrement(i, &m_points);
        else
            BuildXYRingCurve(i, &m_points);
        // Each trace in the pen of its X line.
        dc->SelectPen(CurvePen(i));
        StrokePoints(dc, m_points);
    }
    dc->SelectPen(saved);
}

BOOL CVQ6052View::DrawXYIncrement(CGraphDC* dc) {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    if (!m_bGdiCreated) CreateGdiObjects();
    try {
        ComputeCurvePixelX();
        if (dc) {
            StrokeXYPairs(dc, true);
        } else {
            // Without a DC the trace goes onto the window's own picture. A
            // run's first trace starts from a whole new picture (the one shown
            // may still be the review's), as does a picture never painted.
            if (m_image.isNull() || m_nXYLastDrawn == 0) {
                m_nXYLastDrawn = m_nXYNewest;
                const BOOL valid = m_bDataValid;
                m_bDataValid = 1;
                const BOOL ok = RenderScreen();
                m_bDataValid = valid;
                return ok;
            }
            QPainter painter(&m_image);
            if (!painter.isActive()) return FALSE;
            CGraphDC windowDC(&painter);
            StrokeXYPairs(&windowDC, true);
        }
        m_nXYLastDrawn = m_nXYNewest;
    } catch (const std::exception&) {
        return FALSE;
    }
    if (!dc) {
        if (QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            update();
        else
            QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
    return TRUE;
}

int CVQ6052View::DrawXYFull(CGraphDC* dc) {
    if (!dc) return 0;
    try {
        ComputeCurvePixelX();
        StrokeXYPairs(dc, false);
    } catch (const std::exception&) {
        return 0;
    }
    return 1;
}

void CVQ6052View::StepXYAmount(bool more) {
    int r;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        r = StepDataMultipleXY(more);
    }
    if (r != kWindowMoved) return;
    if (!ReloadScreenData()) return;
    RescaleIfAuto();
    FinishWindowChange();
}

void CVQ6052View::OnXYMore() { StepXYAmount(true); }

void CVQ6052View::OnXYLess() { StepXYAmount(false); }

void CVQ6052View::OnUpdateXYMore(CCmdUI* cmdUI) { cmdUI->Enable(GetXYCommandState(true).enabled); }

void CVQ6052View::OnUpdateXYLess(CCmdUI* cmdUI) { cmdUI->Enable(GetXYCommandState(false).enabled); }
