// File and path services: safe replacement and copy, attributes, times, paths.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FileBytes.h"
#include "support/ScratchDir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Masking with 07777 drops the file type bits, so a regular file whose st_mode is 0100640 compares
// equal to plain 0640.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The helpers work on the text alone, so none of these paths has to exist. Only a dot in the last
// component counts as the start of an extension: "a.d/noext" has none, and ReplaceExtension
// appends there instead of cutting at the folder's dot.
TEST(Files, PathHelpers) {
    EXPECT_EQ(JoinPath("a/b", "c.v2p"), "a/b/c.v2p");
    EXPECT_EQ(JoinPath("a/b/", "c.v2p"), "a/b/c.v2p");
    // An empty folder adds no slash. It pairs with GetDirName, which returns "" for a bare name,
    // so splitting and joining "c.v2p" gives back "c.v2p" and not "/c.v2p".
    EXPECT_EQ(JoinPath("", "c.v2p"), "c.v2p");
    EXPECT_EQ(JoinPath("/", "c"), "/c");
    EXPECT_EQ(GetDirName("a/b/c.v2p"), "a/b");
    // The root keeps its slash; an empty result would turn an absolute path into a relative one.
    EXPECT_EQ(GetDirName("/c.v2p"), "/");
    EXPECT_EQ(GetDirName("c.v2p"), "");
    EXPECT_EQ(GetFileName("a/b/c.v2p"), "c.v2p");
    EXPECT_EQ(GetFileName("c.v2p"), "c.v2p");
    EXPECT_EQ(GetFileTitle("a/工程.x/数据.tim"), "数据");
    EXPECT_EQ(GetFileTitle("a.d/noext"), "noext");
    EXPECT_EQ(GetFileExtension("a/b/c.str1"), ".str1");
    EXPECT_EQ(GetFileExtension("a.d/noext"), "");
    // Only the last dot counts, so "b.tar.gz" yields ".gz", dot included.
    EXPECT_EQ(GetFileExtension("a/b.tar.gz"), ".gz");
    EXPECT_EQ(ReplaceExtension("a/b/c.v2p", ".lay"), "a/b/c.lay");
    EXPECT_EQ(ReplaceExtension("c.v2p", ".lay"), "c.lay");
    EXPECT_EQ(ReplaceExtension("/c.v2p", ".lay"), "/c.lay");
    EXPECT_EQ(ReplaceExtension("a.d/c", ".lay"), "a.d/c.lay");
}

TEST(Files, ExistenceSizeAndFolders) {
    ScratchDir dir("vq-files");
    const std::string deep = dir.File("x/y/z");
    EXPECT_FALSE(DirExists(deep));
    EXPECT_TRUE(MakeDirs(deep));
    EXPECT_TRUE(DirExists(deep));
    EXPECT_TRUE(MakeDirs(deep));  // already there
    // FileExists answers for files alone: a folder that DirExists accepts is refused here.
    EXPECT_FALSE(FileExists(deep));
    WriteBytes(deep + "/f.bin", "12345");
    EXPECT_TRUE(FileExists(deep + "/f.bin"));
    EXPECT_EQ(GetFileSize(deep + "/f.bin"), 5);
    // A missing file reports -1, which no real size can equal.
    EXPECT_EQ(GetFileSize(deep + "/none"), -1);
    EXPECT_TRUE(RemoveFile(deep + "/f.bin"));
    EXPECT_FALSE(FileExists(deep + "/f.bin"));
    // Removing a file that is already gone counts as failure, unlike MakeDirs on a folder that is
    // already there.
    EXPECT_FALSE(RemoveFile(deep + "/f.bin"));
}

TEST(Files, WholeFileReadAndReplace) {
    ScratchDir dir("vq-files");
    const std::string path = dir.File("data.bin");
    // The explicit length 6 keeps the bytes after the embedded NUL; without it the string would
    // end after "a". The CR LF pair and 0xFF show that neither line ends nor high bytes are
    // translated.
    std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    std::string back;
    ASSERT_TRUE(ReadWholeFile(path, &back));
    EXPECT_EQ(back, bytes);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    ASSERT_TRUE(ReadWholeFile(path, &back));
    EXPECT_EQ(back, "new");
    EXPECT_EQ(dir.List().size(), 1u);  // no temporary left
    // A failed read must leave the caller's string alone, so it is filled with a marker first.
    back = "kept";
    EXPECT_FALSE(ReadWholeFile(dir.File("none"), &back));
    EXPECT_EQ(back, "kept");
}

// Replacement succeeds even though the old file is read-only. Its mode is carried over with the
// owner's write bit added: 0440 | 0200 = 0640.
TEST(Files, ReplacingKeepsPermissionsAndMakesTheFileWritable) {
    ScratchDir dir("vq-files");
    const std::string path = dir.File("ro.dat");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0440);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(path), 0640u);
}

