/*
 * Holds the global channel table with the active and detected channel sets, and the conversions
 * that work on them. A raw sample becomes a value through the per-count factors in its channel's
 * record, then a quadratic or a polynomial, then the data correction. UpdateDerivedFactors
 * computes those factors, so it has to run after rangeVoltage, adBase or strainFactor changes and
 * before samples are converted. The remaining functions are stateless helpers for labels, time and
 * font texts, smoothing and alarm bands.
 */
#include "model/ChannelModel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Numbers.h"
#include "platform/Text.h"

ChannelRecord g_ChannelTable[kMaxChannels];

// Indexed by active position and holding channel numbers, whereas g_streamIndex is indexed by the
// channel number itself.
int32_t g_channelList[kMaxChannels];
int32_t g_channelCount = 0;
int32_t g_projectInstrumentCount = 0;
int32_t g_instrumentSlots[kMaxInstruments];
int32_t g_streamIndex[kMaxChannels];
int32_t g_slotPresent[kMaxInstruments];

int32_t g_instrumentCount = 0;
int32_t g_detectedChannelCount = 0;
int32_t g_detectedSlots[kMaxInstruments];
int32_t g_detectedChannels[kMaxChannels];
int32_t g_detectedStreamIndex[kMaxChannels];

ChannelStats g_channelStats[kMaxChannels];
PendingCorrection g_PendingCorrection[kMaxChannels];
CorrectionCopy g_CorrectionCopy[kMaxChannels];
int32_t g_CorrectionDirty[kMaxChannels];
int32_t g_alarmFlags[kMaxChannels];
int32_t g_limitAlarmFlags[kMaxChannels];
int32_t g_mutationAlarmFlags[kMaxChannels];
float g_zeroMean[kMaxChannels];
float g_zeroMin[kMaxChannels];
float g_zeroMax[kMaxChannels];

// The zero counts are what mark the sets as empty, since 0 is also a valid channel number in the
// lists. The stream index arrays and g_slotPresent are not touched.
void ResetChannelSets() {
    std::memset(g_channelList, 0, sizeof g_channelList);
    std::memset(g_instrumentSlots, 0, sizeof g_instrumentSlots);
    std::memset(g_detectedSlots, 0, sizeof g_detectedSlots);
    std::memset(g_detectedChannels, 0, sizeof g_detectedChannels);
    g_channelCount = 0;
    g_projectInstrumentCount = 0;
    g_instrumentCount = 0;
    g_detectedChannelCount = 0;
}

void SetDefaultChannelParam(int channel) {
    if (channel < 0 || channel >= kMaxChannels) return;
    ChannelRecord& r = g_ChannelTable[channel];
    // Clears the fields that are not set below, such as the polynomial coefficients.
    std::memset(&r, 0, sizeof r);
    r.inUse = 0;
    r.channel = channel;
    r.type = 0;
    r.rangeIndex = 0;
    SetFixedText(r.unit, "mV");
    r.fullScale = 5000.0f;
    r.lineScale = 1.0f;
    r.kind = kKindVoltage;
    r.bridgeType = 0;
    r.gaugeFactor = 2.0f;
    r.gaugeResistance = 120.0f;
    r.leadResistance = 0.0f;
    r.poissonRatio = 0.0f;
    r.correctionFactor = 1.0f;
    r.elasticModulus = 1.0f;
    r.spare1 = 1.0f;
    r.adBase = 8192;
    r.voltageBase = 4096.0f;
    r.rangeVoltage = 5000.0f;
    r.zeroValue = 0;
    // Both per-count factors start at 1 and not at the quotient of the values above;
    // UpdateDerivedFactors would make this one 5000 / 8192, about 0.61.
    r.voltsPerCount = 1.0f;
    r.strainPerCount = 1.0f;
    r.spare2 = 0.0f;
    r.spare3 = 1.0f;
    r.spare4 = 0.0f;
    r.spare5 = 0.0f;
    r.spare6 = 0.0f;
    r.polyEnabled = 0;
    r.spare7 = 1;
    r.correctionScale = 1.0f;
    r.correctionOffset = 0.0f;
    r.polyOrder = 0;
    r.alarmEnabled = 1;
    r.jumpIncrement = 100.0f;
    r.alarmUpperLimit = 1000.0f;
    r.quadA = 0.0f;
    r.strainFactor = 1.0f;
    r.quadC = 0.0f;
    // With quadA and quadC at 0, a factor of 1 makes the quadratic in RawToEU return its input
    // unchanged.
    r.quadB = 1.0f;
}

