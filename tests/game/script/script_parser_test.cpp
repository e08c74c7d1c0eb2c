// The script scanner: chunks, tag names and arguments, labels, comments and the limits.
#include "game/script/script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

struct Chunk {
    std::string text;
    int next;
    bool operator==(const Chunk&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Chunk& c) { return os << '"' << c.text << "\" -> " << c.next; }

Chunk Read(const std::string& script, int position, bool keep_breaks = false) {
    CScriptParser parser;
    char out[CScriptParser::kChunkSize];
    const int next = parser.ReadChunk(script.data(), static_cast<int>(script.size()), position, out, keep_breaks);
    return {out, next};
}

// Every chunk of a script until its end, as the interpreter sees them.
std::vector<std::string> AllChunks(const std::string& script) {
    std::vector<std::string> chunks;
    for (int pos = 0, guard = 0; pos < static_cast<int>(script.size()) && guard < 10000; ++guard) {
        const Chunk c = Read(script, pos);
        EXPECT_GT(c.next, pos);
        pos = c.next;
        if (pos < static_cast<int>(script.size())) chunks.push_back(c.text);
    }
    return chunks;
}

std::vector<std::string> Args(const std::string& tag) {
    char name[CScriptParser::kArgumentSize];
    const int count = CScriptParser::GetTagName(tag.c_str(), name);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) {
        char arg[CScriptParser::kArgumentSize];
        EXPECT_EQ(CScriptParser::GetTagArg(tag.c_str(), i, arg), 1);
        args.emplace_back(arg);
    }
    char beyond[CScriptParser::kArgumentSize] = "junk";
    EXPECT_EQ(CScriptParser::GetTagArg(tag.c_str(), count, beyond), 0);
    EXPECT_STREQ(beyond, "");
    return args;
}

std::string Name(const std::string& tag) {
    char name[CScriptParser::kArgumentSize];
    CScriptParser::GetTagName(tag.c_str(), name);
    return name;
}

using Strings = std::vector<std::string>;

TEST(ScriptParserChunks, TextAndTagsInTurn) {
    struct Case {
        const char* name;
        std::string script;
        int position;
        bool keep;
        Chunk want;
    };
    const Case cases[] = {
        {"text up to the tag", "Hello<KW>", 0, false, {"Hello", 5}},
        {"the tag itself", "Hello<KW>", 5, false, {"<KW>", 9}},
        {"text after the last tag", "<KW>tail", 4, false, {"tail", 9}},
        {"label inside text", "Hello[mid]World<KW>", 0, false, {"HelloWorld", 15}},
        {"line comment keeps its break", "a// note\r\nb<KW>", 0, false, {"a\r\nb", 11}},
        {"block comment", "/* x */c<KW>", 0, false, {"c", 8}},
        {"tag in a comment", "x// <KW>\r\ny<A>", 0, false, {"x\r\ny", 11}},
        {"leading break at a page start", "\r\nText<KW>", 0, false, {"Text", 6}},
        {"leading break after text", "\r\nText<KW>", 0, true, {"\r\nText", 6}},
        {"only breaks: the tag", "\r\n\r\n<KW>", 0, false, {"<KW>", 8}},
        {"> inside parentheses", "<If L, (a > 1)>x", 0, false, {"<If L, (a > 1)>", 15}},
        {"> outside parentheses", "<If L, a > 1>x", 0, false, {"<If L, a >", 10}},
        {"> in a comment inside a tag", "<A /* > */ b>", 0, false, {"<A /* > */ b>", 13}},
        {"tag spanning lines", "<Mov a,\r\n 5\r\n>", 0, false, {"<Mov a,\r\n 5\r\n>", 14}},
        {"lead byte takes < as its trail", "\x82<KW>", 0, false, {"\x82<KW>", 6}},
        {"NUL bytes are no text", std::string("a\0b<KW>", 7), 0, false, {"ab", 3}},
        {"unterminated tag", "<Mov x,1", 0, false, {"<Mov x,1", 8}},
        {"unterminated parenthesis", "<If L,(a>1>rest", 0, false, {"<If L,(a>1>rest", 15}},
        {"unterminated comment", "a/* b <KW>", 0, false, {"a", 11}},
        {"unterminated label", "a[b <KW>", 0, false, {"a", 4}},
        {"lone lead byte at the end", "<KW>\x82", 4, false, {"", 6}},
        {"position at the end", "<KW>", 4, false, {"", 5}},
        {"negative position", "<KW>", -3, false, {"", 5}},
        {"empty script", "", 0, false, {"", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.script, c.position, c.keep), c.want);
    }
}

