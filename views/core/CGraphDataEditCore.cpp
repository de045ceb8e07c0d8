/*
 * Rewrites data files with some samples changed or removed, and turns typed values back into raw
 * counts. A change to one file goes through RewriteFile, which prepares a complete new file and
 * commits it; zeroing and deleting prepare a set of such files and hand it to one CommitAll. Edits
 * are callbacks that receive each piece with its sample index in the record and clip their own
 * range against it. The conversion functions read the channel's record in g_ChannelTable, and the
 * correction functions change the records and flags that go with it.
 */
#include "views/core/CGraphDataEditCore.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/CReplacingOutputFile.h"

namespace {

constexpr int64_t kPieceSamples = kDataFileBlockSamples;  // copies go in 2048-byte pieces

// The instruments deliver 14-bit counts (sign and 13 bits): a value typed
// beyond the channel's range stores the range's end, never a count the
// instrument could not have sent.
constexpr int kMaxRawCount = 8191;

// The bounds are tested before the cast because casting a double outside the int16_t range is
// undefined. The cast cuts off a fraction, so the caller rounds first, and it must not pass NaN,
// which slips through both comparisons. 9000.0 gives 8191 and -9000.0 gives -8191.
int16_t ClampToRaw(double v) {
    if (v > kMaxRawCount) return kMaxRawCount;
    if (v < -kMaxRawCount) return -kMaxRawCount;
    return static_cast<int16_t>(v);
}

// Streams samples first .. first + count - 1 of the open source into the
// output, each piece passed through edit (which may change it in place).
template <typename Edit>
bool CopySamples(CFile& src, CReplacingOutputFile& out, int64_t first, int64_t count, Edit edit) {
    if (count <= 0) return true;
    // Samples are two bytes each behind the header area, so sample 100 starts at byte 2048 + 200 =
    // 2248. One seek is enough, since the reads that follow run straight on.
    if (!src.Seek(kDataFileHeaderArea + 2 * first)) return false;
    int16_t piece[kPieceSamples];
    for (int64_t done = 0; done < count;) {
        const int64_t n = std::min<int64_t>(kPieceSamples, count - done);
        // A short read stops the copy; going on would write stale buffer contents as samples.
        if (src.Read(piece, static_cast<size_t>(n) * 2) != static_cast<size_t>(n) * 2) return false;
        // The edit gets the piece's index in the whole record, not in the copy, so that it can
        // tell which of its samples lie in this piece.
        edit(first + done, piece, n);
        if (!out.Write(piece, static_cast<size_t>(n) * 2)) return false;
        done += n;
    }
    return true;
}

// The header area as it is in the file (a file of the header area only has
// no samples).
bool CopyHeaderArea(CFile& src, std::vector<char>* area) {
    // The whole area is carried along, not just the header structure, so bytes behind the
    // structure survive a rewrite.
    area->assign(kDataFileHeaderArea, 0);
    if (!src.Seek(0) || src.Read(area->data(), area->size()) != area->size()) return false;
    return true;
}

// A rewrite of the whole file, sample for sample, through edit; the original
// is replaced only when every byte reached the new file.
// The new version is written to out, which the caller commits.
template <typename Edit>
int PrepareRewrite(const std::string& path, Edit edit, CReplacingOutputFile* out) {
    const int64_t samples = CGraphDataEditCore::FileSampleCount(path);
    if (samples < 0) return CGraphDataEditCore::kMissingFile;
    CFile src;
    if (!src.Open(path, CFile::modeRead)) return CGraphDataEditCore::kMissingFile;
    // The output is opened under the final name while src still reads the original. That works
    // because the replacement waits for the commit, and src has gone out of scope by then.
    if (!out->Open(path)) return CGraphDataEditCore::kWriteFailed;
    std::vector<char> area;
    if (!CopyHeaderArea(src, &area)) return CGraphDataEditCore::kMissingFile;
    if (!out->Write(area.data(), area.size())) return CGraphDataEditCore::kWriteFailed;
    if (!CopySamples(src, *out, 0, samples, edit)) return CGraphDataEditCore::kWriteFailed;
    return CGraphDataEditCore::kDone;
}

template <typename Edit>
int RewriteFile(const std::string& path, Edit edit) {
    CReplacingOutputFile out;
    const int result = PrepareRewrite(path, edit, &out);
    // Returning without a commit drops the prepared file and leaves the original in place.
    if (result != CGraphDataEditCore::kDone) return result;
    return out.Commit() ? CGraphDataEditCore::kDone : CGraphDataEditCore::kWriteFailed;
}

}  // namespace