// Pulse counts go into the quadratic unscaled, strain uses its own factor, and every other kind is
// treated as voltage. The channel is not range-checked, so the caller must pass 0 ..
// kMaxChannels-1.
float RawToEU(float raw, int channel) {
    const ChannelRecord& r = g_ChannelTable[channel];
    float v;
    if (r.kind == kKindStrain)
        v = raw * r.strainPerCount;
    else if (r.kind == kKindPulse)
        v = raw;
    else
        v = raw * r.voltsPerCount;
    return r.quadA * v * v + r.quadB * v + r.quadC;
}

float EvalPolynomial(float x, const float coefficients[], int order) {
    // The order comes from files: keep it inside the 20 coefficients.
    if (order > kMaxPolyOrder) order = kMaxPolyOrder;
    if (order < 0) order = 0;
    double sum = 0.0;
    // Order n uses n + 1 coefficients, lowest power first: 1, 2, 3 with order 2 at x = 2 give 1 +
    // 4 + 12 = 17. At x = 0 the result is the first coefficient, as pow(0, 0) is 1.
    for (int j = 0; j <= order; ++j) sum += coefficients[j] * std::pow(static_cast<double>(x), j);
    return static_cast<float>(sum);
}

float ApplyDataCorrection(float x, int channel) {
    const ChannelRecord& r = g_ChannelTable[channel];
    return x * r.correctionScale + r.correctionOffset;
}

float ConvertRawToValue(float raw, int channel) {
    const ChannelRecord& r = g_ChannelTable[channel];
    float value;
    // The polynomial replaces both the kind-dependent scaling and the quadratic. Its input is
    // scaled by voltsPerCount whatever the kind, and quadC serves as an offset added beforehand.
    // Only the value 1 selects it, and the data correction follows on either path.
    if (r.polyEnabled == 1)
        value = EvalPolynomial(raw * r.voltsPerCount + r.quadC, r.polyCoef, r.polyOrder);
    else
        value = RawToEU(raw, channel);
    return ApplyDataCorrection(value, channel);
}

float CalcStrainFactor(int bridgeType, float gaugeResistance, float leadResistance,
                       float gaugeFactor, float poissonRatio, float /*correctionFactor*/) {
    // Zero, tiny or negative inputs fall back to 120 and 2, the same values SetDefaultChannelParam
    // uses, which keeps the divisions below finite.
    float R = gaugeResistance < 1e-18f ? 120.0f : gaugeResistance;
    float K = gaugeFactor < 1e-8f ? 2.0f : gaugeFactor;
    float mu = poissonRatio;
    // The lead resistance raises L in proportion to the gauge resistance: 6 on 120 with K = 2
    // gives 1.05 instead of 1.
    float L = (leadResistance / R + 1.0f) * (2.0f / K);
    float D;
    switch (bridgeType) {
        // The first term is R / 120, so at R = 120 the bracket is 1 + 1 + 2 = 4 and D equals L, as
        // in case 1. Other resistances make D larger.
        case 0: D = L * (R * 0.008333334f + 120.0f / R + 2.0f) * 0.25f; break;
        case 1: D = L; break;
        case 2: D = L / (mu + 1.0f); break;
        case 3: D = L * 0.5f; break;
        case 4: D = L / (mu + 1.0f) * 0.5f; break;
        case 5: D = L * 0.25f; break;
        default: D = L; break;
    }
    // D is inverted, so a smaller D means a larger factor: L = 1 gives 0.001 for type 1 and 0.004
    // for type 5.
    return (1.0f / D) * 0.001f;
}

// A NaN fails the comparison and is rejected; 0 is accepted, 0.5 is not.
bool IsValidPoissonRatio(double mu) { return mu >= 0.0 && mu < 0.5; }

void UpdateDerivedFactors(ChannelRecord& r) {
    // A zero adBase yields 0 for both factors instead of a division by zero. This line must come
    // first, because the strain factor below builds on its result.
    r.voltsPerCount = r.adBase != 0 ? r.rangeVoltage / static_cast<float>(r.adBase) : 0.0f;
    r.strainPerCount = r.voltsPerCount * r.strainFactor;
}

