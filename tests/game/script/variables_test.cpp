// Script variables: loading, clamping, the variable commands, If, and the stored variable part.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "engine/platform/crt_rand.h"
#include "game/script/variable_commands.h"
#include "game/script/variable_store.h"

namespace game {
namespace {

// "4月1日" in CP932.
const std::string kDate =
    "4\x8C\x8E"
    "1\x93\xFA";

// Builds the list that the tests share. Integers and strings are indexed separately, in list
// order: score, G_clear, mul, big are integers 0 to 3, and DATE and g_name are strings 0 and 1.
// The stored row still counts both kinds together. Tests depend on the start values 5 for score
// and 3 for mul.
CVariableStore MakeStore() {
    const std::string csv =
        "type,name,init,min,max\r\n"
        "INT,score,5,0,100\r\n"  // row 0
        "STR,DATE," +
        kDate +
        "\r\n"                    // row 1
        "INT,G_clear,1,0,10\r\n"  // row 2
        "int,mul,3,-100,100\r\n"  // row 3
        "str,g_name,Taro\r\n"     // row 4
        "INT,big,200,0,50\r\n";   // row 5: initial value not clamped
    CVariableStore store;
    store.LoadFromBytes({csv.begin(), csv.end()});
    return store;
}

// The preset text is the answer for a name that is no string variable, as GetString then leaves
// the buffer alone. The 256 bytes hold the longest value, 255 bytes, and its terminator.
std::string Str(const CVariableStore& store, const char* name) {
    char buffer[256] = "absent";
    store.GetString(name, buffer, sizeof buffer);
    return buffer;
}

TEST(VariableStore, LoadsTwoNameSpacesFromTheList) {
    CVariableStore store = MakeStore();
    ASSERT_EQ(store.int_count(), 4);
    ASSERT_EQ(store.string_count(), 2);
    // Index 1 is the second integer, but its row is 2 because the string DATE lies between them in
    // the list.
    EXPECT_EQ(store.GetIntEntry(1)->row, 2);
    EXPECT_STREQ(store.GetIntEntry(1)->name, "G_clear");
    EXPECT_EQ(store.GetStringEntry(1)->row, 4);
    EXPECT_EQ(store.GetInt("SCORE"), 5);
    EXPECT_EQ(store.GetInt("big"), 200);
    EXPECT_EQ(store.GetInt("DATE"), 0);  // a string is no integer
    EXPECT_EQ(Str(store, "date"), kDate);
    EXPECT_EQ(Str(store, "score"), "absent");
    // An unknown name is reported by the result 0 and creates no variable.
    EXPECT_EQ(store.SetInt("nothing", 1, true), 0);

    // A reader that fails still leaves the store empty: the old variables do not survive a failed
    // Load.
    EXPECT_EQ(store.Load("variable.csv", [](const char*, int, std::vector<uint8_t>&) { return false; }), 0);
    EXPECT_EQ(store.int_count(), 0);
    EXPECT_EQ(store.GetInt("score"), 0);
}

TEST(VariableStore, SetIntClampsToTheRange) {
    struct Case {
        int set;
        int want;
    };
    // Each value is set on top of the one before, in one store. Both bounds are themselves allowed
    // values, and one outside is moved to the nearer bound, so 150 becomes 100 and -5 becomes 0.
    const Case cases[] = {{150, 100}, {-5, 0}, {100, 100}, {0, 0}, {50, 50}};
    CVariableStore store = MakeStore();
    std::vector<std::string> heard;
    store.SetChangeListener([&](const char* name) { heard.emplace_back(name); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The result says that the variable was found, not that the value fitted: it is 1 for a
        // clamped value too.
        EXPECT_EQ(store.SetInt("score", c.set, true), 1);
        EXPECT_EQ(store.GetInt("score"), c.want);
    }
    EXPECT_EQ(heard.size(), 5u);
    // With the last argument false the value is stored without telling the listener, so the count
    // stays at 5.
    store.SetInt("score", 1, false);
    EXPECT_EQ(heard.size(), 5u);
}

TEST(VariableCommands, IntegerCommands) {
    struct Case {
        std::vector<const char*> tags;
        const char* name;
        int want;
    };
    // An operand is the value of an integer variable if it names one, otherwise a number, and text
    // that is neither counts as 0. A zero divisor leaves the target as it was. Results go through
    // the range: in the last row Mov already stops at -100, and Dec then asks for -101 and stays
    // there.
    const Case cases[] = {
        {{"<Mov score, 42>"}, "score", 42},
        {{"<Mov score, mul>"}, "score", 3},
        {{"<Mov score, nonsense>"}, "score", 0},
        {{"<Mov score, 150>"}, "score", 100},
        {{"<Add score, 10>"}, "score", 15},
        {{"<Sub score, 10>"}, "score", 0},  // -5 clamps to the minimum
        {{"<Mul score, mul>"}, "score", 15},
        {{"<Mul score, 4>"}, "score", 20},
        {{"<Div score, 2>"}, "score", 2},
        {{"<Div score, 0>"}, "score", 5},
        {{"<Mod score, 3>"}, "score", 2},
        {{"<Mod score, 0>"}, "score", 5},
        {{"<Mov mul, -7>", "<Div mul, 2>"}, "mul", -3},  // toward zero
        {{"<Mov mul, -7>", "<Mod mul, 2>"}, "mul", -1},  // sign of the dividend
        {{"<Inc score>", "<Inc score>"}, "score", 7},
        {{"<Dec score>"}, "score", 4},
        {{"<Mov missing, 5>"}, "missing", 0},
        {{"<Inc G_clear>", "<Mov mul, -2147483647>", "<Dec mul>"}, "mul", -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.back());
        // A new store for each case keeps the start values fixed; only the tags inside one case
        // build on each other.
        CVariableStore store = MakeStore();
        for (const char* tag : c.tags) {
            // Skips the "<" so that the command word is at the front, where the prefix tests below
            // expect it. ParseTag still gets the whole tag.
            const std::string name = tag + 1;
            if (name.rfind("Mov", 0) == 0) Mov(store, ParseTag(tag));
            else if (name.rfind("Add", 0) == 0) Add(store, ParseTag(tag));
            else if (name.rfind("Sub", 0) == 0) Sub(store, ParseTag(tag));
            else if (name.rfind("Mul", 0) == 0) Mul(store, ParseTag(tag));
            else if (name.rfind("Div", 0) == 0) Div(store, ParseTag(tag));
            else if (name.rfind("Mod", 0) == 0) Mod(store, ParseTag(tag));
            else if (name.rfind("Inc", 0) == 0) Inc(store, ParseTag(tag));
            else if (name.rfind("Dec", 0) == 0) Dec(store, ParseTag(tag));
        }
        EXPECT_EQ(store.GetInt(c.name), c.want);
    }
}

TEST(VariableCommands, StringMovAndAdd) {
    CVariableStore store = MakeStore();
    // The kind of the target decides how the operand is read, and the result names that kind. For
    // a string target the operand can be a string variable, an integer variable given as decimal
    // text, or, if it names neither, the literal text.
    EXPECT_EQ(Mov(store, ParseTag("<Mov DATE, score>")), VariableWrite::String);
    EXPECT_EQ(Str(store, "DATE"), "5");  // decimal text of the integer variable
    Mov(store, ParseTag("<Mov DATE, g_name>"));
    EXPECT_EQ(Str(store, "DATE"), "Taro");
    Mov(store, ParseTag("<Mov DATE, hello>"));
    EXPECT_EQ(Str(store, "DATE"), "hello");
    Add(store, ParseTag("<Add DATE, g_name>"));
    EXPECT_EQ(Str(store, "DATE"), "helloTaro");
    // The target is found whatever its case, and the integer 3 is appended as text instead of
    // being added.
    Add(store, ParseTag("<Add date, mul>"));
    EXPECT_EQ(Str(store, "DATE"), "helloTaro3");
    // Values are cut to 255 bytes.
    const std::string tag = "<Mov DATE, " + std::string(250, 'x') + ">";
    Mov(store, ParseTag(tag.c_str()));
    // 250 + 8 bytes would make 258. Only the first five letters fit into 255, and the part that
    // fits is kept instead of the whole addition being refused.
    Add(store, ParseTag("<Add DATE, abcdefgh>"));
    EXPECT_EQ(Str(store, "DATE"), std::string(250, 'x') + "abcde");
    EXPECT_EQ(Mov(store, ParseTag("<Mov score, 1>")), VariableWrite::Integer);
    EXPECT_EQ(Mov(store, ParseTag("<Mov none, 1>")), VariableWrite::None);
}

TEST(VariableCommands, RndUsesThePlatformGenerator) {
    CVariableStore store = MakeStore();
    // The generator seeded with 1 gives 41, 18467, 6334 first.
    platform::CrtSrand(1);
    // The result is min + number % (max - min), here 10 + 41 % 10 = 11, so the upper bound itself
    // is not reached. The generator is shared by the process, so the test seeds it before counting
    // on its numbers.
    Rnd(store, ParseTag("<Rnd score, 10, 20>"));
    EXPECT_EQ(store.GetInt("score"), 11);
    // A bound may be a variable: mul is 3, the span is 17, and 18467 % 17 = 5 gives 8.
    Rnd(store, ParseTag("<Rnd score, mul, 20>"));
    EXPECT_EQ(store.GetInt("score"), 3 + 18467 % 17);
    // A span of 0 would divide by zero, so this case is handled before the generator is used. The
    // next line proves it by getting the third number, 6334.
    Rnd(store, ParseTag("<Rnd score, 7, 7>"));  // equal bounds: the minimum, no number drawn
    EXPECT_EQ(store.GetInt("score"), 7);
    Rnd(store, ParseTag("<Rnd score, 20, 10>"));  // 20 + 6334 % -10 = 24
    EXPECT_EQ(store.GetInt("score"), 24);
}

TEST(VariableCommands, IfConditionsAndGroups) {
    struct Case {
        const char* tag;
        bool want;
    };
    // A blank before the operator stays in the left text, so conditions are written with the
    // variable name right before it.
    const Case cases[] = {
        {"<If L, score==5>", true},
        {"<If L, score=5>", true},
        {"<If L, score!=5>", false},
        {"<If L, (score> 4)>", true},
        {"<If L, ((score==5)>", true},
        {"<If L, (score>=5)>", true},
        {"<If L, score>=5>", false},  // outside parentheses ">" ends the tag: "score" alone
        {"<If L, score<=4>", false},
        {"<If L, score<mul>", false},
        {"<If L, mul<score>", true},
        {"<If L, mul<-5>", false},
        {"<If L, (score<>5)>", false},
        {"<If L, score==1, |, mul==3>", true},
        {"<If L, score==1, &, mul==3>", false},
        {"<If L, score==5, &, mul==3>", true},
        {"<If L, score==5, and, mul==3>", true},  // any separator but "|" means and
        {"<If L, score==5, &, mul==1, |, score==1>", false},
        {"<If L, score==1, |, score==5, &, mul==3>", true},
        {"<If L, score==5, &>", false},  // a separator with no condition after it
        {"<If L, score ==5>", false},    // "score " is no variable and reads 0
        {"<If L, score !=5>", true},
        {"<If L, score==  5 >", true},  // blanks after the operator are ignored
        {"<If L, 5 ==score>", true},    // "5 " still reads as 5
        {"<If L, ==0>", true},          // empty left text reads 0
    };
    const CVariableStore store = MakeStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        IfTarget target;
        EXPECT_EQ(EvaluateIf(store, ParseTag(c.tag), &target), c.want);
        // The target is checked only for a true condition; the test promises nothing about its
        // contents otherwise.
        if (c.want) {
            EXPECT_STREQ(target.label, "L");
        }
    }
    IfTarget target;
    // With two names before the condition, the first is the file and the second the label. With
    // one, as in the cases above, it is the label.
    ASSERT_TRUE(EvaluateIf(store, ParseTag("<If next.TXT, lab, score==5>"), &target));
    EXPECT_STREQ(target.file, "next.TXT");
    EXPECT_STREQ(target.label, "lab");
}

TEST(VariableCommands, IfJumpsInTheScript) {
    std::map<std::string, std::string> files = {
        {"a.txt", "<If yes, (score> 4)>no[yes]<If b.TXT, there, score==5>yes"},
        {"b.txt", "x[there]B"},
    };
    const CVariableStore store = MakeStore();
    CScriptParser parser;
    ScriptContext ctx(parser);
    ScriptHooks hooks;
    // The reader gets the name as the tag spells it, so b.TXT is put in lower case to find the key
    // b.txt. It returns false for an unknown file and leaves the output untouched.
    hooks.read = [&](const char* name, int, std::vector<uint8_t>& out) {
        std::string key = name;
        for (char& ch : key) ch = static_cast<char>(std::tolower(ch));
        if (!files.count(key)) return false;
        out.assign(files[key].begin(), files[key].end());
        return true;
    };
    ctx.SetHooks(hooks);
    ctx.LoadScript("a.txt");
    char chunk[CScriptParser::kChunkSize];
    // The ">" inside the parentheses keeps the tag open; the jump skips "no".
    ASSERT_TRUE(ctx.ReadNextChunk(chunk, false));
    EXPECT_STREQ(chunk, "<If yes, (score> 4)>");
    EXPECT_EQ(If(store, ctx, ParseTag(chunk)), 0);
    // The tag takes 20 characters, "no" 2 and "[yes]" 5, so reading goes on at 27, just behind the
    // label, and the next chunk is the second If tag.
    EXPECT_EQ(ctx.position(), 27);
    // A file first: that script is loaded and the label found there.
    ASSERT_TRUE(ctx.ReadNextChunk(chunk, false));
    If(store, ctx, ParseTag(chunk));
    EXPECT_STREQ(ctx.name(), "b.TXT");
    // "x[there]" is 8 characters, so the position belongs to the new script, behind its label.
    EXPECT_EQ(ctx.position(), 8);
}

// All integers come before all strings, each kind in list order, so rows are not ascending through
// the file. The strings begin at 8 + 48 * 4 = 200; a string entry is row (4), name (32) and value
// (256), which puts the text of DATE at 236.
TEST(VariableFile, WritesEveryEntryInStoreOrder) {
    const CVariableStore store = MakeStore();
    const std::vector<uint8_t> bytes = store.WriteVariables();
    ASSERT_EQ(bytes.size(), 8u + 48 * 4 + 292 * 2);
    auto i32 = [&](std::size_t at) {
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(i32(0), 4);
    EXPECT_EQ(i32(4), 2);
    EXPECT_EQ(i32(8), 0);  // row of "score"
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[12]), "score");
    EXPECT_EQ(i32(44), 5);
    EXPECT_EQ(i32(48), 0);
    EXPECT_EQ(i32(52), 100);
    EXPECT_EQ(i32(8 + 48 * 4), 1);  // row of "DATE"
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[8 + 48 * 4 + 4]), "DATE");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8 + 48 * 4 + 36])), kDate);
}

