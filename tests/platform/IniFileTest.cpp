// The INI document: private-profile reading rules, in-place writes, and the
// GBK / CR LF form on disk.
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FileBytes.h"
#include "support/ScratchDir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

const char* kSample =
    "[General]\r\n"
    "Name = \"Quoted Value\"  \r\n"
    "name=second\r\n"
    "Plain=  spaced out\t \r\n"
    "Eq=a=b=c\r\n"
    "Single='x'\r\n"
    "Half=\"abc\r\n"
    "Inner=\"a\" and \"b\"\r\n"
    "Empty=\r\n"
    "  Indented Key  = v\r\n"
    "Num=  -42xyz\r\n"
    "Plus=+7\r\n"
    "Junk=abc\r\n"
    "Quoted Num=\"12\"\r\n"
    "Huge=99999999999\r\n"
    "Blank Only=   \r\n"
    "[Other]\r\n"
    "Name=other section\r\n";

struct StringCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST(IniFile, ReadsValuesByPrivateProfileRules) {
    CIniFile ini;
    ini.Parse(kSample);
    const StringCase cases[] = {
        {"GENERAL", "NAME", "Quoted Value"},   // names ignore case, one pair of quotes goes
        {"general", "name", "Quoted Value"},   // first match wins over "name=second"
        {"General", "Plain", "spaced out"},    // blanks and tabs trimmed
        {"General", "Eq", "a=b=c"},            // value after the first '='
        {"General", "Single", "x"},            // single quotes too
        {"General", "Half", "\"abc"},          // an unmatched quote stays
        {"General", "Inner", "a\" and \"b"},   // only the outer pair goes
        {"General", "Empty", ""},              // present but empty: not the default
        {"General", "indented key", "v"},      // key names trimmed
        {"General", "Blank Only", ""},
        {"Other", "name", "other section"},
        {"general", "Missing", "dflt"},        // missing key: the default
        {"Nowhere", "Name", "dflt"},           // missing section: the default
    };
    for (const StringCase& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "dflt"), c.expected)
            << "[" << c.section << "] " << c.key;
}

TEST(IniFile, IntegerReadsFollowAtoi) {
    CIniFile ini;
    ini.Parse(kSample);
    EXPECT_EQ(ini.GetInt("General", "Num", 5), -42);
    EXPECT_EQ(ini.GetInt("General", "Plus", 5), 7);
    EXPECT_EQ(ini.GetInt("General", "Junk", 5), 0);
    EXPECT_EQ(ini.GetInt("General", "Empty", 5), 0);
    EXPECT_EQ(ini.GetInt("General", "Quoted Num", 5), 12);
    EXPECT_EQ(ini.GetInt("General", "Huge", 5), INT_MAX);
    EXPECT_EQ(ini.GetInt("General", "Missing", 5), 5);
    EXPECT_EQ(ini.GetInt("Nowhere", "Num", -3), -3);
}

TEST(IniFile, ValuesAreCutToBufferSizeLessOneOnGbkBoundary) {
    CIniFile ini;
    ini.Parse("[S]\r\nK=ab中文\r\nLong=" + std::string(300, 'x') + "\r\n");
    // "ab中文" is 6 bytes in GBK: a, b, then two 2-byte characters.
    struct {
        int buffer;
        const char* expected;
    } cases[] = {{7, "ab中文"}, {6, "ab中"}, {5, "ab中"}, {4, "ab"}, {3, "ab"}, {2, "a"},
                 {1, ""},       {0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetString("S", "K", "", c.buffer), c.expected) << "buffer " << c.buffer;
    EXPECT_EQ(ini.GetString("S", "Long", "", 128).size(), 127u);
    EXPECT_EQ(ini.GetString("S", "Long", "", 255).size(), 254u);
    EXPECT_EQ(ini.GetString("S", "Long").size(), 255u);  // the default buffer is 256
    // The default is cut the same way.
    EXPECT_EQ(ini.GetString("S", "Missing", "中文字", 6), "中文");
}

TEST(IniFile, WritesKeepOtherLinesAndPlaceNewKeysInTheirSection) {
    CIniFile ini;
    ini.Parse(
        "; header comment\r\n"
        "[First]\r\n"
        "Alpha = 1\r\n"
        "  odd line without equals\r\n"
        "Beta=2\r\n"
        "\r\n"
        "[Second]\r\n"
        "Gamma=3\r\n");
    ini.WriteString("first", "ALPHA", "10");   // in place, keeps the file's spelling
    ini.WriteString("FIRST", "Delta", "4");    // after the section's last line, before the blank
    ini.WriteInt("Second", "Epsilon", -5);     // end of the last section
    ini.WriteString("Third", "Zeta", "中文");  // new section at the end
    EXPECT_EQ(ini.ToText(),
              "; header comment\r\n"
              "[First]\r\n"
              "Alpha=10\r\n"
              "  odd line without equals\r\n"
              "Beta=2\r\n"
              "Delta=4\r\n"
              "\r\n"
              "[Second]\r\n"
              "Gamma=3\r\n"
              "Epsilon=-5\r\n"
              "\r\n"
              "[Third]\r\n"
              "Zeta=中文\r\n");
    EXPECT_EQ(ini.GetInt("first", "alpha", 0), 10);
    EXPECT_EQ(ini.GetString("third", "zeta"), "中文");
}

TEST(IniFile, WriteIntoEmptyDocumentAndDelete) {
    CIniFile ini;
    ini.WriteInt("A", "K", 1);
    ini.WriteInt("A", "L", 2);
    ini.WriteInt("B", "M", 3);
    EXPECT_EQ(ini.ToText(), "[A]\r\nK=1\r\nL=2\r\n\r\n[B]\r\nM=3\r\n");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ini.KeyNames("a"), (std::vector<std::string>{"K", "L"}));
    ini.DeleteKey("a", "k");
    EXPECT_FALSE(ini.HasKey("A", "K"));
    EXPECT_TRUE(ini.HasKey("A", "L"));
    ini.DeleteSection("A");
    EXPECT_FALSE(ini.HasSection("A"));
    EXPECT_EQ(ini.GetInt("B", "M", 0), 3);
}

