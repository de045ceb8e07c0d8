// The maximum-statistics table and its text file, and the channel-constant
// table of a recording: cells copied to every row, values out of range, and
// confirmations adding to the constants that held when the dialog opened.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "views/core/CConstantSetCore.h"
#include "views/core/CMaxStatCore.h"
#include "views/core/GraphViewTestSupport.h"

namespace vqtest {
namespace {

class MaxStatTest : public GraphViewTest {
protected:
    // Channel 4 is listed before channel 0 so that the tests can tell the order of the active list
    // from the order of channel numbers. The factors differ per channel, so a mix-up of rows would
    // show in the results.
    void TwoChannels() {
        SetActiveChannels({4, 0});
        g_channelStats[4].max = 12.5f;
        g_ChannelTable[4].elasticModulus = 2.0f;
        g_ChannelTable[4].correctionFactor = 3.0f;
        g_channelStats[0].max = -1.25f;
        g_ChannelTable[0].elasticModulus = 4.0f;
        g_ChannelTable[0].correctionFactor = 0.5f;
    }
    // The statistics are global and would otherwise reach later tests, so every channel is
    // cleared, not just the two set above.
    void TearDown() override {
        for (int c = 0; c < kMaxChannels; ++c) g_channelStats[c] = ChannelStats{0, 0, 0, 0};
        GraphViewTest::TearDown();
    }
    // Returns the raw bytes, so a comparison also covers line ends, padding and the GBK headings.
    // Read is skipped for an empty file.
    static std::string ReadAll(const std::string& path) {
        CFile f;
        EXPECT_TRUE(f.Open(path, CFile::modeRead)) << path;
        std::string bytes(static_cast<size_t>(f.GetLength()), '\0');
        if (!bytes.empty()) {
            EXPECT_EQ(f.Read(bytes.data(), bytes.size()), bytes.size());
        }
        return bytes;
    }
};

// Stress is the maximum times the modulus, and force is that stress times the correction factor:
// 12.5 * 2 = 25, then 25 * 3 = 75. The sign is kept, texts have two decimals, and labels count
// from one, so channel 4 reads CH005.
TEST_F(MaxStatTest, RowsTakeTheMaximumWithStressAndForce) {
    TwoChannels();
    const std::vector<MaxStatRow> rows = CMaxStatCore::BuildRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "CH005");
    EXPECT_EQ(CMaxStatCore::ValueTexts(rows[0]), (std::vector<std::string>{"12.50", "25.00", "75.00"}));
    EXPECT_EQ(rows[1].label, "CH001");
    EXPECT_EQ(CMaxStatCore::ValueTexts(rows[1]), (std::vector<std::string>{"-1.25", "-5.00", "-2.50"}));
    // The row count follows g_channelCount, even though the statistics are still filled in.
    g_channelCount = 0;
    EXPECT_TRUE(CMaxStatCore::BuildRows().empty());
}

TEST_F(MaxStatTest, FileHoldsHeadingsTwoEmptyLinesAndTwentyWideColumns) {
    TwoChannels();
    const std::string path = CMaxStatCore::TextFilePath(m_dir.File("max"));
    EXPECT_EQ(path, m_dir.File("max.txt"));
    ASSERT_TRUE(CMaxStatCore::Save(path, CMaxStatCore::BuildRows()));
    // Width is counted in bytes: the three characters of the first heading take six bytes in GBK
    // and get 14 spaces. The last column is padded too, so each filled line has 80 bytes before
    // its line end.
    auto pad = [](std::string s) {
        s.resize(20, ' ');
        return s;
    };
    const std::string expected = pad(Utf8ToGbk("通道号")) + pad(Utf8ToGbk("最大应变")) +
                                 pad(Utf8ToGbk("最大应力")) + pad(Utf8ToGbk("最大力")) + "\r\n" +
                                 "\r\n\r\n" + pad("CH005") + pad("12.50") + pad("25.00") +
                                 pad("75.00") + "\r\n" + pad("CH001") + pad("-1.25") + pad("-5.00") +
                                 pad("-2.50") + "\r\n";
    EXPECT_EQ(ReadAll(path), expected);
}

// Another extension is kept and the new one appended, and an existing one keeps its spelling. The
// name "t" is shorter than the extension itself, so the comparison must cope with that.
TEST_F(MaxStatTest, TextExtensionIsAddedUnlessPresentInAnyCase) {
    const struct {
        const char* chosen;
        const char* path;
    } cases[] = {{"a", "a.txt"}, {"a.txt", "a.txt"}, {"a.TxT", "a.TxT"}, {"a.dat", "a.dat.txt"}, {"t", "t.txt"}};
    for (const auto& c : cases) EXPECT_EQ(CMaxStatCore::TextFilePath(c.chosen), c.path) << c.chosen;
}

TEST_F(MaxStatTest, ReadOnlyFileIsReplacedAndAMissingFolderFails) {
    TwoChannels();
    const std::string path = m_dir.File("old.txt");
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(f.Write("old", 3));
        ASSERT_TRUE(f.Close());
    }
    // This replaces all permission bits, leaving the file without write access; Save must succeed
    // all the same.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    ASSERT_TRUE(CMaxStatCore::Save(path, CMaxStatCore::BuildRows()));
    EXPECT_NE(ReadAll(path).find("CH005"), std::string::npos);
    // Save reports failure when the folders do not exist.
    EXPECT_FALSE(CMaxStatCore::Save(m_dir.File("no/such/folder/x.txt"), CMaxStatCore::BuildRows()));
}

