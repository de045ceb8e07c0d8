/*
 * Replays a recorded project at a set pace: Run opens the files, allocates view and block buffers,
 * then for each planned pass waits, reads, counts pulses and hands the block buffers to the views.
 * PrepareViews must come before Run, because it raises g_bPlayback, and the pass loop ends as soon
 * as it finds that flag cleared. The buffers are filled without g_csData and handed over with it
 * held. Success, failure and an early stop all meet in one closing part of Run, after which
 * ReloadViews brings back the normal windows.
 */
#include "acquisition/CPlaybackReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/RunState.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace {
// v counts from 0 and the name from 1, so v = 0 gives "_V001.vir". The recorder builds its names
// by the same pattern; the two must stay alike.
std::string VirtualFilePath(const std::string& dir, const std::string& name, int v) {
    return JoinPath(dir, name + StrFormat("_V%03d", v + 1) + ".vir");
}
}  // namespace

CPlaybackReader::CPlaybackReader(const PlaybackSettings& settings, CPlaybackHost* host)
    : m_settings(settings), m_pHost(host ? host : &m_defaultHost) {
    // Both counts are held within 0..kMaxChannels, since they are later cast to size_t for buffer
    // sizes.
    m_nChannels = std::clamp(static_cast<int>(g_channelCount), 0, kMaxChannels);
    m_nVirtual = std::clamp(settings.virtualCount, 0, kMaxChannels);
}

CPlaybackReader::~CPlaybackReader() { CloseFiles(); }

std::string CPlaybackReader::BlockCountText(int blocks) { return StrFormat("%d", blocks); }

// For 2500 samples and 2 blocks of 1024 the plan is (0, 1024), (1024, 1024), (2048, 452). A
// negative block count is taken as 0.
std::vector<CPlaybackReader::Pass> CPlaybackReader::Plan(int totalDataCount, int dataBlockCount) {
    std::vector<Pass> plan;
    const int blocks = std::max(0, dataBlockCount);
    for (int b = 0; b < blocks; ++b) plan.push_back(Pass{b * kBlock, kBlock});
    // The samples of the incomplete last block; a block count that does not
    // fit the record (a damaged project file) gives none, never a division
    // by zero.
    const int64_t rest = static_cast<int64_t>(totalDataCount) - static_cast<int64_t>(blocks) * kBlock;
    if (rest > 0 && rest < kBlock) plan.push_back(Pass{blocks * kBlock, static_cast<int>(rest)});
    return plan;
}

// Turns a global channel number into its row in the block buffers; -1 means the channel is not in
// the active list.
int CPlaybackReader::PositionOf(int channel) const {
    for (int k = 0; k < m_nChannels; ++k)
        if (g_channelList[k] == channel) return k;
    return -1;
}

void CPlaybackReader::PrepareViews(const std::vector<CGraphViewSink*>& views) {
    for (CGraphViewSink* v : views)
        if (v) v->PrepareForPlayback();
    // Raised here and not in Run, so that a stop given before the playback thread gets going still
    // holds: Run never sets g_bPlayback again.
    g_bPlayback = true;
    m_bRunning = true;
}

// A failure returns with the files opened so far still open; the closing part of Run closes them.
bool CPlaybackReader::OpenFiles() {
    m_channelFiles = std::vector<CFile>(static_cast<size_t>(m_nChannels));
    m_virtualFiles = std::vector<CFile>(static_cast<size_t>(m_nVirtual));
    // Read only: playback writes nothing, and a record on a read-only medium
    // plays as well.
    for (int k = 0; k < m_nChannels; ++k) {
        const std::string path =
            GetChannelDataFilePath(m_settings.projectDir, m_settings.projectName, g_channelList[k]);
        if (!m_channelFiles[static_cast<size_t>(k)].Open(path, CFile::modeRead)) {
            m_pHost->ShowMessage(std::string(kOpenFailedText) + path, MsgIcon::Warning);
            return false;
        }
    }
    for (int v = 0; v < m_nVirtual; ++v) {
        const std::string path = VirtualFilePath(m_settings.projectDir, m_settings.projectName, v);
        if (!m_virtualFiles[static_cast<size_t>(v)].Open(path, CFile::modeRead)) {
            m_pHost->ShowMessage(std::string(kOpenFailedText) + path, MsgIcon::Warning);
            return false;
        }
    }
    return true;
}

bool CPlaybackReader::AllocViews(const std::vector<CGraphViewSink*>& views) {
    for (CGraphViewSink* v : views) {
        if (v && !v->AllocPlaybackBuffers()) {
            // All or nothing: one view without memory makes every view give its buffers back, also
            // those that had theirs.
            for (CGraphViewSink* w : views)
                if (w) w->FreePlaybackBuffers();
            return false;
        }
    }
    return true;
}

