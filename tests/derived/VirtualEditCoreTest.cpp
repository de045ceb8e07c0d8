// The virtual-channel editor's rules without its dialog: the calculator pad,
// the formula check of "增加" and "修改", the list, the channel-range check of imported
// sets and the name of an exported set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "derived/CVirtualChannelEditCore.h"
#include "derived/CVirtualEval.h"
#include "derived/CVirtualTable.h"
#include "tests/derived/DerivedTestSupport.h"

namespace {

using dertest::ReadBytes;
using dertest::ScratchDir;
using Core = CVirtualChannelEditCore;

// Makes an operator or bracket token, whose kind is the character itself.
FormulaToken Tok(char kind) {
    FormulaToken t;
    t.kind = kind;
    return t;
}
// n is the number as written in a formula, counted from 1, so Chan(5) shows as Ch05. Channel lists
// and range limits count from 0 instead.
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

// Channel numbers are padded to two digits and grow to three when needed. Removing the last token
// takes its blank along, so the next key can be appended directly.
TEST(VirtualEditPad, KeysBuildTheTextWithABlankAfterEveryToken) {
    Core c;
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok('(')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Chan(5)));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok('*')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Const(2.5f)));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok(')')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Tok('/')));
    EXPECT_TRUE(c.EditToken(Core::kAppend, Chan(128)));
    EXPECT_EQ(c.FormulaText(), "( Ch05 * 2.5 ) / Ch128 ");
    EXPECT_TRUE(c.EditToken(Core::kRemoveLast));
    EXPECT_EQ(c.FormulaText(), "( Ch05 * 2.5 ) / ");
    EXPECT_TRUE(c.EditToken(Core::kClear));
    EXPECT_EQ(c.FormulaText(), "");
    EXPECT_TRUE(c.Tokens().empty());
    // "回退" on an empty formula is refused (a beep).
    EXPECT_FALSE(c.EditToken(Core::kRemoveLast));
}

// The pad compares a new token just with the one before it. It therefore lets through sequences
// such as a constant followed by a channel or "( +", which the formula check refuses later when
// the row is stored.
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
            // A refused key must leave the text as it was.
            EXPECT_EQ(c.FormulaText(), before);
        }
    }
}

TEST(VirtualEditPad, TheThousandAndFirstTokenIsRefused) {
    Core c;
    // Channels and plus signs alternate because two of a class in a row would be refused. The last
    // one, i = 999, is a plus, so the channel tried next fits by class and can fail on the token
    // limit alone.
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
    // Modify needs a selected row, and this Add provides it.
    c.SetFormula("Ch01 ");
    ASSERT_EQ(c.Add(), Core::kAdded);
    std::string longest;
    while (longest.size() + 7 + 4 <= 1023) longest += "Ch01 + ";
    // The loop stops at 145 repeats, 1015 characters, and this makes 1019, which fits. The 8
    // characters appended further down give 1027, which does not. With 291 tokens the formula
    // stays far from the pad's limit of 1000, so length is the one rule at work.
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

// "增加" and "修改" take a formula only when the evaluator parses it (or it
// is empty: a row to fill later).
TEST(VirtualEditFormula, AddAndModifyTakeOnlyFormulasThatParse) {
    // ok says whether the text may be stored in a row, which is wider than being computable: blank
    // texts are stored too. A minus sign is taken as part of a constant, as in "Ch01 - -2 ", but
    // not in front of a channel, as in "- Ch01 ".
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"Ch01 ", true},
        {"Ch01 + Ch02 ", true},
        {"( Ch01 + Ch02 ) * 2 ", true},
        {"( ( Ch01 ) ) ", true},
        {"Ch01 * -2.5 ", true},
        {"Ch01 - -2 ", true},
        {"-1e-07 * Ch02 ", true},
        {"2.500000 ", true},
        {"3 Ch02 ", false},  // a constant and a channel: the pad builds it, nothing computes it
        {"2.000000 Ch01 ", false},
        {"Ch01 Ch02 ", false},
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
        {"- Ch01 ", false},
        {"Ch129 ", false},  // channels stop at 128
    };
    for (const Case& k : cases) {
        Core c;
        // Each case starts with one valid row, so a refused Modify can be seen to keep "Ch05 " and
        // a refused Add to keep the count at 1.
        c.SetFormula("Ch05 ");
        ASSERT_EQ(c.Add(), Core::kAdded);
        c.SetFormula(k.text);
        // Modify and Add apply the same check but report a failure with different codes.
        EXPECT_EQ(c.Modify(), k.ok ? Core::kModified : Core::kFormulaError) << k.text;
        EXPECT_EQ(c.GetRow(1).formula, k.ok ? std::string(k.text) : "Ch05 ") << k.text;
        EXPECT_EQ(c.Add(), k.ok ? Core::kAdded : Core::kAddFormulaError) << k.text;
        EXPECT_EQ(c.Count(), k.ok ? 2 : 1) << k.text;
        // Blank text is accepted for a row but is not computable, hence the extra test for a
        // character other than a blank.
        EXPECT_EQ(Core::IsComputable(k.text), k.ok && std::string(k.text).find_first_not_of(' ') != std::string::npos)
            << k.text;
    }
}

