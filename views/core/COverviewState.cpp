// The overview's rules on a graph view state.
#include "views/core/COverviewState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "acquisition/CLiveMonitor.h"
#include "model/CLayoutFile.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"

namespace OverviewRules {

const GraphProfileDefaults& ProfileDefaults() {
    static const GraphProfileDefaults kDefaults{
        {RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 64, 128), RGB(255, 128, 0),
         RGB(128, 0, 64), RGB(128, 0, 128), RGB(128, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128),
         RGB(0, 255, 255), RGB(255, 255, 255), RGB(0, 0, 192), RGB(255, 0, 0), RGB(0, 0, 255),
         {RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 128), RGB(64, 64, 64), RGB(100, 100, 150),
          RGB(150, 100, 100), RGB(100, 150, 150), RGB(150, 150, 100)}},
        "FALSE",
        "FALSE",
        "TRUE",
        {"FALSE", "FALSE", "FALSE", "FALSE", "FALSE"}};
    return kDefaults;
}

const GraphColorDefaults& LayoutColorDefaults() {
    // Where the overview's reader differs from the graph view's: grid, axis,
    // coordinates, cursor 2, the readout box, marks and notes, and one red
    // for every line.
    static const GraphColorDefaults kDefaults{
        RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),     RGB(0, 0, 64),
        RGB(255, 128, 64),  RGB(0, 0, 64),      RGB(128, 0, 128), RGB(128, 0, 128),
        RGB(0, 128, 128),   RGB(0, 64, 128),    RGB(128, 255, 255), RGB(255, 0, 0),
        RGB(0, 0, 192),     RGB(255, 0, 0),     RGB(0, 0, 160),
        {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0),
         RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)}};
    return kDefaults;
}

int BeginConstruction(CGraphViewState& v) {
    CGraphViewHost& host = GetGraphViewHost();
    const int points = host.GetOverviewPoints();
    v.m_nCompressPoints = points > 1 ? points : 1024;
    const int P = v.m_nCompressPoints;
    v.m_nLogXMin = 0;
    v.m_nLogXMax = P - 1;
    v.m_fXMax = static_cast<float>(P - 1);
    v.m_nTotalPoints = v.m_nPoints = v.m_nWindowWidth = P;
    v.ScreenDataLeft = 0;
    v.ScreenDataRight = P - 1;
    v.m_zoomHistory[0] = ZoomHistoryEntry{0, P - 1, 0, P - 1};
    v.CursorNumber = 0;
    const CRectTracker framework;
    v.m_trackerStat.m_sizeMin = framework.m_sizeMin;
    v.m_trackerStat.m_nHandleSize = framework.m_nHandleSize;
    const int samples = host.GetRecordLength();
    return samples > 0 ? samples : 1024;
}

void ChooseFirstLines(CGraphViewState& v, int registeredViews) {
    for (int i = 0; i < 4; ++i) v.LineData[i] = g_channelList[i];
    v.LineCount = 1;
    v.LineType = 1;
    v.DrawMode = 0;
    if (registeredViews >= 0 && registeredViews < g_channelCount)
        v.LineData[0] = g_channelList[registeredViews];
}

bool IsPulseAxis(const CGraphViewState& v) {
    CGraphViewHost& host = GetGraphViewHost();
    const int active = std::clamp(v.m_nActiveLine, 0, CGraphViewState::kMaxLines - 1);
    return v.DrawMode != 1 && host.GetMeasureMode() == 1 &&
           v.LineData[active] == host.GetPulseChannel();
}

