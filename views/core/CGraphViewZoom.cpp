// Which part of a record a view shows and how large: the horizontal and
// vertical zoom, the steps through the record, the zoom history with undo and
// redo, the default and full-record windows, automatic scaling, and the mouse
// and key arithmetic of the graph (cursor placement, rubber band, arrow keys).
//
// Every window is worked out in 64 bits and kept inside the record and the
// buffers: a window of fewer than two samples would make the X zoom divide by
// zero, and a window past the record's end would read nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "command/CommandIds.h"
#include "model/RunState.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

namespace {
// Saturates instead of wrapping, so a 64-bit position such as 3000000000 is stored in the int
// fields as 2147483647 and not as a negative start.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

constexpr int kLiveRightMin = 31;  // narrowest live window: 32 samples
constexpr int kRubberBandMin = 5;  // a band this wide or less is a click

// While a recording or a playback feeds the buffers, a window command must
// not reallocate them under the thread.
bool ThreadFeedsBuffers() { return g_bSampling || g_bPlayback; }

// Start and right end of a window of right - left + 1 samples moved back (and
// at last shortened) so that it ends inside a record of total samples.
void KeepInRecord(int64_t total, int64_t left, int64_t* start, int64_t* right) {
    // An empty record leaves both values as they came. Otherwise start + right is the record index
    // of the last shown sample and must stay below total. With total 1000, start 900 and right
    // 199, the start moves back to 800 and the window ends at 999. With total 100, the start
    // becomes 0 and right shrinks to 99, though never below left.
    if (total <= 0) return;
    if (*start + *right >= total) *start = total - *right - 1;
    if (*start < 0) *start = 0;
    if (*start + *right >= total) *right = std::max(left, total - *start - 1);
}
}  // namespace

// ------------------------------------------------------------ horizontal zoom

BOOL CGraphViewState::StepZoomX(BOOL out, BOOL* beeped) {
    if (beeped) *beeped = 0;
    try {
        const int64_t P = m_nCompressPoints;
        const int64_t left = ScreenDataLeft;
        int64_t right = ScreenDataRight;
        const int64_t width = std::max(1, m_nWindowWidth);
        // Only the right end moves, the left edge stays. From a window of 0 to 1023, zooming out
        // asks for a right end of 2047 and zooming in for 511.
        if (out)
            right += width;
        else
            right -= width / 2;
        // Never fewer than two samples, never wider than the widest zoom.
        right = std::clamp<int64_t>(right, left + 1, left + P * kMaxWindowBlocks - 1);

        // The live case returns before the reload and before any cursor work: NowStartData,
        // m_nPoints and the buffers keep their values. The clamp below needs P to be at least 32,
        // or its bounds would cross.
        if (g_bSampling || g_bPlayback) {
            // The threads feed the buffers: only the shown part changes.
            right = std::clamp<int64_t>(right, kLiveRightMin, P - 1);
            ScreenDataRight = static_cast<int>(right);
            if (DrawMode != 1) ZoomX = ZoomXForWindow();
            m_nWindowWidth = ScreenDataRight - ScreenDataLeft + 1;
            return 1;
        }

        bool cut = false;
        const int64_t total = std::max(0, m_nTotalPoints);
        int64_t start = NowStartData;
        // A request past the record's end is cut to the last sample. With 1500 samples, start 0
        // and a wanted right end of 2047, right becomes 1499 and the caller is told to beep.
        if (start + right >= total) {
            right = total - start - 1;
            cut = true;
            if (right <= left) {
                // The window would end before it begins (a record shorter
                // than the shown start): keep two samples and move back.
                right = left + 1;
                // For 500 samples and a start of 600, right becomes 1 and the start 498, so
                // samples 498 and 499 are shown. A record of one sample ends here with start 0 and
                // right equal to left.
                start = std::max<int64_t>(0, total - right - 1);
                if (start + right >= total) right = std::max<int64_t>(left, total - start - 1);
            }
        }
        NowStartData = ClampToInt(start);
        ScreenDataRight = static_cast<int>(right);
        m_nWindowWidth = m_nPoints = ScreenDataRight - ScreenDataLeft + 1;
        CurrentBlock = NowStartData / static_cast<int>(P);
        if (DrawMode != 1) ZoomX = ZoomXForWindow();
        // The window fields must be final before this call. A failed load clears m_bDataValid,
        // which is why the peak and valley cases below test it again.
        if (m_bDataValid && GetGraphViewHost().IsProjectOpen() && !g_bPlayback) ReloadScreenData();

        // A cut window did not change by a plain factor of two, so the cursor indexes are scaled
        // only when nothing was cut.
        if (cut) {
            if (beeped) *beeped = 1;
        } else if (CursorNumber > 0) {
            // Scaling the index with the window keeps a cursor near its pixel column, not on its
            // sample: with the left edge at 0, index 300 of 1024 becomes 600 of 2048. Halving an
            // odd index truncates, 301 giving 150.
            const double f = out ? 2.0 : 0.5;
            switch (CursorNumber) {
            case 1:
                CursorDataPosX1 = static_cast<int>(CursorDataPosX1 * f);
                break;
            case 2:
                CursorDataPosX1 = static_cast<int>(CursorDataPosX1 * f);
                CursorDataPosX2 = static_cast<int>(CursorDataPosX2 * f);
                break;
            case 3:
                CursorDataPosX1 = m_bDataValid ? FindPeakIndex(ScreenDataLeft, m_nPoints) : 0;
                break;
            case 4:
                CursorDataPosX1 = m_bDataValid ? FindValleyIndex(ScreenDataLeft, m_nPoints) : 0;
                break;
            default:
                break;
            }
            CursorDataToScreen();
        }
        return 1;
    } catch (...) {
        // An exception ends as a plain 0. Window fields stored before it was thrown keep their new
        // values, as nothing is rolled back.
        return 0;
    }
}

