#pragma once
// The channel-trigger table and its file VQ6052.trg beside the program.
//
// The table holds, per active position k (not per channel), whether the
// channel takes part in the channel trigger, its trigger value as text and as a
// number, and its trigger level (a fraction of the channel's full scale). The
// main frame owns it (it takes these members over as its own: m_bTriggerOn,
// m_strTriggerValue, m_fTriggerValue, m_fTriggerLevel, m_bChannelTrigger), the
// trigger dialog edits it and the sampling thread reads it while recording.
//
// The file has no header: one 72-byte record per position from offset 0
// (int32 participation, a 64-byte GBK text with its terminator, float level).
// It is rewritten in place and never shortened: records beyond the positions
// written last stay behind them.
//
// Threads: the file operations run on the user-interface thread while no
// recording runs; the sampling thread only reads the arrays.
#include <cstdint>
#include <string>

#include "model/ChannelModel.h"

constexpr int kTriggerRecordBytes = 72;
constexpr int kTriggerValueTextBytes = 64;
inline constexpr const char* kTriggerFileName = "VQ6052.trg";
// One record per active position: 128 records at most.
constexpr int kTriggerFileMaxBytes = kMaxChannels * kTriggerRecordBytes;  // 9216

class CTriggerTable {
public:
    CTriggerTable();

    int32_t m_bTriggerOn[kMaxChannels];
    std::string m_strTriggerValue[kMaxChannels];  // UTF-8
    float m_fTriggerValue[kMaxChannels];
    float m_fTriggerLevel[kMaxChannels];
    int32_t m_bChannelTrigger;

    // Writes the records of positions 0 .. count-1 at the start of the file,
    // creating it when missing and keeping whatever follows them. A file of at
    // most 128 records is replaced whole, so a failed write leaves it as it
    // was; a longer one (no trigger file) is written in place. False on failure.
    bool WriteTriggerFile(const std::string& path, int count) const;
    // Takes the records of positions 0 .. count-1 that the file holds whole;
    // positions beyond the file's records keep their values. The trigger value
    // is atof of the text. False, with the table unchanged, when the file is
    // missing or can't be read, or is longer than 128 records (refused unread,
    // with a message).
    bool ReadTriggerFile(const std::string& path, int count);

private:
    void PutRecords(char* out, int count) const;
};

// program folder + "/" + "VQ6052.trg".
std::string GetTriggerFilePath(const std::string& programDir);
