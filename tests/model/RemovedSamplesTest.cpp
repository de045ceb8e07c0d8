// Where positions on a record land after a run of samples was cut out of it,
// and the bookmark-file image and layout sections that follow the same rule.
#include "model/CRemovedSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/CBookmarkFile.h"
#include "model/CLayoutFile.h"
#include "model/ChannelFileTestSupport.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

struct MoveCase {
    int64_t first, count, position, expected;
};

class RemovedSamplesMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(RemovedSamplesMove, PositionLandsWhereItsSampleIs) {
    const MoveCase c = GetParam();
    const CRemovedSamples cut(c.first, c.count);
    EXPECT_EQ(cut.Moved(c.position), c.expected);
    EXPECT_EQ(cut.Removes(c.position), c.expected < 0);
}

// Samples 100..199 cut (100 samples): 99 stays, 100 and 199 go, 200 becomes 100.
INSTANTIATE_TEST_SUITE_P(Cases, RemovedSamplesMove,
                         ::testing::Values(MoveCase{100, 100, 0, 0}, MoveCase{100, 100, 99, 99},
                                           MoveCase{100, 100, 100, -1}, MoveCase{100, 100, 150, -1},
                                           MoveCase{100, 100, 199, -1}, MoveCase{100, 100, 200, 100},
                                           MoveCase{100, 100, 5119, 5019},
                                           // one sample at the record's start
                                           MoveCase{0, 1, 0, -1}, MoveCase{0, 1, 1, 0},
                                           // an empty cut moves nothing
                                           MoveCase{10, 0, 10, 10}, MoveCase{10, -5, 11, 11}));

struct ListCase {
    std::vector<int32_t> before;
    int current;
    std::vector<int32_t> after;
    int currentAfter;
};

class RemovedSamplesList : public ::testing::TestWithParam<ListCase> {};

TEST_P(RemovedSamplesList, ListKeepsItsOrderAndItsCurrentEntry) {
    const ListCase c = GetParam();
    std::vector<int32_t> list = c.before;
    int current = c.current;
    const int kept = CRemovedSamples(1000, 500).Apply(list.data(), static_cast<int>(list.size()), &current);
    list.resize(static_cast<size_t>(kept));
    EXPECT_EQ(list, c.after);
    EXPECT_EQ(current, c.currentAfter);
}

// Samples 1000..1499 cut. Bookmarks are kept largest first, sampling marks
// in the order they were made.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovedSamplesList,
    ::testing::Values(ListCase{{5000, 1200, 999}, 0, {4500, 999}, 0},  // current moved back
                      ListCase{{5000, 1200, 999}, 1, {4500, 999}, 1},  // current gone: the next one
                      ListCase{{5000, 1200, 999}, 2, {4500, 999}, 1},
                      ListCase{{1200, 1499}, 1, {}, 0},                 // all gone
                      ListCase{{100, 1500, 1501}, 2, {100, 1000, 1001}, 2},
                      ListCase{{}, 0, {}, 0}));

TEST(RemovedSamples, BookmarkFileImageReadsBackAsWritten) {
    vqtest::ScratchDir dir;
    const std::string path = dir.File("p.mrk");
    const int32_t marks[] = {100, 2500, 9000};
    const std::string bytes = CBookmarkFile::Image(marks, 3);
    ASSERT_EQ(bytes.size(), 32u);
    ASSERT_TRUE(WriteFileReplacing(path, bytes));
    int32_t read[CBookmarkFile::kMaxBookmarks] = {};
    ASSERT_EQ(CBookmarkFile::Read(path, 10000, read), 3);
    EXPECT_EQ(read[0], 100);
    EXPECT_EQ(read[1], 2500);
    EXPECT_EQ(read[2], 9000);
    // No bookmarks: the 20-byte file of a run without any.
    const std::string empty = CBookmarkFile::Image(marks, 0);
    EXPECT_EQ(empty.size(), 20u);
    int32_t magic = 0, count = -1;
    std::memcpy(&magic, empty.data(), 4);
    std::memcpy(&count, empty.data() + 10, 4);
    EXPECT_EQ(magic, 2000000001);
    EXPECT_EQ(count, 0);
}

