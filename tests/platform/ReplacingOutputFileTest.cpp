// Output files that replace their targets only when complete, one by one and
// as a group: a group is committed whole or not at all; a failed write keeps
// the old file byte for byte, its permissions, and leaves no temporary file.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/CReplacingOutputFile.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

// Each test gets a fresh scratch folder, since gtest builds a new fixture object per test. The
// checks look at the folder from outside: Read gives a target's bytes after a commit or a failure,
// and Names shows whether a temporary or kept file stayed behind.
class ReplacingOutputFile : public ::testing::Test {
protected:
    // The result of ReadWholeFile is dropped. The tests compare with texts that aren't empty, so a
    // failed read shows up as a mismatch.
    std::string Read(const std::string& name) {
        std::string bytes;
        ReadWholeFile(m_dir.File(name), &bytes);
        return bytes;
    }
    // Sorted because a directory listing has no fixed order and the tests compare with literal
    // lists. Folders are not listed: the group test expects {"a", "c"} while a folder "b" is
    // there.
    std::vector<std::string> Names() {
        std::vector<std::string> names = ListFiles(m_dir.Path());
        std::sort(names.begin(), names.end());
        return names;
    }
    GraphScratchDir m_dir;
};

TEST_F(ReplacingOutputFile, AGroupReplacesEveryTarget) {
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("a"), "old a"));
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("b"), "old b"));
    CReplacingOutputFile a, b, c;
    ASSERT_TRUE(a.Open(m_dir.File("a")) && a.Write(std::string("new a")));
    ASSERT_TRUE(b.Open(m_dir.File("b")) && b.Write(std::string("new b")));
    ASSERT_TRUE(c.Open(m_dir.File("c")) && c.Write(std::string("new c")));  // made anew
    size_t failed = 99;
    ASSERT_TRUE(CReplacingOutputFile::CommitAll({&a, &b, &c}, &failed));
    EXPECT_EQ(Read("a"), "new a");
    EXPECT_EQ(Read("b"), "new b");
    EXPECT_EQ(Read("c"), "new c");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ReplacingOutputFile, AGroupThatCannotBePlacedLeavesEveryTargetAsItWas) {
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("a"), "old a"));
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("c"), "old c"));
    // The second target's name is taken by a folder that holds a file.
    ASSERT_TRUE(MakeDirs(m_dir.File("b")));
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("b/inside"), "x"));
    CReplacingOutputFile a, b, c;
    ASSERT_TRUE(a.Open(m_dir.File("a")) && a.Write(std::string("new a")));
    ASSERT_TRUE(b.Open(m_dir.File("b")) && b.Write(std::string("new b")));
    ASSERT_TRUE(c.Open(m_dir.File("c")) && c.Write(std::string("new c")));
    // 99 is no index into a group of three, so the check for 1 below shows that CommitAll stored
    // the failing member's position, counted from 0.
    size_t failed = 99;
    // The member that can't be placed stands between the other two. So the group has to undo or
    // hold back "a", which comes before it, and must not go on to "c" after it.
    EXPECT_FALSE(CReplacingOutputFile::CommitAll({&a, &b, &c}, &failed));
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(Read("a"), "old a");
    EXPECT_EQ(Read("c"), "old c");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"})) << "no temporary or kept file is left";
    EXPECT_TRUE(DirExists(m_dir.File("b")));

    // A member that was never opened stops the group before anything moves.
    CReplacingOutputFile d, never;
    ASSERT_TRUE(d.Open(m_dir.File("a")) && d.Write(std::string("new a")));
    EXPECT_FALSE(CReplacingOutputFile::CommitAll({&d, &never}, &failed));
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(Read("a"), "old a");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. st starts as
// zeros, so a failed stat gives mode 0, which no test expects.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(ReplacingOutputFile, AppendsAndPatchesMakeTheFileAndGapsReadAsZeros) {
    CReplacingOutputFile f;
    ASSERT_TRUE(f.Open(m_dir.File("t")));
    ASSERT_TRUE(f.Write(std::string("abcdef")));
    ASSERT_TRUE(f.WriteAt(1, "XY", 2));      // over bytes already written
    ASSERT_TRUE(f.WriteAt(9, "Q", 1));       // beyond the end: a gap of zeros
    ASSERT_TRUE(f.Write(std::string("z")));  // appends go on after the furthest byte
    // Six bytes are appended, the patch at 1 stays inside them, the one at 9 ends the file at 10,
    // and the last append lands at offset 10: 11 bytes.
    EXPECT_EQ(f.Size(), 11u);
    EXPECT_FALSE(FileExists(m_dir.File("t"))) << "the target appears only at the commit";
    EXPECT_EQ(GetDirName(f.TempPath()), m_dir.Path()) << "the temporary file is in the target's folder";
    ASSERT_TRUE(f.Commit());
    // The length is given because the literal holds zero bytes; without it the string would end
    // after "aXYdef". The zeros are offsets 6 to 8, which no call wrote.
    EXPECT_EQ(Read("t"), std::string("aXYdef\0\0\0Qz", 11));
    EXPECT_EQ(Names(), (std::vector<std::string>{"t"}));

    // Appends larger than the buffer, mixed with small ones, keep their order.
    std::string big(200000, '\0');
    // The running alphabet makes a lost or swapped piece visible, as the letters after it no
    // longer line up; a single repeated letter would hide a swap.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    CReplacingOutputFile g;
    ASSERT_TRUE(g.Open(m_dir.File("t")));
    ASSERT_TRUE(g.Write(std::string("head")) && g.Write(big) && g.Write(std::string("tail")));
    ASSERT_TRUE(g.Commit());
    EXPECT_EQ(Read("t"), "head" + big + "tail");
}

