#pragma once
// Operations on a recorded project's data files that the main frame's
// commands run: recomputing each active channel's maximum from its samples,
// and the sample counts a project file lost, rebuilt from its first data file.
//
// User-interface thread, while neither sampling nor playback runs; they read
// the active set and g_ChannelTable and write g_channelStats.
#include <functional>
#include <string>

inline constexpr const char* kRecomputeMaximumStatus = "正在重新计算最大值...";

// For every active channel the largest |value| over the first totalDataCount
// samples of its data file, each sample converted as the views show it
// (polynomial or quadratic, then the data correction), becomes its statistics
// maximum. A missing data file shows "数据文件 <path> 不存在，无法继续完成该操作"
// and one that can't be read "数据文件 <path> 无法读取，无法继续完成该操作";
// either stops there (the channels before it keep their new maxima; false). After all channels the current
// channel table goes into the project's channel file, so the file keeps the
// maxima and the project's own parameters ("保存通道参数失败" and false when it
// can't be written). A file shorter than totalDataCount counts its samples only.
bool RecomputeChannelMaxima(const std::string& projectDir, const std::string& projectName,
                            int totalDataCount, const std::string& projectChannelFile,
                            const std::function<void(const std::string&)>& status = {});

// The counts of a project from the data file of its first active channel:
// samples = (size - 2048) / 2, blocks = samples / 1024. False, with both
// outputs unchanged, when there is no active channel or the file is missing
// or holds no sample.
bool CountsFromFirstDataFile(const std::string& projectDir, const std::string& projectName,
                             int* totalDataCount, int* blockCount);
