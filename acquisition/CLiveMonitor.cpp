/*
 * Prepares a running recording for display: an envelope of maxima and minima per column for a
 * measuring time, and an overview series of frame means for every position. Begin must succeed
 * before frames are fed, because it sizes the buffers. AdvanceColumn picks the envelope column
 * that AccumulateOverviewPoint then updates, and the latter also gathers frames into the next
 * overview point. TakeOverviewFeed says how much of the series to copy, while FeedLiveViews hands
 * each view pointers into the same buffers.
 */
#include "acquisition/CLiveMonitor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "model/ChannelModel.h"

namespace {
// Cuts v to a whole number between floor and 1000000000, so the conversion to int can't overflow;
// infinities and NaN give floor.
int TruncPositive(double v, int floor) {
    if (!std::isfinite(v)) return floor;
    v = std::trunc(v);
    if (v > 1e9) return 1000000000;
    return v < floor ? floor : static_cast<int>(v);
}

// Reports lack of memory as false and leaves the vector empty, so the caller must not index it
// after a failure.
template <typename T>
bool Resize(std::vector<T>& v, size_t n, T fill) {
    try {
        v.assign(n, fill);
    } catch (const std::bad_alloc&) {
        v.clear();
        return false;
    }
    return true;
}
}  // namespace

bool CLiveMonitor::Begin(const LiveMonitorSettings& settings, int channels) {
    m_settings = settings;
    m_nChannels = std::clamp(channels, 0, kMaxChannels);
    std::fill(std::begin(m_positionOf), std::end(m_positionOf), -1);
    for (int k = 0; k < m_nChannels; ++k) {
        const int c = g_channelList[k];
        // If a channel is listed twice, its first position is kept.
        if (c >= 0 && c < kMaxChannels && m_positionOf[c] < 0) m_positionOf[c] = k;
    }
    const double f = settings.sampleFrequency;
    // The live cursor moves every 0.05 s in torsion tests, every 0.5 s
    // otherwise; a frequency that gives 0 moves it once a second.
    int interval = TruncPositive((settings.measureMode == 1 ? 0.05 : 0.5) * f, 0);
    // At 10 Hz in mode 1 the product 0.5 is cut to 0, and the cursor then moves every 10 frames.
    if (interval == 0) interval = TruncPositive(f, 1);
    m_nCursorInterval = std::max(1, interval);
    m_nHalfSecond = TruncPositive(0.5 * f, 0);

    const int L = std::max(settings.measureSamples, kBlock);
    // Rounds up, so that the whole measuring time fits into kBlock columns: one sample more than
    // kBlock already gives 2 samples per column.
    m_nSamplesPerColumn = std::max(1, (L + kBlock - 1) / kBlock);
    m_nColumn = m_nColumnCount = m_nLastColumnAt = 0;
    m_nPoints = std::max(1, settings.overviewPoints);

    // Columns run 0..1024: a measuring time ends the run at its last column.
    const size_t env = static_cast<size_t>(m_nChannels) * (kEnvelopeColumns + 1);
    // Maxima start at -ad and minima at ad, so a first count strictly within that range replaces
    // both. The clamp keeps ad and its negative within 16 bits.
    const int16_t ad = static_cast<int16_t>(std::clamp(settings.maxADBase, 0, 32767));
    if (!Resize(m_envMax, env, static_cast<int16_t>(-ad)) ||
        !Resize(m_envMin, env, ad) ||
        !Resize(m_ov, static_cast<size_t>(m_nChannels) * m_nPoints, int16_t{0}))
        return false;
    return ResetOverview(settings.recordLength);
}

// Starts the series again for a new record length and sizes the buffer that gathers one point's
// frames. The envelope and its column are left alone.
bool CLiveMonitor::ResetOverview(int recordLength) {
    // A record shorter than a block would give no frame per point; one frame
    // per point is the least.
    m_nFramesPerPoint = std::max(1, recordLength / kBlock);
    m_nFill = 0;
    m_nPointsFilled = 0;
    m_bNewPoint = false;
    std::fill(m_ov.begin(), m_ov.end(), int16_t{0});
    return Resize(m_pt, static_cast<size_t>(m_nChannels) * m_nFramesPerPoint, int16_t{0});
}

void CLiveMonitor::AdvanceColumn(int samplesBefore) {
    if (!m_settings.measureTime || samplesBefore <= 0) return;
    // Remembering the last count keeps a repeated call with the same number of samples from moving
    // on two columns.
    if (samplesBefore % m_nSamplesPerColumn != 0 || samplesBefore == m_nLastColumnAt) return;
    m_nLastColumnAt = samplesBefore;
    // At the last column the index stays put, so later frames widen that column instead of writing
    // past the row.
    if (m_nColumn < kEnvelopeColumns) {
        ++m_nColumnCount;
        ++m_nColumn;
    }
}

