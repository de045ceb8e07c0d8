// The virtual-channel editor's rules without its dialog: the calculator pad,
// the formula check of "修改", the list, the channel-range check of imported
// sets and the name of an exported set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "derived/CVirtualChannelEditCore.h"
#include "derived/CVirtualTable.h"
#include "tests/derived/DerivedTestSupport.h"

namespace {

using dertest::ReadBytes;
using dertest::ScratchDir;
using Core = CVirtualChannelEditCore;

FormulaToken Tok(char kind) {
    FormulaToken t;
    t.kind = kind;
    return t;
}
FormulaToken Chan(int n) {
    FormulaToken t;
    t.kind = FormulaToken::kChannel;
    t.channel = n;
    return t;
}
FormulaToken Const(float v) {
    FormulaToken t;
    t.kind = FormulaToken::kConstant;
    t.constant = v;
    return t;
}

TEST(VirtualEditPad, KeysBuildTheTextWithABlankAfterEveryToken) {
    Core c;
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok('(')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Chan(5)));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok('*')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Const(2.5f)));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok(')')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok('/')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Chan(128)));
    EXPECT_EQ(c.FormulaText(), "( Ch05 * 2.500000 ) / Ch128 ");
    EXPECT_TRUE(c.EditToken(Core::kRemoveLast));
    EXPECT_EQ(c.FormulaText(), "( Ch05 * 2.500000 ) / ");
    EXPECT_TRUE(c.EditToken(Core::kClear));
    EXPECT_EQ(c.FormulaText(), "");
    EXPECT_TRUE(c.Tokens().empty());
    // "回退" on an empty formula is refused (a beep).
    EXPECT_FALSE(c.EditToken(Core::kRemoveLast));
}

TEST(VirtualEditPad, SameClassInARowIsRefusedExceptBrackets) {
    struct Case {
        FormulaToken first, second;
        bool accepted;
    } cases[] = {
        {Chan(1), Chan(2), false},   {Tok('+'), Tok('-'), false}, {Const(1), Const(2), false},
        {Const(1), Chan(1), true},   {Chan(1), Const(1), true},   {Tok('('), Tok('('), true},
        {Tok(')'), Tok(')'), true},  {Tok('('), Tok('+'), true},  {Tok('*'), Tok('('), true},
    };
    for (const Case& k : cases) {
        Core c;
        ASSERT_TRUE(c.EditToken(Core::kAppend, k.first));
        const std::string before = c.FormulaText();
        EXPECT_EQ(c.EditToken(Core::kAppend, k.second), k.accepted) << before;
        if (!k.accepted) {
            EXPECT_EQ(c.FormulaText(), before);
        }
    }
}

TEST(VirtualEditPad, TheThousandAndFirstTokenIsRefused) {
    Core c;
    for (int i = 0; i < Core::kMaxTokens; ++i)
        ASSERT_TRUE(c.EditToken(Core::kAppend, i % 2 ? Tok('+') : Chan(1))) << i;
    const std::string before = c.FormulaText();
    EXPECT_FALSE(c.EditToken(Core::kAppend, Chan(1)));
    EXPECT_EQ(c.Tokens().size(), 1000u);
    EXPECT_EQ(c.FormulaText(), before);
}

// A record keeps 1023 characters: a longer formula is never stored cut.
TEST(VirtualEditList, AFormulaLongerThanARecordKeepsIsNotStored) {
    Core c;
    c.SetFormula("Ch01 ");
    ASSERT_EQ(c.Add(), Core::kAdded);
    std::string longest;
    while (longest.size() + 7 + 4 <= 1023) longest += "Ch01 + ";
    longest += "Ch02";
    ASSERT_LE(longest.size(), 1023u);
    c.SetFormula(longest);
    EXPECT_EQ(c.Modify(), Core::kModified);
    EXPECT_EQ(c.ToRecords()[0].GetFormula(), longest);
    c.SetFormula(longest + " + Ch03 ");
    EXPECT_EQ(c.Modify(), Core::kModifyTooLong);
    EXPECT_EQ(c.Add(), Core::kAddTooLong);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.GetRow(1).formula, longest);
}

