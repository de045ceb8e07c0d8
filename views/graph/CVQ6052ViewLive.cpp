// The graph view's live picture while recording: new samples only lengthen
// the curves to the right, so a picture that shows everything else as it is
// now needs only the graph's columns from the last sample it drew to the
// newest one drawn again. So does an overview between two copies of its
// series (virtual lines: within one block of their values). Those columns
// are drawn by the whole render pipeline clipped to them, so each of their
// pixels is what a whole new picture would put there; the rest of the
// picture stays as it is.
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/RunState.h"
#include "views/graph/CVQ6052View.h"
#include "widgets/draw/CGraphDC.h"

namespace {

// Pixel coordinates are truncated toward zero, as the curves' are.
int Trunc(double v) {
    if (!(v == v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

int64_t Bits(float f) {
    int32_t i = 0;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

void AddRect(std::vector<int64_t>* out, const RECT& r) {
    out->insert(out->end(), {r.left, r.top, r.right, r.bottom});
}

void AddFont(std::vector<int64_t>* out, const LOGFONT& f) {
    int32_t words[sizeof(LOGFONT) / 4] = {};
    static_assert(sizeof(LOGFONT) % 4 == 0, "a font record is whole words");
    std::memcpy(words, &f, sizeof f);
    out->insert(out->end(), std::begin(words), std::end(words));
}

}  // namespace

void CVQ6052View::TakeLiveSignature(std::vector<int64_t>* out) const {
    out->clear();
    out->insert(out->end(), {m_image.width(), m_image.height(), g_bSampling ? 1 : 0,
                             g_bPlayback ? 1 : 0, m_bDataValid, DrawMode, m_bFullRecord, LineType,
                             LineCount, m_nActiveLine, NowStartData, ScreenDataLeft, m_nBufferLength,
                             CursorNumber, CursorPosX1, CursorPosX2, CursorDataPosX1, CursorDataPosX2,
                             m_nGraphLeft, m_nGraphRight, m_nGraphTop, m_nGraphBottom, m_nOriginY,
                             m_nOriginX, m_nLogXMin, m_nLogXMax, Bits(m_fPixelX), Bits(m_fPixelY),
                             Bits(ZoomX), Bits(ZoomY), Bits(m_fYMax), Bits(m_fYMin), ScaleType,
                             DigitsX, DigitsY, TimeType, Grid, Stat, Legend, MarkCount, NoteCount,
                             BookmarkCount, m_bShowSamplingMarks, m_nCurrentSamplingMark,
                             m_bPrinting, m_bGdiCreated, m_nSamplesReplaced});
    AddPictureInputs(out);
    for (int i = 0; i < kMaxLines; ++i)
        out->insert(out->end(), {LineData[i], static_cast<int64_t>(LineColor[i]), LineWidth[i],
                                 LineStyle[i]});
    out->insert(out->end(),
                {static_cast<int64_t>(CoordXColor), static_cast<int64_t>(CoordYColor),
                 static_cast<int64_t>(ViewBackColor), static_cast<int64_t>(GraphFrameColor),
                 static_cast<int64_t>(GraphBackColor), static_cast<int64_t>(GridColor),
                 static_cast<int64_t>(AxisColor), static_cast<int64_t>(ScaleColor),
                 static_cast<int64_t>(Cursor1Color), static_cast<int64_t>(Cursor2Color),
                 static_cast<int64_t>(InfoBackColor), static_cast<int64_t>(m_crCursorValue),
                 static_cast<int64_t>(InfoTextColor), static_cast<int64_t>(MarkColor),
                 static_cast<int64_t>(NoteColor), GridWidth, AxisWidth, ScaleWidth, CursorWidth,
                 GridStyle, AxisStyle, ScaleStyle, CursorStyle});
    for (const LOGFONT* f : {&FontCoordX, &FontCoordY, &FontUnitX, &FontUnitY, &FontCursor,
                             &FontStat, &FontMark, &FontNote})
        AddFont(out, *f);
    AddRect(out, m_rcClient);
    AddRect(out, m_trackerCursor.m_rect);
    AddRect(out, m_trackerStat.m_rect);
    for (int k = 0; k < MarkCount && k < kMaxMarks; ++k) {
        out->push_back(MarkPoint[k]);
        AddRect(out, m_pMarkTrackers[k].m_rect);
    }
    for (int k = 0; k < NoteCount && k < kMaxNotes; ++k) AddRect(out, m_pNoteTrackers[k].m_rect);
    for (int k = 0; k < BookmarkCount && k < kMaxBookmarks; ++k) out->push_back(BookmarkPoint[k]);
}

BOOL CVQ6052View::RenderLive() {
    QRect dirty;
    bool whole = true;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // The column factors of the live window, as the curves take them.
        ComputeCurvePixelX();
        const int oldRight = m_nLivePictureRight;
        const int newRight = ScreenDataRight;
        bool part = oldRight >= 0 && !m_image.isNull() && g_bSampling && DrawMode == 0 &&
                    !m_bFullRecord &&
                    (LineType == 1 || (LineType == 2 && VirtualLinesGrowLive())) &&
                    CursorNumber != 3 && CursorNumber != 4 &&
                    m_bGdiCreated && m_fPrintScaleX == 1.0f && m_fPrintScaleY == 1.0f &&
                    m_nPrintOffsetX == 0 && m_nPrintOffsetY == 0 && newRight >= oldRight &&
                    !m_bShowSamplingMarks;
        // A cursor's line marks and readout show the samples under it: they
        // stay only where those samples were drawn already.
        if (part && CursorNumber > 0)
            part = CursorDataPosX1 <= oldRight && (CursorNumber != 2 || CursorDataPosX2 <= oldRight);
        if (part) {
            TakeLiveSignature(&m_liveSignatureNow);
            part = m_liveSignatureNow == m_liveSignature;
        }
        if (part && newRight == oldRight) return TRUE;  // nothing new to show
        if (part) {
            // From the column of the last sample drawn (its run of samples
            // and the curve's unpainted end lie there) to that of the newest,
            // widened by the widest pen, inside the graph's frame: outside it
            // the axis bands cover whatever a curve reaches.
            auto column = [&](int j) {
                return Trunc((j - m_nLogXMin) * static_cast<double>(m_fPixelX) + m_nGraphLeft);
            };
            int pen = 1;
            for (int i = 0; i < std::clamp(LineCount, 0, kMaxLines); ++i) pen = std::max(pen, LineWidth[i]);
            const int margin = pen + 2;
            RECT band{std::max(m_nGraphLeft, column(oldRight) - margin), m_nGraphTop,
                      std::min(m_nGraphRight + 2, column(newRight) + margin + 1), m_nGraphBottom + 2};
            band.right = std::min(band.right, (m_image.width()));
            band.bottom = std::min(band.bottom, (m_image.height()));
            if (band.right > band.left && band.bottom > band.top) {
                QPainter painter(&m_image);
                if (painter.isActive()) {
                    CGraphDC dc(&painter);
                    dc.SetClip(band);
                    m_nLiveFromColumn = std::max(0, static_cast<int>(band.left) - margin);
                    RenderInto(&dc, false);
                    m_nLiveFromColumn = -1;
                    whole = false;
                    dirty = QRect(band.left, band.top, band.right - band.left, band.bottom - band.top);
                    m_nLivePictureRight = newRight;
                    ++m_nLivePart;
                }
            } else {
                whole = false;
                m_nLivePictureRight = newRight;
            }
        }
        if (whole) {
            if (!PaintWholeImage()) return FALSE;
            ++m_nLiveWhole;
        }
    }
    if (whole)
        QueueRepaint(nullptr);
    else if (!dirty.isNull())
        QueueRepaint(&dirty);
    return TRUE;
}

QImage CVQ6052View::DrawWholePicture() {
    std::lock_guard<std::recursive_mutex> lock(g_csData);
    const int w = std::max(1, m_rcClient.right - m_rcClient.left);
    const int h = std::max(1, m_rcClient.bottom - m_rcClient.top);
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) return image;
    QPainter painter(&image);
    if (!painter.isActive()) return QImage();
    CGraphDC dc(&painter);
    RenderInto(&dc, false);
    return image;
}
