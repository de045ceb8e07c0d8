/*
 * Keeps a fixed table of virtual-channel records, moves it to and from set files, and runs the
 * records' formulas over recorded samples. PrepareRealtime turns the current records into
 * evaluators and zeroed blocks. ComputeBlock or ComputeSample then converts raw counts into the
 * input blocks and runs the evaluators into the result blocks, from which the caller's blocks are
 * filled. FreeBuffers drops all of that but keeps which channels the run had, so WriteVirHeaders
 * can still stamp their data files afterwards. UncomputableReason decides both what the user is
 * asked before a recording and which evaluators are run.
 */
#include "derived/CVirtualTable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

namespace {
// Records are read and written as raw memory, so the struct's layout is the file format: changing
// a field's size or order makes existing set files unreadable.
constexpr size_t kRecordBytes = sizeof(VirtualChannelRecord);
constexpr int kVirHeaderBytes = sizeof(DataFileHeader);  // 268
}  // namespace

// Works in place and keeps no mark of it, so a second call on the same block would convert
// converted values again. ComputeBlock therefore refills its block from the raw counts before each
// call.
void ConvertBlockToEU(int m, float* block, int channel) {
    if (!block || m <= 0 || channel < 0 || channel >= kMaxChannels) return;
    for (int i = 0; i < m; ++i) block[i] = ConvertRawToValue(block[i], channel);
}

std::string GetVirtualDataFilePath(const std::string& projectDir, const std::string& projectName,
                                   int v) {
    // The number in the name is one-based: v = 0 gives "_V001", v = 127 gives "_V128".
    return JoinPath(projectDir, projectName + StrFormat("_V%03d", v + 1) + ".vir");
}

int ReadVirtualData(const std::string& projectDir, const std::string& projectName, int v, int m,
                    int start, float* out) {
    if (v < 0 || m < 0 || start < 0 || (m > 0 && !out)) return 0;
    const std::string path = GetVirtualDataFilePath(projectDir, projectName, v);
    if (!FileExists(path)) return 0;
    CFile f;
    if (!f.Open(path, CFile::modeRead)) return 0;
    // A sample is a 4-byte float, so start = 1000 seeks 4000 bytes past the header area. Neither a
    // failed seek nor a short read changes the return value of 1, so a caller that needs defined
    // values has to fill out beforehand.
    if (m > 0 && f.Seek(kDataFileHeaderArea + int64_t(4) * start))
        f.Read(out, static_cast<size_t>(m) * sizeof(float));
    f.Close();
    return 1;
}

// Everything is read into a local vector and checked first; the table is changed only once no
// check can fail any more. The exception is a missing file, which empties the table by its count
// alone.
CVirtualTable::LoadResult CVirtualTable::LoadVit(const std::string& path) {
    if (!FileExists(path)) {
        m_count = 0;
        return kMissing;
    }
    CFile f;
    if (!f.Open(path, CFile::modeRead)) return kDamaged;
    CommonFileHeader header;
    if (f.Read(&header, sizeof header) != sizeof header) return kDamaged;
    // The count and the offset decide what is read: a set that does not hold
    // what its header promises is not taken in part.
    const int count = header.recordCount;
    // The table has exactly kMaxRecords slots, so a larger count is refused before it sizes the
    // vector or an index.
    if (count > kMaxRecords) return kDamaged;
    const int64_t offset = header.recordOffset;
    // Nothing follows the records: a file longer than the most its header
    // allows is no set.
    if (f.GetLength() > std::max<int64_t>(offset, sizeof(CommonFileHeader)) +
                            int64_t(kMaxRecords) * int64_t(kRecordBytes))
        return kDamaged;
    std::vector<VirtualChannelRecord> records(static_cast<size_t>(count));
    // An empty set is accepted without looking for its records: SaveVit writes only the header for
    // it, while the header still names kRecordOffset, which may lie past the end of such a file.
    if (count > 0) {
        if (offset < int64_t(sizeof(CommonFileHeader))) return kDamaged;
        if (offset + int64_t(count) * int64_t(kRecordBytes) > f.GetLength()) return kDamaged;
        if (!f.Seek(offset) || f.Read(records.data(), size_t(count) * kRecordBytes) != size_t(count) * kRecordBytes)
            return kDamaged;
    }
    // Runs over all slots, not just the loaded ones, so that nothing of a longer earlier set
    // remains behind a shorter one and shows up when SetCount raises the count.
    for (int v = 0; v < kMaxRecords; ++v) {
        m_records[v] = v < count ? records[size_t(v)] : VirtualChannelRecord{};
        m_records[v].TerminateTexts();
    }
    m_count = count;
    return kLoaded;
}