float CGraphDataEditCore::CountsFactor(const ChannelRecord& r) {
    if (r.kind == kKindStrain) return r.strainPerCount;
    if (r.kind == kKindPulse) return 1.0f;
    return r.voltsPerCount;
}

// Solves a x² + b x + c = value for x and divides by the counts factor, since x is the count times
// that factor. With a 0, b 2, c 1 and factor 0.5, a value of 7 gives (7 - 1) / 2 / 0.5 = 6. *raw
// is written on success alone, so a caller can preset it.
bool CGraphDataEditCore::ValueToRaw(float value, short neighbour, int channel, int16_t* raw) {
    if (channel < 0 || channel >= kMaxChannels) return false;
    const ChannelRecord& r = g_ChannelTable[channel];
    const double factor = CountsFactor(r);
    const double a = r.quadA, b = r.quadB, c = r.quadC, v = value;
    if (factor == 0.0 || !std::isfinite(factor) || !std::isfinite(v)) return false;
    // The count nearest to the exact inverse: a typed value is mostly the
    // value of a count as the readout prints it, a little below or above the
    // exact one, and cutting it toward zero would store the count under it.
    double result;
    if (a == 0.0) {
        if (b == 0.0) return false;
        result = std::round((v - c) / b / factor);
    } else {
        // With a 1, b 0, c 0, factor 1 and value 9, d is 36 and the roots are 3 and -3; a
        // neighbour of -5 then picks -3.
        const double d = b * b - 4.0 * a * (c - v);
        // Written as a negated comparison so that a NaN discriminant is refused too; d < 0.0 would
        // let it through.
        if (!(d >= 0.0)) return false;
        const double first = std::round((-b + std::sqrt(d)) / (2.0 * a) / factor);
        const double second = std::round((-b - std::sqrt(d)) / (2.0 * a) / factor);
        result = std::fabs(second - neighbour) < std::fabs(first - neighbour) ? second : first;
    }
    // Dividing by a tiny coefficient can overflow. Infinity would otherwise be stored as the end
    // of the range, as if it were a real result.
    if (!std::isfinite(result)) return false;
    *raw = ClampToRaw(result);
    return true;
}

// The neighbour doubles as the fallback, so a caller can't tell a failed conversion from one that
// gives the neighbour itself; ValueToRaw reports the difference.
int EUToRaw(float value, short neighbour, int channel) {
    int16_t raw = neighbour;
    if (!CGraphDataEditCore::ValueToRaw(value, neighbour, channel, &raw)) return neighbour;
    return raw;
}

// Takes the linear correction off the typed value and leaves the rest to ValueToRaw; polynomial
// channels are searched instead. With scale 2 and offset 1, a typed 7 goes on as 3. The scale is
// tested ahead of both ways, so a scale of 0 refuses polynomial channels as well.
bool CGraphDataEditCore::EditedValueToRaw(float newValue, short neighbour, int channel,
                                          int16_t* raw) {
    if (channel < 0 || channel >= kMaxChannels) return false;
    const ChannelRecord& r = g_ChannelTable[channel];
    if (r.correctionScale == 0.0f || !std::isfinite(newValue)) return false;
    if (r.polyEnabled == 1) {
        // The polynomial has no inverse in closed form: the count whose value
        // lies nearest, the one nearest to the neighbour among equals.
        double best = HUGE_VAL;
        int found = 0;
        bool any = false;
        // Tries all 16383 counts. A polynomial may rise and fall, so neither a bisection nor an
        // early stop at the first close match would be reliable.
        for (int candidate = -kMaxRawCount; candidate <= kMaxRawCount; ++candidate) {
            const double d = std::fabs(static_cast<double>(ConvertRawToValue(static_cast<float>(candidate), channel)) -
                                       newValue);
            // The first candidate is accepted without a comparison, so a NaN let in here would
            // stay as best and block every later one.
            if (!std::isfinite(d)) continue;
            // If -4 and 4 lie equally near the typed value and the neighbour is 3, 4 replaces -4
            // because it is 1 away instead of 7. When that distance ties as well, the lower count
            // stays.
            if (!any || d < best ||
                (d == best && std::abs(candidate - neighbour) < std::abs(found - neighbour))) {
                best = d;
                found = candidate;
                any = true;
            }
        }
        if (!any) return false;
        *raw = static_cast<int16_t>(found);
        return true;
    }
    const float value = (newValue - r.correctionOffset) / r.correctionScale;
    return ValueToRaw(value, neighbour, channel, raw);
}

