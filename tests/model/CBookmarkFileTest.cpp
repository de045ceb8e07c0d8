/*
 * Checks the bookmark writer (Begin, Add, Finish) and the static Read against real files in a
 * scratch directory. A file is a 20-byte header, with the magic number at byte 0 and the count at
 * byte 10, followed by 4-byte positions. Written files are inspected byte by byte and then read
 * back, while damaged ones are built by hand, so the reader is also tested on layouts the writer
 * doesn't produce. Read takes the record's length and a buffer, for which the tests provide 64
 * entries.
 */
#include "model/CBookmarkFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ChannelFileTestSupport.h"
#include "platform/Files.h"

namespace {

using vqtest::ReadBytes;
using vqtest::ScratchDir;

// Copies the bytes because the count at offset 10 isn't aligned for an int32_t. There is no bounds
// check, so the tests assert the file's size before calling it.
int32_t Int32At(const std::string& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// The count is stored as given and needn't match the number of positions, which is how the damaged
// cases are made. Three positions give 20 + 3 * 4 = 32 bytes.
std::string MakeFile(int32_t magic, int32_t count, const std::vector<int32_t>& positions) {
    std::string bytes(20, '\0');
    std::memcpy(&bytes[0], &magic, 4);
    std::memcpy(&bytes[10], &count, 4);
    for (int32_t p : positions) bytes.append(reinterpret_cast<const char*>(&p), 4);
    return bytes;
}

TEST(BookmarkFile, RunWithoutBookmarksLeavesMagicCountAndPadding) {
    ScratchDir dir;
    const std::string path = dir.File("run.mrk");
    CBookmarkFile w;
    ASSERT_TRUE(w.Begin(path));
    ASSERT_TRUE(w.Finish());
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(Int32At(bytes, 0), 2000000001);
    EXPECT_EQ(Int32At(bytes, 10), 0);
    EXPECT_EQ(bytes.substr(4, 6), std::string(6, '\0'));
    EXPECT_EQ(bytes.substr(14, 6), std::string(6, '\0'));
}

TEST(BookmarkFile, WrittenBookmarksReadBackAndAreCappedAt64) {
    ScratchDir dir;
    const std::string path = dir.File("run.mrk");
    // An old, longer file must not leave its bookmarks behind.
    ASSERT_TRUE(WriteFileReplacing(path, MakeFile(2000000001, 5, {1, 2, 3, 4, 5})));
    CBookmarkFile w;
    ASSERT_TRUE(w.Begin(path));
    EXPECT_TRUE(w.Add(100));
    EXPECT_TRUE(w.Add(2500));
    EXPECT_TRUE(w.Add(9000));
    ASSERT_TRUE(w.Finish());
    const std::string bytes = ReadBytes(path);
    // The old file had 20 + 5 * 4 = 40 bytes, so 32 shows that it was cut and not just overwritten
    // at the front.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(Int32At(bytes, 10), 3);
    EXPECT_EQ(Int32At(bytes, 20), 100);
    EXPECT_EQ(Int32At(bytes, 24), 2500);
    EXPECT_EQ(Int32At(bytes, 28), 9000);

    int32_t got[64];
    ASSERT_EQ(CBookmarkFile::Read(path, 10000, got), 3);
    EXPECT_EQ(got[0], 100);
    EXPECT_EQ(got[2], 9000);
    // A record later cut to 5000 samples keeps the bookmarks inside it.
    EXPECT_EQ(CBookmarkFile::Read(path, 5000, got), 2);

    CBookmarkFile full;
    ASSERT_TRUE(full.Begin(path));
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(full.Add(i * 10));
    // The 65th bookmark is refused without spoiling the file: the count stays 64 and Finish still
    // succeeds. The last one kept is 63 * 10 = 630.
    EXPECT_FALSE(full.Add(1000));
    EXPECT_EQ(full.Count(), 64);
    ASSERT_TRUE(full.Finish());
    EXPECT_EQ(ReadBytes(path).size(), 20u + 256u);
    EXPECT_EQ(CBookmarkFile::Read(path, 1000, got), 64);
    EXPECT_EQ(got[63], 630);
}

// total is the record length handed to Read, and expected is the number of bookmarks it returns.
struct DamagedCase {
    const char* name;
    std::string bytes;
    int32_t total;
    int expected;
};

// A count that is negative or above 64 is treated as 64 and then limited by the whole positions
// present, so a count of 40 with three positions gives 3. Positions past the record are dropped
// from the end, but the first stays: 500, 600, 700 in a record of 100 gives 1. A caller therefore
// can't rely on each returned position lying inside the record.
TEST(BookmarkFile, DamagedOrUnfinishedFilesGiveOnlyValidBookmarks) {
    std::vector<int32_t> sixtyFour, seventy;
    for (int i = 0; i < 70; ++i) seventy.push_back(i);
    for (int i = 0; i < 64; ++i) sixtyFour.push_back(i);
    const std::vector<DamagedCase> cases = {
        {"no magic (run never ended)", MakeFile(0, 3, {1, 2, 3}), 100, 0},
        {"count above 64", MakeFile(2000000001, 70, sixtyFour), 100, 64},
        {"negative count", MakeFile(2000000001, -1, sixtyFour), 100, 64},
        // 276 bytes are the most a bookmark file holds.
        {"positions beyond the 64th", MakeFile(2000000001, 64, seventy), 100, 0},
        {"count beyond the positions present", MakeFile(2000000001, 40, {5, 6, 7}), 100, 3},
        {"half a position at the end", MakeFile(2000000001, 2, {5}) + std::string(2, '\x7f'), 100, 1},
        {"file shorter than its header", std::string("\x01\x94\x35\x77\0\0", 6), 100, 0},
        {"every position beyond the record: the first stays", MakeFile(2000000001, 3, {500, 600, 700}), 100, 1},
        {"negative position at the end", MakeFile(2000000001, 2, {5, -3}), 100, 1},
        {"bookmark at the record's end kept", MakeFile(2000000001, 1, {100}), 100, 1},
    };
    for (const DamagedCase& c : cases) {
        ScratchDir dir;
        const std::string path = dir.File("d.mrk");
        ASSERT_TRUE(WriteFileReplacing(path, c.bytes)) << c.name;
        int32_t got[64];
        EXPECT_EQ(CBookmarkFile::Read(path, c.total, got), c.expected) << c.name;
    }
    int32_t got[64];
    EXPECT_EQ(CBookmarkFile::Read("/nonexistent/x.mrk", 100, got), 0);
}

// After a failed Begin the other calls may still be made; they report failure and count nothing.
TEST(BookmarkFile, UncreatableFileLeavesWriterInert) {
    CBookmarkFile w;
    EXPECT_FALSE(w.Begin("/nonexistent/dir/x.mrk"));
    EXPECT_FALSE(w.Add(1));
    EXPECT_FALSE(w.Finish());
    EXPECT_EQ(w.Count(), 0);
}

// A file longer than 64 bookmarks is refused unread, and the user is told.
TEST(BookmarkFile, FileLongerThanItCanBeIsNamed) {
    ScratchDir dir;
    InstalledSink sink{IDOK};  // every box answered OK
    const std::string path = dir.File("long.mrk");
    std::vector<int32_t> positions(64, 7);
    ASSERT_TRUE(WriteFileReplacing(path, MakeFile(2000000001, 64, positions)));
    int32_t got[64];
    EXPECT_EQ(CBookmarkFile::Read(path, 100, got), 64);
    EXPECT_TRUE(sink.boxes.empty());
    // Extends the file to 1 GiB while its first 276 bytes stay valid, so only the length can be
    // the reason for refusal.
    ASSERT_EQ(::truncate(path.c_str(), int64_t(1) << 30), 0);
    EXPECT_EQ(CBookmarkFile::Read(path, 100, got), 0);
    // Has to be an assertion, since the next line indexes the first box.
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_NE(sink.boxes[0].text.find(path), std::string::npos);
}

}  // namespace
