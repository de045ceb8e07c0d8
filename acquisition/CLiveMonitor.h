#pragma once
// The live display side of a recording: for every kept frame, the
// fixed-duration envelope (one column per SamplesPerColumn written samples),
// the overview series (one point per B frames, the mean of those frames,
// scrolling once P points exist) and the feeding of the open graph views
// (their ring buffers, shown window, live cursor, envelope and virtual
// lines). The channel alarms and statistics are CLiveAlarms'.
//
// Ownership: one CLiveMonitor per run, owned by the sampling loop's host.
// Begin allocates every buffer of the run; the per-frame calls allocate
// nothing and cost O(channels + view lines) (the envelope and virtual-line
// copies into a view are bounded by 1024 values per line).
//
// Threads: sampling thread only. FeedLiveViews writes into the views, so its
// caller holds g_csData around it; nothing here takes the lock, draws, or
// calls the user-interface thread.
#include <cstdint>
#include <vector>

#include "acquisition/CGraphViewSink.h"


struct LiveMonitorSettings {
    float sampleFrequency = 0.0f;  // Hz
    int measureMode = 0;           // 1: torsion (the live cursor follows faster)
    bool measureTime = false;      // a fixed measuring time: the envelope is kept
    int measureSamples = 0;        // samples of the fixed measuring time
    int recordLength = 1024;       // samples of the overview's record: B = recordLength / 1024
    int overviewPoints = 1024;     // P
    int maxADBase = 8192;          // the envelope starts at -max .. +max
    int run = 0;                   // the number of the run the display is for
};

// What the overview views are to get after a new overview point.
struct OverviewFeed {
    bool copySeries = false;  // copy ov[0..copyPoints-1] of each line into the view
    int copyPoints = 0;
    int validPoints = 0;      // the view's window
    int start = 0;
    int end = 0;
    bool offsetChanged = false;  // the series was copied while scrolling
    int compressOffset = 0;      // then the view's sample offset
};

class CLiveMonitor {
public:
    static constexpr int kBlock = LiveViewFrame::kBlock;
    static constexpr int kEnvelopeColumns = 1024;
    static constexpr int kXYRing = LiveViewFrame::kXYRing;

    // Sizes and clears everything for a run over `channels` active positions
    // (g_channelList order). False when the buffers can't be had.
    bool Begin(const LiveMonitorSettings& settings, int channels);
    // A new overview period (the sampling parameters changed it): B from the
    // record length, the series restarts empty. False without memory.
    bool ResetOverview(int recordLength);
    // The record started again from its first sample (the pulse counter's
    // reset): the envelope and the overview series start again empty, for
    // the same run and settings. False without memory.
    bool Restart() { return Begin(m_settings, m_nChannels); }

    // Envelope column, before the frame goes into it: with a measuring time,
    // when the samples written before this frame reach a new non-zero
    // multiple of SamplesPerColumn, the next column starts. So column j
    // holds the written samples j x SamplesPerColumn onwards.
    void AdvanceColumn(int samplesBefore);
    // One kept frame into the envelope and the overview point.
    void AccumulateOverviewPoint(const int16_t* cur);
    // One new frame into every graph view. n: frames taken into the displays
    // so far (before this one); totalDataCount: samples written;
    // vres[v]: the 1024-value block of virtual channel v.
    void FeedLiveViews(CGraphViewSink* const* views, int count, const int16_t* cur, int n,
                       int totalDataCount, const float* const* vres, int virtualCount);
    // After a new point (NewPoint()), what the overview views get; clears
    // the new-point flag.
    OverviewFeed TakeOverviewFeed();

    // The run Begin was given, and its active positions: a frame of another
    // run (or of another channel count) needs a new Begin first.
    int Run() const { return m_settings.run; }
    int Channels() const { return m_nChannels; }
    // Frames between two moves of the live cursor.
    int CursorInterval() const { return m_nCursorInterval; }
    int FramesPerPoint() const { return m_nFramesPerPoint; }
    int SamplesPerColumn() const { return m_nSamplesPerColumn; }
    int ColumnCount() const { return m_nColumnCount; }
    int Column() const { return m_nColumn; }
    int PointsFilled() const { return m_nPointsFilled; }
    bool NewPoint() const { return m_bNewPoint; }
    const int16_t* OverviewSeries(int position) const;
    const int16_t* EnvelopeMax(int position) const;
    const int16_t* EnvelopeMin(int position) const;

private:
    int PositionOfChannel(int channel) const;

    LiveMonitorSettings m_settings;
    int m_nChannels = 0;
    int m_nPoints = 1024;  // P
    int m_nFramesPerPoint = 1;  // B
    int m_nSamplesPerColumn = 1;
    int m_nColumn = 0;
    int m_nColumnCount = 0;
    int m_nLastColumnAt = 0;
    int m_nFill = 0;
    int m_nPointsFilled = 0;
    bool m_bNewPoint = false;
    int m_nCursorInterval = 1;
    int m_nHalfSecond = 1;
    int m_positionOf[128];  // active position of each global channel, -1 when none
    std::vector<int16_t> m_envMax, m_envMin;  // channels x (kEnvelopeColumns + 1)
    std::vector<int16_t> m_pt;                // channels x B
    std::vector<int16_t> m_ov;                // channels x P
};