TEST(ScriptParserChunks, LimitsCutTagsAndText) {
    // A tag of 10,000 bytes keeps 259 of them and is passed over whole.
    const std::string big_tag = "<" + std::string(9998, 'A') + ">";
    const Chunk tag = Read(big_tag + "<KW>", 0);
    EXPECT_EQ(tag.text, big_tag.substr(0, 259));
    EXPECT_EQ(tag.next, 10000);
    EXPECT_EQ(Name(tag.text).size(), 258u);

    // Text keeps 1022 bytes; the rest before the tag is dropped, and a double-byte character
    // is never split at the cut.
    const Chunk text = Read(std::string(1021, 't') + "\x82\xA0" + std::string(900, 'u') + "<KW>", 0);
    EXPECT_EQ(text.text, std::string(1021, 't'));
    EXPECT_EQ(text.next, 1021 + 2 + 900);
}

TEST(ScriptParserChunks, ScriptEndsAfterItsLastTag) {
    // The break after the label begins an empty text and is dropped; "bye" is never shown.
    EXPECT_EQ(AllChunks("Hi<KW>[L]\r\n<WinOn>bye"), (Strings{"Hi", "<KW>", "<WinOn>"}));
}

TEST(ScriptParserTags, NamesAndArguments) {
    struct Case {
        const char* tag;
        const char* name;
        Strings args;
    };
    const Case cases[] = {
        {"<WinOn>", "WinOn", {}},
        {"<WinOn >", "WinOn", {""}},
        {"<\r\n  KW>", "KW", {}},
        {"<W\x82\xA0in>", "Win", {}},
        {"<ImageLoad 0, bg.bmp ,\t1,2>", "ImageLoad", {"0", "bg.bmp", "1", "2"}},
        {"<If L, (a,b)>", "If", {"L", "(a", "b)"}},
        {"<If L, (a > 1)>", "If", {"L", "(a > 1)"}},
        {"<Mov a,\r\n 5\r\n>", "Mov", {"a", "5"}},
        {"<Mov a, /* note */ 1>", "Mov", {"a", "1"}},
        {"<Mov\x81\x40\x81\x40"
         "a\x81\x40, b >",
         "Mov",
         {"a", "b"}},
        // 0x81 0x81 is one character; the "@" after it is no half of a full-width space.
        {"<A x\x81\x81@>", "A", {"x\x81\x81@"}},
        {"<A ,>", "A", {"", ""}},
        // A cut tag has no ">": only the commas count.
        {"<Mov x,1", "Mov", {"x"}},
        {"<>", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Name(c.tag), c.name);
        EXPECT_EQ(Args(c.tag), c.args);
        // The view the interpreter hands the commands splits the tag the same way.
        const TagView view = ParseTag(c.tag);
        EXPECT_EQ(view.Name(), c.name);
        EXPECT_EQ(view.Args(0, view.Count()), c.args);
        EXPECT_EQ(view.Text(view.Count()), "");
    }
}

TEST(ScriptParserTags, TheViewResolvesNumbersAndComparesKeywords) {
    const TagView view = ParseTag("<X on, flag, 7>", [](const std::string& text) { return text == "flag" ? 42 : 7; });
    EXPECT_EQ(view.Number(1), 42);
    EXPECT_EQ(view.Number(2), 7);
    EXPECT_TRUE(view.IsOn(0));
    EXPECT_FALSE(view.IsOn(1));
    EXPECT_EQ(ParseTag("<X 5>").Number(0), 0);  // no resolver
}

TEST(ScriptParserTags, FiftyArgumentsAreKept) {
    std::string tag = "<X ";
    for (int i = 0; i <= 50; ++i) tag += (i ? "," : "") + std::to_string(i);
    tag += ">";
    const Strings args = Args(tag);
    ASSERT_EQ(args.size(), 50u);
    EXPECT_EQ(args[49], "49");
}

TEST(ScriptParserTags, SpeakerNameAndText) {
    struct Case {
        const char* chunk;
        bool has;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"\x81\x79"
         "Aki\x81\x7A\r\nHello",
         true, "Aki", "Hello"},
        {"\x81\x79"
         "Aki\x81\x7A\nHi",
         true, "Aki", "Hi"},
        {"\x81\x79"
         "Aki\x81\x7A\r\n\r\nHi",
         true, "Aki", "\r\nHi"},
        {"\x81\x79"
         "Aki",
         true, "Aki", ""},
        {"plain", false, "", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        char name[64], text[CScriptParser::kChunkSize];
        EXPECT_EQ(CScriptParser::SplitSpeaker(c.chunk, name, sizeof name, text, sizeof text), c.has);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(text, c.text);
    }
    EXPECT_TRUE(CScriptParser::IsTextChunk("abc"));
    EXPECT_FALSE(CScriptParser::IsTextChunk("<KW>"));
    EXPECT_TRUE(CScriptParser::EqualsNoCase("imageload", "ImageLoad"));
}