double TimeAxisValue(const CGraphViewState& v, const OverviewCompression& c, int u) {
    CGraphViewHost& host = GetGraphViewHost();
    const double rate = host.GetSetRate();
    const double ms = host.GetMsPerSample();
    const double zoomX = v.ZoomX != 0.0f ? v.ZoomX : 1.0;
    const bool pulse = IsPulseAxis(v);
    // Time of the tick over a span of S samples from the first shown point.
    auto overPeriod = [&](double S) {
        return (static_cast<double>(c.base) + c.offset +
                ((S - v.m_nLogXMin + 1) * u * 0.1 + v.m_nLogXMin) * rate) *
               ms;
    };
    double x;
    if (pulse)
        x = ((static_cast<double>(v.m_nLogXMax) - v.m_nLogXMin + 1) * u * 0.1 + v.m_nLogXMin) * rate;
    else
        x = overPeriod(c.samples);
    // A recorded window shorter than one period is labelled over its samples.
    // Their count has the window's zoom in it already: dividing by it again
    // would label a window of w samples as w x w / P. Only the zoom of a
    // whole window of P points applies, as it does to every live window.
    double zoom = zoomX;
    if (!g_bSampling && v.m_nPoints < c.samples) {
        x = overPeriod(v.m_nPoints);
        const int P = v.m_nCompressPoints;
        zoom = P > 1 ? static_cast<double>(P) / (P - 1) : 1.0;
    }
    if (!pulse) x *= 0.001;
    return x / zoom;
}

std::string TimeAxisUnit(const CGraphViewState& v) { return IsPulseAxis(v) ? std::string() : "s"; }

void CheckLayoutStatBox(CGraphViewState& v) {
    // Held inside the window like the readout box: the overview has no
    // placement at the right edge.
    RECT& r = v.m_trackerStat.m_rect;
    v.m_trackerStat.m_nStyle = CRectTracker::solidLine;
    if (r.left < 1) r.left = 1;
    if (r.top < 1) r.top = 1;
    if (r.right < 20) r.right = 20;
    if (r.bottom < 10) r.bottom = 10;
}

void FinishLayout(CGraphViewState& v, const CIniFile& ini, int index) {
    // The box as stored, undoing the graph view's right-edge placement.
    const std::string section = CLayoutFile::SectionName(index);
    RECT& r = v.m_trackerStat.m_rect;
    r.left = ini.GetInt(section, "StatInfoWindowLeft", 1);
    r.top = ini.GetInt(section, "StatInfoWindowTop", 1);
    r.right = ini.GetInt(section, "StatInfoWindowRight", 101);
    r.bottom = ini.GetInt(section, "StatInfoWindowBottom", 101);
    const CRectTracker framework;
    v.m_trackerStat.m_sizeMin = framework.m_sizeMin;
    v.m_trackerStat.m_nHandleSize = framework.m_nHandleSize;
}

void ReportMissingDataFile(const std::string& path) {
    VQMessageBox("数据文件" + path + "不存在，无法打开", MsgButtons::Ok, MsgIcon::Warning);
}

std::string Title(const std::string& graphTitle) { return graphTitle + "实时数据全貌"; }

float SearchValue(const CGraphViewState& v, int line, int k) {
    if (line < 0 || line >= CGraphViewState::kMaxLines || k < 0 || k >= v.m_nBufferLength) return 0.0f;
    if (v.LineType < 2) return v.m_pRawData[line] ? v.m_pRawData[line][k] : 0.0f;
    const float* data = v.LineType == 2 ? v.m_pVirtualData[line] : v.m_pRosetteData[line];
    return data ? std::trunc(data[k]) : 0.0f;
}

bool CursorCountsSamples(const CGraphViewState& v) {
    const CGraphViewHost& host = GetGraphViewHost();
    if (host.GetMeasureMode() != 1) return false;
    const int line = std::clamp(v.m_nActiveLine, 0, CGraphViewState::kMaxLines - 1);
    return v.LineData[line] == host.GetPulseChannel();
}

bool EditedValueToRaw(const CGraphViewState& v, int line, float value, int16_t* raw) {
    if (line < 0 || line >= CGraphViewState::kMaxLines || !raw) return false;
    const int channel = v.LineData[line];
    if (channel < 0 || channel >= kMaxChannels) return false;
    const ChannelRecord& r = g_ChannelTable[channel];
    const double perCount = v.m_fVoltsPerCount[line];
    if (r.correctionScale == 0.0f || perCount == 0.0 || !std::isfinite(perCount)) return false;
    // The nearest count: a value typed as the readout prints it lies a
    // little off the exact one.
    const double counts = std::round((static_cast<double>(value) - r.correctionOffset) /
                                     r.correctionScale / perCount);
    if (!std::isfinite(counts) || counts < INT16_MIN || counts > INT16_MAX) return false;
    *raw = static_cast<int16_t>(counts);
    return true;
}