bool CPlaybackReader::AllocBlocks() {
    try {
        m_blocks.assign(static_cast<size_t>(m_nChannels) * kBlock, 0);
        m_vblocks.assign(static_cast<size_t>(m_nVirtual) * kBlock, 0.0f);
        m_blockRows.resize(static_cast<size_t>(m_nChannels));
        m_means.assign(static_cast<size_t>(m_nChannels), 0);
        m_rowOfChannel.assign(kMaxChannels, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The row pointers point into m_blocks, so they may be set only after its last resize and hold
    // until it is cleared.
    for (int k = 0; k < m_nChannels; ++k)
        m_blockRows[static_cast<size_t>(k)] = &m_blocks[static_cast<size_t>(k) * kBlock];
    for (size_t c = 0; c < m_rowOfChannel.size(); ++c) {
        const int k = PositionOf(static_cast<int>(c));
        m_rowOfChannel[c] = k >= 0 ? m_blockRows[static_cast<size_t>(k)] : nullptr;
    }
    return true;
}

void CPlaybackReader::CloseFiles() {
    for (CFile& f : m_channelFiles) f.Close();
    for (CFile& f : m_virtualFiles) f.Close();
    m_channelFiles.clear();
    m_virtualFiles.clear();
}

void CPlaybackReader::ReadPass(int b, int samples) {
    for (int k = 0; k < m_nChannels; ++k) {
        int16_t* row = &m_blocks[static_cast<size_t>(k) * kBlock];
        CFile& f = m_channelFiles[static_cast<size_t>(k)];
        const size_t want = static_cast<size_t>(samples) * sizeof(int16_t);
        size_t got = 0;
        // Two bytes a sample: block 2 starts 2 x 1024 x 2 = 4096 bytes behind the header area. A
        // failed Seek leaves got at 0, and the memset then blanks the whole row, so no samples of
        // the previous block remain.
        if (f.Seek(kDataFileHeaderArea + static_cast<int64_t>(b) * kBlock * 2)) got = f.Read(row, want);
        std::memset(reinterpret_cast<char*>(row) + got, 0, kBlock * sizeof(int16_t) - got);
    }
    for (int v = 0; v < m_nVirtual; ++v) {
        float* row = &m_vblocks[static_cast<size_t>(v) * kBlock];
        CFile& f = m_virtualFiles[static_cast<size_t>(v)];
        const size_t want = static_cast<size_t>(samples) * sizeof(float);
        size_t got = 0;
        // Virtual values are floats, four bytes each, so block 2 starts 8192 bytes behind the
        // header area.
        if (f.Seek(kDataFileHeaderArea + static_cast<int64_t>(b) * kBlock * 4)) got = f.Read(row, want);
        std::memset(reinterpret_cast<char*>(row) + got, 0, kBlock * sizeof(float) - got);
    }
}

// Counts the changes from not above to above the threshold. With a threshold of 500, the samples
// 100, 600, 700, 200, 900 give 2 pulses. m_bArmed is set while the signal is above and outlives
// the call, so a pulse that crosses a block boundary counts once.
int CPlaybackReader::CountPulses(int samples) {
    if (m_nPulsePosition < 0) return 0;
    const int16_t* row = &m_blocks[static_cast<size_t>(m_nPulsePosition) * kBlock];
    int pulses = 0;
    for (int j = 0; j < samples; ++j) {
        if (row[j] > m_fPulseThreshold) {
            if (!m_bArmed) ++pulses;
            m_bArmed = true;
        } else {
            m_bArmed = false;
        }
    }
    return pulses;
}

void CPlaybackReader::FeedViews(const std::vector<CGraphViewSink*>& views, int samples,
                                int nextStart) {
    PlaybackViewBlock block;
    block.rowOfChannel = m_rowOfChannel.data();
    block.channelCount = static_cast<int>(m_rowOfChannel.size());
    block.virtualBlocks = m_vblocks.data();
    block.virtualCount = m_nVirtual;
    block.samples = samples;
    // Every view is marked invalid before the first one takes the block, and valid again only when
    // all have it.
    for (CGraphViewSink* v : views)
        if (v) v->SetPlaybackValid(false);
    for (CGraphViewSink* v : views)
        if (v) v->TakePlaybackBlock(block);
    for (CGraphViewSink* v : views)
        if (v) v->SetPlaybackValid(true);
    m_pHost->PaintViews();
    // The start moves on only after painting, so the images just painted still belong to the block
    // just read.
    for (CGraphViewSink* v : views)
        if (v) v->SetPlaybackStart(nextStart);
}

void CPlaybackReader::Run(const std::vector<CGraphViewSink*>& views) {
    m_bRunning = true;
    m_nCurrentBlock = 0;
    m_nPulses = 0;
    m_bArmed = false;
    m_pHost->OnPulseCounterReset();
    m_nPulsePosition = PositionOf(m_settings.pulseChannel);
    if (m_nPulsePosition >= 0) {
        const float vpc = g_ChannelTable[m_settings.pulseChannel].voltsPerCount;
        // The setting becomes raw counts once, to be compared with samples directly: 2.5 at 0.5
        // per count gives 2.5 x 1000 / 0.5 = 5000. A result that is not finite turns pulse
        // counting off.
        m_fPulseThreshold = vpc != 0.0f ? m_settings.judgePulseData * 1000.0f / vpc : 0.0f;
        if (!std::isfinite(m_fPulseThreshold)) m_nPulsePosition = -1;
    }
    const int blocks = std::max(0, m_settings.dataBlockCount);

    // The user is told of a failure only once g_csData is released.
    bool ok = OpenFiles();
    if (ok) {
        bool made;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            made = AllocViews(views);
        }
        if (!made) {
            m_pHost->ShowMessage(kViewMemoryText, MsgIcon::Warning);
            ok = false;
        }
    }
    if (ok && !AllocBlocks()) {
        m_pHost->ShowMessage(kBlockMemoryText, MsgIcon::Information);
        ok = false;
    }

    if (ok) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csData);
            for (CGraphViewSink* v : views)
                if (v) v->SetPlaybackStart(0);
        }
        for (const Pass& pass : Plan(m_settings.totalDataCount, blocks)) {
            // The stop flag is tested once per pass, before the wait; a stop during the wait still
            // lets that pass be shown.
            if (!g_bPlayback) break;
            const bool whole = pass.samples == kBlock;
            // The interval comes from the host each time and is kept between 0 and 10 seconds.
            GetClock().SleepMs(std::clamp(m_pHost->PlaybackInterval(), 0, 10000));
            m_pHost->OnSampling();
            const int b = pass.first / kBlock;
            ReadPass(b, pass.samples);
            if (whole) {
                ++m_nCurrentBlock;
                m_pHost->OnBlockCount(m_nCurrentBlock);
            }
            const int pulses = CountPulses(pass.samples);
            {
                std::lock_guard<std::recursive_mutex> lock(g_csData);
                // Bar views get whole blocks only, since their means divide by kBlock. The
                // division drops the fraction toward zero: a sum of -1500 gives -1.
                if (whole) {
                    for (int k = 0; k < m_nChannels; ++k) {
                        int64_t sum = 0;
                        const int16_t* row = m_blockRows[static_cast<size_t>(k)];
                        for (int j = 0; j < kBlock; ++j) sum += row[j];
                        m_means[static_cast<size_t>(k)] = static_cast<int>(sum / kBlock);
                    }
                    m_pHost->FeedBarBlock(m_blockRows.data(), m_means.data(), m_nChannels, kBlock);
                }
                // With 2 whole blocks the next starts are 1024, 2048 and, after the short last
                // pass, 2048 again.
                FeedViews(views, pass.samples, whole ? m_nCurrentBlock * kBlock : blocks * kBlock);
            }
            if (pulses > 0) {
                m_nPulses += pulses;
                m_pHost->OnPulses(pulses);
            }
        }
    }

    // End, on every path.
    CloseFiles();
    {
        std::lock_guard<std::recursive_mutex> lock(g_csData);
        // A playback stopped or failed before the last whole block tells the views how far it
        // came; a complete one passes zeros.
        const bool early = m_nCurrentBlock < blocks;
        for (CGraphViewSink* v : views)
            if (v) v->EndPlayback(early ? m_nCurrentBlock : 0, early ? m_nCurrentBlock * kBlock : 0);
        g_bPlayback = false;
    }
    // From here m_blockRows and m_rowOfChannel point at nothing valid; AllocBlocks must set them
    // again before any use.
    m_blocks.clear();
    m_vblocks.clear();
    m_pHost->OnPlaybackEnd();
    // Cleared last, so Running() is still true while the host handles OnPlaybackEnd.
    m_bRunning = false;
}

std::string CPlaybackReader::ReloadViews(const std::vector<CGraphViewSink*>& views,
                                         int dataBlockCount) {
    for (CGraphViewSink* v : views)
        if (v && !v->ReloadAfterPlayback()) break;
    return BlockCountText(dataBlockCount);
}