// What the pad writes, the evaluator reads back with the values the keys
// meant: constants from the constant field (negative, tiny, huge), after an
// operator, a bracket or at the start.
TEST(VirtualEditFormula, PadTextsReadBackWithTheirValues) {
    // Each case gives the keys pressed, the text they must produce and the same calculation in
    // plain C++, so the text and its meaning are checked apart from each other.
    struct Case {
        std::vector<FormulaToken> keys;
        const char* text;
        float (*value)(float ch1);  // with Ch01 = ch1
    } cases[] = {
        {{Chan(1), Tok('*'), Const(-2.5f)}, "Ch01 * -2.5 ", [](float a) { return a * -2.5f; }},
        {{Chan(1), Tok('-'), Const(2.0f)}, "Ch01 - 2 ", [](float a) { return a - 2.0f; }},
        {{Chan(1), Tok('-'), Const(-2.0f)}, "Ch01 - -2 ", [](float a) { return a + 2.0f; }},
        {{Const(-0.5f), Tok('*'), Chan(1)}, "-0.5 * Ch01 ", [](float a) { return -0.5f * a; }},
        {{Tok('('), Const(-3.0f), Tok('+'), Chan(1), Tok(')'), Tok('/'), Const(4.0f)}, "( -3 + Ch01 ) / 4 ",
         [](float a) { return (-3.0f + a) / 4.0f; }},
        {{Chan(1), Tok('*'), Const(0.0000001f)}, "Ch01 * 1e-07 ", [](float a) { return a * 1e-07f; }},
        {{Chan(1), Tok('*'), Const(-0.0000001f)}, "Ch01 * -1e-07 ", [](float a) { return a * -1e-07f; }},
        {{Chan(1), Tok('+'), Const(0.1f)}, "Ch01 + 0.1 ", [](float a) { return a + 0.1f; }},
        {{Chan(1), Tok('/'), Const(3e38f)}, "Ch01 / 3e+38 ", [](float a) { return a / 3e38f; }},
        {{Chan(1), Tok('*'), Const(1.0f / 3.0f)}, "Ch01 * 0.33333334 ", [](float a) { return a * (1.0f / 3.0f); }},
        {{Chan(1), Tok('-'), Const(123456789.0f)}, "Ch01 - 123456792 ", [](float a) { return a - 123456792.0f; }},
        {{Chan(1), Tok('+'), Const(2500.0f)}, "Ch01 + 2500 ", [](float a) { return a + 2500.0f; }},
    };
    // Ch01 in a formula is channel 0 here, and its samples are found at the same position in
    // inputs as its number has in this list.
    const int32_t channels[] = {0};
    float ch1[4] = {1.0f, -7.5f, 1000.0f, 0.0f};
    const float* inputs[] = {ch1};
    for (const Case& k : cases) {
        Core c;
        for (const FormulaToken& t : k.keys) ASSERT_TRUE(c.EditToken(Core::kAppend, t)) << k.text;
        EXPECT_EQ(c.FormulaText(), k.text);
        // The list keeps the tokens the text reads as.
        ASSERT_EQ(c.Tokens().size(), k.keys.size()) << k.text;
        for (size_t i = 0; i < k.keys.size(); ++i) {
            EXPECT_EQ(c.Tokens()[i].kind, k.keys[i].kind) << k.text << " " << i;
            // The comparison is exact, so the text must carry enough digits to read back as the
            // same float: a third needs 0.33333334, and 123456789 is already 123456792 as a float.
            EXPECT_EQ(c.Tokens()[i].constant, k.keys[i].constant) << k.text << " " << i;
        }
        CVirtualEval eval;
        ASSERT_TRUE(eval.SetFormula(c.FormulaText())) << k.text;
        eval.SetChannelList(channels, 1);
        eval.SetBlockLength(4);
        float out[4];
        eval.Evaluate(inputs, out, 4);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], k.value(ch1[i])) << k.text << " " << i;
    }
}

