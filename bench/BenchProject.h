#pragma once
// A recorded project in a scratch folder for the export benchmarks: the
// channel data files of channels 0 .. channels-1 (default voltage channels,
// active in that order), every one holding the same ramp of raw counts, and
// the project's host values. Removed with the object.
//
// Benchmark code only; one thread.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/ChannelModel.h"
#include "model/DataFileHeader.h"
#include "platform/CFile.h"
#include "platform/Files.h"
#include "views/core/CGraphViewHost.h"
#include "views/core/CGraphViewHostValues.h"

namespace benchproject {

struct Project {
    Project(int samples, int channels) {
        char templ[] = "/tmp/vqbench.XXXXXX";
        dir = ::mkdtemp(templ);
        host.m_strProjectDir = dir;
        host.m_strProjectName = "b";
        host.m_nTotalDataCount = samples;
        SetGraphViewHost(&host);
        g_channelCount = channels;
        raw.resize(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i) raw[static_cast<size_t>(i)] = static_cast<int16_t>(i % 8000 - 4000);
        for (int c = 0; c < channels; ++c) {
            SetDefaultChannelParam(c);
            g_channelList[c] = c;
            const std::string path = GetChannelDataFilePath(dir, "b", c);
            CFile f;
            f.Open(path, CFile::modeCreate | CFile::modeWrite);
            std::vector<char> area(kDataFileHeaderArea, 0);
            f.Write(area.data(), area.size());
            f.Write(raw.data(), raw.size() * 2);
            f.Close();
            DataFileHeader h;
            CoefficientBlock b;
            DataFileSampling s;
            s.TotalDataCount = samples;
            BuildDataFileHeader(&h, &b, c, s);
            WriteDataFileHeader(path, h, b);
        }
        WriteFileReplacing(dir + "/b.v2p", "[SystemParam]\r\nTotalDataCount=0\r\n");
        WriteFileReplacing(dir + "/b.chn", "chn");
    }
    ~Project() {
        SetGraphViewHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    CGraphViewHostValues host;
    std::vector<int16_t> raw;  // every channel's samples
};

}  // namespace benchproject
