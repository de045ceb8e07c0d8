#pragma once
// The data files of a record, written by hand for the tests that open, play
// back or edit one. A channel's data file as a recording leaves it: the header and coefficient
// block the recorder writes for the channel (from its record in the channel
// table now and the given sampling), the rest of the header area zero, then
// the samples as 16-bit counts.
//
// Threads: the test's main thread (reads the channel table).
#include <cstdint>
#include <string>
#include <vector>

#include "model/DataFileHeader.h"

// False when the file cannot be written or the channel has no header.
bool WriteChannelDataFile(const std::string& path, int channel, const std::vector<int16_t>& samples,
                          const DataFileSampling& sampling = DataFileSampling{});

// A derived data file (a virtual channel's, a rosette result's) in the same
// layout with 32-bit floats, its header area left zero. False when the file
// cannot be written.
bool WriteFloatDataFile(const std::string& path, const std::vector<float>& values);