TEST(IniFile, SavesGbkWithCrLfAndReadsItBack) {
    ScratchDir dir("vq-ini");
    const std::string path = dir.File("通道.ini");
    {
        CIniFile ini;
        EXPECT_FALSE(ini.Load(path));  // missing: empty document
        ini.WriteString("通道", "单位", "中文");
        ini.WriteString("Plain", "Key", "Value");
        ASSERT_TRUE(ini.Save());
    }
    // 通 = CD A8, 道 = B5 C0, 单 = B5 A5, 位 = CE BB, 中 = D6 D0, 文 = CE C4.
    EXPECT_EQ(ReadBytes(path),
              "[\xCD\xA8\xB5\xC0]\r\n\xB5\xA5\xCE\xBB=\xD6\xD0\xCE\xC4\r\n\r\n"
              "[Plain]\r\nKey=Value\r\n");
    CIniFile back(path);
    EXPECT_EQ(back.GetString("通道", "单位"), "中文");
    EXPECT_EQ(back.GetString("plain", "key"), "Value");
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(IniFile, ReadsLfOnlyFilesAndKeepsLinesOnRewrite) {
    ScratchDir dir("vq-ini");
    const std::string path = dir.File("hw.ini");
    WriteBytes(path, "[\xCD\xA8\xB5\xC0]\nA=1\n;note\nB=\xD6\xD0\n");
    CIniFile ini(path);
    EXPECT_EQ(ini.GetInt("通道", "A", 0), 1);
    EXPECT_EQ(ini.GetString("通道", "B"), "中");
    ini.WriteInt("通道", "A", 2);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadBytes(path), "[\xCD\xA8\xB5\xC0]\r\nA=2\r\n;note\r\nB=\xD6\xD0\r\n");
}

TEST(IniFile, FailedSaveLeavesTheFileAndReportsFailure) {
    ScratchDir dir("vq-ini");
    CIniFile ini;
    ini.WriteInt("S", "K", 1);
    EXPECT_FALSE(ini.Save(dir.File("no-such-folder/x.ini")));
    // A folder in the way of the target: the rename fails, nothing is left behind.
    std::filesystem::create_directory(dir.File("taken.ini"));
    EXPECT_FALSE(ini.Save(dir.File("taken.ini")));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    CIniFile noPath;
    EXPECT_FALSE(noPath.Save());
}

// Lookups go through the index built at parse time; every way a document
// changes must leave the first match of each name findable, as a scan from
// the top of the file would find it.
TEST(IniFile, FirstMatchWinsThroughDuplicatesWritesAndDeletes) {
    CIniFile ini;
    ini.Parse(
        "Stray=before any section\r\n"
        "[Dup]\r\n"
        "K=first\r\n"
        "k=second\r\n"
        "\r\n"
        "[dup]\r\n"
        "K=other section\r\n"
        "Only=in second\r\n");
    struct Step {
        const char* what;
        void (*change)(CIniFile&);
        const char* section;
        const char* key;
        const char* expected;
    } steps[] = {
        {"duplicate key", [](CIniFile&) {}, "DUP", "k", "first"},
        {"second section unseen", [](CIniFile&) {}, "Dup", "Only", "-"},
        {"no section, no key", [](CIniFile&) {}, "", "Stray", "-"},
        {"write changes the first",
         [](CIniFile& i) { i.WriteString("dup", "K", "changed"); }, "Dup", "K", "changed"},
        {"new key lands in the first section",
         [](CIniFile& i) { i.WriteString("DUP", "New", "n"); }, "dup", "NEW", "n"},
        {"deleting the first key shows the second",
         [](CIniFile& i) { i.DeleteKey("Dup", "k"); }, "Dup", "K", "second"},
        {"the key written before stays",
         [](CIniFile&) {}, "Dup", "New", "n"},
        {"deleting the first section shows the second",
         [](CIniFile& i) { i.DeleteSection("DUP"); }, "Dup", "K", "other section"},
        {"its other keys too", [](CIniFile&) {}, "dup", "only", "in second"},
        {"a key read under another name",
         [](CIniFile& i) { i.WriteString("Dup", "only ", "late"); }, "Dup", "Only", "in second"},
        {"a new section found at once",
         [](CIniFile& i) { i.WriteInt("Fresh", "A", 7); }, "FRESH", "a", "7"},
        {"a key of the new section",
         [](CIniFile& i) { i.WriteInt("fresh", "B", 8); }, "Fresh", "b", "8"},
    };
    for (const Step& s : steps) {
        s.change(ini);
        EXPECT_EQ(ini.GetString(s.section, s.key, "-"), s.expected) << s.what;
    }
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"dup", "Fresh"}));
    EXPECT_EQ(ini.KeyNames("DUP"), (std::vector<std::string>{"K", "Only", "only"}));
    EXPECT_EQ(ini.ToText(),
              "Stray=before any section\r\n"
              "[dup]\r\n"
              "K=other section\r\n"
              "Only=in second\r\n"
              "only =late\r\n"
              "\r\n"
              "[Fresh]\r\n"
              "A=7\r\n"
              "B=8\r\n");
}

