/*
 * Records one run: Begin checks the settings, opens the device and creates the files, and Run then
 * reads byte blocks, cuts them into frames, decodes them and passes one frame of each decimation
 * group through KeptFrameStep. That step decides whether the frame is written and feeds the
 * virtual channels, level gate, alarms and host. Written samples wait in m_staged until a full
 * block or a checkpoint sends them to the files, and m_nTotalDataCount is the count that file
 * offsets, headers and bookmarks refer to. Other threads reach the run through request flags,
 * which are taken up between two frames. Run always finishes with EndSequence, which completes the
 * files and closes the device.
 */
#include "acquisition/CSampleRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

#include "acquisition/AlarmSettings.h"
#include "acquisition/CInstrument.h"
#include "acquisition/CLevelGate.h"
#include "acquisition/DeviceCommands.h"
#include "acquisition/RawAlarmBands.h"
#include "model/CProjectFile.h"
#include "model/CProjectFolder.h"
#include "model/RunState.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace {

constexpr int kBlock = kDataFileBlockSamples;

// Clamps where a plain cast would wrap: 40000 becomes 32767, not -25536.
int16_t SaturateInt16(int64_t v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(v);
}

// A value as a whole number of counts toward zero; what is no number counts 0.
int64_t TruncCounts(double v) {
    // The limit of 1e9 keeps the result within an int as well, which Setup relies on for the
    // measuring samples. -3.7 becomes -3.
    if (!std::isfinite(v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int64_t>(std::trunc(v));
}

// The position of a channel in the active list, or -1.
int PositionOf(int channel, int channels) {
    if (channel < 0 || channel >= kMaxChannels) return -1;
    const int p = g_streamIndex[channel];
    // An index entry counts only when g_channelList names the same channel at that place, so a
    // leftover entry of another channel list gives -1.
    if (p < 0 || p >= channels || g_channelList[p] != channel) return -1;
    return p;
}

std::atomic<int> g_nLastRunNumber{0};

}  // namespace

// The run number is raised atomically and starts at 1, so no two recorders of one process share
// it; the host gets it with each kept frame.
CSampleRecorder::CSampleRecorder(CInstrument& instrument, const SampleRunSettings& settings,
                                 CSampleLoopHost* host, CLevelGate* gate,
                                 CVirtualChannelSource* virtuals)
    : m_instrument(instrument),
      m_settings(settings),
      m_pHost(host ? host : &m_defaultHost),
      m_pGate(gate),
      m_pVirtuals(virtuals),
      m_nRunNumber(++g_nLastRunNumber) {}

CSampleRecorder::~CSampleRecorder() { CloseAll(); }

// How many device frames make one kept frame: 50 gives 4, 60 gives 3 and 300 gives 1. The extra
// 0.001 absorbs float rounding: 1.6 is stored slightly too large, and 200 / 1.6 would truncate to
// 124 in place of 125. Zero, negative and NaN give 0, which CheckSettings refuses.
int CSampleRecorder::DecimationFactor(float f) {
    if (!(f > 0.0f)) return 0;
    const double m = std::trunc(200.001 / static_cast<double>(f));
    if (m < 1.0) return 1;
    if (m > 200.0) return 200;
    return static_cast<int>(m);
}

std::string CSampleRecorder::DataFilePath(int position) const {
    return GetChannelDataFilePath(m_settings.projectDir, m_settings.projectName,
                                  g_channelList[position]);
}

std::string CSampleRecorder::VirtualFilePath(int v) const {
    return JoinPath(m_settings.projectDir,
                    m_settings.projectName + StrFormat("_V%03d", v + 1) + ".vir");
}

// For messages given while a run is under way or ending; the steps of Begin show theirs directly
// with VQMessageBox.
void CSampleRecorder::Message(const std::string& text, const std::string& caption, MsgIcon icon) {
    try {
        m_pHost->ShowMessage(text, caption, icon);
    } catch (...) {
        // A report that fails must not keep the run from ending.
    }
}

bool CSampleRecorder::CheckSettings() {
    if (DecimationFactor(m_settings.sampleFrequency) <= 0) {
        VQMessageBox(kBadFrequencyText, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    if (g_channelCount <= 0 || g_channelCount > kMaxChannels) return false;
    return true;
}

bool CSampleRecorder::OpenDevice() {
    // The start frame carries the bands; the limits may have changed since
    // the last start.
    UpdateRawAlarmBands();
    // Read size and channel count are set before Open, together with the bands updated above.
    m_instrument.m_nReadSize = kReadBytes;
    m_instrument.m_nChannelCount = g_channelCount;
    const int r = m_instrument.Open(0);
    if (r != 0) {
        VQMessageBox(m_instrument.GetErrorText(r), MsgButtons::Ok, MsgIcon::None);
        m_instrument.Close();
        return false;
    }
    // Set only on success. The later steps of Begin look at it to know whether they must close the
    // device when they fail.
    m_bDeviceOpen = true;
    return true;
}

bool CSampleRecorder::WriteProjectFile() {
    if (m_settings.projectFile.empty()) return true;
    MakeDirs(m_settings.projectDir);
    ProjectFileData data = m_settings.project;
    // The counts start at 0, so until the first checkpoint the project file claims no samples.
    // Without a project file path the step counts as done.
    data.m_nTotalDataCount = 0;
    data.m_nCurrentBlock = 0;
    data.m_nDataBlockCount = 0;
    if (!CProjectFile::Write(m_settings.projectFile, data)) {
        VQMessageBox("无法保存项目文件：" + m_settings.projectFile, MsgButtons::Ok, MsgIcon::Error);
        if (m_bDeviceOpen) m_instrument.Close();
        m_bDeviceOpen = false;
        return false;
    }
    return true;
}

// Allocates every buffer first and creates the files afterwards, so that missing memory is found
// before any existing data file is replaced.
bool CSampleRecorder::OpenFiles() {
    m_nChannels = g_channelCount;
    m_nFrameBytes = 2 * m_nChannels;
    m_nDecimation = DecimationFactor(m_settings.sampleFrequency);
    m_nVirtual = m_pVirtuals ? std::max(0, m_pVirtuals->Count()) : 0;
    // Every failure from here on leaves through this: it reports, closes the files opened so far
    // and the device, and returns false for Begin to pass on.
    auto fail = [&](const std::string& text) {
        VQMessageBox(text, MsgButtons::Ok, MsgIcon::Error);
        CloseAll();
        if (m_bDeviceOpen) m_instrument.Close();
        m_bDeviceOpen = false;
        return false;
    };
    if (m_nChannels <= 0 || m_nDecimation <= 0) return fail(kBadFrequencyText);
    try {
        const size_t ch = static_cast<size_t>(m_nChannels);
        // A read goes in behind the tail of the last one. The tail is always shorter than one
        // frame, so kReadBytes plus two frames is enough.
        m_frameBuffer.assign(static_cast<size_t>(kReadBytes + 2 * m_nFrameBytes), 0);
        m_decoded.assign(kReadBytes / 2 + 2 * ch, 0.0f);
        m_zero.assign(ch, 0.0f);
        m_constantCounts.assign(ch, 0);
        m_cur.assign(ch, 0);
        // One row of kBlock samples per channel, so that a channel's staged samples lie in one
        // piece for its file.
        m_staged.assign(ch * kBlock, 0);
        if (m_nVirtual > 0) {
            m_eu.assign(ch * kBlock, 0.0f);
            m_euRows.resize(ch);
            for (size_t k = 0; k < ch; ++k) m_euRows[k] = m_eu.data() + k * kBlock;
            m_vres.assign(static_cast<size_t>(m_nVirtual) * kBlock, 0.0f);
            m_vresRows.resize(static_cast<size_t>(m_nVirtual));
            for (int v = 0; v < m_nVirtual; ++v)
                m_vresRows[static_cast<size_t>(v)] = m_vres.data() + static_cast<size_t>(v) * kBlock;
        }
        m_files.clear();
        m_files.resize(ch);
        m_virtualFiles.clear();
        m_virtualFiles.resize(static_cast<size_t>(m_nVirtual));
    } catch (const std::bad_alloc&) {
        return fail(kMemoryText);
    }

    MakeDirs(m_settings.projectDir);
    DataFileSampling sampling = m_settings.header;
    sampling.SampleFrequency = m_settings.sampleFrequency;
    sampling.TotalDataCount = 0;
    sampling.DataBlockCount = 0;
    for (int k = 0; k < m_nChannels; ++k) {
        const std::string path = DataFilePath(k);
        if (FileExists(path)) ClearReadOnlyAttribute(path);
        // Recording over a project replaces its data: an old, longer record
        // must not show through behind the new one.
        CFile& f = m_files[static_cast<size_t>(k)];
        DataFileHeader h;
        CoefficientBlock b;
        // The order of the chain matters: header, coefficients, then the seek to where the samples
        // start. FlushStaged only appends at the file's current position.
        if (!f.Open(path, CFile::modeCreate | CFile::modeReadWrite) ||
            !BuildDataFileHeader(&h, &b, g_channelList[k], sampling) || !f.Write(&h, sizeof h) ||
            !f.Write(&b, sizeof b) || !f.Seek(kDataFileHeaderArea))
            return fail(kOpenFileErrorText + path);
    }
    for (int v = 0; v < m_nVirtual; ++v) {
        const std::string path = VirtualFilePath(v);
        if (FileExists(path)) ClearReadOnlyAttribute(path);
        if (!m_pVirtuals->IsComputed(v)) {
            // The file of an earlier recording would pass for this one's.
            if (FileExists(path) && !RemoveFile(path)) return fail(kOpenFileErrorText + path);
            // The closed entry stays in m_virtualFiles, so that index v keeps matching its
            // channel; later steps skip it by IsOpen.
            continue;
        }
        CFile& f = m_virtualFiles[static_cast<size_t>(v)];
        // Zeros hold the header's place until WriteHeaders is called at a checkpoint or at the
        // end.
        const char zeros[sizeof(DataFileHeader)] = {};
        if (!f.Open(path, CFile::modeCreate | CFile::modeReadWrite) || !f.Write(zeros, sizeof zeros) ||
            !f.Seek(kDataFileHeaderArea))
            return fail(kOpenFileErrorText + path);
    }
    // A bookmark file that can't be made costs the bookmarks, not the run.
    m_bookmarks.Begin(CBookmarkFile::PathFor(m_settings.projectDir, m_settings.projectName));
    m_bFilesOpen = true;
    return true;
}

// The steps run in this order and stop at the first failure, each one undoing what was opened
// before it. The sampling flags change only when all have succeeded.
bool CSampleRecorder::Begin() {
    if (!CheckSettings() || !OpenDevice() || !WriteProjectFile() || !OpenFiles()) return false;
    g_bSampling = true;
    g_bPaused = false;
    return true;
}

// Writes no staged samples, so CompleteFiles must come first if they are to be kept. EndSequence
// calls this as well, for files left open when CompleteFiles throws.
void CSampleRecorder::CloseAll() {
    for (CFile& f : m_files) f.Close();
    for (CFile& f : m_virtualFiles) f.Close();
    if (m_bookmarks.IsOpen()) m_bookmarks.Finish();
    m_bFilesOpen = false;
}

// Gives the run its starting state. It needs m_nChannels and the buffers from OpenFiles, and must
// be done before the first read.
void CSampleRecorder::Setup() {
    for (int k = 0; k < m_nChannels; ++k) {
        const int c = g_channelList[k];
        const ChannelRecord& r = g_ChannelTable[c];
        // The zero in force is the accepted one, the zero file's: a zero the
        // user refused, or one only measured, is never taken off.
        m_zero[static_cast<size_t>(k)] = static_cast<float>(r.zeroValue);
        // The engineering-unit constants are added as counts of the channel.
        m_constantCounts[static_cast<size_t>(k)] = SaturateInt16(
            TruncCounts(static_cast<double>(m_settings.channelConstant[k]) / r.strainPerCount));
    }
    m_nPulsePosition = PositionOf(m_settings.pulseChannel, m_nChannels);
    m_nDirectionPosition = PositionOf(m_settings.directionChannel, m_nChannels);
    ApplyJudgePulseData();
    // 50 Hz over 10 seconds gives 500 samples.
    m_nMeasureSamples = static_cast<int>(TruncCounts(static_cast<double>(m_settings.sampleFrequency) *
                                                     m_settings.measureTimeSeconds));
    m_nTail = 0;
    m_nInGroup = 0;
    m_nTotalDataCount = m_nCurrentBlock = m_nTaken = m_nSinceBlock = 0;
    m_nTorsionCount = m_nPrevPulse = 0;
    m_bArmed = m_bTriggered = m_bLastTriggerTest = m_bGateNew = false;
    m_nStaged = 0;
    m_nCheckpointed = 0;
    m_nCheckpoints = 0;
    m_nVirtualWritten = 0;
    m_bBlockCompleted = false;
    m_nLastCheckpointMs = GetClock().NowMs();
    // The alarm flags are global and would otherwise carry the alarms of an earlier run into this
    // one.
    std::memset(g_alarmFlags, 0, sizeof g_alarmFlags);
    std::memset(g_limitAlarmFlags, 0, sizeof g_limitAlarmFlags);
    std::memset(g_mutationAlarmFlags, 0, sizeof g_mutationAlarmFlags);
    m_liveAlarms.Start(m_nChannels, m_settings.breakInterval, m_settings.sampleFrequency);
}

// EndSequence stands outside the try block, so the device is stopped and the files are completed
// after an exception too.
void CSampleRecorder::Run() {
    if (m_bFilesOpen) {
        try {
            Setup();
            m_pHost->OnSamplingStarted();
            m_instrument.Start(m_settings.sampleFrequency);
            GetClock().SleepMs(100);
            ReadLoop();
        } catch (const std::bad_alloc&) {
            Message(kMemoryText, "", MsgIcon::Information);
        } catch (...) {
            Message(kExceptionText, "", MsgIcon::Error);
        }
    }
    EndSequence();
}

void CSampleRecorder::ReadLoop() {
    int emptyMs = 0;  // waited since the last read that brought data
    while (g_bSampling && !m_bStopForFileError) {
        uint32_t bytes = 0;
        const bool ok =
            m_instrument.ReadSamples(m_frameBuffer.data() + m_nTail, kReadBytes, &bytes);
        // A failed read and an empty one are treated alike: both are polled again until the waits
        // add up to kNoDataMs. With 1000 and a poll of 10, the 101st empty read in a row would end
        // the run.
        if (!ok || bytes == 0) {
            if (emptyMs >= kNoDataMs) {
                Message(kNoDataText, kNoDataCaption, MsgIcon::Error);
                return;
            }
            GetClock().SleepMs(kPollMs);
            emptyMs += kPollMs;
            continue;
        }
        emptyMs = 0;
        // The bytes already lie in m_frameBuffer behind the tail, so a null pointer tells
        // ProcessRead that nothing needs copying.
        ProcessRead(nullptr, static_cast<int>(std::min<uint32_t>(bytes, kReadBytes)));
        if (m_nTaken > 0 && !(g_bPaused && g_bSampling)) m_pHost->OnReadDone(m_nTaken);
    }
}

// Turns the tail and the new bytes into whole frames and keeps what is left over. With 4 channels
// a frame has 8 bytes: a tail of 3 and a read of 50 make 6 frames and a new tail of 5.
void CSampleRecorder::ProcessRead(const uint8_t* bytes, int n) {
    if (n <= 0 || m_nFrameBytes <= 0) return;
    if (n > kReadBytes) n = kReadBytes;
    uint8_t* buffer = m_frameBuffer.data();
    if (bytes) std::memcpy(buffer + m_nTail, bytes, static_cast<size_t>(n));
    const int total = m_nTail + n;
    const int frames = total / m_nFrameBytes;
    const int tail = total % m_nFrameBytes;
    m_nFramesRead += frames;
    if (g_bPaused && g_bSampling) {
        // Paused: whole frames are dropped and an incomplete one is kept, so
        // the stream stays aligned on its frames when the run goes on.
        m_nFramesDropped += frames;
    } else if (frames > 0) {
        float* decoded = m_decoded.data();
        m_instrument.Decode(m_nChannels, frames, m_zero.data(), buffer, decoded);
        for (int s = 0; s < frames; ++s) {
            // The last frame of each group is kept: at a decimation of 4 these are frames 4, 8,
            // 12. m_nInGroup lives on between reads, so groups may span them.
            if (++m_nInGroup < m_nDecimation) continue;
            m_nInGroup = 0;
            // Once the run is to end, the remaining frames of this read are dropped.
            if (!KeptFrameStep(decoded, frames, s)) break;
        }
    }
    // When no whole frame has arrived yet, source and target are the same place, which memmove
    // allows.
    if (tail > 0) std::memmove(buffer, buffer + static_cast<size_t>(frames) * m_nFrameBytes, tail);
    m_nTail = tail;
    // A run that is ending completes its files at once instead.
    if (g_bSampling) CheckpointIfDue();
}

bool CSampleRecorder::CheckChannelTrigger(const int16_t* cur) const {
    for (int k = 0; k < m_nChannels; ++k) {
        if (!m_settings.triggerOn[k]) continue;
        if (std::fabs(RawToEU(cur[k], g_channelList[k])) > m_settings.triggerValue[k]) return true;
    }
    return false;
}

// Starts the record again inside the open files. They are rewound but not shortened; CompleteFiles
// later cuts off what the old record leaves behind the new one.
void CSampleRecorder::Restart() {
    m_nTorsionCount = 0;
    m_nTotalDataCount = 0;
    m_nTaken = 0;
    m_nSinceBlock = 0;
    m_nCurrentBlock = 0;
    // What is staged belongs to the record being discarded.
    m_nStaged = 0;
    m_nVirtualWritten = 0;
    for (CFile& f : m_files)
        if (!f.Seek(kDataFileHeaderArea)) m_bFileError = true;
    for (CFile& f : m_virtualFiles)
        if (f.IsOpen() && !f.Seek(kDataFileHeaderArea)) m_bFileError = true;
    // Comes last, when the counters are already 0 again.
    m_pHost->OnRestart();
}

// Appends the staged samples of each channel to its file, at the position left by the last write
// or by Checkpoint's seek. After a failure the other channels are still written, and
// m_bStopForFileError makes ReadLoop end the run.
void CSampleRecorder::FlushStaged() {
    if (m_nStaged <= 0) return;
    // Straight to the operating system: no sample waits in a second buffer
    // behind the staged block.
    for (int k = 0; k < m_nChannels; ++k) {
        CFile& f = m_files[static_cast<size_t>(k)];
        if (!f.Write(m_staged.data() + static_cast<size_t>(k) * kBlock,
                     static_cast<size_t>(m_nStaged) * 2) ||
            !f.Flush()) {
            m_bFileError = true;
            m_bStopForFileError = true;
        }
    }
    m_nStaged = 0;
}

// Writes part of the current virtual block, counted from `first`, and seeks to its own place each
// time.
void CSampleRecorder::WriteVirtualBlock(int v, int first, int samples) {
    if (samples <= 0 || m_nTotalDataCount <= 0) return;
    CFile& f = m_virtualFiles[static_cast<size_t>(v)];
    if (!f.IsOpen()) return;  // a channel left out of the recording
    // The block that holds the newest written sample.
    const int64_t block = (m_nTotalDataCount - 1) / kBlock;
    // For example, 2500 samples lie in block 2; first = 300 is then sample 2348, 9392 bytes behind
    // the header area.
    const int64_t at = kDataFileHeaderArea + int64_t(4) * (block * kBlock + first);
    if (!f.Seek(at) ||
        !f.Write(m_vresRows[static_cast<size_t>(v)] + first, static_cast<size_t>(samples) * sizeof(float)) ||
        !f.Flush())
        m_bFileError = true;
}

void CSampleRecorder::CheckpointIfDue() {
    if (!m_bFilesOpen || !m_settings.saveToFile) return;
    // A completed block is saved at once; a partial one only if samples came since the last
    // checkpoint and kCheckpointMs has passed.
    if (!m_bBlockCompleted && m_nTotalDataCount == m_nCheckpointed) return;
    const int64_t now = GetClock().NowMs();
    if (!m_bBlockCompleted && now - m_nLastCheckpointMs < kCheckpointMs) return;
    m_nLastCheckpointMs = now;
    Checkpoint();
}

// Makes the files on disk readable up to the current sample while the run goes on. Samples come
// first and the counts that refer to them after, so an interruption in between leaves counts that
// are too small rather than too large.
void CSampleRecorder::Checkpoint() {
    m_bBlockCompleted = false;
    FlushStaged();
    // Samples that did not reach their files must not be counted on disk.
    if (m_bStopForFileError) return;
    const int total = m_nTotalDataCount;
    const int blocks = total / kBlock;
    const int rest = total % kBlock;
    // Only the values added since the last checkpoint of this block are written: with 300 in the
    // block and 100 written, 200 values go out from index 100.
    if (m_nVirtual > 0 && rest > m_nVirtualWritten) {
        for (int v = 0; v < m_nVirtual; ++v) WriteVirtualBlock(v, m_nVirtualWritten, rest - m_nVirtualWritten);
        m_nVirtualWritten = rest;
    }
    // The headers in place, through the open files, which then go on at the
    // end of their samples.
    DataFileSampling sampling = m_settings.header;
    sampling.SampleFrequency = m_settings.sampleFrequency;
    sampling.TotalDataCount = total;
    sampling.DataBlockCount = blocks;
    const int64_t dataEnd = kDataFileHeaderArea + int64_t(2) * total;
    for (int k = 0; k < m_nChannels; ++k) {
        CFile& f = m_files[static_cast<size_t>(k)];
        DataFileHeader h;
        CoefficientBlock b;
        if (!BuildDataFileHeader(&h, &b, g_channelList[k], sampling) || !f.Seek(0) ||
            !f.Write(&h, sizeof h) || !f.Write(&b, sizeof b) || !f.Flush())
            m_bFileError = true;
        // Without the return to the end of the samples, the next FlushStaged would write right
        // behind the header fields. So this failure stops the run, while a failed header write is
        // only remembered.
        if (!f.Seek(dataEnd)) {
            m_bFileError = true;
            m_bStopForFileError = true;
        }
    }
    if (m_pVirtuals && m_nVirtual > 0)
        m_pVirtuals->WriteHeaders(m_settings.projectName, m_settings.projectDir, total);
    if (!m_settings.projectFile.empty()) {
        ProjectFileData data = m_settings.project;
        data.m_nTotalDataCount = total;
        data.m_nCurrentBlock = blocks;
        data.m_nDataBlockCount = blocks;
        if (!CProjectFile::Write(m_settings.projectFile, data)) m_bFileError = true;
    }
    // Last: the bookmarks, every one of which lies inside the counted record.
    if (m_bookmarks.IsOpen()) m_bookmarks.Checkpoint();
    m_nCheckpointed = total;
    ++m_nCheckpoints;
}

// May be called during a run: the values are copied under the lock, and the flag is raised after
// that, so the frame step that sees it finds them. A second call before then replaces the first.
void CSampleRecorder::SetChannelConstants(const float* constants, int count) {
    if (!constants || count <= 0) return;
    {
        std::lock_guard<std::mutex> lock(m_constantLock);
        m_pendingConstant.assign(constants, constants + std::min(count, kMaxChannels));
    }
    m_bConstantsPending = true;
}

void CSampleRecorder::ApplyJudgePulseData() {
    const float pulseVpc =
        m_nPulsePosition >= 0 ? g_ChannelTable[m_settings.pulseChannel].voltsPerCount : 0.0f;
    // The same conversion as in playback: a setting of 2.5 at 0.5 per count gives a threshold of
    // 5000 counts.
    m_fPulseThreshold = m_settings.judgePulseData * 1000.0f / pulseVpc;
}

void CSampleRecorder::SetJudgePulseData(float volts) {
    // The value is stored before the flag is raised; KeptFrameStep applies it before its next
    // pulse test.
    m_fPendingJudge = volts;
    m_bJudgePending = true;
}

// The number takes effect in the running detector, while both texts wait under the lock until
// CompleteFiles puts them into the project file.
void CSampleRecorder::SetPulseJudgement(const std::string& judgePulseData, const std::string& setRate) {
    {
        std::lock_guard<std::mutex> lock(m_constantLock);
        m_bJudgeTextsSet = true;
        m_strJudgeText = judgePulseData;
        m_strRateText = setRate;
    }
    SetJudgePulseData(static_cast<float>(CAtof(judgePulseData)));
}

void CSampleRecorder::TakePendingConstants() {
    std::vector<float> constants;
    {
        std::lock_guard<std::mutex> lock(m_constantLock);
        // The swap keeps the lock short; the conversion runs without it.
        constants.swap(m_pendingConstant);
    }
    // Channels beyond the supplied values keep their constant.
    const int n = std::min<int>(m_nChannels, static_cast<int>(constants.size()));
    for (int k = 0; k < n && k < static_cast<int>(m_constantCounts.size()); ++k) {
        m_settings.channelConstant[k] = constants[static_cast<size_t>(k)];
        const ChannelRecord& r = g_ChannelTable[g_channelList[k]];
        m_constantCounts[static_cast<size_t>(k)] = SaturateInt16(
            TruncCounts(static_cast<double>(constants[static_cast<size_t>(k)]) / r.strainPerCount));
    }
}

// Carries one kept frame through the whole chain: requests, counts, pulse test, writing, virtual
// channels, gate, alarms, host, bookmark and block count. It returns false when no further frame
// is to be taken.
bool CSampleRecorder::KeptFrameStep(const float* decoded, int frames, int s) {
    // exchange reads and clears in one step, so a request made meanwhile is not lost. The restart
    // comes first, which makes this frame a candidate for the first of the new record.
    if (m_bRestartRequest.exchange(false)) Restart();
    if (m_bConstantsPending.exchange(false)) TakePendingConstants();
    if (m_bJudgePending.exchange(false)) {
        m_settings.judgePulseData = m_fPendingJudge;
        ApplyJudgePulseData();
    }

    int16_t* cur = m_cur.data();
    // Decoded values lie channel by channel, `frames` values each. The sum is clamped again: 32760
    // with a constant of 100 gives 32767.
    for (int k = 0; k < m_nChannels; ++k)
        cur[k] = SaturateInt16(TruncCounts(decoded[static_cast<size_t>(k) * frames + s]) +
                               m_constantCounts[static_cast<size_t>(k)]);

    // Pulse detector: every frame counts in tension/compression tests; in
    // torsion tests only a rise of at least the threshold since the last kept
    // frame, re-armed by a frame that does not rise above it.
    bool take = false, advance = false, showNew = false;
    // Read before the torsion count replaces this entry of cur further down, so the next
    // difference compares signal with signal.
    const int pulse = m_nPulsePosition >= 0 ? cur[m_nPulsePosition] : 0;
    const float d = static_cast<float>(pulse - m_nPrevPulse);
    m_nPrevPulse = pulse;
    // With a threshold of 500, the pulse values 0, 800, 1700, 1750 count once, at 800: the further
    // rise of 900 finds m_bArmed set, and the rise of 50 clears it.
    if ((!m_bArmed && d >= m_fPulseThreshold) || m_settings.measureMode == 0) {
        m_bArmed = true;
        m_pHost->OnPulse();
        take = advance = showNew = true;
    }
    if (d <= m_fPulseThreshold) m_bArmed = false;

    bool written = false;
    if (m_settings.saveToFile) {
        // The trigger is tested on every kept frame, taken or not, until it fires once; from then
        // on m_bTriggered stays set. The last test result is kept for the message in EndSequence.
        if (m_settings.channelTrigger && !m_bTriggered) {
            m_bLastTriggerTest = CheckChannelTrigger(cur);
            m_bTriggered = m_bLastTriggerTest;
        }
        if (take && (!m_settings.channelTrigger || m_bTriggered)) {
            if (m_settings.measureMode == 1 && m_nPulsePosition >= 0) {
                const float dir = m_nDirectionPosition >= 0
                                      ? cur[m_nDirectionPosition] *
                                            g_ChannelTable[m_settings.directionChannel].voltsPerCount
                                      : 0.0f;
                // The direction signal decides whether the count goes up or down; without a
                // direction channel dir is 0 and it goes up.
                m_nTorsionCount += dir < 2000.0f ? 1 : -1;
                // From here the pulse channel holds the count and not its signal: the file, the
                // virtual channels, the alarms and the host all see the count.
                cur[m_nPulsePosition] = static_cast<int16_t>(m_nTorsionCount);
            }
            const int at = m_nTotalDataCount % kBlock;
            if (m_nVirtual > 0 && at == 0) std::fill(m_eu.begin(), m_eu.end(), 0.0f);
            // The staged position and `at` differ after a checkpoint inside a block. If it flushed
            // at 300 samples, the next one has at = 300 but goes to staged position 0, and 724
            // more fill a 1024-sample block.
            int16_t* staged = m_staged.data() + m_nStaged;
            for (int k = 0; k < m_nChannels; ++k) staged[static_cast<size_t>(k) * kBlock] = cur[k];
            if (m_nVirtual > 0)
                for (int k = 0; k < m_nChannels; ++k)
                    m_euRows[static_cast<size_t>(k)][at] = cur[k];
            ++m_nStaged;
            ++m_nTotalDataCount;
            written = true;
            m_bGateNew = true;
            // Flushing at each block boundary keeps m_nStaged within kBlock, the length of a
            // staged row.
            if (m_nTotalDataCount % kBlock == 0) {
                FlushStaged();
                m_bBlockCompleted = true;
            }
        }
    }

    // Virtual channels: the newest sample of each block, once per written
    // sample; a completed block is written once.
    if (written && m_nVirtual > 0) {
        const int at = (m_nTotalDataCount - 1) % kBlock;
        m_pVirtuals->ComputeSample(m_euRows.data(), m_nChannels, at, m_vresRows.data());
        if (at == kBlock - 1) {
            // The whole block is written again, including values a checkpoint already saved, and
            // the saved count then starts at 0 for the next block.
            for (int v = 0; v < m_nVirtual; ++v) WriteVirtualBlock(v, 0, kBlock);
            m_nVirtualWritten = 0;
        }
    }

    // Level gate on the alarm channel's written samples.
    if (m_pGate && g_bAlarmSet && m_bGateNew) {
        const int p = PositionOf(g_nAlarmChannel, m_nChannels);
        if (p >= 0) {
            const int cls = m_pGate->Classify(RawToEU(cur[p], g_nAlarmChannel));
            // The device gets an output command only when Update returns true, not for each
            // sample. While g_bStopPending is set the gate is not updated at all.
            if (!g_bStopPending && m_pGate->Update(cls)) SetOutputState(m_instrument, cls);
        }
    }
    m_bGateNew = false;
    m_liveAlarms.Update(cur, m_nTotalDataCount);

    // m_nTaken is passed before it is raised, so it is the number of frames taken ahead of this
    // one. The pointers lead into buffers that the next frames overwrite.
    m_pHost->OnKeptFrame(KeptFrame{cur, m_nChannels, written, showNew, m_nTaken, m_nTotalDataCount,
                                   m_nRunNumber, m_nVirtual > 0 ? m_vresRows.data() : nullptr,
                                   m_nVirtual});

    if (g_bBookmarkRequest && m_bookmarks.Count() < kMaxBookmarks) {
        // A bookmark is the number of samples written so far, this frame included if it was
        // written.
        m_bookmarks.Add(m_nTotalDataCount);
        g_bBookmarkRequest = false;
    }

    if (advance) {
        ++m_nTaken;
        ++m_nSinceBlock;
    }
    // m_nSinceBlock prevents repeats: when frames that are not taken follow the last one of a
    // block, m_nTaken stays on the multiple and would report the same block end again.
    if (m_nTaken > 0 && m_nTaken % kBlock == 0 && m_nSinceBlock > 0) {
        m_nSinceBlock = 0;
        ++m_nCurrentBlock;
        m_pHost->OnBlockEnd(m_nCurrentBlock);
    }

    // Tested after each kept frame, so a measuring time of 500 samples stops at 500, even in the
    // middle of a read.
    if (m_settings.measureTime && m_nTotalDataCount >= m_nMeasureSamples) {
        g_bSampling = false;
        return false;
    }
    return !m_bStopForFileError;
}

// Brings the files to their final state: staged samples, a common length, virtual rest, project
// file, headers, and the sync to disk last. A failing step sets ok to false and the rest still
// runs, to save what can be saved.
bool CSampleRecorder::CompleteFiles() {
    if (!m_bFilesOpen) return true;
    bool ok = !m_bFileError;
    FlushStaged();
    // The record is what every file really holds: a write that failed
    // shortens it rather than leaving headers that claim missing samples.
    int64_t total = m_nTotalDataCount;
    for (CFile& f : m_files) {
        if (!f.Flush()) ok = false;
        const int64_t len = f.GetLength();
        // Two bytes a sample, with an odd byte ignored: 5001 bytes behind the header area hold
        // 2500 samples. The shortest file sets the total for all channels.
        const int64_t held = len >= kDataFileHeaderArea ? (len - kDataFileHeaderArea) / 2 : 0;
        if (held < total) {
            total = held;
            ok = false;
        }
    }
    m_nTotalDataCount = static_cast<int>(total);
    const int64_t dataEnd = kDataFileHeaderArea + 2 * total;
    for (CFile& f : m_files) {
        // Cuts each file to the common total, which also removes what a longer record before a
        // restart left behind.
        if (!f.SetLength(dataEnd)) ok = false;
        if (!f.Close()) ok = false;
    }

    const int rest = m_nTotalDataCount % kBlock;
    for (int v = 0; v < m_nVirtual; ++v) {
        CFile& f = m_virtualFiles[static_cast<size_t>(v)];
        if (!f.IsOpen()) continue;
        // The incomplete block is written from its first value, whatever a checkpoint saved of it.
        if (rest > 0) WriteVirtualBlock(v, 0, rest);
        if (!f.SetLength(kDataFileHeaderArea + int64_t(4) * m_nTotalDataCount)) ok = false;
        if (!f.Close()) ok = false;
    }
    if (m_bFileError) ok = false;
    if (m_bookmarks.IsOpen()) m_bookmarks.Finish();
    m_bFilesOpen = false;

    if (!m_settings.projectFile.empty()) {
        ProjectFileData data = m_settings.project;
        {
            // SetPulseJudgement may still be changing the texts on another thread. They go into
            // the project file only if they were set during this run.
            std::lock_guard<std::mutex> lock(m_constantLock);
            if (m_bJudgeTextsSet) {
                data.m_strJudgePulseData = m_strJudgeText;
                data.m_fJudgePulseData = static_cast<float>(CAtof(m_strJudgeText));
                data.m_strSetRate = m_strRateText;
                data.m_fSetRate = static_cast<float>(CAtof(m_strRateText));
            }
        }
        data.m_nTotalDataCount = m_nTotalDataCount;
        data.m_nCurrentBlock = RecordedBlocks();
        data.m_nDataBlockCount = RecordedBlocks();
        if (!CProjectFile::Write(m_settings.projectFile, data)) ok = false;
    }
    DataFileSampling sampling = m_settings.header;
    sampling.SampleFrequency = m_settings.sampleFrequency;
    sampling.TotalDataCount = m_nTotalDataCount;
    sampling.DataBlockCount = RecordedBlocks();
    // The final headers are written by path, after the files were closed and the total settled.
    for (int k = 0; k < m_nChannels; ++k) {
        DataFileHeader h;
        CoefficientBlock b;
        if (!BuildDataFileHeader(&h, &b, g_channelList[k], sampling) ||
            !WriteDataFileHeader(DataFilePath(k), h, b))
            ok = false;
    }
    if (m_pVirtuals && m_nVirtual > 0)
        m_pVirtuals->WriteHeaders(m_settings.projectName, m_settings.projectDir, m_nTotalDataCount);
    // Once, at the end (never per block): the record, its headers and the
    // project's files reach the disk before the stop is reported.
    if (!CProjectFolder{m_settings.projectDir, m_settings.projectName}.SyncToDisk()) ok = false;
    if (!ok) m_bFileError = true;
    return ok;
}

// Each step has its own try block, so a device or host that throws can't keep the later steps from
// running. The output is reset and sampling stopped before the files are completed; the device is
// closed only after that.
void CSampleRecorder::EndSequence() {
    try {
        if (m_pGate && m_pGate->GetState() != 0) {
            m_pGate->Reset();
            SetOutputState(m_instrument, 0);
        }
    } catch (...) {
    }
    try {
        GetClock().SleepMs(100);
        m_instrument.Stop();
        GetClock().SleepMs(100);
    } catch (...) {
    }
    // The last trigger test fired, yet no sample was written: the user is told why the record is
    // empty.
    if (m_bLastTriggerTest && m_settings.saveToFile && m_nTotalDataCount < 1)
        Message(kTriggeredNoDataText, "", MsgIcon::Error);

    bool ok = false;
    try {
        ok = CompleteFiles();
    } catch (...) {
        ok = false;
    }
    CloseAll();
    if (!ok) Message(kFileErrorText, "", MsgIcon::Error);
    m_bDataRecorded = true;

    try {
        m_pHost->OnSampleEnd();
    } catch (...) {
    }
    // Cleared here for runs that ended by themselves, such as after missing data or a file error,
    // where the flag may still be set.
    g_bSampling = false;
    g_bPaused = false;
    try {
        m_instrument.Close();
    } catch (...) {
    }
    m_bDeviceOpen = false;
    try {
        // The last report of the run, given once the flags are cleared and closing the device has
        // been tried.
        m_pHost->OnSampleStopped();
    } catch (...) {
    }
}
