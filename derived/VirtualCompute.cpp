/*
 * Evaluates the formulas of the virtual channels over a whole recording and stores the results as
 * float files. Length and header come from the first channel's file; then the channel files are
 * opened, and an evaluator and a pending output are set up per record. The main loop reads and
 * converts one block of the channels and runs the evaluators on it, so the sample buffers do not
 * grow with the recording. inputs, blocks and rows are indexed by position in channelList, evals
 * and outputs by record. Old files are replaced only by the commit at the end.
 */
#include "derived/VirtualCompute.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "derived/CVirtualEval.h"
#include "derived/CVirtualTable.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/CReplacingOutputFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

namespace {
constexpr int kBlock = kDataFileBlockSamples;
}

VirtualComputeResult ComputeVirtualChannelFiles(const CVirtualTable& table,
                                                const std::string& projectDir,
                                                const std::string& projectName,
                                                const int32_t* channelList, int channelCount,
                                                const VirtualComputeProgress& progress,
                                                std::vector<int>* unparsed) {
    if (unparsed) unparsed->clear();
    // A null list or a count below 1 means no channels; a count above kMaxChannels is cut.
    const int n = channelList ? std::clamp(channelCount, 0, kMaxChannels) : 0;
    if (n == 0) return VirtualComputeResult::kNoRecord;

    // The record's length from the first channel's header.
    const std::string firstPath = GetChannelDataFilePath(projectDir, projectName, channelList[0]);
    char header[sizeof(DataFileHeader)] = {};
    int64_t samples = 0;
    {
        CFile f;
        if (!f.Open(firstPath, CFile::modeRead)) return VirtualComputeResult::kNoRecord;
        if (f.Read(header, sizeof header) != sizeof header) return VirtualComputeResult::kNoRecord;
        int32_t count = 0;
        std::memcpy(&count, header + 28, 4);
        // A damaged count must not make files larger than the record.
        const int64_t held = std::max<int64_t>(0, (f.GetLength() - kDataFileHeaderArea) / 2);
        // Samples take 2 bytes each behind the header area, so a file with 1000 bytes of data
        // allows at most 500, whatever its header claims. A negative count becomes 0.
        samples = std::clamp<int64_t>(count, 0, held);
    }

    // Every channel file first: a missing one stops before any ".vir" changes.
    std::vector<CFile> inputs(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int c = channelList[k];
        // The input stays closed, which the block loop takes as a channel of zeros.
        if (c < 0 || c >= kMaxChannels || !g_ChannelTable[c].inUse) continue;
        const std::string path = GetChannelDataFilePath(projectDir, projectName, c);
        if (!FileExists(path) || !inputs[size_t(k)].Open(path, CFile::modeRead)) {
            VQMessageBox("数据文件" + path + "不存在，无法打开", MsgButtons::Ok, MsgIcon::Warning);
            return VirtualComputeResult::kMissingFile;
        }
    }

    const int count = table.GetCount();
    std::vector<std::unique_ptr<CVirtualEval>> evals;
    // The new versions replace the old ".vir" files all together, and only
    // once every block is written: a failure leaves every old file as it was.
    std::vector<CReplacingOutputFile> outputs(static_cast<size_t>(count));
    for (int v = 0; v < count; ++v) {
        auto eval = std::make_unique<CVirtualEval>();
        if (!eval->SetFormula(table.GetRecord(v).GetFormula())) {
            // It would compute zeros or a copy of its first channel.
            if (unparsed) unparsed->push_back(v);
            // The null keeps evals aligned with the record indices. The output for v also stays
            // unopened, so its old file is not touched.
            evals.push_back(nullptr);
            continue;
        }
        eval->SetChannelList(channelList, n);
        eval->SetBlockLength(kBlock);
        evals.push_back(std::move(eval));

        char h[sizeof header];
        std::memcpy(h, header, sizeof h);
        const int32_t tag = CVirtualTable::kVirTag;
        const int32_t number = CVirtualTable::kFirstChannelNumber + v;
        // Only the tag at offset 0 and the channel number at offset 16 are changed from the first
        // channel's header.
        std::memcpy(h + 0, &tag, 4);
        std::memcpy(h + 16, &number, 4);
        const std::string path = GetVirtualDataFilePath(projectDir, projectName, v);
        if (!outputs[size_t(v)].Open(path) || !outputs[size_t(v)].Write(h, sizeof h)) {
            VQMessageBox("数据文件" + path + "写入失败", MsgButtons::Ok, MsgIcon::Warning);
            return VirtualComputeResult::kFileError;
        }
    }

    std::vector<float> blocks(size_t(n) * kBlock, 0.0f);
    std::vector<const float*> rows(static_cast<size_t>(n));
    // The pointers stay valid because blocks is not resized after this.
    for (int k = 0; k < n; ++k) rows[size_t(k)] = blocks.data() + size_t(k) * kBlock;
    std::vector<int16_t> raw(kBlock);
    std::vector<float> out(kBlock, 0.0f);
    // Rounded up, so a remainder gets a block of its own: samples for 2.5 blocks give 3 passes,
    // the last with m at half a block.
    const int blockCount = static_cast<int>((samples + kBlock - 1) / kBlock);
    for (int b = 0; b < blockCount; ++b) {
        const int m = static_cast<int>(std::min<int64_t>(kBlock, samples - int64_t(b) * kBlock));
        for (int k = 0; k < n; ++k) {
            CFile& f = inputs[size_t(k)];
            if (!f.IsOpen()) continue;
            // raw is shared by the channels, so without this a failed or short read would pass on
            // values of the channel read before.
            std::fill(raw.begin(), raw.end(), int16_t(0));
            if (f.Seek(kDataFileHeaderArea + int64_t(2) * kBlock * b))
                f.Read(raw.data(), size_t(m) * sizeof(int16_t));
            float* in = blocks.data() + size_t(k) * kBlock;
            for (int i = 0; i < m; ++i) in[i] = raw[size_t(i)];
            // The conversion goes by the channel number, not by the position k.
            ConvertBlockToEU(m, in, channelList[k]);
        }
        for (int v = 0; v < count; ++v) {
            if (!evals[size_t(v)]) continue;
            evals[size_t(v)]->Evaluate(rows.data(), out.data(), m);
            CReplacingOutputFile& f = outputs[size_t(v)];
            // Results take 4 bytes where raw samples take 2, so block b starts twice as far behind
            // the header area as in the input.
            if (!f.WriteAt(kDataFileHeaderArea + uint64_t(4) * kBlock * b, out.data(), size_t(m) * sizeof(float))) {
                VQMessageBox("数据文件" + f.Target() + "写入失败", MsgButtons::Ok, MsgIcon::Warning);
                return VirtualComputeResult::kFileError;
            }
        }
        if (progress) progress(b + 1, blockCount);
    }
    std::vector<CReplacingOutputFile*> written;
    // Outputs of unparsed records were not opened and are left out here.
    for (CReplacingOutputFile& f : outputs)
        if (f.IsOpen()) written.push_back(&f);
    size_t failed = 0;
    if (!CReplacingOutputFile::CommitAll(written, &failed)) {
        // failed is a position in written, which can differ from the record index when records
        // were skipped.
        VQMessageBox("数据文件" + written[failed]->Target() + "写入失败", MsgButtons::Ok, MsgIcon::Warning);
        return VirtualComputeResult::kFileError;
    }
    return VirtualComputeResult::kDone;
}
