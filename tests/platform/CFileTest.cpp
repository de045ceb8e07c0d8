// Buffered binary files: writes, reads, positions, length and open modes.
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/FileBytes.h"
#include "support/ScratchDir.h"

namespace {

class CFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_scratch.Path();
        m_path = m_scratch.File("data.tim");
    }
    std::string ReadBytes() const { return testsupport::ReadBytes(m_path); }
    void WriteBytes(const std::string& b) const {
        std::ofstream out(m_path, std::ios::binary);
        out << b;
    }

    ScratchDir m_scratch{"vq-cfile"};
    std::string m_dir, m_path;
};

TEST_F(CFileTest, ManySmallWritesArriveInOrder) {
    CFile f;
    ASSERT_TRUE(f.Open(m_path, CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.GetFilePath(), m_path);
    // 2048-byte header, then one float per sample, as a recording writes.
    std::vector<char> header(2048, 'H');
    ASSERT_TRUE(f.Write(header.data(), header.size()));
    for (int i = 0; i < 50000; ++i) {
        float v = static_cast<float>(i);
        ASSERT_TRUE(f.Write(&v, sizeof v));
    }
    EXPECT_EQ(f.GetPosition(), 2048 + 50000 * 4);
    EXPECT_EQ(f.GetLength(), 2048 + 50000 * 4);  // counts what is still buffered
    EXPECT_TRUE(f.Write(nullptr, 0));
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.IsOpen());

    const std::string bytes = ReadBytes();
    ASSERT_EQ(bytes.size(), 2048u + 50000u * 4u);
    EXPECT_EQ(bytes.substr(0, 2048), std::string(2048, 'H'));
    for (int i : {0, 1, 4095, 49999}) {
        float v;
        std::memcpy(&v, bytes.data() + 2048 + i * 4, 4);
        EXPECT_EQ(v, static_cast<float>(i));
    }
}

TEST_F(CFileTest, ReadsAreShortAtTheEndAndSeekable) {
    WriteBytes("0123456789");
    CFile f;
    ASSERT_TRUE(f.Open(m_path, CFile::modeRead));
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(f.GetLength(), 10);
    EXPECT_EQ(f.GetPosition(), 4);  // asking the length doesn't move the reader
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "4567");
    EXPECT_EQ(f.Read(buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(f.Read(buf, 8), 0u);
    ASSERT_TRUE(f.Seek(3));
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "34");
    ASSERT_TRUE(f.SeekToEnd());
    EXPECT_EQ(f.GetPosition(), 10);
    EXPECT_FALSE(f.Write("x", 1));  // opened for reading only
}

TEST_F(CFileTest, OpenModes) {
    CFile f;
    EXPECT_FALSE(f.Open(m_path, CFile::modeRead));  // missing
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Open(m_path, CFile::modeWrite));  // without modeCreate: missing is an error
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0u);
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_FALSE(f.Seek(0));
    EXPECT_EQ(f.GetLength(), -1);
    EXPECT_TRUE(f.Close());

    // modeNoTruncate creates a missing file and keeps an existing one.
    ASSERT_TRUE(f.Open(m_path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    ASSERT_TRUE(f.Write("abcdef", 6));
    ASSERT_TRUE(f.Close());
    ASSERT_TRUE(f.Open(m_path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(f.GetLength(), 6);
    ASSERT_TRUE(f.Write("XY", 2));  // at the start
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadBytes(), "XYcdef");

    // modeWrite alone opens an existing file without truncating it.
    ASSERT_TRUE(f.Open(m_path, CFile::modeWrite));
    ASSERT_TRUE(f.SeekToEnd());
    ASSERT_TRUE(f.Write("gh", 2));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadBytes(), "XYcdefgh");

    // modeCreate alone truncates.
    ASSERT_TRUE(f.Open(m_path, CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetLength(), 0);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadBytes(), "");
}

TEST_F(CFileTest, HeaderRewriteAndMixedReadsAndWrites) {
    CFile f;
    ASSERT_TRUE(f.Open(m_path, CFile::modeCreate | CFile::modeReadWrite));
    ASSERT_TRUE(f.Write("HHHHdata0123", 12));
    // Go back and fill in the header, then continue at the end.
    ASSERT_TRUE(f.Seek(0));
    ASSERT_TRUE(f.Write("hdr!", 4));
    char buf[4];
    ASSERT_EQ(f.Read(buf, 4), 4u);  // read right after a write
    EXPECT_EQ(std::string(buf, 4), "data");
    ASSERT_TRUE(f.Write("DATA", 4));  // write right after a read
    EXPECT_EQ(f.GetPosition(), 12);
    ASSERT_TRUE(f.SeekToEnd());
    ASSERT_TRUE(f.Write("tail", 4));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadBytes(), "hdr!dataDATAtail");
}

TEST_F(CFileTest, SetLengthAndFlush) {
    CFile f;
    ASSERT_TRUE(f.Open(m_path, CFile::modeCreate | CFile::modeReadWrite));
    ASSERT_TRUE(f.Write("0123456789", 10));
    ASSERT_TRUE(f.Flush());
    EXPECT_EQ(ReadBytes(), "0123456789");  // visible to another reader after Flush
    ASSERT_TRUE(f.SetLength(4));
    EXPECT_EQ(f.GetLength(), 4);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadBytes(), "0123");
}

TEST_F(CFileTest, WriteFailuresAreReportedNotSwallowed) {
    // /dev/full takes the open but refuses every byte: buffered data fails on
    // Flush and Close, a write larger than the buffer fails at once.
    CFile f;
    if (!f.Open("/dev/full", CFile::modeWrite)) GTEST_SKIP() << "no /dev/full";
    EXPECT_TRUE(f.Write("abc", 3));  // still in the buffer
    EXPECT_FALSE(f.Flush());
    std::vector<char> big(1 << 17, 'x');
    EXPECT_FALSE(f.Write(big.data(), big.size()));
    ASSERT_TRUE(f.Open("/dev/full", CFile::modeWrite));
    EXPECT_TRUE(f.Write("abc", 3));
    EXPECT_FALSE(f.Close());
    EXPECT_FALSE(f.IsOpen());
}

TEST_F(CFileTest, AFolderIsNotAFile) {
    CFile f;
    EXPECT_FALSE(f.Open(m_dir, CFile::modeRead));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Open(m_dir, CFile::modeReadWrite));
    EXPECT_FALSE(f.Open(m_dir, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
}

TEST_F(CFileTest, MovingHandsTheFileOver) {
    CFile a;
    ASSERT_TRUE(a.Open(m_path, CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(a.Write("ab", 2));
    CFile b(std::move(a));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    ASSERT_TRUE(b.Write("cd", 2));
    CFile c;
    c = std::move(b);
    ASSERT_TRUE(c.Write("ef", 2));
    EXPECT_FALSE(b.IsOpen());
    c = CFile();  // closes and flushes
    EXPECT_EQ(ReadBytes(), "abcdef");
}

}  // namespace
