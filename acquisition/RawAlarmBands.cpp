#include "acquisition/RawAlarmBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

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

namespace {

// Sets of the value before the counts factor (v = raw count x factor) as at
// most two intervals; an infinite end is the channel's range end.
struct Interval {
    double lo, hi;
};
constexpr double kInf = std::numeric_limits<double>::infinity();

// Where a v^2 + b v + e > 0 (sign +1) or < 0 (sign -1).
std::vector<Interval> WhereSign(double a, double b, double e, int sign) {
    // q(v) of the wanted sign, with q's leading coefficients made to match:
    // -q > 0 is q < 0.
    if (sign < 0) a = -a, b = -b, e = -e;
    if (std::fabs(a) < 1e-9) {
        if (b > 0.0) return {{-e / b, kInf}};
        if (b < 0.0) return {{-kInf, -e / b}};
        if (e > 0.0) return {{-kInf, kInf}};
        return {};
    }
    const double d = b * b - 4.0 * a * e;
    if (d <= 0.0) {
        // No sign change: everywhere when the parabola opens upwards.
        if (a > 0.0) return {{-kInf, kInf}};
        return {};
    }
    const double r1 = (-b - std::sqrt(d)) / (2.0 * a), r2 = (-b + std::sqrt(d)) / (2.0 * a);
    const double lo = std::min(r1, r2), hi = std::max(r1, r2);
    if (a > 0.0) return {{hi, kInf}, {-kInf, lo}};
    return {{lo, hi}};
}

// The (high, low) raw pairs of the intervals: the one that reaches the
// higher counts first; one interval fills both pairs, none leaves them
// empty.
void ToPairs(const Conversion& k, const std::vector<Interval>& where, int16_t pairs[4]) {
    std::vector<std::pair<int16_t, int16_t>> raw;
    for (const Interval& i : where) {
        int16_t a = ToRaw(k, i.lo), b = ToRaw(k, i.hi);
        if (k.factor < 0.0) std::swap(a, b);  // more v is fewer counts
        raw.emplace_back(b, a);
    }
    std::sort(raw.begin(), raw.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    if (raw.empty()) raw.emplace_back(0, 0);
    if (raw.size() == 1) raw.push_back(raw.front());
    pairs[0] = raw[0].first, pairs[1] = raw[0].second;
    pairs[2] = raw[1].first, pairs[3] = raw[1].second;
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

    // Above the upper limit: a v^2 + b v + c - U > 0; below the lower one:
    // a v^2 + b v + c - L < 0. A falling or bending conversion turns the
    // bands round.
    ToPairs(k, WhereSign(k.a, k.b, k.c - upper, +1), bands);
    ToPairs(k, WhereSign(k.a, k.b, k.c - lower, -1), bands + 4);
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