// ------------------------------------------------------------ vertical zoom

int CGraphViewState::StepZoomY(BOOL in) {
    // With one limit as the reference, the zoom changes that limit itself and not the factor: an
    // upper limit of 10 becomes 5 on zooming in and 20 on zooming out. ZOOMMAX wins if both flags
    // are set. ZoomY returns to 1 before the origins are worked out again.
    if (ZOOMMAX || ZOOMMIN) {
        float* limit = ZOOMMAX ? &m_fYMax : &m_fYMin;
        *limit *= in ? 0.5f : 2.0f;
        ZoomY = 1.0f;
        ComputeOrigins();
        return kWindowMoved;
    }
    // Here the limits stay and the factor doubles or halves. The bound is tested before the step,
    // and at the bound, or with no reference chosen, the result is kWindowKept.
    if (ZOOMAND) {
        if (in && ZoomY < kMaxZoomY) {
            ZoomY *= 2.0f;
            return kWindowMoved;
        }
        if (!in && ZoomY > kMinZoomY) {
            ZoomY *= 0.5f;
            return kWindowMoved;
        }
    }
    return kWindowKept;
}

// At most one reference is set at a time. A value other than 0, 1 or 2 clears all three, after
// which StepZoomY changes nothing.
void CGraphViewState::SetZoomReference(int which) {
    ZOOMMAX = which == 0;
    ZOOMMIN = which == 1;
    ZOOMAND = which == 2;
}

// ------------------------------------------------------------ steps

int CGraphViewState::StepLater(bool big) {
    // A quarter of a very narrow window is still one sample.
    const int64_t step = big ? std::max(1, m_nWindowWidth) : std::max(1, m_nWindowWidth / 4);
    const int64_t next = static_cast<int64_t>(NowStartData) + step;
    // At least two samples must remain from the new start on. With 5000 samples, start 4096 and
    // width 1024, a big step to 5120 beeps while a small one to 4352 is taken. Only the start and
    // block change here; the buffers are not reloaded.
    if (next >= static_cast<int64_t>(m_nTotalPoints) - 1) return kWindowBeep;
    NowStartData = ClampToInt(next);
    CurrentBlock = NowStartData / m_nCompressPoints;
    return kWindowMoved;
}