// The three arrays stand for what the caller keeps between dialogs: each new table loads the
// texts, and Store writes texts, inputs and constants back. Storing sets a constant and does not
// add to it, so confirming 5 twice leaves 5, not 10.
TEST(ConstantSetCore, TheConstantInForceIsTheOneTheTableShows) {
    std::string texts[2];
    float inputs[2] = {};
    float constants[2] = {};
    // 5 typed for the first channel, confirmed; then opened and confirmed
    // again without a change: 5 stays in force, as the table shows.
    CConstantSetCore t;
    t.Load(texts, 2);
    ASSERT_TRUE(t.Enter("5", false, 0));
    t.Store(texts, inputs, constants);
    CConstantSetCore again;
    again.Load(texts, 2);
    again.Store(texts, inputs, constants);
    EXPECT_EQ(texts[0], "5");
    EXPECT_FLOAT_EQ(inputs[0], 5.0f);
    EXPECT_FLOAT_EQ(constants[0], 5.0f);
    // A row never typed into keeps its empty text and counts as 0.
    EXPECT_EQ(texts[1], "");
    EXPECT_FLOAT_EQ(constants[1], 0.0f);
    // A new value replaces the old one: 7, not 5 + 7.
    CConstantSetCore third;
    third.Load(texts, 2);
    ASSERT_TRUE(third.Enter("7", false, 0));
    ASSERT_TRUE(third.Enter("-2.5", false, 1));
    third.Store(texts, inputs, constants);
    EXPECT_FLOAT_EQ(constants[0], 7.0f);
    EXPECT_FLOAT_EQ(constants[1], -2.5f);
}

// Enter returns whether it changed the table. With the flag set it fills all rows and the row
// number, here -1, is not used; without it only the given row changes, and with three rows the
// valid ones are 0 to 2.
TEST(ConstantSetCore, EnteringFillsOneRowOrAllAndAnEmptyTextChangesNothing) {
    CConstantSetCore t;
    t.Load(nullptr, 3);
    EXPECT_TRUE(t.Enter("2.5", true, -1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.Text(i), "2.5");
    EXPECT_TRUE(t.Enter("7", false, 1));
    EXPECT_EQ(t.Text(0), "2.5");
    EXPECT_EQ(t.Text(1), "7");
    // An empty text is refused even for all rows, so row 1 keeps its 7.
    EXPECT_FALSE(t.Enter("", true, -1));
    EXPECT_EQ(t.Text(1), "7");
    EXPECT_FALSE(t.Enter("1", false, 3));  // no such row
    EXPECT_EQ(t.FirstOutOfRange(), -1);
    // Enter accepts a number that is too large; the range is checked separately by
    // FirstOutOfRange, which gives the row's index, or -1 when every row fits.
    EXPECT_TRUE(t.Enter("2e12", false, 2));
    EXPECT_EQ(t.FirstOutOfRange(), 2);
    // The limit itself is still in range, and it applies to the magnitude, so negative values are
    // bounded as well.
    EXPECT_TRUE(CConstantSetCore::InRange(-1e12));
    EXPECT_FALSE(CConstantSetCore::InRange(-1.5e12));
}

}  // namespace
}  // namespace vqtest
