#pragma once
// The header of a channel data file and the common header of the channel
// parameter and virtual-channel set files.
//
// A channel data file (project name + channel label + ".tim", and the rosette
// result files) starts with a 2048-byte area: the 268-byte DataFileHeader, the
// 16-byte CoefficientBlock right after it, then bytes nobody writes; the
// samples follow from byte 2048. The header keeps a copy of the channel's
// record and of the recording's sampling parameters, so a recording can be
// converted to values without any other file.
//
// The structs are the on-disk bytes (little-endian, as the machines we run on).
// The functions take no lock and show no message; they touch g_ChannelTable
// only where they say so. The recording's end-of-run rewrite runs on the
// sampling thread; every other caller is the user-interface thread. Both file
// operations leave the file open to other readers and writers (the recording
// keeps its data files open while their headers are rewritten).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

struct ChannelRecord;

static_assert(std::endian::native == std::endian::little,
              "the file structs are stored as the machine holds them");

constexpr int kDataFileHeaderArea = 2048;  // samples start here
constexpr int kDataFileBlockSamples = 1024;

// The blocks a reviewer reaches in a record of `total` samples: its whole
// blocks and a partial last one, never fewer than `wholeBlocks` (the count a
// project file gave). The block panes show it, so that the block a step
// command reaches is never one past the count.
constexpr int RecordBlocksReached(int64_t total, int wholeBlocks) {
    const int64_t spanned = total > 0 ? (total + kDataFileBlockSamples - 1) / kDataFileBlockSamples : 0;
    return spanned > wholeBlocks ? static_cast<int>(spanned) : wholeBlocks;
}

struct DataFileHeader {
    int32_t tag;          // 0; a virtual-channel data file keeps its own tag here
    int32_t reserved4;    // 0
    int32_t reserved8;    // 0
    int32_t reserved12;   // 1
    int32_t channel;      // global channel number 0..127
    int32_t SampleMode;
    float SampleFrequency;  // Hz
    int32_t TotalDataCount;  // samples of the channel in the file
    int32_t blockSamples;    // 1024
    int32_t DataBlockCount;
    int32_t TriggerMode;
    int32_t TriggerTime;
    int32_t DelayDepth;
    char unit[16];  // GBK, zero-terminated
    int32_t adBase;
    float voltageBase;
    float rangeVoltage;
    float fullScale;
    int32_t zeroValue;
    float lineScale;
    float strainFactor;
    int32_t kind;
    int32_t bridgeType;
    float gaugeFactor;
    float gaugeResistance;
    float leadResistance;
    float poissonRatio;
    float correctionFactor;
    float elasticModulus;
    uint32_t spare1;  // the spares are carried bit for bit
    uint32_t spare2;
    uint32_t spare3;
    uint32_t spare4;
    uint32_t spare5;
    uint32_t reserved148;  // 0
    int32_t polyEnabled;
    int32_t spare7;
    float correctionScale;
    float correctionOffset;
    int32_t polyOrder;
    float polyCoef[20];
    int32_t alarmEnabled;
    float jumpIncrement;
    float alarmUpperLimit;
    float quadC;
};
static_assert(sizeof(DataFileHeader) == 268);
static_assert(offsetof(DataFileHeader, channel) == 16);
static_assert(offsetof(DataFileHeader, DelayDepth) == 48);
static_assert(offsetof(DataFileHeader, unit) == 52);
static_assert(offsetof(DataFileHeader, adBase) == 68);
static_assert(offsetof(DataFileHeader, spare1) == 128);
static_assert(offsetof(DataFileHeader, polyEnabled) == 152);
static_assert(offsetof(DataFileHeader, polyCoef) == 172);
static_assert(offsetof(DataFileHeader, quadC) == 264);

// Directly after the header in every file that has one; quadA and quadB of
// the channel come from here, not from the header.
struct CoefficientBlock {
    float quadA;
    float quadB;
    uint32_t reserved[2];  // 0
};
static_assert(sizeof(CoefficientBlock) == 16);

constexpr int kDataFileHeaderBytes = sizeof(DataFileHeader) + sizeof(CoefficientBlock);  // 284

// The 16-byte header of the channel parameter file and the virtual-channel set
// file.
struct CommonFileHeader {
    char magic[2];          // "VQ"
    uint16_t reserved2;     // 0
    uint32_t reserved4;     // 264
    uint16_t reserved8;     // 0
    uint16_t recordCount;   // 0 here; the virtual-channel set file keeps its count
    uint32_t recordOffset;  // 264: byte offset of the first record
};
static_assert(sizeof(CommonFileHeader) == 16);
static_assert(offsetof(CommonFileHeader, recordCount) == 10);
static_assert(offsetof(CommonFileHeader, recordOffset) == 12);

// The main frame's sampling members that a header records, as they are when
// the header is built.
struct DataFileSampling {
    int32_t SampleMode = 0;
    float SampleFrequency = 0.0f;
    int32_t TotalDataCount = 0;
    int32_t DataBlockCount = 0;
    int32_t TriggerMode = 0;
    int32_t TriggerTime = 0;
    int32_t DelayDepth = 0;
};

// Fills header and block from g_ChannelTable[channel] and the sampling values.
// 0 (nothing filled) for a channel outside 0..127.
int BuildDataFileHeader(DataFileHeader* header, CoefficientBlock* block, int channel,
                        const DataFileSampling& sampling);
// Writes header and block at offset 0 of an existing file; bytes from 284 on
// stay. Never creates a file: 0 when the file is missing, read-only or a write
// fails, 1 when written.
int WriteDataFileHeader(const std::string& path, const DataFileHeader& header,
                        const CoefficientBlock& block);
// Reads header and block from offset 0. 0, with both outputs untouched, when
// the file can't be opened, is shorter than the 284 bytes, or names a channel
// outside 0..127 (a damaged or foreign file).
int ReadDataFileHeader(const std::string& path, DataFileHeader* header, CoefficientBlock* block);
// Copies a header into the record of the channel the header names (not the
// file it came from); an unsaved data correction of that channel wins over the
// file. The polynomial order is held to 0..19 and the unit kept terminated.
// 0, changing nothing, when the header names no channel of the table.
int ApplyDataFileHeader(const DataFileHeader& header, const CoefficientBlock& block);
// The same into a record of the caller's (a table worked out apart from
// g_ChannelTable); the header's channel still decides which pending
// correction wins. 0, changing nothing, when the header names no channel.
int ApplyDataFileHeaderTo(ChannelRecord& record, const DataFileHeader& header,
                          const CoefficientBlock& block);
void InitCommonFileHeader(CommonFileHeader* header);

// project folder + "/" + project name + channel label + ".tim".
std::string GetChannelDataFilePath(const std::string& projectDir, const std::string& projectName,
                                   int channel);
// The main frame's LoadChannelHeaderFromFile: reads the channel's data file of
// the project and applies its header to the channel's record. 0, changing
// nothing, when the header can't be read or names another channel.
int LoadChannelHeaderFromFile(const std::string& projectDir, const std::string& projectName,
                              int channel);
// The main frame's UpdateChannelDataFileHeader: rebuilds the channel's header
// from its record and rewrites it in the channel's data file. 0 when the file
// can't be written (it is never created).
int UpdateChannelDataFileHeader(const std::string& projectDir, const std::string& projectName,
                                int channel, const DataFileSampling& sampling);

// Copies a 16-byte unit text field so that the copy is always terminated: an
// unterminated field is cut to 15 bytes between GBK characters.
void CopyUnitField(char (&dst)[16], const char (&src)[16]);
