#pragma once
// Playback of a recorded project, block by block: the playback thread reads
// one 1024-sample block of every channel data file and every virtual-channel
// data file at a time, puts it into the graph views, has them paint their
// images and waits the playback interval before the next block; the
// incomplete last block follows as a shorter pass. The pulse channel's
// samples are tested once per block for pulses of the pulse counter.
//
// Samples stay the raw counts of the files: every reader converts them once
// by the channel's conversion (ConvertRawToValue), so quadC is not added to
// the counts beforehand.
//
// Ownership: the reader owns the open files and the block buffers of one
// playback, allocated before the first block; no allocation per block. The
// views stay the main frame's.
//
// Threads: the user-interface thread constructs it and calls PrepareViews
// (start command) and ReloadViews (end message); the playback thread calls
// Run once. Run holds g_csData while it writes into the views and while the
// host paints them (PaintViews) and releases it before every wait and every
// report, so the host's reports (sampling, block count, pulses, messages, end)
// never come with g_csData held. Running() may be read from any thread: it is
// true from the start command until Run has returned.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/CGraphViewSink.h"
#include "platform/CFile.h"
#include "platform/MessageBox.h"

struct PlaybackSettings {
    std::string projectDir;
    std::string projectName;
    int totalDataCount = 0;  // samples of the record
    int dataBlockCount = 0;  // whole 1024-sample blocks
    int virtualCount = 0;    // virtual channels of the project
    int pulseChannel = -1;   // global channel number; -1: no pulse counting
    float judgePulseData = 0.0f;
};

// The main frame's side of a playback. Every call comes from the playback
// thread without g_csData held, except PaintViews and FeedBarBlock, which
// come with it held.
class CPlaybackHost {
public:
    virtual ~CPlaybackHost() = default;
    virtual int PlaybackInterval() { return 100; }  // read before every block: the dialog may change it
    virtual void OnSampling() {}                      // pane 0: kSamplingText
    virtual void OnBlockCount(int /*blocks*/) {}      // pane 61452: BlockCountText
    virtual void OnPulseCounterReset() {}             // the pulse-counter window's count = 0
    virtual void OnPulses(int /*count*/) {}           // that many pulses for the pulse counter
    // The bar views' block (raw samples by active position, their block
    // means) for the bar-indicator views, which take it and paint.
    virtual void FeedBarBlock(const int16_t* const* /*blocks*/, const int* /*means*/,
                              int /*channels*/, int /*samples*/) {}
    virtual void PaintViews() {}  // every graph view paints its image and queues a repaint
    virtual void ShowMessage(const std::string& text, MsgIcon icon) {
        VQMessageBox(text, MsgButtons::Ok, icon);
    }
    virtual void OnPlaybackEnd() {}  // UM_PLAYBACK_END: reload the views
};

class CPlaybackReader {
public:
    static constexpr int kBlock = PlaybackViewBlock::kBlock;
    static constexpr int kBlockCountPane = 61452;
    static constexpr const char* kSamplingText = "正在采样...";
    static constexpr const char* kOpenFailedText = "无法打开文件";
    static constexpr const char* kViewMemoryText = "内存不足，请关闭其它一些程序";
    static constexpr const char* kBlockMemoryText = "内存不足，请重新启动计算机";

    CPlaybackReader(const PlaybackSettings& settings, CPlaybackHost* host);
    ~CPlaybackReader();
    CPlaybackReader(const CPlaybackReader&) = delete;
    CPlaybackReader& operator=(const CPlaybackReader&) = delete;

    static std::string BlockCountText(int blocks);
    // The passes of a record: (first sample, samples) of each whole block,
    // then of the incomplete last one.
    struct Pass {
        int first;
        int samples;
    };
    static std::vector<Pass> Plan(int totalDataCount, int dataBlockCount);

    // The start command's part on the views (user-interface thread, under
    // g_csData): buffers freed, one-block window at the record's start, zoom
    // history of that one window; sets g_bPlayback and Running().
    void PrepareViews(const std::vector<CGraphViewSink*>& views);
    // The playback thread's body. Always ends with the files closed, the
    // views' buffers freed, g_bPlayback cleared and OnPlaybackEnd, on every
    // failure path too.
    void Run(const std::vector<CGraphViewSink*>& views);
    // The end message's part (user-interface thread, under g_csData): every
    // view reloads its normal window from its files, in order, until one
    // fails. Returns the text of the block-count pane.
    static std::string ReloadViews(const std::vector<CGraphViewSink*>& views, int dataBlockCount);

    bool Running() const { return m_bRunning; }
    int CurrentBlock() const { return m_nCurrentBlock; }
    int PulseCount() const { return m_nPulses; }

private:
    bool OpenFiles();
    bool AllocViews(const std::vector<CGraphViewSink*>& views);
    bool AllocBlocks();
    // Reads `samples` of pass block b of every file into the block buffers;
    // what a short file lacks reads as 0.
    void ReadPass(int b, int samples);
    // Pulses of the pulse channel in the first `samples` of the block.
    int CountPulses(int samples);
    void FeedViews(const std::vector<CGraphViewSink*>& views, int samples, int nextStart);
    void CloseFiles();
    int PositionOf(int channel) const;

    PlaybackSettings m_settings;
    CPlaybackHost* m_pHost;
    CPlaybackHost m_defaultHost;
    int m_nChannels = 0;
    int m_nVirtual = 0;
    std::vector<CFile> m_channelFiles;
    std::vector<CFile> m_virtualFiles;
    std::vector<int16_t> m_blocks;   // channels x 1024
    std::vector<float> m_vblocks;    // virtual x 1024
    std::vector<const int16_t*> m_blockRows;
    std::vector<const int16_t*> m_rowOfChannel;  // by global channel, null when not recorded
    std::vector<int> m_means;
    int m_nPulsePosition = -1;
    float m_fPulseThreshold = 0.0f;
    bool m_bArmed = false;
    int m_nPulses = 0;
    int m_nCurrentBlock = 0;
    std::atomic<bool> m_bRunning{false};
};