// The mode a replacing writer gives its file: the old file's with the owner's
// write bit, or for a new file 0666 under the umask, which stays as it was.
TEST(Files, ReplacingFileModeFollowsTheOldFileOrTheUmask) {
    struct Case {
        mode_t umask;
        int existing;  // the old file's mode, -1: no old file
        mode_t expected;
    };
    // A new file gets 0666 & ~umask, so 027 gives 0640. An existing file ignores the umask: 0750
    // stays 0750 under 077, and 0444 gains only the owner's write bit to become 0644.
    const Case cases[] = {
        {022, -1, 0644}, {027, -1, 0640}, {0, -1, 0666}, {077, -1, 0600},
        {022, 0440, 0640}, {077, 0750, 0750}, {022, 0604, 0604}, {0, 0444, 0644},
    };
    ScratchDir dir("vq-files");
    // The umask belongs to the whole process and can only be read by setting it, so the old value
    // is taken here and put back after the loop.
    const mode_t saved = ::umask(022);
    for (const Case& c : cases) {
        // Modes and masks print in octal, so a failure message can be matched to its row in the
        // table.
        SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.umask << " old " << c.existing);
        const std::string path = dir.File("target");
        // The cases share one name, so the file of the previous case has to go before a "no old
        // file" case can mean what it says.
        std::filesystem::remove(path);
        if (c.existing >= 0) {
            WriteBytes(path, "old");
            ::chmod(path.c_str(), mode_t(c.existing));
        }
        ::umask(c.umask);
        EXPECT_EQ(GetReplacingFileMode(path), c.expected);
        // umask returns the mask it replaces, so setting the same value again reads it without
        // changing it. A mask altered by GetReplacingFileMode would show up here.
        EXPECT_EQ(::umask(c.umask), c.umask);
        // For new files the predicted mode is also compared with what WriteFileReplacing really
        // creates, which ties the two functions together.
        if (c.existing < 0) {
            ASSERT_TRUE(WriteFileReplacing(path, "new"));
            EXPECT_EQ(ModeOf(path), c.expected);
        }
    }
    ::umask(saved);
}

TEST(Files, CopyCopiesAndRespectsFailIfExists) {
    ScratchDir dir("vq-files");
    const std::string src = dir.File("src.tim");
    const std::string dst = dir.File("dst.tim");
    std::string payload(200000, '\0');
    // Since 7 is odd, i * 7 runs through all 256 byte values, zero included, before it repeats.
    // Lost or shifted data shows up unless the shift is a multiple of 256.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    WriteBytes(src, payload);
    ASSERT_TRUE(CopyFileSafe(src, dst));
    EXPECT_EQ(ReadBytes(dst), payload);

    // The target is now short and different from the source, so a refused copy and a completed one
    // can be told apart by content.
    WriteBytes(dst, "target");
    EXPECT_FALSE(CopyFileSafe(src, dst, true));
    EXPECT_EQ(ReadBytes(dst), "target");
    ASSERT_TRUE(CopyFileSafe(src, dst, false));
    EXPECT_EQ(ReadBytes(dst), payload);
}

// Each failure happens at a different stage: opening the source, reading it, and creating the
// target. In the first two the old target must survive byte for byte.
TEST(Files, FailedCopyLeavesTheTargetIntact) {
    ScratchDir dir("vq-files");
    const std::string dst = dir.File("dst.lay");
    WriteBytes(dst, "precious");
    // Missing source.
    EXPECT_FALSE(CopyFileSafe(dir.File("missing"), dst));
    EXPECT_EQ(ReadBytes(dst), "precious");
    // A source that opens but can't be read (a folder): fails half-way.
    std::filesystem::create_directory(dir.File("folder"));
    EXPECT_FALSE(CopyFileSafe(dir.File("folder"), dst));
    EXPECT_EQ(ReadBytes(dst), "precious");
    // A target folder that doesn't exist.
    WriteBytes(dir.File("src"), "x");
    EXPECT_FALSE(CopyFileSafe(dir.File("src"), dir.File("nowhere/dst")));
    // Only dst, folder and src remain: no temporary files.
    EXPECT_EQ(dir.List().size(), 3u);
}

// Only the owner's write bit is added (0444 becomes 0644); group and others gain nothing. A
// missing file gives false and is not created by the attempt.
TEST(Files, ClearReadOnlyAttributeGivesTheOwnerWriteBit) {
    ScratchDir dir("vq-files");
    const std::string path = dir.File("param.vqp");
    WriteBytes(path, "x");
    ::chmod(path.c_str(), 0444);
    EXPECT_TRUE(ClearReadOnlyAttribute(path));
    EXPECT_EQ(ModeOf(path), 0644u);
    ::chmod(path.c_str(), 0600);
    EXPECT_TRUE(ClearReadOnlyAttribute(path));
    EXPECT_EQ(ModeOf(path), 0600u);  // writable already: unchanged
    EXPECT_FALSE(ClearReadOnlyAttribute(dir.File("missing")));
    EXPECT_FALSE(FileExists(dir.File("missing")));
}

