#pragma once
// The display-free work of the graph view's editing commands on a project's
// data files (samples from byte 2048: int16 raw counts in the channel files,
// floats in the virtual-channel and rosette files): replacing one sample,
// zeroing or deleting the samples between the cursors, the five-point
// smoothing of a window, the inverse conversion of a typed value to a raw
// count, and the linear and quadratic data corrections with their checks and
// texts.
//
// Every change to a file is written to a temporary file beside it and renamed
// over it only when the whole file was written, so a full disk or a lost
// folder leaves the recording as it was. A deletion prepares the new version
// of every data file of the project (channels, virtual channels, rosette
// results) before the first one replaces its original: either all files
// lose the same samples or none does.
//
// Owns nothing between calls. Shows no message: results say what happened and
// the commands report. Threads: user-interface thread; the file functions
// take no lock (the commands that call them are disabled while a recording
// or a playback runs). The correction functions write g_ChannelTable,
// g_CorrectionCopy, g_CorrectionDirty and g_PendingCorrection; the caller
// holds g_csData, because the worker threads read the channel records.
#include <cstdint>
#include <string>
#include <vector>

struct ChannelRecord;

// The raw count (-8191..8191, the instruments' range) whose conversion by
// RawToEU lies nearest to value, with the quadratic a, b, c and the counts
// factor of the channel's measurement kind; of the two roots of a quadratic
// (each taken to its nearest count), the one nearer to neighbour (the first
// on a tie). When no count gives the value (b 0 with a 0, a negative
// discriminant, a counts factor of 0) the neighbour is returned.
int EUToRaw(float value, short neighbour, int channel);

class CGraphDataEditCore {
public:
    enum Result : int {
        kDone = 1,
        kNothing = 0,        // an empty range: no file was touched
        kMissingFile = -1,   // a data file does not exist or can't be read
        kWriteFailed = -2,   // a new file could not be written; the old one stays
        kOutOfRange = -3,    // the samples lie outside the file
        kNoMemory = -4,      // the work buffers could not be had; nothing changed
    };

    // The factor from raw counts to the quadratic's input: strain per count
    // for strain, 1 for pulse counting, volts per count for the others.
    static float CountsFactor(const ChannelRecord& r);
    // EUToRaw that says whether a count gives the value; beyond -8191..8191
    // the nearer end is taken.
    static bool ValueToRaw(float value, short neighbour, int channel, int16_t* raw);
    // The single-cursor edit: the typed engineering value through the inverse
    // data correction (x - d) / k, then EUToRaw; for a channel converted by
    // its polynomial, the count whose converted value lies nearest (nearest
    // to neighbour among equals). False when the correction scale is 0 or no
    // count gives the value.
    static bool EditedValueToRaw(float newValue, short neighbour, int channel, int16_t* raw);

    // Samples after the header area: (length - 2048) / 2; -1 for a missing
    // file or one shorter than the header area.
    static int64_t FileSampleCount(const std::string& path);

    // Sample index (from the record's start) becomes raw.
    static int WriteSample(const std::string& path, int64_t index, int16_t raw);
    // Samples first .. first + count - 1 become 0; the range is cut to the
    // file's samples (a file is never lengthened).
    static int ZeroSamples(const std::string& path, int64_t first, int64_t count);
    // The same in every file, all files or none (*failedPath names the file
    // that stopped it).
    static int ZeroSamples(const std::vector<std::string>& paths, int64_t first, int64_t count,
                           std::string* failedPath = nullptr);

    // One data file of a project as a deletion shifts it.
    struct ShiftedFile {
        std::string path;
        int sampleBytes = 2;         // 2: a channel's raw counts; 4: the floats of a derived file
        bool virtualHeader = false;  // the header of a virtual channel's data file
        bool required = true;        // a channel's file must hold every deleted sample
    };
    // Every data file of the project: each channel's (required, whether it
    // exists or not), then each virtual channel's (name + "_V%03d.vir") and
    // each rosette result (name + "ybh<n>.str1" .. ".str6") found in the
    // folder.
    static std::vector<ShiftedFile> ProjectDataFiles(const std::string& projectDir,
                                                     const std::string& projectName,
                                                     const int* channels, int channelCount);
    // The record's size after count samples were deleted: samples - count
    // (not below 0), and the whole blocks of what is left.
    static void CountsAfterDelete(int samples, int count, int* newBlocks, int* newSamples);
    // Removes samples first .. first + count - 1 of a record of
    // recordSamples samples from every file: the later samples move down to
    // first and the file ends at the record's new end. Each header's sample
    // and block counts say what its file then holds. A required file that
    // does not hold the range stops the deletion; a derived file shorter
    // than the record loses what it has of the range. All new files are
    // written before any replaces its original, and either every file is
    // replaced or none is; *failedPath names the file that stopped it.
    //
    // `alongside` are the project's small files that point at samples (the
    // bookmark file, the layout) with their new contents: they are replaced
    // in the same step, so they change exactly when the data files do.
    struct ReplacedFile {
        std::string path;
        std::string bytes;
    };
    static int DeleteSamples(const std::vector<ShiftedFile>& files, int64_t first, int64_t count,
                             int64_t recordSamples, std::string* failedPath = nullptr,
                             const std::vector<ReplacedFile>& alongside = {});

    // Reads count samples from first, runs Smooth5Point times passes (each
    // pass on the result of the one before), writes them back and returns
    // them in *smoothed (fewer when the file ends before). times < 1 is
    // refused with kNothing.
    static int SmoothSamples(const std::string& path, int64_t first, int count, int times,
                             std::vector<int16_t>* smoothed);

    // The smoothing-count text: atoi; true with *times for a count above 0.
    static bool ParseSmoothTimes(const std::string& text, int* times);

    // Linear-mode check of the correction dialog: 0 accepted, 1 a out of
    // range (|a| < 0.0001, |a| >= 10000 or not a number), 2 b out of range
    // (|b| >= 10000000 or not a number).
    static int CheckLinearCoefficients(float a, float b);
    // Y = aX + b on top of the channel's correction Y = kX + d: a d + b and
    // a k (a when k is 0); the copy for the headers and its dirty flag; the
    // pending quadratic correction is dropped. False for a channel outside
    // 0..127.
    static bool ApplyLinearCorrection(int channel, float a, float b);
    // Y = aX^2 + bX + c waits as the channel's pending correction.
    static bool SetQuadraticCorrection(int channel, float a, float b, float c);
    // "Y = %fX + %f" of the channel's scale and offset, and
    // "Y = %fX^2 + %fX + %f" of its pending correction ("" outside 0..127).
    static std::string LinearCorrectionText(int channel);
    static std::string QuadraticCorrectionText(int channel);
};