bool CVirtualTable::SaveVit(const std::string& path) const {
    CommonFileHeader header;
    InitCommonFileHeader(&header);
    header.recordCount = static_cast<uint16_t>(m_count);
    header.recordOffset = kRecordOffset;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    if (m_count > 0) {
        // The bytes between the header and the first record are never written.
        bytes.resize(kRecordOffset, '\0');
        bytes.append(reinterpret_cast<const char*>(m_records), size_t(m_count) * kRecordBytes);
    }
    // A set file marked read-only is made writable first, so that the mark does not stop the
    // replacement.
    if (FileExists(path)) ClearReadOnlyAttribute(path);
    return WriteFileReplacing(path, bytes);
}

std::string CVirtualTable::DefaultSetPath(const std::string& programDir) {
    return JoinPath(programDir, kDefaultSetFile);
}

std::string CVirtualTable::ProjectSetPath(const std::string& projectDir,
                                          const std::string& projectName) {
    return JoinPath(projectDir, projectName + ".vit");
}

bool CVirtualTable::SaveVirtualChannels(const std::string& programDir, const std::string& projectDir,
                                        const std::string& projectName, bool projectOpen) const {
    bool ok = SaveVit(DefaultSetPath(programDir));
    if (projectOpen && !SaveVit(ProjectSetPath(projectDir, projectName))) ok = false;
    return ok;
}

// Only the count moves; the records stay in their slots. Going from 10 to 5 and back to 10 brings
// records 5 to 9 back as they were.
void CVirtualTable::SetCount(int count) { m_count = std::clamp(count, 0, kMaxRecords); }

void CVirtualTable::SetRecord(int v, const VirtualChannelRecord& record) {
    if (v < 0 || v >= kMaxRecords) return;
    m_records[v] = record;
    // The texts are terminated in the table's own copy, since the caller's record is const and may
    // hold unterminated ones.
    m_records[v].TerminateTexts();
}

std::string CVirtualTable::GetName(int v) const {
    if (v < 0 || v >= m_count) return " ";
    return m_records[v].GetLabel();
}

// The first obstacle in text order gives the reason; later ones are not reported. The parse comes
// first, so the word checks below see only formulas the evaluator accepts.
std::string CVirtualTable::UncomputableReason(int v, const int32_t* list, int n) const {
    if (v < 0 || v >= m_count) return std::string();
    CVirtualEval eval;
    if (!eval.SetFormula(m_records[v].GetFormula())) return "运算公式解析错误";
    n = std::clamp(n, 0, kMaxChannels);
    // The words as the evaluator splits them.
    for (const std::string& word : FormulaToken::SplitWords(m_records[v].GetFormula())) {
        const FormulaToken token = FormulaToken::FromWord(word);
        double number = 0.0;
        // Any other word would count as the constant 0.
        if (token.kind == FormulaToken::kConstant && !ParseWholeNumber(word, &number))
            return "“" + word + "”既不是数也不是通道";
        if (token.kind != FormulaToken::kChannel) continue;
        // Words carry one-based numbers and the list zero-based ones: Ch05 is looked up as 4. With
        // a null list, any channel word counts as missing.
        const int32_t channel = token.channel - 1;
        if (!list || std::find(list, list + n, channel) == list + n)
            return StrFormat("通道Ch%02d不在本项目中", static_cast<int>(token.channel));
    }
    return std::string();
}