// Builds a stored variable part by hand.
struct PartBuilder {
    // The two kinds are collected apart because the format wants every integer before the first
    // string. Calls to Int and Str may therefore be mixed in any order.
    std::vector<uint8_t> ints, strings;
    int n_ints = 0, n_strings = 0;
    // Appends the low byte first. The cast to unsigned makes a negative value shift as a plain bit
    // pattern: -4 becomes FC FF FF FF.
    static void Put32(std::vector<uint8_t>& v, int32_t x) {
        for (int s = 0; s < 32; s += 8) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> s));
    }
    // Fills the field up to its fixed size with zeros. Text of the full size or more is cut and
    // gets no terminator.
    static void PutText(std::vector<uint8_t>& v, const std::string& t, std::size_t size) {
        std::vector<uint8_t> field(size, 0);
        std::memcpy(field.data(), t.data(), std::min(t.size(), size));
        v.insert(v.end(), field.begin(), field.end());
    }
    PartBuilder& Int(const std::string& name, int value, int min = 0, int max = 0) {
        // Row 9 does not occur in the list of MakeStore, whose rows end at 5, so a reader that
        // looked variables up by the stored row would miss them.
        Put32(ints, 9);
        PutText(ints, name, 32);
        Put32(ints, value);
        Put32(ints, min);
        Put32(ints, max);
        ++n_ints;
        return *this;
    }
    PartBuilder& Str(const std::string& name, const std::string& value) {
        Put32(strings, 9);
        PutText(strings, name, 32);
        PutText(strings, value, 256);
        ++n_strings;
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> v;
        Put32(v, n_ints);
        Put32(v, n_strings);
        v.insert(v.end(), ints.begin(), ints.end());
        v.insert(v.end(), strings.begin(), strings.end());
        return v;
    }
};

