// The measuring cursors of a graph view: the mode commands and their command
// states, the conversions between a cursor's pixel column and its buffer
// index, the coupling of the cursors of all graph views, the peak-cursor reset
// of the sampling thread, and the readout values and texts.
//
// Every cursor that is put on the graph's left edge gets the index of the
// first shown sample (ScreenDataLeft), so that pixel and index agree however
// the window was left by a zoom or a layout.
#include <algorithm>
#include <cstdint>

#include "model/ChannelModel.h"
#include "platform/Numbers.h"
#include "views/core/CGraphDataEditCore.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

namespace {
// Saturates instead of wrapping when a difference of 64-bit sample numbers does not fit an int.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// "%." + digits + "f", the view's number formats, without taking a format
// text from anywhere.
std::string FormatDigits(int digits, double value) {
    // The clamp matters because a negative precision would make printf fall back to six digits.
    return StrFormat("%.*f", std::clamp(digits, 0, 9), value);
}
}  // namespace

// Turns a command id into mode 1 to 4 by its distance from kIdCursorSync and returns 0 for any
// other id. Choosing the active mode again switches the cursor off, so a caller that only wants to
// restart a mode cannot use this method; ResetPeakCursor exists beside it for that.
int CGraphViewState::OnCursorMode(int id, int textHeight) {
    const int mode = id - kIdCursorSync;
    if (mode < 1 || mode > 4) return 0;
    if (CursorNumber == mode) {
        CursorNumber = 0;
        m_bCursor1Selected = m_bCursor2Selected = 0;
        return 1;
    }
    CursorNumber = mode;
    const int h = textHeight;
    m_trackerCursor.m_nStyle = CRectTracker::solidLine;
    // With one curve the Y-t readout has two lines (X1, Y11), or six with two cursors (X1, Y11,
    // X2, Y21, dX, dY1). For a text height of 16 the bottom is therefore 33 or 97.
    m_trackerCursor.m_rect = RECT{1, 1, 101, (mode == 2 ? 6 * h : 2 * h) + 1};
    m_trackerCursor.m_sizeMin = mode == 1 ? SIZE{50, 20} : SIZE{50, 30};
    m_trackerCursor.m_nHandleSize = 5;

    CursorPosX1 = m_nGraphLeft;
    CursorDataPosX1 = ScreenDataLeft;
    // The readout values stay 0 until ComputeCursorValues runs for the new indexes.
    m_fCursorX1 = 0.0f;
    std::fill(std::begin(m_fCursorY1), std::end(m_fCursorY1), 0.0f);
    switch (mode) {
    case 1:
        CursorData_XY = 0;
        m_ptXYCursor = POINT{m_nGraphLeft + m_nGraphWidth / 2, m_nGraphTop + m_nGraphHeight / 2};
        break;
    case 2:
        CursorPosX2 = m_nGraphRight;
        CursorDataPosX2 = ScreenDataRight;
        m_fCursorX2 = 0.0f;
        std::fill(std::begin(m_fCursorY2), std::end(m_fCursorY2), 0.0f);
        m_ptXYCursor = POINT{m_nGraphLeft, m_nGraphTop};
        break;
    default:
        // Without valid data the index stays at ScreenDataLeft as set above. In modes 3 and 4 the
        // index is found first and the pixel column must follow from it, hence the
        // CursorDataToScreen call afterwards.
        if (m_bDataValid)
            CursorDataPosX1 = mode == 3 ? FindPeakIndex(ScreenDataLeft, m_nPoints)
                                        : FindValleyIndex(ScreenDataLeft, m_nPoints);
        CursorDataToScreen();
        break;
    }
    return 1;
}

// Acts as an on/off switch over all modes: an active cursor of whatever mode is removed, and with
// none active the single cursor is started.
int CGraphViewState::OnCursorReadout(int textHeight) {
    if (CursorNumber == 0) return OnCursorMode(kIdCursorSingle, textHeight);
    CursorNumber = 0;
    return 1;
}

CGraphViewState::CommandState CGraphViewState::GetCursorCommandState(int id) const {
    const bool full = m_bFullRecord != 0;
    CommandState s;
    switch (id) {
    case kIdCursorSingle:
        s.enabled = !full;
        s.checked = CursorNumber == 1;
        break;
    case kIdCursorDual:
    case kIdCursorPeak:
    case kIdCursorValley:
        // These three modes work on curves over the sample index, so they are also disabled in
        // DrawMode 1, where one line is plotted against another.
        s.enabled = DrawMode != 1 && !full;
        s.checked = CursorNumber == id - kIdCursorSync;
        break;
    case kIdCursorSync:
        s.enabled = !full;
        s.checked = CursorSync != 0;
        break;
    case kIdCursorReadout:
        s.enabled = !full;
        s.checked = CursorNumber > 0;
        break;
    default:
        break;
    }
    return s;
}