std::string CVirtualTable::UncomputableQuestion(const int32_t* list, int n) const {
    constexpr int kShown = 16;  // a box of 128 lines would not fit the screen
    std::string named;
    int count = 0;
    for (int v = 0; v < m_count; ++v) {
        const std::string why = UncomputableReason(v, list, n);
        if (why.empty()) continue;
        // Counting goes on after the shown lines are full, so the closing line can give the total:
        // with 20 such channels, 16 are named and the count says 20.
        if (count++ >= kShown) continue;
        std::string formula = m_records[v].GetFormula();
        while (!formula.empty() && formula.back() == ' ') formula.pop_back();
        named += StrFormat("\n虚拟CH%03d：", v + 1) + (formula.empty() ? std::string("（空）") : formula) +
                 "（" + why + "）";
    }
    if (count == 0) return std::string();
    if (count > kShown) named += StrFormat("\n……共%d个", count);
    return "下列虚拟通道无法计算，本次采样不记录它们：" + named + "\n\n是否继续采样？";
}

// The flags live only as long as the evaluators, so before PrepareRealtime and after FreeBuffers
// the answer is false for every v.
bool CVirtualTable::IsComputed(int v) const {
    return v >= 0 && v < static_cast<int>(m_computed.size()) && m_computed[size_t(v)] != 0;
}

bool CVirtualTable::PrepareRealtime(int n, int L) {
    FreeBuffers();
    // Reset ahead of the early returns, so that an empty table or a failed preparation leaves
    // WriteVirHeaders no files of an earlier recording to rewrite.
    m_runCount = 0;
    if (m_count == 0) return true;
    if (L <= 0) return false;
    n = std::clamp(n, 0, kMaxChannels);
    try {
        m_runningTotal = 0;
        m_channels.assign(g_channelList, g_channelList + n);
        m_inputs.assign(size_t(n) * size_t(L), 0.0f);
        m_inputRows.resize(size_t(n));
        // The rows point into m_inputs, which must not be resized while they are in use. With L =
        // 1024, row 2 starts at float 2048.
        for (int k = 0; k < n; ++k) m_inputRows[size_t(k)] = m_inputs.data() + size_t(k) * size_t(L);
        // The zero fill matters beyond the start: a channel that can't be computed is never
        // evaluated, so these zeros are what its output block receives.
        m_results.assign(size_t(m_count) * size_t(L), 0.0f);
        m_blockLimit = L;
        m_evaluators.reserve(size_t(m_count));
        m_computed.assign(size_t(m_count), 0);
        for (int v = 0; v < m_count; ++v) {
            m_computed[size_t(v)] = UncomputableReason(v, m_channels.data(), n).empty() ? 1 : 0;
            auto eval = std::make_unique<CVirtualEval>();
            // A formula that can't be computed still gives an evaluator, so
            // that every record keeps its index; it is never run.
            eval->SetFormula(m_records[v].GetFormula());
            // The list has to follow SetFormula, which clears it, and the block length comes last
            // because the step buffers are made per parsed step.
            eval->SetChannelList(m_channels.data(), n);
            eval->SetBlockLength(L);
            m_evaluators.push_back(std::move(eval));
        }
    } catch (const std::bad_alloc&) {
        FreeBuffers();
        return false;
    }
    // Set only after everything was allocated. These two outlive FreeBuffers and describe the run
    // for WriteVirHeaders.
    m_runCount = m_count;
    m_runComputed = m_computed;
    return true;
}

int64_t CVirtualTable::ComputeBlock(const float* const* raw, float* const* out, int n, int m) {
    if (m_evaluators.empty()) return 0;
    m = std::clamp(m, 0, m_blockLimit);
    // Rows beyond the prepared channels are ignored. With fewer rows than prepared, the remaining
    // input blocks keep what they held.
    const int channels = std::min<int>(std::max(n, 0), static_cast<int>(m_channels.size()));
    for (int k = 0; k < channels; ++k) {
        float* in = m_inputs.data() + size_t(k) * size_t(m_blockLimit);
        if (raw && raw[k])
            std::memcpy(in, raw[k], size_t(m) * sizeof(float));
        else
            std::fill(in, in + m, 0.0f);
        ConvertBlockToEU(m, in, m_channels[size_t(k)]);
    }
    return EvaluateAll(m, out);
}