TEST(VirtualEditPad, RemovingFromAListedFormulaNeverCutsIntoTheTokenBefore) {
    Core c;
    // Written by hand, not as the pad writes it.
    c.SetFormula("Ch01*2.5");
    ASSERT_EQ(c.Tokens().size(), 3u);
    EXPECT_TRUE(c.EditToken(Core::kRemoveLast));
    EXPECT_EQ(c.FormulaText(), "Ch01 * ");
    ASSERT_EQ(c.Tokens().size(), 2u);
    EXPECT_EQ(c.Tokens()[0].channel, 1);
}

TEST(VirtualEditFormula, CheckOfTheBracketsAndOperators) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"", true},
        {"Ch01 ", true},
        {"Ch01 + Ch02 ", true},
        {"( Ch01 + Ch02 ) * 2.000000 ", true},
        {"( ( Ch01 ) ) ", true},
        {"2.000000 Ch01 ", true},  // operands are not checked
        {"( Ch01 ", false},
        {"Ch01 + ) ", false},
        {"+ Ch01 ", false},
        {"Ch01 + ", false},
        {"Ch01 + * Ch02 ", false},
        {"( ) ", false},
        {"Ch01 ( Ch02 ) ", false},
        {"( Ch01 ) Ch02 ", false},
        {") Ch01 ( ", false},
        {"( + Ch01 ) ", false},
    };
    for (const Case& k : cases) {
        Core c;
        c.SetFormula(k.text);
        EXPECT_EQ(c.CheckFormula(), k.ok) << k.text;
    }
}

TEST(VirtualEditList, AddModifyDeleteAndSelection) {
    Core c;
    c.EditToken(Core::kAppend, Chan(1));
    ASSERT_EQ(c.Add(), Core::kAdded);
    EXPECT_EQ(c.Selected(), 1);
    c.EditToken(Core::kClear);
    c.EditToken(Core::kAppend, Chan(2));
    ASSERT_EQ(c.Add(), Core::kAdded);
    ASSERT_EQ(c.Add(), Core::kAdded);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Selected(), 3);
    EXPECT_EQ(c.GetRow(1).formula, "Ch01 ");
    EXPECT_EQ(c.GetRow(2).formula, "Ch02 ");
    EXPECT_TRUE(c.GetRow(2).enabled);
    EXPECT_EQ(c.GetRow(2).label, "");

    // Selecting row 1 makes its formula the current one.
    c.SelectRow(1);
    EXPECT_EQ(c.FormulaText(), "Ch01 ");
    c.EditToken(Core::kAppend, Tok('+'));
    c.EditToken(Core::kAppend, Chan(3));
    EXPECT_EQ(c.Modify(), Core::kModified);
    EXPECT_EQ(c.GetRow(1).formula, "Ch01 + Ch03 ");

    // "( Ch01" is refused; an empty formula passes and empties the row.
    c.SetFormula("( Ch01 ");
    EXPECT_EQ(c.Modify(), Core::kFormulaError);
    EXPECT_EQ(c.GetRow(1).formula, "Ch01 + Ch03 ");
    c.EditToken(Core::kClear);
    EXPECT_EQ(c.Modify(), Core::kModified);
    EXPECT_EQ(c.GetRow(1).formula, "");

    c.SelectRow(2);
    ASSERT_TRUE(c.DeleteSelected());
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Selected(), 1);
    EXPECT_EQ(c.GetRow(2).formula, "Ch02 ");  // the old row 3
    c.SelectRow(-1);
    EXPECT_FALSE(c.DeleteSelected());
    EXPECT_EQ(c.Modify(), Core::kNoRow);
}

TEST(VirtualEditList, TheHundredAndTwentyNinthAddChangesNothing) {
    Core c;
    for (int i = 0; i < 128; ++i) ASSERT_EQ(c.Add(), Core::kAdded);
    c.SelectRow(5);
    EXPECT_EQ(c.Add(), Core::kTooMany);
    EXPECT_EQ(c.Count(), 128);
    EXPECT_EQ(c.Selected(), 5);
}

