#pragma once
// The values a project file (".v2p") keeps, under the names of the main-frame
// members they come from and go to: the sampling parameters, the record
// counts, the rosette groups, the active channel list, the pulse, measuring and
// alarm settings and the start time of the recording.
//
// The main frame copies its members into one of these before it writes a
// project file, and takes the values back after a read that succeeded. The
// reader fills a copy and hands it over only when the whole file passed its
// checks, so a damaged file changes nothing.
//
// A plain value; the user-interface thread owns the instances it makes.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "model/RosetteGroupTable.h"

struct ProjectFileData {
    // Section SystemParam.
    float m_fSampleFrequency = 0.0f;
    std::string m_strSampleFrequency;  // "%.2f" of m_fSampleFrequency
    int m_nFrequencyIndex = 0;         // index into the hardware frequency list
    float m_fMsPerSample = 0.0f;
    float m_fSamplesPerMs = 0.0f;
    int m_nSampleMode = 0;
    int m_nTriggerMode = 0;
    int m_nCurrentBlock = 0;    // written as DataBlockCount
    int m_nDataBlockCount = 0;  // DataBlockCount as read
    int m_nDelayDepth = 0;
    int m_nTriggerTime = 0;
    int m_nTotalDataCount = 1024;
    RosetteGroupTable m_rosettes;  // YBHCount, RealYBHCount and the groups
    int m_nYBHShow = 0;            // YBHShow

    // Section ChannelParam.
    int m_nChannelCount = 0;  // g_channelCount
    int32_t m_channelList[kMaxChannels] = {};  // g_channelList
    int m_nPulseChannel = 0;
    int m_bSetPulseChannel = 0;
    std::string m_strJudgePulseData;
    float m_fJudgePulseData = 0.0f;
    std::string m_strSetRate;
    float m_fSetRate = 0.0f;
    int m_nMeasureMode = 0;
    int m_bMeasureTime = 0;
    std::string m_strMeasureTime;
    float m_fMeasureTime = 0.0f;
    int m_nMeasureSamples = 0;  // trunc(m_fMeasureTime x m_fSampleFrequency), computed by the reader
    int m_bAlarmSet = 0;
    int m_nAlarmChannel = 0;
    int m_nDirectionChannel = 0;  // written, never read back
    float m_fAlarmUpperLimit = 0.0f;
    float m_fAlarmLowerLimit = 0.0f;
    time_t m_timeStart = 0;

    // The active set of the channel model (g_channelCount, g_channelList).
    void TakeActiveChannels();
    // Makes the list the active set: g_channelCount, g_channelList and, for
    // each position i, g_streamIndex of that channel = i.
    void ApplyActiveChannels() const;
};

// What the reader needs to know of the program around it.
struct ProjectReadContext {
    // The hardware's frequency texts (the index of the file's frequency is
    // looked up here).
    std::vector<std::string> frequencyTexts;
    // The channels the hardware describes: their records are worked out again
    // from the hardware's types when a channel parameter file is read.
    int channelFirst = 0;
    int channelLast = kMaxChannels - 1;
};
