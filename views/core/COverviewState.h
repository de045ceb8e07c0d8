#pragma once
// The display-free half of the real-time overview: a view state that shows
// the whole live record compressed to m_nCompressPoints points per curve and
// differs from the graph view only where the overview's rules say so (its own
// appearance defaults, first line, X labels over the compression period, data
// files named without an existence test, no statistics-box placement, curves
// drawn whatever the data-valid flag says, the title's suffix).
//
// COverviewState<Base> adds those rules to a graph view state: the tests use
// COverviewState<> over CGraphViewState, the window CVQ6052COMPRESSView uses
// it over the graph view's widget, so both share every other member and
// operation. The rules themselves are the free functions of OverviewRules
// (COverviewState.cpp), the template only forwards to them.
//
// Ownership and threads: as CGraphViewState. The sampling thread writes the
// compressed series (TakeOverviewFeed) and m_nCompressOffset while holding
// g_csData; the main frame sets the compression (SetCompression) and, after
// a recording, gives the record to the view (TakeRecord) on the
// user-interface thread under g_csData.
#include <cstdint>
#include <string>
#include <utility>

#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

class CLiveMonitor;
struct OverviewFeed;

// The live virtual channels' current 1024-sample result blocks, for the
// overviews of virtual lines: rows[v] of virtual channel v, its first
// `filled` values computed (0: nothing written yet).
struct OverviewVirtualBlock {
    const float* const* rows = nullptr;
    int count = 0;
    int filled = 0;
    int64_t first = 0;  // record sample of the block's first value
};

// What the X labels of an overview need beyond the graph view's members.
struct OverviewCompression {
    int samples = 1024;  // m_nCompressSamples: samples of one compression period
    int offset = 0;      // m_nCompressOffset: sample number of the first shown point
    int base = 0;        // m_nCompressBase: added to the offset when labelling
};

namespace OverviewRules {
const GraphProfileDefaults& ProfileDefaults();
const GraphColorDefaults& LayoutColorDefaults();
// The first construction step after the base: the compression from the main
// frame, the window of P points, no cursor, the framework's statistics box.
// Returns the samples of one compression period.
int BeginConstruction(CGraphViewState& v);
// One line of the kind 1, Y-t in every test mode: the active channel at
// position registeredViews of the active list, else the first one.
void ChooseFirstLines(CGraphViewState& v, int registeredViews);
bool IsPulseAxis(const CGraphViewState& v);
double TimeAxisValue(const CGraphViewState& v, const OverviewCompression& c, int u);
std::string TimeAxisUnit(const CGraphViewState& v);
void CheckLayoutStatBox(CGraphViewState& v);
// After the layout section was read: the statistics box as stored, its left
// 1 without a key (a stored -1 stays; the overview has no right-edge
// placement).
void FinishLayout(CGraphViewState& v, const CIniFile& ini, int index);
void ReportMissingDataFile(const std::string& path);
std::string Title(const std::string& graphTitle);
// The peak and valley search's value: the raw count of a measured line
// without calibration, a virtual or rosette value truncated toward zero.
float SearchValue(const CGraphViewState& v, int line, int k);
// The horizontal zoom commands' states: zooming in also while an X-Y
// overview records, zooming out while recording only in X-Y.
bool ZoomInXEnabled(const CGraphViewState& v);
bool ZoomOutXEnabled(const CGraphViewState& v);
// The readings count samples only in torsion mode when the active line shows
// the main frame's pulse channel (for the Y-t X and the X-Y time alike).
bool CursorCountsSamples(const CGraphViewState& v);
// The single cursor's edit: raw = the count nearest to (value - correction
// offset) / correction scale / volts per count of the line; the channel's conversion
// is not inverted. false when the scale or the counts factor is 0 or the
// count lies outside the 16-bit range.
bool EditedValueToRaw(const CGraphViewState& v, int line, float value, int16_t* raw);
// The readout command's state: checked while a cursor is on, never enabled.
CGraphViewState::CommandState CursorReadoutState(const CGraphViewState& v);
// The data correction entered in an overview: a and b replace the channel's
// correction scale and offset (no accumulation, no quadratic form). false
// for a channel outside the table. The caller holds g_csData.
bool ReplaceLinearCorrection(int channel, float a, float b);
// One five-point smoothing of the first m_nWindowWidth samples of the active
// line's buffer; the files stay as they are. 0 when there is no buffer.
int SmoothShownSamples(CGraphViewState& v);
// The envelope of a fixed-duration run: the columns completed so far of
// each measured line's channel into both envelope arrays (at every new point
// and whenever a column is completed).
void TakeOverviewEnvelope(CGraphViewState& v, const CLiveMonitor& monitor);
// The compressed series after a new point: copies the monitor's series of
// each measured line's channel into the line buffers, sets the window, its
// valid points and width to the points filled, and the offset (*offset). A
// view of virtual lines takes its channels' current block instead (as far
// as it is computed) into its float buffers and both envelope arrays.
// Returns 1 when the view got new data.
int TakeOverviewFeed(CGraphViewState& v, int* offset, const OverviewFeed& feed,
                     const CLiveMonitor& monitor, const OverviewVirtualBlock& block);
// After a recording: the record's size (samples and whole blocks), the
// offset and base of the live series cleared, and the record's first
// window (m_nCompressPoints samples, fewer at a short record's end) loaded
// from the data files. Without recorded data (recorded false, or no
// sample) the buffers are freed and the view shows nothing. Returns 1 when
// the view shows recorded data. The caller holds g_csData.
int TakeRecord(CGraphViewState& v, int* offset, int* base, int totalSamples, int blocks,
               bool recorded);
}  // namespace OverviewRules