TEST(VirtualEditList, RecordsCarryNumberMarkAndCutLabels) {
    Core c;
    c.SetFormula(std::string(1023, '1'));
    ASSERT_EQ(c.Add(), Core::kAdded);
    c.SetLabel(1, "标签一二三四五六七八");  // 20 bytes in GBK
    c.SetFormula("Ch02 ");
    ASSERT_EQ(c.Add(), Core::kAdded);
    c.SetEnabled(2, false);
    const std::vector<VirtualChannelRecord> r = c.ToRecords();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].channel, 128);
    EXPECT_EQ(r[1].channel, 129);
    EXPECT_EQ(r[0].scale, 1.0f);
    EXPECT_EQ(r[0].GetFormula().size(), 1023u);
    EXPECT_EQ(r[0].enabled, 1);
    EXPECT_EQ(r[1].enabled, 0);
    EXPECT_EQ(r[0].GetLabel(), "标签一二三四五");  // 14 bytes: the next would cross 15
    Core back;
    back.FromRecords(r);
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Selected(), 1);
    EXPECT_FALSE(back.GetRow(2).enabled);
    EXPECT_EQ(back.GetRow(2).formula, "Ch02 ");
}

TEST(VirtualEditFiles, ChannelRangeOfAFormula) {
    EXPECT_TRUE(Core::CheckChannelRange("Ch03 + Ch05 ", 2, 4));
    EXPECT_FALSE(Core::CheckChannelRange("Ch03 + Ch06 ", 2, 4));
    EXPECT_FALSE(Core::CheckChannelRange("Ch02*3", 2, 4));
    EXPECT_TRUE(Core::CheckChannelRange("2.000000 * ( 1.5 ) ", 2, 4));
    // "Ch0" names no channel (n must be 1 or more).
    EXPECT_TRUE(Core::CheckChannelRange("Ch0 ", 2, 4));
}

TEST(VirtualEditFiles, ExportPathLowersTheNameAndAddsTheExtension) {
    EXPECT_EQ(Core::ExportPath("/Data/Sets/MySet"), "/Data/Sets/myset.vit");
    EXPECT_EQ(Core::ExportPath("/Data/Sets/A.VIT"), "/Data/Sets/a.vit");
    EXPECT_EQ(Core::ExportPath("/d/a.vit"), "/d/a.vit");
    EXPECT_EQ(Core::ExportPath("/d/a.vi"), "/d/a.vi.vit");
}

TEST(VirtualEditFiles, ExportedSetImportsBackAndBadSetsKeepTheList) {
    ScratchDir dir;
    Core c;
    c.SetFormula("Ch03 + Ch04 ");
    ASSERT_EQ(c.Add(), Core::kAdded);
    c.SetLabel(1, "速度");
    const std::string path = JoinPath(dir.Path(), "set.vit");
    ASSERT_TRUE(c.Export(path));
    EXPECT_EQ(ReadBytes(path).size(), 264u + 1052u);

    Core in;
    EXPECT_EQ(in.Import(path, 2, 3), Core::kImported);
    ASSERT_EQ(in.Count(), 1);
    EXPECT_EQ(in.GetRow(1).label, "速度");
    EXPECT_EQ(in.FormulaText(), "Ch03 + Ch04 ");

    // A channel outside the project's range refuses the set; the list stays.
    Core keep;
    keep.SetFormula("Ch01 ");
    ASSERT_EQ(keep.Add(), Core::kAdded);
    EXPECT_EQ(keep.Import(path, 0, 2), Core::kBadChannel);
    ASSERT_EQ(keep.Count(), 1);
    EXPECT_EQ(keep.GetRow(1).formula, "Ch01 ");

    // A damaged set likewise.
    const std::string bad = JoinPath(dir.Path(), "bad.vit");
    std::string bytes = ReadBytes(path);
    bytes.resize(600);
    ASSERT_TRUE(WriteFileReplacing(bad, bytes));
    EXPECT_EQ(keep.Import(bad, 0, 127), Core::kDamaged);
    EXPECT_EQ(keep.Count(), 1);

    // A missing file gives an empty list.
    EXPECT_EQ(keep.Import(JoinPath(dir.Path(), "none.vit"), 0, 127), Core::kEmpty);
    EXPECT_EQ(keep.Count(), 0);
    EXPECT_EQ(keep.Selected(), -1);
}

}  // namespace
