/*
 * Proposes a section of a recording, checks the typed start and length, and copies that section
 * into a new project. The usual path is ProposeSection for the defaults, the two parsers and
 * CheckSection for the entries, then CutProject with the start sample that CheckSection returned.
 * CutProject builds everything in a temporary folder, calls CutDataFile for each active channel
 * that has data, and renames the folder as its last change to the target.
 */
#include "views/core/CDataCutCore.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "model/CProjectFile.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/CReplacingOutputFile.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CGraphViewState.h"

namespace {
constexpr int kBlock = kDataFileBlockSamples;
constexpr size_t kCopyChunk = 1 << 20;
const char kCutFailed[] = "另存项目失败";

// One channel's shortened data file: the source header saying the cut's
// length, zeros up to the samples, then the samples of the section.
bool CutDataFile(const std::string& src, const std::string& dst, int64_t start, int blocks) {
    DataFileHeader header;
    CoefficientBlock coefficients;
    if (!ReadDataFileHeader(src, &header, &coefficients)) return false;
    // Samples take 2 bytes, so 2 blocks are 4096 bytes and start sample 100 lies 200 bytes after
    // the header area. The 64-bit type keeps long sections from overflowing.
    const int64_t bytes = static_cast<int64_t>(blocks) * kBlock * 2;
    const int64_t from = kDataFileHeaderArea + start * 2;
    // A file shorter than the section would leave the copy short.
    if (GetFileSize(src) < from + bytes) return false;
    // Only these two fields change; the rest of the header and the coefficients go over as read.
    header.DataBlockCount = blocks;
    header.TotalDataCount = blocks * kBlock;

    CFile in;
    CReplacingOutputFile out;
    if (!in.Open(src, CFile::modeRead) || !in.Seek(from)) return false;
    if (!out.Open(dst)) return false;
    // The samples must begin at kDataFileHeaderArea, so the whole area is written, zero wherever
    // the two structures do not reach.
    std::vector<char> area(kDataFileHeaderArea, 0);
    std::copy_n(reinterpret_cast<const char*>(&header), sizeof header, area.begin());
    std::copy_n(reinterpret_cast<const char*>(&coefficients), sizeof coefficients,
                area.begin() + sizeof header);
    if (!out.Write(area.data(), area.size())) return false;
    std::vector<char> buffer(kCopyChunk);
    for (int64_t done = 0; done < bytes;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(kCopyChunk, bytes - done));
        // A short read counts as a failure, so no partly filled chunk is written.
        if (in.Read(buffer.data(), n) != n || !out.Write(buffer.data(), n)) return false;
        done += static_cast<int64_t>(n);
    }
    return out.Commit();
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw on a file it cannot remove, so the cut still ends
    // with its message.
    std::filesystem::remove_all(path, ec);
}
}  // namespace

// One cursor means from the cursor to the right edge, two mean the span between them, otherwise
// the whole window counts. With 5000 samples shown and one cursor at 1000, the length is 4000,
// which gives 3 whole blocks.
CDataCutCore::Section CDataCutCore::ProposeSection(const CGraphViewState& view, float msPerSample) {
    const int64_t shown = static_cast<int64_t>(view.ScreenDataRight) - view.ScreenDataLeft + 1;
    int64_t start, length;
    if (view.CursorNumber == 1) {
        start = static_cast<int64_t>(view.NowStartData) + view.CursorDataPosX1;
        length = shown - view.CursorDataPosX1;
    } else if (view.CursorNumber == 2) {
        start = static_cast<int64_t>(view.NowStartData) + std::min(view.CursorDataPosX1, view.CursorDataPosX2);
        length = std::abs(static_cast<int64_t>(view.CursorDataPosX1) - view.CursorDataPosX2);
    } else {
        start = view.NowStartData;
        length = shown;
    }
    int64_t blocks = std::max<int64_t>(length / kBlock, 1);
    // A section past the end is first moved back: in a record of 5000 samples, one block from 4500
    // starts at 3976 instead. If the start would fall below 0, it becomes 0 and one block is
    // dropped; a record of 800 samples thus ends with 0 blocks, which CutProject refuses.
    if (start + kBlock * blocks > view.m_nTotalPoints) {
        start = static_cast<int64_t>(view.m_nTotalPoints) - kBlock * blocks;
        if (start < 0) {
            start = 0;
            blocks -= 1;
        }
    }
    Section s;
    s.startSample = static_cast<int>(std::clamp<int64_t>(start, 0, INT32_MAX));
    s.blocks = static_cast<int>(std::clamp<int64_t>(blocks, 0, INT32_MAX));
    s.startMs = static_cast<double>(s.startSample) * msPerSample;
    return s;
}

