// Scales of a graph view: per-line factors, display range, origins and pixel
// factors, the graph rectangle, the logical mapping, and the geometry of the
// frame, grid, ticks and labels. Every quotient here has a divisor that
// cannot be zero: ranges narrower than 1e-8 are widened first, and extents,
// widths and zooms are taken as at least one unit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

namespace {
// A range narrower than this counts as having no width: GuardRange widens it and Span does not
// return it as a divisor.
constexpr double kMinSpan = 1e-8;

// Truncation toward zero into the int range (a huge value must not overflow).
int Trunc(double v) {
    // Only NaN differs from itself. The limit of 1e9 also leaves headroom: two clamped results
    // still add up within int.
    if (!(v == v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

// Takes a screen coordinate to the print scale; the product is formed in double, and the fraction
// is dropped.
int Scaled(int v, float s) { return Trunc(static_cast<double>(v) * s); }

// A display range the mapping can divide by. A range of zero width, fixed
// or not, gets min = max - 1 as the automatic range does; fixed coordinates
// the wrong way round, or not numbers, fall back to the symmetric 5000.
void GuardRange(float& max, float& min, bool fixed) {
    // Tested first because comparisons with NaN are false and would send such a range through the
    // branches below.
    if (!std::isfinite(max) || !std::isfinite(min)) {
        max = 5000.0f;
        min = -5000.0f;
        return;
    }
    if (static_cast<double>(max) - static_cast<double>(min) >= kMinSpan) return;
    // Fixed limits of 1 and 5 the wrong way round become 5000 and -5000. Equal limits of 3 and 3
    // go to the other branch and become 3 and 2.
    if (fixed && std::fabs(static_cast<double>(max) - min) >= kMinSpan) {
        max = 5000.0f;
        min = -5000.0f;
    } else {
        min = max - 1.0f;
        // For a large max a float cannot hold max - 1: near 1e9 neighbouring floats are 64 apart,
        // so the subtraction changes nothing. A thousandth of the value is then taken off instead.
        if (!(static_cast<double>(max) - min >= kMinSpan)) min = max - std::fabs(max) * 1e-3f;
    }
}

double Span(float max, float min) {
    double d = static_cast<double>(max) - static_cast<double>(min);
    // A range that GuardRange has been through is returned as it is; the 1.0 covers callers whose
    // range was not guarded, NaN included.
    return (d >= kMinSpan) ? d : 1.0;
}
}  // namespace

double RoundUpScaleLimit(double a) {
    if (a == 0.0) return 0.0;
    // Up to 10 in magnitude the limit goes to the next whole number, beyond that to a multiple of
    // ten: 2.3 gives 3, 23 gives 30 and -23 gives -20.
    if (std::fabs(a) <= 10.0) return std::ceil(a);
    double r = std::fmod(a, 10.0);  // exact
    if (a > 10.0) return r == 0.0 ? a : a - r + 10.0;
    // fmod keeps the sign of a, so for -23 the remainder is -3 and a - r gives -20. An exact
    // negative multiple moves one step up: -20 becomes -10.
    return r == 0.0 ? a + 10.0 : a - r;
}

double RoundDownScaleLimit(double a) {
    if (a == 0.0) return 0.0;
    if (std::fabs(a) <= 10.0) return std::floor(a);
    double r = std::fmod(a, 10.0);
    // Mirrors the function above: 23 gives 20, -23 gives -30, 20 gives 10, and -20 stays.
    if (a > 10.0) return r == 0.0 ? a - 10.0 : a - r;
    return r == 0.0 ? a : a - r - 10.0;
}

std::string FormatShortExp(double value) {
    std::string t = StrFormat("%1.2e", value);
    // Keeps the mantissa with its "e" and the last two exponent digits, so 12345 becomes
    // "1.23e+04" and then "1.23e04". The exponent's sign is dropped, which is why callers use this
    // only for magnitudes of 10000 and up. A minus sign makes the head one longer.
    size_t head = value < 0 ? 6 : 5;
    if (t.size() < head + 2) return t;
    return t.substr(0, head) + t.substr(t.size() - 2);
}

// Gives the channel table index of a line, or -1 when the line or its entry is out of range;
// callers test for -1 before they touch g_ChannelTable.
int CGraphViewState::LineChannel(int line) const {
    if (line < 0 || line >= kMaxLines) return -1;
    int c = LineData[line];
    return (c >= 0 && c < kMaxChannels) ? c : -1;
}

// Sets the factors, then the logical extents, then the range and last the pixel factors. Each step
// reads what the one before it stored, so the order has to stay.
int CGraphViewState::InitLineScales() {
    CGraphViewHost& host = GetGraphViewHost();
    const int count = std::clamp(LineCount, 0, kMaxLines);
    // Computed lines have no channel record, so they get unit factors and a symmetric 5000 range.
    if (LineType == 2) {
        for (int i = 0; i < count; ++i) {
            m_fVoltsPerCount[i] = 1.0f;
            m_fStrainPerCount[i] = 1.0f;
            m_fFullScale[i] = 5000.0f;
            m_fLineMax[i] = 5000.0f;
            m_fLineMin[i] = -5000.0f;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            int c = LineChannel(i);
            if (c < 0) {
                m_fVoltsPerCount[i] = m_fStrainPerCount[i] = 1.0f;
                m_fFullScale[i] = 5000.0f;
            } else {
                const ChannelRecord& r = g_ChannelTable[c];
                m_fVoltsPerCount[i] = r.voltsPerCount;
                m_fStrainPerCount[i] = r.voltsPerCount * r.strainFactor;
                // A negative full scale would turn the range of the line round, hence the absolute
                // value.
                m_fFullScale[i] = std::fabs(r.fullScale);
            }
            // Until ComputeExtremes has seen data, the full scale stands in as the line's
            // extremes.
            m_fLineMax[i] = m_fFullScale[i];
            m_fLineMin[i] = -m_fFullScale[i];
        }
        if (host.IsOpeningLayoutWindows()) {
            LineType = 1;
            host.SetRosetteDisplayState(0);
        }
    }
    const int maxAD = host.GetMaxADBase();
    if (DrawMode == 1) {
        // The logical range covers 2 * maxAD codes: a base of 2048 gives -2048..2047. In Y-t
        // display the X axis counts samples from 0 instead.
        m_nLogXMin = -maxAD;
        m_nLogXMax = maxAD - 1;
    } else {
        m_nLogXMin = 0;
        m_nLogXMax = m_nCompressPoints - 1;
    }
    m_nLogYMin = -maxAD;
    m_nLogYMax = maxAD - 1;

    // While a zoom is active on the full-scale setting and the properties were already applied,
    // the present range is the zoom's reference, so computing it again would shift the zoomed
    // picture.
    const bool keepZoomReference =
        (ZOOMMAX || ZOOMMIN || ZOOMAND) && ScaleType == 0 && m_bPropertiesApplied;
    if (!keepZoomReference) ComputeYRange();
    ComputePixelFactors();
    if (ScaleType == 1) ZoomY = 1.0f;
    // The old drawing objects are deleted before new ones are made; otherwise they would leak at
    // every call.
    if (m_bGdiCreated) DeleteGdiObjects();
    CreateGdiObjects();
    return 1;
}

float CGraphViewState::MeasuredLineValue(int line, int16_t raw) const {
    int c = LineChannel(line);
    // Without a valid channel there is no conversion to apply, so the raw count itself is the
    // value.
    if (c < 0) return static_cast<float>(raw);
    return ConvertRawToValue(static_cast<float>(raw), c);
}

float CGraphViewState::LineValue(int line, int k) const {
    // Any index outside the line table or the buffer reads as 0, as does a line without a buffer,
    // so callers such as MarkAnchor need their own check to tell that from a real 0.
    if (line < 0 || line >= kMaxLines || k < 0 || k >= m_nBufferLength) return 0.0f;
    if (LineType <= 1) {
        return m_pRawData[line] ? MeasuredLineValue(line, m_pRawData[line][k]) : 0.0f;
    }
    if (LineType == 2) return m_pVirtualData[line] ? m_pVirtualData[line][k] : 0.0f;
    return m_pRosetteData[line] ? m_pRosetteData[line][k] : 0.0f;
}

CLineValues CGraphViewState::LineValues(int line, int first, int last) const {
    if (line < 0 || line >= kMaxLines) return CLineValues(static_cast<const float*>(nullptr));
    // The bounds are cut to the buffer before the raw samples are handed over; an empty buffer
    // leaves last below first.
    first = std::max(first, 0);
    last = std::min(last, m_nBufferLength - 1);
    if (LineType <= 1) return CLineValues(m_pRawData[line], LineChannel(line), first, last);
    return CLineValues(LineType == 2 ? m_pVirtualData[line] : m_pRosetteData[line]);
}

float CGraphViewState::EnvelopeValue(int line, float stored) const {
    // Raw lines store counts in the envelope and need the channel's conversion; virtual and
    // rosette lines already hold values. The count is a float here, unlike in MeasuredLineValue.
    if (LineType <= 1) {
        int c = LineChannel(line);
        return c < 0 ? stored : ConvertRawToValue(stored, c);
    }
    return stored;
}

// Stores the largest and smallest value of each line over the given index range. An empty range,
// or a line without a buffer, leaves the earlier extremes in place and the return value is still
// 1.
int CGraphViewState::ComputeExtremes(int start, int count) {
    int first = std::max(0, start);
    // The end is taken from the start as passed, not the clamped one: start -5 with count 10
    // covers indexes 0 to 4.
    int last = std::min(start + count, std::min(m_nPoints, m_nBufferLength));  // exclusive
    if (first >= last) return 1;
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        float mx, mn;
        if (LineType <= 1) {
            if (!m_pRawData[i]) continue;
            int c = LineChannel(i);
            // Compared before the correction, which is applied to the two extremes.
            auto uncorrected = [&](int16_t raw) -> float {
                if (c < 0) return raw;
                const ChannelRecord& r = g_ChannelTable[c];
                if (r.polyEnabled == 1)
                    return EvalPolynomial(raw * m_fVoltsPerCount[i] + r.quadC, r.polyCoef,
                                          r.polyOrder);
                return RawToEU(raw, c);
            };
            mx = mn = uncorrected(m_pRawData[i][first]);
            for (int k = first + 1; k < last; ++k) {
                float v = uncorrected(m_pRawData[i][k]);
                if (v > mx) mx = v;
                if (v < mn) mn = v;
            }
            if (c >= 0) {
                mx = ApplyDataCorrection(mx, c);
                mn = ApplyDataCorrection(mn, c);
                // A negative correction scale turns the order of the two round.
                if (mx < mn) std::swap(mx, mn);
            }
        } else {
            const float* buf = LineType == 2 ? m_pVirtualData[i] : m_pRosetteData[i];
            if (!buf) continue;
            mx = mn = buf[first];
            for (int k = first + 1; k < last; ++k) {
                if (buf[k] > mx) mx = buf[k];
                if (buf[k] < mn) mn = buf[k];
            }
        }
        m_fLineMax[i] = mx;
        m_fLineMin[i] = mn;
    }
    return 1;
}

// Merges the extremes of the lines into one display range. It reads m_fLineMax and m_fLineMin, so
// ComputeExtremes has to run first.
int CGraphViewState::ComputeAutoRange() {
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    if (lines == 0) return 1;
    if (DrawMode == 1) {
        bool haveX = false, haveY = false;
        for (int k = 0; k < (lines + 1) / 2; ++k) {
            int xi = 2 * k, yi = 2 * k + 1;
            // The have flags make the first line replace the old range; without them, limits from
            // an earlier call would never shrink.
            if (!haveX || m_fLineMax[xi] > m_fXMax) m_fXMax = m_fLineMax[xi];
            if (!haveX || m_fLineMin[xi] < m_fXMin) m_fXMin = m_fLineMin[xi];
            haveX = true;
            if (yi < lines) {
                if (!haveY || m_fLineMax[yi] > m_fYMax) m_fYMax = m_fLineMax[yi];
                if (!haveY || m_fLineMin[yi] < m_fYMin) m_fYMin = m_fLineMin[yi];
                haveY = true;
            }
        }
        if (std::fabs(m_fXMax - m_fXMin) < kMinSpan) m_fXMin = m_fXMax - 1.0f;
    } else {
        m_fYMax = m_fLineMax[0];
        m_fYMin = m_fLineMin[0];
        for (int i = 1; i < lines; ++i) {
            m_fYMax = std::max(m_fYMax, m_fLineMax[i]);
            m_fYMin = std::min(m_fYMin, m_fLineMin[i]);
        }
    }
    // A flat signal would give a range of zero width, so it is made one unit wide below its value.
    if (std::fabs(m_fYMax - m_fYMin) < kMinSpan) m_fYMin = m_fYMax - 1.0f;
    return 1;
}

int CGraphViewState::RoundCoordinateRange() {
    auto round = [&](float& max, float& min) {
        if (ScaleType == 0) {
            max = static_cast<float>(RoundUpScaleLimit(max));
            min = static_cast<float>(RoundDownScaleLimit(min));
        } else if (ScaleType == 1) {
            // The automatic scale adds a margin of a fifth, always outward: a max of 45 goes to 54
            // and then 60, while a max of -45 goes to -36 and then -30. The factor depends on the
            // sign because multiplying a negative max by 1.2 would lower it.
            max = static_cast<float>(RoundUpScaleLimit(max >= 0 ? max * 1.2 : max * 0.8));
            // The same margin downward: 45 goes to 36 and then 30, and -45 goes to -54 and then
            // -60.
            min = static_cast<float>(RoundDownScaleLimit(min > 0 ? min * 0.8 : min * 1.2));
        }
        if (std::fabs(max - min) < kMinSpan) min = max - 1.0f;
    };
    round(m_fYMax, m_fYMin);
    if (DrawMode == 1) round(m_fXMax, m_fXMin);
    return 1;
}

// Picks the source of the range by ScaleType: 2 takes the fixed coordinates, 1 the extremes of the
// data, and the rest the lines' full scales. It sets the X range too and ends by placing the
// origins.
int CGraphViewState::ComputeYRange() {
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    // The step of 2 in X-Y display selects only the X lines (from 0) or only the Y lines (from 1).
    // With no lines the result is 0, and GuardRange later widens that range.
    auto largestFullScale = [&](int first, int step) {
        float m = 0.0f;
        for (int i = first; i < lines; i += step) m = std::max(m, std::fabs(m_fFullScale[i]));
        return m;
    };
    if (ScaleType == 2) {
        m_fYMax = CoordMaxY;
        m_fYMin = CoordMinY;
        if (DrawMode == 1) {
            m_fXMax = CoordMaxX;
            m_fXMin = CoordMinX;
        } else {
            m_fXMax = static_cast<float>(m_nLogXMax);
            m_fXMin = static_cast<float>(m_nLogXMin);
        }
    } else if (ScaleType == 1 && m_bDataValid) {
        // Needs loaded buffers, hence the m_bDataValid test; before data arrives the automatic
        // scale falls through to the full scales.
        ComputeExtremes(0, m_nPoints);
        ComputeAutoRange();
        RoundCoordinateRange();
    } else if (DrawMode == 1) {
        m_fXMax = largestFullScale(0, 2);
        m_fXMin = -m_fXMax;
        m_fYMax = largestFullScale(1, 2);
        m_fYMin = -m_fYMax;
    } else {
        m_fYMax = largestFullScale(0, 1);
        m_fYMin = -m_fYMax;
        m_fXMax = static_cast<float>(m_nLogXMax);
        m_fXMin = static_cast<float>(m_nLogXMin);
    }
    ComputeOrigins();
    return 1;
}

// Finds the pixels where the value 0 lies, the point that drawing code such as MarkAnchor measures
// from.
int CGraphViewState::ComputeOrigins() {
    const bool fixed = ScaleType == 2;
    // Writes the repaired limits back to the members, so labels and pixel factors work with the
    // same range as the origin.
    GuardRange(m_fYMax, m_fYMin, fixed);
    // With bottom and height 400 and a range of -100..100, the origin is 400 - 400 / 200 * 100 =
    // 200. For a range of 100..300 it is 600, below the graph, which is correct for a range
    // without zero.
    m_nOriginY = Trunc(m_nGraphBottom - m_nGraphHeight / Span(m_fYMax, m_fYMin) * (-m_fYMin));
    if (DrawMode == 1) {
        GuardRange(m_fXMax, m_fXMin, fixed);
        m_nOriginX = Trunc(m_nGraphWidth / Span(m_fXMax, m_fXMin) * (-m_fXMin) + m_nGraphLeft);
    } else {
        m_nOriginX = m_nGraphLeft;
    }
    return 1;
}

// Derives pixels per unit from the range, so it belongs after ComputeOrigins, which may have
// widened that range.
int CGraphViewState::ComputePixelFactors() {
    if (DrawMode == 1) {
        m_fPixelX = static_cast<float>(m_nGraphWidth / Span(m_fXMax, m_fXMin));
    } else if (m_nLogXMax > m_nLogXMin) {
        // In Y-t display this is pixels per sample: a width of 1000 over logical 0..1999 gives
        // 0.5. The cast keeps the division from being an integer one.
        m_fPixelX = static_cast<float>(m_nGraphWidth) / (m_nLogXMax - m_nLogXMin + 1);
    } else {
        m_fPixelX = static_cast<float>(m_nGraphWidth);
    }
    m_fPixelY = static_cast<float>(m_nGraphHeight / Span(m_fYMax, m_fYMin));
    return 1;
}

void CGraphViewState::PlaceStatBox(const RECT& client) {
    // Only the left and top edges are set here; the size of the box is not touched.
    m_trackerStat.m_rect.left = client.right - 100;
    m_trackerStat.m_rect.top = client.top;
}

void CGraphViewState::OnSize(const RECT& client) {
    m_rcClient = client;
    PlaceStatBox(client);
    // Taken before the new size is stored, since the boxes further down move by the ratio of new
    // to old.
    int oldWidth = m_nGraphWidth, oldHeight = m_nGraphHeight;

    m_nGraphLeft = m_nMarginLeft;
    m_nGraphTop = m_nMarginTop;
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    // When the margins leave no room, the graph still gets a right edge one pixel past its left,
    // so its width is 2 and never 0.
    m_nGraphRight = clientWidth > m_nMarginLeft + m_nMarginRight ? client.right - m_nMarginRight
                                                                 : m_nGraphLeft + 1;
    m_nGraphBottom = clientHeight > m_nMarginTop + m_nMarginBottom
                         ? client.bottom - m_nMarginBottom
                         : m_nGraphTop + 1;
    m_nGraphWidth = m_nGraphRight - m_nGraphLeft + 1;
    m_nGraphHeight = m_nGraphBottom - m_nGraphTop + 1;

    // Origins first, then factors, then cursors: the cursor pixels come from a mapping built on
    // the client rectangle and graph edges stored above.
    ComputeOrigins();
    ComputePixelFactors();
    if (CursorNumber != 0) CursorDataToScreen();

    // At the first sizing there is no earlier graph to compare with, so old and new are made equal
    // and the boxes keep their places.
    if (!m_bSized) {
        oldWidth = m_nGraphWidth;
        oldHeight = m_nGraphHeight;
        m_bSized = 1;
    }
    if (!GetGraphViewHost().IsCreatingView()) {
        float fx = oldWidth > 0 ? static_cast<float>(m_nGraphWidth) / oldWidth : 1.0f;
        float fy = oldHeight > 0 ? static_cast<float>(m_nGraphHeight) / oldHeight : 1.0f;
        auto keep = [&](CRectTracker& t) {
            // Moves the corner in proportion: a width going from 400 to 600 takes a left edge of
            // 100 to 150. Right and bottom stay as they were until the box is sized again.
            t.m_rect.left = Trunc(t.m_rect.left * fx);
            t.m_rect.top = Trunc(t.m_rect.top * fy);
        };
        if (CursorNumber != 0) keep(m_trackerCursor);
        for (int i = 0; i < std::clamp(MarkCount, 0, kMaxMarks); ++i) keep(m_pMarkTrackers[i]);
        for (int i = 0; i < std::clamp(NoteCount, 0, kMaxNotes); ++i) keep(m_pNoteTrackers[i]);
    }
}

CGraphMapping CGraphViewState::PrepareGraphMapping() const {
    // The Y extent is negative because logical values grow upward while pixel rows grow downward.
    SIZE windowExt{m_nLogXMax - m_nLogXMin, m_nLogYMin - m_nLogYMax};
    SIZE viewportExt{std::max(1, m_rcClient.right - m_nMarginRight - m_nMarginLeft),
                     std::max(1, m_rcClient.bottom - m_nMarginBottom - m_nMarginTop)};
    // With a logical range of -2048..2047 this is 4096 / -2 = -2048, so the lowest code falls on
    // the graph's bottom edge, the viewport origin.
    POINT windowOrg{0, (m_nLogYMax - m_nLogYMin + 1) / -2};
    POINT viewportOrg{m_nGraphLeft, m_nGraphBottom};
    return CGraphMapping(windowExt, windowOrg, viewportExt, viewportOrg);
}

int CGraphViewState::PixelToIndex(int pixelX) const {
    float zoom = ZoomX > 0.0f ? ZoomX : 1.0f;
    int logical = PrepareGraphMapping().DPtoLPX(pixelX);
    // One logical unit is one sample at zoom 1, so at zoom 2 a logical 100 lies 50 samples from
    // the left. Truncation means that converting to an index and back can land on a neighbouring
    // pixel.
    return ScreenDataLeft + Trunc(logical / static_cast<double>(zoom));
}

int CGraphViewState::IndexToPixel(int index) const {
    // The reverse of PixelToIndex; an index left of the window gives a column left of the graph,
    // not an error.
    int logical = Trunc((index - ScreenDataLeft) * static_cast<double>(ZoomX));
    return PrepareGraphMapping().LPtoDPX(logical);
}

// The data indexes are the lasting position of the cursors and the pixels are derived from them,
// so this has to run again after the window, the zoom or the size changes.
int CGraphViewState::CursorDataToScreen() {
    if (CursorNumber == 0) return 0;
    CursorPosX1 = IndexToPixel(CursorDataPosX1);
    if (CursorNumber == 2) CursorPosX2 = IndexToPixel(CursorDataPosX2);
    return 1;
}

float CGraphViewState::ZoomXForWindow() const {
    int span = ScreenDataRight - ScreenDataLeft;
    // The zoom that fits the shown span into the logical width: with 1024 compress points, a span
    // of 512 gives 2 and a span of 2048 gives 0.5. A span of 0 counts as 1.
    return static_cast<float>(m_nCompressPoints) / static_cast<float>(span > 0 ? span : 1);
}

// Brings a window from any source into the form the rest relies on: left index 0, right at least
// 0, and start plus right inside int. Width, block and X zoom are then derived from it, so they
// cannot disagree.
void CGraphViewState::NormalizeWindow(bool toRecord) {
    const int64_t P = m_nCompressPoints;
    // Worked in 64 bits: the numbers may come from a damaged layout file, and
    // a start near the int limit plus a window must not overflow.
    int64_t start = NowStartData, left = ScreenDataLeft, right = ScreenDataRight;
    // For example, start 1000 with indexes 200..1199 becomes start 1200 with indexes 0..999; the
    // same samples stay shown.
    if (left > 0) {
        // The buffers start at the first shown sample: move the window's start
        // there, so that the shown indexes stay inside the buffers.
        start += left;
        right -= left;
    }
    left = 0;
    // An empty or reversed window becomes one block wide.
    if (right <= 0) right = P - 1;
    // The widest and the narrowest window the X zoom can make.
    const int64_t widest = P * kMaxWindowBlocks;
    if (right > widest) right = widest;
    // With P = 1024 the narrowest span is 16, which caps the zoom at 1024 / 16 = 64.
    const int64_t narrowest = std::max<int64_t>(1, P / 64);
    if (DrawMode != 1 && right < narrowest) right = narrowest;
    if (start < 0) start = 0;
    if (toRecord && m_nTotalPoints > 0) {
        const int64_t total = m_nTotalPoints;
        // A window past the end slides back first: total 10000, start 9500 and right 999 give
        // start 9000. Only when the record is shorter than the window is it cut: total 600 gives
        // start 0 and right 599.
        if (start + right >= total) start = total - right - 1;
        if (start < 0) start = 0;
        if (start + right >= total) right = total - start - 1;
    }
    // Applies without a record limit as well, so that start plus any shown index fits in an int.
    if (start > INT32_MAX - right) start = INT32_MAX - right;
    NowStartData = static_cast<int>(start);
    ScreenDataLeft = 0;
    ScreenDataRight = static_cast<int>(right);
    m_nWindowWidth = m_nPoints = ScreenDataRight + 1;
    CurrentBlock = static_cast<int>(start / P);
    if (DrawMode != 1) ZoomX = ZoomXForWindow();
}

// ---------------------------------------------------------------- geometry

GraphFrameGeometry CGraphViewState::GetFrameGeometry() const {
    const float sx = m_fPrintScaleX, sy = m_fPrintScaleY;
    GraphFrameGeometry g;
    g.frame = RECT{Scaled(m_nGraphLeft, sx), Scaled(m_nGraphTop, sy),
                   Scaled(m_nGraphRight + 2, sx), Scaled(m_nGraphBottom + 2, sy)};
    if (Grid) {
        for (int i = 1; i <= 9; ++i) {
            // Multiplied before the division, so each line is rounded on its own and no error
            // builds up across the nine lines. The outer edges are left to the frame.
            int x = m_nGraphLeft + m_nGraphWidth * i / 10;
            g.grid.push_back(GraphLine{POINT{Scaled(x, sx), Scaled(m_nGraphTop + 1, sy)},
                                       POINT{Scaled(x, sx), Scaled(m_nGraphBottom + 1, sy)}});
        }
        for (int i = 1; i <= 9; ++i) {
            int y = m_nGraphTop + m_nGraphHeight * i / 10;
            g.grid.push_back(GraphLine{POINT{Scaled(m_nGraphLeft + 1, sx), Scaled(y, sy)},
                                       POINT{Scaled(m_nGraphRight, sx), Scaled(y, sy)}});
        }
    }
    return g;
}

std::string CGraphViewState::LineUnit(int line) const {
    // For virtual lines LineData holds the channel number plus 128, and the channel's name serves
    // as the unit text. The line is clamped because LineData is indexed directly here, without
    // LineChannel's range check.
    if (LineType == 2)
        return GetGraphViewHost().GetVirtualChannelName(LineData[std::clamp(line, 0, 7)] - 128);
    int c = LineChannel(line);
    return c < 0 ? std::string() : GetChannelUnit(g_ChannelTable[c]);
}

std::string CGraphViewState::ActiveUnit() const {
    // At least one line is assumed, since std::clamp needs its upper bound not to be below the
    // lower one.
    int lines = std::clamp(LineCount, 1, kMaxLines);
    return LineUnit(std::clamp(m_nActiveLine, 0, lines - 1));
}

namespace {
// The last pulse-counting channel of the channel table, or -1.
int LastPulseChannel() {
    // Searched from the top, so the highest-numbered pulse channel wins when there are several.
    for (int c = kMaxChannels - 1; c >= 0; --c)
        if (g_ChannelTable[c].kind == kKindPulse) return c;
    return -1;
}
}  // namespace

// The X axis counts pulses only in Y-t display in measuring mode 1, and never for virtual lines;
// otherwise it shows time.
bool CGraphViewState::IsPulseAxis() const {
    return DrawMode != 1 && GetGraphViewHost().GetMeasureMode() == 1 && LineType != 2;
}

// Gives the axis value at tick u, where 0 is the left end of the graph and 10 the right.
double CGraphViewState::TimeAxisValue(int u) const {
    CGraphViewHost& host = GetGraphViewHost();
    const double zoomX = ZoomX != 0.0f ? ZoomX : 1.0;
    const double rate = host.GetSetRate();
    const double ms = host.GetMsPerSample();
    const double n = static_cast<double>(m_nLogXMax) - m_nLogXMin + 1;
    if (!IsPulseAxis())
        return (n * u / 10.0 + m_nLogXMin) * ms * rate * 0.001 / zoomX +
               NowStartData * ms * rate * 0.001;
    int pc = LastPulseChannel();
    // Without a pulse channel the factor comes from the last line's channel, and without that
    // either it is 1.
    if (pc < 0) pc = LineChannel(std::clamp(LineCount, 1, kMaxLines) - 1);
    const double pulseFactor = pc < 0 ? 1.0 : g_ChannelTable[pc].strainFactor;
    return (pulseFactor * n * u / 10.0 + m_nLogXMin) * rate / zoomX + NowStartData * rate;
}

double CGraphViewState::SamplesToAxisValue(double samples) const {
    CGraphViewHost& host = GetGraphViewHost();
    const double rate = host.GetSetRate();
    // Converts a number of samples counted from the record's start, with no window or zoom
    // involved: 2000 samples at 1 ms and rate 1 give 2.0 seconds.
    if (!IsPulseAxis()) return samples * host.GetMsPerSample() * rate * 0.001;
    int pc = LastPulseChannel();
    if (pc < 0) pc = LineChannel(std::clamp(LineCount, 1, kMaxLines) - 1);
    const double pulseFactor = pc < 0 ? 1.0 : g_ChannelTable[pc].strainFactor;
    return pulseFactor * samples * rate;
}

std::string CGraphViewState::TimeAxisUnit() const {
    if (!IsPulseAxis()) return "s";
    int pc = LastPulseChannel();
    return pc >= 0 ? GetChannelUnit(g_ChannelTable[pc]) : LineUnit(0);
}

std::string CGraphViewState::FormatXLabel(double value) const {
    if (DrawMode == 1)
        return std::fabs(value) >= 10000.0 ? FormatShortExp(value) : StrFormat("%.1f", value);
    if (TimeType == 1 && HasTimeAxisKind()) {
        // The value is an offset in seconds from the start of the run; its fraction is dropped
        // because clock labels show whole seconds.
        time_t t = GetGraphViewHost().GetStartTime() + static_cast<time_t>(Trunc(value));
        if (t < 0) t = GetCurrentTimeT();
        std::string s = FormatDateTime(t);
        // Keeps the last eight characters, the length of an hh:mm:ss time, so the label stays
        // narrow.
        return s.size() > 8 ? s.substr(s.size() - 8) : s;
    }
    return StrFormat("%.2f", value);
}

// Works out everything around the graph: margin bands, ticks, labels and units. Positions are
// computed in screen pixels and then scaled for printing, while text widths from m are applied
// after scaling, so m has to match the surface drawn on.
GraphAxisLayout CGraphViewState::BuildAxisLayout(bool fullRecord, const AxisTextMetrics& m) {
    CGraphViewHost& host = GetGraphViewHost();
    const float sx = m_fPrintScaleX, sy = m_fPrintScaleY;
    GraphAxisLayout a;
    const int L = m_nGraphLeft, R = m_nGraphRight, T = m_nGraphTop, B = m_nGraphBottom;
    const int W = m_nGraphWidth, H = m_nGraphHeight;
    const RECT& c = m_rcClient;
    auto scaledRect = [&](int l, int t, int r, int b) {
        return RECT{Scaled(l, sx), Scaled(t, sy), Scaled(r, sx), Scaled(b, sy)};
    };
    // The bands cover the four margins and start 2 pixels past the right and bottom edges, just as
    // the frame does, so they do not paint over it.
    a.bands[0] = scaledRect(c.left, c.top, L, c.bottom);
    a.bands[1] = scaledRect(c.left, c.top, c.right, T);
    a.bands[2] = scaledRect(R + 2, c.top, c.right, c.bottom);
    a.bands[3] = scaledRect(c.left, B + 2, c.right, c.bottom);
    m_bTimeInSeconds = 1;

    auto line = [&](int x0, int y0, int x1, int y1) {
        a.ticks.push_back(GraphLine{POINT{Scaled(x0, sx), Scaled(y0, sy)},
                                    POINT{Scaled(x1, sx), Scaled(y1, sy)}});
    };
    for (int u = 0; u <= 10; ++u) {
        int x = L + W * u / 10;
        int y = T + H * u / 10;
        // Ticks 0, 5 and 10 are the long ones and carry the labels.
        bool major = u % 5 == 0;
        line(x, B + 2, x, B + (major ? 6 : 3));
        line(L, y, L - (major ? 6 : 3), y);
    }

    // Label values at the major ticks.
    const double zoomX = ZoomX != 0.0f ? ZoomX : 1.0;
    const double zoomY = ZoomY != 0.0f ? ZoomY : 1.0;
    // Samples from the full-record axis's left end to its right end: the
    // whole measuring time while a fixed run records, else the record's
    // envelope columns from the first to the last.
    double fullSpan = 0.0;
    if (fullRecord) {
        if (g_bSampling) {
            // A run of 10 seconds at 1000 samples per second has 10000 samples, so the span from
            // first to last is 9999. Fewer than two samples fall back to one block, to keep the
            // axis from having no length.
            const double count =
                std::trunc(static_cast<double>(host.GetSampleFrequency()) * host.GetMeasureTime());
            fullSpan = count < 2 ? m_nCompressPoints - 1 : count - 1;
        } else {
            const int columns = FullRecordPlannedColumns();
            // The span counts the gaps between columns: 201 columns of 50 samples each give 200 *
            // 50 = 10000.
            fullSpan = columns > 1 ? static_cast<double>(columns - 1) * FullRecordSamplesPerColumn()
                                   : m_nCompressPoints - 1;
        }
    }
    for (int k = 0; k < 3; ++k) {
        // The three labels sit at ticks 0, 5 and 10.
        const int u = 5 * k;
        double xv;
        std::string xt;
        if (fullRecord) {
            // In the unit of the Y-t display: seconds (or pulses) of the record.
            xv = SamplesToAxisValue(u * fullSpan * 0.1);
            xt = FormatXLabel(xv);
        } else {
            if (DrawMode == 1)
                xv = (m_fXMin + (static_cast<double>(m_fXMax) - m_fXMin) * u / 10.0) / zoomX;
            else
                xv = TimeAxisValue(u);
            xt = FormatXLabel(xv);
        }
        // Tick 0 is the top of the graph, so the value starts at the maximum and falls: for
        // -100..100 at zoom 1 the labels read 100, 0 and -100.
        double yv = (m_fYMax - (static_cast<double>(m_fYMax) - m_fYMin) * u / 10.0) / zoomY;
        std::string yt = std::fabs(yv) >= 10000.0 ? FormatShortExp(yv) : StrFormat("%.1f", yv);
        a.xValues[k] = xv;
        a.yValues[k] = yv;
        const int tx = L + W * u / 10;
        const int ty = T + H * u / 10;
        const int xw = static_cast<int>(GbkLength(xt)) * m.xLabelAvgCharWidth;
        const int yw = static_cast<int>(GbkLength(yt)) * m.yLabelAvgCharWidth;
        // X labels are centred under their tick; Y labels end 10 pixels left of the graph and are
        // centred on their row.
        a.xLabels.push_back(AxisText{xt, POINT{Scaled(tx, sx) - xw / 2, Scaled(B + 6, sy)}});
        a.yLabels.push_back(
            AxisText{yt, POINT{Scaled(L - 10, sx) - yw, Scaled(ty, sy) - m.yLabelHeight / 2}});
    }

    // Unit texts.
    std::string unitX, unitY;
    if (fullRecord) {
        unitX = TimeAxisUnit();
        unitY = ActiveUnit();
    } else if (DrawMode == 1) {
        int k = std::clamp(m_nActiveLine, 0, kMaxLines - 1);
        int xLine = (k % 2 == 0) ? k : k - 1;
        int yLine = xLine + 1;
        unitX = LineUnit(xLine);
        unitY = yLine < LineCount ? LineUnit(yLine) : std::string();
    } else {
        unitX = TimeAxisUnit();
        unitY = ActiveUnit();
    }
    const int uxw = static_cast<int>(GbkLength(unitX)) * m.unitXAvgCharWidth;
    // Three quarters along the axis lies between the middle and the right label, so the unit stays
    // clear of both.
    a.unitX = AxisText{unitX, POINT{Scaled(L + W * 3 / 4, sx) - uxw / 2, Scaled(B + 6, sy)}};
    const int uyLen = static_cast<int>(GbkLength(unitY)) * m.unitYAvgCharWidth;
    // Placed as upright text: its height takes up horizontal room, and half its length is added to
    // the row so that it is centred on that point. The limit below keeps it from leaving the left
    // edge when the margin is small.
    int uyX = Scaled(L - 10, sx) - m.unitYHeight;
    if (uyX < Scaled(1, sx)) uyX = Scaled(1, sx);
    const int uyY = Scaled(T + H / 4 + 5, sy) + uyLen / 2;
    a.unitY = AxisText{unitY, POINT{uyX, uyY}};
    return a;
}
