/*
 * Runs balancing, zero measurement and channel set-up as blocking loops that report through the
 * context's callbacks. Zero clearing has two stages joined by g_zeroMean, g_zeroMin and g_zeroMax:
 * AcquireZero reads and decodes the stream and fills the tables, then AcceptZeroValues judges them
 * and sets zeroValue in g_ChannelTable. Channel lists hold global numbers while samples are stored
 * by stream position, and g_streamIndex translates between the two. The zero file is written last,
 * so it follows the accepted values.
 */
#include "acquisition/BalanceZero.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "acquisition/AlarmSettings.h"
#include "acquisition/CInstrument.h"
#include "acquisition/DeviceCommands.h"
#include "model/ChannelModel.h"
#include "model/RunState.h"
#include "model/ZeroFile.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {

void Status(const ZeroBalanceContext& context, const std::string& text) {
    if (context.status) context.status(text);
}

void Idle(const ZeroBalanceContext& context) {
    if (context.idle) context.idle();
}

bool IsTorsionDirection(const ZeroBalanceContext& context, int channel) {
    return context.measureMode == 1 && channel == context.directionChannel;
}

// Both numbers count from 1: channel 10 is shown as 2-3.
std::string InstrumentAndChannel(int c) { return StrFormat("%d-%d", c / 8 + 1, c % 8 + 1); }

// NaN and infinity become 0, because converting them to int is undefined; other values are cut
// towards zero, so -3.7 gives -3.
int Trunc(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(v));
}

}  // namespace

void BalanceChannels(CInstrument& instrument, const int* list, int count,
                     const ZeroBalanceContext& context) {
    const std::string text = "正在平衡通道，请等待...";
    Status(context, text);
    for (int i = 0; i < count; ++i) {
        const int c = list[i];
        Status(context, text + InstrumentAndChannel(c));
        Idle(context);
        SendBalanceCommand(instrument, c, IsTorsionDirection(context, c) ? 0 : 1);
        GetClock().SleepMs(10);
    }
    Status(context, "");
}

bool BalanceAll(CInstrument& instrument, const ZeroBalanceContext& context,
                const std::string& zeroFile) {
    std::vector<int> list(g_detectedChannels, g_detectedChannels + g_detectedChannelCount);
    BalanceChannels(instrument, list.data(), static_cast<int>(list.size()), context);
    for (ChannelRecord& r : g_ChannelTable) r.zeroValue = 0;
    return WriteZeroFile(zeroFile) == 1;
}

bool AcquireZero(CInstrument& instrument, const int* list, int count,
                 const ZeroBalanceContext& context) {
    const int channels = g_channelCount;
    instrument.m_nReadSize = 4096;
    instrument.m_nChannelCount = channels;
    g_bSampling = true;
    // Every way out clears the run state and closes the device.
    auto leave = [&](bool result) {
        Status(context, "");
        g_bSampling = false;
        instrument.Close();
        return result;
    };
    // Checked after the lambda exists, so that a bad count also clears g_bSampling; it keeps the
    // divisor frameBytes from being 0 as well.
    if (channels <= 0 || channels > kMaxChannels) return leave(false);

    const int r = instrument.Open(0);
    if (r != 0) {
        VQMessageBox(instrument.GetErrorText(r), MsgButtons::Ok, MsgIcon::None);
        return leave(false);
    }

    const int frameBytes = 2 * channels;
    std::vector<float> decoded, zero;
    std::vector<int16_t> values;
    std::vector<uint8_t> frameBuffer;
    try {
        // A block holds at most 4096 new bytes and a tail shorter than one frame, so one Decode
        // yields fewer than 2048 + channels values.
        decoded.assign(4096 / 2 + 2 * static_cast<size_t>(channels), 0.0f);
        // Offsets of 0 make Decode deliver plain counts, not values already reduced by an earlier
        // zero.
        zero.assign(static_cast<size_t>(channels), 0.0f);
        values.assign(static_cast<size_t>(channels) * kZeroFrames, 0);
        frameBuffer.assign(static_cast<size_t>(frameBytes) + 4096, 0);
    } catch (const std::bad_alloc&) {
        VQMessageBox("内存不足，请关闭部分程序或重新启动计算机", MsgButtons::Ok, MsgIcon::Information);
        return leave(false);
    }

    Status(context, "正在清除零点，请等待...");
    Idle(context);
    // The start frame of a zero acquisition names no alarm channel.
    const int32_t alarmSet = g_bAlarmSet;
    g_bAlarmSet = 0;
    instrument.Start(context.sampleFrequency);
    GetClock().SleepMs(100);
    g_bAlarmSet = alarmSet;

    int stored = 0, tail = 0, emptyReads = 0;
    bool gaveUp = false;
    while (stored < kZeroFrames) {
        uint32_t bytes = 0;
        Idle(context);
        const bool ok = instrument.ReadSamples(frameBuffer.data() + tail, 4096, &bytes);
        if (!ok || bytes == 0) {
            GetClock().SleepMs(50);
            // Only consecutive empty or failed reads count, as data resets the counter; ten of
            // them mean at least half a second of sleeping without data.
            if (++emptyReads >= kZeroMaxEmptyReads) {
                gaveUp = true;
                break;
            }
            continue;
        }
        emptyReads = 0;
        // The count is capped at the space offered to the read, so total stays within frameBuffer.
        const int total = tail + static_cast<int>(bytes > 4096 ? 4096 : bytes);
        const int frames = total / frameBytes;
        if (frames > 0) {
            instrument.Decode(channels, frames, zero.data(), frameBuffer.data(), decoded.data());
            // Decode packs each channel's samples with a stride of frames, while values has a
            // stride of kZeroFrames: sample s of position k moves from k * frames + s to k * 200 +
            // stored. Frames beyond the 200th are dropped.
            for (int s = 0; s < frames && stored < kZeroFrames; ++s, ++stored)
                for (int k = 0; k < channels; ++k)
                    values[static_cast<size_t>(k) * kZeroFrames + stored] =
                        static_cast<int16_t>(decoded[static_cast<size_t>(k) * frames + s]);
        }
        // A read may end inside a frame, and that rest must lead the next block or the channels
        // would shift. With 16 channels a frame has 32 bytes, so 100 bytes give 3 frames and a
        // tail of 4.
        tail = total % frameBytes;
        std::memmove(frameBuffer.data(), frameBuffer.data() + static_cast<size_t>(frames) * frameBytes,
                     static_cast<size_t>(tail));
    }
    instrument.Stop();
    // A failed run leaves before the tables are touched; the stop command has gone out in either
    // case.
    if (gaveUp) {
        VQMessageBox(kZeroFailedText, MsgButtons::Ok, MsgIcon::Warning);
        return leave(false);
    }
    // The tables describe this acquisition only.
    std::memset(g_zeroMean, 0, sizeof g_zeroMean);
    std::memset(g_zeroMin, 0, sizeof g_zeroMin);
    std::memset(g_zeroMax, 0, sizeof g_zeroMax);
    for (int i = 0; i < count; ++i) {
        const int c = list[i];
        if (c < 0 || c >= kMaxChannels) continue;
        const int p = g_streamIndex[c];
        // A channel outside the stream has no samples to measure.
        if (p < 0 || p >= channels) continue;
        const int16_t* v = values.data() + static_cast<size_t>(p) * kZeroFrames;
        int lo = v[0], hi = v[0];
        long long sum = 0;
        for (int s = 0; s < kZeroFrames; ++s) {
            lo = v[s] < lo ? v[s] : lo;
            hi = v[s] > hi ? v[s] : hi;
            sum += v[s];
        }
        g_zeroMax[c] = static_cast<float>(hi);
        g_zeroMin[c] = static_cast<float>(lo);
        // 0.005 is 1 / kZeroFrames and has to follow that constant; the mean is cut towards zero,
        // so a sum of 2500 gives 12.
        g_zeroMean[c] = static_cast<float>(std::trunc(static_cast<double>(sum) * 0.005));
    }
    return leave(true);
}