TEST(ScriptParserLabels, TableOfLabelsInFileOrder) {
    const std::string script = "Hello[mid]World<KW>\r\n// [hidden]\r\n[Two]<A>[(x]y)]<B>[end]";
    const std::vector<ScriptLabel> table =
        CScriptParser::BuildLabelTable(script.data(), static_cast<int>(script.size()));
    // "[end]" closes at the last byte of the file and is not recorded; the commented one is
    // not a label; a "]" inside parentheses does not close one.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_STREQ(table[0].name, "mid");
    EXPECT_EQ(table[0].position, 10);
    EXPECT_STREQ(table[1].name, "Two");
    EXPECT_EQ(table[1].position, 39);
    EXPECT_STREQ(table[2].name, "(x]y)");
    EXPECT_EQ(table[2].position, 49);
    EXPECT_EQ(CScriptParser::FindLabel(table, "TWO"), 39);
    EXPECT_EQ(CScriptParser::FindLabel(table, "end"), -1);
    EXPECT_EQ(CScriptParser::FindLabel(table, "hidden"), -1);
    // A jump to "mid" lands just after its "]".
    EXPECT_EQ(Read(script, 10), (Chunk{"World", 15}));
}

TEST(ScriptParserLabels, LongLabelsAreCutToTheirField) {
    const std::string long_name(100, 'L');
    const std::string script = "[" + long_name + "]<KW>";
    const std::vector<ScriptLabel> table =
        CScriptParser::BuildLabelTable(script.data(), static_cast<int>(script.size()));
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(std::string(table[0].name), long_name.substr(0, 63));
    EXPECT_EQ(CScriptParser::FindLabel(table, long_name.substr(0, 63).c_str()), 102);
    EXPECT_EQ(CScriptParser::FindLabel(table, long_name.c_str()), -1);  // compared over 64 bytes
}

TEST(ScriptParserReturns, StackOfOneHundred) {
    ReturnStack stack{};
    char name[CScriptParser::kScriptNameSize];
    EXPECT_EQ(CScriptParser::PopReturn(stack, name), -1);
    EXPECT_EQ(stack.top, 0);
    const std::string long_name(40, 'n');
    for (int i = 0; i < 101; ++i) CScriptParser::PushReturn(stack, i * 10, long_name.c_str());
    EXPECT_EQ(stack.top, 100);
    EXPECT_EQ(CScriptParser::PopReturn(stack, name), 990);  // the 101st push was dropped
    EXPECT_EQ(std::string(name), long_name.substr(0, 31));
    stack.top = -7;  // as a damaged save might hold it
    EXPECT_EQ(CScriptParser::PopReturn(stack, name), -1);
    EXPECT_EQ(stack.top, 0);
    CScriptParser::PushReturn(stack, 5, "a.txt");
    CScriptParser::ClearReturns(stack);
    EXPECT_EQ(CScriptParser::PopReturn(stack, name), -1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A script saved with lone LF line ends (as editors on other systems save it) reads as its CR LF
// twin: the same chunks, with each line end a single LF, and tags whose arguments span lines.
TEST(ScriptParserLineEnds, ALoneLineFeedEndsLinesAsCrLfDoes) {
    const std::string crlf =
        "// the opening comment\r\n"
        "[start]\r\n"
        "<ImageLoad 0,\r\n bg.bmp><Jump main.txt, next> // a note\r\n"
        "【ハル】\r\n"
        "一行目\r\n二行目<KW>\r\n"
        "/* a block\r\n comment */<TW 10>\r\n";
    std::string lf;
    for (char c : crlf)
        if (c != '\r') lf += c;
    std::vector<std::string> expected;
    for (std::string chunk : AllChunks(crlf)) {
        std::string without_cr;
        for (char c : chunk)
            if (c != '\r') without_cr += c;
        expected.push_back(without_cr);
    }
    EXPECT_EQ(AllChunks(lf), expected);
    EXPECT_EQ(Args("<ImageLoad 0,\n bg.bmp>"), (std::vector<std::string>{"0", "bg.bmp"}));
}

}  // namespace
}  // namespace game
