#pragma once
// CGraphViewSink: what a recording's live display (CLiveMonitor) and a
// playback (CPlaybackReader) hand a graph view. The graph view state
// implements it; the workers know a view only through it, so the
// acquisition layer depends on no view.
//
// Threads: the sampling and playback threads call it with g_csData held;
// PrepareForPlayback and ReloadAfterPlayback come from the user-interface
// thread, under g_csData too. An implementation takes no lock, draws
// nothing and shows no message.
#include <cstddef>
#include <cstdint>

// One kept frame of a recording, for the live display of a view.
struct LiveViewFrame {
    static constexpr int kBlock = 1024;    // the Y-t views' ring: one block
    static constexpr int kXYRing = 20480;  // the X-Y views' ring

    const int16_t* cur = nullptr;     // raw counts by active position
    const int* positionOf = nullptr;  // active position of channel c, -1 when none
    int channelCount = 0;             // entries of positionOf
    int taken = 0;                    // frames taken into the displays before this one
    int totalDataCount = 0;           // samples written
    int cursorInterval = 1;           // the live cursor moves every cursorInterval frames
    // The fixed-duration envelope of a measuring time (envColumns 0 without
    // one): position p's column maxima at envMax + p * envStride, its minima
    // at envMin + p * envStride.
    const int16_t* envMax = nullptr;
    const int16_t* envMin = nullptr;
    size_t envStride = 0;
    int envColumns = 0;
    const float* const* vres = nullptr;  // vres[v]: the 1024-value block of virtual channel v
    int virtualCount = 0;

    int PositionOf(int channel) const {
        return positionOf && channel >= 0 && channel < channelCount ? positionOf[channel] : -1;
    }
};

// One pass of a playback: up to 1024 samples of every file.
struct PlaybackViewBlock {
    static constexpr int kBlock = 1024;

    const int16_t* const* rowOfChannel = nullptr;  // the block of channel c, null when not recorded
    int channelCount = 0;                          // entries of rowOfChannel
    const float* virtualBlocks = nullptr;          // virtual channel v at v * kBlock
    int virtualCount = 0;
    int samples = 0;  // of this pass; fewer than kBlock in the last one

    const int16_t* RowOf(int channel) const {
        return rowOfChannel && channel >= 0 && channel < channelCount ? rowOfChannel[channel]
                                                                      : nullptr;
    }
};

class CGraphViewSink {
public:
    virtual ~CGraphViewSink() = default;

    // ---- the live display of a recording ----
    virtual void TakeLiveFrame(const LiveViewFrame& frame) = 0;

    // ---- playback ----
    // The start command: buffers freed, a one-block window at the record's
    // start, a zoom history of that one window.
    virtual void PrepareForPlayback() = 0;
    // The view's line buffers; false when they can't be had.
    virtual bool AllocPlaybackBuffers() = 0;
    virtual void FreePlaybackBuffers() = 0;
    // Whether the buffers hold a whole pass the view may paint.
    virtual void SetPlaybackValid(bool valid) = 0;
    virtual void TakePlaybackBlock(const PlaybackViewBlock& block) = 0;
    // The record's sample of the view's buffer start.
    virtual void SetPlaybackStart(int nowStart) = 0;
    // The end: buffers freed, the view at block currentBlock, sample nowStart.
    virtual void EndPlayback(int currentBlock, int nowStart) = 0;
    // The end message: the normal window again from the view's files. False
    // when that failed (the view shows no data).
    virtual bool ReloadAfterPlayback() = 0;
};
