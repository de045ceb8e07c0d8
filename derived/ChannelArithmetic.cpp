#include "derived/ChannelArithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "derived/LineDataFilePath.h"
#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/CReplacingOutputFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

int ChannelArithEffectiveOperation(int operation) {
    return operation == kArithSubtract || operation == kArithMultiply || operation == kArithDivide ? operation
                                                                                                  : kArithAdd;
}

int16_t CombineSamples(int16_t a, int16_t b, int operation) {
    // Every result of two int16 values fits into 32 bits (the largest is
    // -32768 x -32768 = 2^30).
    const int32_t x = a, y = b;
    int32_t r = 0;
    switch (ChannelArithEffectiveOperation(operation)) {
        case kArithSubtract: r = x - y; break;
        case kArithMultiply: r = x * y; break;
        case kArithDivide: r = y == 0 ? 0 : x / y; break;
        default: r = x + y; break;
    }
    return static_cast<int16_t>(std::clamp<int32_t>(r, INT16_MIN, INT16_MAX));
}

float CombineSamples(float a, float b, int operation) {
    float r;
    switch (ChannelArithEffectiveOperation(operation)) {
        case kArithSubtract: r = a - b; break;
        case kArithMultiply: r = a * b; break;
        case kArithDivide: r = b == 0.0f ? 0.0f : a / b; break;
        default: r = a + b; break;
    }
    if (std::isnan(r)) return 0.0f;
    if (std::isinf(r)) return std::copysign(std::numeric_limits<float>::max(), r);
    return r;
}

std::string ChannelArithItemText(int lineType, int lineChannel) {
    if (lineType >= 3) return kRosetteItemPrefix + StrFormat("%d", lineChannel);
    return GetChannelLabel(lineChannel);
}

int ChannelArithParseItem(int lineType, const std::string& text) {
    if (lineType >= 3) {
        const std::string prefix = kRosetteItemPrefix;
        if (text.compare(0, prefix.size(), prefix) != 0) return -1;
        const std::string digits = text.substr(prefix.size());
        if (digits.empty() || digits.size() > 4) return -1;
        for (char c : digits)
            if (c < '0' || c > '9') return -1;
        const int n = CAtoi(digits);
        return n >= 1 && n <= 128 ? n - 1 : -1;
    }
    if (lineType == 2) {
        // Virtual channels are labelled past the 128 measured ones.
        if (text.size() < 3 || text.size() > 6) return -1;
        const std::string digits = text.substr(2);
        for (char c : digits)
            if (c < '0' || c > '9') return -1;
        const int n = CAtoi(digits);
        return n >= 129 && n <= 256 ? n - 1 : -1;
    }
    return ParseChannelLabel(text);
}

std::string ChannelArithMissingFileText(const std::string& path) {
    return "数据文件" + path + "不存在，无法打开";
}

namespace {
constexpr int kBlock = kDataFileBlockSamples;

template <typename T>
class ArithRun {
public:
    ArithRun(CFile* a, CFile* b, CReplacingOutputFile* out, int op) : m_a(a), m_b(b), m_out(out), m_op(op) {}

    // n samples from sample `at`: both operands read first (what the file
    // does not hold reads as 0), then the results written.
    bool Span(int64_t at, int n) {
        m_x.assign(size_t(n), T(0));
        m_y.assign(size_t(n), T(0));
        const int64_t offset = kDataFileHeaderArea + at * int64_t(sizeof(T));
        if (!m_a->Seek(offset)) return false;
        m_a->Read(m_x.data(), size_t(n) * sizeof(T));
        if (!m_b->Seek(offset)) return false;
        m_b->Read(m_y.data(), size_t(n) * sizeof(T));
        for (int i = 0; i < n; ++i) m_x[size_t(i)] = CombineSamples(m_x[size_t(i)], m_y[size_t(i)], m_op);
        return m_out->WriteAt(uint64_t(offset), m_x.data(), size_t(n) * sizeof(T));
    }

private:
    CFile* m_a;
    CFile* m_b;
    CReplacingOutputFile* m_out;
    int m_op;
    std::vector<T> m_x, m_y;
};

template <typename T>
bool Combine(const ChannelArithRequest& r, CFile* a, CFile* b, CReplacingOutputFile* out) {
    ArithRun<T> run(a, b, out, r.operation);
    const int64_t total = std::max(r.totalSamples, 0);
    if (r.range == kArithBetweenCursors) {
        int64_t start = int64_t(r.firstShown) + std::min(r.cursorIndex1, r.cursorIndex2);
        int64_t end = int64_t(r.firstShown) + std::max(r.cursorIndex1, r.cursorIndex2);
        // Cursors are kept inside the record; a window that says otherwise
        // must not write past the record's samples.
        start = std::max<int64_t>(start, 0);
        end = std::min<int64_t>(end, total - 1);
        for (int64_t at = start; at <= end; at += kBlock)
            if (!run.Span(at, int(std::min<int64_t>(kBlock, end - at + 1)))) return false;
        return true;
    }
    for (int64_t at = 0; at < total; at += kBlock)
        if (!run.Span(at, int(std::min<int64_t>(kBlock, total - at)))) return false;
    return true;
}
}  // namespace

ChannelArithResult RunChannelArithmetic(const ChannelArithRequest& r) {
    if (VQMessageBox(kArithConfirmText, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return ChannelArithResult::kCancelled;

    const int members[3] = {r.first, r.second, r.target};
    std::string paths[3];
    for (int i = 0; i < 3; ++i) {
        paths[i] = GetLineDataFilePath(r.lineType, members[i], r.projectDir, r.projectName, r.rosetteResult);
        if (!FileExists(paths[i])) {
            VQMessageBox(ChannelArithMissingFileText(paths[i]), MsgButtons::Ok, MsgIcon::Warning);
            return ChannelArithResult::kMissingFile;
        }
    }
    // The operands are read from the files as they are; the target's new
    // version, its old bytes with the combined span over them, replaces it
    // only when complete, so a failure midway leaves the target as it was.
    // An operand that is also the target reads its old samples, as each span
    // is read before it is written.
    CFile operands[2];
    for (int i = 0; i < 2; ++i) {
        if (!operands[i].Open(paths[i], CFile::modeRead)) {
            VQMessageBox(ChannelArithMissingFileText(paths[i]), MsgButtons::Ok, MsgIcon::Warning);
            return ChannelArithResult::kFileError;
        }
    }
    CFile old;
    CReplacingOutputFile out;
    if (!old.Open(paths[2], CFile::modeRead) || !out.Open(paths[2])) {
        VQMessageBox(ChannelArithMissingFileText(paths[2]), MsgButtons::Ok, MsgIcon::Warning);
        return ChannelArithResult::kFileError;
    }
    const int64_t length = old.GetLength();
    int64_t copied = 0;
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const size_t got = old.Read(chunk.data(), chunk.size());
        if (got == 0 || !out.Write(chunk.data(), got)) break;
        copied += int64_t(got);
    }
    old.Close();
    // A read that stops short would drop the target's later samples.
    bool ok = copied == length;
    ok = ok && (r.lineType <= 1 ? Combine<int16_t>(r, &operands[0], &operands[1], &out)
                                : Combine<float>(r, &operands[0], &operands[1], &out));
    if (!ok || !out.Commit()) {
        VQMessageBox("数据文件" + paths[2] + "写入失败", MsgButtons::Ok, MsgIcon::Warning);
        return ChannelArithResult::kFileError;
    }
    return ChannelArithResult::kDone;
}