// The limits are zero-based channel numbers, the text is one-based: 8 gives CH009, 9 gives CH010
// and 99 gives CH100.
std::string GetChannelLabel(int channel) {
    int n = channel + 1;
    if (channel >= 0 && channel <= 8) return StrFormat("CH00%d", n);
    if (channel >= 9 && channel <= 98) return StrFormat("CH0%d", n);
    return StrFormat("CH%d", n);
}

// Inverse of GetChannelLabel: "CH012" gives 11. The first two characters are skipped without being
// compared, and the minimum length guarantees at least one digit after them.
int ParseChannelLabel(const std::string& label) {
    if (label.size() < 3) return -1;
    const std::string digits = label.substr(2);
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    int n = CAtoi(digits);
    if (n < 1 || n > kMaxChannels) return -1;
    return n - 1;
}

std::string GetMeasureKindName(int kind) {
    switch (kind) {
        case 1: return "应变应力";
        case 2: return "脉冲记数";
        case 3: return "外数据采集";
        default: return "电压测量";
    }
}

std::string GetBridgeTypeName(int bridgeType) {
    if (bridgeType < 0 || bridgeType > 5) return std::string();
    return StrFormat("方式%d", bridgeType + 1);
}

std::string GetDataFileExt(int lineKind) {
    if (lineKind == 0) return ".tim";
    if (lineKind >= 1 && lineKind <= 6) return StrFormat(".str%d", lineKind);
    return std::string();
}

std::string GetRecordModeName(int xyFlag) { return xyFlag ? "X-Y" : "T"; }

std::string FormatTimeValue(int mode, float seconds, int decimals) {
    // The formats are built at run time, as the decimal count varies.
    switch (mode) {
        case 0: {
            std::string fmt = "%." + StrFormat("%d", decimals) + "f";
            return StrFormat(fmt.c_str(), static_cast<double>(seconds));
        }
        // Still plain seconds, but with three more decimals than mode 0: 1.5 with decimals 0 reads
        // 1.500.
        case 1: {
            std::string fmt = "%." + StrFormat("%d", decimals + 3) + "f";
            return StrFormat(fmt.c_str(), static_cast<double>(seconds));
        }
        case 2: {
            // Minutes are not wrapped at 60, so 3725 seconds show as 62 minutes and 5 seconds.
            int m = static_cast<int>(std::floor(seconds)) / 60;
            std::string fmt = "%5d:%2." + StrFormat("%d", decimals + 3) + "f";
            return StrFormat(fmt.c_str(), m, static_cast<double>(seconds - 60.0f * m));
        }
        case 3: {
            // Each step takes whole units and passes the rest on: 3725.5 gives h = 1, rest =
            // 125.5, m = 2 and 5.5 seconds. Single-digit hours and minutes are padded with a
            // space, not a zero.
            int h = static_cast<int>(std::floor(seconds)) / 3600;
            float rest = seconds - 3600.0f * h;
            int m = static_cast<int>(std::floor(rest)) / 60;
            std::string fmt = "%2d:%2d:%2." + StrFormat("%d", decimals + 3) + "f";
            return StrFormat(fmt.c_str(), h, m, static_cast<double>(rest - 60.0f * m));
        }
        default: return std::string();
    }
}