template <class Base = CGraphViewState>
class COverviewState : public Base {
public:
    template <class... Args>
    explicit COverviewState(Args&&... args) : Base(std::forward<Args>(args)...) {
        m_nCompressSamples = OverviewRules::BeginConstruction(*this);
    }

    // The sampling parameters changed the compression: points and samples
    // from the main frame, then the line scales again.
    void SetCompression(int points, int samples) {
        this->m_nCompressPoints = points > 1 ? points : 1024;
        m_nCompressSamples = samples > 0 ? samples : 1024;
        this->InitLineScales();
    }
    int TakeOverviewFeed(const OverviewFeed& feed, const CLiveMonitor& monitor,
                         const OverviewVirtualBlock& block = OverviewVirtualBlock{}) {
        return OverviewRules::TakeOverviewFeed(*this, &m_nCompressOffset, feed, monitor, block);
    }
    void TakeOverviewEnvelope(const CLiveMonitor& monitor) {
        OverviewRules::TakeOverviewEnvelope(*this, monitor);
    }
    int TakeRecord(int totalSamples, int blocks, bool recorded) {
        return OverviewRules::TakeRecord(*this, &m_nCompressOffset, &m_nCompressBase, totalSamples,
                                         blocks, recorded);
    }
    std::string BuildTitle(bool projectOpen, const std::string& projectName) const override {
        return OverviewRules::Title(Base::BuildTitle(projectOpen, projectName));
    }
    // The layout section without the calibration and time-axis kinds, which
    // the overview does not have.
    int LoadLayout(const CIniFile& ini, int index) override {
        const int calibration = this->CalibrationType, timeType = this->TimeType;
        const int r = Base::LoadLayout(ini, index);
        this->CalibrationType = calibration;
        this->TimeType = timeType;
        if (r) OverviewRules::FinishLayout(*this, ini, index);
        return r;
    }
    using Base::LoadLayout;
    float SearchValue(int line, int k) const override {
        return OverviewRules::SearchValue(*this, line, k);
    }
    // Between the two cursors the statistics take the indices under their
    // pixels now, not the stored ones.
    int ComputeStatistics() override {
        if (this->CursorNumber == 2) this->CursorScreenToData();
        return Base::ComputeStatistics();
    }
    // The overview writes the X readings as computed.
    float CursorReadoutXFactor() const override { return 1.0f; }
    // The statistics box stays where it is when the window is resized.
    void PlaceStatBox(const RECT&) override {}

    OverviewCompression Compression() const {
        return OverviewCompression{m_nCompressSamples, m_nCompressOffset, m_nCompressBase};
    }

    int m_nCompressSamples = 1024;
    int m_nCompressOffset = 0;
    int m_nCompressBase = 0;

protected:
    const GraphProfileDefaults& ProfileDefaults() const override {
        return OverviewRules::ProfileDefaults();
    }
    const GraphColorDefaults& LayoutColorDefaults() const override {
        return OverviewRules::LayoutColorDefaults();
    }
    bool TakesActiveAppearance() const override { return false; }
    void ChooseFirstLines(int registeredViews) override {
        OverviewRules::ChooseFirstLines(*this, registeredViews);
    }
    bool PathsRequireFiles() const override { return false; }
    void CheckLayoutStatBox() override { OverviewRules::CheckLayoutStatBox(*this); }
    double TimeAxisValue(int u) const override {
        return OverviewRules::TimeAxisValue(*this, Compression(), u);
    }
    std::string TimeAxisUnit() const override { return OverviewRules::TimeAxisUnit(*this); }
    // The overview has no time-axis kind: the property sheet's is not taken
    // and its labels are never clock times.
    bool HasTimeAxisKind() const override { return false; }
    bool IsPulseAxis() const override { return OverviewRules::IsPulseAxis(*this); }
    bool CurvesNeedValidData() const override { return false; }
    void AddPictureInputs(std::vector<int64_t>* out) const override {
        out->insert(out->end(), {m_nCompressSamples, m_nCompressOffset, m_nCompressBase,
                                 this->m_nCompressPoints});
    }
    bool VirtualLinesGrowLive() const override { return true; }
    bool EditedValueToRaw(int line, float value, short, int16_t* raw) const override {
        return OverviewRules::EditedValueToRaw(*this, line, value, raw);
    }
    bool CursorCountsSamples(bool) const override {
        return OverviewRules::CursorCountsSamples(*this);
    }
    void ReportMissingDataFile(const std::string& path) override {
        OverviewRules::ReportMissingDataFile(path);
    }
};
