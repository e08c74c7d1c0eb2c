// The loaded script: loading by name, jumps to labels, JumpR and Return.
#include "game/script/script_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace game {
namespace {

// A script archive in memory that counts its reads and records the read-flag calls.
struct FakeScripts {
    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
    std::vector<std::string> positions;  // "set name pos" and "page name pos"
    std::vector<std::string> viewer;

    ScriptHooks Hooks() {
        ScriptHooks h;
        h.read = [this](const char* name, int slot, std::vector<uint8_t>& out) {
            std::string key = name;
            std::transform(key.begin(), key.end(), key.begin(), ::tolower);
            ++reads[key];
            auto it = files.find(key);
            if (slot != 0 || it == files.end()) return false;
            out.assign(it->second.begin(), it->second.end());
            return true;
        };
        h.set_position = [this](const char* n, int p) {
            positions.push_back("set " + std::string(n) + " " + std::to_string(p));
        };
        h.set_page_counter = [this](const char* n, int p) {
            positions.push_back("page " + std::string(n) + " " + std::to_string(p));
        };
        h.viewer_log = [this](const char* line) { viewer.emplace_back(line); };
        return h;
    }
};

// Runs the script as a minimal interpreter would: text is collected, JumpR and Return are
// executed, and KW stops. Returns the text shown.
std::string RunScript(ScriptContext& ctx, int max_chunks = 2000) {
    std::string shown;
    char chunk[CScriptParser::kChunkSize];
    for (int i = 0; i < max_chunks && ctx.ReadNextChunk(chunk, !shown.empty()); ++i) {
        if (CScriptParser::IsTextChunk(chunk)) {
            shown += chunk;
            continue;
        }
        char name[CScriptParser::kArgumentSize], a0[CScriptParser::kArgumentSize], a1[CScriptParser::kArgumentSize];
        CScriptParser::GetTagName(chunk, name);
        CScriptParser::GetTagArg(chunk, 0, a0);
        CScriptParser::GetTagArg(chunk, 1, a1);
        if (CScriptParser::EqualsNoCase(name, "KW")) break;
        if (CScriptParser::EqualsNoCase(name, "JumpR")) ctx.JumpR(a0, a1);
        if (CScriptParser::EqualsNoCase(name, "Jump")) ctx.JumpToFileLabel(a0, a1);
        if (CScriptParser::EqualsNoCase(name, "Return")) ctx.Return();
    }
    return shown;
}

TEST(ScriptContextLoad, LoadsOnceAndKeepsThePosition) {
    FakeScripts fs;
    fs.files["main.txt"] = "[top]Hello<KW>";
    CScriptParser parser;
    ScriptContext ctx(parser);
    ctx.SetHooks(fs.Hooks());
    EXPECT_EQ(ctx.LoadScript("main.txt"), 1);
    EXPECT_EQ(fs.positions, (std::vector<std::string>{"set main.txt 0"}));
    // "【Read】 main.txt 読込" between two rules.
    ASSERT_EQ(fs.viewer.size(), 3u);
    EXPECT_EQ(fs.viewer[1],
              "\x81\x79"
              "Read\x81\x7A main.txt \x93\xC7\x8D\x9E");
    ctx.set_position(7);
    EXPECT_EQ(ctx.LoadScript("MAIN.TXT"), 1);
    EXPECT_EQ(fs.reads["main.txt"], 1);
    EXPECT_EQ(ctx.position(), 7);
    EXPECT_EQ(ctx.LoadScript(""), 1);
    EXPECT_STREQ(ctx.name(), "main.txt");

    EXPECT_EQ(ctx.JumpToLabel("nowhere"), 0);
    EXPECT_EQ(ctx.position(), 7);
    EXPECT_EQ(ctx.JumpToLabel("TOP"), 1);
    EXPECT_EQ(ctx.position(), 5);
    EXPECT_EQ(fs.positions.back(), "set main.txt 5");

    // A script that cannot be read is empty and ends at once.
    EXPECT_EQ(ctx.LoadScript("missing.txt"), 1);
    EXPECT_EQ(ctx.size(), 0);
    ctx.set_position(0);
    char chunk[CScriptParser::kChunkSize];
    EXPECT_FALSE(ctx.ReadNextChunk(chunk, false));
}

TEST(ScriptContextFlow, JumpRChainOf150AndReturns) {
    // Line k: "[Lkkk]<JumpR Lnnn>\r\n", 20 bytes; JumpR k is passed at 20k + 18.
    std::string script;
    char line[32];
    for (int k = 0; k < 150; ++k) {
        std::snprintf(line, sizeof line, "[L%03d]<JumpR L%03d>\r\n", k, k + 1);
        script += line;
    }
    script += "[L150]end<KW>";
    FakeScripts fs;
    fs.files["main.txt"] = script;
    CScriptParser parser;
    ScriptContext ctx(parser);
    ctx.SetHooks(fs.Hooks());
    ctx.LoadScript("main.txt");
    EXPECT_EQ(RunScript(ctx), "end");
    EXPECT_EQ(ctx.returns().top, 100);  // pushes past 100 were dropped, the jumps were not

    EXPECT_EQ(ctx.Return(), 1);
    EXPECT_EQ(ctx.position(), 20 * 99 + 18);
    EXPECT_EQ(fs.positions.back(), "page main.txt 1998");
    for (int k = 98; k >= 0; --k) ASSERT_EQ(ctx.Return(), 1);
    EXPECT_EQ(ctx.position(), 18);
    EXPECT_EQ(ctx.Return(), 0);  // empty: nothing happens
    EXPECT_EQ(ctx.position(), 18);
    EXPECT_EQ(fs.reads["main.txt"], 1);  // returning within a script never reloads it
}

TEST(ScriptContextFlow, ReturnToAnotherScriptReloadsIt) {
    FakeScripts fs;
    fs.files["a.txt"] = "<JumpR b.txt,y>after<KW>";
    // A tag whose ">" is the last byte of a file ends the script unexecuted, hence the line end.
    fs.files["b.txt"] = "in b[y]B<Return>\r\n";
    CScriptParser parser;
    ScriptContext ctx(parser);
    ctx.SetHooks(fs.Hooks());
    ctx.LoadScript("a.txt");
    EXPECT_EQ(RunScript(ctx), "Bafter");
    EXPECT_EQ(fs.reads["a.txt"], 2);
    EXPECT_EQ(fs.reads["b.txt"], 1);
    EXPECT_EQ(fs.positions,
              (std::vector<std::string>{"set a.txt 0", "set b.txt 0", "set b.txt 7", "set a.txt 0", "page a.txt 15"}));

    // A JumpR to a missing label neither jumps nor pushes.
    ctx.JumpClear();
    ctx.set_position(3);
    EXPECT_EQ(ctx.JumpR("nowhere", ""), 0);
    EXPECT_EQ(ctx.position(), 3);
    EXPECT_EQ(ctx.returns().top, 0);
}

}  // namespace
}  // namespace game
