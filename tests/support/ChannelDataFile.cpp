/*
 * Writes each data file as a zeroed header area followed by the samples' raw bytes in host order;
 * for a channel, a real header then goes over the zeros.
 */
#include "support/ChannelDataFile.h"

#include "platform/Files.h"

bool WriteChannelDataFile(const std::string& path, int channel, const std::vector<int16_t>& samples,
                          const DataFileSampling& sampling) {
    std::string bytes(static_cast<size_t>(kDataFileHeaderArea), '\0');
    bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    if (!WriteFileReplacing(path, bytes)) return false;
    DataFileHeader h;
    CoefficientBlock b;
    // The header goes in second, into a file that already exists; if this step fails, the file
    // stays behind with a zero header.
    return BuildDataFileHeader(&h, &b, channel, sampling) == 1 && WriteDataFileHeader(path, h, b) == 1;
}

bool WriteFloatDataFile(const std::string& path, const std::vector<float>& values) {
    std::string bytes(static_cast<size_t>(kDataFileHeaderArea), '\0');
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    return WriteFileReplacing(path, bytes);
}
