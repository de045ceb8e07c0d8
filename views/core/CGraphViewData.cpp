// Line data files and buffers: the file of each line, the three buffers of
// each line, the shown window read from the files, the full-record envelope,
// and the curve points drawn from them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "views/core/CEnvelopeCache.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

namespace {
constexpr int64_t kSampleOffset = kDataFileHeaderArea;  // samples start at byte 2048
constexpr int kEnvelopeChunk = 65536;                   // samples per read of the envelope

int Trunc(double v) {
    if (!(v == v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

std::string RosetteExtension(const std::string& showType) {
    static const char* const kTypes[6] = {"ε1", "ε2", "σ1", "σ2", "τ_Max", "ψ"};
    for (int i = 0; i < 6; ++i)
        if (showType == kTypes[i]) return GetDataFileExt(i + 1);
    return GetDataFileExt(0);
}
}  // namespace

int CGraphViewState::SampleSize() const { return LineType <= 1 ? 2 : 4; }

int CGraphViewState::BuildDataFilePaths() {
    CGraphViewHost& host = GetGraphViewHost();
    host.SetReadLineKind(LineType);
    host.SetRosetteResultText(YBHShowType);
    const std::string dir = host.GetProjectDir();
    const std::string project = host.GetProjectName();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        const int c = LineData[i];
        std::string name, ext = GetDataFileExt(0);
        if (LineType >= 3) {
            name = StrFormat("ybh%d", c);
            ext = RosetteExtension(YBHShowType);
        } else if (LineType == 2) {
            name = StrFormat("_V%03d", c - 127);
            ext = ".vir";
        } else {
            name = GetChannelLabel(c);
        }
        m_strDataPath[i] = JoinPath(dir, project + name + ext);
        if (PathsRequireFiles() && !FileExists(m_strDataPath[i])) return 0;
    }
    return 1;
}

int CGraphViewState::OpenDataFiles(bool forWriting) {
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    for (int i = 0; i < lines; ++i) {
        const std::string& path = m_strDataPath[i];
        bool opened = false;
        if (FileExists(path)) {
            if (forWriting) {
                ClearReadOnlyAttribute(path);
                opened = m_fileData[i].Open(path, CFile::modeReadWrite);
            } else {
                opened = m_fileData[i].Open(path, CFile::modeRead);
            }
            if (!opened) ReportUnopenableDataFile(path);
        } else {
            ReportMissingDataFile(path);
        }
        if (!opened) {
            for (int k = 0; k < i; ++k) m_fileData[k].Close();
            return 0;
        }
    }
    return 1;
}

int CGraphViewState::CloseDataFiles() {
    for (int i = 0; i < kMaxLines; ++i) m_fileData[i].Close();
    return 1;
}

int CGraphViewState::AllocLineBuffers() {
    if (m_nWindowWidth < 4) m_nWindowWidth = 4;
    // Buffers made before are given back first, so a second allocation never
    // leaks the first one.
    FreeLineBuffers();
    int length = GetGraphViewHost().IsProjectOpen() ? m_nPoints : LiveBufferLength();
    if (length < 1) length = 1;
    for (int i = 0; i < kMaxLines; ++i) {
        if (i >= std::clamp(LineCount, 0, kMaxLines)) break;
        // Zeroed by the allocator: a large buffer comes from fresh pages, and
        // the two a line's kind leaves unused are never touched.
        m_pRawData[i] = static_cast<int16_t*>(std::calloc(static_cast<size_t>(length), sizeof(int16_t)));
        m_pRosetteData[i] = static_cast<float*>(std::calloc(static_cast<size_t>(length), sizeof(float)));
        m_pVirtualData[i] = static_cast<float*>(std::calloc(static_cast<size_t>(length), sizeof(float)));
        if (!m_pRawData[i] || !m_pRosetteData[i] || !m_pVirtualData[i]) {
            FreeLineBuffers();
            return 0;
        }
    }
    m_nBufferLength = length;
    return 1;
}

int CGraphViewState::FreeLineBuffers() {
    // Every slot, whatever LineCount is now: a line set changed without
    // freeing first must not leave buffers behind.
    for (int i = 0; i < kMaxLines; ++i) {
        std::free(m_pRawData[i]);
        m_pRawData[i] = nullptr;
        std::free(m_pRosetteData[i]);
        m_pRosetteData[i] = nullptr;
        std::free(m_pVirtualData[i]);
        m_pVirtualData[i] = nullptr;
    }
    m_nBufferLength = 0;
    m_bDataValid = 0;
    return 1;
}

int CGraphViewState::LoadScreenData() {
    if (!OpenDataFiles()) return 0;
    if (m_bFullRecord) {
        int bytes = BuildFullRecordEnvelope();
        CloseDataFiles();
        return bytes > 0 ? bytes : 1;  // the envelope is built; the view stays valid
    }
    const int size = SampleSize();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    const int points = std::min(m_nPoints, m_nBufferLength);
    int lastBytes = 0;
    for (int i = 0; i < lines; ++i) {
        void* buffer = LineType <= 1    ? static_cast<void*>(m_pRawData[i])
                       : LineType == 2  ? static_cast<void*>(m_pVirtualData[i])
                                        : static_cast<void*>(m_pRosetteData[i]);
        if (!buffer || points <= 0) {
            lastBytes = 0;
            continue;
        }
        const size_t want = static_cast<size_t>(points) * size;
        size_t got = 0;
        if (m_fileData[i].Seek(kSampleOffset + static_cast<int64_t>(NowStartData) * size))
            got = m_fileData[i].Read(buffer, want);
        // Past the end of a short file the buffer holds zeros, not the samples of
        // the window shown before.
        if (got < want) std::memset(static_cast<char*>(buffer) + got, 0, want - got);
        lastBytes = static_cast<int>(got);
    }
    CloseDataFiles();
    return lastBytes;
}

int CGraphViewState::ReadEnvelopeLine(int line, int64_t total, int columns, int64_t perColumn) {
    CFile& file = m_fileData[line];
    const int size = SampleSize();
    const int64_t available = (file.GetLength() - kSampleOffset) / size;
    const int64_t n = std::min<int64_t>(total, std::max<int64_t>(0, available));
    if (!file.Seek(kSampleOffset)) return 0;

    std::vector<unsigned char> chunk(static_cast<size_t>(kEnvelopeChunk) * size);
    int64_t bytes = 0;
    int current = -1;
    float first = 0, last = 0, mx = 0, mn = 0;
    int filled = 0;
    auto store = [&](int col) {
        m_fFullFirst[line][col] = first;
        m_fFullMax[line][col] = mx;
        m_fFullMin[line][col] = mn;
        m_fFullLast[line][col] = last;
        filled = col + 1;
    };
    for (int64_t i = 0; i < n;) {
        const int count = static_cast<int>(std::min<int64_t>(kEnvelopeChunk, n - i));
        const size_t got = file.Read(chunk.data(), static_cast<size_t>(count) * size);
        bytes += static_cast<int64_t>(got);
        const int samples = static_cast<int>(got / size);
        for (int s = 0; s < samples; ++s, ++i) {
            float v;
            if (size == 2) {
                int16_t raw;
                std::memcpy(&raw, chunk.data() + static_cast<size_t>(s) * 2, 2);
                v = raw;
            } else {
                std::memcpy(&v, chunk.data() + static_cast<size_t>(s) * 4, 4);
            }
            // Samples beyond the last column's share belong to the last column.
            int col = static_cast<int>(std::min<int64_t>(i / perColumn, columns - 1));
            if (col != current) {
                if (current >= 0) store(current);
                current = col;
                first = last = mx = mn = v;
            } else {
                last = v;
                if (v > mx) mx = v;
                if (v < mn) mn = v;
            }
        }
        if (samples < count) break;  // the file ended early
    }
    if (current >= 0) store(current);
    // Columns without samples carry the last value on, so nobody reads stale
    // numbers there; the drawing stops at the filled columns.
    for (int col = filled; col < columns; ++col) {
        m_fFullFirst[line][col] = m_fFullMax[line][col] = m_fFullMin[line][col] =
            m_fFullLast[line][col] = filled > 0 ? m_fFullLast[line][filled - 1] : 0.0f;
    }
    m_nFullColumnCount = m_nFullColumnCount < 0 ? filled : std::min(m_nFullColumnCount, filled);
    return static_cast<int>(std::min<int64_t>(bytes, 0x7fffffff));
}

int CGraphViewState::BuildFullRecordEnvelope() {
    CGraphViewHost& host = GetGraphViewHost();
    const int64_t total = std::max(0, host.GetTotalDataCount());
    int columns;
    int64_t perColumn;
    if (g_bSampling) {
        columns = std::clamp(host.GetCompressColumns(), 0, kEnvelopeColumns);
        perColumn = std::max(1, host.GetCompressSamplesPerColumn());
    } else {
        // The columns share the whole record, its last partial block too.
        columns = kEnvelopeColumns;
        perColumn = FullRecordSamplesPerColumn();
    }
    if (columns <= 0) return 0;
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    m_nFullColumnCount = -1;  // the least filled line decides
    int bytes = 0;
    if (g_bSampling) {
        // The recording is still writing the files.
        for (int i = 0; i < lines; ++i) {
            if (!m_fileData[i].IsOpen()) continue;
            bytes = ReadEnvelopeLine(i, total, columns, perColumn);
        }
    } else {
        // A recorded file's envelope is read once and kept; the columns come
        // from its levels.
        std::vector<CDataFileEnvelope::Column> columnsOf(static_cast<size_t>(lines) * columns);
        std::vector<CEnvelopeCache::Request> requests;
        std::vector<int> lineOf;
        for (int i = 0; i < lines; ++i) {
            if (!m_fileData[i].IsOpen()) continue;
            CEnvelopeCache::Request r;
            r.file = &m_fileData[i];
            r.path = m_strDataPath[i];
            r.sampleSize = SampleSize();
            r.samples = total;
            r.columns = columns;
            r.perColumn = perColumn;
            r.out = &columnsOf[static_cast<size_t>(i) * columns];
            requests.push_back(std::move(r));
            lineOf.push_back(i);
        }
        CEnvelopeCache::Instance().Fill(&requests);
        for (size_t k = 0; k < requests.size(); ++k) {
            const int line = lineOf[k];
            const int filled = std::clamp(requests[k].filled, 0, columns);
            const CDataFileEnvelope::Column* c = requests[k].out;
            for (int col = 0; col < filled; ++col) {
                m_fFullFirst[line][col] = c[col].first;
                m_fFullMax[line][col] = c[col].max;
                m_fFullMin[line][col] = c[col].min;
                m_fFullLast[line][col] = c[col].last;
            }
            // Columns without samples carry the last value on, so nobody
            // reads stale numbers there; the drawing stops at the filled
            // columns.
            for (int col = filled; col < columns; ++col)
                m_fFullFirst[line][col] = m_fFullMax[line][col] = m_fFullMin[line][col] =
                    m_fFullLast[line][col] = filled > 0 ? m_fFullLast[line][filled - 1] : 0.0f;
            m_nFullColumnCount = m_nFullColumnCount < 0 ? filled : std::min(m_nFullColumnCount, filled);
            bytes = filled > 0 ? static_cast<int>(std::min<int64_t>(total * SampleSize(), 0x7fffffff)) : 0;
        }
    }
    if (m_nFullColumnCount < 0) m_nFullColumnCount = 0;
    return bytes;
}

int64_t CGraphViewState::FullRecordSamplesPerColumn() const {
    const int64_t total = std::max(0, GetGraphViewHost().GetTotalDataCount());
    return std::max<int64_t>(1, (total + kEnvelopeColumns - 1) / kEnvelopeColumns);
}

int CGraphViewState::FullRecordPlannedColumns() const {
    const int64_t total = std::max(0, GetGraphViewHost().GetTotalDataCount());
    const int64_t per = FullRecordSamplesPerColumn();
    return static_cast<int>(std::min<int64_t>(kEnvelopeColumns, (total + per - 1) / per));
}

int CGraphViewState::FullRecordColumns() const {
    if (g_bSampling)
        return std::clamp(GetGraphViewHost().GetCompressColumns(), 0, kEnvelopeColumns);
    return std::clamp(m_nFullColumnCount, 0, kEnvelopeColumns);
}

// ------------------------------------------------------------ curve points

void CGraphViewState::ComputeCurvePixelX() {
    if (DrawMode == 1) {
        m_fPixelX = m_fXMax > m_fXMin ? static_cast<float>(m_nGraphWidth / (static_cast<double>(m_fXMax) - m_fXMin + 1.0))
                                      : static_cast<float>(m_nGraphWidth);
    } else if (g_bSampling) {
        m_fPixelX = m_nLogXMin < m_nLogXMax
                        ? static_cast<float>(m_nGraphWidth) / (m_nLogXMax - m_nLogXMin + 1)
                        : static_cast<float>(m_nGraphWidth);
    } else {
        int span = ScreenDataRight - ScreenDataLeft;
        m_fPixelX = span > 0 ? static_cast<float>(m_nGraphWidth) / span
                             : static_cast<float>(m_nGraphWidth);
    }
    double yspan = static_cast<double>(m_fYMax) - m_fYMin;
    m_fPixelY = static_cast<float>(m_nGraphHeight / (yspan >= 1e-8 ? yspan : 1.0));
}

void CGraphViewState::ComputeFullRecordPixelX() {
    if (g_bSampling) {
        m_fPixelX = m_nLogXMin < m_nLogXMax
                        ? static_cast<float>(m_nGraphWidth) / (m_nLogXMax - m_nLogXMin + 1)
                        : static_cast<float>(m_nGraphWidth);
    } else {
        // The record's columns span the graph, its last column at the right
        // edge as a window's last sample is.
        const int columns = FullRecordPlannedColumns();
        m_fPixelX = columns > 1 ? static_cast<float>(m_nGraphWidth) / (columns - 1)
                                : static_cast<float>(m_nGraphWidth) / m_nCompressPoints;
    }
    double yspan = static_cast<double>(m_fYMax) - m_fYMin;
    m_fPixelY = static_cast<float>(m_nGraphHeight / (yspan >= 1e-8 ? yspan : 1.0));
}

int CGraphViewState::CurveRunStartAtOrBefore(int x) const {
    const int left = std::max(0, ScreenDataLeft);
    const int right = std::min(ScreenDataRight, m_nBufferLength - 1);
    const double sx = m_fPrintScaleX, px = m_fPixelX;
    if (left >= right || px < 0 || sx < 0) return ScreenDataLeft;
    auto columnOf = [&](int j) { return Trunc(((j - m_nLogXMin) * px + m_nGraphLeft) * sx); };
    // The columns rise with the index: the first index right of x, then the
    // first of the column before it.
    int lo = left, hi = right + 1;  // columnOf(lo) <= x < columnOf(hi), past the end counting as right of x
    if (columnOf(left) > x) return ScreenDataLeft;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (columnOf(mid) <= x)
            lo = mid;
        else
            hi = mid;
    }
    const int column = columnOf(lo);
    int a = left;  // the first index in that column
    int b = lo;
    while (b - a > 0) {
        const int mid = a + (b - a) / 2;
        if (columnOf(mid) == column)
            b = mid;
        else
            a = mid + 1;
    }
    // The first run stands in the graph's left edge column and takes every
    // sample after its first that falls there: a start in that column, or
    // at the first sample, is no later run's start. Any other first index
    // of a column starts a run.
    if (a == left || column == Trunc(m_nGraphLeft * sx)) return ScreenDataLeft;
    return a;
}

void CGraphViewState::BuildLineCurve(int line, std::vector<POINT>* points, int from) const {
    points->clear();
    if ((CurvesNeedValidData() && !m_bDataValid) || line < 0 ||
        line >= std::clamp(LineCount, 0, kMaxLines))
        return;
    const int left = std::max(0, ScreenDataLeft);
    const int right = std::min(ScreenDataRight, m_nBufferLength - 1);
    if (left >= right) return;
    const double sx = m_fPrintScaleX, sy = m_fPrintScaleY;
    const double yf = static_cast<double>(ZoomY) * m_fPixelY;
    const double px = m_fPixelX;
    auto rowOf = [&](float v) { return Trunc((m_nOriginY - Trunc(v * yf)) * sy); };
    auto columnOf = [&](int j) { return Trunc(((j - m_nLogXMin) * px + m_nGraphLeft) * sx); };
    const CLineValues values = LineValues(line, left, right);

    // Consecutive samples in one pixel column form a run; a run is drawn as
    // its first row, its extremes and its last row, which covers the same
    // pixels as drawing to every sample of it. The row of a value falls as
    // the value rises (or the other way round), so the extreme rows of a run
    // are the rows of its extreme values.
    //
    // The column of a sample never falls as the sample index rises when both
    // factors are positive; then the end of a run is searched for, else every
    // sample is looked at.
    const bool ordered = px >= 0 && sx >= 0;
    auto runEnd = [&](int a, int x) {  // first index after a whose column is not x
        if (!ordered) {
            int j = a + 1;
            while (j <= right && columnOf(j) == x) ++j;
            return j;
        }
        int inside = a, step = 1;  // columnOf(inside) == x (or inside == a)
        int outside = right + 1;
        while (inside + step <= right) {
            if (columnOf(inside + step) != x) {
                outside = inside + step;
                break;
            }
            inside += step;
            step *= 2;
        }
        while (outside - inside > 1) {
            const int mid = inside + (outside - inside) / 2;
            if (columnOf(mid) == x)
                inside = mid;
            else
                outside = mid;
        }
        return outside;
    };
    auto extremeRows = [&](int a, int b, int* lo, int* hi) {
        float vlo, vhi;
        values.Extremes(a, b, &vlo, &vhi);
        const int r1 = rowOf(vlo), r2 = rowOf(vhi);
        *lo = std::min(r1, r2);
        *hi = std::max(r1, r2);
    };
    auto push = [&](int x, int y) {
        if (!points->empty() && points->back().x == x && points->back().y == y) return;
        points->push_back(POINT{x, y});
    };
    points->reserve(static_cast<size_t>(std::min(right - left + 1, 4 * (m_nGraphWidth + 2))) + 4);

    // The first run: the first sample stands at the graph's left edge and
    // the samples after it join it while they fall into that column.
    int runX = Trunc(m_nGraphLeft * sx);
    int a = left;
    if (from > left && from <= right) {
        // A later run's points do not depend on the runs before it (the
        // columns of the runs differ, so nothing is merged across them).
        a = from;
        runX = columnOf(a);
    }
    int b = runEnd(a, runX);
    bool firstRun = true;
    while (true) {
        const bool finalRun = b > right;
        const int first = rowOf(values.At(a));
        const int runLength = b - a;
        if (firstRun) {
            points->push_back(POINT{runX, first});  // the move-to point
            firstRun = false;
        } else {
            push(runX, first);
        }
        if (runLength > 1) {
            const int last = rowOf(values.At(b - 1));
            int lo, hi;
            extremeRows(a, b, &lo, &hi);
            // The end point of the curve is not painted. Drawing to every
            // sample still paints it when an earlier sample of the last
            // column reached that row, so the last column then passes it
            // once more before it ends there.
            bool endPainted = false;
            if (finalRun) {
                int prevLo, prevHi;
                extremeRows(a, b - 1, &prevLo, &prevHi);
                endPainted = last >= prevLo && last <= prevHi;
            }
            if (last == lo && !(endPainted && first != lo)) {
                push(runX, hi);
                push(runX, lo);
            } else if (last == hi && !(endPainted && first != hi)) {
                push(runX, lo);
                push(runX, hi);
            } else if (last == lo) {
                push(runX, lo);
                push(runX, hi);
                push(runX, lo);
            } else if (last == hi) {
                push(runX, hi);
                push(runX, lo);
                push(runX, hi);
            } else {
                push(runX, lo);
                push(runX, hi);
                push(runX, last);
            }
        }
        if (finalRun) break;
        a = b;
        runX = columnOf(a);
        b = runEnd(a, runX);
    }
}

void CGraphViewState::BuildXYCurve(int line, std::vector<POINT>* points) const {
    points->clear();
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    if ((CurvesNeedValidData() && !m_bDataValid) || line < 0 || line + 1 >= lines) return;
    const int left = std::max(0, ScreenDataLeft);
    const int right = std::min(ScreenDataRight, m_nBufferLength - 1);
    if (left > right) return;
    const double sx = m_fPrintScaleX, sy = m_fPrintScaleY;
    const double xf = static_cast<double>(ZoomX) * m_fPixelX;
    const double yf = static_cast<double>(ZoomY) * m_fPixelY;
    for (int j = left; j <= right; ++j) {
        const double X = LineValue(line, j);
        const double Y = LineValue(line + 1, j);
        POINT p{Trunc((X * xf + m_nOriginX) * sx), Trunc((m_nOriginY - Y * yf) * sy)};
        if (!points->empty() && points->back() == p) continue;
        points->push_back(p);
    }
}

void CGraphViewState::BuildFullRecordCurve(int line, std::vector<CurveOp>* ops) const {
    ops->clear();
    if (!m_bDataValid || line < 0 || line >= std::clamp(LineCount, 0, kMaxLines)) return;
    const int columns = FullRecordColumns();
    if (columns <= 0) return;
    const double yf = static_cast<double>(ZoomY) * m_fPixelY;
    auto rowOf = [&](float stored) {
        return m_nOriginY - Trunc(EnvelopeValue(line, stored) * yf);
    };
    ops->push_back(CurveOp{m_nGraphLeft, rowOf(m_fFullMin[line][0]), kMoveTo});
    for (int t = 1; t < columns; ++t) {
        const int x = Trunc(t * static_cast<double>(m_fPixelX) + m_nGraphLeft);
        const float mn = m_fFullMin[line][t], mx = m_fFullMax[line][t];
        ops->push_back(CurveOp{x, rowOf(mn), kLineTo});
        if (mx != mn)
            ops->push_back(CurveOp{x, rowOf(mx), kLineTo});
        else
            ops->push_back(CurveOp{x, rowOf(mx), kSetPixel});
    }
}