TEST(Files, CreationTimeIsNotTheModificationTime) {
    ScratchDir dir("vq-files");
    const std::string path = dir.File("proj.v2p");
    // The two clock readings bracket the creation, giving the range that a real birth time has to
    // fall in.
    const time_t before = ::time(nullptr);
    WriteBytes(path, "x");
    const time_t after = ::time(nullptr);
    // Move the modification time a day back.
    struct timeval tv[2] = {{before - 86400, 0}, {before - 86400, 0}};
    ASSERT_EQ(::utimes(path.c_str(), tv), 0);
    const time_t created = GetFileCreationTime(path);
#ifdef STATX_BTIME
    struct statx sx {};
    ASSERT_EQ(::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx), 0);
    // The call can succeed on a file system that keeps no birth time; stx_mask tells whether the
    // field was really filled in.
    const bool hasBirth = (sx.stx_mask & STATX_BTIME) != 0;
#else
    const bool hasBirth = false;
#endif
    if (hasBirth) {
        // utimes can't move the birth time, so it stays near the present. The second of slack on
        // either side allows for file timestamps and time() not coming from exactly the same clock
        // reading.
        EXPECT_GE(created, before - 1);
        EXPECT_LE(created, after + 1);
    } else {
        // Without a birth time the modification time is the fallback, here the one set a day back.
        EXPECT_EQ(created, before - 86400);
    }
    EXPECT_EQ(GetFileCreationTime(dir.File("missing")), 0);
}

// The suffix is compared with its dot, so "nut" doesn't match ".nut". The folder "d.nut" is left
// out although its name fits, and an empty suffix lists all four files but still not the folder.
TEST(Files, ListFilesMatchesSuffixWithoutCase) {
    ScratchDir dir("vq-files");
    WriteBytes(dir.File("a.NUT"), "");
    WriteBytes(dir.File("b.nut"), "");
    WriteBytes(dir.File("c.txt"), "");
    WriteBytes(dir.File("nut"), "");
    std::filesystem::create_directory(dir.File("d.nut"));
    std::vector<std::string> names = ListFiles(dir.Path(), ".nut");
    // The order of a directory listing isn't fixed, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.NUT", "b.nut"}));
    EXPECT_EQ(ListFiles(dir.Path()).size(), 4u);
    EXPECT_TRUE(ListFiles(dir.File("missing")).empty());
}

TEST(Files, ProgramDirIsTheExecutablesFolder) {
    const std::string d = GetProgramDir();
    EXPECT_TRUE(DirExists(d));
    char buf[4096];
    // readlink doesn't terminate the text with a NUL, so the strings below are built from the
    // returned length n.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(JoinPath(d, GetFileName(std::string(buf, static_cast<size_t>(n)))),
              std::string(buf, static_cast<size_t>(n)));
}

// The bound is inclusive: a file of 10 bytes passes with 10 and is refused with 9. A bound of 0 is
// a real limit, not "no limit".
TEST(Files, BoundedReadsRefuseLargerFilesAndReadHeadsOnly) {
    ScratchDir dir("vq-files");
    const std::string path = dir.File("f.bin");
    WriteBytes(path, "0123456789");
    struct Case {
        int64_t bound;
        FileReadResult result;
    } cases[] = {{10, FileReadResult::kOk}, {11, FileReadResult::kOk},
                 {9, FileReadResult::kTooLarge}, {0, FileReadResult::kTooLarge}};
    for (const Case& c : cases) {
        std::string got = "untouched";
        EXPECT_EQ(ReadFileUpTo(path, c.bound, &got), c.result) << c.bound;
        // A refused file leaves the output as it was, with no partial content.
        EXPECT_EQ(got, c.result == FileReadResult::kOk ? "0123456789" : "untouched") << c.bound;
    }
    std::string head;
    // ReadFileHead cuts where ReadFileUpTo refuses: 4 of the 10 bytes come back as kOk, and asking
    // for 50 gives the whole file.
    EXPECT_EQ(ReadFileHead(path, 4, &head), FileReadResult::kOk);
    EXPECT_EQ(head, "0123");
    EXPECT_EQ(ReadFileHead(path, 50, &head), FileReadResult::kOk);
    EXPECT_EQ(head, "0123456789");
    EXPECT_EQ(ReadFileUpTo(dir.File("none"), 10, &head), FileReadResult::kMissing);
    EXPECT_EQ(ReadFileHead(dir.File("none"), 10, &head), FileReadResult::kMissing);
    // A folder is no file to read.
    EXPECT_EQ(ReadFileUpTo(dir.Path(), 10, &head), FileReadResult::kUnreadable);
    EXPECT_NE(FileTooLargeText(path, 640).find(path), std::string::npos);
    EXPECT_NE(FileTooLargeText(path, 640).find("640"), std::string::npos);
}

}  // namespace
