/*
 * Builds a project's file paths from folder and name, and does the folder work of creating,
 * copying and syncing a project. The path helpers all go through Path. CopyProject takes its
 * channels from the globals g_channelList and g_channelCount, so these have to describe the source
 * project when it is called.
 */
#include "model/CProjectFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "model/ChannelModel.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

std::string CProjectFolder::Path(const std::string& suffix) const {
    return JoinPath(dir, name + suffix);
}

std::string CProjectFolder::ChannelDataFile(int channel) const {
    return Path(GetChannelLabel(channel) + GetDataFileExt(0));
}

// The group number is not padded: name "Test", group 3 and ".str1" give "Testybh3.str1".
std::string CProjectFolder::RosetteFile(int group, const std::string& extension) const {
    return Path(StrFormat("ybh%d", group) + extension);
}

CProjectFolder CProjectFolder::ForNewProject(const std::string& chosen, const std::string& title) {
    CProjectFolder f;
    // "/data/a.v2p" gives the folder "/data", while "/data/Test" is taken whole. The trimming
    // below turns "/data//" into "/data" but leaves the root "/" alone.
    size_t pos = chosen.find(".v2p");
    if (pos != std::string::npos && pos > 0)
        f.dir = GetDirName(chosen);
    else
        f.dir = chosen;
    while (f.dir.size() > 1 && f.dir.back() == '/') f.dir.pop_back();
    f.name = title;
    return f;
}

CProjectFolder CProjectFolder::ForProjectFile(const std::string& projectFile) {
    CProjectFolder f;
    f.dir = GetDirName(projectFile);
    std::string file = GetFileName(projectFile);
    // The extension is cut by length, not compared. A file name of four characters or fewer gives
    // an empty name.
    f.name = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
    return f;
}

bool CProjectFolder::FolderHasEntries(const std::string& path) {
    DIR* d = ::opendir(path.c_str());
    // A folder that is missing or cannot be opened gives the same answer as an empty one.
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") {
            any = true;
            break;
        }
    }
    ::closedir(d);
    return any;
}

bool CProjectFolder::CreateNewFolder(const std::string& path) {
    if (path.empty()) return false;
    // mkdir itself fails when the path exists, so no separate check is needed.
    return ::mkdir(path.c_str(), 0777) == 0;
}

bool CProjectFolder::CopyProject(const CProjectFolder& source, const CProjectFolder& target,
                                 bool withRosettes, std::string* failedFile) {
    auto copy = [&](const std::string& from, const std::string& to) {
        if (CopyFileSafe(from, to)) return true;
        if (failedFile) *failedFile = from;
        return false;
    };
    if (!copy(source.ProjectFile(), target.ProjectFile())) return false;
    if (!copy(source.LayoutFile(), target.LayoutFile())) return false;
    if (!copy(source.ChannelFile(), target.ChannelFile())) return false;
    for (int k = 0; k < g_channelCount && k < kMaxChannels; ++k) {
        const int channel = g_channelList[k];
        if (!copy(source.ChannelDataFile(channel), target.ChannelDataFile(channel))) return false;
    }
    if (withRosettes) {
        for (int n = 0; n < g_channelCount && n < kMaxChannels; ++n) {
            for (int e = 1; e <= 6; ++e) {
                const std::string ext = StrFormat(".str%d", e);
                const std::string from = source.RosetteFile(n, ext);
                // Rosette results are optional and skipped when absent, unlike the files above,
                // whose absence ends the copy.
                if (!FileExists(from)) continue;
                if (!copy(from, target.RosetteFile(n, ext))) return false;
            }
        }
    }
    return true;
}

bool CProjectFolder::SyncToDisk() const {
    // An empty name would match every file in the folder as a prefix, so nothing is synced and
    // this counts as success.
    if (dir.empty() || name.empty() || !DirExists(dir)) return true;
    bool ok = true;
    for (const std::string& file : ListFiles(dir))
        if (file.compare(0, name.size(), name) == 0 && !::SyncToDisk(JoinPath(dir, file))) ok = false;
    // The folder is synced last and stands left of &&, so it is synced even if a file failed.
    return ::SyncToDisk(dir) && ok;
}
