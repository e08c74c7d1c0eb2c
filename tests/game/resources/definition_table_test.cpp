// Line and field helpers of the text tables, and the scrambling of definition libraries.
#include "game/resources/definition_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace game {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::string> AllLines(const std::string& text, std::string_view name = "t.csv") {
    TextTable table(Bytes(text), name);
    std::vector<std::string> lines;
    char line[kTableLineSize];
    while (table.ReadLine(line)) lines.emplace_back(line);
    return lines;
}

TEST(DefinitionTableLines, ReadLineAndSkipLineAdvancePastTheLineEnd) {
    const std::string crlf = "ab\r\ncd";
    char out[kTableLineSize];
    EXPECT_EQ(ReadLine(crlf.data(), crlf.size(), out, sizeof out), 4u);
    EXPECT_STREQ(out, "ab");
    // The second line has no line end: it ends with the data.
    ReadLine(crlf.data() + 4, 2, out, sizeof out);
    EXPECT_STREQ(out, "cd");

    EXPECT_EQ(SkipLine(crlf.data(), crlf.size()), 4u);
    EXPECT_EQ(SkipLine("ab\ncd", 5), 3u);
    EXPECT_GE(SkipLine("abc", 3), 3u);  // no line end: at the end
}

TEST(DefinitionTableLines, ReadingLoopOverLineEnds) {
    EXPECT_EQ(AllLines("ab\r\ncd"), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(AllLines("ab\r\ncd\r\n"), (std::vector<std::string>{"ab", "cd"}));
    // Bare LF line ends: the reader skips two bytes, so every following line loses its first
    // character.
    EXPECT_EQ(AllLines("ab\ncd\nef"), (std::vector<std::string>{"ab", "d", "f"}));
    // A line longer than the line buffer is cut at 259 bytes, and the next line is whole.
    const std::string wide(300, 'x');
    EXPECT_EQ(AllLines(wide + "\r\nnext"), (std::vector<std::string>{std::string(259, 'x'), "next"}));
    EXPECT_TRUE(AllLines("").empty());
}

TEST(DefinitionTableFields, GetFieldTakesNonEmptyFields) {
    struct Case {
        const char* line;
        int n;
        int want_result;
        const char* want;
    };
    const Case cases[] = {
        {"a,,c", 0, 1, "a"},
        {"a,,c", 1, 0, "keep"},  // empty field: out unchanged
        {"a,,c", 2, 1, "c"},
        {"a,b", 5, 0, "keep"},  // missing field
        {"a,b", 1, 1, "b"},
        {" a b ,c", 0, 1, " a b "},  // spaces belong to the field
        {",x", 0, 0, "keep"},
        // The trail byte 0x2C of a double-byte character is no separator.
        {"\x81\x2C"
         "z,y",
         0, 1,
         "\x81\x2C"
         "z"},
        {"\x81\x2C"
         "z,y",
         1, 1, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " n=" + std::to_string(c.n));
        char out[32] = "keep";
        EXPECT_EQ(GetField(c.line, out, sizeof out, ",", c.n), c.want_result);
        EXPECT_STREQ(out, c.want);
    }
}

TEST(DefinitionTableFields, FieldsAreCutAtCharacterBoundaries) {
    char out[4];
    // "abcdef,": the copy stops at 3 bytes; the position is still the one after the separator.
    EXPECT_EQ(ExtractField("abcdef,g", 8, 0, out, sizeof out, ",", nullptr), 7u);
    EXPECT_STREQ(out, "abc");
    // "a" + a double-byte character does not fit in 3 bytes: only "a" is kept, not a lone lead.
    char small[3];
    EXPECT_EQ(ExtractField("a\x82\xA0"
                           "b,",
                           5, 0, small, sizeof small, ",", nullptr),
              5u);
    EXPECT_STREQ(small, "a");
    // Two-byte separator.
    char line[16];
    EXPECT_EQ(ExtractField("ab\r\ncd", 6, 0, line, sizeof line, "\r\n", nullptr), 3u);
    EXPECT_STREQ(line, "ab");
    // A lone lead byte at the very end is taken as one byte, nothing is read past the data.
    EXPECT_EQ(ExtractField("a\x82", 2, 0, line, sizeof line, ",", nullptr), 3u);
    EXPECT_STREQ(line, "a\x82");
    // A field cut to out_size keeps whole characters even from GetField.
    char two[3];
    EXPECT_EQ(GetField("\x82\xA0\x82\xA2,x", two, sizeof two, ",", 0), 1);
    EXPECT_STREQ(two, "\x82\xA0");
}

TEST(DefinitionTableFields, DropFieldAndIntegerFields) {
    char out[16] = "junk";
    DropField("a,b,c", out, sizeof out, ",");
    EXPECT_STREQ(out, "b,c");
    DropField("abc", out, sizeof out, ",");
    EXPECT_STREQ(out, "");

    struct Case {
        const char* line;
        int n;
        int want_result;
        int want;
    };
    const Case cases[] = {
        {"x, -12z", 1, 1, -12},                             // leading blank, sign, stops at the first non-digit
        {"x,+7", 1, 1, 7},      {"x,abc", 1, 1, 0},         // no digits reads as 0
        {"x,,3", 1, 0, 99},                                 // empty: value unchanged
        {"x", 3, 0, 99},        {"x,4294967297", 1, 1, 1},  // 32-bit wrap, as the C library's atoi does on the platform
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int value = 99;
        EXPECT_EQ(GetIntField(c.line, &value, ",", c.n), c.want_result);
        EXPECT_EQ(value, c.want);
    }
}

TEST(DefinitionTableScramble, UnscrambleUndoesScrambleForEveryByte) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> data = all;
    Scramble(data.data(), data.size());
    // The key's first byte is 0x83: 0x00 + 0x83 = 0x83, 0x7D + 0x83 wraps to 0x00.
    EXPECT_EQ(data[0x00], 0x83);
    EXPECT_EQ(data[0x7D], 0x00);
    EXPECT_EQ(data[0xFF], 0x82);
    Unscramble(data.data(), data.size());
    EXPECT_EQ(data, all);
}

TEST(DefinitionTableScramble, OnlyLibrariesAreUnscrambled) {
    std::vector<uint8_t> stored = Bytes("h\r\nrow,1\r\n");
    Scramble(stored.data(), stored.size());
    EXPECT_EQ(AllLines(std::string(stored.begin(), stored.end()), "system2.LIB"),
              (std::vector<std::string>{"h", "row,1"}));
    EXPECT_EQ(AllLines("h\r\nrow,1", "variable.csv"), (std::vector<std::string>{"h", "row,1"}));
    EXPECT_TRUE(HasExtension("a.b.Lib", "lib"));
    EXPECT_FALSE(HasExtension("lib", "lib"));
    EXPECT_FALSE(HasExtension("system.libx", "lib"));
}

TEST(DefinitionTableCompare, CaseFoldsSingleByteLettersOnly) {
    EXPECT_TRUE(EqualsNoCaseN("ImageLoad", "IMAGELOAD", 32));
    EXPECT_FALSE(EqualsNoCaseN("ImageLoad", "ImageLoa", 32));
    EXPECT_TRUE(EqualsNoCaseN("abcX", "ABCy", 3));
    // 0x83 0x41 and 0x83 0x61 are two different katakana; their trail bytes are not letters.
    EXPECT_FALSE(EqualsNoCaseN("\x83\x41", "\x83\x61", 32));
    EXPECT_TRUE(EqualsNoCaseN("a\x83\x41", "A\x83\x41", 32));
}

}  // namespace
}  // namespace game
