// Project folders: where the new-project and open commands put a project's
// files, and the copy that "save as" makes.
#include <gtest/gtest.h>

#include "model/CProjectFolder.h"
#include "tests/model/ProjectTestSupport.h"

using namespace vqproj;

// One row of the naming table: chosen and title go into ForNewProject, dir and projectFile are
// what must come out. The paths are plain strings that no test here creates on disk.
struct NewProjectCase {
    const char* chosen;
    const char* title;
    const char* dir;
    const char* projectFile;
};

class ProjectFolderNew : public ::testing::TestWithParam<NewProjectCase> {};

// With no .v2p ending the chosen path becomes the folder and the title names the file inside it,
// so /x/data/run1 gives /x/data/run1/run1.v2p. With the ending, the folder is the one above the
// file. A trailing slash is dropped before the join.
TEST_P(ProjectFolderNew, PathsFollowTheChosenName) {
    CProjectFolder f = CProjectFolder::ForNewProject(GetParam().chosen, GetParam().title);
    EXPECT_EQ(f.dir, GetParam().dir);
    EXPECT_EQ(f.ProjectFile(), GetParam().projectFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectFolderNew,
    ::testing::Values(
        // A typed name is the project folder.
        NewProjectCase{"/x/data/run1", "run1", "/x/data/run1", "/x/data/run1/run1.v2p"},
        // An existing project file names the folder where it was chosen.
        NewProjectCase{"/x/data/old.v2p", "old", "/x/data", "/x/data/old.v2p"},
        // Only the lower-case extension names a file.
        NewProjectCase{"/x/data/R2.V2P", "R2", "/x/data/R2.V2P", "/x/data/R2.V2P/R2.v2p"},
        NewProjectCase{"/x/data/run1/", "run1", "/x/data/run1", "/x/data/run1/run1.v2p"}));

TEST(ProjectFolder, FilesOfAProject) {
    CProjectFolder f = CProjectFolder::ForProjectFile("/p/dir/test.v2p");
    EXPECT_EQ(f.dir, "/p/dir");
    EXPECT_EQ(f.name, "test");
    EXPECT_EQ(f.LayoutFile(), "/p/dir/test.lyt");
    EXPECT_EQ(f.ChannelFile(), "/p/dir/test.chn");
    EXPECT_EQ(f.BookmarkFile(), "/p/dir/test.mrk");
    EXPECT_EQ(f.VirtualSetFile(), "/p/dir/test.vit");
    // Channel indexes count from 0 but file labels count from 1 in three digits, so index 0 is
    // CH001 and index 127 is CH128.
    EXPECT_EQ(f.ChannelDataFile(0), "/p/dir/testCH001.tim");
    EXPECT_EQ(f.ChannelDataFile(127), "/p/dir/testCH128.tim");
    // The rosette number goes into the name as it is given, without the shift by one that channels
    // get.
    EXPECT_EQ(f.RosetteFile(1, ".str5"), "/p/dir/testybh1.str5");
    // The name is the file name less its last four characters, whatever they are.
    EXPECT_EQ(CProjectFolder::ForProjectFile("/p/run.TRF").name, "run");
    // A name of exactly four characters leaves an empty project name.
    EXPECT_EQ(CProjectFolder::ForProjectFile("/p/.v2p").name, "");
}

TEST(ProjectFolder, NewFolderMustNotExist) {
    ScratchDir dir;
    EXPECT_TRUE(CProjectFolder::CreateNewFolder(dir.File("p2")));
    EXPECT_FALSE(CProjectFolder::CreateNewFolder(dir.File("p2")));
    // One level is made at most: a folder whose parent does not exist is refused, so callers must
    // make the parent first.
    EXPECT_FALSE(CProjectFolder::CreateNewFolder(dir.File("missing/p3")));
    EXPECT_FALSE(CProjectFolder::CreateNewFolder(""));
}

TEST(ProjectFolder, FolderEntries) {
    ScratchDir dir;
    // A folder that does not exist counts as having no entries, so callers need no separate check
    // before asking.
    EXPECT_FALSE(CProjectFolder::FolderHasEntries(dir.File("none")));
    EXPECT_FALSE(CProjectFolder::FolderHasEntries(dir.Path()));
    // The file is zero bytes long; its presence counts, not its content.
    WriteText(dir.File("x.v2p"), "");
    EXPECT_TRUE(CProjectFolder::FolderHasEntries(dir.Path()));
}

class ProjectCopy : public ::testing::Test {
protected:
    void SetUp() override {
        g_channelCount = 2;
        // Channels 0 and 3 leave a gap, so a copy that ran through 0 and 1 instead of reading the
        // list would look for the wrong files.
        g_channelList[0] = 0;
        g_channelList[1] = 3;
        source.dir = dir.File("src");
        source.name = "p1";
        ASSERT_TRUE(MakeDirs(source.dir));
        // Each file's text holds its own name, so a copy that mixed up two files shows in the
        // content checks.
        for (const std::string& f : {source.ProjectFile(), source.LayoutFile(), source.ChannelFile(),
                                     source.ChannelDataFile(0), source.ChannelDataFile(3),
                                     source.BookmarkFile(), source.VirtualSetFile()})
            WriteText(f, "content of " + GetFileName(f));
        // Two of the rosette files exist and others do not, which lets a test see that absent ones
        // are skipped.
        WriteText(source.RosetteFile(1, ".str1"), "r1");
        WriteText(source.RosetteFile(1, ".str6"), "r6");
        target.dir = dir.File("copy/p2");
        target.name = "p2";
        // Just the parent is made. The tests create the target folder themselves, and
        // CreateNewFolder would fail if it already stood there.
        ASSERT_TRUE(MakeDirs(dir.File("copy")));
    }
    ChannelSetGuard guard;
    ScratchDir dir;
    CProjectFolder source;
    CProjectFolder target;
};

TEST_F(ProjectCopy, CopiesProjectLayoutChannelAndDataFiles) {
    ASSERT_TRUE(CProjectFolder::CreateNewFolder(target.dir));
    ASSERT_TRUE(CProjectFolder::CopyProject(source, target, false));
    EXPECT_EQ(ReadText(target.ProjectFile()), "content of p1.v2p");
    EXPECT_EQ(ReadText(target.LayoutFile()), "content of p1.lyt");
    EXPECT_EQ(ReadText(target.ChannelFile()), "content of p1.chn");
    EXPECT_EQ(ReadText(dir.File("copy/p2/p2CH001.tim")), "content of p1CH001.tim");
    EXPECT_EQ(ReadText(dir.File("copy/p2/p2CH004.tim")), "content of p1CH004.tim");
    // Neither bookmarks nor the virtual-channel set, nor rosettes when not shown.
    EXPECT_FALSE(FileExists(target.BookmarkFile()));
    EXPECT_FALSE(FileExists(target.VirtualSetFile()));
    // The source does have this file, so its absence here comes from the false passed as the third
    // argument.
    EXPECT_FALSE(FileExists(target.RosetteFile(1, ".str1")));
}

TEST_F(ProjectCopy, RosetteFilesThatExistAreCopied) {
    ASSERT_TRUE(CProjectFolder::CreateNewFolder(target.dir));
    ASSERT_TRUE(CProjectFolder::CopyProject(source, target, true));
    EXPECT_EQ(ReadText(dir.File("copy/p2/p2ybh1.str1")), "r1");
    EXPECT_EQ(ReadText(dir.File("copy/p2/p2ybh1.str6")), "r6");
    // The source has no .str2, and the copy still reported success: an absent rosette file is no
    // error, unlike an absent channel data file.
    EXPECT_FALSE(FileExists(dir.File("copy/p2/p2ybh1.str2")));
}

TEST_F(ProjectCopy, MissingDataFileFailsAndNamesIt) {
    RemoveFile(source.ChannelDataFile(3));
    ASSERT_TRUE(CProjectFolder::CreateNewFolder(target.dir));
    std::string failed;
    EXPECT_FALSE(CProjectFolder::CopyProject(source, target, false, &failed));
    // The failure names the full source path, not the target. Channel 3 is second in the list, so
    // channel 0's file was already copied by then.
    EXPECT_EQ(failed, source.ChannelDataFile(3));
    EXPECT_TRUE(FileExists(target.ChannelDataFile(0)));  // what was copied stays
}