// Separates an empty recording from an unusable file: 2048 bytes give 0, 2047 give -1. An odd last
// byte is not a sample, so 2055 bytes give 3.
int64_t CGraphDataEditCore::FileSampleCount(const std::string& path) {
    if (!FileExists(path)) return -1;
    const int64_t size = GetFileSize(path);
    if (size < kDataFileHeaderArea) return -1;
    return (size - kDataFileHeaderArea) / 2;
}

int CGraphDataEditCore::WriteSample(const std::string& path, int64_t index, int16_t raw) try {
    const int64_t samples = FileSampleCount(path);
    if (samples < 0) return kMissingFile;
    // Without this test an index outside the file would match no piece, and the rewrite would
    // report success with nothing changed.
    if (index < 0 || index >= samples) return kOutOfRange;
    return RewriteFile(path, [&](int64_t at, int16_t* piece, int64_t n) {
        // Just the piece that holds the index is touched. Index 1500 lies in the second piece,
        // which starts at 1024, in slot 476.
        if (index >= at && index < at + n) piece[index - at] = raw;
    });
} catch (const std::bad_alloc&) {
    return CGraphDataEditCore::kNoMemory;
}

int CGraphDataEditCore::ZeroSamples(const std::string& path, int64_t first, int64_t count) {
    return ZeroSamples(std::vector<std::string>{path}, first, count);
}

// Prepares a new version of each file the range touches and commits them together, so a file that
// fails while being prepared leaves the earlier ones as they were.
int CGraphDataEditCore::ZeroSamples(const std::vector<std::string>& paths, int64_t first,
                                    int64_t count, std::string* failedPath) try {
    // The part before the record is cut off, not moved: first -50 with count 200 becomes first 0
    // with count 150. The count may turn negative here, which the max below takes as an empty
    // range.
    if (first < 0) {
        count += first;
        first = 0;
    }
    auto fail = [&](const std::string& path, int result) {
        if (failedPath) *failedPath = path;
        return result;  // the prepared files are removed with outs
    };
    std::vector<std::unique_ptr<CReplacingOutputFile>> outs;
    std::vector<std::string> targets;
    for (const std::string& path : paths) {
        const int64_t samples = FileSampleCount(path);
        if (samples < 0) return fail(path, kMissingFile);
        const int64_t end = std::min(samples, first + std::max<int64_t>(count, 0));
        if (end <= first) {
            // A range that starts behind the file's end is an error and stops the whole set, while
            // an empty range just passes the file over.
            if (first >= samples && count > 0) return fail(path, kOutOfRange);
            continue;
        }
        auto out = std::make_unique<CReplacingOutputFile>();
        const int result = PrepareRewrite(
            path,
            [&](int64_t at, int16_t* piece, int64_t n) {
                // For a range of 1000 to 1999 and the piece starting at 1024, lo is 1024 and hi is
                // 2000, so slots 0 to 975 become 0.
                const int64_t lo = std::max(at, first), hi = std::min(at + n, end);
                for (int64_t i = lo; i < hi; ++i) piece[i - at] = 0;
            },
            out.get());
        if (result != kDone) return fail(path, result);
        outs.push_back(std::move(out));
        // outs and targets grow together and passed-over files enter neither, so the index
        // CommitAll reports also finds the path.
        targets.push_back(path);
    }
    if (outs.empty()) return kNothing;
    std::vector<CReplacingOutputFile*> all;
    for (auto& out : outs) all.push_back(out.get());
    size_t failed = 0;
    if (!CReplacingOutputFile::CommitAll(all, &failed))
        return fail(targets[std::min(failed, targets.size() - 1)], kWriteFailed);
    return kDone;
} catch (const std::bad_alloc&) {
    return CGraphDataEditCore::kNoMemory;
}