CGraphViewState::CommandState CursorReadoutState(const CGraphViewState& v) {
    CGraphViewState::CommandState s = v.GetCursorCommandState(CGraphViewState::kIdCursorReadout);
    s.checked = v.CursorNumber > 0;
    s.enabled = false;
    return s;
}

bool ReplaceLinearCorrection(int channel, float a, float b) {
    if (channel < 0 || channel >= kMaxChannels) return false;
    ChannelRecord& r = g_ChannelTable[channel];
    r.correctionScale = a;
    r.correctionOffset = b;
    g_CorrectionCopy[channel] = {b, a};
    g_CorrectionDirty[channel] = 1;
    return true;
}

bool ZoomInXEnabled(const CGraphViewState& v) {
    return (!g_bSampling || v.DrawMode == 1) && v.m_bDataValid &&
           v.ZoomX < CGraphViewState::kMaxZoomX && !v.m_bFullRecord;
}

bool ZoomOutXEnabled(const CGraphViewState& v) {
    if (v.m_bFullRecord) return false;
    const bool laterRoom = !g_bSampling && static_cast<int64_t>(v.ScreenDataRight) + v.NowStartData <
                                               static_cast<int64_t>(v.m_nTotalPoints) - 1;
    const bool xy = v.DrawMode == 1 && v.m_bDataValid && v.ZoomX > CGraphViewState::kMinZoomX;
    return laterRoom || xy;
}

int SmoothShownSamples(CGraphViewState& v) {
    const int lines = std::clamp(v.LineCount, 0, CGraphViewState::kMaxLines);
    if (lines == 0) return 0;
    const int line = std::clamp(v.m_nActiveLine, 0, lines - 1);
    int16_t* data = v.m_pRawData[line];
    const int n = std::min(v.m_nWindowWidth, v.m_nBufferLength);
    if (!data || n <= 0) return 0;
    const std::vector<int16_t> copy(data, data + n);
    Smooth5Point(copy.data(), data, n);
    return 1;
}

namespace {
// Position of a channel in the active list (the monitor's order), -1 for none.
int PositionOf(int channel) {
    for (int p = 0; p < g_channelCount && p < kMaxChannels; ++p)
        if (g_channelList[p] == channel) return p;
    return -1;
}
}  // namespace

void TakeOverviewEnvelope(CGraphViewState& v, const CLiveMonitor& monitor) {
    if (v.LineType > 1) return;
    const int lines = std::clamp(v.LineCount, 0, CGraphViewState::kMaxLines);
    const int columns = std::min(monitor.ColumnCount(), CGraphViewState::kEnvelopeColumns);
    for (int i = 0; i < lines; ++i) {
        const int16_t* mx = monitor.EnvelopeMax(PositionOf(v.LineData[i]));
        const int16_t* mn = monitor.EnvelopeMin(PositionOf(v.LineData[i]));
        if (!mx || !mn) continue;
        std::copy(mx, mx + columns, v.m_fFullMax[i]);
        std::copy(mn, mn + columns, v.m_fFullMin[i]);
    }
}