// A step reaching before the record lands on 0 and still counts as a move: from 300, a step of
// 1024 goes to 0. The beep comes only when the start was already 0.
int CGraphViewState::StepEarlier(bool big) {
    const int64_t step = big ? std::max(1, m_nWindowWidth) : std::max(1, m_nWindowWidth / 4);
    int64_t next = static_cast<int64_t>(NowStartData) - step;
    if (next < 0 && NowStartData <= 0) return kWindowBeep;
    if (next < 0) next = 0;
    NowStartData = ClampToInt(next);
    CurrentBlock = NowStartData / m_nCompressPoints;
    return kWindowMoved;
}

// Moves by one block of P samples, whatever the window's width, and refuses without a beep at
// either end.
int CGraphViewState::StepBlock(bool later) {
    if (ThreadFeedsBuffers()) return kWindowKept;
    const int64_t P = m_nCompressPoints;
    int64_t start = NowStartData;
    if (!later) {
        if (start <= 0) return kWindowKept;
        start = start < P + 1 ? 0 : start - P;
    } else {
        if (start + P >= m_nTotalPoints) return kWindowKept;
        // The last step is shortened so that a whole block remains. With P 1024 and 2500 samples,
        // stepping from 1024 gives 1476 and not 2048; from 1476 the test above refuses another
        // step.
        start = std::max<int64_t>(0, std::min<int64_t>(start + P, int64_t{m_nTotalPoints} - P));
    }
    NowStartData = ClampToInt(start);
    CurrentBlock = NowStartData / m_nCompressPoints;
    return kWindowMoved;
}

// Keeps NowStartData as the place in the record and returns the shown part to buffer index 0. The
// window is fitted first, then the history is reset and the buffers loaded, and scaling and the
// extreme search come last because they need the new samples.
int CGraphViewState::ReloadFromStart() {
    const int64_t P = m_nCompressPoints;
    ScreenDataLeft = 0;
    CurrentBlock = NowStartData / m_nCompressPoints;
    // In X-Y mode the record amount sets the width, so P 1024 with an amount of 0.5 gives a right
    // end of 511. Otherwise the current width is kept.
    int64_t right = DrawMode == 1 ? static_cast<int64_t>(std::floor(P * DataMultiple_XY)) - 1
                                  : int64_t{m_nWindowWidth} - 1;
    if (right < 1) right = 1;
    int64_t start = std::max(0, NowStartData);
    const int64_t total = std::max(0, m_nTotalPoints);
    // Moved back first, shortened only if that is not enough: with 600 samples, start 200 and
    // right 1023, the start becomes 0 and right 599. An empty record gives 0 for both, so
    // m_nPoints is still 1.
    if (start + right >= total) start = total - right - 1;
    if (start < 0) start = 0;
    if (start + right >= total) right = std::max<int64_t>(0, total - start - 1);
    NowStartData = ClampToInt(start);
    ScreenDataRight = ClampToInt(right);
    CurrentBlock = NowStartData / m_nCompressPoints;
    // Earlier windows are dropped and this one becomes the only entry, so neither undo nor redo
    // has anywhere to go.
    m_nZoomHistoryCount = 1;
    m_nZoomHistoryIndex = 0;
    m_zoomHistory[0] = ZoomHistoryEntry{NowStartData, NowStartData + ScreenDataRight, 0, ScreenDataRight};
    m_nWindowWidth = m_nPoints = ScreenDataRight + 1;
    if (DrawMode != 1) ZoomX = ZoomXForWindow();
    if (!ReloadScreenData()) return 0;
    RescaleIfAuto();
    if (CursorNumber == 3) CursorDataPosX1 = FindPeakIndex(ScreenDataLeft, m_nPoints);
    if (CursorNumber == 4) CursorDataPosX1 = FindValleyIndex(ScreenDataLeft, m_nPoints);
    if (CursorNumber == 3 || CursorNumber == 4) CursorDataToScreen();
    return 1;
}

