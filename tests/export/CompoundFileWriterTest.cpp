// The compound-file container: read back strictly by olefile and by xlrd's own
// reader, for stream sizes around every boundary of the layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "ExportTestSupport.h"
#include "export_excel/core/CCompoundFileWriter.h"

using namespace exporttest;

namespace {

// The bytes check_cfb.py expects: they change from sector to sector, so a
// sector out of place shows.
std::vector<unsigned char> Pattern(uint64_t from, uint64_t to) {
    std::vector<unsigned char> v;
    v.reserve(to - from);
    // The i * 7 part repeats every 256 bytes, so on its own it would make each 512-byte sector
    // look alike; i >> 9 adds the sector number. Byte 0 gives 0, while byte 512 gives 3584 + 1,
    // which is 1 after the cast. The whole sequence repeats after 131072 bytes.
    for (uint64_t i = from; i < to; ++i) v.push_back(static_cast<unsigned char>(i * 7 + (i >> 9)));
    return v;
}

// Writes `size` pattern bytes in pieces of varying length.
bool WritePattern(CCompoundFileWriter& w, uint64_t size) {
    // Most lengths are no multiple of 512, so pieces start and end inside sectors: the first three
    // end at 1, 18 and 529. The index k % 7 below has to match the number of entries.
    static const size_t kPieces[] = {1, 17, 511, 4096, 70000, 3, 1 << 20};
    uint64_t pos = 0;
    for (size_t k = 0; pos < size; ++k) {
        // Cutting the last piece to what is left makes pos end exactly on size. A size of 0 skips
        // the loop and returns true without a write.
        uint64_t n = std::min<uint64_t>(kPieces[k % 7], size - pos);
        std::vector<unsigned char> p = Pattern(pos, pos + n);
        if (!w.Write(p.data(), p.size())) return false;
        pos += n;
    }
    return true;
}

// A failed ASSERT in here returns from this helper only; the calling test goes on with its next
// line.
void ExpectValidContainer(const std::string& path, uint64_t size) {
    QJsonObject r = RunReader("check_cfb.py", {path, std::to_string(size)});
    ASSERT_FALSE(r.isEmpty());
    // Streams below 4096 bytes come back padded to that length: 1 reads as 4096, 4097 stays 4097.
    EXPECT_EQ(r["size"].toDouble(), double(std::max<uint64_t>(size, 4096)));
    EXPECT_EQ(r["sector_size"].toInt(), 512);
    EXPECT_TRUE(r["pattern_ok"].toBool());
    EXPECT_TRUE(r["padding_zero"].toBool());
    EXPECT_TRUE(r["xlrd_same"].toBool());
    EXPECT_EQ(r["xlrd_log"].toString().toStdString(), "");
    QJsonArray streams = r["streams"].toArray();
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toString().toStdString(), "Workbook");
}

}  // namespace

class CompoundSizes : public ::testing::TestWithParam<uint64_t> {};

TEST_P(CompoundSizes, StreamReadsBackExactly) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("book.xls");
    CCompoundFileWriter w;
    ASSERT_TRUE(w.Open(path, "Workbook")) << w.Error();
    ASSERT_TRUE(WritePattern(w, GetParam()));
    ASSERT_TRUE(w.Finish()) << w.Error();
    ExpectValidContainer(path, GetParam());
    // Only the target is left: the temporary name is gone.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"book.xls"});
}

// Small streams (padded), sector and cutoff boundaries, past 1 MiB of buffer,
// beyond the 109 allocation sectors the header indexes (one, then two index
// sectors).
INSTANTIATE_TEST_SUITE_P(Boundaries, CompoundSizes,
                         ::testing::Values(0, 1, 511, 4095, 4096, 4097, 8192, 65539,
                                           (1u << 20) + 1, 109ull * 128 * 512 + 1000,
                                           236ull * 128 * 512 + 5));

TEST(CompoundFileWriter, PatchOutsideTheStreamFailsTheFile) {
    ScratchDir dir("vqexport");
    CCompoundFileWriter w;
    ASSERT_TRUE(w.Open(dir.File("p.xls"), "Workbook"));
    ASSERT_TRUE(WritePattern(w, 100));
    unsigned char b[2] = {0, 0};
    EXPECT_TRUE(w.Patch(98, b, 2));
    // Of the 100 bytes written, offsets 98 and 99 exist. The patch above fits exactly, while this
    // one would end at 101. The failure sticks, so Finish fails too and leaves no file.
    EXPECT_FALSE(w.Patch(99, b, 2));
    EXPECT_FALSE(w.Finish());
    EXPECT_TRUE(dir.List().empty());
}