// Brings index and pixel into agreement after a pixel column or the window has changed. Modes 1
// and 2 derive the index from the pixel. Modes 3 and 4 ignore the pixel, search the extreme again
// and move the cursor to it.
int CGraphViewState::CursorScreenToData() {
    if (CursorNumber == 0) return 0;
    if (CursorNumber == 3 || CursorNumber == 4) {
        if (!m_bDataValid)
            CursorDataPosX1 = ScreenDataLeft;
        else
            CursorDataPosX1 = CursorNumber == 3 ? FindPeakIndex(ScreenDataLeft, m_nPoints)
                                                : FindValleyIndex(ScreenDataLeft, m_nPoints);
        CursorDataToScreen();
        return 1;
    }
    CursorDataPosX1 = PixelToIndex(CursorPosX1);
    if (CursorNumber == 2) CursorDataPosX2 = PixelToIndex(CursorPosX2);
    return 1;
}

int CGraphViewState::DataToScreenX(const int* samples, int* pixels, int count) const {
    if (count <= 0 || !samples || !pixels) return 0;
    // The input holds sample numbers of the whole record, while the window limits are buffer
    // indexes, so NowStartData is added. With NowStartData 1000 and a window of 0..1023, sample
    // 1500 becomes index 500 and sample 2024 yields -1. Both ends are inclusive.
    const int64_t first = static_cast<int64_t>(NowStartData) + ScreenDataLeft;
    const int64_t last = static_cast<int64_t>(NowStartData) + ScreenDataRight;
    for (int i = 0; i < count; ++i) {
        const int64_t s = samples[i];
        pixels[i] = (s < first || s > last) ? -1 : IndexToPixel(ClampToInt(s - NowStartData));
    }
    return 1;
}

// Repeats the setup of mode 3 without the toggle in OnCursorMode, which would switch the active
// peak cursor off. Other modes are left untouched and return 0.
int CGraphViewState::ResetPeakCursor(int textHeight) {
    if (CursorNumber != 3) return 0;
    m_trackerCursor.m_rect = RECT{1, 1, 101, 2 * textHeight + 1};
    m_trackerCursor.m_sizeMin = SIZE{50, 30};
    m_trackerCursor.m_nHandleSize = 5;
    CursorPosX1 = m_nGraphLeft;
    CursorDataPosX1 = ScreenDataLeft;
    m_fCursorX1 = 0.0f;
    std::fill(std::begin(m_fCursorY1), std::end(m_fCursorY1), 0.0f);
    if (m_bDataValid) CursorDataPosX1 = FindPeakIndex(ScreenDataLeft, m_nPoints);
    CursorDataToScreen();
    return 1;
}

// Moves the cursors of the other views to the same sample of the record. Views in mode 3 neither
// send nor receive, since their position comes from the peak search. A null entry ends the loop
// with 0, but views handled before it keep their new position and stay in the changed list, which
// is appended to and not cleared here.
int CGraphViewState::SyncCursorsAllViews(CGraphViewState* const* views, int count,
                                         std::vector<CGraphViewState*>* changed) {
    if (!CursorSync || CursorNumber == 3 || !views) return 0;
    for (int i = 0; i < count; ++i) {
        CGraphViewState* v = views[i];
        if (!v) return 0;
        if (v == this || v->CursorNumber == 3) continue;
        // Each view's buffer may start at a different sample, so the index goes through the
        // record's numbering: index 200 in a view starting at 1000 is sample 1200, which is index
        // 100 in a view starting at 1100.
        const int value =
            DrawMode == 1 ? CursorData_XY
                          : ClampToInt(static_cast<int64_t>(NowStartData) + CursorDataPosX1 -
                                       v->NowStartData);
        // std::clamp requires lo <= hi, so an inverted window is treated as one sample wide.
        const int lo = v->ScreenDataLeft, hi = std::max(v->ScreenDataLeft, v->ScreenDataRight);
        if (v->DrawMode == 1) {
            v->CursorData_XY = std::clamp(value, lo, hi);
        } else {
            v->CursorDataPosX1 = value;
            if (CursorNumber == 2)
                v->CursorDataPosX2 = ClampToInt(static_cast<int64_t>(NowStartData) +
                                                CursorDataPosX2 - v->NowStartData);
            v->CursorDataPosX1 = std::clamp(v->CursorDataPosX1, lo, hi);
            // The second cursor is clamped even when it was not copied, so both lie inside the
            // target's window before their pixels are computed.
            v->CursorDataPosX2 = std::clamp(v->CursorDataPosX2, lo, hi);
            v->CursorDataToScreen();
        }
        if (changed) changed->push_back(v);
    }
    return 1;
}

// ------------------------------------------------------------ readout