// Two windows; the second has a mark inside the cut and one after it.
const char kLayout[] =
    "[Layout]\r\nViewCount=2\r\n"
    "[View0]\r\nMarkCount=2\r\n"
    "MarkPoint0=50\r\nMarkText0=first\r\nMarkWindowLeft0=1\r\nMarkWindowTop0=2\r\nMarkWindowRight0=3\r\n"
    "MarkWindowBottom0=4\r\n"
    "MarkPoint1=700\r\nMarkText1=second\r\nMarkWindowLeft1=11\r\nMarkWindowTop1=12\r\nMarkWindowRight1=13\r\n"
    "MarkWindowBottom1=14\r\n"
    "NoteCount=1\r\nNoteText0=free\r\nNoteWindowLeft0=5\r\n"
    "BookmarkCount=3\r\nCurrentBookmark=2\r\nBookmarkPoint0=900\r\nBookmarkPoint1=300\r\nBookmarkPoint2=99\r\n"
    "[View1]\r\nMarkCount=2\r\n"
    "MarkPoint0=150\r\nMarkText0=cut||away\r\nMarkWindowLeft0=21\r\n"
    "MarkPoint1=400\r\nMarkText1=kept||two lines\r\nMarkWindowLeft1=31\r\nMarkWindowTop1=32\r\n"
    "MarkWindowRight1=33\r\nMarkWindowBottom1=34\r\n"
    "BookmarkCount=1\r\nCurrentBookmark=0\r\nBookmarkPoint0=120\r\n"
    "[View2]\r\nMarkCount=1\r\nMarkPoint0=900\r\n";

TEST(RemovedSamples, LayoutWindowsFollowTheCut) {
    CIniFile ini;
    ini.Parse(kLayout);
    ASSERT_TRUE(CLayoutFile::RemoveSamples(ini, CRemovedSamples(100, 200)));  // 100..299
    // View0: both marks kept, the later one 200 back; notes untouched.
    EXPECT_EQ(ini.GetInt("View0", "MarkCount", -1), 2);
    EXPECT_EQ(ini.GetInt("View0", "MarkPoint0", -1), 50);
    EXPECT_EQ(ini.GetInt("View0", "MarkPoint1", -1), 500);
    EXPECT_EQ(ini.GetString("View0", "MarkText1", ""), "second");
    EXPECT_EQ(ini.GetInt("View0", "MarkWindowBottom1", -1), 14);
    EXPECT_EQ(ini.GetString("View0", "NoteText0", ""), "free");
    EXPECT_EQ(ini.GetInt("View0", "NoteWindowLeft0", -1), 5);
    EXPECT_EQ(ini.GetInt("View0", "BookmarkCount", -1), 3);
    EXPECT_EQ(ini.GetInt("View0", "BookmarkPoint0", -1), 700);
    EXPECT_EQ(ini.GetInt("View0", "BookmarkPoint1", -1), 100);
    EXPECT_EQ(ini.GetInt("View0", "BookmarkPoint2", -1), 99);
    EXPECT_EQ(ini.GetInt("View0", "CurrentBookmark", -1), 2);
    // View1: the mark at 150 goes; the one at 400 takes its place with its
    // text and box; the bookmark at 120 goes.
    EXPECT_EQ(ini.GetInt("View1", "MarkCount", -1), 1);
    EXPECT_EQ(ini.GetInt("View1", "MarkPoint0", -1), 200);
    EXPECT_EQ(ini.GetString("View1", "MarkText0", ""), "kept||two lines");
    EXPECT_EQ(ini.GetInt("View1", "MarkWindowLeft0", -1), 31);
    EXPECT_EQ(ini.GetInt("View1", "MarkWindowTop0", -1), 32);
    EXPECT_EQ(ini.GetInt("View1", "MarkWindowRight0", -1), 33);
    EXPECT_EQ(ini.GetInt("View1", "MarkWindowBottom0", -1), 34);
    EXPECT_FALSE(ini.HasKey("View1", "MarkPoint1"));
    EXPECT_FALSE(ini.HasKey("View1", "MarkText1"));
    EXPECT_EQ(ini.GetInt("View1", "BookmarkCount", -1), 0);
    EXPECT_EQ(ini.GetInt("View1", "CurrentBookmark", -1), 0);
    // A section beyond ViewCount is no window of the layout.
    EXPECT_EQ(ini.GetInt("View2", "MarkPoint0", -1), 900);
}

TEST(RemovedSamples, LayoutOutsideTheMarksIsUnchanged) {
    CIniFile ini;
    ini.Parse(kLayout);
    const std::string before = ini.ToText();
    // Cut after every mark and bookmark of the windows.
    EXPECT_FALSE(CLayoutFile::RemoveSamples(ini, CRemovedSamples(1000, 24)));
    EXPECT_EQ(ini.ToText(), before);
    // A damaged count (more marks than a window holds) is left to the reader.
    CIniFile damaged;
    damaged.Parse("[Layout]\r\nViewCount=1\r\n[View0]\r\nMarkCount=9\r\nMarkPoint0=500\r\n");
    EXPECT_FALSE(CLayoutFile::RemoveSamples(damaged, CRemovedSamples(0, 100)));
    EXPECT_EQ(damaged.GetInt("View0", "MarkPoint0", -1), 500);
}

}  // namespace