TEST(VariableFile, SystemDataRestoresOnlyGlobals) {
    CVariableStore store = MakeStore();
    // Written with another variable list: a global unknown here, a global above its range.
    std::vector<uint8_t> part = PartBuilder()
                                    .Int("G_CLEAR", 50)
                                    .Int("score", 99)
                                    .Int("G_unknown", 3)
                                    .Str("g_name", "Hanako")
                                    .Str("DATE", "x")
                                    .Bytes();
    part.push_back(0xEE);  // the option block follows in the file
    // The result is the number of bytes used, which tells the caller where the next block starts;
    // the extra 0xEE must not be counted.
    EXPECT_EQ(store.ReadGlobalVariables(part.data(), part.size()), part.size() - 1);
    // G_CLEAR matches G_clear whatever the case, and 50 is clamped to 10 by the range of the
    // store. The range in the part, 0 to 0 here, is not used.
    EXPECT_EQ(store.GetInt("G_clear"), 10);
    EXPECT_EQ(store.GetInt("score"), 5);
    // The lower case g_ marks a global as well.
    EXPECT_EQ(Str(store, "g_name"), "Hanako");
    EXPECT_EQ(Str(store, "DATE"), kDate);
    // The unknown global is skipped and does not become a new variable.
    EXPECT_EQ(store.int_count(), 4);

    // A part that claims more than it holds, or negative counts, applies nothing.
    std::vector<uint8_t> cut = PartBuilder().Int("G_clear", 2).Int("G_clear", 3).Bytes();
    // Only the second entry is damaged. The first is whole and would set 2, so a value still at 10
    // shows that the length is checked before any entry is applied.
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(store.ReadGlobalVariables(cut.data(), cut.size()).has_value());
    EXPECT_EQ(store.GetInt("G_clear"), 10);
    const std::vector<uint8_t> negative = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_FALSE(store.ReadGlobalVariables(negative.data(), negative.size()).has_value());
    // Both counts are 2147483647. Multiplied by 48 and 292 they exceed 32 bits, so the needed size
    // must be worked out in a wider type, or it could wrap to something that seems to fit.
    const std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_FALSE(store.ReadGlobalVariables(huge.data(), huge.size()).has_value());
}

