#pragma once
// The virtual channels computed over a recorded project (the editor's
// "应用"): every record of the table over every sample of the project's
// channel data files, block by block, into one ".vir" per record whose header
// is the first channel's data-file header with the virtual tag and number.
//
// Free function; user-interface thread (a missing channel file is shown
// through VQMessageBox). Reads g_ChannelTable for the conversions.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CVirtualTable;

enum class VirtualComputeResult {
    kDone,
    kNoRecord,     // the first channel's data file can't be opened: nothing written
    kMissingFile,  // another channel's data file is missing: nothing written
    kFileError,    // a ".vir" could not be created or written
};

// Blocks done so far and the number of blocks, after every block.
using VirtualComputeProgress = std::function<void(int done, int blocks)>;

// channelList/channelCount: the project's channels (their files are project
// name + channel label + ".tim"; channels whose record is not in use count as
// zeros). The sample count is the first channel's header's, held to what its
// file holds. A record whose formula does not parse is not computed: its
// ".vir" is left as it was and its index goes to *unparsed.
VirtualComputeResult ComputeVirtualChannelFiles(const CVirtualTable& table,
                                                const std::string& projectDir,
                                                const std::string& projectName,
                                                const int32_t* channelList, int channelCount,
                                                const VirtualComputeProgress& progress = {},
                                                std::vector<int>* unparsed = nullptr);