// A negative constant right after an operand reads as a subtraction: the
// formula shown is the one computed, and its tokens say so.
TEST(VirtualEditPad, ANegativeConstantAfterAnOperandIsASubtraction) {
    Core c;
    ASSERT_TRUE(c.EditToken(Core::kAppend, Chan(1)));
    ASSERT_TRUE(c.EditToken(Core::kAppend, Const(-2.0f)));
    EXPECT_EQ(c.FormulaText(), "Ch01 -2 ");
    // Two keys were pressed but three tokens result, because the tokens are read back from the
    // text "Ch01 -2 ". The minus becomes an operator and the constant turns positive, so one
    // removal takes away the 2 and leaves the minus.
    ASSERT_EQ(c.Tokens().size(), 3u);
    EXPECT_EQ(c.Tokens()[1].kind, '-');
    EXPECT_EQ(c.Tokens()[2].constant, 2.0f);
    EXPECT_TRUE(c.EditToken(Core::kRemoveLast));
    EXPECT_EQ(c.FormulaText(), "Ch01 - ");
}

TEST(VirtualEditList, AddModifyDeleteAndSelection) {
    Core c;
    c.EditToken(Core::kAppend, Chan(1));
    ASSERT_EQ(c.Add(), Core::kAdded);
    EXPECT_EQ(c.Selected(), 1);
    // Add leaves the current formula in place. Without clearing it, Ch02 would follow Ch01
    // directly and be refused.
    c.EditToken(Core::kClear);
    c.EditToken(Core::kAppend, Chan(2));
    ASSERT_EQ(c.Add(), Core::kAdded);
    // Adding the unchanged formula again is allowed and gives a second row with the same text; the
    // deletion below relies on this third row.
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
    // Keys pressed after a selection continue the formula of that row, but the row itself changes
    // only with Modify.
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
    // Rows count from 1 and close up after a deletion, so the selection has to be set anew; here
    // it moves from row 2 to row 1.
    ASSERT_TRUE(c.DeleteSelected());
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Selected(), 1);
    EXPECT_EQ(c.GetRow(2).formula, "Ch02 ");  // the old row 3
    // -1 means that no row is selected, and then neither deleting nor modifying has a target.
    c.SelectRow(-1);
    EXPECT_FALSE(c.DeleteSelected());
    EXPECT_EQ(c.Modify(), Core::kNoRow);
}