// A document of many sections answers every name it holds, in any case, and
// nothing it does not.
TEST(IniFile, LargeDocumentAnswersEveryName) {
    std::string text;
    for (int s = 0; s < 3000; ++s) {
        text += "[Type" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 4; ++k)
            text += "Key" + std::to_string(k) + "=" + std::to_string(s * 10 + k) + "\r\n";
    }
    CIniFile ini;
    ini.Parse(text);
    for (int s = 0; s < 3000; s += 7)
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(ini.GetInt("TYPE" + std::to_string(s), "key" + std::to_string(k), -1),
                      s * 10 + k);
    EXPECT_EQ(ini.GetInt("Type3000", "Key0", -1), -1);
    EXPECT_EQ(ini.GetInt("Type5", "Key4", -1), -1);
    EXPECT_EQ(ini.ToText(), text);
}

TEST(IniFile, FilesAboveTheBoundAreRefusedUnread) {
    ScratchDir dir("vq-ini");
    const std::string path = dir.File("big.ini");
    WriteBytes(path, "[S]\r\nK=1\r\n");  // 10 bytes
    CIniFile ini;
    EXPECT_EQ(ini.Load(path, 10), FileReadResult::kOk);
    EXPECT_EQ(ini.GetInt("S", "K", 0), 1);
    EXPECT_EQ(ini.Load(path, 9), FileReadResult::kTooLarge);
    EXPECT_FALSE(ini.HasSection("S"));  // refused: the document is empty
    EXPECT_EQ(ini.Load(dir.File("none.ini"), 10), FileReadResult::kMissing);
}

// A written line reads in memory as it would from the file: a key that begins
// with '[' makes a section header, in an existing section and in a new one.
TEST(IniFile, WrittenLineThatIsAHeaderStartsASection) {
    CIniFile ini;
    ini.Parse("[A]\r\nK=1\r\n\r\n[B]\r\nL=2\r\n");
    ini.WriteString("A", "[T]", "x");
    ini.WriteString("C", "[U]", "y");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "T", "B", "C", "U"}));
    EXPECT_EQ(ini.KeyNames("A"), (std::vector<std::string>{"K"}));
    ini.WriteInt("T", "M", 3);
    EXPECT_EQ(ini.GetInt("t", "m", 0), 3);
    CIniFile reread;
    reread.Parse(ini.ToText());
    EXPECT_EQ(reread.SectionNames(), ini.SectionNames());
    EXPECT_EQ(reread.ToText(), ini.ToText());
}

// Whatever a writer stores reads back as it was: values that the read would
// trim or unquote go into the file inside one more pair of quotes.
TEST(IniFile, WrittenValuesReadBackAsWritten) {
    struct Case {
        const char* value;
        const char* line;  // as in the file
    } cases[] = {
        {"kN", "K=kN"},
        {" kN ", "K=\" kN \""},
        {"\"kN\"", "K=\"\"kN\"\""},
        {"'s'", "K=\"'s'\""},
        {"\"half", "K=\"\"half\""},
        {"tail\t", "K=\"tail\t\""},
        {"a = b", "K=a = b"},
        {"", "K="},
        {" ", "K=\" \""},
    };
    for (const Case& c : cases) {
        CIniFile ini;
        ini.WriteString("S", "K", c.value);
        EXPECT_EQ(ini.ToText(), std::string("[S]\r\n") + c.line + "\r\n") << c.value;
        EXPECT_EQ(ini.GetString("S", "K", "-"), c.value);
        CIniFile reread;
        reread.Parse(ini.ToText());
        EXPECT_EQ(reread.GetString("S", "K", "-"), c.value);
        ini.WriteString("S", "K", c.value);  // in place, the same
        EXPECT_EQ(ini.GetString("S", "K", "-"), c.value);
    }
}

}  // namespace