void CGraphViewState::FitWindowToRecord() {
    const int64_t before = NowStartData;
    NormalizeWindow(true);
    // Cursor indexes count from NowStartData, so they must shift against it to stay on the same
    // samples. If the start goes from 900 to 800, index 50 (sample 950) becomes 150. The indexes
    // are checked before the pixels are derived from them.
    const int64_t shift = before - NowStartData;
    auto keep = [&](int* index) { *index = ClampToInt(*index + shift); };
    keep(&CursorDataPosX1);
    keep(&CursorDataPosX2);
    keep(&CursorData_XY);
    CheckCursorIndexes();
    CursorDataToScreen();
}

// Sets a fixed window of 1024 samples whatever totalPoints is. NowStartData, CurrentBlock and the
// buffers are not touched, so loading is left to the caller.
void CGraphViewState::ResetRangeToRecord(int blockCount, int totalPoints) {
    m_nBlockCount = blockCount;
    m_nTotalPoints = totalPoints;
    ScreenDataLeft = 0;
    ScreenDataRight = 1023;
    m_nWindowWidth = ScreenDataRight - ScreenDataLeft + 1;
    m_nPoints = 1024;
    m_fPixelX = m_fPixelY = 1.0f;
    ZoomX = ZoomY = 1.0f;
}

int CGraphViewState::MoveAllViews(CGraphViewState* const* views, int count) {
    if (!m_bDataValid) return 0;
    // Reloading this view first fits its start to the record, and that corrected start is what the
    // others receive. Each of them keeps its own width, so one with a wider window may still move
    // its start back. A null entry ends the list, and a view that fails to load does not stop the
    // rest.
    ReloadFromStart();
    for (int i = 0; views && i < count; ++i) {
        CGraphViewState* v = views[i];
        if (!v) break;
        if (v == this) continue;
        v->NowStartData = NowStartData;
        v->ReloadFromStart();
    }
    return 1;
}

// Callers set the window fields first, then call this to replace the buffers. The stages run in
// order and a failed one skips those after it. On failure the buffers are freed, m_bDataValid is
// cleared and ZoomY returns to 1, so callers must not search or scale after a 0.
int CGraphViewState::ReloadScreenData() {
    bool ok;
    {
        // Freeing and allocating happen under one lock, so no other holder of g_csData finds the
        // buffers gone in between. This lock is released before the paths are built and the
        // samples read.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        if (m_bDataValid) FreeLineBuffers();
        ok = AllocLineBuffers() != 0;
    }
    ok = ok && BuildDataFilePaths() != 0;
    ok = ok && LoadScreenData() != 0;
    if (ok) {
        m_bDataValid = 1;
        return 1;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        FreeLineBuffers();
    }
    m_bDataValid = 0;
    ZoomY = 1.0f;
    return 0;
}

// Acts only for ScaleType 1 and returns 0 otherwise. The callers run it after a successful reload,
// so that the range comes from the new window.
int CGraphViewState::RescaleIfAuto() {
    if (ScaleType != 1) return 0;
    ComputeYRange();
    ComputePixelFactors();
    return 1;
}

void CGraphViewState::Rescale() {
    InitLineScales();
    if (GetGraphViewHost().IsProjectOpen() && !g_bPlayback) {
        const bool reference = ZOOMMAX || ZOOMMIN || ZOOMAND;
        // The range is kept only when a zoom reference is chosen, scaling is not automatic and
        // properties have been applied, all three together. This spares limits that StepZoomY has
        // halved or doubled.
        if (!(reference && ScaleType != 1 && m_bPropertiesApplied)) ComputeYRange();
    }
    ComputePixelFactors();
}

// ------------------------------------------------------------ history