TEST(VariableFile, SavesRestoreOnlyNonGlobals) {
    // Same counts as the store: values through the clamping setters.
    CVariableStore store = MakeStore();
    // Four integers and two strings are the counts of the store, which selects the path through
    // the setters. There the range 0 to 500 in the save is ignored and 150 becomes 100.
    const std::vector<uint8_t> same = PartBuilder()
                                          .Int("score", 150, 0, 500)
                                          .Int("G_clear", 9)
                                          .Int("mul", -4)
                                          .Int("big", 1)
                                          .Str("DATE", "day")
                                          .Str("g_name", "Jiro")
                                          .Bytes();
    ASSERT_TRUE(store.ReadSavedVariables(same.data(), same.size()).has_value());
    EXPECT_EQ(store.GetInt("score"), 100);
    // The 9 in the save is passed over: going back to an old save must not take back a global. The
    // same holds for g_name below.
    EXPECT_EQ(store.GetInt("G_clear"), 1);
    EXPECT_EQ(store.GetInt("mul"), -4);
    EXPECT_EQ(Str(store, "DATE"), "day");
    EXPECT_EQ(Str(store, "g_name"), "Taro");

    // Other counts (another variable list): whole entries by name, not clamped.
    CVariableStore other = MakeStore();
    // Two integers and no strings differ from the store's four and two, which selects the other
    // path.
    const std::vector<uint8_t> diff = PartBuilder().Int("score", 150, 0, 500).Int("G_clear", 9).Bytes();
    ASSERT_TRUE(other.ReadSavedVariables(diff.data(), diff.size()).has_value());
    EXPECT_EQ(other.GetInt("score"), 150);
    // The entry is replaced together with its range, which is why 150 can stand: the maximum is
    // now 500 instead of 100. Globals are left out on this path too.
    EXPECT_EQ(other.FindInt("score")->max, 500);
    EXPECT_EQ(other.GetInt("G_clear"), 1);
}

}  // namespace
}  // namespace game
