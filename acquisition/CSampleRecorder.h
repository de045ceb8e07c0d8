#pragma once
// The recording core of the sampling thread: one CSampleRecorder records one
// run. It reads the instrument's sample stream (200 frames a second), keeps
// the last frame of every M (M = trunc(200.001 / sample frequency), 1..200),
// adds the channel constants, counts pulses in torsion tests, waits for the
// channel trigger, writes every active channel into its own data file of the
// project folder, feeds the virtual channels, the level gate and the channel
// alarms and statistics, writes the bookmarks, and on every way out completes
// the files: samples flushed and the files cut to what was recorded, headers
// rewritten with the final counts, the bookmark file finished and the project
// file saved.
//
// A run that never reaches its end (the program killed, the power gone)
// still leaves a project that opens: every completed block of every channel
// (and of every virtual channel) goes to the operating system at once, and
// at each completed block and at least every kCheckpointMs of the clock the
// samples so far are written out and the record is brought up to date on
// disk - the headers' counts rewritten in place, the virtual channels'
// headers, the project file replaced whole with its TotalDataCount, and then
// the bookmark file's count and magic. Each step follows the data it
// describes, so whatever a kill interrupts, every count on disk is one whose
// samples are all there.
//
// Ownership: the recorder owns the data files, the virtual-channel files, the
// bookmark file and every working buffer of the run, all allocated before the
// run starts; nothing is allocated per frame and the samples reach the files
// in whole blocks (or at a checkpoint), so a frame costs O(channels) and no
// system call.
//
// Threads: the user-interface thread constructs it and calls CheckSettings,
// OpenDevice, OpenFiles (or Begin, which runs them in order) while no thread
// runs; the sampling thread then calls Run once, which returns after the end
// sequence. The host's callbacks are made on the sampling thread, never with
// g_csData held by the recorder. RequestRestart may be called from any thread.
// The run flags (model/RunState.h) and the alarm globals
// (acquisition/AlarmSettings.h) are read live, as the commands change them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/CLiveAlarms.h"
#include "model/CBookmarkFile.h"
#include "model/CVirtualChannelSource.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "model/ProjectFileData.h"
#include "platform/CFile.h"
#include "platform/MessageBox.h"

class CInstrument;
class CLevelGate;

// What the main frame hands to a run, copied at construction.
struct SampleRunSettings {
    std::string projectDir;
    std::string projectName;
    std::string projectFile;  // written at the end with the final counts
    ProjectFileData project;  // the main frame's project values

    float sampleFrequency = 0.0f;  // Hz; 0 or less is refused
    DataFileSampling header;       // SampleMode, TriggerMode, TriggerTime, DelayDepth

    int measureMode = 0;  // 0 tension/compression, 1 torsion
    bool measureTime = false;
    float measureTimeSeconds = 0.0f;
    bool saveToFile = true;
    float breakInterval = 0.0f;  // seconds an alarm condition must last

    int pulseChannel = 0;       // global channel numbers
    int directionChannel = 0;
    float judgePulseData = 0.0f;

    bool channelTrigger = false;
    // By active position.
    bool triggerOn[kMaxChannels] = {};
    float triggerValue[kMaxChannels] = {};
    float channelConstant[kMaxChannels] = {};  // engineering units, added as counts
};

// One kept frame, as the live side of the loop (views, bars, overview) sees
// it; the alarms and statistics have been updated for it already.
struct KeptFrame {
    const int16_t* cur;  // by active position
    int channels;
    bool written;        // the frame went into the data files
    bool showNew;        // the frame is new for the graph views
    int taken;           // n: frames taken into the displays so far
    int totalDataCount;  // samples written per channel so far
    int run = 0;         // the run's number (CSampleRecorder::RunNumber)
    // The current 1024-sample result block of each live virtual channel
    // (vres[v][0..(totalDataCount - 1) % 1024] computed), none without them.
    const float* const* vres = nullptr;
    int virtualCount = 0;
};

// The main frame's side of a run. Every call comes from the sampling thread;
// the main frame turns the reports into blocking calls on its own thread.
class CSampleLoopHost {
public:
    virtual ~CSampleLoopHost() = default;
    virtual void OnSamplingStarted() {}               // "正在采样..."
    virtual void OnKeptFrame(const KeptFrame&) {}     // views, bars, overview
    virtual void OnReadDone(int /*taken*/) {}         // redraw the live views
    virtual void OnBlockEnd(int /*currentBlock*/) {}  // block count
    virtual void OnRestart() {}                       // views back to the start
    virtual void OnPulse() {}                         // one pulse for the pulse counter
    // A message for the user; the host shows it and returns when it is closed.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MsgIcon icon) {
        VQMessageBox(text, MsgButtons::Ok, icon, caption);
    }
    virtual void OnSampleEnd() {}      // files complete: reopen the project
    virtual void OnSampleStopped() {}  // device closed: stop delay
};

