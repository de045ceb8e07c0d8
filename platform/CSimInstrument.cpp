/*
 * Turns configured signals into one instrument's sample bytes and decodes the command frames sent
 * to it. For output, EncodeFrame takes a count from Value, codes it with EncodeRaw and splits it
 * into two 7-bit bytes. For input, the static ParseFrame fills a SimFrame without touching an
 * instrument; the caller must check valid before passing it to an Apply method. Samples depend
 * only on the signal, the frame rate and k, so a frame made late has the same bytes.
 */
#include "platform/CSimInstrument.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Noise amplitudes are held below this, so that the range 2n + 1 of the draw
// stays far inside 64 bits whatever a signal says.
constexpr double kNoiseLimit = 1e15;
static_assert(CSimInstrument::kMaxRaw == static_cast<int>(CSimBusConfig::kMaxCount));

// A repeatable pseudo-random number of (seed, k): splitmix64.
uint64_t Mix(uint32_t seed, int64_t k) {
    // The seed sits in the upper half, so while k stays below 2^32 no two (seed, k) pairs start
    // from the same word.
    uint64_t z = (uint64_t(seed) << 32) ^ uint64_t(k);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool PaddingIsZero(const uint8_t* data, int from) {
    for (int i = from; i < 32; ++i)
        if (data[i] != 0) return false;
    return true;
}

// Module byte m + 0x80 (channels 0..3) or m + 0xA0 (channels 4..7).
bool ParseModuleByte(uint8_t m, SimFrame* f) {
    if (m >= 0x80 && m <= 0x8F) {
        f->slot = m - 0x80;
        f->half = 0;
        return true;
    }
    if (m >= 0xA0 && m <= 0xAF) {
        f->slot = m - 0xA0;
        f->half = 1;
        return true;
    }
    // Other bytes, 0x90 to 0x9F among them, leave slot and half untouched.
    return false;
}

}  // namespace

CSimInstrument::CSimInstrument(int slot, const SimSignal signals[8], double frameRate)
    : m_slot(slot), m_frameRate(frameRate) {
    for (int i = 0; i < 8; ++i) m_signals[i] = signals[i];
}

int CSimInstrument::Value(int i, int64_t k) const {
    const SimSignal& s = m_signals[i];
    const double A = s.amplitude, O = s.offset;
    const double t = s.frequency * static_cast<double>(k) / m_frameRate + s.phase / 360.0;
    // floor, unlike truncation, keeps the fraction of a cycle non-negative: a phase of -90 degrees
    // at k = 0 gives t = -0.25 and u = 0.75.
    const double u = t - std::floor(t);
    double v = O;
    switch (s.kind) {
        case SimSignalKind::Constant: v = O; break;
        case SimSignalKind::Sine: v = O + A * std::sin(2.0 * kPi * t); break;
        case SimSignalKind::Square: v = u < 0.5 ? O + A : O - A; break;
        case SimSignalKind::Triangle: v = O + A * (1.0 - 4.0 * std::fabs(u - 0.5)); break;
        case SimSignalKind::Ramp: v = O + A * (2.0 * u - 1.0); break;
        case SimSignalKind::Noise: {
            double magnitude = std::fabs(A);
            // The negated test also catches NaN, which fails every ordered comparison and becomes
            // 0 here.
            if (!(magnitude < kNoiseLimit)) magnitude = std::isnan(magnitude) ? 0.0 : kNoiseLimit;
            const long long range = std::llround(magnitude);
            long long r = 0;
            // An amplitude of 3 draws modulo 7 and subtracts 3, giving -3..3; zero skips the draw.
            if (range > 0)
                r = static_cast<long long>(Mix(s.seed, k) % uint64_t(2 * range + 1)) - range;
            v = O + static_cast<double>(r);
            break;
        }
    }
    // Must precede the clamp: NaN would pass both comparisons and reach llround.
    if (!std::isfinite(v)) return 0;
    if (v > kMaxRaw) return kMaxRaw;
    if (v < -kMaxRaw) return -kMaxRaw;
    return static_cast<int>(std::llround(v));
}

// Expects a value already clamped to 13 bits of magnitude. Negatives invert the magnitude: -1
// becomes 0x3FFE and -8191 becomes 0x2000. Zero takes the first branch, so the negative-zero
// pattern 0x3FFF is not produced.
uint16_t CSimInstrument::EncodeRaw(int value) {
    if (value >= 0) return static_cast<uint16_t>(value & 0x1FFF);
    return static_cast<uint16_t>(~static_cast<unsigned>(-value) & 0x3FFF);
}

