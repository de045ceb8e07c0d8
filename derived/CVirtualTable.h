#pragma once
// CVirtualTable: the virtual channels of the program (at most 128), their set
// files (".vit") and their live computation during a recording.
//
// The table owns its records and, from PrepareRealtime to FreeBuffers, one
// CVirtualEval per virtual channel with the input and result blocks they
// work on. The evaluators are made from the records of the moment
// PrepareRealtime runs; changing the records later (the editor may be opened
// during a recording) takes effect at the next recording only.
//
// As the recorder's CVirtualChannelSource it computes the newest sample of
// every virtual channel: the recorder hands it the raw counts (as floats) of
// the current block, the table converts the new sample to engineering units
// and runs the evaluators on that one index.
//
// Threads: the user-interface thread loads, saves and changes the records and
// calls PrepareRealtime before the sampling thread starts; while the
// recording runs only the sampling thread calls ComputeBlock, ComputeSample,
// EvaluateAll and WriteHeaders; FreeBuffers runs after the sampling thread has
// finished. There is no lock: the evaluators and blocks are never touched by
// two threads at once, and the records are not read by the live path.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "derived/CVirtualEval.h"
#include "derived/VirtualChannelRecord.h"
#include "model/CVirtualChannelSource.h"

// Converts m raw counts in place to engineering units with the channel's
// record, as every reader of recorded samples does (ConvertRawToValue).
// Nothing for a channel outside 0..127 or m <= 0.
void ConvertBlockToEU(int m, float* block, int channel);

// project folder + "/" + project name + "_V%03d" (v + 1) + ".vir".
std::string GetVirtualDataFilePath(const std::string& projectDir, const std::string& projectName,
                                   int v);

// The text export's reader of a virtual channel: m floats from sample `start`
// of virtual channel v's data file into out. 0 when the file does not exist
// or can't be opened, or the arguments are negative; 1 otherwise. A short
// read leaves the rest of out as it was.
int ReadVirtualData(const std::string& projectDir, const std::string& projectName, int v, int m,
                    int start, float* out);

class CVirtualTable : public CVirtualChannelSource {
public:
    static constexpr int kMaxRecords = 128;
    static constexpr int kFirstChannelNumber = 128;  // virtual channel v is 128 + v
    static constexpr uint32_t kRecordOffset = 264;
    static constexpr int32_t kVirTag = 21590;  // 'V' 'T' 0 0 at byte 0 of a ".vir"
    static constexpr const char* kDefaultSetFile = "vqdas.vit";

    enum LoadResult {
        kLoaded,   // the file's records are the table's
        kMissing,  // no file: the table is empty
        kDamaged,  // refused whole (bad count or offset, shorter than its
                   // count says, longer than 128 records after the offset,
                   // unreadable); the table is unchanged
    };

    CVirtualTable() = default;
    ~CVirtualTable() override = default;
    CVirtualTable(const CVirtualTable&) = delete;
    CVirtualTable& operator=(const CVirtualTable&) = delete;

    LoadResult Load(const std::string& path) { return LoadVit(path); }
    LoadResult LoadVit(const std::string& path);
    // Writes the set through a temporary file, so a failed save keeps the old
    // file. False when it could not be written.
    bool SaveVit(const std::string& path) const;

    // program folder + "/vqdas.vit", the set loaded at start.
    static std::string DefaultSetPath(const std::string& programDir);
    // project folder + "/" + project name + ".vit".
    static std::string ProjectSetPath(const std::string& projectDir, const std::string& projectName);
    // The main frame's save: the default set, then, with a project open, the
    // project's set. Both are tried; false when either could not be written.
    bool SaveVirtualChannels(const std::string& programDir, const std::string& projectDir,
                             const std::string& projectName, bool projectOpen) const;

    int GetCount() const { return m_count; }
    // Held to 0..128.
    void SetCount(int count);
    const VirtualChannelRecord& GetRecord(int v) const { return m_records[Clamp(v)]; }
    // Ignored for an index outside 0..127.
    void SetRecord(int v, const VirtualChannelRecord& record);
    // The label of record v; " " (one blank) for an index outside the records.
    std::string GetName(int v) const;

    // Before a recording, on the user-interface thread. Nothing when there are
    // no records. n channels of g_channelList (held to 0..128), blocks of L
    // samples. False, with nothing prepared, when memory runs out or L <= 0.
    bool PrepareRealtime(int n, int L);
    // Number of evaluators made by the last PrepareRealtime (0 before and
    // after FreeBuffers).
    int PreparedCount() const { return static_cast<int>(m_evaluators.size()); }

    // Why record v can't be computed over the n channels of list: empty when
    // it can. A formula that does not parse (an empty one too) would give
    // zeros or a copy of its first channel, and a channel word that names
    // no channel of the list counts as zeros: what the recording would keep
    // is not what the formula says.
    std::string UncomputableReason(int v, const int32_t* list, int n) const;
    // The question a recording start asks when any record can't be computed
    // over the project's channels: each such channel named with its formula
    // and reason. Empty when every record can be computed.
    std::string UncomputableQuestion(const int32_t* list, int n) const;
    // Whole-block computation: m (cut to the block length) raw counts of each
    // of the n project channels are converted and every virtual channel is
    // computed into its output block. Returns the running total (samples
    // computed since PrepareRealtime); 0, touching nothing, when nothing is
    // prepared.
    int64_t ComputeBlock(const float* const* raw, float* const* out, int n, int m);
    // Every virtual channel over the converted input blocks, m samples.
    int64_t EvaluateAll(int m, float* const* out);
    // Frees the evaluators and blocks; safe when nothing was prepared.
    void FreeBuffers(int n = 0);
    // The live header of every ".vir" of the last recording: all zero but the
    // tag at 0, the channel number at 16 and the sample count at 28 and 32.
    // Existing files only (never created, never cut); false when one could
    // not be written.
    bool WriteVirHeaders(const std::string& projectDir, const std::string& projectName,
                         int samples) const;
    int64_t GetRunningTotal() const { return m_runningTotal; }
    int GetBlockLimit() const { return m_blockLimit; }

    // CVirtualChannelSource: the live path of the recorder. A record that
    // can't be computed (UncomputableReason at PrepareRealtime) is left out
    // of the recording: no data file, its live block stays zero.
    int Count() const override { return PreparedCount(); }
    bool IsComputed(int v) const override;
    void ComputeSample(const float* const* raw, int channels, int index,
                       float* const* vres) override;
    void WriteHeaders(const std::string& projectName, const std::string& projectDir,
                      int totalDataCount) override;

private:
    static int Clamp(int v) { return v < 0 ? 0 : v >= kMaxRecords ? kMaxRecords - 1 : v; }

    int m_count = 0;
    VirtualChannelRecord m_records[kMaxRecords];

    // Live recording only.
    std::vector<std::unique_ptr<CVirtualEval>> m_evaluators;
    std::vector<float> m_results;          // one block per evaluator
    std::vector<float> m_inputs;           // one block per project channel
    std::vector<const float*> m_inputRows;
    std::vector<int32_t> m_channels;       // the project's channels at PrepareRealtime
    std::vector<char> m_computed;          // per evaluator: its formula computes
    int m_runCount = 0;  // virtual channels of the last recording (their files)
    std::vector<char> m_runComputed;  // which of them the recording kept
    int64_t m_runningTotal = 0;
    int m_blockLimit = 1024;
};