void CGraphDataEditCore::CountsAfterDelete(int samples, int count, int* newBlocks, int* newSamples) {
    // Blocks are counted whole: 5000 samples less 1000 leave 4000, which is 3 blocks of 1024. A
    // negative count deletes nothing.
    const int s = std::max(0, samples - std::max(0, count));
    *newSamples = s;
    *newBlocks = s / kDataFileBlockSamples;
}

namespace {
bool AllDigits(const std::string& s) {
    // The empty string needs its own test, because all_of is true for an empty range.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first, since the unsigned subtraction would wrap round for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Bytes [at, at + length) of the open source to the output, in pieces.
bool CopyBytes(CFile& src, CReplacingOutputFile& out, int64_t at, int64_t length) {
    if (length <= 0) return true;
    if (!src.Seek(at)) return false;
    std::vector<char> piece(static_cast<size_t>(std::min<int64_t>(length, 65536)));
    for (int64_t done = 0; done < length;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(piece.size()), length - done));
        if (src.Read(piece.data(), n) != n || !out.Write(piece.data(), n)) return false;
        done += static_cast<int64_t>(n);
    }
    return true;
}
}  // namespace

std::vector<CGraphDataEditCore::ShiftedFile> CGraphDataEditCore::ProjectDataFiles(
    const std::string& projectDir, const std::string& projectName, const int* channels,
    int channelCount) {
    std::vector<ShiftedFile> files;
    // A null channels pointer gives no channel files, and numbers outside the channel table are
    // passed over.
    for (int k = 0; channels && k < channelCount && k < kMaxChannels; ++k)
        if (channels[k] >= 0 && channels[k] < kMaxChannels)
            files.push_back(ShiftedFile{GetChannelDataFilePath(projectDir, projectName, channels[k]), 2,
                                        false, true});
    std::vector<std::string> names = ListFiles(projectDir);
    // Sorting makes the order of the files, and so which one is reported first on failure,
    // independent of how the folder is listed.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The prefix alone would also match a longer project name. With project "run1",
        // "run12_V001.vir" leaves "2_V001.vir", which the exact patterns below refuse.
        if (name.compare(0, projectName.size(), projectName) != 0) continue;
        const std::string rest = name.substr(projectName.size());
        // "_V001.vir": a virtual channel's samples.
        if (rest.size() == 9 && rest.compare(0, 2, "_V") == 0 && EndsWith(rest, ".vir") &&
            AllDigits(rest.substr(2, 3))) {
            files.push_back(ShiftedFile{JoinPath(projectDir, name), 4, true, false});
            continue;
        }
        // "ybh2.str5": a rosette group's result.
        if (rest.compare(0, 3, "ybh") == 0 && rest.size() > 8) {
            const std::string ext = rest.substr(rest.size() - 5);
            const std::string group = rest.substr(3, rest.size() - 8);
            if (ext.compare(0, 4, ".str") == 0 && ext[4] >= '1' && ext[4] <= '6' && AllDigits(group))
                files.push_back(ShiftedFile{JoinPath(projectDir, name), 4, false, false});
        }
    }
    return files;
}