void CSimInstrument::EncodeFrame(int64_t k, uint8_t out[kFrameBytes]) const {
    for (int i = 0; i < 8; ++i) {
        const uint16_t w = EncodeRaw(Value(i, k));
        const int q = i % 4;
        const int lowAt = 4 * q + (i < 4 ? 0 : 1);
        const int every = m_signals[i].overflowEvery;
        // Masked low bytes stay at or below 0x7F, so 0xBC cannot be mistaken for data. Frame 0 is
        // marked too whenever every is positive.
        out[lowAt] = (every > 0 && k % every == 0) ? 0xBC : static_cast<uint8_t>(w & 0x7F);
        out[lowAt + 2] = static_cast<uint8_t>((w >> 7) & 0x7F);
    }
}

void CSimInstrument::ApplyBalanceFrame(const SimFrame& f) {
    // Needs a valid balance frame, since the defaults of -1 would index before the array. Half 1
    // with bit 2 is channel 6.
    const int i = f.half * 4 + f.bit;
    ++m_balanceCount[i];
    m_balanceFlag[i] = f.balanceFlag;
}

// Sets kind and length before checking the contents, so a recognised but malformed frame still
// reports its length with valid false.
SimFrame CSimInstrument::ParseFrame(const uint8_t d[32]) {
    SimFrame f;
    switch (d[0]) {
        case 0x15:
            f.kind = SimFrameKind::Address;
            f.length = 12;
            f.offHigh = uint32_t(d[4]) | uint32_t(d[5]) << 8 | uint32_t(d[6]) << 16 |
                        uint32_t(d[7]) << 24;
            f.offLow24 = uint32_t(d[8]) | uint32_t(d[9]) << 8 | uint32_t(d[10]) << 16;
            f.valid = d[1] == 0 && d[2] == 0 && d[3] == 0 && d[11] == 0 && PaddingIsZero(d, 12);
            return f;
        case 0x7D:
            f.kind = SimFrameKind::Stop;
            f.length = 1;
            f.valid = PaddingIsZero(d, 1);
            return f;
        case 0x7E:
            f.kind = SimFrameKind::OutputState;
            f.length = 2;
            f.state = d[1];
            f.valid = d[1] <= 3 && PaddingIsZero(d, 2);
            return f;
        case 0x10:
            f.kind = SimFrameKind::Byte10;
            f.length = 1;
            f.valid = PaddingIsZero(d, 1);
            return f;
        case 0x08:
            f.kind = SimFrameKind::Byte08;
            f.length = 1;
            f.valid = PaddingIsZero(d, 1);
            return f;
        case 0x76: break;
        default: return f;
    }
    if (d[1] != 0x06) return f;
    switch (d[2]) {
        case 0x7C:
            f.kind = SimFrameKind::Start;
            f.length = 32;  // 23 bytes and the 9 alarm bytes appended to them
            f.alarmByte = d[5];
            for (int b = 0; b < 8; ++b)
                f.bands[b] = static_cast<int16_t>(d[6 + 2 * b] | d[7 + 2 * b] << 8);
            for (int b = 0; b < 9; ++b) f.alarmTail[b] = d[23 + b];
            // No padding check: the alarm bytes fill the frame to its 32nd byte.
            f.valid = d[3] == 0 && d[4] == 0 && d[22] == 0x7F;
            return f;
        case 0x71:
            f.kind = SimFrameKind::Query;
            f.length = 8;
            f.queryMode = d[4];
            f.valid = d[3] == 0 && d[5] == 0 && d[6] == 0 && d[7] == 0x7F && PaddingIsZero(d, 8);
            return f;
        case 0x72:
            f.kind = SimFrameKind::Channel;
            f.length = 8;
            f.gainWord = d[5];
            // Slot and half may be set although a later check fails; slot can reach 15 and is not
            // compared with the number of instruments here.
            f.valid = d[3] == 0xF4 && ParseModuleByte(d[4], &f) && d[6] == 0 && d[7] == 0x7F &&
                      PaddingIsZero(d, 8);
            return f;
        case 0x75: {
            f.kind = SimFrameKind::Balance;
            f.length = 9;
            const uint8_t D = d[5], E = d[6];
            for (int b = 0; b < 4; ++b)
                if (D == (1 << b)) f.bit = b;
            f.balanceFlag = E == 0;
            // D must have a single bit among the low four. Byte 7 is a checksum: module 0x81, D
            // 0x04 and E 0 give 0x67, for slot 1, channel 2.
            f.valid = d[3] == 0xE8 && ParseModuleByte(d[4], &f) && f.bit >= 0 &&
                      (E == 0 || E == D) && d[7] == (d[4] ^ D ^ E ^ 0xE2) && d[8] == 0x7F &&
                      PaddingIsZero(d, 9);
            return f;
        }
        default: return f;
    }
}