bool CDataCutCore::ParseStartMs(const std::string& text, double* value) {
    double v = 0.0;
    // The negated range test also refuses a value that is not a number, as every comparison with
    // it is false.
    if (!ParseWholeNumber(text, &v) || !(v >= 0.0 && v <= kMaxStartMs)) {
        VQMessageBox("请输入一个介于 0 和 1e+12 之间的数。", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    *value = v;
    return true;
}

bool CDataCutCore::ParseBlocks(const std::string& text, int* value) {
    double v = 0.0;
    // The upper bound is the largest 32-bit int, so the cast below cannot overflow; 2.5 fails the
    // floor test.
    if (!ParseWholeNumber(text, &v) || v != std::floor(v) || v < 1.0 || v > 2147483647.0) {
        VQMessageBox("请输入一个介于 1 和 2147483647 之间的整数。", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool CDataCutCore::CheckSection(double startMs, int blocks, float msPerSample, int totalDataCount,
                                int* startSample) {
    // Adding 0.5 before truncating rounds to the nearest sample: 10.3 ms at 0.5 ms per sample
    // gives 20.6 and so sample 21. A sample interval that is not positive gives start 0.
    const double start = msPerSample > 0.0f ? std::trunc(startMs / msPerSample + 0.5) : 0.0;
    // The sum is done in double, since a large block count would overflow an int. With 5000
    // samples and one block, start 3976 just fits and 3977 is refused.
    if (!(start >= 0.0) || start + static_cast<double>(kBlock) * blocks > totalDataCount) {
        VQMessageBox("截取的数据量超出允许范围，请重新设置", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    *startSample = static_cast<int>(start);
    return true;
}

int CDataCutCore::CutProject(const DataCutSource& source, const std::string& folder,
                             const std::string& title, int startSample, int blocks) {
    auto failed = [] {
        VQMessageBox(kCutFailed, MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    };
    // An existing target is refused, so the cut does not merge into or replace a project.
    if (folder.empty() || title.empty() || FileExists(folder) || DirExists(folder) || blocks < 1 ||
        startSample < 0)
        return failed();
    std::string parent = GetDirName(folder);
    if (parent.empty()) parent = ".";
    if (!DirExists(parent) && !MakeDirs(parent)) return failed();
    // The temporary folder shares the target's parent so that the final rename stays within one
    // file system.
    std::string templ = JoinPath(parent, "." + GetFileName(folder) + ".cut-XXXXXX");
    std::vector<char> buf(templ.begin(), templ.end());
    // mkdtemp writes the generated name into its argument, so it needs a writable, null-terminated
    // buffer.
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return failed();
    const std::string temp = buf.data();
    // For failures from here on: the temporary folder now exists and has to go before the message
    // is shown.
    auto abandon = [&] {
        RemoveTree(temp);
        return failed();
    };

    CIniFile project;
    if (project.Load(source.projectFile, CProjectFile::kMaxFileBytes) != FileReadResult::kOk)
        return abandon();
    // The counts change in the loaded copy, which is saved under the new title; they must match
    // those CutDataFile writes into the headers.
    project.WriteInt("SystemParam", "DataBlockCount", blocks);
    project.WriteInt("SystemParam", "TotalDataCount", blocks * kBlock);
    if (!project.Save(JoinPath(temp, title + ".v2p"))) return abandon();
    if (!CopyFileSafe(source.channelFile, JoinPath(temp, title + ".chn"))) return abandon();
    // The layout file is optional; a missing one is no failure, but one that exists must copy.
    if (FileExists(source.layoutFile) &&
        !CopyFileSafe(source.layoutFile, JoinPath(temp, title + ".lyt")))
        return abandon();

    const int count = std::clamp<int>(g_channelCount, 0, kMaxChannels);
    for (int j = 0; j < count; ++j) {
        const int channel = g_channelList[j];
        const std::string src = GetChannelDataFilePath(source.projectDir, source.projectName, channel);
        if (!FileExists(src)) continue;  // a channel without data is left out
        const std::string dst = JoinPath(temp, title + GetChannelLabel(channel) + GetDataFileExt(0));
        if (!CutDataFile(src, dst, startSample, blocks)) return abandon();
    }
    // mkdtemp made the folder private; the project gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), 0777 & ~mask);
    // Nothing appears under the chosen name before this point, and a failed rename still removes
    // the temporary folder.
    if (std::rename(temp.c_str(), folder.c_str()) != 0) return abandon();
    (void)SyncToDisk(parent);
    return 1;
}
