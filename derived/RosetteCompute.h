#pragma once
// The strain-rosette computation: for every defined group of the project the
// recorded samples of its gauge channels become strains, and six results per
// sample (principal strains, principal stresses, maximum shear stress,
// principal direction) go to the group's six result files (project name +
// "ybh" + n + ".str1" to ".str6").
//
// Free functions; they touch g_ChannelTable only to read the gauges' records.
// The computation runs on the user-interface thread inside its command (its
// failures are shown through VQMessageBox); the per-sample formulas may be
// used from any thread.
#include <cstdint>
#include <string>

#include "derived/RosetteTypes.h"
#include "model/DataFileHeader.h"
#include "model/RosetteGroupTable.h"

// Result order of the six files.
enum RosetteResult : int { kResultE1 = 0, kResultE2, kResultS1, kResultS2, kResultTauMax, kResultPsi };

constexpr double kRosetteStressFactor = 0.1;  // k: stress unit is k x E x strain
constexpr double kRadToDeg = 57.29578;
constexpr double kRosetteDirectionGuard = 1e-8;

inline const char* const kRosetteSettingErrorText = "设置错误，请重新设置";

// The strain of gauge channel `channel` for a recorded raw count: raw x volts
// per count x strain factor, or with the polynomial on the polynomial of raw x
// volts per count; then the data correction. The quadratic conversion is not
// applied.
float GaugeStrain(int16_t raw, int channel);

// The six results of one sample from the gauge strains in gauge order (gauge 1
// first; only those the type uses are read), the elastic modulus E and the
// Poisson ratio mu. All zero for an undefined or unknown type.
void ComputeRosetteSample(RosetteType type, const double strains[kRosetteMaxGauges], double E,
                          double mu, float results[kRosetteResultCount]);

enum class RosetteRunResult {
    kDone,          // every defined group computed
    kSettingError,  // a group with too few, repeated or unknown gauges, or an unknown type
    kMissingFile,   // a gauge channel's data file does not exist
    kFileError,     // a file could not be created, read or written
};

// The text shown for a missing gauge data file (with the file's path).
std::string RosetteMissingFileText(const std::string& path);

// Computes every group i < YBHCount whose type is not "未 定 义", in order,
// over totalSamples samples per channel, block by block. Each group's six
// files are created first, with the header `sampling` gives for its gauge-1
// channel; then the group is checked and computed. The first failure is shown
// and ends the run: the groups before keep their results, the failing group's
// files hold only their headers. The caller refreshes the views on kDone.
RosetteRunResult ComputeRosetteFiles(const RosetteGroupTable& table, const std::string& projectDir,
                                     const std::string& projectName, int totalSamples,
                                     const DataFileSampling& sampling);
