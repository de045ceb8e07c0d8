/*
 * Turns a graph view's state into the dialog's starting texts, and the user's texts back into the
 * flags and sample range of a SaveDataChoices. InitialSelectedItems writes the item texts that
 * ItemNumber later reads, so the two must agree on their wording. The edits are parsed first, and
 * ApplyOk then relies on their numbers being in range. A refused edit or choice is reported in a
 * message box here, and the return value tells the caller whether to go on.
 */
#include "views/core/CSaveDataSetCore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/ChannelModel.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "views/core/CExportTimeColumn.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewState.h"

namespace {
// Shared by the writer and the reader of group items; both add or strip exactly these bytes.
const char kRosettePrefix[] = "应变花";

bool ShowsRosettes(const CGraphViewState& view) { return view.LineType > 2; }
}  // namespace

std::vector<std::string> CSaveDataSetCore::InitialSelectedItems(const CGraphViewState& view) {
    std::vector<std::string> items;
    if (ShowsRosettes(view)) {
        CGraphViewHost& host = GetGraphViewHost();
        // Undefined groups leave a gap and the rest keep their numbers: with group 2 of 3
        // undefined, the items end in 1 and 3.
        const int groups = host.GetRosetteGroupCount();
        for (int i = 0; i < groups; ++i)
            if (host.IsRosetteGroupDefined(i + 1)) items.push_back(kRosettePrefix + StrFormat("%d", i + 1));
        return items;
    }
    // Clamped at both ends, so a negative count gives an empty list and the index stays below
    // kMaxChannels.
    const int count = std::min<int>(std::max<int>(g_channelCount, 0), kMaxChannels);
    for (int j = 0; j < count; ++j) items.push_back(GetChannelLabel(g_channelList[j]));
    return items;
}

bool CSaveDataSetCore::AnyRosetteView(const std::vector<const CGraphViewState*>& views) {
    for (const CGraphViewState* v : views)
        if (v && ShowsRosettes(*v)) return true;
    return false;
}

std::string CSaveDataSetCore::StartText(int nowStartData, const CExportTimeColumn& time) {
    const float msPerSample = time.MsPerSample();
    // A shorter period gets more decimals, so neighbouring samples stay distinct: 0.05 ms picks
    // "%.5f", which still shows a step of 0.00005 s.
    const char* fmt = msPerSample < 0.01f ? "%.6f" : msPerSample < 0.1f ? "%.5f" : msPerSample < 1.0f ? "%.4f" : "%.3f";
    return StrFormat(fmt, time.Value(nowStartData));
}

std::string CSaveDataSetCore::LengthText(int points) {
    // Zero and negative counts also give "1", the smallest length ParseLengthK accepts.
    if (points <= 1024) return "1";
    // The division drops the remainder: 3000 samples give "2".
    return StrFormat("%d", points / 1024);
}

bool CSaveDataSetCore::ParseStartSeconds(const std::string& text, double* value) {
    double v = 0.0;
    // The range test is negated as a whole so that a NaN, which fails every comparison, is refused
    // too. *value is written only on success.
    if (!ParseWholeNumber(text, &v) || !(v >= 0.0 && v <= kMaxStartSeconds)) {
        VQMessageBox("请输入一个介于 0 和 8e+09 之间的数。", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    *value = v;
    return true;
}

bool CSaveDataSetCore::ParseLengthK(const std::string& text, int* value) {
    double v = 0.0;
    if (!ParseWholeNumber(text, &v) || v != std::floor(v) || v < 1.0 || v > kMaxLengthK) {
        VQMessageBox("请输入一个介于 1 和 819200 之间的整数。", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

int CSaveDataSetCore::ItemNumber(const std::string& text, bool rosetteView) {
    if (!rosetteView) return ParseChannelLabel(text);
    const std::string prefix = kRosettePrefix;
    if (text.compare(0, prefix.size(), prefix) != 0) return -1;
    double v = 0.0;
    // The upper limit keeps the cast to int below within range.
    if (!ParseWholeNumber(text.substr(prefix.size()), &v) || v != std::floor(v) || v < 0.0 ||
        v > 1e9)
        return -1;
    return static_cast<int>(v);
}

int CSaveDataSetCore::ApplyOk(SaveDataChoices* choices, double startValue, int lengthK,
                              const std::vector<std::string>& selectedTexts, bool rosetteView,
                              int totalDataCount, const CExportTimeColumn& time) {
    if (choices->m_nChannelRange == 2) {
        if (selectedTexts.empty()) {
            VQMessageBox("您没有选择要保存的通道，无法进行保存", MsgButtons::Ok, MsgIcon::Warning);
            return 0;
        }
        // Flags of an earlier choice are cleared first, so only the listed items stay set.
        for (int& flag : choices->m_bChannelSelected) flag = 0;
        for (const std::string& text : selectedTexts) {
            const int n = ItemNumber(text, rosetteView);
            // A text that names nothing (-1) or a number from kFlagCount up is skipped without a
            // message.
            if (n >= 0 && n < SaveDataChoices::kFlagCount) choices->m_bChannelSelected[n] = 1;
        }
    }
    if (choices->m_nDataRange == 2) {
        // In doubles: 8e9 seconds at a fast rate does not fit an int.
        const double start = time.StartIndexOf(startValue);
        // Once this passes, start lies in 0..totalDataCount - 1, so the cast to int fits.
        if (!(start >= 0.0) || start >= static_cast<double>(totalDataCount)) {
            VQMessageBox("设置的起始数据已经超出总数据量，请重新设置", MsgButtons::Ok, MsgIcon::Warning);
            return 0;
        }
        choices->m_nStartSample = static_cast<int>(start);
        // 64 bits, because a late start plus the longest length can exceed an int.
        int64_t count = static_cast<int64_t>(lengthK) * 1024;
        if (choices->m_nStartSample + count >= totalDataCount) {
            // Cut to what is left: start 4000 and 1K of 5000 samples give 1000. Answering No
            // returns 0 with the flags and start already written, so choices count only when 1 is
            // returned.
            count = totalDataCount - choices->m_nStartSample;
            const std::string question = "选定的数据量不足1K，仅为：" +
                                         StrFormat("%d", static_cast<int>(count)) +
                                         "，是否按照当前的数据量进行保存";
            if (VQMessageBox(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES) return 0;
        }
        choices->m_nSampleCount = static_cast<int>(count);
    }
    return 1;
}
