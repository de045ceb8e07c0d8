/*
 * Builds a line's data file path from the project name and a suffix chosen by the line kind, which
 * also decides how k is counted.
 */
#include "derived/LineDataFilePath.h"

#include "derived/RosetteTypes.h"
#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

std::string GetLineDataFilePath(int readLineKind, int k, const std::string& projectDir,
                                const std::string& projectName, const std::string& resultText) {
    std::string name;
    if (readLineKind >= 3)
        name = StrFormat("ybh%d", k + 1) + RosetteResultExtension(resultText);
    else if (readLineKind == 2)
        name = StrFormat("_V%03d", k - 127) + ".vir";
    else
        name = GetChannelLabel(k) + GetDataFileExt(0);
    return JoinPath(projectDir, projectName + name);
}