// Builds each new file from three parts: the header area with new counts, the samples before the
// range and the samples after it. The alongside files join the same set, and nothing is replaced
// until the final CommitAll.
int CGraphDataEditCore::DeleteSamples(const std::vector<ShiftedFile>& files, int64_t first,
                                      int64_t count, int64_t recordSamples,
                                      std::string* failedPath,
                                      const std::vector<ReplacedFile>& alongside) try {
    if (count < 1 || first < 0 || files.empty()) return kNothing;
    std::vector<std::unique_ptr<CReplacingOutputFile>> outs;
    auto fail = [&](const std::string& path, int result) {
        if (failedPath) *failedPath = path;
        return result;  // the prepared files are removed with outs
    };
    for (const ShiftedFile& file : files) {
        const int size = file.sampleBytes == 4 ? 4 : 2;
        const std::string& path = file.path;
        if (!FileExists(path)) return fail(path, kMissingFile);
        const int64_t length = GetFileSize(path);
        if (length < kDataFileHeaderArea) return fail(path, kMissingFile);
        // What lies past the record's end is not the record's.
        int64_t held = (length - kDataFileHeaderArea) / size;
        // A negative recordSamples sets no limit, and the file's own length decides.
        if (recordSamples >= 0) held = std::min(held, recordSamples);
        if (file.required && first + count > held) return fail(path, kOutOfRange);
        // Clipping to held lets a short derived file take part. With first 80 and count 50, a file
        // of 100 samples loses 20 and keeps 80; one of 60 gets begin and end 60 and loses none.
        const int64_t begin = std::min(first, held), end = std::min(first + count, held);
        const int64_t kept = held - (end - begin);

        CFile src;
        if (!src.Open(path, CFile::modeRead)) return fail(path, kMissingFile);
        auto out = std::make_unique<CReplacingOutputFile>();
        if (!out->Open(path)) return fail(path, kWriteFailed);
        std::vector<char> area;
        if (!CopyHeaderArea(src, &area)) return fail(path, kMissingFile);
        DataFileHeader header;
        std::memcpy(&header, area.data(), sizeof header);
        const int32_t samples = static_cast<int32_t>(std::min<int64_t>(kept, INT32_MAX));
        // A recording's virtual file keeps its count twice and nothing after
        // it; one the editor computed carries a channel file's header.
        const bool countTwice =
            file.virtualHeader && header.blockSamples == header.TotalDataCount &&
            std::all_of(area.begin() + offsetof(DataFileHeader, DataBlockCount),
                        area.begin() + sizeof(DataFileHeader), [](char c) { return c == 0; });
        // The old count must be overwritten after the test for countTwice, which compares it with
        // blockSamples.
        header.TotalDataCount = samples;
        if (countTwice)
            header.blockSamples = samples;
        else
            header.DataBlockCount = samples / kDataFileBlockSamples;
        std::memcpy(area.data(), &header, sizeof header);
        // Deleting 50 samples at 100 from 1000 two-byte samples copies 200 bytes from 2048, then
        // 1700 bytes from 2048 + 300.
        if (!out->Write(area.data(), area.size()) ||
            !CopyBytes(src, *out, kDataFileHeaderArea, begin * size) ||
            !CopyBytes(src, *out, kDataFileHeaderArea + end * size, (held - end) * size))
            return fail(path, kWriteFailed);
        outs.push_back(std::move(out));
    }
    for (const ReplacedFile& file : alongside) {
        auto out = std::make_unique<CReplacingOutputFile>();
        if (!out->Open(file.path) || !out->Write(file.bytes)) return fail(file.path, kWriteFailed);
        outs.push_back(std::move(out));
    }
    std::vector<CReplacingOutputFile*> all;
    for (auto& out : outs) all.push_back(out.get());
    size_t failed = 0;
    if (!CReplacingOutputFile::CommitAll(all, &failed)) {
        // The set holds the data files first and the alongside files behind them, so with three
        // data files an index of 4 means alongside[1]. Changing the order in which outs is filled
        // breaks this lookup.
        const std::string& path = failed < files.size() ? files[failed].path
                                  : failed - files.size() < alongside.size()
                                      ? alongside[failed - files.size()].path
                                      : files.back().path;
        return fail(path, kWriteFailed);
    }
    return kDone;
} catch (const std::bad_alloc&) {
    return CGraphDataEditCore::kNoMemory;
}

