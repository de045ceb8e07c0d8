#pragma once
// The channel data model: the parameter record of every one of the 128
// channels, the active and detected channel sets, the per-channel statistics,
// alarm, zero and correction tables, and the free helpers that convert raw
// counts, name channels and format times.
//
// All of it is global and lives for the whole run. It has no lock: the
// user-interface thread changes records only while no recording or playback
// runs (the data correction and the channel-parameter bar guard themselves);
// the sampling thread reads the records, the active set and the stream index
// and writes only g_channelStats and the alarm flags; the playback thread only
// reads.
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/LogFont.h"

constexpr int kMaxChannels = 128;
constexpr int kMaxInstruments = 16;
constexpr int kChannelsPerInstrument = 8;

// Measurement kinds of ChannelRecord::kind.
enum MeasureKind : int32_t { kKindVoltage = 0, kKindStrain = 1, kKindPulse = 2, kKindExternal = 3 };

// The 248-byte parameter record of one channel, stored whole (little-endian)
// in the channel parameter file.
struct ChannelRecord {
    int32_t inUse;
    int32_t channel;
    int32_t type;
    int32_t rangeIndex;
    char unit[16];  // GBK, zero-terminated
    float fullScale;
    float lineScale;
    int32_t kind;
    int32_t bridgeType;
    float gaugeFactor;
    float gaugeResistance;
    float leadResistance;
    float poissonRatio;
    float correctionFactor;
    float elasticModulus;
    float spare1;
    int32_t adBase;
    float voltageBase;
    float rangeVoltage;
    int32_t zeroValue;
    float voltsPerCount;
    float strainPerCount;
    float spare2;
    float spare3;
    float spare4;
    float spare5;
    float spare6;
    int32_t polyEnabled;
    int32_t spare7;
    float correctionScale;
    float correctionOffset;
    int32_t polyOrder;
    float polyCoef[20];
    int32_t alarmEnabled;
    float jumpIncrement;
    float alarmUpperLimit;
    float quadA;
    float strainFactor;
    float quadC;
    float quadB;
};
static_assert(sizeof(ChannelRecord) == 248, "ChannelRecord is stored byte for byte");

constexpr int kMaxPolyOrder = 19;

struct ChannelStats {
    float max;
    float min;
    float reserved1;
    float reserved2;
};

// A quadratic correction Y = aX^2 + bX + c entered and not applied yet.
struct PendingCorrection {
    float a;
    float b;
    float c;
    int32_t pending;
};

// The linear correction of a channel after the last correction command.
struct CorrectionCopy {
    float offset;
    float scale;
};

extern ChannelRecord g_ChannelTable[kMaxChannels];

// The active set: channels of the current project.
extern int32_t g_channelList[kMaxChannels];
extern int32_t g_channelCount;
extern int32_t g_projectInstrumentCount;
extern int32_t g_instrumentSlots[kMaxInstruments];
extern int32_t g_streamIndex[kMaxChannels];
extern int32_t g_slotPresent[kMaxInstruments];

// The detected set: what the last detection found on the bus.
extern int32_t g_instrumentCount;
extern int32_t g_detectedChannelCount;
extern int32_t g_detectedSlots[kMaxInstruments];
extern int32_t g_detectedChannels[kMaxChannels];
extern int32_t g_detectedStreamIndex[kMaxChannels];

extern ChannelStats g_channelStats[kMaxChannels];
extern PendingCorrection g_PendingCorrection[kMaxChannels];
extern CorrectionCopy g_CorrectionCopy[kMaxChannels];
extern int32_t g_CorrectionDirty[kMaxChannels];
extern int32_t g_alarmFlags[kMaxChannels];
extern int32_t g_limitAlarmFlags[kMaxChannels];
extern int32_t g_mutationAlarmFlags[kMaxChannels];
extern float g_zeroMean[kMaxChannels];
extern float g_zeroMin[kMaxChannels];
extern float g_zeroMax[kMaxChannels];

// Clears the sets and counts (the application's start values).
void ResetChannelSets();

void SetDefaultChannelParam(int channel);
float RawToEU(float raw, int channel);
float EvalPolynomial(float x, const float coefficients[], int order);
float ApplyDataCorrection(float x, int channel);
// The conversion every reader of measured samples applies: the quadratic or,
// with the polynomial on, the polynomial of raw x volts per count + c; then the
// data correction.
float ConvertRawToValue(float raw, int channel);
float CalcStrainFactor(int bridgeType, float gaugeResistance, float leadResistance,
                       float gaugeFactor, float poissonRatio, float correctionFactor);
// A Poisson ratio the program accepts: 0 <= mu < 0.5, as for every real
// material. The rosette stresses divide by 1 - mu and 1 - mu^2, so values at
// or past 1 would give infinite or wrong-signed stresses.
bool IsValidPoissonRatio(double mu);
inline const char* const kPoissonRatioRangeText = "泊松比必须大于等于0且小于0.5";
// Recomputes voltsPerCount and strainPerCount from rangeVoltage, adBase and
// strainFactor.
void UpdateDerivedFactors(ChannelRecord& r);

std::string GetChannelLabel(int channel);
// "CH001".."CH128" give 0..127; anything else gives -1.
int ParseChannelLabel(const std::string& label);
std::string GetMeasureKindName(int kind);
std::string GetBridgeTypeName(int bridgeType);
std::string GetDataFileExt(int lineKind);
std::string GetRecordModeName(int xyFlag);
std::string FormatTimeValue(int mode, float seconds, int decimals);
std::string FormatDateTime(time_t t);
time_t GetCurrentTimeT();
std::string FontToString(const LOGFONT& font);
int StringToFont(const std::string& text, LOGFONT* font);
int GetDefaultFont(LOGFONT* font);
void Smooth5Point(const int16_t src[], int16_t dst[], int n);
void ClampRawAlarmBand(float& value);
void ResetBandPairIfInverted(int16_t& first, int16_t& second);

// The unit text of a record, UTF-8.
std::string GetChannelUnit(const ChannelRecord& r);
void SetChannelUnit(ChannelRecord& r, const std::string& utf8);