TEST_F(ReplacingOutputFile, TheTargetKeepsItsModeAndANewFileGetsTheUmasksMode) {
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("kept"), "old"));
    ASSERT_EQ(::chmod(m_dir.File("kept").c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("ro"), "old"));
    ASSERT_EQ(::chmod(m_dir.File("ro").c_str(), 0444), 0);
    // The umask belongs to the whole process, so the old one is kept and put back after the loop
    // for the tests that follow.
    const mode_t mask = ::umask(027);
    for (const char* name : {"kept", "ro", "new"}) {
        CReplacingOutputFile f;
        ASSERT_TRUE(f.Open(m_dir.File(name)) && f.Write(std::string("new")) && f.Commit()) << name;
        EXPECT_EQ(Read(name), "new") << name;
    }
    ::umask(mask);
    EXPECT_EQ(ModeOf(m_dir.File("kept")), 0640u);
    // The owner's write bit is added to the old mode: 0444 | 0200 = 0644. The umask of 027 has no
    // part in it, or the others' read bit would be gone.
    EXPECT_EQ(ModeOf(m_dir.File("ro")), 0644u) << "a read-only file is made writable, as in place";
    EXPECT_EQ(ModeOf(m_dir.File("new")), 0640u) << "0666 less the umask 027";
}

TEST_F(ReplacingOutputFile, AShortDiskKeepsTheOldFileAndItsMode) {
    const std::string old = "the old content, 26 bytes";
    struct Case {
        const char* what;
        uint64_t diskBytes;
        bool byPath;
    };
    // The limits are chosen against the writes below: 100 pieces of 1000 bytes end at 100000 and
    // the patch covers 100005 to 100014. So 70000 runs out within the appends and 100010 in the
    // middle of the patch. The text written by path has 22 bytes against a limit of 5.
    const Case cases[] = {
        {"a full disk before the first byte", 0, false},
        {"a disk that fills up in the buffered appends", 70000, false},
        {"a disk that fills up at the patch", 100010, false},
        {"a file written by path beyond the disk", 5, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileReplacing(m_dir.File("t"), old));
        ASSERT_EQ(::chmod(m_dir.File("t").c_str(), 0640), 0);
        {
            // The inner block ends f first and then the short disk, before the checks below and
            // before the next case writes its old file.
            CReplacingOutputFile::ShortDiskForTest disk(c.diskBytes);
            CReplacingOutputFile f;
            if (c.byPath) {
                ASSERT_TRUE(f.OpenByPath(m_dir.File("t")));
                // The bytes go in through a plain stdio stream, so no Write call of f can notice
                // the shortage; it has to come out at Commit.
                FILE* out = std::fopen(f.TempPath().c_str(), "wb");
                ASSERT_NE(out, nullptr);
                std::fputs("longer than five bytes", out);
                std::fclose(out);
            } else {
                ASSERT_TRUE(f.Open(m_dir.File("t")));
                const std::string piece(1000, 'n');
                // The results are ignored on purpose: with buffering, the call that first meets
                // the full disk differs from case to case. An earlier failure must be remembered
                // until Commit.
                for (int i = 0; i < 100; ++i) f.Write(piece);
                f.WriteAt(100005, "0123456789", 10);
            }
            EXPECT_FALSE(f.Commit()) << c.what;
            EXPECT_EQ(f.ErrorCode(), ENOSPC) << c.what;
        }
        EXPECT_EQ(Read("t"), old) << c.what;
        EXPECT_EQ(ModeOf(m_dir.File("t")), 0640u) << c.what;
        EXPECT_EQ(Names(), (std::vector<std::string>{"t"})) << c.what << ": no temporary file is left";
    }
}

TEST_F(ReplacingOutputFile, AFileLeftWithoutCommitIsRemovedAndTheTargetStays) {
    ASSERT_TRUE(WriteFileReplacing(m_dir.File("t"), "old"));
    {
        CReplacingOutputFile f;
        ASSERT_TRUE(f.Open(m_dir.File("t")) && f.Write(std::string("new, never committed")));
        // The two names are the old target and the temporary file beside it. The temporary one
        // goes when f is destroyed at the end of this block.
        EXPECT_EQ(Names().size(), 2u);
    }
    EXPECT_EQ(Read("t"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"t"}));

    // A target whose folder is missing can't be replaced: nothing is made.
    CReplacingOutputFile g;
    EXPECT_FALSE(g.Open(m_dir.File("missing/t")));
    // Commit after a failed Open has nothing to place and must report failure as well.
    EXPECT_FALSE(g.Commit());
    EXPECT_FALSE(DirExists(m_dir.File("missing")));
}

}  // namespace
}  // namespace vqtest
