// What this process wrote to which file: the ranges a reader asks for after
// the generation it saw, joined ranges never answering higher than the
// writes, and the notes CFile makes of its writes, truncations and
// truncating opens.
#include "platform/CFileChangeLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CFile.h"
#include "support/ScratchDir.h"

namespace {

// Inodes no real file of the test has.
constexpr uint64_t kDevice = 0xD00D, kInode = 0xF11E;

TEST(FileChangeLogTest, ReaderSeesTheLowestByteWrittenSinceItsGeneration) {
    CFileChangeLog& log = CFileChangeLog::Instance();
    const uint64_t g0 = log.Generation();
    log.NoteWritten(kDevice, kInode, 4000, 4100);
    const uint64_t g1 = log.Generation();
    log.NoteWritten(kDevice, kInode, 4100, 4500);  // runs on: one range
    log.NoteWritten(kDevice, kInode, 10, 20);      // a header, elsewhere
    const uint64_t g2 = log.Generation();
    const struct {
        uint64_t since;
        int64_t floor, want;
    } cases[] = {
        {g0, 0, 10},     {g0, 2048, 4000}, {g0, 4200, 4200}, {g0, 4500, INT64_MAX},
        {g1, 0, 10},     {g1, 2048, 4000},  // the widened range is as new as its end
        {g2, 0, INT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(log.LowestChangedSince(kDevice, kInode, c.since, c.floor), c.want)
            << c.since - g0 << " " << c.floor;
    EXPECT_EQ(log.LowestChangedSince(kDevice, kInode + 1, g0, 0), INT64_MAX);
}

TEST(FileChangeLogTest, ManyScatteredWritesAreJoinedNeverAnsweringHigher) {
    CFileChangeLog& log = CFileChangeLog::Instance();
    std::vector<uint64_t> before;
    std::vector<int64_t> offsets;
    for (int k = 0; k < 40; ++k) {
        before.push_back(log.Generation());
        const int64_t at = 100000 - k * 1000 + (k % 2) * 50000;  // never running on
        offsets.push_back(at);
        log.NoteWritten(kDevice, kInode + 7, at, at + 10);
    }
    for (size_t k = 0; k < before.size(); ++k) {
        int64_t truth = INT64_MAX;
        for (size_t j = k; j < offsets.size(); ++j) truth = std::min(truth, offsets[j]);
        const int64_t answer = log.LowestChangedSince(kDevice, kInode + 7, before[k], 0);
        EXPECT_LE(answer, truth) << k;
    }
    // The newest writes keep their own ranges.
    EXPECT_EQ(log.LowestChangedSince(kDevice, kInode + 7, before.back(), 0), offsets.back());
    EXPECT_EQ(log.LowestChangedSince(kDevice, kInode + 7, log.Generation(), 0), INT64_MAX);
}

TEST(FileChangeLogTest, FileNotesItsWritesTruncationsAndTruncatingOpens) {
    ScratchDir dir("vq-changes");
    const std::string path = dir.File("data.tim");
    CFileChangeLog& log = CFileChangeLog::Instance();
    auto identity = [&](uint64_t* dev, uint64_t* ino) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        *dev = st.st_dev;
        *ino = st.st_ino;
    };
    uint64_t dev = 0, ino = 0;
    uint64_t g = log.Generation();
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        std::vector<char> bytes(9000, 1);
        ASSERT_TRUE(f.Write(bytes.data(), bytes.size()));
        ASSERT_TRUE(f.Close());
    }
    identity(&dev, &ino);
    EXPECT_EQ(log.LowestChangedSince(dev, ino, g, 0), 0);  // created anew

    // Reading changes nothing.
    g = log.Generation();
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeRead));
        char buffer[100];
        ASSERT_EQ(f.Read(buffer, sizeof buffer), sizeof buffer);
        ASSERT_EQ(f.ReadAt(5000, buffer, sizeof buffer), sizeof buffer);
    }
    EXPECT_EQ(log.LowestChangedSince(dev, ino, g, 0), INT64_MAX);

    // A rewrite after a seek and a read, as the editing commands do it.
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
        char buffer[300];
        ASSERT_TRUE(f.Seek(6000));
        ASSERT_EQ(f.Read(buffer, sizeof buffer), sizeof buffer);
        g = log.Generation();
        ASSERT_TRUE(f.Write(buffer, sizeof buffer));  // at 6300
        ASSERT_TRUE(f.Flush());
        EXPECT_EQ(log.LowestChangedSince(dev, ino, g, 0), 6300);
        g = log.Generation();
        ASSERT_TRUE(f.SeekToEnd());
        ASSERT_TRUE(f.Write(buffer, 10));  // appended at 9000
        ASSERT_TRUE(f.Close());
        EXPECT_EQ(log.LowestChangedSince(dev, ino, g, 0), 9000);
        EXPECT_EQ(log.LowestChangedSince(dev, ino, g, 9005), 9005);
    }
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
        g = log.Generation();
        ASSERT_TRUE(f.SetLength(7000));
        ASSERT_TRUE(f.Close());
    }
    EXPECT_EQ(log.LowestChangedSince(dev, ino, g, 0), 7000);
}

}  // namespace