TEST(VirtualEditList, TheHundredAndTwentyNinthAddChangesNothing) {
    Core c;
    // The current formula is empty throughout, which Add accepts, so these are 128 blank rows.
    for (int i = 0; i < 128; ++i) ASSERT_EQ(c.Add(), Core::kAdded);
    // The last Add selected row 128. Moving to row 5 first shows that a refused Add leaves the
    // selection alone as well.
    c.SelectRow(5);
    EXPECT_EQ(c.Add(), Core::kTooMany);
    EXPECT_EQ(c.Count(), 128);
    EXPECT_EQ(c.Selected(), 5);
}

TEST(VirtualEditList, RecordsCarryNumberMarkAndCutLabels) {
    Core c;
    std::string longest;
    while (longest.size() + 4 <= 1020) longest += "1 + ";
    // 255 repeats of 4 characters make 1020, and these 3 reach exactly the longest text a record
    // can hold, trailing blanks included.
    longest += "1  ";
    ASSERT_EQ(longest.size(), 1023u);
    c.SetFormula(longest);
    ASSERT_EQ(c.Add(), Core::kAdded);
    // The label is cut between whole characters, so that no half of a two-byte character ends up
    // in the record.
    c.SetLabel(1, "标签一二三四五六七八");  // 20 bytes in GBK
    c.SetFormula("Ch02 ");
    ASSERT_EQ(c.Add(), Core::kAdded);
    c.SetEnabled(2, false);
    const std::vector<VirtualChannelRecord> r = c.ToRecords();
    ASSERT_EQ(r.size(), 2u);
    // Records are numbered from 128 in list order: row 1 becomes 128 and row 2 becomes 129.
    EXPECT_EQ(r[0].channel, 128);
    EXPECT_EQ(r[1].channel, 129);
    EXPECT_EQ(r[0].scale, 1.0f);
    EXPECT_EQ(r[0].GetFormula().size(), 1023u);
    EXPECT_EQ(r[0].enabled, 1);
    EXPECT_EQ(r[1].enabled, 0);
    EXPECT_EQ(r[0].GetLabel(), "标签一二三四五");  // 14 bytes: the next would cross 15
    Core back;
    // Loading records selects the first row and keeps the enabled mark of each.
    back.FromRecords(r);
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Selected(), 1);
    EXPECT_FALSE(back.GetRow(2).enabled);
    EXPECT_EQ(back.GetRow(2).formula, "Ch02 ");
}

TEST(VirtualEditFiles, ChannelRangeOfAFormula) {
    // The limits count channels from 0 and are both inclusive, so 2 to 4 allows Ch03 to Ch05. Ch06
    // lies above the range and Ch02 below it.
    EXPECT_TRUE(Core::CheckChannelRange("Ch03 + Ch05 ", 2, 4));
    EXPECT_FALSE(Core::CheckChannelRange("Ch03 + Ch06 ", 2, 4));
    EXPECT_FALSE(Core::CheckChannelRange("Ch02*3", 2, 4));
    // A formula of constants names no channel and passes for any range.
    EXPECT_TRUE(Core::CheckChannelRange("2.000000 * ( 1.5 ) ", 2, 4));
    // "Ch0" names no channel (n must be 1 or more).
    EXPECT_TRUE(Core::CheckChannelRange("Ch0 ", 2, 4));
}

TEST(VirtualEditFiles, ExportPathKeepsTheChosenNameAndAddsTheExtensionOnlyWhenItHasNone) {
    // Any extension already present is kept, even one other than vit. A name ending in a dot
    // counts as having none, and the dot is reused instead of doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"/Data/Sets/MySet", "/Data/Sets/MySet.vit"},
        {"/Data/Sets/A.VIT", "/Data/Sets/A.VIT"},
        {"/d/a.vit", "/d/a.vit"},
        {"/d/a.vi", "/d/a.vi"},
        {"/d/set.txt", "/d/set.txt"},
        {"/d.x/MySet", "/d.x/MySet.vit"},  // a dot in the folder is no extension
        {"/d/MySet.", "/d/MySet.vit"},
        {"/d/.vit", "/d/.vit.vit"},  // a hidden name, not an extension
        {"MySet", "MySet.vit"},
    };
    for (const auto& [chosen, path] : cases) EXPECT_EQ(Core::ExportPath(chosen), path) << chosen;
}

