#include "acquisition/RawAlarmBands.h"

#include <cmath>
#include <cstring>

#include "acquisition/AlarmSettings.h"
#include "model/ChannelModel.h"

namespace {

constexpr int16_t kTop = 8191;
constexpr int16_t kBottom = -8191;

struct Conversion {
    double a, b, c;
    double factor;  // engineering value per count before the quadratic
    double zero;
};

int16_t ToRaw(const Conversion& k, double x) {
    float v = static_cast<float>(x / k.factor + k.zero);
    // A zero factor or coefficient gives no finite count: such a limit lies
    // outside every count the channel can show.
    if (std::isnan(v)) return 0;
    ClampRawAlarmBand(v);
    return static_cast<int16_t>(std::trunc(v));
}

}  // namespace

void ComputeRawAlarmBands(const ChannelRecord& r, float upper, float lower, int16_t bands[8]) {
    Conversion k;
    const bool strain = r.kind == kKindStrain;
    k.a = strain ? 0.0 : r.quadA;
    k.b = r.quadB;
    k.c = strain ? 0.0 : r.quadC;
    k.factor = strain ? r.strainPerCount : (r.kind == kKindPulse ? 1.0 : r.voltsPerCount);
    k.zero = r.zeroValue;

    const double U = upper, L = lower;
    if (std::fabs(k.a) < 1e-9) {
        const int16_t v = ToRaw(k, -(k.c - U) / k.b);
        bands[0] = kTop, bands[1] = v;
        bands[2] = kTop, bands[3] = v;
    } else {
        const double d = k.b * k.b - 4.0 * k.a * (k.c - U);
        if (d > 0.0) {
            bands[0] = kTop, bands[1] = ToRaw(k, (std::sqrt(d) - k.b) / (2.0 * k.a));
            bands[2] = ToRaw(k, (-k.b - std::sqrt(d)) / (2.0 * k.a)), bands[3] = kBottom;
        } else {
            bands[0] = kTop, bands[1] = kBottom;
            bands[2] = kTop, bands[3] = kBottom;
        }
    }
    if (std::fabs(k.a) < 1e-9) {
        const int16_t v = ToRaw(k, -(k.c - L) / k.b);
        bands[4] = v, bands[5] = kBottom;
        bands[6] = v, bands[7] = kBottom;
    } else {
        const double d = k.b * k.b - 4.0 * k.a * (k.c - L);
        if (d > 0.0) {
            const int16_t hi = ToRaw(k, (std::sqrt(d) - k.b) / (2.0 * k.a));
            const int16_t lo = ToRaw(k, (-k.b - std::sqrt(d)) / (2.0 * k.a));
            bands[4] = hi, bands[5] = lo;
            bands[6] = hi, bands[7] = lo;
        } else {
            std::memset(bands + 4, 0, 4 * sizeof(int16_t));
        }
    }
    for (int p = 0; p < 4; ++p) ResetBandPairIfInverted(bands[2 * p], bands[2 * p + 1]);
}

void UpdateRawAlarmBands() {
    const int c = g_nAlarmChannel;
    if (c < 0 || c >= kMaxChannels) {
        std::memset(g_rawAlarmBands, 0, sizeof g_rawAlarmBands);
        return;
    }
    ComputeRawAlarmBands(g_ChannelTable[c], g_fAlarmUpperLimit, g_fAlarmLowerLimit,
                         g_rawAlarmBands);
}