int TakeOverviewFeed(CGraphViewState& v, int* offset, const OverviewFeed& feed,
                     const CLiveMonitor& monitor, const OverviewVirtualBlock& block) {
    if (feed.validPoints <= 0) return 0;
    const int lineCount = std::clamp(v.LineCount, 0, CGraphViewState::kMaxLines);
    // Index of the last point the window may show.
    const int last = std::max(0, std::min(v.m_nBufferLength, v.m_nCompressPoints) - 1);
    int start = std::clamp(feed.start, 0, last);
    int end = std::clamp(feed.end, 0, last);
    if (v.LineType == 2) {
        // Virtual lines show their channels' current block: the values
        // computed so far, not what the block held before.
        if (!block.rows || block.filled <= 0) return 0;
        // Values of a block, once computed, stay; a new block replaces them.
        if (block.first != v.m_nVirtualBlockFirst) {
            v.m_nVirtualBlockFirst = block.first;
            ++v.m_nSamplesReplaced;
        }
        const int n = std::min({last + 1, CLiveMonitor::kBlock, CGraphViewState::kEnvelopeColumns});
        for (int i = 0; i < lineCount; ++i) {
            const int virt = v.LineData[i] - kMaxChannels;
            if (virt < 0 || virt >= block.count || !block.rows[virt]) continue;
            const float* values = block.rows[virt];
            if (v.m_pVirtualData[i]) std::copy(values, values + n, v.m_pVirtualData[i]);
            std::copy(values, values + CGraphViewState::kEnvelopeColumns, v.m_fFullMax[i]);
            std::copy(values, values + CGraphViewState::kEnvelopeColumns, v.m_fFullMin[i]);
        }
        start = 0;
        end = std::min(block.filled, n) - 1;
    } else {
        const int lines = v.LineType <= 1 ? lineCount : 0;
        // A scrolled series moves every shown point; while it fills, a copy
        // only adds points.
        if (feed.copySeries && feed.offsetChanged) ++v.m_nSamplesReplaced;
        if (feed.copySeries) {
            const int count = std::min(feed.copyPoints, v.m_nBufferLength);
            for (int i = 0; i < lines; ++i) {
                if (!v.m_pRawData[i]) continue;
                const int16_t* series = monitor.OverviewSeries(PositionOf(v.LineData[i]));
                if (!series) continue;
                std::copy(series, series + std::max(0, count), v.m_pRawData[i]);
            }
        }
        TakeOverviewEnvelope(v, monitor);
    }
    // The window, its valid points and width are the curve: the peak and
    // valley search and the statistics look at nothing past its end.
    v.ScreenDataLeft = start;
    v.ScreenDataRight = std::max(start, end);
    v.m_nPoints = v.m_nWindowWidth = v.ScreenDataRight - v.ScreenDataLeft + 1;
    if (feed.offsetChanged && offset) *offset = feed.compressOffset;
    v.m_bDataValid = 1;
    return 1;
}

int TakeRecord(CGraphViewState& v, int* offset, int* base, int totalSamples, int blocks,
               bool recorded) {
    // Labels count from the record's start again, as the window does.
    if (offset) *offset = 0;
    if (base) *base = 0;
    v.m_nTotalPoints = std::max(0, totalSamples);
    v.m_nBlockCount = std::max(0, blocks);
    v.NowStartData = 0;
    v.CurrentBlock = 0;
    v.ScreenDataLeft = 0;
    if (!recorded || v.m_nTotalPoints <= 0) {
        // No file holds what the live series showed.
        v.FreeLineBuffers();
        v.ScreenDataRight = 0;
        v.m_nPoints = v.m_nWindowWidth = 1;
        return 0;
    }
    const int P = v.m_nCompressPoints;
    int64_t width = P;
    if (v.DrawMode == 1)
        width = std::max<int64_t>(2, static_cast<int64_t>(std::trunc(
                                         static_cast<double>(P) * v.DataMultiple_XY)));
    width = std::clamp<int64_t>(width, 1, v.m_nTotalPoints);
    v.ScreenDataRight = static_cast<int>(width) - 1;
    v.m_nPoints = v.m_nWindowWidth = static_cast<int>(width);
    if (v.DrawMode != 1) v.ZoomX = v.ZoomXForWindow();
    v.m_nZoomHistoryCount = 1;
    v.m_nZoomHistoryIndex = 0;
    v.m_zoomHistory[0] = ZoomHistoryEntry{0, v.m_nPoints - 1, 0, v.ScreenDataRight};
    if (!v.ReloadScreenData()) return 0;
    v.ComputeYRange();
    v.ComputePixelFactors();
    v.RescaleIfAuto();
    if (v.CursorNumber == 3 || v.CursorNumber == 4) {
        v.CursorDataPosX1 = v.CursorNumber == 3 ? v.FindPeakIndex(v.ScreenDataLeft, v.m_nPoints)
                                                : v.FindValleyIndex(v.ScreenDataLeft, v.m_nPoints);
        v.CursorDataToScreen();
    } else if (v.CursorNumber > 0) {
        v.CursorScreenToData();
    }
    return 1;
}

}  // namespace OverviewRules