std::string FormatDateTime(time_t t) {
    struct tm tmv;
    localtime_r(&t, &tmv);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    return StrFormat("%4d-%02d-%02d %02d:%02d:%02d", tmv.tm_year + 1900, tmv.tm_mon + 1,
                     tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
}

time_t GetCurrentTimeT() { return std::time(nullptr); }

std::string FontToString(const LOGFONT& f) {
    // StringToFont reads this text by column, so widths and single spaces must stay in step with
    // it. Five 4-digit fields fill columns 0 to 24, eight 3-digit fields 25 to 56, and the face
    // name follows. A number wider than its field would shift everything after it.
    return StrFormat("%04d %04d %04d %04d %04d %03d %03d %03d %03d %03d %03d %03d %03d %s",
                     f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight,
                     f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                     f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily, f.lfFaceName);
}

int GetDefaultFont(LOGFONT* font) {
    LOGFONT f;
    f.lfHeight = 13;
    f.lfWidth = 7;
    f.lfWeight = 400;
    f.lfQuality = 2;
    std::strcpy(f.lfFaceName, "Arial");
    *font = f;
    return 1;
}

int StringToFont(const std::string& text, LOGFONT* font) {
    // Done before any check, so the caller holds the default font even when 0 is returned.
    GetDefaultFont(font);
    // The face name starts at column 57; a shorter text can't be a font text.
    if (text.size() < 57) return 0;
    auto num = [&](size_t col, size_t width) { return CAtoi(text.substr(col, width)); };
    LOGFONT f;
    f.lfHeight = num(0, 4);
    f.lfWidth = num(5, 4);
    f.lfEscapement = num(10, 4);
    f.lfOrientation = num(15, 4);
    f.lfWeight = num(20, 4);
    f.lfItalic = static_cast<uint8_t>(num(25, 3));
    f.lfUnderline = static_cast<uint8_t>(num(29, 3));
    f.lfStrikeOut = static_cast<uint8_t>(num(33, 3));
    f.lfCharSet = static_cast<uint8_t>(num(37, 3));
    f.lfOutPrecision = static_cast<uint8_t>(num(41, 3));
    f.lfClipPrecision = static_cast<uint8_t>(num(45, 3));
    f.lfQuality = static_cast<uint8_t>(num(49, 3));
    f.lfPitchAndFamily = static_cast<uint8_t>(num(53, 3));
    // The face field holds UTF-8: cut it between characters, never inside one.
    const std::string face = text.substr(57);
    size_t len = face.size();
    // One byte is reserved for the terminator. After the cut, face[len] is the first byte left
    // out; as long as it is a UTF-8 continuation byte, the cut lies inside a character and moves
    // back.
    if (len > sizeof f.lfFaceName - 1) {
        len = sizeof f.lfFaceName - 1;
        while (len > 0 && (static_cast<unsigned char>(face[len]) & 0xC0) == 0x80) --len;
    }
    std::memcpy(f.lfFaceName, face.data(), len);
    f.lfFaceName[len] = '\0';
    *font = f;
    return 1;
}

// Five-point least-squares smoothing with a cubic. Samples 0, 0, 100, 0, 0 become -8, 34, 48, 34,
// -8. The buffers must not overlap, because each result reads source samples on both sides that an
// earlier result would have overwritten.
void Smooth5Point(const int16_t src[], int16_t dst[], int n) {
    if (n < 5) {
        for (int i = 0; i < n; ++i) dst[i] = src[i];
        return;
    }
    const double k70 = 1.0 / 70.0, k35 = 1.0 / 35.0;
    auto x = [&](int i) { return static_cast<double>(src[i]); };
    // Truncated toward zero; a full-scale spike overshoots the int16 range and
    // saturates instead of wrapping round to the opposite sign.
    auto put = [&](int i, double v) {
        v = std::trunc(v);
        if (v > 32767.0) v = 32767.0;
        if (v < -32768.0) v = -32768.0;
        dst[i] = static_cast<int16_t>(v);
    };
    // The first two and last two samples lack neighbours on one side, so they use off-centre
    // weights over the nearest five samples; the last two formulas mirror these.
    put(0, (69 * x(0) + 4 * x(1) - 6 * x(2) + 4 * x(3) - x(4)) * k70);
    put(1, (2 * x(0) + 27 * x(1) + 12 * x(2) - 8 * x(3) + 2 * x(4)) * k35);
    for (int i = 2; i <= n - 3; ++i)
        put(i, (-3 * x(i - 2) + 12 * x(i - 1) + 17 * x(i) + 12 * x(i + 1) - 3 * x(i + 2)) * k35);
    put(n - 2, (2 * x(n - 5) - 8 * x(n - 4) + 12 * x(n - 3) + 27 * x(n - 2) + 2 * x(n - 1)) * k35);
    put(n - 1, (-x(n - 5) + 4 * x(n - 4) - 6 * x(n - 3) + 4 * x(n - 2) + 69 * x(n - 1)) * k70);
}

void ClampRawAlarmBand(float& value) {
    if (value < -8191.0f) value = -8191.0f;
    if (value > 8191.0f) value = 8191.0f;
}

// The first value is the upper one: 100 and -50 stay, -50 and 100 both become 0. Equal values are
// kept.
void ResetBandPairIfInverted(int16_t& first, int16_t& second) {
    if (first < second) {
        first = 0;
        second = 0;
    }
}

std::string GetChannelUnit(const ChannelRecord& r) { return GetFixedText(r.unit); }
void SetChannelUnit(ChannelRecord& r, const std::string& utf8) { SetFixedText(r.unit, utf8); }