// A channel that AcquireZero skipped has 0 in all three tables, so with a positive adBase it gets
// zeroValue 0 without a question.
void AcceptZeroValues(const int* list, int count, const ZeroBalanceContext& context) {
    for (int i = 0; i < count; ++i) {
        const int c = list[i];
        if (c < 0 || c >= kMaxChannels) continue;
        ChannelRecord& r = g_ChannelTable[c];
        if (IsTorsionDirection(context, c)) {
            r.zeroValue = 0;
            continue;
        }
        // The window is whole again before the next question.
        Idle(context);
        // With an adBase of 8000 the limits are 4000 and 1000: extremes of 3000 and 4200 count as
        // too large, 100 and 1200 as unsteady, and 100 and 900 pass without a question.
        const int half = r.adBase / 2;
        const int eighth = r.adBase / 8;
        const std::string label = GetChannelLabel(c);
        if (std::abs(Trunc(g_zeroMax[c])) > half || std::abs(Trunc(g_zeroMin[c])) > half) {
            if (VQMessageBox(label + kZeroTooLargeText, MsgButtons::YesNo, MsgIcon::Question, std::string(),
                             IDNO) == IDYES)
                r.zeroValue = Trunc(g_zeroMean[c]);
        } else if (g_zeroMax[c] - g_zeroMin[c] > static_cast<float>(eighth)) {
            if (VQMessageBox(label + kZeroUnsteadyText, MsgButtons::YesNo, MsgIcon::Question, std::string(),
                             IDNO) == IDYES)
                r.zeroValue = Trunc(g_zeroMin[c]);
        } else {
            r.zeroValue = Trunc(g_zeroMin[c]);
        }
    }
}

bool ClearZero(CInstrument& instrument, const ZeroBalanceContext& context,
               const std::string& zeroFile) {
    std::vector<int> list(g_detectedChannels, g_detectedChannels + g_detectedChannelCount);
    if (!AcquireZero(instrument, list.data(), static_cast<int>(list.size()), context)) return false;
    // AcquireZero has closed the device by now, so it is not held open during the questions.
    AcceptZeroValues(list.data(), static_cast<int>(list.size()), context);
    return WriteZeroFile(zeroFile) == 1;
}

void InitHardware(CInstrument& instrument, const ZeroBalanceContext& context) {
    for (int i = 0; i < g_detectedChannelCount; ++i) {
        const int c = g_detectedChannels[i];
        Status(context, "正在设置通道参数" + InstrumentAndChannel(c) + "...");
        Idle(context);
        SendChannelCommand(instrument, c);
        GetClock().SleepMs(5);
    }
    Status(context, "");
}