TEST(VirtualEditFiles, RowsThatDoNotParseAreNamedWithTheirFormulas) {
    // As an imported set may hold them.
    std::vector<VirtualChannelRecord> records(3);
    records[0].SetFormula("Ch01 ");
    records[1].SetFormula("3 Ch02 ");
    records[2].SetFormula("");
    Core c;
    // Loading records does not check the formulas, unlike Add, which is how rows that do not parse
    // can get into the list.
    c.FromRecords(records);
    // Row numbers count from 1 and are shown with three digits. The trailing blank of "3 Ch02 " is
    // dropped, and an empty formula gets a word in its place so that the line does not look cut
    // off.
    EXPECT_EQ(c.UnparsedRowsText({2, 3}),
              "下列虚拟通道的运算公式解析错误，未计算：\n虚拟CH002：3 Ch02\n虚拟CH003：（空）");
    std::vector<int> many;
    for (int i = 0; i < 20; ++i) many.push_back(2);
    // A long list is shortened and closes with the total. Row 2 is simply repeated, and each entry
    // counts.
    const std::string text = c.UnparsedRowsText(many);
    EXPECT_NE(text.find("……共20个"), std::string::npos);
}

TEST(VirtualEditFiles, ExportedSetImportsBackAndBadSetsKeepTheList) {
    ScratchDir dir;
    Core c;
    c.SetFormula("Ch03 + Ch04 ");
    ASSERT_EQ(c.Add(), Core::kAdded);
    c.SetLabel(1, "速度");
    const std::string path = JoinPath(dir.Path(), "set.vit");
    ASSERT_TRUE(c.Export(path));
    // A set is 264 bytes followed by 1052 for each record, so one row makes 1316.
    EXPECT_EQ(ReadBytes(path).size(), 264u + 1052u);

    Core in;
    // The range 2 to 3 covers exactly Ch03 and Ch04, the two channels the set uses.
    EXPECT_EQ(in.Import(path, 2, 3), Core::kImported);
    ASSERT_EQ(in.Count(), 1);
    EXPECT_EQ(in.GetRow(1).label, "速度");
    // Importing also selects the first row, so its formula becomes the current one.
    EXPECT_EQ(in.FormulaText(), "Ch03 + Ch04 ");

    // A channel outside the project's range refuses the set; the list stays.
    Core keep;
    keep.SetFormula("Ch01 ");
    ASSERT_EQ(keep.Add(), Core::kAdded);
    // With limits 0 to 2, Ch03 still fits but Ch04, which is channel 3, does not; one such channel
    // refuses the whole set.
    EXPECT_EQ(keep.Import(path, 0, 2), Core::kBadChannel);
    ASSERT_EQ(keep.Count(), 1);
    EXPECT_EQ(keep.GetRow(1).formula, "Ch01 ");

    // A damaged set likewise.
    const std::string bad = JoinPath(dir.Path(), "bad.vit");
    std::string bytes = ReadBytes(path);
    // 600 bytes end inside the first record, 336 bytes into its 1052.
    bytes.resize(600);
    ASSERT_TRUE(WriteFileReplacing(bad, bytes));
    // The range is as wide as channel numbers go, so the refusal can come only from the damage.
    EXPECT_EQ(keep.Import(bad, 0, 127), Core::kDamaged);
    EXPECT_EQ(keep.Count(), 1);

    // A missing file gives an empty list.
    EXPECT_EQ(keep.Import(JoinPath(dir.Path(), "none.vit"), 0, 127), Core::kEmpty);
    EXPECT_EQ(keep.Count(), 0);
    EXPECT_EQ(keep.Selected(), -1);
}

}  // namespace