class CSampleRecorder {
public:
    static constexpr int kReadBytes = 4096;
    // A read that finds nothing waits kPollMs before the next one: the live
    // display gets the new frames more than 30 times a second. After
    // kNoDataMs of nothing but empty reads the run ends.
    static constexpr int kPollMs = 30;
    static constexpr int kNoDataMs = 5000;
    static constexpr int kMaxBookmarks = CBookmarkFile::kMaxBookmarks;
    // The longest time (program clock) the record on disk lags behind the
    // samples written while a run goes on.
    static constexpr int kCheckpointMs = 2000;

    // Texts of the run's failures.
    static constexpr const char* kNoDataText = "未采集到数据！\n退出采样！\n";
    static constexpr const char* kNoDataCaption = "VKT-3数据采集分析系统";
    static constexpr const char* kTriggeredNoDataText = "未取到数据，请检查仪器及通讯线是否正常";
    static constexpr const char* kExceptionText = "系统异常，请重新启动计算机！";
    static constexpr const char* kMemoryText = "内存不足，请关闭部分程序或重新启动计算机";
    static constexpr const char* kBadFrequencyText = "采样频率必须大于0，无法启动采样";
    static constexpr const char* kFileErrorText = "数据文件写入失败，已保存写入的数据";
    static constexpr const char* kOpenFileErrorText = "无法创建数据文件：";

    CSampleRecorder(CInstrument& instrument, const SampleRunSettings& settings,
                    CSampleLoopHost* host = nullptr, CLevelGate* gate = nullptr,
                    CVirtualChannelSource* virtuals = nullptr);
    ~CSampleRecorder();
    CSampleRecorder(const CSampleRecorder&) = delete;
    CSampleRecorder& operator=(const CSampleRecorder&) = delete;

    // M for a sample frequency: trunc(200.001 / f) within 1..200; 0 for a
    // frequency of 0 or less (no run).
    static int DecimationFactor(float sampleFrequency);

    // The start, in the order the main frame runs it. Each shows its own
    // failure and returns false; a false result leaves no file touched by
    // the steps not yet run, and every step after a successful OpenDevice
    // closes the device again when it fails.
    bool CheckSettings();  // frequency above 0, an active channel set
    bool OpenDevice();     // the device's error text on failure
    // Creates the folder and writes the project file with 0 samples.
    bool WriteProjectFile();
    // Creates (truncating) every data file with its header, positioned at the
    // samples, the virtual-channel files and the bookmark file.
    bool OpenFiles();
    // All four; on success the run may start (g_bSampling set, not paused).
    bool Begin();

    // The sampling thread's body: setup, read loop, end sequence. Always
    // ends with the files complete, both end reports made, the device
    // closed and g_bSampling and g_bPaused cleared.
    void Run();

    void RequestRestart() { m_bRestartRequest = true; }
    // Channel constants (engineering units, by position) entered while the
    // run goes: the user-interface thread hands them over, the sampling
    // thread takes them at its next kept frame.
    void SetChannelConstants(const float* constants, int count);
    // A new pulse threshold (volts) from the pulse-judgement dialog, taken
    // the same way.
    void SetJudgePulseData(float volts);
    // The pulse-judgement dialog's two texts (threshold in volts, rate
    // factor) set while the run goes: the threshold as SetJudgePulseData,
    // and the end of the run writes both into the project file, which keeps
    // the values in force, not those of the start.
    void SetPulseJudgement(const std::string& judgePulseData, const std::string& setRate);
    // The project values the end of the run writes (the main frame's, taken
    // after it has written the project file at the start). Before Run.
    void SetProjectValues(const ProjectFileData& values) { m_settings.project = values; }

    // The run's own number, counted from 1 over the program's life: no two
    // runs share one, so the live side knows a new run by it (a recorder's
    // address is no identity: the next one is often made where the last was).
    int RunNumber() const { return m_nRunNumber; }

    // Results of the run, valid after Run.
    int TotalDataCount() const { return m_nTotalDataCount; }
    int CurrentBlock() const { return m_nCurrentBlock; }
    int RecordedBlocks() const { return m_nTotalDataCount / kDataFileBlockSamples; }
    bool DataRecorded() const { return m_bDataRecorded; }
    bool FileError() const { return m_bFileError; }
    int BookmarkCount() const { return m_bookmarks.Count(); }
    // Frames read whole from the stream, and of them those dropped while paused.
    int64_t FramesRead() const { return m_nFramesRead; }
    int64_t FramesDropped() const { return m_nFramesDropped; }
    // Samples per channel the record on disk holds complete (headers,
    // project file and bookmarks included), from any thread; and how many
    // times it was brought up to date during the run.
    int CheckpointedCount() const { return m_nCheckpointed; }
    int CheckpointCount() const { return m_nCheckpoints; }