void CLiveMonitor::AccumulateOverviewPoint(const int16_t* cur) {
    const size_t stride = kEnvelopeColumns + 1;
    if (m_settings.measureTime) {
        for (int k = 0; k < m_nChannels; ++k) {
            const size_t at = static_cast<size_t>(k) * stride + m_nColumn;
            if (cur[k] > m_envMax[at]) m_envMax[at] = cur[k];
            if (cur[k] < m_envMin[at]) m_envMin[at] = cur[k];
        }
    }
    const int B = m_nFramesPerPoint;
    for (int k = 0; k < m_nChannels; ++k) m_pt[static_cast<size_t>(k) * B + m_nFill] = cur[k];
    // The point is made only when B frames are gathered; until then the series is unchanged.
    if (++m_nFill < B) return;
    const int P = m_nPoints;
    for (int k = 0; k < m_nChannels; ++k) {
        const int16_t* pt = &m_pt[static_cast<size_t>(k) * B];
        int64_t sum = 0;
        for (int j = 0; j < B; ++j) sum += pt[j];
        const int16_t mean = static_cast<int16_t>(sum / B);  // toward zero
        int16_t* ov = &m_ov[static_cast<size_t>(k) * P];
        if (m_nPointsFilled < P) {
            ov[m_nPointsFilled] = mean;
        } else {
            // A full series scrolls: the oldest point drops out and the new one goes last.
            std::memmove(ov, ov + 1, static_cast<size_t>(P - 1) * sizeof(int16_t));
            ov[P - 1] = mean;
        }
    }
    m_nFill = 0;
    m_bNewPoint = true;
    // Counts on beyond P, because TakeOverviewFeed derives from it how many points have scrolled
    // out.
    if (m_nPointsFilled < 1000000000) ++m_nPointsFilled;
}

OverviewFeed CLiveMonitor::TakeOverviewFeed() {
    OverviewFeed f;
    m_bNewPoint = false;
    const int P = m_nPoints, B = m_nFramesPerPoint;
    // While the series fills, all points so far are copied on each call; with none yet, end is -1.
    if (m_nPointsFilled < P) {
        f.copySeries = true;
        f.copyPoints = m_nPointsFilled;
        f.validPoints = m_nPointsFilled;
        f.start = 0;
        f.end = m_nPointsFilled - 1;
        return f;
    }
    // Once the series is full it is copied about every half second.
    const int every = std::max(1, B > 0 ? m_nHalfSecond / B : 1);
    f.copySeries = B >= m_nHalfSecond || (m_nPointsFilled - P) % every == 0;
    f.copyPoints = f.copySeries ? P : 0;
    f.validPoints = P;
    f.start = 0;
    f.end = P - 1;
    if (f.copySeries) {
        // The sample number of the first point copied: all but the last P of
        // the points made so far have scrolled out.
        f.offsetChanged = true;
        // With P 1000, B 10 and 1003 points made, 3 points have scrolled out and the offset is 30.
        const int64_t offset = (static_cast<int64_t>(m_nPointsFilled) - P) * B;
        f.compressOffset = static_cast<int>(std::min<int64_t>(offset, INT32_MAX));
    }
    return f;
}

int CLiveMonitor::PositionOfChannel(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_positionOf[channel] : -1;
}

void CLiveMonitor::FeedLiveViews(CGraphViewSink* const* views, int count, const int16_t* cur,
                                 int n, int totalDataCount, const float* const* vres,
                                 int virtualCount) {
    if (!views || n < 0) return;
    // The frame carries pointers, not copies, and the envelope rows change with later frames, so a
    // view must take what it wants to keep during the call.
    LiveViewFrame f;
    f.cur = cur;
    f.positionOf = m_positionOf;
    f.channelCount = static_cast<int>(std::size(m_positionOf));
    f.taken = n;
    f.totalDataCount = totalDataCount;
    f.cursorInterval = m_nCursorInterval;
    if (m_settings.measureTime) {
        f.envMax = m_envMax.data();
        f.envMin = m_envMin.data();
        f.envStride = kEnvelopeColumns + 1;
        f.envColumns = m_nColumnCount;
    }
    f.vres = vres;
    f.virtualCount = virtualCount;
    for (int w = 0; w < count; ++w)
        if (views[w]) views[w]->TakeLiveFrame(f);
}

// Points into the monitor's own buffer, m_nPoints values long; a later Begin may move it, so the
// pointer must be fetched again.
const int16_t* CLiveMonitor::OverviewSeries(int position) const {
    if (position < 0 || position >= m_nChannels) return nullptr;
    return &m_ov[static_cast<size_t>(position) * m_nPoints];
}

const int16_t* CLiveMonitor::EnvelopeMax(int position) const {
    if (position < 0 || position >= m_nChannels) return nullptr;
    // Each row has one column more than kEnvelopeColumns, and this stride must match the one used
    // in AccumulateOverviewPoint and FeedLiveViews.
    return &m_envMax[static_cast<size_t>(position) * (kEnvelopeColumns + 1)];
}

const int16_t* CLiveMonitor::EnvelopeMin(int position) const {
    if (position < 0 || position >= m_nChannels) return nullptr;
    return &m_envMin[static_cast<size_t>(position) * (kEnvelopeColumns + 1)];
}
