// GBK conversions, fixed text fields and the name comparisons.
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Text, ConvertsBetweenUtf8AndGbk) {
    EXPECT_EQ(Utf8ToGbk("中文 ab"), "\xD6\xD0\xCE\xC4 ab");
    EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE\xC4 ab"), "中文 ab");
    EXPECT_EQ(Utf8ToGbk("με"), "\xA6\xCC\xA6\xC5");
    EXPECT_EQ(GbkToUtf8(""), "");
    EXPECT_EQ(Utf8ToGbk(""), "");
    // Long texts grow past any first guess of the output size.
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "应变";
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(many)), many);
    EXPECT_EQ(GbkLength(many), 20000u);
    EXPECT_EQ(GbkLength("a中"), 3u);
}

TEST(Text, BadBytesBecomeQuestionMarks) {
    struct {
        const char* gbk;
        const char* utf8;
    } gbkCases[] = {
        {"a\xFF" "b", "a?b"},            // not a GBK byte
        {"ab\x81", "ab?"},               // lead byte cut off at the end
        {"\x81\x20x", "? x"},            // lead byte with a bad trail: only the lead is lost
        {"\xD6\xD0\xFF\xCE\xC4", "中?文"},
    };
    for (const auto& c : gbkCases) EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
    struct {
        const char* utf8;
        const char* gbk;
    } utf8Cases[] = {
        {"a\xF0\x9F\x98\x80" "b", "a?b"},  // no GBK form (an emoji)
        {"a\xE4\xB8" "b", "a?b"},          // broken UTF-8 sequence
        {"a\x80" "b", "a?b"},              // stray continuation byte
        {"x\xE4", "x?"},                   // cut at the end
    };
    for (const auto& c : utf8Cases) EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.gbk;
}

TEST(Text, TruncatesOnGbkCharacterBoundaries) {
    struct {
        const char* text;
        size_t max;
        const char* expected;
    } cases[] = {
        {"ab中文", 6, "ab中文"}, {"ab中文", 5, "ab中"}, {"ab中文", 3, "ab"},
        {"中a", 1, ""},          {"中a", 2, "中"},      {"abc", 0, ""},
        {"abc", 100, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateToGbkBytes(c.text, c.max), c.expected) << c.text << " " << c.max;
}

TEST(Text, FixedFieldsAreCutOnCharactersAndAlwaysTerminated) {
    char field[6];
    std::memset(field, 0x7F, sizeof field);
    SetFixedText(field, "中文字");  // 6 GBK bytes; only 5 fit
    EXPECT_EQ(std::string(field, 6), std::string("\xD6\xD0\xCE\xC4\0\0", 6));
    EXPECT_EQ(GetFixedText(field), "中文");

    std::memset(field, 0x7F, sizeof field);
    SetFixedText(field, "abcdefgh");
    EXPECT_EQ(std::string(field, 6), std::string("abcde\0", 6));

    std::memset(field, 0x7F, sizeof field);
    SetFixedText(field, "mV");
    EXPECT_EQ(std::string(field, 6), std::string("mV\0\0\0\0", 6));

    char one[1] = {'x'};
    SetFixedText(one, "abc");
    EXPECT_EQ(one[0], '\0');

    // A field read from a file may lack its terminator: read no further than its size.
    struct {
        char unit[4];
        char next[4];
    } rec;
    std::memcpy(rec.unit, "abcd", 4);
    std::memcpy(rec.next, "XYZ", 4);
    EXPECT_EQ(GetFixedText(rec.unit), "abcd");
    // A field cut inside a character reads with '?' for the stray byte.
    std::memcpy(rec.unit, "a\xD6\xD0\xCE", 4);
    EXPECT_EQ(GetFixedText(rec.unit), "a中?");
}

TEST(Text, NameComparisonsAndTrimming) {
    EXPECT_TRUE(EqualsNoCase("Sample Mode", "SAMPLE mode"));
    EXPECT_TRUE(EqualsNoCase("通道A", "通道a"));
    EXPECT_FALSE(EqualsNoCase("abc", "abd"));
    EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
    EXPECT_EQ(ToLowerAscii("ABC中Z"), "abc中z");
    EXPECT_EQ(TrimBlanks(" \t a b \t"), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
