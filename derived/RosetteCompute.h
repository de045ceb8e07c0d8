#pragma once
// The strain-rosette computation: for every defined group of the project the
// recorded samples of its gauge channels become strains, and six results per
// sample (principal strains, principal stresses, maximum shear stress,
// principal direction) go to the group's six result files (project name +
// "ybh" + n + ".str1" to ".str6").
//
// Free functions; they only read g_ChannelTable (the gauges' records) and
// g_channelList (the project's channels).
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
// Poisson ratio mu (0 <= mu < 0.5). All zero for an undefined or unknown type.
// A two-gauge group's gauges lie along the principal directions: its shear is
// k E (e1 - e2) / (2 (1 + mu)) and its direction 0.
void ComputeRosetteSample(RosetteType type, const double strains[kRosetteMaxGauges], double E,
                          double mu, float results[kRosetteResultCount]);

enum class RosetteRunResult {
    kDone,          // every defined group computed
    kSettingError,  // an unknown type; gauges missing, repeated or not in the project; a bad Poisson ratio
    kMissingFile,   // a gauge channel's data file does not exist
    kFileError,     // a file could not be read, or a result could not be written
    kNoData,        // the active view holds no data: nothing done
};

// The messages of a group that can't be computed: "应变花" + n + "：" + the
// reason, one of the texts below or kRosetteSettingErrorText.
std::string RosetteGroupMessage(int group, const std::string& text);
std::string RosetteMissingFileText(const std::string& path);
std::string RosetteUnreadableFileText(const std::string& path);
// Gauge 1 (label) carries a Poisson ratio outside [0, 0.5).
std::string RosettePoissonRatioText(const std::string& label, double mu);
// Gauge 1 (label) carries an elastic modulus that is not a positive number.
std::string RosetteElasticModulusText(const std::string& label, double modulus);

// Computes every group i < YBHCount whose type is not "未 定 义", in order,
// over totalSamples samples per channel, block by block. A group is checked
// whole first: its type, its gauges (named, different, channels of the
// project: g_channelList), gauge 1's Poisson ratio and its gauges' data files.
// Its results go to hidden files beside its six result files, which they
// replace only once all six are complete; the headers are the ones `sampling`
// gives for gauge 1. The first group that fails is named in a message and
// ends the run: its old result files stay as they were, byte for byte, the
// groups before keep their new results. groupsWritten: the groups whose
// files were replaced.
RosetteRunResult ComputeRosetteFiles(const RosetteGroupTable& table, const std::string& projectDir,
                                     const std::string& projectName, int totalSamples,
                                     const DataFileSampling& sampling, int* groupsWritten = nullptr);

// What the main frame's rosette command needs around the computation: the
// active graph view, the frame's members and the views to refresh. The Qt
// main frame implements it; every call is on the user-interface thread.
class CRosetteComputeHost {
public:
    virtual ~CRosetteComputeHost() = default;
    // The active view of the active child frame holds loaded data.
    virtual bool ActiveViewHasData() const = 0;
    // The result the active view's rosette lines show (its YBHShowType).
    virtual std::string ActiveViewResultText() const = 0;
    // Into CMainFrame::m_strYBHShowType.
    virtual void SetRosetteResultText(const std::string& text) = 0;
    virtual const RosetteGroupTable& RosetteTable() const = 0;
    virtual std::string ProjectDir() const = 0;
    virtual std::string ProjectName() const = 0;
    virtual int TotalDataCount() const = 0;             // m_nTotalDataCount
    virtual DataFileSampling SamplingValues() const = 0;  // for the result files' headers
    // Every registered graph view: title, data reloaded, repainted.
    virtual void RefreshGraphViews() = 0;
};

// The main frame's ComputeRosettes: nothing without data in the active view;
// otherwise the view's result text becomes the frame's, the files are
// computed, and the views are refreshed when any group got new results.
RosetteRunResult RunRosetteComputation(CRosetteComputeHost& host);