int CGraphViewState::StepZoomHistory(bool back) {
    // The counters are written by the main frame and the threads too: never
    // trust them past the array.
    m_nZoomHistoryCount = std::clamp(m_nZoomHistoryCount, 1, kZoomHistorySize);
    // The count must be clamped first: being at least 1, it keeps the upper bound here from
    // falling below 0.
    m_nZoomHistoryIndex = std::clamp(m_nZoomHistoryIndex, 0, m_nZoomHistoryCount - 1);
    const int next = m_nZoomHistoryIndex + (back ? -1 : 1);
    if (next < 0 || next >= m_nZoomHistoryCount) return kWindowKept;
    m_nZoomHistoryIndex = next;
    const ZoomHistoryEntry& e = m_zoomHistory[next];
    // A record shortened since the entry was made must still hold the window.
    int64_t start = std::max(0, e.start), right = std::max(std::max(0, e.left) + 1, e.right);
    const int64_t left = std::max(0, e.left);
    // An entry with start 4000, left 0 and right 1023 in a record now 3000 long is shown from 1976
    // to 2999. The stored entry itself is not changed.
    KeepInRecord(m_nTotalPoints, left, &start, &right);
    NowStartData = ClampToInt(start);
    ScreenDataLeft = static_cast<int>(left);
    ScreenDataRight = ClampToInt(std::max(left, right));
    m_nWindowWidth = m_nPoints = ScreenDataRight - ScreenDataLeft + 1;
    if (DrawMode != 1) ZoomX = ZoomXForWindow();
    CurrentBlock = NowStartData / m_nCompressPoints;
    // The result is not passed on: kWindowMoved is returned even if the load fails, and
    // m_bDataValid tells the difference.
    ReloadScreenData();
    CursorScreenToData();
    return kWindowMoved;
}

// Steps through the record make no history entries, so entry 0 is refreshed just before a zoom
// leaves it. Undo then returns to the window last shown, not to the one first loaded. At a later
// index, entry 0 must stay as it is.
void CGraphViewState::RecordHistoryStart() {
    if (m_nZoomHistoryIndex != 0) return;
    m_zoomHistory[0] =
        ZoomHistoryEntry{NowStartData, NowStartData + m_nPoints - 1, ScreenDataLeft, ScreenDataRight};
}

int CGraphViewState::ZoomToPixels(int x1, int x2, int* reloaded) {
    if (reloaded) *reloaded = 1;
    if (ThreadFeedsBuffers()) return kWindowKept;
    // Must come before any window field changes, as it stores the window that undo will return to.
    RecordHistoryStart();
    m_bRubberBand = 0;
    const int lo = std::min(m_nGraphLeft, m_nGraphRight), hi = std::max(m_nGraphLeft, m_nGraphRight);
    // The band may be dragged either way and past the graph's edges; the ends are ordered and
    // clamped before they become indexes.
    const int p1 = std::clamp(std::min(x1, x2), lo, hi);
    const int p2 = std::clamp(std::max(x1, x2), lo, hi);
    int a = PixelToWindowIndex(p1), b = PixelToWindowIndex(p2);
    if (a > b) std::swap(a, b);
    a = std::max(0, a);
    int64_t width = int64_t{b} - a;
    // Width is the distance between the end samples, so the window holds one more: indexes 100 to
    // 105 count as a click, while 100 to 106 show seven samples.
    if (width <= kRubberBandMin) return kWindowKept;

    // The buffers begin at the window's start: the band's first sample
    // becomes the new start and the shown part begins at index 0 again.
    int64_t start = int64_t{NowStartData} + ScreenDataLeft + a;
    const int64_t total = std::max(0, m_nTotalPoints);
    // A band over the record's end is shortened first: start 950 and width 100 in 1000 samples
    // give width 49. Only a start on the last sample, 999, moves back, to 998, so that two samples
    // remain.
    if (total > 0 && start + width >= total) {
        width = std::max<int64_t>(1, total - start - 1);
        if (start + width >= total) start = std::max<int64_t>(0, total - width - 1);
    }
    NowStartData = ClampToInt(start);
    ScreenDataLeft = 0;
    ScreenDataRight = ClampToInt(width);
    m_nWindowWidth = m_nPoints = ScreenDataRight + 1;
    CurrentBlock = NowStartData / m_nCompressPoints;
    ZoomX = ZoomXForWindow();

    m_nZoomHistoryIndex = std::clamp(m_nZoomHistoryIndex, 0, kZoomHistorySize - 1);
    // A new zoom discards the entries that redo could reach: at index 1 of 4 the new entry goes to
    // index 2 and the count becomes 3. With the last slot in use the zoom still happens but is not
    // recorded.
    if (m_nZoomHistoryIndex < kZoomHistorySize - 1) {
        ++m_nZoomHistoryIndex;
        m_nZoomHistoryCount = m_nZoomHistoryIndex + 1;
        m_zoomHistory[m_nZoomHistoryIndex] = ZoomHistoryEntry{
            NowStartData, NowStartData + m_nPoints - 1, ScreenDataLeft, ScreenDataRight};
    }
    // The window fields have already changed, so the result is still kWindowMoved; *reloaded alone
    // reports the failed load.
    if (!ReloadScreenData()) {
        if (reloaded) *reloaded = 0;
        return kWindowMoved;
    }
    CursorScreenToData();
    return kWindowMoved;
}

