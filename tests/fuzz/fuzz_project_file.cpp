// The project file (".v2p"): a refused file leaves the caller's values as they
// were; an accepted one holds only counts and channels the program can use,
// and what the writer makes of it reads back to the same values.
#include <string>

#include "FuzzSupport.h"
#include "model/CProjectFile.h"
#include "model/ProjectFileData.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

namespace {

// Turns the compared fields into one string, so the harness can compare two sets of values with a
// single ==. The floats go through %a, which prints their exact binary value: a change in the last
// bit shows, and a NaN, which never equals itself as a number, still matches as text. A field left
// out here escapes the comparisons, so a new field of ProjectFileData has to be added.
std::string Describe(const ProjectFileData& d) {
    std::string s = StrFormat("%a|%s|%d|%a|%a|%d|%d|%d|%d|%d|%d|%d|", d.m_fSampleFrequency,
                              d.m_strSampleFrequency.c_str(), d.m_nFrequencyIndex, d.m_fMsPerSample,
                              d.m_fSamplesPerMs, d.m_nSampleMode, d.m_nTriggerMode, d.m_nCurrentBlock,
                              d.m_nDataBlockCount, d.m_nDelayDepth, d.m_nTriggerTime,
                              d.m_nTotalDataCount);
    const RosetteGroupTable& r = d.m_rosettes;
    s += StrFormat("%d|%d|", r.YBHCount, r.RealYBHCount);
    // The loop runs over the whole table, not just up to YBHCount, so a refused read that touched
    // an entry beyond the count is noticed too. The channel list below is handled the same way.
    for (int i = 0; i < kMaxRosetteGroups; ++i)
        s += r.YBHType[i] + "," + r.Str1[i] + "," + r.Str2[i] + "," + r.Str3[i] + "," + r.Str4[i] + ";";
    s += StrFormat("%d|%d|", d.m_nYBHShow, d.m_nChannelCount);
    for (int i = 0; i < kMaxChannels; ++i) s += StrFormat("%d,", d.m_channelList[i]);
    s += StrFormat("|%d|%d|%s|%a|%s|%a|%d|%d|%s|%a|%d|%d|%d|%d|%a|%a|%lld", d.m_nPulseChannel,
                   d.m_bSetPulseChannel, d.m_strJudgePulseData.c_str(), d.m_fJudgePulseData,
                   d.m_strSetRate.c_str(), d.m_fSetRate, d.m_nMeasureMode, d.m_bMeasureTime,
                   d.m_strMeasureTime.c_str(), d.m_fMeasureTime, d.m_nMeasureSamples, d.m_bAlarmSet,
                   d.m_nAlarmChannel, d.m_nDirectionChannel, d.m_fAlarmUpperLimit,
                   d.m_fAlarmLowerLimit, static_cast<long long>(d.m_timeStart));
    return s;
}

// The values of a main frame that has recorded something else before.
ProjectFileData Previous() {
    ProjectFileData d;
    d.m_fSampleFrequency = 200.0f;
    d.m_strSampleFrequency = "200.00";
    d.m_nFrequencyIndex = 2;
    d.m_nTotalDataCount = 4096;
    d.m_nDataBlockCount = 4;
    d.m_nCurrentBlock = 4;
    d.m_nChannelCount = 3;
    d.m_channelList[0] = 1;
    d.m_channelList[1] = 2;
    d.m_channelList[2] = 9;
    // Serves as a marker: after an accepted read the harness expects this same 2, which shows that
    // the reader left the field alone. Changing it means changing that check as well.
    d.m_nDirectionChannel = 2;
    d.m_strJudgePulseData = "2";
    d.m_strSetRate = "1";
    d.m_strMeasureTime = "60";
    return d;
}

// The writer as the program calls it: the block count it keeps is the one read.
std::string WriteOut(ProjectFileData d) {
    // d is a copy, so this assignment doesn't reach the caller's values, which are described and
    // compared again later.
    d.m_nCurrentBlock = d.m_nDataBlockCount;
    CIniFile ini;
    CProjectFile::Write(ini, d);
    return ini.ToText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vqfuzz::Sink();
    const std::string path = vqfuzz::ScratchFile("p.v2p");
    vqfuzz::WriteInput(path, data, size);
    ProjectReadContext context;
    // Five texts, so an accepted frequency index lies in 0..4.
    context.frequencyTexts = {"50", "100", "200", "500", "1000Hz"};
    context.channelFirst = 0;
    context.channelLast = 63;

    ProjectFileData values = Previous();
    // Taken before the read, because Read gets a pointer to these same values.
    const std::string before = Describe(values);
    if (CProjectFile::Read(path, context, &values) != CProjectFile::kOk) {
        FUZZ_CHECK(Describe(values) == before, "a refused file changed the values");
        return 0;
    }
    // Zero channels is a failure as well as too many. The upper bound matters for the loop below,
    // which uses the count as an index limit into m_channelList.
    FUZZ_CHECK(values.m_nChannelCount >= 1 && values.m_nChannelCount <= kMaxChannels, "count");
    for (int i = 0; i < values.m_nChannelCount; ++i)
        FUZZ_CHECK(values.m_channelList[i] >= context.channelFirst &&
                       values.m_channelList[i] <= context.channelLast,
                   "channel " + std::to_string(i));
    FUZZ_CHECK(values.m_rosettes.YBHCount >= 0 && values.m_rosettes.YBHCount <= kMaxRosetteGroups,
               "rosette groups");
    FUZZ_CHECK(values.m_nTriggerTime >= 1, "trigger time");
    FUZZ_CHECK(values.m_nFrequencyIndex >= 0 &&
                   values.m_nFrequencyIndex < int(context.frequencyTexts.size()),
               "frequency index");
    FUZZ_CHECK(values.m_nDirectionChannel == 2, "a value the file does not keep was taken");

    // What the writer makes of the values reads back to them; from the
    // second writing on the text stays the same.
    const std::string first = WriteOut(values);
    // The chain is values, first, back, second, again. Full equality is asked only between back
    // and again, and between second and the text written from again. Between values and back only
    // the channels and the record counts are compared, and first is never compared with second.
    CIniFile written;
    written.Parse(first);
    // Each read starts from the same Previous() values, so a field the file doesn't keep is equal
    // on both sides and can't cause a false difference between back and again.
    ProjectFileData back = Previous();
    FUZZ_CHECK(CProjectFile::Read(written, context, &back) == CProjectFile::kOk, "written, refused");
    const std::string second = WriteOut(back);
    CIniFile rewritten;
    rewritten.Parse(second);
    ProjectFileData again = Previous();
    FUZZ_CHECK(CProjectFile::Read(rewritten, context, &again) == CProjectFile::kOk, "rewritten, refused");
    FUZZ_CHECK(Describe(again) == Describe(back), "read back otherwise");
    FUZZ_CHECK(WriteOut(again) == second, "written otherwise");
    FUZZ_CHECK(back.m_nChannelCount == values.m_nChannelCount, "channel count read back");
    for (int i = 0; i < values.m_nChannelCount; ++i)
        FUZZ_CHECK(back.m_channelList[i] == values.m_channelList[i], "channel read back");
    FUZZ_CHECK(back.m_nTotalDataCount == values.m_nTotalDataCount &&
                   back.m_nDataBlockCount == values.m_nDataBlockCount,
               "record counts read back");
    return 0;
}