void CGraphViewState::ComputeCursorValues() {
    // Fills the value fields that CursorReadoutLines only formats, so it has to run after the
    // cursor indexes change and before the texts are made.
    CGraphViewHost& host = GetGraphViewHost();
    const double rate = host.GetSetRate();
    const double ms = host.GetMsPerSample();
    const bool counts = CursorCountsSamples(false);
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    // Gives the X value from the sample's number in the record, not in the buffer. With rate 1,
    // 0.5 ms per sample, NowStartData 1000 and index 200 the result is 600, or 0.6 when
    // m_bTimeInSeconds is set.
    auto xValue = [&](int index) {
        const double n = static_cast<double>(NowStartData) + index;
        if (!counts) {
            double x = rate * (ms * n);
            if (m_bTimeInSeconds) x *= 0.001;
            return static_cast<float>(x);
        }
        return static_cast<float>(rate * n);
    };
    // Returns 0 for lines not in use and indexes outside the buffer. The loops below run to
    // kMaxLines, so unused slots are zeroed and keep no earlier value.
    auto valueAt = [&](int line, int index) {
        if (!m_bDataValid || line >= lines || index < 0 || index >= m_nPoints) return 0.0f;
        return LineValue(line, index);
    };
    if (DrawMode == 1) {
        const double n = static_cast<double>(NowStartData) + CursorData_XY;
        m_fXYCursorTime = static_cast<float>(CursorCountsSamples(true) ? rate * n : rate * n * ms);
        const int xLine = m_nActiveLine < 2 ? 0 : 2;
        m_fXYCursorX = valueAt(xLine, CursorData_XY);
        m_fXYCursorY = valueAt(xLine + 1, CursorData_XY);
        return;
    }
    m_fCursorX1 = xValue(CursorDataPosX1);
    for (int i = 0; i < kMaxLines; ++i) m_fCursorY1[i] = valueAt(i, CursorDataPosX1);
    if (CursorNumber == 2) {
        m_fCursorX2 = xValue(CursorDataPosX2);
        for (int i = 0; i < kMaxLines; ++i) m_fCursorY2[i] = valueAt(i, CursorDataPosX2);
    }
}

bool CGraphViewState::CursorCountsSamples(bool xyTime) const {
    const bool torsion = GetGraphViewHost().GetMeasureMode() == 1;
    return xyTime ? torsion : torsion && LineType != 2;
}

// Translates the line into its LineData entry before handing over; an invalid line returns false
// and leaves *raw unwritten.
bool CGraphViewState::EditedValueToRaw(int line, float value, short neighbour, int16_t* raw) const {
    if (line < 0 || line >= kMaxLines) return false;
    return CGraphDataEditCore::EditedValueToRaw(value, neighbour, LineData[line], raw);
}

// Differs from 1 only under the condition where CursorCountsSamples(false) holds, and then takes
// quadB of the first pulse channel in the table. The factor is applied to the texts alone;
// m_fCursorX1 and m_fCursorX2 stay unscaled.
float CGraphViewState::CursorReadoutXFactor() const {
    if (GetGraphViewHost().GetMeasureMode() != 1 || LineType == 2) return 1.0f;
    for (int c = 0; c < kMaxChannels; ++c)
        if (g_ChannelTable[c].kind == kKindPulse) return g_ChannelTable[c].quadB;
    return 1.0f;
}

std::vector<std::string> CGraphViewState::CursorReadoutLines() const {
    std::vector<std::string> out;
    if (DrawMode == 1) {
        out.push_back(StrFormat("T: %.2f", m_fXYCursorTime * 0.001));
        out.push_back("X: " + FormatDigits(DigitsX, m_fXYCursorX));
        out.push_back("Y: " + FormatDigits(DigitsY, m_fXYCursorY));
        return out;
    }
    const double f = CursorReadoutXFactor();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    out.push_back("X1: " + FormatDigits(DigitsX, f * m_fCursorX1));
    for (int i = 0; i < lines; ++i)
        out.push_back(StrFormat("Y1%d: ", i + 1) + FormatDigits(DigitsY, m_fCursorY1[i]));
    if (CursorNumber == 2) {
        out.push_back("X2: " + FormatDigits(DigitsX, f * m_fCursorX2));
        for (int i = 0; i < lines; ++i)
            out.push_back(StrFormat("Y2%d: ", i + 1) + FormatDigits(DigitsY, m_fCursorY2[i]));
        // The difference is taken from the stored values, not the printed ones, so the texts may
        // not add up: with one digit, 1.04 and 1.26 print as 1.0 and 1.3, but dX prints as 0.2.
        out.push_back("dX: " +
                      FormatDigits(DigitsX, (static_cast<double>(m_fCursorX2) - m_fCursorX1) * f));
        for (int i = 0; i < lines; ++i)
            out.push_back(StrFormat("dY%d: ", i + 1) +
                          FormatDigits(DigitsY,
                                       static_cast<double>(m_fCursorY2[i]) - m_fCursorY1[i]));
    }
    return out;
}

std::vector<std::string> CGraphViewState::StatisticsLines() const {
    // The labels are maximum, minimum, mean, effective value and peak-to-peak. Their order must
    // match the indexes of StatItem and m_fStatValue, because one index selects all three.
    static const char* const kLabels[kStatItems] = {"最大值", "最小值", "平均值", "有效值",
                                                    "峰峰值"};
    std::vector<std::string> out;
    for (int i = 0; i < kStatItems; ++i)
        if (StatItem[i])
            out.push_back(StrFormat("%s: ", kLabels[i]) + FormatDigits(DigitsY, m_fStatValue[i]));
    return out;
}