// ------------------------------------------------------------ default, scale, full record

int CGraphViewState::RestoreDefaultWindow() {
    if (g_bSampling || g_bPlayback || !m_bDataValid) return kWindowKept;
    const int P = m_nCompressPoints;
    NowStartData = 0;
    CurrentBlock = 0;
    ScreenDataLeft = 0;
    // With P 1024, a record of 500 samples gives a right end of 499 and a longer one 1023. The
    // lower bound of 1 keeps two samples in the window even for an empty record.
    ScreenDataRight = m_nTotalPoints < P ? std::max(1, m_nTotalPoints - 1) : P - 1;
    m_nWindowWidth = m_nPoints = ScreenDataRight + 1;
    if (DrawMode != 1) ZoomX = ZoomXForWindow();
    ZoomY = 1.0f;
    DataMultiple_XY = 1.0f;
    if (!ReloadScreenData()) return kWindowMoved;
    RescaleIfAuto();
    // The cursors keep their columns and take the samples the restored
    // window shows there, so the lines, the readout, the statistics between
    // them and a new mark name the same samples (a peak or valley cursor
    // finds its extreme again).
    if (CursorNumber > 0) CursorScreenToData();
    CheckCursorIndexes();
    return kWindowMoved;
}

// Switching on starts from ZoomY 1; switching off leaves ZoomY alone. Any ScaleType other than 1
// counts as off, and switching off always stores 0.
void CGraphViewState::ToggleAutoScale() {
    if (ScaleType != 1) {
        ScaleType = 1;
        ZoomY = 1.0f;
    } else {
        ScaleType = 0;
    }
    SaveGraphSettings();
    Rescale();
}

void CGraphViewState::ToggleFullRecord() {
    // The flag flips while sampling, when no data is loaded, or when the host reports data blocks.
    // Otherwise the full-record view is forced off and nothing is loaded.
    if (g_bSampling || !m_bDataValid || GetGraphViewHost().GetDataBlockCount() > 0) {
        m_bFullRecord = !m_bFullRecord;
        // Held through the whole load, unlike in ReloadScreenData. The buffers are neither freed
        // nor allocated by this function itself.
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        if (m_bDataValid && BuildDataFilePaths()) LoadScreenData();
        return;
    }
    m_bFullRecord = 0;
}

