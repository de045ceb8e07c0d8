// What the workers hand a graph view: the live frames of a recording and the
// blocks of a playback (CGraphViewSink), written into the view's buffers and
// window. The callers hold g_csData.
#include <algorithm>
#include <cstring>

#include "views/core/CGraphViewState.h"

void CGraphViewState::TakeLiveFrame(const LiveViewFrame& f) {
    const int n = f.taken;
    if (n < 0) return;
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    if (DrawMode == 1) {
        // The X-Y buffers are used as a ring. Index 4 is written at 4 and gives the window 0..4
        // with 5 points; index kXYRing is written at 0 again while the window stays at its full
        // kXYRing points, so m_nXYNewest has to tell where the newest pair lies.
        const int at = n % LiveViewFrame::kXYRing;
        for (int i = 0; i < lines; ++i) {
            const int p = f.PositionOf(LineData[i]);
            if (m_pRawData[i] && p >= 0 && at < m_nBufferLength) m_pRawData[i][at] = f.cur[p];
        }
        ScreenDataLeft = 0;
        ScreenDataRight = n < LiveViewFrame::kXYRing ? n : LiveViewFrame::kXYRing - 1;
        m_nWindowWidth = m_nPoints = ScreenDataRight - ScreenDataLeft + 1;
        m_nXYNewest = at;
        return;
    }
    constexpr int kBlock = LiveViewFrame::kBlock;
    const int at = n % kBlock;
    // A held button or key keeps the cursor where the user has it. The modulo needs a
    // cursorInterval other than 0.
    const bool moveCursor = !m_bButtonHeld && !m_bKeyHeld && n % f.cursorInterval == 0;
    if (moveCursor) {
        CursorDataPosX1 = at;
        CursorToPixel();
    }
    // Capped because m_fFullMax and m_fFullMin are indexed by column below.
    const int columns = std::min(f.envColumns, kEnvelopeColumns);
    for (int i = 0; i < lines; ++i) {
        const int p = f.PositionOf(LineData[i]);
        if (m_pRawData[i] && p >= 0 && at < m_nBufferLength) m_pRawData[i][at] = f.cur[p];
        if (columns > 0 && p >= 0) {
            const int16_t* mx = f.envMax + static_cast<size_t>(p) * f.envStride;
            const int16_t* mn = f.envMin + static_cast<size_t>(p) * f.envStride;
            for (int j = 0; j < columns; ++j) {
                m_fFullMax[i][j] = mx[j];
                m_fFullMin[i][j] = mn[j];
            }
        }
        // Line number 130 means virtual channel 2. Its whole block is copied, not one sample, so
        // the buffer must hold kBlock values.
        const int virt = LineData[i] - 128;
        if (f.totalDataCount > 0 && LineType == 2 && f.vres && virt >= 0 && virt < f.virtualCount &&
            f.vres[virt] && m_pVirtualData[i] && m_nBufferLength >= kBlock)
            std::memcpy(m_pVirtualData[i], f.vres[virt], kBlock * sizeof(float));
    }
    ScreenDataLeft = 0;
    ScreenDataRight = at;
    // At n = kBlock + 4 the window is 0..4 with 5 points: each new block starts again from the
    // left edge.
    m_nWindowWidth = m_nPoints = at + 1;
}

void CGraphViewState::PrepareForPlayback() {
    constexpr int kBlock = PlaybackViewBlock::kBlock;
    FreeLineBuffers();
    ScreenDataLeft = 0;
    if (DrawMode == 1) DataMultiple_XY = 1.0f;
    ScreenDataRight = kBlock - 1;
    m_nWindowWidth = m_nPoints = kBlock;
    if (DrawMode != 1) ZoomX = static_cast<float>(kBlock) / (m_nPoints - 1);
    NowStartData = 0;
    CurrentBlock = 0;
    // Built only now because the entry copies the start and window set above; the history then
    // holds just the full first block.
    m_zoomHistory[0] =
        ZoomHistoryEntry{NowStartData, NowStartData + m_nPoints - 1, ScreenDataLeft, ScreenDataRight};
    m_nZoomHistoryCount = 1;
    m_nZoomHistoryIndex = 0;
}

bool CGraphViewState::AllocPlaybackBuffers() { return AllocLineBuffers() != 0; }

void CGraphViewState::FreePlaybackBuffers() { FreeLineBuffers(); }

void CGraphViewState::SetPlaybackValid(bool valid) { m_bDataValid = valid ? 1 : 0; }

void CGraphViewState::TakePlaybackBlock(const PlaybackViewBlock& b) {
    constexpr int kBlock = PlaybackViewBlock::kBlock;
    const int lines = std::clamp(LineCount, 0, kMaxLines);
    // Limits the copies to what the line buffers hold. b.samples must not be negative, as the
    // casts to size_t would make it a huge length.
    const int n = std::min(b.samples, m_nBufferLength);
    for (int i = 0; i < lines; ++i) {
        const int data = LineData[i];
        if (LineType == 2) {
            const int virt = data - 128;
            if (data > 127 && virt < b.virtualCount && m_pVirtualData[i])
                std::memcpy(m_pVirtualData[i], b.virtualBlocks + static_cast<size_t>(virt) * kBlock,
                            static_cast<size_t>(n) * sizeof(float));
        } else if (LineType <= 1) {
            // Without a row for this channel the line keeps its previous samples.
            const int16_t* row = b.RowOf(data);
            if (row && m_pRawData[i])
                std::memcpy(m_pRawData[i], row, static_cast<size_t>(n) * sizeof(int16_t));
        }
    }
    // A shorter last pass shows only its own samples, not the rest of the
    // block before.
    if (b.samples < kBlock) {
        ScreenDataLeft = 0;
        // With 0 samples the window is still 0..0, so m_nPoints never drops below 1.
        ScreenDataRight = std::max(0, b.samples - 1);
        m_nWindowWidth = m_nPoints = ScreenDataRight + 1;
    }
}

void CGraphViewState::SetPlaybackStart(int nowStart) { NowStartData = nowStart; }

void CGraphViewState::EndPlayback(int currentBlock, int nowStart) {
    FreeLineBuffers();
    CurrentBlock = currentBlock;
    NowStartData = nowStart;
}

// Rebuilds paths, buffers and data in that order, since loading needs both others. Any failure
// leaves the view marked invalid, and a failed load also releases the buffers.
bool CGraphViewState::ReloadAfterPlayback() {
    BuildDataFilePaths();
    if (!AllocLineBuffers()) {
        m_bDataValid = 0;
        return false;
    }
    if (!LoadScreenData()) {
        FreeLineBuffers();
        m_bDataValid = 0;
        return false;
    }
    m_bDataValid = 1;
    if (CursorNumber > 0) CursorScreenToData();
    return true;
}