// Patches land both in bytes already on disk and in bytes still buffered.
TEST(CompoundFileWriter, PatchedStreamIsWhatIsRead) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("p.xls");
    const uint64_t size = (3u << 20) + 77;
    CCompoundFileWriter w;
    ASSERT_TRUE(w.Open(path, "Workbook"));
    // Starting from zeros makes a missed patch visible, because the patches below together cover
    // the whole stream. They start every 100003 bytes; the last starts at 3100093 and is cut to
    // 45712 bytes.
    std::vector<unsigned char> zeros(size, 0);
    ASSERT_TRUE(w.Write(zeros.data(), zeros.size()));
    for (uint64_t pos = 0; pos < size; pos += 100003) {
        uint64_t end = std::min(size, pos + 100003);
        std::vector<unsigned char> p = Pattern(pos, end);
        ASSERT_TRUE(w.Patch(pos, p.data(), p.size()));
    }
    ASSERT_TRUE(w.Finish()) << w.Error();
    ExpectValidContainer(path, size);
}

TEST(CompoundFileWriter, FolderMissingFailsWithoutFile) {
    ScratchDir dir("vqexport");
    CCompoundFileWriter w;
    EXPECT_FALSE(w.Open(dir.File("no/such/folder.xls"), "Workbook"));
    EXPECT_NE(w.Error(), "");
    // A writer whose Open failed has to refuse data as well, not only report the error.
    EXPECT_FALSE(w.Write("x", 1));
    EXPECT_TRUE(dir.List().empty());
}

TEST(CompoundFileWriter, AbandonKeepsTheFileThatWasThere) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("old.xls");
    { FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    CCompoundFileWriter w;
    ASSERT_TRUE(w.Open(path, "Workbook"));
    ASSERT_TRUE(WritePattern(w, 10000));
    // The target must stay untouched while data is pending, and dropping that data must remove its
    // temporary file too, so old.xls is left alone in the folder.
    w.Abandon();
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"old.xls"});
}

TEST(CompoundFileWriter, FinishReplacesAndKeepsPermissions) {
    ScratchDir dir("vqexport");
    const std::string path = dir.File("old.xls");
    { FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    ::chmod(path.c_str(), 0640);
    CCompoundFileWriter w;
    ASSERT_TRUE(w.Open(path, "Workbook"));
    ASSERT_TRUE(WritePattern(w, 5000));
    ASSERT_TRUE(w.Finish());
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask strips the file type bits from st_mode. The mode was set on the old 3-byte file, so
    // finding it here means that it was carried over to the new content.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ExpectValidContainer(path, 5000);
}

TEST(CompoundFileWriter, StreamBeyondLimitFailsWithoutFile) {
    ScratchDir dir("vqexport");
    CCompoundFileWriter w(10000);
    ASSERT_TRUE(w.Open(dir.File("big.xls"), "Workbook"));
    ASSERT_TRUE(WritePattern(w, 9000));
    // 9000 + 1001 is 10001, one byte over the limit given to the constructor.
    std::vector<unsigned char> more(1001, 1);
    EXPECT_FALSE(w.Write(more.data(), more.size()));
    EXPECT_FALSE(w.Finish());
    EXPECT_NE(w.Error(), "");
    EXPECT_TRUE(dir.List().empty());
}

TEST(CompoundFileWriter, FullDiskFailsWithoutFile) {
    ScratchDir dir("vqexport");
    CCompoundFileWriter w;
    ASSERT_TRUE(w.Open(dir.File("full.xls"), "Workbook"));
    bool finished;
    {
        // The limit lasts until the end of the inner block, so the checks run without it. The
        // result of WritePattern is ignored on purpose: wherever the 3 MiB hit the 256 KiB limit,
        // Finish must return false.
        CFileSizeLimit limit(256 * 1024);
        WritePattern(w, 3u << 20);
        finished = w.Finish();
    }
    EXPECT_FALSE(finished);
    EXPECT_NE(w.Error().find("File too large"), std::string::npos) << w.Error();
    EXPECT_TRUE(dir.List().empty());
}
