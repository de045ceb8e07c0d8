// Output files that replace their targets only when complete, one by one and
// as a group: a group is committed whole or not at all.
#include <algorithm>
#include <filesystem>

#include "views/core/CReplacingOutputFile.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

class ReplacingOutputFile : public ::testing::Test {
protected:
    std::string Read(const std::string& name) {
        std::string bytes;
        ReadWholeFile(m_dir.File(name), &bytes);
        return bytes;
    }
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
    size_t failed = 99;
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

}  // namespace
}  // namespace vqtest