// Expects m_inputs to hold converted samples already. A non-null out needs one entry per
// evaluator, of which single ones may be null.
int64_t CVirtualTable::EvaluateAll(int m, float* const* out) {
    if (m_evaluators.empty()) return m_runningTotal;
    m = std::clamp(m, 0, m_blockLimit);
    const float* const* inputs = m_inputRows.empty() ? nullptr : m_inputRows.data();
    for (size_t v = 0; v < m_evaluators.size(); ++v) {
        float* result = m_results.data() + v * size_t(m_blockLimit);
        if (m_computed[v]) m_evaluators[v]->Evaluate(inputs, result, m);
        if (out && out[v]) std::memcpy(out[v], result, size_t(m) * sizeof(float));
    }
    // Counts samples, not results: three calls with m = 256 add 768, however many virtual channels
    // there are.
    m_runningTotal += m;
    return m_runningTotal;
}

void CVirtualTable::ComputeSample(const float* const* raw, int channels, int index,
                                  float* const* vres) {
    // An index outside the block is dropped whole: no value is written and the running total does
    // not move.
    if (m_evaluators.empty() || index < 0 || index >= m_blockLimit) return;
    const int n = std::min<int>(std::max(channels, 0), static_cast<int>(m_channels.size()));
    // Only the new sample is converted: the earlier ones of the block were
    // converted when they were new, and the evaluators work per element.
    for (int k = 0; k < n; ++k) {
        float* in = m_inputs.data() + size_t(k) * size_t(m_blockLimit);
        // The sample keeps its position from the raw block, so the input, step and result blocks
        // all use the same index.
        in[index] = (raw && raw[k]) ? ConvertRawToValue(raw[k][index], m_channels[size_t(k)]) : 0.0f;
    }
    const float* const* inputs = m_inputRows.empty() ? nullptr : m_inputRows.data();
    for (size_t v = 0; v < m_evaluators.size(); ++v) {
        float* result = m_results.data() + v * size_t(m_blockLimit);
        if (m_computed[v]) m_evaluators[v]->EvaluateSample(inputs, result, index);
        if (vres && vres[v]) vres[v][index] = result[index];
    }
    ++m_runningTotal;
}

// The row pointers go together with the input block they point into. The running total and block
// limit are left alone, so EvaluateAll still returns the last total afterwards.
void CVirtualTable::FreeBuffers(int) {
    m_evaluators.clear();
    m_evaluators.shrink_to_fit();
    m_computed.clear();
    m_results.clear();
    m_results.shrink_to_fit();
    m_inputs.clear();
    m_inputs.shrink_to_fit();
    m_inputRows.clear();
    m_channels.clear();
}

bool CVirtualTable::WriteVirHeaders(const std::string& projectDir, const std::string& projectName,
                                    int samples) const {
    bool ok = true;
    char header[kVirHeaderBytes] = {};
    for (int v = 0; v < m_runCount; ++v) {
        // A channel left out of the recording has no file.
        if (v < static_cast<int>(m_runComputed.size()) && !m_runComputed[size_t(v)]) continue;
        std::memset(header, 0, sizeof header);
        // Stored low byte first, 21590 (0x5456) gives the bytes 'V', 'T', 0, 0. The fields are
        // copied with memcpy because the header is a plain char array.
        const int32_t tag = kVirTag;
        // The header number and the file name count differently: v = 0 is channel 128 here, but
        // its file is "_V001".
        const int32_t channel = kFirstChannelNumber + v;
        const int32_t count = std::max(samples, 0);
        std::memcpy(header + 0, &tag, 4);
        std::memcpy(header + 16, &channel, 4);
        std::memcpy(header + 28, &count, 4);
        std::memcpy(header + 32, &count, 4);
        const std::string path = GetVirtualDataFilePath(projectDir, projectName, v);
        // The recording made these files; a missing one is not made again
        // with a header and no samples.
        CFile f;
        // The steps run left to right and stop at the first failure, so nothing is written unless
        // the seek to the start succeeded. A failure marks the result, and the loop still goes on
        // to the other files.
        if (!FileExists(path) || !f.Open(path, CFile::modeReadWrite) || !f.Seek(0) || !f.Write(header, sizeof header) || !f.Close())
            ok = false;
    }
    return ok;
}

// The interface passes name before folder, WriteVirHeaders takes folder before name. Both are
// strings, so the compiler would not notice a mix-up.
void CVirtualTable::WriteHeaders(const std::string& projectName, const std::string& projectDir,
                                 int totalDataCount) {
    WriteVirHeaders(projectDir, projectName, totalDataCount);
}