    std::string DataFilePath(int position) const;
    std::string VirtualFilePath(int v) const;

    // The frame path without the device, for measuring it: after OpenFiles,
    // PrepareFeed sets the run up as Run does, Feed takes one read's bytes
    // (at most 4096) and FinishFeed completes the files. Not with Run.
    void PrepareFeed() { Setup(); }
    void Feed(const uint8_t* bytes, int n) { ProcessRead(bytes, n); }
    bool FinishFeed() { return CompleteFiles(); }

private:
    void Setup();
    void ReadLoop();
    void EndSequence();
    // Appends a read to the frame buffer and runs its whole frames.
    void ProcessRead(const uint8_t* bytes, int n);
    // False when the run must end now (fixed time reached).
    bool KeptFrameStep(const float* decoded, int frames, int s);
    bool CheckChannelTrigger(const int16_t* cur) const;
    void Restart();
    void FlushStaged();
    // Samples from `first` of the current block of virtual channel v, at
    // their place in its file.
    void WriteVirtualBlock(int v, int first, int samples);
    // The record on disk brought up to the samples written so far.
    void Checkpoint();
    // A checkpoint when a block was completed or kCheckpointMs have passed.
    void CheckpointIfDue();
    bool CompleteFiles();
    void Message(const std::string& text, const std::string& caption, MsgIcon icon);
    void CloseAll();

    CInstrument& m_instrument;
    SampleRunSettings m_settings;
    CSampleLoopHost* m_pHost;
    CSampleLoopHost m_defaultHost;
    CLevelGate* m_pGate;
    CVirtualChannelSource* m_pVirtuals;
    const int m_nRunNumber;

    int m_nChannels = 0;    // active positions
    int m_nFrameBytes = 0;  // 2 per position
    int m_nDecimation = 1;  // M
    int m_nInGroup = 0;     // m: frames of the current group
    int m_nMeasureSamples = 0;
    int m_nVirtual = 0;

    // Working buffers, allocated by OpenFiles.
    std::vector<uint8_t> m_frameBuffer;  // tail + one read
    int m_nTail = 0;
    std::vector<float> m_decoded;
    std::vector<float> m_zero;
    std::vector<int16_t> m_constantCounts;
    void TakePendingConstants();
    void ApplyJudgePulseData();  // the threshold in counts from the volts
    std::mutex m_constantLock;                 // guards m_pendingConstant
    std::vector<float> m_pendingConstant;
    std::atomic<bool> m_bConstantsPending{false};
    std::atomic<float> m_fPendingJudge{0.0f};
    // Under m_constantLock: the texts for the project file, once set.
    bool m_bJudgeTextsSet = false;
    std::string m_strJudgeText, m_strRateText;
    std::atomic<bool> m_bJudgePending{false};
    std::vector<int16_t> m_cur;
    std::vector<int16_t> m_staged;  // position-major, one block per position
    int m_nStaged = 0;
    std::vector<float> m_eu;        // position-major blocks (with virtual channels)
    std::vector<float*> m_euRows;
    std::vector<float> m_vres;      // virtual-channel result blocks
    std::vector<float*> m_vresRows;
    std::vector<int> m_alarmPosition;  // position of the alarm channel, by channel

    std::vector<CFile> m_files;
    std::vector<CFile> m_virtualFiles;
    CBookmarkFile m_bookmarks;
    CLiveAlarms m_liveAlarms;
    bool m_bFilesOpen = false;
    bool m_bDeviceOpen = false;

    // State of the run.
    int m_nTotalDataCount = 0;
    int m_nCurrentBlock = 0;
    int m_nTaken = 0;       // n
    int m_nSinceBlock = 0;
    int m_nTorsionCount = 0;
    int m_nPrevPulse = 0;
    bool m_bArmed = false;
    bool m_bTriggered = false;
    bool m_bLastTriggerTest = false;
    bool m_bGateNew = false;
    int m_nPulsePosition = -1;
    int m_nDirectionPosition = -1;
    float m_fPulseThreshold = 0.0f;
    bool m_bDataRecorded = false;
    bool m_bFileError = false;
    bool m_bStopForFileError = false;
    int64_t m_nFramesRead = 0;
    int64_t m_nFramesDropped = 0;
    // Checkpoints: the count on disk, the clock of the last one, the
    // virtual samples of the current block already in their files, and a
    // block completed since the last one.
    std::atomic<int> m_nCheckpointed{0};
    std::atomic<int> m_nCheckpoints{0};
    int64_t m_nLastCheckpointMs = 0;
    int m_nVirtualWritten = 0;
    bool m_bBlockCompleted = false;
    std::atomic<bool> m_bRestartRequest{false};
};