// Smooths the window in memory and then writes it back through RewriteFile, so the file is
// replaced once however many passes run.
int CGraphDataEditCore::SmoothSamples(const std::string& path, int64_t first, int count, int times,
                                      std::vector<int16_t>* smoothed) try {
    const int64_t samples = FileSampleCount(path);
    if (samples < 0) return kMissingFile;
    if (times < 1 || count < 1 || first < 0) return kNothing;
    if (first >= samples) return kOutOfRange;
    const int n = static_cast<int>(std::min<int64_t>(count, samples - first));
    std::vector<int16_t> work(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
    {
        // The inner block ends src before the rewrite opens and replaces the same file.
        CFile src;
        if (!src.Open(path, CFile::modeRead) || !src.Seek(kDataFileHeaderArea + 2 * first) ||
            src.Read(work.data(), work.size() * 2) != work.size() * 2)
            return kMissingFile;
    }
    // Repeated passes settle on samples a pass leaves as they are; every
    // pass after that would give them again, so a huge count ends there
    // instead of keeping the program busy for hours.
    for (int pass = 0; pass < times; ++pass) {
        Smooth5Point(work.data(), dst.data(), n);
        if (dst == work) break;
        // After the swap work holds the newest result, and on the early exit both buffers are
        // equal, so work is right to write back either way.
        work.swap(dst);
    }
    const int result = RewriteFile(path, [&](int64_t at, int16_t* piece, int64_t m) {
        const int64_t lo = std::max(at, first), hi = std::min(at + m, first + n);
        for (int64_t i = lo; i < hi; ++i) piece[i - at] = work[static_cast<size_t>(i - first)];
    });
    // The buffer is moved out after the rewrite, whose callback reads it by reference. On failure
    // *smoothed keeps its old contents.
    if (result == kDone && smoothed) *smoothed = std::move(work);
    return result;
} catch (const std::bad_alloc&) {
    return CGraphDataEditCore::kNoMemory;
}

bool CGraphDataEditCore::ParseSmoothTimes(const std::string& text, int* times) {
    const int n = CAtoi(text);
    if (n <= 0) return false;
    *times = n;
    return true;
}

int CGraphDataEditCore::CheckLinearCoefficients(float a, float b) {
    // NaN makes each of these comparisons false and would pass as accepted without the isfinite
    // test. a is tested first, so 1 is returned when both are out of range.
    if (!std::isfinite(a) || std::fabs(a) < 0.0001f || std::fabs(a) >= 10000.0f) return 1;
    if (!std::isfinite(b) || std::fabs(b) >= 10000000.0f) return 2;
    return 0;
}

bool CGraphDataEditCore::ApplyLinearCorrection(int channel, float a, float b) {
    if (channel < 0 || channel >= kMaxChannels) return false;
    ChannelRecord& r = g_ChannelTable[channel];
    // Y = a (k x + d) + b: the new correction is a k, a d + b.
    r.correctionOffset = a * r.correctionOffset + b;
    // With scale 2 and offset 3, applying a 4 and b 5 gives offset 4 * 3 + 5 = 17 and scale 8. A
    // scale of 0 counts as not set, since multiplying would keep it at 0 for good.
    r.correctionScale = r.correctionScale != 0.0f ? r.correctionScale * a : a;
    // The copy is taken once both values are final, so it matches the channel record.
    g_CorrectionCopy[channel] = {r.correctionOffset, r.correctionScale};
    g_CorrectionDirty[channel] = 1;
    g_PendingCorrection[channel].pending = 0;
    return true;
}

bool CGraphDataEditCore::SetQuadraticCorrection(int channel, float a, float b, float c) {
    if (channel < 0 || channel >= kMaxChannels) return false;
    // The record's scale and offset stay as they are. A later ApplyLinearCorrection on the channel
    // clears the pending flag again.
    g_PendingCorrection[channel] = {a, b, c, 1};
    g_CorrectionDirty[channel] = 1;
    return true;
}

std::string CGraphDataEditCore::LinearCorrectionText(int channel) {
    if (channel < 0 || channel >= kMaxChannels) return std::string();
    const ChannelRecord& r = g_ChannelTable[channel];
    return StrFormat("Y = %fX + %f", static_cast<double>(r.correctionScale),
                     static_cast<double>(r.correctionOffset));
}

std::string CGraphDataEditCore::QuadraticCorrectionText(int channel) {
    if (channel < 0 || channel >= kMaxChannels) return std::string();
    const PendingCorrection& p = g_PendingCorrection[channel];
    // The stored coefficients are printed without a look at the pending flag, so a caller that
    // needs to know whether they still wait must test it.
    return StrFormat("Y = %fX^2 + %fX + %f", static_cast<double>(p.a), static_cast<double>(p.b),
                     static_cast<double>(p.c));
}