CGraphViewState::CommandState CGraphViewState::GetWindowCommandState(int id, int registeredViews,
                                                                     bool measureTime) const {
    const bool sampling = g_bSampling, playback = g_bPlayback;
    const bool valid = m_bDataValid != 0, full = m_bFullRecord != 0, xy = DrawMode == 1;
    const int64_t lastShown = int64_t{NowStartData} + ScreenDataRight;
    // False once the last sample is shown: with 5000 samples, start 3976 and right 1023, the last
    // shown index is 4999.
    const bool beforeEnd = lastShown < int64_t{m_nTotalPoints} - 1;
    CommandState s;
    switch (id) {
    case ID_ZOOM_IN_X:
        // X-Y mode has its own clause, so there the command depends on the zoom limit alone, even
        // while sampling or without data. Zooming out follows the same pattern.
        s.enabled = (!sampling && valid && ZoomX < kMaxZoomX && !full) || (xy && ZoomX < kMaxZoomX);
        break;
    case ID_ZOOM_OUT_X:
        s.enabled = (!sampling && beforeEnd && valid && ZoomX > kMinZoomX && !full) ||
                    (xy && ZoomX > kMinZoomX);
        break;
    case ID_ZOOM_IN_Y:
        s.enabled = ZoomY < kMaxZoomY && ScaleType != 1;
        break;
    case ID_ZOOM_OUT_Y:
        s.enabled = ZoomY > kMinZoomY && ScaleType != 1;
        break;
    case ID_BIG_STEP_LATER:
    case ID_SMALL_STEP_LATER:
        s.enabled = !sampling && !playback && valid && beforeEnd && !full;
        break;
    case ID_BIG_STEP_EARLIER:
    case ID_SMALL_STEP_EARLIER:
        s.enabled = !sampling && !playback && valid && NowStartData > 0 && !full;
        break;
    case ID_MOVE_ALL:
        s.enabled = registeredViews > 0 && valid && !full;
        s.checked = MoveAll != 0;
        break;
    case ID_EDIT_UNDO:
        s.enabled = valid && m_nZoomHistoryCount > 0 && m_nZoomHistoryIndex > 0;
        break;
    case ID_EDIT_REDO:
        // This function is const and cannot repair the counters as StepZoomHistory does, so the
        // count is limited to the array's size in the comparison.
        s.enabled = valid && m_nZoomHistoryCount > 0 &&
                    m_nZoomHistoryIndex < std::min(m_nZoomHistoryCount, kZoomHistorySize) - 1;
        break;
    case ID_AUTO_SCALE:
        s.enabled = registeredViews > 0 && valid;
        s.checked = ScaleType == 1;
        break;
    case ID_RESTORE_DEFAULT:
        s.enabled = registeredViews > 0 && valid && !sampling && !playback && !full;
        break;
    case ID_FULL_RECORD:
        s.enabled = !playback && !xy && (!sampling || measureTime);
        s.checked = full;
        break;
    default: {
        static const int kCurves[kMaxLines] = {ID_CURVE_1, ID_CURVE_2, ID_CURVE_3, ID_CURVE_4,
                                               ID_CURVE_5, ID_CURVE_6, ID_CURVE_7, ID_CURVE_8};
        // An id that is not in the table leaves the state as constructed. Curve k is enabled only
        // if the view has more than k lines, and the check mark follows the active line.
        for (int k = 0; k < kMaxLines; ++k) {
            if (kCurves[k] != id) continue;
            s.enabled = LineCount > k;
            s.checked = m_nActiveLine == k;
        }
        break;
    }
    }
    return s;
}

// ------------------------------------------------------------ mouse and keys

int CGraphViewState::PressCursorAt(int pixelX) {
    // The index counts from the left edge of the shown part, so ScreenDataLeft is added to get a
    // buffer index: 50 with a left edge of 200 is sample 250. A press outside the shown samples is
    // refused with 0.
    const int d = PixelToWindowIndex(pixelX);
    if (CursorNumber <= 0 || d < 0 || d >= m_nWindowWidth) return 0;
    if (CursorNumber == 2) {
        // The nearer cursor takes the press; between the two, cursor 2.
        const bool first = std::abs(pixelX - CursorPosX1) < std::abs(pixelX - CursorPosX2);
        m_bCursor1Selected = first;
        m_bCursor2Selected = !first;
    } else if (CursorNumber == 1) {
        m_bCursor1Selected = 1;
    }
    // The peak and valley cursors are placed by search, so in those modes a press is accepted but
    // moves nothing.
    if (CursorNumber == 1 || CursorNumber == 2) {
        if (m_bCursor1Selected) {
            CursorPosX1 = pixelX;
            CursorDataPosX1 = d + ScreenDataLeft;
        } else {
            CursorPosX2 = pixelX;
            CursorDataPosX2 = d + ScreenDataLeft;
        }
    }
    CursorDataToScreen();
    return 1;
}

