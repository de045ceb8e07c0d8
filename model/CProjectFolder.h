#pragma once
// Where a project's files live: a project named N in folder P keeps every file
// as P/N + a suffix (".v2p", ".lyt", ".chn", ".mrk", ".vit", N + "CH001.tim",
// ...). This class derives P and N from the paths the project commands are
// given, and does the file work of "save as": copying a project into a new
// folder under a new name.
//
// A plain value; the user-interface thread makes and uses it.
#include <string>

class CProjectFolder {
public:
    std::string dir;   // P, without a trailing '/'
    std::string name;  // N

    std::string ProjectFile() const { return Path(".v2p"); }
    std::string LayoutFile() const { return Path(".lyt"); }
    std::string ChannelFile() const { return Path(".chn"); }
    std::string BookmarkFile() const { return Path(".mrk"); }
    std::string VirtualSetFile() const { return Path(".vit"); }
    // P/N + GetChannelLabel(channel) + ".tim".
    std::string ChannelDataFile(int channel) const;
    // P/N + "ybh" + n + extension (".str1" .. ".str6").
    std::string RosetteFile(int group, const std::string& extension) const;
    std::string Path(const std::string& suffix) const;

    // The new-project command: chosen is the path of the save dialog, title
    // its file title. A path that holds ".v2p" after its first character names
    // a project file in the folder where it was chosen; any other path names
    // the project folder itself.
    static CProjectFolder ForNewProject(const std::string& chosen, const std::string& title);
    // An existing project file: P is its folder, N its name less the last four
    // characters (the extension).
    static CProjectFolder ForProjectFile(const std::string& projectFile);

    // Every file of the project (the folder's files whose names begin with
    // N), then the folder itself, synced to the disk, so that a power cut
    // afterwards loses nothing written so far. False when one could not be.
    bool SyncToDisk() const;

    // True when path is a folder that holds anything.
    static bool FolderHasEntries(const std::string& path);
    // Creates exactly this folder. False when it exists already or cannot be
    // made (its parent is missing, no permission).
    static bool CreateNewFolder(const std::string& path);

    // Save as, into a folder the caller has made: copies the project, layout
    // and channel files and every active channel's data file, and, with
    // rosettes, each existing rosette result file "ybh" + n for
    // n = 0 .. g_channelCount - 1, replacing files of the same names. It stops
    // at the first copy that fails (what was copied stays) and returns false;
    // *failedFile then names the file that could not be copied.
    static bool CopyProject(const CProjectFolder& source, const CProjectFolder& target,
                            bool withRosettes, std::string* failedFile = nullptr);
};
