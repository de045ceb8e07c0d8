#pragma once
// Project templates: a folder holding a project file, a layout file and a
// channel parameter file under one name. The export writes one from the open
// project; the import takes a template's system parameters, channel
// parameters and windows into the current state, on the channels detected
// now. This class does the file side of both commands.
//
// Stateless; called on the user-interface thread (the import changes the
// channel model's active set, which only that thread changes).
#include <string>

#include "model/CProjectFile.h"
#include "model/CProjectFolder.h"

class CProjectTemplate {
public:
    // The files of a template chosen for import: the layout and channel files
    // beside the chosen project file, under its name.
    struct ImportFiles {
        std::string projectFile;
        std::string layoutFile;
        std::string channelFile;
    };
    // Checks a chosen template: its extension must be .v2p or .trf (any case),
    // and its layout and channel files must exist (their read-only attribute
    // is cleared). Shows "工程类型不符，无法引入", "布局参数文件...不存在，无法引入工程"
    // or "通道参数文件...不存在，无法引入工程" and returns false otherwise.
    static bool CheckImport(const std::string& chosen, ImportFiles* files);

    // Reads the template's project file into *data, all or nothing. The
    // template's channels need not exist here (the detected set replaces them),
    // but they must be channels of the model. With a recorded project open,
    // what its recording fixed stays: the sampling values (frequency, mode,
    // trigger mode and count, delay depth), the record counts, the start time
    // and the channel list; the rest is the template's. Returns the reader's
    // result; on failure *data is unchanged.
    static CProjectFile::Result ReadProjectFile(const std::string& path,
                                                const ProjectReadContext& context,
                                                bool recordedProjectOpen, ProjectFileData* data);

    // Fills the first `count` positions of the active set from the detected
    // channels (g_detectedChannels, g_detectedStreamIndex); the active count
    // becomes `count`. Positions at or beyond the detected count keep the
    // channel they had, so the set never names a channel no one chose.
    static void UseDetectedChannels(int count);

    // The template folder D and its name (D's last name part, less extension).
    static CProjectFolder ExportFolder(const std::string& chosen);
    // Copies, replacing existing targets, in this order: the project file, the
    // layout file and the default channel parameter file into the template
    // folder. Stops at the first copy that fails and returns false (the files
    // copied before it stay).
    static bool CopyExportFiles(const std::string& projectFile, const std::string& layoutFile,
                                const std::string& defaultChannelFile,
                                const CProjectFolder& target);
};
