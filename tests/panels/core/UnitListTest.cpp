// The engineering-unit list file: reading, the dialog's edits and writing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "panels/core/CUnitList.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

namespace {
// GoogleTest builds a new fixture for each test, so no unit file carries over from one test to the
// next.
class UnitListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_scratch.Path();
        m_path = JoinPath(m_dir, kUnitsFileName);
    }
    void WriteFile(const std::string& utf8) {
        // The list file is GBK while the literals here are UTF-8. Binary mode keeps the \r\n as
        // written, and the temporary stream closes at the end of the statement, so the bytes are
        // on disk before a Load.
        std::ofstream(m_path, std::ios::binary) << Utf8ToGbk(utf8);
    }
    ScratchDir m_scratch{"vqunits"};
    std::string m_dir, m_path;
};
}  // namespace

TEST_F(UnitListTest, MissingFileIsAnEmptyListAndTwoAddsAreWritten) {
    CUnitList list;
    EXPECT_FALSE(list.Load(m_path));
    EXPECT_EQ(list.Count(), 0);
    list.Add();
    list.Add();
    // New units are named by their place in the list, counted from one.
    EXPECT_EQ(list.m_units, (std::vector<std::string>{"UNIT1", "UNIT2"}));
    ASSERT_TRUE(list.Save(m_path));
    CIniFile ini(m_path);
    EXPECT_EQ(ini.GetInt("EngineerUnits", "TotalUnits", -1), 2);
    EXPECT_EQ(ini.GetString("UNIT1", "EU"), "UNIT1");
    EXPECT_EQ(ini.GetString("UNIT2", "EU"), "UNIT2");
}

TEST_F(UnitListTest, MissingKeyShowsTheSectionNameAndNegativeCountIsEmpty) {
    // The count says 3 but section UNIT2 is absent, so the second entry falls back to its section
    // name and kN stays third.
    WriteFile("[EngineerUnits]\r\nTotalUnits=3\r\n[UNIT1]\r\nEU=微应变\r\n[UNIT3]\r\nEU=kN\r\n");
    CUnitList list;
    ASSERT_TRUE(list.Load(m_path));
    EXPECT_EQ(list.m_units, (std::vector<std::string>{"微应变", "UNIT2", "kN"}));
    // UNIT1 exists here, yet a count of -2 reads nothing. The second Load also replaces the three
    // units of the first instead of adding to them.
    WriteFile("[EngineerUnits]\r\nTotalUnits=-2\r\n[UNIT1]\r\nEU=V\r\n");
    ASSERT_TRUE(list.Load(m_path));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(UnitListTest, DeleteMovesTheLaterUnitsUpAndKeepsAnEmptyListEmpty) {
    CUnitList list;
    list.m_units = {"V", "mm", "kN"};
    list.Delete(1);
    EXPECT_EQ(list.m_units, (std::vector<std::string>{"V", "kN"}));
    // Index 1 now means kN, which moved up when mm was deleted.
    list.Delete(1);
    EXPECT_EQ(list.m_units, (std::vector<std::string>{"V"}));
    list.Delete(0);
    list.Delete(0);  // nothing left: the count never goes below zero
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(UnitListTest, ShorterListLeavesOldSectionsUnread) {
    CUnitList list;
    list.m_units = {"a", "b", "c", "d", "e"};
    ASSERT_TRUE(list.Save(m_path));
    list.m_units = {"x", "y", "z"};
    // Saving three units over five rewrites the count and the first three sections; UNIT4 and
    // UNIT5 stay in the file. TotalUnits alone keeps Load from bringing them back.
    ASSERT_TRUE(list.Save(m_path));
    CIniFile ini(m_path);
    EXPECT_EQ(ini.GetInt("EngineerUnits", "TotalUnits", -1), 3);
    EXPECT_EQ(ini.GetString("UNIT4", "EU"), "d");
    EXPECT_EQ(ini.GetString("UNIT5", "EU"), "e");
    CUnitList back;
    ASSERT_TRUE(back.Load(m_path));
    EXPECT_EQ(back.m_units, (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(UnitListTest, LongUnitIsCutTo127Bytes) {
    // The unit is plain ASCII, one byte per character, so the cut at 127 splits no character.
    WriteFile("[EngineerUnits]\r\nTotalUnits=1\r\n[UNIT1]\r\nEU=" + std::string(200, 'u') + "\r\n");
    CUnitList list;
    ASSERT_TRUE(list.Load(m_path));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.m_units[0].size(), 127u);
}

// Larger than any unit list: refused unread and named; the dialog's OK does
// not replace the file it could not read.
TEST_F(UnitListTest, FileLargerThanAnyListIsRefusedUnread) {
    RecordingSink sink(IDOK);
    // The message sink is shared by the whole program; the previous one is kept so that it can be
    // put back before the local sink goes away.
    CMessageSink* previous = SetMessageSink(&sink);
    WriteFile("[EngineerUnits]\r\nTotalUnits=1\r\n[UNIT1]\r\nEU=kN\r\n");
    // truncate pads the file with zero bytes up to exactly the limit, which is still accepted, and
    // the padding adds no unit.
    ASSERT_EQ(::truncate(m_path.c_str(), kMaxUnitsFileBytes), 0);
    CUnitList list;
    ASSERT_TRUE(list.Load(m_path));
    EXPECT_EQ(list.m_units, std::vector<std::string>{"kN"});
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_EQ(::truncate(m_path.c_str(), kMaxUnitsFileBytes + 1), 0);
    EXPECT_FALSE(list.Load(m_path));
    // A refused Load also empties the list, so kN from the earlier Load is gone.
    EXPECT_TRUE(list.m_units.empty());
    ASSERT_EQ(sink.boxes.size(), 1u);
    // A position of 0 means the box text starts with the too-large message; more text may follow
    // it.
    EXPECT_EQ(sink.boxes[0].text.find(FileTooLargeText(m_path, kMaxUnitsFileBytes)), 0u);
    list.Add();
    EXPECT_FALSE(list.Save(m_path));
    // The unchanged size shows that the refused Save left the file alone, though the list held a
    // new unit by then.
    EXPECT_EQ(GetFileSize(m_path), kMaxUnitsFileBytes + 1);
    SetMessageSink(previous);
}
