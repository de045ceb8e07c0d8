#pragma once
// CVirtualChannelSource: what the recorder asks of the live virtual channels.
// The recorder (acquisition/) keeps their result blocks and files, the
// virtual-channel table (derived/) computes; the interface sits below both so
// neither depends on the other.
//
// Threads: the recorder asks Count and IsComputed while it opens the files,
// on the user-interface thread; ComputeSample and WriteHeaders run on the
// sampling thread.
#include <string>

class CVirtualChannelSource {
public:
    virtual ~CVirtualChannelSource() = default;
    virtual int Count() const = 0;
    // Whether virtual channel v is recorded; one that is not gets no data
    // file (an older one of the project goes, as the project's data is
    // recorded anew).
    virtual bool IsComputed(int /*v*/) const { return true; }
    // Sample `index` (0..1023) of every virtual channel into vres[v][index],
    // from the current block of each active position (eu[k][0..index]).
    virtual void ComputeSample(const float* const* eu, int channels, int index,
                               float* const* vres) = 0;
    // The headers of the virtual-channel data files, at the end of the run.
    virtual void WriteHeaders(const std::string& /*projectName*/, const std::string& /*projectDir*/,
                              int /*totalDataCount*/) {}
};