int CGraphViewState::DragCursorTo(int pixelX) {
    const int d = PixelToWindowIndex(pixelX);
    if (CursorNumber <= 0 || CursorNumber == 3 || d < 0 || d >= m_nWindowWidth) return 0;
    if (pixelX < m_nGraphLeft || pixelX > m_nGraphRight - 1) return 0;
    // Follows the selection made by PressCursorAt or the keypad, cursor 1 first if both flags are
    // set. Unlike a press, a drag leaves the cursor on the exact mouse pixel.
    if (m_bCursor1Selected) {
        CursorPosX1 = pixelX;
        CursorDataPosX1 = d + ScreenDataLeft;
        return 1;
    }
    if (m_bCursor2Selected) {
        CursorPosX2 = pixelX;
        CursorDataPosX2 = d + ScreenDataLeft;
        return 1;
    }
    return 0;
}

int CGraphViewState::MoveCursorByKey(bool right) {
    const int last = m_nPoints - 1;
    if (DrawMode == 1) {
        // X-Y mode has a single cursor of its own, which walks the loaded samples from 0 to last
        // and beeps at both ends without moving the window.
        const int next = CursorData_XY + (right ? 1 : -1);
        if (next < 0 || next > last) return kWindowBeep;
        CursorData_XY = next;
        return kWindowMoved;
    }
    if (CursorNumber != 1 && CursorNumber != 2) return kWindowKept;
    const bool first = m_bCursor1Selected || CursorNumber == 1;
    if (!first && !m_bCursor2Selected) return kWindowKept;
    int* pos = first ? &CursorDataPosX1 : &CursorDataPosX2;
    int result = kWindowMoved;
    if (!right) {
        if (*pos <= 0) return kWindowKept;
        --*pos;
        // Past the left edge, the shown part slides one sample within the loaded buffers. Both
        // ends move together so the width stays the same, and no reload is needed.
        if (*pos < ScreenDataLeft && ScreenDataLeft > 0) {
            --ScreenDataLeft;
            --ScreenDataRight;
        }
    } else {
        if (*pos >= last) return kWindowKept;
        ++*pos;
        // With samples 0 to 511 shown and 1023 as the last, moving right from 511 slides the
        // window to 1 to 512 for cursor 2, while cursor 1 goes back to 511 and beeps.
        if (*pos > ScreenDataRight && ScreenDataRight < last) {
            if (first) {
                // Cursor 1 stops at the window's right end.
                *pos = ScreenDataRight;
                result = kWindowBeep;
            } else {
                ++ScreenDataLeft;
                ++ScreenDataRight;
            }
        }
    }
    // Both cursors keep their pixels from their indexes in the shown window.
    CursorDataToScreen();
    return result;
}

int CGraphViewState::OnKeypad(int n) {
    if (n < 1 || n > 4) return kWindowKept;
    // In the one- and two-cursor modes, keys 1 and 2 choose the cursor that the arrow keys and
    // dragging act on, and 3 and 4 do nothing. In other modes key n picks line n - 1, if the view
    // has it.
    if (CursorNumber == 1 || CursorNumber == 2) {
        if (n == 1 || n == 2) {
            m_bCursor1Selected = n == 1;
            m_bCursor2Selected = n == 2;
            return kWindowMoved;
        }
        return kWindowKept;
    }
    if (n - 1 < LineCount) {
        m_nActiveLine = n - 1;
        return kWindowMoved;
    }
    return kWindowKept;
}

int CGraphViewState::LegendLineAt(POINT pt) const {
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        const int left = m_nGraphRight + 5, top = m_nGraphTop + 18 * i;
        if (pt.x >= left && pt.x < m_nGraphRight + 19 && pt.y >= top && pt.y < top + 14) return i;
    }
    return -1;
}
